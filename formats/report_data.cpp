// The forecast and the comparison as JSON.
#include "formats/report_data.h"

#include <array>
#include <string>

#include "compose/comparison.h"
#include "compose/forecast.h"
#include "formats/json_output.h"

namespace trv {

namespace {

// Writes one person's forecast for a day, or two persons' comparison, as a JSON document straight
// into a ByteWriter. The keys stay the same for a date before a birth, but the values that need a
// born person become null and the advice an empty array.
constexpr std::array<TrendCycle, 3> kChartCycles = {TrendCycle::Physical, TrendCycle::Emotional,
                                                    TrendCycle::Intellectual};

// The advice's paragraphs, each one text: its lines without their indent,
// joined by blanks.
void paragraphs(JsonOutput& json, const ForecastText* text) {
  json.beginArray();
  std::string paragraph;
  // Skips an empty paragraph, so leading or repeated blank lines add no empty strings: "  Rest", "
  // well", "", "", "Go" gives "Rest well" and "Go".
  auto finish = [&] {
    if (!paragraph.empty()) json.cp437String(paragraph);
    paragraph.clear();
  };
  if (text != nullptr) {
    for (std::string_view line : text->lines) {
      const size_t start = line.find_first_not_of(' ');
      if (start == std::string_view::npos) {
        finish();
        continue;
      }
      if (!paragraph.empty()) paragraph += ' ';
      paragraph += line.substr(start);
    }
  }
  // The last paragraph has no blank line after it to end it.
  finish();
  json.endArray();
}

// The day of birth itself counts as born.
bool bornBy(const DataPerson& person, const Date& date) {
  return dayNumber(date) >= dayNumber(person.birthdate);
}

}  // namespace

void writeForecastJson(const DataPerson& person, const Date& date, ByteWriter& out) {
  JsonOutput json(out);
  DataWalk walk(person, date, 1);
  // The walk covers one day and is moved onto it before born() and the cycles are read.
  walk.next();
  json.beginDocument();
  json.member("person");
  json.person(person);
  json.member("date");
  json.date(date);
  json.member("code");
  const ForecastText* text = nullptr;
  if (walk.born()) {
    const Forecast forecast = forecastOf(dataRequest(person, date, 1));
    json.string(forecast.code);
    // Used after forecast has gone out of scope, so the text must outlive it.
    text = forecast.text;
  } else {
    json.null();
  }
  json.member("cycles");
  json.cycles(walk, kChartCycles);
  json.member("paragraphs");
  paragraphs(json, text);
  json.endDocument();
}

void writeCompatJson(const DataPerson& first, const DataPerson& second, const Date& date,
                     ByteWriter& out) {
  JsonOutput json(out);
  json.beginDocument();
  json.member("persons");
  json.beginArray();
  json.person(first);
  json.person(second);
  json.endArray();
  json.member("date");
  json.date(date);
  // One person not yet born is enough to make every percentage and the overall null; the figures
  // are computed either way.
  const bool born = bornBy(first, date) && bornBy(second, date);
  const ComparisonFigures figures =
      comparisonFigures(comparisonPositions(first.birthdate, date).positions,
                        comparisonPositions(second.birthdate, date).positions);
  // Only the count comes from kChartCycles: name and percentage are both looked up by c, so the
  // three orders must agree.
  for (size_t c = 0; c < kChartCycles.size(); ++c) {
    json.member(kTrendCycles[c].name);
    if (born) {
      json.number(figures.percentages[c]);
    } else {
      json.null();
    }
  }
  json.member("overall");
  if (born) {
    json.number(figures.overall);
  } else {
    json.null();
  }
  json.endDocument();
}

}  // namespace trv
