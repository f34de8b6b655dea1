// The command line run in a directory of data files: a table of bad
// inputs, each with its exit status, its one-line message and nothing
// written; persons from NAMES.DAT; the names listed, added and removed, each
// change writing only its own record; files written whole or not at all,
// through a link or into a pipe; binary formats refused on a terminal.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "records/names_file.h"
#include "records/record_file.h"
#include "tests/unit/cli/cli_support.h"
#include "tests/unit/test_support.h"

namespace trv {
namespace {

namespace fs = std::filesystem;
using test::directoryFiles;
using test::readFile;
using test::runTrvl;
using test::TempDir;
using test::writeFile;

using test::namesRecord;

// Entries 1-6: Ann Lee; empty; "BOB  SMITH" (picked as BOB) born 9 June
// 1995; a bad birthdate; ann lee again; a name without a birthdate. The
// spare bytes of each are '#', which no write may touch but its own.
std::string namesFile() {
  return namesRecord("Ann Lee", "07041776  ", '#') + namesRecord("", "", '#') +
         namesRecord("BOB  SMITH", "06091995  ", '#') + namesRecord("Bad Date", "02301970  ", '#') +
         namesRecord("ann lee", "01011970  ", '#') + namesRecord("Nodate", "", '#');
}

TEST(CommandLineFailures, EachSaysWhyInOneLineAndWritesNothing) {
  struct Case {
    std::vector<std::string> arguments;
    int status;
    std::string message;
    bool terminal = false;
  };
  const Case cases[] = {
      {{"chrt", "Ann", "1970-01-01"},
       2,
       "command \"chrt\": not a command of trvl (see trvl --help)"},
      {{"chart", "Ann", "1970-13-01", "-o", "out.txt"},
       2,
       "birthdate \"1970-13-01\": the month must be 1 to 12"},
      {{"chart", "@1", "--days", "40000", "-o", "out.txt"},
       2,
       "--days \"40000\": the number of days must be 1 to 32767"},
      {{"chart", "@1", "-f", "pdf"},
       2,
       "-f \"pdf\": not for a terminal; use -o FILE to write it to a file",
       true},
      {{"chart", "@1", "-f", "png"},
       2,
       "-f \"png\": not for a terminal; use -o FILE to write it to a file",
       true},
      {{"forecast", "@1", "-f", "pdf"},
       2,
       "-f \"pdf\": not for a terminal; use -o FILE to write it to a file",
       true},
      {{"chart", "@2", "-o", "out.txt"}, 1, "entry \"@2\": empty in NAMES.DAT"},
      {{"chart", "@7"}, 1, "entry \"@7\": empty in NAMES.DAT"},
      {{"chart", "@6"}, 1, "entry \"@6\": empty in NAMES.DAT"},
      {{"forecast", "@Carol", "-o", "out.txt"},
       1,
       "name \"@Carol\": no entry of NAMES.DAT has this name"},
      {{"compat", "@3", "@ANN LEE", "-o", "out.txt"},
       1,
       "name \"@ANN LEE\": several entries of NAMES.DAT have this name: @1 @5"},
      {{"chart", "@bad date"},
       1,
       "entry \"@4\": birthdate \"02301970\": FEBRUARY 1970 has only 28 days"},
      {{"chart", "@bob  smith"}, 1, "name \"@bob  smith\": no entry of NAMES.DAT has this name"},
      {{"names", "remove", "2"}, 1, "entry \"2\": empty in NAMES.DAT"},
      {{"names", "remove", "20"}, 1, "entry \"20\": empty in NAMES.DAT"},
      {{"chart", "@1", "-o", "no-such-directory/out.txt"},
       1,
       "file \"no-such-directory/out.txt\": cannot write: No such file or directory"},
      {{"chart", "@1", "-o", "a-directory"},
       1,
       "file \"a-directory\": cannot write: Is a directory"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arguments[0] + " " + c.arguments[1]);
    TempDir dir;
    writeFile("NAMES.DAT", namesFile());
    writeFile("out.txt", "kept");
    fs::create_directory("a-directory");
    const auto before = directoryFiles();
    const test::CommandRun run = runTrvl(c.arguments, c.terminal);
    EXPECT_EQ(run.status, c.status);
    EXPECT_EQ(run.err, "trvl: " + c.message + "\n");
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(directoryFiles(), before);
  }
}

// The argument reader's own messages quote the arguments as they were
// typed; an escape or a CSI among them reaches the terminal as '?'.
TEST(CommandLineFailures, NoMessageSendsTheTerminalAControlCode) {
  for (const std::vector<std::string>& arguments :
       {std::vector<std::string>{"--mono=x\x1b[31m"}, {"chart", "@1", "--cover=x\xc2\x9b[31m"}}) {
    SCOPED_TRACE(arguments.back());
    const test::CommandRun run = runTrvl(arguments);
    EXPECT_EQ(run.status, 2);
    ASSERT_FALSE(run.err.empty());
    EXPECT_NE(run.err.find("x?[31m"), std::string::npos) << run.err;
    const std::string line = run.err.substr(0, run.err.size() - 1);
    EXPECT_TRUE(std::all_of(line.begin(), line.end(), [](char c) { return c >= ' ' && c <= '~'; }))
        << run.err;
  }
}

TEST(CommandLineFailures, ADataFileThatCannotBeReadIsNamed) {
  TempDir dir;
  fs::create_symlink("missing-target", "NAMES.DAT");
  const test::CommandRun run = runTrvl({"chart", "@1"});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err,
            "trvl: NAMES.DAT: is a link to a file that does not exist, which is not created\n");
  EXPECT_FALSE(fs::exists("missing-target"));
}

TEST(CommandLinePersons, AnEntryGivesThePersonAPickGives) {
  TempDir dir;
  writeFile("NAMES.DAT", namesFile());
  const auto chart = [](std::vector<std::string> person) {
    person.insert(person.begin(), "chart");
    person.insert(person.end(), {"--from", "1995-06-09", "--days", "3"});
    const test::CommandRun run = runTrvl(person);
    EXPECT_EQ(run.status, 0) << run.err;
    return run.out;
  };
  EXPECT_EQ(chart({"@1"}), chart({"Ann Lee", "1776-07-04"}));
  EXPECT_EQ(chart({"@bob"}), chart({"BOB", "1995-06-09"}));
  EXPECT_EQ(chart({"@3"}), chart({"BOB", "06-09-1995"}));
  // Nothing reads a data file into existence.
  fs::remove("NAMES.DAT");
  EXPECT_EQ(runTrvl({"chart", "@1"}).status, 1);
  EXPECT_EQ(runTrvl({"chart", "Ann", "1970-01-01", "--cover", "-o", "c.txt"}).status, 0);
  EXPECT_EQ(runTrvl({"names"}).out, "");
  EXPECT_EQ(directoryFiles().size(), 1u) << "only c.txt";
}

// No names, whether NAMES.DAT is missing, empty or all blank: said on
// standard error, the list itself left empty, and no failure.
TEST(CommandLineNames, AnEmptyListSaysSo) {
  const std::string message =
      "trvl: NAMES.DAT holds no names; add one with trvl names add NAME BIRTHDATE\n";
  for (const std::optional<std::string>& names :
       {std::optional<std::string>(), std::optional<std::string>(""),
        std::optional<std::string>(namesRecord("", "") + namesRecord("", ""))}) {
    TempDir dir;
    if (names) writeFile("NAMES.DAT", *names);
    for (const auto& [format, out] : std::vector<std::pair<std::string, std::string>>{
             {"text", ""},
             {"csv", "entry,name,birthdate\r\n"},
             {"json", "{\n  \"schema\": \"trivelo/1\",\n  \"names\": []\n}\n"}}) {
      const test::CommandRun run = runTrvl({"names", "-f", format});
      EXPECT_EQ(run.status, 0);
      EXPECT_EQ(run.out, out);
      EXPECT_EQ(run.err, message);
    }
  }
  TempDir dir;
  writeFile("NAMES.DAT", namesRecord("", "") + namesRecord("Ann", ""));
  EXPECT_EQ(runTrvl({"names"}).err, "");
}

// trvl next for a person of NAMES.DAT, and a span in which no day answers,
// which is an answer, not a failure.
TEST(CommandLineNext, AnswersFromTheNamesDatabaseAndNoSuchDayIsNoFailure) {
  TempDir dir;
  writeFile("NAMES.DAT", namesFile());
  const test::CommandRun found = runTrvl({"next", "@bob", "--from", "1995-06-10"});
  EXPECT_EQ(found.status, 0) << found.err;
  EXPECT_EQ(found.out,
            "BOB, born 1995-06-09: the next critical day from 1995-06-10 within 366 days\n"
            "DATE        DAY  PHYSICAL  EMOTIONAL  INTELLECTUAL  CRITICAL\n"
            "1995-06-20  TUE      13.6       62.3          86.6  P-\n");
  const test::CommandRun none =
      runTrvl({"next", "@3", "low", "--within", "5", "-f", "json", "-o", "next.json"});
  EXPECT_EQ(none.status, 0) << none.err;
  EXPECT_EQ(none.err, "");
  EXPECT_NE(readFile("next.json").find("\"days\": []"), std::string::npos);
  EXPECT_EQ(runTrvl({"next", "@2"}).status, 1);
}

// Each day of compat --days has the figures that the one-day comparison
// gives for that date.
TEST(CommandLineCompat, EachDayOfASpanIsTheComparisonOfThatDay) {
  TempDir dir;
  writeFile("NAMES.DAT", namesFile());
  const test::CommandRun span =
      runTrvl({"compat", "@1", "@bob", "--date", "1995-06-01", "--days", "40", "-f", "json"});
  ASSERT_EQ(span.status, 0) << span.err;
  const nlohmann::json days = nlohmann::json::parse(span.out)["days"];
  ASSERT_EQ(days.size(), 40u);
  for (const nlohmann::json& day : days) {
    const test::CommandRun one =
        runTrvl({"compat", "@1", "@bob", "--date", day["date"].get<std::string>(), "-f", "json"});
    ASSERT_EQ(one.status, 0) << one.err;
    const nlohmann::json report = nlohmann::json::parse(one.out);
    for (const char* figure : {"physical", "emotional", "intellectual", "overall"}) {
      EXPECT_EQ(day[figure], report[figure]) << day["date"] << " " << figure;
    }
  }
  // The printed one-day report stays as it is.
  const test::CommandRun report = runTrvl({"compat", "@1", "@bob", "--date", "1995-06-20"});
  EXPECT_NE(report.out.find("COMPATIBILITY COMPARISON!"), std::string::npos);
}

TEST(CommandLineNames, ListedAsTextCsvAndJson) {
  TempDir dir;
  writeFile("NAMES.DAT", namesFile() + namesRecord("Ren\x82, \"Jr\"", "6-9-1995  "));
  EXPECT_EQ(runTrvl({"names"}).out,
            " 1  Ann Lee                  07-04-1776\n"
            " 3  BOB  SMITH               06-09-1995\n"
            " 4  Bad Date                 02-30-1970\n"
            " 5  ann lee                  01-01-1970\n"
            " 6  Nodate\n"
            " 7  René, \"Jr\"               6--9--1995\n");
  EXPECT_EQ(runTrvl({"names", "-f", "csv"}).out,
            "entry,name,birthdate\r\n"
            "1,Ann Lee,1776-07-04\r\n"
            "3,BOB  SMITH,1995-06-09\r\n"
            "4,Bad Date,\r\n"
            "5,ann lee,1970-01-01\r\n"
            "6,Nodate,\r\n"
            "7,\"René, \"\"Jr\"\"\",1995-06-09\r\n");
  EXPECT_EQ(runTrvl({"names", "-f", "json"}).out,
            "{\n"
            "  \"schema\": \"trivelo/1\",\n"
            "  \"names\": [\n"
            "    {\"entry\":1,\"name\":\"Ann Lee\",\"birthdate\":\"1776-07-04\"},\n"
            "    {\"entry\":3,\"name\":\"BOB  SMITH\",\"birthdate\":\"1995-06-09\"},\n"
            "    {\"entry\":4,\"name\":\"Bad Date\",\"birthdate\":null},\n"
            "    {\"entry\":5,\"name\":\"ann lee\",\"birthdate\":\"1970-01-01\"},\n"
            "    {\"entry\":6,\"name\":\"Nodate\",\"birthdate\":null},\n"
            "    {\"entry\":7,\"name\":\"René, \\\"Jr\\\"\",\"birthdate\":\"1995-06-09\"}\n"
            "  ]\n"
            "}\n");
}

// A damaged birthdate is listed as its glyphs: its bytes could set the
// terminal's title or clear its screen.
TEST(CommandLineNames, ADamagedBirthdateSendsTheTerminalNoControlCode) {
  TempDir dir;
  writeFile("NAMES.DAT", namesRecord("Ann", std::string("\x1b]0;x\x07\x9b\0\0\0", 10)));
  EXPECT_EQ(runTrvl({"names"}).out, " 1  Ann                      \u2190]-0;-x\u2022\u00a2\n");
}

TEST(CommandLineNames, EachChangeWritesOnlyItsOwnRecord) {
  TempDir dir;
  const std::string before = namesFile();
  writeFile("NAMES.DAT", before);

  // The first free entry is 2: entry 6 holds a name.
  test::CommandRun run = runTrvl({"names", "add", "Jos\xc3\xa9", "1968-07-04"});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, "2\n");
  std::string expected = before;
  expected.replace(128, 128, namesRecord("Jos\x82", "07041968"));
  EXPECT_EQ(readFile("NAMES.DAT"), expected);

