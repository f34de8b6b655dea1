// The figures of speed and memory in one table, each beside its goal and
// whether it holds (`make bench`):
// - wake-ups a second of trvl waiting at the menu, in a dialog question and
//   at the screen blank, over 10 s (its context switches, from /proc);
// - trvl's share of a core while the logo animates, and the bytes it sends;
// - the time from the start of trvl (return flag "S") to the complete menu;
// - the chart computed headless for 1,000, 8,000 and 32,767 days, printed
//   in each spacing to a printer that only counts and shown on the screen
//   with every pause answered (Google Benchmark, median of 5), how much a
//   day costs at each length against the one before, from rounds that time
//   every length in turn, and the peak memory of each length in a process
//   of its own;
// - the printed chart end to end in the real trvl, without a print queue
//   (PDF file and LPT1.PRN): from the key at the readiness panel to the
//   complete menu, and trvl's peak memory (VmHWM) at the three lengths,
//   whose growth is set beside that of the PDF document alone for the same
//   job (drawn by the virtual printer in a process of its own);
// - trvl chart as a whole process, started directly and its output written
//   to a file: the 1-day and 30-day text chart against the plain C chart
//   command, when the build has it (bench/CMakeLists.txt); each format at
//   1, 1,000 and 32,767 days against cat of its own bytes (png against the
//   text chart of the same request), as the median ratio of runs taken in
//   turn, A B A B, and its peak memory at 1,000 and 32,767 days; and the
//   time of 32,767 days in text, csv and json, standard output to
//   /dev/null (only the text has a goal);
// - trvl serve: a key in the page to its changed row, /api/v1/forecast
//   requests a second, the longest JSON chart over HTTP beside the command
//   line, its memory, a closed tab to its run's end, and SIGINT and SIGTERM
//   to the end of every program (bench/serve_figures.mjs);
// - trvl next over a year against a 1-day text chart, and trvl compat day
//   by day over 32,767 days against the chart of as many days, as whole
//   processes run in turn;
// - trvl chart -f pdf as a whole process: the shared objects it loads (no
//   libcups), and its time against the text chart of the same request for
//   a day and for 32,767 days in single and lined spacing (medians of
//   alternating runs), with its peak memory.
#include <benchmark/benchmark.h>
#include <dirent.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "compose/chart.h"
#include "main/chart.h"
#include "main/trvl.h"
#include "print/pdf_document.h"
#include "tests/doubles/headless.h"
#include "tests/e2e/harness.h"

namespace {

using namespace trv;
using e2e::menuComplete;
using e2e::menuStart;
using e2e::Session;
using Clock = std::chrono::steady_clock;

constexpr int kLengths[] = {1000, 8000, 32767};
constexpr int kLongest = 32767;

// ---- The table ----

struct Row {
  std::string figure;
  std::string value;
  std::string goal;  // none: a figure that is only measured
  bool holds;
  bool measured = true;  // false: the figure could not be taken here
};
std::vector<Row> rows;

std::string format(const char* pattern, double value) {
  char text[64];
  std::snprintf(text, sizeof text, pattern, value);
  return text;
}

// "a / b / c unit" of one figure at the three lengths.
std::string atLengths(const std::vector<double>& values, const char* pattern, const char* unit) {
  std::string text;
  for (double value : values) text += (text.empty() ? "" : " / ") + format(pattern, value);
  return text + " " + unit;
}

void printTable() {
  std::printf("| figure | value | goal | holds |\n|---|---|---|---|\n");
  for (const Row& row : rows) {
    std::printf("| %s | %s | %s | %s |\n", row.figure.c_str(), row.value.c_str(),
                row.goal.empty() ? "-" : row.goal.c_str(),
                row.goal.empty() || !row.measured ? "-"
                : row.holds                       ? "yes"
                                                  : "NO");
  }
}

// ---- A process seen from outside ----

// A field of /proc/<pid>/status, in its own unit (kB for memory).
long statusField(pid_t pid, const std::string& key) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(in, line)) {
    if (line.rfind(key + ":", 0) == 0) return std::stol(line.substr(key.size() + 1));
  }
  return -1;
}

long wakeUps(pid_t pid) {
  return statusField(pid, "voluntary_ctxt_switches") +
         statusField(pid, "nonvoluntary_ctxt_switches");
}

// Time on a processor of all the process's threads, in nanoseconds.
double cpuNanoseconds(pid_t pid) {
  const std::string tasks = "/proc/" + std::to_string(pid) + "/task";
  double total = 0;
  DIR* dir = opendir(tasks.c_str());
  if (!dir) return 0;
  while (const dirent* entry = readdir(dir)) {
    if (entry->d_name[0] == '.') continue;
    std::ifstream in(tasks + "/" + entry->d_name + "/schedstat");
    double ns = 0;
    if (in >> ns) total += ns;
  }
  closedir(dir);
  return total;
}

// Runs work in a child process; the child's peak resident memory in kB.
long peakKbOf(const std::function<void()>& work) {
  std::fflush(nullptr);
  const pid_t child = fork();
  if (child == 0) {
    work();
    _exit(0);
  }
  int status = 0;
  rusage usage{};
  wait4(child, &status, 0, &usage);
  return usage.ru_maxrss;
}

