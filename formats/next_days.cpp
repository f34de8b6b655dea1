// The days that answer trvl next's question, as text and as JSON.
#include "formats/next_days.h"

#include <algorithm>
#include <cstdlib>
#include <functional>

#include "core/cp437.h"
#include "formats/json_output.h"
#include "formats/next_texts.h"

namespace trv {

namespace {

namespace text = next_text;

// Finds the days of a span that answer a question and writes them as text or JSON. nextDays()
// walks the span and returns day offsets: the first matches for some questions, the best-ranked
// days for the others. Both writers go through forEachAnswer(), which runs that search, walks the
// same span again and hands over the walk as it stands on each answer. The three cycles named here
// are used for the matching, the sums and the columns.
constexpr std::array<TrendCycle, 3> kChartCycles = {TrendCycle::Physical, TrendCycle::Emotional,
                                                    TrendCycle::Intellectual};

// A ranked question needs the whole span seen before its answer is known; the others can stop at
// the last day asked for.
bool ranked(NextQuestion question) {
  return question == NextQuestion::Best || question == NextQuestion::Worst;
}

// Sums tenths, so 500, -250 and 100 give 350, printed as 35.0. The day must be on or after the
// birthdate, as trend() requires.
int percentSum(const DataWalk& walk) {
  int sum = 0;
  for (TrendCycle cycle : kChartCycles) sum += walk.trend(cycle).percentTenths;
  return sum;
}

// Whether the day, one the person has lived, answers a question of days in
// their order.
bool answers(const DataWalk& walk, NextQuestion question) {
  switch (question) {
    case NextQuestion::Critical:
      return walk.marks().count > 0;
    case NextQuestion::High:
    case NextQuestion::Low:
      return std::all_of(kChartCycles.begin(), kChartCycles.end(), [&](TrendCycle cycle) {
        const int tenths = walk.trend(cycle).percentTenths;
        // Both tests are strict, so one cycle at exactly 0 keeps the day out of high and low
        // alike.
        return question == NextQuestion::High ? tenths > 0 : tenths < 0;
      });
    default:
      return false;
  }
}

struct RankedDay {
  int sum;
  int32_t offset;
};

// a ranks before b: the higher sum for best, the lower for worst, the
// earlier day of two that tie.
struct RankOrder {
  bool best;
  bool operator()(const RankedDay& a, const RankedDay& b) const {
    if (a.sum != b.sum) return best ? a.sum > b.sum : a.sum < b.sum;
    // Offsets differ within a span, so no two days rank equal and the choice doesn't depend on how
    // the heap arranges them.
    return a.offset < b.offset;
  }
};

// The count days of best rank, kept in a heap whose top ranks last.
class Ranking {
 public:
  Ranking(NextQuestion question, size_t count)
      : order_{question == NextQuestion::Best}, count_(count) {}

  void offer(RankedDay day) {
    if (days_.size() == count_) {
      // The front is the kept day that ranks last, and a new day must rank before it to get in.
      // For best with 300 and 100 kept, 200 replaces 100, while a later 100 loses the tie. The
      // count must be at least 1 for a full heap to have a front.
      if (!order_(day, days_.front())) return;
      // pop_heap only moves the front to the back of the vector; pop_back then removes it.
      std::pop_heap(days_.begin(), days_.end(), order_);
      days_.pop_back();
    }
    days_.push_back(day);
    std::push_heap(days_.begin(), days_.end(), order_);
  }

  // In the order of the days.
  std::vector<int32_t> take() const {
    std::vector<int32_t> offsets;
    for (const RankedDay& day : days_) offsets.push_back(day.offset);
    // The heap's array is in no date order, and forEachAnswer() needs the offsets ascending
    // because its walk only goes forward.
    std::sort(offsets.begin(), offsets.end());
    return offsets;
  }

