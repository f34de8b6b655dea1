// The locks on the hand-off records: a record written for the program
// started next stays locked until that program takes it, a record withdrawn
// is free again, and a run that finds another run's record locked waits a
// little, then leaves it alone.
#include "records/start_records.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

#include "posix/fd.h"
#include "records/record_file.h"
#include "tests/unit/test_support.h"

namespace trv {
namespace {

using test::readFile;
using test::TempDir;
using test::writeFile;

// Another run's hold on the file, as a descriptor of its own with the lock.
UniqueFd lockAsAnotherRun(const char* name) {
  UniqueFd fd(::open(name, O_RDWR | O_CLOEXEC));
  if (fd && ::flock(fd.get(), LOCK_EX | LOCK_NB) != 0) fd.reset();
  return fd;
}

const std::string kPending = "SLLH" + std::string(124, '#');

TEST(HandOffLocks, ARequestStaysLockedUntilTheStartedProgramTakesIt) {
  TempDir dir;
  writeFile(kForecastFile, std::string(128, '#'));
  writeForecastRequest('S', "LLH");
  EXPECT_EQ(readFile(kForecastFile), kPending);
  EXPECT_FALSE(lockAsAnotherRun(kForecastFile)) << "locked while the next program starts";

  // The locked descriptor survives exec, and the variable tells its number.
  const char* variable = std::getenv("TRIVELO_FORECAST_FD");
  ASSERT_NE(variable, nullptr);
  const int passed = std::atoi(variable);
  EXPECT_EQ(fcntl(passed, F_GETFD) & FD_CLOEXEC, 0);

  const ForecastRequest request = readForecastRequest();
  EXPECT_EQ(request.output, 'S');
  EXPECT_EQ(request.dayCode, "LLH");
  EXPECT_EQ(std::getenv("TRIVELO_FORECAST_FD"), nullptr);
  EXPECT_TRUE(lockAsAnotherRun(kForecastFile)) << "free once taken";
}

TEST(HandOffLocks, AWithdrawnRequestIsBlankAndFree) {
  TempDir dir;
  writeForecastRequest('P', "THJ");
  withdrawForecastRequest();
  EXPECT_EQ(readFile(kForecastFile), std::string(128, ' '));
  EXPECT_TRUE(lockAsAnotherRun(kForecastFile));
  EXPECT_EQ(std::getenv("TRIVELO_FORECAST_FD"), nullptr);

  setStartToken('1');
  EXPECT_FALSE(lockAsAnotherRun(kCompatFile));
  setStartToken(' ');
  EXPECT_EQ(readFile(kCompatFile), " ");
  EXPECT_TRUE(lockAsAnotherRun(kCompatFile));
}

// trvl started while another run hands over to trvlmod2 must not blank that
// run's request, nor put its own in its place.
TEST(HandOffLocks, AnotherRunsPendingRecordIsLeftAlone) {
  TempDir dir;
  writeFile(kForecastFile, kPending);
  writeFile(kCompatFile, "1");
  const UniqueFd forecast = lockAsAnotherRun(kForecastFile);
  const UniqueFd compat = lockAsAnotherRun(kCompatFile);
  ASSERT_TRUE(forecast && compat);

  EXPECT_EQ(takeReturnFlag(), ' ') << "an ordinary start";
  try {
    writeForecastRequest('S', "HHH");
    ADD_FAILURE() << "written";
  } catch (const RecordFileError& refused) {
    EXPECT_NE(std::string(refused.what()).find("in use"), std::string::npos) << refused.what();
  }
  EXPECT_FALSE(takeStartToken());
  EXPECT_EQ(readFile(kForecastFile), kPending);
  EXPECT_EQ(readFile(kCompatFile), "1");
}

TEST(HandOffLocks, ARunWaitsForALockThatIsSoonLetGo) {
  TempDir dir;
  writeFile(kForecastFile, kPending);
  UniqueFd held = lockAsAnotherRun(kForecastFile);
  ASSERT_TRUE(held);
  std::thread letGo([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    held.reset();
  });
  EXPECT_EQ(takeReturnFlag(), 'S');
  letGo.join();
  EXPECT_EQ(readFile(kForecastFile), "    " + std::string(124, '#'));
}

}  // namespace
}  // namespace trv