  // With the first six taken, the next is 7, at the end of the file.
  EXPECT_EQ(runTrvl({"names", "add", "Sue", "today"}).out, "7\n");
  expected += namesRecord("Sue", "06091995");
  EXPECT_EQ(readFile("NAMES.DAT"), expected);

  // Any entry, taken or not; the records up to it come to exist blank.
  EXPECT_EQ(runTrvl({"names", "add", "Bob", "02291996", "--entry", "3"}).out, "3\n");
  expected.replace(256, 128, namesRecord("Bob", "02291996"));
  EXPECT_EQ(runTrvl({"names", "add", "Max", "12-31-4000", "--entry", "10"}).out, "10\n");
  expected += std::string(2 * 128, ' ') + namesRecord("Max", "12314000");
  EXPECT_EQ(readFile("NAMES.DAT"), expected);

  run = runTrvl({"names", "remove", "4"});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, "");
  expected.replace(3 * 128, 128, std::string(128, ' '));
  EXPECT_EQ(readFile("NAMES.DAT"), expected);
  EXPECT_EQ(runTrvl({"names", "add", "Lin", "1999-01-01"}).out, "4\n");
}

// An add of a name and birthdate that an entry holds (the name in any
// case) answers with that entry and changes nothing, not even its spare
// bytes, so that a retry never adds a person twice; another person of the
// name is added, with a note.
TEST(CommandLineNames, AnAddOfAPersonThereAlreadyChangesNothing) {
  struct Case {
    std::vector<std::string> arguments;
    std::string out;
    std::string err;
    int written;  // the entry written, 0 for none
  };
  const Case cases[] = {
      {{"Ann Lee", "1776-07-04"}, "1\n", "", 0},
      {{"ANN LEE", "01011970"}, "5\n", "", 0},
      {{"Ann Lee", "1776-07-04", "--entry", "1"}, "1\n", "", 0},
      {{"Ann Lee", "1980-05-05"},
       "2\n",
       "trvl: name \"Ann Lee\": NAMES.DAT also has this name at @1 @5\n",
       2},
      {{"ann lee", "1776-07-04", "--entry", "3"},
       "3\n",
       "trvl: name \"ann lee\": NAMES.DAT also has this name at @1 @5\n",
       3},
      {{"Nodate", "1970-01-01"},
       "2\n",
       "trvl: name \"Nodate\": NAMES.DAT also has this name at @6\n",
       2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arguments[0] + " " + c.arguments[1]);
    TempDir dir;
    writeFile("NAMES.DAT", namesFile());
    std::vector<std::string> arguments = {"names", "add"};
    arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
    const test::CommandRun run = runTrvl(arguments);
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, c.out);
    EXPECT_EQ(run.err, c.err);
    const std::string after = readFile("NAMES.DAT");
    std::string unchanged = after;
    if (c.written != 0) {
      const size_t at = static_cast<size_t>(c.written - 1) * 128;
      EXPECT_EQ(after.substr(at, 33).substr(0, c.arguments[0].size()), c.arguments[0]);
      unchanged.replace(at, 128, namesFile().substr(at, 128));
    }
    EXPECT_EQ(unchanged, namesFile());
    // Asked again, the add finds its own entry.
    EXPECT_EQ(runTrvl(arguments).out, c.out);
    EXPECT_EQ(readFile("NAMES.DAT"), after);
  }
}

