// The terminal backend and runOnTerminal. The first program started by hand
// switches the terminal to raw mode, the alternate screen and the
// application keypad; a program started through the hand-off takes the
// terminal as its predecessor left it, with the handed-over image as the
// frame shown. The last program to end without starting another one puts
// everything back, also on SIGINT, SIGTERM and SIGHUP.
#include "platform/terminal.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <exception>
#include <iterator>

#include "platform/cp437.h"
#include "platform/handoff.h"
#include "platform/terminal_backend.h"
#include "platform/terminal_texts.h"

namespace trv {

namespace {

constexpr const char* kEnterAlternateScreen = "\x1b[?1049h";
constexpr const char* kLeaveAlternateScreen = "\x1b[?1049l";
constexpr const char* kMouseOn = "\x1b[?1000h\x1b[?1006h";
constexpr const char* kMouseOff = "\x1b[?1006l\x1b[?1000l";
constexpr const char* kHideCursor = "\x1b[?25l";
constexpr const char* kShowCursor = "\x1b[?25h";
constexpr const char* kResetColours = "\x1b[0m";
constexpr const char* kClear = "\x1b[H\x1b[2J";
// While a sequence is half read, look again this often for the rest of it.
constexpr int kEscapeStepMs = 4;
// The least time between two looks for input while the program is busy.
constexpr auto kInputCheckInterval = std::chrono::milliseconds(2);

// What the signal handlers need; they can reach nothing else.
int gSignalFd = -1;
termios gSignalMode;
char gLeaveBytes[256];
size_t gLeaveLength = 0;
int gResizePipe[2] = {-1, -1};
volatile sig_atomic_t gResized = 0;
constexpr int kTerminatingSignals[] = {SIGINT, SIGTERM, SIGHUP};
struct sigaction gPreviousActions[3];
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

void installSignalHandlers() {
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

// The message broken at blanks into lines no wider than the terminal, so
// that no word is split at its edge.
std::string fitToWidth(std::string_view message, size_t width) {
  std::string out;
  std::string line;
  size_t at = 0;
  while (at < message.size()) {
    const size_t blank = std::min(message.find(' ', at), message.size());
    const std::string_view word = message.substr(at, blank - at);
    at = blank + 1;
    if (!line.empty() && line.size() + 1 + word.size() > width) {
      out += line + "\r\n";
      line.clear();
    }
    if (!line.empty()) line += ' ';
    line += word;
  }
  return out + line;
}

void drainResizePipe() {
  char buffer[64];
  while (gResizePipe[0] >= 0 && read(gResizePipe[0], buffer, sizeof buffer) > 0) {
  }
}

// Writes all of bytes; false when the terminal does not take them.
bool writeAll(int fd, const std::string& bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
    if (n > 0) {
      done += static_cast<size_t>(n);
    } else if (n < 0 && errno == EINTR) {
      continue;
    } else if (n < 0 && errno == EAGAIN) {
      pollfd out{fd, POLLOUT, 0};
      poll(&out, 1, 100);
    } else {
      return false;
    }
  }
  return true;
}

void cfmakeRaw(termios& mode) {
  mode.c_iflag &=
      ~static_cast<tcflag_t>(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON);
  mode.c_oflag &= ~static_cast<tcflag_t>(OPOST);
  mode.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
  mode.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB);
  mode.c_cflag |= CS8;
  mode.c_cc[VMIN] = 1;
  mode.c_cc[VTIME] = 0;
}

// The directory of the running executable, with a trailing slash.
std::string executableDirectory() {
  char path[PATH_MAX];
  const ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
  if (n <= 0) return {};
  std::string text(path, static_cast<size_t>(n));
  return text.substr(0, text.rfind('/') + 1);
}

bool blankCell(const Cell& cell) { return cell.ch == ' ' || cell.ch == 0; }

// The characters of the screen as plain lines, up to the last row with
// anything on it, trailing blanks dropped.
std::string screenText(const Screen& screen) {
  int lastRow = 0;
  for (int row = 1; row <= kRows; ++row) {
    for (int column = 1; column <= kColumns; ++column) {
      if (!blankCell(screen.at(row, column))) lastRow = row;
    }
  }
  std::string out;
  for (int row = 1; row <= lastRow; ++row) {
    int last = 0;
    for (int column = 1; column <= kColumns; ++column) {
      if (!blankCell(screen.at(row, column))) last = column;
    }
    for (int column = 1; column <= last; ++column) out += cp437ToUtf8(screen.at(row, column).ch);
    out += "\r\n";
  }
  return out;
}

}  // namespace