double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

// Takes every byte and keeps only their count.
class CountingPrinter : public PrinterDevice {
 public:
  void write(std::string_view bytes) override { count += bytes.size(); }
  size_t count = 0;
};

// ---- Waiting ----

bool atDialogQuestion(Session& s) {
  s.send("b");
  return s.waitForText(12, 21, "      What is the starting date      ");
}

bool atScreenBlank(Session& s) {
  s.send("s");
  return s.waitUntil([&] { return s.text(8, 26, 28) == std::string(28, ' '); });
}

void waiting() {
  struct Place {
    const char* name;
    std::function<bool(Session&)> reach;
  };
  const Place places[] = {{"at the menu", [](Session&) { return true; }},
                          {"in a dialog question", atDialogQuestion},
                          {"at the screen blank", atScreenBlank}};
  std::vector<std::unique_ptr<Session>> sessions;
  for (const Place& place : places) {
    auto s = std::make_unique<Session>(menuStart());
    if (!s->waitUntil([&] { return menuComplete(*s); }) || !place.reach(*s)) {
      rows.push_back({std::string("wake-ups a second ") + place.name, "failed", "0", false});
      return;
    }
    sessions.push_back(std::move(s));
  }
  for (auto& s : sessions) s->settle();
  std::vector<long> before;
  for (auto& s : sessions) before.push_back(wakeUps(s->pid()));
  const Clock::time_point start = Clock::now();
  while (Clock::now() - start < std::chrono::seconds(10)) {
    for (auto& s : sessions) s->pump(std::chrono::milliseconds(30));
  }
  const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
  for (size_t i = 0; i < sessions.size(); ++i) {
    const double perSecond = static_cast<double>(wakeUps(sessions[i]->pid()) - before[i]) / seconds;
    rows.push_back({std::string("wake-ups a second waiting ") + places[i].name + " (10 s)",
                    format("%.1f", perSecond), "0", perSecond == 0});
  }
}

// The headless backend, keeping each frame the program waits on.
class FrameRecorder : public HeadlessBackend {
 public:
  void present(const Screen& screen, const CursorState& cursor) override {
    HeadlessBackend::present(screen, cursor);
    if (frames.empty() || !(frames.back() == screen)) frames.push_back(screen);
  }
  std::vector<Screen> frames;
};

// A cell looks different when its glyph or background changes, or its
// foreground unless it is a blank.
bool looksDifferent(const Cell& before, const Cell& after) {
  if (before == after) return false;
  const bool blank = after.ch == ' ' || after.ch == 0 || after.ch == 255;
  return !blank || before.ch != after.ch || (before.attr & 0x70) != (after.attr & 0x70) ||
         before.brightBackground != after.brightBackground;
}

// The cells whose look changes from one logo frame to the next, on
// average over twenty frames drawn headless.
double changedCellsPerLogoFrame() {
  FrameRecorder backend;
  Console console(backend, backend);
  CountingPrinter device;
  PrinterStream printer(device);
  TrvlState state{console, printer, backend};
  int waits = 0;
  backend.onWait([&](const Screen&) {
    if (++waits == 22) backend.typeAhead(" ");
  });
  showLogo(state);
  long changed = 0;
  for (size_t i = 2; i < backend.frames.size(); ++i) {
    for (size_t c = 0; c < backend.frames[i].cells.size(); ++c) {
      changed += looksDifferent(backend.frames[i - 1].cells[c], backend.frames[i].cells[c]);
    }
  }
  return static_cast<double>(changed) / static_cast<double>(backend.frames.size() - 2);
}

void logo() {
  Session s;
  if (!s.waitUntil([&] { return s.output().find("Version 4.4") != std::string::npos; })) {
    rows.push_back({"CPU at the logo", "failed", "under 0.1 %", false});
    return;
  }
  s.pump(std::chrono::milliseconds(500));
  const double cpuBefore = cpuNanoseconds(s.pid());
  const size_t bytesBefore = s.output().size();
  const Clock::time_point start = Clock::now();
  while (Clock::now() - start < std::chrono::seconds(10)) s.pump(std::chrono::milliseconds(50));
  const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
  const double share = (cpuNanoseconds(s.pid()) - cpuBefore) / 1e9 / seconds * 100;
  rows.push_back(
      {"CPU at the logo (10 s)", format("%.3f %% of a core", share), "under 0.1 %", share < 0.1});
  // A frame every 3 clock ticks; a cell whose look changed costs its glyph
  // (3 bytes of UTF-8 for a block) and a share of the moves and colours.
  const double bytesPerFrame =
      static_cast<double>(s.output().size() - bytesBefore) / seconds / (kTicksPerSecond / 3);
  const double cells = changedCellsPerLogoFrame();
  rows.push_back(
      {"bytes to the terminal a frame of the logo",
       format("%.0f", bytesPerFrame) + format(" for %.0f cells whose look changes", cells),
       "only those cells: under 4 bytes each", bytesPerFrame < 4 * cells});
}

