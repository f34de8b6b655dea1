// The KeyDecoder: terminal byte sequences to PC keys and mouse events, split
// reads, the Escape delay, mouse reports, UTF-8 text and added sequences.
#include "terminal/key_decoder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/cp437.h"
#include "tests/unit/test_support.h"

namespace trv {
namespace {

std::string describe(const InputEvent& event) {
  switch (event.type) {
    case InputEvent::Type::MousePress:
      return "press " + std::to_string(event.key.buttons);
    case InputEvent::Type::MouseRelease:
      return "release";
    case InputEvent::Type::Unstorable:
      return "unstorable";
    case InputEvent::Type::Key:
      break;
  }
  return event.key.isCharacter() ? "key " + std::to_string(event.key.code)
                                 : "ext " + std::to_string(event.key.code);
}

std::vector<std::string> describe(const std::deque<InputEvent>& events) {
  std::vector<std::string> out;
  for (const InputEvent& event : events) out.push_back(describe(event));
  return out;
}

std::string key(int ch) { return "key " + std::to_string(ch); }
std::string ext(int scan) { return "ext " + std::to_string(scan); }
const std::string kUnstorable = "unstorable";

// Each chunk is fed as one read arriving at once after the one before.
std::vector<std::string> decode(KeyDecoder& decoder, const std::vector<std::string>& chunks) {
  std::deque<InputEvent> out;
  for (const std::string& chunk : chunks) decoder.feed(chunk, 0, out);
  return describe(out);
}

struct Case {
  std::vector<std::string> chunks;
  std::vector<std::string> want;
};

void expectCases(const std::vector<Case>& cases) {
  for (const Case& c : cases) {
    std::string name;
    for (const std::string& chunk : c.chunks) {
      for (unsigned char byte : chunk) {
        name += byte >= 32 && byte < 127 ? std::string(1, byte) : "<" + std::to_string(byte) + ">";
      }
      name += " | ";
    }
    KeyDecoder decoder;
    EXPECT_EQ(decode(decoder, c.chunks), c.want) << name;
    EXPECT_FALSE(decoder.pending()) << name;
  }
}

TEST(KeyDecoder, PlainBytes) {
  expectCases({
      {{"aZ5 "}, {key('a'), key('Z'), key('5'), key(' ')}},
      {{"\r", "\n"}, {key(13), key(13)}},
      {{"\x7f\b"}, {key(8), key(8)}},
      {{"\t\x03"}, {key(9), key(3)}},
      {{std::string("x\0y", 3)}, {key('x'), key('y')}},
  });
}

TEST(KeyDecoder, FunctionAndCursorKeysOfTheCommonTerminals) {
  expectCases({
      // xterm, VT220 and tmux SS3 F1-F4; VT220 and rxvt CSI F1-F12; Linux console F1-F5.
      {{"\x1bOP\x1bOQ\x1bOR\x1bOS"}, {ext(59), ext(60), ext(61), ext(62)}},
      {{"\x1b[11~\x1b[12~\x1b[13~\x1b[14~\x1b[15~"}, {ext(59), ext(60), ext(61), ext(62), ext(63)}},
      {{"\x1b[17~\x1b[18~\x1b[19~\x1b[20~\x1b[21~"}, {ext(64), ext(65), ext(66), ext(67), ext(68)}},
      {{"\x1b[23~\x1b[24~"}, {ext(133), ext(134)}},
      {{"\x1b[[A\x1b[[B\x1b[[C\x1b[[D\x1b[[E"}, {ext(59), ext(60), ext(61), ext(62), ext(63)}},
      // Arrows in normal and application mode, rxvt's shifted and controlled ones.
      {{"\x1b[A\x1b[B\x1b[C\x1b[D"}, {ext(72), ext(80), ext(77), ext(75)}},
      {{"\x1bOA\x1bOB\x1bOC\x1bOD"}, {ext(72), ext(80), ext(77), ext(75)}},
      {{"\x1b[a\x1bOd"}, {ext(72), ext(75)}},
      // Home and End of xterm, application mode, VT220/Linux/tmux and rxvt.
      {{"\x1b[H\x1b[F\x1bOH\x1bOF"}, {ext(71), ext(79), ext(71), ext(79)}},
      {{"\x1b[1~\x1b[4~\x1b[7~\x1b[8~"}, {ext(71), ext(79), ext(71), ext(79)}},
      {{"\x1b[2~\x1b[3~\x1b[5~\x1b[6~"}, {ext(82), ext(83), ext(73), ext(81)}},
      {{"\x1b[Z"}, {ext(15)}},
      {{"\x1bOM\x1bOq\x1bOk"}, {key(13), key('1'), key('+')}},
      // With modifiers: the same key.
      {{"\x1b[1;5A\x1b[1;2D\x1b[1;3H"}, {ext(72), ext(75), ext(71)}},
      {{"\x1b[1;2P\x1b[1;5S\x1bO5Q"}, {ext(59), ext(62), ext(60)}},
      {{"\x1b[21;2~\x1b[3;5~\x1b[5^\x1b[2$"}, {ext(68), ext(83), ext(73), ext(82)}},
      // Keys in a row with characters.
      {{"ab\x1b[Acd"}, {key('a'), key('b'), ext(72), key('c'), key('d')}},
  });
}

TEST(KeyDecoder, SequencesSplitAcrossReads) {
  expectCases({
      {{"\x1b", "[", "2", "1", "~"}, {ext(68)}},
      {{"\x1b[", "[B"}, {ext(60)}},
      {{"\x1b[[", "C"}, {ext(61)}},
      {{"\x1bO", "P"}, {ext(59)}},
      {{"\x1b[1;", "5C"}, {ext(77)}},
      {{"\x1b[<0;1", "0;5M"}, {"press 1"}},
      {{"\x1b[M", " ", "!", "!"}, {"press 1"}},
      {{"\xc3", "\xa9"}, {key(130)}},
      {{"\xe2\x96", "\x91"}, {key(176)}},
  });
}

TEST(KeyDecoder, EscapeAndUnknownSequences) {
  expectCases({
      {{"\x1bx"}, {key(27), key('x')}},
      {{"\x1b\r"}, {key(27), key(13)}},
      {{"\x1b\x1b[A"}, {key(27), ext(72)}},
      // Unknown complete CSI and SS3 sequences (bracketed paste, focus, replies) are dropped.
      {{"\x1b[200~hi\x1b[201~"}, {key('h'), key('i')}},
      {{"\x1b[I\x1b[O\x1b[?1;2c\x1b[99~\x1bOz!"}, {key('!')}},
      // A sequence broken off by a control byte: the byte is still read.
      {{"\x1b[1\r"}, {key(13)}},
  });
}

TEST(KeyDecoder, MouseReports) {
  expectCases({
      // SGR: press with M, release with m; motion and wheel are no clicks.
      {{"\x1b[<0;10;5M\x1b[<0;10;5m"}, {"press 1", "release"}},
      {{"\x1b[<2;80;25M\x1b[<1;1;1M"}, {"press 2", "press 4"}},
      {{"\x1b[<4;3;3M"}, {"press 1"}},
      {{"\x1b[<32;3;3M\x1b[<64;3;3M\x1b[<65;3;3M"}, {}},
      // X10: button code, column and row each plus 32; code 3 is the release.
      {{"\x1b[M !!\x1b[M#!!"}, {"press 1", "release"}},
      {{"\x1b[M\"\x7f\x7f\x1b[M!\xff\xff"}, {"press 2", "press 4"}},
      {{"\x1b[M`!!\x1b[M@!!"}, {}},
  });
}

TEST(KeyDecoder, AClickKnowsItsCellOfTheScreen) {
  struct PlaceCase {
    const char* report;
    int top, left;  // the screen's place on the terminal
    uint8_t row;
    uint8_t column;
  };
  const PlaceCase cases[] = {
      {"\x1b[<0;10;5M", 0, 0, 5, 10},
      {"\x1b[<2;80;25M", 0, 0, 25, 80},
      {"\x1b[M !&", 0, 0, 6, 1},  // X10: column and row plus 32
      // Beyond the 80x25 screen: no cell of it.
      {"\x1b[<0;81;2M", 0, 0, 0, 0},
      {"\x1b[<0;300;2M", 0, 0, 0, 0},
      {"\x1b[M\"\x7f\x7f", 0, 0, 0, 0},
      // Centred on 30x100: the screen's corners, and the margin beside them.
      {"\x1b[<0;11;3M", 2, 10, 1, 1},
      {"\x1b[<0;90;27M", 2, 10, 25, 80},
      {"\x1b[<0;10;3M", 2, 10, 0, 0},
      {"\x1b[<0;11;2M", 2, 10, 0, 0},
      {"\x1b[<0;91;27M", 2, 10, 0, 0},
      {"\x1b[M +#", 2, 10, 1, 1},
  };
  for (const PlaceCase& c : cases) {
    KeyDecoder decoder;
    decoder.setScreenOrigin(c.top, c.left);
    std::deque<InputEvent> out;
    decoder.feed(c.report, 0, out);
    ASSERT_EQ(out.size(), 1u) << c.report;
    EXPECT_EQ(out[0].type, InputEvent::Type::MousePress) << c.report;
    EXPECT_EQ(out[0].key.row, c.row) << c.report;
    EXPECT_EQ(out[0].key.column, c.column) << c.report;
  }
}

TEST(KeyDecoder, Utf8Text) {
  expectCases({
      {{"é"}, {key(130)}},
      {{"ñÜ½ß"}, {key(164), key(154), key(171), key(225)}},
      // Characters neither the code page nor its transliteration has are
      // unstorable (the console rings the bell for them).
      {{"😀♪a"}, {kUnstorable, kUnstorable, key('a')}},
      // Broken UTF-8: stray continuation, bytes that never lead, overlong, surrogate.
      {{"\xa9\xff\xc0\xaf\xed\xa0\x80z"}, {key('z')}},
      {{"\xe9z"}, {key('z')}},
      {{"\xe0\x83\xa9\xc1\xa9z"}, {key('z')}},  // é written overlong
  });
  // Every character of the upper half comes back as its code.
  for (int code = 128; code < 256; ++code) {
    KeyDecoder decoder;
    EXPECT_EQ(decode(decoder, {cp437ToUtf8(static_cast<uint8_t>(code))}),
              std::vector<std::string>{key(code)});
  }
}

TEST(KeyDecoder, LettersTheCodePageLacksAreTransliteratedOrUnstorable) {
  test::CharacterLocale locale("C.UTF-8");
  if (!locale.available()) GTEST_SKIP() << "no C.UTF-8 locale";
  // The first letter of the transliteration; the glyphs of control codes,
  // typed, are no control keys.
  expectCases({
      {{"ŁØ€"}, {key('L'), key('O'), key('E')}},
      {{"ő←"}, {key('o'), key('<')}},
  });
  // Greek letters the code page has are their own codes; Cyrillic and the
  // other Greek letters have no Latin transliteration and cannot be stored.
  expectCases({
      {{"αΣπ"}, {key(224), key(228), key(227)}},
      {{"Жλ", "я"}, {kUnstorable, kUnstorable, kUnstorable}},
      {{"A\xd0",
        "\x96"
        "B"},
       {key('A'), kUnstorable, key('B')}},  // Ж split between reads
  });
}

TEST(KeyDecoder, TextTypedInACharsetOfOneByteACharacter) {
  test::CharacterLocale locale("C.UTF-8");
  if (!locale.available()) GTEST_SKIP() << "no C.UTF-8 locale";
  KeyDecoder decoder;
  decoder.setCharset(charsetNamed("ISO-8859-1"));
  // é ü ½ ß Ø; ¤ neither the code page nor a transliteration has.
  EXPECT_EQ(decode(decoder, {"\xe9\xfc", "\xbd\xdf\xd8\xa4x"}),
            (std::vector<std::string>{key(130), key(129), key(171), key(225), key('O'), kUnstorable,
                                      key('x')}));
  // A UTF-8 lead byte is a character of its own here: nothing is held back.
  EXPECT_EQ(decode(decoder, {"\xc3"}), std::vector<std::string>{key('A')});
  EXPECT_FALSE(decoder.pending());
  // KOI8-R's Ж and я: letters of the charset that code page 437 cannot store.
  decoder.setCharset(charsetNamed("KOI8-R"));
  EXPECT_EQ(decode(decoder, {"\xf6\xd1z"}),
            (std::vector<std::string>{kUnstorable, kUnstorable, key('z')}));
}

TEST(KeyDecoder, TheTerminalsKeyStringsComeFirst) {
  // This terminal's F5 sends what is F1 elsewhere; the built-in sequences it
  // leaves out still work.
  KeyDecoder decoder({{"\x1b[11~", InputEvent::extendedKey(63)}});
  EXPECT_EQ(decode(decoder, {"\x1b[11~\x1bOP\x1b[21~"}),
            (std::vector<std::string>{ext(63), ext(59), ext(68)}));
}

TEST(KeyDecoder, LoneEscapeAfterTheDelay) {
  KeyDecoder decoder;
  std::deque<InputEvent> out;
  decoder.feed("\x1b", 0, out);
  decoder.idle(KeyDecoder::kEscapeDelayMs - 5, out);
  EXPECT_TRUE(out.empty());
  EXPECT_TRUE(decoder.pending());
  decoder.idle(KeyDecoder::kEscapeDelayMs, out);
  EXPECT_EQ(describe(out), std::vector<std::string>{key(27)});
  EXPECT_FALSE(decoder.pending());

  // The rest of a sequence within the delay completes it; after it, Escape came first.
  out.clear();
  decoder.feed("\x1b", 0, out);
  decoder.feed("OP", 2, out);
  decoder.feed("\x1b", 0, out);
  decoder.feed("OP", KeyDecoder::kEscapeDelayMs + 40, out);
  EXPECT_EQ(describe(out), (std::vector<std::string>{ext(59), key(27), key('O'), key('P')}));
}

TEST(KeyDecoder, IncompleteInputIsDroppedNotHeldForever) {
  const std::string cases[] = {"\x1b[", "\x1b[2", "\x1b[<0;3", "\x1b[M!", "\x1bO", "\xe2\x96"};
  for (const std::string& partial : cases) {
    KeyDecoder decoder;
    std::deque<InputEvent> out;
    decoder.feed(partial, 0, out);
    EXPECT_TRUE(decoder.pending());
    decoder.idle(KeyDecoder::kEscapeDelayMs, out);
    EXPECT_TRUE(decoder.pending()) << "gives up too soon";
    decoder.idle(KeyDecoder::kIncompleteDelayMs, out);
    EXPECT_FALSE(decoder.pending());
    decoder.feed("a", 0, out);
    EXPECT_EQ(describe(out), std::vector<std::string>{key('a')}) << partial.size();
  }
  // Parameters that never end are not kept.
  KeyDecoder decoder;
  std::deque<InputEvent> out;
  decoder.feed("\x1b[" + std::string(200, '1'), 0, out);
  EXPECT_FALSE(decoder.pending());
}

TEST(KeyDecoder, AddedSequences) {
  KeyDecoder decoder;
  decoder.addSequence("\x1b[25~", InputEvent::extendedKey(84));
  decoder.addSequence("\x1bOP", InputEvent::extendedKey(60));
  // Sequences without Escape, and mouse prefixes, are not taken.
  decoder.addSequence("\x7f", InputEvent::extendedKey(83));
  decoder.addSequence("\x1b[M", InputEvent::extendedKey(1));
  EXPECT_EQ(decode(decoder, {"\x1b[25~", "\x1bOP", "\x7f", "\x1b[M !!"}),
            (std::vector<std::string>{ext(84), ext(60), key(8), "press 1"}));
}

}  // namespace
}  // namespace trv
