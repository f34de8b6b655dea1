// The shared main frame.
#include "widgets/frame.h"

#include "widgets/palette.h"

namespace trv {

// Draws the box first, then the banner and the maker line, because both texts overwrite parts of
// its borders; it clears nothing, so showMainFrameOnly blanks the screen before calling it.
void drawMainFrame(Console& console) {
  console.use(palette::kFrame);
  console.drawDoubleBox(4, 10, 18, 60);
  console.use(palette::kBanner);
  printAt(console, kBanner);
  console.printAt(23, 21, kMakerLine);
}

void showMainFrameOnly(Console& console) {
  console.use(palette::kBlack);
  console.clearScreen();
  drawMainFrame(console);
}

void clearFrameInside(Console& console, int firstRow) {
  console.use(palette::kWorkArea);
  for (int row = firstRow; row <= 22; ++row) console.blanksAt(row, 11, 60);
}

}  // namespace trv
