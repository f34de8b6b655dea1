// The installed system: this build installed with CMake under /usr into a
// fresh DESTDIR gives the FHS layout; the installed trvl, started from
// another directory, reaches trvlmod2 and trvlmod3 in libexec/trivelo/ and
// comes back, and its `trvl serve` goes on as trvlserve there; man shows the installed page, which
// mandoc finds clean; the changelog is Debian's for this version; the desktop entry is valid and
// its icon draws; and the bash completion completes commands, options and their values. With
// TRIVELO_INSTALLED_ROOT set (to / after the package is installed), the same is checked of the
// system installed there.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "tests/e2e/harness.h"

namespace trv::e2e {
namespace {

namespace fs = std::filesystem;

struct CommandRun {
  int status = -1;
  std::string out;
};

// A shell command's exit status and standard output.
CommandRun runCommand(const std::string& command) {
  CommandRun run;
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return run;
  char buffer[4096];
  for (size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) run.out.append(buffer, n);
  const int raw = pclose(pipe);
  run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  return run;
}

std::string quoted(const fs::path& path) { return "'" + path.string() + "'"; }

fs::path temporaryDirectory(const std::string& name) {
  const fs::path path = fs::temp_directory_path() / (name + "-" + std::to_string(getpid()));
  fs::remove_all(path);
  fs::create_directories(path);
  return path;
}

// The program the process runs now.
fs::path runningProgram(pid_t pid) {
  std::error_code error;
  return fs::read_symlink(fs::path("/proc") / std::to_string(pid) / "exe", error);
}

class Installed : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    if (const char* root = std::getenv("TRIVELO_INSTALLED_ROOT"); root != nullptr && *root) {
      root_ = root;
      return;
    }
    destdir_ = temporaryDirectory("trivelo-install");
    root_ = destdir_;
    const CommandRun install =
        runCommand("DESTDIR=" + quoted(destdir_) + " " + quoted(TRIVELO_CMAKE) + " --install " +
                   quoted(TRIVELO_BUILD_DIR) + " --prefix /usr 2>&1");
    ASSERT_EQ(install.status, 0) << install.out;
  }
  static void TearDownTestSuite() {
    if (!destdir_.empty()) fs::remove_all(destdir_);
  }

  static fs::path prefix() { return root_ / "usr"; }

  static fs::path destdir_;  // empty when the system was installed before
  static fs::path root_;
};

fs::path Installed::destdir_;
fs::path Installed::root_;

// A file of the installed system: executable or not.
bool executable(const fs::path& file) {
  return (fs::status(file).permissions() & fs::perms::owner_exec) != fs::perms::none;
}

TEST_F(Installed, FilesFollowTheFhs) {
  const std::map<std::string, bool> expected = {
      {"usr/bin/trvl", true},
      {"usr/libexec/trivelo/trvlmod2", true},
      {"usr/libexec/trivelo/trvlmod3", true},
      {"usr/libexec/trivelo/trvlserve", true},
      {"usr/libexec/trivelo/trivelo-print.so", false},
      {"usr/libexec/trivelo/trivelo-queue.so", false},
      {"usr/libexec/trivelo/trivelo-pictures.so", false},
      {"usr/share/man/man1/trvl.1.gz", false},
      {"usr/share/trivelo/schemas/chart.schema.json", false},
      {"usr/share/trivelo/schemas/common.schema.json", false},
      {"usr/share/trivelo/schemas/compat.schema.json", false},
      {"usr/share/trivelo/schemas/forecast.schema.json", false},
      {"usr/share/trivelo/schemas/names.schema.json", false},
      {"usr/share/trivelo/schemas/next.schema.json", false},
      {"usr/share/bash-completion/completions/trvl", false},
      {"usr/share/applications/trivelo.desktop", false},
      {"usr/share/icons/hicolor/scalable/apps/trivelo.svg", false},
      {"usr/share/doc/trivelo/copyright", false},
      {"usr/share/doc/trivelo/changelog.gz", false},
      {"usr/share/doc/trivelo/README.md", false},
      {"usr/share/lintian/overrides/trivelo", false},
  };
  // In a DESTDIR of its own the install holds these files and no others.
  std::map<std::string, bool> installed;
  if (destdir_.empty()) {
    for (const auto& [file, isProgram] : expected) {
      if (fs::is_regular_file(root_ / file)) installed[file] = executable(root_ / file);
    }
  } else {
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(destdir_)) {
      if (entry.is_directory()) continue;
      installed[fs::relative(entry.path(), destdir_).string()] =
          entry.is_regular_file() && !entry.is_symlink() && executable(entry.path());
    }
  }
  EXPECT_EQ(installed, expected);
}

