// The chart's values as CSV and JSON.
#include "cli/chart_data.h"

#include <cmath>
#include <cstdio>
#include <nlohmann/json.hpp>

#include "cli/dates.h"
#include "core/calendar.h"
#include "core/cp437.h"
#include "core/cycles.h"

namespace trv {

namespace {

constexpr const char* kCsvLineEnd = "\r\n";
constexpr const char* kMarkSeparator = " ";
constexpr const char* kSpecialSeparator = "; ";

// What a day shows beside its values: its marks ("E*", "P-") and the texts
// of its special-day lines ("** HAPPY 25 BIRTHDAY **").
struct DayNotes {
  std::vector<std::string> marks;
  std::vector<std::string> specials;
};

std::string trimmed(std::string_view text) {
  const size_t first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  return std::string(text.substr(first, text.find_last_not_of(' ') - first + 1));
}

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

const std::string& weekdayName(const ChartDay& day) {
  return calendarTables().weekdayShort[static_cast<size_t>(day.weekday + 1)];
}

std::string oneDecimal(double x) {
  char text[16];
  std::snprintf(text, sizeof text, "%.1f", x);
  return text;
}

constexpr Cycle kCycleOrder[] = {Cycle::Physical, Cycle::Emotional, Cycle::Intellectual};

}  // namespace

double roundedPercent(int64_t daysLived, Cycle cycle) {
  const double percent = std::round(10.0 * cyclePercent(daysLived, cycle)) / 10.0;
  return percent == 0.0 ? 0.0 : percent;  // no "-0.0"
}

std::string csvField(std::string_view text) {
  if (text.find_first_of(",\"\r\n") == std::string_view::npos) return std::string(text);
  std::string field = "\"";
  for (char c : text) {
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
  ChartLine line;
  for (ChartWalk walk(request); walk.next();) {
    const ChartDay& day = walk.day();
    const DayNotes notes = notesOf(day, line);
    csv += isoDate(day.date) + ',' + weekdayName(day) + ',' + std::to_string(day.daysLived) + ',' +
           std::to_string(day.values.p) + ',' + std::to_string(day.values.e) + ',' +
           std::to_string(day.values.i);
    for (Cycle cycle : kCycleOrder) csv += ',' + oneDecimal(roundedPercent(day.daysLived, cycle));
    csv += ',' + csvField(joined(notes.marks, kMarkSeparator)) + ',' +
           csvField(joined(notes.specials, kSpecialSeparator)) + kCsvLineEnd;
  }
  return csv;
}

std::string chartJson(const ChartRequest& request) {
  using Json = nlohmann::ordered_json;
  Json days = Json::array();
  ChartLine line;
  for (ChartWalk walk(request); walk.next();) {
    const ChartDay& day = walk.day();
    DayNotes notes = notesOf(day, line);
    const std::array<Json, kChartColumns.size()> values = {
        isoDate(day.date),
        weekdayName(day),
        day.daysLived,
        day.values.p,
        day.values.e,
        day.values.i,
        roundedPercent(day.daysLived, Cycle::Physical),
        roundedPercent(day.daysLived, Cycle::Emotional),
        roundedPercent(day.daysLived, Cycle::Intellectual),
        std::move(notes.marks),
        std::move(notes.specials)};
    Json object = Json::object();
    for (size_t k = 0; k < values.size(); ++k) object[kChartColumns[k]] = values[k];
    days.push_back(std::move(object));
  }
  const Json chart = {
      {"person",
       {{"name", cp437TextToUtf8(request.name)}, {"birthdate", isoDate(request.birthdate)}}},
      {"from", isoDate(request.firstDate)},
      {"days", request.days},
      {"chart", std::move(days)}};
  return chart.dump(2) + "\n";
}

}  // namespace trv
