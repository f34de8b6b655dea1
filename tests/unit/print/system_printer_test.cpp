// The system printer: jobs handed to a private CUPS server that the tests
// start and stop themselves (tests/cups_server.h), and the PDF file and
// LPT1.PRN when there is no print queue.
#include "print/system_printer.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdlib>
#include <fstream>
#include <functional>

#include "tests/cups_server.h"
#include "tests/unit/pdf_text.h"
#include "tests/unit/test_support.h"

namespace trv {
namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;

// libcups reads HOME and CUPS_SERVERROOT once, so the tests take their own
// before it starts: the machine's lpoptions, client.conf and print queues
// stay out of them.
struct PrivateSettings {
  PrivateSettings() {
    std::string pattern = fs::temp_directory_path() / "trivelo-cups-home-XXXXXX";
    if (mkdtemp(pattern.data())) home = pattern;
    setenv("HOME", home.c_str(), 1);
    setenv("CUPS_SERVERROOT", home.c_str(), 1);
    setenv("TZ", "UTC", 1);
    tzset();
  }
  ~PrivateSettings() {
    std::error_code ignored;
    fs::remove_all(home, ignored);
  }
  std::string home;
};
const PrivateSettings kSettings;

constexpr std::time_t kJobTime = 1797795012;  // 2026-12-20 19:30:12 UTC

SystemPrinterOptions optionsForTest() {
  SystemPrinterOptions options;
  options.paper = Paper::Letter;
  options.fonts = findFallbackFonts();
  options.clock = [] { return kJobTime; };
  return options;
}

// A chart page as the chart job sends it.
std::string chartPage() {
  test::RecordingPrinter device;
  PrinterStream p(device);
  p.raw("\x1b@");
  for (int i = 0; i < 3; ++i) p.line();
  p.print("PAGE # 1 ");
  p.tab(10);
  p.print("- FOR JOHN DOE");
  p.tab(52);
  p.line("DATE PREPARED: 12-20-2026");
  p.line();
  p.tab(6);
  p.print("DATE");
  p.tab(51);
  p.line("(0)");
  p.line();
  p.print("Sun  Dec 20  2026 ");
  p.tab(40);
  p.print("P");
  p.tab(52);
  p.line("|");
  p.raw("\f");
  return device.bytes;
}

void printJob(PrinterDevice& device, std::string_view bytes) {
  device.write(bytes);
  device.endJob();
}

void clearQueueSettings() {
  unsetenv("LPDEST");
  unsetenv("PRINTER");
}

// ---- Without a print queue ----

class NoQueueTest : public ::testing::Test {
 protected:
  void SetUp() override {
    clearQueueSettings();
    setenv("CUPS_SERVER", (dir.path() / "no-server.sock").c_str(), 1);
  }
  void TearDown() override { clearQueueSettings(); }

