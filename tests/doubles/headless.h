// The headless backend, the test double of the terminal and the process
// side: scripted keys and clicks that are typed when the program waits for
// input, a fake clock that advances only when the program waits or sleeps,
// the last screen shown, and the programs started. A wait with nothing left
// to type ends the run with ScriptExhausted.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "pc/display.h"
#include "pc/input_source.h"
#include "pc/program_switch.h"

namespace trv {

struct ScriptExhausted : ConsoleGone {
  ScriptExhausted() : ConsoleGone("the program waits for input that the script does not have") {}
};

// Thrown by startProgram: the test may then run the named program on the
// same screen.
struct ProgramStarted {
  std::string name;
  ConsoleState state;
};

class HeadlessBackend : public Display, public InputSource, public ProgramSwitch {
 public:
  // Each character is one key; "\r" is Enter, "\x1b" Escape, "\b" Backspace.
  void type(std::string_view keys);
  void typeExtended(uint8_t scan);
  // A character typed that code page 437 cannot store (Cyrillic, say).
  void typeUnstorable();
  // A click on the cell at row, column (0: anywhere).
  void click(uint8_t buttons, uint8_t row = 0, uint8_t column = 0);
  // The two halves of a click, for keys typed while a button is held.
  void press(uint8_t buttons, uint8_t row = 0, uint8_t column = 0);
  void release();
  // Keys already typed before the program looks (type-ahead).
  void typeAhead(std::string_view keys);
  void typeAheadExtended(uint8_t scan);
  bool scriptEmpty() const { return script_.empty() && typed_.empty(); }

  void setColourCount(int colours) { colours_ = colours; }
  void setNow(LocalDateTime now) { now_ = now; }
  // Called with the screen shown each time the program waits for input.
  void onWait(std::function<void(const Screen&)> hook) { onWait_ = std::move(hook); }
  // startProgram answers with this reason instead of throwing ProgramStarted.
  void failProgramStarts(std::string reason) { startFailure_ = std::move(reason); }

  const Screen& shown() const { return shown_; }
  const CursorState& shownCursor() const { return shownCursor_; }
  int presents() const { return presents_; }
  int bells() const { return bells_; }
  bool mouseReporting() const { return mouseReporting_; }
  int64_t clockMicros() const { return clock_; }
  // Every sleep in microseconds, in order.
  const std::vector<int64_t>& sleeps() const { return sleeps_; }

  void present(const Screen& screen, const CursorState& cursor) override;
  void pollInput(std::deque<InputEvent>& out, int timeoutMs) override;
  // Only keys already typed can be there to look at.
  bool inputCheckDue() override { return !typed_.empty(); }
  void setMouseReporting(bool on) override { mouseReporting_ = on; }
  void discardPendingInput() override { typed_.clear(); }
  void bell() override { ++bells_; }
  int64_t nowMicros() override { return clock_; }
  void sleepMicros(int64_t micros) override;
  LocalDateTime localNow() override;
  int colourCount() override { return colours_; }
  std::string startProgram(const std::string& name, const ConsoleState& state) override;

 private:
  std::deque<InputEvent> script_;
  std::deque<InputEvent> typed_;
  Screen shown_;
  CursorState shownCursor_;
  std::optional<std::string> startFailure_;
  std::function<void(const Screen&)> onWait_;
  LocalDateTime now_{1995, 6, 9, 12 * 3600};
  std::vector<int64_t> sleeps_;
  int64_t clock_ = 0;
  int64_t idleMicros_ = 0;
  int colours_ = 16;
  int presents_ = 0;
  int bells_ = 0;
  bool mouseReporting_ = false;
};

}  // namespace trv
