// NAMES.DAT records, the names list cell by cell, the select screen, and the
// file kept whole whatever it holds.
#include "widgets/names_list.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "tests/unit/test_support.h"

namespace trv {
namespace {

using test::HeadlessConsole;
using test::namesRecord;
using test::readFile;
using test::TempDir;
using test::writeFile;

// Twenty records; the spare bytes of some hold stray bytes readers ignore.
std::string fixtureFile() {
  // Index n holds entry n + 1, so records[19] is entry 20, the last in the file. The indexes not
  // set below stay blank records, which still count as entries that exist.
  std::vector<std::string> records(20, namesRecord("", ""));
  records[0] = namesRecord("JOHN SMITH", "06091995", 'z');
  // The two blanks inside the name and the dashes in the date are deliberate: the list shows both
  // as stored, while selectPerson hands back "ANN" and reads the date as 6/9/1995.
  records[2] = namesRecord("ANN  LEE", "6-9-1995");
  // Twenty-three letters fill the name field to its last byte; records[5], with twenty-two, leaves
  // one blank at the end.
  records[3] = namesRecord("ABCDEFGHIJKLMNOPQRSTUVW", "12251960", '\0');
  records[4] = namesRecord("NAME ONLY", "");
  records[5] = namesRecord("ABCDEFGHIJKLMNOPQRSTUV", "01011950");
  // Entries 12 and 13 are neighbours with different names and dates, so the answers 12.5 and 12.6
  // show which way a fraction is rounded.
  records[11] = namesRecord("TWELVE", "01121950");
  records[12] = namesRecord("THIRTEEN", "01131950");
  records[17] = namesRecord("RIGHT SIDE", "07041976");
  records[19] = namesRecord("LAST ONE", "02292000");
  std::string bytes;
  for (const std::string& r : records) bytes += r;
  return bytes;
}

// An entry as the list shows it: the date place, a blank, the name field.
std::string shownEntry(std::string_view date, std::string_view name) {
  // resize both pads and cuts, so the result is 10 + 1 + 23 = 34 characters whatever is passed in.
  // That is the width the row checks read from column 7 or column 46.
  std::string d(date);
  d.resize(10, ' ');
  std::string n(name);
  n.resize(23, ' ');
  return d + " " + n;
}

// Members are built in the order declared and destroyed in reverse, so the directory is there
// before the console and outlives it.
struct NamesRun {
  TempDir dir;
  HeadlessConsole h;
  explicit NamesRun(int colours = 16) : h(colours) {}
};

// The list is drawn once and then read back by row, column and width, all counted from 1.
TEST(NamesList, SelectModeCellByCell) {
  NamesRun t;
  writeFile(kNamesFile, fixtureFile());
  showNamesList(t.h.console, ListMode::Select);
  const HeadlessConsole& h = t.h;

  EXPECT_EQ(h.row(1, 27, 15), " Trivelo v.4.4 ");
  // The high digit of an attribute is the background and the low digit the foreground: 0x1E is
  // yellow on blue, 0x1F bright white on blue.
  EXPECT_EQ(h.attr(1, 27), 0x1E);
  EXPECT_EQ(h.attr(2, 1), 0x01);
  EXPECT_EQ(h.row(3), kSelectHeader);
  EXPECT_EQ(h.row(3, 26, 28), "NAME DATABASE SELECT PROGRAM");
  EXPECT_EQ(h.attr(3, 1), 0x31);
  // The corners are the double-line characters of code page 437, compared as raw bytes.
  EXPECT_EQ(h.row(4, 1, 1), "\xC9");
  EXPECT_EQ(h.row(4, 80, 1), "\xBB");
  EXPECT_EQ(h.row(22, 1, 1), "\xC8");
  EXPECT_EQ(h.row(22, 80, 1), "\xBC");
  EXPECT_EQ(h.attr(4, 1), 0x1E);

  // Numbers are right-aligned before their full stop, which falls in column 5 on the left and
  // column 44 on the right: "  1." and " 17." both end in the same cell.
  EXPECT_EQ(h.row(5, 1, 6), "\xBA  1. ");
  EXPECT_EQ(h.row(5, 42, 3), "18.");
  EXPECT_EQ(h.row(21, 1, 44), "\xBA 17." + std::string(36, ' ') + "34.");
  EXPECT_EQ(h.row(21, 80, 1), "\xBA");

  // Left column: entries 1-17 on rows 5-21.
  EXPECT_EQ(h.row(5, 7, 34), shownEntry("06-09-1995", "JOHN SMITH"));
  EXPECT_EQ(h.attr(5, 7), 0x1F);
  EXPECT_EQ(h.row(6, 7, 34), std::string(34, ' '));
  // Entry 2 is blank but has a record in the file, so its cells take the entry colour 0x1F all the
  // same.
  EXPECT_EQ(h.attr(6, 7), 0x1F);
  // The date field is cut by position into 2, 2 and 4 characters with dashes put between:
  // "6-9-1995" gives "6-", "9-" and "1995", hence the doubled dashes.
  EXPECT_EQ(h.row(7, 7, 34), shownEntry("6--9--1995", "ANN  LEE"));
  // Read one column wider than an entry, to show that a full name stops at column 40 and leaves
  // column 41 blank.
  EXPECT_EQ(h.row(8, 7, 35), "12-25-1960 ABCDEFGHIJKLMNOPQRSTUVW ");
  EXPECT_EQ(h.row(9, 7, 34), shownEntry("", "NAME ONLY"));
  // Entry n of the left column is on row n + 4, so entry 13 is on row 17; in the right column the
  // row is n - 13, which puts entry 20 on row 7.
  EXPECT_EQ(h.row(17, 7, 34), shownEntry("01-13-1950", "THIRTEEN"));
  // Right column: entries 18-34 on rows 5-21; the file ends after 20.
  EXPECT_EQ(h.row(5, 46, 34), shownEntry("07-04-1976", "RIGHT SIDE"));
  EXPECT_EQ(h.attr(5, 46), 0x1F);
  EXPECT_EQ(h.row(7, 46, 34), shownEntry("02-29-2000", "LAST ONE"));
  EXPECT_EQ(h.row(8, 42, 38), "21." + std::string(35, ' '));
  // Entry 21 has no record behind it, so its place keeps the frame's 0x1E where a blank record
  // would have turned it 0x1F.
  EXPECT_EQ(h.attr(8, 46), 0x1E);
  EXPECT_EQ(h.row(21, 46, 34), std::string(34, ' '));

  EXPECT_EQ(h.row(23), kSelectBottomLine);
  EXPECT_EQ(h.attr(23, 1), 0x30);
  EXPECT_EQ(h.attr(23, 80), 0x30);
}

// With no colours the same screen uses inverse 0x70 for the header, normal 0x07 for the frame and
// bright 0x0F for the entries.
TEST(NamesList, MonochromeAndMaintenanceMode) {
  NamesRun t(0);
  writeFile(kNamesFile, fixtureFile());
  showNamesList(t.h.console, ListMode::Maintenance);
  const HeadlessConsole& h = t.h;
  EXPECT_EQ(h.row(3, 24, 33), "NAME DATABASE MAINTENANCE PROGRAM");
  EXPECT_EQ(h.row(3, 1, 23), std::string(23, ' '));
  EXPECT_EQ(h.row(3, 57, 24), std::string(24, ' '));
  EXPECT_EQ(h.attr(3, 1), 0x70);
  EXPECT_EQ(h.attr(4, 1), 0x07);
  EXPECT_EQ(h.attr(5, 7), 0x0F);
  EXPECT_EQ(h.row(5, 7, 10), "06-09-1995");
  // The maintenance screen draws its own bottom line.
  EXPECT_EQ(h.row(23), std::string(80, ' '));
  EXPECT_EQ(h.attr(23, 1), 0x07);
}

// Showing the list has a side effect on disk: a file of zero bytes is left behind. With no
// records, no cell takes the entry colour, so column 7 stays 0x1E.
TEST(NamesList, AMissingFileIsCreatedEmptyAndShowsTheLabelsOnly) {
  NamesRun t;
  showNamesList(t.h.console, ListMode::Select);
  EXPECT_TRUE(std::filesystem::exists(kNamesFile));
  EXPECT_EQ(std::filesystem::file_size(kNamesFile), 0u);
  EXPECT_EQ(t.h.row(5, 1, 44), "\xBA  1." + std::string(36, ' ') + "18.");
  EXPECT_EQ(t.h.row(5, 6, 35), std::string(35, ' '));
  EXPECT_EQ(t.h.attr(5, 7), 0x1E);
}

// Each case writes raw bytes, draws the list and looks at one entry. The frame, the bottom line
// and the two rows below must come out the same for all of them.
TEST(NamesList, OddFilesAreListedWithoutHarm) {
  struct Case {
    const char* what;
    std::string bytes;
    int row;
    int column;
    std::string shown;
  };
  const std::string zeros(128, '\0');
  // A record is 128 bytes with the name in the first 23 and the birthdate in the next 10. Cutting
  // at 40 loses spare bytes alone, while the cut at 25 in the second case leaves two characters of
  // the date.
  const std::string partial =
      namesRecord("FIRST", "01011990") + namesRecord("PARTIAL ONE", "02021990").substr(0, 40);
  std::string long40;
  // Six records more than the 34 places on the screen.
  for (int n = 1; n <= 40; ++n) long40 += namesRecord("ENTRY " + std::to_string(n), "03031990");
  const Case cases[] = {
      {"a partial last record is padded with blanks", partial, 6, 7,
       shownEntry("02-02-1990", "PARTIAL ONE")},
      {"a record cut inside the birthdate", namesRecord("X", "0101").substr(0, 25), 5, 7,
       shownEntry("01-  -", "X")},
      {"zero bytes are shown as cells", zeros, 5, 7,
       std::string(2, '\0') + "-" + std::string(2, '\0') + "-" + std::string(4, '\0') + " " +
           std::string(23, '\0')},
      {"more than 34 records: entry 34 is the last shown", long40, 21, 46,
       shownEntry("03-03-1990", "ENTRY 34")},
  };
  for (const Case& c : cases) {
    NamesRun t;
    writeFile(kNamesFile, c.bytes);
    showNamesList(t.h.console, ListMode::Select);
    EXPECT_EQ(t.h.row(c.row, c.column, static_cast<int>(c.shown.size())), c.shown) << c.what;
    EXPECT_EQ(t.h.row(23), kSelectBottomLine) << c.what;
    EXPECT_EQ(t.h.row(22), "\xC8" + std::string(78, '\xCD') + "\xBC") << c.what;
    // Rows 24 and 25 stay blank: nothing spills below the frame and no message is given for such a
    // file.
    EXPECT_EQ(t.h.row(24), std::string(80, ' ')) << c.what;
    EXPECT_EQ(t.h.row(25), std::string(80, ' ')) << c.what;
    // The padding of a short record is for display; the file must keep its length and its bytes.
    EXPECT_EQ(readFile(kNamesFile), c.bytes) << c.what;
  }
}

TEST(NamesList, AFileThatCannotBeOpenedIsReported) {
  NamesRun t;
  // A directory under the file's name makes the open fail. The list is still drawn, with blank
  // entries and a message on row 24, and a direct read gives blanks instead of throwing.
  std::filesystem::create_directory(kNamesFile);
  showNamesList(t.h.console, ListMode::Select);
  EXPECT_EQ(t.h.row(24, 1, 10), " NAMES.DAT");
  EXPECT_EQ(t.h.row(5, 7, 34), std::string(34, ' '));
  EXPECT_EQ(readPersonEntry(1).name, std::string(23, ' '));
}

TEST(NamesFile, ReadsRecordsByNumber) {
  TempDir dir;
  std::string bytes = fixtureFile();
  // The file grows to 36 records, so entries 35 and 36 have real data that must stay out of reach.
  for (int n = 21; n <= 36; ++n) bytes += namesRecord("BEYOND", "04041990");
  writeFile(kNamesFile, bytes);
  const PersonEntry first = readPersonEntry(1);
  EXPECT_EQ(first.name, "JOHN SMITH" + std::string(13, ' '));
  EXPECT_EQ(first.birthdate, "06091995  ");
  EXPECT_FALSE(first.isEmpty());
  EXPECT_TRUE(readPersonEntry(2).isEmpty());
  // Entry 5 has a name and no birthdate, yet counts as empty: a name alone does not make an entry.
  EXPECT_TRUE(readPersonEntry(5).isEmpty());
  EXPECT_EQ(readPersonEntry(5).name, "NAME ONLY" + std::string(14, ' '));
  EXPECT_EQ(readPersonEntry(34).name, "BEYOND" + std::string(17, ' '));
  // 35 and 36 exist on disk, so blanks for them come from the limit of 34 and not from the end of
  // the file; 1000 is past both.
  for (int n : {0, -1, 35, 36, 1000}) {
    const PersonEntry e = readPersonEntry(n);
    EXPECT_EQ(e.name, std::string(23, ' ')) << n;
    EXPECT_EQ(e.birthdate, std::string(10, ' ')) << n;
  }
}

TEST(NamesFile, AWriteChangesOnlyItsOwnRecord) {
  TempDir dir;
  std::string bytes;
  for (int n = 1; n <= 40; ++n) bytes += namesRecord("P" + std::to_string(n), "01011990", 'z');
  writeFile(kNamesFile, bytes);
  // Both fields are too long and are cut to their widths of 23 and 10.
  writePersonEntry(5, {"A NAME LONGER THAN TWENTY-THREE", "0101199012345"});
  std::string expected = bytes;
  // Entry 5 begins at byte 4 x 128 = 512. The expected record is built without the 'z' filler, so
  // a write replaces the spare bytes too.
  expected.replace(4 * 128, 128, namesRecord("A NAME LONGER THAN TWEN", "0101199012"));
  EXPECT_EQ(readFile(kNamesFile), expected);
  // Entry 35 has a record in this file of 40, and still a write to it is ignored, as is one to
  // entry 0.
  writePersonEntry(35, {"OUTSIDE", "01011990"});
  writePersonEntry(0, {"OUTSIDE", "01011990"});
  EXPECT_EQ(readFile(kNamesFile), expected);
}

TEST(NamesFile, AWriteBeyondTheEndAddsEmptyEntries) {
  TempDir dir;
  const std::string start =
      namesRecord("ONE", "01011990") + namesRecord("TWO", "02021990").substr(0, 50);
  writeFile(kNamesFile, start);
  writePersonEntry(5, {"FIVE", "05051990"});
  const std::string bytes = readFile(kNamesFile);
  ASSERT_EQ(bytes.size(), 5u * 128);
  EXPECT_EQ(bytes.substr(0, 128 + 50), start);
  // The file ended at byte 178 and entry 5 starts at 512, so 334 blanks complete entry 2 and make
  // up entries 3 and 4. The bytes already there are kept.
  EXPECT_EQ(bytes.substr(128 + 50, 3 * 128 - 50), std::string(3 * 128 - 50, ' '));
  EXPECT_EQ(bytes.substr(4 * 128), namesRecord("FIVE", "05051990"));
  EXPECT_TRUE(readPersonEntry(3).isEmpty());
  EXPECT_EQ(readPersonEntry(3).name, std::string(23, ' '));
}

TEST(PersonFromEntry, ControlBytesOfADamagedFileBecomeBlanks) {
  // The literal is split because an E straight after \x1b would be read as another hex digit, and
  // the length 7 is given because of the zero byte inside. The two blanks made from \x0c and \0 do
  // not end the name, unlike the stored pair in "ANN  LEE".
  const PickedPerson p = personFromEntry({std::string("AL\x1b"
                                                      "E\x0c\0Z",
                                                      7),
                                          "06091995"});
  EXPECT_EQ(p.name, "AL E  Z");
  EXPECT_EQ(p.birthdate.month, 6);
}

// A date of 0, 0, 0 stands for an entry without a birthdate; the name expected may still be filled
// in.
struct SelectCase {
  const char* answers;
  const char* name;
  int month, day, year;
};

TEST(SelectPerson, HandsBackTheChosenPerson) {
  // 12.6 goes up to 13 and 12.5 down to 12; leading blanks and trailing letters are dropped. An
  // empty line, 0, -3, letters, .4 and Escape are asked again, while numbers past the file or the
  // list are accepted and give an empty person.
  const SelectCase cases[] = {
      {"1\r", "JOHN SMITH", 6, 9, 1995},
      {"3\r", "ANN", 6, 9, 1995},
      {"4\r", "ABCDEFGHIJKLMNOPQRSTUVW", 12, 25, 1960},
      {"6\r", "ABCDEFGHIJKLMNOPQRSTUV", 1, 1, 1950},
      {"12.6\r", "THIRTEEN", 1, 13, 1950},
      {"12.5\r", "TWELVE", 1, 12, 1950},
      {"  13abc\r", "THIRTEEN", 1, 13, 1950},
      {"5\r", "NAME ONLY", 0, 0, 0},
      {"2\r", "", 0, 0, 0},
      {"\r0\r-3\rabc\r.4\r\x1b"
       "1\r",
       "JOHN SMITH", 6, 9, 1995},
      {"21\r", "", 0, 0, 0},
      {"35\r", "", 0, 0, 0},
      {"99999\r", "", 0, 0, 0},
  };
  for (const SelectCase& c : cases) {
    NamesRun t;
    writeFile(kNamesFile, fixtureFile());
    t.h.backend.type(c.answers);
    const PickedPerson p = selectPerson(t.h.console);
    EXPECT_EQ(p.name, c.name) << c.answers;
    EXPECT_EQ(p.birthdate.month, c.month) << c.answers;
    EXPECT_EQ(p.birthdate.day, c.day) << c.answers;
    EXPECT_EQ(p.birthdate.year, c.year) << c.answers;
    // An empty script shows that no answer was left unread, so the question did not end before the
    // last one.
    EXPECT_TRUE(t.h.backend.scriptEmpty()) << c.answers;
    EXPECT_EQ(readFile(kNamesFile), fixtureFile()) << c.answers;
  }
}

TEST(SelectPerson, AsksAgainAtTheSamePlaceUntilANumberOfOneOrMore) {
  struct Case {
    const char* typed;
    const char* field;  // row 23, columns 75-80, while it waits
  };
  const Case cases[] = {
      {"", "      "}, {"0\r", "      "}, {"abc\r", "      "}, {"1234567", "12345 "}};
  for (const Case& c : cases) {
    // None of these scripts gives a valid answer, so the question runs out of keys while waiting.
    // The exception leaves the screen as it was at that wait. The field takes five characters: of
    // 1234567 the last two are dropped.
    NamesRun t;
    t.h.backend.type(c.typed);
    EXPECT_THROW(selectPerson(t.h.console), ScriptExhausted) << c.typed;
    EXPECT_EQ(t.h.row(23, 75, 6), c.field) << c.typed;
    EXPECT_EQ(t.h.row(23, 1, 74), std::string(kSelectBottomLine).substr(0, 74)) << c.typed;
    EXPECT_EQ(t.h.attr(23, 75), 0x30) << c.typed;
  }
}

TEST(SelectPerson, TakesAnotherProgramsHeaderAndBottomLine) {
  NamesRun t;
  writeFile(kNamesFile, fixtureFile());
  const std::string header(80, 'H');
  const std::string bottom = std::string(74, 'B') + "123456";
  // The x is refused, so its cell is restored from the caller's bottom line; 18 then covers the 1
  // and 2 of "123456" and leaves "183456".
  t.h.backend.type("x\r18\r");
  const PickedPerson p = selectPerson(t.h.console, header.c_str(), bottom.c_str());
  EXPECT_EQ(p.name, "RIGHT SIDE");
  EXPECT_EQ(t.h.row(3), header);
  EXPECT_EQ(t.h.row(23, 1, 74), bottom.substr(0, 74));
  // An answer asked again covers the old one with the line's own characters.
  EXPECT_EQ(t.h.row(23, 75, 6), "183456");
}

}  // namespace
}  // namespace trv
