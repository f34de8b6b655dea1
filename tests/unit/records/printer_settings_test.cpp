// The printer settings step: what TYPESTYL.DAT and PRNTPORT.DAT send ahead
// of a job, and the line width and sheet mode they give, for every code.
#include "records/printer_settings.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "pc/printer.h"
#include "tests/unit/test_support.h"

namespace trv {
namespace {

using test::TempDir;

const std::string kLong(100, 'a');

void writeSetting(const char* file, const std::string& code) {
  test::writeFile(file, code + std::string(127, 'k'));
}

TEST(ApplyPrinterSettings, StylesAndPorts) {
  struct Case {
    const char* style;  // nullptr: no file
    const char* port;
    std::string sent;
    bool singleSheet;
    bool unlimited;
  };
  const Case cases[] = {
      {"4", "1", "\x1b@", true, true},        // Lasers/Single Sheet
      {"5", "1", "\x1b\x45", false, true},    // Near Letter Quality
      {"6", "8", "\x1b!\x04", false, false},  // Compressed, port Default
      {"7", "2", "\x1b!\x14", false, false},  // Compressed Bold, LPT2:
      {"7", "3", "\x1b!\x14", false, false},  // LPT3:
      {"9", "1", "", false, false},           // Default/Most Printers: the port is skipped
      {"9", nullptr, "", false, false},
      {"x", "x", "\x1b@", false, true},          // codes no menu item makes
      {"1", "4", "\x1b@", false, true},          // a code of the other group
      {" ", " ", "\x1b@", false, true},          // unset records
      {"", "", "\x1b@", false, true},            // empty files
      {nullptr, nullptr, "\x1b@", false, true},  // no files
  };
  for (const Case& c : cases) {
    TempDir dir;
    if (c.style) writeSetting("TYPESTYL.DAT", c.style);
    if (c.port) writeSetting("PRNTPORT.DAT", c.port);
    if (c.style && !*c.style) test::writeFile("TYPESTYL.DAT", "");
    if (c.port && !*c.port) test::writeFile("PRNTPORT.DAT", "");
    test::RecordingPrinter device;
    PrinterStream printer(device);
    const bool singleSheet = applyPrinterSettings(printer, readPrinterSettings());
    printer.line(kLong);
    const std::string line =
        c.unlimited ? kLong + "\r\n" : kLong.substr(0, 80) + "\r\n" + kLong.substr(80) + "\r\n";
    const std::string label = std::string("style ") + (c.style ? c.style : "none") + " port " +
                              (c.port ? c.port : "none");
    EXPECT_EQ(device.bytes, c.sent + line) << label;
    EXPECT_EQ(singleSheet, c.singleSheet) << label;
  }
}

TEST(ApplyPrinterSettings, OnlyReadsTheFilesAndCreatesMissingOnes) {
  TempDir dir;
  writeSetting("TYPESTYL.DAT", "5");
  test::RecordingPrinter device;
  PrinterStream printer(device);
  applyPrinterSettings(printer, readPrinterSettings());
  EXPECT_EQ(test::readFile("TYPESTYL.DAT"), "5" + std::string(127, 'k'));
  EXPECT_TRUE(std::filesystem::exists("PRNTPORT.DAT"));
  EXPECT_EQ(test::readFile("PRNTPORT.DAT"), "");
}

TEST(ApplyPrinterSettings, AnEarlierDeclarationOutlastsLaterJobs) {
  TempDir dir;
  test::RecordingPrinter device;
  PrinterStream printer(device);
  writeSetting("TYPESTYL.DAT", "5");
  writeSetting("PRNTPORT.DAT", "1");
  applyPrinterSettings(printer, readPrinterSettings());
  writeSetting("TYPESTYL.DAT", "9");
  writeSetting("PRNTPORT.DAT", "8");
  applyPrinterSettings(printer, readPrinterSettings());
  EXPECT_EQ(printer.width(), 255);
}

}  // namespace
}  // namespace trv
