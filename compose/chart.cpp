// The chart walk, its lines and the printed chart body.
#include "compose/chart.h"

#include <algorithm>
#include <array>
#include <cstdlib>

#include "compose/chart_texts.h"
#include "core/numbers.h"

namespace trv {

namespace {

using chart_text::PlacedText;

constexpr int kFirstCycleColumn = 30;
constexpr int kLastCycleColumn = 75;
constexpr int kMedianColumn = 52;
constexpr int kHeadingLines = 7;
constexpr int kTopLines = 3;
constexpr int kSingleSheetPageEnd = 57;
constexpr auto kRule = [] {
  std::array<char, chart_text::kLineRuleLength> rule{};
  rule.fill(chart_text::kLineRule);
  return rule;
}();

// Blanks up to the column (1-based). They belong to the run before, or to
// the first run when they start the line.
void padTo(ChartLine& line, int column) {
  if (static_cast<int>(line.text.size()) + 1 >= column) return;
  line.text.resize(static_cast<size_t>(column - 1), ' ');
  if (!line.runs.empty()) line.runs.back().end = line.text.size();
}

void put(ChartLine& line, std::string_view text, ChartRole role) {
  line.text.append(text);
  if (!line.runs.empty() && line.runs.back().role == role) {
    line.runs.back().end = line.text.size();
  } else {
    line.runs.push_back({role, line.text.size()});
  }
}

void putAt(ChartLine& line, int column, std::string_view text, ChartRole role) {
  padTo(line, column);
  put(line, text, role);
}

// "00" to "99".
constexpr auto kDigitPairs = [] {
  std::array<char, 200> pairs{};
  for (size_t n = 0; n < 100; ++n) {
    pairs[2 * n] = static_cast<char>('0' + n / 10);
    pairs[2 * n + 1] = static_cast<char>('0' + n % 10);
  }
  return pairs;
}();

// n from 0 to 99 in two digits.
char* twoDigits(char* at, int n) {
  const auto pair = static_cast<size_t>(2 * n);
  at[0] = kDigitPairs[pair];
  at[1] = kDigitPairs[pair + 1];
  return at + 2;
}

// A short name of the calendar: three letters, copied as three.
char* putShortName(char* at, std::string_view name) {
  if (name.size() != 3) return std::copy(name.begin(), name.end(), at);
  at[0] = name[0];
  at[1] = name[1];
  at[2] = name[2];
  return at + 3;
}

// chartDatePart written at at, which has room for kDatePartRoom bytes; the
// end returned.
constexpr size_t kDatePartRoom = 2 * kNumberRoom + 16;
char* writeDatePart(char* at, const Date& date, int weekday) {
  const std::string_view day = kWeekdayShort[static_cast<size_t>(weekday + 1)];
  const std::string_view month = kMonthShort[static_cast<size_t>(date.month)];
  at = putShortName(at, day);
  *at++ = ' ';
  *at++ = ' ';
  at = putShortName(at, month);
  if (date.day < 10) *at++ = ' ';
  // writeNumber's digits, without its general case, for the day and a year
  // of four digits, as nearly every chart has them.
  if (date.day < 1 || date.day > 31 || date.year < 1000 || date.year > 9999) {
    return writeNumber(writeNumber(at, date.day), date.year);
  }
  *at++ = ' ';
  if (date.day < 10) {
    *at++ = static_cast<char>('0' + date.day);
  } else {
    at = twoDigits(at, date.day);
  }
  *at++ = ' ';
  *at++ = ' ';
  at = twoDigits(twoDigits(at, date.year / 100), date.year % 100);
  *at++ = ' ';
  return at;
}

// Room for a day line: its date part, at most three marks (one a cycle) and
// the cycle part up to column 75.
constexpr size_t kDayLineRoom = kDatePartRoom + 3 * 3 + kLastCycleColumn;

// A day line's text from column 1, and where its marks start and end.
struct DayText {
  char* marks;
  char* marksEnd;
  char* end;
};

// The day line of composeDayLine written at line, which has room for
// kDayLineRoom bytes: made in one pass, as a printed chart writes one for
// every day.
DayText writeDayText(const ChartDay& day, ChartMedium medium, char* line) {
  DayText text;
  text.marks = writeDatePart(line, day.date, day.weekday);
  char* at = text.marks;
  for (int k = 0; k < day.marks.count; ++k) {
    const CriticalMark mark = day.marks.marks[static_cast<size_t>(k)];
    const std::string_view shown =
        medium == ChartMedium::Paper ? printedMark(mark) : screenMark(mark);
    at = std::copy(shown.begin(), shown.end(), at);
  }
  text.marksEnd = at;
  // Blank up to column 74; then the median bar and the letters, each
  // covering the ones after it in E, P, I, bar: E shows where they meet.
  text.end = std::max(at, line + kLastCycleColumn - 1);
  std::fill(at, text.end, ' ');
  const auto place = [&](int column, char letter) {
    if (column < kFirstCycleColumn || column > kLastCycleColumn) return;
    line[column - 1] = letter;
    if (column == kLastCycleColumn) text.end = line + column;
  };
  place(kMedianColumn, '|');
  place(day.values.i + 2, 'I');
  place(day.values.p + 2, 'P');
  place(day.values.e + 2, 'E');
  return text;
}

void clear(ChartLine& line) {
  line.text.clear();
  line.runs.clear();
}

ChartRole letterRole(char letter) {
  switch (letter) {
    case 'E':
      return ChartRole::Emotional;
    case 'P':
      return ChartRole::Physical;
    case 'I':
      return ChartRole::Intellectual;
    default:
      return ChartRole::Median;
  }
}

class PaperChart {
 public:
  PaperChart(PrinterStream& printer, const ChartRequest& request, const PrinterSettings& settings,
             const Date& today)
      : printer_(printer),
        request_(request),
        settings_(settings),
        today_(dateText(today)),
        name_(toUpper(request.name)) {}

