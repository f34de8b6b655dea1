// The layout of the chart's curves and its drawing on a canvas. The date
// labels go from days to months to years as the span grows; each curve is
// a smooth path through a point per day (a Catmull-Rom spline), or straight
// pieces where the days stand too close for a curve to show.
#include "formats/curves.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <stdexcept>

#include "compose/chart_texts.h"
#include "core/cp437.h"
#include "core/numbers.h"
#include "formats/curves_texts.h"

namespace trv {

namespace {

namespace text = curves_text;

// How far apart the date labels stand: a number of days, months or years,
// and about how many days that is.
enum class StepUnit { Day, Month, Year };
struct AxisStep {
  StepUnit unit;
  int count;
  double days;
};
constexpr AxisStep kAxisSteps[] = {
    {StepUnit::Day, 1, 1},      {StepUnit::Day, 2, 2},         {StepUnit::Day, 7, 7},
    {StepUnit::Day, 14, 14},    {StepUnit::Month, 1, 30.44},   {StepUnit::Month, 2, 60.9},
    {StepUnit::Month, 3, 91.3}, {StepUnit::Month, 6, 182.6},   {StepUnit::Year, 1, 365.25},
    {StepUnit::Year, 2, 730.5}, {StepUnit::Year, 5, 1826.2},   {StepUnit::Year, 10, 3652.5},
    {StepUnit::Year, 20, 7305}, {StepUnit::Year, 50, 18262.5}, {StepUnit::Year, 100, 36525},
};

bool labelled(const AxisStep& step, size_t index, const Date& date) {
  switch (step.unit) {
    case StepUnit::Day:
      return index % static_cast<size_t>(step.count) == 0;
    case StepUnit::Month:
      return date.day == 1 && (date.month - 1) % step.count == 0;
    case StepUnit::Year:
      return date.day == 1 && date.month == 1 && date.year % step.count == 0;
  }
  return false;
}

// One person's cycles in the order of kTrendCycles, in darker shades of the
// chart's screen colours (light cyan, magenta, yellow) and three more, that
// read on white; several persons a colour each.
constexpr std::array<Rgb, 6> kCycleColours = {Rgb{0.0, 0.53, 0.66},  Rgb{0.67, 0.0, 0.67},
                                              Rgb{0.72, 0.42, 0.0},  Rgb{0.16, 0.55, 0.12},
                                              Rgb{0.82, 0.22, 0.22}, Rgb{0.33, 0.33, 0.8}};
constexpr std::array<Rgb, 8> kPersonColours = {
    Rgb{0.12, 0.35, 0.75}, Rgb{0.85, 0.33, 0.1}, Rgb{0.2, 0.6, 0.2},   Rgb{0.7, 0.1, 0.5},
    Rgb{0.5, 0.35, 0.1},   Rgb{0.1, 0.6, 0.65},  Rgb{0.45, 0.3, 0.75}, Rgb{0.55, 0.55, 0.1}};
constexpr Rgb kInk = {0.1, 0.1, 0.1};
constexpr Rgb kGrid = {0.85, 0.85, 0.85};
constexpr Rgb kPaper = {1.0, 1.0, 1.0};
constexpr Rgb kTodayColour = {0.85, 0.1, 0.1};

// The margins around the plot and the text sizes, in pixels.
constexpr double kPlotLeft = 72;
constexpr double kRightMargin = 36;
constexpr double kPlotTop = 84;
constexpr double kBottomMargin = 64;
constexpr double kTitleSize = 20;
constexpr double kTitleBaseline = 34;
constexpr double kSubtitleBaseline = 58;  // the legend's too
constexpr double kLegendRow = 22;         // a legend of its own row, below the subtitle
constexpr double kTextSize = 13;
constexpr double kLabelSize = 12;
// Between two panels, with the panel's cycle named in it.
constexpr double kPanelGap = 24;
// The curves and the marks of the critical days, and how far they shrink
// when the days stand closer than kCurveWidth.
constexpr double kCurveWidth = 2;
constexpr double kMarkRadius = 4.5;
constexpr double kThinnestCurve = 1;
constexpr double kSmallestMark = 2;
constexpr double kOneDayDot = 3;
// The days stand far enough apart for curved pieces.
constexpr double kCurvedDayWidth = 2;
// The percentage at the top of a panel, so that the peaks stand clear.
constexpr double kTopPercent = 112;
// Room between two date labels beyond their own width.
constexpr double kLabelGap = 16;
// Every day gets a tick when the days are at least this far apart.
constexpr double kDayTickSpacing = 4;

Point operator+(Point a, Point b) { return {a.x + b.x, a.y + b.y}; }
Point operator-(Point a, Point b) { return {a.x - b.x, a.y - b.y}; }
Point operator*(Point a, double k) { return {a.x * k, a.y * k}; }
Point operator/(Point a, double k) { return {a.x / k, a.y / k}; }

bool isChartCycle(TrendCycle cycle) { return static_cast<int>(cycle) < kChartCycleCount; }

// One curve: whose, which cycle, in which colour, in which panel.
struct Series {
  size_t person;
  TrendCycle cycle;
  Rgb colour;
  size_t panel;
};

// The percentage of each place of a cycle.
std::array<double, kLongestPeriod> placePercents(TrendCycle cycle) {
  const int period = kTrendCycles[static_cast<size_t>(cycle)].period;
  std::array<double, kLongestPeriod> percent{};
  for (int r = 0; r < period; ++r) {
    percent[static_cast<size_t>(r)] = 100.0 * std::sin(2.0 * std::numbers::pi * r / period);
  }
  return percent;
}

class Drawing {
 public:
  Drawing(const DataChart& chart, const CurveOptions& options, CurveCanvas& canvas)
      : chart_(chart),
        options_(options),
        canvas_(canvas),
        count_(static_cast<size_t>(chart.days)),
        multi_(chart.persons.size() > 1),
        right_(options.width - kRightMargin),
        bottom_(options.height - kBottomMargin),
        first_(dayNumber(chart.from)) {
    const size_t panels = multi_ ? chart.cycles.size() : 1;
    for (size_t k = 0; k < (multi_ ? chart.persons.size() : 1); ++k) {
      for (size_t c = 0; c < chart.cycles.size(); ++c) {
        const Rgb colour = multi_ ? kPersonColours[k % kPersonColours.size()]
                                  : kCycleColours[static_cast<size_t>(chart.cycles[c])];
        series_.push_back({k, chart.cycles[c], colour, multi_ ? c : 0});
      }
    }
    dayWidth_ = (right_ - kPlotLeft) / static_cast<double>(std::max<size_t>(count_ - 1, 1));
    curveWidth_ = std::clamp(dayWidth_, kThinnestCurve, kCurveWidth);
    markRadius_ = std::clamp(dayWidth_ * kMarkRadius / kCurveWidth, kSmallestMark, kMarkRadius);
    if (options.today) {
      const int32_t today = dayNumber(*options.today);
      if (today >= first_ && today < first_ + chart.days) {
        today_ = static_cast<size_t>(today - first_);
      }
    }
    top_ = kPlotTop;
    if (!legendFits()) top_ += kLegendRow;
    panels_ = panels;
    panelHeight_ = (bottom_ - top_ - static_cast<double>(panels - 1) * kPanelGap) /
                   static_cast<double>(panels);
  }

