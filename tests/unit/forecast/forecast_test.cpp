// The daily forecast across its two programs: the front end's output question, header (screen and
// paper), FORECAST.DAT and hand-off, its failures, trvlmod2 continuing the handed-over screen,
// printing, refusing and failing, and the page both print against the composed one.
#include "compose/forecast.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "compose/forecast_texts.h"
#include "forecast/trvlmod2.h"
#include "main/chart_activities.h"
#include "pc/keys.h"
#include "tests/unit/test_support.h"

namespace trv {
namespace {

using test::HeadlessConsole;
using test::readFile;
using test::TempDir;
using test::writeFile;

// The header example: a 10-letter name, born 4 July 1776, forecast for 9
// June 1995.
ChartRequest exampleRequest() {
  ChartRequest r;
  r.name = "Jane Smith";
  r.firstDate = {6, 9, 1995};
  r.birthdate = {7, 4, 1776};
  // The day count is stored beside the dates and does not follow later changes to them, so a test
  // that needs cycles for other dates must set it again.
  r.dayCount = daysBetween({7, 4, 1776}, {6, 9, 1995});
  return r;
}

// The forecast on its birthdate: every cycle at 50, code CCC.
ChartRequest birthdayRequest() {
  ChartRequest r = exampleRequest();
  r.birthdate = {6, 9, 1995};
  r.dayCount = 0;
  return r;
}

// Runs the front end and keeps how it ended. A successful hand-off leaves by the ProgramStarted
// exception, kept in started with the program's name and console state; a normal return means no
// program was started and fills form instead. Other exceptions, such as ScriptExhausted and
// F10Escape, pass through to the test. h must stay declared before state, which is built from its
// members.
struct FrontEnd {
  HeadlessConsole h;
  TrvlState state{h.console, h.printer, h.backend};
  std::optional<ProgramStarted> started;
  // Starts as Exit so that a test expecting Full sees that the front end really returned it.
  MenuForm form = MenuForm::Exit;

