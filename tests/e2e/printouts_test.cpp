// Printing in the real programs: trvl starts without the printing
// libraries and loads them with its first job, libcups only where a print
// server could answer, and trvl chart -f pdf never; a job saved as a PDF file
// (there is no print queue) is named on row 25 when the menu is back,
// until the next key, and the run ends by listing its files.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>

#include "tests/cups_server.h"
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

// The libraries that a process mapped, as the dynamic loader tells of each
// it loads (LD_DEBUG=libs into files named after the output).
std::string loadedLibraries(const std::filesystem::path& output) {
  std::string told;
  for (const auto& entry : std::filesystem::directory_iterator(output.parent_path())) {
    if (entry.path().filename().string().rfind(output.filename().string(), 0) != 0) continue;
    std::ifstream in(entry.path());
    told.append(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  return told;
}

// With no print server, a job is saved in files by the print module alone:
// libcups and the queue module come only where a server could answer.
TEST(Printouts, ThePrintingLibrariesComeWithTheFirstJobAndTheQueuesOnlyWithAServer) {
  struct Case {
    const char* name;
    bool server;
  };
  for (const Case c : {Case{"no print server", false}, Case{"a print server", true}}) {
    SCOPED_TRACE(c.name);
    Session::Options options = menuStart();
    std::optional<test::CupsServer> server;
    const std::filesystem::path serverRoot =
        std::filesystem::temp_directory_path() / ("trvl-maps-" + std::to_string(getpid()));
    if (c.server) {
      server.emplace(serverRoot);
      setenv("CUPS_SERVER", server->socket().c_str(), 1);
      const std::string why = server->start();
      if (!why.empty()) GTEST_SKIP() << "no private CUPS server: " << why;
      options.environment["CUPS_SERVER"] = server->socket().string();
    }
    Session s(options);
    ASSERT_TRUE(s.waitUntil([&] { return menuComplete(s); })) << s.dump();
    const std::string atStart = mappedFiles(s.pid());
    ASSERT_NE(atStart.find("libc.so"), std::string::npos) << "the maps are readable";
    EXPECT_EQ(atStart.find("libcups"), std::string::npos);
    EXPECT_EQ(atStart.find("libdeflate"), std::string::npos);
    ASSERT_TRUE(printTheText(s)) << s.dump();
    const std::string afterJob = mappedFiles(s.pid());
    EXPECT_NE(afterJob.find("trivelo-print.so"), std::string::npos);
    EXPECT_NE(afterJob.find("libdeflate"), std::string::npos);
    EXPECT_EQ(afterJob.find("trivelo-queue.so") != std::string::npos, c.server);
    EXPECT_EQ(afterJob.find("libcups") != std::string::npos, c.server);
    server.reset();
    unsetenv("CUPS_SERVER");
    std::filesystem::remove_all(serverRoot);
  }
}

// trvl chart -f pdf draws the chart with the print module alone.
TEST(Printouts, APdfOfTheCommandLineMapsNoQueueLibrary) {
  Session::Options options;
  const std::filesystem::path directory =
      std::filesystem::temp_directory_path() / ("trvl-pdf-" + std::to_string(getpid()));
  std::filesystem::create_directories(directory);
  options.directory = directory;
  options.arguments = {"chart", "Ann Lee", "1970-01-01", "--days", "100",
                       "-f",    "pdf",     "-o",         "a.pdf"};
  options.environment["LD_DEBUG"] = "libs";
  options.environment["LD_DEBUG_OUTPUT"] = (directory / "loader").string();
  const DetachedRun run = runDetached(options);
  ASSERT_EQ(run.status, 0) << run.err;
  const std::string loaded = loadedLibraries(directory / "loader");
  EXPECT_NE(loaded.find("trivelo-print.so"), std::string::npos) << loaded.substr(0, 400);
  EXPECT_EQ(loaded.find("libcups"), std::string::npos);
  EXPECT_EQ(loaded.find("trivelo-queue.so"), std::string::npos);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(
                            std::ifstream(directory / "a.pdf", std::ios::binary).rdbuf()),
                        {})
                .substr(0, 5),
            "%PDF-");
  std::filesystem::remove_all(directory);
}

// A full standard output stops the PDF as it stops the text: the output's
// failure comes back through the print module as it is, one line and
// status 1.
TEST(Printouts, AnOutputThatFailsStopsThePdfAsItStopsTheText) {
  const std::string trvl = programPath("trvl").string();
  for (const char* format : {"text", "pdf"}) {
    SCOPED_TRACE(format);
    Session::Options options;
    options.executable = "/bin/sh";
    options.arguments = {"-c", "'" + trvl + "' chart 'Ann Lee' 1970-01-01 --days 3000 -f " +
                                   format + " > /dev/full"};
    const DetachedRun run = runDetached(options);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err.rfind("trvl: ", 0), 0u) << run.err;
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
    EXPECT_NE(run.err.find("No space left on device"), std::string::npos) << run.err;
  }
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
