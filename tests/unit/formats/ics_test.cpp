// The chart's calendar: it parses back with libical, with one all-day event
// for each critical day of each person, found here from the periods
// themselves, at both ends of the calendar's range.
#include "formats/ics.h"

#include <gtest/gtest.h>
#include <libical/ical.h>

#include <chrono>
#include <cstdio>
#include <map>
#include <memory>
#include <set>
#include <string>

#include "tests/unit/test_support.h"

namespace trv {
namespace {

using namespace std::chrono;

DataChart request(const std::string& name, const Date& first, const Date& birth, int days) {
  return {{{name, birth}}, first, days};
}

std::string chartIcs(const DataChart& chart) {
  StringSink sink;
  ByteWriter out(sink);
  writeChartIcs(chart, "19950609T120000Z", out);
  out.flush();
  return sink.take();
}

// The calendar's own property.
std::string calendarProperty(const std::string& ics, const std::string& name) {
  const size_t at = ics.find("\r\n" + name + ":");
  if (at == std::string::npos) return {};
  const size_t start = at + 3 + name.size();
  return ics.substr(start, ics.find("\r\n", start) - start);
}

std::string basic(const icaltimetype& t) {
  char text[16];
  std::snprintf(text, sizeof text, "%04d%02d%02d", t.year, t.month, t.day);
  return text;
}

std::string basic(const year_month_day& d) {
  char text[16];
  std::snprintf(text, sizeof text, "%04d%02u%02u", static_cast<int>(d.year()),
                static_cast<unsigned>(d.month()), static_cast<unsigned>(d.day()));
  return text;
}

struct Event {
  std::string summary;
  std::string description;
  std::string uid;
};

struct ComponentFree {
  void operator()(icalcomponent* c) const { icalcomponent_free(c); }
};

// The events by their first day, after checking what every event of the
// calendar must be: an all-day event ending the next day, stamped, with an
// identifier of its own.
std::map<std::string, Event> parsedEvents(const std::string& ics) {
  std::unique_ptr<icalcomponent, ComponentFree> calendar(icalparser_parse_string(ics.c_str()));
  std::map<std::string, Event> events;
  EXPECT_TRUE(calendar);
  if (!calendar) return events;
  EXPECT_EQ(icalcomponent_isa(calendar.get()), ICAL_VCALENDAR_COMPONENT);
  icalproperty* version = icalcomponent_get_first_property(calendar.get(), ICAL_VERSION_PROPERTY);
  EXPECT_TRUE(version != nullptr && std::string(icalproperty_get_version(version)) == "2.0");
  EXPECT_NE(icalcomponent_get_first_property(calendar.get(), ICAL_PRODID_PROPERTY), nullptr);
  EXPECT_EQ(icalcomponent_count_errors(calendar.get()), 0);
  std::set<std::string> uids;
  for (icalcomponent* e = icalcomponent_get_first_component(calendar.get(), ICAL_VEVENT_COMPONENT);
       e != nullptr; e = icalcomponent_get_next_component(calendar.get(), ICAL_VEVENT_COMPONENT)) {
    const icaltimetype start = icalcomponent_get_dtstart(e);
    icaltimetype next = start;
    icaltime_adjust(&next, 1, 0, 0, 0);
    EXPECT_TRUE(start.is_date);
    EXPECT_EQ(basic(icalcomponent_get_dtend(e)), basic(next));
    EXPECT_FALSE(icaltime_is_null_time(icalcomponent_get_dtstamp(e)));
    const std::string day = basic(start);
    Event event{icalcomponent_get_summary(e), icalcomponent_get_description(e),
                icalcomponent_get_uid(e)};
    EXPECT_TRUE(uids.insert(event.uid).second) << event.uid;
    EXPECT_TRUE(events.emplace(day, event).second) << "two events on " << day;
  }
  return events;
}

TEST(ChartIcs, OneEventForEachCriticalDayWithItsCrossings) {
  // Born 1 January 1970, 9290 days lived on 9 June 1995: the cycles stand
  // 21 days into P, 22 into E and 17 into I, so P crosses up on 11 June and
  // 4 July and down on 22 June (eleven days in), E up on 15 June and down
  // on 29 June (halfway), I up on 25 June; its next crossing is on 11 July.
  // The name in code page 437, with an e acute.
  const std::string name = "Lee, Ann; Jos\x82";
  const std::string ics = chartIcs(request(name, {6, 9, 1995}, {1, 1, 1970}, 30));
  EXPECT_NE(ics.find("\r\n"), std::string::npos) << "lines end in CR LF";
  const std::map<std::string, std::string> expected = {
      {"19950611", "Critical day: physical ascending (P+)"},
      {"19950615", "Critical day: emotional ascending (E*)"},
      {"19950622", "Critical day: physical descending (P-)"},
      {"19950625", "Critical day: intellectual ascending (I+)"},
      {"19950629", "Critical day: emotional descending (E*)"},
      {"19950704", "Critical day: physical ascending (P+)"},
  };
  const std::map<std::string, Event> events = parsedEvents(ics);
  ASSERT_EQ(events.size(), expected.size());
  for (const auto& [day, summary] : expected) {
    ASSERT_TRUE(events.contains(day)) << day;
    EXPECT_EQ(events.at(day).summary, "LEE, ANN; JOSÉ: " + summary) << day;
    // The name in UTF-8, its comma and semicolon as they were.
    EXPECT_EQ(events.at(day).description, "LEE, ANN; JOSÉ, born 01-01-1970") << day;
  }
  // The identifiers stay the same when the same chart is made again.
  for (const auto& [day, event] :
       parsedEvents(chartIcs(request(name, {6, 9, 1995}, {1, 1, 1970}, 30)))) {
    EXPECT_EQ(event.uid, events.at(day).uid);
  }
}

TEST(ChartIcs, ADayWithSeveralCrossingsIsOneEvent) {
  // The birthdate itself: all three cycles start going up.
  const std::map<std::string, Event> events =
      parsedEvents(chartIcs(request("Ann Lee", {2, 29, 1996}, {2, 29, 1996}, 1)));
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events.at("19960229").summary,
            "ANN LEE: Critical day: emotional ascending (E*), physical ascending (P+), "
            "intellectual ascending (I+)");
}

TEST(ChartIcs, TheDaysAreThoseWhereACycleCrossesItsZeroLine) {
  struct Case {
    Date first, birth;
    int days;
  };
  const Case cases[] = {
      {{12, 20, 1999}, {2, 29, 1960}, 1000},  // over year ends and leap days
      {{6, 10, 1995}, {1, 1, 1970}, 1},       // a day without a crossing
      {{1, 1, 1701}, {1, 1, 1701}, 400},      // the first day of the range
      {{12, 1, 2999}, {1, 1, 1701}, 100},     // into 3000
      {{1, 1, 3001}, {1, 1, 1701}, 40},       // past it
      {{10, 1, 4000}, {5, 17, 1990}, 92},     // to the last day of the range
      {{5, 14, 1990}, {5, 17, 1990}, 30},     // before the birth: nothing then
  };
  for (const Case& c : cases) {
    const sys_days first = year{c.first.year} / c.first.month / c.first.day;
    const sys_days birth = year{c.birth.year} / c.birth.month / c.birth.day;
    const int32_t lived = static_cast<int32_t>((first - birth).count());
    std::set<std::string> expected;
    for (int k = 0; k < c.days; ++k) {
      const int32_t d = lived + k;
      if (d < 0) continue;
      if (d % 23 == 0 || d % 23 == 11 || d % 28 == 0 || d % 28 == 14 || d % 33 == 0 ||
          d % 33 == 16) {
        expected.insert(basic(year_month_day{first + days{k}}));
      }
    }
    std::set<std::string> found;
    for (const auto& [day, event] :
         parsedEvents(chartIcs(request("Ann Lee", c.first, c.birth, c.days)))) {
      found.insert(day);
    }
    EXPECT_EQ(found, expected) << dateText(c.first) << " " << c.days;
  }
}

// A family's calendar: each person's events under the person's name, the
// calendar named after them all, the identifiers the same in every run.
TEST(ChartIcs, AFamilysCalendar) {
  const DataChart family{{{"Ann Lee", {1, 1, 1970}}, {"Bob Lee", {7, 4, 1968}}}, {6, 9, 1995}, 30};
  const std::string ics = chartIcs(family);
  EXPECT_EQ(calendarProperty(ics, "X-WR-CALNAME"), "BIORHYTHM FOR ANN LEE\\, BOB LEE");
  std::map<std::string, int> byName;
  std::unique_ptr<icalcomponent, ComponentFree> calendar(icalparser_parse_string(ics.c_str()));
  ASSERT_TRUE(calendar);
  std::set<std::string> uids;
  for (icalcomponent* e = icalcomponent_get_first_component(calendar.get(), ICAL_VEVENT_COMPONENT);
       e != nullptr; e = icalcomponent_get_next_component(calendar.get(), ICAL_VEVENT_COMPONENT)) {
    const std::string summary = icalcomponent_get_summary(e);
    ++byName[summary.substr(0, summary.find(':'))];
    EXPECT_TRUE(uids.insert(icalcomponent_get_uid(e)).second);
  }
  // Ann's six days (above), and Bob's, counted from his periods here.
  const auto bobLived = (sys_days{year{1995} / June / 9} - sys_days{year{1968} / July / 4}).count();
  int bob = 0;
  for (int k = 0; k < 30; ++k) {
    const auto d = bobLived + k;
    bob +=
        d % 23 == 0 || d % 23 == 11 || d % 28 == 0 || d % 28 == 14 || d % 33 == 0 || d % 33 == 16;
  }
  EXPECT_EQ(byName["ANN LEE"], 6);
  EXPECT_EQ(byName["BOB LEE"], bob);
  EXPECT_EQ(byName.size(), 2u);
  EXPECT_EQ(chartIcs(family), ics) << "the same bytes again";
}

// A long name is folded into lines of at most 75 octets, never inside a
// character, and reads back whole.
TEST(ChartIcs, LongLinesAreFolded) {
  const std::string name = "Jos\x82 " + std::string(60, 'A') + " \x82";
  const std::string ics = chartIcs(request(name, {2, 29, 1996}, {2, 29, 1996}, 1));
  for (const std::string& line : test::split(ics, "\r\n")) EXPECT_LE(line.size(), 75u) << line;
  const std::map<std::string, Event> events = parsedEvents(ics);
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events.at("19960229").description,
            "JOSÉ " + std::string(60, 'A') + " É, born 02-29-1996");
}

}  // namespace
}  // namespace trv
