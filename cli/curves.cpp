// The chart's curves, drawn with cairo. The days come from the chart's walk;
// each cycle is one smooth path through a point per day at its percentage
// (straight segments would not do: cairo merges those that are in line),
// over the value grid, the median line and the date axis, whose labels go
// from days to months to years as the span grows.
#include "cli/curves.h"

#include <cairo-svg.h>
#include <cairo.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <memory>
#include <numbers>
#include <stdexcept>

#include "cli/curves_texts.h"
#include "compose/chart_texts.h"
#include "core/cp437.h"
#include "core/numbers.h"

namespace trv {

namespace {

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

struct Rgb {
  double r, g, b;
};

struct Point {
  double x, y;
  Point operator+(Point o) const { return {x + o.x, y + o.y}; }
  Point operator-(Point o) const { return {x - o.x, y - o.y}; }
  Point operator*(double k) const { return {x * k, y * k}; }
  Point operator/(double k) const { return {x / k, y / k}; }
};

// The cycles in the order of kCycles, in darker shades of their screen
// colours (light cyan, magenta, yellow) that read on white.
constexpr std::array<Rgb, 3> kCycleColours = {Rgb{0.0, 0.53, 0.66}, Rgb{0.67, 0.0, 0.67},
                                              Rgb{0.72, 0.42, 0.0}};
constexpr Rgb kInk = {0.1, 0.1, 0.1};
constexpr Rgb kGrid = {0.85, 0.85, 0.85};
constexpr Rgb kPaper = {1.0, 1.0, 1.0};

// The plot area and the text sizes, in pixels.
constexpr double kPlotLeft = 72;
constexpr double kPlotRight = kCurvesWidth - 36;
constexpr double kPlotTop = 84;
constexpr double kPlotBottom = kCurvesHeight - 64;
constexpr double kTitleSize = 20;
constexpr double kTitleBaseline = 34;
constexpr double kSubtitleBaseline = 58;  // the legend's too
constexpr double kLabelBaseline = kPlotBottom + 22;
constexpr double kYearBaseline = kPlotBottom + 38;
constexpr double kTextSize = 13;
constexpr double kLabelSize = 12;
// The curves and the marks of the critical days, and how far they shrink
// when the days stand closer than kCurveWidth.
constexpr double kCurveWidth = 2;
constexpr double kMarkRadius = 4.5;
constexpr double kThinnestCurve = 1;
constexpr double kSmallestMark = 2;
constexpr double kOneDayDot = 6;
// The percentage at the top of the plot area, so that the peaks stand clear.
constexpr double kTopPercent = 112;
// Room between two date labels beyond their own width.
constexpr double kLabelGap = 16;
// Every day gets a tick when the days are at least this far apart.
constexpr double kDayTickSpacing = 4;

// The days of the picture as the walk gives them, with the percentages.
struct CurveDays {
  std::vector<Date> dates;
  std::vector<std::array<double, 3>> percent;
  std::vector<CriticalMarks> marks;
};

CurveDays walkDays(const ChartRequest& request) {
  CurveDays days;
  for (ChartWalk walk(request); walk.next();) {
    const ChartDay& day = walk.day();
    days.dates.push_back(day.date);
    days.marks.push_back(day.marks);
    std::array<double, 3>& percent = days.percent.emplace_back();
    for (size_t c = 0; c < kCycles.size(); ++c) {
      percent[c] = cyclePercent(day.daysLived, static_cast<Cycle>(c));
    }
  }
  if (days.dates.empty()) throw std::runtime_error(curves_text::kNoDays);
  return days;
}

class Drawing {
 public:
  Drawing(cairo_t* cr, const ChartRequest& request, const CurveDays& days)
      : cr_(cr), request_(request), days_(days), count_(days.dates.size()) {
    dayWidth_ = (kPlotRight - kPlotLeft) / static_cast<double>(std::max<size_t>(count_ - 1, 1));
    curveWidth_ = std::clamp(dayWidth_, kThinnestCurve, kCurveWidth);
    // A one-day chart: the points alone, as dots of the round cap.
    if (count_ == 1) curveWidth_ = kOneDayDot;
    markRadius_ = std::clamp(dayWidth_ * kMarkRadius / kCurveWidth, kSmallestMark, kMarkRadius);
  }

  void draw() {
    fill(kPaper);
    cairo_paint(cr_);
    title();
    legend();
    valueGrid();
    dateAxis();
    curves();
    criticalDays();
  }

 private:
  double xOf(size_t index) const {
    if (count_ == 1) return (kPlotLeft + kPlotRight) / 2;
    return kPlotLeft + static_cast<double>(index) * dayWidth_;
  }

  static double yOf(double percent) {
    const double middle = (kPlotTop + kPlotBottom) / 2;
    return middle - percent / kTopPercent * (kPlotBottom - kPlotTop) / 2;
  }

  void fill(const Rgb& c) { cairo_set_source_rgb(cr_, c.r, c.g, c.b); }

