// Start-up figures of trvl on a real pseudo-terminal, driven through the
// end-to-end harness. Printed as "name value unit" lines:
// - menu_ms: from the start of trvl (FORECAST.DAT flag "S", so no logo) to
//   the complete main menu on the screen; median and best of several runs;
// - idle_cpu_percent: CPU time trvl uses while it waits 5 s at the menu, as
//   a share of one core (the aim is under 1);
// - menu_bytes: bytes sent to the terminal from the start to the complete
//   menu (setting up the terminal included);
// - partial_a_bytes: bytes for drawing partial form A of the menu again:
//   "B" opens the request dialog over the menu, Escape abandons it and the
//   menu's partial form A is drawn over the dialog; counted are the bytes
//   after the Escape.
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/e2e/harness.h"

namespace {

using trv::e2e::kMenuTitle;
using trv::e2e::menuComplete;
using trv::e2e::menuStart;
using trv::e2e::Session;
using Clock = std::chrono::steady_clock;

constexpr int kMenuRuns = 9;

// User and system CPU time of a process in seconds.
double cpuSeconds(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
  std::string stat((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const size_t close = stat.rfind(')');
  if (close == std::string::npos) return -1;
  std::istringstream fields(stat.substr(close + 2));
  std::string field;
  long ticks = 0;
  for (int index = 3; fields >> field; ++index) {
    if (index == 14 || index == 15) ticks += std::stol(field);
    if (index == 15) break;
  }
  return static_cast<double>(ticks) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

bool timeToMenu(std::vector<double>& times, size_t& bytes) {
  const Clock::time_point start = Clock::now();
  Session s(menuStart());
  if (!s.waitUntil([&] { return menuComplete(s); })) return false;
  times.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
  bytes = s.output().size();
  return true;
}

void idleCpu() {
  Session s(menuStart());
  if (!s.waitUntil([&] { return menuComplete(s); })) {
    std::printf("idle_cpu_percent failed (no menu)\n");
    return;
  }
  s.settle();
  const double before = cpuSeconds(s.pid());
  const Clock::time_point start = Clock::now();
  while (Clock::now() - start < std::chrono::seconds(5)) s.pump(std::chrono::milliseconds(100));
  const double used = cpuSeconds(s.pid()) - before;
  const double wall = std::chrono::duration<double>(Clock::now() - start).count();
  std::printf("idle_cpu_percent %.3f %%\n", 100.0 * used / wall);
}

void partialRedraw() {
  Session s(menuStart());
  if (!s.waitUntil([&] { return menuComplete(s); })) {
    std::printf("partial_a_bytes failed (no menu)\n");
    return;
  }
  s.send("B");
  if (!s.waitUntil([&] { return s.text(8, 26, 28) != kMenuTitle; })) {
    std::printf("partial_a_bytes failed (no dialog)\n");
    return;
  }
  s.settle();
  const size_t before = s.output().size();
  s.send("\x1b");
  s.waitUntil([&] { return menuComplete(s); });
  s.settle();
  std::printf("partial_a_bytes %zu bytes\n", s.output().size() - before);
}

}  // namespace

int main() {
  std::vector<double> times;
  size_t bytes = 0;
  for (int run = 0; run < kMenuRuns; ++run) {
    if (!timeToMenu(times, bytes)) {
      std::printf("menu_ms failed (no menu)\n");
      return 1;
    }
  }
  std::sort(times.begin(), times.end());
  std::printf("menu_ms_median %.2f ms\n", times[times.size() / 2]);
  std::printf("menu_ms_best %.2f ms\n", times.front());
  std::printf("menu_bytes %zu bytes\n", bytes);
  idleCpu();
  partialRedraw();
  return 0;
}
