// Code page 437 for the PDF: WinAnsi codes and the nearest characters.
#include "print/pdf_charset.h"

#include <string_view>
#include <utility>

namespace trv {

namespace {

// The code page 437 glyphs outside box drawing and blocks that WinAnsi
// lacks, each with the WinAnsi character closest to it.
constexpr std::pair<char32_t, char> kNearest[] = {
    {U'₧', 'P'}, {U'⌐', '-'},    {U'α', 'a'}, {U'Γ', 'G'}, {U'π', 'p'}, {U'Σ', 'S'}, {U'σ', 's'},
    {U'τ', 't'}, {U'Φ', 'F'},    {U'Θ', 'O'}, {U'Ω', 'O'}, {U'δ', 'd'}, {U'∞', '8'}, {U'φ', 'f'},
    {U'ε', 'e'}, {U'∩', 'n'},    {U'≡', '='}, {U'≥', '>'}, {U'≤', '<'}, {U'⌠', '|'}, {U'⌡', '|'},
    {U'≈', '~'}, {U'∙', '\xB7'}, {U'√', 'v'}, {U'ⁿ', 'n'}, {U'■', '#'},
};

// Box drawing characters that are only horizontal or only vertical lines.
constexpr std::u32string_view kHorizontal = U"─━═";
constexpr std::u32string_view kVertical = U"│┃║";

// WinAnsi codes 128-159 and their Unicode characters.
constexpr std::pair<char32_t, uint8_t> kWinAnsiHigh[] = {
    {U'€', 0x80}, {U'‚', 0x82}, {U'ƒ', 0x83}, {U'„', 0x84}, {U'…', 0x85}, {U'†', 0x86},
    {U'‡', 0x87}, {U'ˆ', 0x88}, {U'‰', 0x89}, {U'Š', 0x8A}, {U'‹', 0x8B}, {U'Œ', 0x8C},
    {U'Ž', 0x8E}, {U'‘', 0x91}, {U'’', 0x92}, {U'“', 0x93}, {U'”', 0x94}, {U'•', 0x95},
    {U'–', 0x96}, {U'—', 0x97}, {U'˜', 0x98}, {U'™', 0x99}, {U'š', 0x9A}, {U'›', 0x9B},
    {U'œ', 0x9C}, {U'ž', 0x9E}, {U'Ÿ', 0x9F},
};

}  // namespace

uint8_t winAnsiCode(char32_t cp) {
  if ((cp >= 0x20 && cp < 0x7F) || (cp >= 0xA0 && cp <= 0xFF)) return static_cast<uint8_t>(cp);
  for (auto [unicode, code] : kWinAnsiHigh)
    if (unicode == cp) return code;
  return 0;
}

uint8_t nearestWinAnsi(char32_t cp) {
  if (uint8_t code = winAnsiCode(cp)) return code;
  if (cp >= 0x2500 && cp < 0x2580) {
    if (kHorizontal.find(cp) != std::u32string_view::npos) return cp == U'═' ? '=' : '-';
    if (kVertical.find(cp) != std::u32string_view::npos) return '|';
    return '+';
  }
  if (cp >= 0x2580 && cp < 0x25A0) return '#';
  for (auto [unicode, nearest] : kNearest)
    if (unicode == cp) return static_cast<uint8_t>(nearest);
  return '?';
}

}  // namespace trv
