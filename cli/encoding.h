// Names from the command line's UTF-8 into code page 437, the character
// set of the screen, the printer and NAMES.DAT (core/cp437.h has the way
// back); and values as messages quote them.
#pragma once

#include <string>
#include <string_view>

namespace trv {

// The name in code page 437. Throws UsageError, naming what the text is,
// for text that is not UTF-8, holds a control character or a character that
// code page 437 lacks.
std::string nameFromUtf8(std::string_view what, std::string_view utf8);
// The text as a message may show it: what is not well-formed UTF-8 and
// every control character shows as '?', so that no message sends a
// terminal its commands.
std::string printable(std::string_view text);
// `what "value"`, for the start of a message, the value printable.
std::string named(std::string_view what, std::string_view value);

}  // namespace trv
