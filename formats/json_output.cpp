// The frame of a JSON document and the values the commands share.
#include "formats/json_output.h"

#include <cstdlib>

#include "core/cp437.h"
#include "formats/data_texts.h"

namespace trv {

namespace {

namespace text = data_text;

// The mark as printed without its blank: "E*", "P-".
std::string_view markText(CriticalMark mark) { return {printedMark(mark), 2}; }

// Returns a view into the caller's bytes, which must outlive it. A text of blanks alone gives an
// empty view.
std::string_view trimmed(std::string_view text) {
  const size_t first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

}  // namespace

// Frame bytes and RapidJSON's own output go to the same ByteWriter, so they land in the order of
// the calls. json_ holds on to stream_, so stream_ has to be declared first.
JsonOutput::JsonOutput(ByteWriter& out) : out_(out), stream_(out), json_(stream_) {}

// Ends without a comma, because member() writes one before each key. The object stays open until
// endDocument().
void JsonOutput::beginDocument() {
  out_.put("{\n  \"schema\": \"");
  out_.put(text::kSchema);
  out_.put('"');
}

void JsonOutput::member(std::string_view key, int indent) {
  out_.put(",\n");
  for (int k = 0; k < indent; ++k) out_.put(' ');
  out_.put('"');
  out_.put(key);
  out_.put("\": ");
  // RapidJSON allows one value at the top level, so it has to be reset before each value the frame
  // holds.
  fresh();
}

void JsonOutput::frame(int indent, std::string_view text) {
  out_.put('\n');
  for (int k = 0; k < indent; ++k) out_.put(' ');
  out_.put(text);
}

void JsonOutput::endDocument() { out_.put("\n}\n"); }

void JsonOutput::element(bool first, int indent) {
  out_.put(first ? "\n" : ",\n");
  for (int k = 0; k < indent; ++k) out_.put(' ');
  fresh();
}

void JsonOutput::cp437String(std::string_view cp437) {
  text_ = cp437TextToUtf8(cp437);
  string(text_);
}

void JsonOutput::tenths(int tenths) {
  char digits[16];
  char* at = digits;
  // The sign is written by hand because -5 / 10 is 0 and would lose it: -5 comes out as "-0.5".
  if (tenths < 0) *at++ = '-';
  const int whole = std::abs(tenths);
  at = std::to_chars(at, digits + sizeof digits, whole / 10).ptr;
  *at++ = '.';
  *at++ = static_cast<char>('0' + whole % 10);
  raw({digits, static_cast<size_t>(at - digits)}, rapidjson::kNumberType);
}

void JsonOutput::date(const Date& date) {
  // "YYYY-MM-DD" between its quotes.
  char quoted[12];
  quoted[0] = '"';
  const auto digit = [](int n) { return static_cast<char>('0' + n % 10); };
  // Each digit is a quotient's last one: 1970 gives 1, 19, 197 and 1970, so 1, 9, 7 and 0. With
  // the opening quote, these 11 characters fill the 12 bytes exactly, with no terminator.
  const char body[] = {digit(date.year / 1000),
                       digit(date.year / 100),
                       digit(date.year / 10),
                       digit(date.year),
                       '-',
                       digit(date.month / 10),
                       digit(date.month),
                       '-',
                       digit(date.day / 10),
                       digit(date.day),
                       '"'};
  std::copy(std::begin(body), std::end(body), quoted + 1);
  raw({quoted, sizeof quoted}, rapidjson::kStringType);
}

void JsonOutput::person(const DataPerson& person) {
  beginObject();
  key("name");
  cp437String(person.name);
  key("birthdate");
  date(person.birthdate);
  endObject();
}

// The object in one piece, as RapidJSON would write it: its keys and words
// need no escapes, and a chart has three of them or more a day.
void JsonOutput::cycle(DataWalk& walk, TrendCycle cycle) {
  const CycleTrend& trend = walk.trend(cycle);
  // Must come before the first byte, as it makes RapidJSON write the colon after the key.
  // RapidJSON doesn't see the members inside, so their commas are written here by hand.
  placed(rapidjson::kObjectType);
  out_.put("{\"position\":");
  // position() answers 0 for a cycle that is not on the chart, which would read as a real
  // position, so null is written instead.
  if (static_cast<int>(cycle) < kChartCycleCount) {
    out_.number(walk.position(cycle));
  } else {
    out_.put("null");
  }
  out_.put(",\"percent\":");
  out_.tenths(trend.percentTenths);
  out_.put(",\"trend\":\"");
  out_.put(text::trendWord(trend.trend));
  out_.put("\",\"phase\":\"");
  out_.put(text::phaseWord(trend.phase));
  out_.put("\",\"next_turn\":{\"date\":\"");
  // date() would count as one more value with RapidJSON and upset its commas, so the date goes
  // straight to the buffer.
  out_.isoDate(walk.turnDate(cycle));
  out_.put("\",\"kind\":\"");
  out_.put(text::turnWord(trend.nextTurn));
  out_.put("\"}}");
}

void JsonOutput::cycles(DataWalk& walk, std::span<const TrendCycle> cycles) {
  beginObject();
  for (TrendCycle c : cycles) {
    key(kTrendCycles[static_cast<size_t>(c)].name);
    // trend() holds only from the birthdate on. The key is still written, so each day has the same
    // keys.
    if (walk.born()) {
      cycle(walk, c);
    } else {
      null();
    }
  }
  endObject();
}

void JsonOutput::chartDay(DataWalk& walk, std::span<const TrendCycle> cycles) {
  const ChartDay& day = walk.day();
  beginObject();
  key("date");
  date(day.date);
  key("weekday");
  string(kWeekdayShort[static_cast<size_t>(day.weekday + 1)]);
  key("days_lived");
  number(walk.daysLived());
  key("critical");
  // An empty array means a day lived without a crossing, null a day before the birthdate.
  if (walk.born()) {
    beginArray();
    const CriticalMarks& marks = walk.marks();
    for (int k = 0; k < marks.count; ++k) string(markText(marks.marks[static_cast<size_t>(k)]));
    endArray();
  } else {
    null();
  }
  key("special");
  beginArray();
  for (SpecialDay special : walk.specialDays()) {
    // line_ is used again for each special day, so its text is written out before the next one is
    // composed.
    composeSpecialDayLine(special, day.age, ChartMedium::Paper, line_);
    string(trimmed(line_.text));
  }
  endArray();
  key("cycles");
  this->cycles(walk, cycles);
  endObject();
}

}  // namespace trv
