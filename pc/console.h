// pc/: the emulated PC that every program runs on: the 80x25 cell screen
// (screen.h), the console operations (this file), the keys (keys.h), the
// display, the input source and the program switch that connect it to the
// world (display.h, input_source.h, program_switch.h), and the printer
// stream on LPT1: (printer.h).
//
// The console: the cell screen with its cursor, current colour, text area and
// ScreenMode, and the console operations every screen uses (cursor printing,
// clearing, keys, line input, boxes, timed waits). It also carries the F10
// escape: once armed, an F10 press is noticed at the next console operation
// and thrown as F10Escape; and the clicks a screen offers (ClickChoices),
// which the key waits take as the keys they stand for.
#pragma once

#include <cstdint>
#include <deque>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/calendar.h"
#include "pc/display.h"
#include "pc/input_source.h"
#include "pc/keys.h"
#include "pc/program_switch.h"
#include "pc/screen.h"

namespace trv {

// Thrown by a console operation when the armed F10 key has been pressed.
struct F10Escape {};

// Keeps the current foreground or background in a ColourPair.
inline constexpr int kKeepColour = -1;

// A foreground (16-31 blink) and a background; either may be kKeepColour.
struct ColourPair {
  int foreground = kKeepColour;
  int background = kKeepColour;
};

// A colour role: the pair a colour screen shows and the pair a monochrome
// screen shows instead (widgets/palette.h names the shared ones).
struct Colours {
  ColourPair colour;
  ColourPair monochrome;
};

// What detectAdapter returns; ScreenMode holds the number itself.
enum AdapterKind : int { kMonochrome = 0, kHercules = 1, kCga = 2, kEga = 3, kVga = 4 };

inline constexpr double kTicksPerSecond = 18.2065;

// A place on the screen that a click turns into keys: width cells of row
// from column on; a click there types keys ("B", or "12" and Enter).
struct ClickTarget {
  int row = 0;
  int column = 0;
  int width = 0;
  std::string_view keys;
};

// What the key waits make of clicks: a click on a target types its keys;
// with anyClick a click elsewhere is a key of its own (Key::click); any
// other click is dropped.
struct Clicks {
  std::vector<ClickTarget> targets;
  bool anyClick = false;
  bool any() const { return anyClick || !targets.empty(); }
};

// For a choice where any key counts: a click anywhere is a key too.
struct AnyClick {};

class Console {
 public:
  Console(Display& display, InputSource& input);

  Screen& screen() {
    settle();
    return screen_;
  }
  const Screen& screen() const {
    settle();
    return screen_;
  }

  // ScreenMode: 2 or more is colour.
  int screenMode() const { return screenMode_; }
  void setScreenMode(int adapter) { screenMode_ = adapter; }
  bool colour() const { return screenMode_ > 1; }
  // Decides the adapter from the terminal's colours and sets ScreenMode.
  int detectAdapter();

  void moveCursor(int row, int column);
  void setColour(int foreground, int background);
  void setForeground(int foreground);
  void setBackground(int background);
  // The role's pair for this screen, by ScreenMode: the one place where
  // colour and monochrome part.
  void use(const Colours& colours) { use(colour() ? colours.colour : colours.monochrome); }
  void use(ColourPair pair);
  // The attribute byte of the role's pair for this screen, as drawWindow
  // takes it.
  int attribute(const Colours& colours) const;
  int foreground() const { return foreground_; }
  int background() const { return background_; }
  int cursorRow() const { return row_; }
  int cursorColumn() const { return column_; }

  void printText(std::string_view text, bool lineEnd = false);
  void printLine(std::string_view text = {}) { printText(text, true); }
  void printAt(int row, int column, std::string_view text);
  void blanksAt(int row, int column, int count);
  void clearScreen();
  void setTextArea(int top, int bottom);
  void setTextArea();  // the whole screen again

  // The key that waits, or no key. Asked again with nothing else done and
  // the screen unchanged, it sleeps until input comes: a loop that only asks
  // for keys is waiting for one.
  Key readKeyNoWait();
  // readKeyNoWait until a key comes, asleep until then.
  Key waitKey();
  // waitKey with the choices' clicks taken as their keys (ClickChoices).
  Key waitKey(std::span<const ClickTarget> choices);
  // waitKey where any key counts: a click anywhere is one too, but on one
  // of the choices, which gives its keys.
  Key waitAnyKey(std::span<const ClickTarget> choices = {});
  void beep();
  // Line editor at the cursor: echo, Backspace, Enter ends. Escape ends at
  // once and gives the Escape character alone.
  std::string readLine();
  // The prompt, "? ", then readLine; blanks before and after are dropped.
  std::string askLine(std::string_view prompt = {});
  void drawDoubleBox(int top, int left, int innerRows, int innerWidth);
  // A key or a click (counted once the buttons are up again), or no key
  // after timeoutTicks clock ticks (0: no limit). An armed F10 throws
  // F10Escape. Mouse reporting is on during the wait, and after a wait
  // whose time ran out until the next wait that takes no click.
  Key waitKeyOrClick(int timeoutTicks);
  // Discards every key and click that waits; an armed F10 stays, to be
  // noticed by the next console operation.
  void flushKeys();
  // The clicks readKeyNoWait, waitKey and the line editor take from now on
  // (mouse reporting is on while they wait for such clicks); returns those
  // taken before. ClickChoices is the way to use it.
  Clicks offerClicks(Clicks clicks);
  // Shows the screen and waits; the pacing of animations.
  void pause(int64_t micros);