void startToMenu() {
  std::vector<double> times;
  for (int run = 0; run < 15; ++run) {
    const Clock::time_point start = Clock::now();
    Session s(menuStart());
    if (!s.waitUntil([&] { return menuComplete(s); })) {
      rows.push_back({"start to complete menu", "failed", "under 5 ms", false});
      return;
    }
    times.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
  }
  const double ms = median(times);
  rows.push_back(
      {"start to complete menu (median of 15)", format("%.2f ms", ms), "under 5 ms", ms < 5});
}

// ---- Computing the chart ----

ChartRequest chartOf(int days, Spacing spacing, ChartOutput output) {
  ChartRequest r;
  r.name = "Ann Lee";
  r.firstDate = {6, 9, 1995};
  r.birthdate = {7, 4, 1776};
  r.dayCount = 79962;
  r.days = days;
  r.spacing = spacing;
  r.output = output;
  return r;
}

void printChart(int days, Spacing spacing) {
  HeadlessBackend backend;
  Console console(backend, backend);
  CountingPrinter device;
  PrinterStream printer(device);
  console.armF10();
  printer.setOperationHook([&console] { console.checkEscape(); });
  composeChartBody(printer, chartOf(days, spacing, ChartOutput::Printer), PrinterSettings{},
                   Date{6, 9, 1995});
}

// The chart on the headless screen; the keys for its pauses are typed
// outside the timing.
struct ScreenChart {
  HeadlessBackend backend;
  Console console{backend, backend};
  CountingPrinter device;
  PrinterStream printer{device};
  TrvlState trvl{console, printer, backend};
  ChartRequest request;
  explicit ScreenChart(int days) : request(chartOf(days, Spacing::Single, ChartOutput::Screen)) {
    console.armF10();
  }
  void typeKeys() { backend.type(std::string(static_cast<size_t>(request.days) / 10 + 2, ' ')); }
  void show() { showChartOnScreen(trvl, request); }
  void drain() {
    while (!backend.scriptEmpty()) console.readKeyNoWait();
  }
};

// Collects the median of each benchmark, in milliseconds.
class MedianReporter : public benchmark::BenchmarkReporter {
 public:
  bool ReportContext(const Context&) override { return true; }
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      if (run.aggregate_name == "median")
        ms[run.run_name.function_name] = run.GetAdjustedRealTime();
    }
  }
  std::map<std::string, double> ms;
};

std::string benchmarkName(const char* what, int days) {
  return std::string(what) + "/" + std::to_string(days);
}

// How much more a day of a longer chart costs than a day of a shorter one,
// from 1,000 to 8,000 days and from 8,000 to 32,767: the median over rounds
// that each time every length in turn, so that other work on the machine
// weighs on the lengths alike. Each length is timed over runs of at least
// 10 ms together; timeRun gives the milliseconds of one run.
std::vector<double> perDayGrowth(const std::function<double(int days)>& timeRun) {
  constexpr int kRounds = 11;
  constexpr double kLeastMs = 10;
  std::vector<int> runsOf;
  for (int days : kLengths) {
    runsOf.push_back(static_cast<int>(kLeastMs / std::max(timeRun(days), 0.01)) + 1);
  }
  std::vector<std::vector<double>> growth(std::size(kLengths) - 1);
  for (int round = 0; round < kRounds; ++round) {
    std::vector<double> perDay;
    for (size_t k = 0; k < std::size(kLengths); ++k) {
      double ms = 0;
      for (int run = 0; run < runsOf[k]; ++run) ms += timeRun(kLengths[k]);
      perDay.push_back(ms / runsOf[k] / kLengths[k]);
    }
    for (size_t k = 1; k < perDay.size(); ++k) growth[k - 1].push_back(perDay[k] / perDay[k - 1]);
  }
  std::vector<double> medians;
  for (const std::vector<double>& g : growth) medians.push_back(median(g));
  return medians;
}

