// Arguments from the locale's charset to code page 437, and values quoted
// in messages.
#include "cli/encoding.h"

#include <algorithm>
#include <clocale>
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

bool hasUpperHalf(std::string_view text) {
  return std::any_of(text.begin(), text.end(),
                     [](char c) { return static_cast<uint8_t>(c) >= 0x80; });
}

// Printable ASCII alone: the same text in every charset and in code page
// 437, with nothing to read through a charset.
bool isPlainAscii(std::string_view text) {
  return std::all_of(text.begin(), text.end(), [](char c) { return c >= ' ' && c < 127; });
}

bool isAscii(const Charset& charset) {
  return !charset.utf8 && std::all_of(charset.upperHalf.begin(), charset.upperHalf.end(),
                                      [](char32_t cp) { return cp == 0; });
}

// The character at text[at] in the charset and the bytes it takes; a length
// of 0 for bytes that are no character of it.
CodePoint characterAt(std::string_view text, size_t at, const Charset& charset) {
  const auto byte = static_cast<uint8_t>(text[at]);
  if (charset.utf8) return decodeAt(text, at);
  if (byte < 0x80) return {byte, 1};
  const char32_t cp = charset.upperHalf[byte - 0x80];
  return cp == 0 ? CodePoint{} : CodePoint{cp, 1};
}

// A charset that reads UTF-8, for text of ASCII alone, which reads the same
// in every charset.
const Charset& utf8Charset() {
  static const Charset utf8;
  return utf8;
}

Charset environmentCharset() {
  std::setlocale(LC_CTYPE, "");
  Charset charset = localeCharset();
  if (isAscii(charset)) {
    charset =
        std::setlocale(LC_CTYPE, "C.UTF-8") != nullptr ? localeCharset() : charsetNamed("UTF-8");
  }
  return charset;
}

// `what "value"` with the value printable in the charset.
std::string quoted(std::string_view what, std::string_view value, const Charset& charset) {
  return std::string(what) + " \"" + printableIn(value, charset) + "\"";
}

}  // namespace

const Charset& argumentCharset() {
  static const Charset charset = environmentCharset();
  return charset;
}

std::string nameInCharset(std::string_view what, std::string_view text, const Charset& charset) {
  std::string name;
  for (size_t at = 0; at < text.size();) {
    const CodePoint cp = characterAt(text, at, charset);
    if (cp.length == 0) {
      throw UsageError(
          quoted(what, text, charset) +
          (charset.utf8 ? std::string(texts::kNotUtf8) : texts::kNotOfTheCharset + charset.name));
    }
    if (isControl(cp.value)) {
      throw UsageError(quoted(what, text, charset) + std::string(texts::kControlCharacter));
    }
    const uint8_t code = cp437ForTyped(cp.value);
    if (code == 0) {
      throw UsageError(quoted(what, text, charset) + std::string(texts::kNoSuchCharacter) + "\"" +
                       printableIn(text.substr(at, cp.length), charset) + "\"");
    }
    name.push_back(static_cast<char>(code));
    at += cp.length;
  }
  return name;
}

std::string nameFromArgument(std::string_view what, std::string_view text) {
  if (isPlainAscii(text)) return std::string(text);
  return nameInCharset(what, text, hasUpperHalf(text) ? argumentCharset() : utf8Charset());
}

std::string printableIn(std::string_view text, const Charset& charset) {
  std::string shown;
  for (size_t at = 0; at < text.size();) {
    const CodePoint cp = characterAt(text, at, charset);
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

std::string printable(std::string_view text) {
  if (isPlainAscii(text)) return std::string(text);
  return printableIn(text, hasUpperHalf(text) ? argumentCharset() : utf8Charset());
}

std::string named(std::string_view what, std::string_view value) {
  return std::string(what) + " \"" + printable(value) + "\"";
}

}  // namespace trv