  test::TempDir dir;
};

TEST_F(NoQueueTest, EachJobBecomesAPdfFileAndGoesOnInLpt1Prn) {
  SystemPrinter device(optionsForTest());
  const std::string first = chartPage();
  printJob(device, first);
  printJob(device, "SECOND JOB\r\n\f");

  const std::vector<fs::path> pdfs = test::filesIn(dir.path(), ".PDF");
  ASSERT_EQ(pdfs.size(), 2u);
  EXPECT_EQ(pdfs[0].filename(), "LPT1-20261220-193012.PDF");
  EXPECT_EQ(pdfs[1].filename(), "LPT1-20261220-193012_02.PDF");
  const std::vector<test::PdfWord> chart = test::pdfWordsOfFile(pdfs[0]);
  EXPECT_EQ(test::pdfText(chart),
            "PAGE # 1 - FOR JOHN DOE DATE PREPARED: 12-20-2026 DATE (0) Sun Dec 20 2026 P |");
  EXPECT_EQ(test::pdfText(test::pdfWordsOfFile(pdfs[1])), "SECOND JOB");
  EXPECT_EQ(test::readFile(dir.path() / "LPT1.PRN"), first + "SECOND JOB\r\n\f");
  EXPECT_FALSE(fs::exists(dir.path() / "LPT1.JOB"));
}

TEST_F(NoQueueTest, EachSavedFileIsToldAndTheDocumentIsTheWholeJobs) {
  SystemPrinterOptions options = optionsForTest();
  std::vector<std::string> told;
  options.saved = [&told](const std::string& file) { told.push_back(file); };
  SystemPrinter device(options);
  // Box drawing on the second sheet only: the document needs the fallback
  // fonts from its start, as if the job had been drawn whole.
  const std::string job = chartPage() + "\xc9\xcd\xbb\r\n\f";
  printJob(device, job);
  printJob(device, "\x1b@\f");
  printJob(device, "SECOND\r\n\f");
  EXPECT_EQ(told,
            (std::vector<std::string>{"LPT1-20261220-193012.PDF", "LPT1-20261220-193012_02.PDF"}));
  EXPECT_EQ(test::readFile(dir.path() / told[0]),
            renderPdf(printEpson(job, Paper::Letter), Paper::Letter, findFallbackFonts()));
}

TEST_F(NoQueueTest, HeldBackBytesReachTheSpoolWhenFlushed) {
  SystemPrinter device(optionsForTest());
  device.write("FORECAST HEADER\r\n");
  EXPECT_EQ(test::readFile(dir.path() / "LPT1.JOB"), "");
  device.flush();
  EXPECT_EQ(test::readFile(dir.path() / "LPT1.JOB"), "FORECAST HEADER\r\n");
  const std::string big(kSpoolChunk, 'x');
  device.write(big);
  EXPECT_EQ(test::readFile(dir.path() / "LPT1.JOB").size(), kSpoolChunk + 17)
      << "a full chunk goes at once";
  device.abandonJob();
}

TEST_F(NoQueueTest, TheNextProgramGoesOnWithTheSameJob) {
  {
    SystemPrinter trvl(optionsForTest());
    trvl.write("\r\n\r\n\r\n          DAILY FORECAST FOR JOHN DOE\r\n");
  }
  EXPECT_TRUE(test::filesIn(dir.path(), ".PDF").empty());
  SystemPrinter trvlmod2(optionsForTest());
  printJob(trvlmod2, "          TODAY IS A GOOD DAY.\r\n\f");

  const std::vector<fs::path> pdfs = test::filesIn(dir.path(), ".PDF");
  ASSERT_EQ(pdfs.size(), 1u);
  EXPECT_EQ(test::pdfPageCount(pdfs[0]), 1);
  const std::vector<test::PdfWord> words = test::pdfWordsOfFile(pdfs[0]);
  EXPECT_EQ(test::pdfText(words), "DAILY FORECAST FOR JOHN DOE TODAY IS A GOOD DAY.");
  ASSERT_FALSE(words.empty());
  EXPECT_EQ(words.front().line(), 4);
  EXPECT_EQ(words.back().line(), 5);
  EXPECT_EQ(test::readFile(dir.path() / "LPT1.PRN"),
            "\r\n\r\n\r\n          DAILY FORECAST FOR JOHN DOE\r\n"
            "          TODAY IS A GOOD DAY.\r\n\f");
}

// A run that was killed in the middle of a job leaves it in the spool; the
// next run's first job is printed without it.
TEST_F(NoQueueTest, AJobLeftByAnotherRunIsNotPrintedWithTheNext) {
  SystemPrinter device(optionsForTest());
  device.abandonJob();  // no job of this run is in progress
  test::writeFile("LPT1.JOB", "\r\n\r\n\r\n          DAILY FORECAST FOR A KILLED RUN\r\n");
  printJob(device, "THE NEXT JOB\r\n\f");
  const std::vector<fs::path> pdfs = test::filesIn(dir.path(), ".PDF");
  ASSERT_EQ(pdfs.size(), 1u);
  EXPECT_EQ(test::pdfText(test::pdfWordsOfFile(pdfs[0])), "THE NEXT JOB");
  EXPECT_EQ(test::readFile("LPT1.PRN"), "THE NEXT JOB\r\n\f");
}

TEST_F(NoQueueTest, AnAbandonedJobIsNotHandedOn) {
  SystemPrinter device(optionsForTest());
  device.write("HALF A CHART\r\n");
  device.abandonJob();
  EXPECT_FALSE(fs::exists(dir.path() / "LPT1.JOB"));
  EXPECT_TRUE(test::filesIn(dir.path()).empty());

  printJob(device, "THE WHOLE CHART\r\n\f");
  const std::vector<fs::path> pdfs = test::filesIn(dir.path(), ".PDF");
  ASSERT_EQ(pdfs.size(), 1u);
  EXPECT_EQ(test::pdfText(test::pdfWordsOfFile(pdfs[0])), "THE WHOLE CHART");
  EXPECT_EQ(test::readFile(dir.path() / "LPT1.PRN"), "THE WHOLE CHART\r\n\f");
}

TEST_F(NoQueueTest, AJobWithNothingToPrintMakesNoPdf) {
  SystemPrinter device(optionsForTest());
  device.endJob();
  EXPECT_TRUE(test::filesIn(dir.path()).empty());
  printJob(device, "\x1b@\f");
  EXPECT_TRUE(test::filesIn(dir.path(), ".PDF").empty());
  EXPECT_EQ(test::readFile(dir.path() / "LPT1.PRN"), "\x1b@\f");
}

TEST_F(NoQueueTest, FilesThatCannotBeWrittenAreFailures) {
  SystemPrinterOptions options = optionsForTest();
  options.outputDirectory = (dir.path() / "missing").string();
  SystemPrinter device(options);
  device.write("LOST?\r\n\f");
  EXPECT_THROW(device.endJob(), PrinterFailure);
  EXPECT_FALSE(fs::exists(dir.path() / "LPT1.JOB"));

  fs::create_directory(dir.path() / "LPT1.PRN");
  SystemPrinter second(optionsForTest());
  second.write("AGAIN\r\n\f");
  EXPECT_THROW(second.endJob(), PrinterFailure);
  // A failed job leaves no PDF behind, so a retry does not make a second one.
  EXPECT_TRUE(test::filesIn(dir.path(), ".PDF").empty());
}

// The disk takes a part of the job only: LPT1.PRN is cut back, so that
// the retry leaves the job in it once, whole.
TEST_F(NoQueueTest, AJobTheDiskTakesOnlyInPartLeavesLpt1PrnAsItWas) {
  // Earlier printouts, and room after them for less than the job; the PDF
  // of the job, a new file, fits.
  constexpr uintmax_t kEarlier = 1 << 20;
  test::writeFile("LPT1.PRN", "EARLIER\r\n\f");
  fs::resize_file("LPT1.PRN", kEarlier);
  const std::string job = "A JOB THE DISK TAKES IN PART\r\n\f";
  test::withFileSizeLimit(kEarlier + 10, [&] {
    SystemPrinter device(optionsForTest());
    EXPECT_THROW(printJob(device, job), PrinterFailure);
  });
  EXPECT_EQ(fs::file_size("LPT1.PRN"), kEarlier);
  EXPECT_TRUE(test::filesIn(dir.path(), ".PDF").empty());

  SystemPrinter device(optionsForTest());
  printJob(device, job);
  EXPECT_EQ(test::readFile("LPT1.PRN").substr(kEarlier), job);
}

// The message of the printer failure that work ends in, or nothing.
std::string failureOf(const std::function<void()>& work) {
  try {
    work();
  } catch (const PrinterFailure& failure) {
    return failure.what();
  }
  return {};
}

// LPT1.PRN linked on purpose, to keep every printout in one file.
TEST_F(NoQueueTest, TheUsersOwnLinkToLpt1PrnIsFollowed) {
  fs::create_directory("shared");
  test::writeFile("shared/LPT1.PRN", "EARLIER\r\n\f");
  fs::create_symlink("shared/LPT1.PRN", "LPT1.PRN");
  SystemPrinter device(optionsForTest());
  printJob(device, "NEXT\r\n\f");
  EXPECT_EQ(test::readFile("shared/LPT1.PRN"), "EARLIER\r\n\fNEXT\r\n\f");
  EXPECT_TRUE(fs::is_symlink("LPT1.PRN"));
}

// A dangling link in the place of the spool or of LPT1.PRN would make a
// file wherever it points; the job fails at the spool's first byte or at
// its end, and nothing is made.
TEST_F(NoQueueTest, NoPrinterFileIsCreatedThroughALink) {
  for (const std::string file : {"LPT1.JOB", "LPT1.PRN"}) {
    SCOPED_TRACE(file);
    fs::create_symlink("elsewhere/MADE", file);
    SystemPrinter device(optionsForTest());
    const std::string failure = failureOf([&] { printJob(device, "JOB\r\n\f"); });
    EXPECT_NE(failure.find(file + ": is a link to a file that does not exist"), std::string::npos)
        << failure;
    EXPECT_FALSE(fs::exists("elsewhere"));
    EXPECT_TRUE(test::filesIn(dir.path(), ".PDF").empty());
    fs::remove(file);
  }
}

// In a shared directory another user's link could aim at any file of this
// user's: the spool is neither written through it nor read from it, nor is
// LPT1.PRN, and the file keeps its data.
TEST_F(NoQueueTest, AnotherUsersLinkIsRefused) {
  if (geteuid() != 0) GTEST_SKIP() << "only root can make a link that belongs to another user";
  const struct {
    std::string file;
    bool writes;  // or only ends the job in the spool
  } cases[] = {{"LPT1.JOB", true}, {"LPT1.JOB", false}, {"LPT1.PRN", true}};
  test::writeFile("PRECIOUS", "keep me");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    fs::create_symlink("PRECIOUS", c.file);
    ASSERT_EQ(lchown(c.file.c_str(), 65534, 65534), 0);
    SystemPrinter device(optionsForTest());
    const std::string failure = failureOf([&] {
      if (c.writes) device.write("JOB\r\n\f");
      device.endJob();
    });
    EXPECT_NE(failure.find(c.file + ": is a link that belongs to another user"), std::string::npos)
        << failure;
    EXPECT_EQ(test::readFile("PRECIOUS"), "keep me");
    EXPECT_TRUE(test::filesIn(dir.path(), ".PDF").empty());
    fs::remove(c.file);
  }
}

