// The information screens: the choice box and its keys, the five pages with
// their highlighted letters, the page keys, and the printed text with its
// top lines, form feed and recovery. The texts are checked against their
// stated layout and lines, never against the program's own text table.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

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
  TrvlState state{h.console, h.printer, h.backend};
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

// A highlighted letter: the cell at (row, column) holds it in foreground 15.
struct Letter {
  int row;
  int column;
  char letter;
};

// What each screen page holds, as the page layout states it (not taken from
// the program's text table): the first and last row of each paragraph, the
// paragraph's first line, and the highlighted letters.
struct PageFacts {
  std::vector<std::pair<int, int>> paragraphs;
  const char* firstLine;
  std::vector<Letter> highlights;
};

const PageFacts kPageFacts[] = {
    {{{11, 14}},
     "A biorhythm is a cyclical pattern of biological",
     {{13, 39, 'P'}, {13, 51, 'E'}, {14, 16, 'I'}}},
    {{{7, 9}, {11, 14}, {16, 18}},
     "The (P)hysical cycle begins every 23 days and",
     {{7, 23, 'P'}, {11, 28, 'P'}, {16, 28, 'P'}}},
    {{{8, 9}, {11, 13}, {15, 17}},
     "The (E)motional cycle begins every 28 days and",
     {{8, 23, 'E'}, {11, 28, 'E'}, {15, 28, 'E'}}},
    {{{8, 9}, {11, 13}, {15, 18}},
     "Our (I)ntellectual cycle begins every 33 days and",
     {{8, 23, 'I'}, {11, 28, 'I'}, {15, 28, 'I'}}},
    {{{8, 9}, {11, 17}}, "The magnitudes of the cycles have no significance", {{16, 57, 'C'}}},
};

// The column a row's line starts at: 18 for a paragraph's first line, 15
// for its others, 0 for a row without a line.
int lineColumn(const PageFacts& page, int row) {
  for (const auto& [first, last] : page.paragraphs) {
    if (row == first) return 18;
    if (row > first && row <= last) return 15;
  }
  return 0;
}

TEST(InformationPages, EachPageShowsItsLinesAndHighlights) {
  for (int colours : {16, 2}) {
    Info info(colours);
    info.h.backend.type("s    x");
    EXPECT_EQ(info.run(), MenuForm::PartialB);
    ASSERT_EQ(info.waits.size(), 6u);
    const uint8_t text = colours > 2 ? 0x1E : 0x07;
    for (size_t p = 0; p < std::size(kPageFacts); ++p) {
      SCOPED_TRACE("page " + std::to_string(p + 1) + ", " + std::to_string(colours) + " colours");
      const Screen& s = info.waits[p + 1];
      const PageFacts& page = kPageFacts[p];
      EXPECT_EQ(s.at(5, 12).ch, 0xC9);
      EXPECT_EQ(s.at(21, 69).ch, 0xBC);
      EXPECT_EQ(s.at(5, 12).attr, text);
      EXPECT_EQ(s.text(22, 22, 38), "<Space Bar> to Continue - <M> for Menu");
      EXPECT_EQ(s.at(22, 22).attr, colours > 2 ? 0x0E : 0x07);
      // Each row inside the box holds its line from its column on, in the
      // page colour, and nothing outside the box's inside; other rows are
      // blank.
      for (int row = 6; row <= 20; ++row) {
        const int column = lineColumn(page, row);
        const std::string inside = s.text(row, 13, 56);
        if (column == 0) {
          EXPECT_EQ(inside, std::string(56, ' ')) << row;
          continue;
        }
        EXPECT_EQ(inside.find_first_not_of(' '), static_cast<size_t>(column - 13)) << row;
        EXPECT_EQ(s.at(row, column).attr, text) << row;
        EXPECT_EQ(s.at(row, 12).ch, 0xBA) << row;
        EXPECT_EQ(s.at(row, 69).ch, 0xBA) << row;
      }
      // The first line ends there: the rest of the row up to the box is blank.
      const std::string first = page.firstLine;
      EXPECT_EQ(s.text(page.paragraphs.front().first, 18, 51),
                first + std::string(51 - first.size(), ' '));
      for (const Letter& h : page.highlights) {
        const Cell& cell = s.at(h.row, h.column);
        EXPECT_EQ(cell.ch, static_cast<uint8_t>(h.letter)) << h.row << "," << h.column;
        EXPECT_EQ(cell.attr, (text & 0xF0) | 15) << h.row << "," << h.column;
        // The letter stands in parentheses, or between a back-quote and a quote.
        const char before = static_cast<char>(s.at(h.row, h.column - 1).ch);
        const char after = static_cast<char>(s.at(h.row, h.column + 1).ch);
        EXPECT_TRUE((before == '(' && after == ')') || (before == '`' && after == '\''))
            << h.row << "," << h.column;
        EXPECT_EQ(s.at(h.row, h.column - 1).attr, text);
      }
      int highlighted = 0;
      for (int row = 6; row <= 20; ++row) {
        for (int c = 13; c <= 68; ++c) highlighted += (s.at(row, c).attr & 0x0F) == 15;
      }
      EXPECT_EQ(highlighted, static_cast<int>(page.highlights.size()));
    }
    // Each page is drawn on a fresh box: nothing of page 2 is left on page 3.
    EXPECT_EQ(info.waits[3].text(14, 13, 56), std::string(56, ' '));
    EXPECT_TRUE(frameInsideCleared(info.h.console.screen(), 5, colours > 2 ? 0x10 : 0x00));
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

// The bytes of a printed text in the given style, from a run without
// failures.
std::string printedJob(char style) {
  Info info;
  writeStyle(style);
  info.h.backend.type("p ");
  info.run();
  return info.h.device.bytes;
}

// The lines of a job's text after its first bytes: each must end with CR
// LF, and the form feed must follow the last line with no line end after it.
std::vector<std::string> textLines(const std::string& job, size_t start) {
  std::vector<std::string> lines;
  size_t at = start;
  for (;;) {
    const size_t end = job.find("\r\n", at);
    if (end == std::string::npos) break;
    lines.push_back(job.substr(at, end - at));
    at = end + 2;
  }
  EXPECT_EQ(job.substr(at), "\f") << "the form feed ends the job, without a line end";
  return lines;
}

const std::string kTitleLine = std::string(30, ' ') + "WHAT IS A BIORHYTHM? ";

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
    const std::string& job = info.h.device.bytes;
    EXPECT_EQ(job.substr(0, c.start.size()), c.start) << c.style;
    const std::vector<std::string> lines = textLines(job, c.start.size());
    ASSERT_EQ(lines.size(), 57u) << c.style;
    EXPECT_EQ(lines.front(), kTitleLine) << c.style;
    EXPECT_EQ(info.state.singleSheet, c.style == '4');
    EXPECT_EQ(info.h.device.jobsEnded, 1);
    EXPECT_TRUE(frameInsideCleared(info.h.console.screen(), 10, 0x10));
  }
}

