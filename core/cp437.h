// Code page 437, the PC's character set: the glyph of every code, as UTF-8
// for the terminal or as its Unicode character, its nearest ASCII character,
// the way back from a typed Unicode character to its code, and the capitals
// of its letters.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace trv {

// UTF-8 text of the glyph of code page 437 code ch, including the glyphs of
// 0-31 and 127 (☺☻♥... and ⌂), so no byte ever reaches the terminal as a control.
const char* cp437ToUtf8(uint8_t ch);
// A text of code page 437 codes in UTF-8, each code as its glyph.
std::string cp437TextToUtf8(std::string_view text);
// The same glyph as its Unicode character.
char32_t cp437ToUnicode(uint8_t ch);

// The code 128-255 whose glyph is the Unicode character cp, or 0 when code
// page 437 has no such character above ASCII. The glyphs of 1-31 and 127 are
// not looked up: typed, they would arrive as control keys (← as Escape).
uint8_t cp437FromUnicode(char32_t cp);

// The printable ASCII character nearest to the glyph of ch: ch itself for
// 32-126, the letter without its accent, '+', '-', '=', '|' for the lines and
// corners of boxes, '#' for the blocks and shades.
char cp437NearestAscii(uint8_t ch);

// The capital of a letter: A-Z for a-z, and for the accented letters whose
// capital code page 437 has (é É, ü Ü, ñ Ñ, ç Ç, ä Ä, ö Ö, å Å, æ Æ); any
// other code is its own capital.
uint8_t cp437Capital(uint8_t ch);

}  // namespace trv
