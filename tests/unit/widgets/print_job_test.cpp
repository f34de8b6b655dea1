// Print jobs: the readiness panel in both layouts, the recovery after a
// failure (a settings file that is no file named as such), and the short
// printer prompt.
#include "widgets/print_job.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <deque>
#include <filesystem>
#include <string>
#include <vector>

#include "pc/keys.h"
#include "records/printer_codes.h"
#include "records/printer_settings.h"
#include "records/record_file.h"
#include "tests/unit/test_support.h"

namespace trv {
namespace {

using test::HeadlessConsole;
using test::TempDir;

// Runs a print job with the keys typed; the screens seen at each wait are kept.
struct Job {
  // The hook holds a pointer to this object, so a Job has to stay where it was built and not be
  // copied or moved.
  explicit Job(int colours = 16) : h(colours) {
    h.backend.onWait([this](const Screen& s) { waits.push_back(s); });
  }
  bool run(PanelLayout layout, const std::function<void()>& body) {
    // True means the job was printed, false that Escape ended it at the panel or after a failure.
    return runPrintJob(h.console, h.printer, layout, body);
  }
  // How many waits showed the failure banner.
  int messagesSeen() const {
    // The comparison adds 1 or 0. Waits are counted, so a banner still on screen at a second wait
    // would count twice.
    int n = 0;
    for (const Screen& s : waits) n += s.text(20, 20, 42) == kBanner;
    return n;
  }
  static constexpr const char* kBanner = " PRINTER IS NOT RESPONDING - PLEASE CHECK ";
  TempDir dir;
  HeadlessConsole h;
  std::vector<Screen> waits;
};

// Sends 11 bytes in three writes: "one" and "two" with CR LF make 5 each, and the form feed 1. The
// failure points below are chosen against these sizes.
void sendLines(PrinterStream& printer) {
  printer.line("one");
  printer.line("two");
  printer.raw("\f");
}

// The screen is filled with '#' first, so the edges of the cleared area show exactly where the '#'
// stops and starts again.
TEST(ReadinessPanel, BothLayoutsInColourAndMonochrome) {
  struct Case {
    PanelLayout layout;
    int colours;
    const char* heading;
    uint8_t text;
  };
  const Case cases[] = {
      {PanelLayout::Text, 16, "   Please make sure the printer is:    ", 0x1B},
      {PanelLayout::Text, 2, "   Please make sure the printer is:    ", 0x70},
      {PanelLayout::Chart, 16, "   Please make sure the printer is:     ", 0x1B},
      {PanelLayout::Chart, 2, "   Please make sure the printer is:     ", 0x07},
  };
  for (const Case& c : cases) {
    Job job(c.colours);
    Console& con = job.h.console;
    // Foreground and background are both 4, so a cell that was cleared can be told by its
    // attribute: the foreground 4 remains and the background becomes 1 in colour or 0 in
    // monochrome.
    con.setColour(4, 4);
    for (int row = 1; row <= 25; ++row) con.printAt(row, 1, std::string(80, '#'));
    // Escape at the panel must return before the body is called; the body fails the test if it
    // runs.
    job.h.backend.type("\x1b");
    EXPECT_FALSE(job.run(c.layout, [] { FAIL() << "body ran"; }));
    const Screen& s = job.waits.at(0);
    const std::string label =
        std::to_string(static_cast<int>(c.layout)) + "/" + std::to_string(c.colours);
    const uint8_t cleared = c.colours > 2 ? 0x14 : 0x04;
    const std::string heading = c.heading;
    // Columns 20-60 are cleared and the heading begins in column 21. The Text heading has 39
    // characters and the Chart one 40, so the padding evens them out.
    EXPECT_EQ(s.text(12, 19, 43), "# " + heading + std::string(40 - heading.size(), ' ') + "#")
        << label;
    EXPECT_EQ(s.at(12, 21).attr, c.text) << label;
    EXPECT_EQ(s.at(12, 20).attr, cleared) << label;
    EXPECT_EQ(s.text(14, 21, 39), "          * Powered up                 ") << label;
    EXPECT_EQ(s.text(15, 21, 39), "          * Loaded with paper          ") << label;
    EXPECT_EQ(s.text(16, 21, 39), "          * On line                    ") << label;
    EXPECT_EQ(s.at(16, 21).attr, c.text) << label;
    // The prompt is 42 wide and reaches column 61, one past the cleared area.
    EXPECT_EQ(s.text(18, 20, 42), " Press ANY KEY to Print or <ESC> to abort ") << label;
    EXPECT_EQ(s.at(18, 20).attr, c.colours > 2 ? 0x0E : 0x07) << label;
    // Text clears rows 13 and 20 as well. Chart leaves both as they were, but clears columns 30-51
    // of row 21.
    if (c.layout == PanelLayout::Text) {
      for (int row : {13, 17, 19, 20}) {
        EXPECT_EQ(s.text(row, 19, 43), "#" + std::string(41, ' ') + "#") << label << row;
        EXPECT_EQ(s.at(row, 20).attr, cleared) << label << row;
      }
    } else {
      EXPECT_EQ(s.text(13, 20, 41), std::string(41, '#')) << label;
      EXPECT_EQ(s.text(17, 19, 43), "#" + std::string(41, ' ') + "#") << label;
      EXPECT_EQ(s.text(19, 19, 43), "#" + std::string(41, ' ') + "#") << label;
      EXPECT_EQ(s.text(20, 20, 41), std::string(41, '#')) << label;
      EXPECT_EQ(s.text(21, 29, 24), "#" + std::string(22, ' ') + "#") << label;
      EXPECT_EQ(s.at(21, 30).attr, cleared) << label;
    }
    EXPECT_EQ(job.h.device.bytes, "") << label;
    // Escape before printing neither ends nor abandons a job, because the device was never used.
    EXPECT_EQ(job.h.device.jobsEnded + job.h.device.jobsAbandoned, 0) << label;
  }
}

TEST(ReadinessPanel, AnyOtherKeyPrintsAndClearsTheMessageRow) {
  // A function key arrives as an extended code and not as a character; both kinds have to start
  // the job.
  for (bool extended : {false, true}) {
    Job job;
    job.h.console.setColour(4, 4);
    job.h.console.printAt(20, 1, std::string(80, '#'));
    if (extended) {
      job.h.backend.typeExtended(keys::kScanF1);
    } else {
      job.h.backend.type(" ");
    }
    int runs = 0;
    EXPECT_TRUE(job.run(PanelLayout::Chart, [&] {
      ++runs;
      sendLines(job.h.printer);
    }));
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(job.h.device.bytes, "one\r\ntwo\r\n\f");
    EXPECT_EQ(job.h.device.jobsEnded, 1);
    // The message place, columns 20-61 of row 20, is blanked before printing even though no
    // message was shown; the '#' on either side stays.
    EXPECT_EQ(job.h.row(20, 19, 44), "#" + std::string(42, ' ') + "#");
    // The mask keeps the three background bits, so the foreground may be anything.
    EXPECT_EQ(job.h.attr(20, 20) & 0x70, 0x10);
  }
}

TEST(Recovery, AFailureShowsTheBannerAndAKeySendsTheJobAgainInFull) {
  for (int colours : {16, 2}) {
    Job job(colours);
    // The first line brings the count to 5 and passes; the second would make it 10, over 6, and is
    // refused whole.
    job.h.device.failAfterBytes = 6;
    // p starts the job at the panel and q answers the banner.
    job.h.backend.type("pq");
    int runs = 0;
    EXPECT_TRUE(job.run(PanelLayout::Text, [&] {
      ++runs;
      sendLines(job.h.printer);
    }));
    EXPECT_EQ(runs, 2);
    // The first "one" was already on paper and cannot be taken back; the second run starts from
    // the top, so it appears twice.
    EXPECT_EQ(job.h.device.bytes, "one\r\none\r\ntwo\r\n\f");
    EXPECT_EQ(job.h.device.jobsAbandoned, 1);
    EXPECT_EQ(job.h.device.jobsEnded, 1);
    EXPECT_EQ(job.messagesSeen(), 1);
    const Screen& banner = job.waits.back();
    // 0x80 is the blink bit: 0x8E blinks in yellow, 0x87 in normal grey. Column 61 is the banner's
    // last cell.
    EXPECT_EQ(banner.at(20, 20).attr, colours > 2 ? 0x8E : 0x87);
    EXPECT_EQ(banner.at(20, 61).attr, colours > 2 ? 0x8E : 0x87);
    EXPECT_EQ(job.h.row(20, 20, 42), std::string(42, ' '));
    // The banner is covered in the panel's colours, not in its blinking ones.
    EXPECT_EQ(job.h.attr(20, 20), colours > 2 ? 0x1E : 0x07);
  }
}

// Fails once at each of the byte counts given, in turn.
struct FlakyPrinter : test::RecordingPrinter {
  std::deque<long> failures;
  // The next failure is armed at a write, once none is pending. This relies on RecordingPrinter
  // setting failAfterBytes negative again after it has failed.
  void write(std::string_view data) override {
    if (failAfterBytes < 0 && !failures.empty()) {
      failAfterBytes = failures.front();
      failures.pop_front();
    }
    RecordingPrinter::write(data);
  }
};

TEST(Recovery, TwoFailuresThenEscapeGiveTwoMessagesAndNoFormFeed) {
  Job job;
  FlakyPrinter device;
  // The counts run over all bytes the device has taken, not over one run. Run 1 stops at 5 of 6;
  // run 2 goes on from 5 to 10, and its second line would make 15, over 12.
  device.failures = {6, 12};
  PrinterStream printer(device);
  // The blank starts the job, x answers the first banner and Escape the second.
  job.h.backend.type(" x\x1b");
  int runs = 0;
  EXPECT_FALSE(runPrintJob(job.h.console, printer, PanelLayout::Text, [&] {
    ++runs;
    sendLines(printer);
  }));
  EXPECT_EQ(runs, 2);
  EXPECT_EQ(device.bytes, "one\r\none\r\n");
  EXPECT_EQ(device.failures.size(), 0u);
  EXPECT_EQ(device.jobsAbandoned, 2);
  EXPECT_EQ(device.jobsEnded, 0);
  EXPECT_EQ(job.messagesSeen(), 2);
  EXPECT_TRUE(job.h.backend.scriptEmpty());
}

TEST(Recovery, AnyFailureOfTheBodyIsCaught) {
  // Neither error comes from the printer, yet both give the same banner: runPrintJob catches
  // whatever standard exception the body throws.
  const std::function<void()> failures[] = {
      [] {
        throw RecordFileError("TYPESTYL.DAT", RecordFault::Unusable, "TYPESTYL.DAT: cannot open");
      },
      [] { throw std::runtime_error("disk full"); },
  };
  for (const auto& fail : failures) {
    Job job;
    job.h.backend.type(" \x1b");
    EXPECT_FALSE(job.run(PanelLayout::Text, [&] {
      // No line end follows, so this text is still waiting in the stream when the body fails. Had
      // it survived the abandoned job, it would come out in front of "next".
      job.h.printer.print("held back");
      fail();
    }));
    EXPECT_EQ(job.messagesSeen(), 1);
    EXPECT_EQ(job.h.device.jobsAbandoned, 1);
    job.h.printer.line("next");
    EXPECT_EQ(job.h.device.bytes, "next\r\n");
  }
}

// A settings file that is no ordinary file, or a link that is not followed,
// is named in the failure's place (the printer is not to blame), in its
// colours, and the job can be started again once it is mended.
TEST(Recovery, ASettingsFileThatIsNoFileIsNamed) {
  struct Case {
    const char* file;
    std::function<void()> make;
    const char* message;
  };
  // A FIFO with no writer would block a plain open for reading, so the kind of file has to be
  // looked at first. A link to a directory is reported as no ordinary file, a link to nothing as a
  // link not followed.
  const Case cases[] = {
      {"TYPESTYL.DAT", [] { std::filesystem::create_directory("TYPESTYL.DAT"); },
       " TYPESTYL.DAT IS NOT AN ORDINARY FILE!    "},
      {"PRNTPORT.DAT", [] { ASSERT_EQ(::mkfifo("PRNTPORT.DAT", 0600), 0); },
       " PRNTPORT.DAT IS NOT AN ORDINARY FILE!    "},
      {"PRNTPORT.DAT",
       [] {
         std::filesystem::create_directory("elsewhere");
         std::filesystem::create_symlink("elsewhere", "PRNTPORT.DAT");
       },
       " PRNTPORT.DAT IS NOT AN ORDINARY FILE!    "},
      {"TYPESTYL.DAT", [] { std::filesystem::create_symlink("missing", "TYPESTYL.DAT"); },
       " TYPESTYL.DAT IS A LINK NOT FOLLOWED!     "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    Job job;
    c.make();
    std::string shown;
    uint8_t attr = 0;
    job.h.backend.type("  ");
    int runs = 0;
    bool mended = false;
    // The failure is read at its wait, and the file mended before the key.
    job.h.backend.onWait([&](const Screen& screen) {
      // At the panel's wait row 20 is still blank, so it is passed over; the first text there is
      // the failure message.
      if (mended || screen.text(20, 20, 42) == std::string(42, ' ')) return;
      shown = screen.text(20, 20, 42);
      attr = screen.at(20, 21).attr;
      // remove_all takes away a link itself and not its target. The second run then finds no
      // settings file at all, which is no failure.
      std::filesystem::remove_all(c.file);
      mended = true;
    });
    EXPECT_TRUE(job.run(PanelLayout::Chart, [&] {
      ++runs;
      applyPrinterSettings(job.h.printer, readPrinterSettings());
    }));
    EXPECT_EQ(shown, c.message);
    EXPECT_EQ(attr, 0x8E);
    EXPECT_EQ(runs, 2);
  }
}

TEST(Recovery, TheF10EscapeAbandonsTheJobAndGoesOn) {
  Job job;
  job.h.console.armF10();
  // The hook runs on printer operations, so a waiting F10 is noticed between lines without the
  // body asking for it.
  job.h.printer.setOperationHook([&] { job.h.console.checkEscape(); });
  job.h.backend.type(" ");
  EXPECT_THROW(job.run(PanelLayout::Chart,
                       [&] {
                         job.h.printer.line("one");
                         // The key is queued after the first line, so the second throws before any
                         // of its bytes are sent. F10Escape abandons the job but passes through to
                         // the caller, without a banner.
                         job.h.backend.typeAheadExtended(keys::kScanF10);
                         job.h.printer.line("two");
                       }),
               F10Escape);
  EXPECT_EQ(job.h.device.bytes, "one\r\n");
  EXPECT_EQ(job.h.device.jobsAbandoned, 1);
  EXPECT_EQ(job.messagesSeen(), 0);
}

TEST(ShortPrinterPrompt, ShowsTwoLinesInTheColourSetAndTakesAnyKey) {
  // Escape has no special meaning here; it continues like any other key.
  for (const char* key : {"\x1b", "y"}) {
    Job job;
    job.h.console.setColour(14, 0);
    job.h.backend.type(key);
    shortPrinterPrompt(job.h.console);
    const Screen& s = job.waits.at(0);
    EXPECT_EQ(s.text(13, 27, 26), "Make sure printer is ready");
    EXPECT_EQ(s.text(15, 27, 27), "and PRESS ANY KEY to Print!");
    // Column 53 is the last cell of the 27 characters that begin in column 27.
    EXPECT_EQ(s.at(15, 53).attr, 0x0E);
    EXPECT_TRUE(job.h.backend.scriptEmpty());
    EXPECT_EQ(job.h.device.bytes, "");
  }
}

}  // namespace
}  // namespace trv
