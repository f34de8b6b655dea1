// Making the TerminalProfile: the colour depth and the strings of each PC
// colour, the moves the entry has, each glyph in the charset or the line
// drawing set or as its nearest ASCII, and the shell's switches.
#include "terminal/terminal_profile.h"

#include <algorithm>
#include <cstdlib>
#include <map>
#include <memory>
#include <string_view>

#include "core/cp437.h"
#include "terminal/terminal_colours.h"

namespace trv {
namespace {

// The VT100 line drawing character nearest to each box, block and symbol
// glyph of code page 437 (double lines as single ones).
struct LineDrawingEntry {
  uint8_t code;
  // The key looked up in the entry's acsc pairs, not the byte sent: the terminal may use another
  // character for the same shape.
  char vt100;
};

// clang-format off
constexpr LineDrawingEntry kLineDrawing[] = {
    {0xB0, 'a'}, {0xB1, 'a'}, {0xB2, 'a'}, {0xDB, '0'},
    {0xB3, 'x'}, {0xBA, 'x'}, {0xC4, 'q'}, {0xCD, 'q'},
    {0xDA, 'l'}, {0xD5, 'l'}, {0xD6, 'l'}, {0xC9, 'l'},
    {0xBF, 'k'}, {0xB8, 'k'}, {0xB7, 'k'}, {0xBB, 'k'},
    {0xC0, 'm'}, {0xD4, 'm'}, {0xD3, 'm'}, {0xC8, 'm'},
    {0xD9, 'j'}, {0xBE, 'j'}, {0xBD, 'j'}, {0xBC, 'j'},
    {0xC3, 't'}, {0xC6, 't'}, {0xC7, 't'}, {0xCC, 't'},
    {0xB4, 'u'}, {0xB5, 'u'}, {0xB6, 'u'}, {0xB9, 'u'},
    {0xC2, 'w'}, {0xD1, 'w'}, {0xD2, 'w'}, {0xCB, 'w'},
    {0xC1, 'v'}, {0xCF, 'v'}, {0xD0, 'v'}, {0xCA, 'v'},
    {0xC5, 'n'}, {0xD8, 'n'}, {0xD7, 'n'}, {0xCE, 'n'},
    {0x18, '-'}, {0x19, '.'}, {0x1A, '+'}, {0x1B, ','}, {0x04, '`'},
    {0xF8, 'f'}, {0xF1, 'g'}, {0xF3, 'y'}, {0xF2, 'z'}, {0xE3, '{'}, {0x9C, '}'}, {0xFA, '~'},
};
// clang-format on

constexpr std::string_view kMouseOnX10 = "\x1b[?1000h";
constexpr std::string_view kMouseOffX10 = "\x1b[?1000l";
constexpr std::string_view kMouseOnSgr = "\x1b[?1006h";
constexpr std::string_view kMouseOffSgr = "\x1b[?1006l";

// The tests run from the strongest reason down, so the first that holds decides: 256 colours with
// COLORTERM at truecolor give Direct, 88 colours give Sixteen.
ColourDepth depthOf(const TerminfoFacts& facts, const ColourChoice& choice) {
  // Lack of either colour string is enough for no colour at all, and this comes before direct
  // colour, so NO_COLOR wins over COLORTERM.
  if (choice.monochrome || facts.colours < 8 || facts.foreground.empty() ||
      facts.background.empty()) {
    return ColourDepth::None;
  }
  if (facts.directColour || choice.directColour) return ColourDepth::Direct;
  if (facts.colours >= 256) return ColourDepth::Palette256;
  if (facts.colours >= 16) return ColourDepth::Sixteen;
  return ColourDepth::Eight;
}

// 24-bit colour as ECMA-48 has it, for a terminal that COLORTERM says takes
// it, or for the values an RGB entry would take as palette numbers.
std::string fixedDirectColour(bool foreground, const Rgb& rgb) {
  return std::string(foreground ? "\x1b[38;2;" : "\x1b[48;2;") + std::to_string(rgb.red) + ';' +
         std::to_string(rgb.green) + ';' + std::to_string(rgb.blue) + 'm';
}

// An empty result means the colour cannot be set at this depth. pc must be 0-15, as it indexes
// kPcRgb directly.
std::string colourString(const TerminfoFacts& facts, ColourDepth depth, bool foreground, int pc) {
  const std::string& capability = foreground ? facts.foreground : facts.background;
  switch (depth) {
    case ColourDepth::Direct: {
      const Rgb& rgb = kPcRgb[pc];
      // Red lands in the top byte: brown (170, 85, 0) becomes 0xAA5500, or 11162880.
      const int value = rgb.red << 16 | rgb.green << 8 | rgb.blue;
      // An RGB entry takes values below 8 as the terminal's own colours.
      if (facts.directColour && value >= 8) return expandCapability(capability, value);
      // With an RGB entry only black gets here, as it packs to 0 and the next smallest of the
      // sixteen, blue, to 170. Without one every colour does.
      return fixedDirectColour(foreground, rgb);
    }
    case ColourDepth::Palette256:
      // Blue (0, 0, 170) becomes entry 19, whose value is (0, 0, 175).
      return expandCapability(capability, paletteIndexOf(pc));
    case ColourDepth::Sixteen:
      return expandCapability(capability, ansiColourOf(pc));
    case ColourDepth::Eight:
      // Bright colours 8-15 stay empty here, while red, PC 4, is expanded with ANSI 1.
      return pc < 8 ? expandCapability(capability, ansiColourOf(pc)) : std::string();
    case ColourDepth::None:
      break;
  }
  return {};
}

// acsc as a map from the VT100 character to the terminal's own.
std::map<char, char> lineDrawingSet(const TerminfoFacts& facts) {
  std::map<char, char> set;
  // Line drawing needs both switches: without the one that ends it, the text after a glyph would
  // be drawn as lines too. An empty map leaves such glyphs to their ASCII text.
  if (facts.lineDrawingOn.empty() || facts.lineDrawingOff.empty()) return set;
  const std::string& pairs = facts.lineDrawingChars;
  // An odd character at the end has no partner and is dropped; if a key comes twice, the later
  // pair holds.
  for (size_t i = 0; i + 1 < pairs.size(); i += 2) set[pairs[i]] = pairs[i + 1];
  return set;
}

// Each code tries the charset first, then line drawing, with the nearest ASCII always kept as
// text.
void makeGlyphs(TerminalProfile& profile, const TerminfoFacts& facts, const Charset& charset) {
  const std::map<char, char> lineDrawing = lineDrawingSet(facts);
  for (int ch = 0; ch < 256; ++ch) {
    const auto code = static_cast<uint8_t>(ch);
    Glyph& glyph = profile.glyphs[code];
    glyph.text = charset.glyphs[code];
    if (!glyph.text.empty()) continue;
    // Set even when a line drawing character is found below, because the plain text left on the
    // normal screen at the end is made from text alone.
    glyph.text = std::string(1, cp437NearestAscii(code));
    for (const LineDrawingEntry& entry : kLineDrawing) {
      if (entry.code != code) continue;
      const auto found = lineDrawing.find(entry.vt100);
      // Code 0xCD, a double horizontal line, looks up 'q' and takes what the terminal pairs with
      // it. Without a pair the field stays 0 and the ASCII text stands.
      if (found != lineDrawing.end()) glyph.lineDrawing = found->second;
    }
  }
}

// Any other report format leaves both strings empty, and setMouseReporting then sends nothing.
void makeMouse(TerminalProfile& profile, const TerminfoFacts& facts) {
  if (facts.mouseReport.starts_with("\x1b[<")) {
    profile.mouseOn = std::string(kMouseOnX10) + std::string(kMouseOnSgr);
    // Switched off in the reverse order of switching on.
    profile.mouseOff = std::string(kMouseOffSgr) + std::string(kMouseOffX10);
  } else if (facts.mouseReport == "\x1b[M") {
    profile.mouseOn = kMouseOnX10;
    profile.mouseOff = kMouseOffX10;
  }
}

}  // namespace

ColourChoice colourChoiceFromEnvironment() {
  ColourChoice choice;
  const char* noColour = std::getenv("NO_COLOR");
  choice.monochrome = noColour != nullptr && *noColour != '\0';
  const char* colourTerm = std::getenv("COLORTERM");
  // A string_view must not be made from a null pointer, so an unset variable becomes an empty
  // text, which matches neither name.
  const std::string_view depth = colourTerm != nullptr ? colourTerm : "";
  choice.directColour = depth == "truecolor" || depth == "24bit";
  return choice;
}

TerminalProfile makeProfile(const TerminfoFacts& facts, const Charset& charset,
                            const ColourChoice& choice) {
  TerminalProfile profile;
  profile.depth = depthOf(facts, choice);
  for (int pc = 0; pc < 16; ++pc) {
    profile.foreground[pc] = colourString(facts, profile.depth, true, pc);
    profile.background[pc] = colourString(facts, profile.depth, false, pc);
  }
  profile.attributesOff = facts.attributesOff;
  profile.bold = facts.bold;
  profile.blink = facts.blink;
  profile.reverse = facts.reverse;

  // Each move is expanded once: terminfo takes a microsecond or so for it,
  // and a frame asks for dozens.
  profile.moveTo = [cup = facts.cursorAddress,
                    known = std::make_shared<std::map<int, std::string>>()](int row, int column) {
    // Row and column share one key: row 2, column 3 is 131075. Keys stay distinct while columns
    // are below 65536. The map sits behind a shared_ptr, so copies of the profile share it and the
    // const lambda can still add to it.
    auto [move, added] = known->try_emplace(row * 65536 + column);
    // Callers count from 1 and the capability from 0, so the top left corner is expanded with 0
    // and 0.
    if (added) move->second = expandCapability(cup, row - 1, column - 1);
    return move->second;
  };
  // Without the capability the function stays empty, which must be tested before a call, since
  // calling an empty std::function throws.
  if (!facts.cursorRightBy.empty()) {
    profile.moveRightBy = [cuf = facts.cursorRightBy,
                           known = std::make_shared<std::map<int, std::string>>()](int count) {
      auto [move, added] = known->try_emplace(count);
      if (added) move->second = expandCapability(cuf, count);
      return move->second;
    };
  }
  profile.moveRight = facts.cursorRight;
  profile.carriageReturn = facts.carriageReturn;
  profile.lineDown = facts.cursorDown;
  profile.cursorHide = facts.cursorInvisible;
  profile.cursorShow = facts.cursorNormal;
  profile.clearScreen = facts.clearScreen;
  profile.clearFillsColour = facts.backColourErase;
  profile.wrapsAtOnce = facts.wrapsAtOnce;

  makeGlyphs(profile, facts, charset);
  profile.lineDrawingOn = facts.lineDrawingOn;
  profile.lineDrawingOff = facts.lineDrawingOff;
  // Must follow makeGlyphs, which fills the field tested here.
  profile.lineDrawingUsed = std::any_of(profile.glyphs.begin(), profile.glyphs.end(),
                                        [](const Glyph& glyph) { return glyph.lineDrawing != 0; });
  if (profile.lineDrawingUsed) profile.lineDrawingEnable = facts.lineDrawingEnable;

  profile.enterFullScreen = facts.enterFullScreen;
  profile.leaveFullScreen = facts.leaveFullScreen;
  profile.keypadOn = facts.keypadOn;
  profile.keypadOff = facts.keypadOff;
  makeMouse(profile, facts);
  profile.keys = facts.keys;
  profile.charset = charset;
  return profile;
}

int colourCountOf(const TerminalProfile& profile) {
  switch (profile.depth) {
    case ColourDepth::None:
      return 0;
    case ColourDepth::Eight:
      return 8;
    // The three deeper modes have a string for each of the 16 PC colours, and the display has no
    // more than those.
    default:
      return 16;
  }
}

}  // namespace trv
