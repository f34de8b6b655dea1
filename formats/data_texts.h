// The words of the data formats: the JSON documents' schema, their keys and
// the words of a cycle's trend, and the columns of the CSV.
#pragma once

#include <array>
#include <string_view>

#include "core/trend.h"

namespace trv::data_text {

// Every JSON document says which schema it follows (schemas/).
inline constexpr std::string_view kSchema = "trivelo/1";

// By Trend, Phase and TurnKind.
inline constexpr std::array<std::string_view, 2> kTrends = {"rising", "falling"};
inline constexpr std::array<std::string_view, 5> kPhases = {"peak", "valley", "critical", "up",
                                                            "down"};
inline constexpr std::array<std::string_view, 3> kTurnKinds = {"peak", "valley", "crossing"};

inline std::string_view trendWord(Trend trend) { return kTrends[static_cast<size_t>(trend)]; }
inline std::string_view phaseWord(Phase phase) { return kPhases[static_cast<size_t>(phase)]; }
inline std::string_view turnWord(TurnKind kind) { return kTurnKinds[static_cast<size_t>(kind)]; }

// The chart's CSV: the columns of the chart's three cycles come first, as
// they always have; then a percentage for each secondary cycle asked for,
// then the trend of each cycle given, its columns named after the cycle
// with these ends. With several persons each person's columns are named
// with the person's name in brackets after them: "days_lived[Ann Lee]".
inline constexpr std::array<std::string_view, 2> kDayColumns = {"date", "weekday"};
inline constexpr std::string_view kDaysLivedColumn = "days_lived";
inline constexpr std::string_view kPercentEnd = "_pct";
inline constexpr std::string_view kCriticalColumn = "critical";
inline constexpr std::string_view kSpecialColumn = "special";
inline constexpr std::array<std::string_view, 4> kTrendEnds = {"_trend", "_phase", "_next_turn",
                                                               "_next_turn_kind"};
inline constexpr char kPersonOpen = '[';
inline constexpr char kPersonClose = ']';
// Between the marks of a day, and between the texts of its special days.
inline constexpr std::string_view kMarkSeparator = " ";
inline constexpr std::string_view kSpecialSeparator = "; ";

}  // namespace trv::data_text
