// Printing in the real programs: trvl starts without the printing
// libraries and loads them with its first job; a job saved as a PDF file
// (there is no print queue) is named on row 25 when the menu is back,
// until the next key, and the run ends by listing its files.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "tests/e2e/harness.h"

namespace trv::e2e {
namespace {

// The process's memory map as /proc gives it: a line for each mapping,
// with the path of the file mapped there.
std::string mappedFiles(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/maps");
  std::string maps((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  return maps;
}

// W, P and a key at the panel: the explanatory text printed; true once the
// menu is back.
bool printTheText(Session& s) {
  s.send("w");
  if (!s.waitForText(14, 24, "Display to (S)creen or (P)rinter?")) return false;
  s.send("p");
  if (!s.waitForText(18, 20, " Press ANY KEY to Print or <ESC> to abort ")) return false;
  s.send(" ");
  return s.waitUntil([&] { return menuComplete(s); });
}

TEST(Printouts, ThePrintingLibrariesComeWithTheFirstJob) {
  Session s(menuStart());
  ASSERT_TRUE(s.waitUntil([&] { return menuComplete(s); })) << s.dump();
  const std::string atStart = mappedFiles(s.pid());
  ASSERT_NE(atStart.find("libc.so"), std::string::npos) << "the maps are readable";
  EXPECT_EQ(atStart.find("libcups"), std::string::npos);
  EXPECT_EQ(atStart.find("libdeflate"), std::string::npos);
  ASSERT_TRUE(printTheText(s)) << s.dump();
  const std::string afterJob = mappedFiles(s.pid());
  EXPECT_NE(afterJob.find("trivelo-print.so"), std::string::npos);
  EXPECT_NE(afterJob.find("libcups"), std::string::npos);
  EXPECT_NE(afterJob.find("libdeflate"), std::string::npos);
}

// The print module reports a failure inside it as a status and a reason,
// which the program takes as the printer's failure and recovers from.
TEST(Printouts, AFailureInsideThePrintModuleIsAPrinterFailure) {
  Session s(menuStart());
  std::filesystem::create_directory(s.directory() / "LPT1.PRN");
  ASSERT_TRUE(s.waitUntil([&] { return menuComplete(s); })) << s.dump();
  s.send("w");
  ASSERT_TRUE(s.waitForText(14, 24, "Display to (S)creen or (P)rinter?")) << s.dump();
  s.send("p");
  ASSERT_TRUE(s.waitForText(18, 20, " Press ANY KEY to Print or <ESC> to abort ")) << s.dump();
  s.send(" ");
  ASSERT_TRUE(s.waitForText(20, 20, " PRINTER IS NOT RESPONDING - PLEASE CHECK ")) << s.dump();
  s.send("\x1b");
  ASSERT_TRUE(s.waitUntil([&] { return menuComplete(s); })) << s.dump();
  for (const auto& entry : std::filesystem::directory_iterator(s.directory()))
    EXPECT_NE(entry.path().extension(), ".PDF") << entry.path();
}

TEST(Printouts, ASavedFileIsNamedUntilTheNextKeyAndListedAtTheEnd) {
  Session s(menuStart());
  ASSERT_TRUE(s.waitUntil([&] { return menuComplete(s); })) << s.dump();
  ASSERT_EQ(s.text(25), std::string(80, ' '));
  ASSERT_TRUE(printTheText(s)) << s.dump();
  std::string pdf;
  for (const auto& entry : std::filesystem::directory_iterator(s.directory())) {
    if (entry.path().extension() == ".PDF") pdf = entry.path().filename().string();
  }
  ASSERT_FALSE(pdf.empty());
  const std::string note = "Printout saved as " + pdf;
  ASSERT_TRUE(s.waitForText(25, 1, note)) << s.dump();
  EXPECT_EQ(s.foreground(25, 1), 7);
  EXPECT_EQ(s.background(25, 1), 0);

  s.send("q");
  ASSERT_TRUE(s.waitUntil([&] { return s.text(25) == std::string(80, ' '); })) << s.dump();
  EXPECT_TRUE(menuComplete(s));

  s.send("e");
  ASSERT_TRUE(s.waitForExit().has_value());
  const std::string& out = s.output();
  const size_t list =
      out.rfind("Printouts saved as PDF files in this run (there is no print queue):\r\n");
  ASSERT_NE(list, std::string::npos) << out.substr(out.size() - std::min<size_t>(out.size(), 300));
  EXPECT_NE(out.find("  " + pdf, list), std::string::npos);
}

}  // namespace
}  // namespace trv::e2e
