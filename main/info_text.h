// The texts of the information screens: the choice box, the page prompt,
// the five screen pages (lines at their rows and columns, and the letters
// re-drawn in bright white) and the printed text, one line per entry.
#pragma once

#include <array>
#include <span>

#include "widgets/screen_text.h"

namespace trv::info_text {

inline constexpr ScreenText kChoiceQuestion{14, 24, "Display to (S)creen or (P)rinter?"};
inline constexpr ScreenText kChoiceCancel{16, 33, "<ESC> to cancel"};
inline constexpr ClickTarget kChoiceClicks[] = {
    clickOn(kChoiceQuestion, "(S)creen", "S"),
    clickOn(kChoiceQuestion, "(P)rinter?", "P"),
    clickOn(kChoiceCancel, "\x1b"),
};
inline constexpr ScreenText kPagePrompt{22, 22, "<Space Bar> to Continue - <M> for Menu"};
// Any other click goes on, as any other key does.
inline constexpr ClickTarget kPageClicks[] = {clickOn(kPagePrompt, "<M> for Menu", "M")};

// A letter the page's text already holds at (row, column).
struct Highlight {
  int row;
  int column;
  char letter;
};

struct Page {
  std::span<const ScreenText> lines;
  std::span<const Highlight> highlights;
};

inline constexpr int kPageCount = 5;
extern const std::array<Page, kPageCount> kPages;

// Each line is sent as it stands, leading blanks included, with a line end.
inline constexpr int kPrintedLineCount = 57;
extern const std::array<const char*, kPrintedLineCount> kPrintedText;

}  // namespace trv::info_text
