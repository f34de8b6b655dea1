// Reading the command line: dates in each form and refused by the dialogs'
// rules with their reasons, the persons, and what each command takes from
// its options; names in code page 437.
#include "cli/arguments.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "cli/dates.h"
#include "cli/errors.h"

namespace trv {
namespace {

// A Date lists month, day, year: this is June 9, 1995. With a fixed day the relative forms have
// constant results, and messages can quote 1995-06-09 as the first day.
constexpr Date kToday = {6, 9, 1995};

Command parse(const std::vector<std::string>& arguments) {
  // Every read in these tests that goes through the whole command line gets kToday here, so the
  // clock of the machine plays no part.
  return parseCommandLine(arguments, kToday);
}

// The caller names the command it expects. If the words were read as another one, std::get throws
// std::bad_variant_access; a refusal throws UsageError. Either ends the test as a failure rather
// than giving a default value to compare.
template <typename T>
T parsed(const std::vector<std::string>& arguments) {
  return std::get<T>(parse(arguments));
}

// The message of the usage error the arguments give, or "" when none.
std::string usageError(const std::vector<std::string>& arguments) {
  // An empty result means that the arguments were taken, so a case that expects a message fails
  // its comparison. Exceptions other than UsageError are let through and fail the test.
  try {
    parse(arguments);
  } catch (const UsageError& e) {
    return e.what();
  }
  return "";
}

TEST(DateArgument, EachFormAndToday) {
  // The same day in three spellings, with eight bare digits read as month, day, year. The last two
  // rows are the first and the last day of the calendar that is accepted.
  const std::pair<const char*, Date> cases[] = {
      {"1970-01-31", {1, 31, 1970}},
      {"01-31-1970", {1, 31, 1970}},
      {"01311970", {1, 31, 1970}},
      {"today", kToday},
      {"Today", kToday},
      {"2000-02-29", {2, 29, 2000}},
      {"1701-01-01", {1, 1, 1701}},
      {"12-31-4000", {12, 31, 4000}},
  };
  for (const auto& [text, date] : cases) {
    EXPECT_EQ(parseDateArgument("--from", text, kToday), date) << text;
  }
}

// The date n days from today as the standard library's civil calendar has
// it.
Date daysFrom(const Date& today, int n) {
  using namespace std::chrono;
  // Going through sys_days turns the date into a count of days, so adding n crosses months and
  // leap days by the library's own rules: June 9, 1995 plus 22 is July 1. This gives the tests a
  // result worked out apart from the code they test.
  const year_month_day ymd{sys_days{year{today.year} / today.month / today.day} + days{n}};
  // The chrono month and day convert to unsigned and not straight to int, hence the two casts.
  return {static_cast<int>(static_cast<unsigned>(ymd.month())),
          static_cast<int>(static_cast<unsigned>(ymd.day())), static_cast<int>(ymd.year())};
}

// Each relative form on todays at the turns of months, years and leap days.
TEST(DateArgument, DaysFromToday) {
  // The sign and the value decide, not the number of digits: "-0000031" is 31 days back, and a 1
  // after nineteen zeros is still 1. 1461 days are four years with one leap day, 4 * 365 + 1.
  const std::pair<const char*, int> forms[] = {
      {"today", 0},      {"TODAY", 0},      {"tomorrow", 1},   {"Tomorrow", 1},
      {"yesterday", -1}, {"+0", 0},         {"-0", 0},         {"+1", 1},
      {"-1", -1},        {"+22", 22},       {"-9", -9},        {"+366", 366},
      {"-365", -365},    {"+32767", 32767}, {"-0000031", -31}, {"+00000000000000000001", 1},
      {"+1461", 1461}};
  // Days next to a turn: from February 28, 2000 the next day is the 29th, while the day before
  // March 1, 1900 is February 28, since 1900 is no leap year. January 1, 1701 is the first day
  // that is accepted.
  const Date todays[] = {kToday,       {12, 31, 1999}, {2, 28, 2000},
                         {3, 1, 1900}, {1, 1, 1701},   {2, 29, 1996}};
  for (const Date& today : todays) {
    for (const auto& [text, n] : forms) {
      const Date expected = daysFrom(today, n);
      // Days before 1701 are refused, which RefusedWithTheReason covers. No check of the upper end
      // is needed: the largest step, 32767 days, is less than 90 years, and the latest day it
      // starts from is in February 2000.
      if (expected.year < 1701) continue;
      EXPECT_EQ(parseDateArgument("--from", text, today), expected)
          << text << " from " << dateText(today);
    }
  }
  // The full length of the calendar in one step. The 2300 years from 1701 to 4000 have 2300 * 365
  // + 558 leap days = 840058 days, so the last day is 840057 days after the first. One day more is
  // refused in the next test.
  EXPECT_EQ(parseDateArgument("--to", "+840057", {1, 1, 1701}), (Date{12, 31, 4000}));
  EXPECT_EQ(parseDateArgument("--to", "-840057", {12, 31, 4000}), (Date{1, 1, 1701}));
}

TEST(DateArgument, RefusedWithTheReason) {
  struct Case {
    const char* text;
    const char* message;
    // Most rows use the common day; those about the ends of the calendar set their own.
    Date today = kToday;
  };
  // For eight digits that fail as MMDDYYYY, the message depends on how they read with the year
  // first. 19700101 would be a real date and gets both right spellings; 19701301 has no month 13
  // and gets just the explanation. 17001231 has a year outside the range, so it is refused plainly
  // for its month, 17. An offset too long for an integer is reported as outside the years, not as
  // text that is no date.
  const Case cases[] = {
      {"1995-02-29", "--from \"1995-02-29\": FEBRUARY 1995 has only 28 days"},
      {"02-29-1900", "--from \"02-29-1900\": FEBRUARY 1900 has only 28 days"},
      {"04311995", "--from \"04311995\": APRIL 1995 has only 30 days"},
      {"13-01-1990", "--from \"13-01-1990\": the month must be 1 to 12"},
      {"00-10-1990", "--from \"00-10-1990\": the month must be 1 to 12"},
      {"1990-01-00", "--from \"1990-01-00\": the day must be 1 to 31"},
      {"1990-01-32", "--from \"1990-01-32\": the day must be 1 to 31"},
      {"1700-12-31", "--from \"1700-12-31\": the year must be 1701 to 4000"},
      {"4001-01-01", "--from \"4001-01-01\": the year must be 1701 to 4000"},
      // Year first in eight digits, the form of eight digits being MMDDYYYY.
      {"19700101",
       "--from \"19700101\": an 8-digit date is MMDDYYYY (month, day, year); write 01011970 or "
       "1970-01-01"},
      {"17011231",
       "--from \"17011231\": an 8-digit date is MMDDYYYY (month, day, year); write 12311701 or "
       "1701-12-31"},
      {"40001231",
       "--from \"40001231\": an 8-digit date is MMDDYYYY (month, day, year); write 12314000 or "
       "4000-12-31"},
      {"19701301", "--from \"19701301\": an 8-digit date is MMDDYYYY (month, day, year)"},
      {"19950229", "--from \"19950229\": an 8-digit date is MMDDYYYY (month, day, year)"},
      {"17001231", "--from \"17001231\": the month must be 1 to 12"},
      {"40010101", "--from \"40010101\": the month must be 1 to 12"},
      // Days from today that leave the calendar.
      {"yesterday", "--from \"yesterday\": falls outside the years 1701 to 4000", {1, 1, 1701}},
      {"-1", "--from \"-1\": falls outside the years 1701 to 4000", {1, 1, 1701}},
      {"tomorrow", "--from \"tomorrow\": falls outside the years 1701 to 4000", {12, 31, 4000}},
      {"+1", "--from \"+1\": falls outside the years 1701 to 4000", {12, 31, 4000}},
      {"+840057", "--from \"+840057\": falls outside the years 1701 to 4000", {1, 2, 1701}},
      {"-99999999999999999999",
       "--from \"-99999999999999999999\": falls outside the years 1701 to 4000"},
      {"1970-1-1",
       "--from \"1970-1-1\": not a date (write YYYY-MM-DD, MM-DD-YYYY, MMDDYYYY, today, "
       "tomorrow, yesterday, +N or -N)"},
      {"1970/01/01",
       "--from \"1970/01/01\": not a date (write YYYY-MM-DD, MM-DD-YYYY, MMDDYYYY, today, "
       "tomorrow, yesterday, +N or -N)"},
      {"",
       "--from \"\": not a date (write YYYY-MM-DD, MM-DD-YYYY, MMDDYYYY, today, tomorrow, "
       "yesterday, +N or -N)"},
      {"+1970-01-01",
       "--from \"+1970-01-01\": not a date (write YYYY-MM-DD, MM-DD-YYYY, MMDDYYYY, today, "
       "tomorrow, yesterday, +N or -N)"},
  };
  for (const Case& c : cases) {
    try {
      parseDateArgument("--from", c.text, c.today);
      // Reached when nothing was thrown. Without it, a date wrongly accepted would pass unnoticed.
      ADD_FAILURE() << c.text << " was taken";
    } catch (const UsageError& e) {
      // The text becomes a std::string so that the characters are compared and not the pointers.
      EXPECT_EQ(std::string(e.what()), c.message);
    }
  }
  // Near misses of the relative forms: a sign without digits, two signs, a blank, a letter after
  // the number, the sign at the end, and words that are nearly today or tomorrow. The kind of the
  // exception is checked, not its message.
  for (const char* text : {"+", "-", "+-1", "--1", "+ 1", "+1d", "1+", "to day", "tomorrows"}) {
    EXPECT_THROW(parseDateArgument("--from", text, kToday), UsageError) << text;
  }
}

// --to is the last day of the span, counted in; --days or --to, not both.
TEST(CommandLineArguments, TheSpanByItsLastDay) {
  // Both ends count. From December 31, 1995 to March 1, 1996 is 1 + 31 + 29 + 1 = 62 days. --to +3
  // counts from today and not from --from: with --from -3 that gives 7 days, where counting from
  // the first day would give 4. A last day 32766 days ahead makes the longest span, 32767, and
  // with neither option the span is 30 days.
  const std::pair<std::vector<std::string>, int> cases[] = {
      {{"--to", "today"}, 1},
      {{"--to", "+6"}, 7},
      {{"--from", "-3", "--to", "+3"}, 7},
      {{"--from", "1995-12-31", "--to", "1996-03-01"}, 62},
      {{"--from", "1900-02-01", "--to", "1900-03-01"}, 29},
      {{"--from", "2000-02-01", "--to", "2000-03-01"}, 30},
      {{"--to", isoDate(daysFrom(kToday, 32766))}, 32767},
      {{"--days", "7"}, 7},
      {{}, 30},
  };
  for (const auto& [options, days] : cases) {
    std::vector<std::string> arguments = {"chart", "@1"};
    // The options go after the person, so a value such as -3 must be taken by the option before it
    // and not be read as an option itself.
    arguments.insert(arguments.end(), options.begin(), options.end());
    EXPECT_EQ(parsed<ChartCommand>(arguments).days, days) << testing::PrintToString(options);
  }
  // The order of the days is judged after relative forms are worked out: --to -1 is June 8, a day
  // before the default start. A last day 32767 days ahead would make 32768 days and is one too
  // many. A date that does not exist is refused for that reason first.
  const std::pair<std::vector<std::string>, std::string> refused[] = {
      {{"--days", "7", "--to", "+6"}, "--to \"+6\": give --days or --to, not both"},
      {{"--to", "-1"}, "--to \"-1\": before the first day, 1995-06-09"},
      {{"--from", "2000-03-01", "--to", "2000-02-29"},
       "--to \"2000-02-29\": before the first day, 2000-03-01"},
      {{"--to", isoDate(daysFrom(kToday, 32767))},
       "--to \"" + isoDate(daysFrom(kToday, 32767)) +
           "\": more than 32767 days from the first day, 1995-06-09"},
      {{"--to", "2085-02-31"}, "--to \"2085-02-31\": FEBRUARY 2085 has only 28 days"},
      {{"--to"}, "option \"--to\": give its value after it"},
  };
  for (const auto& [options, message] : refused) {
    std::vector<std::string> arguments = {"chart", "@1"};
    arguments.insert(arguments.end(), options.begin(), options.end());
    EXPECT_EQ(usageError(arguments), message);
  }
}

TEST(CommandLineArguments, ChartTakesItsOptionsAndDefaults) {
  const auto chart = parsed<ChartCommand>({"chart", "Ann Lee", "1970-01-01"});
  // A name followed by a birthdate is a Typed person; the forms that begin with @ are covered in
  // PersonsTypedOrFromTheNamesDatabase.
  EXPECT_EQ(chart.persons[0].kind, PersonArgument::Kind::Typed);
  EXPECT_EQ(chart.persons[0].name, "Ann Lee");
  EXPECT_EQ(chart.persons[0].birthdate, (Date{1, 1, 1970}));
  EXPECT_EQ(chart.from, kToday);
  // The default span is the same 30 days that TheSpanByItsLastDay expects.
  EXPECT_EQ(chart.days, 30);
  EXPECT_EQ(chart.spacing, Spacing::Single);
  EXPECT_FALSE(chart.cover);
  EXPECT_EQ(chart.output.format, Format::Text);
  // An empty file name is what a command without -o carries. It cannot be typed, since -o "" is
  // refused among the usage errors below.
  EXPECT_EQ(chart.output.file, "");

  // Options before, between and after the person.
  const auto c =
      parsed<ChartCommand>({"chart", "--days", "32767", "José", "--cover", "02291996", "--from",
                            "12-31-1999", "--spacing", "lines", "-f", "pdf", "-o", "chart.pdf"});
  // The é is two bytes of UTF-8 on the command line and becomes the single byte 0x82, its place in
  // code page 437. --cover between the name and the birthdate takes no value, so 02291996 still
  // pairs with the name.
  EXPECT_EQ(c.persons[0].name, "Jos\x82");
  EXPECT_EQ(c.persons[0].birthdate, (Date{2, 29, 1996}));
  EXPECT_EQ(c.from, (Date{12, 31, 1999}));
  // 32767 is the largest number of days taken; 32768 is refused in UsageErrorsNameTheBadValue.
  EXPECT_EQ(c.days, 32767);
  EXPECT_EQ(c.spacing, Spacing::DoubleWithLines);
  EXPECT_TRUE(c.cover);
  EXPECT_EQ(c.output.format, Format::Pdf);
  EXPECT_EQ(c.output.file, "chart.pdf");

  // After "--" a word that starts with a dash is no longer an option, which is how such a name can
  // be given. The birthdate goes through the same date forms, so today is allowed there.
  const auto dashed = parsed<ChartCommand>({"chart", "--", "-x-", "today"});
  EXPECT_EQ(dashed.persons[0].name, "-x-");
  EXPECT_EQ(dashed.persons[0].birthdate, kToday);
}

// Several persons, the cycles by letter or name, the size of the curves;
// each refused with its reason where it is wrong or does nothing.
TEST(CommandLineArguments, PersonsSideBySideCyclesAndSize) {
  const auto chart =
      parsed<ChartCommand>({"chart", "Ann", "1970-01-01", "@2", "Bob", "1968-07-04", "-f", "svg",
                            "--cycles", "e,Intuitive,P,e", "--size", "800x400"});
  // A fatal check, because the lines below index the second and third person. The five words make
  // three persons: a name takes the word after it as its birthdate, and @2 stands alone.
  ASSERT_EQ(chart.persons.size(), 3u);
  EXPECT_EQ(chart.persons[1].entry, 2);
  EXPECT_EQ(chart.persons[2].name, "Bob");
  // The cycles stay in the order typed, letters and names can be mixed in either case, and the
  // second e is dropped: four words give three cycles.
  EXPECT_EQ(chart.cycles, (std::vector<TrendCycle>{TrendCycle::Emotional, TrendCycle::Intuitive,
                                                   TrendCycle::Physical}));
  EXPECT_EQ(chart.size.width, 800);
  EXPECT_EQ(chart.size.height, 400);
  // "all" works in any case and gives six cycles; without the option a chart has three.
  EXPECT_EQ(parsed<ChartCommand>({"chart", "@1", "-f", "csv", "--cycles", "ALL"}).cycles.size(),
            6u);
  EXPECT_EQ(parsed<ChartCommand>({"chart", "@1"}).cycles.size(), 3u);

  // An option that would have no effect in the chosen format is refused, not ignored. One unknown
  // cycle refuses the whole list, an empty list is not taken for the default, and a width of 319
  // is one pixel below the smallest. The message quotes the full value as it was typed.
  const std::pair<std::vector<std::string>, std::string> refused[] = {
      {{"chart", "@1", "@2"},
       "argument \"@2\": several persons are put side by side in csv, json, ics, svg "
       "and png, not in text"},
      {{"chart", "@1", "-f", "csv", "--cycles", "P,X"},
       "--cycles \"P,X\": the cycles are P, E, I, intuitive, aesthetic and spiritual, "
       "joined by commas, or all"},
      {{"chart", "@1", "-f", "csv", "--cycles", ""},
       "--cycles \"\": the cycles are P, E, I, intuitive, aesthetic and spiritual, "
       "joined by commas, or all"},
      {{"chart", "@1", "-f", "png", "--size", "319x400"},
       "--size \"319x400\": the size is WIDTHxHEIGHT, 320 to 4000 pixels wide and 240 to "
       "4000 high"},
      {{"chart", "@1", "-f", "svg", "--size", "800"},
       "--size \"800\": the size is WIDTHxHEIGHT, 320 to 4000 pixels wide and 240 to 4000 "
       "high"},
      {{"chart", "@1", "--cycles", "all"},
       "option \"--cycles\": does nothing for -f text (it is for csv, json, svg or png)"},
      {{"chart", "@1", "-f", "json", "--size", "800x400"},
       "option \"--size\": does nothing for -f json (it is for svg or png)"},
  };
  for (const auto& [arguments, message] : refused) {
    EXPECT_EQ(usageError(arguments), message) << testing::PrintToString(arguments);
  }
}

TEST(CommandLineArguments, PersonsTypedOrFromTheNamesDatabase) {
  const auto compat =
      parsed<CompatCommand>({"compat", "@12", "Bob", "1968-07-04", "--date", "2026-02-14"});
  // Digits after the @ make an Entry with its number, other text makes a Named person. compat
  // takes its two persons from the same run of words, so each can be given in either way.
  EXPECT_EQ(compat.first.kind, PersonArgument::Kind::Entry);
  EXPECT_EQ(compat.first.entry, 12);
  EXPECT_EQ(compat.second.kind, PersonArgument::Kind::Typed);
  EXPECT_EQ(compat.second.name, "Bob");
  EXPECT_EQ(compat.date, (Date{2, 14, 2026}));

  const auto forecast = parsed<ForecastCommand>({"forecast", "@ann lee", "-f", "json"});
  EXPECT_EQ(forecast.person.kind, PersonArgument::Kind::Named);
  // The name is kept in the case it was typed in; nothing is looked up while the command line is
  // read.
  EXPECT_EQ(forecast.person.name, "ann lee");
  EXPECT_EQ(forecast.date, kToday);
  EXPECT_EQ(forecast.output.format, Format::Json);

  const auto both = parsed<CompatCommand>({"compat", "@1", "@Sue"});
  EXPECT_EQ(both.first.entry, 1);
  EXPECT_EQ(both.second.name, "Sue");
}

// compat over a span: --days or --to from --date, in the formats of a
// span; without them the one-day report as before.
TEST(CommandLineArguments, CompatOverASpan) {
  const auto oneDay = parsed<CompatCommand>({"compat", "@1", "@2"});
  // 0 days marks the report of one day. It cannot come from the command line, since --days 0 is
  // refused below, so a reader of the command can tell the two apart by this field.
  EXPECT_EQ(oneDay.days, 0);
  const auto span =
      parsed<CompatCommand>({"compat", "@1", "@2", "--date", "2026-02-01", "--to", "2026-03-01"});
  EXPECT_EQ(span.date, (Date{2, 1, 2026}));
  // February 2026 has 28 days, and March 1 is counted in: 29. The span starts at --date here,
  // where chart has --from.
  EXPECT_EQ(span.days, 29);
  // A size is taken because png draws curves. The format name is matched in any case.
  const auto curves = parsed<CompatCommand>(
      {"compat", "@1", "@2", "--days", "90", "-f", "PNG", "--size", "800x400", "-o", "c.png"});
  EXPECT_EQ(curves.days, 90);
  EXPECT_EQ(curves.output.format, Format::Png);
  EXPECT_EQ(curves.size.width, 800);
  EXPECT_EQ(curves.size.height, 400);
  for (const char* format : {"text", "csv", "json", "svg"}) {
    EXPECT_EQ(parsed<CompatCommand>({"compat", "@1", "@2", "--days", "7", "-f", format}).days, 7);
  }

  // Whether a format is allowed depends on the span: csv, svg and png need one, while pdf and
  // --print are for the report of one day. --size without -f is judged against text, the default
  // format. The messages repeat the format as typed, so "Svg" keeps its capital.
  const std::pair<std::vector<std::string>, std::string> refused[] = {
      {{"compat", "@1", "@2", "-f", "csv"},
       "-f \"csv\": compat writes csv, svg and png over a span; give --days N or --to DATE"},
      {{"compat", "@1", "@2", "-f", "Svg"},
       "-f \"Svg\": compat writes csv, svg and png over a span; give --days N or --to DATE"},
      {{"compat", "@1", "@2", "--days", "7", "-f", "pdf"},
       "-f \"pdf\": compat --days writes text, csv, json, svg or png"},
      {{"compat", "@1", "@2", "--days", "7", "--print"},
       "option \"--print\": prints the report of one day; give no --days or --to with it"},
      {{"compat", "@1", "@2", "--days", "7", "--to", "+7"},
       "--to \"+7\": give --days or --to, not both"},
      {{"compat", "@1", "@2", "--days", "0"},
       "--days \"0\": the number of days must be 1 to 32767"},
      {{"compat", "@1", "@2", "--to", "-1"}, "--to \"-1\": before the first day, 1995-06-09"},
      {{"compat", "@1", "@2", "--days", "7", "--size", "800x400"},
       "option \"--size\": does nothing for -f text (it is for svg or png)"},
  };
  for (const auto& [arguments, message] : refused) {
    EXPECT_EQ(usageError(arguments), message) << testing::PrintToString(arguments);
  }
}

TEST(CommandLineArguments, NextTakesAQuestionAfterThePerson) {
  // With just a person, the question is the next critical day: one result, searched for within 366
  // days from today.
  const auto byDefault = parsed<NextCommand>({"next", "@1"});
  EXPECT_EQ(byDefault.person.entry, 1);
  EXPECT_EQ(byDefault.question, NextQuestion::Critical);
  EXPECT_EQ(byDefault.from, kToday);
  EXPECT_EQ(byDefault.count, 1);
  EXPECT_EQ(byDefault.within, 366);
  EXPECT_EQ(byDefault.output.format, Format::Text);
  // The question is looked for after the person has been read in full, so "high" followed by a
  // birthdate is a person's name and the question stays at its default. The word is matched in any
  // case.
  const std::pair<std::vector<std::string>, NextQuestion> questions[] = {
      {{"next", "@1", "high"}, NextQuestion::High},
      {{"next", "@ann", "Low"}, NextQuestion::Low},
      {{"next", "Ann Lee", "1970-01-01", "BEST"}, NextQuestion::Best},
      {{"next", "Ann Lee", "1970-01-01", "worst"}, NextQuestion::Worst},
      {{"next", "Ann Lee", "1970-01-01", "critical"}, NextQuestion::Critical},
      // A person named like a question.
      {{"next", "high", "1970-01-01"}, NextQuestion::Critical},
  };
  for (const auto& [arguments, question] : questions) {
    EXPECT_EQ(parsed<NextCommand>(arguments).question, question)
        << testing::PrintToString(arguments);
  }
  const auto next = parsed<NextCommand>(
      {"next", "@2", "best", "--from", "+1", "--count", "5", "--within", "32767", "-f", "json"});
  // +1 counts from June 9, 1995.
  EXPECT_EQ(next.from, (Date{6, 10, 1995}));
  EXPECT_EQ(next.count, 5);
  EXPECT_EQ(next.within, 32767);
  EXPECT_EQ(next.output.format, Format::Json);

  // One word after the person is judged as a question. With two, the first of them is reported as
  // one too many, even though "high" alone would be a valid question. The -1 after --within is its
  // value and is refused for its range, not as an unknown option.
  const std::pair<std::vector<std::string>, std::string> refused[] = {
      {{"next"}, "next: give a person as NAME BIRTHDATE, @N or @NAME"},
      {{"next", "Ann"}, "name \"Ann\": give the birthdate after the name"},
      {{"next", "@1", "soon"}, "question \"soon\": ask for critical, high, low, best or worst"},
      {{"next", "Ann", "1970-01-01", "x"},
       "question \"x\": ask for critical, high, low, best or worst"},
      {{"next", "Ann", "1970-01-01", "high", "x"}, "argument \"high\": one argument too many"},
      {{"next", "@1", "--count", "0"}, "--count \"0\": the number of days must be 1 to 32767"},
      {{"next", "@1", "--within", "32768"}, "--within \"32768\": the span must be 1 to 32767 days"},
      {{"next", "@1", "--within", "-1"}, "--within \"-1\": the span must be 1 to 32767 days"},
      {{"next", "@1", "-f", "csv"}, "-f \"csv\": next writes text or json"},
      {{"next", "@1", "--days", "3"},
       "option \"--days\": not an option of trvl next (see trvl next --help)"},
      {{"next", "@1", "--count", "2", "--count", "3"}, "option \"--count\": given more than once"},
  };
  for (const auto& [arguments, message] : refused) {
    EXPECT_EQ(usageError(arguments), message) << testing::PrintToString(arguments);
  }
}

TEST(CommandLineArguments, NamesCommands) {
  // names without a further word lists the entries, and has its own -f for that.
  EXPECT_EQ(parsed<NamesListCommand>({"names"}).format, Format::Text);
  EXPECT_EQ(parsed<NamesListCommand>({"names", "-f", "csv"}).format, Format::Csv);
  const auto add =
      parsed<NamesAddCommand>({"names", "add", "Ren\xc3\xa9", "07-04-1968", "--entry", "34"});
  // The two bytes c3 a9 are é in UTF-8; the name is stored with the one byte that code page 437
  // has for it, as for chart.
  EXPECT_EQ(add.name, "Ren\x82");
  EXPECT_EQ(add.birthdate, (Date{7, 4, 1968}));
  EXPECT_EQ(add.entry, 34);
  // 0 means that no entry was asked for. It lies outside 1 to 34, the numbers that entries have,
  // so it cannot be mistaken for one.
  EXPECT_EQ(parsed<NamesAddCommand>({"names", "add", "A", "today"}).entry, 0);
  EXPECT_EQ(parsed<NamesRemoveCommand>({"names", "remove", "7"}).entry, 7);
}

// Format names in any case; an option given twice, or one that does
// nothing for the format written, is refused.
TEST(CommandLineArguments, FormatsInAnyCaseAndEachOptionOnceWhereItActs) {
  EXPECT_EQ(parsed<ChartCommand>({"chart", "@1", "-f", "CSV"}).output.format, Format::Csv);
  EXPECT_EQ(parsed<ChartCommand>({"chart", "@1", "--format", "Svg"}).output.format, Format::Svg);
  EXPECT_EQ(parsed<ForecastCommand>({"forecast", "@1", "-f", "JSON"}).output.format, Format::Json);
  EXPECT_EQ(parsed<NamesListCommand>({"names", "-f", "Csv"}).format, Format::Csv);
  // --cover and --spacing come before -f on the line, so whether they have an effect can be judged
  // just after all the options are read.
  const auto printed =
      parsed<ChartCommand>({"chart", "@1", "--cover", "--spacing", "double", "-f", "PDF"});
  EXPECT_TRUE(printed.cover);
  EXPECT_EQ(printed.output.format, Format::Pdf);
  const auto queued =
      parsed<CompatCommand>({"compat", "@1", "@2", "--print", "--printer", "office"});
  EXPECT_TRUE(queued.output.print);
  EXPECT_EQ(queued.output.queue, "office");
  const auto byDefault = parsed<ForecastCommand>({"forecast", "@1", "--print"});
  EXPECT_TRUE(byDefault.output.print);
  // An empty queue means that --printer was not given. An empty name typed after --printer is
  // refused below, so the two cases stay distinct.
  EXPECT_EQ(byDefault.output.queue, "");
  EXPECT_FALSE(parsed<ForecastCommand>({"forecast", "@1"}).output.print);

  // Repeats are refused even when both values agree, as with 7 and 7. The short and the long
  // spelling count as one option and the message uses the long name: -o twice is reported as
  // "--output". Options that have no effect are refused wherever -f stands on the line. --print
  // and -o exclude one another, and --printer needs --print.
  const std::vector<std::pair<std::vector<std::string>, std::string>> refused = {
      {{"chart", "@1", "--days", "7", "--days", "7"}, "option \"--days\": given more than once"},
      {{"chart", "@1", "-f", "csv", "--format", "json"},
       "option \"--format\": given more than once"},
      {{"chart", "@1", "--cover", "--cover"}, "option \"--cover\": given more than once"},
      {{"chart", "@1", "--to", "+1", "--to", "+2"}, "option \"--to\": given more than once"},
      {{"compat", "@1", "@2", "-o", "a", "-o", "b"}, "option \"--output\": given more than once"},
      {{"names", "add", "A", "today", "--entry", "1", "--entry", "2"},
       "option \"--entry\": given more than once"},
      {{"--mono", "--mono"}, "option \"--mono\": given more than once"},
      {{"chart", "@1", "--cover", "-f", "csv"},
       "option \"--cover\": does nothing for -f csv (it is for text or pdf)"},
      {{"chart", "@1", "--cover", "-f", "JSON"},
       "option \"--cover\": does nothing for -f json (it is for text or pdf)"},
      {{"chart", "@1", "-f", "ics", "--cover"},
       "option \"--cover\": does nothing for -f ics (it is for text or pdf)"},
      {{"chart", "@1", "--spacing", "single", "-f", "svg"},
       "option \"--spacing\": does nothing for -f svg (it is for text or pdf)"},
      {{"chart", "@1", "--spacing", "lines", "-f", "png", "-o", "a.png"},
       "option \"--spacing\": does nothing for -f png (it is for text or pdf)"},
      {{"chart", "@1", "-f", "Xml"},
       "-f \"Xml\": chart writes text, pdf, csv, json, ics, svg or png"},
      {{"chart", "@1", "--print", "-f", "csv"},
       "option \"--print\": does nothing for -f csv (it is for text or pdf)"},
      {{"forecast", "@1", "-f", "json", "--print"},
       "option \"--print\": does nothing for -f json (it is for text or pdf)"},
      {{"chart", "@1", "--print", "--print"}, "option \"--print\": given more than once"},
      {{"chart", "@1", "--print", "-o", "chart.txt"},
       "-o \"chart.txt\": nothing is written with --print, which sends the job to the print queue"},
      {{"forecast", "@1", "--printer", "office"},
       "option \"--printer\": names the queue of --print; give --print"},
      {{"compat", "@1", "@2", "--print", "--printer", ""},
       "--printer \"\": give the name of a print queue"},
      {{"names", "--print"},
       "option \"--print\": not an option of trvl names (see trvl names --help)"},
  };
  for (const auto& [arguments, message] : refused) {
    EXPECT_EQ(usageError(arguments), message) << testing::PrintToString(arguments);
  }
}

TEST(CommandLineArguments, HelpVersionAndTheInteractiveProgram) {
  // No words at all is a valid command line: it starts the interactive program and is not an
  // error.
  EXPECT_TRUE(std::holds_alternative<InteractiveCommand>(parse({})));
  // Help and version both arrive as a ShowTextCommand that carries the finished text, so one
  // helper reads either.
  const auto text = [](const std::vector<std::string>& arguments) {
    return parsed<ShowTextCommand>(arguments).text;
  };
  EXPECT_EQ(text({"--version"}), "trvl (TRIVELO) 4.4\n");
  // Help wins over arguments that are missing: {"chart", "Ann", "-h"} lacks the birthdate and
  // still shows the help of chart. What is compared is the start of each text, with the command's
  // full path in it.
  for (const auto& [arguments, usage] :
       std::vector<std::pair<std::vector<std::string>, std::string>>{
           {{"--help"}, "Usage: trvl "},
           {{"-h"}, "Usage: trvl "},
           {{"chart", "--help"}, "Usage: trvl chart PERSON"},
           {{"chart", "Ann", "-h"}, "Usage: trvl chart PERSON"},
           {{"forecast", "--help"}, "Usage: trvl forecast PERSON"},
           {{"compat", "--help"}, "Usage: trvl compat PERSON PERSON"},
           {{"names", "--help"}, "Usage: trvl names [-f text|csv|json]"},
           {{"names", "add", "--help"}, "Usage: trvl names add NAME BIRTHDATE"},
           {{"names", "remove", "--help"}, "Usage: trvl names remove N"},
           {{"next", "--help"}, "Usage: trvl next PERSON [critical|high|low|best|worst]"},
           {{"serve", "--help"}, "Usage: trvl serve [--listen ADDRESS:PORT]"}}) {
    const std::string help = text(arguments);
    // rfind with position 0 can match at the very start and nowhere else, so 0 means that the help
    // begins with the usage line.
    EXPECT_EQ(help.rfind(usage, 0), 0u) << help;
    EXPECT_NE(help.find("\nExamples:\n  trvl "), std::string::npos) << usage;
    // trvl help COMMAND is COMMAND --help.
    std::vector<std::string> asked = {"help"};
    for (const std::string& word : arguments) {
      // Keeps the command words: {"names", "add", "--help"} becomes {"help", "names", "add"}, and
      // a lone "--help" becomes {"help"}. "Ann" is left out because help takes commands and
      // refuses other words, as shown below.
      if (word[0] != '-' && word != "Ann") asked.push_back(word);
    }
    EXPECT_EQ(text(asked), help) << testing::PrintToString(asked);
  }
  // A wrong word after help is reported against the deepest command found before it: "list" is not
  // a command of trvl names, while "chrt" is measured against trvl itself.
  EXPECT_EQ(usageError({"help", "chrt"}),
            "command \"chrt\": not a command of trvl (see trvl --help)");
  EXPECT_EQ(usageError({"help", "chart", "@1"}),
            "command \"@1\": not a command of trvl chart (see trvl chart --help)");
  EXPECT_EQ(usageError({"help", "names", "list"}),
            "command \"list\": not a command of trvl names (see trvl names --help)");
}

TEST(CommandLineArguments, ServeTakesWhereItListensItsSessionsAndHttps) {
  const ServeSettings plain = parsed<ServeCommand>({"serve"}).settings;
  EXPECT_EQ(plain.address, "127.0.0.1");
  EXPECT_EQ(plain.port, 8437);
  // Tells an address that was typed from the default one, which the address and port alone could
  // not do if the user typed the same values.
  EXPECT_FALSE(plain.listenGiven);
  EXPECT_EQ(plain.sessions, 8);
  const ServeSettings given = parsed<ServeCommand>({"serve", "--listen", "[::1]:0", "--sessions",
                                                    "3", "--cert", "c.pem", "--key", "k.pem"})
                                  .settings;
  // The brackets keep the colons of an IPv6 address apart from the one before the port, and are
  // dropped from the stored address. Port 0 is within the range taken, 0 to 65535.
  EXPECT_EQ(given.address, "::1");
  EXPECT_EQ(given.port, 0);
  EXPECT_TRUE(given.listenGiven);
  EXPECT_EQ(given.sessions, 3);
  EXPECT_EQ(given.certFile, "c.pem");
  EXPECT_EQ(given.keyFile, "k.pem");
  EXPECT_EQ(parsed<ServeCommand>({"serve", "--listen", "0.0.0.0:80"}).settings.address, "0.0.0.0");
  // A port alone and a host name are refused; the address must be numeric. "::1:8437" without
  // brackets is refused because it is itself a valid IPv6 address, so the port could not be told
  // from it. When just the port is wrong, the message quotes the port and not the whole value.
  // --cert and --key need one another, and the message names the one that was given.
  for (const auto& [arguments, message] :
       std::vector<std::pair<std::vector<std::string>, std::string>>{
           {{"serve", "--listen", "8437"},
            "--listen \"8437\": give ADDRESS:PORT, such as 127.0.0.1:8437 or [::1]:8437"},
           {{"serve", "--listen", "localhost:8437"},
            "--listen \"localhost:8437\": give ADDRESS:PORT, such as 127.0.0.1:8437 or [::1]:8437"},
           {{"serve", "--listen", "::1:8437"},
            "--listen \"::1:8437\": give ADDRESS:PORT, such as 127.0.0.1:8437 or [::1]:8437"},
           {{"serve", "--listen", "127.0.0.1:65536"},
            "--listen \"65536\": the port must be 0 to 65535"},
           {{"serve", "--sessions", "0"},
            "--sessions \"0\": the number of sessions must be 1 to 256"},
           {{"serve", "--cert", "c.pem"}, "--cert: give both --cert FILE and --key FILE"},
           {{"serve", "--key", "k.pem"}, "--key: give both --cert FILE and --key FILE"},
           {{"serve", "now"}, "argument \"now\": trvl serve takes no arguments, only options"}}) {
    EXPECT_EQ(usageError(arguments), message);
  }
}

TEST(CommandLineArguments, UsageErrorsNameTheBadValue) {
  // The same words can fail in different ways by command: a further "Bob" is an unfinished second
  // person for chart, but one argument too many for forecast. "--days=" counts as a missing value,
  // while "2.5" and "-3" are values out of range. Control characters are shown as "?", so the
  // message does not pass an escape sequence on to the terminal; the two bytes c2 9b are one such
  // character and give one "?". A typed name can have 255 characters, one stored by names add 23,
  // and the rows go one above each.
  const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
      {{"chrt"}, "command \"chrt\": not a command of trvl (see trvl --help)"},
      {{"--bogus"}, "option \"--bogus\": not an option of trvl (see trvl --help)"},
      {{"chart", "Ann", "1970-01-01", "--bogus"},
       "option \"--bogus\": not an option of trvl chart (see trvl chart --help)"},
      {{"names", "foo"}, "command \"foo\": not a command of trvl names (see trvl names --help)"},
      {{"chart"}, "chart: give a person as NAME BIRTHDATE, @N or @NAME"},
      {{"chart", "Ann"}, "name \"Ann\": give the birthdate after the name"},
      {{"chart", "Ann", "1970-01-01", "Bob"}, "name \"Bob\": give the birthdate after the name"},
      {{"forecast", "Ann", "1970-01-01", "Bob"}, "argument \"Bob\": one argument too many"},
      {{"compat", "@1"}, "compat: give two persons, each as NAME BIRTHDATE, @N or @NAME"},
      {{"compat", "@1", "Bob"}, "name \"Bob\": give the birthdate after the name"},
      {{"chart", "Ann", "1970-02-30"}, "birthdate \"1970-02-30\": FEBRUARY 1970 has only 28 days"},
      {{"chart", "Ann", "1970-01-01", "--from", "someday"},
       "--from \"someday\": not a date (write YYYY-MM-DD, MM-DD-YYYY, MMDDYYYY, today, "
       "tomorrow, yesterday, +N or -N)"},
      {{"names", "add", "Ann", "19700101"},
       "birthdate \"19700101\": an 8-digit date is MMDDYYYY (month, day, year); write 01011970 "
       "or 1970-01-01"},
      {{"forecast", "@1", "--date", "4001-01-01"},
       "--date \"4001-01-01\": the year must be 1701 to 4000"},
      {{"chart", "@1", "--days", "0"}, "--days \"0\": the number of days must be 1 to 32767"},
      {{"chart", "@1", "--days", "32768"},
       "--days \"32768\": the number of days must be 1 to 32767"},
      {{"chart", "@1", "--days", "2.5"}, "--days \"2.5\": the number of days must be 1 to 32767"},
      {{"chart", "@1", "--days", "-3"}, "--days \"-3\": the number of days must be 1 to 32767"},
      {{"chart", "@1", "--days"}, "option \"--days\": give its value after it"},
      {{"chart", "@1", "--days="}, "option \"--days\": give its value after it"},
      {{"chart", "@1", "--spacing", "triple"},
       "--spacing \"triple\": the spacing is single, double or lines"},
      {{"chart", "@1", "-f", "xml"},
       "-f \"xml\": chart writes text, pdf, csv, json, ics, svg or png"},
      {{"forecast", "@1", "-f", "csv"}, "-f \"csv\": forecast writes text, json or pdf"},
      {{"compat", "@1", "@2", "-f", "xml"}, "-f \"xml\": compat writes text, json or pdf"},
      {{"names", "-f", "pdf"}, "-f \"pdf\": names writes text, csv or json"},
      {{"chart", "@1", "-o", ""}, "-o \"\": give the name of a file"},
      {{"chart", "@0"}, "entry \"@0\": entries are numbered 1 to 34"},
      {{"chart", "@35"}, "entry \"@35\": entries are numbered 1 to 34"},
      {{"chart", "@"}, "name \"@\": give a name or an entry number after the @"},
      {{"chart", "Ann\x1b[2J", "1970-01-01"}, "name \"Ann?[2J\": holds a control character"},
      {{"chart", "Ann\xc2\x9b[2J", "1970-01-01"}, "name \"Ann?[2J\": holds a control character"},
      {{"chart", "Ann\xff", "1970-01-01"}, "name \"Ann?\": not UTF-8 text"},
      {{"chart", "Жанна", "1970-01-01"},
       "name \"Жанна\": the printer's character set has no \"Ж\""},
      {{"chart", std::string(256, 'a'), "1970-01-01"},
       "name \"" + std::string(256, 'a') + "\": longer than 255 characters"},
      {{"names", "add", "Ann"}, "names add: give a NAME and a BIRTHDATE"},
      {{"names", "add", std::string(24, 'a'), "1970-01-01"},
       "name \"" + std::string(24, 'a') + "\": longer than 23 characters"},
      {{"names", "add", "Ann", "1970-01-01", "--entry", "35"},
       "--entry \"35\": entries are numbered 1 to 34"},
      {{"names", "remove"}, "names remove: give the number of the entry"},
      {{"names", "remove", "x"}, "entry \"x\": entries are numbered 1 to 34"},
  };
  for (const auto& [arguments, message] : cases) {
    // The command is enough to find the row, as a mismatch already prints both messages.
    EXPECT_EQ(usageError(arguments), message) << arguments[0];
  }
}

}  // namespace
}  // namespace trv
