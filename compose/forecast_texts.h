// The texts of trvlmod2: the advice of every DayCode, and the program's own
// messages.
#pragma once

#include <span>
#include <string_view>

namespace trv {

struct ForecastText {
  std::string_view code;
  // Text lines of 10 blanks and capitals, empty lines between paragraphs.
  std::span<const std::string_view> lines;
};

// The 29 entries, one per DayCode.
std::span<const ForecastText> forecastTexts();
// The entry of the code, or nullptr when the code has none.
const ForecastText* findForecastText(std::string_view code);

// Row 25 notes; a trvl that cannot be started is reported there in the
// words of the reason.
inline constexpr std::string_view kForecastNotPrinted =
    " PRINTER IS NOT RESPONDING - THE FORECAST WAS NOT PRINTED ";
inline constexpr std::string_view kCannotReadRequest = "Cannot read the forecast request: ";

}  // namespace trv
