// The AnsiRenderer: turns the frame a terminal shows into the next frame with
// as few bytes as it can (cursor moves, colour and attribute changes and the
// glyphs of the changed cells only), in the strings of a TerminalProfile:
// any colour depth, any charset, the screen centred on a larger terminal.
#pragma once

#include <algorithm>
#include <string>

#include "pc/screen.h"
#include "terminal/terminal_profile.h"

namespace trv {

// Where the 80x25 screen stands on a terminal of rows x columns: centred,
// with a black margin around it, as the PC's border was.
struct Placement {
  int rows = kRows;
  int columns = kColumns;

  int top() const { return std::max(0, (rows - kRows) / 2); }  // rows above the screen
  int left() const { return std::max(0, (columns - kColumns) / 2); }
  bool operator==(const Placement&) const = default;
};

// The bytes that turn the frame shown (shown, shownCursor) into the frame now
// (now, cursor): the changed cells only, the cursor left at cursor.row,
// column and shown or hidden per cursor.visible. full = true means the
// terminal content is unknown: the terminal is cleared, the margin made
// black and every cell drawn. Pure function.
std::string renderFrame(const Screen& shown, const CursorState& shownCursor, const Screen& now,
                        const CursorState& cursor, const TerminalProfile& profile,
                        const Placement& placement, bool full);

}  // namespace trv
