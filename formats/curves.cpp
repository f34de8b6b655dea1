// The layout of the chart's curves and its drawing on a canvas. The date
// labels go from days to months to years as the span grows; each curve is
// a smooth path through a point per day (a Catmull-Rom spline), or straight
// pieces where the days stand too close for a curve to show.
#include "formats/curves.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <stdexcept>
#include <vector>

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
constexpr Rgb kOverallColour = {0.1, 0.1, 0.1};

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
// So close that a column of pixels holds several days: there the
// comparison's curves are drawn as the span of their values in each column.
constexpr double kEnvelopeDayWidth = 0.5;
// So close that each column holds more than half the shortest cycle, from
// its peak to its valley: there the chart's curves, which swing from peak
// to valley in each column, are drawn as their span in each column, which
// looks as their days drawn one by one would, a solid block. Between the
// two the chart keeps a line through every day, whose crossings a span in
// each column would turn into blotches.
constexpr double kChartEnvelopeDayWidth = 1.0 / 16;
// Room between two date labels beyond their own width.
constexpr double kLabelGap = 16;
// Every day gets a tick when the days are at least this far apart.
constexpr double kDayTickSpacing = 4;

Point operator+(Point a, Point b) { return {a.x + b.x, a.y + b.y}; }
Point operator-(Point a, Point b) { return {a.x - b.x, a.y - b.y}; }
Point operator*(Point a, double k) { return {a.x * k, a.y * k}; }
Point operator/(Point a, double k) { return {a.x / k, a.y / k}; }

bool isChartCycle(TrendCycle cycle) { return static_cast<int>(cycle) < kChartCycleCount; }

// One curve: its colour and its panel.
struct Series {
  Rgb colour;
  size_t panel;
};

// What the legend shows: a series by its letter and name, or a person by
// name.
struct Entry {
  std::string letter;
  std::string name;
  Rgb colour;
};

// The values up the side of a panel: its grid lines from the top, each with
// its label, the minor ones left out of a low panel, and the line drawn
// stronger; the values at the panel's top and bottom.
struct GridLine {
  double value;
  const char* label;
  bool minor;
};
struct ValueScale {
  double top;
  double bottom;
  std::vector<GridLine> lines;
  double baseline;
};

// The cycles from -100% to +100% about the median, the peaks standing clear.
ValueScale cycleScale() {
  constexpr double kTopPercent = 112;
  ValueScale scale{kTopPercent, -kTopPercent, {}, 0};
  for (size_t k = 0; k < text::kPercentLabels.size(); ++k) {
    scale.lines.push_back(
        {100.0 - 50.0 * static_cast<double>(k), text::kPercentLabels[k], k % 2 == 1});
  }
  return scale;
}

// The comparison's figures, which go from a few below 0% to 100%.
ValueScale comparisonScale() {
  ValueScale scale{112, -12, {}, 0};
  for (size_t k = 0; k < text::kComparisonLabels.size(); ++k) {
    scale.lines.push_back(
        {100.0 - 50.0 * static_cast<double>(k), text::kComparisonLabels[k], k % 2 == 1});
  }
  return scale;
}

// What a picture shows around its curves.
struct Frame {
  std::string title;     // UTF-8
  std::string subtitle;  // UTF-8
  // A name for each panel, shown above it where panelNames says so.
  std::vector<std::string> panels;
  bool panelNames;
  std::vector<Entry> legend;
  bool criticalDays;  // marked, and told in the legend
  ValueScale scale;
  double envelopeDayWidth;  // the curves are drawn as envelopes below it
};

// The values of the curves, day by day from the first day of the span.
class SeriesValues {
 public:
  // The first day with a value; the number of days when it has none.
  virtual size_t firstDay(size_t series) const = 0;
  virtual double value(size_t series, size_t day) const = 0;
  virtual bool marked(size_t series, size_t day) const = 0;

 protected:
  ~SeriesValues() = default;
};

// The percentage of each place of a cycle.
std::array<double, kLongestPeriod> placePercents(TrendCycle cycle) {
  const int period = kTrendCycles[static_cast<size_t>(cycle)].period;
  std::array<double, kLongestPeriod> percent{};
  for (int r = 0; r < period; ++r) {
    percent[static_cast<size_t>(r)] = placePercent(cycle, r);
  }
  return percent;
}

// "06-09-1995 to 07-08-1995  ·  30 days".
std::string spanText(const Date& from, int days) {
  std::string span = dateText(from);
  if (days > 1) span += text::kTo + dateText(chartEndDate(from, days));
  return span + text::kSeparator + std::to_string(days) + (days == 1 ? text::kOneDay : text::kDays);
}

