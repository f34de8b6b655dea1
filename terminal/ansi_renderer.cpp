// The AnsiRenderer: PC attributes become pens of the profile's colour depth,
// changed cells are written in reading order, and each move to the next
// changed cell takes the cheapest of CR, CR and a line down, a move right,
// rewriting the unchanged cells between, or a cursor address. Attribute
// strings that are ECMA-48 SGR sequences in a row are sent as one.
#include "terminal/ansi_renderer.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string_view>

namespace trv {
namespace {

constexpr int kDefaultColour = -1;
// Bytes a frame has room for before its string grows: a screenful of changed
// cells, moves and colours.
constexpr size_t kFrameRoom = 4096;

// The terminal's graphic rendition: PC colours (or the terminal's default)
// and the flags.
struct Pen {
  int foreground = kDefaultColour;
  int background = kDefaultColour;
  bool bold = false;
  bool blink = false;
  bool reverse = false;
  bool operator==(const Pen&) const = default;
};

// The base colours that dark text reads best on.
bool lightColour(int pc) { return pc == 2 || pc == 3 || pc == 6 || pc == 7; }

Pen makePen(uint8_t attr, bool brightBackground, ColourDepth depth) {
  const int foreground = attr & 15;
  const int background = ((attr >> 4) & 7) + (brightBackground ? 8 : 0);
  Pen pen;
  pen.blink = (attr & 0x80) != 0;
  switch (depth) {
    case ColourDepth::None:
      pen.bold = foreground >= 8;
      pen.reverse = (background & 7) == 7 && (foreground & 7) != 7;
      break;
    case ColourDepth::Eight:
      // Bright foregrounds by bold, bright backgrounds as their normal
      // colour; text that brightness alone told from its background gets
      // black or white instead.
      pen.foreground = foreground & 7;
      pen.bold = foreground >= 8;
      pen.background = background & 7;
      if (pen.foreground == pen.background && foreground != background) {
        const bool light = lightColour(pen.background);
        pen.foreground = light ? 0 : 7;
        pen.bold = pen.bold && !light;
      }
      break;
    default:
      pen.foreground = foreground;
      pen.background = background;
      break;
  }
  return pen;
}

// The pens of every attribute byte and background brightness (256 + attr
// when bright) at a depth, made once: a frame asks for a pen at each cell it
// writes or compares.
using Pens = std::array<Pen, 512>;
const Pens& pensOf(ColourDepth depth) {
  constexpr int kDepths = static_cast<int>(ColourDepth::Direct) + 1;
  static const std::array<Pens, kDepths> pens = [] {
    std::array<Pens, kDepths> made;
    for (int d = 0; d < kDepths; ++d) {
      for (int i = 0; i < 512; ++i) {
        made[d][i] = makePen(static_cast<uint8_t>(i & 255), i >= 256, static_cast<ColourDepth>(d));
      }
    }
    return made;
  }();
  return pens[static_cast<size_t>(depth)];
}

const Pen& penOf(const Pens& pens, const Cell& cell) {
  return pens[cell.attr + (cell.brightBackground ? 256u : 0u)];
}

// ESC [ params m with only digits and semicolons in params.
bool isSgr(std::string_view bytes) {
  return bytes.size() >= 3 && bytes.starts_with("\x1b[") && bytes.back() == 'm' &&
         bytes.substr(2, bytes.size() - 3).find_first_not_of("0123456789;") ==
             std::string_view::npos;
}

class FrameWriter {
 public:
  FrameWriter(const Screen& now, const TerminalProfile& profile, const Placement& placement)
      : now_(now),
        profile_(profile),
        pens_(pensOf(profile.depth)),
        top_(placement.top()),
        left_(placement.left()),
        rows_(placement.rows),
        columns_(placement.columns) {
    out_.reserve(kFrameRoom);
  }

  // The terminal cursor is at the terminal's row, column (0, 0: not known).
  void startAt(int row, int column) {
    row_ = row;
    column_ = column;
  }

  // The terminal cleared, every cell of it black but those the screen covers.
  void clear() {
    emitAttribute(profile_.attributesOff);
    lineDrawing_ = false;
    pen_ = Pen{};
    Pen margin;
    if (profile_.depth != ColourDepth::None) margin.background = 0;
    setPen(margin);
    emit(profile_.clearScreen);
    row_ = column_ = profile_.clearScreen.empty() ? 0 : 1;
    const bool hasMargin = rows_ > kRows || columns_ > kColumns;
    const bool clearedBlack = !profile_.clearScreen.empty() &&
                              (profile_.depth == ColourDepth::None || profile_.clearFillsColour);
    if (!hasMargin || clearedBlack) return;
    for (int row = 1; row <= rows_; ++row) {
      // The last cell of the terminal is left alone: writing it may scroll.
      const int last = row == rows_ ? columns_ - 1 : columns_;
      if (row > top_ && row <= top_ + kRows) {
        blanks(row, 1, left_);
        blanks(row, left_ + kColumns + 1, last - left_ - kColumns);
      } else {
        blanks(row, 1, last);
      }
    }
  }