TerminalGone::TerminalGone() : std::runtime_error(texts::kTerminalGone) {}

TerminalBackend::TerminalBackend(int fd, const TerminfoFacts& facts,
                                 std::optional<TerminalHandOff> inherited)
    : fd_(fd), facts_(facts), inherited_(std::move(inherited)) {
  if (facts_.colours >= 16) {
    caps_.colours = 16;
    caps_.brightBackgrounds = true;
  } else if (facts_.colours >= 8) {
    caps_.colours = 8;
    caps_.brightBackgrounds = false;
  } else {
    caps_.colours = 0;
    caps_.brightBackgrounds = false;
  }
  for (const auto& [bytes, event] : facts_.keys) decoder_.addSequence(bytes, event);
  epoch_ = lastInputCheck_ = lastByte_ = Clock::now();
}

TerminalBackend::~TerminalBackend() { finish(false); }

void TerminalBackend::start() {
  termios current;
  if (tcgetattr(fd_, &current) != 0) {
    throw std::runtime_error(std::string(texts::kNeedsTerminal) + " (" + std::strerror(errno) +
                             ")");
  }
  original_ = inherited_ && inherited_->originalMode ? *inherited_->originalMode : current;
  haveOriginal_ = true;
  termios raw = original_;
  cfmakeRaw(raw);
  tcsetattr(fd_, TCSANOW, &raw);

  std::string setUp;
  if (inherited_) {
    alternateScreen_ = inherited_->alternateScreen;
    shown_ = inherited_->handOff.screen;
    shownCursor_ = inherited_->handOff.cursor;
    fullPending_ = !inherited_->imageShown;
    handOff_ = inherited_->handOff;
  } else {
    alternateScreen_ = true;
    setUp =
        std::string(kEnterAlternateScreen) + facts_.keypadOn + kHideCursor + kResetColours + kClear;
    shownCursor_.visible = false;
    fullPending_ = true;
  }

  std::string leave = kMouseOff;
  if (alternateScreen_) leave += facts_.keypadOff;
  leave += std::string(kResetColours) + kShowCursor;
  if (alternateScreen_) leave += kLeaveAlternateScreen;
  gLeaveLength = std::min(leave.size(), sizeof gLeaveBytes);
  std::memcpy(gLeaveBytes, leave.data(), gLeaveLength);
  gSignalMode = original_;
  gSignalFd = fd_;
  installSignalHandlers();
  started_ = true;

  if (!setUp.empty()) send(setUp);
  gResized = 1;
  followSize(false);
}

void TerminalBackend::finish(bool keepText) {
  if (!started_) return;
  started_ = false;
  const Screen& last = tooSmall_ ? latest_ : shown_;
  std::string leave(gLeaveBytes, gLeaveLength);
  if (keepText) leave += screenText(last);
  writeAll(fd_, leave);
  if (haveOriginal_) tcsetattr(fd_, TCSADRAIN, &original_);
  removeSignalHandlers();
}

void TerminalBackend::send(const std::string& bytes) {
  if (!writeAll(fd_, bytes)) throw TerminalGone();
}

