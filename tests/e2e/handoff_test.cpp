// The hand-offs between the programs, for real: trvl starts trvlmod3 in its
// own place, the comparison program starts trvl again, and the terminal is
// set up once by the first program and put back once by the last.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "tests/e2e/harness.h"

namespace trv::e2e {
namespace {

size_t count(const std::string& text, std::string_view part) {
  size_t n = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

// The descriptors of the process that are hand-off memory files.
int handOffFilesOpen(pid_t pid) {
  int open = 0;
  const std::filesystem::path fds = std::filesystem::path("/proc") / std::to_string(pid) / "fd";
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(fds, error)) {
    const std::string target = std::filesystem::read_symlink(entry.path(), error).string();
    if (target.find("trivelo-handoff") != std::string::npos) ++open;
  }
  return open;
}

TEST(HandOff, ComparisonAndBackKeepTheTerminalSetUpOnce) {
  Session::Options options;
  options.files["FORECAST.DAT"] = "S" + std::string(127, ' ');
  Session s(options);
  ASSERT_TRUE(s.waitForText(8, 26, "* * * M A I N  M E N U * * *")) << s.dump();
  const pid_t pid = s.pid();

  s.send("C");
  ASSERT_TRUE(s.waitUntil([&] { return anyRowHas(s, "C O M P A R I S O N  M E N U"); }))
      << s.dump();
  EXPECT_EQ(s.pid(), pid);
  EXPECT_TRUE(s.running());
  EXPECT_EQ(handOffFilesOpen(pid), 0) << "the started program closes the hand-off file";
  EXPECT_EQ(s.file("COMPAT.DAT"), " ") << "trvlmod3 blanks its start token";

  s.settle();
  s.send("\x1b");
  ASSERT_TRUE(s.waitForText(8, 26, "* * * M A I N  M E N U * * *")) << s.dump();
  EXPECT_EQ(s.file("FORECAST.DAT").substr(0, 1), " ") << "trvl blanked the return flag";
  EXPECT_EQ(s.output().find("Version 4.4"), std::string::npos) << "no logo on the way back";

  s.send("E");
  const std::optional<int> status = s.waitForExit();
  ASSERT_TRUE(status) << s.dump();
  EXPECT_EQ(*status, 0);
  EXPECT_EQ(count(s.output(), "\x1b[?1049h"), 1u);
  EXPECT_EQ(count(s.output(), "\x1b[?1049l"), 1u);
  EXPECT_EQ(count(s.output(), "\x1b[2J"), 1u) << "no program after the first clears the terminal";
  const std::string& out = s.output();
  EXPECT_TRUE(out.ends_with(terminfoString("rmcup")));
}

TEST(HandOff, KeysTypedWithTheMenuKeyReachTheStartedProgram) {
  Session::Options options;
  options.files["FORECAST.DAT"] = "S" + std::string(127, ' ');
  Session s(options);
  ASSERT_TRUE(s.waitForText(8, 26, "* * * M A I N  M E N U * * *")) << s.dump();
  s.settle();
  // C and Enter in one read: Enter takes today's date in trvlmod3.
  s.send("C\r");
  ASSERT_TRUE(s.waitUntil([&] { return anyRowHas(s, "Who is first person for comparison?"); }))
      << s.dump();
}

}  // namespace
}  // namespace trv::e2e
