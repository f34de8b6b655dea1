// The system printer: jobs handed to a private CUPS server that the tests
// start and stop themselves (tests/cups_server.h), and the PDF file and
// LPT1.PRN when there is no print queue.
#include "print/system_printer.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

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
  // libcups itself, as the queue module would use it.
  options.cupsQueue = findCupsQueue;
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

// The message of the printer failure that work ends in, or nothing.
std::string failureOf(const std::function<void()>& work) {
  try {
    work();
  } catch (const PrinterFailure& failure) {
    return failure.what();
  }
  return {};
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
  EXPECT_FALSE(fs::exists(dir.path() / runSpoolFile()));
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
  EXPECT_EQ(test::readFile(dir.path() / runSpoolFile()), "");
  device.flush();
  EXPECT_EQ(test::readFile(dir.path() / runSpoolFile()), "FORECAST HEADER\r\n");
  const std::string big(kSpoolChunk, 'x');
  device.write(big);
  EXPECT_EQ(test::readFile(dir.path() / runSpoolFile()).size(), kSpoolChunk + 17)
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

// Each run prints through a spool of its own, which the job makes anew:
// LPT1-<process id>.JOB, readable by the user alone.
TEST_F(NoQueueTest, AJobGoesThroughTheRunsOwnSpool) {
  EXPECT_EQ(runSpoolFile(), "LPT1-" + std::to_string(getpid()) + ".JOB");
  test::writeFile(runSpoolFile(), "LEFT BY AN EARLIER PROCESS OF THIS NUMBER\r\n");
  SystemPrinter device(optionsForTest());
  device.write("THE JOB\r\n");
  device.flush();
  EXPECT_EQ(test::readFile(runSpoolFile()), "THE JOB\r\n");
  EXPECT_EQ(fs::status(runSpoolFile()).permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write);
  device.write("\f");
  device.endJob();
  EXPECT_EQ(test::readFile("LPT1.PRN"), "THE JOB\r\n\f");
  EXPECT_FALSE(fs::exists(runSpoolFile()));
}

// A process that ended at once, and one that waits until the test ends it.
pid_t endedProcess() {
  const pid_t child = fork();
  if (child == 0) _exit(0);
  waitpid(child, nullptr, 0);
  return child;
}

struct WaitingProcess {
  WaitingProcess() : pid(fork()) {
    if (pid == 0) {
      pause();
      _exit(0);
    }
  }
  ~WaitingProcess() {
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
  }
  const pid_t pid;
};

// The spool of a run that was killed is removed by the next job that
// begins, once its process no longer exists; the spool of a run that goes
// on is neither printed nor touched.
TEST_F(NoQueueTest, SpoolsOfOtherRunsAreLeftToThemUnlessTheirProcessIsGone) {
  const WaitingProcess running;
  const std::string killed = "LPT1-" + std::to_string(endedProcess()) + ".JOB";
  const std::string alive = "LPT1-" + std::to_string(running.pid) + ".JOB";
  const char* const leftAlone[] = {"LPT1-0.JOB", "LPT1-007.JOB", "LPT1-1x.JOB", "LPT1.JOB"};
  test::writeFile(killed, "\r\n\r\n\r\n          DAILY FORECAST FOR A KILLED RUN\r\n");
  test::writeFile(alive, "HALF A CHART OF A RUN THAT GOES ON\r\n");
  for (const char* name : leftAlone) test::writeFile(name, "NOT A SPOOL OF A RUN\r\n");

  SystemPrinter device(optionsForTest());
  printJob(device, "THE NEXT JOB\r\n\f");
  const std::vector<fs::path> pdfs = test::filesIn(dir.path(), ".PDF");
  ASSERT_EQ(pdfs.size(), 1u);
  EXPECT_EQ(test::pdfText(test::pdfWordsOfFile(pdfs[0])), "THE NEXT JOB");
  EXPECT_EQ(test::readFile("LPT1.PRN"), "THE NEXT JOB\r\n\f");
  EXPECT_FALSE(fs::exists(killed));
  EXPECT_EQ(test::readFile(alive), "HALF A CHART OF A RUN THAT GOES ON\r\n");
  for (const char* name : leftAlone) EXPECT_TRUE(fs::exists(name)) << name;
}

// LPT1.PRN takes each job whole: a job waits while another run appends
// its own, and fails, leaving LPT1.PRN and no PDF, when the other keeps
// it longer than about two seconds.
TEST_F(NoQueueTest, AJobWaitsForAnotherRunsJobInLpt1Prn) {
  test::writeFile("LPT1.PRN", "EARLIER\r\n\f");
  struct Case {
    const char* name;
    std::chrono::milliseconds held;
    bool prints;
  };
  const Case cases[] = {
      {"let go after 300 ms", std::chrono::milliseconds(300), true},
      {"kept for 2.5 s", std::chrono::milliseconds(2500), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const UniqueFd other(::open("LPT1.PRN", O_WRONLY | O_APPEND));
    ASSERT_EQ(::flock(other.get(), LOCK_EX), 0);
    std::thread letGo([&] {
      std::this_thread::sleep_for(c.held);
      ::flock(other.get(), LOCK_UN);
    });
    SystemPrinter device(optionsForTest());
    const std::string failure = failureOf([&] { printJob(device, "WAITED\r\n\f"); });
    letGo.join();
    if (c.prints) {
      EXPECT_EQ(failure, "");
      EXPECT_EQ(test::readFile("LPT1.PRN"), "EARLIER\r\n\fWAITED\r\n\f");
      EXPECT_EQ(test::filesIn(dir.path(), ".PDF").size(), 1u);
    } else {
      EXPECT_EQ(failure,
                "./LPT1.PRN: another run is still appending its printout; print again in a moment");
      EXPECT_EQ(test::readFile("LPT1.PRN"), "EARLIER\r\n\fWAITED\r\n\f");
      EXPECT_EQ(test::filesIn(dir.path(), ".PDF").size(), 1u) << "the failed job left no PDF";
    }
  }
}

TEST_F(NoQueueTest, AnAbandonedJobIsNotHandedOn) {
  SystemPrinter device(optionsForTest());
  device.write("HALF A CHART\r\n");
  device.abandonJob();
  EXPECT_FALSE(fs::exists(dir.path() / runSpoolFile()));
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
  EXPECT_FALSE(fs::exists(dir.path() / runSpoolFile()));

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

// What a job of trvl that trvlmod2 goes on with leaves between them: the
// start of the job in the run's spool.
void beginJobInTrvl() {
  SystemPrinter trvl(optionsForTest());
  trvl.write("\r\n\r\n\r\n          DAILY FORECAST FOR JOHN DOE\r\n");
}

// A dangling link in the place of the spool or of LPT1.PRN would make a
// file wherever it points. A job that begins makes its spool anew in the
// link's place; a job that goes on, and LPT1.PRN, fail at their first byte,
// and nothing is made.
TEST_F(NoQueueTest, NoPrinterFileIsCreatedThroughALink) {
  const struct {
    const char* name;
    std::string file;
    bool goesOn;  // the link stands in the spool of a job of trvl
    bool prints;
  } cases[] = {
      {"the spool of a job that begins", runSpoolFile(), false, true},
      {"the spool of a job that goes on", runSpoolFile(), true, false},
      {"LPT1.PRN", "LPT1.PRN", false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.goesOn) {
      beginJobInTrvl();
      fs::remove(c.file);
    }
    fs::create_symlink("elsewhere/MADE", c.file);
    SystemPrinter device(optionsForTest());
    const std::string failure = failureOf([&] { printJob(device, "JOB\r\n\f"); });
    EXPECT_FALSE(fs::exists("elsewhere"));
    if (c.prints) {
      EXPECT_EQ(failure, "");
      EXPECT_EQ(test::readFile("LPT1.PRN"), "JOB\r\n\f");
      EXPECT_FALSE(fs::exists(fs::symlink_status(c.file)));
    } else {
      EXPECT_NE(failure.find(c.file + ": is a link to a file that does not exist"),
                std::string::npos)
          << failure;
      EXPECT_TRUE(test::filesIn(dir.path(), ".PDF").empty());
      device.abandonJob();
    }
    fs::remove("LPT1.PRN");
    for (const fs::path& pdf : test::filesIn(dir.path(), ".PDF")) fs::remove(pdf);
  }
}

// In a shared directory another user's link could aim at any file of this
// user's: the spool is neither written through it nor read from it, nor is
// LPT1.PRN, and the file keeps its data. A job that begins puts a spool of
// its own in the link's place.
TEST_F(NoQueueTest, AnotherUsersLinkIsRefused) {
  if (geteuid() != 0) GTEST_SKIP() << "only root can make a link that belongs to another user";
  const struct {
    const char* name;
    std::string file;
    bool goesOn;  // the link stands in the spool of a job of trvl
    bool writes;  // or the next program only ends the job
    bool prints;
  } cases[] = {
      {"the spool of a job that begins", runSpoolFile(), false, true, true},
      {"the spool of a job written on", runSpoolFile(), true, true, false},
      {"the spool of a job ended", runSpoolFile(), true, false, false},
      {"LPT1.PRN", "LPT1.PRN", false, true, false},
  };
  test::writeFile("PRECIOUS", "keep me");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.goesOn) {
      beginJobInTrvl();
      fs::remove(c.file);
    }
    fs::create_symlink("PRECIOUS", c.file);
    ASSERT_EQ(lchown(c.file.c_str(), 65534, 65534), 0);
    SystemPrinter device(optionsForTest());
    const std::string failure = failureOf([&] {
      if (c.writes) device.write("JOB\r\n\f");
      device.endJob();
    });
    EXPECT_EQ(test::readFile("PRECIOUS"), "keep me");
    if (c.prints) {
      EXPECT_EQ(failure, "");
      EXPECT_EQ(test::readFile("LPT1.PRN"), "JOB\r\n\f");
    } else {
      EXPECT_NE(failure.find(c.file + ": is a link that belongs to another user"),
                std::string::npos)
          << failure;
      EXPECT_TRUE(test::filesIn(dir.path(), ".PDF").empty());
      device.abandonJob();
    }
    fs::remove(c.file);
    fs::remove("LPT1.PRN");
    for (const fs::path& pdf : test::filesIn(dir.path(), ".PDF")) fs::remove(pdf);
  }
}

TEST_F(NoQueueTest, AConfiguredQueueWithoutItsServerIsAFailure) {
  setenv("LPDEST", "epson", 1);
  SystemPrinter device(optionsForTest());
  EXPECT_THROW(device.write("X\r\n"), PrinterFailure);
  EXPECT_FALSE(fs::exists(dir.path() / runSpoolFile()));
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
  EXPECT_FALSE(fs::exists(dir.path() / runSpoolFile()));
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
    EXPECT_FALSE(fs::exists(dir.path() / runSpoolFile()));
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
  EXPECT_FALSE(fs::exists(dir.path() / runSpoolFile()));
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
