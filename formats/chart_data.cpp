// The chart's values as CSV and JSON.
#include "formats/chart_data.h"

#include <vector>

#include "core/cp437.h"
#include "formats/data_texts.h"
#include "formats/json_output.h"

namespace trv {

namespace {

namespace text = data_text;

// The line end is written out in full because CSV rows end in CR LF on each platform, whatever its
// own line end is.
constexpr std::string_view kCsvLineEnd = "\r\n";
// The date and weekday stand once at the front of a row, however many persons there are. A
// person's own columns therefore start at index 2 of kChartColumns, which leaves 9 of its 11
// names.
constexpr size_t kFirstPersonColumn = 2;

bool isChartCycle(TrendCycle cycle) { return static_cast<int>(cycle) < kChartCycleCount; }

std::string_view trimmed(std::string_view text) {
  const size_t first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// The columns of one person, named for the person when there are several.
std::vector<std::string> personColumns(const DataChart& chart, const DataPerson& person) {
  std::vector<std::string> columns(kChartColumns.begin() + kFirstPersonColumn, kChartColumns.end());
  for (TrendCycle cycle : chart.cycles) {
    // The chart's three cycles already have their percentage columns in kChartColumns, so only the
    // secondary ones add one here.
    if (!isChartCycle(cycle)) {
      columns.push_back(kTrendCycles[static_cast<size_t>(cycle)].name +
                        std::string(text::kPercentEnd));
    }
  }
  // The trend columns are for each cycle asked for, the chart's three included.
  for (TrendCycle cycle : chart.cycles) {
    for (std::string_view end : text::kTrendEnds) {
      columns.push_back(kTrendCycles[static_cast<size_t>(cycle)].name + std::string(end));
    }
  }
  // With a single person the plain names are kept. With several, the name is appended to each
  // column so that the repeated groups can be told apart.
  if (chart.persons.size() > 1) {
    const std::string name = cp437TextToUtf8(person.name);
    for (std::string& column : columns) column += text::kPersonOpen + name + text::kPersonClose;
  }
  return columns;
}

void csvHeader(const DataChart& chart, ByteWriter& out) {
  out.put(text::kDayColumns[0]);
  out.put(',');
  out.put(text::kDayColumns[1]);
  for (const DataPerson& person : chart.persons) {
    for (const std::string& column : personColumns(chart, person)) {
      out.put(',');
      // A person's name may bring a comma or a quote into the heading, so it is quoted where
      // needed.
      out.put(csvField(column));
    }
  }
  out.put(kCsvLineEnd);
}

// One person's fields of the day, each after its comma.
class CsvPersonDay {
 public:
  CsvPersonDay(const DataChart& chart, ByteWriter& out) : chart_(chart), out_(out) {}

  // Writes the day the walk stands on, so next must have returned true first. The number of fields
  // is the same for each day, born or not: with Physical and Spiritual in chart_.cycles it is 9 +
  // 1 + 2 * 4 = 18.
  void write(DataWalk& walk) {
    out_.put(',');
    out_.number(walk.daysLived());
    const bool born = walk.born();
    const CycleValues& v = walk.day().values;
    for (int position : {v.p, v.e, v.i}) {
      out_.put(',');
      // Before the birthdate the comma is still written and the value left out, which keeps later
      // fields under their headings.
      if (born) out_.number(position);
    }
    for (TrendCycle cycle :
         {TrendCycle::Physical, TrendCycle::Emotional, TrendCycle::Intellectual}) {
      out_.put(',');
      if (born) out_.tenths(walk.trend(cycle).percentTenths);
    }
    out_.put(',');
    const CriticalMarks& marks = walk.marks();
    // All marks of the day share one field, with a separator between them and none after the last;
    // a day without marks leaves the field empty.
    for (int k = 0; k < marks.count; ++k) {
      if (k > 0) out_.put(text::kMarkSeparator);
      out_.put({printedMark(marks.marks[static_cast<size_t>(k)]), 2});
    }
    out_.put(',');
    bool first = true;
    for (SpecialDay special : walk.specialDays()) {
      if (!first) out_.put(text::kSpecialSeparator);
      first = false;
      // line_ is a member so that one ChartLine serves all days. Its text is trimmed because
      // blanks around it belong to the printed layout, not to the data.
      composeSpecialDayLine(special, walk.day().age, ChartMedium::Paper, line_);
      out_.put(trimmed(line_.text));
    }
    for (TrendCycle cycle : chart_.cycles) {
      if (isChartCycle(cycle)) continue;
      out_.put(',');
      if (born) out_.tenths(walk.trend(cycle).percentTenths);
    }
    for (TrendCycle cycle : chart_.cycles) {
      if (!born) {
        // Four commas stand for the four empty trend fields of this cycle: trend, phase, date of
        // the next turn and its kind.
        out_.put(",,,,");
        continue;
      }
      const CycleTrend& trend = walk.trend(cycle);
      out_.put(',');
      out_.put(text::trendWord(trend.trend));
      out_.put(',');
      out_.put(text::phaseWord(trend.phase));
      out_.put(',');
      out_.isoDate(walk.turnDate(cycle));
      out_.put(',');
      out_.put(text::turnWord(trend.nextTurn));
    }
  }

 private:
  const DataChart& chart_;
  ByteWriter& out_;
  ChartLine line_;
};

std::vector<DataWalk> walksOf(const DataChart& chart) {
  std::vector<DataWalk> walks;
  walks.reserve(chart.persons.size());
  for (const DataPerson& person : chart.persons) walks.emplace_back(person, chart.from, chart.days);
  return walks;
}

// The days of one person's chart, a line each at the indent.
void jsonDays(const DataChart& chart, const DataPerson& person, JsonOutput& json, int indent) {
  DataWalk walk(person, chart.from, chart.days);
  bool first = true;
  while (walk.next()) {
    json.element(first, indent);
    first = false;
    json.chartDay(walk, chart.cycles);
  }
}

}  // namespace

// A quote inside a quoted field is doubled: a,"b" becomes "a,""b""". Text without special
// characters is returned as it is.
std::string csvField(std::string_view text) {
  if (text.find_first_of(",\"\r\n") == std::string_view::npos) return std::string(text);
  std::string field = "\"";
  for (char c : text) {
    if (c == '"') field += '"';
    field += c;
  }
  return field + "\"";
}

void writeChartCsv(const DataChart& chart, ByteWriter& out) {
  csvHeader(chart, out);
  // One walk per person, all over the same span, so they advance in step and a row can hold the
  // same day for everyone.
  std::vector<DataWalk> walks = walksOf(chart);
  CsvPersonDay personDay(chart, out);
  for (;;) {
    for (DataWalk& walk : walks) {
      // The walks have equal lengths, so the first one runs out before anything of a further row
      // is written.
      if (!walk.next()) return;
    }
    const ChartDay& day = walks.front().day();
    out.isoDate(day.date);
    out.put(',');
    out.put(kWeekdayShort[static_cast<size_t>(day.weekday + 1)]);
    for (DataWalk& walk : walks) personDay.write(walk);
    out.put(kCsvLineEnd);
  }
}

void writeChartJson(const DataChart& chart, ByteWriter& out) {
  JsonOutput json(out);
  json.beginDocument();
  const bool one = chart.persons.size() == 1;
  if (one) {
    json.member("person");
    json.person(chart.persons.front());
  }
  json.member("from");
  json.date(chart.from);
  json.member("to");
  json.date(chartEndDate(chart.from, chart.days));
  // The frame holds the arrays of days; each day is a value of its own.
  if (one) {
    json.member("days");
    out.put('[');
    jsonDays(chart, chart.persons.front(), json, 4);
    json.frame(2, "]");
  } else {
    json.member("charts");
    out.put('[');
    bool first = true;
    // Unlike the CSV, which goes through all persons on each day, this writes one person's whole
    // span before the next, with a new walk for each.
    for (const DataPerson& person : chart.persons) {
      json.element(first, 4);
      first = false;
      out.put("{\"person\": ");
      json.person(person);
      out.put(",\n      \"days\": [");
      jsonDays(chart, person, json, 8);
      json.frame(6, "]}");
    }
    json.frame(2, "]");
  }
  json.endDocument();
}

}  // namespace trv
