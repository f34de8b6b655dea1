// The console operations on the cell screen.
#include "pc/console.h"

#include <algorithm>
#include <climits>
#include <cstring>

#include "pc/keys.h"

namespace trv {

namespace {
// Draws text into a screen of cells in memory and reads keys and clicks from a queue filled by the
// input source. Drawing changes only the cells; the display gets them when a wait, a pause or a
// hand-over presents them. Most operations start with checkEscape, which counts them and throws
// F10Escape when an armed F10 has arrived, so they can end before doing anything. Scrolling only
// turns the text area's rows by an offset, so cells must be reached through rowCells, or put in
// order by settle first.
constexpr int kIdlePollMs = 10;  // how long an empty readKeyNoWait waits for input

// count cells from cells on of the one cell, eight at a time from eight
// made first (a copy from the cells just filled would wait for those writes).
void fillCells(Cell* cells, size_t count, const Cell& cell) {
  // A count of 20 is copied as 8, 8 and 4 cells; the last copy takes the remainder, which may be
  // none.
  const Cell eight[8] = {cell, cell, cell, cell, cell, cell, cell, cell};
  for (; count >= 8; count -= 8, cells += 8) std::memcpy(cells, eight, sizeof eight);
  std::memcpy(cells, eight, count * sizeof(Cell));
}
}  // namespace

Console::Console(Display& display, InputSource& input) : display_(display), source_(input) {}

int Console::detectAdapter() {
  const int colours = display_.colourCount();
  screenMode_ = colours >= 16 ? kVga : colours >= 8 ? kCga : kMonochrome;
  return screenMode_;
}

void Console::moveCursor(int row, int column) {
  checkEscape();
  row_ = std::clamp(row, 1, kRows);
  column_ = std::clamp(column, 1, kColumns);
  wrapPending_ = false;
}

void Console::setColour(int foreground, int background) {
  // The masks keep the low bits of a value out of range: foreground 33 becomes 1. Cells already
  // written keep their colours.
  foreground_ = foreground & 31;
  background_ = background & 15;
}

void Console::setForeground(int foreground) { foreground_ = foreground & 31; }

void Console::setBackground(int background) { background_ = background & 15; }

void Console::use(ColourPair pair) {
  if (pair.foreground != kKeepColour) setForeground(pair.foreground);
  if (pair.background != kKeepColour) setBackground(pair.background);
}

int Console::attribute(const Colours& colours) const {
  const ColourPair& pair = colour() ? colours.colour : colours.monochrome;
  return attributeFor(pair.foreground, pair.background);
}

// The rows of the text area turn round: the top row's cells become the new
// bottom row, blank; settle() puts them in their places.
void Console::scrollTextArea() {
  // In an area of rows 1-25 the offset runs from 0 to 24 and then starts again at 0, when the rows
  // are back in their own places.
  if (++scrolled_ > areaBottom_ - areaTop_) scrolled_ = 0;
  fillCells(rowCells(areaBottom_), kColumns, cellFor(' ', foreground_, background_));
}

Cell* Console::rowCells(int row) const {
  if (scrolled_ != 0 && row >= areaTop_ && row <= areaBottom_) {
    // With rows 1-25 and an offset of 1, row 25 becomes 26 and wraps to 1, the cells of the old
    // top row. The pointer holds for this row only until the next scroll or settle.
    row += scrolled_;
    if (row > areaBottom_) row -= areaBottom_ - areaTop_ + 1;
  }
  return &screen_.at(row, 1);
}

void Console::settle() const {
  if (scrolled_ == 0) return;
  alignas(Cell) unsigned char turned[sizeof(Cell) * kRows * kColumns];
  Cell* const top = &screen_.at(areaTop_, 1);
  const size_t cells = static_cast<size_t>(areaBottom_ - areaTop_ + 1) * kColumns;
  const size_t first = static_cast<size_t>(scrolled_) * kColumns;
  // With an offset of 3 in rows 1-25, stored rows 4-25 move to the front and rows 1-3 follow them.
  // What the screen shows stays the same, which is why a const method may do this.
  std::memcpy(turned, top + first, (cells - first) * sizeof(Cell));
  std::memcpy(turned + (cells - first) * sizeof(Cell), top, first * sizeof(Cell));
  std::memcpy(top, turned, cells * sizeof(Cell));
  scrolled_ = 0;
}

void Console::newLine() {
  wrapPending_ = false;
  column_ = 1;
  // At the bottom of the text area the area scrolls and the cursor stays in its row. Below the
  // area the cursor moves down freely, until on the screen's last row the area scrolls instead.
  if (row_ == areaBottom_) {
    scrollTextArea();
  } else if (row_ < kRows) {
    ++row_;
  } else {
    scrollTextArea();
  }
}

void Console::putChar(uint8_t ch) {
  // The line break after column 80 waits for the next character, so a character in the bottom
  // right corner does not scroll the area by itself.
  if (wrapPending_) newLine();
  rowCells(row_)[column_ - 1] = cellFor(ch, foreground_, background_);
  if (column_ == kColumns) {
    wrapPending_ = true;
  } else {
    ++column_;
  }
}

// putChar for each character, a row's worth at a time.
void Console::printText(std::string_view text, bool lineEnd) {
  checkEscape();
  const Cell pen = cellFor(' ', foreground_, background_);
  while (!text.empty()) {
    if (wrapPending_) newLine();
    // Five characters from column 78 go out as three, a new line, then two. The cell pointer is
    // fetched anew for each piece, because the new line may have turned the rows.
    const size_t take = std::min(text.size(), static_cast<size_t>(kColumns - column_ + 1));
    Cell* const cells = rowCells(row_) + (column_ - 1);
    for (size_t i = 0; i < take; ++i) {
      cells[i] = Cell{static_cast<uint8_t>(text[i]), pen.attr, pen.brightBackground};
    }
    column_ += static_cast<int>(take);
    if (column_ > kColumns) {
      column_ = kColumns;
      wrapPending_ = true;
    }
    text.remove_prefix(take);
  }
  // A text that ended in column 80 still moves down one row only, as newLine clears the pending
  // wrap.
  if (lineEnd) newLine();
}

void Console::printAt(int row, int column, std::string_view text) {
  moveCursor(row, column);
  printText(text);
}

void Console::blanksAt(int row, int column, int count) {
  // A negative count prints nothing but still moves the cursor.
  printAt(row, column, std::string(static_cast<size_t>(std::max(count, 0)), ' '));
}

void Console::clearScreen() {
  checkEscape();
  // All rows of the area get the same cell, so their turned order does not matter and the offset
  // can simply be dropped. Rows outside the area keep their content.
  fillCells(&screen_.at(areaTop_, 1), static_cast<size_t>(areaBottom_ - areaTop_ + 1) * kColumns,
            cellFor(' ', foreground_, background_));
  scrolled_ = 0;
  row_ = areaTop_;
  column_ = 1;
  wrapPending_ = false;
}

void Console::setTextArea(int top, int bottom) {
  // The offset counts rows of the old area, so the rows must be in place before its bounds change.
  settle();
  areaTop_ = std::clamp(top, 1, kRows);
  areaBottom_ = std::clamp(bottom, areaTop_, kRows);
  row_ = areaTop_;
  column_ = 1;
  wrapPending_ = false;
}

void Console::setTextArea() { setTextArea(1, kRows); }

void Console::takeInput(int timeoutMs) { source_.pollInput(input_, timeoutMs); }

// Gives the next key, or an empty Key when the queue runs out. Releases, clicks that hit nothing
// and keys that cannot be stored are dropped on the way, the last with a bell.
Key Console::popKey() {
  while (!input_.empty()) {
    const InputEvent event = input_.front();
    input_.pop_front();
    if (event.type == InputEvent::Type::MousePress) {
      if (const ClickTarget* target = targetOf(event.key)) {
        // Pushed in reverse, the target's characters come out in their own order and ahead of
        // input already queued; the loop then takes the first of them like a typed key.
        for (auto key = target->keys.rbegin(); key != target->keys.rend(); ++key) {
          input_.push_front(InputEvent::character(static_cast<uint8_t>(*key)));
        }
      } else if (clicks_.anyClick) {
        return event.key;
      }
      continue;
    }
    if (event.type == InputEvent::Type::Unstorable) display_.bell();
    if (event.type != InputEvent::Type::Key) continue;
    if (isArmedF10(event)) throw F10Escape{};
    return event.key;
  }
  return {};
}

// The first target that matches wins. Column 25 with width 8 covers columns 25-32.
const ClickTarget* Console::targetOf(const Key& click) const {
  for (const ClickTarget& target : clicks_.targets) {
    if (click.row == target.row && click.column >= target.column &&
        click.column < target.column + target.width) {
      return &target;
    }
  }
  return nullptr;
}

// Hands back the offer it replaces, so that a caller can put it back afterwards.
Clicks Console::offerClicks(Clicks clicks) { return std::exchange(clicks_, std::move(clicks)); }

Key Console::readKeyNoWait() {
  checkEscape();
  acceptClicks(clicks_.any());
  present();
  if (const Key key = popKey()) return key;
  takeInput(0);
  if (const Key key = popKey()) return key;
  // Asked again with nothing done and nothing drawn since it last found no
  // key, the caller can only be waiting for one: sleep until input comes.
  settle();
  // This call's checkEscape adds one, so a mark of 40 and a count of 41 mean no counted operation
  // came between. Colour changes are not counted but show in the cursor state. The rows were
  // settled so that equal screens compare equal.
  const bool unchanged = idle_ && idle_->operations + 1 == operations_ &&
                         idle_->screen == screen_ && idle_->cursor == cursorState();
  takeInput(unchanged ? kUntilInput : kIdlePollMs);
  const Key key = popKey();
  if (key) {
    idle_.reset();
  } else {
    idle_ = IdleMark{operations_, screen_, cursorState()};
  }
  return key;
}

Key Console::waitKey() {
  checkEscape();
  acceptClicks(clicks_.any());
  // Input that wakes the wait may hold no key, such as a click beside the targets, so it goes
  // round again.
  for (;;) {
    present();
    if (const Key key = popKey()) return key;
    takeInput(kUntilInput);
  }
}

Key Console::waitKey(std::span<const ClickTarget> choices) {
  const ClickChoices clicks(*this, choices);
  return waitKey();
}

Key Console::waitAnyKey(std::span<const ClickTarget> choices) {
  const ClickChoices clicks(*this, choices, AnyClick{});
  return waitKey();
}

void Console::beep() {
  checkEscape();
  display_.bell();
}

std::string Console::readLine() {
  checkEscape();
  const int startColumn = column_;
  // Keeps one column free: from column 75 it takes five characters, in 75-79. The cursor thus
  // stays in its row with no wrap pending, which the steps back for a backspace rely on.
  const size_t maxLength = static_cast<size_t>(std::min(255, kColumns - startColumn));
  std::string line;
  cursorVisible_ = true;
  for (;;) {
    Key key;
    try {
      key = waitKey();
    } catch (...) {
      // An F10 escape or a lost terminal leaves the wait as an exception, and the cursor must not
      // stay visible after it.
      cursorVisible_ = false;
      throw;
    }
    if (!key.isCharacter()) continue;
    const uint8_t c = key.code;
    if (c == keys::kEnter) break;
    if (c == keys::kEscape) {
      // Escape replaces all that was typed, so callers can tell it by a line of this one
      // character.
      line.assign(1, keys::kEscape);
      break;
    }
    if (c == keys::kBackspace) {
      if (!line.empty()) {
        line.pop_back();
        moveCursor(row_, column_ - 1);
        putChar(' ');
        moveCursor(row_, column_ - 1);
      }
      continue;
    }
    if (c < 32 || c == 127 || line.size() >= maxLength) continue;
    line.push_back(static_cast<char>(c));
    putChar(c);
  }
  cursorVisible_ = false;
  return line;
}

std::string Console::askLine(std::string_view prompt) {
  printText(prompt);
  printText("? ");
  std::string line = readLine();
  // Only blanks are trimmed, so the Escape answer of readLine passes through unchanged.
  const size_t first = line.find_first_not_of(' ');
  if (first == std::string::npos) return {};
  const size_t last = line.find_last_not_of(' ');
  return line.substr(first, last - first + 1);
}

// Takes innerRows + 2 rows and innerWidth + 2 columns and blanks the inside. Each line ends with a
// new line, so a bottom edge in the last row of the text area scrolls the area.
void Console::drawDoubleBox(int top, int left, int innerRows, int innerWidth) {
  const std::string edge(static_cast<size_t>(innerWidth), '\xCD');
  const std::string inside(static_cast<size_t>(innerWidth), ' ');
  moveCursor(top, left);
  printText("\xC9" + edge + "\xBB", true);
  for (int i = 1; i <= innerRows; ++i) {
    moveCursor(top + i, left);
    printText("\xBA" + inside + "\xBA", true);
  }
  moveCursor(top + innerRows + 1, left);
  printText("\xC8" + edge + "\xBC", true);
}

bool Console::isArmedF10(const InputEvent& event) const {
  return f10Armed_ && event.type == InputEvent::Type::Key && event.key.isScan(keys::kScanF10);
}

void Console::flushKeys() {
  // Takes in what has arrived before the source discards it, so that an armed F10 stays queued for
  // the next check.
  if (f10Armed_) takeInput(0);
  std::erase_if(input_, [this](const InputEvent& e) { return !isArmedF10(e); });
  source_.discardPendingInput();
}

void Console::acceptClicks(bool on) {
  if (on == clicksAccepted_) return;
  clicksAccepted_ = on;
  source_.setMouseReporting(on);
}

Key Console::waitKeyOrClick(int timeoutTicks) {
  // Input from before the wait does not count, but an F10 kept by the flush is thrown by the check
  // that follows.
  flushKeys();
  checkEscape();
  input_.clear();
  acceptClicks(true);
  const int64_t start = source_.nowMicros();
  const int64_t limit =
      static_cast<int64_t>(static_cast<double>(timeoutTicks) * 1e6 / kTicksPerSecond);
  Key result;
  bool done = false;
  bool escaped = false;
  while (!done) {
    present();
    while (!input_.empty() && !done) {
      const InputEvent event = input_.front();
      input_.pop_front();
      if (isArmedF10(event)) {
        escaped = true;
        done = true;
      } else if (event.type == InputEvent::Type::Key) {
        result = event.key;
        done = true;
      } else if (event.type == InputEvent::Type::Unstorable) {
        display_.bell();
      } else if (event.type == InputEvent::Type::MousePress && event.key.buttons != 0) {
        result = event.key;
        done = true;
        // The click counts once the buttons are up again.
        for (;;) {
          auto release = std::find_if(input_.begin(), input_.end(), [](const InputEvent& e) {
            return e.type == InputEvent::Type::MouseRelease;
          });
          if (release != input_.end()) {
            // Everything queued up to the release goes with it, so nothing from during the click
            // is read later as an answer.
            input_.erase(input_.begin(), release + 1);
            break;
          }
          takeInput(kUntilInput);
        }
      }
    }
    if (done) break;
    int waitMs = kUntilInput;
    if (timeoutTicks != 0) {
      const int64_t left = limit - (source_.nowMicros() - start);
      if (left <= 0) break;
      // Rounds up to whole milliseconds: 1 microsecond left waits 1 ms, where rounding down would
      // give 0 and spin until the time is up. A timeout of 0 ticks skips this and waits without
      // limit.
      waitMs = static_cast<int>(std::min<int64_t>((left + 999) / 1000, INT_MAX));
    }
    takeInput(waitMs);
  }
  // When the time runs out, nothing was typed and nothing needs flushing;
  // mouse reporting stays on for the wait that usually follows (the next
  // frame of an animation) until a wait that takes no click.
  if (done) {
    acceptClicks(false);
    flushKeys();
  }
  // Thrown only now, so that mouse reporting is off and the queue flushed before the escape
  // leaves.
  if (escaped) throw F10Escape{};
  return result;
}

void Console::pause(int64_t micros) {
  checkEscape();
  present();
  source_.sleepMicros(micros);
}

Date Console::today() {
  const LocalDateTime t = now();
  return {t.month, t.day, t.year};
}

void Console::checkEscape() {
  // Counted even when F10 is not armed, because readKeyNoWait needs the count to see whether the
  // caller did anything.
  ++operations_;
  if (!f10Armed_) return;
  if (source_.inputCheckDue()) takeInput(0);
  if (input_.empty()) return;
  auto f10 = std::find_if(input_.begin(), input_.end(),
                          [this](const InputEvent& e) { return isArmedF10(e); });
  if (f10 != input_.end()) {
    // F10 works ahead of keys typed before it, which stay queued. It is removed first, so that one
    // press throws once.
    input_.erase(f10);
    throw F10Escape{};
  }
}

ConsoleState Console::handOver() {
  acceptClicks(false);
  present();
  return state();
}

void Console::present() { display_.present(screen(), cursorState()); }

CursorState Console::cursorState() const {
  return {row_, column_, foreground_, background_, cursorVisible_};
}

ConsoleState Console::state() const {
  ConsoleState state{screen(), cursorState(), {}};
  for (const InputEvent& event : input_) {
    // Clicks are left out, as they belong to what this program's screen offers.
    if (event.type == InputEvent::Type::Key) state.typeAhead.push_back(event.key);
  }
  return state;
}

void Console::restore(const ConsoleState& state) {
  // Going backwards keeps the typed order and puts these keys before any already queued here.
  for (auto key = state.typeAhead.rbegin(); key != state.typeAhead.rend(); ++key) {
    input_.push_front(InputEvent::of(*key));
  }
  restored_ = true;
  screen_ = state.screen;
  // The screen arrives with its rows in place; an offset left from before would show them turned.
  scrolled_ = 0;
  row_ = std::clamp(state.cursor.row, 1, kRows);
  column_ = std::clamp(state.cursor.column, 1, kColumns);
  foreground_ = state.cursor.foreground & 31;
  background_ = state.cursor.background & 15;
  wrapPending_ = false;
}

}  // namespace trv