double msOf(const std::function<void()>& work) {
  const Clock::time_point start = Clock::now();
  work();
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

void computing() {
  const std::pair<const char*, Spacing> spacings[] = {{"single", Spacing::Single},
                                                      {"double", Spacing::Double},
                                                      {"lined", Spacing::DoubleWithLines}};
  for (int days : kLengths) {
    for (const auto& [name, spacing] : spacings) {
      benchmark::RegisterBenchmark(benchmarkName(name, days).c_str(), [days, spacing = spacing](
                                                                          benchmark::State& state) {
        for (auto _ : state) printChart(days, spacing);
      })->Unit(benchmark::kMillisecond);
    }
    benchmark::RegisterBenchmark(benchmarkName("screen", days).c_str(),
                                 [days](benchmark::State& state) {
                                   ScreenChart chart(days);
                                   for (auto _ : state) {
                                     state.PauseTiming();
                                     chart.typeKeys();
                                     state.ResumeTiming();
                                     chart.show();
                                     state.PauseTiming();
                                     chart.drain();
                                     state.ResumeTiming();
                                   }
                                 })
        ->Unit(benchmark::kMillisecond);
  }
  MedianReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);

  auto row = [&](const char* what, const char* figure, double goalMs,
                 const std::function<double(int)>& timeRun) {
    std::vector<double> ms;
    for (int days : kLengths) ms.push_back(reporter.ms[benchmarkName(what, days)]);
    // Linear: a day of a longer chart costs no more than half again a day of
    // a shorter one.
    const std::vector<double> growth = perDayGrowth(timeRun);
    const bool linear =
        std::all_of(growth.begin(), growth.end(), [](double g) { return g <= 1.5; });
    rows.push_back({std::string(figure) + ", 1,000 / 8,000 / 32,767 days, compute only",
                    atLengths(ms, "%.2f", "ms") + " (a day costs " +
                        atLengths(growth, "%.2f", "times the day of the shorter chart)"),
                    format("under %.0f ms at 32,767 days, linear", goalMs),
                    ms.back() < goalMs && linear});
  };
  for (const auto& [name, spacing] : spacings) {
    const std::string figure =
        std::string("printed chart, ") + (spacing == Spacing::Single   ? "single spacing"
                                          : spacing == Spacing::Double ? "double spacing"
                                                                       : "double with lines");
    row(name, figure.c_str(), 10,
        [spacing = spacing](int days) { return msOf([&] { printChart(days, spacing); }); });
  }
  row("screen", "the chart on the screen", 15, [](int days) {
    ScreenChart chart(days);
    chart.typeKeys();
    const double ms = msOf([&] { chart.show(); });
    chart.drain();
    return ms;
  });

  std::vector<double> peaks;
  for (int days : {kLengths[0], kLongest}) {
    peaks.push_back(static_cast<double>(peakKbOf([days] {
                      printChart(days, Spacing::DoubleWithLines);
                      ScreenChart chart(days);
                      chart.typeKeys();
                      chart.show();
                    })) /
                    1024);
  }
  rows.push_back({"peak memory of the compute, 1,000 / 32,767 days", atLengths(peaks, "%.2f", "MB"),
                  "no growth", peaks[1] - peaks[0] < 0.1});
}

// ---- The printed chart end to end ----

struct Printout {
  double ms = 0;
  double peakMb = 0;
  std::string job;  // what LPT1.PRN received
  bool ok = false;
};

// Ann Lee's chart of that many days printed from the menu in the real trvl.
Printout printFromTheMenu(int days, Spacing spacing) {
  Printout p;
  Session::Options options = menuStart();
  options.files["TYPESTYL.DAT"] = "9" + std::string(127, ' ');
  options.files["PRNTPORT.DAT"] = "8" + std::string(127, ' ');
  Session s(options);
  const auto step = [&](const std::string& keys, int row, int column, const char* text) {
    s.send(keys);
    return s.waitForText(row, column, text);
  };
  if (!s.waitUntil([&] { return menuComplete(s); }) ||
      !step("b", 12, 21, "      What is the starting date      ") ||
      !step("06091995", 12, 21, "      Who is this biorhythm for?      ") ||
      !step("Ann Lee\r", 12, 21, "        What is the birthdate         ") ||
      !step("07041776", 14, 29, "want the chart to be? ") ||
      !step(std::to_string(days) + "\r", 12, 21, "Do you want to print cover sheet (Y/n)?") ||
      !step("n", 12, 21, "    Print to (S)creen or (P)rinter?    ") ||
      !step("p", 12, 21, "     Press <ENTER> to SINGLE space       ") ||
      !step(spacing == Spacing::Single ? "\r" : "l", 18, 20,
            " Press ANY KEY to Print or <ESC> to abort ")) {
    return p;
  }
  s.settle();
  const Clock::time_point start = Clock::now();
  s.send(" ");
  if (!s.waitUntil([&] { return menuComplete(s); })) return p;
  p.ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
  p.peakMb = static_cast<double>(statusField(s.pid(), "VmHWM")) / 1024;
  p.job = s.file("LPT1.PRN");
  p.ok = !p.job.empty();
  return p;
}

// The peak memory of drawing and saving the job's PDF document alone.
double documentPeakMb(const std::string& job) {
  return static_cast<double>(peakKbOf([&job] {
           size_t size = 0;
           PdfPrintout printout(Paper::A4, findFallbackFonts(),
                                [&size](std::string_view bytes) { size += bytes.size(); });
           for (size_t at = 0; at < job.size(); at += 65536) {
             printout.feed(std::string_view(job).substr(at, 65536));
           }
           printout.finish();
         })) /
         1024;
}

