// The character set the terminal speaks, as the locale names it
// (nl_langinfo(CODESET)): how each code page 437 glyph is written in it, how
// the bytes typed in it read, and how a typed letter that code page 437
// lacks is transliterated. The data files stay code page 437 whatever the
// charset.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace trv {

struct Charset {
  std::string name;
  bool utf8 = true;
  // The bytes of each code page 437 glyph in this charset, one character
  // wide; empty where the charset lacks the glyph.
  std::array<std::string, 256> glyphs;
  // For a charset of one byte a character: the Unicode character of each
  // byte 128-255 (0: none). All 0 for UTF-8 and for charsets of more bytes.
  std::array<char32_t, 128> upperHalf{};
};

// The charset of the locale's LC_CTYPE, as set by setlocale.
Charset localeCharset();
// The charset iconv knows by that name; a name it does not know reads as
// ASCII.
Charset charsetNamed(const std::string& name);

// The code page 437 code a typed Unicode character gives: its own glyph,
// or the first letter of its transliteration (Ł L, Ø O, € E) by the
// locale's rules; 0 when there is neither.
uint8_t cp437ForTyped(char32_t cp);

}  // namespace trv
