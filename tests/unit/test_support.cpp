// Test helpers.
#include "tests/unit/test_support.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <fstream>
#include <random>
#include <sstream>

namespace trv::test {

// Gives tests a working directory of their own, a printer that fails on demand, file and record
// builders and a file size limit. TempDir changes the current directory of the whole process, so
// objects of it must end in reverse order of their making.
TempDir::TempDir() {
  std::random_device random;
  previous_ = std::filesystem::current_path();
  path_ = std::filesystem::temp_directory_path() /
          ("trivelo-test-" + std::to_string(random()) + std::to_string(random()));
  std::filesystem::create_directories(path_);
  std::filesystem::current_path(path_);
}

TempDir::~TempDir() {
  std::filesystem::current_path(previous_);
  // With an error code, a failed removal does not throw out of the destructor.
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

void RecordingPrinter::write(std::string_view data) {
  // Throws before anything is kept, and only once: the limit is cleared, so a retry succeeds. With
  // a limit of 10 and 8 bytes held, 2 more pass but 3 fail.
  if (failAfterBytes >= 0 && static_cast<long>(bytes.size() + data.size()) > failAfterBytes) {
    ++failures;
    failAfterBytes = -1;
    throw PrinterFailure("printer off line");
  }
  bytes.append(data);
}

std::vector<std::string> split(const std::string& text, const std::string& by) {
  std::vector<std::string> parts;
  size_t start = 0;
  // The separator must not be empty, or start would never advance.
  for (size_t at; (at = text.find(by, start)) != std::string::npos; start = at + by.size()) {
    parts.push_back(text.substr(start, at - start));
  }
  parts.push_back(text.substr(start));
  return parts;
}

std::string typedDate(const Date& date) {
  const std::string text = dateText(date);
  return text.substr(0, 2) + text.substr(3, 2) + text.substr(6, 4);
}

std::string readFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

void writeFile(const std::filesystem::path& path, std::string_view bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string namesRecord(std::string_view name, std::string_view birthdate, char spare) {
  std::string record(name.substr(0, 23));
  record.resize(23, ' ');
  record += birthdate.substr(0, 10);
  record.resize(33, ' ');
  record.resize(128, spare);
  return record;
}

void withFileSizeLimit(rlim_t limit, const std::function<void()>& check) {
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    const rlimit small{limit, limit};
    // Ignoring the signal lets a write past the limit return an error instead of killing the
    // child.
    if (std::signal(SIGXFSZ, SIG_IGN) == SIG_ERR || setrlimit(RLIMIT_FSIZE, &small) != 0) _exit(2);
    check();
    // _exit keeps the child from running the parent's remaining tests and exit handlers; the
    // status alone carries the result back.
    _exit(::testing::Test::HasFailure() ? 1 : 0);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the check failed under the limit";
}

}  // namespace trv::test