void printing() {
  struct Spacings {
    const char* name;
    Spacing spacing;
    double goalMs;
    double goalMb;
  };
  const Spacings cases[] = {{"single", Spacing::Single, 150, 16},
                            {"lined", Spacing::DoubleWithLines, 250, 24}};
  for (const Spacings& c : cases) {
    std::vector<double> times;
    std::vector<Printout> printouts;
    for (int days : kLengths) {
      Printout p = printFromTheMenu(days, c.spacing);
      if (!p.ok) {
        rows.push_back({std::string("printed chart, ") + c.name, "failed", "", false});
        return;
      }
      printouts.push_back(std::move(p));
    }
    times.push_back(printouts.back().ms);
    for (int run = 0; run < 2; ++run) times.push_back(printFromTheMenu(kLongest, c.spacing).ms);
    const double ms = median(times);
    rows.push_back({std::string("printed chart of 32,767 days end to end, ") + c.name +
                        " (key to menu, PDF file and LPT1.PRN, median of 3)",
                    format("%.0f ms", ms), format("under %.0f ms", c.goalMs), ms < c.goalMs});

    std::vector<double> peaks;
    for (const Printout& p : printouts) peaks.push_back(p.peakMb);
    rows.push_back(
        {std::string("peak memory of that printout, ") + c.name + ", 1,000 / 8,000 / 32,767 days",
         atLengths(peaks, "%.1f", "MB"), format("under %.0f MB at 32,767 days", c.goalMb),
         peaks.back() < c.goalMb});
    // Growth per 1,000 days, of the printout and of its PDF document alone.
    const double span = (kLongest - kLengths[0]) / 1000.0;
    const double growth = (peaks.back() - peaks.front()) * 1024 / span;
    const double documentGrowth =
        (documentPeakMb(printouts.back().job) - documentPeakMb(printouts.front().job)) * 1024 /
        span;
    rows.push_back({std::string("growth of that printout's memory, ") + c.name,
                    format("%.0f kB per 1,000 days", growth),
                    format("the PDF document's alone: %.0f kB per 1,000 days", documentGrowth),
                    growth <= documentGrowth * 1.1 + 16});
  }
}

// ---- The command line as a whole process ----

// A program run from its start to its exit, started directly (no shell),
// with its standard output written to a file.
struct ProcessRun {
  double ms = 0;
  long peakKb = 0;  // ru_maxrss of the child
  bool ok = false;
};

struct Program {
  std::vector<std::string> args;      // args[0]: a path, or a name looked up in PATH
  std::string out;                    // the file standard output is written to
  std::string err = {};               // and standard error, unless empty
  std::vector<std::string> env = {};  // added to the environment
};

ProcessRun run(const Program& program) {
  std::vector<std::string> args = program.args;
  std::vector<char*> argv;
  for (std::string& arg : args) argv.push_back(arg.data());
  argv.push_back(nullptr);
  std::vector<std::string> environment(program.env);
  for (char** variable = environ; *variable; ++variable) environment.emplace_back(*variable);
  std::vector<char*> envp;
  for (std::string& variable : environment) envp.push_back(variable.data());
  envp.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, program.out.c_str(),
                                   O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (!program.err.empty()) {
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, program.err.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0644);
  }
  ProcessRun result;
  const Clock::time_point start = Clock::now();
  pid_t pid = -1;
  const int error = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  if (error != 0) return result;
  int status = 0;
  rusage usage{};
  pid_t waited = -1;
  while ((waited = wait4(pid, &status, 0, &usage)) < 0 && errno == EINTR) {
  }
  result.ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
  result.peakKb = usage.ru_maxrss;
  result.ok = waited == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
  return result;
}

// Two programs run in turn, A B A B: the median of the ratios of each pair
// and the median time of each; not ok when a run fails.
struct Comparison {
  double ratio = 0;
  double aMs = 0;
  double bMs = 0;
  bool ok = false;
};

Comparison compare(const Program& a, const Program& b, int pairs) {
  std::vector<double> ratios, aMs, bMs;
  // The first pair only warms the caches.
  for (int pair = -1; pair < pairs; ++pair) {
    const ProcessRun ra = run(a);
    const ProcessRun rb = run(b);
    if (!ra.ok || !rb.ok) return {};
    if (pair < 0) continue;
    ratios.push_back(ra.ms / rb.ms);
    aMs.push_back(ra.ms);
    bMs.push_back(rb.ms);
  }
  return {median(ratios), median(aMs), median(bMs), true};
}

// The peak memory of the program's own process in MB, by way of
// bench/peak_memory.cpp (a child's ru_maxrss counts its starter's pages
// too); the median of three runs, nothing when one fails.
std::optional<double> peakMb(const Program& program) {
  Program measured = program;
  measured.args.insert(measured.args.begin(), TRIVELO_PEAK_MEMORY);
  measured.err = "peak.txt";
  std::vector<double> peaks;
  for (int k = 0; k < 3; ++k) {
    if (!run(measured).ok) return std::nullopt;
    std::ifstream in(measured.err);
    double kb = 0;
    if (!(in >> kb)) return std::nullopt;
    peaks.push_back(kb / 1024);
  }
  return median(peaks);
}

constexpr int kChartLengths[] = {1, 1000, kLongest};

// Pairs of runs for a chart of that many days: more for the shorter and
// noisier ones.
int pairsFor(int days) { return days == 1 ? 101 : days <= 1000 ? 41 : 21; }

// Ann Lee's chart from 1995-06-09 in the format, written to the file.
Program chartProgram(int days, const std::string& format, const std::string& out) {
  return {{e2e::programPath("trvl").string(), "chart", "Ann Lee", "1776-07-04", "--from",
           "1995-06-09", "--days", std::to_string(days), "-f", format},
          out};
}

