// The KeyDecoder: bytes read from the terminal become the keys and mouse
// events a PC would have given. Function and cursor keys come from the
// terminal's own key strings first; a built-in table of the common xterm,
// VT220, rxvt, Linux console and tmux/screen sequences adds those the
// terminal leaves out. Mouse reports (their cells mapped to the 80x25
// screen), typed text in the terminal's charset (a character that code page
// 437 cannot store, even transliterated, as an unstorable event) and the
// lone Escape are decoded by rule.
#pragma once

#include <array>
#include <deque>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "pc/input_source.h"
#include "pc/screen.h"
#include "terminal/charset.h"

namespace trv {

class KeyDecoder {
 public:
  // A lone Escape is the Escape key once this long passes with no further byte.
  static constexpr int kEscapeDelayMs = 10;
  // A sequence or UTF-8 character left incomplete this long is dropped.
  static constexpr int kIncompleteDelayMs = 100;

  // The terminal's key strings, then the built-in sequences they leave out.
  explicit KeyDecoder(const std::vector<std::pair<std::string, InputEvent>>& terminalKeys = {});
  // Adds or replaces a key sequence (e.g. a terminfo key string). Sequences
  // that do not start with Escape are ignored, so Enter, Backspace and the
  // typed characters keep their meaning.
  void addSequence(const std::string& bytes, InputEvent event);
  // Typed bytes of 128 and more are read in this charset (UTF-8 by default).
  void setCharset(const Charset& charset);
  // The screen's row 1, column 1 is the terminal's top + 1, left + 1: the
  // cells of mouse reports are mapped back to the screen, 0 outside it.
  void setScreenOrigin(int top, int left);
  // msSinceLastByte: time since the previous byte arrived (for the Escape rule).
  void feed(std::string_view bytes, int msSinceLastByte, std::deque<InputEvent>& out);
  // No byte arrived for elapsedMs since the last one: flush a pending lone
  // Escape after kEscapeDelayMs, drop an incomplete sequence after
  // kIncompleteDelayMs.
  void idle(int elapsedMs, std::deque<InputEvent>& out);
  bool pending() const { return !held_.empty(); }  // bytes held back waiting for more

 private:
  // Decodes what is held; with noMore, what is incomplete is settled as if
  // nothing else will come.
  void decode(std::deque<InputEvent>& out, bool noMore);
  // Length of the event at the start of bytes, 0 when more bytes are needed.
  size_t decodeOne(std::string_view bytes, bool noMore, std::deque<InputEvent>& out) const;
  size_t decodeEscape(std::string_view bytes, bool noMore, std::deque<InputEvent>& out) const;
  size_t decodeCsi(std::string_view bytes, bool noMore, std::deque<InputEvent>& out) const;
  size_t decodeSs3(std::string_view bytes, bool noMore, std::deque<InputEvent>& out) const;
  size_t decodeUtf8(std::string_view bytes, bool noMore, std::deque<InputEvent>& out) const;
  void pushTyped(char32_t cp, std::deque<InputEvent>& out) const;
  InputEvent pressAt(int code, int column, int row) const;
  void lookUp(const std::string& sequence, std::deque<InputEvent>& out) const;
  int delayFor() const;

  std::map<std::string, InputEvent, std::less<>> table_;
  size_t longest_ = 0;  // length of the longest sequence in the table
  std::string held_;
  bool utf8_ = true;
  std::array<char32_t, 128> upperHalf_{};  // the characters of bytes 128-255 when not UTF-8
  int top_ = 0;
  int left_ = 0;
};

}  // namespace trv
