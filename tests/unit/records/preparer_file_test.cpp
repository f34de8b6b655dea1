// The preparer's message is read under the rules of every record file: a
// missing DEALERID.DAT is created empty, and one that is not an ordinary
// file, or a link of another user, gives no message, at once.
#include "records/preparer_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "tests/unit/test_support.h"

namespace trv {
namespace {

using test::TempDir;
using test::writeFile;

const std::string kMessage = "*" + std::string("Harmony Health Store") + std::string(300, ' ');

TEST(PreparerFile, AMissingFileIsCreatedEmptyAndGivesNoMessage) {
  TempDir dir;
  EXPECT_TRUE(readPreparerMessage().empty());
  EXPECT_EQ(std::filesystem::file_size(kPreparerFile), 0u);
}

TEST(PreparerFile, AFifoGivesNoMessageWithoutWaitingForAWriter) {
  TempDir dir;
  ASSERT_EQ(mkfifo(kPreparerFile, 0644), 0);
  EXPECT_TRUE(readPreparerMessage().empty());
}

TEST(PreparerFile, AnotherUsersLinkIsNotRead) {
  if (geteuid() != 0) GTEST_SKIP() << "only root can make a link that belongs to another user";
  TempDir dir;
  writeFile("MESSAGE", kMessage);
  std::filesystem::create_symlink("MESSAGE", kPreparerFile);
  ASSERT_EQ(lchown(kPreparerFile, 65534, 65534), 0);
  EXPECT_TRUE(readPreparerMessage().empty());
  // The user's own link is followed.
  std::filesystem::remove(kPreparerFile);
  std::filesystem::create_symlink("MESSAGE", kPreparerFile);
  ASSERT_FALSE(readPreparerMessage().empty());
  EXPECT_EQ(readPreparerMessage().at(0), "Harmony Health Store");
}

}  // namespace
}  // namespace trv
