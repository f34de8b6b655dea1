// The shared main frame.
#include "widgets/frame.h"

namespace trv {

void drawMainFrame(Console& console) {
  console.setColours(7, 1, 7, 0);
  console.drawDoubleBox(4, 10, 18, 60);
  console.setColours(15, 1, 15, 0);
  console.printAt(4, 24, kBannerText);
  console.printAt(23, 21, kMakerLine);
}

void showMainFrameOnly(Console& console) {
  console.setColour(0, 0);
  console.clearScreen();
  drawMainFrame(console);
}

void clearFrameInside(Console& console, int firstRow) {
  console.setBackground(console.pick(1, 0));
  for (int row = firstRow; row <= 22; ++row) console.blanksAt(row, 11, 60);
}

}  // namespace trv
