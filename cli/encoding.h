// The arguments of the command line read as typed text is read: in the
// locale's charset (terminal/charset.h), into code page 437, the character
// set of the screen, the printer and NAMES.DAT (core/cp437.h has the way
// back), a letter that code page 437 lacks transliterated as a typed one
// is; and values as messages quote them.
#pragma once

#include <string>
#include <string_view>

#include "terminal/charset.h"

namespace trv {

// The charset of the arguments: the locale's, as the environment sets
// LC_CTYPE, which it sets for the process, so that letters transliterate
// by the locale's rules as typed ones do. A locale of plain ASCII (C,
// POSIX) says nothing of the bytes above it: there the arguments are
// UTF-8, as C.UTF-8 reads them. Found at the first argument that holds a
// byte above ASCII, so that a command without one loads no locale.
const Charset& argumentCharset();

// The name in code page 437, read in the charset. Throws UsageError, naming
// what the text is, for bytes that are no text of the charset, a control
// character, or a character that code page 437 lacks and that has no
// transliteration into it (Cyrillic, most of Greek).
std::string nameInCharset(std::string_view what, std::string_view text, const Charset& charset);
// The same in argumentCharset().
std::string nameFromArgument(std::string_view what, std::string_view text);

// The text as a message may show it, in the arguments' charset: what is
// not well-formed there and every control character shows as '?', so that
// no message sends a terminal its commands.
std::string printable(std::string_view text);
std::string printableIn(std::string_view text, const Charset& charset);
// `what "value"`, for the start of a message, the value printable.
std::string named(std::string_view what, std::string_view value);

}  // namespace trv