// The terminal cleared (the message, or anything beyond 80x25, goes), then
// every cell.
void TerminalBackend::drawFull(const Screen& screen, const CursorState& cursor) {
  std::string bytes = std::string(kResetColours) + kClear +
                      renderFrame(shown_, shownCursor_, screen, cursor, caps_, true);
  shown_ = screen;
  shownCursor_ = cursor;
  fullPending_ = false;
  send(bytes);
}

// Looks at the terminal's size after a SIGWINCH (or at start): too small
// shows the message in place of the screen; large enough again, or resized
// at all, draws the screen anew when redraw is set.
void TerminalBackend::followSize(bool redraw) {
  if (!gResized) return;
  gResized = 0;
  drainResizePipe();
  winsize size{};
  const bool known = ioctl(fd_, TIOCGWINSZ, &size) == 0 && size.ws_col > 0 && size.ws_row > 0;
  const bool small = known && (size.ws_col < kColumns || size.ws_row < kRows);
  if (small) {
    if (!tooSmall_) {
      latest_ = shown_;
      latestCursor_ = shownCursor_;
      tooSmall_ = true;
    }
    fullPending_ = true;
    send(std::string(kResetColours) + kHideCursor + kClear +
         fitToWidth(texts::kTerminalTooSmall, size.ws_col));
    return;
  }
  if (tooSmall_) {
    tooSmall_ = false;
    drawFull(latest_, latestCursor_);
  } else if (redraw) {
    drawFull(shown_, shownCursor_);
  }
}

void TerminalBackend::present(const Screen& screen, const CursorState& cursor) {
  if (gResized) followSize(true);
  if (tooSmall_) {
    latest_ = screen;
    latestCursor_ = cursor;
    return;
  }
  if (!fullPending_ && screen == shown_ && cursor == shownCursor_) return;
  std::string bytes = renderFrame(shown_, shownCursor_, screen, cursor, caps_, fullPending_);
  shown_ = screen;
  shownCursor_ = cursor;
  fullPending_ = false;
  if (!bytes.empty()) send(bytes);
}

int TerminalBackend::msSince(Clock::time_point then) const {
  return static_cast<int>(
      std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - then).count());
}

void TerminalBackend::readAvailable(std::deque<InputEvent>& out) {
  char buffer[4096];
  const ssize_t n = read(fd_, buffer, sizeof buffer);
  if (n < 0 && (errno == EINTR || errno == EAGAIN)) return;
  if (n <= 0) throw TerminalGone();
  decoder_.feed(std::string_view(buffer, static_cast<size_t>(n)), msSince(lastByte_), out);
  lastByte_ = Clock::now();
}

void TerminalBackend::pollInput(std::deque<InputEvent>& out, int timeoutMs) {
  const size_t before = out.size();
  const Clock::time_point deadline =
      Clock::now() + std::chrono::milliseconds(std::max(timeoutMs, 0));
  for (;;) {
    if (gResized) followSize(true);
    int waitMs = std::max(0, static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                                  deadline - Clock::now())
                                                  .count()));
    if (decoder_.pending()) waitMs = std::min(waitMs, kEscapeStepMs);
    pollfd fds[2] = {{fd_, POLLIN, 0}, {gResizePipe[0], POLLIN, 0}};
    const int ready = poll(fds, gResizePipe[0] >= 0 ? 2 : 1, waitMs);
    lastInputCheck_ = Clock::now();
    if (ready < 0 && errno != EINTR) throw TerminalGone();
    if (ready > 0) {
      if (fds[0].revents & POLLIN) {
        readAvailable(out);
      } else if (fds[0].revents & (POLLHUP | POLLERR | POLLNVAL)) {
        throw TerminalGone();
      }
    }
    if (decoder_.pending()) decoder_.idle(msSince(lastByte_), out);
    if (out.size() > before || Clock::now() >= deadline) return;
  }
}

bool TerminalBackend::inputCheckDue() {
  return Clock::now() - lastInputCheck_ >= kInputCheckInterval;
}

