// Fixed-length record files: creation, reading beyond the end, writing a
// record whole, blank records up to a record written beyond the end, files
// of odd length and absurd size, a write the disk takes only in part,
// symbolic links in a file's place, and
// files the user may read but not write.
#include "records/record_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>

#include "records/names_file.h"
#include "tests/unit/test_support.h"

namespace trv {
namespace {

using test::readFile;
using test::TempDir;
using test::withFileSizeLimit;
using test::writeFile;

TEST(RecordFile, OpeningCreatesAnEmptyFileWhoseRecordsReadAsBlanks) {
  TempDir dir;
  RecordFile file("NEW.DAT", 128);
  EXPECT_TRUE(std::filesystem::exists("NEW.DAT"));
  EXPECT_EQ(file.recordCount(), 0);
  EXPECT_EQ(file.read(1), std::string(128, ' '));
  EXPECT_EQ(readFile("NEW.DAT"), "");
}

TEST(RecordFile, WritesOneRecordWholeAndBlanksUpToIt) {
  TempDir dir;
  {
    RecordFile file("N.DAT", 4);
    file.write(3, "abcdefg");
    file.write(1, "xy");
  }
  EXPECT_EQ(readFile("N.DAT"), "xy      abcd");
  RecordFile file("N.DAT", 4);
  EXPECT_EQ(file.recordCount(), 3);
  EXPECT_EQ(file.read(3), "abcd");
  EXPECT_EQ(file.read(4), "    ");
  file.write(2, "1234");
  EXPECT_EQ(readFile("N.DAT"), "xy  1234abcd");
}

TEST(RecordFile, APartialLastRecordIsReadPaddedAndCompletedOnWrite) {
  TempDir dir;
  writeFile("ODD.DAT", std::string("ab\0d"
                                   "e",
                                   5));
  RecordFile file("ODD.DAT", 4);
  EXPECT_EQ(file.recordCount(), 2);
  EXPECT_EQ(file.read(1), std::string("ab\0d", 4));
  EXPECT_EQ(file.read(2), "e   ");
  file.write(3, "zzzz");
  EXPECT_EQ(readFile("ODD.DAT"), std::string("ab\0d"
                                             "e   zzzz",
                                             12));
}

TEST(UpdateRecord, KeepsTheBytesTheWriterDoesNotOwn) {
  TempDir dir;
  writeFile("F.DAT", "P123rest");
  updateRecord("F.DAT", 8, [](std::string& record) { record[0] = ' '; });
  EXPECT_EQ(readFile("F.DAT"), " 123rest");
}

TEST(RecordFile, AFileThatCannotBeOpenedIsAnError) {
  TempDir dir;
  std::filesystem::create_directory("DIR.DAT");
  EXPECT_THROW(RecordFile("DIR.DAT", 128), RecordFileError);
}

TEST(RecordFile, AFifoOrADirectoryIsRefusedWithoutWaiting) {
  TempDir dir;
  ASSERT_EQ(mkfifo("FIFO.DAT", 0644), 0);
  std::filesystem::create_directory("DIR.DAT");
  for (const char* name : {"FIFO.DAT", "DIR.DAT"}) {
    for (RecordAccess access : {RecordAccess::Read, RecordAccess::ReadWrite}) {
      EXPECT_THROW(RecordFile(name, 128, access), RecordFileError) << name;
    }
  }
}

// A NAMES.DAT of more than 256 GiB holds more records than an int counts.
TEST(RecordFile, ASparseFileOfOneTebibyteIsCountedAndWritten) {
  TempDir dir;
  constexpr off_t kTebibyte = off_t{1} << 40;
  {
    const int fd = ::open(kNamesFile, O_WRONLY | O_CREAT, 0644);
    ASSERT_GE(fd, 0);
    const bool sized = ftruncate(fd, kTebibyte) == 0;
    ::close(fd);
    if (!sized) GTEST_SKIP() << "the file system takes no file of 1 TiB";
  }
  EXPECT_EQ(RecordFile(kNamesFile, 128).recordCount(), kTebibyte / 128);
  EXPECT_EQ(readPersonEntries().size(), 34u);
  writePersonEntry(34, {"LAST", "01011990"});
  EXPECT_EQ(readPersonEntry(34).name, "LAST" + std::string(19, ' '));
  EXPECT_EQ(std::filesystem::file_size(kNamesFile), static_cast<uintmax_t>(kTebibyte));
}

// NAMES.DAT linked on purpose, to share one database between directories.
TEST(RecordFileLinks, TheUsersOwnLinkIsFollowedForReadingAndWriting) {
  TempDir dir;
  std::filesystem::create_directory("shared");
  writeFile("shared/NAMES.DAT", std::string(128, 'a'));
  std::filesystem::create_symlink("shared/NAMES.DAT", kNamesFile);
  EXPECT_EQ(readPersonEntry(1).name, std::string(23, 'a'));
  writePersonEntry(2, {"SECOND", "02021990"});
  EXPECT_EQ(readFile("shared/NAMES.DAT").size(), 256u);
  EXPECT_TRUE(std::filesystem::is_symlink(kNamesFile));
}

TEST(RecordFileLinks, NoFileIsCreatedThroughALink) {
  TempDir dir;
  std::filesystem::create_symlink("elsewhere/NAMES.DAT", kNamesFile);
  std::filesystem::create_symlink("MISSING.DAT", "FORECAST.DAT");
  for (const char* name : {kNamesFile, "FORECAST.DAT"}) {
    for (RecordAccess access : {RecordAccess::Read, RecordAccess::ReadWrite}) {
      try {
        RecordFile file(name, 128, access);
        ADD_FAILURE() << name << " opened";
      } catch (const RecordFileError& refused) {
        EXPECT_NE(std::string(refused.what()).find("does not exist"), std::string::npos)
            << refused.what();
      }
    }
  }
  EXPECT_THROW(writePersonEntry(1, {"JANE", "01011990"}), RecordFileError);
  EXPECT_FALSE(std::filesystem::exists("MISSING.DAT"));
  EXPECT_FALSE(std::filesystem::exists("elsewhere"));
}

// In a shared directory another user's link could aim at any file of this
// user's: it is not followed, and the file it names keeps its data.
TEST(RecordFileLinks, AnotherUsersLinkIsRefused) {
  if (geteuid() != 0) GTEST_SKIP() << "only root can make a link that belongs to another user";
  TempDir dir;
  writeFile("PRECIOUS", "keep me");
  std::filesystem::create_symlink("PRECIOUS", kNamesFile);
  ASSERT_EQ(lchown(kNamesFile, 65534, 65534), 0);
  try {
    RecordFile file(kNamesFile, 128);
    ADD_FAILURE() << "opened";
  } catch (const RecordFileError& refused) {
    EXPECT_NE(std::string(refused.what()).find("another user"), std::string::npos)
        << refused.what();
  }
  EXPECT_THROW(writePersonEntry(1, {"JANE", "01011990"}), RecordFileError);
  EXPECT_THROW(readPersonEntries(), RecordFileError);
  EXPECT_EQ(readFile("PRECIOUS"), "keep me");
}

// Runs check with the test's files readable but not writable: here after a
// chmod, or, since root may write anything, in a child process that has
// become the user nobody.
void withoutWriteAccess(const std::filesystem::path& file, const std::function<void()>& check) {
  std::filesystem::permissions(file, std::filesystem::perms::owner_read |
                                         std::filesystem::perms::group_read |
                                         std::filesystem::perms::others_read);
  if (geteuid() != 0) {
    check();
    return;
  }
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    if (setgid(65534) != 0 || setuid(65534) != 0) _exit(2);
    check();
    _exit(::testing::Test::HasFailure() ? 1 : 0);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the check failed as nobody";
}

TEST(RecordFile, AWriteProtectedNamesFileIsListedAndPickedFromButNotChanged) {
  TempDir dir;
  const std::string bytes = "JOHN SMITH             06091995  " + std::string(95, ' ');
  writeFile(kNamesFile, bytes);
  withoutWriteAccess(kNamesFile, [&] {
    EXPECT_EQ(readPersonEntries().size(), 1u);
    EXPECT_EQ(personFromEntry(readPersonEntry(1)).name, "JOHN SMITH");
    EXPECT_THROW(writePersonEntry(1, {"JANE", "01011990"}), RecordFileError);
  });
  EXPECT_EQ(readFile(kNamesFile), bytes);
}

TEST(RecordFile, AWriteTheDiskTakesOnlyInPartLeavesTheFileAsItWas) {
  TempDir dir;
  const std::string bytes = "JOHN SMITH             06091995  " + std::string(95, ' ');
  writeFile(kNamesFile, bytes);
  // Room for the blank records up to entry 4, but not for all of entry 4.
  withFileSizeLimit(3 * 128 + 60, [] {
    EXPECT_THROW(writePersonEntry(4, {"JANE", "01011990"}), RecordFileError);
    EXPECT_THROW(writePersonEntry(34, {"JANE", "01011990"}), RecordFileError);
  });
  EXPECT_EQ(readFile(kNamesFile), bytes);
}

}  // namespace
}  // namespace trv
