// A text at its place on the screen, as the text tables of the screens keep
// their texts: the row, the column and the text; and the clicks on a text
// that stand for keys, kept beside it.
#pragma once

#include <string_view>

#include "pc/console.h"

namespace trv {

struct ScreenText {
  int row;
  int column;
  const char* text;
};

// A click on the part of the text (where it first stands in it) types
// keys; a part the text does not hold takes no click.
constexpr ClickTarget clickOn(const ScreenText& text, std::string_view part,
                              std::string_view keys) {
  const size_t at = std::string_view(text.text).find(part);
  if (at == std::string_view::npos) return {text.row, text.column, 0, keys};
  return {text.row, text.column + static_cast<int>(at), static_cast<int>(part.size()), keys};
}

// A click anywhere on the text types keys.
constexpr ClickTarget clickOn(const ScreenText& text, std::string_view keys) {
  return clickOn(text, text.text, keys);
}

// The text at its place, in the current colour.
inline void printAt(Console& console, const ScreenText& text) {
  console.printAt(text.row, text.column, text.text);
}

}  // namespace trv
