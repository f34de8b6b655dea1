// The chart as an iCalendar file (RFC 5545), written here line by line:
// one all-day event for each critical day of the span of each person,
// saying whose it is and which cycles cross their zero line which way.
// Nothing before a person's birthdate.
#pragma once

#include <string_view>

#include "formats/byte_output.h"
#include "formats/data_walk.h"

namespace trv {

// The calendar with CR LF line ends, long lines folded, the names (code
// page 437) in UTF-8; stamp is the time it is made, "YYYYMMDDTHHMMSSZ".
void writeChartIcs(const DataChart& chart, std::string_view stamp, ByteWriter& out);

}  // namespace trv
