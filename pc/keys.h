// Keys as the PC keyboard gives them: a character code, or character 0
// followed by the scan code for keys without a character; and the mouse
// click that some waits take as well. Key is the one value every console
// operation that returns a key gives back.
#pragma once

#include <cstdint>

namespace trv {

namespace keys {

inline constexpr char kEnter = 13;
inline constexpr char kEscape = 27;
inline constexpr char kBackspace = 8;

inline constexpr uint8_t kScanF1 = 59;
inline constexpr uint8_t kScanF10 = 68;
inline constexpr uint8_t kScanHome = 71;
inline constexpr uint8_t kScanUp = 72;
inline constexpr uint8_t kScanPgUp = 73;
inline constexpr uint8_t kScanLeft = 75;
inline constexpr uint8_t kScanRight = 77;
inline constexpr uint8_t kScanEnd = 79;
inline constexpr uint8_t kScanDown = 80;
inline constexpr uint8_t kScanPgDn = 81;
inline constexpr uint8_t kScanIns = 82;
inline constexpr uint8_t kScanDel = 83;

}  // namespace keys

// A character, an extended key (its scan code), a click (its buttons and
// the cell of the 80x25 screen it was on, 0 where unknown), or no key.
struct Key {
  enum class Kind : uint8_t { None, Character, Extended, Click };

  Kind kind = Kind::None;
  uint8_t code = 0;     // the character, or the scan code of an extended key
  uint8_t buttons = 0;  // 1 left, 2 right, 4 middle
  uint8_t row = 0;
  uint8_t column = 0;

  static constexpr Key character(uint8_t ch) { return {Kind::Character, ch, 0, 0, 0}; }
  static constexpr Key extended(uint8_t scan) { return {Kind::Extended, scan, 0, 0, 0}; }
  static constexpr Key click(uint8_t buttons, uint8_t row = 0, uint8_t column = 0) {
    return {Kind::Click, 0, buttons, row, column};
  }

  explicit operator bool() const { return kind != Kind::None; }
  bool isCharacter() const { return kind == Kind::Character; }
  bool isExtended() const { return kind == Kind::Extended; }
  bool isClick() const { return kind == Kind::Click; }
  // The character c.
  bool is(char c) const { return isCharacter() && code == static_cast<uint8_t>(c); }
  // The extended key of this scan code.
  bool isScan(uint8_t scan) const { return isExtended() && code == scan; }
  // The character in upper case (letters a-z only), or 0 for any other key.
  char upper() const {
    if (!isCharacter()) return 0;
    const char c = static_cast<char>(code);
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
  }

  bool operator==(const Key&) const = default;
};

}  // namespace trv