  PrintedChart run() {
    heading();
    for (ChartWalk walk(request_); walk.next();) {
      const ChartDay& day = walk.day();
      for (SpecialDay special : day.specialDays()) {
        composeSpecialDayLine(special, day.age, ChartMedium::Paper, line_);
        printer_.line(line_.text);
        ++lines_;
        // The day line still follows, so a new page always gets its heading.
        pageCheck(true);
      }
      dayLine(day);
    }
    if (lines_ > 0) printer_.raw("\f");
    return {pages_, singleSheet_};
  }

 private:
  void dayLine(const ChartDay& day) {
    char text[kDayLineRoom];
    const char* end = writeDayText(day, ChartMedium::Paper, text).end;
    printer_.line({text, static_cast<size_t>(end - text)});
    ++lines_;
    switch (request_.spacing) {
      case Spacing::Single:
        break;
      case Spacing::Double:
        printer_.line();
        ++lines_;
        break;
      case Spacing::DoubleWithLines:
        printer_.line({kRule.data(), kRule.size()});
        ++lines_;
        break;
    }
    pageCheck(!day.last);
  }

  void heading() {
    singleSheet_ = applyPrinterSettings(printer_, settings_);
    if (!singleSheet_) {
      for (int k = 0; k < kTopLines; ++k) printer_.line();
    }
    ++pages_;
    printer_.print(chart_text::kPageLabel + formatNumber(pages_));
    printer_.tab(chart_text::kForLabel.column);
    printer_.print(chart_text::kForLabel.text + name_);
    printer_.tab(chart_text::kPreparedLabel.column);
    printer_.print(chart_text::kPreparedLabel.text + today_);
    printer_.line();
    printer_.line();
    for (const PlacedText& head : chart_text::kColumnHeads) {
      printer_.tab(head.column);
      printer_.print(head.text);
    }
    printer_.line();
    printer_.line();
    lines_ = kHeadingLines;
  }

