// trvl on terminals other than a UTF-8 xterm-256color of 80x25: a locale of
// ISO 8859-1, a terminal without cursor addressing, the monochrome choice
// (NO_COLOR, --mono), direct colour, eight colours, and a larger terminal;
// and typed letters that code page 437 cannot store.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/e2e/harness.h"

namespace trv::e2e {
namespace {

// A terminal of ISO 8859-1, in the locale made for the tests.
class Latin1Locale : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!latin1LocaleDirectory()) GTEST_SKIP() << "localedef cannot make an ISO-8859-1 locale here";
  }

  static Session::Options options() {
    Session::Options options = menuStart();
    options.environment["LOCPATH"] = latin1LocaleDirectory()->string();
    options.environment["LC_CTYPE"] = kLatin1Locale;
    options.utf8 = false;
    return options;
  }
};

TEST_F(Latin1Locale, EveryByteIsOfTheCharsetAndBoxesComeByLineDrawing) {
  Session s(options());
  ASSERT_TRUE(s.waitUntil([&] { return menuComplete(s); })) << s.dump();
  // The main frame's double box, as the terminal's line drawing draws it.
  EXPECT_EQ(s.text(4, 10, 3), "\xDA\xC4\xC4") << s.dump();
  EXPECT_EQ(s.text(23, 71, 1), "\xD9");
  EXPECT_EQ(s.text(12, 10, 1), "\xB3");
  EXPECT_EQ(s.text(12, 30, 11), "(B)iorhythm");
  for (unsigned char byte : s.output()) {
    ASSERT_FALSE(byte >= 0x80 && byte < 0xA0) << "not a character of ISO 8859-1: " << int(byte);
  }
  EXPECT_EQ(s.output().find("\xE2\x95"), std::string::npos) << "no UTF-8 box drawing";

  // Typed in the charset: é is byte E9, read as the code page's é.
  s.send("f");
  ASSERT_TRUE(s.waitForText(12, 21, "      What is the date to be         ")) << s.dump();
  s.send("06091995");
  ASSERT_TRUE(s.waitForText(12, 21, "      Who is this forecast for?       ")) << s.dump();
  s.send("Jos\xE9");
  EXPECT_TRUE(s.waitUntil([&] { return anyRowHas(s, "Jos\x82"); })) << s.dump();
}

TEST(Terminal, WithoutCursorAddressingItSaysSoAndEnds) {
  const std::pair<const char*, const char*> cases[] = {
      {"dumb", "trvl: needs a terminal that can move its cursor to any place (TERM=dumb)"},
      {"no-such-terminal",
       "trvl: the terminal type is not in the terminfo database (TERM=no-such-terminal)"},
      {"", "trvl: the terminal type is not set in TERM"},
      {"\x1b[31mred", "trvl: the terminal type is not in the terminfo database (TERM=?[31mred)"},
  };
  for (const auto& [term, message] : cases) {
    Session::Options options;
    options.environment["TERM"] = term;
    Session s(options);
    const std::optional<int> status = s.waitForExit();
    ASSERT_TRUE(status) << term;
    EXPECT_EQ(*status, 1) << term;
    EXPECT_NE(s.output().find(message), std::string::npos) << s.output();
    EXPECT_EQ(s.output().find('\x1b'), std::string::npos) << "nothing sent but the message";
  }
}

// On a terminal without an alternate screen (the Linux console), the
// refusal of a program started by hand stays once, the cursor below it.
TEST(Terminal, WithoutAnAlternateScreenTheLastTextStaysOnce) {
  for (const char* program : {"trvlmod2", "trvlmod3"}) {
    Session::Options options;
    options.program = program;
    options.environment["TERM"] = "linux";
    Session s(options);
    ASSERT_TRUE(s.waitForExit()) << program;
    EXPECT_EQ(s.text(1, 1, 34), "This is not the main program file!") << s.dump();
    EXPECT_EQ(s.text(2, 1, 33), "Type TR or TRVL to run Trivelo...") << s.dump();
    EXPECT_EQ(s.text(3), std::string(80, ' ')) << s.dump();
    EXPECT_EQ(s.text(4), std::string(80, ' ')) << s.dump();
  }
}

// The parameters of every SGR sequence (ESC [ ... m) in the bytes.
std::vector<int> sgrParameters(const std::string& bytes) {
  std::vector<int> parameters;
  for (size_t at = bytes.find("\x1b["); at != std::string::npos; at = bytes.find("\x1b[", at + 1)) {
    const size_t end = bytes.find_first_not_of("0123456789;", at + 2);
    if (end == std::string::npos || bytes[end] != 'm') continue;
    std::string params = bytes.substr(at + 2, end - at - 2) + ";";
    for (size_t from = 0, semicolon; (semicolon = params.find(';', from)) != std::string::npos;
         from = semicolon + 1) {
      parameters.push_back(std::atoi(params.substr(from, semicolon - from).c_str()));
    }
  }
  return parameters;
}

// The menu of the monochrome adapter: no colour anywhere, the hot keys
// bright (bold), and the exit box in its monochrome pair (7 on 0, not bold).
void expectMonochromeMenuAndExit(Session& s) {
  ASSERT_TRUE(s.waitUntil([&] { return s.text(19, 30, 22) == "(E)xit - Return To DOS"; }))
      << s.dump();
  s.settle();
  EXPECT_TRUE(s.defaultColours(12, 30));
  EXPECT_FALSE(s.bold(12, 30));
  EXPECT_TRUE(s.bold(12, 31)) << "the hot key B";
  s.send("E");
  ASSERT_TRUE(s.waitForText(13, 15, "Thank you for using TRIVELO")) << s.dump();
  EXPECT_FALSE(s.bold(13, 15)) << "the exit box of the monochrome adapter";
  EXPECT_EQ(s.waitForExit(), 0);
  for (int parameter : sgrParameters(s.output())) {
    EXPECT_FALSE((parameter >= 30 && parameter <= 49) || (parameter >= 90 && parameter <= 107))
        << "a colour was set: " << parameter;
  }
}

