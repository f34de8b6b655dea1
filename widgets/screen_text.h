// A text at its place on the screen, as the text tables of the screens keep
// their texts: the row, the column and the text.
#pragma once

#include "pc/console.h"

namespace trv {

struct ScreenText {
  int row;
  int column;
  const char* text;
};

// The text at its place, in the current colour.
inline void printAt(Console& console, const ScreenText& text) {
  console.printAt(text.row, text.column, text.text);
}

}  // namespace trv
