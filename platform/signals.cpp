// The signal handlers and their globals.
#include "platform/signals.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <iterator>

namespace trv {

namespace {

// The terminal the terminating handler restores, the mode it sets and the
// bytes it writes; -1 while no handler is installed.
int gSignalFd = -1;
termios gSignalMode;
char gLeaveBytes[256];
size_t gLeaveLength = 0;
// A resize is noted here and written into the pipe, whose read end wakes
// the poll() of the terminal backend.
int gResizePipe[2] = {-1, -1};
volatile sig_atomic_t gResized = 0;

constexpr int kTerminatingSignals[] = {SIGINT, SIGTERM, SIGHUP};
struct sigaction gPreviousActions[std::size(kTerminatingSignals)];
struct sigaction gPreviousResizeAction;

void onTerminatingSignal(int signalNumber) {
  if (gSignalFd >= 0) {
    if (write(gSignalFd, gLeaveBytes, gLeaveLength) < 0) {
      // Nothing more can be done for a terminal that takes no bytes.
    }
    tcsetattr(gSignalFd, TCSANOW, &gSignalMode);
  }
  signal(signalNumber, SIG_DFL);
  raise(signalNumber);
}

void onResize(int) {
  const int saved = errno;
  gResized = 1;
  if (gResizePipe[1] >= 0 && write(gResizePipe[1], "w", 1) < 0) {
    // The pipe is full: a wake-up is already waiting.
  }
  errno = saved;
}

void drainResizePipe() {
  char buffer[64];
  while (gResizePipe[0] >= 0 && read(gResizePipe[0], buffer, sizeof buffer) > 0) {
  }
}

}  // namespace

void installSignalHandlers(int fd, const termios& mode, std::string_view leave) {
  gLeaveLength = std::min(leave.size(), sizeof gLeaveBytes);
  std::memcpy(gLeaveBytes, leave.data(), gLeaveLength);
  gSignalMode = mode;
  gSignalFd = fd;

  struct sigaction action {};
  sigemptyset(&action.sa_mask);
  action.sa_handler = onTerminatingSignal;
  for (size_t i = 0; i < std::size(kTerminatingSignals); ++i) {
    sigaction(kTerminatingSignals[i], &action, &gPreviousActions[i]);
  }
  if (gResizePipe[0] < 0 && pipe2(gResizePipe, O_CLOEXEC | O_NONBLOCK) != 0) {
    gResizePipe[0] = gResizePipe[1] = -1;
  }
  action.sa_handler = onResize;
  action.sa_flags = SA_RESTART;
  sigaction(SIGWINCH, &action, &gPreviousResizeAction);
}

void removeSignalHandlers() {
  for (size_t i = 0; i < std::size(kTerminatingSignals); ++i) {
    sigaction(kTerminatingSignals[i], &gPreviousActions[i], nullptr);
  }
  sigaction(SIGWINCH, &gPreviousResizeAction, nullptr);
  gSignalFd = -1;
}

std::string_view signalLeaveBytes() { return {gLeaveBytes, gLeaveLength}; }

bool takeResize() {
  if (!gResized) return false;
  gResized = 0;
  drainResizePipe();
  return true;
}

bool resizePending() { return gResized != 0; }

void noteResize() { gResized = 1; }

int resizeWakeFd() { return gResizePipe[0]; }

}  // namespace trv
