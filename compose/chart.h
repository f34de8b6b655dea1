// compose/: the outputs of the system as pure functions, with the texts and
// figures they are made of. A request (and today's date, the printer
// settings and the preparer's message, as values) goes in; lines for the
// screen or printer bytes into a given PrinterStream come out. No console,
// no files, no clock: the screens and print jobs of the programs show or
// send what these give.
// - the chart body (this file) and its texts (chart_texts.h);
// - the cover sheet and the whole printed chart job (cover_sheet.h,
//   chart_job.h, cover_texts.h);
// - the forecast header, text and page (forecast.h, forecast_texts.h) and
//   the day code (day_code.h);
// - the comparison figures (comparison.h) and report (comparison_report.h,
//   report_texts.h);
// - what the printed outputs share (printing.h).
//
// The chart body: one line per day with its date, critical marks and the
// letters P, E and I about the median bar, and the special-day lines before
// it. The walk gives each day's data; the day and special-day lines come
// out for the screen (with the colour role of each run) or for paper; the
// printed body cuts them into numbered pages. Nothing is kept per day, so a
// chart of any length needs the same memory.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "core/calendar.h"
#include "core/cycles.h"
#include "pc/printer.h"
#include "records/printer_codes.h"

namespace trv {

enum class ChartOutput { Screen, Printer };
enum class Spacing { Single, Double, DoubleWithLines };

// The longest chart, in days, that may be asked for.
inline constexpr int kMostChartDays = 32767;

// What a chart (or a forecast) is asked for; both dates are ones that
// isAcceptedDate takes.
struct ChartRequest {
  std::string name;  // as typed; written in capitals
  Date firstDate;    // the chart's first day, or the forecast date
  Date birthdate;
  int32_t dayCount = 0;  // days lived on the first date: daysBetween(birthdate, firstDate)
  int days = 1;          // 1 to kMostChartDays
  bool coverSheet = false;
  ChartOutput output = ChartOutput::Screen;
  Spacing spacing = Spacing::Single;
};

// In the order their lines come before the day line.
enum class SpecialDay { NewYear, FridayThe13th, Birthday };

// One day of a chart.
struct ChartDay {
  int index = 0;  // 1 to the number of days
  bool last = false;
  Date date;
  int weekday = 0;  // 0 = Sunday
  int32_t daysLived = 0;
  CycleValues values;
  CriticalMarks marks;
  std::array<SpecialDay, 3> specials{};
  int specialCount = 0;
  int age = 0;  // on a birthday: the years between the birth year and this one

  std::span<const SpecialDay> specialDays() const {
    return {specials.data(), static_cast<size_t>(specialCount)};
  }
};

// The days of a chart in order: for (ChartWalk walk(r); walk.next();) ...
class ChartWalk {
 public:
  explicit ChartWalk(const ChartRequest& request);
  // Steps to the next day; false after the last.
  bool next();
  const ChartDay& day() const { return day_; }

 private:
  int days_;
  Date birthdate_;
  ChartDay day_;
  CycleValueTable cycles_;
};

enum class ChartMedium { Paper, Screen };

// What a piece of a screen line is, for its colour.
enum class ChartRole { Date, Mark, Special, Physical, Emotional, Intellectual, Median };

// A run of a line in one role, from where the run before ends (or the start
// of the line) up to text[end]. The blanks before a piece end the run before
// it, as they are shown in the colour then in use.
struct ChartRun {
  ChartRole role;
  size_t end;
};

// A chart line from column 1, without its line end. Composing into the same
// line again reuses its room.
struct ChartLine {
  std::string text;
  std::vector<ChartRun> runs;
};

// "FRI  JUN  9  1995 ": short weekday, short month, the day ending in column
// 11 and the year in columns 14-17; 18 characters.
std::string chartDatePart(const Date& date, int weekday);

// The date part, the critical marks after it, and the letters at column
// value + 2 (E before P before I where they meet) with the median bar at
// column 52; blanks up to column 74.
void composeDayLine(const ChartDay& day, ChartMedium medium, ChartLine& line);
// The special-day line at its column; the age is written for a birthday.
void composeSpecialDayLine(SpecialDay special, int age, ChartMedium medium, ChartLine& line);

// What a printed chart leaves for the program's state.
struct PrintedChart {
  int pages = 0;
  bool singleSheet = false;  // the style was Lasers/Single Sheet
};

// The chart on paper from its first page heading to its closing form feed:
// every page starts with the settings' style codes (and, but for a single
// sheet, three empty lines) and a heading with the page number, the name
// and today's date. Throws what the printer throws.
PrintedChart composeChartBody(PrinterStream& printer, const ChartRequest& request,
                              const PrinterSettings& settings, const Date& today);

}  // namespace trv
