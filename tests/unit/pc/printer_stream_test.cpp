// The printer stream: line ends, counted and raw text, tabulation, the
// 80-column break and the width declarations, the operation hook, and how a
// job ends or is abandoned.
#include <gtest/gtest.h>

#include <string>

#include "pc/printer.h"
#include "tests/unit/test_support.h"

namespace trv {
namespace {

using test::RecordingPrinter;

// Sends text through a PrinterStream into a RecordingPrinter and compares the bytes that arrive.
// Text without a line end is held back in the stream until a line end, raw bytes or endJob sends
// it, and column() counts that text from 1. abandonJob drops what is held, while a declared width
// outlives the job. The device is declared first because the stream is built on it.
struct Stream {
  RecordingPrinter device;
  PrinterStream printer{device};
};

TEST(PrinterStream, LinesEndWithCrLfAndRawBytesAreNotColumns) {
  Stream s;
  s.printer.print("AB");
  s.printer.line("CD");
  s.printer.line();
  // Raw bytes go out without moving the column, so the two bytes here leave it at 1 and the x
  // after them is the first character counted.
  s.printer.raw("\x1b@");
  EXPECT_EQ(s.printer.column(), 1);
  s.printer.print("x");
  EXPECT_EQ(s.printer.column(), 2);
  s.printer.raw("\f");
  EXPECT_EQ(s.device.bytes, "ABCD\r\n\r\n\x1b@x\f");
}

TEST(PrinterStream, Tabulation) {
  struct Case {
    std::string before;
    int column;
    std::string sent;
  };
  const Case cases[] = {
      {"ab", 6, "ab   X\r\n"},               // blanks up to column 6
      {"abcde", 6, "abcdeX\r\n"},            // already there
      {"abcdefg", 3, "abcdefg\r\n  X\r\n"},  // past it: next line, same column
      {"", 0, "X\r\n"},                      // below 1 counts as 1
      {"", 83, "  X\r\n"},                   // beyond the 80 columns: column 3
  };
  for (const Case& c : cases) {
    Stream s;
    s.printer.print(c.before);
    // The text before has no line end, so the tab starts just after it: ab leaves column 3, and
    // three blanks bring the X to column 6.
    s.printer.tab(c.column);
    s.printer.line("X");
    EXPECT_EQ(s.device.bytes, c.sent) << c.before << " tab " << c.column;
  }
}

TEST(PrinterStream, EightyColumnsUntilLpt1IsDeclaredUnlimited) {
  const std::string eighty(80, 'a');
  struct Case {
    const char* port;
    int width;
    std::string text;
    std::string sent;
  };
  // The break comes before the 81st character, not after the 80th, so exactly eighty characters
  // followed by a line end give one CR LF and no empty line.
  const Case cases[] = {
      {nullptr, 0, eighty, eighty + "\r\n"},
      {nullptr, 0, eighty + "bc", eighty + "\r\nbc\r\n"},
      {nullptr, 0, eighty + eighty + "c", eighty + "\r\n" + eighty + "\r\nc\r\n"},
      {"LPT2:", 255, eighty + "bc", eighty + "\r\nbc\r\n"},
      {"LPT3:", 255, eighty + "bc", eighty + "\r\nbc\r\n"},
      {"LPT1:", 255, eighty + eighty + "c", eighty + eighty + "c\r\n"},
      {"LPT1:", 0, eighty + "bc", eighty + "\r\nbc\r\n"},  // not a width
  };
  for (const Case& c : cases) {
    Stream s;
    if (c.port) s.printer.declareWidth(c.port, c.width);
    s.printer.line(c.text);
    EXPECT_EQ(s.device.bytes, c.sent) << (c.port ? c.port : "none") << " " << c.text.size();
  }
}

TEST(PrinterStream, TheBreakCountsTextAcrossPrintsAndTabs) {
  Stream s;
  s.printer.raw("\x1b!\x04");
  s.printer.print(std::string(70, 'a'));
  s.printer.tab(79);
  // 70 characters and 8 blanks reach column 79. The b and c fill 79 and 80, and the d starts a new
  // line. The three raw bytes at the start take no part in the count.
  s.printer.print("bcd");
  s.printer.raw("\f");
  EXPECT_EQ(s.device.bytes, "\x1b!\x04" + std::string(70, 'a') + std::string(8, ' ') + "bc\r\nd\f");
}

TEST(PrinterStream, AWidthDeclaredOnceStaysForTheRun) {
  Stream s;
  s.printer.declareWidth("LPT1:", 255);
  s.printer.line(std::string(90, 'a'));
  // The 90 characters were sent with their line end, so abandoning here takes nothing back; it
  // only checks that the width stays.
  s.printer.abandonJob();
  s.printer.line(std::string(90, 'b'));
  s.printer.endJob();
  s.printer.line(std::string(90, 'c'));
  EXPECT_EQ(s.printer.width(), 255);
  EXPECT_EQ(s.device.bytes, std::string(90, 'a') + "\r\n" + std::string(90, 'b') + "\r\n" +
                                std::string(90, 'c') + "\r\n");
}

TEST(PrinterStream, TheHookRunsBeforeEachOperationAndCanStopIt) {
  Stream s;
  int calls = 0;
  s.printer.setOperationHook([&] {
    // Each operation calls the hook once, so line counts as one call although it prints and ends
    // the line. The fourth call throws before raw sends anything, and the four blanks of the tab
    // are still held back.
    if (++calls == 4) throw std::runtime_error("escape");
  });
  s.printer.print("a");
  s.printer.line("b");
  s.printer.tab(5);
  EXPECT_THROW(s.printer.raw("\f"), std::runtime_error);
  EXPECT_EQ(calls, 4);
  EXPECT_EQ(s.device.bytes, "ab\r\n");
}

TEST(PrinterStream, EndingAJobSendsWhatIsHeldBack) {
  Stream s;
  s.printer.print("tail");
  EXPECT_EQ(s.device.bytes, "");
  s.printer.endJob();
  EXPECT_EQ(s.device.bytes, "tail");
  EXPECT_EQ(s.device.jobsEnded, 1);
}

TEST(PrinterStream, AnAbandonedJobLeavesNothingForTheNextOne) {
  Stream s;
  s.printer.print("half a li");
  s.printer.abandonJob();
  EXPECT_EQ(s.device.jobsAbandoned, 1);
  EXPECT_EQ(s.printer.column(), 1);
  // Two blanks prove that the column started again from 1; the ten characters dropped would
  // otherwise have put the tab past its column.
  s.printer.tab(3);
  s.printer.line("x");
  EXPECT_EQ(s.device.bytes, "  x\r\n");
}

TEST(PrinterStream, AFailedWriteIsNotSentAgainLater) {
  Stream s;
  // The first line is 4 bytes with its CR LF and passes; the second would exceed 5 and fails. The
  // stream must forget it, or cd would come out ahead of ef.
  s.device.failAfterBytes = 5;
  s.printer.line("ab");
  EXPECT_THROW(s.printer.line("cd"), PrinterFailure);
  s.printer.line("ef");
  EXPECT_EQ(s.device.bytes, "ab\r\nef\r\n");
}

}  // namespace
}  // namespace trv