TEST_F(NoQueueTest, AConfiguredQueueWithoutItsServerIsAFailure) {
  setenv("LPDEST", "epson", 1);
  SystemPrinter device(optionsForTest());
  EXPECT_THROW(device.write("X\r\n"), PrinterFailure);
  EXPECT_FALSE(fs::exists(dir.path() / "LPT1.JOB"));
  unsetenv("LPDEST");
  fs::create_directories(kSettings.home + "/.cups");
  std::ofstream(kSettings.home + "/.cups/lpoptions") << "Default epson/draft cpi=10\n";
  EXPECT_THROW(device.write("X\r\n"), PrinterFailure);
  fs::remove(kSettings.home + "/.cups/lpoptions");
  EXPECT_NO_THROW(device.write("X\r\n"));
}

class CupsQueueTest : public ::testing::Test {
 protected:
  void SetUp() override {
    clearQueueSettings();
    setenv("CUPS_SERVER", server.socket().c_str(), 1);
    const std::string why = server.start();
    if (!why.empty()) GTEST_SKIP() << "no private CUPS server: " << why;
    ASSERT_TRUE(server.addQueues());
  }
  void TearDown() override { clearQueueSettings(); }

  test::TempDir dir;
  test::CupsServer server{dir.path() / "cups"};
};