class Drawing {
 public:
  Drawing(const Frame& frame, std::vector<Series> series, const SeriesValues& values,
          const Date& from, int days, const CurveOptions& options, CurveCanvas& canvas)
      : frame_(frame),
        series_(std::move(series)),
        values_(values),
        from_(from),
        options_(options),
        canvas_(canvas),
        count_(static_cast<size_t>(days)),
        right_(options.width - kRightMargin),
        bottom_(options.height - kBottomMargin) {
    dayWidth_ = (right_ - kPlotLeft) / static_cast<double>(std::max<size_t>(count_ - 1, 1));
    curveWidth_ = std::clamp(dayWidth_, kThinnestCurve, kCurveWidth);
    markRadius_ = std::clamp(dayWidth_ * kMarkRadius / kCurveWidth, kSmallestMark, kMarkRadius);
    if (options.today) {
      const int32_t first = dayNumber(from);
      const int32_t today = dayNumber(*options.today);
      if (today >= first && today < first + days) today_ = static_cast<size_t>(today - first);
    }
    top_ = kPlotTop;
    if (!legendFits()) top_ += kLegendRow;
    panels_ = frame.panels.size();
    panelHeight_ = (bottom_ - top_ - static_cast<double>(panels_ - 1) * kPanelGap) /
                   static_cast<double>(panels_);
  }