  void draw() {
    canvas_.begin(options_.width, options_.height, kPaper);
    title();
    legend();
    for (size_t p = 0; p < panels_; ++p) valueGrid(p);
    dateAxis();
    todayLine();
    for (const Series& s : series_) curve(s);
    for (const Series& s : series_) criticalDays(s);
    canvas_.end();
  }

 private:
  double xOf(size_t index) const {
    if (count_ == 1) return (kPlotLeft + right_) / 2;
    return kPlotLeft + static_cast<double>(index) * dayWidth_;
  }
  double panelTop(size_t panel) const {
    return top_ + static_cast<double>(panel) * (panelHeight_ + kPanelGap);
  }
  double yOf(double percent, size_t panel) const {
    const double middle = panelTop(panel) + panelHeight_ / 2;
    return middle - percent / kTopPercent * panelHeight_ / 2;
  }
  double plotBottom() const { return panelTop(panels_ - 1) + panelHeight_; }

  std::string names() const {
    std::string names;
    for (const DataPerson& person : chart_.persons) {
      if (!names.empty()) names += text::kNamesJoin;
      names += toUpper(person.name);
    }
    return cp437TextToUtf8(names);
  }

  std::string subtitle() const {
    std::string span;
    if (!multi_) span = text::kBorn + dateText(chart_.persons.front().birthdate) + text::kSeparator;
    span += dateText(chart_.from);
    if (count_ > 1) span += text::kTo + dateText(chartEndDate(chart_.from, chart_.days));
    span += text::kSeparator + std::to_string(count_) + (count_ == 1 ? text::kOneDay : text::kDays);
    return span;
  }

