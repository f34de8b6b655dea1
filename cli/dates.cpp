// Reading a date of the command line and the reasons for refusing one.
#include "cli/dates.h"

#include <cctype>
#include <cstdio>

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

bool isToday(std::string_view text) {
  constexpr std::string_view kToday = "today";
  if (text.size() != kToday.size()) return false;
  for (size_t k = 0; k < text.size(); ++k) {
    if (std::tolower(static_cast<unsigned char>(text[k])) != kToday[k]) return false;
  }
  return true;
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
  if (isToday(text)) return today;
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
