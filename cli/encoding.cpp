// Names from UTF-8 to code page 437, and values quoted in messages.
#include "cli/encoding.h"

#include <cstdint>

#include "cli/cli_texts.h"
#include "cli/errors.h"
#include "core/cp437.h"

namespace trv {

namespace {

namespace texts = cli_texts;

// The code point at text[at] and the bytes it takes; a length of 0 for a
// byte that starts no well-formed UTF-8 sequence.
struct CodePoint {
  char32_t value = 0;
  size_t length = 0;
};

CodePoint decodeAt(std::string_view text, size_t at) {
  const auto lead = static_cast<uint8_t>(text[at]);
  if (lead < 0x80) return {lead, 1};
  size_t length = 0;
  char32_t value = 0;
  char32_t least = 0;  // the smallest value of that length: no overlong forms
  if (lead >= 0xc2 && lead <= 0xdf) {
    length = 2, value = lead & 0x1f, least = 0x80;
  } else if (lead >= 0xe0 && lead <= 0xef) {
    length = 3, value = lead & 0x0f, least = 0x800;
  } else if (lead >= 0xf0 && lead <= 0xf4) {
    length = 4, value = lead & 0x07, least = 0x10000;
  } else {
    return {};
  }
  if (at + length > text.size()) return {};
  for (size_t k = 1; k < length; ++k) {
    const auto byte = static_cast<uint8_t>(text[at + k]);
    if ((byte & 0xc0) != 0x80) return {};
    value = (value << 6) | (byte & 0x3f);
  }
  if (value < least || value > 0x10ffff || (value >= 0xd800 && value <= 0xdfff)) return {};
  return {value, length};
}

// C0, DEL and C1: the codes a terminal may take as commands.
bool isControl(char32_t value) { return value < 32 || (value >= 127 && value < 160); }

}  // namespace

std::string nameFromUtf8(std::string_view what, std::string_view utf8) {
  std::string name;
  for (size_t at = 0; at < utf8.size();) {
    const CodePoint cp = decodeAt(utf8, at);
    if (cp.length == 0) throw UsageError(named(what, utf8) + std::string(texts::kNotUtf8));
    if (isControl(cp.value)) {
      throw UsageError(named(what, utf8) + std::string(texts::kControlCharacter));
    }
    const uint8_t code =
        cp.value < 128 ? static_cast<uint8_t>(cp.value) : cp437FromUnicode(cp.value);
    if (code == 0) {
      throw UsageError(named(what, utf8) + std::string(texts::kNoSuchCharacter) + "\"" +
                       std::string(utf8.substr(at, cp.length)) + "\"");
    }
    name.push_back(static_cast<char>(code));
    at += cp.length;
  }
  return name;
}

std::string printable(std::string_view text) {
  std::string shown;
  for (size_t at = 0; at < text.size();) {
    const CodePoint cp = decodeAt(text, at);
    if (cp.length == 0 || isControl(cp.value)) {
      shown += '?';
      at += cp.length == 0 ? 1 : cp.length;
    } else {
      shown += text.substr(at, cp.length);
      at += cp.length;
    }
  }
  return shown;
}

std::string named(std::string_view what, std::string_view value) {
  return std::string(what) + " \"" + printable(value) + "\"";
}

}  // namespace trv