// A format measured against cat of its own bytes or, for a compressed
// one, where cat of a small file measures nothing, against the text chart
// of the same request.
struct FormatGoal {
  const char* format;
  bool againstText;
  double most;    // the ratio at 32,767 days
  double peakMb;  // peak memory under this at 32,767 days
};
constexpr FormatGoal kFormatGoals[] = {{"text", false, 2, 8}, {"csv", false, 2.5, 8},
                                       {"json", false, 3, 8}, {"ics", false, 5, 8},
                                       {"svg", false, 8, 8},  {"png", true, 5, 24}};

void formatsAsProcesses() {
  for (const FormatGoal& goal : kFormatGoals) {
    const std::string against = goal.againstText ? "the text chart" : "cat of its bytes";
    const std::string figure = std::string("trvl chart -f ") + goal.format + " against " + against +
                               ", 1 / 1,000 / 32,767 days (median ratio, A B A B)";
    const std::string goalText = format("at most %.1f times at 32,767 days", goal.most);
    std::vector<double> ratios;
    std::vector<double> peaks;
    double longestMs = 0;
    for (int days : kChartLengths) {
      const std::string bytes = std::string("bytes.") + goal.format;
      const Program trvl = chartProgram(days, goal.format, "trvl.out");
      const Program other = goal.againstText ? chartProgram(days, "text", "text.out")
                                             : Program{{"cat", bytes}, "cat.out"};
      const Comparison c = run(chartProgram(days, goal.format, bytes)).ok
                               ? compare(trvl, other, pairsFor(days))
                               : Comparison{};
      const std::optional<double> peak = days > 1 ? peakMb(trvl) : 0.0;
      if (!c.ok || !peak) break;
      ratios.push_back(c.ratio);
      if (days > 1) peaks.push_back(*peak);
      longestMs = c.aMs;
    }
    if (ratios.size() < std::size(kChartLengths)) {
      rows.push_back({figure, "failed", goalText, false});
      continue;
    }
    rows.push_back({figure, atLengths(ratios, "%.2f", "times") + format(" (%.1f ms)", longestMs),
                    goalText, ratios.back() <= goal.most});
    rows.push_back(
        {std::string("peak memory of trvl chart -f ") + goal.format + ", 1,000 / 32,767 days",
         atLengths(peaks, "%.1f", "MB"), format("under %.0f MB at 32,767 days", goal.peakMb),
         peaks.back() < goal.peakMb});
  }
}

// The short text charts against the plain C chart command, built from its
// own sources when the build was given them (TRIVELO_C_CHART_DIR).
void againstTheCCommand() {
#ifdef TRIVELO_C_CHART
  const char* command = TRIVELO_C_CHART;
#else
  const char* command = nullptr;
#endif
  for (int days : {1, 30}) {
    const std::string figure =
        std::to_string(days) + "-day text chart against the plain C chart command";
    if (command == nullptr) {
      rows.push_back({figure, "not measured: built without TRIVELO_C_CHART_DIR",
                      "at most 1.0 times", false, false});
      continue;
    }
    constexpr int kPairs = 301;
    const Comparison c = compare(
        chartProgram(days, "text", "trvl.out"),
        {{command, "-a", "1776-07-04", "1995-06-09", std::to_string(days)}, "c.out"}, kPairs);
    if (!c.ok) {
      rows.push_back({figure, "failed", "at most 1.0 times", false});
      continue;
    }
    rows.push_back({figure + format(" (median ratio of %.0f pairs, A B A B)", kPairs),
                    format("%.2f times", c.ratio) + format(" (%.2f ms", c.aMs) +
                        format(" against %.2f ms)", c.bMs),
                    "at most 1.0 times", c.ratio <= 1.0});
  }
}

// One run of trvl with the arguments, from the start of the process to its
// exit, standard output to /dev/null; nothing when it fails.
std::optional<double> commandMs(std::vector<std::string> args) {
  args.insert(args.begin(), e2e::programPath("trvl").string());
  const ProcessRun r = run({args, "/dev/null"});
  if (!r.ok) return std::nullopt;
  return r.ms;
}

// One run of trvl chart for the longest chart in the format.
std::optional<double> chartCommandMs(const std::string& format) {
  return commandMs(
      {"chart", "Ann Lee", "1776-07-04", "--from", "1995-06-09", "--days", "32767", "-f", format});
}

void longestChartTimes() {
  for (const auto& [name, goalMs] :
       {std::pair<std::string, double>{"text", 25}, {"csv", 0}, {"json", 0}}) {
    const std::string figure = "trvl chart, 32,767 days, -f " + name + ", whole process";
    std::vector<double> times;
    for (int run = 0; run < 15; ++run) {
      const std::optional<double> ms = chartCommandMs(name);
      if (!ms) break;
      times.push_back(*ms);
    }
    if (times.size() < 15) {
      rows.push_back({figure, "failed", goalMs > 0 ? format("under %.0f ms", goalMs) : "", false});
      continue;
    }
    const double ms = median(times);
    rows.push_back({figure + " (median of 15)", format("%.1f ms", ms),
                    goalMs > 0 ? format("under %.0f ms", goalMs) : "", ms < goalMs});
  }
}

