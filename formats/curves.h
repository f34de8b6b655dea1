// The chart as curves: each cycle drawn day by day over the span, with the
// median line, the dates along the axis, the critical days marked, today
// marked where it falls in the span, a title and a legend; a curve whose
// days stand closer than a pixel is drawn as the span of its values in each
// column of pixels. One person's
// cycles share one panel, a colour each; several persons get a panel per
// cycle, a colour each. Nothing is drawn before a person's birthdate. The
// comparison of two persons over a span is drawn the same way.
//
// The layout is made once here and drawn on a CurveCanvas: the SVG writer
// (curves_svg.h) or cairo for the PNG (the pictures module). Each curve is
// walked on its own from the cycle's table of places, so nothing is kept
// per day.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "formats/comparison_days.h"
#include "formats/data_walk.h"

namespace trv {

// The picture's size by default, in pixels (the SVG's in CSS pixels), and
// the sizes that may be asked for.
inline constexpr int kCurvesWidth = 1200;
inline constexpr int kCurvesHeight = 600;
inline constexpr int kLeastCurvesWidth = 320;
inline constexpr int kLeastCurvesHeight = 240;
inline constexpr int kMostCurvesSide = 4000;

struct CurveOptions {
  int width = kCurvesWidth;
  int height = kCurvesHeight;
  std::optional<Date> today;  // marked when it falls in the span
};

struct Rgb {
  double r, g, b;
};

struct Point {
  double x, y;
};

// The span of a curve's values in a column of pixels: the column's left
// edge, and the least and the greatest y of its days there.
struct Column {
  double x, top, bottom;
};

// Where the picture is drawn. Text is UTF-8; align 0, 0.5 or 1 puts the
// text's left end, middle or right end at x.
class CurveCanvas {
 public:
  virtual void begin(int width, int height, const Rgb& paper) = 0;
  virtual void line(Point from, Point to, double width, const Rgb& colour, bool dashed) = 0;
  virtual void text(std::string_view text, Point at, double size, bool bold, double align,
                    const Rgb& colour) = 0;
  // A filled circle ringed in the paper's colour.
  virtual void mark(Point at, double radius, const Rgb& colour) = 0;
  // A curve: its first point, then straight or curved pieces, then its end.
  virtual void beginCurve(const Rgb& colour, double width, Point first) = 0;
  virtual void lineTo(Point to) = 0;
  virtual void curveTo(Point c1, Point c2, Point to) = 0;
  virtual void endCurve() = 0;
  // A curve so dense that each column of pixels holds several of its days,
  // as the span of its values in each column, from left to right.
  virtual void envelope(const Rgb& colour, double width, std::span<const Column> columns) = 0;
  // The marks on such a curve, which stand so close that they overlap: a
  // canvas may place them to a fraction of a pixel.
  virtual void denseMarks(std::span<const Point> centres, double radius, const Rgb& colour) = 0;
  virtual void end() = 0;

 protected:
  ~CurveCanvas() = default;
};

// Draws the chart. Throws std::runtime_error for a chart of no days.
void drawChartCurves(const DataChart& chart, const CurveOptions& options, CurveCanvas& canvas);
// Draws the comparison: its three percentages and the overall one in one
// panel, from 0% to 100%, in the colours of the chart's cycles and black.
void drawComparisonCurves(const DataComparison& comparison, const CurveOptions& options,
                          CurveCanvas& canvas);

// The width of a text in DejaVu Sans, the font of the curves.
double curveTextWidth(std::string_view utf8, double size, bool bold);

// A date written under the axis: the index of its day, its text ("JUN 9",
// "JUN" or "1995"), and the year below it where one is shown.
struct DateLabel {
  size_t day = 0;
  std::string text;
  std::string year;
};

// The labels of days standing dayWidth apart, given day by day: every day,
// or every few days, months or years, whichever is the shortest step whose
// labels stand at least room apart. Days and months show the year under
// the first label and where it changes.
class DateLabeller {
 public:
  DateLabeller(double dayWidth, double room);
  // The label of the day, if it has one.
  std::optional<DateLabel> label(size_t index, const Date& date);

 private:
  size_t step_;  // into the table of steps
  int shownYear_ = 0;
};

// The labels of the dates, as a DateLabeller gives them.
std::vector<DateLabel> curveDateLabels(std::span<const Date> dates, double dayWidth, double room);

}  // namespace trv
