// The headless backend.
#include "tests/doubles/headless.h"

namespace trv {

namespace {
// Waiting this long in fake time with nothing left to type ends the run.
constexpr int64_t kIdleLimitMicros = 600LL * 1000 * 1000;
// Each scripted event moves the fake clock on by 1 ms, so 1000 of them add a second to localNow().
constexpr int64_t kKeystrokeMicros = 1000;
}  // namespace

// Scripted events are handed over one per waiting poll, unlike those of typeAhead(). The cast
// keeps bytes above 127 as codes 128 to 255.
void HeadlessBackend::type(std::string_view keys) {
  for (char c : keys) script_.push_back(InputEvent::character(static_cast<uint8_t>(c)));
}

void HeadlessBackend::typeExtended(uint8_t scan) {
  script_.push_back(InputEvent::extendedKey(scan));
}

void HeadlessBackend::typeUnstorable() { script_.push_back(InputEvent::unstorable()); }

void HeadlessBackend::click(uint8_t buttons, uint8_t row, uint8_t column) {
  press(buttons, row, column);
  release();
}

void HeadlessBackend::press(uint8_t buttons, uint8_t row, uint8_t column) {
  script_.push_back(InputEvent::press(buttons, row, column));
}

void HeadlessBackend::release() { script_.push_back(InputEvent::release()); }

void HeadlessBackend::typeAhead(std::string_view keys) {
  for (char c : keys) typed_.push_back(InputEvent::character(static_cast<uint8_t>(c)));
}

void HeadlessBackend::typeAheadExtended(uint8_t scan) {
  typed_.push_back(InputEvent::extendedKey(scan));
}

void HeadlessBackend::present(const Screen& screen, const CursorState& cursor) {
  shown_ = screen;
  shownCursor_ = cursor;
  ++presents_;
}

// A timeout of 0 only collects what is already typed; a negative one waits without limit. With the
// script empty, a timeout of 50 adds 50,000 microseconds to the clock and the idle time, and the
// run ends once the idle time passes 600 seconds.
void HeadlessBackend::pollInput(std::deque<InputEvent>& out, int timeoutMs) {
  if (typed_.empty() && timeoutMs != 0) {
    // The hook runs before the script is looked at, so keys it adds there still answer this wait.
    // Keys it types ahead keep an unlimited wait from ending the run.
    if (onWait_) onWait_(shown_);
    if (!script_.empty()) {
      typed_.push_back(script_.front());
      script_.pop_front();
      clock_ += kKeystrokeMicros;
      idleMicros_ = 0;
    } else if (timeoutMs > 0 || typed_.empty()) {
      // A wait without a limit that nothing will end lasts past the limit.
      const int64_t wait = timeoutMs > 0 ? static_cast<int64_t>(timeoutMs) * 1000
                                         : kIdleLimitMicros - idleMicros_ + 1;
      clock_ += wait;
      idleMicros_ += wait;
      if (idleMicros_ > kIdleLimitMicros) throw ScriptExhausted();
    }
  }
  while (!typed_.empty()) {
    out.push_back(typed_.front());
    typed_.pop_front();
  }
}

void HeadlessBackend::sleepMicros(int64_t micros) {
  sleeps_.push_back(micros);
  clock_ += micros;
}

LocalDateTime HeadlessBackend::localNow() {
  LocalDateTime t = now_;
  // The time wraps at midnight while the date stays as set: 86,399 plus 2 seconds gives 1.
  t.secondsSinceMidnight = static_cast<int>((now_.secondsSinceMidnight + clock_ / 1000000) % 86400);
  return t;
}

std::string HeadlessBackend::startProgram(const std::string& name, const ConsoleState& state) {
  if (startFailure_) return *startFailure_;
  throw ProgramStarted{name, state};
}

}  // namespace trv