  // To the terminal's row, column.
  void moveTo(int row, int column) {
    if (row == row_ && column == column_) return;
    if (row == row_ && column > column_) {
      moveRightTo(column);
    } else if (row == row_ && column == 1 && !profile_.carriageReturn.empty()) {
      emit(profile_.carriageReturn);
    } else if (row_ != 0 && row == row_ + 1 && column == 1 && !profile_.carriageReturn.empty() &&
               !profile_.lineDown.empty()) {
      emit(profile_.carriageReturn);
      emit(profile_.lineDown);
    } else {
      emit(profile_.moveTo(row, column));
    }
    row_ = row;
    column_ = column;
  }

  // The cell of the screen at row, column.
  void put(int row, int column) {
    if (profile_.wrapsAtOnce && row + top_ == rows_ && column + left_ == columns_) return;
    if (row + top_ != row_ || column + left_ != column_) moveTo(row + top_, column + left_);
    const Cell& cell = now_.at(row, column);
    const Pen& pen = penOf(pens_, cell);
    if (pen != pen_) setPen(pen);
    writeGlyph(profile_.glyphs[cell.ch]);
    advance(1);
  }

  // The screen's row, column as the terminal's.
  int terminalRow(int row) const { return row + top_; }
  int terminalColumn(int column) const { return column + left_; }

  void endLineDrawing() {
    if (!lineDrawing_) return;
    emit(profile_.lineDrawingOff);
    lineDrawing_ = false;
  }

  void setCursorVisible(bool visible) { emit(visible ? profile_.cursorShow : profile_.cursorHide); }

  std::string take() { return std::move(out_); }

 private:
  void blanks(int row, int column, int count) {
    if (count <= 0) return;
    moveTo(row, column);
    emit(std::string(static_cast<size_t>(count), ' '));
    advance(count);
  }

  // Past count cells just written. Past the last column most terminals wait
  // to wrap, and the next move leaves that state; one that has wrapped at
  // once is at a place the next move need not know.
  void advance(int count) {
    column_ += count;
    if (profile_.wrapsAtOnce && column_ > columns_) row_ = column_ = 0;
  }

  void writeGlyph(const Glyph& glyph) {
    if (glyph.lineDrawing != 0) {
      if (!lineDrawing_) emit(profile_.lineDrawingOn);
      lineDrawing_ = true;
      emit(std::string_view(&glyph.lineDrawing, 1));
      return;
    }
    endLineDrawing();
    emit(glyph.text);
  }

  // The shortest string that moves count cells right on this row.
  std::string rightMove(int count) const {
    std::string best = profile_.moveTo(row_, column_ + count);
    auto consider = [&best](std::string move) {
      if (!move.empty() && move.size() < best.size()) best = std::move(move);
    };
    if (profile_.moveRightBy) consider(profile_.moveRightBy(count));
    if (!profile_.moveRight.empty() && count <= 4) {
      std::string steps;
      for (int i = 0; i < count; ++i) steps += profile_.moveRight;
      consider(std::move(steps));
    }
    return best;
  }

  // Forward on the same row: rewrite the cells of the screen passed over
  // when they need no pen change and cost no more than the move itself.
  void moveRightTo(int column) {
    const std::string move = rightMove(column - column_);
    const int row = row_ - top_;
    bool same = pen_.has_value() && row >= 1 && row <= kRows && column_ > left_;
    size_t rewrite = 0;
    for (int c = column_; c < column && same && rewrite <= move.size(); ++c) {
      const Cell& cell = now_.at(row, c - left_);
      const Glyph& glyph = profile_.glyphs[cell.ch];
      same = penOf(pens_, cell) == *pen_ && (glyph.lineDrawing != 0) == lineDrawing_;
      rewrite += glyph.lineDrawing != 0 ? 1 : glyph.text.size();
    }
    if (!same || rewrite > move.size()) {
      emit(move);
      return;
    }
    for (int c = column_; c < column; ++c) writeGlyph(profile_.glyphs[now_.at(row, c - left_).ch]);
  }

