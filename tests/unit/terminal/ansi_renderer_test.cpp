// The AnsiRenderer's bytes fed to libvterm, a real terminal emulator, and the
// emulator's cells compared with the frame: every colour pair and character
// in the profiles of real terminfo entries (256 colours, direct colour, 16,
// 8, none) and charsets (UTF-8, ISO 8859-1 with line drawing), incremental
// updates, the screen centred on a larger terminal, cursor and byte economy.
#include "terminal/ansi_renderer.h"

#include <gtest/gtest.h>
#include <vterm.h>

#include <algorithm>
#include <functional>
#include <map>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "core/cp437.h"
#include "terminal/terminal_colours.h"

namespace trv {
namespace {

// A terminal emulator of rows x columns reading UTF-8 or ISO 8859-1 (each
// byte its own character, as a terminal set to that charset reads it).
class Terminal {
 public:
  explicit Terminal(bool utf8 = true, int rows = kRows, int columns = kColumns)
      : vt_(vterm_new(rows, columns)), utf8_(utf8) {
    // The emulator reads UTF-8 in both modes; feed turns ISO 8859-1 bytes into UTF-8 before they
    // get here.
    vterm_set_utf8(vt_, 1);
    screen_ = vterm_obtain_screen(vt_);
    // A captureless lambda serves as the C callback, and the object itself comes back through the
    // user pointer given at registration.
    callbacks_.settermprop = [](VTermProp prop, VTermValue* value, void* self) {
      if (prop == VTERM_PROP_CURSORVISIBLE)
        static_cast<Terminal*>(self)->cursorVisible = value->boolean;
      return 1;
    };
    // libvterm keeps the pointers to callbacks_ and to this object, so the table is a member and
    // copying is deleted: a copy would share the emulator and free it twice.
    vterm_screen_set_callbacks(screen_, &callbacks_, this);
    // The reset follows the registration, so the property changes it causes already reach
    // cursorVisible.
    vterm_screen_reset(screen_, 1);
    // Leftovers of whatever ran before: text, colours and attributes.
    feed("\x1b[1;5;7;33;45mleftover\x1b[12;3Hmore");
  }
  // The screen obtained from vt_ belongs to it and goes with it.
  ~Terminal() { vterm_free(vt_); }
  Terminal(const Terminal&) = delete;
  Terminal& operator=(const Terminal&) = delete;

  // In UTF-8 mode bytes pass unchanged. Otherwise a byte from 0x80 up becomes the two UTF-8 bytes
  // of the same code point: 0xE9 gives 0xC0 | 3 = 0xC3 and 0x80 | 0x29 = 0xA9, which is é.
  void feed(const std::string& bytes) {
    std::string text;
    for (char byte : bytes) {
      const auto b = static_cast<uint8_t>(byte);
      if (utf8_ || b < 0x80) {
        text += byte;
      } else {
        text += static_cast<char>(0xC0 | b >> 6);
        text += static_cast<char>(0x80 | (b & 0x3F));
      }
    }
    vterm_input_write(vt_, text.data(), text.size());
  }

  // The terminal's own cell, 1-based.
  VTermScreenCell cell(int row, int column) const {
    // libvterm counts rows and columns from 0, the screens here from 1.
    VTermScreenCell cell;
    vterm_screen_get_cell(screen_, VTermPos{row - 1, column - 1}, &cell);
    return cell;
  }
  // Unlike cell, this hands back libvterm's own position, counted from 0, so the tests subtract 1
  // from the row and column they expect.
  VTermPos cursor() const {
    VTermPos pos;
    vterm_state_get_cursorpos(vterm_obtain_state(vt_), &pos);
    return pos;
  }

  // Kept up to date by the settermprop callback while bytes are fed.
  bool cursorVisible = true;

