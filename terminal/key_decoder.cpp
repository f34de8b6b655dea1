// The KeyDecoder's built-in sequence table and the rules for what the table
// does not hold: CSI and SS3 keys with modifiers (reported as the plain key),
// SGR and X10 mouse reports, UTF-8 or single-byte characters and the lone
// Escape.
#include "terminal/key_decoder.h"

#include <algorithm>

#include "pc/keys.h"

namespace trv {
namespace {

constexpr uint8_t kScanBackTab = 15;
constexpr uint8_t kScanF11 = 133;
constexpr uint8_t kScanF12 = 134;
// Longest CSI held while waiting for its final byte; longer ones are noise.
constexpr size_t kMaxCsiLength = 32;

constexpr uint8_t fKey(int n) { return static_cast<uint8_t>(keys::kScanF1 + n - 1); }

struct SequenceEntry {
  const char* bytes;
  uint8_t ch;    // the character, or 0 for an extended key
  uint8_t scan;  // the scan code of an extended key
};

// clang-format off
constexpr SequenceEntry kSequences[] = {
    // Cursor keys: xterm and VT220 normal and application modes, rxvt shifted and controlled.
    {"\x1b[A", 0, keys::kScanUp},    {"\x1b[B", 0, keys::kScanDown},
    {"\x1b[C", 0, keys::kScanRight}, {"\x1b[D", 0, keys::kScanLeft},
    {"\x1bOA", 0, keys::kScanUp},    {"\x1bOB", 0, keys::kScanDown},
    {"\x1bOC", 0, keys::kScanRight}, {"\x1bOD", 0, keys::kScanLeft},
    {"\x1b[a", 0, keys::kScanUp},    {"\x1b[b", 0, keys::kScanDown},
    {"\x1b[c", 0, keys::kScanRight}, {"\x1b[d", 0, keys::kScanLeft},
    {"\x1bOa", 0, keys::kScanUp},    {"\x1bOb", 0, keys::kScanDown},
    {"\x1bOc", 0, keys::kScanRight}, {"\x1bOd", 0, keys::kScanLeft},
    // Home and End: xterm, application mode, VT220/Linux/tmux, rxvt.
    {"\x1b[H", 0, keys::kScanHome},  {"\x1b[F", 0, keys::kScanEnd},
    {"\x1bOH", 0, keys::kScanHome},  {"\x1bOF", 0, keys::kScanEnd},
    {"\x1b[1~", 0, keys::kScanHome}, {"\x1b[4~", 0, keys::kScanEnd},
    {"\x1b[7~", 0, keys::kScanHome}, {"\x1b[8~", 0, keys::kScanEnd},
    // The editing keypad.
    {"\x1b[2~", 0, keys::kScanIns},  {"\x1b[3~", 0, keys::kScanDel},
    {"\x1b[5~", 0, keys::kScanPgUp}, {"\x1b[6~", 0, keys::kScanPgDn},
    // Function keys: SS3 (xterm, VT220, tmux), VT220/rxvt CSI, Linux console.
    {"\x1bOP", 0, fKey(1)},    {"\x1bOQ", 0, fKey(2)},    {"\x1bOR", 0, fKey(3)},
    {"\x1bOS", 0, fKey(4)},
    {"\x1b[11~", 0, fKey(1)},  {"\x1b[12~", 0, fKey(2)},  {"\x1b[13~", 0, fKey(3)},
    {"\x1b[14~", 0, fKey(4)},  {"\x1b[15~", 0, fKey(5)},  {"\x1b[17~", 0, fKey(6)},
    {"\x1b[18~", 0, fKey(7)},  {"\x1b[19~", 0, fKey(8)},  {"\x1b[20~", 0, fKey(9)},
    {"\x1b[21~", 0, fKey(10)}, {"\x1b[23~", 0, kScanF11}, {"\x1b[24~", 0, kScanF12},
    {"\x1b[[A", 0, fKey(1)},   {"\x1b[[B", 0, fKey(2)},   {"\x1b[[C", 0, fKey(3)},
    {"\x1b[[D", 0, fKey(4)},   {"\x1b[[E", 0, fKey(5)},
    // Shift+Tab.
    {"\x1b[Z", 0, kScanBackTab},
    // The numeric keypad in application mode.
    {"\x1bOM", '\r', 0}, {"\x1bOj", '*', 0}, {"\x1bOk", '+', 0}, {"\x1bOm", '-', 0},
    {"\x1bOn", '.', 0},  {"\x1bOo", '/', 0},
    {"\x1bOp", '0', 0},  {"\x1bOq", '1', 0}, {"\x1bOr", '2', 0}, {"\x1bOs", '3', 0},
    {"\x1bOt", '4', 0},  {"\x1bOu", '5', 0}, {"\x1bOv", '6', 0}, {"\x1bOw", '7', 0},
    {"\x1bOx", '8', 0},  {"\x1bOy", '9', 0},
};
// clang-format on

bool isContinuation(uint8_t byte) { return (byte & 0xC0) == 0x80; }

// A mouse button code (xterm's low two bits) as the PC's button mask.
uint8_t buttonMask(int code) {
  switch (code & 3) {
    case 0:
      return 1;
    case 1:
      return 4;
    case 2:
      return 2;
  }
  return 0;
}

// Motion reports and wheel or extra buttons are not clicks.
bool isClickCode(int code) { return (code & (32 | 64 | 128)) == 0; }

InputEvent tableEvent(const SequenceEntry& entry) {
  return entry.ch ? InputEvent::character(entry.ch) : InputEvent::extendedKey(entry.scan);
}

}  // namespace

KeyDecoder::KeyDecoder(const std::vector<std::pair<std::string, InputEvent>>& terminalKeys) {
  for (const auto& [bytes, event] : terminalKeys) addSequence(bytes, event);
  for (const SequenceEntry& entry : kSequences) {
    if (!table_.contains(std::string_view(entry.bytes)))
      addSequence(entry.bytes, tableEvent(entry));
  }
}

void KeyDecoder::setCharset(const Charset& charset) {
  utf8_ = charset.utf8;
  upperHalf_ = charset.upperHalf;
}

void KeyDecoder::setScreenOrigin(int top, int left) {
  top_ = top;
  left_ = left;
}

// A press at the terminal's column and row as the cell of the screen it
// was on (0, 0 outside the screen).
InputEvent KeyDecoder::pressAt(int code, int column, int row) const {
  const int screenRow = row - top_;
  const int screenColumn = column - left_;
  if (screenRow < 1 || screenRow > kRows || screenColumn < 1 || screenColumn > kColumns) {
    return InputEvent::press(buttonMask(code));
  }
  return InputEvent::press(buttonMask(code), static_cast<uint8_t>(screenRow),
                           static_cast<uint8_t>(screenColumn));
}

// A typed character as the code page 437 code it gives, or as unstorable.
void KeyDecoder::pushTyped(char32_t cp, std::deque<InputEvent>& out) const {
  const uint8_t code = cp437ForTyped(cp);
  out.push_back(code != 0 ? InputEvent::character(code) : InputEvent::unstorable());
}

void KeyDecoder::addSequence(const std::string& bytes, InputEvent event) {
  if (bytes.size() < 2 || bytes[0] != '\x1b') return;
  // Mouse reports are decoded by rule, whatever the terminal's key strings say.
  if (bytes.starts_with("\x1b[M") || bytes.starts_with("\x1b[<")) return;
  table_[bytes] = event;
  longest_ = std::max(longest_, bytes.size());
}

void KeyDecoder::feed(std::string_view bytes, int msSinceLastByte, std::deque<InputEvent>& out) {
  if (!held_.empty() && msSinceLastByte >= delayFor()) decode(out, true);
  held_.append(bytes);
  decode(out, false);
}

void KeyDecoder::idle(int elapsedMs, std::deque<InputEvent>& out) {
  if (!held_.empty() && elapsedMs >= delayFor()) decode(out, true);
}

int KeyDecoder::delayFor() const { return held_ == "\x1b" ? kEscapeDelayMs : kIncompleteDelayMs; }

void KeyDecoder::decode(std::deque<InputEvent>& out, bool noMore) {
  const std::string_view bytes = held_;
  size_t used = 0;
  while (used < bytes.size()) {
    const size_t length = decodeOne(bytes.substr(used), noMore, out);
    if (length == 0) break;
    used += length;
  }
  held_.erase(0, used);
}

size_t KeyDecoder::decodeOne(std::string_view bytes, bool noMore,
                             std::deque<InputEvent>& out) const {
  const auto byte = static_cast<uint8_t>(bytes[0]);
  if (byte == 0x1b) return decodeEscape(bytes, noMore, out);
  if (byte >= 0x80 && utf8_) return decodeUtf8(bytes, noMore, out);
  if (byte >= 0x80) {
    if (const char32_t cp = upperHalf_[byte - 0x80]) pushTyped(cp, out);
    return 1;
  }
  if (byte == '\r' || byte == '\n') {
    out.push_back(InputEvent::character(keys::kEnter));
  } else if (byte == 0x7f || byte == '\b') {
    out.push_back(InputEvent::character(keys::kBackspace));
  } else if (byte != 0) {
    // NUL is dropped: as a character 0 it would read as an extended key.
    out.push_back(InputEvent::character(byte));
  }
  return 1;
}

size_t KeyDecoder::decodeEscape(std::string_view bytes, bool noMore,
                                std::deque<InputEvent>& out) const {
  if (bytes.size() == 1) {
    if (!noMore) return 0;
    out.push_back(InputEvent::character(keys::kEscape));
    return 1;
  }
  // The longest table sequence the bytes begin with.
  for (size_t length = std::min(bytes.size(), longest_); length >= 2; --length) {
    auto found = table_.find(bytes.substr(0, length));
    if (found != table_.end()) {
      out.push_back(found->second);
      return length;
    }
  }
  auto next = table_.lower_bound(bytes);
  if (!noMore && next != table_.end() && next->first.starts_with(bytes)) return 0;
  if (bytes[1] == '[') return decodeCsi(bytes, noMore, out);
  if (bytes[1] == 'O') return decodeSs3(bytes, noMore, out);
  out.push_back(InputEvent::character(keys::kEscape));
  return 1;
}

size_t KeyDecoder::decodeCsi(std::string_view bytes, bool noMore,
                             std::deque<InputEvent>& out) const {
  auto incomplete = [&] { return noMore || bytes.size() > kMaxCsiLength ? bytes.size() : 0; };
  if (bytes.size() < 3) return incomplete();
  if (bytes[2] == 'M') {
    // X10 mouse: ESC [ M, then the button code, column and row, each plus 32.
    if (bytes.size() < 6) return incomplete();
    const int code = static_cast<uint8_t>(bytes[3]) - 32;
    if (code >= 0 && isClickCode(code)) {
      if ((code & 3) == 3) {
        out.push_back(InputEvent::release());
      } else {
        out.push_back(pressAt(code, static_cast<uint8_t>(bytes[4]) - 32,
                              static_cast<uint8_t>(bytes[5]) - 32));
      }
    }
    return 6;
  }
  size_t end = 2;
  bool digitsOnly = true;
  while (end < bytes.size() && bytes[end] >= 0x30 && bytes[end] <= 0x3f) {
    digitsOnly = digitsOnly && bytes[end] <= '9';
    ++end;
  }
  // rxvt ends a shifted editing key with $, elsewhere an intermediate byte.
  const bool shiftedKey = digitsOnly && end > 2 && end < bytes.size() && bytes[end] == '$';
  while (!shiftedKey && end < bytes.size() && bytes[end] >= 0x20 && bytes[end] <= 0x2f) ++end;
  if (end == bytes.size()) return incomplete();
  const char final = bytes[end];
  if (!shiftedKey && (final < 0x40 || final > 0x7e)) return end;  // broken off: read afresh
  const std::string_view params = bytes.substr(2, end - 2);
  if (params.starts_with('<')) {
    // SGR mouse: ESC [ < code ; column ; row, M for a press, m for a release.
    int numbers[3] = {0, 0, 0};
    size_t field = 0;
    for (size_t i = 1; i < params.size() && field < 3; ++i) {
      if (params[i] == ';') {
        ++field;
      } else if (params[i] >= '0' && params[i] <= '9') {
        numbers[field] = std::min(numbers[field] * 10 + (params[i] - '0'), 1 << 16);
      }
    }
    const int code = numbers[0];
    if ((final == 'M' || final == 'm') && isClickCode(code)) {
      if (final == 'm') {
        out.push_back(InputEvent::release());
      } else if ((code & 3) != 3) {
        out.push_back(pressAt(code, numbers[1], numbers[2]));
      }
    }
    return end + 1;
  }
  if (params.empty() || (params[0] >= '0' && params[0] <= '9') || params[0] == ';') {
    // A key with modifiers is reported as the plain key: the first parameter
    // and the final byte name it (rxvt's $ ^ @ finals are modified ~ keys).
    const std::string_view first = params.substr(0, params.find(';'));
    if (final == '~' || final == '$' || final == '^' || final == '@') {
      lookUp("\x1b[" + std::string(first) + "~", out);
    } else if (first.empty() || first == "1") {
      const bool known = table_.contains("\x1b[" + std::string(1, final));
      lookUp((known ? "\x1b[" : "\x1bO") + std::string(1, final), out);
    }
  }
  return end + 1;
}

size_t KeyDecoder::decodeSs3(std::string_view bytes, bool noMore,
                             std::deque<InputEvent>& out) const {
  // ESC O, an optional modifier digit (older xterms), the key's final byte.
  size_t end = 2;
  while (end < bytes.size() && ((bytes[end] >= '0' && bytes[end] <= '9') || bytes[end] == ';')) {
    ++end;
  }
  if (end == bytes.size()) return noMore || end > kMaxCsiLength ? bytes.size() : 0;
  const char final = bytes[end];
  if (final < 0x40 || final > 0x7e) return end;
  lookUp("\x1bO" + std::string(1, final), out);
  return end + 1;
}

size_t KeyDecoder::decodeUtf8(std::string_view bytes, bool noMore,
                              std::deque<InputEvent>& out) const {
  const auto lead = static_cast<uint8_t>(bytes[0]);
  size_t length = 0;
  char32_t cp = 0;
  if (lead >= 0xc2 && lead <= 0xdf) {
    length = 2;
    cp = lead & 0x1f;
  } else if (lead >= 0xe0 && lead <= 0xef) {
    length = 3;
    cp = lead & 0x0f;
  } else if (lead >= 0xf0 && lead <= 0xf4) {
    length = 4;
    cp = lead & 0x07;
  } else {
    return 1;  // not a lead byte: dropped
  }
  for (size_t i = 1; i < length; ++i) {
    if (i == bytes.size()) return noMore ? bytes.size() : 0;
    const auto byte = static_cast<uint8_t>(bytes[i]);
    // The second byte also rules out overlong forms, surrogates and code points past U+10FFFF.
    const bool allowed =
        isContinuation(byte) &&
        (i > 1 || ((lead != 0xe0 || byte >= 0xa0) && (lead != 0xed || byte < 0xa0) &&
                   (lead != 0xf0 || byte >= 0x90) && (lead != 0xf4 || byte < 0x90)));
    if (!allowed) return i;
    cp = (cp << 6) | (byte & 0x3f);
  }
  pushTyped(cp, out);
  return length;
}

void KeyDecoder::lookUp(const std::string& sequence, std::deque<InputEvent>& out) const {
  auto found = table_.find(sequence);
  if (found != table_.end()) out.push_back(found->second);
}

}  // namespace trv
