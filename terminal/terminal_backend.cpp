// The terminal backend. The first program started by hand switches the
// terminal to raw mode, the alternate screen and the application keypad; a
// program started through the hand-off takes the terminal as its
// predecessor left it, with the handed-over image as the frame shown. The
// last program to end without starting another one puts everything back.
#include "terminal/terminal_backend.h"

#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <ctime>

#include "posix/fd.h"
#include "terminal/signals.h"
#include "terminal/terminal_texts.h"

namespace trv {

namespace {

constexpr char kSuspendKey = 26;
// While a sequence is half read, look again this often for the rest of it.
constexpr int kEscapeStepMs = 4;
// The least time between two looks for input while the program is busy.
constexpr auto kInputCheckInterval = std::chrono::milliseconds(2);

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

bool blankCell(const Cell& cell) { return cell.ch == ' ' || cell.ch == 0; }

// The last row with anything on it (0: none).
int lastTextRow(const Screen& screen) {
  int lastRow = 0;
  for (int row = 1; row <= kRows; ++row) {
    for (int column = 1; column <= kColumns; ++column) {
      if (!blankCell(screen.at(row, column))) lastRow = row;
    }
  }
  return lastRow;
}

// The characters of the screen as plain lines in the profile's charset (no
// line drawing), up to the last row with anything on it, trailing blanks
// dropped.
std::string screenText(const Screen& screen, const TerminalProfile& profile) {
  const int lastRow = lastTextRow(screen);
  std::string out;
  for (int row = 1; row <= lastRow; ++row) {
    int last = 0;
    for (int column = 1; column <= kColumns; ++column) {
      if (!blankCell(screen.at(row, column))) last = column;
    }
    for (int column = 1; column <= last; ++column) {
      out += profile.glyphs[screen.at(row, column).ch].text;
    }
    out += "\r\n";
  }
  return out;
}

}  // namespace

LocalDateTime localClock() {
  const time_t now = time(nullptr);
  tm local{};
  localtime_r(&now, &local);
  return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
          local.tm_hour * 3600 + local.tm_min * 60 + local.tm_sec};
}

TerminalGone::TerminalGone() : ConsoleGone(texts::kTerminalGone) {}

TerminalBackend::TerminalBackend(int fd, TerminalProfile profile,
                                 std::optional<TerminalState> inherited)
    : fd_(fd),
      profile_(std::move(profile)),
      decoder_(profile_.keys),
      inherited_(std::move(inherited)) {
  decoder_.setCharset(profile_.charset);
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
  cfmakeraw(&raw);
  // Started in the background, the program stops here (tty output) until it
  // is in the foreground, with nothing changed yet and every signal taking
  // its ordinary course, so that kill %1 ends it.
  tcsetattr(fd_, TCSANOW, &current);
  // Signals wait until their handlers can put back what this changes.
  holdSignals();
  tcsetattr(fd_, TCSANOW, &raw);

  std::string setUp;
  if (inherited_) {
    alternateScreen_ = inherited_->alternateScreen;
    shown_ = inherited_->screen;
    shownCursor_ = inherited_->cursor;
    fullPending_ = !inherited_->imageShown;
  } else {
    alternateScreen_ = true;
    // The first frame, drawn whole, clears the screen.
    setUp = profile_.enterFullScreen + profile_.keypadOn + profile_.lineDrawingEnable +
            profile_.cursorHide;
    shownCursor_.visible = false;
    fullPending_ = true;
  }

  std::string leave = profile_.mouseOff;
  if (alternateScreen_) leave += profile_.keypadOff;
  // An update cut short by a signal can leave line drawing on, which not
  // every terminal's attribute reset or screen switch turns off.
  if (profile_.lineDrawingUsed) leave += profile_.lineDrawingOff;
  leave += profile_.attributesOff + profile_.cursorShow;
  if (alternateScreen_) leave += profile_.leaveFullScreen;
  std::string enter;
  if (alternateScreen_) enter = profile_.enterFullScreen + profile_.keypadOn;
  enter += profile_.lineDrawingEnable + profile_.cursorHide;
  installSignalHandlers({fd_, original_, raw, leave, enter, profile_.mouseOn});
  started_ = true;

  if (!setUp.empty()) send(setUp);
  noteResize();
  followSize(false);
}

void TerminalBackend::finish(bool keepText) {
  if (!started_) return;
  started_ = false;
  const Screen& last = tooSmall_ ? latest_ : shown_;
  std::string leave(signalLeaveBytes());
  // A terminal without a screen of the program's own shows the text already:
  // the cursor goes to the line below it.
  const bool textShown = profile_.leaveFullScreen.empty() && !tooSmall_;
  if (keepText && !textShown) leave += screenText(last, profile_);
  if (keepText && textShown && lastTextRow(last) > 0) {
    leave += profile_.moveTo(placement_.top() + lastTextRow(last), 1) + "\r\n";
  }
  writeAll(fd_, leave);
  if (haveOriginal_) tcsetattr(fd_, TCSADRAIN, &original_);
  removeSignalHandlers();
}

