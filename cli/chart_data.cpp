// The chart's values as CSV and JSON.
#include "cli/chart_data.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <nlohmann/json.hpp>

#include "cli/dates.h"
#include "core/calendar.h"
#include "core/cp437.h"
#include "core/cycles.h"

namespace trv {

namespace {

// Turns a chart request into one CSV or JSON text. Both writers step a ChartWalk through the days,
// gather a day's marks and special-day texts with notesOf, and append that day to one growing
// string, so no list of days is held. They share the column order of kChartColumns and percentages
// rounded to tenths, so a day shows the same figures in either form. The CSV writer builds its
// numbers by hand, while the JSON writer leaves values and escaping to nlohmann-json.
constexpr const char* kCsvLineEnd = "\r\n";
// Enough for a row without special days.
constexpr size_t kCsvRowRoom = 64;
constexpr const char* kMarkSeparator = " ";
constexpr const char* kSpecialSeparator = "; ";

// What a day shows beside its values: its marks ("E*", "P-") and the texts
// of its special-day lines ("** HAPPY 25 BIRTHDAY **").
struct DayNotes {
  std::vector<std::string> marks;
  std::vector<std::string> specials;
};

// Strips spaces alone, not tabs or line ends; a text of nothing but spaces gives an empty string.
std::string trimmed(std::string_view text) {
  const size_t first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  return std::string(text.substr(first, text.find_last_not_of(' ') - first + 1));
}

// The line is the caller's scratch space: each special day is composed into it and its text copied
// out before the next one, so one ChartLine serves a whole walk.
DayNotes notesOf(const ChartDay& day, ChartLine& line) {
  DayNotes notes;
  for (int k = 0; k < day.marks.count; ++k) {
    notes.marks.push_back(trimmed(printedMark(day.marks.marks[static_cast<size_t>(k)])));
  }
  for (SpecialDay special : day.specialDays()) {
    composeSpecialDayLine(special, day.age, ChartMedium::Paper, line);
    notes.specials.push_back(trimmed(line.text));
  }
  return notes;
}

std::string joined(const std::vector<std::string>& parts, const char* separator) {
  std::string text;
  for (const std::string& part : parts) {
    if (!text.empty()) text += separator;
    text += part;
  }
  return text;
}

// The table is read one place up: weekday 0 takes element 1.
const std::string& weekdayName(const ChartDay& day) {
  return calendarTables().weekdayShort[static_cast<size_t>(day.weekday + 1)];
}

void appendNumber(std::string& text, int64_t n) {
  // Room to spare: the longest int64_t takes 20 characters with its sign. to_chars writes no
  // terminating zero, so the end pointer it returns bounds the append.
  char digits[24];
  text.append(digits, std::to_chars(digits, digits + sizeof digits, n).ptr);
}

// The cycle's percentage (cyclePercent) in tenths, rounded: -631 for -63.1.
int percentTenths(int64_t daysLived, Cycle cycle) {
  return static_cast<int>(std::lround(10.0 * cyclePercent(daysLived, cycle)));
}

// "-63.1" for -631 tenths.
void appendTenths(std::string& text, int tenths) {
  // The sign is written apart because the division would lose it: -4 tenths gives 0 whole, yet
  // must read -0.4.
  if (tenths < 0) text += '-';
  appendNumber(text, std::abs(tenths) / 10);
  text += '.';
  text += static_cast<char>('0' + std::abs(tenths) % 10);
}

constexpr Cycle kCycleOrder[] = {Cycle::Physical, Cycle::Emotional, Cycle::Intellectual};

}  // namespace

std::string csvField(std::string_view text) {
  if (text.find_first_of(",\"\r\n") == std::string_view::npos) return std::string(text);
  std::string field = "\"";
  for (char c : text) {
    // A quote inside a quoted field is doubled: a"b becomes "a""b".
    if (c == '"') field += '"';
    field += c;
  }
  return field + "\"";
}

std::string chartCsv(const ChartRequest& request) {
  std::string csv;
  for (const char* column : kChartColumns) {
    if (!csv.empty()) csv += ',';
    csv += column;
  }
  csv += kCsvLineEnd;
  // Only a first estimate, as the string still grows for longer rows. The days must not be
  // negative, or the cast makes a huge size and reserve throws.
  csv.reserve(static_cast<size_t>(request.days) * kCsvRowRoom);
  ChartLine line;
  // next() comes before the first day() too, and its false result ends the loop.
  for (ChartWalk walk(request); walk.next();) {
    const ChartDay& day = walk.day();
    const DayNotes notes = notesOf(day, line);
    csv += isoDate(day.date);
    csv += ',';
    csv += weekdayName(day);
    for (int64_t n : {int64_t{day.daysLived}, int64_t{day.values.p}, int64_t{day.values.e},
                      int64_t{day.values.i}}) {
      csv += ',';
      appendNumber(csv, n);
    }
    // This order must stay that of the three _pct columns in the header.
    for (Cycle cycle : kCycleOrder) {
      csv += ',';
      appendTenths(csv, percentTenths(day.daysLived, cycle));
    }
    csv += ',';
    csv += csvField(joined(notes.marks, kMarkSeparator));
    csv += ',';
    csv += csvField(joined(notes.specials, kSpecialSeparator));
    csv += kCsvLineEnd;
  }
  return csv;
}

std::string chartJson(const ChartRequest& request) {
  using Json = nlohmann::ordered_json;
  // The name is held in code page 437, and dump() throws on text that is not valid UTF-8.
  const Json person = {{"name", cp437TextToUtf8(request.name)},
                       {"birthdate", isoDate(request.birthdate)}};
  // The document's frame is written here, each value by nlohmann-json, a day
  // a line: no day is kept once it is written.
  std::string json = "{\n  \"person\": " + person.dump() + ",\n  \"from\": \"" +
                     isoDate(request.firstDate) +
                     "\",\n  \"days\": " + std::to_string(request.days) + ",\n  \"chart\": [";
  ChartLine line;
  Json object = Json::object();
  for (ChartWalk walk(request); walk.next();) {
    const ChartDay& day = walk.day();
    // Not const, so that the two lists can be moved into the JSON values below.
    DayNotes notes = notesOf(day, line);
    // The values stand in the order of kChartColumns, which pairs them with their keys by
    // position. A value left out would still compile and shift the later ones, leaving null in the
    // last column.
    std::array<Json, kChartColumns.size()> values = {
        isoDate(day.date),
        weekdayName(day),
        day.daysLived,
        day.values.p,
        day.values.e,
        day.values.i,
        percentTenths(day.daysLived, Cycle::Physical) / 10.0,
        percentTenths(day.daysLived, Cycle::Emotional) / 10.0,
        percentTenths(day.daysLived, Cycle::Intellectual) / 10.0,
        std::move(notes.marks),
        std::move(notes.specials)};
    // The same keys day after day: the object's places are used again.
    for (size_t k = 0; k < values.size(); ++k) object[kChartColumns[k]] = std::move(values[k]);
    // Days count from 1; the comma goes before each later day, so none trails the last one.
    json += day.index == 1 ? "\n    " : ",\n    ";
    json += object.dump();
  }
  return json + "\n  ]\n}\n";
}

}  // namespace trv
