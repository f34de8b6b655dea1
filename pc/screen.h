// The 80x25 cell screen: what PC video memory holds. Each cell is a code page
// 437 character and a PC attribute byte (bits 0-3 foreground, 4-6 background,
// 7 blink); backgrounds 8-15 set brightBackground beside the attribute.
#pragma once

#include <array>
#include <cstdint>
#include <cstring>
#include <string>

namespace trv {

inline constexpr int kRows = 25;
inline constexpr int kColumns = 80;

struct Cell {
  uint8_t ch = ' ';
  uint8_t attr = 0x07;
  uint8_t brightBackground = 0;
  bool operator==(const Cell&) const = default;
};

// Attribute byte for a foreground 0-31 (16-31 blink) and a background 0-15.
inline uint8_t attributeFor(int foreground, int background) {
  uint8_t attr = static_cast<uint8_t>((foreground & 15) | ((background & 7) << 4));
  if (foreground & 16) attr |= 0x80;
  return attr;
}

inline Cell cellFor(uint8_t ch, int foreground, int background) {
  return Cell{ch, attributeFor(foreground, background),
              static_cast<uint8_t>(background >= 8 ? 1 : 0)};
}

struct Screen {
  std::array<Cell, kRows * kColumns> cells{};

  // 1-based row and column.
  Cell& at(int row, int column) { return cells[(row - 1) * kColumns + (column - 1)]; }
  const Cell& at(int row, int column) const { return cells[(row - 1) * kColumns + (column - 1)]; }
  // The characters of row from column on, count of them.
  std::string text(int row, int column = 1, int count = kColumns) const;
  // Compared as bytes: a frame is compared with the one shown at each
  // present, and cell by cell takes far longer.
  bool operator==(const Screen& other) const {
    static_assert(sizeof(Cell) == 3, "a cell is its three bytes");
    return std::memcmp(cells.data(), other.cells.data(), sizeof cells) == 0;
  }
};

inline std::string Screen::text(int row, int column, int count) const {
  std::string out;
  for (int c = column; c < column + count && c <= kColumns; ++c) {
    out.push_back(static_cast<char>(at(row, c).ch));
  }
  return out;
}

// Cursor position and the current colour, as a hand-off keeps them.
struct CursorState {
  int row = 1;
  int column = 1;
  int foreground = 7;
  int background = 0;
  bool visible = false;
  bool operator==(const CursorState&) const = default;
};

}  // namespace trv
