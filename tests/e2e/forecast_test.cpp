// The daily forecast in the real programs: trvl's menu key F, the request,
// the header, the hand-off to trvlmod2 with the screen kept, the advice text,
// the key, "Please Wait" and trvl's menu again without the logo; the same on
// paper into LPT1.PRN; and trvlmod2 started by hand.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/e2e/harness.h"

namespace trv::e2e {
namespace {

// Born 4 July 1776, the forecast for 9 June 1995: P 39, E 31, I 61, code LLH.
constexpr const char* kFirstLine =
    "          USE THIS TIME TO STUDY, PLAN AND MEDITATE.  MENTAL POWERS";
constexpr int kTextLines = 9;

std::string trimmed(std::string line) {
  line.erase(line.find_last_not_of(' ') + 1);
  return line;
}

bool headerShown(Session& s) {
  return s.waitForText(2, 26, "DAILY FORECAST FOR JANE SMITH") &&
         s.waitForText(3, 29, "BIRTHDATE: 4 JULY, 1776 ") &&
         s.waitForText(4, 32, "DATE: 9 JUNE, 1995 ") && s.waitForText(5, 10, std::string(60, '-'));
}

// The advice under the header, then a key: "Please Wait" and the menu.
void finishForecast(Session& s, std::vector<std::string>* shownLines = nullptr) {
  ASSERT_TRUE(s.waitForText(7, 1, kFirstLine)) << s.dump();
  s.settle();
  EXPECT_EQ(s.foreground(7, 11), 14);
  EXPECT_EQ(s.background(7, 11), 1);
  EXPECT_EQ(s.text(7 + kTextLines), std::string(80, ' '));
  if (shownLines) {
    for (int row = 7; row < 7 + kTextLines; ++row) shownLines->push_back(trimmed(s.text(row)));
  }
  const size_t before = s.output().size();
  s.send(" ");
  // The window stands only while trvl starts: look for it in what was sent.
  ASSERT_TRUE(s.waitUntil([&] {
    return s.output().find("Please Wait", before) != std::string::npos;
  })) << s.dump();
  ASSERT_TRUE(s.waitForText(8, 26, kMenuTitle)) << s.dump();
  ASSERT_TRUE(s.waitForText(19, 30, "(E)xit - Return To DOS")) << s.dump();
  EXPECT_EQ(s.output().find("Version 4.4", before), std::string::npos) << "no logo";
  EXPECT_EQ(s.file("FORECAST.DAT"), std::string(128, ' '));
  EXPECT_TRUE(s.running());
}

TEST(Forecast, ToTheScreenAndBackToTheMenu) {
  Session s(menuStart());
  ASSERT_TRUE(requestForecast(s)) << s.dump();
  s.settle();
  EXPECT_EQ(s.text(11, 15, 1), "\xD5");
  EXPECT_EQ(s.text(17, 65, 1), "\xBE");
  EXPECT_EQ(s.foreground(13, 32), 14);
  EXPECT_EQ(s.background(13, 32), 0);
  s.send("\x1b\rq");  // ignored
  s.send("s");
  ASSERT_TRUE(headerShown(s)) << s.dump();
  finishForecast(s);
  EXPECT_EQ(s.file("LPT1.PRN"), "");
}

TEST(Forecast, ToThePrinterAsOnePage) {
  Session s(menuStart());
  ASSERT_TRUE(requestForecast(s)) << s.dump();
  s.send("p");
  ASSERT_TRUE(s.waitForText(13, 27, "Make sure printer is ready")) << s.dump();
  ASSERT_TRUE(s.waitForText(15, 27, "and PRESS ANY KEY to Print!")) << s.dump();
  s.send("k");
  ASSERT_TRUE(headerShown(s)) << s.dump();
  std::vector<std::string> shown;
  finishForecast(s, &shown);

  std::string page =
      "\r\n\r\n\r\n" + std::string(25, ' ') + "DAILY FORECAST FOR JANE SMITH\r\n\r\n" +
      std::string(28, ' ') + "BIRTHDATE: 4 JULY, 1776 \r\n\r\n" + std::string(31, ' ') +
      "DATE: 9 JUNE, 1995 \r\n\r\n" + std::string(9, ' ') + std::string(60, '-') + "\r\n\r\n";
  ASSERT_EQ(shown.size(), static_cast<size_t>(kTextLines));
  for (const std::string& line : shown) page += line + "\r\n";
  page += "\f";
  EXPECT_EQ(s.file("LPT1.PRN"), page);
}

TEST(Forecast, Trvlmod2ByHandAfterTrvlRefusesAndKeepsTheFile) {
  Session::Options options;
  options.program = "trvlmod2";
  options.files["FORECAST.DAT"] = std::string(4, ' ') + std::string(124, '#');
  Session s(options);
  const std::optional<int> status = s.waitForExit();
  ASSERT_TRUE(status) << s.dump();
  EXPECT_NE(s.output().find("This is not the main program file!"), std::string::npos);
  EXPECT_NE(s.output().find("Type TR or TRVL to run Trivelo..."), std::string::npos);
  EXPECT_EQ(s.file("FORECAST.DAT"), std::string(4, ' ') + std::string(124, '#'));
  EXPECT_EQ(s.file("LPT1.PRN"), "");
}

}  // namespace
}  // namespace trv::e2e
