// The signal handlers and their globals. Handlers call only functions that
// are safe in a signal handler (write, tcsetattr, tcgetpgrp, sigaction,
// sigprocmask, sigpending, raise) and keep errno as they found it.
#include "terminal/signals.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <iterator>

namespace trv {

namespace {

// Zero to begin with, so that nothing needs to run before main.
struct Bytes {
  char data[256] = {};
  size_t length = 0;

  void set(std::string_view bytes) {
    length = std::min(bytes.size(), sizeof data);
    std::memcpy(data, bytes.data(), length);
  }
  void writeTo(int fd) const {
    if (write(fd, data, length) < 0) {
      // Nothing more can be done for a terminal that takes no bytes.
    }
  }
};

// The terminal the handlers look after; -1 while no handler is installed.
int gFd = -1;
termios gOriginal;
termios gRaw;
Bytes gLeave;
Bytes gEnter;
Bytes gMouseOn;
volatile sig_atomic_t gMouseReporting = 0;
// The terminal has been given back by a stop and not yet taken again.
volatile sig_atomic_t gGivenBack = 0;
bool gJobControl = false;

// A resize (or a continue) is noted here and written into the pipe, whose
// read end wakes the poll() of the terminal backend.
int gResizePipe[2] = {-1, -1};
volatile sig_atomic_t gResized = 0;

// The signals whose default action ends the program, besides the real-time
// ones; SIGKILL alone cannot be caught.
constexpr int kTerminatingSignals[] = {SIGHUP,  SIGINT,  SIGQUIT,   SIGILL,  SIGTRAP, SIGABRT,
                                       SIGBUS,  SIGFPE,  SIGUSR1,   SIGSEGV, SIGUSR2, SIGPIPE,
                                       SIGALRM, SIGTERM, SIGSTKFLT, SIGXCPU, SIGXFSZ, SIGVTALRM,
                                       SIGPROF, SIGIO,   SIGPWR,    SIGSYS};

struct sigaction gPrevious[NSIG];
volatile sig_atomic_t gHandled[NSIG];

// Room for the handlers when a stack overflow is what raised SIGSEGV.
alignas(16) char gAlternateStack[64 * 1024];

void giveBack() {
  gLeave.writeTo(gFd);
  tcsetattr(gFd, TCSANOW, &gOriginal);
}

void wakeForDrawing() {
  gResized = 1;
  if (gResizePipe[1] >= 0 && write(gResizePipe[1], "w", 1) < 0) {
    // The pipe is full: a wake-up is already waiting.
  }
}

// Continued in the background (by bg, or by the shell's kill of a stopped
// job), the program stops in tcsetattr until it is in the foreground again.
void takeAgain() {
  gGivenBack = 0;
  tcsetattr(gFd, TCSANOW, &gRaw);
  gEnter.writeTo(gFd);
  if (gMouseReporting) gMouseOn.writeTo(gFd);
  wakeForDrawing();
}

// The terminal is this program's to change: a program in the background
// that touched it would only be stopped again.
bool inForeground() { return tcgetpgrp(gFd) == getpgrp(); }

void onTerminatingSignal(int signalNumber) {
  const int saved = errno;
  // A terminal given back at a stop and not taken again is left as it is.
  if (gFd >= 0 && !gGivenBack && inForeground()) giveBack();
  // The signal, blocked while this runs, is taken by the action that was
  // there before (the default one ends the program) once this returns.
  sigaction(signalNumber, &gPrevious[signalNumber], nullptr);
  gHandled[signalNumber] = 0;
  raise(signalNumber);
  errno = saved;
}

void onStop(int) {
  const int saved = errno;
  if (gFd >= 0 && !gGivenBack) {
    giveBack();
    gGivenBack = 1;
  }
  struct sigaction ours;
  struct sigaction stop {};
  stop.sa_handler = SIG_DFL;
  sigaction(SIGTSTP, &stop, &ours);
  sigset_t only;
  sigset_t before;
  sigemptyset(&only);
  sigaddset(&only, SIGTSTP);
  sigprocmask(SIG_UNBLOCK, &only, &before);
  // Stops here until continued. The kernel drops the stop of a program that
  // no shell could continue, and then this goes straight on.
  raise(SIGTSTP);
  sigprocmask(SIG_SETMASK, &before, nullptr);
  sigaction(SIGTSTP, &ours, nullptr);
  // The continue, held while this runs, takes the terminal again; a stop
  // the kernel dropped has none.
  sigset_t pending;
  sigpending(&pending);
  if (gFd >= 0 && gGivenBack && !sigismember(&pending, SIGCONT)) takeAgain();
  errno = saved;
}

// After a stop of any kind, SIGSTOP too, which gave nothing back: the shell
// has meanwhile put its own mode in place and drawn over the screen.
void onContinue(int) {
  const int saved = errno;
  if (gFd >= 0) takeAgain();
  errno = saved;
}

void onResize(int) {
  const int saved = errno;
  wakeForDrawing();
  errno = saved;
}

void drainResizePipe() {
  char buffer[64];
  while (gResizePipe[0] >= 0 && read(gResizePipe[0], buffer, sizeof buffer) > 0) {
  }
}

template <typename Each>
void forEachTerminatingSignal(Each each) {
  for (int signalNumber : kTerminatingSignals) each(signalNumber);
  for (int signalNumber = SIGRTMIN; signalNumber <= SIGRTMAX; ++signalNumber) each(signalNumber);
}

sigset_t heldSignals() {
  sigset_t set;
  sigemptyset(&set);
  forEachTerminatingSignal([&](int signalNumber) { sigaddset(&set, signalNumber); });
  for (int signalNumber : {SIGTSTP, SIGCONT, SIGWINCH}) sigaddset(&set, signalNumber);
  return set;
}

// Installs handler for the signal unless the program was started with the
// signal ignored (as nohup does for SIGHUP); true when installed.
bool handle(int signalNumber, void (*handler)(int), int flags, const sigset_t& mask) {
  struct sigaction action {};
  action.sa_handler = handler;
  action.sa_flags = flags;
  action.sa_mask = mask;
  if (gHandled[signalNumber]) return sigaction(signalNumber, &action, nullptr) == 0;
  struct sigaction previous;
  if (sigaction(signalNumber, nullptr, &previous) != 0 || previous.sa_handler == SIG_IGN) {
    return false;
  }
  if (sigaction(signalNumber, &action, &gPrevious[signalNumber]) != 0) return false;
  gHandled[signalNumber] = 1;
  return true;
}

void useAlternateStack() {
  stack_t current;
  if (sigaltstack(nullptr, &current) == 0 && (current.ss_flags & SS_DISABLE) == 0) return;
  stack_t stack{};
  stack.ss_sp = gAlternateStack;
  stack.ss_size = sizeof gAlternateStack;
  sigaltstack(&stack, nullptr);
}

}  // namespace

void installSignalHandlers(const SignalTerminal& terminal) {
  gLeave.set(terminal.leave);
  gEnter.set(terminal.enter);
  gMouseOn.set(terminal.mouseOn);
  gOriginal = terminal.original;
  gRaw = terminal.raw;
  gGivenBack = 0;
  gFd = terminal.fd;
  if (gResizePipe[0] < 0 && pipe2(gResizePipe, O_CLOEXEC | O_NONBLOCK) != 0) {
    gResizePipe[0] = gResizePipe[1] = -1;
  }
  useAlternateStack();

  sigset_t none;
  sigemptyset(&none);
  forEachTerminatingSignal(
      [&](int signalNumber) { handle(signalNumber, onTerminatingSignal, SA_ONSTACK, none); });
  sigset_t stopMask;
  sigemptyset(&stopMask);
  sigaddset(&stopMask, SIGCONT);
  const bool stops = handle(SIGTSTP, onStop, SA_RESTART, stopMask);
  handle(SIGCONT, onContinue, SA_RESTART, none);
  handle(SIGWINCH, onResize, SA_RESTART, none);
  gJobControl = stops && getpgrp() != getsid(0) && tcgetpgrp(gFd) == getpgrp();
  releaseSignals();
}

void removeSignalHandlers() {
  for (int signalNumber = 1; signalNumber < NSIG; ++signalNumber) {
    if (!gHandled[signalNumber]) continue;
    sigaction(signalNumber, &gPrevious[signalNumber], nullptr);
    gHandled[signalNumber] = 0;
  }
  gFd = -1;
  gJobControl = false;
}

std::string_view signalLeaveBytes() { return {gLeave.data, gLeave.length}; }

void noteMouseReporting(bool on) { gMouseReporting = on ? 1 : 0; }

void holdSignals() {
  const sigset_t set = heldSignals();
  sigprocmask(SIG_BLOCK, &set, nullptr);
}

void releaseSignals() {
  const sigset_t set = heldSignals();
  sigprocmask(SIG_UNBLOCK, &set, nullptr);
}

bool jobControl() { return gJobControl; }

void suspendProgram() { raise(SIGTSTP); }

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
