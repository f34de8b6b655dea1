// Hand-off figures of the daily forecast on a real pseudo-terminal, driven
// through the end-to-end harness. Printed as "name value unit" lines:
// - round_trip_ms: from the key that ends the forecast in trvlmod2 to trvl's
//   main menu complete on the screen; median and best of several runs;
// - please_wait_ms: the paced opening of the "Please Wait" window, which the
//   round trip contains (the sweep's 101,500 timer counts and three fills of
//   21,216), taken from the fake clock of the headless backend;
// - round_trip_less_window_ms: the two figures' difference (median);
// - forecast_bytes and return_bytes: what the terminal received from the
//   output choice "S" to the advice text, and from the closing key to the
//   menu;
// - handoff_bytes_to_trvlmod2 and handoff_bytes_to_trvl: those bytes less
//   what the renderer needs for the frames the programs draw (replayed
//   headless), that is what the two hand-offs themselves sent (the aim: 0).
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "forecast/trvlmod2.h"
#include "main/trvl.h"
#include "terminal/ansi_renderer.h"
#include "tests/doubles/headless.h"
#include "tests/e2e/harness.h"
#include "widgets/window.h"

namespace {

using trv::e2e::menuComplete;
using trv::e2e::menuStart;
using trv::e2e::requestForecast;
using trv::e2e::Session;
using Clock = std::chrono::steady_clock;

constexpr const char* kFirstLine =
    "          USE THIS TIME TO STUDY, PLAN AND MEDITATE.  MENTAL POWERS";
constexpr int kRuns = 7;

// The forecast request up to its output question, with the window settled.
bool toOutputQuestion(Session& s) {
  if (!requestForecast(s)) return false;
  s.settle();
  return true;
}

struct Run {
  double roundTripMs = 0;
  size_t forecastBytes = 0;
  size_t returnBytes = 0;
};

std::optional<Run> runOnce() {
  Session s(menuStart());
  if (!toOutputQuestion(s)) return std::nullopt;
  Run run;
  size_t before = s.output().size();
  s.send("s");
  if (!s.waitForText(7, 1, kFirstLine)) return std::nullopt;
  s.settle();
  run.forecastBytes = s.output().size() - before;

  before = s.output().size();
  const Clock::time_point start = Clock::now();
  s.send(" ");
  if (!s.waitUntil([&] { return menuComplete(s); })) return std::nullopt;
  run.roundTripMs = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
  s.settle();
  run.returnBytes = s.output().size() - before;
  return run;
}

// Every distinct frame a headless program shows.
class FrameRecorder : public trv::HeadlessBackend {
 public:
  struct Frame {
    trv::Screen screen;
    trv::CursorState cursor;
  };
  std::vector<Frame> frames;