TEST_F(Installed, TrvlFromAnotherDirectoryReachesTrvlmod2AndTrvlmod3AndComesBack) {
  Session::Options options = menuStart();
  options.executable = prefix() / "bin/trvl";
  Session s(options);
  ASSERT_TRUE(requestForecast(s)) << s.dump();
  s.send("s");
  ASSERT_TRUE(s.waitUntil([&] {
    return anyRowHas(s, "USE THIS TIME TO STUDY, PLAN AND MEDITATE");
  })) << s.dump();
  EXPECT_EQ(runningProgram(s.pid()), prefix() / "libexec/trivelo/trvlmod2");
  s.settle();
  s.send(" ");
  ASSERT_TRUE(s.waitUntil([&] { return menuComplete(s); })) << s.dump();
  EXPECT_EQ(runningProgram(s.pid()), prefix() / "bin/trvl");

  s.settle();
  s.send("C");
  ASSERT_TRUE(s.waitUntil([&] { return anyRowHas(s, "C O M P A R I S O N  M E N U"); }))
      << s.dump();
  EXPECT_EQ(runningProgram(s.pid()), prefix() / "libexec/trivelo/trvlmod3");
  s.settle();
  s.send("\x1b");
  ASSERT_TRUE(s.waitUntil([&] { return menuComplete(s); })) << s.dump();

  s.send("E");
  const std::optional<int> status = s.waitForExit();
  ASSERT_TRUE(status) << s.dump();
  EXPECT_EQ(*status, 0);
}

// trvl serve goes on as the server in libexec/trivelo/, which finds the
// installed trvl for its sessions: it listens, names its address and ends
// on SIGTERM with status 0.
TEST_F(Installed, TrvlServeGoesOnAsTheInstalledServer) {
  const fs::path directory = temporaryDirectory("trivelo-serve");
  const std::string trvl = (prefix() / "bin/trvl").string();
  int out[2];
  ASSERT_EQ(pipe(out), 0);
  const pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    dup2(out[1], STDOUT_FILENO);
    close(out[0]);
    close(out[1]);
    if (chdir(directory.c_str()) != 0) _exit(127);
    execl(trvl.c_str(), "trvl", "serve", "--listen", "127.0.0.1:0", nullptr);
    _exit(127);
  }
  close(out[1]);
  FILE* lines = fdopen(out[0], "r");
  char line[256] = {};
  const bool named = fgets(line, sizeof line, lines) != nullptr;
  const fs::path program = runningProgram(pid);
  kill(pid, SIGTERM);
  int status = 0;
  waitpid(pid, &status, 0);
  fclose(lines);
  fs::remove_all(directory);
  ASSERT_TRUE(named);
  EXPECT_EQ(std::string(line).rfind("http://127.0.0.1:", 0), 0u) << line;
  EXPECT_EQ(program, prefix() / "libexec/trivelo/trvlserve");
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
}

TEST_F(Installed, ManShowsTheInstalledPageWithoutWarnings) {
  const std::string man = "MANPATH=" + quoted(prefix() / "share/man") + " MANWIDTH=80 man ";
  const CommandRun where = runCommand(man + "-w trvl");
  EXPECT_EQ(where.out, (prefix() / "share/man/man1/trvl.1.gz").string() + "\n");
  // Unjustified, so that the words stand one blank apart.
  const CommandRun page = runCommand(man + "--warnings --nj -P cat trvl 2>&1");
  EXPECT_EQ(page.status, 0);
  EXPECT_EQ(page.out.rfind("TRVL(1)", 0), 0u) << page.out.substr(0, 200);
  EXPECT_NE(page.out.find("biorhythm charts, daily forecasts"), std::string::npos);
  EXPECT_NE(page.out.find("trvl chart PERSON"), std::string::npos) << "the command line";
  EXPECT_EQ(page.out.find("warning"), std::string::npos) << page.out;
  // The footer names the version trvl gives, and a date.
  const CommandRun version = runCommand(quoted(prefix() / "bin/trvl") + " --version");
  const std::string number = version.out.substr(
      version.out.rfind(' ') + 1, version.out.find('\n') - version.out.rfind(' ') - 1);
  const size_t footer = page.out.rfind("TRIVELO ");
  ASSERT_NE(footer, std::string::npos) << page.out;
  EXPECT_EQ(page.out.substr(footer, 8 + number.size()), "TRIVELO " + number);
  EXPECT_NE(page.out.find_first_of("0123456789", footer + 8 + number.size()), std::string::npos)
      << page.out.substr(footer);

  const CommandRun lint = runCommand("mandoc -Tlint -W style " +
                                     quoted(prefix() / "share/man/man1/trvl.1.gz") + " 2>&1");
  EXPECT_EQ(lint.status, 0) << lint.out;
  EXPECT_EQ(lint.out, "");
}

TEST_F(Installed, ChangelogIsDebiansFormatForThisVersion) {
  const CommandRun changelog =
      runCommand("dpkg-parsechangelog -S Version -l " +
                 quoted(prefix() / "share/doc/trivelo/changelog.gz") + " 2>&1");
  const CommandRun version = runCommand(quoted(prefix() / "bin/trvl") + " --version");
  EXPECT_EQ(changelog.status, 0) << changelog.out;
  EXPECT_EQ("trvl (TRIVELO) " + changelog.out, version.out);
}

