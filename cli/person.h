// The persons of the command line: PERSON is NAME BIRTHDATE (two
// arguments), @N for entry N of NAMES.DAT, or @NAME for the entry of that
// name, in any case.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/calendar.h"

namespace trv {

struct PersonArgument {
  enum class Kind { Typed, Entry, Named };
  Kind kind = Kind::Typed;
  std::string name;  // typed, or looked for; in code page 437
  Date birthdate;    // typed
  int entry = 0;     // @N
  std::string text;  // @N or @NAME as given
};

// The persons the command's arguments give, exactly count of them. Throws
// UsageError.
std::vector<PersonArgument> personArguments(std::string_view command,
                                            std::span<const std::string> arguments, size_t count,
                                            const Date& today);

// One person or more, up to most of them. Throws UsageError.
std::vector<PersonArgument> somePersonArguments(std::string_view command,
                                                std::span<const std::string> arguments, size_t most,
                                                const Date& today);

struct Person {
  std::string name;  // code page 437
  Date birthdate;    // one the calendar takes
};

// The person typed, or the one NAMES.DAT holds. Throws CommandFailure when
// the entry is empty, no entry or more than one has the name, or the entry's
// birthdate is refused; and what reading NAMES.DAT throws.
Person resolvePerson(const PersonArgument& argument);

}  // namespace trv
