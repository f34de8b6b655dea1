// The comparison day by day against the report's rules worked out in the
// test (comparison_model.h): every day of spans across the birthdates, the
// figures of the report's telling cases, nothing before a birthdate; the
// text as written, the CSV's columns and the JSON's members (tests/schemas/
// holds the JSON to its schema).
#include "formats/comparison_days.h"

#include <gtest/gtest.h>

#include <chrono>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "tests/unit/formats/comparison_model.h"

namespace trv {
namespace {

using namespace std::chrono;

int64_t daysFrom(const Date& a, const Date& b) {
  return (sys_days{year{b.year} / b.month / b.day} - sys_days{year{a.year} / a.month / a.day})
      .count();
}

std::string written(const auto& write) {
  StringSink sink;
  ByteWriter out(sink);
  write(out);
  out.flush();
  return sink.take();
}

// The CSV's rows after its header, each split at its commas.
std::vector<std::vector<std::string>> csvRows(const std::string& csv) {
  std::vector<std::vector<std::string>> rows;
  std::istringstream lines(csv);
  std::string line;
  std::getline(lines, line);
  EXPECT_EQ(line, "date,physical,emotional,intellectual,overall\r");
  while (std::getline(lines, line)) {
    EXPECT_EQ(line.back(), '\r');
    line.pop_back();
    std::vector<std::string> fields;
    std::istringstream cells(line + ",");
    for (std::string cell; std::getline(cells, cell, ',');) fields.push_back(cell);
    rows.push_back(fields);
  }
  return rows;
}

TEST(ComparisonDays, EachDayHasTheFiguresOfTheReportsRules) {
  const DataComparison cases[] = {
      {{"Ann Lee", {1, 1, 1970}}, {"Bob Day", {7, 4, 1968}}, {2, 14, 2026}, 400},
      // The second person born within the span, the first on its first day.
      {{"Ann Lee", {6, 1, 1995}}, {"Bob Day", {6, 20, 1995}}, {6, 1, 1995}, 60},
      // Born far apart, a day count beyond 16 bits.
      {{"Ann Lee", {7, 4, 1776}}, {"Bob Day", {2, 29, 2000}}, {12, 25, 2000}, 100},
      // Both born after the span.
      {{"Ann Lee", {1, 1, 2001}}, {"Bob Day", {1, 1, 2002}}, {1, 1, 2000}, 10},
  };
  for (const DataComparison& c : cases) {
    SCOPED_TRACE(dateText(c.from));
    const std::vector<std::vector<std::string>> rows =
        csvRows(written([&](ByteWriter& out) { writeComparisonCsv(c, out); }));
    const nlohmann::json json =
        nlohmann::json::parse(written([&](ByteWriter& out) { writeComparisonJson(c, out); }));
    ASSERT_EQ(rows.size(), static_cast<size_t>(c.days));
    ASSERT_EQ(json["days"].size(), static_cast<size_t>(c.days));
    const int64_t first = daysFrom(c.first.birthdate, c.from);
    const int64_t second = daysFrom(c.second.birthdate, c.from);
    for (int k = 0; k < c.days; ++k) {
      const std::vector<std::string>& row = rows[static_cast<size_t>(k)];
      const nlohmann::json& day = json["days"][static_cast<size_t>(k)];
      ASSERT_EQ(row.size(), 5u);
      EXPECT_EQ(row[0], day["date"]);
      const bool born = first + k >= 0 && second + k >= 0;
      const std::array<int, 4> figures = test::modelFigures(first + k, second + k);
      const char* keys[] = {"physical", "emotional", "intellectual", "overall"};
      for (size_t f = 0; f < 4; ++f) {
        if (born) {
          EXPECT_EQ(row[f + 1], std::to_string(figures[f])) << "day " << k << " " << keys[f];
          EXPECT_EQ(day[keys[f]], figures[f]) << "day " << k << " " << keys[f];
        } else {
          EXPECT_EQ(row[f + 1], "") << "day " << k;
          EXPECT_TRUE(day[keys[f]].is_null()) << "day " << k;
        }
      }
    }
  }
}

// The report's telling rows: 68 against 31 in the 23-day cycle gives -2, 70
// against 29 in the 28-day cycle -5, the same birthdate 100 throughout.
TEST(ComparisonDays, TheReportsTellingFigures) {
  const auto figures = [](const DataComparison& c) {
    return csvRows(written([&](ByteWriter& out) { writeComparisonCsv(c, out); }))[0];
  };
  // Born 12 days apart: 6 and 17 days into the 23-day cycle.
  EXPECT_EQ(figures({{"A", {1, 1, 2000}}, {"B", {1, 13, 2000}}, {1, 30, 2000}, 1})[1], "-2");
  // 14 days apart: 7 and 21 days into the 28-day cycle.
  EXPECT_EQ(figures({{"A", {1, 15, 2000}}, {"B", {1, 1, 2000}}, {1, 22, 2000}, 1})[2], "-5");
  for (const std::vector<std::string>& row : csvRows(written([](ByteWriter& out) {
         writeComparisonCsv({{"A", {3, 1, 1990}}, {"B", {3, 1, 1990}}, {3, 1, 1990}, 40}, out);
       }))) {
    EXPECT_EQ(std::vector<std::string>(row.begin() + 1, row.end()),
              (std::vector<std::string>{"100", "100", "100", "100"}));
  }
}

TEST(ComparisonDays, TextNamesThePersonsAndTheSpanWithADayALine) {
  // On 1995-06-12 Bob has lived 0 days (50 50 50) and Ann 9293: 1, 25 and
  // 20 days into the cycles, at 54, 37 and 36 of the scale: 100 - 4 x 2.77
  // = 89, 100 - 13 x 2.56 = 67, 100 - 14 x 2.38 = 67, overall 74.
  EXPECT_EQ(written([](ByteWriter& out) {
              writeComparisonText(
                  {{"Ann Lee", {1, 1, 1970}}, {"Bob Day", {6, 12, 1995}}, {6, 11, 1995}, 2}, out);
            }),
            "Ann Lee (born 1970-01-01) and Bob Day (born 1995-06-12): compatibility in percent "
            "from 1995-06-11 to 1995-06-12\n"
            "DATE        DAY  PHYSICAL  EMOTIONAL  INTELLECTUAL  OVERALL\n"
            "1995-06-11  SUN\n"
            "1995-06-12  MON        89         67            67       74\n");
}

TEST(ComparisonDays, JsonHasTheSpanAndADayALine) {
  const std::string json = written([](ByteWriter& out) {
    writeComparisonJson({{"Ann Lee", {1, 1, 1970}}, {"Bob Day", {6, 12, 1995}}, {6, 1, 1995}, 30},
                        out);
  });
  const nlohmann::json parsed = nlohmann::json::parse(json);
  EXPECT_EQ(parsed["schema"], "trivelo/1");
  EXPECT_EQ(parsed["from"], "1995-06-01");
  EXPECT_EQ(parsed["to"], "1995-06-30");
  EXPECT_EQ(parsed["persons"][1]["name"], "Bob Day");
  // Each day on a line of its own.
  EXPECT_NE(json.find("\n    {\"date\":\"1995-06-12\",\"physical\":89,"), std::string::npos);
}

}  // namespace
}  // namespace trv