  // The attributes that differ; when the pen is not known, or an attribute
  // goes off, everything off first.
  void setPen(const Pen& pen) {
    Pen from = pen_.value_or(Pen{});
    const bool off = !pen_ || (from.bold && !pen.bold) || (from.blink && !pen.blink) ||
                     (from.reverse && !pen.reverse) ||
                     (pen.foreground == kDefaultColour && from.foreground != kDefaultColour) ||
                     (pen.background == kDefaultColour && from.background != kDefaultColour);
    if (off) {
      emitAttribute(profile_.attributesOff);
      lineDrawing_ = false;
      from = Pen{};
    }
    if (pen.bold && !from.bold) emitAttribute(profile_.bold);
    if (pen.blink && !from.blink) emitAttribute(profile_.blink);
    if (pen.reverse && !from.reverse) emitAttribute(profile_.reverse);
    if (pen.foreground != from.foreground) emitAttribute(profile_.foreground[pen.foreground]);
    if (pen.background != from.background) emitAttribute(profile_.background[pen.background]);
    pen_ = pen;
  }

  void emit(std::string_view bytes) {
    out_ += bytes;
    if (!bytes.empty()) sgrTail_ = std::string::npos;
  }

  // An attribute string; an SGR that follows an SGR joins it.
  void emitAttribute(std::string_view bytes) {
    if (bytes.empty()) return;
    if (sgrTail_ != std::string::npos && isSgr(bytes)) {
      const bool tailEmpty = out_.size() - sgrTail_ == 3;
      const std::string_view params = bytes.substr(2, bytes.size() - 3);
      out_.pop_back();
      if (tailEmpty) out_ += '0';
      out_ += ';';
      out_ += params.empty() ? "0" : params;
      out_ += 'm';
      return;
    }
    const size_t start = out_.size();
    out_ += bytes;
    const size_t escape = bytes.rfind('\x1b');
    sgrTail_ = escape != std::string_view::npos && isSgr(bytes.substr(escape)) ? start + escape
                                                                               : std::string::npos;
  }

  const Screen& now_;
  const TerminalProfile& profile_;
  const Pens& pens_;
  const int top_;
  const int left_;
  const int rows_;
  const int columns_;
  std::string out_;
  size_t sgrTail_ = std::string::npos;  // where an SGR that ends out_ starts
  std::optional<Pen> pen_;              // not known at the start of a frame
  bool lineDrawing_ = false;
  int row_ = 0;
  int column_ = 0;
};

// A blank shows nothing of its foreground: one whose foreground (or blink)
// alone changed looks the same and needs no repaint.
bool looksTheSame(const Cell& shown, const Cell& now, const Pens& pens) {
  if (shown == now) return true;
  const bool blank = now.ch == ' ' || now.ch == 0 || now.ch == 255;
  if (!blank || shown.ch != now.ch) return false;
  const Pen& before = penOf(pens, shown);
  const Pen& after = penOf(pens, now);
  return before.background == after.background && before.reverse == after.reverse;
}

// The row's cells are the same in both, byte for byte.
bool sameRow(const Screen& shown, const Screen& now, int row) {
  return std::memcmp(&shown.at(row, 1), &now.at(row, 1), kColumns * sizeof(Cell)) == 0;
}

int clampedRow(int row) { return std::clamp(row, 1, kRows); }
int clampedColumn(int column) { return std::clamp(column, 1, kColumns); }

}  // namespace

std::string renderFrame(const Screen& shown, const CursorState& shownCursor, const Screen& now,
                        const CursorState& cursor, const TerminalProfile& profile,
                        const Placement& placement, bool full) {
  FrameWriter writer(now, profile, placement);
  if (full) {
    writer.clear();
  } else {
    writer.startAt(writer.terminalRow(clampedRow(shownCursor.row)),
                   writer.terminalColumn(clampedColumn(shownCursor.column)));
  }
  const Pens& pens = pensOf(profile.depth);
  for (int row = 1; row <= kRows; ++row) {
    if (!full && sameRow(shown, now, row)) continue;
    for (int column = 1; column <= kColumns; ++column) {
      if (full || !looksTheSame(shown.at(row, column), now.at(row, column), pens)) {
        writer.put(row, column);
      }
    }
  }
  writer.endLineDrawing();
  writer.moveTo(writer.terminalRow(clampedRow(cursor.row)),
                writer.terminalColumn(clampedColumn(cursor.column)));
  if (full || cursor.visible != shownCursor.visible) writer.setCursorVisible(cursor.visible);
  return writer.take();
}

}  // namespace trv
