// What the printed outputs share: a line at a column, the centring rule of
// the printed headings, a date in words, and the bytes a job sends, kept as
// a string.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

#include "core/calendar.h"
#include "pc/printer.h"

namespace trv {

// Blanks up to the column (1 at least, by the tab rule), the text, a line end.
void printAt(PrinterStream& printer, int column, std::string_view text);

// 40 less half the length, halves to the even column, and at least 1.
int centredColumn(size_t length);

// The month's name in capitals; none for a month outside 1-12.
std::string monthName(int month);
// " 9 JUNE, 1995 ": the day, the month's name, a comma and the year.
std::string dateInWords(const Date& date);

// The bytes the job sends to a printer stream of its own, 80 columns wide
// with no width declared yet, as a job at the start of a run finds it.
std::string printedBytes(const std::function<void(PrinterStream&)>& job);

}  // namespace trv