// The median time of each command over runs of them all in turn (A B A B),
// so that a change in the machine's load falls on all alike; nothing when
// a run fails.
std::optional<std::vector<double>> alternatingMedians(
    const std::vector<std::vector<std::string>>& commands, int runs) {
  std::vector<std::vector<double>> times(commands.size());
  for (int run = 0; run < runs; ++run) {
    for (size_t c = 0; c < commands.size(); ++c) {
      const std::optional<double> ms = commandMs(commands[c]);
      if (!ms) return std::nullopt;
      times[c].push_back(*ms);
    }
  }
  std::vector<double> medians;
  for (const std::vector<double>& t : times) medians.push_back(median(t));
  return medians;
}

// trvl next over its default year, and compat day by day over the longest
// span, each against the chart command that walks the same days.
void questions() {
  struct Case {
    const char* figure;
    std::vector<std::string> command;
    std::vector<std::string> against;
    double goal;  // at most this many times the time of against
  };
  const std::vector<std::string> person = {"Ann Lee", "1776-07-04"};
  const auto with = [](std::vector<std::string> a, const std::vector<std::string>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
  };
  const Case cases[] = {
      {"trvl next, 366 days, against a 1-day text chart",
       with(with({"next"}, person), {"--from", "1995-06-09", "--count", "366"}),
       with(with({"chart"}, person), {"--from", "1995-06-09", "--days", "1"}), 1.5},
      {"trvl compat --days 32,767 -f csv, against trvl chart 32,767 days -f csv",
       with(with(with({"compat"}, person), {"Bob Day", "1968-07-04"}),
            {"--date", "1995-06-09", "--days", "32767", "-f", "csv"}),
       with(with({"chart"}, person), {"--from", "1995-06-09", "--days", "32767", "-f", "csv"}),
       1.5},
  };
  for (const Case& c : cases) {
    const std::string goal = format("at most %.1f times", c.goal);
    const std::optional<std::vector<double>> ms = alternatingMedians({c.command, c.against}, 15);
    if (!ms) {
      rows.push_back({c.figure, "failed", goal, false});
      continue;
    }
    const double ratio = (*ms)[0] / (*ms)[1];
    rows.push_back({std::string(c.figure) + " (medians of 15 alternating runs)",
                    format("%.2f times", ratio) + format(" (%.1f ms", (*ms)[0]) +
                        format(" against %.1f ms)", (*ms)[1]),
                    goal, ratio <= c.goal});
  }
}

// In a directory without data files.
void commandLine() {
  const std::filesystem::path here = std::filesystem::current_path();
  const std::filesystem::path directory =
      std::filesystem::temp_directory_path() / ("trivelo-figures-" + std::to_string(getpid()));
  std::filesystem::create_directories(directory);
  std::filesystem::current_path(directory);
  againstTheCCommand();
  formatsAsProcesses();
  longestChartTimes();
  questions();
  std::filesystem::current_path(here);
  std::filesystem::remove_all(directory);
}

// ---- The PDF of the command line ----

std::vector<std::string> chartArguments(int days, const std::string& spacing,
                                        const std::string& format) {
  return {
      "chart",     "Ann Lee", "1776-07-04", "--from", "1995-06-09", "--days", std::to_string(days),
      "--spacing", spacing,   "-f",         format};
}

// The median over alternating runs (a, b, a, b ...) of a's time over b's,
// and a's peak memory; nothing when a run fails.
struct Ratio {
  double ratio = 0;
  double peakMb = 0;
};
std::optional<Ratio> alternatingRatio(const std::vector<std::string>& a,
                                      const std::vector<std::string>& b, int rounds) {
  const auto trvl = [](std::vector<std::string> arguments) {
    arguments.insert(arguments.begin(), e2e::programPath("trvl").string());
    return Program{arguments, "/dev/null"};
  };
  const Comparison c = compare(trvl(a), trvl(b), rounds);
  const std::optional<double> peak = peakMb(trvl(a));
  if (!c.ok || !peak) return std::nullopt;
  return Ratio{c.ratio, *peak};
}

// The shared objects the dynamic loader loaded for the run, by name, as
// LD_DEBUG=libs tells them.
std::vector<std::string> loadedObjects(const std::vector<std::string>& arguments,
                                       const std::filesystem::path& directory) {
  const std::filesystem::path told = directory / "loader";
  std::vector<std::string> args = arguments;
  args.insert(args.begin(), e2e::programPath("trvl").string());
  if (!run({args, "/dev/null", "", {"LD_DEBUG=libs", "LD_DEBUG_OUTPUT=" + told.string()}}).ok) {
    return {};
  }
  std::vector<std::string> objects;
  for (const auto& entry : std::filesystem::directory_iterator(directory)) {
    if (entry.path().filename().string().rfind("loader", 0) != 0) continue;
    std::ifstream in(entry.path());
    std::string line;
    while (std::getline(in, line)) {
      const size_t file = line.find("file=");
      if (file == std::string::npos) continue;
      const std::string name = line.substr(file + 5, line.find(' ', file) - file - 5);
      if (std::find(objects.begin(), objects.end(), name) == objects.end()) objects.push_back(name);
    }
    std::filesystem::remove(entry.path());
  }
  return objects;
}

