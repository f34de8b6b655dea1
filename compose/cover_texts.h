// The texts of the printed cover sheet.
#pragma once

#include <span>

namespace trv {

// A line of the cover sheet: its text at a column; no text is an empty line.
struct CoverLine {
  int column;
  const char* text;
};

struct CoverTexts {
  CoverLine preparedFor;
  // The product banner, printed when there is no preparer message.
  std::span<const CoverLine> banner;
  // Pieces of the birth facts and the chart span; numbers go between them.
  CoverLine birthdateWas;
  const char* andItWasA;
  CoverLine whichOccurred;  // its column; the weekday name comes first
  const char* daysOr;
  const char* yearsAgo;
  CoverLine chartFor;
  const char* days;
  CoverLine startsAt;
  CoverLine endsAt;
  // From the median line paragraph to the end of the disclaimer.
  std::span<const CoverLine> legend;
};

const CoverTexts& coverTexts();

}  // namespace trv
