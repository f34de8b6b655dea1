// The forecast text table: every entry's code, line count, paragraphs and
// first lines, and the layout each line keeps on the page.
#include "compose/forecast_texts.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace trv {
namespace {

// What the test expects of one forecast text, so that a dropped line, a moved paragraph break or a
// shifted indent shows up without repeating the whole text here. The rows are matched by position
// with the table from forecastTexts(), and the test rebuilds the same counts and first lines from
// the real text to compare them. The line total includes the empty lines between paragraphs, so it
// equals the sum of the paragraph sizes plus one less than their number: THJ has 9 + 3 + 3 lines
// and 2 gaps, which makes 17.
struct Shape {
  const char* code;
  int lines;
  std::vector<int> paragraphs;
  // The opening line of each paragraph without its ten-space indent, compared character for
  // character, so the double space after a full stop counts. There must be as many of these as
  // paragraph sizes.
  std::vector<const char*> firstLines;
};

// The rows must stand in the same order as the table under test, since the test pairs them by
// index. There are 29: the 27 ways to fill three places with H, C or L, and the two codes THJ and
// TLJ. The vector is built on the first call and then shared by reference.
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
  // Stops here on a wrong count, because the loop uses the table's size to index shapes(). A text
  // added to the table needs a row at the same position above and a new number here.
  ASSERT_EQ(texts.size(), 29u);
  for (size_t n = 0; n < texts.size(); ++n) {
    const Shape& want = shapes()[n];
    const ForecastText& text = texts[n];
    // Adds the code to every failure message in this round, as most checks below print only a line
    // or a number.
    SCOPED_TRACE(want.code);
    EXPECT_EQ(text.code, want.code);
    // Compares addresses, not contents: the lookup has to return this very entry. Two entries with
    // the same code would fail here, since a single lookup result cannot be the address of both.
    EXPECT_EQ(findForecastText(want.code), &text);
    ASSERT_EQ(static_cast<int>(text.lines.size()), want.lines);

    // Rebuilt from the text in the form that Shape uses. An empty line closes a paragraph, and the
    // next filled line opens a new one.
    std::vector<int> paragraphs;
    std::vector<std::string> firstLines;
    bool inParagraph = false;
    for (std::string_view line : text.lines) {
      if (line.empty()) {
        // The flag is still false at the first line and after another empty line, so a gap is
        // accepted only directly after text. The continue below also keeps empty lines away from
        // the checks that read single characters.
        EXPECT_TRUE(inParagraph) << "two empty lines in a row, or one at the start";
        inParagraph = false;
        continue;
      }
      // The limit is the ten-space indent plus 59 characters of text. The second paragraph of CCC
      // opens with a line that reaches it exactly: "THIS SHOULD NOT BE ANY CAUSE FOR ALARM.  JUST
      // BE FOREWARNED" is 59 long.
      EXPECT_LE(line.size(), 69u) << line;
      // Together with the next check this fixes the indent at exactly ten spaces, which puts the
      // text at column 11 of the page. The indent is part of the stored line.
      EXPECT_EQ(line.substr(0, 10), std::string(10, ' ')) << line;
      EXPECT_NE(line[10], ' ') << line;
      EXPECT_NE(line.back(), ' ') << line;
      // Only the letters a to z are refused. Digits, punctuation and the backquote, as in `BOOKS',
      // pass.
      for (char c : line) EXPECT_FALSE(c >= 'a' && c <= 'z') << line;
      // True only on the first line of a paragraph. The new count starts at zero because the
      // increment below runs for this line too; a paragraph of two lines goes from 0 to 1 to 2.
      if (!inParagraph) {
        paragraphs.push_back(0);
        firstLines.emplace_back(line.substr(10));
      }
      ++paragraphs.back();
      inParagraph = true;
    }
    // An empty line at the end would leave the flag false. The check inside the loop cannot see
    // this case, as that line does follow text.
    EXPECT_TRUE(inParagraph) << "ends with an empty line";
    EXPECT_EQ(paragraphs, want.paragraphs);
    // The expected lines are turned into std::string so that characters are compared and not
    // pointers.
    EXPECT_EQ(firstLines, std::vector<std::string>(want.firstLines.begin(), want.firstLines.end()));
  }
  // A code of the usual three characters that is not in the table gives a null pointer, not some
  // default text, so callers have to check the result before using it.
  EXPECT_EQ(findForecastText("   "), nullptr);
  EXPECT_EQ(findForecastText("XYZ"), nullptr);
}

}  // namespace
}  // namespace trv
