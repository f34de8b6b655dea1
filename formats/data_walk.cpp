// The data formats' walk of a chart's days.
#include "formats/data_walk.h"

namespace trv {

// Steps through one person's days and gives each the data formats' view: a signed day count, each
// cycle's place, and the marks and special days that apply. The constructor sets the day number
// one before the first date, so next() has to succeed before a day is read. trend() and turnDate()
// then work from the places next() has stepped.
ChartRequest dataRequest(const DataPerson& person, const Date& from, int days) {
  ChartRequest request;
  request.name = person.name;
  request.firstDate = from;
  request.birthdate = person.birthdate;
  request.dayCount = dayNumber(from) - dayNumber(person.birthdate);
  request.days = days;
  return request;
}

DataWalk::DataWalk(const DataPerson& person, const Date& from, int days)
    : walk_(dataRequest(person, from, days)), dayNumber_(dayNumber(from) - 1) {
  for (size_t c = 0; c < places_.size(); ++c) {
    places_[c] = cyclePlace(walk_.day().daysLived, static_cast<TrendCycle>(c));
  }
}

bool DataWalk::next() {
  if (!walk_.next()) return false;
  ++dayNumber_;
  for (size_t c = 0; c < places_.size(); ++c) {
    // Places run from 0 to period - 1: with a period of 23, place 22 steps to 23 and becomes 0.
    if (++places_[c] == kTrendCycles[c].period) places_[c] = 0;
  }
  const ChartDay& day = walk_.day();
  marks_ = born() ? day.marks : CriticalMarks{};
  specialCount_ = 0;
  for (SpecialDay special : day.specialDays()) {
    if (special == SpecialDay::Birthday && !born()) continue;
    specials_[static_cast<size_t>(specialCount_++)] = special;
  }
  return true;
}

int DataWalk::position(TrendCycle cycle) const {
  const CycleValues& v = walk_.day().values;
  switch (cycle) {
    case TrendCycle::Physical:
      return v.p;
    case TrendCycle::Emotional:
      return v.e;
    case TrendCycle::Intellectual:
      return v.i;
    default:
      return 0;
  }
}

const Date& DataWalk::turnDate(TrendCycle cycle) {
  const auto c = static_cast<size_t>(cycle);
  const int32_t number = dayNumber_ + trend(cycle).daysToTurn;
  // The sum holds still until the turn: day 100 with 5 to go and day 101 with 4 both give 105, so
  // the date is worked out once per turn.
  if (turnNumber_[c] != number) {
    turnNumber_[c] = number;
    turnDate_[c] = dateOfDayNumber(number);
  }
  return turnDate_[c];
}

}  // namespace trv