TEST(InformationPrint, TheLayoutOfThePrintedText) {
  const std::vector<std::string> text = textLines(printedJob('4'), 2);
  ASSERT_EQ(text.size(), 57u);
  EXPECT_EQ(text[0], kTitleLine);
  EXPECT_EQ(text[1], std::string(30, ' ') + std::string(20, '-') + " ");
  EXPECT_EQ(text[2], "");
  EXPECT_EQ(text[3], "");
  EXPECT_EQ(text[4], "           A biorhythm is a cyclical pattern of biological activity");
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
    EXPECT_EQ(text[h.index], h.heading);
    EXPECT_EQ(text[h.index - 1], "");
    EXPECT_EQ(text[h.index + 1], "");
  }
  size_t longest = 0;
  for (const std::string& line : text) longest = std::max(longest, line.size());
  EXPECT_EQ(longest, 73u);
  // The paragraphs: line counts in order, first lines indented 11, others 8.
  const std::vector<int> paragraphs = {3, 2, 3, 3, 2, 3, 2, 2, 3, 3, 2, 6};
  std::vector<int> found;
  for (size_t i = 4; i < text.size(); ++i) {
    const std::string& line = text[i];
    if (line.empty() || line.find("---") != std::string::npos) continue;
    const bool first = text[i - 1].empty();
    EXPECT_EQ(line.find_first_not_of(' '), first ? 11u : 8u) << line;
    if (first) found.push_back(0);
    ++found.back();
  }
  EXPECT_EQ(found, paragraphs);
  EXPECT_NE(text.back(), "") << "the text ends with its last paragraph's line";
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
  const std::string job = printedJob('6');
  ASSERT_EQ(job.substr(0, 9), "\x1b!\x04\r\n\r\n\r\n");
  Info info;
  writeStyle('6');
  info.h.device.failAfterBytes = 400;
  info.h.backend.type("p  ");
  EXPECT_EQ(info.run(), MenuForm::PartialA);
  const std::string& sent = info.h.device.bytes;
  ASSERT_GT(sent.size(), job.size());
  const std::string partial = sent.substr(0, sent.size() - job.size());
  EXPECT_LE(partial.size(), 400u);
  EXPECT_EQ(job.compare(0, partial.size(), partial), 0);
  EXPECT_EQ(sent.substr(partial.size()), job);
  EXPECT_EQ(info.h.device.jobsAbandoned, 1);
  EXPECT_EQ(info.h.device.jobsEnded, 1);
  EXPECT_EQ(info.h.device.jobTitle, "TRIVELO biorhythm text");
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
  TrvlState state{h.console, h.printer, h.backend};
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