 private:
  VTerm* vt_;
  bool utf8_;
  VTermScreen* screen_;
  VTermScreenCallbacks callbacks_{};
};

// A colour as the terminal holds it: -1 default, 0-255 a palette entry,
// 0x1000000 + RGB a direct colour.
int colourOf(const VTermColor& colour, bool foreground) {
  // The default mark comes on top of an indexed or RGB value, so it has to be tested before the
  // kind of colour.
  if (foreground ? VTERM_COLOR_IS_DEFAULT_FG(&colour) : VTERM_COLOR_IS_DEFAULT_BG(&colour))
    return -1;
  if (VTERM_COLOR_IS_INDEXED(&colour)) return colour.indexed.idx;
  // The bit above the 24 bits of RGB keeps a direct black, 0x1000000, apart from palette entry 0.
  return 0x1000000 | colour.rgb.red << 16 | colour.rgb.green << 8 | colour.rgb.blue;
}

// Packs the colour just as colourOf does; the two must stay alike, since their results are
// compared.
int rgbColour(int pc) {
  const Rgb& rgb = kPcRgb[pc];
  return 0x1000000 | rgb.red << 16 | rgb.green << 8 | rgb.blue;
}

// What can be seen of a cell apart from its character, used both for what the emulator holds and
// for what is wanted. Left as it starts, it means default colours and no attributes.
struct Look {
  int foreground = -1;
  int background = -1;
  bool bold = false;
  bool blink = false;
  bool reverse = false;
  // Compares every field, so a field added later takes part without further work.
  bool operator==(const Look&) const = default;
};

// PrintToString finds this operator for the messages of expectShows.
std::ostream& operator<<(std::ostream& os, const Look& look) {
  return os << "fg " << look.foreground << " bg " << look.background << " bold " << look.bold
            << " blink " << look.blink << " reverse " << look.reverse;
}

Look lookOf(const VTermScreenCell& cell) {
  return Look{colourOf(cell.fg, true), colourOf(cell.bg, false), cell.attrs.bold != 0,
              cell.attrs.blink != 0, cell.attrs.reverse != 0};
}

// The attribute byte holds the foreground in bits 0 to 3, the background in bits 4 to 6 and blink
// in bit 7. The background's fourth bit is kept apart in brightBackground: 0x9E is blinking 14 on
// 1, and with brightBackground set it is 14 on 9.
int pcForeground(const Cell& cell) { return cell.attr & 15; }
int pcBackground(const Cell& cell) { return ((cell.attr >> 4) & 7) + 8 * cell.brightBackground; }

// What a cell should look like at each depth but Eight, whose rule of
// readability is checked apart.
Look expectedLook(const Cell& cell, ColourDepth depth) {
  const int fg = pcForeground(cell);
  const int bg = pcBackground(cell);
  Look look;
  look.blink = (cell.attr & 0x80) != 0;
  switch (depth) {
    case ColourDepth::None:
      // Without colours both stay at the default of -1, and a bright foreground is told by bold.
      look.bold = fg >= 8;
      // Reverse stands for a light background, 7 or 15, unless the foreground is 7 or 15 too. So 0
      // on 7 is reversed, while 7 on 7 and 15 on 7 are not.
      look.reverse = (bg & 7) == 7 && (fg & 7) != 7;
      break;
    case ColourDepth::Sixteen:
      look.foreground = ansiColourOf(fg);
      look.background = ansiColourOf(bg);
      break;
    case ColourDepth::Palette256:
      look.foreground = paletteIndexOf(fg);
      look.background = paletteIndexOf(bg);
      break;
    case ColourDepth::Direct:
      look.foreground = rgbColour(fg);
      look.background = rgbColour(bg);
      break;
    // The colours stay at -1 here: eightColourFault judges the text, and expectShows fills in the
    // background of blanks.
    case ColourDepth::Eight:
      break;
  }
  return look;
}

// With eight colours: the ANSI colour of the base colour where that keeps
// the text readable, bright foregrounds in bold, and never text in its
// background's colour unless the PC too showed it so.
std::string eightColourFault(const Cell& cell, const Look& got) {
  // Returns what is wrong, or an empty string. With different base colours, such as 12 on 1, the
  // foreground must be that of 4, in bold. With the same base but different brightness, such as 12
  // on 4, some other foreground will do as long as it differs from the background. Only with equal
  // colours, such as 4 on 4, must the text stay unseen.
  const int fg = pcForeground(cell);
  const int bg = pcBackground(cell);
  if (got.background != ansiColourOf(bg & 7)) return "background not the base colour";
  if (got.blink != ((cell.attr & 0x80) != 0)) return "blink";
  if ((fg & 7) != (bg & 7)) {
    if (got.foreground != ansiColourOf(fg & 7) || got.bold != (fg >= 8)) return "foreground";
  } else if (fg == bg) {
    if (got.foreground != got.background) return "the PC's invisible text made visible";
  } else if (got.foreground == got.background) {
    return "text in its background's colour";
  }
  return "";
}

// The character libvterm shows for a VT100 line drawing character.
char32_t lineDrawingShown(char vt100) {
  static const std::map<char, char32_t> kShown = {
      {'q', 0x2500}, {'x', 0x2502}, {'l', 0x250C}, {'k', 0x2510}, {'m', 0x2514},
      {'j', 0x2518}, {'t', 0x251C}, {'u', 0x2524}, {'w', 0x252C}, {'v', 0x2534},
      {'n', 0x253C}, {'a', 0x2592}, {'`', 0x25C6}, {'f', 0x00B0}, {'g', 0x00B1},
      {'y', 0x2A7D}, {'z', 0x2A7E}, {'{', 0x03C0}, {'}', 0x00A3}, {'~', 0x00B7}};
  const auto found = kShown.find(vt100);
  // A character missing from the table gives 0, which expectShows takes as "do not compare the
  // glyph".
  return found == kShown.end() ? 0 : found->second;
}

// One terminal to test: a name for the failure messages, the profile handed to renderFrame, and
// how the emulator is to read bytes. The last must agree with the charset the profile was made
// for, so the ISO 8859-1 cases set it to false.
struct Case {
  std::string name;
  TerminalProfile profile;
  bool utf8 = true;
};

// The profile of a real terminfo entry in a charset, the facts adjusted
// where a case needs an entry the database does not hold.
TerminalProfile profileFor(const char* term, const char* charset = "UTF-8",
                           ColourChoice choice = {},
                           const std::function<void(TerminfoFacts&)>& adjust = {}) {
  TerminfoFacts facts = readTerminfo(term, -1);
  // An ASSERT cannot stand in a function that returns a value, so a missing entry is reported and
  // the work goes on.
  EXPECT_TRUE(facts.known) << term;
  // The facts are changed before makeProfile, which derives the profile from them; a default,
  // empty function changes nothing.
  if (adjust) adjust(facts);
  return makeProfile(facts, charsetNamed(charset), choice);
}

// Built at the first call, which comes from inside a test, so a failure in profileFor is reported
// there. Some tests pick cases by index (0, 1, 3, 4 and 5), so a new one belongs at the end.
const std::vector<Case>& cases() {
  static const std::vector<Case> all = {
      {"xterm-256color", profileFor("xterm-256color")},
      {"xterm-256color, COLORTERM", profileFor("xterm-256color", "UTF-8", {false, true})},
      {"16 colours",
       profileFor("xterm-256color", "UTF-8", {}, [](TerminfoFacts& f) { f.colours = 16; })},
      {"xterm", profileFor("xterm")},
      {"xterm, NO_COLOR", profileFor("xterm-256color", "UTF-8", {true, false})},
      {"xterm-256color, ISO-8859-1", profileFor("xterm-256color", "ISO-8859-1"), false},
      {"screen, ISO-8859-1", profileFor("screen", "ISO-8859-1"), false},
      {"vt100, ISO-8859-1", profileFor("vt100", "ISO-8859-1"), false},
  };
  return all;
}

// The terminal as the shell leaves it before the first frame.
std::unique_ptr<Terminal> terminalFor(const Case& c, int rows = kRows, int columns = kColumns) {
  auto terminal = std::make_unique<Terminal>(c.utf8, rows, columns);
  // Fed after the constructor's reset, which would undo a choice of character set made before it.
  terminal->feed(c.profile.lineDrawingEnable);
  return terminal;
}

// Compares the emulator with the frame cell by cell, first the look and then the glyph, and stops
// after five mismatches so that one misplaced row does not flood the report.
void expectShows(const Terminal& terminal, const Screen& screen, const Case& c,
                 const Placement& placement = {}) {
  int mismatches = 0;
  for (int row = 1; row <= kRows && mismatches < 5; ++row) {
    for (int column = 1; column <= kColumns && mismatches < 5; ++column) {
      const Cell& want = screen.at(row, column);
      // The placement moves the screen within a larger terminal: with top 2 and left 10, the
      // frame's cell 1,1 is read at 3,11.
      const VTermScreenCell got = terminal.cell(row + placement.top(), column + placement.left());
      const Glyph& glyph = c.profile.glyphs[want.ch];
      // In UTF-8 the character is the code page's own. Otherwise the first byte of the glyph's
      // text is the code point, since ISO 8859-1 and Unicode agree up to 255.
      char32_t glyphShown =
          c.utf8 ? cp437ToUnicode(want.ch) : static_cast<uint8_t>(glyph.text[0]);  // ISO 8859-1
      // A glyph sent through the line drawing set travels as a letter, q for instance, but shows
      // as its box character, U+2500.
      if (glyph.lineDrawing != 0) glyphShown = lineDrawingShown(glyph.lineDrawing);
      Look look = lookOf(got);
      Look wanted = expectedLook(want, c.profile.depth);
      // Codes 0, 32 and 255 have no ink, so their foreground, bold and blink cannot be seen.
      const bool blank = want.ch == ' ' || want.ch == 0 || want.ch == 255;
      if (blank) {
        // A blank shows only its background.
        if (c.profile.depth == ColourDepth::Eight) {
          wanted.background = ansiColourOf(pcBackground(want) & 7);
        }
        // Both sides lose what a blank does not show. Reverse stays, because without colours it is
        // what makes a light background visible.
        look = Look{-1, look.background, false, false, look.reverse};
        wanted = Look{-1, wanted.background, false, false, wanted.reverse};
      }
      // The eight-colour rule allows more than one answer, so it is checked as a rule; everything
      // else must equal the wanted look exactly.
      const std::string fault =
          c.profile.depth == ColourDepth::Eight && !blank ? eightColourFault(want, look)
          : look == wanted                                ? ""
                           : "looks " + ::testing::PrintToString(look) + ", wanted " +
                                 ::testing::PrintToString(wanted);
      // Width 1 is asked for even where the glyph is unknown, as a wide character would push its
      // neighbours aside.
      const bool glyphRight = got.width == 1 && (glyphShown == 0 || got.chars[0] == glyphShown);
      if (!fault.empty() || !glyphRight) {
        ++mismatches;
        ADD_FAILURE() << "row " << row << " column " << column << ": character " << int(want.ch)
                      << " attr " << int(want.attr) << " bright " << int(want.brightBackground)
                      << " shows U+" << std::hex << got.chars[0] << std::dec << " width "
                      << got.width << " " << fault;
      }
    }
  }
}

// Cell i has character i mod 256, foreground i mod 16, background i / 16 mod
// 16, blink in every other block of 256: each pair with and without blink.
Screen everyPairScreen() {
  Screen screen;
  // The first 256 cells hold all 16 × 16 pairs and the next 256 hold them again with blink. Cell
  // 300 has character 44, foreground 12 plus 16 for blink, and background 18 mod 16 = 2.
  for (int i = 0; i < kRows * kColumns; ++i) {
    screen.cells[i] =
        cellFor(static_cast<uint8_t>(i), i % 16 + 16 * ((i / 256) % 2), (i / 16) % 16);
  }
  return screen;
}

// Takes the generator by reference, so calls in a row give different screens, yet a fixed seed
// repeats the same series in every run. An extra call changes the screens that come after it.
Screen randomScreen(std::mt19937& random) {
  Screen screen;
  for (Cell& cell : screen.cells) {
    // The cast keeps the low eight bits, so every character code and attribute byte can turn up.
    cell.ch = static_cast<uint8_t>(random());
    cell.attr = static_cast<uint8_t>(random());
    cell.brightBackground = random() % 2;
  }
  return screen;
}

// A few cells changed here and there, some in runs.
Screen sprinkled(Screen screen, std::mt19937& random) {
  // Sixty runs of one to four cells, cut off at the end of the screen. Runs may overlap or write
  // the value already there, so fewer cells than written may differ. About half of them keep their
  // attribute, which gives changes of the character alone.
  for (int n = 0; n < 60; ++n) {
    const int start = static_cast<int>(random() % (kRows * kColumns));
    const int run = 1 + static_cast<int>(random() % 4);
    for (int i = start; i < start + run && i < kRows * kColumns; ++i) {
      screen.cells[i].ch = static_cast<uint8_t>(random());
      if (random() % 2) screen.cells[i].attr = static_cast<uint8_t>(random());
    }
  }
  return screen;
}

TEST(AnsiRenderer, FullFrameShowsEveryCharacterAndColourPair) {
  std::mt19937 random(7);
  for (const Case& c : cases()) {
    SCOPED_TRACE(c.name);
    for (const Screen& screen : {everyPairScreen(), randomScreen(random)}) {
      auto terminal = terminalFor(c);
      // The frame named as the one before is not what the terminal shows, which is leftovers. With
      // the last argument true the renderer must not rely on it; if it skipped cells that seem
      // unchanged, the leftovers would remain.
      terminal->feed(renderFrame(randomScreen(random), CursorState{}, screen, CursorState{},
                                 c.profile, Placement{}, true));
      expectShows(*terminal, screen, c);
    }
  }
}

TEST(AnsiRenderer, IncrementalFrameReachesTheNewFrame) {
  std::mt19937 random(11);
  for (const Case& c : cases()) {
    SCOPED_TRACE(c.name);
    for (int round = 0; round < 4; ++round) {
      const Screen first = randomScreen(random);
      // Odd rounds replace the whole screen and even ones change a few cells, while the cursor is
      // shown in rounds 0 and 1 alone. The four rounds thus cover each mix of the two.
      const Screen second = round % 2 ? randomScreen(random) : sprinkled(first, random);
      // Values in braces are worked out from left to right, so the random row and column come out
      // the same in every run.
      const CursorState before{1 + int(random() % kRows), 1 + int(random() % kColumns), 7, 0, true};
      const CursorState after{1 + int(random() % kRows), 1 + int(random() % kColumns), 7, 0,
                              round < 2};
      auto terminal = terminalFor(c);
      // The full frame comes first, since the incremental one holds only differences and is right
      // only on a terminal that shows the first.
      terminal->feed(renderFrame(Screen{}, CursorState{}, first, before, c.profile, {}, true));
      terminal->feed(renderFrame(first, before, second, after, c.profile, {}, false));
      expectShows(*terminal, second, c);
      EXPECT_EQ(terminal->cursor().row, after.row - 1);
      EXPECT_EQ(terminal->cursor().col, after.column - 1);
      // A terminal with no sequence to hide the cursor cannot follow the flag, so it is not asked
      // to.
      if (!c.profile.cursorHide.empty()) {
        EXPECT_EQ(terminal->cursorVisible, after.visible);
      }
    }
  }
}

TEST(AnsiRenderer, UnchangedFrameSendsNothing) {
  std::mt19937 random(3);
  const Screen screen = randomScreen(random);
  for (const Case& c : cases()) {
    for (bool visible : {false, true}) {
      const CursorState cursor{9, 33, 7, 0, visible};
      // The same screen and cursor on both sides must give no bytes, not even a move or a colour
      // reset, and that with the cursor shown or hidden.
      EXPECT_EQ(renderFrame(screen, cursor, screen, cursor, c.profile, {}, false), "") << c.name;
    }
  }
}

TEST(AnsiRenderer, OnlyBytesOfTheCharsetAndNoUtf8OutsideIt) {
  std::mt19937 random(5);
  for (const Case& c : cases()) {
    if (c.utf8) continue;
    SCOPED_TRACE(c.name);
    // The full and the incremental path are joined, so both are checked for stray bytes.
    const std::string bytes = renderFrame(Screen{}, CursorState{}, everyPairScreen(), CursorState{},
                                          c.profile, {}, true) +
                              renderFrame(everyPairScreen(), CursorState{}, randomScreen(random),
                                          CursorState{}, c.profile, {}, false);
    // Read as unsigned char, because a plain char may be signed and would then never reach 0x80.
    // The box line U+2500, for one, is E2 94 80 in UTF-8, and its last two bytes fall in the
    // refused range.
    for (unsigned char byte : bytes) {
      ASSERT_FALSE(byte >= 0x80 && byte < 0xA0) << "a C1 control, as a UTF-8 glyph would send";
    }
  }
}

TEST(AnsiRenderer, GlyphsOutsideTheCharsetByLineDrawingOrTheNearestAscii) {
  // xterm in ISO 8859-1: the charset's own glyphs, boxes by the line
  // drawing set (double lines as single), the rest as ASCII.
  const Case& latin1 = cases()[5];
  // The code page's code, then the character the emulator must show. The double corner 0xC9 comes
  // out as the single one, π by way of the line drawing set, and ƒ as a plain f.
  const std::pair<int, char32_t> shown[] = {
      {0x82, U'é'}, {0xAB, U'½'}, {0xF8, U'°'}, {0xE1, U'ß'}, {0xC9, U'┌'}, {0xCD, U'─'},
      {0xBA, U'│'}, {0xBC, U'┘'}, {0xCE, U'┼'}, {0xB1, U'▒'}, {0xDB, U'#'}, {0xDF, U'#'},
      {0x01, U'o'}, {0x1A, U'>'}, {0x7F, U'^'}, {0xE3, U'π'}, {0x9F, U'f'}, {0x95, U'ò'},
  };
  Screen screen;
  for (size_t i = 0; i < std::size(shown); ++i) {
    // All samples stand side by side in row 3, sample i in column 1 + i.
    screen.at(3, 1 + static_cast<int>(i)) = cellFor(static_cast<uint8_t>(shown[i].first), 7, 1);
  }
  auto terminal = terminalFor(latin1);
  terminal->feed(
      renderFrame(Screen{}, CursorState{}, screen, CursorState{}, latin1.profile, {}, true));
  for (size_t i = 0; i < std::size(shown); ++i) {
    EXPECT_EQ(terminal->cell(3, 1 + static_cast<int>(i)).chars[0], shown[i].second)
        << "code " << shown[i].first;
  }
}

TEST(AnsiRenderer, ALargerTerminalShowsTheScreenCentredWithABlackMargin) {
  const Placement placement{30, 100};
  // Half of what is left over, rounded down: (30 - 25) / 2 = 2 rows above and (100 - 80) / 2 = 10
  // columns to the left.
  ASSERT_EQ(placement.top(), 2);
  ASSERT_EQ(placement.left(), 10);
  std::mt19937 random(13);
  // Without a clear sequence the renderer has to get rid of the leftovers in some other way.
  auto noClear = [](TerminfoFacts& f) { f.clearScreen.clear(); };
  // Without back colour erase, an erased cell need not take the current background, so the
  // margin's black cannot be left to erasing.
  auto noBce = [](TerminfoFacts& f) { f.backColourErase = false; };
  const std::vector<Case> larger = {
      cases()[0],
      cases()[1],
      cases()[3],
      cases()[4],
      {"xterm-256color without clear", profileFor("xterm-256color", "UTF-8", {}, noClear)},
      {"xterm-256color without bce", profileFor("xterm-256color", "UTF-8", {}, noBce)},
  };
  for (const Case& c : larger) {
    SCOPED_TRACE(c.name);
    const Screen first = everyPairScreen();
    const Screen second = sprinkled(first, random);
    const CursorState cursor{25, 80, 7, 0, true};
    auto terminal = terminalFor(c, placement.rows, placement.columns);
    const std::string full =
        renderFrame(Screen{}, CursorState{}, first, CursorState{}, c.profile, placement, true);
    terminal->feed(full);
    // The second frame goes through the incremental path, so the check of the margin below also
    // shows that updates leave it alone.
    terminal->feed(renderFrame(first, CursorState{}, second, cursor, c.profile, placement, false));
    expectShows(*terminal, second, c, placement);
    // The frame's 25,80 is the terminal's 27,90, which counted from 0 is 26,89.
    EXPECT_EQ(terminal->cursor().row, 26);
    EXPECT_EQ(terminal->cursor().col, 89);

    // Black as colourOf reports it at each depth: the default without colours, the palette entry
    // or direct colour of PC colour 0, and ANSI colour 0 for the rest.
    const int black = c.profile.depth == ColourDepth::None         ? -1
                      : c.profile.depth == ColourDepth::Palette256 ? paletteIndexOf(0)
                      : c.profile.depth == ColourDepth::Direct     ? rgbColour(0)
                                                                   : 0;
    for (int row = 1; row <= placement.rows; ++row) {
      for (int column = 1; column <= placement.columns; ++column) {
        // Rows 3 to 27 and columns 11 to 90 belong to the screen; the cells around them are
        // margin.
        const bool inScreen = row > 2 && row <= 27 && column > 10 && column <= 90;
        // The bottom right cell is left out, as writing to it can make a terminal scroll.
        if (inScreen || (row == 30 && column == 100)) continue;
        const VTermScreenCell cell = terminal->cell(row, column);
        // An erased cell holds 0 and a written blank holds a space; either will do for the margin.
        ASSERT_TRUE(cell.chars[0] == 0 || cell.chars[0] == ' ') << row << "," << column;
        ASSERT_EQ(colourOf(cell.bg, false), black) << row << "," << column;
      }
    }
  }
}

TEST(AnsiRenderer, CursorEndsWhereAskedAndShowsAsAsked) {
  struct CursorCase {
    CursorState cursor;
    int row, column;  // where the terminal cursor should end, 1-based
  };
  const CursorCase cursorCases[] = {
      {{1, 1, 7, 0, true}, 1, 1},      {{25, 80, 7, 0, true}, 25, 80},
      {{12, 40, 7, 0, false}, 12, 40}, {{25, 1, 7, 0, false}, 25, 1},
      {{0, 99, 7, 0, true}, 1, 80},  // out of range: kept on the screen
  };
  const Case& c = cases()[0];
  const Screen screen = everyPairScreen();
  for (const CursorCase& cc : cursorCases) {
    SCOPED_TRACE(std::to_string(cc.cursor.row) + "," + std::to_string(cc.cursor.column));
    auto terminal = terminalFor(c);
    terminal->feed(renderFrame(Screen{}, CursorState{}, screen, cc.cursor, c.profile, {}, true));
    EXPECT_EQ(terminal->cursor().row, cc.row - 1);
    EXPECT_EQ(terminal->cursor().col, cc.column - 1);
    EXPECT_EQ(terminal->cursorVisible, cc.cursor.visible);

    // Only the cursor moves, then only its visibility changes.
    const CursorState moved{5, 6, 7, 0, cc.cursor.visible};
    // The same screen on both sides leaves nothing but the cursor to send. A plain move such as
    // ESC [ 5 ; 6 H takes 6 bytes, within the 8 allowed.
    const std::string move = renderFrame(screen, cc.cursor, screen, moved, c.profile, {}, false);
    EXPECT_LE(move.size(), 8u) << move;
    terminal->feed(move);
    EXPECT_EQ(terminal->cursor().row, 4);
    EXPECT_EQ(terminal->cursor().col, 5);
    CursorState toggled = moved;
    toggled.visible = !moved.visible;
    terminal->feed(renderFrame(screen, moved, screen, toggled, c.profile, {}, false));
    EXPECT_EQ(terminal->cursorVisible, toggled.visible);
    // Neither the move nor the change of visibility may have touched a cell.
    expectShows(*terminal, screen, c);
  }
}

TEST(AnsiRenderer, SendsFewBytes) {
  const Case& c = cases()[0];
  Screen blank;
  for (Cell& cell : blank.cells) cell = cellFor(' ', 7, 1);
  const CursorState cursor{1, 1, 7, 0, false};

  // A uniform frame: the clear, one colour change, a blank per cell, CR LF between rows.
  const std::string full = renderFrame(Screen{}, cursor, blank, cursor, c.profile, {}, true);
  // That is 2000 blanks, 2 × 24 = 48 bytes of CR LF, and 60 for the clear, the colours and the
  // cursor: 2108 in all.
  EXPECT_LE(full.size(), size_t(kRows * kColumns + 2 * (kRows - 1) + 60)) << full.size();

  // One changed cell: a move there, its colours in one SGR, the glyph, the move back.
  Screen one = blank;
  one.at(10, 20) = cellFor(205, 15, 1);
  const std::string update = renderFrame(blank, cursor, one, cursor, c.profile, {}, false);
  EXPECT_LE(update.size(), 42u) << update;
  // An SGR ends in m, so this text would mean another control sequence right behind one.
  EXPECT_EQ(update.find("m\x1b["), std::string::npos) << "SGR sequences in a row are joined";

  // Neighbouring changes in one colour share the SGR and need no move between them.
  Screen word = blank;
  // Letters A to J in columns 30 to 39, then two x in columns 42 and 43. The two unchanged cells
  // between them have to be bridged within the limit of 56 bytes.
  for (int col = 30; col < 40; ++col) {
    word.at(3, col) = cellFor(static_cast<uint8_t>('A' + col - 30), 14, 1);
  }
  for (int col = 42; col < 44; ++col) word.at(3, col) = cellFor('x', 14, 1);
  const std::string run = renderFrame(blank, cursor, word, cursor, c.profile, {}, false);
  EXPECT_LE(run.size(), 56u) << run;
  auto terminal = terminalFor(c);
  // Saving bytes must not cost correctness, so the same bytes are shown and compared too.
  terminal->feed(full + run);
  expectShows(*terminal, word, c);
}

TEST(AnsiRenderer, BlanksWhoseForegroundAloneChangedAreNotSent) {
  // The logo's block letters change colour; the blanks between them too,
  // which shows nothing.
  Screen before;
  for (int col = 1; col <= kColumns; ++col) {
    // Code 219 is the full block; it lands in columns 10, 40 and 70, which leaves 77 blanks.
    before.at(8, col) = cellFor(col % 30 == 10 ? 219 : ' ', 3, 0);
  }
  Screen after = before;
  // Every cell of the row gets the new foreground on the same background, but only the three
  // blocks look different for it.
  for (int col = 1; col <= kColumns; ++col) after.at(8, col).attr = attributeFor(12, 0);
  const CursorState cursor{1, 1, 7, 0, false};
  for (const Case& c : cases()) {
    SCOPED_TRACE(c.name);
    auto terminal = terminalFor(c);
    terminal->feed(renderFrame(Screen{}, cursor, before, cursor, c.profile, {}, true));
    const std::string update = renderFrame(before, cursor, after, cursor, c.profile, {}, false);
    EXPECT_LE(update.size(), 70u) << "the 3 blocks, not the 77 blanks: " << update;
    terminal->feed(update);
    expectShows(*terminal, after, c);
  }

  // A blank whose background changes is sent, and so is one that becomes
  // reverse on a monochrome terminal.
  Screen grey = before;
  // This blank goes from background 0 to 7. With colours that is a new background, without them it
  // is reverse, so no profile may send nothing.
  grey.at(8, 1) = cellFor(' ', 0, 7);
  for (const Case& c : cases()) {
    EXPECT_NE(renderFrame(before, cursor, grey, cursor, c.profile, {}, false), "") << c.name;
  }
}

// Enough of a terminal that wraps as soon as a character fills its last
// column (terminfo's am without xenl, as the ANSI consoles do) to read what
// is sent to the "ansi" entry: its cursor moves and text, by character.
class WrapsAtOnceTerminal {
 public:
  WrapsAtOnceTerminal(int rows, int columns)
      : rows_(rows), columns_(columns), cells_(static_cast<size_t>(rows * columns), " ") {}

