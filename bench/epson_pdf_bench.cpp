// Virtual printer figures: a chart of 55 day lines a page, laid out on
// sheets and drawn as PDF as the printer does it (each sheet as the paper
// leaves it, the document written as it comes), for a short chart and for
// the longest one (32,767 days, 596 pages). Counters:
// - pages_per_second: sheets laid out and drawn as PDF per second;
// - pdf_bytes_per_page: size of the PDF per sheet;
// - peak_rss_kb: the process's peak resident memory after the runs
//   (getrusage ru_maxrss), the short chart first;
// and the longest chart laid out on sheets alone, as the thread that lays
// a long job out does it before the sheets are drawn (pages_per_second).
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <string>

#include "print/epson_printer.h"
#include "print/pdf_document.h"
#include "tests/chart_job.h"

namespace {

using namespace trv;
using test::chartJob;

void BM_ChartToPdf(benchmark::State& state) {
  const std::string job = chartJob(static_cast<int>(state.range(0)));
  const PdfFonts fonts = findFallbackFonts();
  size_t pages = 0;
  size_t bytes = 0;
  for (auto _ : state) {
    bytes = 0;
    PdfPrintout printout(Paper::Letter, fonts,
                         [&bytes](std::string_view piece) { bytes += piece.size(); });
    printout.feed(job);
    printout.finish();
    pages = static_cast<size_t>(printout.pageCount());
  }
  state.counters["pages_per_second"] =
      benchmark::Counter(static_cast<double>(pages) * static_cast<double>(state.iterations()),
                         benchmark::Counter::kIsRate);
  state.counters["pdf_bytes_per_page"] = static_cast<double>(bytes) / static_cast<double>(pages);
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  state.counters["peak_rss_kb"] = static_cast<double>(usage.ru_maxrss);
}
BENCHMARK(BM_ChartToPdf)->Arg(31)->Arg(32767)->Unit(benchmark::kMillisecond);

void BM_ChartLaidOut(benchmark::State& state) {
  const std::string job = chartJob(static_cast<int>(state.range(0)));
  size_t pages = 0;
  for (auto _ : state) {
    pages = 0;
    PrintedPage kept;
    EpsonPrinter printer(Paper::Letter, [&](PrintedPage& sheet) {
      // As the page workers do: the sheet taken, an earlier one given back.
      sheet.swap(kept);
      ++pages;
    });
    printer.feed(job);
    printer.finish();
    benchmark::DoNotOptimize(kept);
  }
  state.counters["pages_per_second"] =
      benchmark::Counter(static_cast<double>(pages) * static_cast<double>(state.iterations()),
                         benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ChartLaidOut)->Arg(32767)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
