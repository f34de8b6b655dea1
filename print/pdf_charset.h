// The characters of the virtual printer's PDF: which code page 437 glyphs
// Courier has (in the WinAnsi encoding of the PDF's standard fonts), and the
// nearest Courier character for the others.
#pragma once

#include <cstdint>

namespace trv {

// The WinAnsi code of a Unicode character, or 0 when WinAnsi has none.
uint8_t winAnsiCode(char32_t cp);
// The WinAnsi code of the character that looks most like a code page 437
// glyph WinAnsi lacks: "+" for a box corner, "#" for a shade, "a" for alpha.
uint8_t nearestWinAnsi(char32_t cp);

}  // namespace trv
