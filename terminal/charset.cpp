// The locale's charset through iconv: each glyph converted on its own, each
// upper-half byte read on its own, typed letters transliterated into code
// page 437.
#include "terminal/charset.h"

#include <iconv.h>
#include <langinfo.h>

#include <cctype>
#include <cerrno>
#include <optional>
#include <string_view>

#include "core/cp437.h"

namespace trv {
namespace {

// An iconv conversion, closed when it goes.
class Conversion {
 public:
  Conversion(const std::string& to, const std::string& from)
      : handle_(iconv_open(to.c_str(), from.c_str())) {}
  ~Conversion() {
    if (valid()) iconv_close(handle_);
  }
  Conversion(const Conversion&) = delete;
  Conversion& operator=(const Conversion&) = delete;

  bool valid() const { return handle_ != reinterpret_cast<iconv_t>(-1); }

  // The converted bytes, or nothing with errno set (EINVAL: the input is
  // the start of a longer character; EILSEQ: the charset lacks it).
  std::optional<std::string> convert(std::string_view input) {
    iconv(handle_, nullptr, nullptr, nullptr, nullptr);
    std::string in(input);
    char output[64];
    char* inAt = in.data();
    size_t inLeft = in.size();
    char* outAt = output;
    size_t outLeft = sizeof output;
    if (iconv(handle_, &inAt, &inLeft, &outAt, &outLeft) == static_cast<size_t>(-1)) {
      return std::nullopt;
    }
    if (iconv(handle_, nullptr, nullptr, &outAt, &outLeft) == static_cast<size_t>(-1)) {
      return std::nullopt;
    }
    return std::string(output, static_cast<size_t>(outAt - output));
  }

 private:
  iconv_t handle_;
};

bool namesUtf8(const std::string& name) {
  std::string plain;
  for (char c : name) {
    if (c != '-' && c != '_')
      plain += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  }
  return plain == "UTF8";
}

// A byte the terminal shows as a character of its own: not a control.
bool printableByte(uint8_t byte) { return byte >= 0x20 && byte != 0x7f; }

char32_t codePointOf(const std::string& utf32le) {
  char32_t cp = 0;
  for (size_t i = 0; i < 4; ++i)
    cp |= static_cast<char32_t>(static_cast<uint8_t>(utf32le[i])) << (8 * i);
  return cp;
}

void readUpperHalf(Charset& charset) {
  Conversion decode("UTF-32LE", charset.name);
  if (!decode.valid()) return;
  for (int byte = 128; byte < 256; ++byte) {
    const std::optional<std::string> cp = decode.convert(std::string(1, static_cast<char>(byte)));
    if (!cp && errno == EINVAL) {
      charset.upperHalf = {};  // a charset of more bytes a character
      return;
    }
    if (cp && cp->size() == 4) charset.upperHalf[byte - 128] = codePointOf(*cp);
  }
}

}  // namespace

Charset localeCharset() { return charsetNamed(nl_langinfo(CODESET)); }

Charset charsetNamed(const std::string& name) {
  Charset charset;
  charset.name = name;
  charset.utf8 = namesUtf8(name);
  if (charset.utf8) {
    for (int ch = 0; ch < 256; ++ch) charset.glyphs[ch] = cp437ToUtf8(static_cast<uint8_t>(ch));
    return charset;
  }
  for (int ch = 32; ch < 127; ++ch) charset.glyphs[ch] = std::string(1, static_cast<char>(ch));
  Conversion encode(name, "UTF-8");
  if (!encode.valid()) return charset;
  for (int ch = 0; ch < 256; ++ch) {
    if (ch >= 32 && ch < 127) continue;
    const std::optional<std::string> bytes = encode.convert(cp437ToUtf8(static_cast<uint8_t>(ch)));
    if (bytes && bytes->size() == 1 && printableByte(static_cast<uint8_t>((*bytes)[0]))) {
      charset.glyphs[ch] = *bytes;
    }
  }
  readUpperHalf(charset);
  return charset;
}

uint8_t cp437ForTyped(char32_t cp) {
  if (cp < 128) return static_cast<uint8_t>(cp);
  if (const uint8_t code = cp437FromUnicode(cp)) return code;
  Conversion transliterate("CP437//TRANSLIT", "UTF-32LE");
  if (!transliterate.valid()) return 0;
  std::string in(4, '\0');
  for (size_t i = 0; i < 4; ++i) in[i] = static_cast<char>((cp >> (8 * i)) & 0xff);
  const std::optional<std::string> out = transliterate.convert(in);
  if (!out || out->empty()) return 0;
  const auto first = static_cast<uint8_t>((*out)[0]);
  return first == '?' || !printableByte(first) ? 0 : first;
}

}  // namespace trv