  void feed(std::string_view bytes) {
    for (size_t at = 0; at < bytes.size();) {
      if (bytes.substr(at, 2) == "\x1b[") {
        // A control sequence runs up to its final byte, from 0x40 to 0x7e. One cut off at the end
        // of the input is passed on with final 0, which control ignores.
        size_t end = at + 2;
        while (end < bytes.size() && (bytes[end] < 0x40 || bytes[end] > 0x7e)) ++end;
        control(bytes.substr(at + 2, end - at - 2), end < bytes.size() ? bytes[end] : 0);
        at = end + 1;
      } else if (bytes[at] == '\r') {
        column_ = 1;
        ++at;
      } else if (bytes[at] == '\n') {
        // A line feed keeps the column; the way back to column 1 is the carriage return's.
        lineFeed();
        ++at;
      } else {
        // UTF-8 bytes of the form 10xxxxxx belong to the character before them, so a cell takes
        // the whole character and the cursor moves once.
        size_t length = 1;
        while (at + length < bytes.size() && (bytes[at + length] & 0xC0) == 0x80) ++length;
        place(row_, column_) = std::string(bytes.substr(at, length));
        // Here this terminal differs from the xterm kind: filling the last column moves the cursor
        // to the next row at once. A CR LF sent after a full row would then skip a row, and a
        // character in the bottom right cell scrolls.
        if (++column_ > columns_) {
          column_ = 1;
          lineFeed();
        }
        at += length;
      }
    }
  }
  const std::string& cell(int row, int column) const {
    return cells_[static_cast<size_t>((row - 1) * columns_ + column - 1)];
  }
  // Once set it stays set, so a scroll anywhere in the bytes fed is still seen at the end.
  bool scrolled = false;

