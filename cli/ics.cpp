// The chart's critical days as iCalendar events, built with libical.
#include "cli/ics.h"

#include <libical/ical.h>

#include <cstdio>
#include <memory>
#include <stdexcept>

#include "cli/ics_texts.h"
#include "compose/chart_texts.h"
#include "core/cp437.h"
#include "core/numbers.h"

namespace trv {

namespace {

// Freeing a component also frees the properties and child components attached to it, so a throw
// midway through building releases everything through its owner.
struct ComponentFree {
  void operator()(icalcomponent* c) const { icalcomponent_free(c); }
};
using Component = std::unique_ptr<icalcomponent, ComponentFree>;

// "YYYYMMDD".
std::string basicDate(const Date& date) {
  char text[16];
  std::snprintf(text, sizeof text, "%04d%02d%02d", date.year, date.month, date.day);
  return text;
}

// Starting from the null date marks the value as a date alone, so it is written with no time of
// day or zone.
icaltimetype allDay(const Date& date) {
  icaltimetype t = icaltime_null_date();
  t.year = date.year;
  t.month = date.month;
  t.day = date.day;
  return t;
}

bool ascending(CriticalMark mark, int32_t daysLived) {
  switch (mark) {
    case CriticalMark::EmotionalCrossing:
      // Up at the start of the cycle, down halfway through it.
      return daysLived % kCycles[static_cast<int>(Cycle::Emotional)].period == 0;
    case CriticalMark::PhysicalUp:
    case CriticalMark::IntellectualUp:
      return true;
    case CriticalMark::PhysicalDown:
    case CriticalMark::IntellectualDown:
      return false;
  }
  return false;
}

// "Critical day: emotional descending (E*), physical ascending (P+)".
std::string summary(const ChartDay& day) {
  std::string text = ics_text::kSummaryStart;
  for (int k = 0; k < day.marks.count; ++k) {
    const CriticalMark mark = day.marks.marks[k];
    if (k > 0) text += ics_text::kSummaryJoin;
    text += kCycles[static_cast<size_t>(cycleOf(mark))].name;
    text += ascending(mark, day.daysLived) ? ics_text::kAscending : ics_text::kDescending;
    const std::string printed = printedMark(mark);
    // Keeps the mark up to its first blank; with no blank, find gives npos and substr keeps it
    // whole.
    text += " (" + printed.substr(0, printed.find(' ')) + ")";
  }
  return text;
}

// The same day of the same person's chart keeps its identifier, so a
// calendar that imports a chart again updates its events.
std::string uidStart(const ChartRequest& request) {
  // The identifier's part after the event's date: ANN LEE born 01-31-1970 gives
  // "-19700131-ANN-LEE@trivelo". Replacement works on code page 437 bytes, before any UTF-8
  // conversion, so each replaced character becomes one hyphen.
  std::string person = toUpper(request.name);
  for (char& c : person) {
    const auto u = static_cast<unsigned char>(c);
    if (!((u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9'))) c = '-';
  }
  return "-" + basicDate(request.birthdate) + "-" + person + ics_text::kUidEnd;
}

// The component takes ownership of the property. The null check covers libical constructors that
// fail, so callers can pass their results straight in.
void add(icalcomponent* component, icalproperty* property) {
  if (property == nullptr) throw std::runtime_error(ics_text::kCannotBuild);
  icalcomponent_add_property(component, property);
}

}  // namespace

std::string chartIcs(const ChartRequest& request) {
  Component calendar(icalcomponent_new(ICAL_VCALENDAR_COMPONENT));
  if (!calendar) throw std::runtime_error(ics_text::kCannotBuild);
  const std::string person = cp437TextToUtf8(toUpper(request.name));
  add(calendar.get(), icalproperty_new_version("2.0"));
  add(calendar.get(), icalproperty_new_prodid(ics_text::kProductId));
  add(calendar.get(), icalproperty_new_name((chart_text::kScreenTitle + person).c_str()));

  const std::string description = person + ics_text::kBorn + dateText(request.birthdate);
  const std::string uidEnd = uidStart(request);
  const icaltimetype stamp = icaltime_current_time_with_zone(icaltimezone_get_utc_timezone());
  for (ChartWalk walk(request); walk.next();) {
    const ChartDay& day = walk.day();
    // A span without crossings still gives a valid result: the calendar's own properties and no
    // events.
    if (day.marks.count == 0) continue;
    Component event(icalcomponent_new(ICAL_VEVENT_COMPONENT));
    if (!event) throw std::runtime_error(ics_text::kCannotBuild);
    icaltimetype end = allDay(day.date);
    // An iCalendar end date is exclusive, so a one-day event ends on the next day. The adjustment
    // carries over months and years: 12-31-1999 becomes 01-01-2000.
    icaltime_adjust(&end, 1, 0, 0, 0);
    add(event.get(), icalproperty_new_uid((basicDate(day.date) + uidEnd).c_str()));
    add(event.get(), icalproperty_new_dtstamp(stamp));
    add(event.get(), icalproperty_new_dtstart(allDay(day.date)));
    add(event.get(), icalproperty_new_dtend(end));
    add(event.get(), icalproperty_new_summary(summary(day).c_str()));
    add(event.get(), icalproperty_new_description(description.c_str()));
    // Transparent events do not count as busy time.
    add(event.get(), icalproperty_new_transp(ICAL_TRANSP_TRANSPARENT));
    // Ownership passes to the calendar only here; until then a throw frees the event through its
    // own pointer.
    icalcomponent_add_component(calendar.get(), event.release());
  }

  char* text = icalcomponent_as_ical_string_r(calendar.get());
  if (text == nullptr) throw std::runtime_error(ics_text::kCannotWrite);
  // The caller owns the buffer from the _r function, so the text is copied before the buffer is
  // freed.
  std::string result = text;
  icalmemory_free_buffer(text);
  return result;
}

}  // namespace trv