  void title() {
    canvas_.text(cp437TextToUtf8(chart_text::kScreenTitle) + names(), {kPlotLeft, kTitleBaseline},
                 kTitleSize, true, 0, kInk);
    canvas_.text(subtitle(), {kPlotLeft, kSubtitleBaseline}, kTextSize, false, 0, kInk);
  }

  // What the legend shows of a series: one person's cycles by letter and
  // name, several persons by name.
  struct Entry {
    std::string letter;
    std::string name;
    Rgb colour;
  };
  std::vector<Entry> entries() const {
    std::vector<Entry> entries;
    if (multi_) {
      for (size_t k = 0; k < chart_.persons.size(); ++k) {
        entries.push_back({"", cp437TextToUtf8(toUpper(chart_.persons[k].name)),
                           kPersonColours[k % kPersonColours.size()]});
      }
      return entries;
    }
    for (const Series& s : series_) {
      const auto c = static_cast<size_t>(s.cycle);
      const std::string letter = isChartCycle(s.cycle) ? std::string(1, kCycles[c].letter) : "";
      entries.push_back(
          {letter, (letter.empty() ? "" : " ") + std::string(kTrendCycles[c].name), s.colour});
    }
    return entries;
  }

  static constexpr double kSample = 22;
  static constexpr double kGap = 8;
  static constexpr double kBetween = 22;

  double legendWidth() const {
    double width = curveTextWidth(text::kCritical, kTextSize, false) + kGap + 2 * kMarkRadius;
    if (today_) width += kBetween + curveTextWidth(text::kToday, kTextSize, false) + kGap + kSample;
    for (const Entry& e : entries()) {
      width += kBetween + curveTextWidth(e.name, kTextSize, false) +
               curveTextWidth(e.letter, kTextSize, true) + kGap + kSample;
    }
    return width;
  }

  bool legendFits() const {
    return kPlotLeft + curveTextWidth(subtitle(), kTextSize, false) + kBetween + legendWidth() <=
           right_;
  }

  // From the right: a mark and "critical day", a dashed stretch and "today"
  // where today is marked, then each series after a stretch of its curve.
  void legend() {
    const double y = legendFits() ? kSubtitleBaseline : kSubtitleBaseline + kLegendRow;
    const double middle = y - 4.5;  // of the lower-case letters
    double x = right_ - curveTextWidth(text::kCritical, kTextSize, false);
    canvas_.text(text::kCritical, {x, y}, kTextSize, false, 0, kInk);
    canvas_.mark({x - kGap - kMarkRadius, middle}, kMarkRadius, kInk);
    x -= kGap + 2 * kMarkRadius + kBetween;
    if (today_) {
      x -= curveTextWidth(text::kToday, kTextSize, false);
      canvas_.text(text::kToday, {x, y}, kTextSize, false, 0, kInk);
      x -= kGap + kSample;
      canvas_.line({x, middle}, {x + kSample, middle}, 1.5, kTodayColour, true);
      x -= kBetween;
    }
    const std::vector<Entry> all = entries();
    for (auto e = all.rbegin(); e != all.rend(); ++e) {
      x -= curveTextWidth(e->name, kTextSize, false);
      canvas_.text(e->name, {x, y}, kTextSize, false, 0, kInk);
      if (!e->letter.empty()) {
        x -= curveTextWidth(e->letter, kTextSize, true);
        canvas_.text(e->letter, {x, y}, kTextSize, true, 0, e->colour);
      }
      x -= kGap + kSample;
      canvas_.line({x, middle}, {x + kSample, middle}, kCurveWidth, e->colour, false);
      x -= kBetween;
    }
  }