  explicit FrontEnd(int colours = 16) : h(colours) {
    // The failure tests expect the front end to change this to Chart, so it has to start as
    // something else.
    state.dialogVariant = DialogVariant::Forecast;
  }
  void run(const ChartRequest& request) {
    try {
      form = runForecastFrontEnd(state, request);
    } catch (const ProgramStarted& p) {
      started = p;
    }
  }
};

// The second program with a console, printer and backend of its own, as a separate process would
// have. What it knows of the first program comes through the restored console state and
// FORECAST.DAT.
struct Mod2 {
  HeadlessConsole h;
  std::optional<ProgramStarted> started;
  void run(const std::optional<ConsoleState>& handOff = std::nullopt) {
    // The restore must come before the run, because the text continues at the handed-over cursor
    // and in its colours.
    if (handOff) h.console.restore(*handOff);
    try {
      runTrvlmod2(h.console, h.printer, h.backend);
    } catch (const ProgramStarted& p) {
      started = p;
    }
  }
};

std::string forecastRecord() { return readFile("FORECAST.DAT"); }

// The printed header of a forecast for Jane Smith on 9 June 1995.
std::string header(const std::string& birthLine) {
  // The blanks are one less than the screen columns of the same lines: 25 puts the title at column
  // 26, 28 the birthdate at 29 and 31 the date at 32. The caller passes birthLine with its
  // trailing blank.
  return std::string(25, ' ') + "DAILY FORECAST FOR JANE SMITH\r\n\r\n" + std::string(28, ' ') +
         birthLine + "\r\n\r\n" + std::string(31, ' ') + "DATE: 9 JUNE, 1995 \r\n\r\n" +
         std::string(9, ' ') + std::string(60, '-') + "\r\n\r\n";
}

TEST(ForecastFrontEnd, OutputQuestionTakesOnlySOrP) {
  TempDir dir;
  FrontEnd f;
  // Escape, Enter, x, Q and then F1 are passed over without a bell; the small s is taken and
  // stored as a capital in the record.
  f.h.backend.type("\x1b\rxQ");
  f.h.backend.typeExtended(keys::kScanF1);
  f.h.backend.type("s");
  f.run(exampleRequest());
  ASSERT_TRUE(f.started);
  EXPECT_EQ(f.h.backend.bells(), 0);
  EXPECT_EQ(f.started->name, "trvlmod2");
  EXPECT_EQ(forecastRecord()[0], 'S');
}

TEST(ForecastFrontEnd, QuestionWindowWaitsForTheChoice) {
  TempDir dir;
  FrontEnd f;
  // With no key typed the script runs out while the question waits, which leaves its window on the
  // shown screen for the checks below.
  EXPECT_THROW(f.run(exampleRequest()), ScriptExhausted);
  const Screen& s = f.h.backend.shown();
  EXPECT_EQ(s.at(11, 15), (Cell{213, 15, 0}));
  EXPECT_EQ(s.at(17, 65), (Cell{190, 15, 0}));
  EXPECT_EQ(s.at(18, 17).attr, 8);
  EXPECT_EQ(s.text(13, 32, 17), "Print Forecast to");
  EXPECT_EQ(s.text(15, 30, 22), "(S)creen or (P)rinter?");
  EXPECT_EQ(s.at(13, 32).attr, attributeFor(14, 0));
}

TEST(ForecastFrontEnd, HeaderOnTheScreen) {
  TempDir dir;
  FrontEnd f;
  f.h.backend.type("S");
  f.run(exampleRequest());
  ASSERT_TRUE(f.started);
  // The header is checked in the state given to trvlmod2, since that is the screen it continues.
  const Screen& s = f.started->state.screen;
  EXPECT_EQ(s.text(2, 26, 29), "DAILY FORECAST FOR JANE SMITH");
  EXPECT_EQ(s.text(2, 1, 25), std::string(25, ' '));
  EXPECT_EQ(s.text(3, 29, 24), "BIRTHDATE: 4 JULY, 1776 ");
  EXPECT_EQ(s.text(4, 32, 19), "DATE: 9 JUNE, 1995 ");
  EXPECT_EQ(s.text(5, 9, 62), " " + std::string(60, '-') + " ");
  // The header's colours cover rows 1 to 24; row 25 is outside the text area and must not take
  // them.
  for (int r = 1; r <= 24; ++r) EXPECT_EQ(s.at(r, 1).attr, attributeFor(14, 1)) << r;
  EXPECT_NE(s.at(25, 1).attr, attributeFor(14, 1));
  // Row 7, column 1 is where trvlmod2 writes its first line of text.
  EXPECT_EQ(f.started->state.cursor.row, 7);
  EXPECT_EQ(f.started->state.cursor.column, 1);
  EXPECT_EQ(f.started->state.cursor.foreground, 14);
  EXPECT_EQ(f.started->state.cursor.background, 1);
  EXPECT_TRUE(f.h.device.bytes.empty());
}

TEST(ForecastFrontEnd, MonochromeHeaderAndQuestion) {
  TempDir dir;
  FrontEnd f(0);
  f.h.backend.type("S");
  f.run(exampleRequest());
  ASSERT_TRUE(f.started);
  // Without colours the title is 7 on 0 in place of 14 on 1.
  EXPECT_EQ(f.started->state.screen.at(2, 26).attr, attributeFor(7, 0));
}

TEST(ForecastFrontEnd, CentringColumns) {
  struct Case {
    std::string name;
    int birthMonth;
    int month;
    int titleColumn;
    int birthColumn;
    int dateColumn;
  };
  // Title measure 19 + name; birthdate 18 + month name; date 13 + month name.
  const Case cases[] = {
      {"Jane Smith", 7, 6, 26, 29, 32},            // 25.5, 29, 31.5
      {"Bob", 9, 5, 29, 26, 32},                   // 29, 26.5, 32
      {"", 2, 12, 30, 27, 30},                     // 30.5, 27, 29.5
      {"Christopher Columbus", 3, 3, 20, 28, 31},  // 20.5, 28.5, 31
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    TempDir dir;
    FrontEnd f;
    ChartRequest r = exampleRequest();
    r.name = k.name;
    // Changing the months leaves dayCount as it was, which does not matter here because the header
    // shows the dates and not the cycles.
    r.birthdate.month = k.birthMonth;
    r.firstDate.month = k.month;
    f.h.backend.type("s");
    f.run(r);
    ASSERT_TRUE(f.started);
    const Screen& s = f.started->state.screen;
    EXPECT_EQ(s.text(2, k.titleColumn, 4), "DAIL");
    EXPECT_EQ(s.at(2, k.titleColumn - 1).ch, ' ');
    EXPECT_EQ(s.text(3, k.birthColumn, 4), "BIRT");
    EXPECT_EQ(s.at(3, k.birthColumn - 1).ch, ' ');
    EXPECT_EQ(s.text(4, k.dateColumn, 4), "DATE");
    EXPECT_EQ(s.at(4, k.dateColumn - 1).ch, ' ');
  }
}

TEST(ForecastFrontEnd, WritesFlagAndCodeAndKeepsTheRestOfTheRecord) {
  TempDir dir;
  // Two records of 128 bytes: the first four bytes are the flag and the three-letter code, blank
  // when nothing is pending. The other 252 bytes are filled so that a write beyond the fourth byte
  // would show.
  std::string old(128, '#');
  old.replace(0, 4, "    ");
  writeFile("FORECAST.DAT", old + std::string(128, '2'));
  FrontEnd f;
  f.h.backend.type("S");
  f.run(birthdayRequest());
  ASSERT_TRUE(f.started);
  const std::string file = forecastRecord();
  ASSERT_EQ(file.size(), 256u);
  EXPECT_EQ(file.substr(0, 4), "SCCC");
  EXPECT_EQ(file.substr(4, 124), std::string(124, '#'));
  EXPECT_EQ(file.substr(128), std::string(128, '2'));

  // Starting without an old file, the front end writes one whole record of 128 bytes.
  TempDir fresh;
  FrontEnd g;
  g.h.backend.type("S");
  g.run(exampleRequest());
  ASSERT_TRUE(g.started);
  // The letters follow the order P, E, I: 39 and 31 give L and 61 gives H, while the 50s of the
  // birthday request give C.
  EXPECT_EQ(forecastRecord().substr(0, 4), "SLLH");  // P 39, E 31, I 61
  EXPECT_EQ(forecastRecord().size(), 128u);
}

TEST(ForecastFrontEnd, TextContinuesBelowTheHeaderInTrvlmod2) {
  TempDir dir;
  FrontEnd f;
  f.h.backend.type("S");
  f.run(birthdayRequest());
  ASSERT_TRUE(f.started);

  Mod2 m;
  m.h.backend.type(" ");
  // Passing the front end's final state is what puts the header above the text.
  m.run(f.started->state);
  ASSERT_TRUE(m.started);
  EXPECT_EQ(m.started->name, "trvl");
  const ForecastText* text = findForecastText("CCC");
  ASSERT_NE(text, nullptr);
  // The screen shown before the key: header and text, no window yet.
  const Screen& s = m.started->state.screen;
  EXPECT_EQ(s.text(2, 26, 29), "DAILY FORECAST FOR JANE SMITH");
  for (size_t i = 0; i < text->lines.size(); ++i) {
    const int row = 7 + static_cast<int>(i);
    if (row >= 11 && row <= 16) continue;  // under the Please Wait window
    // Each line is padded to the full width, so the comparison also proves the rest of the row
    // blank.
    std::string want(text->lines[i]);
    want.resize(kColumns, ' ');
    EXPECT_EQ(s.text(row), want) << row;
    EXPECT_EQ(s.at(row, 11).attr, attributeFor(14, 1)) << row;
  }
  EXPECT_EQ(s.text(13, 35, 11), "Please Wait");
  EXPECT_EQ(s.at(11, 25).ch, 213);
  EXPECT_EQ(s.at(11, 24).ch, ' ');
  EXPECT_TRUE(m.h.device.bytes.empty());
  // trvlmod2 leaves the request in the record when it goes back to trvl.
  EXPECT_EQ(forecastRecord().substr(0, 4), "SCCC");
}

TEST(ForecastFrontEnd, PrintedForecastIsOnePage) {
  TempDir dir;
  FrontEnd f;
  f.h.backend.type("p\x1b");  // Escape on the short prompt prints too
  f.run(birthdayRequest());
  ASSERT_TRUE(f.started);
  EXPECT_EQ(f.started->state.screen.text(2, 26, 29), "DAILY FORECAST FOR JANE SMITH");
  EXPECT_EQ(forecastRecord().substr(0, 4), "PCCC");
  // The front end sends the top margin and header without a form feed; trvlmod2 adds the text and
  // the closing "\f", so both parts land on one sheet.
  EXPECT_EQ(f.h.device.bytes, "\r\n\r\n\r\n" + header("BIRTHDATE: 9 JUNE, 1995 "));
  EXPECT_EQ(f.h.device.jobTitle, "TRIVELO forecast for JANE SMITH");

  Mod2 m;
  m.h.backend.type("x");
  m.run(f.started->state);
  ASSERT_TRUE(m.started);
  std::string text;
  for (std::string_view line : findForecastText("CCC")->lines) text += std::string(line) + "\r\n";
  EXPECT_EQ(m.h.device.bytes, text + "\f");
  EXPECT_EQ(m.h.device.jobsEnded, 1);
}

TEST(ForecastFrontEnd, PrinterFailureInTheHeaderReturnsQuietly) {
  TempDir dir;
  FrontEnd f;
  // Byte 40 falls inside the title: 6 bytes of line ends and 25 blanks make 31, and 9 more reach
  // into "DAILY FORECAST".
  f.h.device.failAfterBytes = 40;
  f.h.backend.type("Pk");
  f.run(exampleRequest());
  EXPECT_FALSE(f.started);
  EXPECT_EQ(f.form, MenuForm::Full);
  EXPECT_EQ(f.state.dialogVariant, DialogVariant::Chart);
  EXPECT_EQ(f.h.device.jobsAbandoned, 1);
  // An empty file and an all-blank one both pass: either way no request stays pending for
  // trvlmod2.
  EXPECT_EQ(forecastRecord().find_first_not_of(' '), std::string::npos);
  EXPECT_EQ(f.h.backend.bells(), 0);
  // The whole screen is the text area again.
  f.h.console.setColour(0, 4);
  f.h.console.clearScreen();
  EXPECT_EQ(f.h.console.screen().at(25, 1).attr, attributeFor(0, 4));
}

TEST(ForecastFrontEnd, Trvlmod2ThatCannotStartIsReportedAndNothingStaysPending) {
  // Both ways through the question must end alike; the k answers the printer prompt that follows
  // P.
  for (const char* keys : {"S", "Pk"}) {
    SCOPED_TRACE(keys);
    TempDir dir;
    FrontEnd f;
    f.h.backend.failProgramStarts("No such file or directory");
    f.h.backend.type(keys);
    // Enter closes the message about the failed start. The empty script checked below shows that
    // the message did wait for it.
    f.h.backend.type("\r");
    f.run(birthdayRequest());
    EXPECT_FALSE(f.started);
    EXPECT_EQ(f.form, MenuForm::Full);
    EXPECT_EQ(f.state.dialogVariant, DialogVariant::Chart);
    EXPECT_TRUE(f.h.backend.scriptEmpty());
    const Screen& s = f.h.backend.shown();
    EXPECT_NE(s.text(13).find("Cannot start TRVLMOD2"), std::string::npos);
    EXPECT_NE(s.text(14).find("No such file or directory"), std::string::npos);
    // Blanks over the flag and code withdraw the request, and trvlmod2 refuses to run on such a
    // record.
    EXPECT_EQ(forecastRecord().substr(0, 4), "    ");
  }
}

TEST(ForecastFrontEnd, F10OverTheOutputScreenBringsTheMainFrameBack) {
  TempDir dir;
  FrontEnd f;
  f.h.console.armF10();
  // The failed start leaves a message waiting for a key, and F10 is pressed there, while the
  // forecast header is still on the screen.
  f.h.backend.failProgramStarts("No such file or directory");
  f.h.backend.type("S");
  f.h.backend.typeExtended(68);
  EXPECT_THROW(f.run(birthdayRequest()), F10Escape);
  drawMainMenu(f.state, MenuForm::PartialB);  // where the menu loop takes the escape
  const Screen& s = f.h.console.screen();
  EXPECT_EQ(s.text(2), std::string(80, ' ')) << "the header is gone";
  EXPECT_EQ(s.text(4, 24, 21), " TRIVELO version 4.4 ");
  f.h.console.setColour(0, 4);
  f.h.console.clearScreen();
  EXPECT_EQ(f.h.console.screen().at(25, 1).attr, attributeFor(0, 4)) << "whole screen again";
}

TEST(ForecastFrontEnd, LongReasonForAFailedStartIsShownWhole) {
  TempDir dir;
  FrontEnd f;
  f.h.backend.failProgramStarts("FORECAST.DAT: cannot open: Operation not permitted");
  f.h.backend.type("S\r");
  f.run(birthdayRequest());
  const Screen& s = f.h.backend.shown();
  // The reason is too long for one row and breaks at the blank after "not"; the rest stands on row
  // 15 inside the window, whose left side is at column 15.
  EXPECT_NE(s.text(14).find("FORECAST.DAT: cannot open: Operation not "), std::string::npos);
  EXPECT_NE(s.text(15).find("permitted"), std::string::npos);
  EXPECT_EQ(s.text(15, 15, 1), "\xB3");
}

// Keys typed faster than trvl reads them travel with the screen, as the PC's
// keyboard buffer keeps them across the program switch.
TEST(ForecastFrontEnd, KeysTypedAheadReachTrvlmod2) {
  TempDir dir;
  FrontEnd f;
  f.h.backend.typeAhead("Sq");
  f.run(exampleRequest());
  ASSERT_TRUE(f.started);
  Mod2 m;
  // No key is typed for this program itself, so it can finish only if the q left over from the
  // first one arrives with the state.
  m.run(f.started->state);
  ASSERT_TRUE(m.started);
  EXPECT_EQ(m.started->name, "trvl");
  EXPECT_TRUE(m.started->state.typeAhead.empty());
}

// The page printed across both programs, from the dialog's keys on, is the
// page composed for the same request built from its values.
TEST(ForecastFrontEnd, ThePrintedPageIsTheComposedPage) {
  struct Case {
    std::string name;
    Date date, birth;
  };
  // The dates include a birth on 29 February, seen from a common and from a leap year, and a
  // forecast on the day of birth. The 40-letter name tests a long title.
  const Case cases[] = {
      {"Jane Smith", {6, 9, 1995}, {7, 4, 1776}},
      {"bob", {12, 31, 1999}, {2, 29, 1996}},
      {"Ann Lee", {2, 29, 2000}, {2, 29, 1996}},
      {std::string(40, 'z'), {10, 13, 1995}, {10, 13, 1995}},
      {"Tess", {1, 1, 2000}, {6, 26, 1995}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    FrontEnd f;
    // The keys answer the dialog in its order: forecast date, name with Enter, birthdate, then p
    // for the printer and k for its prompt.
    f.h.backend.type(test::typedDate(c.date) + c.name + "\r" + test::typedDate(c.birth) + "pk");
    drawMainMenu(f.state, MenuForm::Full);
    try {
      // This goes through the dialog and not through FrontEnd::run, so the hand-off has to be
      // caught here.
      runRequestDialog(f.state);
    } catch (const ProgramStarted& p) {
      f.started = p;
    }
    ASSERT_TRUE(f.started);
    Mod2 m;
    m.h.backend.type(" ");
    m.run(f.started->state);
    ASSERT_TRUE(m.started);

    ChartRequest r;
    r.name = c.name;
    r.firstDate = c.date;
    r.birthdate = c.birth;
    r.dayCount = daysBetween(c.birth, c.date);
    // Neither program prints the whole page, so the bytes of both are joined in the order they
    // run. The job is ended once, by the second.
    EXPECT_EQ(f.h.device.bytes + m.h.device.bytes, forecastPageBytes(r));
    EXPECT_EQ(m.h.device.jobsEnded, 1);
  }
}

TEST(Trvlmod2, RefusesWithoutAPendingRequest) {
  // The empty string stands for no file at all; the other record has blanks where flag and code
  // belong.
  for (const char* file : {"", "    rest of the record"}) {
    SCOPED_TRACE(file);
    TempDir dir;
    if (*file) writeFile("FORECAST.DAT", file);
    Mod2 m;
    // Old text and colours are put on the screen first, so that the checks below prove the refusal
    // clears all of it.
    m.h.console.setColour(14, 1);
    m.h.console.printAt(5, 5, "old screen");
    m.run();
    EXPECT_FALSE(m.started);
    const Screen& s = m.h.backend.shown();
    EXPECT_EQ(s.text(1, 1, 35), "This is not the main program file! ");
    EXPECT_EQ(s.text(2, 1, 34), "Type TR or TRVL to run Trivelo... ");
    EXPECT_EQ(s.text(5), std::string(80, ' '));
    EXPECT_EQ(s.at(1, 1).attr, attributeFor(7, 0));
    EXPECT_EQ(s.at(25, 80).attr, attributeFor(7, 0));
    EXPECT_TRUE(m.h.device.bytes.empty());
    // Refusing leaves the file as it was, and does not create one where there was none.
    EXPECT_EQ(readFile("FORECAST.DAT"), file);
  }
}

TEST(Trvlmod2, UnknownCodeShowsNothingAndReturnsToTrvl) {
  TempDir dir;
  // The flag asks for the printer, yet with no text for the code nothing is sent, not even a form
  // feed. The program still goes back to trvl.
  writeFile("FORECAST.DAT", "PXYZ");
  Mod2 m;
  m.h.backend.type("a");
  m.run();
  ASSERT_TRUE(m.started);
  EXPECT_EQ(m.started->name, "trvl");
  EXPECT_EQ(m.started->state.screen.text(1), std::string(80, ' '));
  EXPECT_TRUE(m.h.device.bytes.empty());
  EXPECT_EQ(m.started->state.screen.text(13, 35, 11), "Please Wait");
}

TEST(Trvlmod2, LongestTextFillsRowsSevenToTwentyThreeAndTypeAheadEndsIt) {
  TempDir dir;
  writeFile("FORECAST.DAT", "STHJ");
  Mod2 m;
  ConsoleState handOff;
  // Sets by hand what the front end hands over: row 7, column 1, colour 14 on 1.
  handOff.cursor = {7, 1, 14, 1, false};
  m.h.backend.typeAhead("q");
  m.run(handOff);
  ASSERT_TRUE(m.started);
  const Screen& s = m.started->state.screen;
  const ForecastText* text = findForecastText("THJ");
  // Rows 7 to 23 hold 17 lines. Row 24 must stay blank, so a longer text would no longer fit this
  // layout.
  EXPECT_EQ(s.text(7, 1, static_cast<int>(text->lines.front().size())), text->lines.front());
  EXPECT_EQ(s.text(23, 1, static_cast<int>(text->lines.back().size())), text->lines.back());
  EXPECT_EQ(s.text(24), std::string(80, ' '));
  EXPECT_TRUE(m.h.device.bytes.empty());
}

TEST(Trvlmod2, PrinterFailureIsNotedAndTheForecastGoesOn) {
  TempDir dir;
  writeFile("FORECAST.DAT", "PCHL");
  Mod2 m;
  // The printer gives out partway through the text. The job is abandoned, so no form feed follows,
  // but the program still waits for its key and starts trvl, with the message on row 25 of the
  // screen it hands over.
  m.h.device.failAfterBytes = 100;
  m.h.backend.type(" ");
  m.run();
  ASSERT_TRUE(m.started);
  EXPECT_EQ(m.started->name, "trvl");
  EXPECT_EQ(m.h.device.jobsAbandoned, 1);
  EXPECT_EQ(m.h.device.jobsEnded, 0);
  EXPECT_EQ(m.h.device.bytes.find('\f'), std::string::npos);
  EXPECT_NE(m.started->state.screen.text(25).find("PRINTER IS NOT RESPONDING"), std::string::npos);
}

TEST(Trvlmod2, TrvlThatCannotStartIsShownOnTheLastRow) {
  TempDir dir;
  writeFile("FORECAST.DAT", "SCHL");
  Mod2 m;
  // With trvl not starting there is no hand-off: run returns normally, started stays empty and the
  // reason is left on row 25.
  m.h.backend.failProgramStarts("cannot start trvl: Permission denied");
  m.h.backend.type(" ");
  m.run();
  EXPECT_FALSE(m.started);
  EXPECT_NE(m.h.backend.shown().text(25).find("cannot start trvl: Permission denied"),
            std::string::npos);
}

}  // namespace
}  // namespace trv
