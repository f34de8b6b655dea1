// The dates of the command line: YYYY-MM-DD, the program's own MM-DD-YYYY
// or MMDDYYYY, or today; each checked by the rules the dialogs check a
// typed date by, with the reason when it is refused.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "core/calendar.h"

namespace trv {

// The date the text gives ("today" gives today). Throws UsageError, naming
// what the date is and its text, when the text is not a date or the
// calendar refuses it.
Date parseDateArgument(std::string_view what, std::string_view text, const Date& today);

// Why the calendar refuses the date (": the month must be 1 to 12"), or
// nothing when it takes it.
std::optional<std::string> dateRefusal(const Date& date);

// "1970-01-31".
std::string isoDate(const Date& date);

}  // namespace trv
