// The AnsiRenderer's bytes fed to libvterm, a real terminal emulator, and the
// emulator's cells compared with the frame: every colour pair and character,
// the colour capabilities, incremental updates, cursor and byte economy.
#include "platform/ansi_renderer.h"

#include <gtest/gtest.h>
#include <vterm.h>

#include <map>
#include <random>
#include <string>

#include "core/cp437.h"

namespace trv {
namespace {

// Checks renderFrame by its effect on a terminal and by the length of what it sends. Tests build a
// previous and a next Screen, render the step between them, feed the bytes to a Terminal and let
// expectShows compare the cells with the look that expectedLook works out from attribute and
// capabilities without asking the renderer. An incremental step only makes sense on a terminal
// that already shows the previous frame, so a full frame is fed first. Random frames come from
// generators with fixed seeds, so a failure repeats. The code page table is tested by itself at
// the end.
constexpr int kAnsi[8] = {0, 4, 2, 6, 1, 5, 3, 7};

// Decodes a single character of one to three bytes; any other length, the empty string included,
// gives U+FFFD. The bytes E2 95 94 give 0x2000 + 0x540 + 0x14 = U+2554, the double corner.
char32_t codePoint(const std::string& utf8) {
  // The step through uint8_t matters where char is signed: a byte above 0x7f would otherwise be
  // widened with its sign and spoil the upper bits.
  auto byte = [&](size_t i) { return static_cast<char32_t>(static_cast<uint8_t>(utf8[i])); };
  switch (utf8.size()) {
    case 1:
      return byte(0);
    case 2:
      return ((byte(0) & 0x1f) << 6) | (byte(1) & 0x3f);
    case 3:
      return ((byte(0) & 0x0f) << 12) | ((byte(1) & 0x3f) << 6) | (byte(2) & 0x3f);
  }
  return 0xfffd;
}

// Owns the emulator and frees it at the end. libvterm keeps the addresses of callbacks_ and of the
// object itself, so a Terminal has to stay where it was built and must not be copied.
class Terminal {
 public:
  Terminal() : vt_(vterm_new(kRows, kColumns)) {
    vterm_set_utf8(vt_, 1);
    screen_ = vterm_obtain_screen(vt_);
    callbacks_.settermprop = [](VTermProp prop, VTermValue* value, void* self) {
      if (prop == VTERM_PROP_CURSORVISIBLE)
        static_cast<Terminal*>(self)->cursorVisible = value->boolean;
      return 1;
    };
    vterm_screen_set_callbacks(screen_, &callbacks_, this);
    vterm_screen_reset(screen_, 1);
    // Leftovers of whatever ran before: text, colours and attributes.
    feed("\x1b[1;5;7;33;45mleftover\x1b[12;3Hmore");
  }
  ~Terminal() { vterm_free(vt_); }

  void feed(const std::string& bytes) { vterm_input_write(vt_, bytes.data(), bytes.size()); }

  // Takes 1-based places like Screen::at, while libvterm counts from 0: cell(1, 1) reads position
  // 0, 0.
  VTermScreenCell cell(int row, int column) const {
    VTermScreenCell cell;
    vterm_screen_get_cell(screen_, VTermPos{row - 1, column - 1}, &cell);
    return cell;
  }
  // Stays 0-based as libvterm gives it, unlike cell(), so the tests compare it with row - 1 and
  // column - 1.
  VTermPos cursor() const {
    VTermPos pos;
    vterm_state_get_cursorpos(vterm_obtain_state(vt_), &pos);
    return pos;
  }

  bool cursorVisible = true;

