// The AnsiRenderer: turns the frame a terminal shows into the next frame with
// as few bytes as it can (cursor moves, SGR colour changes and UTF-8 text for
// the changed cells only), for terminals of 16, 8 or no colours.
#pragma once

#include <string>

#include "pc/screen.h"

namespace trv {

struct TerminalCaps {
  int colours = 16;               // 16 or more, 8, or 0 (no colour: monochrome SGR only)
  bool brightBackgrounds = true;  // SGR 100-107 available
};

// The bytes that turn the frame shown (shown, shownCursor) into the frame now
// (now, cursor): cursor moves (CUP), SGR colour changes and UTF-8 text for the
// changed cells only; full = true means the terminal content is unknown and
// every cell is drawn. Cursor shown/hidden per cursor.visible (DECTCEM), left at
// cursor.row/column at the end. Pure function.
std::string renderFrame(const Screen& shown, const CursorState& shownCursor, const Screen& now,
                        const CursorState& cursor, const TerminalCaps& caps, bool full);

}  // namespace trv
