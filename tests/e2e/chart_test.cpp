// The chart in the real trvl: a chart on the screen for a typed person,
// paged with keys to its end and back to the menu, and a printed chart with
// its cover sheet in LPT1.PRN.
#include <gtest/gtest.h>

#include <cstdio>
#include <ctime>
#include <string>

#include "tests/e2e/harness.h"

namespace trv::e2e {
namespace {

// Each settings file is 128 bytes long: one digit and 127 spaces.
Session::Options atMenu() {
  Session::Options options = menuStart();
  options.files["TYPESTYL.DAT"] = "5" + std::string(127, ' ');
  options.files["PRNTPORT.DAT"] = "1" + std::string(127, ' ');
  return options;
}

// Ann Lee, born 4 July 1776, from 9 June 1995 for days, up to the cover
// sheet question.
bool toCoverQuestion(Session& s, const std::string& days) {
  // Each answer is sent only after its question is on the screen, so no key can reach the wrong
  // one. The first question that does not come gives false, and the caller then dumps the screen.
  // The dates are sent as eight digits without Enter, while the name and the number of days end
  // with it.
  if (!s.waitForText(8, 26, kMenuTitle)) return false;
  s.send("b");
  if (!s.waitForText(12, 21, "      What is the starting date      ")) return false;
  s.send("06091995");
  if (!s.waitForText(12, 21, "      Who is this biorhythm for?      ")) return false;
  s.send("Ann Lee\r");
  if (!s.waitForText(12, 21, "        What is the birthdate         ")) return false;
  s.send("07041776");
  if (!s.waitForText(14, 29, "want the chart to be? ")) return false;
  s.send(days + "\r");
  return s.waitForText(12, 21, "Do you want to print cover sheet (Y/n)?");
}

std::string today() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char text[32];
  // tm_mon counts from 0 and tm_year from 1900: month 5, day 9, year 95 gives "06-09-1995", the
  // form the printed heading uses.
  std::snprintf(text, sizeof text, "%02d-%02d-%04d", local.tm_mon + 1, local.tm_mday,
                local.tm_year + 1900);
  return text;
}

int count(const std::string& text, char c) {
  int n = 0;
  for (char x : text) n += x == c;
  return n;
}

TEST(Chart, OnTheScreenPagedToItsEndAndBackToTheMenu) {
  Session s(atMenu());
  ASSERT_TRUE(toCoverQuestion(s, "25")) << s.dump();
  s.send("n");
  ASSERT_TRUE(s.waitForText(12, 21, "    Print to (S)creen or (P)rinter?    ")) << s.dump();
  s.send("s");
  // Days fill rows 3 to 23, which is 21 rows, so the first pause ends 20 days after 9 June, on 29
  // June.
  ASSERT_TRUE(s.waitForText(23, 1, "THU  JUN 29  1995 ")) << s.dump();
  s.settle();
  EXPECT_EQ(s.text(1, 1, 21), "BIORHYTHM FOR ANN LEE");
  EXPECT_EQ(s.text(1, 42, 20), "Down < CRITICAL > Up");
  EXPECT_EQ(s.text(2, 1, 79), std::string(79, '-'));
  // 79,962 days lived: P 39, E 31, I 61.
  EXPECT_EQ(s.text(3, 1, 18), "FRI  JUN  9  1995 ");
  // The days lived: 219 years of 365 days are 79,935, and 52 leap days bring 4 July 1995 to
  // 79,987; 9 June is 25 days earlier. On the screen each letter stands two columns beyond the
  // position given above: 31 becomes 33, 39 becomes 41 and 61 becomes 63.
  EXPECT_EQ(s.text(3, 33, 1), "E");
  EXPECT_EQ(s.foreground(3, 33), 5);
  EXPECT_EQ(s.text(3, 41, 1), "P");
  EXPECT_EQ(s.foreground(3, 41), 11);
  EXPECT_EQ(s.text(3, 52, 1), "|");
  EXPECT_EQ(s.foreground(3, 52), 15);
  EXPECT_EQ(s.text(3, 63, 1), "I");
  EXPECT_EQ(s.foreground(3, 63), 14);
  EXPECT_EQ(s.foreground(3, 1), 14);
  EXPECT_EQ(s.text(24, 1, 80), std::string(80, ' ')) << "the first pause holds 21 lines";

  s.send(" ");
  ASSERT_TRUE(s.waitForText(
      24, 1, "----------------  End - Press Any Key to return to Main Menu  ----------------"))
      << s.dump();
  // 4 of the 25 days were left after the pause, 30 June to 3 July, and the last of them again
  // stands on row 23, above the closing message.
  EXPECT_EQ(s.text(23, 1, 18), "MON  JUL  3  1995 ");
  EXPECT_EQ(s.text(1, 1, 21), "BIORHYTHM FOR ANN LEE") << "the heading stays";
  s.send("x");
  ASSERT_TRUE(s.waitForText(12, 30, "(B)iorhythm")) << s.dump();
  EXPECT_EQ(s.text(8, 26, 28), kMenuTitle);
  EXPECT_EQ(s.text(1, 1, 80), std::string(80, ' '));
  EXPECT_EQ(s.file("LPT1.PRN"), "");
}

TEST(Chart, PrintedWithItsCoverSheet) {
  Session s(atMenu());
  ASSERT_TRUE(toCoverQuestion(s, "3")) << s.dump();
  s.send("y");
  ASSERT_TRUE(s.waitForText(12, 21, "     Press <ENTER> to SINGLE space       ")) << s.dump();
  s.send("\r");
  ASSERT_TRUE(s.waitForText(18, 20, " Press ANY KEY to Print or <ESC> to abort ")) << s.dump();
  s.send(" ");
  ASSERT_TRUE(s.waitForText(12, 30, "(B)iorhythm")) << s.dump();
  EXPECT_EQ(s.text(5, 11, 60).substr(0, 10), std::string(10, ' '));

  const std::string printed = s.file("LPT1.PRN");
  // The literals are split after the escapes because a hex escape takes in every hex digit that
  // follows: the E and the A would become part of the character code.
  const std::string cover =
      "\x1b"
      "E\r\n\r\n\r\n" +
      std::string(32, ' ') +
      "\x0e"
      "ANN LEE\r\n";
  EXPECT_EQ(printed.rfind(cover, 0), 0u) << printed.substr(0, 80);
  EXPECT_NE(printed.find("YOUR BIRTHDATE WAS 4 JULY, 1776 AND IT WAS A\r\n"), std::string::npos);
  // The first form feed ends the cover sheet, so the comparison of the chart's page starts there.
  const size_t feed = printed.find('\f');
  ASSERT_NE(feed, std::string::npos);
  std::string heading = "PAGE # 1 - FOR ANN LEE";
  // Padding to 51 characters puts the date at column 52 however long the name is.
  heading.resize(51, ' ');
  heading += "DATE PREPARED: " + today() + "\r\n\r\n";
  std::string columns = "     DATE";
  // The padding sets the column of each mark: "(-)" starts at 32, "(0)" at 51 and "(+)" at 70.
  columns.resize(31, ' ');
  columns += "(-)";
  columns.resize(50, ' ');
  columns += "(0)";
  columns.resize(69, ' ');
  columns += "(+)\r\n\r\n";
  const std::string page =
      "\f\x1b"
      "E\r\n\r\n\r\n" +
      heading + columns + "FRI  JUN  9  1995 ";
  EXPECT_EQ(printed.substr(feed, page.size()), page);
  EXPECT_EQ(count(printed, '\f'), 2) << "the cover sheet's and the chart's";
  EXPECT_EQ(printed.back(), '\f');
  // Three days from 9 June end on 11 June, so that day must be there and the 12th must not.
  EXPECT_NE(printed.find("SUN  JUN 11  1995 "), std::string::npos);
  EXPECT_EQ(printed.find("MON  JUN 12"), std::string::npos);
}

}  // namespace
}  // namespace trv::e2e