  // The grid at every 50% (at the extremes and the median alone in a low
  // panel), its labels, the median line over it, and the panel's cycle
  // above it when there are several.
  void valueGrid(size_t panel) {
    constexpr double kLowPanel = 120;
    for (size_t k = 0; k < text::kPercentLabels.size(); ++k) {
      if (panelHeight_ < kLowPanel && k % 2 == 1) continue;
      const double y = yOf(100.0 - 50.0 * static_cast<double>(k), panel);
      canvas_.line({kPlotLeft, y}, {right_, y}, 1, kGrid, false);
      canvas_.text(text::kPercentLabels[k], {kPlotLeft - 8, y + 4}, kLabelSize, false, 1, kInk);
    }
    canvas_.line({kPlotLeft, yOf(0, panel)}, {right_, yOf(0, panel)}, 1.5, kInk, false);
    if (multi_) {
      canvas_.text(kTrendCycles[static_cast<size_t>(chart_.cycles[panel])].name,
                   {kPlotLeft, panelTop(panel) - 6}, kLabelSize, true, 0, kInk);
    }
  }

  // Ticks and labels under the last panel, with a grid line at each label
  // through every panel.
  void dateAxis() {
    const double bottom = plotBottom();
    canvas_.line({kPlotLeft, bottom}, {right_, bottom}, 1, kInk, false);
    if (dayWidth_ >= kDayTickSpacing) {
      for (size_t i = 0; i < count_; ++i) {
        canvas_.line({xOf(i), bottom}, {xOf(i), bottom + 3}, 1, kInk, false);
      }
    }
    double widest = 0;
    for (const std::string& month : calendarTables().monthShort) {
      widest = std::max(widest, curveTextWidth(month + " 30", kLabelSize, false));
    }
    DateLabeller labeller(dayWidth_, widest + kLabelGap);
    Date date = chart_.from;
    int weekday = weekdayOf(date);
    for (size_t i = 0; i < count_; ++i) {
      if (i > 0) advanceOneDay(date, weekday);
      const std::optional<DateLabel> label = labeller.label(i, date);
      if (!label) continue;
      const double x = xOf(i);
      for (size_t p = 0; p < panels_; ++p) {
        canvas_.line({x, panelTop(p)}, {x, panelTop(p) + panelHeight_}, 1, kGrid, false);
      }
      canvas_.line({x, bottom}, {x, bottom + 7}, 1, kInk, false);
      canvas_.text(label->text, {x, bottom + 22}, kLabelSize, false, 0.5, kInk);
      if (!label->year.empty()) {
        canvas_.text(label->year, {x, bottom + 38}, kLabelSize, false, 0.5, kInk);
      }
    }
  }

  void todayLine() {
    if (!today_) return;
    const double x = xOf(*today_);
    canvas_.line({x, top_}, {x, plotBottom()}, 1.5, kTodayColour, true);
  }

  // The series' days lived on the first day of the chart.
  int32_t firstDaysLived(const Series& s) const {
    return first_ - dayNumber(chart_.persons[s.person].birthdate);
  }

  // Each curve as a smooth path through the points of its days, with the
  // tangent at a day running from the day before to the day after: one
  // Bezier piece from each day to the next. Days before the birth have
  // none.
  void curve(const Series& s) {
    const int32_t lived = firstDaysLived(s);
    const size_t born = lived >= 0 ? 0 : static_cast<size_t>(-static_cast<int64_t>(lived));
    if (born >= count_) return;
    const std::array<double, kLongestPeriod> percent = placePercents(s.cycle);
    const int period = kTrendCycles[static_cast<size_t>(s.cycle)].period;
    auto at = [&](size_t i) {
      const int64_t d = lived + static_cast<int64_t>(i);
      return Point{xOf(i), yOf(percent[static_cast<size_t>(d % period)], s.panel)};
    };
    if (born + 1 == count_) {
      canvas_.mark(at(born), kOneDayDot, s.colour);
      return;
    }
    canvas_.beginCurve(s.colour, curveWidth_, at(born));
    if (dayWidth_ < kCurvedDayWidth) {
      for (size_t i = born + 1; i < count_; ++i) canvas_.lineTo(at(i));
      canvas_.endCurve();
      return;
    }
    // The points before, at and after the piece from i to i + 1; beyond the
    // ends the curve runs on straight.
    Point before = at(born) * 2 - at(born + 1);
    Point from = at(born);
    Point to = at(born + 1);
    for (size_t i = born; i + 1 < count_; ++i) {
      const Point after = i + 2 < count_ ? at(i + 2) : to * 2 - from;
      canvas_.curveTo(from + (to - before) / 6, to - (after - from) / 6, to);
      before = from;
      from = to;
      to = after;
    }
    canvas_.endCurve();
  }

