// Arguments read in the locale's charset into code page 437 as typed text
// is: UTF-8 and charsets of one byte a character, letters the code page
// lacks transliterated by the locale's rules or refused, and values quoted
// in messages in the same charset.
#include "cli/encoding.h"

#include <gtest/gtest.h>

#include <string>

#include "cli/errors.h"
#include "tests/unit/test_support.h"

namespace trv {
namespace {

// The message of the refusal, or "" when the text is taken.
std::string refusal(std::string_view text, const Charset& charset) {
  try {
    nameInCharset("name", text, charset);
  } catch (const UsageError& e) {
    return e.what();
  }
  return "";
}

TEST(ArgumentCharset, LettersAsCodePage437StoresThem) {
  test::CharacterLocale locale("C.UTF-8");
  if (!locale.available()) GTEST_SKIP() << "no C.UTF-8 locale";
  struct Case {
    const char* charset;
    std::string text;
    std::string name;  // code page 437
  };
  const Case cases[] = {
      {"UTF-8", "Ann Lee", "Ann Lee"},
      // é ü Å ß ½ and three Greek letters the code page has.
      {"UTF-8", "José Müller Åß½", "Jos\x82 M\x81ller \x8f\xe1\xab"},
      {"UTF-8", "αΣπ", "\xe0\xe4\xe3"},
      // Transliterated to the first letter: Ł Ø € Œ ő.
      {"UTF-8", "Łukasz Øre €Œő", "Lukasz Ore EOo"},
      // The same letters in ISO 8859-1, byte by byte.
      {"ISO-8859-1", "Jos\xe9 M\xfcller \xc5\xdf\xbd", "Jos\x82 M\x81ller \x8f\xe1\xab"},
      {"ISO-8859-1", "\xd8yvind", "Oyvind"},
      // ISO 8859-15: € at A4, Œ at BC.
      {"ISO-8859-15", "\xa4\xbc", "EO"},
      // KOI8-R's Latin half.
      {"KOI8-R", "Anna", "Anna"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(nameInCharset("name", c.text, charsetNamed(c.charset)), c.name)
        << c.charset << " " << c.text;
  }
}

TEST(ArgumentCharset, RefusedWithTheReasonInTheirCharset) {
  test::CharacterLocale locale("C.UTF-8");
  if (!locale.available()) GTEST_SKIP() << "no C.UTF-8 locale";
  struct Case {
    const char* charset;
    std::string text;
    std::string message;
  };
  const Case cases[] = {
      {"UTF-8", "Жанна", "name \"Жанна\": the printer's character set has no \"Ж\""},
      {"UTF-8", "Ann λ", "name \"Ann λ\": the printer's character set has no \"λ\""},
      {"UTF-8", "Jos\xe9", "name \"Jos?\": not UTF-8 text"},
      {"UTF-8", "Ann\xc2\x85", "name \"Ann?\": holds a control character"},
      // ¤ has neither a glyph nor a transliteration; the message shows it in
      // the charset it came in.
      {"ISO-8859-1", "Ann\xa4", "name \"Ann\xa4\": the printer's character set has no \"\xa4\""},
      {"ISO-8859-1", "Ann\x85", "name \"Ann?\": holds a control character"},
      {"ISO-8859-1", "Ann\x1b[2J", "name \"Ann?[2J\": holds a control character"},
      // ISO 8859-7 leaves AE unused; KOI8-R's F6 D1 are Ж я.
      {"ISO-8859-7", "Ann\xae", "name \"Ann?\": not text of the charset ISO-8859-7"},
      {"KOI8-R", "\xf6\xd1", "name \"\xf6\xd1\": the printer's character set has no \"\xf6\""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(refusal(c.text, charsetNamed(c.charset)), c.message) << c.charset << " " << c.text;
  }
}

TEST(ArgumentCharset, MessagesShowTheCharsetsOwnCharacters) {
  const Charset latin1 = charsetNamed("ISO-8859-1");
  EXPECT_EQ(printableIn("Jos\xe9 \x85\x9b[2J\x7f", latin1), "Jos\xe9 ??[2J?");
  EXPECT_EQ(printableIn("Jos\xc3\xa9 \xc2\x9b[2J \xff", charsetNamed("UTF-8")),
            "Jos\xc3\xa9 ?[2J ?");
}

}  // namespace
}  // namespace trv