TEST(Terminal, NoColorGivesTheMonochromeScreens) {
  Session::Options options = menuStart();
  options.environment["NO_COLOR"] = "1";
  Session s(options);
  expectMonochromeMenuAndExit(s);
}

TEST(Terminal, MonoOptionGivesTheMonochromeScreensAcrossHandOffs) {
  Session::Options options = menuStart();
  options.arguments = {"--mono"};
  Session s(options);
  ASSERT_TRUE(s.waitForText(19, 30, "(E)xit - Return To DOS")) << s.dump();
  // To trvlmod3 and back: the programs started in between show no colour either.
  s.send("C");
  ASSERT_TRUE(s.waitUntil([&] { return anyRowHas(s, "C O M P A R I S O N  M E N U"); }))
      << s.dump();
  s.settle();
  s.send("\x1b");
  expectMonochromeMenuAndExit(s);
}

TEST(Terminal, DirectColourShowsThePcsOwnColours) {
  Session::Options options = menuStart();
  options.environment["COLORTERM"] = "truecolor";
  Session s(options);
  ASSERT_TRUE(s.waitUntil([&] { return menuComplete(s); })) << s.dump();
  s.settle();
  // Light cyan on blue, the hot key bright white, the title box on light grey.
  EXPECT_EQ(s.foregroundRgb(12, 30), "85,255,255");
  EXPECT_EQ(s.backgroundRgb(12, 30), "0,0,170");
  EXPECT_EQ(s.foregroundRgb(12, 31), "255,255,255");
  EXPECT_EQ(s.backgroundRgb(8, 26), "170,170,170");
}

TEST(Terminal, EightColoursKeepEveryTextReadable) {
  Session::Options options = menuStart();
  options.environment["TERM"] = "xterm";
  Session s(options);
  ASSERT_TRUE(s.waitForText(19, 30, "(E)xit - Return To DOS")) << s.dump();
  s.settle();
  for (int row = 1; row <= 25; ++row) {
    for (int column = 1; column <= 80; ++column) {
      if (s.text(row, column, 1) == " ") continue;
      EXPECT_NE(s.foreground(row, column), s.background(row, column))
          << row << "," << column << " " << s.text(row, column, 1);
    }
  }
  EXPECT_EQ(s.background(8, 26), 7) << "the title box stays light grey";
  EXPECT_EQ(s.foreground(12, 31), 7) << "bright white as white";
  EXPECT_TRUE(s.bold(12, 31)) << "in bold";
}

// Cyrillic and Greek letters that code page 437 lacks, typed into a name,
// are answered with the bell each and leave the name as it was.
TEST(Terminal, ALetterTheCodePageCannotStoreRingsTheBell) {
  Session s(menuStart());
  ASSERT_TRUE(s.waitUntil([&] { return menuComplete(s); })) << s.dump();
  s.send("b");
  ASSERT_TRUE(s.waitForText(12, 21, "      What is the starting date      ")) << s.dump();
  s.send("06091995");
  ASSERT_TRUE(s.waitForText(12, 21, "      Who is this biorhythm for?      ")) << s.dump();
  s.send("Ann ");
  ASSERT_TRUE(s.waitUntil([&] { return anyRowHas(s, " Ann "); })) << s.dump();
  s.settle();
  const std::string bell = terminfoString("bel");
  const auto bells = [&] {
    size_t count = 0;
    for (size_t at = s.output().find(bell); at != std::string::npos;
         at = s.output().find(bell, at + bell.size())) {
      ++count;
    }
    return count;
  };
  const size_t before = bells();
  s.send("Ж");
  s.send("λ");
  ASSERT_TRUE(s.waitUntil([&] { return bells() == before + 2; })) << bells() - before;
  s.send("Lee");
  ASSERT_TRUE(s.waitUntil([&] { return anyRowHas(s, " Ann Lee "); })) << s.dump();
  s.send("\r");
  ASSERT_TRUE(s.waitForText(12, 21, "        What is the birthdate         ")) << s.dump();
  EXPECT_EQ(bells(), before + 2);
}

TEST(Terminal, ALargerTerminalShowsTheScreenCentredWithABlackMargin) {
  Session::Options options = menuStart();
  options.rows = 30;
  options.columns = 100;
  Session s(options);
  // 80x25 at rows 3-27, columns 11-90.
  ASSERT_TRUE(s.waitForText(10, 36, kMenuTitle)) << s.dump();
  ASSERT_TRUE(s.waitForText(21, 40, "(E)xit - Return To DOS")) << s.dump();
  EXPECT_EQ(s.text(6, 20, 1), "\xC9");
  EXPECT_EQ(s.background(14, 41), 1);
  for (const auto& [row, column] :
       {std::pair{1, 1}, {2, 50}, {15, 10}, {15, 91}, {28, 50}, {30, 99}}) {
    EXPECT_EQ(s.text(row, column, 1), " ") << row << "," << column;
    EXPECT_FALSE(s.defaultColours(row, column)) << row << "," << column;
    EXPECT_EQ(s.background(row, column), 0) << row << "," << column;
  }
}

}  // namespace
}  // namespace trv::e2e
