// cli/: trvl's command line, its second front door beside the interactive
// program: charts, forecasts and comparisons made by the same composers as
// the printouts, written as text, PDF, CSV or JSON, the chart also as a
// calendar or as curves, and the names database listed and changed.
// - the arguments read into a command (arguments.h), its persons
//   (person.h) and dates (dates.h);
// - the outputs: a printed job as text or PDF (printed_job.h), the chart's
//   values (chart_data.h), its calendar and curves (pictures.h), the
//   forecast and comparison as JSON (report_data.h), the names
//   (names_command.h);
// - where they are written (output.h), the data files read without creating
//   them (data_files.h), the texts (cli_texts.h).
//
// This file: the command line run from its arguments to its exit status.
#pragma once

#include <optional>
#include <span>
#include <string>

#include "cli/serve_settings.h"
#include "core/calendar.h"
#include "formats/byte_output.h"

namespace trv {

// Where a command writes: standard output and standard error, each message
// on err written whole (cli/output.h has the sinks of the real ones).
struct CommandLineContext {
  ByteSink& out;
  ByteSink& err;
  bool outIsTerminal = false;
  Date today;
};

// What trvl does with its arguments: the interactive program (in
// monochrome for --mono), the server of `trvl serve` (serve set), or a
// command that has run with its exit status (0, 1 for a failure, 2 for a
// usage error, each failure told in one line on err).
struct CommandLineResult {
  bool interactive = false;
  bool mono = false;
  int status = 0;
  std::optional<ServeSettings> serve;
};

CommandLineResult runCommandLine(std::span<const std::string> arguments,
                                 CommandLineContext& context);

}  // namespace trv
