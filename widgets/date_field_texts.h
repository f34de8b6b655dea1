// The texts of the date entry field: the hint pairs under the date-to-use
// field and the message of a date the calendar refuses.
#pragma once

#include "widgets/screen_text.h"

namespace trv::date_texts {

struct HintPair {
  ScreenText first;
  ScreenText second;
};

// While the month's tens digit is asked.
inline constexpr HintPair kFirstPlaceHints{{17, 22, "   Press <Enter> for Current Date   "},
                                           {18, 22, "    or"}};
// From the month's units digit on; the blanks cover the caller's "or".
inline constexpr HintPair kLaterPlaceHints{{17, 22, "  Press backspace to correct entry  "},
                                           {18, 22, "      "}};

inline constexpr ScreenText kRejection[] = {
    {17, 23, " PROGRAM CANNOT ACCEPT GIVEN DATE."},
    {19, 23, "        PLEASE RE-ENTER...        "},
};

}  // namespace trv::date_texts