 private:
  VTerm* vt_;
  VTermScreen* screen_;
  VTermScreenCallbacks callbacks_{};
};

// What the terminal should show for a cell: palette indexes (-1 for the
// default colour) and the attributes.
struct Look {
  int foreground = -1;
  int background = -1;
  bool bold = false;
  bool blink = false;
  bool reverse = false;
  bool operator==(const Look&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Look& look) {
  return os << "fg " << look.foreground << " bg " << look.background << " bold " << look.bold
            << " blink " << look.blink << " reverse " << look.reverse;
}

// The low four bits of the attribute are the foreground, the next three the background, the top
// one blink; a bright background has its own flag. Attribute 0x9E is blinking 14 on 1: with 16
// colours that is palette 11 on 4, with 8 colours palette 3 in bold on 4.
Look expectedLook(const Cell& cell, const TerminalCaps& caps) {
  const int fg = cell.attr & 15;
  const int bg = (cell.attr >> 4) & 7;
  Look look;
  look.blink = (cell.attr & 0x80) != 0;
  // Without colours both indexes stay at the default. Bold stands for a bright foreground and
  // reverse for a light background, but not under a light foreground: 0x70 is reversed, 0x7F is
  // only bold.
  if (caps.colours == 0) {
    look.bold = fg >= 8;
    look.reverse = bg == 7 && (fg & 7) != 7;
    return look;
  }
  // The attribute counts blue as 1 and red as 4, ANSI the other way round, so kAnsi swaps those
  // two bits: 1 becomes 4 and 6 becomes 3.
  look.foreground = kAnsi[fg & 7] + (caps.colours >= 16 && fg >= 8 ? 8 : 0);
  look.bold = caps.colours < 16 && fg >= 8;
  look.background = kAnsi[bg] + (cell.brightBackground && caps.brightBackgrounds ? 8 : 0);
  return look;
}

// A colour that is neither the default nor in the palette gives -2, which no expected look
// contains, so a direct RGB colour fails the comparison.
int paletteIndex(const VTermColor& colour, bool foreground) {
  if (foreground ? VTERM_COLOR_IS_DEFAULT_FG(&colour) : VTERM_COLOR_IS_DEFAULT_BG(&colour))
    return -1;
  return VTERM_COLOR_IS_INDEXED(&colour) ? colour.indexed.idx : -2;
}

Look lookOf(const VTermScreenCell& cell) {
  return Look{paletteIndex(cell.fg, true), paletteIndex(cell.bg, false), cell.attrs.bold != 0,
              cell.attrs.blink != 0, cell.attrs.reverse != 0};
}

void expectShows(const Terminal& terminal, const Screen& screen, const TerminalCaps& caps) {
  int mismatches = 0;
  for (int row = 1; row <= kRows; ++row) {
    // One wrong colour sequence can spoil all the cells after it, so the comparison stops after
    // five mismatches, for the remaining rows as well.
    for (int column = 1; column <= kColumns && mismatches < 5; ++column) {
      const Cell& want = screen.at(row, column);
      const VTermScreenCell got = terminal.cell(row, column);
      const char32_t glyph = codePoint(cp437ToUtf8(want.ch));
      Look look = lookOf(got);
      Look wanted = expectedLook(want, caps);
      // The renderer may leave the foreground, bold and blink of a blank as they were, so these
      // are evened out on both sides. Reverse stays in the comparison because it changes the
      // background that is seen.
      if (want.ch == ' ' || want.ch == 0 || want.ch == 255) {
        // A blank shows only its background.
        look = Look{-1, look.background, false, false, look.reverse};
        wanted = Look{-1, wanted.background, false, false, wanted.reverse};
      }
      // The width is checked because a glyph taken as two cells wide would push the rest of its
      // row aside.
      const bool same = got.chars[0] == glyph && got.width == 1 && look == wanted;
      if (!same) {
        ++mismatches;
        // The message shows the full looks, so for a blank it may also name a foreground
        // difference that did not cause the failure.
        ADD_FAILURE() << "row " << row << " column " << column << ": character " << int(want.ch)
                      << " attr " << int(want.attr) << " bright " << int(want.brightBackground)
                      << " shows U+" << std::hex << got.chars[0] << std::dec << " width "
                      << got.width << " " << lookOf(got) << ", wanted " << expectedLook(want, caps);
      }
    }
  }
}

// Cell i has character i mod 256, foreground i mod 16, background i / 16 mod
// 16, blink in every other block of 256: each pair with and without blink.
Screen everyPairScreen() {
  Screen screen;
  for (int i = 0; i < kRows * kColumns; ++i) {
    // Cell 300, for example, gets character 44, foreground 12 + 16 = 28 and background 18 mod 16 =
    // 2; the added 16 asks for blink.
    screen.cells[i] =
        cellFor(static_cast<uint8_t>(i), i % 16 + 16 * ((i / 256) % 2), (i / 16) % 16);
  }
  return screen;
}

// The generator is passed by reference so that each call goes on in the sequence and gives another
// frame.
Screen randomScreen(std::mt19937& random) {
  Screen screen;
  for (Cell& cell : screen.cells) {
    cell.ch = static_cast<uint8_t>(random());
    cell.attr = static_cast<uint8_t>(random());
    cell.brightBackground = random() % 2;
  }
  return screen;
}

// A few cells changed here and there, some in runs.
Screen sprinkled(Screen screen, std::mt19937& random) {
  // Up to 60 runs of one to four cells. Runs may overlap or go on into the next row, and one that
  // reaches the last cell is cut there.
  for (int n = 0; n < 60; ++n) {
    const int start = static_cast<int>(random() % (kRows * kColumns));
    const int run = 1 + static_cast<int>(random() % 4);
    for (int i = start; i < start + run && i < kRows * kColumns; ++i) {
      screen.cells[i].ch = static_cast<uint8_t>(random());
      // About half of the cells keep their attribute, so changes of the character alone occur too.
      if (random() % 2) screen.cells[i].attr = static_cast<uint8_t>(random());
    }
  }
  return screen;
}

const TerminalCaps kCapsCases[] = {{16, true}, {16, false}, {256, true}, {8, false}, {0, false}};

std::string capsName(const TerminalCaps& caps) {
  return std::to_string(caps.colours) + " colours" + (caps.brightBackgrounds ? ", bright" : "");
}

TEST(AnsiRenderer, FullFrameShowsEveryCharacterAndColourPair) {
  std::mt19937 random(7);
  for (const TerminalCaps& caps : kCapsCases) {
    SCOPED_TRACE(capsName(caps));
    for (const Screen& screen : {everyPairScreen(), randomScreen(random)}) {
      Terminal terminal;
      // The terminal never showed the random frame given as the previous one: with the last
      // argument true, the renderer has to send everything and rely on nothing.
      terminal.feed(
          renderFrame(randomScreen(random), CursorState{}, screen, CursorState{}, caps, true));
      expectShows(terminal, screen, caps);
    }
  }
}

TEST(AnsiRenderer, IncrementalFrameReachesTheNewFrame) {
  std::mt19937 random(11);
  for (const TerminalCaps& caps : kCapsCases) {
    SCOPED_TRACE(capsName(caps));
    for (int round = 0; round < 4; ++round) {
      const Screen first = randomScreen(random);
      // Even rounds change a few cells, odd rounds replace the whole frame. The cursor stays
      // visible in rounds 0 and 1 and is hidden in 2 and 3, so both kinds of change meet both
      // cases.
      const Screen second = round % 2 ? randomScreen(random) : sprinkled(first, random);
      const CursorState before{1 + int(random() % kRows), 1 + int(random() % kColumns), 7, 0, true};
      const CursorState after{1 + int(random() % kRows), 1 + int(random() % kColumns), 7, 0,
                              round < 2};
      Terminal terminal;
      terminal.feed(renderFrame(Screen{}, CursorState{}, first, before, caps, true));
      // The previous frame and cursor given here must be exactly those just fed, since the update
      // holds only the differences from them.
      terminal.feed(renderFrame(first, before, second, after, caps, false));
      expectShows(terminal, second, caps);
      EXPECT_EQ(terminal.cursor().row, after.row - 1);
      EXPECT_EQ(terminal.cursor().col, after.column - 1);
      EXPECT_EQ(terminal.cursorVisible, after.visible);
    }
  }
}

TEST(AnsiRenderer, UnchangedFrameSendsNothing) {
  std::mt19937 random(3);
  const Screen screen = randomScreen(random);
  for (const TerminalCaps& caps : kCapsCases) {
    for (bool visible : {false, true}) {
      const CursorState cursor{9, 33, 7, 0, visible};
      EXPECT_EQ(renderFrame(screen, cursor, screen, cursor, caps, false), "");
    }
  }
}

TEST(AnsiRenderer, CursorEndsWhereAskedAndShowsAsAsked) {
  struct Case {
    CursorState cursor;
    int row, column;  // where the terminal cursor should end, 1-based
  };
  const Case cases[] = {
      {{1, 1, 7, 0, true}, 1, 1},      {{25, 80, 7, 0, true}, 25, 80},
      {{12, 40, 7, 0, false}, 12, 40}, {{25, 1, 7, 0, false}, 25, 1},
      {{0, 99, 7, 0, true}, 1, 80},  // out of range: kept on the screen
  };
  const Screen screen = everyPairScreen();
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.cursor.row) + "," + std::to_string(c.cursor.column));
    Terminal terminal;
    terminal.feed(renderFrame(Screen{}, CursorState{}, screen, c.cursor, TerminalCaps{}, true));
    EXPECT_EQ(terminal.cursor().row, c.row - 1);
    EXPECT_EQ(terminal.cursor().col, c.column - 1);
    EXPECT_EQ(terminal.cursorVisible, c.cursor.visible);

