// Chart figures: the longest chart (32,767 days) and a short one, composed
// for paper into a printer that only counts the bytes (with F10 watched as
// in trvl) and shown on the headless screen with every pause answered.
// Counters:
// - ns_per_day: time per day of the chart;
// - bytes_per_day: printer bytes per day (paper only);
// - peak_rss_kb: the process's peak resident memory after the runs
//   (getrusage ru_maxrss); the short chart runs first, so an equal figure
//   for the long one shows that memory does not grow with the length.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <string>

#include "compose/chart.h"
#include "main/chart_request.h"
#include "pc/keys.h"
#include "platform/headless.h"

namespace {

using namespace trv;

// Takes every byte and keeps only their count.
class CountingPrinter : public PrinterDevice {
 public:
  void write(std::string_view bytes) override { count += bytes.size(); }
  size_t count = 0;
};

long peakRssKb() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

ChartRequest chartOf(int days) {
  ChartRequest r;
  r.name = "Ann Lee";
  r.firstDate = {6, 9, 1995};
  r.birthdate = {7, 4, 1776};
  r.dayCount = 79962;
  r.days = days;
  r.spacing = Spacing::DoubleWithLines;
  r.output = ChartOutput::Printer;
  return r;
}

void printedChart(benchmark::State& state) {
  HeadlessBackend backend;
  Console console(backend);
  CountingPrinter device;
  PrinterStream printer(device);
  console.armF10();
  printer.setOperationHook([&console] { console.checkEscape(); });
  const ChartRequest request = chartOf(static_cast<int>(state.range(0)));
  const PrinterSettings settings;  // no settings files: reset, unlimited width
  const Date today{6, 9, 1995};
  for (auto _ : state) {
    device.count = 0;
    composeChartBody(printer, request, settings, today);
    benchmark::DoNotOptimize(device.count);
  }
  const double days = static_cast<double>(request.days) * static_cast<double>(state.iterations());
  state.counters["ns_per_day"] =
      benchmark::Counter(days * 1e-9, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  state.counters["bytes_per_day"] =
      static_cast<double>(device.count) / static_cast<double>(request.days);
  state.counters["peak_rss_kb"] = static_cast<double>(peakRssKb());
}
BENCHMARK(printedChart)->Arg(100)->Arg(32767)->Unit(benchmark::kMillisecond);

void screenChart(benchmark::State& state) {
  HeadlessBackend backend;
  Console console(backend);
  CountingPrinter device;
  PrinterStream printer(device);
  TrvlState trvl(console, printer);
  console.armF10();
  ChartRequest request = chartOf(static_cast<int>(state.range(0)));
  request.output = ChartOutput::Screen;
  // A key for every pause (one per 20 lines at most) and the closing one.
  const std::string keys(static_cast<size_t>(request.days) / 10 + 2, ' ');
  for (auto _ : state) {
    state.PauseTiming();
    backend.type(keys);
    state.ResumeTiming();
    benchmark::DoNotOptimize(showChartOnScreen(trvl, request));
    state.PauseTiming();
    while (!backend.scriptEmpty()) console.readKeyNoWait();
    state.ResumeTiming();
  }
  const double days = static_cast<double>(request.days) * static_cast<double>(state.iterations());
  state.counters["ns_per_day"] =
      benchmark::Counter(days * 1e-9, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  state.counters["peak_rss_kb"] = static_cast<double>(peakRssKb());
}
BENCHMARK(screenChart)->Arg(100)->Arg(32767)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
