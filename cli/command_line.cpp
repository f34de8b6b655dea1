// Running a command: its persons found and its values checked, then its
// output made and written as it is made, or its printed job sent to the
// print queue; any failure before the first byte leaves nothing written.
#include "cli/command_line.h"

#include <time.h>

#include <algorithm>

#include "cli/arguments.h"
#include "cli/cli_texts.h"
#include "cli/data_files.h"
#include "cli/encoding.h"
#include "cli/errors.h"
#include "cli/names_command.h"
#include "cli/output.h"
#include "cli/printed_job.h"
#include "compose/chart_job.h"
#include "compose/comparison_report.h"
#include "compose/forecast.h"
#include "core/cp437.h"
#include "core/numbers.h"
#include "formats/chart_data.h"
#include "formats/comparison_days.h"
#include "formats/curves_svg.h"
#include "formats/ics.h"
#include "formats/next_days.h"
#include "formats/pictures.h"
#include "formats/report_data.h"
#include "widgets/print_job_texts.h"

namespace trv {

namespace {

namespace texts = cli_texts;

// The request of the dialogs for a person and a first date.
ChartRequest requestFor(const Person& person, const Date& first) {
  ChartRequest request;
  request.name = person.name;
  request.firstDate = first;
  request.birthdate = person.birthdate;
  // Derived from the two dates set above it, so a caller that later changes firstDate or birthdate
  // must work this out again. printedChartRequest sets only days, coverSheet and spacing
  // afterwards, which leaves it valid.
  request.dayCount = daysBetween(person.birthdate, first);
  // Stays Printer even when the result goes to a file, because the text and PDF outputs are made
  // from the same composed job as the paper one.
  request.output = ChartOutput::Printer;
  return request;
}

DataPerson dataPerson(const Person& person) { return {person.name, person.birthdate}; }

// A printed job in the text or PDF format; the print module that draws the
// PDF is loaded before a byte is written.
Producer jobOutput(Format format, std::string job) {
  if (format == Format::Pdf) {
    loadPdfWriter();
    // The Producer runs after this function has returned, so it owns the job's bytes; a reference
    // to the parameter would dangle.
    return [job = std::move(job)](ByteWriter& out) { writePrintedPdf(job, out); };
  }
  // Each format other than Pdf ends here as text. Callers must therefore deal with Json before
  // they call, as forecastOutput and compatOutput do.
  return [job = std::move(job)](ByteWriter& out) { writePrintedText(job, out); };
}

// Now in UTC, "YYYYMMDDTHHMMSSZ", the stamp of a calendar's events.
std::string utcStamp() {
  const time_t now = ::time(nullptr);
  struct tm utc {};
  ::gmtime_r(&now, &utc);
  // The stamp takes 16 characters and a closing null, for example 19700101T000001Z one second
  // after the epoch, so 32 leaves room to spare.
  char text[32];
  ::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &utc);
  return text;
}

// The request of the printed chart, for the chart's one person.
ChartRequest printedChartRequest(const ChartCommand& chart, const Person& person) {
  ChartRequest request = requestFor(person, chart.from);
  request.days = chart.days;
  request.coverSheet = chart.cover;
  request.spacing = chart.spacing;
  return request;
}

// The preparer's message is fetched only for a chart with a cover sheet; without one the setup
// carries an empty list. The printer settings are fetched either way, for files as well as for the
// queue.
ChartPrintSetup chartPrintSetup(const ChartCommand& chart, const Date& today) {
  return {printerSettings(), chart.cover ? preparerMessage() : std::vector<std::string>{}, today};
}

// Works in two stages: persons are resolved and modules loaded now, while the returned Producer
// writes later. What can throw early belongs outside the lambdas, where it stops the command
// before any output. The lambdas capture copies because the locals here, and perhaps the command,
// are gone or out of reach when they run.
Producer chartOutput(const ChartCommand& chart, const Date& today) {
  DataChart data;
  for (const PersonArgument& person : chart.persons) {
    data.persons.push_back(dataPerson(resolvePerson(person)));
  }
  data.from = chart.from;
  data.days = chart.days;
  data.cycles = chart.cycles;
  CurveOptions curves;
  curves.width = chart.size.width;
  curves.height = chart.size.height;
  curves.today = today;
  // The data formats return from inside the switch with all the persons. Text and Pdf break out of
  // it to the printed chart below.
  switch (chart.output.format) {
    case Format::Csv:
      return [data](ByteWriter& out) { writeChartCsv(data, out); };
    case Format::Json:
      return [data](ByteWriter& out) { writeChartJson(data, out); };
    case Format::Ics:
      // The stamp is taken once, as the Producer is made, so the whole calendar is written with a
      // single time.
      return [data, stamp = utcStamp()](ByteWriter& out) { writeChartIcs(data, stamp, out); };
    case Format::Svg:
      return [data, curves](ByteWriter& out) { writeChartSvg(data, curves, out); };
    case Format::Png:
      // The module is loaded before a byte is written.
      loadPicturesModule();
      return [data, curves](ByteWriter& out) { writeChartPng(data, curves, out); };
    case Format::Text:
    case Format::Pdf:
      break;
  }
  // The printed chart is for one person, the first; front() needs a list that is not empty, and
  // further persons would be passed over here.
  const Person person{data.persons.front().name, data.persons.front().birthdate};
  const ChartRequest request = printedChartRequest(chart, person);
  const ChartPrintSetup setup = chartPrintSetup(chart, today);
  if (chart.output.format == Format::Pdf) {
    // The module is loaded before a byte is written; each sheet is drawn as
    // it is composed.
    loadPdfWriter();
    return [request, setup](ByteWriter& out) {
      writePrintedPdf([&](PrinterStream& printer) { composeChartJob(printer, request, setup); },
                      out);
    };
  }
  // The text as the pages are composed, without the job's bytes in between.
  return [request, setup](ByteWriter& out) {
    // The text printer must come before the stream built on it, so that it also outlives it:
    // locals are destroyed in reverse order.
    TextPrinter text(out);
    PrinterStream printer(text);
    composeChartJob(printer, request, setup);
    // Here the job is ended by hand, after the last page is composed. The PDF and queue paths
    // instead hand the composer over as a callback and make no such call themselves.
    printer.endJob();
  };
}

Producer forecastOutput(const ForecastCommand& forecast) {
  const Person person = resolvePerson(forecast.person);
  if (forecast.output.format == Format::Json) {
    return [person = dataPerson(person), date = forecast.date](ByteWriter& out) {
      writeForecastJson(person, date, out);
    };
  }
  // Unlike the chart, the page is composed whole in memory at this point, so an error while
  // composing comes before the Producer exists.
  return jobOutput(forecast.output.format, forecastPageBytes(requestFor(person, forecast.date)));
}

// Both persons are placed on the same date, and that date goes into the report beside their
// positions. The text, PDF and print queue outputs share this one report.
ComparisonReport comparisonReport(const Person& first, const Person& second, const Date& date) {
  return {{first.name, comparisonPositions(first.birthdate, date).positions},
          {second.name, comparisonPositions(second.birthdate, date).positions},
          date};
}

// The comparison of each day of the span.
Producer compatDaysOutput(const CompatCommand& compat, const Person& first, const Person& second,
                          const Date& today) {
  const DataComparison comparison{dataPerson(first), dataPerson(second), compat.date, compat.days};
  CurveOptions curves;
  curves.width = compat.size.width;
  curves.height = compat.size.height;
  curves.today = today;
  switch (compat.output.format) {
    case Format::Csv:
      return [comparison](ByteWriter& out) { writeComparisonCsv(comparison, out); };
    case Format::Json:
      return [comparison](ByteWriter& out) { writeComparisonJson(comparison, out); };
    case Format::Svg:
      return [comparison, curves](ByteWriter& out) { writeComparisonSvg(comparison, curves, out); };
    case Format::Png:
      // The module is loaded before a byte is written.
      loadPicturesModule();
      return [comparison, curves](ByteWriter& out) { writeComparisonPng(comparison, curves, out); };
    // A format without a case of its own comes out as text. A new one needs its case above, or it
    // ends here without an error.
    default:
      return [comparison](ByteWriter& out) { writeComparisonText(comparison, out); };
  }
}

Producer compatOutput(const CompatCommand& compat, const Date& today) {
  const Person first = resolvePerson(compat.first);
  const Person second = resolvePerson(compat.second);
  // A span of one day is still a span: days 1 gives the day-by-day output, while days 0 gives the
  // report of the single date. Both persons are already resolved, so a wrong one fails the same
  // way on either path.
  if (compat.days > 0) return compatDaysOutput(compat, first, second, today);
  if (compat.output.format == Format::Json) {
    return [first = dataPerson(first), second = dataPerson(second),
            date = compat.date](ByteWriter& out) { writeCompatJson(first, second, date, out); };
  }
  return jobOutput(compat.output.format,
                   comparisonReportBytes(comparisonReport(first, second, compat.date)));
}

// --print: the printed job of a chart, a forecast or a comparison sent to
// the print queue under its title, as the interactive program prints it.
void printChart(const ChartCommand& chart, CommandLineContext& context) {
  // The person, the settings and any cover message are fetched before the queue is used, so a
  // failure there sends nothing. The composer below refers to these locals, so it must not be
  // called once this function has returned.
  const ChartRequest request = printedChartRequest(chart, resolvePerson(chart.persons.front()));
  const ChartPrintSetup setup = chartPrintSetup(chart, context.today);
  printOnQueue(
      print_text::kChartJob + toUpper(request.name), chart.output.queue,
      [&](PrinterStream& printer) { composeChartJob(printer, request, setup); }, context.err);
}

void printForecast(const ForecastCommand& forecast, CommandLineContext& context) {
  const ChartRequest request = requestFor(resolvePerson(forecast.person), forecast.date);
  // The title ends in the name in capitals, so a request for Ann gives a job title ending in ANN.
  printOnQueue(
      print_text::kForecastJob + toUpper(request.name), forecast.output.queue,
      [&](PrinterStream& printer) { composeForecastPage(printer, request); }, context.err);
}

void printComparison(const CompatCommand& compat, CommandLineContext& context) {
  const ComparisonReport report =
      comparisonReport(resolvePerson(compat.first), resolvePerson(compat.second), compat.date);
  printOnQueue(
      print_text::kComparisonJob, compat.output.queue,
      [&](PrinterStream& printer) { composeComparisonReport(printer, report); }, context.err);
}

Producer nextOutput(const NextCommand& next) {
  const Person person = resolvePerson(next.person);
  NextRequest request;
  request.person = dataPerson(person);
  request.question = next.question;
  request.from = next.from;
  request.count = next.count;
  request.within = next.within;
  if (next.output.format == Format::Json) {
    return [request](ByteWriter& out) { writeNextJson(request, out); };
  }
  // Each format other than Json is written as text. The request is captured by value, since it is
  // a local that the Producer outlives.
  return [request](ByteWriter& out) { writeNextText(request, out); };
}

// The bytes of a text made whole.
Producer textOutput(std::string text) {
  return [text = std::move(text)](ByteWriter& out) { out.put(text); };
}

// A line on standard error about a command that goes on.
void note(CommandLineContext& context, const std::string& message) {
  // The whole line is built first and goes out in one write, as err expects. The newline is added
  // after printable() so that it is not treated as part of the message.
  context.err.write(texts::kMessageStart + printable(message) + '\n');
}

// Tries each kind of command in turn; a variant holds one alternative, so at most one branch runs.
// The interactive and serve commands have no branch, because runCommandLine returns before calling
// this for them. A new kind of command needs a branch here, or it would do nothing and still
// report success.
void run(const Command& command, CommandLineContext& context) {
  // Takes a function instead of a ready Producer to keep the order: the destination is checked
  // first, then make() resolves persons and loads modules, and only then does deliver start.
  // Calling make() earlier would do that work for a destination about to be refused. The print
  // branches bypass all this.
  const auto write = [&](const Output& output, auto make) {
    checkDestination(output, context.outIsTerminal);
    deliver(output, make(), context.out);
  };
  if (const auto* chart = std::get_if<ChartCommand>(&command)) {
    if (chart->output.print) {
      printChart(*chart, context);
    } else {
      write(chart->output, [&] { return chartOutput(*chart, context.today); });
    }
  } else if (const auto* forecast = std::get_if<ForecastCommand>(&command)) {
    if (forecast->output.print) {
      printForecast(*forecast, context);
    } else {
      write(forecast->output, [&] { return forecastOutput(*forecast); });
    }
  } else if (const auto* compat = std::get_if<CompatCommand>(&command)) {
    if (compat->output.print) {
      printComparison(*compat, context);
    } else {
      write(compat->output, [&] { return compatOutput(*compat, context.today); });
    }
  } else if (const auto* next = std::get_if<NextCommand>(&command)) {
    write(next->output, [&] { return nextOutput(*next); });
  } else if (const auto* list = std::get_if<NamesListCommand>(&command)) {
    const NamesListing listing = namesListing(list->format);
    Output listed;
    listed.format = list->format;
    write(listed, [&] { return textOutput(listing.text); });
    // An empty database is not a failure: the listing is still written, the hint follows on
    // standard error, and the status stays 0.
    if (listing.entries == 0) {
      context.err.write(std::string(texts::kMessageStart) + texts::kNoNames + '\n');
    }
  } else if (const auto* add = std::get_if<NamesAddCommand>(&command)) {
    const AddedName added = addName(*add);
    if (!added.namesakes.empty()) {
      std::string numbers;
      // Each number brings its own leading space, since kNamesakes ends without one: namesakes 1
      // and 5 give "at @1 @5".
      for (int n : added.namesakes) numbers += " @" + std::to_string(n);
      note(context, named(texts::kName, cp437TextToUtf8(add->name)) + texts::kNamesakes + numbers);
    }
    // The new entry's number goes out alone on its line. The note on namesakes went to standard
    // error, so the two do not mix for a script that reads the number.
    write({}, [&] { return textOutput(std::to_string(added.entry) + "\n"); });
  } else if (const auto* remove = std::get_if<NamesRemoveCommand>(&command)) {
    removeName(*remove);
  } else if (const auto* show = std::get_if<ShowTextCommand>(&command)) {
    write({}, [&] { return textOutput(show->text); });
  }
}

// The failure in one line, printable: a message of the argument reader's
// quotes the arguments as they were typed.
int failed(CommandLineContext& context, const std::exception& e, int status) {
  std::string message = e.what();
  // Keeps a failure to one line even when the exception's text spans several.
  std::replace(message.begin(), message.end(), '\n', ' ');
  note(context, message);
  return status;
}

}  // namespace

// Turns each std::exception into an exit status and a line on err, so callers need not catch
// those. The interactive program and the server are only reported back, for the caller to start;
// other commands have finished by the time this returns.
CommandLineResult runCommandLine(std::span<const std::string> arguments,
                                 CommandLineContext& context) {
  try {
    const Command command = parseCommandLine(arguments, context.today);
    if (const auto* interactive = std::get_if<InteractiveCommand>(&command)) {
      return {true, interactive->mono, 0, std::nullopt};
    }
    if (const auto* serve = std::get_if<ServeCommand>(&command)) {
      return {false, false, 0, serve->settings};
    }
    run(command, context);
    return {};
  } catch (const UsageError& e) {
    // This handler must stay ahead of the general one. UsageError is itself a std::exception, so
    // in the other order a mistyped option would end with the status of an ordinary failure.
    return {false, false, failed(context, e, kExitUsage), std::nullopt};
  } catch (const std::exception& e) {
    return {false, false, failed(context, e, kExitFailure), std::nullopt};
  }
}

}  // namespace trv