TEST_F(Installed, DesktopEntryIsValidAndItsIconDraws) {
  const fs::path entry = prefix() / "share/applications/trivelo.desktop";
  const CommandRun check = runCommand("desktop-file-validate " + quoted(entry) + " 2>&1");
  EXPECT_EQ(check.status, 0);
  EXPECT_EQ(check.out, "");
  // The icon it names stands in the hicolor theme and draws at a menu's size.
  const CommandRun icon = runCommand("sed -n 's/^Icon=//p' " + quoted(entry));
  ASSERT_EQ(icon.out, "trivelo\n");
  const fs::path svg = prefix() / "share/icons/hicolor/scalable/apps/trivelo.svg";
  const CommandRun drawn = runCommand("rsvg-convert -w 48 -h 48 " + quoted(svg) + " 2>&1");
  EXPECT_EQ(drawn.status, 0) << drawn.out;
  EXPECT_EQ(drawn.out.substr(0, 8), "\x89PNG\r\n\x1a\n");
}

// What the completion offers for the line typed so far (the last word is
// the one being completed), with tables set up by setup, in a directory
// that holds the file picture.png.
std::vector<std::string> complete(const fs::path& completion, const std::string& setup,
                                  const std::string& line) {
  const fs::path directory = temporaryDirectory("trivelo-completion");
  std::ofstream(directory / "picture.png").put('x');
  std::ofstream script(directory / "complete.sh");
  script << "source " << quoted(completion) << "\n"
         << setup << "\n"
         << "COMP_WORDS=(" << line << (line.back() == ' ' ? "''" : "") << ")\n"
         << "COMP_CWORD=$((${#COMP_WORDS[@]} - 1))\n"
         << "_trvl\n"
         << "printf '%s\\n' \"${COMPREPLY[@]}\"\n";
  script.close();
  const CommandRun run =
      runCommand("cd " + quoted(directory) + " && bash --noprofile --norc complete.sh 2>&1");
  fs::remove_all(directory);
  std::vector<std::string> offered;
  std::istringstream lines(run.out);
  for (std::string word; std::getline(lines, word);) {
    if (!word.empty()) offered.push_back(word);
  }
  return offered;
}

TEST_F(Installed, CompletionCompletesCommandsOptionsAndValues) {
  const fs::path completion = prefix() / "share/bash-completion/completions/trvl";
  using Words = std::vector<std::string>;
  // The commands, options and values of trvl itself.
  const std::vector<std::pair<std::string, Words>> own = {
      {"trvl ", {"chart", "forecast", "compat", "next", "names", "help"}},
      {"trvl help ", {"chart", "forecast", "compat", "next", "names"}},
      {"trvl next @1 --f", {"--from", "--format"}},
      {"trvl help names ", {"add", "remove"}},
      {"trvl -", {"--mono", "--help", "--version"}},
      {"trvl f", {"forecast"}},
      {"trvl chart 'Ann Lee' 1970-01-01 --s", {"--spacing"}},
      {"trvl chart @1 --spacing ", {"single", "double", "lines"}},
      {"trvl chart @1 -f ", {"text", "pdf", "csv", "json", "ics", "svg", "png"}},
      {"trvl chart @1 -o pic", {"picture.png"}},
      {"trvl chart @1 --days ", {}},
      {"trvl forecast @1 --format ", {"text", "json", "pdf"}},
      {"trvl compat @1 @2 --date t", {"today", "tomorrow"}},
      {"trvl chart @1 --to y", {"yesterday"}},
      {"trvl names ", {"add", "remove"}},
      {"trvl names -f ", {"text", "csv", "json"}},
      {"trvl names add Ann 1970-01-01 -", {"--entry", "--help"}},
  };
  for (const auto& [line, expected] : own) {
    EXPECT_EQ(complete(completion, "", line), expected) << line;
  }

  const std::string tables = R"(
_trvl_commands=([trvl]="chart names" ["trvl names"]="add remove")
_trvl_options=([trvl]="--help --version" ["trvl chart"]="--days -f -o" ["trvl names add"]="--entry")
_trvl_values=(["trvl chart --days"]="" ["trvl chart -f"]="text csv json" ["trvl chart -o"]=@file)
)";
  const std::vector<std::pair<std::string, Words>> cases = {
      {"trvl ", {"chart", "names"}},
      {"trvl na", {"names"}},
      {"trvl -", {"--help", "--version"}},
      {"trvl chart 'Ann Lee' 1970-01-01 -", {"--days", "-f", "-o"}},
      {"trvl chart 'Ann Lee' 1970-01-01 -f ", {"text", "csv", "json"}},
      {"trvl chart -f c", {"csv"}},
      {"trvl chart -o pic", {"picture.png"}},
      {"trvl chart --days 30 -", {"--days", "-f", "-o"}},
      {"trvl chart --days ", {}},
      {"trvl chart Ann ", {}},
      {"trvl chart names ", {}},
      {"trvl names ", {"add", "remove"}},
      {"trvl names add -", {"--entry"}},
  };
  for (const auto& [line, expected] : cases) {
    EXPECT_EQ(complete(completion, tables, line), expected) << line;
  }
}

}  // namespace
}  // namespace trv::e2e
