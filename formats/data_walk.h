// The days of a chart as the data formats give them: the days lived
// counted with their sign (negative before the birthdate, where the printed
// chart counts them as if the dates were swapped), the cycles only from the
// birthdate on, and each cycle's trend with the date of its next turn.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "compose/chart.h"
#include "core/trend.h"

namespace trv {

// A person of a chart: the name in code page 437, as typed.
struct DataPerson {
  std::string name;
  Date birthdate;
};

// A chart as the data formats are asked for it: one person or several over
// the same days, and the cycles to give.
struct DataChart {
  std::vector<DataPerson> persons;
  Date from;
  int days = 30;
  std::vector<TrendCycle> cycles = {TrendCycle::Physical, TrendCycle::Emotional,
                                    TrendCycle::Intellectual};
};

// The days of one person's chart: for (DataWalk walk(person, from, n); walk.next();) ...
class DataWalk {
 public:
  DataWalk(const DataPerson& person, const Date& from, int days);
  bool next();
  // The day; before the birthdate its values are the median's, it has no
  // marks, and no birthday among its special days.
  const ChartDay& day() const { return walk_.day(); }
  int32_t daysLived() const { return walk_.day().daysLived; }
  bool born() const { return walk_.day().daysLived >= 0; }
  const CriticalMarks& marks() const { return marks_; }
  std::span<const SpecialDay> specialDays() const {
    return {specials_.data(), static_cast<size_t>(specialCount_)};
  }
  // Only from the birthdate on.
  const CycleTrend& trend(TrendCycle cycle) const {
    return trends_.atPlace(cycle, places_[static_cast<size_t>(cycle)]);
  }
  // The cycle's position on the chart's scale (a chart's cycle only).
  int position(TrendCycle cycle) const;
  // The date of the cycle's next turn.
  const Date& turnDate(TrendCycle cycle);

 private:
  ChartWalk walk_;
  int32_t dayNumber_;
  CriticalMarks marks_;
  std::array<SpecialDay, 3> specials_{};
  int specialCount_ = 0;
  CycleTrendTable trends_;
  // Each cycle's place on the day, stepped on by one a day.
  std::array<int, kTrendCycles.size()> places_{};
  // The last turn worked out for each cycle, by its day number.
  std::array<int32_t, kTrendCycles.size()> turnNumber_{};
  std::array<Date, kTrendCycles.size()> turnDate_{};
};

// The request of the chart walk for the person's chart: its day count has
// its sign.
ChartRequest dataRequest(const DataPerson& person, const Date& from, int days);

}  // namespace trv
