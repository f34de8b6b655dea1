// The chart's critical days as iCalendar events, each content line escaped
// and folded as RFC 5545 asks.
#include "formats/ics.h"

#include <string>

#include "compose/chart_texts.h"
#include "core/cp437.h"
#include "core/numbers.h"
#include "formats/ics_texts.h"

namespace trv {

namespace {

namespace text = ics_text;

constexpr std::string_view kLineEnd = "\r\n";
// Octets of a content line before it is folded.
constexpr size_t kLineOctets = 75;

// A content line: the name and parameters as they are, then the value.
class ContentLine {
 public:
  explicit ContentLine(ByteWriter& out) : out_(out) {}

  ContentLine& start(std::string_view nameAndColon) {
    line_.assign(nameAndColon);
    return *this;
  }
  ContentLine& add(std::string_view value) {
    line_.append(value);
    return *this;
  }
  // A TEXT value: backslash, semicolon, comma and line ends escaped.
  ContentLine& text(std::string_view value) {
    for (char c : value) {
      if (c == '\\' || c == ';' || c == ',') {
        line_ += '\\';
      } else if (c == '\n') {
        line_ += "\\n";
        continue;
      } else if (c == '\r') {
        continue;
      }
      line_ += c;
    }
    return *this;
  }
  ContentLine& date(const Date& date) {
    char digits[8];
    const auto digit = [](int n) { return static_cast<char>('0' + n % 10); };
    digits[0] = digit(date.year / 1000);
    digits[1] = digit(date.year / 100);
    digits[2] = digit(date.year / 10);
    digits[3] = digit(date.year);
    digits[4] = digit(date.month / 10);
    digits[5] = digit(date.month);
    digits[6] = digit(date.day / 10);
    digits[7] = digit(date.day);
    line_.append(digits, sizeof digits);
    return *this;
  }
  // Writes the line, folded before 75 octets, never inside a UTF-8
  // character: each further piece starts with a blank.
  void end() {
    std::string_view rest = line_;
    size_t room = kLineOctets;
    while (rest.size() > room) {
      size_t cut = room;
      while (cut > 0 && (static_cast<unsigned char>(rest[cut]) & 0xC0) == 0x80) --cut;
      out_.put(rest.substr(0, cut));
      out_.put(kLineEnd);
      out_.put(' ');
      rest.remove_prefix(cut);
      room = kLineOctets - 1;
    }
    out_.put(rest);
    out_.put(kLineEnd);
  }

 private:
  ByteWriter& out_;
  std::string line_;
};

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

// "ANN LEE: Critical day: emotional descending (E*), physical ascending (P+)".
void summary(ContentLine& line, std::string_view name, const DataWalk& walk) {
  line.text(name).text(text::kNameEnd).text(text::kSummaryStart);
  const CriticalMarks& marks = walk.marks();
  for (int k = 0; k < marks.count; ++k) {
    const CriticalMark mark = marks.marks[static_cast<size_t>(k)];
    if (k > 0) line.text(text::kSummaryJoin);
    line.text(kCycles[static_cast<size_t>(cycleOf(mark))].name);
    line.text(ascending(mark, walk.daysLived()) ? text::kAscending : text::kDescending);
    line.text(" (").text({printedMark(mark), 2}).text(")");
  }
}

// The same day of the same person's chart keeps its identifier, so a
// calendar that imports a chart again updates its events: the day, then
// "-19700101-ANN-LEE@trivelo".
std::string uidEnd(const DataPerson& person) {
  std::string name = toUpper(person.name);
  for (char& c : name) {
    const auto u = static_cast<unsigned char>(c);
    if (!((u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9'))) c = '-';
  }
  StringSink birthdate;
  {
    ByteWriter digits(birthdate);
    digits.basicDate(person.birthdate);
    digits.flush();
  }
  return "-" + birthdate.bytes() + "-" + name + text::kUidEnd;
}

void events(const DataChart& chart, const DataPerson& person, std::string_view stamp,
            ContentLine& line) {
  const std::string name = cp437TextToUtf8(toUpper(person.name));
  const std::string description = name + text::kBorn + dateText(person.birthdate);
  const std::string uid = uidEnd(person);
  for (DataWalk walk(person, chart.from, chart.days); walk.next();) {
    if (walk.marks().count == 0) continue;
    const Date& day = walk.day().date;
    line.start("BEGIN:VEVENT").end();
    line.start("UID:").date(day).add(uid).end();
    line.start("DTSTAMP:").add(stamp).end();
    line.start("DTSTART;VALUE=DATE:").date(day).end();
    line.start("DTEND;VALUE=DATE:").date(dateOfDayNumber(dayNumber(day) + 1)).end();
    line.start("SUMMARY:");
    summary(line, name, walk);
    line.end();
    line.start("DESCRIPTION:").text(description).end();
    line.start("TRANSP:TRANSPARENT").end();
    line.start("END:VEVENT").end();
  }
}

}  // namespace

void writeChartIcs(const DataChart& chart, std::string_view stamp, ByteWriter& out) {
  std::string title = chart_text::kScreenTitle;
  for (size_t k = 0; k < chart.persons.size(); ++k) {
    if (k > 0) title += text::kNamesJoin;
    title += toUpper(chart.persons[k].name);
  }
  title = cp437TextToUtf8(title);
  ContentLine line(out);
  line.start("BEGIN:VCALENDAR").end();
  line.start("VERSION:2.0").end();
  line.start("PRODID:").text(text::kProductId).end();
  line.start("NAME:").text(title).end();
  line.start("X-WR-CALNAME:").text(title).end();
  for (const DataPerson& person : chart.persons) events(chart, person, stamp, line);
  line.start("END:VCALENDAR").end();
}

}  // namespace trv