    // Only the cursor moves, then only its visibility changes.
    const CursorState moved{5, 6, 7, 0, c.cursor.visible};
    const std::string move = renderFrame(screen, c.cursor, screen, moved, TerminalCaps{}, false);
    // ESC [ 5 ; 6 H takes six bytes, so the limit leaves no room for repainted cells or for hiding
    // and showing the cursor around the move.
    EXPECT_LE(move.size(), 8u) << move;
    terminal.feed(move);
    EXPECT_EQ(terminal.cursor().row, 4);
    EXPECT_EQ(terminal.cursor().col, 5);
    CursorState toggled = moved;
    toggled.visible = !moved.visible;
    terminal.feed(renderFrame(screen, moved, screen, toggled, TerminalCaps{}, false));
    EXPECT_EQ(terminal.cursorVisible, toggled.visible);
    expectShows(terminal, screen, TerminalCaps{});
  }
}

TEST(AnsiRenderer, SendsFewBytes) {
  Screen blank;
  for (Cell& cell : blank.cells) cell = cellFor(' ', 7, 1);
  const CursorState cursor{1, 1, 7, 0, false};

  // A uniform frame: one SGR, a blank per cell, CR LF between rows.
  const std::string full = renderFrame(Screen{}, cursor, blank, cursor, TerminalCaps{}, true);
  EXPECT_LE(full.size(), size_t(kRows * kColumns + 2 * (kRows - 1) + 40)) << full.size();

  // One changed cell: a move there, its colour, the glyph, the move back.
  Screen one = blank;
  one.at(10, 20) = cellFor(205, 15, 1);
  const std::string update = renderFrame(blank, cursor, one, cursor, TerminalCaps{}, false);
  // The move to row 10, column 20 takes 8 bytes, the glyph 3 and the move back up to 6, which
  // leaves 11 for the colour.
  EXPECT_LE(update.size(), 28u) << update;

  // Neighbouring changes in one colour share the SGR and need no move between them.
  Screen word = blank;
  for (int c = 30; c < 40; ++c) word.at(3, c) = cellFor(static_cast<uint8_t>('A' + c - 30), 14, 1);
  // Columns 40 and 41 stay blank between the two runs. Sending them again costs two bytes, less
  // than a cursor move over them.
  for (int c = 42; c < 44; ++c) word.at(3, c) = cellFor('x', 14, 1);
  const std::string run = renderFrame(blank, cursor, word, cursor, TerminalCaps{}, false);
  EXPECT_LE(run.size(), 40u) << run;
  Terminal terminal;
  // The update was made against the blank frame, so that frame goes first; this shows that the
  // short output is also the right one.
  terminal.feed(full + run);
  expectShows(terminal, word, TerminalCaps{});
}

