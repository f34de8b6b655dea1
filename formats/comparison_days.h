// The compatibility of two persons day by day over a span (trvl compat
// --days): each day's three percentages and the overall one, as the
// one-day report gives them for that date, from the first day on which
// both persons are born (before it a day has no figures); as text, as CSV
// and as JSON. formats/curves.h draws them as curves.
#pragma once

#include "compose/comparison.h"
#include "formats/byte_output.h"
#include "formats/data_walk.h"

namespace trv {

// The positions of a person who has lived d days, as the one-day report
// has them.
CyclePositions comparisonPositionsAt(int32_t d);

struct DataComparison {
  DataPerson first;
  DataPerson second;
  Date from;
  int days = 30;
};

// The days of a comparison: for (ComparisonWalk walk(c); walk.next();) ...
class ComparisonWalk {
 public:
  explicit ComparisonWalk(const DataComparison& comparison);
  bool next();
  const Date& date() const { return date_; }
  int weekday() const { return weekday_; }
  // Both persons are born by the day, and it has figures.
  bool born() const { return born_; }
  const ComparisonFigures& figures() const { return figures_; }

 private:
  int left_;
  Date date_;
  int weekday_;
  int32_t firstLived_;   // the first person's days lived on the day
  int32_t secondLived_;  // the second's
  bool born_ = false;
  ComparisonFigures figures_;
};

// A line that names the persons and the span, a heading and a line for
// each day: its date, weekday and the four figures (none before a
// birthdate).
void writeComparisonText(const DataComparison& comparison, ByteWriter& out);
// The header row date,physical,emotional,intellectual,overall, then one
// row per day, the figures empty before a birthdate; lines end in CR LF.
void writeComparisonCsv(const DataComparison& comparison, ByteWriter& out);
// {"schema", "persons", "from", "to", "days": [{"date", "physical",
// "emotional", "intellectual", "overall"} a line each, the figures null
// before a birthdate]}.
void writeComparisonJson(const DataComparison& comparison, ByteWriter& out);

}  // namespace trv