// trvl chart -f pdf as a whole process, against the text chart of the same
// request, in a directory without data files.
void pdfCommand() {
  const std::filesystem::path here = std::filesystem::current_path();
  const std::filesystem::path directory =
      std::filesystem::temp_directory_path() / ("trivelo-pdf-figures-" + std::to_string(getpid()));
  std::filesystem::create_directories(directory);
  std::filesystem::current_path(directory);

  const std::vector<std::string> objects =
      loadedObjects(chartArguments(1, "single", "pdf"), directory);
  const bool cups = std::any_of(objects.begin(), objects.end(), [](const std::string& name) {
    return name.find("libcups") != std::string::npos;
  });
  rows.push_back({"trvl chart -f pdf, the shared objects it loads (LD_DEBUG=libs)",
                  objects.empty() ? "failed"
                                  : format("%.0f", static_cast<double>(objects.size())) +
                                        (cups ? ", libcups among them" : ", no libcups"),
                  "no libcups", !objects.empty() && !cups});

  const std::optional<Ratio> short1 =
      alternatingRatio(chartArguments(1, "single", "pdf"), chartArguments(1, "single", "text"), 41);
  rows.push_back(
      {"trvl chart, 1 day, -f pdf against -f text, whole process (median of 41 "
       "alternating pairs)",
       short1 ? format("%.2f times", short1->ratio) : "failed", "at most 1.5 times",
       short1 && short1->ratio <= 1.5});

  struct Spacings {
    const char* name;
    double goalMb;
  };
  for (const Spacings& c : {Spacings{"single", 16}, Spacings{"lines", 24}}) {
    const std::optional<Ratio> longest = alternatingRatio(
        chartArguments(kLongest, c.name, "pdf"), chartArguments(kLongest, c.name, "text"), 15);
    rows.push_back({std::string("trvl chart, 32,767 days, --spacing ") + c.name +
                        ", -f pdf against -f text, whole process (median of 15 alternating pairs)",
                    longest ? format("%.2f times", longest->ratio) : "failed", "at most 3 times",
                    longest && longest->ratio <= 3});
    rows.push_back({std::string("peak memory of that -f pdf, ") + c.name,
                    longest ? format("%.1f MB", longest->peakMb) : "failed",
                    format("under %.0f MB", c.goalMb), longest && longest->peakMb < c.goalMb});
  }
  std::filesystem::current_path(here);
  std::filesystem::remove_all(directory);
}

// trvl serve's figures, measured by bench/serve_figures.mjs in headless
// chromium and with wrk: one row a line, FIGURE<tab>VALUE<tab>GOAL<tab>HOLDS.
void serving() {
  const std::string command = std::string("node ") + TRIVELO_SERVE_FIGURES + " " +
                              e2e::programPath("trvl").string() + " 2>/dev/null";
  std::FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return;
  char line[1024];
  int got = 0;
  while (std::fgets(line, sizeof line, pipe) != nullptr) {
    std::string text(line);
    while (!text.empty() && text.back() == '\n') text.pop_back();
    std::vector<std::string> fields;
    for (size_t at = 0;;) {
      const size_t tab = text.find('\t', at);
      fields.push_back(text.substr(at, tab == std::string::npos ? tab : tab - at));
      if (tab == std::string::npos) break;
      at = tab + 1;
    }
    if (fields.size() != 4) continue;
    rows.push_back({fields[0], fields[1], fields[2] == "-" ? "" : fields[2], fields[3] == "yes"});
    ++got;
  }
  if (pclose(pipe) != 0 || got == 0) {
    rows.push_back(
        {"trvl serve (bench/serve_figures.mjs: node and chromium)", "failed", "runs", false});
  }
}

}  // namespace

// `figures [SECTION...]` takes the figures of the sections named (compute,
// waiting, logo, start, printing, command-line, pdf, serve), all of them
// without a name.
int main(int argc, char** argv) {
  char repetitions[] = "--benchmark_repetitions=5";
  char aggregates[] = "--benchmark_report_aggregates_only=true";
  std::vector<char*> args(argv, argv + argc);
  args.push_back(repetitions);
  args.push_back(aggregates);
  int count = static_cast<int>(args.size());
  benchmark::Initialize(&count, args.data());
  const std::vector<std::string> named(args.begin() + 1, args.begin() + count);
  const std::pair<const char*, void (*)()> sections[] = {
      {"compute", computing}, {"waiting", waiting},   {"logo", logo},
      {"start", startToMenu}, {"printing", printing}, {"command-line", commandLine},
      {"pdf", pdfCommand},    {"serve", serving}};
  for (const auto& [name, take] : sections) {
    if (named.empty() || std::find(named.begin(), named.end(), name) != named.end()) take();
  }
  printTable();
  return 0;
}
