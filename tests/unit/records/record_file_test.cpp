// Fixed-length record files: creation, reading beyond the end, writing a
// record whole, blank records up to a record written beyond the end, and
// files of odd length.
#include "records/record_file.h"

#include <gtest/gtest.h>

#include "tests/unit/test_support.h"

namespace trv {
namespace {

using test::readFile;
using test::TempDir;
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

}  // namespace
}  // namespace trv
