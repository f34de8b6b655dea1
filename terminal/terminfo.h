// What the terminfo database says about the terminal in TERM: the strings
// that switch its screen, move and hide its cursor, set its colours and
// attributes, draw lines and report the mouse; how many colours it shows;
// which strings its function and cursor keys send. Kept apart because the
// terminfo header defines macros that clash with ordinary names.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "pc/input_source.h"

namespace trv {

// The capabilities as the entry has them, padding removed; a string the
// entry lacks is empty. Those with parameters are expanded by
// expandCapability.
struct TerminfoFacts {
  bool known = false;            // TERM names an entry of the database
  int colours = 0;               // 0 when the terminal has none
  bool directColour = false;     // RGB: setaf and setab take 24-bit values
  bool backColourErase = false;  // bce: clearing fills with the background colour
  bool wrapsAtOnce = false;      // am, no xenl: the last column's character wraps at once
  std::string cursorAddress;     // cup (row, column, 0-based)
  std::string clearScreen;       // clear
  std::string carriageReturn;    // cr
  std::string cursorDown;        // cud1
  std::string cursorRight;       // cuf1
  std::string cursorRightBy;     // cuf (count)
  std::string cursorInvisible;   // civis
  std::string cursorNormal;      // cnorm
  std::string attributesOff;     // sgr0
  std::string bold;
  std::string blink;
  std::string reverse;            // rev
  std::string foreground;         // setaf (colour)
  std::string background;         // setab (colour)
  std::string lineDrawingOn;      // smacs
  std::string lineDrawingOff;     // rmacs
  std::string lineDrawingEnable;  // enacs
  std::string lineDrawingChars;   // acsc: pairs of VT100 character, terminal character
  std::string enterFullScreen;    // smcup
  std::string leaveFullScreen;    // rmcup
  std::string keypadOn;           // smkx
  std::string keypadOff;          // rmkx
  std::string mouseReport;        // kmous: how a mouse report starts
  std::vector<std::pair<std::string, InputEvent>> keys;
};

// The facts for the terminal named term (null or not in the database:
// known is false) on the open terminal fd. Throws std::runtime_error, saying
// why, when libtinfo cannot be loaded.
TerminfoFacts readTerminfo(const char* term, int fd);

// A parameterised capability with its parameters filled in, padding
// removed; empty when capability is.
std::string expandCapability(const std::string& capability, int first, int second = 0);

// The capability without its padding ($<5>, $<2*/>): the delays that old
// terminals needed and no terminal emulator does.
std::string withoutPadding(std::string_view capability);

}  // namespace trv