// Another add holds NAMES.DAT while it takes entry 1; this one waits and
// takes entry 2 instead of writing over it.
TEST(CommandLineNames, TwoAddsAtOnceTakeTwoEntries) {
  TempDir dir;
  writeFile("NAMES.DAT", "");
  RecordFile other(kNamesFile, kNamesRecordLength);
  ASSERT_TRUE(other.lock(RecordLock::Exclusive, std::chrono::milliseconds(0)));
  test::CommandRun run;
  std::thread add([&] { run = runTrvl({"names", "add", "Bob", "1970-01-01"}); });
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  other.write(1, namesRecord("Ann", "01011970"));
  other.release();
  add.join();
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, "2\n");
  EXPECT_EQ(readFile("NAMES.DAT"), namesRecord("Ann", "01011970") + namesRecord("Bob", "01011970"));
}

TEST(CommandLineNames, AFullDatabaseTakesNoMoreWithoutAnEntryNumber) {
  TempDir dir;
  std::string full;
  for (int n = 1; n <= 34; ++n) full += namesRecord("P" + std::to_string(n), "01011970");
  writeFile("NAMES.DAT", full);
  const test::CommandRun run = runTrvl({"names", "add", "Ann", "1970-01-01"});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err,
            "trvl: names add: all 34 entries of NAMES.DAT are taken; remove one, or give "
            "--entry N\n");
  EXPECT_EQ(readFile("NAMES.DAT"), full);
  EXPECT_EQ(runTrvl({"names", "add", "Ann", "1970-01-01", "--entry", "34"}).out, "34\n");
  EXPECT_EQ(readFile("NAMES.DAT").substr(33 * 128), namesRecord("Ann", "01011970"));
}

