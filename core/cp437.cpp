// The code page 437 glyph table (code 0 and 255 show as blanks), its
// reverse lookup for typed characters, its nearest ASCII characters and its
// capitals.
#include "core/cp437.h"

#include <array>
#include <map>
#include <string_view>

namespace trv {
namespace {

// clang-format off
constexpr std::array<const char*, 256> kGlyphs = {
    " ", "☺", "☻", "♥", "♦", "♣", "♠", "•", "◘", "○", "◙", "♂", "♀", "♪", "♫", "☼",  // 00
    "►", "◄", "↕", "‼", "¶", "§", "▬", "↨", "↑", "↓", "→", "←", "∟", "↔", "▲", "▼",  // 10
    " ", "!", "\"", "#", "$", "%", "&", "'", "(", ")", "*", "+", ",", "-", ".", "/",  // 20
    "0", "1", "2", "3", "4", "5", "6", "7", "8", "9", ":", ";", "<", "=", ">", "?",  // 30
    "@", "A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M", "N", "O",  // 40
    "P", "Q", "R", "S", "T", "U", "V", "W", "X", "Y", "Z", "[", "\\", "]", "^", "_",  // 50
    "`", "a", "b", "c", "d", "e", "f", "g", "h", "i", "j", "k", "l", "m", "n", "o",  // 60
    "p", "q", "r", "s", "t", "u", "v", "w", "x", "y", "z", "{", "|", "}", "~", "⌂",  // 70
    "Ç", "ü", "é", "â", "ä", "à", "å", "ç", "ê", "ë", "è", "ï", "î", "ì", "Ä", "Å",  // 80
    "É", "æ", "Æ", "ô", "ö", "ò", "û", "ù", "ÿ", "Ö", "Ü", "¢", "£", "¥", "₧", "ƒ",  // 90
    "á", "í", "ó", "ú", "ñ", "Ñ", "ª", "º", "¿", "⌐", "¬", "½", "¼", "¡", "«", "»",  // A0
    "░", "▒", "▓", "│", "┤", "╡", "╢", "╖", "╕", "╣", "║", "╗", "╝", "╜", "╛", "┐",  // B0
    "└", "┴", "┬", "├", "─", "┼", "╞", "╟", "╚", "╔", "╩", "╦", "╠", "═", "╬", "╧",  // C0
    "╨", "╤", "╥", "╙", "╘", "╒", "╓", "╫", "╪", "┘", "┌", "█", "▄", "▌", "▐", "▀",  // D0
    "α", "ß", "Γ", "π", "Σ", "σ", "µ", "τ", "Φ", "Θ", "Ω", "δ", "∞", "φ", "ε", "∩",  // E0
    "≡", "±", "≥", "≤", "⌠", "⌡", "÷", "≈", "°", "∙", "·", "√", "ⁿ", "²", "■", "\xC2\xA0",  // F0
};
// clang-format on

// The nearest ASCII character of the glyphs 0-31 and 128-255, row by row as
// in kGlyphs.
constexpr std::string_view kAsciiOfControls = " oo******oo*****><|!PS-|^v><L-^v";
constexpr std::string_view kAsciiOfUpperHalf =
    "CueaaaaceeeiiiAA"   // 80
    "EaAooouuyOUcLYPf"   // 90
    "aiounNao?--%%!<>"   // A0
    "###|++++++|+++++"   // B0
    "++++-++++++++=++"   // C0
    "+++++++++++#####"   // D0
    "aBGpSsutFOOd8fen"   // E0
    "=+><()/~o..vn2# ";  // F0

// Handles sequences of one to three bytes, which covers the whole glyph table; a longer one would
// be misread. The lead byte gives its low bits and each following byte six more: C3 A9 becomes 3 x
// 64 + 41 = E9, é.
char32_t decodeGlyph(std::string_view utf8) {
  // The step through uint8_t stops a signed char from spreading its sign bit over the wider type.
  auto byte = [&](size_t i) { return static_cast<char32_t>(static_cast<uint8_t>(utf8[i])); };
  if (utf8.size() == 1) return byte(0);
  if (utf8.size() == 2) return ((byte(0) & 0x1F) << 6) | (byte(1) & 0x3F);
  return ((byte(0) & 0x0F) << 12) | ((byte(1) & 0x3F) << 6) | (byte(2) & 0x3F);
}

// Built on the first call and kept, so later lookups only search the map. It holds codes from 128
// up, which leaves 0 free to mean not found.
const std::map<char32_t, uint8_t>& upperHalf() {
  static const std::map<char32_t, uint8_t> table = [] {
    std::map<char32_t, uint8_t> codes;
    for (int ch = 128; ch < 256; ++ch) codes.emplace(decodeGlyph(kGlyphs[ch]), ch);
    return codes;
  }();
  return table;
}

}  // namespace

const char* cp437ToUtf8(uint8_t ch) { return kGlyphs[ch]; }

std::string cp437TextToUtf8(std::string_view text) {
  std::string utf8;
  // Only a lower bound, as a glyph can take up to three bytes; the string still grows when needed.
  utf8.reserve(text.size());
  // Without the cast, codes from 128 up could be negative where char is signed and index before
  // the table.
  for (char c : text) utf8 += kGlyphs[static_cast<uint8_t>(c)];
  return utf8;
}

char32_t cp437ToUnicode(uint8_t ch) { return decodeGlyph(kGlyphs[ch]); }

// Plain ASCII also gives 0, so a caller has to deal with it separately: é gives 0x82, but A gives
// 0.
uint8_t cp437FromUnicode(char32_t cp) {
  auto found = upperHalf().find(cp);
  return found == upperHalf().end() ? 0 : found->second;
}

// Both tables are indexed from the start of their own range, so the order of the tests matters:
// 127 lies between them and has its own answer, and what falls through is already printable ASCII.
char cp437NearestAscii(uint8_t ch) {
  if (ch < 32) return kAsciiOfControls[ch];
  if (ch == 127) return '^';
  if (ch > 127) return kAsciiOfUpperHalf[ch - 128];
  return static_cast<char>(ch);
}

// Capitals map to themselves, so applying this twice changes nothing more. A letter without a case
// here, such as à, comes back unchanged.
uint8_t cp437Capital(uint8_t ch) {
  if (ch >= 'a' && ch <= 'z') return static_cast<uint8_t>(ch - 'a' + 'A');
  // The accented pairs have no fixed distance between small letter and capital, so each is listed:
  // ü goes up by 0x19, ñ by 1, and ç goes down by 7.
  switch (ch) {
    case 0x81:  // ü
      return 0x9A;
    case 0x82:  // é
      return 0x90;
    case 0x84:  // ä
      return 0x8E;
    case 0x86:  // å
      return 0x8F;
    case 0x87:  // ç
      return 0x80;
    case 0x91:  // æ
      return 0x92;
    case 0x94:  // ö
      return 0x99;
    case 0xA4:  // ñ
      return 0xA5;
  }
  return ch;
}

}  // namespace trv