TEST(AnsiRenderer, BlanksWhoseForegroundAloneChangedAreNotSent) {
  // The logo's block letters change colour; the blanks between them too,
  // which shows nothing.
  Screen before;
  // The blocks stand in columns 10, 40 and 70.
  for (int c = 1; c <= kColumns; ++c) before.at(8, c) = cellFor(c % 30 == 10 ? 219 : ' ', 3, 0);
  Screen after = before;
  // The attribute changes in all 80 cells, so a plain comparison of cells would send the whole
  // row.
  for (int c = 1; c <= kColumns; ++c) after.at(8, c).attr = attributeFor(12, 0);
  const CursorState cursor{1, 1, 7, 0, false};
  for (const TerminalCaps& caps : kCapsCases) {
    SCOPED_TRACE(capsName(caps));
    Terminal terminal;
    terminal.feed(renderFrame(Screen{}, cursor, before, cursor, caps, true));
    const std::string update = renderFrame(before, cursor, after, cursor, caps, false);
    EXPECT_LE(update.size(), 50u) << "the 3 blocks, not the 77 blanks: " << update;
    terminal.feed(update);
    expectShows(terminal, after, caps);
  }

  // A blank whose background changes is sent, and so is one that becomes
  // reverse on a monochrome terminal.
  Screen grey = before;
  grey.at(8, 1) = cellFor(' ', 0, 7);
  for (const TerminalCaps& caps : kCapsCases) {
    SCOPED_TRACE(capsName(caps));
    EXPECT_NE(renderFrame(before, cursor, grey, cursor, caps, false), "");
  }
}

