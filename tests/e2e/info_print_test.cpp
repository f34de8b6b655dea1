// The information screens in the real trvl: the pages on the screen with
// their highlighted letters, and the text printed from the menu (W, P, a
// key) into LPT1.PRN.
#include <gtest/gtest.h>

#include <string>

#include "tests/e2e/harness.h"

namespace trv::e2e {
namespace {

// The whole line as it must be printed, compared byte for byte, so the blank after the question
// mark and the CR LF count too.
constexpr const char* kTitle = "                              WHAT IS A BIORHYTHM? \r\n";

// Each of the two settings files is one setting character padded with blanks to 128 bytes. The
// style decides which bytes a print job must open with.
Session::Options atMenu(char style) {
  Session::Options options = menuStart();
  options.files["TYPESTYL.DAT"] = std::string(1, style) + std::string(127, ' ');
  options.files["PRNTPORT.DAT"] = "1" + std::string(127, ' ');
  return options;
}

// The search resumes one character after each match, so overlapping matches count too: "aa" is
// found twice in "aaa".
int count(const std::string& text, std::string_view what) {
  int n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

// W, P and a key at the panel; true once the menu is back.
bool printFromTheMenu(Session& s) {
  // Each key is sent only once the screen that takes it stands.
  if (!s.waitForText(8, 26, "* * * M A I N  M E N U * * *")) return false;
  s.send("w");
  if (!s.waitForText(14, 24, "Display to (S)creen or (P)rinter?")) return false;
  s.send("p");
  if (!s.waitForText(18, 20, " Press ANY KEY to Print or <ESC> to abort ")) return false;
  s.send(" ");
  return s.waitForText(12, 30, "(B)iorhythm");
}

TEST(InformationPrint, TheTextReachesLpt1) {
  Session s(atMenu('4'));
  ASSERT_TRUE(printFromTheMenu(s)) << s.dump();
  const std::string printed = s.file("LPT1.PRN");
  // rfind from position 0 can match only at the very start, so this checks a prefix.
  EXPECT_EQ(printed.rfind(std::string("\x1b@") + kTitle, 0), 0u) << printed.substr(0, 80);
  EXPECT_EQ(count(printed, "\r\n"), 57);
  EXPECT_EQ(printed.back(), '\f');
  EXPECT_NE(printed.find("                               --- (P)hysical ---\r\n"),
            std::string::npos);
  EXPECT_EQ(s.text(20, 11, 60), std::string(60, ' '));
}

TEST(InformationPrint, TwoJobsAppendWithTopLinesForOtherStyles) {
  Session s(atMenu('5'));
  ASSERT_TRUE(printFromTheMenu(s)) << s.dump();
  ASSERT_TRUE(printFromTheMenu(s)) << s.dump();
  // The E is written as \x45 because in "\x1bE" it would be read as another hex digit of the
  // escape.
  const std::string job = std::string("\x1b\x45\r\n\r\n\r\n") + kTitle;
  const std::string printed = s.file("LPT1.PRN");
  // Two equal jobs give an even length, and each half is then one job.
  ASSERT_EQ(printed.size() % 2, 0u);
  const std::string first = printed.substr(0, printed.size() / 2);
  EXPECT_EQ(first, printed.substr(printed.size() / 2));
  EXPECT_EQ(first.rfind(job, 0), 0u);
  // The 57 line ends of style 4 and the three empty lines on top.
  EXPECT_EQ(count(first, "\r\n"), 60);
  EXPECT_EQ(first.back(), '\f');
}

TEST(InformationPages, TheFirstPageAndBackToTheMenu) {
  Session s(atMenu('4'));
  ASSERT_TRUE(s.waitForText(8, 26, "* * * M A I N  M E N U * * *")) << s.dump();
  s.send("w");
  ASSERT_TRUE(s.waitForText(14, 24, "Display to (S)creen or (P)rinter?")) << s.dump();
  s.send("s");
  ASSERT_TRUE(s.waitForText(11, 18, "A biorhythm is a cyclical pattern of biological")) << s.dump();
  ASSERT_TRUE(s.waitForText(22, 22, "<Space Bar> to Continue - <M> for Menu")) << s.dump();
  // The awaited texts can stand before the rest of the page is drawn, so the colours are read only
  // once the program is quiet.
  s.settle();
  for (int column : {39, 51}) {
    EXPECT_EQ(s.foreground(13, column), 15) << column;
    EXPECT_EQ(s.background(13, column), 1) << column;
  }
  EXPECT_EQ(s.text(13, 39, 1), "P");
  // The letter right after the P has the ordinary colour: the highlight covers one cell.
  EXPECT_EQ(s.foreground(13, 40), 14);
  s.send(" ");
  ASSERT_TRUE(s.waitForText(7, 18, "The (P)hysical cycle begins every 23 days and")) << s.dump();
  s.send("m");
  ASSERT_TRUE(s.waitForText(12, 30, "(B)iorhythm")) << s.dump();
  EXPECT_EQ(s.text(8, 26, 28), "* * * M A I N  M E N U * * *");
  // Columns 11 to 70 are blank again, so nothing of the page is left in this row.
  EXPECT_EQ(s.text(5, 11, 60), std::string(60, ' '));
}

}  // namespace
}  // namespace trv::e2e
