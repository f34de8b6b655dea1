// The forecast composers without a console: the day's code, the header's
// centred lines, and the page on paper from its top lines to its form feed.
#include "compose/forecast.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "compose/printing.h"
#include "tests/unit/test_support.h"

namespace trv {
namespace {

ChartRequest forecastFor(const std::string& name, const Date& date, const Date& birth) {
  ChartRequest r;
  r.name = name;
  r.firstDate = date;
  r.birthdate = birth;
  r.dayCount = daysBetween(birth, date);
  return r;
}

std::string at(int column, const std::string& text) {
  return std::string(static_cast<size_t>(column - 1), ' ') + text;
}

TEST(Forecast, CodeAndTextOfTheDay) {
  const Forecast birthday = forecastOf(forecastFor("Jane Smith", {6, 9, 1995}, {6, 9, 1995}));
  EXPECT_EQ(birthday.values, (CycleValues{50, 50, 50}));
  EXPECT_EQ(birthday.code, "CCC");
  ASSERT_NE(birthday.text, nullptr);
  EXPECT_EQ(birthday.text->code, "CCC");

  // 17 days lived: P 32, E 38, I 48.
  const Forecast low = forecastOf(forecastFor("Jane Smith", {6, 26, 1995}, {6, 9, 1995}));
  EXPECT_EQ(low.values, (CycleValues{32, 38, 48}));
  EXPECT_EQ(low.code, "LLL");
}

TEST(ForecastHeader, CentredLinesAndTheRule) {
  struct Case {
    std::string name;
    Date date, birth;
    std::vector<ForecastHeaderLine> lines;
  };
  const std::string rule(60, '-');
  const Case cases[] = {
      // A name of 10 characters: 40 - 29 / 2 = 25.5 gives 26; July 29; June
      // 31.5 gives 32.
      {"Jane Smith",
       {6, 9, 1995},
       {7, 4, 1776},
       {{2, 26, "DAILY FORECAST FOR JANE SMITH"},
        {3, 29, "BIRTHDATE: 4 JULY, 1776 "},
        {4, 32, "DATE: 9 JUNE, 1995 "},
        {5, 10, rule}}},
      // The title is measured by the name as typed; a name too long to
      // centre starts at column 1.
      {"bo",
       {12, 31, 1999},
       {2, 29, 1996},
       {{2, 30, "DAILY FORECAST FOR BO"},
        {3, 27, "BIRTHDATE: 29 FEBRUARY, 1996 "},
        {4, 30, "DATE: 31 DECEMBER, 1999 "},
        {5, 10, rule}}},
      {std::string(70, 'x'),
       {1, 1, 2000},
       {1, 1, 2000},
       {{2, 1, "DAILY FORECAST FOR " + std::string(70, 'X')},
        {3, 28, "BIRTHDATE: 1 JANUARY, 2000 "},
        {4, 30, "DATE: 1 JANUARY, 2000 "},
        {5, 10, rule}}},
  };
  for (const Case& c : cases) {
    const auto lines = forecastHeaderLines(forecastFor(c.name, c.date, c.birth));
    ASSERT_EQ(lines.size(), c.lines.size());
    for (size_t k = 0; k < lines.size(); ++k) {
      EXPECT_EQ(lines[k].row, c.lines[k].row) << c.name << " line " << k;
      EXPECT_EQ(lines[k].column, c.lines[k].column) << c.name << " line " << k;
      EXPECT_EQ(lines[k].text, c.lines[k].text) << c.name << " line " << k;
    }
  }
}

TEST(ForecastPage, HeaderThenTheTextThenAFormFeed) {
  const ChartRequest r = forecastFor("Jane Smith", {6, 9, 1995}, {6, 9, 1995});
  const std::string page = forecastPageBytes(r);
  ASSERT_EQ(page.back(), '\f');
  const std::vector<std::string> printed = test::split(page.substr(0, page.size() - 1), "\r\n");
  const std::vector<std::string> header = {
      "", "",
      "", at(26, "DAILY FORECAST FOR JANE SMITH"),
      "", at(29, "BIRTHDATE: 9 JUNE, 1995 "),
      "", at(32, "DATE: 9 JUNE, 1995 "),
      "", at(10, std::string(60, '-')),
      "",
  };
  // The CCC text: 10 lines in paragraphs of 4, 2 and 2.
  ASSERT_EQ(printed.size(), header.size() + 10 + 1);
  EXPECT_EQ(std::vector<std::string>(printed.begin(), printed.begin() + 11), header);
  EXPECT_EQ(printed[11], at(11, "IT'S A MOST UNUSUAL DAY WAS A SONG, BUT TODAY IT APPLIES"));
  EXPECT_EQ(printed[15], "");
  EXPECT_EQ(printed[16], at(11, "THIS SHOULD NOT BE ANY CAUSE FOR ALARM.  JUST BE FOREWARNED"));
  EXPECT_EQ(printed[18], "");
  EXPECT_EQ(printed[19], at(11, "AN EXCELLENT DAY FOR REST AND RELAXATION.  DON'T GET"));
  EXPECT_EQ(printed.back(), "") << "the form feed follows the last line end";

  // The page is the header that trvl prints and the text that trvlmod2
  // prints, one after the other.
  const std::string headerBytes =
      printedBytes([&](PrinterStream& p) { composeForecastHeader(p, r); });
  const std::string textBytes =
      printedBytes([&](PrinterStream& p) { composeForecastText(p, *forecastOf(r).text); });
  EXPECT_EQ(headerBytes + textBytes, page);
  EXPECT_EQ(textBytes.find('\x1b'), std::string::npos) << "no settings are applied";
}

}  // namespace
}  // namespace trv
