// The TerminalProfile: every string the terminal layer sends and the key
// strings and charset it reads, made once from the terminfo entry, the
// locale's charset and the user's colour choice, so that the renderer, the
// shell and the key decoder never name a terminal's sequence themselves. Where the entry lacks a
// string, the next best one is used; a fixed xterm string only where the entry says the terminal
// understands it (the mouse modes of kmous, 24-bit colour of COLORTERM).
#pragma once

#include <array>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "terminal/charset.h"
#include "terminal/terminfo.h"

namespace trv {

enum class ColourDepth { None, Eight, Sixteen, Palette256, Direct };

// How a code page 437 glyph is written: its text in the charset (or its
// nearest ASCII), or a character of the terminal's line drawing set.
struct Glyph {
  std::string text;
  char lineDrawing = 0;  // sent between lineDrawingOn and lineDrawingOff when set
};

struct TerminalProfile {
  ColourDepth depth = ColourDepth::None;
  // The strings that set each PC colour 0-15 as foreground and background
  // (with Eight, only 0-7 are used).
  std::array<std::string, 16> foreground;
  std::array<std::string, 16> background;
  std::string attributesOff;
  std::string bold;
  std::string blink;
  std::string reverse;

  // Cursor movement: moveTo is always there; an empty string or function
  // means the terminal has no such shorter move.
  std::function<std::string(int row, int column)> moveTo;  // 1-based
  std::function<std::string(int count)> moveRightBy;
  std::string moveRight;
  std::string carriageReturn;
  std::string lineDown;
  std::string cursorHide;
  std::string cursorShow;
  std::string clearScreen;
  bool clearFillsColour = false;  // clearing fills with the background colour set
  // A character in the terminal's last column wraps the cursor at once: its
  // place is then left to the next move, and the terminal's last cell is
  // never written (it would scroll the screen).
  bool wrapsAtOnce = false;

  std::array<Glyph, 256> glyphs;
  std::string lineDrawingOn;
  std::string lineDrawingOff;
  bool lineDrawingUsed = false;  // some glyph is drawn with line drawing

  // The shell's strings: switched on at the first start, off at the last end.
  std::string enterFullScreen;
  std::string leaveFullScreen;
  std::string keypadOn;
  std::string keypadOff;
  std::string lineDrawingEnable;
  std::string mouseOn;
  std::string mouseOff;

  // What the terminal sends: its key strings, and typed text in the charset.
  std::vector<std::pair<std::string, InputEvent>> keys;
  Charset charset;
};

// What the environment says beyond terminfo.
struct ColourChoice {
  bool monochrome = false;    // NO_COLOR set and not empty (or trvl --mono)
  bool directColour = false;  // COLORTERM is truecolor or 24bit
};

ColourChoice colourChoiceFromEnvironment();

// The profile of a terminal with cursor addressing (facts.cursorAddress set).
TerminalProfile makeProfile(const TerminfoFacts& facts, const Charset& charset,
                            const ColourChoice& choice);

// The colours of the profile as the display counts them: 16, 8 or 0.
int colourCountOf(const TerminalProfile& profile);

}  // namespace trv