  LocalDateTime now() {
    ++operations_;
    return source_.localNow();
  }
  // The PC's timer: microseconds from a fixed moment of this run.
  int64_t clockMicros() { return source_.nowMicros(); }
  // The system date.
  Date today();

  void armF10() { f10Armed_ = true; }
  bool f10Armed() const { return f10Armed_; }
  // Throws F10Escape when armed and F10 has been pressed.
  void checkEscape();

  // Sends the screen to the terminal.
  void present();
  CursorState cursorState() const;
  // The screen, cursor and type-ahead as they stand.
  ConsoleState state() const;
  // The state for a program that replaces this one: the screen shown as it
  // is, clicks no longer taken.
  ConsoleState handOver();
  // Takes over what the program before this one left.
  void restore(const ConsoleState& state);
  // True once the console has taken over what another program of the
  // system left: this program was started by that one.
  bool restored() const { return restored_; }

 private:
  void putChar(uint8_t ch);
  void newLine();
  void scrollTextArea();
  // The cells of a row as it stands on the screen.
  Cell* rowCells(int row) const;
  // Puts the rows of a scrolled text area in their places.
  void settle() const;
  void takeInput(int timeoutMs);
  // The next key; a click becomes the keys of its target, or a key of its
  // own, or nothing, as clicks_ says; a character that code page 437 cannot
  // store rings the bell, as a refused key does, and is no key.
  Key popKey();
  const ClickTarget* targetOf(const Key& click) const;
  bool isArmedF10(const InputEvent& event) const;
  // Mouse reporting for the waits that take a click, switched only when
  // that changes.
  void acceptClicks(bool on);

  // Where the last readKeyNoWait that found no key left things.
  struct IdleMark {
    uint64_t operations;
    Screen screen;
    CursorState cursor;
  };

  Display& display_;
  InputSource& source_;
  // The text area's rows stand turned round by scrolled_ rows until
  // settle(), so that a scroll moves no cells (screen() settles them).
  mutable Screen screen_;
  mutable int scrolled_ = 0;
  std::deque<InputEvent> input_;
  int screenMode_ = kVga;
  int row_ = 1;
  int column_ = 1;
  bool wrapPending_ = false;
  int foreground_ = 7;
  int background_ = 0;
  int areaTop_ = 1;
  int areaBottom_ = kRows;
  bool cursorVisible_ = false;
  bool f10Armed_ = false;
  bool restored_ = false;
  bool clicksAccepted_ = false;
  Clicks clicks_;
  // Console operations so far, each counted as it starts.
  uint64_t operations_ = 0;
  std::optional<IdleMark> idle_;
};

// Clicks offered for as long as the choice they belong to is shown: when the
// scope is left, an F10 escape included, the clicks offered before it come
// back (mouse reporting follows at the next wait).
class ClickChoices {
 public:
  ClickChoices(Console& console, std::span<const ClickTarget> targets)
      : ClickChoices(console, Clicks{{targets.begin(), targets.end()}, false}) {}
  ClickChoices(Console& console, std::span<const ClickTarget> targets, AnyClick)
      : ClickChoices(console, Clicks{{targets.begin(), targets.end()}, true}) {}
  ClickChoices(Console& console, AnyClick) : ClickChoices(console, Clicks{{}, true}) {}
  ~ClickChoices() { console_.offerClicks(std::move(before_)); }
  ClickChoices(const ClickChoices&) = delete;
  ClickChoices& operator=(const ClickChoices&) = delete;

 private:
  ClickChoices(Console& console, Clicks clicks)
      : console_(console), before_(console.offerClicks(std::move(clicks))) {}

  Console& console_;
  Clicks before_;
};

// A text area for as long as the scope lives: however the scope is left, an
// F10 escape included, the whole screen is the text area again.
class TextAreaScope {
 public:
  TextAreaScope(Console& console, int top, int bottom) : console_(console) {
    console.setTextArea(top, bottom);
  }
  ~TextAreaScope() { console_.setTextArea(); }
  TextAreaScope(const TextAreaScope&) = delete;
  TextAreaScope& operator=(const TextAreaScope&) = delete;

 private:
  Console& console_;
};

}  // namespace trv