 private:
  std::string& place(int row, int column) {
    return cells_[static_cast<size_t>((row - 1) * columns_ + column - 1)];
  }
  // Carries out the moves H, B and C and the erase J. Others, such as the m of colours, are passed
  // over, so this terminal says nothing about looks.
  void control(std::string_view params, char final) {
    int numbers[2] = {0, 0};
    // Reads at most two numbers and skips other characters. In "12;40" the first field is 12 and
    // the second 40; a missing one stays 0 and counts as 1 in a move, so a bare H goes to 1,1.
    for (size_t i = 0, field = 0; i < params.size() && field < 2; ++i) {
      if (params[i] == ';') ++field;
      if (params[i] >= '0' && params[i] <= '9')
        numbers[field] = numbers[field] * 10 + params[i] - '0';
    }
    const int count = std::max(numbers[0], 1);
    if (final == 'H') {
      row_ = count;
      column_ = std::max(numbers[1], 1);
    } else if (final == 'B') {
      // Moving down or right stops at the edge and does not scroll, unlike a line feed.
      row_ = std::min(row_ + count, rows_);
    } else if (final == 'C') {
      column_ = std::min(column_ + count, columns_);
    } else if (final == 'J') {
      // Clears from the cursor to the end of the terminal, whatever number was given, so what lies
      // before the cursor stays.
      for (size_t i = static_cast<size_t>((row_ - 1) * columns_ + column_ - 1); i < cells_.size();
           ++i) {
        cells_[i] = " ";
      }
    }
  }
  void lineFeed() {
    if (row_ < rows_) {
      ++row_;
      return;
    }
    scrolled = true;
    // The top row goes and a blank one comes in below, while the cursor stays in the last row. The
    // size of cells_ is the same afterwards, as cell and place rely on.
    cells_.erase(cells_.begin(), cells_.begin() + columns_);
    cells_.resize(static_cast<size_t>(rows_ * columns_), " ");
  }