  void present(const trv::Screen& screen, const trv::CursorState& cursor) override {
    HeadlessBackend::present(screen, cursor);
    if (frames.empty() || !(frames.back().screen == screen && frames.back().cursor == cursor)) {
      frames.push_back({screen, cursor});
    }
  }
};

size_t renderedBytes(const std::vector<FrameRecorder::Frame>& frames) {
  // The harness's terminal: xterm-256color in a UTF-8 locale, 80x25.
  const trv::TerminalProfile profile = trv::makeProfile(
      trv::readTerminfo("xterm-256color", -1), trv::charsetNamed("UTF-8"), trv::ColourChoice{});
  size_t bytes = 0;
  for (size_t i = 1; i < frames.size(); ++i) {
    bytes += trv::renderFrame(frames[i - 1].screen, frames[i - 1].cursor, frames[i].screen,
                              frames[i].cursor, profile, trv::Placement{}, false)
                 .size();
  }
  return bytes;
}

struct Replay {
  size_t forecastBytes = 0;
  size_t returnBytes = 0;
  double pleaseWaitMs = 0;
};

// The same forecast headless, from trvl's menu on, in a directory of its
// own: the frames drawn from the output question to the text, and from the
// text to the menu.
std::optional<Replay> replay() {
  std::string pattern = (std::filesystem::temp_directory_path() / "trivelo-bench-XXXXXX").string();
  if (!mkdtemp(pattern.data())) return std::nullopt;
  const std::filesystem::path previous = std::filesystem::current_path();
  std::filesystem::current_path(pattern);
  std::optional<Replay> result;
  {
    {
      std::ofstream file("FORECAST.DAT", std::ios::binary);
      file << 'S' << std::string(127, ' ');
    }
    struct Discard : trv::PrinterDevice {
      void write(std::string_view) override {}
    } device;
    trv::PrinterStream printer(device);

    FrameRecorder front;
    front.type("f06091995Jane Smith\r07041776S");
    trv::Console frontConsole(front, front);
    trv::TrvlState state{frontConsole, printer, front};
    std::optional<trv::ProgramStarted> toMod2;
    try {
      trv::runTrvl(state);
    } catch (const trv::ProgramStarted& started) {
      toMod2 = started;
    }

    FrameRecorder mod2;
    mod2.type(" ");
    trv::Console mod2Console(mod2, mod2);
    mod2Console.restore(toMod2 ? toMod2->state : trv::ConsoleState{});
    std::optional<trv::ProgramStarted> toTrvl;
    try {
      trv::runTrvlmod2(mod2Console, printer, mod2);
    } catch (const trv::ProgramStarted& started) {
      toTrvl = started;
    }

    FrameRecorder trvl;
    trv::Console trvlConsole(trvl, trvl);
    trvlConsole.restore(toTrvl ? toTrvl->state : trv::ConsoleState{});
    trv::TrvlState trvlState{trvlConsole, printer, trvl};
    try {
      trv::runTrvl(trvlState);
    } catch (const trv::ScriptExhausted&) {
    }

    if (toMod2 && toTrvl && front.frames.size() >= 2 && !mod2.frames.empty()) {
      Replay r;
      // From the output question as shown when "S" was read, through the
      // header, to the text.
      const std::vector<FrameRecorder::Frame> forward = {front.frames[front.frames.size() - 2],
                                                         front.frames.back(), mod2.frames.front()};
      r.forecastBytes = renderedBytes(forward);
      // From the text through the Please Wait window to the menu.
      std::vector<FrameRecorder::Frame> back = mod2.frames;
      back.insert(back.end(), trvl.frames.begin(), trvl.frames.end());
      r.returnBytes = renderedBytes(back);

      trv::HeadlessBackend clock;
      trv::Console clockConsole(clock, clock);
      trv::showPleaseWait(clockConsole, 14, 25);
      r.pleaseWaitMs = static_cast<double>(clock.clockMicros()) / 1000.0;
      result = r;
    }
  }
  std::filesystem::current_path(previous);
  std::filesystem::remove_all(pattern);
  return result;
}

}  // namespace

int main() {
  std::vector<Run> runs;
  for (int i = 0; i < kRuns; ++i) {
    const std::optional<Run> run = runOnce();
    if (!run) {
      std::printf("round_trip_ms failed (the forecast did not come round)\n");
      return 1;
    }
    runs.push_back(*run);
  }
  std::vector<double> times;
  for (const Run& run : runs) times.push_back(run.roundTripMs);
  std::sort(times.begin(), times.end());
  const double median = times[times.size() / 2];
  std::printf("round_trip_ms %.2f ms (median of %d, best %.2f)\n", median, kRuns, times.front());

  const std::optional<Replay> r = replay();
  if (!r) {
    std::printf("please_wait_ms failed (the headless replay did not come round)\n");
    return 1;
  }
  std::printf("please_wait_ms %.2f ms\n", r->pleaseWaitMs);
  std::printf("round_trip_less_window_ms %.2f ms\n", median - r->pleaseWaitMs);
  const Run& last = runs.back();
  std::printf("forecast_bytes %zu bytes\n", last.forecastBytes);
  std::printf("return_bytes %zu bytes\n", last.returnBytes);
  std::printf(
      "handoff_bytes_to_trvlmod2 %lld bytes\n",
      static_cast<long long>(last.forecastBytes) - static_cast<long long>(r->forecastBytes));
  std::printf("handoff_bytes_to_trvl %lld bytes\n",
              static_cast<long long>(last.returnBytes) - static_cast<long long>(r->returnBytes));
  return 0;
}
