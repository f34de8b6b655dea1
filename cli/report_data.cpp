// The forecast and the comparison as JSON.
#include "cli/report_data.h"

#include <nlohmann/json.hpp>

#include "cli/dates.h"
#include "compose/comparison.h"
#include "compose/forecast.h"
#include "core/cp437.h"

namespace trv {

namespace {

using Json = nlohmann::ordered_json;

// Each report is built as an ordered_json, which keeps the keys in the order written, and dumped
// with an indent of two. Names and advice are converted from code page 437 first, because dump
// throws on bytes that are not valid UTF-8.
Json personJson(const std::string& name, const Date& birthdate) {
  return {{"name", cp437TextToUtf8(name)}, {"birthdate", isoDate(birthdate)}};
}

// The advice's paragraphs, each one text: its lines without their indent,
// joined by blanks.
Json paragraphsOf(const ForecastText* text) {
  // Made an array explicitly, so that a missing text gives [] and not null.
  Json paragraphs = Json::array();
  if (text == nullptr) return paragraphs;
  std::string paragraph;
  auto finish = [&] {
    if (!paragraph.empty()) paragraphs.push_back(cp437TextToUtf8(paragraph));
    paragraph.clear();
  };
  // A blank line ends a paragraph, and several in a row add no empty one: the lines "  A", "  b",
  // "", "  c" give "A b" and "c".
  for (std::string_view line : text->lines) {
    const size_t start = line.find_first_not_of(' ');
    if (start == std::string_view::npos) {
      finish();
      continue;
    }
    if (!paragraph.empty()) paragraph += ' ';
    paragraph += line.substr(start);
  }
  // The last paragraph may have no blank line after it to end it.
  finish();
  return paragraphs;
}

}  // namespace

std::string forecastJson(const ChartRequest& request) {
  const Forecast forecast = forecastOf(request);
  const Json json = {{"person", personJson(request.name, request.birthdate)},
                     {"date", isoDate(request.firstDate)},
                     {"day_code", forecast.code},
                     {"physical", forecast.values.p},
                     {"emotional", forecast.values.e},
                     {"intellectual", forecast.values.i},
                     {"paragraphs", paragraphsOf(forecast.text)}};
  return json.dump(2) + "\n";
}

std::string compatJson(const Person& first, const Person& second, const Date& date) {
  const ComparisonFigures figures =
      comparisonFigures(comparisonPositions(first.birthdate, date).positions,
                        comparisonPositions(second.birthdate, date).positions);
  // The inner braces around the two persons become an array: the library makes an object only of
  // pairs that start with a string.
  const Json json = {
      {"persons",
       {personJson(first.name, first.birthdate), personJson(second.name, second.birthdate)}},
      {"date", isoDate(date)},
      {"physical", figures.percentages[0]},
      {"emotional", figures.percentages[1]},
      {"intellectual", figures.percentages[2]},
      {"overall", figures.overall}};
  return json.dump(2) + "\n";
}

}  // namespace trv
