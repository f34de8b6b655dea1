// The texts of the information screens: the choice box, the page prompt,
// the five screen pages (lines at their rows and columns, and the letters
// re-drawn in bright white) and the printed text, one line per entry.
#pragma once

#include <array>
#include <span>

namespace trv::info_text {

inline constexpr const char* kChoiceQuestion = "Display to (S)creen or (P)rinter?";
inline constexpr const char* kChoiceCancel = "<ESC> to cancel";
inline constexpr const char* kPagePrompt = "<Space Bar> to Continue - <M> for Menu";

struct PageLine {
  int row;
  int column;
  const char* text;
};

// A letter the page's text already holds at (row, column).
struct Highlight {
  int row;
  int column;
  char letter;
};

struct Page {
  std::span<const PageLine> lines;
  std::span<const Highlight> highlights;
};

inline constexpr int kPageCount = 5;
extern const std::array<Page, kPageCount> kPages;

// Each line is sent as it stands, leading blanks included, with a line end.
inline constexpr int kPrintedLineCount = 57;
extern const std::array<const char*, kPrintedLineCount> kPrintedText;

}  // namespace trv::info_text
