// TerminalBackend: the I/O shell around the AnsiRenderer and the KeyDecoder.
// It owns the terminal's mode (raw, alternate screen, keypad, mouse), sends
// each changed frame in one write in the strings of the terminal's profile,
// reads keys with poll(), follows the terminal's size (the screen centred on
// a larger one), and says in what state it leaves the terminal for the
// program that the process side (process/) starts in its place.
#pragma once

#include <termios.h>

#include <chrono>
#include <optional>
#include <stdexcept>
#include <string>

#include "pc/display.h"
#include "pc/input_source.h"
#include "terminal/ansi_renderer.h"
#include "terminal/key_decoder.h"
#include "terminal/terminal_profile.h"
#include "terminal/terminal_state.h"

namespace trv {

// The system clock's local date and time, as the programs and the command
// line read today's date.
LocalDateTime localClock();

// The terminal stopped taking or giving bytes (hung up or closed).
struct TerminalGone : ConsoleGone {
  TerminalGone();
};

class TerminalBackend : public Display, public InputSource {
 public:
  // fd is the open terminal, profile its strings; inherited is how the
  // program that started this one left it, if any.
  TerminalBackend(int fd, TerminalProfile profile, std::optional<TerminalState> inherited);
  ~TerminalBackend() override;
  TerminalBackend(const TerminalBackend&) = delete;
  TerminalBackend& operator=(const TerminalBackend&) = delete;

  // Raw mode, signal handlers, and on a first start the alternate screen.
  // Throws when the terminal's mode cannot be read.
  void start();
  // Puts the terminal back as it was before the first program. With
  // keepText the text the screen last showed is written to the normal
  // screen, as it would stay on the PC after the program ends (a terminal
  // without an alternate screen keeps it where it stands).
  void finish(bool keepText);

  void present(const Screen& screen, const CursorState& cursor) override;
  void pollInput(std::deque<InputEvent>& out, int timeoutMs) override;
  bool inputCheckDue() override;
  void setMouseReporting(bool on) override;
  void discardPendingInput() override;
  void bell() override;
  int64_t nowMicros() override;
  void sleepMicros(int64_t micros) override;
  LocalDateTime localNow() override;
  int colourCount() override { return colourCountOf(profile_); }
  // The terminal as this program leaves it for the next one, which takes
  // the screen and cursor given as the frame to draw: mouse reporting off,
  // and whether that frame is the one shown.
  TerminalState stateForNextProgram(const Screen& screen, const CursorState& cursor);

  bool tooSmall() const { return tooSmall_; }

 private:
  using Clock = std::chrono::steady_clock;

  void followSize(bool redraw);
  void drawFull(const Screen& screen, const CursorState& cursor);
  void send(const std::string& bytes);
  void readAvailable(std::deque<InputEvent>& out);
  int msSince(Clock::time_point then) const;
  static int msUntil(Clock::time_point deadline);

  int fd_;
  TerminalProfile profile_;
  KeyDecoder decoder_;
  Placement placement_;
  std::optional<TerminalState> inherited_;
  termios original_{};
  bool haveOriginal_ = false;
  bool started_ = false;
  bool alternateScreen_ = false;
  bool mouseOn_ = false;
  bool tooSmall_ = false;
  bool fullPending_ = true;
  Screen shown_;
  CursorState shownCursor_;
  // The frame the program last asked for while the terminal was too small.
  Screen latest_;
  CursorState latestCursor_;
  Clock::time_point epoch_;
  Clock::time_point lastInputCheck_;
  Clock::time_point lastByte_;
};

}  // namespace trv
