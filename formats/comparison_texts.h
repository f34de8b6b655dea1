// The words of the comparison day by day: its text's first line and
// columns, the CSV's header, the JSON's keys of each day's figures.
#pragma once

#include <array>
#include <string_view>

namespace trv::comparison_text {

// "Ann Lee (born 1970-01-01) and Bob Day (born 1968-07-04): compatibility
// in percent from 2026-02-14 to 2026-03-15"
inline constexpr std::string_view kBornOpen = " (born ";
inline constexpr std::string_view kBornClose = ")";
inline constexpr std::string_view kAnd = " and ";
inline constexpr std::string_view kSpanStart = ": compatibility in percent from ";
inline constexpr std::string_view kSpanTo = " to ";

// The columns, each figure right-aligned under its heading.
inline constexpr std::string_view kDateHeading = "DATE        DAY";
inline constexpr std::array<std::string_view, 4> kFigureHeadings = {"PHYSICAL", "EMOTIONAL",
                                                                    "INTELLECTUAL", "OVERALL"};
inline constexpr std::string_view kColumnGap = "  ";

inline constexpr std::string_view kCsvHeader = "date,physical,emotional,intellectual,overall";
inline constexpr std::string_view kCsvLineEnd = "\r\n";

// The figures of a day, as the one-day comparison names them.
inline constexpr std::array<std::string_view, 4> kFigureKeys = {"physical", "emotional",
                                                                "intellectual", "overall"};

}  // namespace trv::comparison_text
