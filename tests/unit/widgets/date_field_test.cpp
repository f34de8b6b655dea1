// The date entry field key by key (places, checks, Backspace, Escape, Enter
// for today) and the rejection message of the date check.
#include "widgets/date_field.h"

#include <gtest/gtest.h>

#include "pc/keys.h"
#include "tests/unit/test_support.h"
#include "widgets/palette.h"

namespace trv {
namespace {

using test::HeadlessConsole;

// Types scripted keys into the date field on a headless console and checks the date returned, the
// characters and colours on screen, and the message for a refused date. A script may stop early:
// the backend then throws ScriptExhausted, which runField turns into a result marked as waiting,
// so a half-filled field can be examined. The field checks only single digits and pairs as they
// are typed, while validateDate judges the whole date. That is why month 00 and June 31 pass the
// first set of cases.
struct FieldRun {
  bool waiting = false;  // the field still asks when the keys run out
  EnteredDate date;
};

// Prints the caller's dashes, then runs the field on the keys.
FieldRun runField(HeadlessConsole& h, const DateFieldLayout& field, std::string_view keys) {
  // The field's own colours are checked later, so the dashes get the question colour first, as a
  // caller would do it.
  h.console.use(palette::kQuestion);
  h.console.printAt(field.row, field.monthColumn, "  -  -    ");
  h.backend.type(keys);
  try {
    return {false, enterDate(h.console, field)};
  } catch (const ScriptExhausted&) {
    return {true, {}};
  }
}

// Holds one key script and its outcome. A null shown leaves the screen unchecked, and the date
// counts only when the field is not waiting.
struct FieldCase {
  const char* what;
  std::string_view keys;
  bool birthdate;
  bool waiting;
  EnteredDate date;
  const char* shown;  // row 14 from the month's tens digit, 10 columns
};

// Places count digits from 1: month 1 and 2, day 3 and 4, year 5 to 8. The eighth digit ends the
// field without Enter. In "0631\b511995" Backspace returns to place 4, 5 is refused as it would
// make 35, 1 makes 31 again, and 1995 follows. In "061\b\b\b\b12251999" three Backspaces lead from
// place 4 to place 1 and the fourth does nothing.
const FieldCase kFieldCases[] = {
    {"a plain date", "06091995", false, false, {false, {6, 9, 1995}}, "06-09-1995"},
    {"month 13 asks the units again", "13", false, true, {}, "1_-  -    "},
    {"then 2 gives month 12", "132011995", false, false, {false, {12, 1, 1995}}, "12-01-1995"},
    {"month 00 passes the field", "00001995", false, false, {false, {0, 0, 1995}}, "00-00-1995"},
    {"month tens takes only 0 and 1",
     "2909061995",
     false,
     false,
     {false, {9, 6, 1995}},
     "09-06-1995"},
    {"day 35 asks the units again", "0635", false, true, {}, "06-3_-    "},
    {"day 32 asks the units again", "0632", false, true, {}, "06-3_-    "},
    {"day 31 passes", "06311995", false, false, {false, {6, 31, 1995}}, "06-31-1995"},
    {"day 30 passes", "06301995", false, false, {false, {6, 30, 1995}}, "06-30-1995"},
    {"day tens above 3 is ignored", "064051995", false, false, {false, {6, 5, 1995}}, "06-05-1995"},
    {"year thousands 0 and 5-9 are ignored",
     "0101056789"
     "1995",
     false,
     false,
     {false, {1, 1, 1995}},
     "01-01-1995"},
    {"highest year", "12314999", false, false, {false, {12, 31, 4999}}, "12-31-4999"},
    {"Backspace at place 5 asks the day units again, checked again",
     "0631\b511995",
     false,
     false,
     {false, {6, 31, 1995}},
     "06-31-1995"},
    {"Backspace at place 5 erases its underscore", "0631\b", false, true, {}, "06-3_-    "},
    {"Backspace back over both groups; at place 1 ignored",
     "061\b\b\b\b12251999",
     false,
     false,
     {false, {12, 25, 1999}},
     "12-25-1999"},
    {"Backspace into the month units checks the month again",
     "12\b30011995",
     false,
     false,
     {false, {10, 1, 1995}},
     "10-01-1995"},
    {"Backspace in the year",
     "0101199\b\b\b2000",
     false,
     false,
     {false, {1, 1, 2000}},
     "01-01-2000"},
    {"letters, blanks and Enter after place 1 are ignored",
     "0a6\r0x9 19q95\r",
     false,
     false,
     {false, {6, 9, 1995}},
     "06-09-1995"},
    {"Escape at place 1", "\x1b", false, false, {true, {0, 0, 0}, 1}, nullptr},
    {"Escape at place 5", "0609\x1b", false, false, {true, {0, 0, 0}, 5}, nullptr},
    {"Enter at place 1 takes today", "\r", false, false, {false, {6, 9, 1995}}, " 6  9  1995"},
    {"birthdate field: Enter ignored",
     "\r06091995",
     true,
     false,
     {false, {6, 9, 1995}},
     "06-09-1995"},
    {"birthdate field: Escape", "06\x1b", true, false, {true, {}, 3}, nullptr},
};

TEST(DateField, KeySequences) {
  for (const FieldCase& c : kFieldCases) {
    HeadlessConsole h;
    const DateFieldLayout field = c.birthdate ? kBirthdateField : kDateToUseField;
    const FieldRun run = runField(h, field, c.keys);
    // Stops the whole test, since the date means nothing if the field ended when it should wait,
    // or the reverse.
    ASSERT_EQ(run.waiting, c.waiting) << c.what;
    if (!c.waiting) {
      EXPECT_EQ(run.date.aborted, c.date.aborted) << c.what;
      EXPECT_EQ(run.date.abortedAtPlace, c.date.abortedAtPlace) << c.what;
      // After Escape only the flag and the place are compared, not the date.
      if (!c.date.aborted) {
        EXPECT_EQ(run.date.date.month, c.date.date.month) << c.what;
        EXPECT_EQ(run.date.date.day, c.date.date.day) << c.what;
        EXPECT_EQ(run.date.date.year, c.date.date.year) << c.what;
      }
    }
    if (c.shown) {
      const std::string expected = c.shown;
      // The expected text sets how many columns are read: today's date takes 11, typed digits and
      // dashes 10.
      EXPECT_EQ(h.row(field.row, field.monthColumn, static_cast<int>(expected.size())), expected)
          << c.what;
    }
  }
}

// One extended key comes at place 1 and one at place 2, because Enter makes the first place a
// special case.
TEST(DateField, ExtendedKeysAreIgnored) {
  HeadlessConsole h;
  h.backend.typeExtended(keys::kScanF1);
  h.backend.type("0");
  h.backend.typeExtended(keys::kScanLeft);
  h.backend.type("6091995");
  const EnteredDate date = enterDateToUse(h.console);
  EXPECT_FALSE(date.aborted);
  EXPECT_EQ(date.date.month, 6);
  EXPECT_EQ(date.date.year, 1995);
}

TEST(DateField, TodayCoversTheDashesWithNumbers) {
  HeadlessConsole h;
  // A date with two digits in month and day, to show that both dashes are overwritten.
  h.backend.setNow({2024, 11, 30, 0});
  const FieldRun run = runField(h, kDateToUseField, "\r");
  ASSERT_FALSE(run.waiting);
  EXPECT_EQ(run.date.date.month, 11);
  EXPECT_EQ(run.date.date.day, 30);
  EXPECT_EQ(run.date.date.year, 2024);
  // Today's numbers stand one column to the right of typed digits: 11 in columns 49 and 50, 30 in
  // 52 and 53. They cover the dashes at 50 and 53.
  EXPECT_EQ(h.row(14, 48, 12), " 11 30 2024 ");
  EXPECT_EQ(h.attr(14, 49), 0x1F);
}

// Each script runs out while the field waits, which leaves the hint of the current place on
// screen.
TEST(DateField, HintsFollowThePlaceOnlyInTheDateToUseForm) {
  HeadlessConsole h;
  runField(h, kDateToUseField, "");
  EXPECT_EQ(h.row(17, 22, 36), "   Press <Enter> for Current Date   ");
  EXPECT_EQ(h.row(18, 22, 6), "    or");
  EXPECT_EQ(h.attr(17, 25), 0x0E);
  EXPECT_EQ(h.row(14, 48, 1), "_");
  EXPECT_EQ(h.attr(14, 48), 0x1F);

  // The same console is used again, so the old hint is still there and this run must replace it,
  // blanking the "or" line too.
  runField(h, kDateToUseField, "0");
  EXPECT_EQ(h.row(17, 22, 36), "  Press backspace to correct entry  ");
  EXPECT_EQ(h.row(18, 22, 6), "      ");

  runField(h, kDateToUseField, "0\b");
  EXPECT_EQ(h.row(17, 22, 36), "   Press <Enter> for Current Date   ");
  EXPECT_EQ(h.row(18, 22, 6), "    or");

  // A fresh console, as the hints left on the first one would hide whether this form draws any.
  HeadlessConsole birth;
  runField(birth, kBirthdateField, "06");
  EXPECT_EQ(birth.row(17, 1, 80), std::string(80, ' '));
  EXPECT_EQ(birth.attr(17, 25), 0x07);
  EXPECT_EQ(birth.row(14, 37, 5), "06-_ ");
  EXPECT_EQ(birth.attr(14, 37), 0x1F);
}

// With no colours the field is bright white on black, 0x0F, where colour gives 0x1F, and the hint
// is plain 0x07 instead of 0x0E.
TEST(DateField, MonochromeColours) {
  HeadlessConsole h(0);
  runField(h, kDateToUseField, "1");
  EXPECT_EQ(h.attr(14, 48), 0x0F);
  EXPECT_EQ(h.attr(17, 25), 0x07);
}

TEST(ValidateDate, RejectionShowsOneMessageBeepsAndPauses) {
  struct Case {
    int month, day, year;
    bool accepted;
  };
  // 2000 is a leap year, being divisible by 400, and 1900 is not. The year 4000 is the last
  // accepted, although the field lets 4999 be typed.
  const Case cases[] = {{2, 29, 2000, true},  {2, 29, 1900, false}, {12, 31, 4000, true},
                        {1, 1, 4001, false},  {0, 10, 1990, false}, {13, 1, 1990, false},
                        {4, 31, 1995, false}, {1, 1, 1701, true}};
  for (const Case& c : cases) {
    // A new console for each date, so that bells and pauses are counted from zero.
    HeadlessConsole h;
    EXPECT_EQ(validateDate(h.console, {c.month, c.day, c.year}), c.accepted) << c.month << c.year;
    if (c.accepted) {
      EXPECT_EQ(h.backend.bells(), 0);
      EXPECT_EQ(h.row(17, 23, 34), std::string(34, ' '));
      continue;
    }
    EXPECT_EQ(h.backend.bells(), 1);
    EXPECT_EQ(h.row(17, 23, 34), " PROGRAM CANNOT ACCEPT GIVEN DATE.");
    EXPECT_EQ(h.row(19, 23, 34), "        PLEASE RE-ENTER...        ");
    EXPECT_EQ(h.attr(17, 24), 0x0F);
    // Column 56 is the last of the 34 that start at 23, so the colour covers the padding as well
    // as the words.
    EXPECT_EQ(h.attr(19, 56), 0x0F);
    // Must hold before the first pause is read, or the index would be out of range.
    ASSERT_EQ(h.backend.sleeps().size(), 1u);
    EXPECT_GE(h.backend.sleeps()[0], 200'000);
    EXPECT_LE(h.backend.sleeps()[0], 500'000);
  }
}

}  // namespace
}  // namespace trv