  // Ends the page when it is full; a heading follows when more lines do.
  void pageCheck(bool more) {
    const bool full =
        (lines_ == kSingleSheetPageEnd && singleSheet_) || (lines_ >= 62 && lines_ <= 64);
    if (!full) return;
    printer_.raw("\f");
    printer_.line();
    lines_ = 0;
    if (more) heading();
  }

  PrinterStream& printer_;
  const ChartRequest& request_;
  const PrinterSettings& settings_;
  const std::string today_;
  const std::string name_;
  ChartLine line_;
  int lines_ = 0;
  int pages_ = 0;
  bool singleSheet_ = false;
};

}  // namespace

ChartWalk::ChartWalk(const ChartRequest& request)
    : days_(request.days), birthdate_(request.birthdate) {
  day_.date = request.firstDate;
  day_.weekday = weekdayOf(request.firstDate);
  stepBackForWalk(day_.date, day_.weekday);
  day_.daysLived = request.dayCount - 1;
}

bool ChartWalk::next() {
  if (day_.index >= days_) return false;
  ++day_.index;
  ++day_.daysLived;
  advanceOneDay(day_.date, day_.weekday);
  day_.last = day_.index == days_;
  day_.values = cycles_.values(day_.daysLived);
  day_.marks = criticalMarks(day_.values);
  day_.specialCount = 0;
  const Date& date = day_.date;
  if (date.month == 1 && date.day == 1) day_.specials[day_.specialCount++] = SpecialDay::NewYear;
  if (day_.weekday == 5 && date.day == 13) {
    day_.specials[day_.specialCount++] = SpecialDay::FridayThe13th;
  }
  day_.age = 0;
  if (date.month == birthdate_.month && date.day == birthdate_.day) {
    day_.specials[day_.specialCount++] = SpecialDay::Birthday;
    day_.age = std::abs(date.year - birthdate_.year);
  }
  return true;
}

std::string chartDatePart(const Date& date, int weekday) {
  char part[kDatePartRoom];
  return {part, writeDatePart(part, date, weekday)};
}

void composeDayLine(const ChartDay& day, ChartMedium medium, ChartLine& line) {
  clear(line);
  char text[kDayLineRoom];
  const DayText made = writeDayText(day, medium, text);
  line.text.assign(text, made.end);
  line.runs.push_back({ChartRole::Date, static_cast<size_t>(made.marks - text)});
  if (made.marksEnd != made.marks) {
    line.runs.push_back({ChartRole::Mark, static_cast<size_t>(made.marksEnd - text)});
  }
  // Each letter ends the run before it at the blanks before it; the last
  // run takes the blanks after it.
  for (size_t at = kFirstCycleColumn - 1; at < line.text.size(); ++at) {
    if (line.text[at] == ' ') continue;
    line.runs.back().end = at;
    line.runs.push_back({letterRole(line.text[at]), at + 1});
  }
  line.runs.back().end = line.text.size();
}

void composeSpecialDayLine(SpecialDay special, int age, ChartMedium medium, ChartLine& line) {
  clear(line);
  switch (special) {
    case SpecialDay::NewYear: {
      const PlacedText& newYear =
          medium == ChartMedium::Paper ? chart_text::kNewYearPrinted : chart_text::kNewYearShown;
      putAt(line, newYear.column, newYear.text, ChartRole::Special);
      break;
    }
    case SpecialDay::FridayThe13th:
      putAt(line, chart_text::kFridayThe13th.column, chart_text::kFridayThe13th.text,
            ChartRole::Special);
      break;
    case SpecialDay::Birthday:
      putAt(line, chart_text::kBirthdayStart.column, chart_text::kBirthdayStart.text,
            ChartRole::Special);
      put(line, formatNumber(age), ChartRole::Special);
      put(line, chart_text::kBirthdayEnd, ChartRole::Special);
      break;
  }
}

PrintedChart composeChartBody(PrinterStream& printer, const ChartRequest& request,
                              const PrinterSettings& settings, const Date& today) {
  return PaperChart(printer, request, settings, today).run();
}

}  // namespace trv
