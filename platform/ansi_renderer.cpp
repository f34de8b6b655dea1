// The AnsiRenderer: PC attributes become SGR pens, changed cells are written
// in reading order, and each move to the next changed cell takes the cheapest
// of CR, CR LF, a forward move, rewriting the unchanged cells between, or CUP.
#include "platform/ansi_renderer.h"

#include <algorithm>
#include <cstring>
#include <optional>

#include "core/cp437.h"

namespace trv {
namespace {

// ANSI colour number of each of the PC's eight base colours.
constexpr int kAnsiOfPc[8] = {0, 4, 2, 6, 1, 5, 3, 7};

// The terminal's graphic rendition: SGR codes of the colours and the flags.
struct Pen {
  int foreground = 39;
  int background = 49;
  bool bold = false;
  bool blink = false;
  bool reverse = false;
  bool operator==(const Pen&) const = default;
};

Pen penFor(const Cell& cell, const TerminalCaps& caps) {
  const int foreground = cell.attr & 15;
  const int background = (cell.attr >> 4) & 7;
  Pen pen;
  pen.blink = (cell.attr & 0x80) != 0;
  if (caps.colours >= 8) {
    if (caps.colours >= 16) {
      pen.foreground = (foreground >= 8 ? 90 : 30) + kAnsiOfPc[foreground & 7];
    } else {
      pen.foreground = 30 + kAnsiOfPc[foreground & 7];
      pen.bold = foreground >= 8;
    }
    const bool bright = cell.brightBackground && caps.brightBackgrounds;
    pen.background = (bright ? 100 : 40) + kAnsiOfPc[background];
  } else {
    pen.bold = foreground >= 8;
    pen.reverse = background == 7 && (foreground & 7) != 7;
  }
  return pen;
}

class FrameWriter {
 public:
  FrameWriter(const Screen& now, const TerminalCaps& caps) : now_(now), caps_(caps) {}

  // The terminal cursor is at row, column (0, 0: not known).
  void startAt(int row, int column) {
    row_ = row;
    column_ = column;
  }

  void moveTo(int row, int column) {
    if (row == row_ && column == column_) return;
    if (row == row_ && column > column_) {
      moveRightTo(column);
    } else if (row == row_ && column == 1) {
      out_ += '\r';
    } else if (row_ != 0 && row == row_ + 1 && column == 1) {
      out_ += "\r\n";
    } else {
      out_ += "\x1b[" + std::to_string(row);
      if (column != 1) out_ += ';' + std::to_string(column);
      out_ += 'H';
    }
    row_ = row;
    column_ = column;
  }

  void put(int row, int column) {
    moveTo(row, column);
    const Cell& cell = now_.at(row, column);
    const Pen pen = penFor(cell, caps_);
    if (pen != pen_) setPen(pen);
    out_ += cp437ToUtf8(cell.ch);
    ++column_;  // past column 80 the terminal waits to wrap; the next move leaves that state
  }

  void setCursorVisible(bool visible) { out_ += visible ? "\x1b[?25h" : "\x1b[?25l"; }

  std::string take() { return std::move(out_); }

 private:
  // Forward on the same row: rewrite the cells passed over when they need no
  // pen change and cost no more than the move itself.
  void moveRightTo(int column) {
    const std::string move =
        "\x1b[" + (column - column_ > 1 ? std::to_string(column - column_) : "") + "C";
    size_t rewrite = 0;
    bool samePen = pen_.has_value();
    for (int c = column_; c < column && samePen && rewrite <= move.size(); ++c) {
      const Cell& cell = now_.at(row_, c);
      samePen = penFor(cell, caps_) == *pen_;
      rewrite += std::strlen(cp437ToUtf8(cell.ch));
    }
    if (!samePen || rewrite > move.size()) {
      out_ += move;
      return;
    }
    for (int c = column_; c < column; ++c) out_ += cp437ToUtf8(now_.at(row_, c).ch);
  }

  // SGR for the attributes that differ; when the pen is not known, a reset first.
  void setPen(const Pen& pen) {
    const Pen from = pen_.value_or(Pen{});
    std::string params = pen_ ? "" : "0";
    auto add = [&params](int code) {
      if (!params.empty()) params += ';';
      params += std::to_string(code);
    };
    if (pen.bold != from.bold) add(pen.bold ? 1 : 22);
    if (pen.blink != from.blink) add(pen.blink ? 5 : 25);
    if (pen.reverse != from.reverse) add(pen.reverse ? 7 : 27);
    if (pen.foreground != from.foreground) add(pen.foreground);
    if (pen.background != from.background) add(pen.background);
    out_ += "\x1b[" + params + "m";
    pen_ = pen;
  }

  const Screen& now_;
  const TerminalCaps& caps_;
  std::string out_;
  std::optional<Pen> pen_;  // not known at the start of a frame
  int row_ = 0;
  int column_ = 0;
};

// A blank shows nothing of its foreground: one whose foreground (or blink)
// alone changed looks the same and needs no repaint.
bool looksTheSame(const Cell& shown, const Cell& now, const TerminalCaps& caps) {
  if (shown == now) return true;
  const bool blank = now.ch == ' ' || now.ch == 0 || now.ch == 255;
  if (!blank || shown.ch != now.ch) return false;
  const Pen before = penFor(shown, caps);
  const Pen after = penFor(now, caps);
  return before.background == after.background && before.reverse == after.reverse;
}

int clampedRow(int row) { return std::clamp(row, 1, kRows); }
int clampedColumn(int column) { return std::clamp(column, 1, kColumns); }

}  // namespace

std::string renderFrame(const Screen& shown, const CursorState& shownCursor, const Screen& now,
                        const CursorState& cursor, const TerminalCaps& caps, bool full) {
  FrameWriter writer(now, caps);
  if (!full) writer.startAt(clampedRow(shownCursor.row), clampedColumn(shownCursor.column));
  for (int row = 1; row <= kRows; ++row) {
    for (int column = 1; column <= kColumns; ++column) {
      if (full || !looksTheSame(shown.at(row, column), now.at(row, column), caps)) {
        writer.put(row, column);
      }
    }
  }
  writer.moveTo(clampedRow(cursor.row), clampedColumn(cursor.column));
  if (full || cursor.visible != shownCursor.visible) writer.setCursorVisible(cursor.visible);
  return writer.take();
}

}  // namespace trv
