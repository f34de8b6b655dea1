// Running a command: its persons found, its output made whole in memory,
// then written; any failure before the write leaves nothing written.
#include "cli/command_line.h"

#include <algorithm>

#include "cli/arguments.h"
#include "cli/chart_data.h"
#include "cli/cli_texts.h"
#include "cli/data_files.h"
#include "cli/encoding.h"
#include "cli/errors.h"
#include "cli/names_command.h"
#include "cli/output.h"
#include "cli/pictures.h"
#include "cli/printed_job.h"
#include "cli/report_data.h"
#include "compose/chart_job.h"
#include "compose/comparison_report.h"
#include "compose/forecast.h"

namespace trv {

namespace {

namespace texts = cli_texts;

constexpr size_t kRoomForCoverAndHeadings = 16384;

// The request of the dialogs for a person and a first date.
ChartRequest requestFor(const Person& person, const Date& first) {
  ChartRequest request;
  request.name = person.name;
  request.firstDate = first;
  request.birthdate = person.birthdate;
  request.dayCount = daysBetween(person.birthdate, first);
  request.output = ChartOutput::Printer;
  return request;
}

// A printed job in the text or PDF format.
std::string jobAs(Format format, const std::string& job) {
  return format == Format::Pdf ? printedPdf(job) : printedText(job);
}

std::string chartOutput(const ChartCommand& chart, const Date& today) {
  ChartRequest request = requestFor(resolvePerson(chart.person), chart.from);
  request.days = chart.days;
  request.coverSheet = chart.cover;
  request.spacing = chart.spacing;
  switch (chart.output.format) {
    case Format::Csv:
      return chartCsv(request);
    case Format::Json:
      return chartJson(request);
    case Format::Ics:
      return chartPicture(request, Picture::Calendar);
    case Format::Svg:
      return chartPicture(request, Picture::Svg);
    case Format::Png:
      return chartPicture(request, Picture::Png);
    case Format::Text:
    case Format::Pdf:
      break;
  }
  const ChartPrintSetup setup{printerSettings(),
                              chart.cover ? preparerMessage() : std::vector<std::string>{}, today};
  if (chart.output.format == Format::Pdf) return printedPdf(chartJobBytes(request, setup));
  // The text as the pages are composed, without the job's bytes in between;
  // most days take no more than two lines of 80 characters.
  TextPrinter text;
  text.reserve(static_cast<size_t>(request.days) * 2 * 81 + kRoomForCoverAndHeadings);
  PrinterStream printer(text);
  composeChartJob(printer, request, setup);
  printer.endJob();
  return text.take();
}

std::string forecastOutput(const ForecastCommand& forecast) {
  const ChartRequest request = requestFor(resolvePerson(forecast.person), forecast.date);
  if (forecast.output.format == Format::Json) return forecastJson(request);
  return jobAs(forecast.output.format, forecastPageBytes(request));
}

std::string compatOutput(const CompatCommand& compat) {
  const Person first = resolvePerson(compat.first);
  const Person second = resolvePerson(compat.second);
  if (compat.output.format == Format::Json) return compatJson(first, second, compat.date);
  const ComparisonReport report{
      {first.name, comparisonPositions(first.birthdate, compat.date).positions},
      {second.name, comparisonPositions(second.birthdate, compat.date).positions},
      compat.date};
  return jobAs(compat.output.format, comparisonReportBytes(report));
}

void run(const Command& command, CommandLineContext& context) {
  const auto write = [&](const Output& output, auto make) {
    checkDestination(output, context.outIsTerminal);
    deliver(output, make(), context.out);
  };
  if (const auto* chart = std::get_if<ChartCommand>(&command)) {
    write(chart->output, [&] { return chartOutput(*chart, context.today); });
  } else if (const auto* forecast = std::get_if<ForecastCommand>(&command)) {
    write(forecast->output, [&] { return forecastOutput(*forecast); });
  } else if (const auto* compat = std::get_if<CompatCommand>(&command)) {
    write(compat->output, [&] { return compatOutput(*compat); });
  } else if (const auto* list = std::get_if<NamesListCommand>(&command)) {
    const NamesListing listing = namesListing(list->format);
    write({list->format, ""}, [&] { return listing.text; });
    if (listing.entries == 0) context.err << texts::kMessageStart << texts::kNoNames << '\n';
  } else if (const auto* add = std::get_if<NamesAddCommand>(&command)) {
    const int n = addName(*add);
    write({}, [&] { return std::to_string(n) + "\n"; });
  } else if (const auto* remove = std::get_if<NamesRemoveCommand>(&command)) {
    removeName(*remove);
  } else if (const auto* show = std::get_if<ShowTextCommand>(&command)) {
    write({}, [&] { return show->text; });
  }
}

// The failure in one line, printable: a message of CLI11's quotes the
// arguments as they were typed.
int failed(CommandLineContext& context, const std::exception& e, int status) {
  std::string message = e.what();
  std::replace(message.begin(), message.end(), '\n', ' ');
  context.err << texts::kMessageStart << printable(message) << '\n';
  context.err.flush();
  return status;
}

}  // namespace

CommandLineResult runCommandLine(std::span<const std::string> arguments,
                                 CommandLineContext& context) {
  try {
    const Command command = parseCommandLine(arguments, context.today);
    if (const auto* interactive = std::get_if<InteractiveCommand>(&command)) {
      return {true, interactive->mono, 0};
    }
    run(command, context);
    return {};
  } catch (const UsageError& e) {
    return {false, false, failed(context, e, kExitUsage)};
  } catch (const std::exception& e) {
    return {false, false, failed(context, e, kExitFailure)};
  }
}

}  // namespace trv