// A new file gets the mode the umask gives; a file replaced keeps its own
// mode and group, as the shell's ">" keeps them, while a hard link to it
// keeps the old contents.
TEST(CommandLineOutput, AFileIsReplacedWholeAndKeepsItsMode) {
  TempDir dir;
  const std::vector<std::string> chart = {"chart", "Ann", "1970-01-01", "--days", "3"};
  const std::string text = runTrvl(chart).out;
  auto to = [&](const std::string& file) {
    std::vector<std::string> arguments = chart;
    arguments.insert(arguments.end(), {"-o", file});
    return runTrvl(arguments, true);
  };
  const mode_t mask = ::umask(027);
  const test::CommandRun made = to("new.txt");
  ::umask(mask);
  EXPECT_EQ(made.status, 0) << made.err;
  EXPECT_EQ(made.out, "");
  EXPECT_EQ(readFile("new.txt"), text);
  EXPECT_EQ(fs::status("new.txt").permissions(),
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);

  writeFile("private.txt", "old");
  ASSERT_EQ(::chmod("private.txt", 0600), 0);
  constexpr gid_t kOtherGroup = 65534;
  const bool root = ::geteuid() == 0;
  if (root) {
    ASSERT_EQ(::chown("private.txt", ::geteuid(), kOtherGroup), 0);
  }
  fs::create_hard_link("private.txt", "hard.txt");
  EXPECT_EQ(to("private.txt").status, 0);
  EXPECT_EQ(readFile("private.txt"), text);
  EXPECT_EQ(fs::status("private.txt").permissions(),
            fs::perms::owner_read | fs::perms::owner_write);
  struct stat st {};
  ASSERT_EQ(::stat("private.txt", &st), 0);
  if (root) {
    EXPECT_EQ(st.st_gid, kOtherGroup);
  }
  EXPECT_EQ(readFile("hard.txt"), "old");
  EXPECT_EQ(directoryFiles().size(), 3u) << "no temporary file is left";
}

