// Reading the persons of the command line and finding them in NAMES.DAT.
#include "cli/person.h"

#include <cctype>

#include "cli/cli_texts.h"
#include "cli/data_files.h"
#include "cli/dates.h"
#include "cli/encoding.h"
#include "cli/errors.h"
#include "core/cp437.h"
#include "core/numbers.h"
#include "records/names_file.h"

namespace trv {

namespace {

namespace texts = cli_texts;

// Persons pass through two steps. readPersons turns the arguments into PersonArgument values and
// throws UsageError for wrong ones; resolvePerson then makes each a Person, reading the stored
// entries only for those given with the mark. Entry numbers count from 1 and the vector of entries
// from 0, hence the shifts by one between them.
constexpr char kEntryMark = '@';
// The most the console's line input ever takes (Console::readLine); the
// dialog's name line, which ends at the screen's edge, takes fewer.
constexpr size_t kLongestName = 255;

// An empty text is no number, so a lone @ goes on to the name branch of entryArgument. The cast is
// needed because isdigit is undefined for a negative char.
bool allDigits(std::string_view text) {
  if (text.empty()) return false;
  for (char c : text) {
    if (!std::isdigit(static_cast<unsigned char>(c))) return false;
  }
  return true;
}

PersonArgument entryArgument(const std::string& text) {
  PersonArgument person;
  person.text = text;
  const std::string_view rest = std::string_view(text).substr(1);
  if (allDigits(rest)) {
    person.kind = PersonArgument::Kind::Entry;
    // The length is looked at first so that stoi never gets a number too large for an int.
    // Anything longer than two digits becomes 0 and fails the range check below: @07 reads as 7,
    // but @007 is refused.
    person.entry = rest.size() > 2 ? 0 : std::stoi(std::string(rest));
    if (person.entry < 1 || person.entry > kNameEntries) {
      throw UsageError(named(texts::kEntry, text) + std::string(texts::kEntryRange));
    }
    return person;
  }
  // Whatever is not all digits is a name, so an entry whose name is only digits can be reached by
  // its number alone.
  person.kind = PersonArgument::Kind::Named;
  person.name = nameFromArgument(texts::kName, rest);
  if (person.name.empty()) throw UsageError(named(texts::kName, text) + texts::kNoName);
  return person;
}

PersonArgument typedArgument(const std::string& name, const std::string& birthdate,
                             const Date& today) {
  PersonArgument person;
  person.name = nameFromArgument(texts::kName, name);
  // The length is taken after the conversion to code page 437, where a character is one byte, so
  // an accented letter counts once.
  if (person.name.size() > kLongestName) {
    throw UsageError(named(texts::kName, name) + texts::kTooLong + std::to_string(kLongestName) +
                     texts::kCharactersWord);
  }
  person.birthdate = parseDateArgument(texts::kBirthdate, birthdate, today);
  return person;
}

std::string entryText(size_t n) { return kEntryMark + std::to_string(n); }

// Entry n as a person, its birthdate checked as the dialogs check a picked
// one.
Person personOfEntry(const PersonEntry& entry, size_t n) {
  const PickedPerson picked = personFromEntry(entry);
  if (const auto refusal = dateRefusal(picked.birthdate)) {
    // For a birthdate of blanks only, find_last_not_of gives npos, and npos + 1 wraps to 0: the
    // message then quotes an empty text.
    const std::string stored = entry.birthdate.substr(0, entry.birthdate.find_last_not_of(' ') + 1);
    throw CommandFailure(named(texts::kEntry, entryText(n)) + ": " +
                         named(texts::kBirthdate, cp437TextToUtf8(stored)) + *refusal);
  }
  return {picked.name, picked.birthdate};
}

}  // namespace

namespace {

// From least to most persons.
std::vector<PersonArgument> readPersons(std::string_view command,
                                        std::span<const std::string> arguments, size_t least,
                                        size_t most, const Date& today) {
  std::vector<PersonArgument> persons;
  size_t at = 0;
  // Each turn takes one argument or two: for @3 NAME BIRTHDATE, at goes 0, 1, 3 and two persons
  // are read.
  while (persons.size() < most && at < arguments.size()) {
    const std::string& first = arguments[at];
    // The mark is looked for before a pair is tried, so a typed name cannot begin with it.
    if (!first.empty() && first[0] == kEntryMark) {
      persons.push_back(entryArgument(first));
      at += 1;
    } else if (at + 1 < arguments.size()) {
      persons.push_back(typedArgument(first, arguments[at + 1], today));
      at += 2;
    } else {
      throw UsageError(named(texts::kName, first) + texts::kBirthdateMissing);
    }
  }
  // Arguments are left over only when most persons have been read, as the loop otherwise takes
  // them or throws.
  if (at < arguments.size()) {
    throw UsageError(named(texts::kArgument, arguments[at]) + texts::kTooManyArguments);
  }
  if (persons.size() < least) {
    throw UsageError(std::string(command) +
                     (least == 1 ? texts::kPersonMissing : texts::kPersonsMissing));
  }
  return persons;
}

}  // namespace

std::vector<PersonArgument> personArguments(std::string_view command,
                                            std::span<const std::string> arguments, size_t count,
                                            const Date& today) {
  return readPersons(command, arguments, count, count, today);
}

std::vector<PersonArgument> somePersonArguments(std::string_view command,
                                                std::span<const std::string> arguments, size_t most,
                                                const Date& today) {
  return readPersons(command, arguments, 1, most, today);
}

Person resolvePerson(const PersonArgument& argument) {
  // A typed person needs no entry, so this comes before NAMES.DAT is read.
  if (argument.kind == PersonArgument::Kind::Typed) return {argument.name, argument.birthdate};
  const std::vector<PersonEntry> entries = namesEntries();
  if (argument.kind == PersonArgument::Kind::Entry) {
    const auto n = static_cast<size_t>(argument.entry);
    // The entries read may be fewer than the numbers entryArgument lets through, so the size is
    // checked before indexing.
    if (n > entries.size() || entries[n - 1].isEmpty()) {
      throw CommandFailure(named(texts::kEntry, argument.text) + texts::kEmptyEntry);
    }
    return personOfEntry(entries[n - 1], n);
  }
  const std::string wanted = toUpper(argument.name);
  // Every match is gathered, not just the first, so that an ambiguous name is refused with the @N
  // forms that tell the entries apart.
  std::vector<size_t> found;
  for (size_t k = 0; k < entries.size(); ++k) {
    if (!entries[k].isEmpty() && toUpper(personFromEntry(entries[k]).name) == wanted) {
      found.push_back(k + 1);
    }
  }
  if (found.empty()) {
    throw CommandFailure(named(texts::kName, argument.text) + texts::kNoEntryNamed);
  }
  if (found.size() > 1) {
    std::string numbers;
    for (size_t n : found) numbers += " " + entryText(n);
    throw CommandFailure(named(texts::kName, argument.text) + texts::kSeveralEntriesNamed +
                         numbers);
  }
  return personOfEntry(entries[found[0] - 1], found[0]);
}

}  // namespace trv
