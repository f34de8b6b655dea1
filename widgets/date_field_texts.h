// The texts of the date entry field: the hint pairs under the date-to-use
// field and the message of a date the calendar refuses.
#pragma once

namespace trv::date_texts {

// Rows 17 and 18 at column 22.
struct HintPair {
  const char* first;
  const char* second;
};

inline constexpr int kHintColumn = 22;
inline constexpr int kHintFirstRow = 17;
// While the month's tens digit is asked.
inline constexpr HintPair kFirstPlaceHints{"   Press <Enter> for Current Date   ", "    or"};
// From the month's units digit on; the blanks cover the caller's "or".
inline constexpr HintPair kLaterPlaceHints{"  Press backspace to correct entry  ", "      "};

// At column 23 of rows 17 and 19.
inline constexpr int kRejectColumn = 23;
inline constexpr int kRejectFirstRow = 17;
inline constexpr int kRejectSecondRow = 19;
inline constexpr const char* kRejectFirst = " PROGRAM CANNOT ACCEPT GIVEN DATE.";
inline constexpr const char* kRejectSecond = "        PLEASE RE-ENTER...        ";

}  // namespace trv::date_texts
