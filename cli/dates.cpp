// Reading a date of the command line and the reasons for refusing one.
#include "cli/dates.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <utility>

#include "cli/cli_texts.h"
#include "cli/encoding.h"
#include "cli/errors.h"

namespace trv {

namespace {

namespace texts = cli_texts;

constexpr int kFirstYear = 1701;
constexpr int kLastYear = 4000;

// The date the text gives in the form the pattern shows: Y, M and D stand
// for one digit of the year, month and day, any other character for itself.
std::optional<Date> dateInForm(std::string_view text, std::string_view form) {
  if (text.size() != form.size()) return std::nullopt;
  Date date;
  for (size_t k = 0; k < text.size(); ++k) {
    int* field = form[k] == 'Y'   ? &date.year
                 : form[k] == 'M' ? &date.month
                 : form[k] == 'D' ? &date.day
                                  : nullptr;
    if (field == nullptr) {
      if (text[k] != form[k]) return std::nullopt;
    } else if (std::isdigit(static_cast<unsigned char>(text[k]))) {
      *field = *field * 10 + (text[k] - '0');
    } else {
      return std::nullopt;
    }
  }
  return date;
}

std::optional<Date> dateOf(std::string_view text) {
  for (std::string_view form : {"YYYY-MM-DD", "MM-DD-YYYY", "MMDDYYYY"}) {
    if (const auto date = dateInForm(text, form)) return date;
  }
  return std::nullopt;
}

// "today", "tomorrow" or "yesterday" in any case, as days from today.
std::optional<int> namedDay(std::string_view text) {
  constexpr std::pair<std::string_view, int> kNamedDays[] = {
      {"today", 0}, {"tomorrow", 1}, {"yesterday", -1}};
  for (const auto& [name, offset] : kNamedDays) {
    if (text.size() == name.size() &&
        std::equal(text.begin(), text.end(), name.begin(), [](char a, char b) {
          return std::tolower(static_cast<unsigned char>(a)) == b;
        })) {
      return offset;
    }
  }
  return std::nullopt;
}

bool allDigits(std::string_view text) {
  return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) {
    return std::isdigit(static_cast<unsigned char>(c));
  });
}

// +N or -N: N days after or before today. A number of more digits than any
// span of the calendar is as far outside it as it looks.
std::optional<int64_t> daysFromToday(std::string_view text) {
  if (text.size() < 2 || (text[0] != '+' && text[0] != '-') || !allDigits(text.substr(1))) {
    return std::nullopt;
  }
  std::string_view digits = text.substr(1);
  digits.remove_prefix(std::min(digits.find_first_not_of('0'), digits.size()));
  constexpr size_t kMostDigits = 7;
  int64_t n = 0;
  for (char c : digits.substr(0, kMostDigits + 1)) n = n * 10 + (c - '0');
  return text[0] == '-' ? -n : n;
}

// The day offset days from today, when the calendar has it.
std::optional<Date> dayFromToday(const Date& today, int64_t offset) {
  const int64_t n = dayNumber(today) + offset;
  if (n < dayNumber({1, 1, kFirstYear}) || n > dayNumber({12, 31, kLastYear})) return std::nullopt;
  return dateOfDayNumber(static_cast<int32_t>(n));
}

// 8 digits whose first four read as a year of the calendar: written year
// first, where the form of 8 digits is MMDDYYYY.
bool yearFirst(std::string_view text) {
  if (text.size() != 8 || !allDigits(text)) return false;
  const int year = std::stoi(std::string(text.substr(0, 4)));
  return year >= kFirstYear && year <= kLastYear;
}

// Why a date written year first is refused, with the forms of that date
// when the digits give one.
std::string yearFirstRefusal(std::string_view text) {
  std::string refusal = texts::kEightDigitsForm;
  const Date date{std::stoi(std::string(text.substr(4, 2))),
                  std::stoi(std::string(text.substr(6, 2))),
                  std::stoi(std::string(text.substr(0, 4)))};
  if (!dateRefusal(date)) {
    refusal += texts::kWriteItAs + std::string(text.substr(4, 4)) + std::string(text.substr(0, 4)) +
               texts::kOr + isoDate(date);
  }
  return refusal;
}

}  // namespace

std::optional<std::string> dateRefusal(const Date& date) {
  if (date.month < 1 || date.month > 12) return std::string(texts::kMonthRange);
  if (date.day < 1 || date.day > 31) return std::string(texts::kDayRange);
  if (date.year < kFirstYear || date.year > kLastYear) return std::string(texts::kYearRange);
  if (isAcceptedDate(date)) return std::nullopt;
  const int length = calendarTables().monthLength[static_cast<size_t>(date.month)] +
                     (date.month == 2 && isLeapYear(date.year) ? 1 : 0);
  return ": " + calendarTables().monthName[static_cast<size_t>(date.month)] + " " +
         std::to_string(date.year) + std::string(texts::kMonthHasOnly) + std::to_string(length) +
         std::string(texts::kDaysWord);
}

Date parseDateArgument(std::string_view what, std::string_view text, const Date& today) {
  std::optional<int64_t> offset = daysFromToday(text);
  if (const std::optional<int> day = namedDay(text)) offset = *day;
  if (offset) {
    const std::optional<Date> date = dayFromToday(today, *offset);
    if (!date) throw UsageError(named(what, text) + texts::kOutsideTheCalendar);
    return *date;
  }
  if (yearFirst(text)) throw UsageError(named(what, text) + yearFirstRefusal(text));
  const std::optional<Date> date = dateOf(text);
  if (!date) throw UsageError(named(what, text) + std::string(texts::kNotADate));
  if (const auto refusal = dateRefusal(*date)) throw UsageError(named(what, text) + *refusal);
  return *date;
}

std::string isoDate(const Date& date) {
  char text[16];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d", date.year, date.month, date.day);
  return text;
}

}  // namespace trv