TEST(Cp437, GlyphsOfTheCodePage) {
  const std::pair<int, const char*> cases[] = {
      {0, " "},   {1, "☺"},   {3, "♥"},   {7, "•"},   {13, "♪"},  {27, "←"},  {31, "▼"},
      {'A', "A"}, {127, "⌂"}, {130, "é"}, {158, "₧"}, {176, "░"}, {177, "▒"}, {178, "▓"},
      {179, "│"}, {186, "║"}, {187, "╗"}, {200, "╚"}, {201, "╔"}, {205, "═"}, {219, "█"},
      {220, "▄"}, {223, "▀"}, {225, "ß"}, {227, "π"}, {251, "√"}, {254, "■"}, {255, "\u00a0"},
  };
  for (const auto& [code, glyph] : cases) {
    EXPECT_STREQ(cp437ToUtf8(static_cast<uint8_t>(code)), glyph) << code;
  }
  // Every glyph one printable character, none used twice but the blank of 0 and 32.
  std::map<char32_t, int> seen;
  for (int code = 0; code < 256; ++code) {
    const char32_t cp = codePoint(cp437ToUtf8(static_cast<uint8_t>(code)));
    // Control codes, DEL and the range 0x80 to 0x9f are ruled out; the no-break space of code 255
    // is 0xa0 and just passes.
    EXPECT_TRUE(cp >= 0x20 && !(cp >= 0x7f && cp < 0xa0)) << code;
    // Code 0 is left out so that the blank is entered for code 32 alone. For a repeated glyph
    // emplace changes nothing, and the message names the code that had it first.
    if (code != 0) {
      EXPECT_TRUE(seen.emplace(cp, code).second) << code << " repeats " << seen[cp];
    }
  }
}

}  // namespace
}  // namespace trv