  void draw() {
    canvas_.begin(options_.width, options_.height, kPaper);
    title();
    legend();
    for (size_t p = 0; p < panels_; ++p) valueGrid(p);
    dateAxis();
    todayLine();
    for (size_t s = 0; s < series_.size(); ++s) curve(s);
    if (frame_.criticalDays) {
      for (size_t s = 0; s < series_.size(); ++s) markedDays(s);
    }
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
  double yOf(double value, size_t panel) const {
    const ValueScale& scale = frame_.scale;
    const double middle = panelTop(panel) + panelHeight_ / 2;
    const double centre = (scale.top + scale.bottom) / 2;
    return middle - (value - centre) / (scale.top - centre) * panelHeight_ / 2;
  }
  double plotBottom() const { return panelTop(panels_ - 1) + panelHeight_; }
  bool dense() const { return dayWidth_ < frame_.envelopeDayWidth; }

  void title() {
    canvas_.text(frame_.title, {kPlotLeft, kTitleBaseline}, kTitleSize, true, 0, kInk);
    canvas_.text(frame_.subtitle, {kPlotLeft, kSubtitleBaseline}, kTextSize, false, 0, kInk);
  }

  static constexpr double kSample = 22;
  static constexpr double kGap = 8;
  static constexpr double kBetween = 22;

  double legendWidth() const {
    double width = 0;
    if (frame_.criticalDays) {
      width += curveTextWidth(text::kCritical, kTextSize, false) + kGap + 2 * kMarkRadius;
    }
    if (today_) width += kBetween + curveTextWidth(text::kToday, kTextSize, false) + kGap + kSample;
    for (const Entry& e : frame_.legend) {
      width += kBetween + curveTextWidth(e.name, kTextSize, false) +
               curveTextWidth(e.letter, kTextSize, true) + kGap + kSample;
    }
    return width;
  }

  bool legendFits() const {
    return kPlotLeft + curveTextWidth(frame_.subtitle, kTextSize, false) + kBetween +
               legendWidth() <=
           right_;
  }

  // From the right: a mark and "critical day" where the days are marked, a
  // dashed stretch and "today" where today is, then each entry after a
  // stretch of its curve.
  void legend() {
    const double y = legendFits() ? kSubtitleBaseline : kSubtitleBaseline + kLegendRow;
    const double middle = y - 4.5;  // of the lower-case letters
    double x = right_;
    if (frame_.criticalDays) {
      x -= curveTextWidth(text::kCritical, kTextSize, false);
      canvas_.text(text::kCritical, {x, y}, kTextSize, false, 0, kInk);
      canvas_.mark({x - kGap - kMarkRadius, middle}, kMarkRadius, kInk);
      x -= kGap + 2 * kMarkRadius + kBetween;
    }
    if (today_) {
      x -= curveTextWidth(text::kToday, kTextSize, false);
      canvas_.text(text::kToday, {x, y}, kTextSize, false, 0, kInk);
      x -= kGap + kSample;
      canvas_.line({x, middle}, {x + kSample, middle}, 1.5, kTodayColour, true);
      x -= kBetween;
    }
    for (auto e = frame_.legend.rbegin(); e != frame_.legend.rend(); ++e) {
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

  // The grid (its major lines alone in a low panel), its labels, the
  // baseline over it, and the panel's name above it.
  void valueGrid(size_t panel) {
    constexpr double kLowPanel = 120;
    for (const GridLine& grid : frame_.scale.lines) {
      if (panelHeight_ < kLowPanel && grid.minor) continue;
      const double y = yOf(grid.value, panel);
      canvas_.line({kPlotLeft, y}, {right_, y}, 1, kGrid, false);
      canvas_.text(grid.label, {kPlotLeft - 8, y + 4}, kLabelSize, false, 1, kInk);
    }
    const double baseline = yOf(frame_.scale.baseline, panel);
    canvas_.line({kPlotLeft, baseline}, {right_, baseline}, 1.5, kInk, false);
    if (frame_.panelNames) {
      canvas_.text(frame_.panels[panel], {kPlotLeft, panelTop(panel) - 6}, kLabelSize, true, 0,
                   kInk);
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
    Date date = from_;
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

  // Each curve as a smooth path through the points of its days, with the
  // tangent at a day running from the day before to the day after: one
  // Bezier piece from each day to the next. Days before its first value
  // have none.
  void curve(size_t s) {
    const size_t born = values_.firstDay(s);
    if (born >= count_) return;
    if (dense()) {
      envelope(s, born);
      return;
    }
    const Series& series = series_[s];
    auto at = [&](size_t i) { return Point{xOf(i), yOf(values_.value(s, i), series.panel)}; };
    if (born + 1 == count_) {
      canvas_.mark(at(born), kOneDayDot, series.colour);
      return;
    }
    canvas_.beginCurve(series.colour, curveWidth_, at(born));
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

  // The curve as the span of its values in each column of pixels.
  void envelope(size_t s, size_t born) {
    const Series& series = series_[s];
    std::vector<Column> columns;
    for (size_t i = born; i < count_; ++i) {
      const double x = std::floor(xOf(i));
      const double y = yOf(values_.value(s, i), series.panel);
      if (columns.empty() || x != columns.back().x) {
        columns.push_back({x, y, y});
      } else {
        columns.back().top = std::min(columns.back().top, y);
        columns.back().bottom = std::max(columns.back().bottom, y);
      }
    }
    canvas_.envelope(series.colour, curveWidth_, columns);
  }

  // Each marked day's mark on its curve.
  void markedDays(size_t s) {
    const Series& series = series_[s];
    const bool dense = this->dense();
    std::vector<Point> centres;
    for (size_t i = values_.firstDay(s); i < count_; ++i) {
      if (!values_.marked(s, i)) continue;
      const Point centre{xOf(i), yOf(values_.value(s, i), series.panel)};
      if (dense) {
        centres.push_back(centre);
      } else {
        canvas_.mark(centre, markRadius_, series.colour);
      }
    }
    if (dense) canvas_.denseMarks(centres, markRadius_, series.colour);
  }

  const Frame& frame_;
  const std::vector<Series> series_;
  const SeriesValues& values_;
  const Date from_;
  const CurveOptions& options_;
  CurveCanvas& canvas_;
  const size_t count_;
  const double right_;
  const double bottom_;
  size_t panels_ = 1;
  double top_ = kPlotTop;
  double panelHeight_ = 0;
  double dayWidth_ = 0;
  double curveWidth_ = kCurveWidth;
  double markRadius_ = kMarkRadius;
  std::optional<size_t> today_;
};

// The chart's cycles: one person's in one panel, a colour each; several
// persons' in a panel per cycle, a colour per person. The critical days
// are marked.
class ChartValues : public SeriesValues {
 public:
  explicit ChartValues(const DataChart& chart) : first_(dayNumber(chart.from)) {
    const bool multi = chart.persons.size() > 1;
    for (size_t k = 0; k < (multi ? chart.persons.size() : 1); ++k) {
      for (size_t c = 0; c < chart.cycles.size(); ++c) {
        const Rgb colour = multi ? kPersonColours[k % kPersonColours.size()]
                                 : kCycleColours[static_cast<size_t>(chart.cycles[c])];
        series_.push_back({colour, multi ? c : 0});
        curves_.push_back({first_ - dayNumber(chart.persons[k].birthdate), chart.cycles[c],
                           placePercents(chart.cycles[c])});
      }
    }
  }

  const std::vector<Series>& series() const { return series_; }

  size_t firstDay(size_t s) const override {
    const int32_t lived = curves_[s].firstDaysLived;
    return lived >= 0 ? 0 : static_cast<size_t>(-static_cast<int64_t>(lived));
  }
  double value(size_t s, size_t day) const override {
    const Curve& c = curves_[s];
    const int64_t d = c.firstDaysLived + static_cast<int64_t>(day);
    const int period = kTrendCycles[static_cast<size_t>(c.cycle)].period;
    return c.percent[static_cast<size_t>(d % period)];
  }
  bool marked(size_t s, size_t day) const override {
    const Curve& c = curves_[s];
    const int64_t d = c.firstDaysLived + static_cast<int64_t>(day);
    return d >= 0 && trends_.trend(d, c.cycle).phase == Phase::Critical;
  }

 private:
  struct Curve {
    int32_t firstDaysLived;  // on the first day of the chart
    TrendCycle cycle;
    std::array<double, kLongestPeriod> percent;
  };
  int32_t first_;
  std::vector<Series> series_;
  std::vector<Curve> curves_;
  const CycleTrendTable trends_;
};

Frame chartFrame(const DataChart& chart) {
  const bool multi = chart.persons.size() > 1;
  Frame frame{{}, {}, {}, multi, {}, true, cycleScale(), kChartEnvelopeDayWidth};
  std::string names;
  for (const DataPerson& person : chart.persons) {
    if (!names.empty()) names += text::kNamesJoin;
    names += toUpper(person.name);
  }
  frame.title = cp437TextToUtf8(chart_text::kScreenTitle) + cp437TextToUtf8(names);
  frame.subtitle = spanText(chart.from, chart.days);
  if (!multi) {
    frame.subtitle =
        text::kBorn + dateText(chart.persons.front().birthdate) + text::kSeparator + frame.subtitle;
  }
  if (multi) {
    for (TrendCycle cycle : chart.cycles) {
      frame.panels.push_back(kTrendCycles[static_cast<size_t>(cycle)].name);
    }
    for (size_t k = 0; k < chart.persons.size(); ++k) {
      frame.legend.push_back({"", cp437TextToUtf8(toUpper(chart.persons[k].name)),
                              kPersonColours[k % kPersonColours.size()]});
    }
    return frame;
  }
  frame.panels.push_back("");
  for (TrendCycle cycle : chart.cycles) {
    const auto c = static_cast<size_t>(cycle);
    const std::string letter = isChartCycle(cycle) ? std::string(1, kCycles[c].letter) : "";
    frame.legend.push_back({letter, (letter.empty() ? "" : " ") + std::string(kTrendCycles[c].name),
                            kCycleColours[c]});
  }
  return frame;
}

// The comparison's three percentages and the overall one, in one panel,
// from the first day on which both persons are born; each day's figures
// worked out when they are drawn.
class ComparisonValues : public SeriesValues {
 public:
  explicit ComparisonValues(const DataComparison& comparison)
      : first_(dayNumber(comparison.from) - dayNumber(comparison.first.birthdate)),
        second_(dayNumber(comparison.from) - dayNumber(comparison.second.birthdate)) {}

  size_t firstDay(size_t) const override {
    const int32_t earliest = std::min(first_, second_);
    return earliest >= 0 ? 0 : static_cast<size_t>(-static_cast<int64_t>(earliest));
  }
  double value(size_t s, size_t day) const override {
    const auto d = static_cast<int32_t>(day);
    const ComparisonFigures figures =
        comparisonFigures(comparisonPositionsAt(first_ + d), comparisonPositionsAt(second_ + d));
    return static_cast<double>(s < figures.percentages.size() ? figures.percentages[s]
                                                              : figures.overall);
  }
  bool marked(size_t, size_t) const override { return false; }

 private:
  int32_t first_;  // days lived on the first day of the span
  int32_t second_;
};

Frame comparisonFrame(const DataComparison& comparison) {
  Frame frame{{}, {}, {""}, false, {}, false, comparisonScale(), kEnvelopeDayWidth};
  frame.title = cp437TextToUtf8(text::kComparisonTitle + toUpper(comparison.first.name) +
                                text::kComparisonJoin + toUpper(comparison.second.name));
  frame.subtitle = spanText(comparison.from, comparison.days);
  for (size_t c = 0; c < kCycles.size(); ++c) {
    frame.legend.push_back({std::string(1, kCycles[c].letter),
                            " " + std::string(kTrendCycles[c].name), kCycleColours[c]});
  }
  frame.legend.push_back({"", text::kOverall, kOverallColour});
  return frame;
}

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
  const ChartValues values(chart);
  const Frame frame = chartFrame(chart);
  Drawing(frame, values.series(), values, chart.from, chart.days, options, canvas).draw();
}

void drawComparisonCurves(const DataComparison& comparison, const CurveOptions& options,
                          CurveCanvas& canvas) {
  if (comparison.days < 1) throw std::runtime_error(text::kNoDays);
  const ComparisonValues values(comparison);
  const Frame frame = comparisonFrame(comparison);
  std::vector<Series> series;
  for (size_t c = 0; c < kCycles.size(); ++c) series.push_back({kCycleColours[c], 0});
  series.push_back({kOverallColour, 0});
  Drawing(frame, std::move(series), values, comparison.from, comparison.days, options, canvas)
      .draw();
}

}  // namespace trv
