// The information screens: the choice box and its keys, the five pages with
// their highlighted letters, the page keys, and the printed text with its
// top lines, form feed and recovery.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "main/info_text.h"
#include "main/trvl.h"
#include "pc/keys.h"
#include "tests/unit/test_support.h"
#include "widgets/frame.h"

namespace trv {
namespace {

using test::HeadlessConsole;
using test::TempDir;

// showInformation over a drawn main frame; the screens seen at each wait are
// kept.
struct Info {
  explicit Info(int colours = 16) : h(colours) {
    drawMainFrame(h.console);
    h.backend.onWait([this](const Screen& s) { waits.push_back(s); });
  }
  MenuForm run() { return showInformation(state); }
  TempDir dir;
  HeadlessConsole h;
  TrvlState state{h.console, h.printer};
  std::vector<Screen> waits;
};

bool frameInsideCleared(const Screen& s, int firstRow, uint8_t background) {
  for (int row = firstRow; row <= 22; ++row) {
    if (s.text(row, 11, 60) != std::string(60, ' ')) return false;
    for (int c = 11; c <= 70; ++c) {
      if ((s.at(row, c).attr & 0x70) != background) return false;
    }
  }
  return true;
}

TEST(InformationChoice, TheBoxInColourAndMonochrome) {
  for (int colours : {16, 2}) {
    Info info(colours);
    info.h.backend.type("\x1b");
    EXPECT_EQ(info.run(), MenuForm::PartialB);
    const Screen& box = info.waits.at(0);
    const uint8_t attr = colours > 2 ? 0x4F : 0x70;
    EXPECT_EQ(box.at(12, 20).ch, 0xC9);
    EXPECT_EQ(box.at(17, 60).ch, 0xBC);
    EXPECT_EQ(box.at(12, 20).attr, attr);
    EXPECT_EQ(box.at(12, 20).brightBackground, colours > 2 ? 1 : 0);
    EXPECT_EQ(box.text(14, 24, 33), "Display to (S)creen or (P)rinter?");
    EXPECT_EQ(box.at(14, 24).attr, attr);
    EXPECT_EQ(box.text(16, 33, 15), "<ESC> to cancel");
    EXPECT_EQ(box.text(15, 21, 39), std::string(39, ' '));
    EXPECT_TRUE(frameInsideCleared(info.h.console.screen(), 5, colours > 2 ? 0x10 : 0x00));
  }
}

TEST(InformationChoice, OtherKeysOnlyBeep) {
  Info info;
  info.h.backend.type("xM\r 1");
  info.h.backend.typeExtended(keys::kScanF1);
  info.h.backend.typeExtended(keys::kScanDown);
  info.h.backend.type("\x1b");
  EXPECT_EQ(info.run(), MenuForm::PartialB);
  EXPECT_EQ(info.h.backend.bells(), 7);
  EXPECT_EQ(info.h.device.bytes, "");
  EXPECT_EQ(info.waits.back().text(14, 24, 33), "Display to (S)creen or (P)rinter?");
}

TEST(InformationPages, EachPageShowsItsTextAndHighlights) {
  for (int colours : {16, 2}) {
    Info info(colours);
    info.h.backend.type("s    x");
    EXPECT_EQ(info.run(), MenuForm::PartialB);
    ASSERT_EQ(info.waits.size(), 6u);
    const uint8_t text = colours > 2 ? 0x1E : 0x07;
    for (int p = 0; p < info_text::kPageCount; ++p) {
      const Screen& s = info.waits[static_cast<size_t>(p) + 1];
      const info_text::Page& page = info_text::kPages[static_cast<size_t>(p)];
      EXPECT_EQ(s.at(5, 12).ch, 0xC9) << p;
      EXPECT_EQ(s.at(21, 69).ch, 0xBC) << p;
      EXPECT_EQ(s.at(5, 12).attr, text) << p;
      EXPECT_EQ(s.text(22, 22, 38), "<Space Bar> to Continue - <M> for Menu") << p;
      EXPECT_EQ(s.at(22, 22).attr, colours > 2 ? 0x0E : 0x07) << p;
      for (const info_text::PageLine& line : page.lines) {
        const std::string t = line.text;
        EXPECT_LE(line.column + static_cast<int>(t.size()) - 1, 68) << t;
        EXPECT_EQ(s.text(line.row, line.column, static_cast<int>(t.size())), t) << p;
      }
      for (const info_text::Highlight& h : page.highlights) {
        const Cell& cell = s.at(h.row, h.column);
        EXPECT_EQ(cell.ch, static_cast<uint8_t>(h.letter)) << p << " " << h.row << "," << h.column;
        EXPECT_EQ(cell.attr, (text & 0xF0) | 15) << p << " " << h.row << "," << h.column;
        EXPECT_EQ(s.at(h.row, h.column - 1).ch, '(') << p;
        EXPECT_EQ(s.at(h.row, h.column - 1).attr, text) << p;
      }
      int highlighted = 0;
      for (int row = 6; row <= 20; ++row) {
        for (int c = 13; c <= 68; ++c) highlighted += (s.at(row, c).attr & 0x0F) == 15;
      }
      EXPECT_EQ(highlighted, static_cast<int>(page.highlights.size())) << p;
    }
    // Each page is drawn on a fresh box: nothing of page 2 is left on page 3.
    EXPECT_EQ(info.waits[3].text(14, 13, 56), std::string(56, ' '));
    EXPECT_TRUE(frameInsideCleared(info.h.console.screen(), 5, colours > 2 ? 0x10 : 0x00));
  }
}

TEST(InformationPages, TheHighlightedLettersOfTheFirstPage) {
  Info info;
  info.h.backend.type("S\x1b\x1b\x1b\x1b\x1b");
  info.run();
  const Screen& s = info.waits.at(1);
  EXPECT_EQ(s.text(11, 18, 47), "A biorhythm is a cyclical pattern of biological");
  const struct {
    int row, column;
    char letter;
  } expected[] = {{13, 39, 'P'}, {13, 51, 'E'}, {14, 16, 'I'}};
  for (const auto& e : expected) {
    EXPECT_EQ(s.at(e.row, e.column).ch, e.letter);
    EXPECT_EQ(s.at(e.row, e.column).attr, 0x1F);
  }
}

TEST(InformationPages, TheFirstLineOfEachPage) {
  const struct {
    int row;
    const char* text;
  } firstLines[] = {
      {11, "A biorhythm is a cyclical pattern of biological"},
      {7, "The (P)hysical cycle begins every 23 days and"},
      {8, "The (E)motional cycle begins every 28 days and"},
      {8, "Our (I)ntellectual cycle begins every 33 days and"},
      {8, "The magnitudes of the cycles have no significance"},
  };
  Info info;
  info.h.backend.type("s    x");
  info.run();
  ASSERT_EQ(info.waits.size(), 6u);
  for (size_t p = 0; p < std::size(firstLines); ++p) {
    const std::string text = firstLines[p].text;
    // The line ends there: the rest of the row up to the box is blank.
    EXPECT_EQ(info.waits[p + 1].text(firstLines[p].row, 18, 51),
              text + std::string(51 - text.size(), ' '))
        << p + 1;
  }
}

TEST(InformationPages, KeysOnThePages) {
  struct Case {
    std::string keys;
    size_t pagesSeen;
  };
  const Case cases[] = {
      {"sM", 1},        // M leaves on page 1
      {"s \rm", 3},     // space and Enter turn pages, m leaves on page 3
      {"s\033abM", 4},  // so do Escape and letters
      {"s    M", 5},    // on page 5 every key leaves, M included
  };
  for (const Case& c : cases) {
    Info info;
    info.h.backend.type(c.keys);
    EXPECT_EQ(info.run(), MenuForm::PartialB) << c.keys;
    EXPECT_EQ(info.waits.size(), c.pagesSeen + 1) << c.keys;
    EXPECT_TRUE(info.h.backend.scriptEmpty()) << c.keys;
    EXPECT_EQ(info.h.backend.bells(), 0) << c.keys;
    EXPECT_TRUE(frameInsideCleared(info.h.console.screen(), 5, 0x10)) << c.keys;
  }
}

TEST(InformationPages, AnExtendedKeyTurnsAPage) {
  Info info;
  info.h.backend.type("s");
  info.h.backend.typeExtended(keys::kScanPgDn);
  info.h.backend.type("M");
  info.run();
  EXPECT_EQ(info.waits.size(), 3u);
}

void writeStyle(char code) { test::writeFile("TYPESTYL.DAT", std::string(1, code)); }

// The printed text as sent after the style sequence and the top lines.
std::string printedText() {
  std::string out;
  for (const char* line : info_text::kPrintedText) out += std::string(line) + "\r\n";
  return out + "\f";
}

TEST(InformationPrint, TheTextWithAndWithoutTopLines) {
  struct Case {
    char style;
    std::string start;
  };
  const Case cases[] = {
      {'4', "\x1b@"},
      {'5', "\x1b\x45\r\n\r\n\r\n"},
      {'9', "\r\n\r\n\r\n"},
      {' ', "\x1b@\r\n\r\n\r\n"},
  };
  for (const Case& c : cases) {
    Info info;
    writeStyle(c.style);
    info.h.backend.type("p ");
    EXPECT_EQ(info.run(), MenuForm::PartialA);
    EXPECT_EQ(info.h.device.bytes, c.start + printedText()) << c.style;
    EXPECT_EQ(info.state.singleSheet, c.style == '4');
    EXPECT_EQ(info.h.device.jobsEnded, 1);
    EXPECT_TRUE(frameInsideCleared(info.h.console.screen(), 10, 0x10));
  }
}

TEST(InformationPrint, TheLayoutOfThePrintedText) {
  const auto& text = info_text::kPrintedText;
  ASSERT_EQ(text.size(), 57u);
  EXPECT_EQ(std::string(text[0]), std::string(30, ' ') + "WHAT IS A BIORHYTHM? ");
  EXPECT_EQ(std::string(text[1]), std::string(30, ' ') + std::string(20, '-') + " ");
  EXPECT_EQ(std::string(text[4]),
            "           A biorhythm is a cyclical pattern of biological activity");
  const struct {
    size_t index;
    const char* heading;
  } headings[] = {
      {8, "                               --- (P)hysical ---"},
      {21, "                               --- (E)motional ---"},
      {33, "                              --- (I)ntellectual ---"},
      {46, "                           --- Critical or Zero days ---"},
  };
  for (const auto& h : headings) {
    EXPECT_EQ(std::string(text[h.index]), h.heading);
    EXPECT_EQ(std::string(text[h.index - 1]), "");
    EXPECT_EQ(std::string(text[h.index + 1]), "");
  }
  size_t longest = 0;
  for (const char* line : text) longest = std::max(longest, std::string(line).size());
  EXPECT_EQ(longest, 73u);
  // The paragraphs: line counts in order, first lines indented 11, others 8.
  const std::vector<int> paragraphs = {3, 2, 3, 3, 2, 3, 2, 2, 3, 3, 2, 6};
  std::vector<int> found;
  for (size_t i = 4; i < text.size(); ++i) {
    const std::string line = text[i];
    if (line.empty() || line.find("---") != std::string::npos) continue;
    const bool first = std::string(text[i - 1]).empty();
    EXPECT_EQ(line.find_first_not_of(' '), first ? 11u : 8u) << line;
    if (first) found.push_back(0);
    ++found.back();
  }
  EXPECT_EQ(found, paragraphs);
}

TEST(InformationPrint, EscapeAtThePanelSendsNothing) {
  Info info;
  writeStyle('5');
  info.h.backend.type("P\x1b");
  EXPECT_EQ(info.run(), MenuForm::PartialA);
  EXPECT_EQ(info.waits.at(1).text(12, 21, 39), "   Please make sure the printer is:    ");
  EXPECT_EQ(info.h.device.bytes, "");
  EXPECT_TRUE(frameInsideCleared(info.h.console.screen(), 10, 0x10));
}

TEST(InformationPrint, AFailureThenAKeyPrintsItAgainFromTheStart) {
  Info info;
  writeStyle('6');
  info.h.device.failAfterBytes = 400;
  info.h.backend.type("p  ");
  EXPECT_EQ(info.run(), MenuForm::PartialA);
  const std::string job = "\x1b!\x04\r\n\r\n\r\n" + printedText();
  const std::string& sent = info.h.device.bytes;
  ASSERT_GT(sent.size(), job.size());
  const std::string partial = sent.substr(0, sent.size() - job.size());
  EXPECT_LE(partial.size(), 400u);
  EXPECT_EQ(job.compare(0, partial.size(), partial), 0);
  EXPECT_EQ(sent.substr(partial.size()), job);
  EXPECT_EQ(info.h.device.jobsAbandoned, 1);
  EXPECT_EQ(info.h.device.jobsEnded, 1);
}

TEST(InformationPrint, EscapeAfterAFailureEndsWithoutAFormFeed) {
  Info info;
  writeStyle('4');
  info.h.device.failAfterBytes = 300;
  info.h.backend.type("p \x1b");
  EXPECT_EQ(info.run(), MenuForm::PartialA);
  EXPECT_EQ(info.waits.back().text(20, 20, 42), " PRINTER IS NOT RESPONDING - PLEASE CHECK ");
  EXPECT_FALSE(info.h.device.bytes.empty());
  EXPECT_EQ(info.h.device.bytes.find('\f'), std::string::npos);
  EXPECT_EQ(info.h.device.jobsEnded, 0);
  EXPECT_TRUE(frameInsideCleared(info.h.console.screen(), 10, 0x10));
}

// From the main menu: W, Escape, and the menu is back.
TEST(InformationFromTheMenu, EscapeRedrawsTheMenu) {
  TempDir dir;
  HeadlessConsole h;
  TrvlState state{h.console, h.printer};
  test::writeFile("FORECAST.DAT", "S");
  std::vector<Screen> waits;
  h.backend.onWait([&](const Screen& s) {
    if (waits.size() < 3) waits.push_back(s);
  });
  h.backend.type("w\x1b");
  EXPECT_THROW(runTrvl(state), ScriptExhausted);
  ASSERT_GE(waits.size(), 3u);
  const Screen& menu = waits[2];
  EXPECT_EQ(menu.text(8, 26, 28), "* * * M A I N  M E N U * * *");
  EXPECT_EQ(menu.text(15, 30, 22), "(W)hat Is A Biorhythm?");
  EXPECT_EQ(menu.text(14, 19, 42), std::string(11, ' ') + "(C)ompatibility" + std::string(16, ' '));
}

}  // namespace
}  // namespace trv