 private:
  RankOrder order_;
  size_t count_;
  std::vector<RankedDay> days_;
};

// Each answering day, in the order of the days, with a walk that stands on
// it.
void forEachAnswer(const NextRequest& request, const std::function<void(DataWalk&)>& each) {
  const std::vector<int32_t> days = nextDays(request);
  DataWalk walk(request.person, request.from, request.within);
  auto next = days.begin();
  // Testing the list first means that the walk stops after the last answer and never starts when
  // there is none. With offsets 2 and 5, days 0, 1, 3 and 4 are passed over.
  for (int32_t offset = 0; next != days.end() && walk.next(); ++offset) {
    if (offset != *next) continue;
    each(walk);
    ++next;
  }
}

void putBlanks(ByteWriter& out, size_t count) {
  for (size_t k = 0; k < count; ++k) out.put(' ');
}

// The length of a number of tenths as ByteWriter::tenths writes it.
size_t tenthsLength(int tenths) {
  // Counts the point, the decimal and any minus; the loop adds the whole digits after the first,
  // and the return adds that first one. For -1234 that is 3, then 2 for 123, then 1: the 6
  // characters of "-123.4".
  size_t length = tenths < 0 ? 3 : 2;
  for (int whole = std::abs(tenths) / 10; whole >= 10; whole /= 10) ++length;
  return length + 1;
}

void putRightAligned(ByteWriter& out, int tenths, size_t width) {
  const size_t length = tenthsLength(tenths);
  // The widths are unsigned, so a figure wider than its column must not be subtracted; it gets no
  // blanks and runs over.
  putBlanks(out, width > length ? width - length : 0);
  out.tenths(tenths);
}

void writeQuestion(const NextRequest& request, ByteWriter& out) {
  const text::QuestionWords& words = text::kQuestions[static_cast<size_t>(request.question)];
  out.put(cp437TextToUtf8(request.person.name));
  out.put(text::kBorn);
  out.isoDate(request.person.birthdate);
  out.put(": ");
  out.put(words.start);
  // A count of 1 is left unsaid: "the next critical day", but "the next 3 critical days".
  if (request.count > 1) {
    out.number(request.count);
    out.put(' ');
  }
  out.put(request.count > 1 ? words.several : words.one);
  out.put(words.end);
  out.put(text::kFrom);
  out.isoDate(request.from);
  out.put(text::kWithin);
  out.number(request.within);
  out.put(text::kDays);
  out.put('\n');
}

void writeHeading(bool withSum, ByteWriter& out) {
  out.put(text::kDateHeading);
  for (std::string_view heading : text::kCycleHeadings) {
    out.put(text::kColumnGap);
    out.put(heading);
  }
  if (withSum) {
    out.put(text::kColumnGap);
    putBlanks(out, text::kSumWidth - text::kSumHeading.size());
    out.put(text::kSumHeading);
  }
  out.put(text::kColumnGap);
  out.put(text::kCriticalHeading);
  out.put('\n');
}

void writeDayLine(DataWalk& walk, bool withSum, ByteWriter& out) {
  const ChartDay& day = walk.day();
  out.isoDate(day.date);
  out.put(text::kColumnGap);
  out.put(kWeekdayShort[static_cast<size_t>(day.weekday + 1)]);
  for (size_t c = 0; c < kChartCycles.size(); ++c) {
    out.put(text::kColumnGap);
    putRightAligned(out, walk.trend(kChartCycles[c]).percentTenths, text::kCycleHeadings[c].size());
  }
  if (withSum) {
    out.put(text::kColumnGap);
    putRightAligned(out, percentSum(walk), text::kSumWidth);
  }
  const CriticalMarks& marks = walk.marks();
  for (int k = 0; k < marks.count; ++k) {
    // The column gap comes only with the first mark, so a day without marks ends at its last
    // figure with no trailing blanks.
    out.put(k == 0 ? text::kColumnGap : " ");
    out.put({printedMark(marks.marks[static_cast<size_t>(k)]), 2});
  }
  out.put('\n');
}

}  // namespace

std::vector<int32_t> nextDays(const NextRequest& request) {
  const auto count = static_cast<size_t>(request.count);
  Ranking ranking(request.question, count);
  std::vector<int32_t> days;
  DataWalk walk(request.person, request.from, request.within);
  for (int32_t offset = 0; walk.next(); ++offset) {
    // Skipped days still advance the offset, which counts from the first day of the span and not
    // from the birthdate.
    if (!walk.born()) continue;
    if (ranked(request.question)) {
      ranking.offer({percentSum(walk), offset});
    } else if (answers(walk, request.question)) {
      days.push_back(offset);
      if (days.size() == count) break;
    }
  }
  return ranked(request.question) ? ranking.take() : days;
}

void writeNextText(const NextRequest& request, ByteWriter& out) {
  writeQuestion(request, out);
  const bool withSum = ranked(request.question);
  int answered = 0;
  forEachAnswer(request, [&](DataWalk& walk) {
    // The heading waits for the first answer, so a question without one prints only the question
    // and the line that says so.
    if (answered++ == 0) writeHeading(withSum, out);
    writeDayLine(walk, withSum, out);
  });
  if (answered < request.count) {
    out.put(answered == 0 ? text::kNoSuchDay : text::kNoMoreDays);
    out.put('\n');
  }
}

void writeNextJson(const NextRequest& request, ByteWriter& out) {
  JsonOutput json(out);
  json.beginDocument();
  json.member("person");
  json.person(request.person);
  json.member("question");
  json.string(kNextQuestions[static_cast<size_t>(request.question)]);
  json.member("from");
  json.date(request.from);
  json.member("to");
  json.date(chartEndDate(request.from, request.within));
  json.member("count");
  json.number(request.count);
  json.member("days");
  // The brackets go around RapidJSON, so that each day can be a value of its own on its own line.
  out.put('[');
  bool first = true;
  forEachAnswer(request, [&](DataWalk& walk) {
    json.element(first, 4);
    first = false;
    json.chartDay(walk, kChartCycles);
  });
  // first is still true when no day answered, and the array then closes on the same line as "[]".
  if (first) {
    out.put(']');
  } else {
    json.frame(2, "]");
  }
  json.endDocument();
}

}  // namespace trv
