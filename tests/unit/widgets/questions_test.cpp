// The questions both dialogs share: the date to use with its two ways of
// asking again, the name answers, F10 while a name is typed, and the typed
// birthdate.
#include "widgets/questions.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "pc/keys.h"
#include "tests/unit/test_support.h"

namespace trv {
namespace {

using test::HeadlessConsole;

// Two lines as row, column and text, then whether the answer row is blanked on a repeat. The
// dashes of the second fall in columns 50 and 53, so the month is typed at 48 and the year at 54.
const DateQuestion kQuestion{{12, 21, "      What is the date               "},
                             {14, 27, "for the test?          -  -"},
                             true};

// The place of an Escape is the position about to be typed: 1 with nothing typed, 3 after "06".
// February 30 is refused and the question asked again, so the second date in that script is the
// answer.
TEST(DateToUse, AnAcceptedDateOrEscapeWithItsPlace) {
  struct Case {
    std::string keys;
    EnteredDate expected;
  };
  const Case cases[] = {
      {"06091995", {false, {6, 9, 1995}, 0}},
      {"\r", {false, {6, 9, 1995}, 0}},  // today, by the headless clock
      {"02301995"
       "12251999",
       {false, {12, 25, 1999}, 0}},
      {"\x1b", {true, {}, 1}},
      {"06\x1b", {true, {}, 3}},
  };
  for (const Case& c : cases) {
    HeadlessConsole h;
    h.backend.type(c.keys);
    const EnteredDate date = askDateToUse(h.console, kQuestion);
    EXPECT_EQ(date.aborted, c.expected.aborted) << c.keys;
    EXPECT_EQ(date.abortedAtPlace, c.expected.abortedAtPlace) << c.keys;
    // After an Escape the date means nothing and is not compared.
    if (!date.aborted) {
      EXPECT_EQ(date.date, c.expected.date) << c.keys;
    }
    EXPECT_EQ(h.row(12, 21, 37), "      What is the date               ") << c.keys;
    EXPECT_TRUE(h.backend.scriptEmpty()) << c.keys;
  }
}

TEST(DateToUse, ARefusedDateBlanksTheAnswerRowAgainOnlyWhenAsked) {
  // After the refusal the rejection colour (15 on 0) is current: blanks
  // written then show in it beyond the prompt and the field.
  for (bool blankedOnRepeat : {true, false}) {
    HeadlessConsole h;
    DateQuestion question = kQuestion;
    question.answerRowBlankedOnRepeat = blankedOnRepeat;
    // The refused date brings the repeat; Escape then leaves the screen as the second asking drew
    // it.
    h.backend.type("02301995\x1b");
    EXPECT_TRUE(askDateToUse(h.console, question).aborted);
    // These columns lie beyond the field, which ends at 57. Blanking the row rewrites them in
    // 0x0F; otherwise they keep the 0x1B of the first drawing.
    for (int column = 62; column <= 65; ++column) {
      EXPECT_EQ(h.attr(14, column), blankedOnRepeat ? 0x0F : 0x1B) << column;
    }
    // The text is the same either way: the old digits are gone and the entry mark is back at the
    // first place, column 48.
    EXPECT_EQ(h.row(14, 27, 27), "for the test?        _ -  -");
  }
}

// A single x or X, with nothing before or after it, asks for the database. An empty line is a name
// of no characters, and Escape throws away what was typed.
TEST(Name, TheAnswers) {
  struct Case {
    std::string keys;
    NameAnswer::Kind kind;
    std::string name;
  };
  const Case cases[] = {
      {"Ann Lee\r", NameAnswer::Kind::Name, "Ann Lee"}, {"\r", NameAnswer::Kind::Name, ""},
      {"x\r", NameAnswer::Kind::Database, ""},          {"X\r", NameAnswer::Kind::Database, ""},
      {" x\r", NameAnswer::Kind::Name, " x"},           {"xx\r", NameAnswer::Kind::Name, "xx"},
      {"Xavier\r", NameAnswer::Kind::Name, "Xavier"},   {"An\x1b", NameAnswer::Kind::Escape, ""},
  };
  for (const Case& c : cases) {
    HeadlessConsole h;
    showPersonQuestion(h.console, {12, 21, "      Who is it for?                  "});
    h.backend.type(c.keys);
    const NameAnswer answer = readName(h.console, F10WhileTyping::ActsAtOnce);
    EXPECT_EQ(answer.kind, c.kind) << c.keys;
    EXPECT_EQ(answer.name, c.name) << c.keys;
    EXPECT_EQ(h.row(12, 21, 38), "      Who is it for?                  ");
    EXPECT_EQ(h.row(17, 22, 37), "           ENTER FULL NAME           ");
    EXPECT_EQ(h.row(18, 22, 37), "   OR ENTER `X' FOR NAME DATABASE!   ");
  }
}

// Both ways end in F10Escape; what differs is how much of the line is read first.
TEST(Name, AnF10ActsAtOnceOrOnceEnterEndsTheLine) {
  for (F10WhileTyping f10 : {F10WhileTyping::ActsAtOnce, F10WhileTyping::ActsAfterEnter}) {
    HeadlessConsole h;
    h.console.armF10();
    h.backend.type("Su");
    h.backend.typeExtended(keys::kScanF10);
    h.backend.type("e\r");
    EXPECT_THROW(readName(h.console, f10), F10Escape);
    const bool afterEnter = f10 == F10WhileTyping::ActsAfterEnter;
    // Acting at once leaves "e" and Enter unread. Acting after Enter remembers the key, takes the
    // rest of the line and then throws, so the field shows "Sue".
    EXPECT_EQ(h.backend.scriptEmpty(), afterEnter);
    EXPECT_EQ(h.row(14, 31, 3), afterEnter ? "Sue" : "Su ");
  }
}

TEST(Birthdate, AskedUntilAcceptedOrEscape) {
  HeadlessConsole h;
  showBirthdateQuestion(h.console);
  h.backend.type(
      "02301776"
      "07041776");
  // The outer parentheses keep the commas inside the braces from splitting the macro's arguments.
  // February 30 was refused first, and a year as early as 1776 is accepted.
  EXPECT_EQ(askBirthdate(h.console), (Date{7, 4, 1776}));
  EXPECT_EQ(h.row(12, 21, 38), "        What is the birthdate         ");
  EXPECT_EQ(h.row(14, 29, 18), "to use? 07-04-1776");
  EXPECT_EQ(h.row(19, 22, 37), " Example: July 4, 1776 = 07-04-1776  ");
  EXPECT_EQ(h.row(21, 30, 21), "Press <ESC> to abort!");
  h.backend.type("07\x1b");
  // The question can be asked again on the same screen; Escape in the middle of a date gives no
  // value, not a partial one.
  EXPECT_EQ(askBirthdate(h.console), std::nullopt);
}

}  // namespace
}  // namespace trv