TEST_F(CupsQueueTest, APrintedChartArrivesAsPdf) {
  ASSERT_TRUE(server.run("lpadmin -d pdfq"));
  SystemPrinter device(optionsForTest());
  printJob(device, chartPage());

  const std::string job = server.waitForJob();
  ASSERT_EQ(job.substr(0, 5), "%PDF-");
  test::writeFile(dir.path() / "arrived.pdf", job);
  const std::vector<test::PdfWord> words = test::pdfWordsOfFile(dir.path() / "arrived.pdf");
  EXPECT_EQ(test::pdfText(words),
            "PAGE # 1 - FOR JOHN DOE DATE PREPARED: 12-20-2026 DATE (0) Sun Dec 20 2026 P |");
  ASSERT_FALSE(words.empty());
  EXPECT_EQ(words.front().line(), 4);
  EXPECT_NEAR(words.front().pageHeight, 792.0, 0.01);
  EXPECT_FALSE(fs::exists(dir.path() / "LPT1.JOB"));
  EXPECT_FALSE(fs::exists(dir.path() / "LPT1.PRN"));
  EXPECT_TRUE(test::filesIn(dir.path(), ".PDF").empty());
}

TEST_F(CupsQueueTest, ARawQueueReceivesTheBytesThemselves) {
  ASSERT_TRUE(server.run("lpadmin -d rawq"));
  SystemPrinter device(optionsForTest());
  const std::string bytes = chartPage() + "\x1b!\x14\x00\xc9\xcd\xbb\r\n\f"s;
  device.write(bytes.substr(0, 10));
  device.write(bytes.substr(10));
  device.endJob();
  EXPECT_EQ(server.waitForJob(), bytes);
}

TEST_F(CupsQueueTest, LpdestNamesTheQueue) {
  ASSERT_TRUE(server.run("lpadmin -d pdfq"));
  setenv("LPDEST", "rawq", 1);
  SystemPrinter device(optionsForTest());
  printJob(device, "RAW\r\n\f");
  EXPECT_EQ(server.waitForJob(), "RAW\r\n\f");
}

