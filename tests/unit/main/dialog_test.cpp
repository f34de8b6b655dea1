// The chart and forecast request dialog: its questions and colours, the
// first date (today or typed, refused dates asked again), the person typed
// or picked with X, the number of days, the cover-sheet, output and spacing
// keys, every Escape and where it leads, the forecast hand-over, and F10
// once armed, printing included.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "main/chart_activities.h"
#include "pc/keys.h"
#include "records/record_file.h"
#include "tests/unit/test_support.h"

namespace trv {
namespace {

using test::HeadlessConsole;
using test::TempDir;

// Today in the headless clock is 06-09-1995.
const std::string kToday = "\r";
// Enter ends the name, but the birthdate ends itself at its eighth digit, so the keys for the next
// question can be appended directly.
const std::string kTypedPerson = "Ann Lee\r07041776";

// True when the text occurs anywhere within one line. A text split over two lines is not found.
bool contains(const std::vector<std::string>& lines, const std::string& text) {
  for (const std::string& line : lines) {
    if (line.find(text) != std::string::npos) return true;
  }
  return false;
}

// As the state is built from members of h, h comes before it, and the handler's captured this
// means the object must not be copied or moved. The screens in waits are copies, one per wait for
// a key.
struct DialogRun {
  TempDir dir;
  HeadlessConsole h;
  TrvlState state{h.console, h.printer, h.backend};
  std::vector<Screen> waits;
  explicit DialogRun(int colours = 16) : h(colours) {
    h.backend.onWait([this](const Screen& s) { waits.push_back(s); });
  }
  // The whole script is queued before the dialog starts, because the dialog runs to its end within
  // this call. The variant travels in the state, not as an argument, and the dialog may change it
  // there, so tests can read it afterwards. The menu is drawn first because the dialog appears
  // over it.
  MenuForm run(const std::string& keys, DialogVariant variant = DialogVariant::Chart) {
    h.backend.type(keys);
    state.dialogVariant = variant;
    drawMainMenu(state, MenuForm::Full);
    return runRequestDialog(state);
  }
  std::vector<std::string> printed() const { return test::split(h.device.bytes, "\r\n"); }
};

TEST(RequestDialog, QuestionsTextsAndColours) {
  struct Shown {
    // Index into the screens, which equals the number of keys read before that screen. The name
    // starts at 1, the birthdate at 1 + 8 = 9, the days at 9 + 8 = 17 and the cover sheet at 17 +
    // 3 = 20.
    size_t wait;
    int row, column;
    std::string text;
    uint8_t colourAttr, monoAttr;
  };
  // One wait per key: the first date (1), the name (8), the birthdate (8),
  // the days (3), the cover sheet, the output, the spacing, the panel.
  const Shown shown[] = {
      {0, 8, 26, "* C H A R T  P R O G R A M *", 0x2F, 0x07},
      {0, 12, 21, "      What is the starting date      ", 0x1B, 0x07},
      {0, 14, 27, "for the biorhythm?   ", 0x1B, 0x07},
      {0, 14, 48, "_ -  -", 0x1F, 0x0F},
      {0, 18, 22, "    or ENTER DATE AS MM-DD-YYYY     ", 0x0E, 0x07},
      {0, 19, 22, " Example: June 9, 1995 = 06-09-1995 ", 0x0E, 0x07},
      {0, 21, 30, "Press <ESC> to abort!                ", 0x1E, 0x07},
      {1, 12, 21, "      Who is this biorhythm for?      ", 0x1B, 0x07},
      {1, 14, 27, "    ", 0x1B, 0x07},
      {1, 17, 22, "           ENTER FULL NAME           ", 0x0E, 0x07},
      {1, 18, 22, "   OR ENTER `X' FOR NAME DATABASE!   ", 0x0E, 0x07},
      {9, 12, 21, "        What is the birthdate         ", 0x1B, 0x07},
      {9, 14, 29, "to use? ", 0x1B, 0x07},
      {9, 17, 22, "      ENTER DATE AS MM-DD-YYYY       ", 0x0E, 0x07},
      {9, 18, 22, std::string(37, ' '), 0x1B, 0x07},
      {9, 19, 22, " Example: July 4, 1776 = 07-04-1776  ", 0x0E, 0x07},
      {17, 12, 21, "        How many days do you            ", 0x1B, 0x07},
      {17, 14, 29, "want the chart to be? ", 0x1B, 0x07},
      {17, 17, 22, std::string(40, ' '), 0x1B, 0x07},
      {20, 12, 21, "Do you want to print cover sheet (Y/n)?", 0x1B, 0x07},
      {20, 14, 29, std::string(31, ' '), 0x1B, 0x07},
      {21, 12, 21, "    Print to (S)creen or (P)rinter?    ", 0x1B, 0x07},
      {22, 12, 21, "     Press <", 0x1B, 0x07},
      {22, 12, 33, "ENTER", 0x1F, 0x0F},
      {22, 14, 21, "             <", 0x1B, 0x07},
      {22, 14, 35, "D", 0x1F, 0x0F},
      {22, 16, 35, "L", 0x1F, 0x0F},
      {22, 16, 36, ">   to double w/LINES", 0x1B, 0x07},
      {23, 18, 20, " Press ANY KEY to Print or <ESC> to abort ", 0x0E, 0x07},
  };
  for (int colours : {16, 0}) {
    DialogRun t(colours);
    // The Escape at the end answers the printer panel, so that panel is seen as the 24th wait and
    // still nothing is printed.
    EXPECT_EQ(t.run(kToday + kTypedPerson + "30\rnp\r\x1b"), MenuForm::PartialA);
    ASSERT_EQ(t.waits.size(), 24u);
    for (const Shown& s : shown) {
      const Screen& screen = t.waits[s.wait];
      EXPECT_EQ(screen.text(s.row, s.column, static_cast<int>(s.text.size())), s.text)
          << "wait " << s.wait << " at " << s.row << "," << s.column;
      // The attribute is compared at the first character of a text, which is why a line with a
      // highlighted key, such as "Press <" and "ENTER", is split into several entries above.
      EXPECT_EQ(screen.at(s.row, s.column).attr, colours ? s.colourAttr : s.monoAttr)
          << colours << " colours, wait " << s.wait << " at " << s.row << "," << s.column;
    }
    EXPECT_EQ(t.h.device.bytes, "");
  }
}

TEST(RequestDialog, TodayOrATypedDateAndRefusedDatesAskedAgain) {
  struct Case {
    std::string firstDate;
    std::string birthdate;
    std::string starts;
    std::string born;
    // Refusals of both questions together. 30 February 1995 is refused, and so is 29 February
    // 1900, as 1900 is no leap year while 2000 is. The last case has one refusal at each question,
    // which gives 2.
    int refusals;
  };
  const Case cases[] = {
      {"\r", "07041776", "IT STARTS AT 9 JUNE, 1995 ", "4 JULY, 1776 AND", 0},
      {"12251995", "07041776", "IT STARTS AT 25 DECEMBER, 1995 ", "4 JULY, 1776 AND", 0},
      {"02301995\r", "07041776", "IT STARTS AT 9 JUNE, 1995 ", "4 JULY, 1776 AND", 1},
      {"\r", "0229190002292000", "IT STARTS AT 9 JUNE, 1995 ", "29 FEBRUARY, 2000 AND", 1},
      {"01011700\r", "0000199907041776", "IT STARTS AT 9 JUNE, 1995 ", "4 JULY, 1776 AND", 2},
  };
  for (const Case& c : cases) {
    DialogRun t;
    // The "y" asks for the cover sheet, because that is where both the first date and the
    // birthdate are printed in words.
    EXPECT_EQ(t.run(c.firstDate + "Ann Lee\r" + c.birthdate + "1\ry\r "), MenuForm::PartialA);
    EXPECT_TRUE(t.h.backend.scriptEmpty()) << c.firstDate;
    const auto lines = t.printed();
    EXPECT_TRUE(contains(lines, c.starts)) << c.firstDate;
    EXPECT_TRUE(contains(lines, "YOUR BIRTHDATE WAS " + c.born)) << c.birthdate;
    // Each refused date beeps with its message.
    EXPECT_EQ(t.h.backend.bells(), c.refusals) << c.firstDate << " " << c.birthdate;
  }
}

// The birthdate lies after the first date in one run and before it in the other, and the distance
// printed is the same. From 1 January 1990 to 1 January 1995 it is 5 * 365 days plus the leap day
// of 1992, 1826.
TEST(RequestDialog, TheDayCountIsTheSameEitherWayRound) {
  DialogRun before;
  // The "1" straight after the second date is the number of days, not part of the date.
  before.run("01011990Ann\r010119951\ry\r ");
  DialogRun after;
  after.run("01011995Ann\r010119901\ry\r ");
  EXPECT_TRUE(contains(before.printed(), "WHICH OCCURRED 1826 DAYS, OR 4.99 YEARS AGO."));
  EXPECT_TRUE(contains(after.printed(), "WHICH OCCURRED 1826 DAYS, OR 4.99 YEARS AGO."));
}

TEST(RequestDialog, TypedNames) {
  struct Case {
    std::string typed;
    std::string shownAs;
  };
  // A name that merely begins with X, or is more than one X, is an ordinary name and must not open
  // the names database. An empty name is accepted, leading blanks are kept, and the name is
  // printed in capitals.
  const Case cases[] = {
      {"Xavier Lee", "- FOR XAVIER LEE"},
      {"xx", "- FOR XX"},
      {"", "- FOR "},
      {"  ann", "- FOR   ANN"},
  };
  for (const Case& c : cases) {
    DialogRun t;
    EXPECT_EQ(t.run(kToday + c.typed + "\r07041776" + "1\rnp  "), MenuForm::PartialA);
    EXPECT_FALSE(t.state.databaseReturn);
    const auto lines = t.printed();
    ASSERT_GT(lines.size(), 3u) << c.typed;
    // Without a cover sheet the page heading is the fourth line, and its first nine characters are
    // the page number. Name and blanks together fill 36 columns, so the preparation date stays in
    // place: "xx" is followed by 34 blanks.
    EXPECT_EQ(lines[3].substr(9),
              c.shownAs + std::string(36 - c.typed.size(), ' ') + "DATE PREPARED: 06-09-1995")
        << c.typed;
  }
}

TEST(RequestDialog, DayCountAnswers) {
  struct Case {
    std::string answers;
    int days;
  };
  // Text after the number is ignored, and a half goes to the even neighbour, so 2.5 gives 2 and
  // 3.5 gives 4. Zero, a negative number, a word and 40000 are asked again, and the chart takes
  // the second answer.
  const Case cases[] = {
      {"30 days\r", 30}, {"2.5\r", 2},    {"3.5\r", 4},      {"0\r5\r", 5},
      {"-4\r7\r", 7},    {"abc\r1\r", 1}, {"40000\r9\r", 9}, {"  12  \r", 12},
  };
  for (const Case& c : cases) {
    DialogRun t;
    EXPECT_EQ(t.run(kToday + kTypedPerson + c.answers + "y\r "), MenuForm::PartialA);
    EXPECT_TRUE(t.h.backend.scriptEmpty()) << c.answers;
    EXPECT_TRUE(
        contains(t.printed(), "YOUR CHART WILL BE FOR " + std::to_string(c.days) + " DAYS."))
        << c.answers;
    // An answer asked again is read on a blanked line.
    const size_t cut = c.answers.find('\r');
    // Keys left after the first Enter mean that the case has a second answer.
    if (cut + 1 < c.answers.size()) {
      // The question's first wait is number 17, and the refused answer took cut + 1 keys including
      // its Enter. For "0" then "5" cut is 1, so the second answer begins at wait 19.
      const Screen& again = t.waits[17 + cut + 1];
      EXPECT_EQ(again.text(14, 29, 31), "want the chart to be? " + std::string(9, ' '))
          << c.answers;
    }
  }
}

TEST(RequestDialog, CoverSheetOutputAndSpacingKeys) {
  struct Case {
    std::string keys;  // after the number of days
    bool cover;
    // Compared for the double spacings alone: an empty line for D and the rule for L.
    std::string afterFirstDay;  // the line after the first day line
    int bells;
  };
  const std::string rule(78, '-');
  // At the cover sheet question Enter and an unrelated key such as q both count as yes. The output
  // question instead beeps at x and waits for another key. At the spacing question an unrelated
  // key such as z gives single spacing.
  const Case cases[] = {
      {"y\r ", true, "", 0},  // one day: the chart's last line
      {"\r\r ", true, "", 0},  {"q\r ", true, "", 0},  {"nxp\r ", false, "", 1},
      {"Np\r ", false, "", 0}, {"npd ", false, "", 0}, {"npL ", false, rule, 0},
      {"nPz ", false, "", 0},
  };
  for (const Case& c : cases) {
    DialogRun t;
    EXPECT_EQ(t.run(kToday + kTypedPerson + "2\r" + c.keys), MenuForm::PartialA);
    EXPECT_TRUE(t.h.backend.scriptEmpty()) << c.keys;
    EXPECT_EQ(t.h.backend.bells(), c.bells) << c.keys;
    const auto lines = t.printed();
    EXPECT_EQ(contains(lines, "THIS CHART HAS BEEN PREPARED"), c.cover) << c.keys;
    size_t first = 0;
    while (first < lines.size() && lines[first].rfind("FRI  JUN  9", 0) != 0) ++first;
    // Both the first day line and the one after it must exist before they are indexed below.
    ASSERT_LT(first + 1, lines.size()) << c.keys;
    // The spacing is read back from the case's keys, so a new case must not contain a d or an l
    // for any other purpose.
    const bool doubled = c.keys.find_first_of("dDlL") != std::string::npos;
    EXPECT_EQ(lines[first + 1].rfind("SAT  JUN 10", 0) == 0, !doubled) << c.keys;
    if (doubled) {
      EXPECT_EQ(lines[first + 1], c.afterFirstDay) << c.keys;
    }
  }
}

// A chart on the screen overwrites the whole menu, so the caller is told to draw it in full. The
// printed charts in these tests return the partial form.
TEST(RequestDialog, TheScreenChartEndsWithTheFullMenu) {
  DialogRun t;
  EXPECT_EQ(t.run(kToday + kTypedPerson + "2\rns "), MenuForm::Full);
  EXPECT_EQ(t.waits.back().text(1, 1, 21), "BIORHYTHM FOR ANN LEE");
  EXPECT_EQ(t.waits.back().text(3, 1, 18), "FRI  JUN  9  1995 ");
  EXPECT_EQ(t.h.device.bytes, "");
}

// Escape at the first place of the first date sets the variant back to Chart, also when Backspace
// has led back there. From the third place, or from the birthdate, a forecast stays a forecast.
// The output question is the one place here where Escape asks for the full menu.
TEST(RequestDialog, EveryEscapeAndWhereItLeads) {
  struct Case {
    const char* where;
    DialogVariant variant;
    std::string keys;
    MenuForm form;
    DialogVariant variantAfter;
  };
  using V = DialogVariant;
  const std::string person = kToday + kTypedPerson;
  const Case cases[] = {
      {"first place of the first date", V::Chart, "\x1b", MenuForm::PartialA, V::Chart},
      {"first place, forecast", V::Forecast, "\x1b", MenuForm::PartialA, V::Chart},
      {"first place after Backspace", V::Forecast, "0\b\x1b", MenuForm::PartialA, V::Chart},
      {"third place, forecast", V::Forecast, "06\x1b", MenuForm::PartialA, V::Forecast},
      {"the name", V::Chart, "\r\x1b", MenuForm::PartialA, V::Chart},
      {"the birthdate", V::Forecast, "\rAnn\r0704\x1b", MenuForm::PartialA, V::Forecast},
      {"the number of days", V::Chart, person + "\x1b", MenuForm::PartialA, V::Chart},
      {"the cover sheet", V::Chart, person + "5\r\x1b", MenuForm::PartialA, V::Chart},
      {"screen or printer", V::Chart, person + "5\rn\x1b", MenuForm::Full, V::Chart},
      {"the spacing", V::Chart, person + "5\rnp\x1b", MenuForm::PartialA, V::Chart},
      {"the spacing after a cover sheet", V::Chart, person + "5\ry\x1b", MenuForm::PartialA,
       V::Chart},
      {"the printer panel", V::Chart, person + "5\ry\r\x1b", MenuForm::PartialA, V::Chart},
  };
  for (const Case& c : cases) {
    DialogRun t;
    EXPECT_EQ(t.run(c.keys, c.variant), c.form) << c.where;
    EXPECT_EQ(t.state.dialogVariant, c.variantAfter) << c.where;
    EXPECT_FALSE(t.state.databaseReturn) << c.where;
    EXPECT_TRUE(t.h.backend.scriptEmpty()) << c.where;
    EXPECT_EQ(t.h.device.bytes, "") << c.where;
  }
}

// The "s" after the birthdate answers the forecast's own output question, and starting the other
// program shows up as an exception. The three letters after the S follow from 79962 days: 79962
// mod 23 is 14 and mod 28 is 22, both in the second half of their cycles and so low, while mod 33
// is 3, in the first half and so high.
TEST(RequestDialog, TheForecastVariantHandsOverAfterTheBirthdate) {
  DialogRun t;
  EXPECT_THROW(t.run(kToday + kTypedPerson + "s", DialogVariant::Forecast), ProgramStarted);
  EXPECT_EQ(t.waits[0].text(8, 26, 28), "  *** FORECAST PROGRAM ***  ");
  EXPECT_EQ(t.waits[0].text(12, 21, 37), "      What is the date to be         ");
  EXPECT_EQ(t.waits[0].text(14, 27, 27), "for the forecast?    _ -  -");
  EXPECT_EQ(t.waits[1].text(12, 21, 38), "      Who is this forecast for?       ");
  for (const Screen& s : t.waits)
    EXPECT_NE(s.text(12, 21, 40), "        How many days do you            ");
  // 79962 days: physical low, emotional low, intellectual high.
  EXPECT_EQ(test::readFile("FORECAST.DAT").substr(0, 4), "SLLH");
}

// trvl itself, started again by another program so that no logo comes first.
struct TrvlRun {
  // The directory comes first, since the constructor's body writes a file before the program runs.
  // The state is passed to run by the test, which can then give it another printer and inspect it
  // afterwards.
  TempDir dir;
  HeadlessConsole h;
  std::vector<Screen> waits;
  TrvlRun() {
    RecordFile("FORECAST.DAT", 128).write(1, "S");
    h.backend.onWait([this](const Screen& s) { waits.push_back(s); });
  }
  void run(TrvlState& state) {
    // The program goes on reading keys at its menu, so running out of script is the normal end of
    // a run. Other exceptions pass through and fail the test. The last screen in waits is then the
    // one on which the program asked for a key that was not there.
    try {
      runTrvl(state);
    } catch (const ScriptExhausted&) {
    }
  }
};

TEST(RequestDialog, XOpensTheNamesDatabaseAndTheDialogResumes) {
  struct Case {
    std::string answer;
    // After the pick come the number of days, the cover sheet, the spacing and the panel. The
    // second entry has no date, so eight digits for the birthdate stand before the number of days.
    std::string pickKeys;  // the entry number and what follows the pick
    std::string born;
  };
  const Case cases[] = {
      {"X", "1\r3\ry\r ", "YOUR BIRTHDATE WAS 4 JULY, 1776 AND IT WAS A"},
      {"x", "1\r3\ry\r ", "YOUR BIRTHDATE WAS 4 JULY, 1776 AND IT WAS A"},
      // An empty entry: its date is refused and typed instead.
      {"x", "2\r070419903\ry\r ", "YOUR BIRTHDATE WAS 4 JULY, 1990 AND IT WAS A"},
  };
  for (const Case& c : cases) {
    TrvlRun t;
    // One record is written, so entry 1 is filled and entry 2 is empty.
    test::writeFile("NAMES.DAT", test::namesRecord("ANN  LEE", "07041776  "));
    TrvlState state(t.h.console, t.h.printer, t.h.backend);
    t.h.backend.type("b12251995" + c.answer + "\r" + c.pickKeys);
    t.run(state);
    EXPECT_TRUE(t.h.backend.scriptEmpty()) << c.pickKeys;
    EXPECT_FALSE(state.databaseReturn);
    const auto lines = test::split(t.h.device.bytes, "\r\n");
    EXPECT_TRUE(contains(lines, c.born)) << c.pickKeys;
    EXPECT_TRUE(contains(lines, "IT STARTS AT 25 DECEMBER, 1995 ")) << c.pickKeys;
    // The line is centred for double-width letters, which \x0e switches on: the indent is 39 less
    // the length of the name, so 36 for ANN and 39 for an empty one. The two string parts must
    // stay apart, because in "\x0eANN" the A would be read as another hex digit.
    EXPECT_EQ(lines.size() > 3 ? lines[3] : "", c.pickKeys[0] == '1'
                                                    ? std::string(36, ' ') + "\x0e" + "ANN"
                                                    : std::string(39, ' ') + "\x0e")
        << c.pickKeys;
    // The names list was shown, then the dialog came back over the menu.
    bool listed = false;
    for (const Screen& s : t.waits) listed |= s.text(3, 26, 28) == "NAME DATABASE SELECT PROGRAM";
    EXPECT_TRUE(listed);
    EXPECT_EQ(t.waits.back().text(8, 26, 28), "* * * M A I N  M E N U * * *");
    // A refused picked date is typed under its own question.
    bool askedWithQuestion = false;
    // Question and prompt have to be on the same screen, and that happens for the empty entry
    // alone: a valid picked date skips the birthdate question.
    for (const Screen& s : t.waits) {
      askedWithQuestion |= s.text(14, 29, 7) == "to use?" &&
                           s.text(12, 21, 38) == "        What is the birthdate         ";
    }
    EXPECT_EQ(askedWithQuestion, c.pickKeys[0] == '2') << c.pickKeys;
  }
}

TEST(RequestDialog, EscapeAfterAPickReturnsToTheMenu) {
  TrvlRun t;
  TrvlState state(t.h.console, t.h.printer, t.h.backend);
  // Entry 5 has no date, as no names were written, so the birthdate is asked for and Escape comes
  // in the middle of typing it. The mark for a return from the database must be cleared on this
  // way out too.
  t.h.backend.type("b\rx\r5\r0704\x1b");
  t.run(state);
  EXPECT_TRUE(t.h.backend.scriptEmpty());
  EXPECT_FALSE(state.databaseReturn);
  EXPECT_EQ(t.waits.back().text(12, 30, 11), "(B)iorhythm");
}

// Each case answers the first date with Enter before F10 is pressed, since that question does not
// yet react to it. The checks then look for the menu with row 5 blank inside its frame, whose
// corner 0xC9 stands at row 4, column 10, and with nothing left on row 1, where the screen chart
// had its heading.
TEST(RequestDialog, F10OnceArmedLeavesForPartialFormB) {
  struct Case {
    const char* where;
    std::string before;  // keys before the F10
  };
  const Case cases[] = {
      {"the name", "b\r"},
      {"the birthdate", "b\rAnn\r07"},
      {"the number of days", "b\rAnn\r070417762"},
      {"the screen chart", "b\rAnn\r0704177630\rns"},
      {"the names list", "b\rx\r"},
  };
  for (const Case& c : cases) {
    TrvlRun t;
    TrvlState state(t.h.console, t.h.printer, t.h.backend);
    t.h.backend.type(c.before);
    t.h.backend.typeExtended(keys::kScanF10);
    t.run(state);
    EXPECT_TRUE(t.h.backend.scriptEmpty()) << c.where;
    EXPECT_FALSE(state.databaseReturn) << c.where;
    const Screen& menu = t.waits.back();
    EXPECT_EQ(menu.text(12, 30, 11), "(B)iorhythm") << c.where;
    EXPECT_EQ(menu.text(5, 11, 60), std::string(60, ' ')) << c.where;
    EXPECT_EQ(menu.at(4, 10).ch, 0xC9) << c.where;
    EXPECT_EQ(menu.text(1, 1, 80), std::string(80, ' ')) << c.where;
  }
}

TEST(RequestDialog, F10BeforeItIsArmedIsIgnoredByTheFirstDate) {
  DialogRun t;
  // This key is queued ahead of those that run adds, so the first date question meets it first.
  // Enter must then still choose today and Escape leave from the name question.
  t.h.backend.typeExtended(keys::kScanF10);
  EXPECT_EQ(t.run(kToday + "\x1b"), MenuForm::PartialA);
  EXPECT_TRUE(t.h.backend.scriptEmpty());
}

// Presses F10 once it has taken bytes beyond pressAfter.
class PressingPrinter : public PrinterDevice {
 public:
  // The backend is held by reference and has to outlive the printer.
  PressingPrinter(HeadlessBackend& backend, size_t pressAfter)
      : backend_(backend), pressAfter_(pressAfter) {}
  // The bytes are stored before the limit is compared, so the write that crosses it is kept whole.
  // The flag limits this to a single press, however many writes follow.
  void write(std::string_view data) override {
    bytes.append(data);
    if (!pressed_ && bytes.size() > pressAfter_) {
      pressed_ = true;
      backend_.typeAheadExtended(keys::kScanF10);
    }
  }
  void endJob() override { ++jobsEnded; }
  void abandonJob() override { ++jobsAbandoned; }
  std::string bytes;
  int jobsEnded = 0;
  int jobsAbandoned = 0;

