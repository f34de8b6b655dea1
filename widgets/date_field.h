// The date entry field: eight digit places MM-DD-YYYY typed one key at a
// time on one row, each place taking only the digits that can stand there,
// Backspace stepping back, Escape abandoning, and (date-to-use form) Enter at
// the first place taking today's date. Also validateDate, which shows the
// rejection message.
#pragma once

#include "core/calendar.h"
#include "pc/console.h"

namespace trv {

struct EnteredDate {
  bool aborted = false;
  Date date;               // as typed, unchecked
  int abortedAtPlace = 0;  // 1-8: the place where Escape was pressed
};

// Where one field stands and what it offers.
struct DateFieldLayout {
  int row = 14;
  int monthColumn = 48;  // day at +3, year at +6
  bool todayOnEnter = true;
  bool showHints = true;  // the hint pair on rows 17-18 at column 22
};

inline constexpr DateFieldLayout kDateToUseField{14, 48, true, true};
inline constexpr DateFieldLayout kBirthdateField{14, 37, false, false};

EnteredDate enterDate(Console& console, const DateFieldLayout& field);
inline EnteredDate enterDateToUse(Console& console) { return enterDate(console, kDateToUseField); }
inline EnteredDate enterBirthdate(Console& console) { return enterDate(console, kBirthdateField); }

// Accepted, or the rejection message shown (15 on 0 at rows 17 and 19), a
// beep and a short pause, and false.
bool validateDate(Console& console, const Date& date);

}  // namespace trv
