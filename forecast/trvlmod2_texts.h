// The messages of trvlmod2 on row 25; a trvl that cannot be started is
// reported there in the words of the reason.
#pragma once

#include <string_view>

namespace trv {

inline constexpr std::string_view kForecastNotPrinted =
    " PRINTER IS NOT RESPONDING - THE FORECAST WAS NOT PRINTED ";
inline constexpr std::string_view kCannotReadRequest = "Cannot read the forecast request: ";

}  // namespace trv
