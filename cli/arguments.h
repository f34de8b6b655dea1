// The command line read into one command: the argument reader
// (argument_reader.h) reads the words into the commands and options, and
// each value is checked here (dates by the dialogs' rules, persons, the
// number of days, the formats a command writes), so that a command that
// runs has only good values. Pure: NAMES.DAT is looked at only when the
// command runs.
#pragma once

#include <span>
#include <string>
#include <variant>
#include <vector>

#include "cli/person.h"
#include "cli/serve_settings.h"
#include "compose/chart.h"
#include "core/calendar.h"
#include "core/trend.h"
#include "formats/next_days.h"

namespace trv {

enum class Format { Text, Pdf, Csv, Json, Ics, Svg, Png };

// Where a command writes, and in what form.
struct Output {
  Format format = Format::Text;
  std::string file;  // none: standard output
  // --print: the printed job to the print queue instead, the one named by
  // --printer or the default one.
  bool print = false;
  std::string queue;
};

// pdf and png: refused on a terminal.
bool isBinary(Format format);
// "text", "pdf", ...
const char* formatName(Format format);

// trvl without a command: the interactive program.
struct InteractiveCommand {
  bool mono = false;  // --mono: the monochrome screens
};
// --help or --version: the text to show.
struct ShowTextCommand {
  std::string text;
};
// The size of the curves, in pixels.
struct CurveSize {
  int width = 1200;
  int height = 600;
};
struct ChartCommand {
  // One, or several for the formats that put persons side by side.
  std::vector<PersonArgument> persons;
  Date from;
  int days = 30;
  Spacing spacing = Spacing::Single;
  bool cover = false;
  // The cycles of the data formats and the curves, in order.
  std::vector<TrendCycle> cycles = {TrendCycle::Physical, TrendCycle::Emotional,
                                    TrendCycle::Intellectual};
  CurveSize size;
  Output output;
};
struct ForecastCommand {
  PersonArgument person;
  Date date;
  Output output;
};
struct CompatCommand {
  PersonArgument first;
  PersonArgument second;
  Date date;     // the day, or the first day of the span
  int days = 0;  // --days or --to: the span's days; 0: the one-day report
  CurveSize size;
  Output output;
};
struct NextCommand {
  PersonArgument person;
  NextQuestion question = NextQuestion::Critical;
  Date from;
  int count = 1;
  int within = 366;
  Output output;
};
struct NamesListCommand {
  Format format = Format::Text;
};
struct NamesAddCommand {
  std::string name;  // code page 437, at most 23 characters
  Date birthdate;
  int entry = 0;  // 0: the first free one
};
struct NamesRemoveCommand {
  int entry = 0;
};
// trvl serve: the program and the commands in a browser.
struct ServeCommand {
  ServeSettings settings;
};

using Command =
    std::variant<InteractiveCommand, ShowTextCommand, ChartCommand, ForecastCommand, CompatCommand,
                 NextCommand, NamesListCommand, NamesAddCommand, NamesRemoveCommand,
                 ServeCommand>;

// The command the arguments (those after the program's name) give, with
// "today" and the dates left out read as today. Throws UsageError.
Command parseCommandLine(std::span<const std::string> arguments, const Date& today);

}  // namespace trv