// Through the user's own links the file at the end of the chain is replaced
// beside it and the links stay; a link that leads nowhere or round in a
// circle is refused and nothing is made; a pipe has no place to rename
// into and is written as it is.
TEST(CommandLineOutput, ALinkStaysALinkAndAPipeIsWrittenInto) {
  TempDir dir;
  const std::vector<std::string> chart = {"chart", "Ann", "1970-01-01", "--days", "2"};
  const std::string text = runTrvl(chart).out;
  auto to = [&](const std::string& file) {
    std::vector<std::string> arguments = chart;
    arguments.insert(arguments.end(), {"-o", file});
    return runTrvl(arguments);
  };

  fs::create_directory("shared");
  writeFile("shared/chart.txt", "old");
  fs::create_symlink("shared/hop", "chart.txt");
  fs::create_symlink("chart.txt", "shared/hop");
  EXPECT_EQ(to("chart.txt").status, 0);
  EXPECT_TRUE(fs::is_symlink("chart.txt"));
  EXPECT_TRUE(fs::is_symlink("shared/hop"));
  EXPECT_EQ(readFile("shared/chart.txt"), text);
  EXPECT_EQ(std::distance(fs::directory_iterator("shared"), fs::directory_iterator()), 2);

  fs::create_symlink("shared/new.txt", "new.txt");
  EXPECT_EQ(to("new.txt").err,
            "trvl: file \"new.txt\": is a link to a file that does not exist, which is not "
            "created\n");
  EXPECT_FALSE(fs::exists("shared/new.txt"));
  fs::create_symlink("loop", "loop");
  EXPECT_EQ(to("loop").err,
            "trvl: file \"loop\": cannot write: Too many levels of symbolic links\n");
  EXPECT_TRUE(fs::is_symlink("loop"));

  ASSERT_EQ(::mkfifo("pipe", 0600), 0);
  std::string piped;
  std::thread reader([&] { piped = readFile("pipe"); });
  const test::CommandRun run = to("pipe");
  reader.join();
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(piped, text);
  EXPECT_EQ(fs::status("pipe").type(), fs::file_type::fifo);
}