TEST_F(CupsQueueTest, AQueueThatCannotTakeTheJobFailsAtItsFirstByte) {
  struct Case {
    const char* name;
    std::function<void()> breakIt;
    std::function<void()> mendIt;
  };
  const Case cases[] = {
      {"stopped", [&] { server.run("cupsdisable pdfq"); }, [&] { server.run("cupsenable pdfq"); }},
      {"not accepting jobs", [&] { server.run("cupsreject pdfq"); },
       [&] { server.run("cupsaccept pdfq"); }},
      {"named in LPDEST and deleted",
       [&] {
         setenv("LPDEST", "pdfq", 1);
         server.run("lpadmin -x pdfq");
       },
       [&] {
         unsetenv("LPDEST");
         server.addQueues();
       }},
      {"named but unknown", [] { setenv("LPDEST", "nosuchq", 1); }, [] { unsetenv("LPDEST"); }},
      {"its server down",
       [&] {
         setenv("LPDEST", "pdfq", 1);
         server.stop();
       },
       [] {}},
  };
  ASSERT_TRUE(server.run("lpadmin -d pdfq"));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.breakIt();
    SystemPrinter device(optionsForTest());
    EXPECT_THROW(device.write(chartPage()), PrinterFailure);
    EXPECT_FALSE(fs::exists(dir.path() / "LPT1.JOB"));
    EXPECT_TRUE(test::filesIn(dir.path(), ".PDF").empty());
    c.mendIt();
    server.run("lpadmin -d pdfq");
  }
  EXPECT_TRUE(test::filesIn(server.received()).empty());
}

TEST_F(CupsQueueTest, AJobTheQueueRefusesAtItsEndIsAFailure) {
  ASSERT_TRUE(server.run("lpadmin -d pdfq"));
  SystemPrinter device(optionsForTest());
  device.write("REFUSED\r\n\f");
  ASSERT_TRUE(server.run("cupsreject pdfq"));
  EXPECT_THROW(device.endJob(), PrinterFailure);
  EXPECT_FALSE(fs::exists(dir.path() / "LPT1.JOB"));
  EXPECT_TRUE(server.nothingReceived());

  ASSERT_TRUE(server.run("cupsaccept pdfq"));
  printJob(device, "ACCEPTED\r\n\f");
  const std::string job = server.waitForJob();
  test::writeFile(dir.path() / "arrived.pdf", job);
  EXPECT_EQ(test::pdfText(test::pdfWordsOfFile(dir.path() / "arrived.pdf")), "ACCEPTED");
}

// The queue shows what each job is: the title given when it started, in
// the program that ends it too, or the system's name.
TEST_F(CupsQueueTest, EachJobReachesTheQueueUnderItsTitle) {
  ASSERT_TRUE(server.run("lpadmin -d rawq"));
  std::string title;
  {
    SystemPrinter device(optionsForTest());
    device.nameJob("TRIVELO chart for ANN LEE");
    printJob(device, chartPage());
  }
  EXPECT_EQ(server.waitForJob(&title), chartPage());
  EXPECT_EQ(title, "TRIVELO chart for ANN LEE");

  server.clearReceived();
  {
    SystemPrinter trvl(optionsForTest());
    trvl.nameJob("TRIVELO forecast for ANN LEE");
    trvl.write("\r\n\r\n\r\n          DAILY FORECAST FOR ANN LEE\r\n");
  }
  SystemPrinter trvlmod2(optionsForTest());
  printJob(trvlmod2, "          TODAY IS A GOOD DAY.\r\n\f");
  EXPECT_NE(server.waitForJob(&title), "");
  EXPECT_EQ(title, "TRIVELO forecast for ANN LEE");

  server.clearReceived();
  printJob(trvlmod2, "NO TITLE\r\n\f");
  EXPECT_EQ(server.waitForJob(&title), "NO TITLE\r\n\f");
  EXPECT_EQ(title, "TRIVELO");
}

TEST_F(CupsQueueTest, AServerWithoutADefaultQueueMeansAPdfFile) {
  SystemPrinter device(optionsForTest());
  printJob(device, "NO DEFAULT\r\n\f");
  EXPECT_EQ(test::filesIn(dir.path(), ".PDF").size(), 1u);
  EXPECT_TRUE(server.nothingReceived());
}

}  // namespace
}  // namespace trv
