// Framed windows written straight into the screen cells: the fills of the
// exploding opening paced in PC timer counts, the frame, the shadow, the
// title, the sounds, and the "Please Wait" window built from them.
#include "widgets/window.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "core/numbers.h"
#include "widgets/palette.h"

namespace trv {

namespace {

// Channel 0 of the PC timer counts down by 2 per 1.193182 MHz clock.
constexpr double kCountsPerMicro = 2 * 1.193182;
constexpr int64_t kRowCounts = 416;
constexpr int kFillUnits = 51;
constexpr int64_t kSweepCounts = 101500;

// Top-left, top, top-right, right, bottom-right, bottom, bottom-left, left.
using FrameChars = std::array<uint8_t, 8>;
constexpr std::array<FrameChars, 6> kFrames = {{
    {32, 32, 32, 32, 32, 32, 32, 32},
    {201, 205, 187, 186, 188, 205, 200, 186},
    {218, 196, 191, 179, 217, 196, 192, 179},
    {213, 205, 184, 179, 190, 205, 212, 179},
    {214, 196, 183, 186, 189, 196, 211, 186},
    {219, 223, 219, 219, 219, 220, 219, 219},
}};

// The inputs are 16-bit numbers; keeping them there keeps the arithmetic sound.
constexpr int kLimit = 32767;
int limited(int n) { return std::clamp(n, -kLimit, kLimit); }

struct Rect {
  int top;
  int left;
  int bottom;
  int right;
};

bool onScreen(int row, int column) {
  return row >= 1 && row <= kRows && column >= 1 && column <= kColumns;
}

// Cells off the screen are skipped.
void putCell(Screen& screen, int row, int column, uint8_t ch, uint8_t attr) {
  if (onScreen(row, column)) screen.at(row, column) = Cell{ch, attr, 0};
}

void putChar(Screen& screen, int row, int column, uint8_t ch) {
  if (onScreen(row, column)) screen.at(row, column).ch = ch;
}

void putAttr(Screen& screen, int row, int column, uint8_t attr) {
  if (onScreen(row, column)) {
    screen.at(row, column).attr = attr;
    screen.at(row, column).brightBackground = 0;
  }
}

void waitCounts(Console& console, int64_t counts) {
  if (counts <= 0) return;
  console.pause(roundHalfAway(static_cast<double>(counts) / kCountsPerMicro));
}

// Blank cells in attr, row by row from the top; every fill takes 51 row
// times whatever its height, the rows that do not appear waited for first.
void fillRect(Console& console, const Rect& r, uint8_t attr) {
  const int firstRow = std::max(r.top, 1);
  const int lastRow = std::min(r.bottom, kRows);
  const int rows = std::max(lastRow - firstRow + 1, 0);
  waitCounts(console, std::max(kFillUnits - rows, 0) * kRowCounts);
  for (int row = firstRow; row <= lastRow; ++row) {
    for (int column = r.left; column <= r.right; ++column) {
      putCell(console.screen(), row, column, ' ', attr);
    }
    waitCounts(console, kRowCounts);
  }
}

// The growth frames from the centre cell until a side reaches the window's.
void explode(Console& console, const WindowSpec& window, const Rect& box, uint8_t attr) {
  const int h = box.bottom - box.top + 1;
  const int w = box.right - box.left + 1;
  const int rowStep = std::max(h / 10, 1);
  const int columnStep = std::max(w / 10, 1);
  const int centreRow = (box.top + box.bottom) / 2;
  const int centreColumn = (box.left + box.right) / 2;
  Rect current{centreRow, centreColumn, centreRow, centreColumn};
  if (window.sound == 1) {
    // No speaker here: the sweep keeps its length in silence.
    waitCounts(console, kSweepCounts);
    fillRect(console, current, attr);
  }
  for (;;) {
    if (current.top - rowStep <= box.top) break;
    current.top -= rowStep;
    if (current.left - columnStep <= box.left) break;
    current.left -= columnStep;
    if (current.bottom + rowStep >= box.bottom) break;
    current.bottom += rowStep;
    if (current.right + columnStep >= box.right) break;
    current.right += columnStep;
    fillRect(console, current, attr);
  }
}

void drawFrame(Screen& screen, const Rect& r, const FrameChars& f, uint8_t attr) {
  for (int column = r.left; column <= r.right; ++column) {
    putCell(screen, r.top, column, f[1], attr);
    putCell(screen, r.bottom, column, f[5], attr);
  }
  for (int row = r.top; row < r.bottom; ++row) {
    putCell(screen, row, r.left, f[7], attr);
    putCell(screen, row, r.right, f[3], attr);
  }
  putCell(screen, r.top, r.left, f[0], attr);
  putCell(screen, r.top, r.right, f[2], attr);
  putCell(screen, r.bottom, r.right, f[4], attr);
  putCell(screen, r.bottom, r.left, f[6], attr);
}

// Dark grey on black over the cells beside and below (or above) the window.
void drawShadow(Screen& screen, const Rect& r, int kind) {
  constexpr uint8_t kShadowAttr = 8;
  const bool above = kind == 2 || kind == 3;
  const bool leftSide = kind == 2 || kind == 5;
  const int shift = leftSide ? -2 : 2;
  const int stripRow = above ? r.top - 1 : r.bottom + 1;
  for (int column = r.left + shift; column <= r.right + shift; ++column) {
    putAttr(screen, stripRow, column, kShadowAttr);
  }
  const int firstColumn = leftSide ? r.left - 2 : r.right + 1;
  const int firstRow = above ? r.top - 1 : r.top + 1;
  const int lastRow = above ? r.bottom - 1 : r.bottom + 1;
  for (int row = firstRow; row <= lastRow; ++row) {
    putAttr(screen, row, firstColumn, kShadowAttr);
    putAttr(screen, row, firstColumn + 1, kShadowAttr);
  }
}

void drawTitle(Screen& screen, const WindowSpec& window, const Rect& r, int style, uint8_t attr) {
  int place = std::abs(limited(window.titlePlace));
  if (place < 1 || place > 6) place = 1;
  uint8_t titleAttr = attr;
  if (window.titlePlace < 0) titleAttr = static_cast<uint8_t>((attr & 7) * 16 + attr / 16);

  const int w = r.right - r.left + 1;
  const int length = static_cast<int>(std::min<size_t>(window.title.size(), kLimit));
  const bool onTop = place <= 3;
  const int row = onTop ? r.top : r.bottom;
  int column = r.left + 2;
  if (place == 2 || place == 5) column = r.left + w / 2 - (length + 2) / 2;
  if (place == 3 || place == 6) column = r.left + w - length - 4;

  uint8_t leftBracket = 32;
  uint8_t rightBracket = 32;
  if (style == 1 || style == 3) {
    leftBracket = 181;
    rightBracket = 198;
  } else if (style == 2 || style == 4) {
    leftBracket = 180;
    rightBracket = 195;
  } else if (style == 5) {
    leftBracket = rightBracket = onTop ? 223 : 220;
  }

  putChar(screen, row, column, leftBracket);
  for (int i = 0; i < length; ++i) {
    putCell(screen, row, column + 1 + i, static_cast<uint8_t>(window.title[static_cast<size_t>(i)]),
            titleAttr);
  }
  putChar(screen, row, column + 1 + length, rightBracket);
}

}  // namespace

void drawWindow(Console& console, const WindowSpec& window) {
  const Rect box{limited(window.top), limited(window.left), limited(window.bottom),
                 limited(window.right)};
  const uint8_t attr = static_cast<uint8_t>(window.attribute & 0xFF);
  const int h = box.bottom - box.top + 1;
  const int style = window.frameStyle >= 0 && window.frameStyle <= 5 ? window.frameStyle : 0;
  const int shadowKind = std::abs(limited(window.shadow));

  if (window.shadow < 0) explode(console, window, box, attr);
  fillRect(console, box, attr);
  Screen& screen = console.screen();
  if (h >= 2) drawFrame(screen, box, kFrames[static_cast<size_t>(style)], attr);
  if (shadowKind >= 2 && shadowKind <= 5) drawShadow(screen, box, shadowKind);
  if (!window.title.empty()) drawTitle(screen, window, box, style, attr);
  console.present();
  // The click has no speaker to sound on; the bell is the terminal's.
  if (window.sound == 3) console.beep();
}

void showPleaseWait(Console& console, int attribute, int left) {
  drawWindow(console, WindowSpec{.title = "",
                                 .titlePlace = 2,
                                 .top = 11,
                                 .left = left,
                                 .bottom = 15,
                                 .right = 55,
                                 .attribute = attribute,
                                 .frameStyle = 3,
                                 .shadow = -4,
                                 .sound = 1});
  console.use(palette::kPleaseWait);
  printAt(console, kPleaseWaitText);
  console.present();
}

}  // namespace trv
