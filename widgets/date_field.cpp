// The date entry field and the date check with its rejection message.
#include "widgets/date_field.h"

#include <array>
#include <string>

#include "core/calendar.h"
#include "core/numbers.h"
#include "pc/keys.h"
#include "widgets/date_field_texts.h"
#include "widgets/palette.h"

namespace trv {

namespace {

constexpr int kPlaces = 8;
// Short enough not to hold the user up, long enough to read the message.
constexpr int64_t kRejectPauseMicros = 300'000;

// Column of each digit place, counted from the month's tens digit.
constexpr std::array<int, kPlaces> kPlaceOffsets{0, 1, 3, 4, 6, 7, 8, 9};

// The lowest and highest digit that can stand at each place.
struct DigitRange {
  char low;
  char high;
};
constexpr std::array<DigitRange, kPlaces> kAccepted{{
    {'0', '1'},  // month, tens
    {'0', '9'},  // month, units
    {'0', '3'},  // day, tens
    {'0', '9'},  // day, units
    {'1', '4'},  // year, thousands
    {'0', '9'},
    {'0', '9'},
    {'0', '9'},
}};

// The rejection message, in both modes.
constexpr Colours kRejectionColours{{15, 0}, {15, 0}};

void showHints(Console& console, const date_texts::HintPair& hints) {
  console.use(palette::kHint);
  printAt(console, hints.first);
  printAt(console, hints.second);
}

int digitsValue(const std::array<char, kPlaces>& digits, int first, int count) {
  int value = 0;
  for (int i = first; i < first + count; ++i) value = value * 10 + (digits[i] - '0');
  return value;
}

// A tens and units pair that cannot stand together: month 13-19, day 32-39.
bool pairRefused(const std::array<char, kPlaces>& digits, int unitsPlace) {
  if (unitsPlace == 1) return digits[0] == '1' && digits[1] > '2';
  if (unitsPlace == 3) return digits[2] == '3' && digits[3] > '1';
  return false;
}

// The system date, shown as three numbers over the field and its dashes.
EnteredDate today(Console& console, const DateFieldLayout& field) {
  EnteredDate entered;
  const Date& date = entered.date = console.today();
  console.printAt(field.row, field.monthColumn, formatNumber(date.month));
  console.printAt(field.row, field.monthColumn + 3, formatNumber(date.day));
  console.printAt(field.row, field.monthColumn + 6, formatNumber(date.year));
  return entered;
}

}  // namespace

EnteredDate enterDate(Console& console, const DateFieldLayout& field) {
  std::array<char, kPlaces> digits{};
  int place = 0;
  while (place < kPlaces) {
    if (field.showHints && place < 2) {
      showHints(console, place == 0 ? date_texts::kFirstPlaceHints : date_texts::kLaterPlaceHints);
    }
    console.use(palette::kEntry);
    const int column = field.monthColumn + kPlaceOffsets[place];
    console.printAt(field.row, column, "_");
    for (;;) {
      const Key key = console.waitKey();
      if (!key.isCharacter()) continue;
      const char c = static_cast<char>(key.code);
      if (c == keys::kEscape) return EnteredDate{true, {}, place + 1};
      if (c == keys::kBackspace && place > 0) {
        console.printAt(field.row, column, " ");
        --place;
        break;
      }
      if (c == keys::kEnter && place == 0 && field.todayOnEnter) return today(console, field);
      if (c >= kAccepted[place].low && c <= kAccepted[place].high) {
        console.printAt(field.row, column, std::string(1, c));
        digits[place] = c;
        if (!pairRefused(digits, place)) ++place;
        break;
      }
    }
  }
  return EnteredDate{
      false, {digitsValue(digits, 0, 2), digitsValue(digits, 2, 2), digitsValue(digits, 4, 4)}};
}

bool validateDate(Console& console, const Date& date) {
  if (isAcceptedDate(date)) return true;
  console.use(kRejectionColours);
  for (const ScreenText& line : date_texts::kRejection) printAt(console, line);
  console.beep();
  console.pause(kRejectPauseMicros);
  return false;
}

}  // namespace trv
