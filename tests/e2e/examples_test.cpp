// The examples as a reader meets them: those of README.md's "The command
// line" and those of trvl's --help and of each command's, each set run in
// the order written in an empty directory of its own, through the shell
// (for its quotes and redirections) with the built trvl first on PATH.
// Every one of them works.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/e2e/harness.h"

namespace trv::e2e {
namespace {

namespace fs = std::filesystem;

// The lines of README.md's first sh block under "## The command line".
std::vector<std::string> readmeExamples() {
  std::ifstream readme(fs::path(TRIVELO_SOURCE_DIR) / "README.md");
  std::vector<std::string> lines;
  bool inSection = false;
  bool inBlock = false;
  for (std::string line; std::getline(readme, line);) {
    if (line.starts_with("## ")) inSection = line == "## The command line";
    if (!inSection) continue;
    if (!inBlock && line == "```sh") {
      inBlock = true;
    } else if (inBlock && line == "```") {
      break;
    } else if (inBlock && !line.empty()) {
      lines.push_back(line);
    }
  }
  return lines;
}

// The examples of a help text: its lines after "Examples:" that begin with
// the program's name.
std::vector<std::string> helpExamples(const std::string& help) {
  std::vector<std::string> lines;
  std::istringstream text(help.substr(help.find("\nExamples:\n") + 1));
  for (std::string line; std::getline(text, line);) {
    if (line.starts_with("  trvl ")) lines.push_back(line.substr(2));
  }
  return lines;
}

// A directory of its own, removed at the end.
class EmptyDirectory {
 public:
  explicit EmptyDirectory(const std::string& name)
      : path_(fs::temp_directory_path() /
              ("trvl-examples-" + name + "-" + std::to_string(getpid()))) {
    fs::remove_all(path_);
    fs::create_directories(path_);
  }
  ~EmptyDirectory() { fs::remove_all(path_); }
  EmptyDirectory(const EmptyDirectory&) = delete;
  EmptyDirectory& operator=(const EmptyDirectory&) = delete;
  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

DetachedRun shellIn(const fs::path& directory, const std::string& line) {
  Session::Options options;
  options.executable = "/bin/sh";
  options.arguments = {"-c", line};
  options.directory = directory;
  const char* path = std::getenv("PATH");
  options.environment["PATH"] =
      std::string(TRIVELO_BIN_DIR) + ":" + (path ? path : "/usr/bin:/bin");
  return runDetached(options);
}

void expectEachRuns(const std::string& name, const std::vector<std::string>& examples) {
  ASSERT_FALSE(examples.empty()) << name;
  EmptyDirectory directory(name);
  for (const std::string& line : examples) {
    const DetachedRun run = shellIn(directory.path(), line);
    EXPECT_EQ(run.status, 0) << name << ": " << line << "\n" << run.err;
  }
}

TEST(Examples, TheReadmesRunInTheOrderWritten) {
  const std::vector<std::string> examples = readmeExamples();
  ASSERT_GE(examples.size(), 5u);
  EXPECT_TRUE(examples[0].starts_with("trvl names add ")) << examples[0];
  expectEachRuns("readme", examples);
}

TEST(Examples, EachHelpsRunInTheOrderWritten) {
  for (const std::string command :
       {"", "chart", "forecast", "compat", "next", "names", "names add", "names remove"}) {
    const DetachedRun help = shellIn(fs::temp_directory_path(), "trvl " + command + " --help");
    ASSERT_EQ(help.status, 0) << command << help.err;
    expectEachRuns(command.empty() ? "trvl" : command, helpExamples(help.out));
  }
}

}  // namespace
}  // namespace trv::e2e
