// The chart's values as CSV and JSON, read back (the CSV by a small RFC
// 4180 reader here, the JSON with nlohmann) and held against the chart that
// trvl chart prints for the same request: each day's date, days lived, the
// letters standing at the columns of the three positions, the marks after
// the date and the special-day lines before it; the percentages against
// the sine itself. Also the CSV quoting and the names listing.
#include "formats/chart_data.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <nlohmann/json.hpp>
#include <numbers>
#include <string>
#include <vector>

#include "tests/unit/cli/cli_support.h"
#include "tests/unit/test_support.h"

namespace trv {
namespace {

using test::runTrvl;
using test::TempDir;

using Row = std::vector<std::string>;

// RFC 4180: fields split at commas, records at CR LF; a quoted field may
// hold commas, line ends and doubled quotes.
std::vector<Row> readCsv(const std::string& text) {
  std::vector<Row> rows;
  Row row;
  std::string field;
  bool quoted = false;
  for (size_t k = 0; k < text.size(); ++k) {
    const char c = text[k];
    if (quoted) {
      if (c == '"' && k + 1 < text.size() && text[k + 1] == '"') {
        field += '"';
        ++k;
      } else if (c == '"') {
        quoted = false;
      } else {
        field += c;
      }
    } else if (c == '"') {
      quoted = true;
    } else if (c == ',') {
      row.push_back(field);
      field.clear();
    } else if (c == '\r' && k + 1 < text.size() && text[k + 1] == '\n') {
      row.push_back(field);
      rows.push_back(row);
      row.clear();
      field.clear();
      ++k;
    } else {
      EXPECT_NE(c, '\n') << "a line feed outside quotes, at " << k;
      field += c;
    }
  }
  EXPECT_TRUE(field.empty() && row.empty()) << "the last record has no CR LF";
  return rows;
}

// One day as the printed chart shows it: its line, and the special-day lines
// before it, without their blanks.
struct PrintedDay {
  std::string line;
  std::vector<std::string> specials;
};

// The printed days by their date part ("FRI  JUN  9  1995 "), from the text
// of a single-spaced chart.
std::map<std::string, PrintedDay> printedDays(const std::string& text) {
  static const std::vector<std::string> weekdays = {"SUN", "MON", "TUE", "WED",
                                                    "THU", "FRI", "SAT"};
  std::map<std::string, PrintedDay> days;
  std::vector<std::string> specials;
  for (const std::string& line : test::split(text, "\n")) {
    const size_t start = line.find_first_not_of(' ');
    if (start == std::string::npos) continue;
    if (line.rfind("**", start) == start) {
      specials.push_back(line.substr(start, line.find_last_not_of(' ') - start + 1));
    } else if (std::find(weekdays.begin(), weekdays.end(), line.substr(0, 3)) != weekdays.end()) {
      days[line.substr(0, 18)] = {line, specials};
      specials.clear();
    }
  }
  return days;
}

// "FRI  JUN  9  1995 " from "1995-06-09" and "FRI".
std::string datePart(const std::string& iso, const std::string& weekday) {
  static const char* const months[] = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN",
                                       "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};
  const int month = std::stoi(iso.substr(5, 2));
  const int day = std::stoi(iso.substr(8, 2));
  char text[32];
  std::snprintf(text, sizeof text, "%s  %s %2d  %s ", weekday.c_str(), months[month - 1], day,
                iso.substr(0, 4).c_str());
  return text;
}

// The letter standing at the column of each position (value + 2), where
// the one before it in E, P, I does not stand already.
void expectLettersAt(const std::string& line, int p, int e, int i, const std::string& where) {
  auto at = [&](int value) { return line.at(static_cast<size_t>(value + 1)); };
  EXPECT_EQ(at(e), 'E') << where;
  if (p != e) {
    EXPECT_EQ(at(p), 'P') << where;
  }
  if (i != e && i != p) {
    EXPECT_EQ(at(i), 'I') << where;
  }
}

// The marks as the printed line has them after its date part.
std::string printedMarks(const std::string& line) {
  std::string marks;
  for (size_t at = 18; at + 1 < line.size() && line[at] != ' '; at += 3) {
    if (!marks.empty()) marks += ' ';
    marks += line.substr(at, 2);
  }
  return marks;
}

// 100 sin(2 pi d / T), rounded to one decimal.
void expectPercent(double written, int64_t daysLived, int period, const std::string& where) {
  const double exact =
      100.0 * std::sin(2.0 * std::numbers::pi * static_cast<double>(daysLived) / period);
  EXPECT_LE(std::abs(written - exact), 0.05 + 1e-9) << where;
  EXPECT_NEAR(written * 10.0, std::round(written * 10.0), 1e-6) << where;
}

struct Request {
  const char* what;
  std::vector<std::string> arguments;  // the person and the days
  int32_t firstDaysLived;
  int days;
};

// Over two year ends, Fridays the 13th and a 29 February birthday; and a
// birthday on New Year's Day, two special lines on one day.
const Request kRequests[] = {
    {"a leap-day birthdate over 800 days",
     {"Leap", "1996-02-29", "--from", "1998-02-01", "--days", "800"},
     703,
     800},
    {"born on New Year's Day",
     {"Ann \"Jr\" Lee, Esq.", "1990-01-01", "--from", "1994-12-25", "--days", "20"},
     1819,
     20},
};

std::vector<std::string> with(std::vector<std::string> arguments,
                              std::initializer_list<std::string> more) {
  arguments.insert(arguments.begin(), "chart");
  arguments.insert(arguments.end(), more);
  return arguments;
}

TEST(ChartData, CsvRowsAreTheDaysOfThePrintedChart) {
  TempDir dir;
  for (const Request& r : kRequests) {
    SCOPED_TRACE(r.what);
    const auto printed = printedDays(runTrvl(with(r.arguments, {})).out);
    ASSERT_EQ(printed.size(), static_cast<size_t>(r.days));
    const std::vector<Row> rows = readCsv(runTrvl(with(r.arguments, {"-f", "csv"})).out);
    ASSERT_EQ(rows.size(), static_cast<size_t>(r.days) + 1);
    EXPECT_EQ(Row(rows[0].begin(), rows[0].begin() + kChartColumns.size()),
              Row(kChartColumns.begin(), kChartColumns.end()));
    int specialDays = 0;
    for (size_t k = 1; k < rows.size(); ++k) {
      const Row& row = rows[k];
      ASSERT_EQ(row.size(), rows[0].size());
      const std::string date = datePart(row[0], row[1]);
      ASSERT_TRUE(printed.count(date)) << date;
      const PrintedDay& day = printed.at(date);
      const int64_t lived = std::stoll(row[2]);
      EXPECT_EQ(lived, r.firstDaysLived + static_cast<int64_t>(k - 1)) << date;
      expectLettersAt(day.line, std::stoi(row[3]), std::stoi(row[4]), std::stoi(row[5]), date);
      for (int cycle = 0; cycle < 3; ++cycle) {
        expectPercent(std::stod(row[6 + static_cast<size_t>(cycle)]), lived,
                      std::array{23, 28, 33}[static_cast<size_t>(cycle)], date);
      }
      EXPECT_EQ(row[9], printedMarks(day.line)) << date;
      std::string specials;
      for (const std::string& s : day.specials) specials += (specials.empty() ? "" : "; ") + s;
      EXPECT_EQ(row[10], specials) << date;
      specialDays += !specials.empty();
    }
    EXPECT_GE(specialDays, 2);
  }
}

TEST(ChartData, JsonHoldsThePersonAndTheDaysOfTheCsv) {
  TempDir dir;
  for (const Request& r : kRequests) {
    SCOPED_TRACE(r.what);
    const std::vector<Row> rows = readCsv(runTrvl(with(r.arguments, {"-f", "csv"})).out);
    const nlohmann::json json =
        nlohmann::json::parse(runTrvl(with(r.arguments, {"-f", "json"})).out);
    EXPECT_EQ(json.at("person").at("name"), r.arguments[0]);
    EXPECT_EQ(json.at("person").at("birthdate"), r.arguments[1]);
    EXPECT_EQ(json.at("from"), r.arguments[3]);
    const nlohmann::json& days = json.at("days");
    EXPECT_EQ(json.at("to"), days.back().at("date"));
    ASSERT_EQ(days.size(), rows.size() - 1);
    const Row& header = rows[0];
    const auto column = [&](const Row& row, const std::string& name) {
      return row.at(
          static_cast<size_t>(std::find(header.begin(), header.end(), name) - header.begin()));
    };
    for (size_t k = 0; k < days.size(); ++k) {
      const nlohmann::json& day = days[k];
      const Row& row = rows[k + 1];
      EXPECT_EQ(day.size(), 6u);
      EXPECT_EQ(day.at("date"), row[0]);
      EXPECT_EQ(day.at("weekday"), row[1]);
      EXPECT_EQ(day.at("days_lived"), std::stoll(row[2]));
      for (const char* name : {"physical", "emotional", "intellectual"}) {
        const nlohmann::json& cycle = day.at("cycles").at(name);
        EXPECT_EQ(cycle.at("position"), std::stoll(column(row, name)));
        EXPECT_EQ(cycle.at("percent"), std::stod(column(row, name + std::string("_pct"))));
        EXPECT_EQ(cycle.at("trend"), column(row, name + std::string("_trend")));
        EXPECT_EQ(cycle.at("phase"), column(row, name + std::string("_phase")));
        EXPECT_EQ(cycle.at("next_turn").at("date"), column(row, name + std::string("_next_turn")));
        EXPECT_EQ(cycle.at("next_turn").at("kind"),
                  column(row, name + std::string("_next_turn_kind")));
      }
      std::string marks;
      for (const auto& mark : day.at("critical"))
        marks += (marks.empty() ? "" : " ") + mark.get<std::string>();
      EXPECT_EQ(marks, row[9]);
      std::string specials;
      for (const auto& s : day.at("special"))
        specials += (specials.empty() ? "" : "; ") + s.get<std::string>();
      EXPECT_EQ(specials, row[10]);
    }
  }
}

TEST(ChartData, CsvFieldsAreQuotedWhereRfc4180AsksForIt) {
  const std::pair<const char*, const char*> cases[] = {
      {"E* P-", "E* P-"},
      {"", ""},
      {"Lee, Ann", "\"Lee, Ann\""},
      {"Ann \"Jr\"", "\"Ann \"\"Jr\"\"\""},
      {"two\r\nlines", "\"two\r\nlines\""},
  };
  for (const auto& [text, field] : cases) EXPECT_EQ(csvField(text), field) << text;
}

}  // namespace
}  // namespace trv