  int rows_, columns_;
  int row_ = 1, column_ = 1;
  std::vector<std::string> cells_;
};

TEST(AnsiRenderer, ATerminalThatWrapsAtOnceShowsEveryRowInItsPlace) {
  const Case c{"ansi", profileFor("ansi")};
  // If the entry did not have this property, the rest of the test would prove nothing about it.
  ASSERT_TRUE(c.profile.wrapsAtOnce);
  Screen first;
  for (int row = 1; row <= kRows; ++row) {
    for (int column = 1; column <= kColumns; ++column) {
      first.at(row, column) =
          cellFor(static_cast<uint8_t>('A' + (row * 7 + column) % 26), (row + column) % 8 + 8, 1);
    }
  }
  // Changes at the ends of rows and the starts of the next ones.
  Screen second = first;
  // Each pair sits on both sides of a row's end, where the cursor has already wrapped. Rows 3 and
  // 4 follow each other, so row 4 changes at both ends, and row 24 leads into the last row.
  for (int row : {3, 4, 12, 24}) {
    second.at(row, kColumns) = cellFor('*', 15, 4);
    second.at(row + 1, 1) = cellFor('#', 14, 4);
  }
  // In the first placement the screen's last column is the terminal's too, and filling it wraps.
  // In the second there is margin to the right, so the end of a screen row does not wrap.
  for (const Placement& placement : {Placement{}, Placement{30, 100}}) {
    SCOPED_TRACE(placement.columns);
    WrapsAtOnceTerminal terminal(placement.rows, placement.columns);
    terminal.feed(
        renderFrame(Screen{}, CursorState{}, first, CursorState{}, c.profile, placement, true));
    terminal.feed(
        renderFrame(first, CursorState{}, second, CursorState{}, c.profile, placement, false));
    EXPECT_FALSE(terminal.scrolled);
    for (int row = 1; row <= kRows; ++row) {
      for (int column = 1; column <= kColumns; ++column) {
        const int terminalRow = row + placement.top();
        const int terminalColumn = column + placement.left();
        // The terminal's last cell is never written: that would scroll.
        if (terminalRow == placement.rows && terminalColumn == placement.columns) continue;
        ASSERT_EQ(terminal.cell(terminalRow, terminalColumn),
                  std::string(1, static_cast<char>(second.at(row, column).ch)))
            << "row " << row << " column " << column;
      }
    }
  }
}

TEST(Cp437, GlyphsOfTheCodePage) {
  const std::pair<int, const char*> glyphCases[] = {
      {0, " "},   {1, "☺"},   {3, "♥"},   {7, "•"},   {13, "♪"},  {27, "←"},  {31, "▼"},
      {'A', "A"}, {127, "⌂"}, {130, "é"}, {158, "₧"}, {176, "░"}, {177, "▒"}, {178, "▓"},
      {179, "│"}, {186, "║"}, {187, "╗"}, {200, "╚"}, {201, "╔"}, {205, "═"}, {219, "█"},
      {220, "▄"}, {223, "▀"}, {225, "ß"}, {227, "π"}, {251, "√"}, {254, "■"}, {255, "\u00a0"},
  };
  for (const auto& [code, glyph] : glyphCases) {
    // STREQ compares the UTF-8 texts; EXPECT_EQ would compare pointers.
    EXPECT_STREQ(cp437ToUtf8(static_cast<uint8_t>(code)), glyph) << code;
  }
  // Every glyph one printable character, none used twice but the blank of 0 and 32.
  std::map<char32_t, int> seen;
  // The counter is an int, as a uint8_t would go from 255 back to 0 and the loop would not end.
  for (int code = 0; code < 256; ++code) {
    const char32_t cp = cp437ToUnicode(static_cast<uint8_t>(code));
    // Leaves out the control codes below 0x20, DEL, and 0x80 to 0x9F, which a terminal could act
    // on where it should show a glyph.
    EXPECT_TRUE(cp >= 0x20 && !(cp >= 0x7f && cp < 0xa0)) << code;
    if (code != 0) {
      // emplace adds nothing when the character is already there, and seen[cp] then gives the
      // earlier code for the message. Code 0 is left out because it shares its blank with 32,
      // whereas 255 has U+00A0 to itself.
      EXPECT_TRUE(seen.emplace(cp, code).second) << code << " repeats " << seen[cp];
    }
  }
  // The nearest ASCII of every glyph is printable ASCII.
  for (int code = 0; code < 256; ++code) {
    // The range ends at 0x7e, so a terminal of any charset built on ASCII can show the substitute.
    const char ascii = cp437NearestAscii(static_cast<uint8_t>(code));
    EXPECT_TRUE(ascii >= 0x20 && ascii < 0x7f) << code;
  }
}

}  // namespace
}  // namespace trv
