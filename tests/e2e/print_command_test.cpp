// trvl chart, forecast and compat --print as whole processes: each job
// reaches the print queue of a private print server, the default one or
// the one --printer names, under the title the interactive program gives
// it and with the bytes of the printed job; a queue that cannot take it is
// the printer not responding, status 1 and nothing left behind; without a
// print server the job is saved as the interactive program saves it.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "tests/cups_server.h"
#include "tests/e2e/harness.h"
#include "tests/job_text.h"

namespace trv::e2e {
namespace {

namespace fs = std::filesystem;
using test::jobAsText;

const std::vector<std::string> kAnn = {"Ann Lee", "1970-01-01"};
const std::vector<std::string> kBob = {"Bob Day", "07-04-1968"};

std::vector<std::string> joined(std::vector<std::string> a, const std::vector<std::string>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

class PrintCommand : public ::testing::Test {
 protected:
  void SetUp() override {
    directory_ = fs::temp_directory_path() / ("trvl-print-" + std::to_string(getpid()));
    fs::remove_all(directory_);
    fs::create_directories(directory_ / "run");
    server_.emplace(directory_ / "cups");
    setenv("CUPS_SERVER", server_->socket().c_str(), 1);
    unsetenv("LPDEST");
    unsetenv("PRINTER");
    const std::string why = server_->start();
    if (!why.empty()) GTEST_SKIP() << "no private CUPS server: " << why;
    ASSERT_TRUE(server_->addQueues());
    ASSERT_TRUE(server_->run("lpadmin -d pdfq"));
  }
  void TearDown() override {
    server_.reset();
    unsetenv("CUPS_SERVER");
    fs::remove_all(directory_);
  }

  fs::path run() const { return directory_ / "run"; }

  // trvl with the arguments in the run directory, printing to the server.
  DetachedRun trvl(const std::vector<std::string>& arguments) {
    Session::Options options;
    options.arguments = arguments;
    options.directory = run();
    options.environment["CUPS_SERVER"] = server_->socket().string();
    return runDetached(options);
  }

  fs::path directory_;
  std::optional<test::CupsServer> server_;
};

TEST_F(PrintCommand, EachJobReachesTheQueueUnderItsTitle) {
  struct Case {
    std::vector<std::string> command;  // without --print
    std::string title;
  };
  const Case cases[] = {
      {joined(joined({"chart"}, kAnn), {"--from", "1995-06-09", "--days", "40", "--cover"}),
       "TRIVELO chart for ANN LEE"},
      {joined(joined({"forecast"}, kAnn), {"--date", "1995-06-09"}),
       "TRIVELO forecast for ANN LEE"},
      {joined(joined(joined({"compat"}, kAnn), kBob), {"--date", "2026-02-14"}),
       "TRIVELO compatibility"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    const DetachedRun text = trvl(c.command);
    ASSERT_EQ(text.status, 0) << text.err;
    const DetachedRun pdf = trvl(joined(c.command, {"-f", "pdf"}));
    ASSERT_EQ(pdf.status, 0) << pdf.err;

    // The default queue takes the PDF.
    server_->clearReceived();
    const DetachedRun printed = trvl(joined(c.command, {"--print"}));
    EXPECT_EQ(printed.status, 0) << printed.err;
    EXPECT_EQ(printed.out, "");
    EXPECT_EQ(printed.err, "");
    std::string title;
    EXPECT_EQ(server_->waitForJob(&title), pdf.out);
    EXPECT_EQ(title, c.title);

    // A raw queue named by --printer takes the printer's own bytes.
    server_->clearReceived();
    const DetachedRun raw = trvl(joined(c.command, {"--print", "--printer", "rawq"}));
    EXPECT_EQ(raw.status, 0) << raw.err;
    EXPECT_EQ(jobAsText(server_->waitForJob(&title)), text.out);
    EXPECT_EQ(title, c.title);
  }
  EXPECT_TRUE(fs::is_empty(run())) << "no spool, LPT1.PRN or PDF file left";
}

TEST_F(PrintCommand, AQueueThatCannotTakeTheJobIsAPrinterNotResponding) {
  const std::vector<std::string> chart = joined(joined({"chart"}, kAnn), {"--print"});
  ASSERT_TRUE(server_->run("cupsdisable pdfq"));
  const DetachedRun stopped = trvl(chart);
  EXPECT_EQ(stopped.status, 1);
  EXPECT_EQ(stopped.out, "");
  EXPECT_EQ(stopped.err, "trvl: the printer is not responding (print queue pdfq is stopped)\n");

  const DetachedRun unknown = trvl(joined(chart, {"--printer", "nosuchq"}));
  EXPECT_EQ(unknown.status, 1);
  EXPECT_EQ(unknown.err.rfind("trvl: the printer is not responding (print queue nosuchq", 0), 0u)
      << unknown.err;
  EXPECT_TRUE(server_->nothingReceived());
  EXPECT_TRUE(fs::is_empty(run())) << "no spool, LPT1.PRN or PDF file left";
}

// Without a print server (the harness names one that nothing serves) the
// job is saved as the interactive program saves it, and the file is named
// on standard error as at the end of its run.
TEST(PrintCommandWithoutQueue, TheJobIsSavedAsAPdfFileAndInLpt1Prn) {
  const fs::path directory =
      fs::temp_directory_path() / ("trvl-print-saved-" + std::to_string(getpid()));
  fs::remove_all(directory);
  fs::create_directories(directory);
  Session::Options options;
  options.directory = directory;
  options.arguments = joined(joined({"chart"}, kAnn), {"--days", "7"});
  const DetachedRun text = runDetached(options);
  ASSERT_EQ(text.status, 0) << text.err;
  options.arguments.push_back("--print");
  const DetachedRun printed = runDetached(options);
  EXPECT_EQ(printed.status, 0) << printed.err;
  const std::vector<fs::path> pdfs = test::filesIn(directory, ".PDF");
  ASSERT_EQ(pdfs.size(), 1u);
  EXPECT_EQ(printed.err, "Printouts saved as PDF files in this run (there is no print queue):\n  " +
                             pdfs[0].filename().string() + "\n");
  std::ifstream saved(directory / "LPT1.PRN", std::ios::binary);
  EXPECT_EQ(jobAsText(std::string(std::istreambuf_iterator<char>(saved), {})), text.out);
  fs::remove_all(directory);
}

}  // namespace
}  // namespace trv::e2e
