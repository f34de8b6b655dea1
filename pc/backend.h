// The Backend connects a Console to the world: it shows the screen, delivers
// keys and mouse events, beeps, tells the time, sleeps and starts the other
// programs. TerminalBackend and HeadlessBackend implement it.
#pragma once

#include <cstdint>
#include <deque>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "pc/keys.h"
#include "pc/screen.h"

namespace trv {

// What the terminal reports: a key, or a mouse button pressed (the click's
// key holds its buttons and cell) or released.
struct InputEvent {
  enum class Type { Key, MousePress, MouseRelease };
  Type type = Type::Key;
  trv::Key key;

  static InputEvent of(trv::Key k) { return {Type::Key, k}; }
  static InputEvent character(uint8_t ch) { return of(trv::Key::character(ch)); }
  static InputEvent extendedKey(uint8_t scan) { return of(trv::Key::extended(scan)); }
  static InputEvent press(uint8_t buttons, uint8_t row = 0, uint8_t column = 0) {
    return {Type::MousePress, trv::Key::click(buttons, row, column)};
  }
  static InputEvent release() { return {Type::MouseRelease, {}}; }
  bool operator==(const InputEvent&) const = default;
};

struct LocalDateTime {
  int year = 2000;
  int month = 1;
  int day = 1;
  int secondsSinceMidnight = 0;
};

// What one program leaves for the next: the screen and cursor as they were,
// and the keys typed but not yet read, as the PC's keyboard buffer keeps them
// across a program switch.
struct HandOff {
  Screen screen;
  CursorState cursor;
  std::vector<Key> typeAhead;
};

inline constexpr int kUntilInput = -1;

// The backend can no longer show the screen or give input (the terminal
// hung up, a test's script of keys ran out): the program ends, and nothing
// on the way treats it as a failure of its own.
struct BackendGone : std::runtime_error {
  using std::runtime_error::runtime_error;
};

class Backend {
 public:
  virtual ~Backend() = default;

  // Make the terminal show this screen and cursor.
  virtual void present(const Screen& screen, const CursorState& cursor) = 0;
  // Append the input that arrives within timeoutMs (0: only what is there;
  // kUntilInput: asleep until some comes).
  virtual void pollInput(std::deque<InputEvent>& out, int timeoutMs) = 0;
  // True when a look for input is worth its cost now (the terminal limits how
  // often it looks while the program is busy).
  virtual bool inputCheckDue() = 0;
  virtual void setMouseReporting(bool on) = 0;
  // Discard input that has arrived but not been read.
  virtual void discardPendingInput() = 0;
  virtual void bell() = 0;
  virtual int64_t nowMicros() = 0;
  virtual void sleepMicros(int64_t micros) = 0;
  virtual LocalDateTime localNow() = 0;
  // Colours the terminal can show: 16 or more, 8, or 0 for none.
  virtual int colourCount() = 0;
  // The screen handed over by the program that started this one, if any.
  virtual std::optional<HandOff> takeHandOff() = 0;
  // Replace this program with the named program beside it, handing over the
  // screen. Returns only when the program could not be started, with the
  // reason.
  virtual std::string startProgram(const std::string& name, const HandOff& handOff) = 0;
};

}  // namespace trv
