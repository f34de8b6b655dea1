// The texts of the forecast page: the leading words of its header, and the
// advice of every DayCode.
#pragma once

#include <span>
#include <string_view>

namespace trv {

// The header lines, each followed by its numbers and names.
inline constexpr std::string_view kForecastTitle = "DAILY FORECAST FOR ";  // then the name
inline constexpr std::string_view kForecastBirthdate = "BIRTHDATE:";
inline constexpr std::string_view kForecastDate = "DATE:";
// Under the three lines, from column 10.
inline constexpr int kForecastRuleColumn = 10;
inline constexpr int kForecastRuleLength = 60;

struct ForecastText {
  std::string_view code;
  // Text lines of 10 blanks and capitals, empty lines between paragraphs.
  std::span<const std::string_view> lines;
};

// The 29 entries, one per DayCode.
std::span<const ForecastText> forecastTexts();
// The entry of the code, or nullptr when the code has none.
const ForecastText* findForecastText(std::string_view code);

}  // namespace trv
