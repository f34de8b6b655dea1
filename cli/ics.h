// The chart as an iCalendar file (RFC 5545): one all-day event for each
// critical day of the span, saying which cycles cross their zero line and
// which way.
#pragma once

#include <string>

#include "compose/chart.h"

namespace trv {

// The calendar's text, with CR LF line ends and the request's name (code
// page 437) in UTF-8. Throws std::runtime_error when libical cannot build
// it.
std::string chartIcs(const ChartRequest& request);

}  // namespace trv