  void font(double size, bool bold) {
    cairo_select_font_face(cr_, curves_text::kFontFamily, CAIRO_FONT_SLANT_NORMAL,
                           bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr_, size);
  }

  double textWidth(const std::string& text) {
    cairo_text_extents_t extents;
    cairo_text_extents(cr_, text.c_str(), &extents);
    return extents.x_advance;
  }

  // The text with its baseline at y, its left end, middle or right end
  // (align 0, 0.5 or 1) at x.
  void text(const std::string& content, double x, double y, double align) {
    cairo_move_to(cr_, x - align * textWidth(content), y);
    cairo_show_text(cr_, content.c_str());
  }

  void line(double x1, double y1, double x2, double y2, double width) {
    cairo_set_line_width(cr_, width);
    cairo_move_to(cr_, x1, y1);
    cairo_line_to(cr_, x2, y2);
    cairo_stroke(cr_);
  }

  void mark(double x, double y, double radius, const Rgb& colour) {
    cairo_new_sub_path(cr_);
    cairo_arc(cr_, x, y, radius, 0, 2 * std::numbers::pi);
    fill(colour);
    cairo_fill_preserve(cr_);
    fill(kPaper);
    cairo_set_line_width(cr_, radius / 3);
    cairo_stroke(cr_);
  }

  // The chart's screen title, and under it the birthdate and the span.
  void title() {
    fill(kInk);
    font(kTitleSize, true);
    text(cp437TextToUtf8(chart_text::kScreenTitle + toUpper(request_.name)), kPlotLeft,
         kTitleBaseline, 0);
    std::string span = curves_text::kBorn + dateText(request_.birthdate) + curves_text::kSeparator +
                       dateText(days_.dates.front());
    if (count_ > 1) span += curves_text::kTo + dateText(days_.dates.back());
    span += curves_text::kSeparator + std::to_string(count_) +
            (count_ == 1 ? curves_text::kOneDay : curves_text::kDays);
    font(kTextSize, false);
    text(span, kPlotLeft, kSubtitleBaseline, 0);
  }

  // From the right: a mark and "critical day", then "I intellectual",
  // "E emotional" and "P physical", each after a stretch of its curve.
  void legend() {
    constexpr double kSample = 22;
    constexpr double kGap = 8;
    constexpr double kBetween = 22;
    constexpr double y = kSubtitleBaseline;
    constexpr double middle = y - 4.5;  // of the lower-case letters
    font(kTextSize, false);
    double x = kPlotRight - textWidth(curves_text::kCritical);
    fill(kInk);
    text(curves_text::kCritical, x, y, 0);
    mark(x - kGap - kMarkRadius, middle, kMarkRadius, kInk);
    x -= kGap + 2 * kMarkRadius + kBetween;
    for (size_t c = kCycles.size(); c-- > 0;) {
      const std::string letter(1, kCycles[c].letter);
      const std::string name = std::string(" ") + kCycles[c].name;
      font(kTextSize, false);
      x -= textWidth(name);
      fill(kInk);
      text(name, x, y, 0);
      font(kTextSize, true);
      x -= textWidth(letter);
      fill(kCycleColours[c]);
      text(letter, x, y, 0);
      x -= kGap + kSample;
      line(x, middle, x + kSample, middle, kCurveWidth);
      x -= kBetween;
    }
  }

  // The grid at every 50%, its labels, and the median line over it.
  void valueGrid() {
    font(kLabelSize, false);
    for (size_t k = 0; k < curves_text::kPercentLabels.size(); ++k) {
      const double y = yOf(100.0 - 50.0 * static_cast<double>(k));
      fill(kGrid);
      line(kPlotLeft, y, kPlotRight, y, 1);
      fill(kInk);
      text(curves_text::kPercentLabels[k], kPlotLeft - 8, y + 4, 1);
    }
    fill(kInk);
    line(kPlotLeft, yOf(0), kPlotRight, yOf(0), 1.5);
  }

  // Ticks and labels under the plot area, with a grid line at each label.
  void dateAxis() {
    fill(kInk);
    line(kPlotLeft, kPlotBottom, kPlotRight, kPlotBottom, 1);
    if (dayWidth_ >= kDayTickSpacing) {
      for (size_t i = 0; i < count_; ++i) line(xOf(i), kPlotBottom, xOf(i), kPlotBottom + 3, 1);
    }
    font(kLabelSize, false);
    double widest = 0;
    for (const std::string& month : calendarTables().monthShort) {
      widest = std::max(widest, textWidth(month + " 30"));
    }
    for (const DateLabel& label : curveDateLabels(days_.dates, dayWidth_, widest + kLabelGap)) {
      const double x = xOf(label.day);
      fill(kGrid);
      line(x, kPlotTop, x, kPlotBottom, 1);
      fill(kInk);
      line(x, kPlotBottom, x, kPlotBottom + 7, 1);
      text(label.text, x, kLabelBaseline, 0.5);
      if (!label.year.empty()) text(label.year, x, kYearBaseline, 0.5);
    }
  }

