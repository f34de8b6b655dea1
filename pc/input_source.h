// The input side of the emulated PC: the keyboard, the mouse, the clocks
// and the waits. The terminal (terminal/terminal_backend.h) is the real
// one; the tests script theirs.
#pragma once

#include <cstdint>
#include <deque>
#include <stdexcept>

#include "pc/keys.h"

namespace trv {

// What the terminal reports: a key, a mouse button pressed (the click's key
// holds its buttons and cell) or released, or a character typed that code
// page 437 cannot store (no PC key gives it; the console rings the bell).
struct InputEvent {
  enum class Type { Key, MousePress, MouseRelease, Unstorable };
  Type type = Type::Key;
  trv::Key key;

  static InputEvent of(trv::Key k) { return {Type::Key, k}; }
  static InputEvent character(uint8_t ch) { return of(trv::Key::character(ch)); }
  static InputEvent extendedKey(uint8_t scan) { return of(trv::Key::extended(scan)); }
  static InputEvent press(uint8_t buttons, uint8_t row = 0, uint8_t column = 0) {
    return {Type::MousePress, trv::Key::click(buttons, row, column)};
  }
  static InputEvent release() { return {Type::MouseRelease, {}}; }
  static InputEvent unstorable() { return {Type::Unstorable, {}}; }
  bool operator==(const InputEvent&) const = default;
};

struct LocalDateTime {
  int year = 2000;
  int month = 1;
  int day = 1;
  int secondsSinceMidnight = 0;
};

inline constexpr int kUntilInput = -1;

// The console can no longer show the screen or give input (the terminal
// hung up, a test's script of keys ran out): the program ends, and nothing
// on the way treats it as a failure of its own.
struct ConsoleGone : std::runtime_error {
  using std::runtime_error::runtime_error;
};

class InputSource {
 public:
  virtual ~InputSource() = default;

  // Append the input that arrives within timeoutMs (0: only what is there;
  // kUntilInput: asleep until some comes).
  virtual void pollInput(std::deque<InputEvent>& out, int timeoutMs) = 0;
  // True when a look for input is worth its cost now (the terminal limits how
  // often it looks while the program is busy).
  virtual bool inputCheckDue() = 0;
  virtual void setMouseReporting(bool on) = 0;
  // Discard input that has arrived but not been read.
  virtual void discardPendingInput() = 0;
  virtual int64_t nowMicros() = 0;
  virtual void sleepMicros(int64_t micros) = 0;
  virtual LocalDateTime localNow() = 0;
};

}  // namespace trv