// A write-protected file is kept, and the failure named. Run by root, who
// may write any file, the command runs as another user.
TEST(CommandLineOutput, AWriteProtectedFileIsKept) {
  TempDir dir;
  writeFile("kept.txt", "old");
  fs::permissions("kept.txt", fs::perms::owner_read);
  constexpr uid_t kNobody = 65534;
  if (::geteuid() == 0) {
    ASSERT_EQ(::chown(".", kNobody, kNobody), 0);
    ASSERT_EQ(::chown("kept.txt", kNobody, kNobody), 0);
  }
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    if (::geteuid() == 0 && (::setgid(kNobody) != 0 || ::setuid(kNobody) != 0)) ::_exit(9);
    const test::CommandRun run = runTrvl({"chart", "Ann", "1970-01-01", "-o", "kept.txt"});
    ::_exit(run.status == 1 &&
                    run.err == "trvl: file \"kept.txt\": cannot write: Permission denied\n"
                ? 0
                : 1);
  }
  int status = -1;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(readFile("kept.txt"), "old");
  EXPECT_EQ(directoryFiles().size(), 1u);
}

TEST(CommandLineOutput, TextFormatsGoToATerminal) {
  TempDir dir;
  for (const std::string format : {"text", "csv", "json"}) {
    const test::CommandRun run = runTrvl({"chart", "Ann", "1970-01-01", "-f", format}, true);
    EXPECT_EQ(run.status, 0) << format;
    EXPECT_FALSE(run.out.empty()) << format;
  }
  EXPECT_EQ(runTrvl({"compat", "@1", "@2", "-f", "pdf"}, true).status, 2)
      << "refused before the persons are looked for";
}

}  // namespace
}  // namespace trv