void TerminalBackend::send(const std::string& bytes) {
  if (!writeAll(fd_, bytes)) throw TerminalGone();
}

// The terminal cleared (the message goes, the margin turns black), then
// every cell.
void TerminalBackend::drawFull(const Screen& screen, const CursorState& cursor) {
  std::string bytes = renderFrame(shown_, shownCursor_, screen, cursor, profile_, placement_, true);
  shown_ = screen;
  shownCursor_ = cursor;
  fullPending_ = false;
  send(bytes);
}

// Looks at the terminal's size after a SIGWINCH (or at start): too small
// shows the message in place of the screen; large enough again, or resized
// at all, draws the screen anew (centred) when redraw is set.
void TerminalBackend::followSize(bool redraw) {
  if (!takeResize()) return;
  winsize size{};
  const bool known = ioctl(fd_, TIOCGWINSZ, &size) == 0 && size.ws_col > 0 && size.ws_row > 0;
  const bool small = known && (size.ws_col < kColumns || size.ws_row < kRows);
  placement_ = known && !small ? Placement{size.ws_row, size.ws_col} : Placement{};
  decoder_.setScreenOrigin(placement_.top(), placement_.left());
  if (small) {
    if (!tooSmall_) {
      latest_ = shown_;
      latestCursor_ = shownCursor_;
      tooSmall_ = true;
    }
    fullPending_ = true;
    const std::string home =
        profile_.clearScreen.empty() ? profile_.moveTo(1, 1) : profile_.clearScreen;
    send(profile_.attributesOff + profile_.cursorHide + home +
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
  if (resizePending()) followSize(true);
  if (tooSmall_) {
    latest_ = screen;
    latestCursor_ = cursor;
    return;
  }
  if (!fullPending_ && screen == shown_ && cursor == shownCursor_) return;
  std::string bytes =
      renderFrame(shown_, shownCursor_, screen, cursor, profile_, placement_, fullPending_);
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
  std::string_view bytes(buffer, static_cast<size_t>(n));
  const size_t before = out.size();
  // Under a shell with job control, Ctrl-Z suspends the program as the
  // terminal's own suspend key would, which raw mode turns off.
  for (size_t at; jobControl() && (at = bytes.find(kSuspendKey)) != std::string_view::npos;) {
    decoder_.feed(bytes.substr(0, at), msSince(lastByte_), out);
    bytes.remove_prefix(at + 1);
    suspendProgram();
  }
  decoder_.feed(bytes, msSince(lastByte_), out);
  lastByte_ = Clock::now();
  // A click on the message shown in place of the screen is on nothing of it.
  if (tooSmall_) {
    out.erase(std::remove_if(out.begin() + static_cast<std::ptrdiff_t>(before), out.end(),
                             [](const InputEvent& event) {
                               return event.type == InputEvent::Type::MousePress;
                             }),
              out.end());
  }
}

// Milliseconds for poll() until the deadline, rounded up, so that a wait
// ends in one poll() at or after its deadline and never spins up to it.
int TerminalBackend::msUntil(Clock::time_point deadline) {
  const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now()).count();
  return static_cast<int>(std::clamp<decltype(left)>(left, 0, INT_MAX));
}

void TerminalBackend::pollInput(std::deque<InputEvent>& out, int timeoutMs) {
  const size_t before = out.size();
  const bool endless = timeoutMs == kUntilInput;
  const Clock::time_point deadline =
      Clock::now() + std::chrono::milliseconds(std::max(timeoutMs, 0));
  for (;;) {
    if (resizePending()) followSize(true);
    int waitMs = endless ? -1 : msUntil(deadline);
    // While a sequence is half read, its end or a lone Escape is due soon.
    if (decoder_.pending()) waitMs = waitMs < 0 ? kEscapeStepMs : std::min(waitMs, kEscapeStepMs);
    pollfd fds[2] = {{fd_, POLLIN, 0}, {resizeWakeFd(), POLLIN, 0}};
    const int ready = poll(fds, fds[1].fd >= 0 ? 2 : 1, waitMs);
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
    if (out.size() > before || (!endless && Clock::now() >= deadline)) return;
  }
}

bool TerminalBackend::inputCheckDue() {
  return Clock::now() - lastInputCheck_ >= kInputCheckInterval;
}

void TerminalBackend::setMouseReporting(bool on) {
  if (on == mouseOn_) return;
  mouseOn_ = on;
  noteMouseReporting(on);
  const std::string& bytes = on ? profile_.mouseOn : profile_.mouseOff;
  if (!bytes.empty()) send(bytes);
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

LocalDateTime TerminalBackend::localNow() { return localClock(); }

TerminalState TerminalBackend::stateForNextProgram(const Screen& screen,
                                                   const CursorState& cursor) {
  if (mouseOn_) setMouseReporting(false);
  TerminalState state;
  state.screen = screen;
  state.cursor = cursor;
  state.imageShown = !tooSmall_ && !fullPending_ && shown_ == screen && shownCursor_ == cursor;
  state.alternateScreen = alternateScreen_;
  state.originalMode = original_;
  return state;
}

}  // namespace trv
