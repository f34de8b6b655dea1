// Chart figures: the longest chart (32,767 days) and a short one, printed
// to a printer that only counts the bytes and shown on the headless screen
// with every pause answered. Counters:
// - ns_per_day: time per day of the chart;
// - bytes_per_day: printer bytes per day (paper only);
// - peak_rss_kb: the process's peak resident memory after the runs
//   (getrusage ru_maxrss); the short chart runs first, so an equal figure
//   for the long one shows that memory does not grow with the length.
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "main/chart.h"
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

// The settings files the chart reads live in a directory of their own.
class ScratchDirectory {
 public:
  ScratchDirectory() {
    previous_ = std::filesystem::current_path();
    std::string pattern = (std::filesystem::temp_directory_path() / "trivelo-bench-XXXXXX");
    if (!mkdtemp(pattern.data())) std::abort();
    path_ = pattern;
    std::filesystem::current_path(path_);
  }
  ~ScratchDirectory() {
    std::filesystem::current_path(previous_);
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }

 private:
  std::filesystem::path path_;
  std::filesystem::path previous_;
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
  ScratchDirectory directory;
  HeadlessBackend backend;
  Console console(backend);
  CountingPrinter device;
  PrinterStream printer(device);
  TrvlState trvl(console, printer);
  console.armF10();
  printer.setOperationHook([&console] { console.checkEscape(); });
  const ChartRequest request = chartOf(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    device.count = 0;
    printChartBody(trvl, request);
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