  // The point of a day on a cycle's curve; beyond the ends, the curve runs
  // on straight.
  Point at(size_t cycle, ptrdiff_t index) const {
    const auto last = static_cast<ptrdiff_t>(count_) - 1;
    if (index < 0) return at(cycle, 0) * 2 - at(cycle, 1);
    if (index > last) return at(cycle, last) * 2 - at(cycle, last - 1);
    const auto i = static_cast<size_t>(index);
    return {xOf(i), yOf(days_.percent[i][cycle])};
  }

  // Each cycle as a smooth curve through the points of its days, with the
  // tangent at a day running from the day before to the day after (a
  // Catmull-Rom spline): one Bezier segment from each day to the next.
  void curves() {
    cairo_set_line_join(cr_, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_cap(cr_, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_width(cr_, curveWidth_);
    for (size_t c = 0; c < kCycles.size(); ++c) {
      const Point first = at(c, 0);
      cairo_move_to(cr_, first.x, first.y);
      for (ptrdiff_t i = 0; i + 1 < static_cast<ptrdiff_t>(count_); ++i) {
        const Point from = at(c, i);
        const Point to = at(c, i + 1);
        const Point c1 = from + (to - at(c, i - 1)) / 6;
        const Point c2 = to - (at(c, i + 2) - from) / 6;
        cairo_curve_to(cr_, c1.x, c1.y, c2.x, c2.y, to.x, to.y);
      }
      if (count_ == 1) cairo_close_path(cr_);
      fill(kCycleColours[c]);
      cairo_stroke(cr_);
    }
  }

  // Each critical day's mark on the curve of its cycle.
  void criticalDays() {
    for (size_t i = 0; i < count_; ++i) {
      const CriticalMarks& marks = days_.marks[i];
      for (int k = 0; k < marks.count; ++k) {
        const auto c = static_cast<size_t>(cycleOf(marks.marks[k]));
        mark(xOf(i), yOf(days_.percent[i][c]), markRadius_, kCycleColours[c]);
      }
    }
  }

  cairo_t* cr_;
  const ChartRequest& request_;
  const CurveDays& days_;
  const size_t count_;
  double dayWidth_ = 0;
  double curveWidth_ = kCurveWidth;
  double markRadius_ = kMarkRadius;
};

struct SurfaceDestroy {
  void operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); }
};
using Surface = std::unique_ptr<cairo_surface_t, SurfaceDestroy>;

cairo_status_t appendBytes(void* closure, const unsigned char* data, unsigned int length) {
  static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
  return CAIRO_STATUS_SUCCESS;
}

void check(cairo_status_t status) {
  if (status != CAIRO_STATUS_SUCCESS) {
    throw std::runtime_error(curves_text::kCannotDraw +
                             std::string(cairo_status_to_string(status)));
  }
}

void drawOn(cairo_surface_t* surface, const ChartRequest& request, const CurveDays& days) {
  check(cairo_surface_status(surface));
  cairo_t* cr = cairo_create(surface);
  Drawing(cr, request, days).draw();
  const cairo_status_t status = cairo_status(cr);
  cairo_destroy(cr);
  check(status);
}

}  // namespace

std::vector<DateLabel> curveDateLabels(std::span<const Date> dates, double dayWidth, double room) {
  const AxisStep* step = std::end(kAxisSteps) - 1;
  for (const AxisStep& candidate : kAxisSteps) {
    if (candidate.days * dayWidth >= room) {
      step = &candidate;
      break;
    }
  }
  const CalendarTables& tables = calendarTables();
  std::vector<DateLabel> labels;
  int shownYear = 0;
  for (size_t i = 0; i < dates.size(); ++i) {
    const Date& date = dates[i];
    if (!labelled(*step, i, date)) continue;
    DateLabel& label = labels.emplace_back();
    label.day = i;
    if (step->unit == StepUnit::Year) {
      label.text = std::to_string(date.year);
      continue;
    }
    label.text = tables.monthShort[static_cast<size_t>(date.month)];
    if (step->unit == StepUnit::Day) label.text += " " + std::to_string(date.day);
    if (date.year != shownYear) label.year = std::to_string(date.year);
    shownYear = date.year;
  }
  return labels;
}

std::string chartCurves(const ChartRequest& request, CurveFormat format) {
  const CurveDays days = walkDays(request);
  std::string bytes;
  if (format == CurveFormat::Svg) {
    Surface surface(
        cairo_svg_surface_create_for_stream(appendBytes, &bytes, kCurvesWidth, kCurvesHeight));
    cairo_svg_surface_set_document_unit(surface.get(), CAIRO_SVG_UNIT_PX);
    drawOn(surface.get(), request, days);
    cairo_surface_finish(surface.get());
    check(cairo_surface_status(surface.get()));
  } else {
    Surface surface(cairo_image_surface_create(CAIRO_FORMAT_RGB24, kCurvesWidth, kCurvesHeight));
    drawOn(surface.get(), request, days);
    check(cairo_surface_write_to_png_stream(surface.get(), appendBytes, &bytes));
  }
  return bytes;
}

}  // namespace trv