  // Each critical day's mark on the curve of its cycle.
  void criticalDays(const Series& s) {
    const int32_t lived = firstDaysLived(s);
    const std::array<double, kLongestPeriod> percent = placePercents(s.cycle);
    const int period = kTrendCycles[static_cast<size_t>(s.cycle)].period;
    const CycleTrendTable& trends = trends_;
    for (size_t i = 0; i < count_; ++i) {
      const int64_t d = lived + static_cast<int64_t>(i);
      if (d < 0 || trends.trend(d, s.cycle).phase != Phase::Critical) continue;
      canvas_.mark({xOf(i), yOf(percent[static_cast<size_t>(d % period)], s.panel)}, markRadius_,
                   s.colour);
    }
  }

  const DataChart& chart_;
  const CurveOptions& options_;
  CurveCanvas& canvas_;
  const size_t count_;
  const bool multi_;
  const double right_;
  const double bottom_;
  const int32_t first_;
  std::vector<Series> series_;
  size_t panels_ = 1;
  double top_ = kPlotTop;
  double panelHeight_ = 0;
  double dayWidth_ = 0;
  double curveWidth_ = kCurveWidth;
  double markRadius_ = kMarkRadius;
  std::optional<size_t> today_;
  const CycleTrendTable trends_;
};

}  // namespace

double curveTextWidth(std::string_view utf8, double size, bool bold) {
  const auto& widths = bold ? text::kBoldWidths : text::kRegularWidths;
  double thousandths = 0;
  for (char c : utf8) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte >= 32 && byte < 127) {
      thousandths += widths[byte - 32];
    } else if ((byte & 0xC0) != 0x80 && byte >= 0x80) {
      thousandths += text::kOtherWidth;
    }
  }
  return thousandths * size / 1000;
}

DateLabeller::DateLabeller(double dayWidth, double room) : step_(std::size(kAxisSteps) - 1) {
  for (size_t k = 0; k < std::size(kAxisSteps); ++k) {
    if (kAxisSteps[k].days * dayWidth >= room) {
      step_ = k;
      break;
    }
  }
}

std::optional<DateLabel> DateLabeller::label(size_t index, const Date& date) {
  const AxisStep& step = kAxisSteps[step_];
  if (!labelled(step, index, date)) return std::nullopt;
  DateLabel label;
  label.day = index;
  if (step.unit == StepUnit::Year) {
    label.text = std::to_string(date.year);
    return label;
  }
  label.text = calendarTables().monthShort[static_cast<size_t>(date.month)];
  if (step.unit == StepUnit::Day) label.text += " " + std::to_string(date.day);
  if (date.year != shownYear_) label.year = std::to_string(date.year);
  shownYear_ = date.year;
  return label;
}

std::vector<DateLabel> curveDateLabels(std::span<const Date> dates, double dayWidth, double room) {
  DateLabeller labeller(dayWidth, room);
  std::vector<DateLabel> labels;
  for (size_t i = 0; i < dates.size(); ++i) {
    if (std::optional<DateLabel> label = labeller.label(i, dates[i])) {
      labels.push_back(std::move(*label));
    }
  }
  return labels;
}

void drawChartCurves(const DataChart& chart, const CurveOptions& options, CurveCanvas& canvas) {
  if (chart.days < 1 || chart.persons.empty() || chart.cycles.empty()) {
    throw std::runtime_error(text::kNoDays);
  }
  Drawing(chart, options, canvas).draw();
}

}  // namespace trv
