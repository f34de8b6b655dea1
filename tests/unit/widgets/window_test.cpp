// drawWindow cell by cell: frame styles, title places and colours, shadow
// kinds, the one-row window, the exploding opening with its pacing, sounds,
// and the "Please Wait" window.
#include "widgets/window.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <set>
#include <utility>
#include <vector>

#include "tests/unit/test_support.h"

namespace trv {
namespace {

using test::HeadlessConsole;

// Every screen shown and every sleep, in the order they happened.
class FilmBackend : public HeadlessBackend {
 public:
  // Either a sleep with its length or a whole copy of a screen; the other field stays empty.
  struct Event {
    bool isSleep;
    int64_t micros;
    Screen screen;
  };
  std::vector<Event> events;

  void present(const Screen& screen, const CursorState& cursor) override {
    // The base class is called first here and in sleepMicros, so its own record of the shown
    // screen and the clock stays right while the film is taken.
    HeadlessBackend::present(screen, cursor);
    events.push_back({false, 0, screen});
  }
  void sleepMicros(int64_t micros) override {
    HeadlessBackend::sleepMicros(micros);
    events.push_back({true, micros, {}});
  }
};

int64_t countsToMicros(int64_t counts) {
  // Divides by 2.386364 counts to a microsecond and rounds to the nearest: 416 counts make 174
  // microseconds, 101500 make 42533.
  return std::llround(static_cast<double>(counts) / (2 * 1.193182));
}

// A screen of 'x' in 0x17 so that every cell the window touches shows.
void fillBackground(Screen& screen) {
  for (Cell& cell : screen.cells) cell = Cell{'x', 0x17, 0};
}

WindowSpec plain(int top, int left, int bottom, int right, int style) {
  // After the title and its place come the four edges, the attribute, the frame style, the shadow
  // and the sound. With 0 for the last two, the window has no shadow, no opening and no sound.
  return WindowSpec{"", 1, top, left, bottom, right, 0x1E, style, 0, 0};
}

TEST(DrawWindow, FrameStylesCellByCell) {
  struct Case {
    int style;
    std::array<uint8_t, 8> chars;  // tl, top, tr, right, br, bottom, bl, left
  };
  // Code page 437 characters: 0 is blank, 1 double, 2 single, 3 double across with single sides, 4
  // the reverse, and 5 solid blocks with half blocks along the top and bottom.
  const Case cases[] = {
      {0, {32, 32, 32, 32, 32, 32, 32, 32}},         {1, {201, 205, 187, 186, 188, 205, 200, 186}},
      {2, {218, 196, 191, 179, 217, 196, 192, 179}}, {3, {213, 205, 184, 179, 190, 205, 212, 179}},
      {4, {214, 196, 183, 186, 189, 196, 211, 186}}, {5, {219, 223, 219, 219, 219, 220, 219, 219}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.style);
    HeadlessConsole h;
    fillBackground(h.console.screen());
    drawWindow(h.console, plain(5, 10, 9, 20, k.style));
    const Screen& s = h.console.screen();
    for (int r = 1; r <= kRows; ++r) {
      for (int c = 1; c <= kColumns; ++c) {
        const Cell cell = s.at(r, c);
        if (r < 5 || r > 9 || c < 10 || c > 20) {
          // ASSERT stops at the first wrong cell, which keeps one misplaced frame from filling the
          // log.
          ASSERT_EQ(cell, (Cell{'x', 0x17, 0})) << r << "," << c;
          continue;
        }
        // Blank is the inside of the window. The top and bottom rows set their own corners, so the
        // two side checks leave those rows out.
        uint8_t want = ' ';
        if (r == 5) want = c == 10 ? k.chars[0] : c == 20 ? k.chars[2] : k.chars[1];
        if (r == 9) want = c == 10 ? k.chars[6] : c == 20 ? k.chars[4] : k.chars[5];
        if (r > 5 && r < 9 && c == 10) want = k.chars[7];
        if (r > 5 && r < 9 && c == 20) want = k.chars[3];
        ASSERT_EQ(cell, (Cell{want, 0x1E, 0})) << r << "," << c;
      }
    }
  }
}

// When top equals bottom there is no room for a frame, so style 1 has no effect and the row is
// filled with blanks.
TEST(DrawWindow, OneRowWindowIsFilledWithoutFrame) {
  HeadlessConsole h;
  fillBackground(h.console.screen());
  drawWindow(h.console, plain(12, 10, 12, 20, 1));
  for (int c = 10; c <= 20; ++c) EXPECT_EQ(h.console.screen().at(12, c), (Cell{' ', 0x1E, 0}));
  EXPECT_EQ(h.console.screen().at(11, 10).ch, 'x');
  EXPECT_EQ(h.console.screen().at(13, 10).ch, 'x');
}

TEST(DrawWindow, TitlePlacesBracketsAndColours) {
  struct Case {
    int place;
    int style;
    int attribute;
    int row;
    int column;  // of the left bracket
    uint8_t left;
    uint8_t right;
    uint8_t titleAttr;
  };
  // Window rows 5-10, columns 10-39: w = 30, the title "AB" has L = 2.
  const Case cases[] = {
      {1, 3, 0x1E, 5, 12, 181, 198, 0x1E},  {2, 3, 0x1E, 5, 23, 181, 198, 0x1E},
      {3, 3, 0x1E, 5, 34, 181, 198, 0x1E},  {4, 2, 0x1E, 10, 12, 180, 195, 0x1E},
      {5, 4, 0x1E, 10, 23, 180, 195, 0x1E}, {6, 1, 0x1E, 10, 34, 181, 198, 0x1E},
      {0, 0, 0x1E, 5, 12, 32, 32, 0x1E},    {7, 3, 0x1E, 5, 12, 181, 198, 0x1E},
      {2, 5, 0x1E, 5, 23, 223, 223, 0x1E},  {5, 5, 0x1E, 10, 23, 220, 220, 0x1E},
      {-2, 3, 0x1E, 5, 23, 181, 198, 0x61}, {-6, 3, 0x9E, 10, 34, 181, 198, 0x69},
      {-9, 3, 0x4F, 5, 12, 181, 198, 0x74},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(testing::Message() << "place " << k.place << " style " << k.style);
    HeadlessConsole h;
    drawWindow(h.console, WindowSpec{"AB", k.place, 5, 10, 10, 39, k.attribute, k.style, 0, 0});
    const Screen& s = h.console.screen();
    const uint8_t frameAttr = static_cast<uint8_t>(k.attribute);
    EXPECT_EQ(s.at(k.row, k.column), (Cell{k.left, frameAttr, 0}));
    EXPECT_EQ(s.at(k.row, k.column + 1), (Cell{'A', k.titleAttr, 0}));
    EXPECT_EQ(s.at(k.row, k.column + 2), (Cell{'B', k.titleAttr, 0}));
    EXPECT_EQ(s.at(k.row, k.column + 3), (Cell{k.right, frameAttr, 0}));
    EXPECT_NE(s.at(k.row, k.column - 1).ch, 'A');
    // find counts from 0 and columns from 1, so the title, one column right of the bracket, is
    // found at the bracket's own number.
    EXPECT_EQ(s.text(k.row).find("AB"), static_cast<size_t>(k.column));
  }
}

// The places differ, 2 against 1, but without a title neither draws brackets, so the screens must
// be equal.
TEST(DrawWindow, EmptyTitleLeavesTheFrame) {
  HeadlessConsole a;
  HeadlessConsole b;
  drawWindow(a.console, WindowSpec{"", 2, 5, 10, 10, 39, 0x1E, 3, 0, 0});
  drawWindow(b.console, plain(5, 10, 10, 39, 3));
  EXPECT_EQ(a.console.screen(), b.console.screen());
}

TEST(DrawWindow, ShadowKinds) {
  // Window rows 10-14, columns 30-40 (h 5, w 11).
  struct Case {
    int shadow;
    int stripRow, stripFrom, stripTo;  // horizontal strip; stripRow 0: no shadow
    int columnFrom, rowFrom, rowTo;    // the two-column strip
  };
  // A shadow is the window moved one row and two columns, seen where the window does not cover it:
  // kind 4 turns rows 10-14, columns 30-40 into rows 11-15, columns 32-42. The sign does not
  // change it, and 0, 1 and 6 cast none.
  const Case cases[] = {
      {2, 9, 28, 38, 28, 9, 13},   {3, 9, 32, 42, 41, 9, 13},    {4, 15, 32, 42, 41, 11, 15},
      {5, 15, 28, 38, 28, 11, 15}, {-4, 15, 32, 42, 41, 11, 15}, {-3, 9, 32, 42, 41, 9, 13},
      {0, 0, 0, 0, 0, 0, 0},       {1, 0, 0, 0, 0, 0, 0},        {-1, 0, 0, 0, 0, 0, 0},
      {6, 0, 0, 0, 0, 0, 0},       {-6, 0, 0, 0, 0, 0, 0},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.shadow);
    HeadlessConsole h;
    fillBackground(h.console.screen());
    drawWindow(h.console, WindowSpec{"", 1, 10, 30, 14, 40, 0x1E, 1, k.shadow, 0});
    // A set, because the two strips share the cells of one corner.
    std::set<std::pair<int, int>> shaded;
    if (k.stripRow != 0) {
      for (int c = k.stripFrom; c <= k.stripTo; ++c) shaded.insert({k.stripRow, c});
      for (int r = k.rowFrom; r <= k.rowTo; ++r) {
        shaded.insert({r, k.columnFrom});
        shaded.insert({r, k.columnFrom + 1});
      }
    }
    const Screen& s = h.console.screen();
    for (int r = 1; r <= kRows; ++r) {
      for (int c = 1; c <= kColumns; ++c) {
        if (r >= 10 && r <= 14 && c >= 30 && c <= 40) continue;
        // A shaded cell keeps its character and changes its attribute to 8, dark grey on black.
        const Cell want = shaded.count({r, c}) ? Cell{'x', 8, 0} : Cell{'x', 0x17, 0};
        ASSERT_EQ(s.at(r, c), want) << r << "," << c;
      }
    }
  }
}

TEST(DrawWindow, LeavesCursorAndColourAndSkipsCellsOffTheScreen) {
  HeadlessConsole h;
  h.console.setColour(3, 5);
  h.console.moveCursor(7, 9);
  // The title has 24 characters in a window 11 wide, and the shadow would fall on row 26 and
  // columns 81-82. Cells off the screen are dropped and not wrapped round.
  drawWindow(h.console, WindowSpec{"A LONG TITLE RUNNING OFF", 3, 23, 70, 25, 80, 0x1E, 1, -4, 1});
  // This one starts above and left of the screen, so its lower right part is all that can be seen,
  // with the corner at row 2, column 3.
  drawWindow(h.console, WindowSpec{"T", 1, -3, -5, 2, 3, 0x2F, 2, -2, 0});
  EXPECT_EQ(h.console.cursorRow(), 7);
  EXPECT_EQ(h.console.cursorColumn(), 9);
  EXPECT_EQ(h.console.foreground(), 3);
  EXPECT_EQ(h.console.background(), 5);
  EXPECT_EQ(h.console.screen().at(25, 80), (Cell{188, 0x1E, 0}));
  EXPECT_EQ(h.console.screen().at(2, 3), (Cell{217, 0x2F, 0}));
}

// The filled cells (blank in the window's attribute) of a screen.
std::set<std::pair<int, int>> filledCells(const Screen& s, uint8_t attr) {
  // Frame and title characters are not blanks and so are left out; putting the frame on a filled
  // window therefore changes the set.
  std::set<std::pair<int, int>> cells;
  for (int r = 1; r <= kRows; ++r) {
    for (int c = 1; c <= kColumns; ++c) {
      if (s.at(r, c).ch == ' ' && s.at(r, c).attr == attr) cells.insert({r, c});
    }
  }
  return cells;
}

struct Rows {
  int top, left, bottom, right;
};

// The screens the fills of these rectangles show, one per row filled.
std::vector<std::set<std::pair<int, int>>> expectedFills(const std::vector<Rows>& rects) {
  std::vector<std::set<std::pair<int, int>>> frames;
  // Kept from one rectangle to the next, since a growing window covers the earlier fills without
  // erasing them. A rectangle of three rows adds three frames.
  std::set<std::pair<int, int>> cells;
  for (const Rows& r : rects) {
    for (int row = r.top; row <= r.bottom; ++row) {
      for (int c = r.left; c <= r.right; ++c) cells.insert({row, c});
      frames.push_back(cells);
    }
  }
  return frames;
}

struct Film {
  std::vector<std::set<std::pair<int, int>>> fills;  // distinct screens, in order
  std::vector<int64_t> sleeps;
  Screen last;
  int bells = 0;
};

// Plays one drawWindow on a fresh console and sorts its events into screens and sleeps. Screens
// that repeat the fill before them are dropped, and so is the empty one before the first fill.
Film film(const WindowSpec& window) {
  FilmBackend backend;
  Console console(backend, backend);
  drawWindow(console, window);
  Film f;
  const uint8_t attr = static_cast<uint8_t>(window.attribute);
  for (const FilmBackend::Event& e : backend.events) {
    if (e.isSleep) {
      f.sleeps.push_back(e.micros);
      continue;
    }
    auto cells = filledCells(e.screen, attr);
    if (f.fills.empty() || f.fills.back() != cells) f.fills.push_back(cells);
    f.last = e.screen;
  }
  if (!f.fills.empty() && f.fills.front().empty()) f.fills.erase(f.fills.begin());
  f.bells = backend.bells();
  return f;
}

TEST(DrawWindow, ExplodesWithSweepCentreGrowthAndFullWindow) {
  // Shadow -4 asks for the exploding opening and sound 1 for the sweep. The window grows from its
  // centre cell, row 13 and column 39, by one row and three columns to each side, then jumps to
  // its full size.
  const Film f = film(WindowSpec{"", 2, 11, 24, 15, 55, 14, 3, -4, 1});
  auto want = expectedFills({{13, 39, 13, 39}, {12, 36, 14, 42}, {11, 24, 15, 55}});
  // Then the frame over the full fill, with the shadow, shown once more.
  ASSERT_EQ(f.fills.size(), want.size() + 1);
  for (size_t i = 0; i < want.size(); ++i) EXPECT_EQ(f.fills[i], want[i]) << "frame " << i;
  // After the sweep, a fill of n rows waits 51 - n units of 416 counts and then one unit for each
  // row: 50 + 1, 48 + 3 and 46 + 5 all make 51.
  const std::vector<int64_t> counts = {101500,   50 * 416, 416, 48 * 416, 416, 416, 416,
                                       46 * 416, 416,      416, 416,      416, 416};
  std::vector<int64_t> micros;
  // The sleeps are converted one by one, because rounding a sum would give other numbers.
  for (int64_t c : counts) micros.push_back(countsToMicros(c));
  EXPECT_EQ(f.sleeps, micros);
  EXPECT_EQ(f.last.at(11, 24).ch, 213);
  EXPECT_EQ(f.last.at(15, 55).ch, 190);
  // Row 16, column 57 is the far corner of the shadow, and row 12 the first that its side strip
  // reaches.
  EXPECT_EQ(f.last.at(16, 57).attr, 8);
  EXPECT_EQ(f.last.at(12, 56).attr, 8);
  EXPECT_EQ(f.bells, 0);
}

TEST(DrawWindow, GrowthAndPacingByCase) {
  struct Case {
    const char* what;
    WindowSpec window;
    std::vector<Rows> fills;
    int64_t sweepMicros;
  };
  // The centre cell comes with the sweep, so sound 0 has neither. Four rows leave no room for a
  // growth round. In the tall window the steps are 2 rows and 6 columns: rows 11-15, 9-17, 7-19
  // and 5-21 come before the full 3-23.
  const Case cases[] = {
      {"exploding without sound: no centre cell",
       WindowSpec{"", 2, 11, 24, 15, 55, 14, 3, -4, 0},
       {{12, 36, 14, 42}, {11, 24, 15, 55}},
       0},
      {"four rows: the first round stops",
       WindowSpec{"", 2, 10, 20, 13, 60, 15, 1, -1, 1},
       {{11, 40, 11, 40}, {10, 20, 13, 60}},
       countsToMicros(101500)},
      {"not exploding: sound 1 makes no sweep",
       WindowSpec{"", 2, 11, 24, 15, 55, 14, 3, 4, 1},
       {{11, 24, 15, 55}},
       0},
      {"four growth frames, steps 2 and 6",
       WindowSpec{"", 1, 3, 10, 23, 70, 15, 0, -5, 0},
       {{11, 34, 15, 46}, {9, 28, 17, 52}, {7, 22, 19, 58}, {5, 16, 21, 64}, {3, 10, 23, 70}},
       0},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    const Film f = film(k.window);
    auto want = expectedFills(k.fills);
    // The framed window adds a screen after the fills, so there may be more than expected.
    ASSERT_GE(f.fills.size(), want.size());
    for (size_t i = 0; i < want.size(); ++i) EXPECT_EQ(f.fills[i], want[i]) << "frame " << i;
    int64_t total = 0;
    for (int64_t s : f.sleeps) total += s;
    // Every fill lasts 51 x 416 counts whatever its height.
    const int64_t oneFill = countsToMicros(51 * 416);
    // The second case, for example, has a sweep of 42533 and two fills of 8891, which makes 60315
    // microseconds.
    const int64_t expected = k.sweepMicros + static_cast<int64_t>(k.fills.size()) * oneFill;
    // Each sleep was rounded by itself, so the sum may be off by a few microseconds; 100 leaves
    // room for that and is far less than one fill.
    EXPECT_LE(std::abs(total - expected), 100);
  }
}

TEST(DrawWindow, ClickIsSilentAndBellRingsAfterTheWindow) {
  for (int sound : {0, 2, 3}) {
    SCOPED_TRACE(sound);
    FilmBackend backend;
    Console console(backend, backend);
    drawWindow(console, WindowSpec{"", 2, 11, 24, 15, 55, 14, 3, -4, sound});
    // The bell belongs to sound 3; 0 and 2 must leave the count at zero.
    EXPECT_EQ(backend.bells(), sound == 3 ? 1 : 0);
    // Shown complete before the bell: the last screen has the shadow.
    EXPECT_EQ(backend.shown().at(16, 57).attr, 8);
  }
}

TEST(PleaseWait, WindowAndText) {
  // The left edge is the caller's choice, while the right edge stays at 55 and the text at column
  // 35.
  for (int left : {24, 25}) {
    SCOPED_TRACE(left);
    HeadlessConsole h;
    showPleaseWait(h.console, 14, left);
    // Read from what the backend was last given, so the text must have been presented and not just
    // written to the console's screen.
    const Screen& s = h.backend.shown();
    EXPECT_EQ(s.at(11, left), (Cell{213, 14, 0}));
    EXPECT_EQ(s.at(15, 55), (Cell{190, 14, 0}));
    EXPECT_EQ(s.at(16, 57).attr, 8);
    EXPECT_EQ(s.text(13, 35, 11), "Please Wait");
    EXPECT_EQ(s.at(13, 35).attr, attributeFor(23, 0));
    // Unlike drawWindow, this call leaves its text colour current, so a caller has to set its own
    // before printing.
    EXPECT_EQ(h.console.foreground(), 23);
    // The clock must have moved on by at least the length of the sweep, which shows that the sound
    // was played out.
    EXPECT_GE(h.backend.clockMicros(), countsToMicros(101500));
  }
}

}  // namespace
}  // namespace trv