void TerminalBackend::setMouseReporting(bool on) {
  if (on == mouseOn_) return;
  mouseOn_ = on;
  send(on ? kMouseOn : kMouseOff);
}

void TerminalBackend::discardPendingInput() {
  tcflush(fd_, TCIFLUSH);
  std::deque<InputEvent> dropped;
  if (decoder_.pending()) decoder_.idle(INT_MAX / 2, dropped);
}

void TerminalBackend::bell() { send("\a"); }

int64_t TerminalBackend::nowMicros() {
  return std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - epoch_).count();
}

void TerminalBackend::sleepMicros(int64_t micros) {
  const Clock::time_point deadline = Clock::now() + std::chrono::microseconds(micros);
  for (;;) {
    const auto left =
        std::chrono::duration_cast<std::chrono::nanoseconds>(deadline - Clock::now()).count();
    if (left <= 0) return;
    timespec span{static_cast<time_t>(left / 1000000000), static_cast<long>(left % 1000000000)};
    nanosleep(&span, nullptr);
  }
}

LocalDateTime TerminalBackend::localNow() {
  const time_t now = time(nullptr);
  tm local{};
  localtime_r(&now, &local);
  return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
          local.tm_hour * 3600 + local.tm_min * 60 + local.tm_sec};
}

std::optional<HandOff> TerminalBackend::takeHandOff() {
  std::optional<HandOff> handOff = std::move(handOff_);
  handOff_.reset();
  return handOff;
}

std::string TerminalBackend::startProgram(const std::string& name, const HandOff& handOff) {
  const std::string failure = std::string(texts::kCannotStart) + " " + name + ": ";
  if (name.empty() || name.find('/') != std::string::npos) return failure + texts::kNotAProgramName;
  const std::string directory = executableDirectory();
  if (directory.empty()) return failure + texts::kOwnDirectoryUnknown;
  const std::string path = directory + name;
  if (access(path.c_str(), X_OK) != 0) return failure + std::strerror(errno);

  TerminalHandOff passed;
  passed.handOff = handOff;
  passed.alternateScreen = alternateScreen_;
  passed.imageShown =
      !tooSmall_ && !fullPending_ && shown_ == handOff.screen && shownCursor_ == handOff.cursor;
  passed.originalMode = original_;
  std::string error;
  const int fd = createHandOffFile(passed, error);
  if (fd < 0) return failure + error;
  setenv(kHandOffVariable, std::to_string(fd).c_str(), 1);
  if (mouseOn_) setMouseReporting(false);

  char* const argv[] = {const_cast<char*>(name.c_str()), nullptr};
  execv(path.c_str(), argv);
  const int reason = errno;
  unsetenv(kHandOffVariable);
  close(fd);
  return failure + std::strerror(reason);
}

int runOnTerminal(const char* programName, const std::function<void(Backend&)>& program) {
  std::optional<TerminalHandOff> inherited = takeInheritedHandOff();
  const int fd = open("/dev/tty", O_RDWR | O_CLOEXEC | O_NOCTTY);
  if (fd < 0 || !isatty(fd)) {
    std::fprintf(stderr, "%s: %s (/dev/tty: %s)\n", programName, texts::kNeedsTerminal,
                 std::strerror(fd < 0 ? errno : ENOTTY));
    if (fd >= 0) close(fd);
    return 1;
  }
  int status = 0;
  {
    TerminalBackend backend(fd, readTerminfo(std::getenv("TERM"), fd), std::move(inherited));
    try {
      backend.start();
      program(backend);
      backend.finish(true);
    } catch (const std::exception& failure) {
      backend.finish(false);
      std::fprintf(stderr, "%s: %s\n", programName, failure.what());
      status = 1;
    } catch (...) {
      backend.finish(false);
      std::fprintf(stderr, "%s: %s\n", programName, texts::kUnexpectedStop);
      status = 1;
    }
  }
  close(fd);
  return status;
}

}  // namespace trv
