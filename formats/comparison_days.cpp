// The comparison of two persons day by day, as text, CSV and JSON.
#include "formats/comparison_days.h"

#include <array>

#include "core/cp437.h"
#include "formats/comparison_texts.h"
#include "formats/json_output.h"

namespace trv {

namespace {

namespace text = comparison_text;

// The four figures in order: the three cycles, then the overall one.
std::array<int, 4> fourFigures(const ComparisonFigures& figures) {
  return {figures.percentages[0], figures.percentages[1], figures.percentages[2], figures.overall};
}

void putBlanks(ByteWriter& out, size_t count) {
  for (size_t k = 0; k < count; ++k) out.put(' ');
}

// The characters ByteWriter::number will write, a minus included: -27 starts at 2 and gains one
// for its second digit, giving 3; 0 gives 1.
size_t numberLength(int n) {
  size_t length = n < 0 ? 2 : 1;
  for (int rest = n < 0 ? -n : n; rest >= 10; rest /= 10) ++length;
  return length;
}

void putPerson(const DataPerson& person, ByteWriter& out) {
  // Names are held in code page 437 and the output is UTF-8, so they are converted here.
  out.put(cp437TextToUtf8(person.name));
  out.put(text::kBornOpen);
  out.isoDate(person.birthdate);
  out.put(text::kBornClose);
}

}  // namespace

CyclePositions comparisonPositionsAt(int32_t d) {
  return {comparisonPosition(d, Cycle::Physical), comparisonPosition(d, Cycle::Emotional),
          comparisonPosition(d, Cycle::Intellectual)};
}

// The walk starts one day before the span, with the date and both day counts set back alike,
// because next advances before a day is read. For a span that starts 10 days after a birthdate the
// count starts at 9, and the first next makes it 10.
ComparisonWalk::ComparisonWalk(const DataComparison& comparison)
    : left_(comparison.days),
      date_(comparison.from),
      weekday_(weekdayOf(comparison.from)),
      firstLived_(dayNumber(comparison.from) - dayNumber(comparison.first.birthdate) - 1),
      secondLived_(dayNumber(comparison.from) - dayNumber(comparison.second.birthdate) - 1) {
  stepBackForWalk(date_, weekday_);
}

// The date, the weekday and both counts must move together, once a day. The day of birth itself,
// with 0 days lived, counts as born. Until both persons are born figures_ keeps its initial
// values, so callers must ask born() before they use figures().
bool ComparisonWalk::next() {
  if (left_ == 0) return false;
  --left_;
  advanceOneDay(date_, weekday_);
  ++firstLived_;
  ++secondLived_;
  born_ = firstLived_ >= 0 && secondLived_ >= 0;
  if (born_)
    figures_ =
        comparisonFigures(comparisonPositionsAt(firstLived_), comparisonPositionsAt(secondLived_));
  return true;
}

void writeComparisonText(const DataComparison& comparison, ByteWriter& out) {
  putPerson(comparison.first, out);
  out.put(text::kAnd);
  putPerson(comparison.second, out);
  out.put(text::kSpanStart);
  out.isoDate(comparison.from);
  out.put(text::kSpanTo);
  out.isoDate(chartEndDate(comparison.from, comparison.days));
  out.put('\n');
  out.put(text::kDateHeading);
  for (std::string_view heading : text::kFigureHeadings) {
    out.put(text::kColumnGap);
    out.put(heading);
  }
  out.put('\n');
  for (ComparisonWalk walk(comparison); walk.next();) {
    out.isoDate(walk.date());
    out.put(text::kColumnGap);
    out.put(kWeekdayShort[static_cast<size_t>(walk.weekday() + 1)]);
    // Before the later birthdate the line ends after the weekday.
    if (walk.born()) {
      const std::array<int, 4> figures = fourFigures(walk.figures());
      for (size_t k = 0; k < figures.size(); ++k) {
        out.put(text::kColumnGap);
        const size_t width = text::kFigureHeadings[k].size();
        const size_t length = numberLength(figures[k]);
        // Aligns the figure to the right under its heading: a heading of 8 characters and the
        // figure 75 take 6 blanks. The comparison comes first because the sizes are unsigned, and
        // a figure wider than its heading would otherwise wrap to a huge count.
        putBlanks(out, width > length ? width - length : 0);
        out.number(figures[k]);
      }
    }
    out.put('\n');
  }
}

void writeComparisonCsv(const DataComparison& comparison, ByteWriter& out) {
  out.put(text::kCsvHeader);
  out.put(text::kCsvLineEnd);
  for (ComparisonWalk walk(comparison); walk.next();) {
    out.isoDate(walk.date());
    const std::array<int, 4> figures = fourFigures(walk.figures());
    for (int figure : figures) {
      // The comma does not depend on born(), so a row without figures still has its five fields,
      // the last four empty.
      out.put(',');
      if (walk.born()) out.number(figure);
    }
    out.put(text::kCsvLineEnd);
  }
}

void writeComparisonJson(const DataComparison& comparison, ByteWriter& out) {
  JsonOutput json(out);
  json.beginDocument();
  json.member("persons");
  json.beginArray();
  json.person(comparison.first);
  json.person(comparison.second);
  json.endArray();
  json.member("from");
  json.date(comparison.from);
  json.member("to");
  json.date(chartEndDate(comparison.from, comparison.days));
  json.member("days");
  // The bracket is put directly, not with beginArray, so that element can set each day on a line
  // of its own and frame can close the array at indent 2.
  out.put('[');
  bool first = true;
  for (ComparisonWalk walk(comparison); walk.next();) {
    json.element(first, 4);
    first = false;
    json.beginObject();
    json.key("date");
    json.date(walk.date());
    const std::array<int, 4> figures = fourFigures(walk.figures());
    for (size_t k = 0; k < figures.size(); ++k) {
      json.key(text::kFigureKeys[k]);
      if (walk.born()) {
        json.number(figures[k]);
      } else {
        // The key stays with a null value, so each day object has the same members.
        json.null();
      }
    }
    json.endObject();
  }
  json.frame(2, "]");
  json.endDocument();
}

}  // namespace trv