 private:
  HeadlessBackend& backend_;
  size_t pressAfter_;
  bool pressed_ = false;
};

TEST(RequestDialog, F10WhilePrintingAbandonsTheJob) {
  TrvlRun t;
  // The device, the stream on it and the state using that stream are built in this order, each
  // relying on the one before. The printer inside t.h is not used here.
  PressingPrinter device(t.h.backend, 3000);
  PrinterStream printer(device);
  TrvlState state(t.h.console, printer, t.h.backend);
  t.h.backend.type("b\rAnn\r07041776200\ry\r ");
  t.run(state);
  EXPECT_TRUE(t.h.backend.scriptEmpty());
  EXPECT_EQ(device.jobsAbandoned, 1);
  EXPECT_EQ(device.jobsEnded, 0);
  EXPECT_GT(device.bytes.size(), 3000u);
  // The key arrives just after byte 3000, and the margin of 300 leaves room for the line being
  // printed to finish. A chart of 200 days that ignored the key would run far past it.
  EXPECT_LT(device.bytes.size(), 3300u) << "printing stopped at the next line";
  const Screen& menu = t.waits.back();
  EXPECT_EQ(menu.text(12, 30, 11), "(B)iorhythm");
  EXPECT_EQ(menu.text(5, 11, 60), std::string(60, ' '));
  EXPECT_EQ(menu.text(20, 20, 42), std::string(42, ' '));
}

}  // namespace
}  // namespace trv
