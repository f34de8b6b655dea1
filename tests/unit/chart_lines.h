// For the tests of the printed chart: its lines laid out column by column,
// and a request with the day count given rather than worked out.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <utility>

#include "compose/chart.h"

namespace trv::test {

// Pieces of text at their 1-based columns with blanks between, blanks up to
// width at the end.
inline std::string laidOut(std::initializer_list<std::pair<int, std::string>> pieces,
                           int width = 0) {
  std::string out;
  for (const auto& [column, text] : pieces) {
    out.resize(static_cast<size_t>(column - 1), ' ');
    out += text;
  }
  if (static_cast<int>(out.size()) < width) out.resize(static_cast<size_t>(width), ' ');
  return out;
}

// A printed day line: the cycle part reaches column 74.
inline std::string dayLine(std::initializer_list<std::pair<int, std::string>> pieces) {
  return laidOut(pieces, 74);
}

// A printed chart's request for Ann Lee with the day count given.
inline ChartRequest chartRequest(Date first, Date birth, int32_t dayCount, int days,
                                 Spacing spacing = Spacing::Single) {
  ChartRequest r;
  r.name = "Ann Lee";
  r.firstDate = first;
  r.birthdate = birth;
  r.dayCount = dayCount;
  r.days = days;
  r.spacing = spacing;
  r.output = ChartOutput::Printer;
  return r;
}

}  // namespace trv::test
