// The daily forecast across its two programs: the text table's shape, the
// front end's output question, header (screen and paper), FORECAST.DAT and
// hand-off, its failures, trvlmod2 continuing the handed-over screen,
// printing, refusing and failing, and the page both print against the
// composed one.
#include "compose/forecast.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "compose/forecast_texts.h"
#include "forecast/trvlmod2.h"
#include "main/chart_request.h"
#include "pc/keys.h"
#include "tests/unit/test_support.h"

namespace trv {
namespace {

using test::HeadlessConsole;
using test::readFile;
using test::TempDir;
using test::writeFile;

struct Shape {
  const char* code;
  int lines;
  std::vector<int> paragraphs;
  std::vector<const char*> firstLines;
};

const std::vector<Shape>& shapes() {
  static const std::vector<Shape> table = {
      {"THJ",
       17,
       {9, 3, 3},
       {"TODAY IS A VERY, VERY GOOD DAY.  IT IS A TRIPLE HIGH",
        "TODAY IS A GREAT DAY FOR ANYTHING YOU WOULD CARE TO DO.",
        "A GOOD DAY FOR MAKING DECISIONS, TAKING TESTS, PLAYING"}},
      {"TLJ",
       16,
       {8, 2, 4},
       {"TODAY IS NOT A VERY GOOD DAY TO DO ANYTHING.  IT IS A",
        "THIS WILL BE A TOTAL RECHARGE DAY.  ALL CYCLES ARE",
        "WATCH WHAT YOU EAT, SINCE YOU COULD EASILY PUT ON SOME"}},
      {"HHL",
       9,
       {4, 4},
       {"YOU WILL BE LUCKY AT ROMANCE TODAY.  YOU ARE PHYSICALLY",
        "AVOID MAKING ANY MAJOR DECISIONS.  EXERCISE IS A GOOD"}},
      {"HLH",
       12,
       {2, 2, 3, 2},
       {"MENTAL AND PHYSICAL ENERGY ARE AT THEIR HEIGHT.  YOU",
        "HOWEVER, SINCE YOUR EMOTIONAL CYCLE IS LOW, TRY TO",
        "DON'T LET SMALL SITUATIONS GET YOU DOWN.  YOU MAY BE",
        "BE NICE TO SOMEONE THIS WEEK.  IT WILL DO YOU BOTH A LOT"}},
      {"LHH",
       8,
       {2, 2, 2},
       {"YOU ARE LUCKIER AT WORK AND AT SOCIAL RELATIONSHIPS",
        "YOU MAY WISH TO MAKE DECISIONS INVOLVING MONEY AND/OR",
        "SPEND MORE TIME ON THE `BOOKS' TODAY AND RESTRICT"}},
      {"HHC",
       10,
       {3, 3, 2},
       {"THIS IS A GOOD DAY FOR SPORTS AND PHYSICAL ACTIVITY.",
        "YOUR INTELLECTUAL CYCLE IS UNDERGOING A CHANGE.  AVOID",
        "IF YOU DO SOMEONE A SMALL FAVOR, YOU COULD BE REPAID"}},
      {"HCH",
       7,
       {3, 3},
       {"YOUR PHYSICAL AND INTELLECTUAL CYCLES ARE HIGH TODAY,",
        "USE YOUR KEEN MENTAL AND PHYSICAL POWERS CONSTRUCTIVELY."}},
      {"HCC",
       10,
       {3, 2, 3},
       {"YOUR PHYSICAL CYCLE IS HIGH, HOWEVER YOUR EMOTIONAL AND",
        "THIS IS A GOOD DAY FOR EXERCISE.  YOU MAY WANT TO LOOK",
        "AVOID MAKING ANY DECISIONS TODAY.  YOU MAY BE FEELING"}},
      {"HCL",
       9,
       {3, 2, 2},
       {"YOU ARE PHYSICALLY STRONG TODAY.  HOWEVER, YOUR MENTALITY",
        "DON'T GET OVERLY PHYSICAL TODAY AS MODERATION IS SUGGESTED",
        "TAKE THINGS AS THEY COME.  KEEP EVERYTHING ROUTINE AS MUCH"}},
      {"HLC",
       11,
       {3, 2, 4},
       {"YOUR (P)HYSICAL CYCLE IS UP ON THE PLUS SIDE.  HOWEVER,",
        "YOU MAY BE MOODY TODAY.  DON'T TAKE YOUR FEELINGS OUT ON",
        "DEFINITELY DO NOT MAKE ANY MAJOR DECISIONS.  YOUR"}},
      {"CHH",
       9,
       {2, 2, 3},
       {"RELAX AND QUIETLY REFLECT TODAY, AVOIDING ANY PHYSICAL",
        "WORK TO UNDERSTAND YOUR EMOTIONS AND DEVELOP YOUR HIDDEN",
        "DO SOMETHING NICE FOR SOMEONE BEFORE IT'S TOO LATE."}},
      {"CHC",
       11,
       {2, 2, 2, 2},
       {"YOU ARE VERY EMOTIONALLY CHARGED UP TODAY, BUT YOU SHOULD",
        "DO NOT OVERDO IT ON ANY PHYSICAL ACTIVITY.  TAKE IT EASY",
        "LET SOMEONE ELSE MAKE THE BIG DECISIONS.  DON'T YOU WORRY",
        "RECHECK THE PAPER.  YOU MAY HAVE MISSED SOMETHING MORE"}},
      {"CHL",
       8,
       {3, 2, 1},
       {"YOU HAVE HIGH EMOTIONAL ENERGY TODAY, BUT YOUR JUDGEMENT",
        "YOUR PHYSICAL ENERGY IS GOING THROUGH A RECHARGE.  KEEP",
        "YOUR CREATIVITY LEVEL IS VERY HIGH."}},
      {"CCH",
       9,
       {3, 2, 2},
       {"AN EXCELLENT DAY TO READ, STUDY, TAKE TESTS.  YOU SHOULD",
        "DON'T GET EMOTIONALLY INVOLVED.  KEEP PHYSICAL ACTIVITIES",
        "YOUR SENSITIVITY AND PERCEPTION MAY NOT BE VERY SHARP,"}},
      {"CLH",
       8,
       {3, 1, 2},
       {"THINK!  THINK!  THINK!", "WAIT UNTIL TOMORROW TO RESUME YOUR PHYSICAL ACTIVITIES.",
        "DO NOT BECOME EMOTIONALLY ATTACHED TO ANYONE OR ANYTHING."}},
      {"CCL",
       8,
       {2, 2, 2},
       {"A REALLY GOOD DAY FOR REST.  YOUR MENTAL CAPACITY IS LOW",
        "YOUR EMOTIONAL AND PHYSICAL CYCLES ARE GOING THROUGH A",
        "YOU MAY BE SOMEWHAT UNCOORDINATED AND UNABLE TO KEEP YOUR"}},
      {"CLC",
       9,
       {3, 2, 2},
       {"YOU PHYSICAL AND INTELLECTUAL CYCLES ARE GOING THROUGH",
        "THIS COULD BE A GOOD TIME TO DISCUSS HOW YOU FEEL.  THERE",
        "IF YOU HAVE FORGOTTEN ANYTHING, DON'T WORRY ABOUT IT."}},
      {"CLL",
       10,
       {3, 3, 2},
       {"LIMIT YOUR PHYSICAL ACTIVITIES, JUST FOR TODAY.  YOU",
        "YOUR INTELLECTUAL CYCLE IS IN A NEGATIVE POSITION SO",
        "TRY TO AVOID ANY STRESSFUL SITUATIONS.  YOU REALLY DO"}},
      {"LHC",
       10,
       {2, 3, 3},
       {"YOUR PHYSICAL CYCLE IS ON THE LOW SIDE TODAY SO AVOID",
        "YOUR MENTAL STATE IS IN A RECHARGING STAGE TODAY.  DO",
        "YOU SHOULD HAVE A VERY HIGH DEGREE OF SENSITIVITY, BUT"}},
      {"LCH",
       12,
       {4, 3, 3},
       {"YOU MENTAL CAPABILITIES ARE HIGH TODAY.  CONCENTRATE ON",
        "DO NOT GET INVOLVED IN EXCESSIVE PHYSICAL ACTIVITY.  YOUR",
        "DO NOT BE CONFUSED WITH YOUR EMOTIONAL FEELINGS TODAY."}},
      {"LCC",
       10,
       {3, 2, 3},
       {"A RATHER UNUSUAL SITUATION OCCURS TODAY.  YOUR EMOTIONAL",
        "YOUR PHYSICAL STAMINA WILL BE DOWN AS YOU ARE IN A",
        "ALL IN ALL, IT IS BEST THAT YOU USE CAUTION IN EVERYTHING"}},
      {"LCL",
       10,
       {3, 4, 1},
       {"YOUR PHYSICAL ACTIVITIES AND THINKING CAPACITIES SHOULD",
        "FAMILY MEMBERS MAY PLAY A PART IN YOUR ACTIVITIES.  DO",
        "AVOID ADDING ANY NEW CIRCUMSTANCES TO THE PICTURE."}},
      {"LLC",
       8,
       {2, 2, 2},
       {"DO SOMETHING MOSTLY ROUTINE TODAY.  DON'T TAKE ON ANY",
        "YOUR PHYSICAL AND EMOTIONAL CYCLES ARE NEGATIVE AND YOUR",
        "KEEP DECISIONS AT A MINIMUM.  TOMORROW IS ANOTHER DAY."}},
      {"CCC",
       10,
       {4, 2, 2},
       {"IT'S A MOST UNUSUAL DAY WAS A SONG, BUT TODAY IT APPLIES",
        "THIS SHOULD NOT BE ANY CAUSE FOR ALARM.  JUST BE FOREWARNED",
        "AN EXCELLENT DAY FOR REST AND RELAXATION.  DON'T GET"}},
      {"HLL",
       9,
       {5, 3},
       {"YOU HAVE AN ABUNDANCE OF PHYSICAL ENERGY.  THIS PARTICULAR",
        "IT IS PROBABLY A GOOD IDEA TO AVOID ANY DECISION-MAKING"}},
      {"LHL",
       10,
       {3, 2, 3},
       {"YOUR EMOTIONAL ABILITY RUNS HIGH TODAY.  THIS PARTICULAR",
        "YOU SHOULD PROBABLY AVOID PHYSICAL STRAIN.  KEEP THINGS",
        "THINK TWICE ABOUT MAKING ANY QUICK DECISIONS.  SOMEONE"}},
      {"LLH",
       9,
       {5, 3},
       {"USE THIS TIME TO STUDY, PLAN AND MEDITATE.  MENTAL POWERS",
        "RESTRICT YOUR PHYSICAL AND EMOTIONAL ACTIVITIES TO THE"}},
      {"HHH",
       16,
       {6, 4, 4},
       {"YOU ARE IN WHAT IS CONSIDERED A `TRIPLE-HIGH JACKPOT'",
        "YOU WILL PROBABLY NOTICE YOURSELF BEING LUCKIER AT ALL",
        "THIS IS A GOOD TIME TO DO JUST ABOUT ANYTHING YOU SO"}},
      {"LLL",
       11,
       {3, 2, 4},
       {"THIS SHOULD BE CONSIDERED A RECHARGE PERIOD.  ALL CYCLES",
        "SOMETIMES THIS PERIOD ONLY LASTS FOR A COUPLE OR THREE",
        "WATCH WHAT YOU EAT.  EXERCISE WITH CAUTION.  DO NOT OVERDO"}},
  };
  return table;
}

TEST(ForecastTexts, ShapeOfEveryEntry) {
  const auto texts = forecastTexts();
  ASSERT_EQ(texts.size(), 29u);
  for (size_t n = 0; n < texts.size(); ++n) {
    const Shape& want = shapes()[n];
    const ForecastText& text = texts[n];
    SCOPED_TRACE(want.code);
    EXPECT_EQ(text.code, want.code);
    EXPECT_EQ(findForecastText(want.code), &text);
    ASSERT_EQ(static_cast<int>(text.lines.size()), want.lines);

    std::vector<int> paragraphs;
    std::vector<std::string> firstLines;
    bool inParagraph = false;
    for (std::string_view line : text.lines) {
      if (line.empty()) {
        EXPECT_TRUE(inParagraph) << "two empty lines in a row, or one at the start";
        inParagraph = false;
        continue;
      }
      EXPECT_LE(line.size(), 69u) << line;
      EXPECT_EQ(line.substr(0, 10), std::string(10, ' ')) << line;
      EXPECT_NE(line[10], ' ') << line;
      EXPECT_NE(line.back(), ' ') << line;
      for (char c : line) EXPECT_FALSE(c >= 'a' && c <= 'z') << line;
      if (!inParagraph) {
        paragraphs.push_back(0);
        firstLines.emplace_back(line.substr(10));
      }
      ++paragraphs.back();
      inParagraph = true;
    }
    EXPECT_TRUE(inParagraph) << "ends with an empty line";
    EXPECT_EQ(paragraphs, want.paragraphs);
    EXPECT_EQ(firstLines, std::vector<std::string>(want.firstLines.begin(), want.firstLines.end()));
  }
  EXPECT_EQ(findForecastText("   "), nullptr);
  EXPECT_EQ(findForecastText("XYZ"), nullptr);
}

// The header example: a 10-letter name, born 4 July 1776, forecast for 9
// June 1995.
ChartRequest exampleRequest() {
  ChartRequest r;
  r.name = "Jane Smith";
  r.firstDate = {6, 9, 1995};
  r.birthdate = {7, 4, 1776};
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

struct FrontEnd {
  HeadlessConsole h;
  TrvlState state{h.console, h.printer};
  std::optional<ProgramStarted> started;
  MenuForm form = MenuForm::Exit;

  explicit FrontEnd(int colours = 16) : h(colours) {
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

struct Mod2 {
  HeadlessConsole h;
  std::optional<ProgramStarted> started;
  void run(const std::optional<HandOff>& handOff = std::nullopt) {
    if (handOff) h.backend.setHandOff(*handOff);
    try {
      runTrvlmod2(h.console, h.printer);
    } catch (const ProgramStarted& p) {
      started = p;
    }
  }
};

std::string forecastRecord() { return readFile("FORECAST.DAT"); }

// The printed header of a forecast for Jane Smith on 9 June 1995.
std::string header(const std::string& birthLine) {
  return std::string(25, ' ') + "DAILY FORECAST FOR JANE SMITH\r\n\r\n" + std::string(28, ' ') +
         birthLine + "\r\n\r\n" + std::string(31, ' ') + "DATE: 9 JUNE, 1995 \r\n\r\n" +
         std::string(9, ' ') + std::string(60, '-') + "\r\n\r\n";
}

TEST(ForecastFrontEnd, OutputQuestionTakesOnlySOrP) {
  TempDir dir;
  FrontEnd f;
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
  const Screen& s = f.started->handOff.screen;
  EXPECT_EQ(s.text(2, 26, 29), "DAILY FORECAST FOR JANE SMITH");
  EXPECT_EQ(s.text(2, 1, 25), std::string(25, ' '));
  EXPECT_EQ(s.text(3, 29, 24), "BIRTHDATE: 4 JULY, 1776 ");
  EXPECT_EQ(s.text(4, 32, 19), "DATE: 9 JUNE, 1995 ");
  EXPECT_EQ(s.text(5, 9, 62), " " + std::string(60, '-') + " ");
  for (int r = 1; r <= 24; ++r) EXPECT_EQ(s.at(r, 1).attr, attributeFor(14, 1)) << r;
  EXPECT_NE(s.at(25, 1).attr, attributeFor(14, 1));
  EXPECT_EQ(f.started->handOff.cursor.row, 7);
  EXPECT_EQ(f.started->handOff.cursor.column, 1);
  EXPECT_EQ(f.started->handOff.cursor.foreground, 14);
  EXPECT_EQ(f.started->handOff.cursor.background, 1);
  EXPECT_TRUE(f.h.device.bytes.empty());
}

TEST(ForecastFrontEnd, MonochromeHeaderAndQuestion) {
  TempDir dir;
  FrontEnd f(0);
  f.h.backend.type("S");
  f.run(exampleRequest());
  ASSERT_TRUE(f.started);
  EXPECT_EQ(f.started->handOff.screen.at(2, 26).attr, attributeFor(7, 0));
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
    r.birthdate.month = k.birthMonth;
    r.firstDate.month = k.month;
    f.h.backend.type("s");
    f.run(r);
    ASSERT_TRUE(f.started);
    const Screen& s = f.started->handOff.screen;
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

  TempDir fresh;
  FrontEnd g;
  g.h.backend.type("S");
  g.run(exampleRequest());
  ASSERT_TRUE(g.started);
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
  m.run(f.started->handOff);
  ASSERT_TRUE(m.started);
  EXPECT_EQ(m.started->name, "trvl");
  const ForecastText* text = findForecastText("CCC");
  ASSERT_NE(text, nullptr);
  // The screen shown before the key: header and text, no window yet.
  const Screen& s = m.started->handOff.screen;
  EXPECT_EQ(s.text(2, 26, 29), "DAILY FORECAST FOR JANE SMITH");
  for (size_t i = 0; i < text->lines.size(); ++i) {
    const int row = 7 + static_cast<int>(i);
    if (row >= 11 && row <= 16) continue;  // under the Please Wait window
    std::string want(text->lines[i]);
    want.resize(kColumns, ' ');
    EXPECT_EQ(s.text(row), want) << row;
    EXPECT_EQ(s.at(row, 11).attr, attributeFor(14, 1)) << row;
  }
  EXPECT_EQ(s.text(13, 35, 11), "Please Wait");
  EXPECT_EQ(s.at(11, 25).ch, 213);
  EXPECT_EQ(s.at(11, 24).ch, ' ');
  EXPECT_TRUE(m.h.device.bytes.empty());
  EXPECT_EQ(forecastRecord().substr(0, 4), "SCCC");
}

TEST(ForecastFrontEnd, PrintedForecastIsOnePage) {
  TempDir dir;
  FrontEnd f;
  f.h.backend.type("p\x1b");  // Escape on the short prompt prints too
  f.run(birthdayRequest());
  ASSERT_TRUE(f.started);
  EXPECT_EQ(f.started->handOff.screen.text(2, 26, 29), "DAILY FORECAST FOR JANE SMITH");
  EXPECT_EQ(forecastRecord().substr(0, 4), "PCCC");
  EXPECT_EQ(f.h.device.bytes, "\r\n\r\n\r\n" + header("BIRTHDATE: 9 JUNE, 1995 "));
  EXPECT_EQ(f.h.device.jobTitle, "TRIVELO forecast for JANE SMITH");

  Mod2 m;
  m.h.backend.type("x");
  m.run(f.started->handOff);
  ASSERT_TRUE(m.started);
  std::string text;
  for (std::string_view line : findForecastText("CCC")->lines) text += std::string(line) + "\r\n";
  EXPECT_EQ(m.h.device.bytes, text + "\f");
  EXPECT_EQ(m.h.device.jobsEnded, 1);
}

TEST(ForecastFrontEnd, PrinterFailureInTheHeaderReturnsQuietly) {
  TempDir dir;
  FrontEnd f;
  f.h.device.failAfterBytes = 40;
  f.h.backend.type("Pk");
  f.run(exampleRequest());
  EXPECT_FALSE(f.started);
  EXPECT_EQ(f.form, MenuForm::Full);
  EXPECT_EQ(f.state.dialogVariant, DialogVariant::Chart);
  EXPECT_EQ(f.h.device.jobsAbandoned, 1);
  EXPECT_EQ(forecastRecord().find_first_not_of(' '), std::string::npos);
  EXPECT_EQ(f.h.backend.bells(), 0);
  // The whole screen is the text area again.
  f.h.console.setColour(0, 4);
  f.h.console.clearScreen();
  EXPECT_EQ(f.h.console.screen().at(25, 1).attr, attributeFor(0, 4));
}

TEST(ForecastFrontEnd, Trvlmod2ThatCannotStartIsReportedAndNothingStaysPending) {
  for (const char* keys : {"S", "Pk"}) {
    SCOPED_TRACE(keys);
    TempDir dir;
    FrontEnd f;
    f.h.backend.failProgramStarts("No such file or directory");
    f.h.backend.type(keys);
    f.h.backend.type("\r");
    f.run(birthdayRequest());
    EXPECT_FALSE(f.started);
    EXPECT_EQ(f.form, MenuForm::Full);
    EXPECT_EQ(f.state.dialogVariant, DialogVariant::Chart);
    EXPECT_TRUE(f.h.backend.scriptEmpty());
    const Screen& s = f.h.backend.shown();
    EXPECT_NE(s.text(13).find("Cannot start TRVLMOD2"), std::string::npos);
    EXPECT_NE(s.text(14).find("No such file or directory"), std::string::npos);
    EXPECT_EQ(forecastRecord().substr(0, 4), "    ");
  }
}

TEST(ForecastFrontEnd, F10OverTheOutputScreenBringsTheMainFrameBack) {
  TempDir dir;
  FrontEnd f;
  f.h.console.armF10();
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
  m.run(f.started->handOff);
  ASSERT_TRUE(m.started);
  EXPECT_EQ(m.started->name, "trvl");
  EXPECT_TRUE(m.started->handOff.typeAhead.empty());
}

// The page printed across both programs, from the dialog's keys on, is the
// page composed for the same request built from its values.
TEST(ForecastFrontEnd, ThePrintedPageIsTheComposedPage) {
  struct Case {
    std::string name;
    Date date, birth;
  };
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
    f.h.backend.type(test::typedDate(c.date) + c.name + "\r" + test::typedDate(c.birth) + "pk");
    drawMainMenu(f.state, MenuForm::Full);
    try {
      runRequestDialog(f.state);
    } catch (const ProgramStarted& p) {
      f.started = p;
    }
    ASSERT_TRUE(f.started);
    Mod2 m;
    m.h.backend.type(" ");
    m.run(f.started->handOff);
    ASSERT_TRUE(m.started);

    ChartRequest r;
    r.name = c.name;
    r.firstDate = c.date;
    r.birthdate = c.birth;
    r.dayCount = daysBetween(c.birth, c.date);
    EXPECT_EQ(f.h.device.bytes + m.h.device.bytes, forecastPageBytes(r));
    EXPECT_EQ(m.h.device.jobsEnded, 1);
  }
}

TEST(Trvlmod2, RefusesWithoutAPendingRequest) {
  for (const char* file : {"", "    rest of the record"}) {
    SCOPED_TRACE(file);
    TempDir dir;
    if (*file) writeFile("FORECAST.DAT", file);
    Mod2 m;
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
    EXPECT_EQ(readFile("FORECAST.DAT"), file);
  }
}

TEST(Trvlmod2, UnknownCodeShowsNothingAndReturnsToTrvl) {
  TempDir dir;
  writeFile("FORECAST.DAT", "PXYZ");
  Mod2 m;
  m.h.backend.type("a");
  m.run();
  ASSERT_TRUE(m.started);
  EXPECT_EQ(m.started->name, "trvl");
  EXPECT_EQ(m.started->handOff.screen.text(1), std::string(80, ' '));
  EXPECT_TRUE(m.h.device.bytes.empty());
  EXPECT_EQ(m.started->handOff.screen.text(13, 35, 11), "Please Wait");
}

TEST(Trvlmod2, LongestTextFillsRowsSevenToTwentyThreeAndTypeAheadEndsIt) {
  TempDir dir;
  writeFile("FORECAST.DAT", "STHJ");
  Mod2 m;
  HandOff handOff;
  handOff.cursor = {7, 1, 14, 1, false};
  m.h.backend.typeAhead("q");
  m.run(handOff);
  ASSERT_TRUE(m.started);
  const Screen& s = m.started->handOff.screen;
  const ForecastText* text = findForecastText("THJ");
  EXPECT_EQ(s.text(7, 1, static_cast<int>(text->lines.front().size())), text->lines.front());
  EXPECT_EQ(s.text(23, 1, static_cast<int>(text->lines.back().size())), text->lines.back());
  EXPECT_EQ(s.text(24), std::string(80, ' '));
  EXPECT_TRUE(m.h.device.bytes.empty());
}

TEST(Trvlmod2, PrinterFailureIsNotedAndTheForecastGoesOn) {
  TempDir dir;
  writeFile("FORECAST.DAT", "PCHL");
  Mod2 m;
  m.h.device.failAfterBytes = 100;
  m.h.backend.type(" ");
  m.run();
  ASSERT_TRUE(m.started);
  EXPECT_EQ(m.started->name, "trvl");
  EXPECT_EQ(m.h.device.jobsAbandoned, 1);
  EXPECT_EQ(m.h.device.jobsEnded, 0);
  EXPECT_EQ(m.h.device.bytes.find('\f'), std::string::npos);
  EXPECT_NE(m.started->handOff.screen.text(25).find("PRINTER IS NOT RESPONDING"),
            std::string::npos);
}

TEST(Trvlmod2, TrvlThatCannotStartIsShownOnTheLastRow) {
  TempDir dir;
  writeFile("FORECAST.DAT", "SCHL");
  Mod2 m;
  m.h.backend.failProgramStarts("cannot start trvl: Permission denied");
  m.h.backend.type(" ");
  m.run();
  EXPECT_FALSE(m.started);
  EXPECT_NE(m.h.backend.shown().text(25).find("cannot start trvl: Permission denied"),
            std::string::npos);
}

}  // namespace
}  // namespace trv
