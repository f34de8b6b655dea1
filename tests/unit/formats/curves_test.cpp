// The chart's curves: the SVG parses back (libxml2) with one path of a point
// per day for each cycle at its percentage, a mark on each critical day,
// its texts as text, today marked, nothing before the birth, a panel per
// cycle for several persons; the PNG decodes (cairo) at its size; the date
// labels thin out as the span grows. The comparison's curves likewise.
#include "formats/curves.h"

#include <cairo.h>
#include <fontconfig/fontconfig.h>
#include <gtest/gtest.h>
#include <libxml/parser.h>
#include <libxml/tree.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <memory>
#include <numbers>
#include <set>
#include <string>
#include <vector>

#include "formats/curves_svg.h"
#include "formats/pictures.h"
#include "tests/unit/formats/comparison_model.h"

namespace trv {
namespace {

// Cairo and fontconfig keep their fonts for the life of the process; given
// back at the end, they leave the leak checker to find real leaks.
class FontCaches : public ::testing::Environment {
  void TearDown() override {
    cairo_debug_reset_static_data();
    FcFini();
  }
};
::testing::Environment* const kFontCaches = ::testing::AddGlobalTestEnvironment(new FontCaches);

// The name in code page 437, with accented letters.
DataChart request(const Date& first, const Date& birth, int days) {
  return {{{"Jos\x82 M\x81ller", birth}}, first, days};
}

std::string written(const auto& write) {
  StringSink sink;
  ByteWriter out(sink);
  write(out);
  out.flush();
  return sink.take();
}

std::string svgOf(const DataChart& chart, const CurveOptions& options = {}) {
  return written([&](ByteWriter& out) { writeChartSvg(chart, options, out); });
}

std::string pngOf(const DataChart& chart, const CurveOptions& options = {}) {
  return written([&](ByteWriter& out) {
    drawChartPng(
        chart, options,
        [](void* context, const unsigned char* bytes, size_t size) {
          static_cast<ByteWriter*>(context)->put({reinterpret_cast<const char*>(bytes), size});
          return 0;
        },
        &out);
  });
}

double percent(int64_t d, int period) {
  return 100 * std::sin(2 * std::numbers::pi * static_cast<double>(d) / period);
}

// The day is critical for the cycle: it starts its period, or it is the
// day of the crossing halfway (the half day itself for an even period, the
// last day before it for an odd one).
bool critical(int64_t d, int period) { return d % period == 0 || d % period == period / 2; }

struct Point {
  double x, y;
};

// Coordinates are written to a tenth of a pixel.
constexpr double kTenth = 0.051;

// What the SVG holds: its paths (stroke, dashes and the points they run
// through, where their pieces end), circles and texts.
struct SvgPath {
  std::string stroke;
  bool dashed = false;
  bool curve = false;  // the round-capped path of a curve
  std::vector<Point> points;
};
struct SvgCircle {
  Point centre;
  std::string fill;
};
struct Svg {
  std::string width, height;
  std::vector<SvgPath> paths;
  std::vector<SvgCircle> circles;
  std::vector<std::string> texts;
};

std::vector<Point> readPath(const std::string& d) {
  std::vector<Point> points;
  char command = 0;
  int pairs = 0;  // since the command
  const char* at = d.c_str();
  while (*at != '\0') {
    if (std::isalpha(static_cast<unsigned char>(*at))) {
      command = *at++;
      pairs = 0;
      continue;
    }
    if (*at == ' ') {
      ++at;
      continue;
    }
    char* end = nullptr;
    Point p{std::strtod(at, &end), 0};
    at = end;
    while (*at == ' ') ++at;
    p.y = std::strtod(at, &end);
    at = end;
    ++pairs;
    if (command != 'C' || pairs % 3 == 0) points.push_back(p);
  }
  return points;
}

std::string attribute(xmlNode* node, const char* name) {
  xmlChar* value = xmlGetProp(node, reinterpret_cast<const xmlChar*>(name));
  if (value == nullptr) return {};
  std::string text = reinterpret_cast<const char*>(value);
  xmlFree(value);
  return text;
}

void collect(xmlNode* node, Svg& svg) {
  for (; node != nullptr; node = node->next) {
    if (node->type != XML_ELEMENT_NODE) continue;
    const std::string name = reinterpret_cast<const char*>(node->name);
    if (name == "path") {
      svg.paths.push_back({attribute(node, "stroke"), !attribute(node, "stroke-dasharray").empty(),
                           attribute(node, "stroke-linecap") == "round",
                           readPath(attribute(node, "d"))});
    } else if (name == "circle") {
      svg.circles.push_back({{std::stod(attribute(node, "cx")), std::stod(attribute(node, "cy"))},
                             attribute(node, "fill")});
    } else if (name == "text") {
      xmlChar* content = xmlNodeGetContent(node);
      svg.texts.emplace_back(reinterpret_cast<const char*>(content));
      xmlFree(content);
    }
    collect(node->children, svg);
  }
}

struct DocFree {
  void operator()(xmlDoc* doc) const { xmlFreeDoc(doc); }
};

// Fails the test when the text is not well-formed XML.
Svg readSvg(const std::string& text) {
  std::unique_ptr<xmlDoc, DocFree> doc(
      xmlReadMemory(text.data(), static_cast<int>(text.size()), "curves.svg", nullptr,
                    XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING | XML_PARSE_HUGE));
  Svg svg;
  EXPECT_TRUE(doc) << "not well-formed";
  if (!doc) return svg;
  xmlNode* root = xmlDocGetRootElement(doc.get());
  EXPECT_STREQ(reinterpret_cast<const char*>(root->name), "svg");
  svg.width = attribute(root, "width");
  svg.height = attribute(root, "height");
  collect(root->children, svg);
  return svg;
}

// The largest distance of the points' y from the best line a + b x percent
// through them, and b.
std::pair<double, double> fit(const std::vector<Point>& points, const std::vector<double>& values) {
  const auto n = static_cast<double>(values.size());
  double meanY = 0, meanV = 0;
  for (size_t k = 0; k < values.size(); ++k) {
    meanY += points[k].y / n;
    meanV += values[k] / n;
  }
  double covariance = 0, variance = 0;
  for (size_t k = 0; k < values.size(); ++k) {
    covariance += (points[k].y - meanY) * (values[k] - meanV);
    variance += (values[k] - meanV) * (values[k] - meanV);
  }
  const double b = covariance / variance;
  double worst = 0;
  for (size_t k = 0; k < values.size(); ++k) {
    worst = std::max(worst, std::abs(points[k].y - (meanY + b * (values[k] - meanV))));
  }
  return {worst, b};
}

// The curve among the paths whose points follow the cycle's percentages
// from the day lived given on, one point per day and evenly spaced; none
// when no path does.
const SvgPath* curveOf(const Svg& svg, int64_t lived, int period, size_t days) {
  const SvgPath* found = nullptr;
  for (const SvgPath& path : svg.paths) {
    if (!path.curve || path.points.size() != days || days < 3) continue;
    const double step =
        (path.points.back().x - path.points.front().x) / static_cast<double>(days - 1);
    bool even = step > 0;
    for (size_t k = 1; k < path.points.size(); ++k) {
      even = even && std::abs(path.points[k].x - path.points[k - 1].x - step) < 2 * kTenth;
    }
    std::vector<double> values;
    for (size_t k = 0; k < days; ++k)
      values.push_back(percent(lived + static_cast<int64_t>(k), period));
    const auto [worst, scale] = fit(path.points, values);
    if (even && worst < 2 * kTenth && scale < 0) {
      EXPECT_EQ(found, nullptr) << "two curves of period " << period;
      found = &path;
    }
  }
  return found;
}

TEST(ChartCurves, SvgHasACurveOfOnePointPerDayForEachCycleAndMarksTheCriticalDays) {
  struct Case {
    Date first, birth;
    int days;
    bool checkMarks;
  };
  const Case cases[] = {
      {{12, 28, 1995}, {1, 1, 1970}, 7, true},
      {{6, 9, 1995}, {1, 1, 1970}, 30, true},
      {{2, 29, 1996}, {2, 29, 1996}, 365, true},
      {{6, 9, 1995}, {1, 1, 1970}, 8000, false},
  };
  constexpr int kPeriods[] = {23, 28, 33};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.days) + " days");
    const std::string text = svgOf(request(c.first, c.birth, c.days));
    const Svg svg = readSvg(text);
    EXPECT_EQ(svg.width, std::to_string(kCurvesWidth) + "px");
    EXPECT_EQ(svg.height, std::to_string(kCurvesHeight) + "px");
    const int32_t lived = daysBetween(c.birth, c.first);
    std::set<std::string> strokes;
    std::vector<const SvgPath*> curves;
    for (int period : kPeriods) {
      const SvgPath* curve = curveOf(svg, lived, period, static_cast<size_t>(c.days));
      ASSERT_NE(curve, nullptr) << period;
      curves.push_back(curve);
      strokes.insert(curve->stroke);
    }
    EXPECT_EQ(strokes.size(), 3u) << "each curve in a colour of its own";
    if (!c.checkMarks) continue;
    // A mark on each critical day's point of its curve, in its colour, and
    // no other mark on a curve.
    for (size_t cycle = 0; cycle < 3; ++cycle) {
      for (int k = 0; k < c.days; ++k) {
        const Point p = curves[cycle]->points[static_cast<size_t>(k)];
        const bool marked =
            std::any_of(svg.circles.begin(), svg.circles.end(), [&](const SvgCircle& m) {
              return m.fill == curves[cycle]->stroke && std::abs(m.centre.x - p.x) < 0.2 &&
                     std::abs(m.centre.y - p.y) < 0.2;
            });
        EXPECT_EQ(marked, critical(lived + k, kPeriods[cycle]))
            << "cycle " << cycle << " day " << k;
      }
    }
  }
}

// Over 32,767 days a column of pixels holds some thirty days: each cycle
// runs down and up the middle of each column, from the highest to the
// lowest percentage of its days there, and every critical day keeps its
// mark.
TEST(ChartCurves, SvgOfManyYearsGivesTheSpanOfEachColumn) {
  constexpr int kDays = 32767;
  const Date birth{1, 1, 1970};
  const Date first{6, 9, 1995};
  const std::string text = svgOf(request(first, birth, kDays));
  EXPECT_LT(text.size(), 1'000'000u);
  const Svg svg = readSvg(text);
  const int32_t lived = daysBetween(birth, first);
  const double dayWidth = (kCurvesWidth - 72.0 - 36) / (kDays - 1);
  size_t marks = 1;  // the legend's
  for (int period : {23, 28, 33}) {
    SCOPED_TRACE(period);
    // Each column's highest and lowest percentage, and where it stands.
    std::vector<double> columns, spans;
    for (int k = 0; k < kDays; ++k) {
      const double column = std::floor(72 + k * dayWidth);
      const double p = percent(lived + k, period);
      if (columns.empty() || columns.back() != column) {
        columns.push_back(column);
        spans.insert(spans.end(), {p, p});
      }
      spans[spans.size() - 2] = std::max(spans[spans.size() - 2], p);
      spans.back() = std::min(spans.back(), p);
      if (critical(lived + k, period)) ++marks;
    }
    bool found = false;
    for (const SvgPath& path : svg.paths) {
      if (!path.curve || path.points.size() != spans.size()) continue;
      bool placed = true;
      for (size_t i = 0; i < path.points.size(); ++i) {
        placed = placed && std::abs(path.points[i].x - (columns[i / 2] + 0.5)) < kTenth;
      }
      const auto [worst, scale] = fit(path.points, spans);
      found = found || (placed && worst < 2 * kTenth && scale < 0);
    }
    EXPECT_TRUE(found);
  }
  EXPECT_EQ(std::count_if(svg.paths.begin(), svg.paths.end(),
                          [](const SvgPath& path) { return path.curve; }),
            3);
  EXPECT_EQ(svg.circles.size(), marks);
}

// The title, the span and the legend are texts a reader can select.
TEST(ChartCurves, SvgTextsAreText) {
  const Svg svg = readSvg(svgOf(request({6, 9, 1995}, {1, 1, 1970}, 30)));
  const std::set<std::string> texts(svg.texts.begin(), svg.texts.end());
  for (const char* wanted :
       {"BIORHYTHM FOR JOSÉ MÜLLER", "Born 01-01-1970  ·  06-09-1995 to 07-08-1995  ·  30 days",
        " physical", " emotional", " intellectual", "critical day", "+100%", "JUN 9", "1995"}) {
    EXPECT_TRUE(texts.contains(wanted)) << wanted;
  }
}

// Today, a dashed line at its day where it falls in the span, and in the
// legend; nothing of it elsewhere.
TEST(ChartCurves, TodayIsMarkedInTheSpan) {
  const DataChart chart = request({6, 9, 1995}, {1, 1, 1970}, 30);
  const auto dashed = [](const Svg& svg) {
    std::vector<const SvgPath*> found;
    for (const SvgPath& path : svg.paths) {
      if (path.dashed) found.push_back(&path);
    }
    return found;
  };
  const Svg inSpan = readSvg(svgOf(chart, {kCurvesWidth, kCurvesHeight, Date{6, 19, 1995}}));
  const SvgPath* day1 = curveOf(inSpan, 9290, 23, 30);
  ASSERT_NE(day1, nullptr);
  const std::vector<const SvgPath*> lines = dashed(inSpan);
  // The line in the plot at day 11's x, and the stretch in the legend.
  ASSERT_EQ(lines.size(), 2u);
  const SvgPath* line = lines[0]->points[0].x == lines[0]->points[1].x ? lines[0] : lines[1];
  EXPECT_NEAR(line->points[0].x, day1->points[10].x, kTenth);
  EXPECT_TRUE(std::count(inSpan.texts.begin(), inSpan.texts.end(), "today") == 1);
  for (const Date& outside : {Date{6, 8, 1995}, Date{7, 9, 1995}}) {
    const Svg svg = readSvg(svgOf(chart, {kCurvesWidth, kCurvesHeight, outside}));
    EXPECT_TRUE(dashed(svg).empty());
    EXPECT_EQ(std::count(svg.texts.begin(), svg.texts.end(), "today"), 0);
  }
}

// A chart that starts before the birth draws each curve from the birthday
// on, with no mark before it.
TEST(ChartCurves, NothingBeforeTheBirth) {
  const Svg svg = readSvg(svgOf(request({5, 14, 1990}, {5, 17, 1990}, 30)));
  const double firstX = 72;
  for (int period : {23, 28, 33}) {
    const SvgPath* curve = curveOf(svg, 0, period, 27);
    ASSERT_NE(curve, nullptr) << period;
    EXPECT_GT(curve->points[0].x, firstX + 1);
  }
  for (const SvgCircle& mark : svg.circles) {
    if (mark.centre.y > 84) {
      EXPECT_GE(mark.centre.x, svg.paths.back().points[0].x - kTenth);
    }
  }
}

// Several persons: a panel per cycle asked for, a curve of each person in
// each, one colour per person throughout, the legend naming them.
TEST(ChartCurves, SeveralPersonsAPanelPerCycle) {
  DataChart chart{{{"Ann Lee", {1, 1, 1970}}, {"Bob Day", {7, 4, 1968}}},
                  {6, 9, 1995},
                  60,
                  {TrendCycle::Physical, TrendCycle::Intuitive}};
  const Svg svg = readSvg(svgOf(chart));
  const int32_t ann = daysBetween({1, 1, 1970}, {6, 9, 1995});
  const int32_t bob = daysBetween({7, 4, 1968}, {6, 9, 1995});
  const SvgPath* annP = curveOf(svg, ann, 23, 60);
  const SvgPath* bobP = curveOf(svg, bob, 23, 60);
  const SvgPath* annI = curveOf(svg, ann, 38, 60);
  const SvgPath* bobI = curveOf(svg, bob, 38, 60);
  ASSERT_TRUE(annP && bobP && annI && bobI);
  EXPECT_EQ(annP->stroke, annI->stroke);
  EXPECT_EQ(bobP->stroke, bobI->stroke);
  EXPECT_NE(annP->stroke, bobP->stroke);
  // The panels one above the other: every point of a physical curve above
  // every point of an intuitive one.
  const auto lowest = [](const SvgPath* p) {
    return std::max_element(p->points.begin(), p->points.end(),
                            [](Point a, Point b) { return a.y < b.y; })
        ->y;
  };
  const auto highest = [](const SvgPath* p) {
    return std::min_element(p->points.begin(), p->points.end(),
                            [](Point a, Point b) { return a.y < b.y; })
        ->y;
  };
  EXPECT_LT(std::max(lowest(annP), lowest(bobP)), std::min(highest(annI), highest(bobI)));
  const std::set<std::string> texts(svg.texts.begin(), svg.texts.end());
  for (const char* wanted :
       {"ANN LEE", "BOB DAY", "physical", "intuitive", "BIORHYTHM FOR ANN LEE, BOB DAY"}) {
    EXPECT_TRUE(texts.contains(wanted)) << wanted;
  }
}

// The secondary cycles asked for follow their own periods.
TEST(ChartCurves, SecondaryCycles) {
  DataChart chart = request({6, 9, 1995}, {1, 1, 1970}, 120);
  chart.cycles = {TrendCycle::Intuitive, TrendCycle::Aesthetic, TrendCycle::Spiritual};
  const Svg svg = readSvg(svgOf(chart));
  for (int period : {38, 43, 53}) EXPECT_NE(curveOf(svg, 9290, period, 120), nullptr) << period;
  EXPECT_EQ(curveOf(svg, 9290, 23, 120), nullptr);
}

TEST(ChartCurves, SvgOfTheSizeAskedFor) {
  const Svg svg = readSvg(svgOf(request({6, 9, 1995}, {1, 1, 1970}, 30), {800, 400, {}}));
  EXPECT_EQ(svg.width, "800px");
  EXPECT_EQ(svg.height, "400px");
  const SvgPath* curve = curveOf(svg, 9290, 23, 30);
  ASSERT_NE(curve, nullptr);
  EXPECT_LT(curve->points.back().x, 800);
}

struct SurfaceDestroy {
  void operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); }
};

struct PngReader {
  const std::string& bytes;
  size_t at = 0;
};

cairo_status_t readPng(void* closure, unsigned char* data, unsigned int length) {
  auto* reader = static_cast<PngReader*>(closure);
  if (reader->bytes.size() - reader->at < length) return CAIRO_STATUS_READ_ERROR;
  std::memcpy(data, reader->bytes.data() + reader->at, length);
  reader->at += length;
  return CAIRO_STATUS_SUCCESS;
}

TEST(ChartCurves, PngDecodesAtItsSizeWithTheCurvesInColour) {
  struct Case {
    int days;
    int width, height;
  };
  for (const Case& c :
       {Case{1, kCurvesWidth, kCurvesHeight}, Case{30, 640, 480},
        Case{365, kCurvesWidth, kCurvesHeight}, Case{32767, kCurvesWidth, kCurvesHeight}}) {
    const int days = c.days;
    const std::string png =
        pngOf(request({6, 9, 1995}, {1, 1, 1970}, days), {c.width, c.height, {}});
    PngReader reader{png};
    std::unique_ptr<cairo_surface_t, SurfaceDestroy> image(
        cairo_image_surface_create_from_png_stream(readPng, &reader));
    ASSERT_EQ(cairo_surface_status(image.get()), CAIRO_STATUS_SUCCESS) << days;
    ASSERT_EQ(cairo_image_surface_get_width(image.get()), c.width);
    ASSERT_EQ(cairo_image_surface_get_height(image.get()), c.height);
    cairo_surface_flush(image.get());
    const unsigned char* data = cairo_image_surface_get_data(image.get());
    const int stride = cairo_image_surface_get_stride(image.get());
    // Pixels of a clear colour, not grey: the curves, the marks, the legend.
    int coloured = 0;
    for (int y = 0; y < c.height; ++y) {
      for (int x = 0; x < c.width; ++x) {
        const unsigned char* p = data + y * stride + x * 4;
        const int high = std::max({p[0], p[1], p[2]});
        const int low = std::min({p[0], p[1], p[2]});
        if (high - low > 100) ++coloured;
      }
    }
    EXPECT_GT(coloured, days == 1 ? 100 : 2000) << days;
  }
}

// The comparison: a curve of each of its four figures, one point a day from
// the day both persons are born, at the figures of the report's rules; its
// texts as text; no marks on the curves; the PNG at its size.
TEST(ComparisonCurves, TheFourFiguresFromTheDayBothAreBorn) {
  const DataComparison comparison{
      {"Ann Lee", {1, 1, 1970}}, {"Bob Day", {6, 12, 1995}}, {6, 1, 1995}, 60};
  const std::string text =
      written([&](ByteWriter& out) { writeComparisonSvg(comparison, {}, out); });
  const Svg svg = readSvg(text);
  const int32_t ann = daysBetween({1, 1, 1970}, {6, 12, 1995});
  std::vector<std::vector<double>> figures(4);
  for (int32_t k = 0; k < 49; ++k) {
    const std::array<int, 4> day = test::modelFigures(ann + k, k);
    for (size_t f = 0; f < 4; ++f) figures[f].push_back(day[f]);
  }
  std::set<std::string> strokes;
  for (size_t f = 0; f < 4; ++f) {
    const SvgPath* found = nullptr;
    for (const SvgPath& path : svg.paths) {
      if (!path.curve || path.points.size() != 49) continue;
      const auto [worst, scale] = fit(path.points, figures[f]);
      if (worst < 2 * kTenth && scale < 0) found = &path;
    }
    ASSERT_NE(found, nullptr) << "figure " << f;
    strokes.insert(found->stroke);
    // The first point stands at the 12th of the 60 days.
    EXPECT_GT(found->points.front().x, 72 + 11 * (kCurvesWidth - 72 - 36) / 59.0 - 1);
  }
  EXPECT_EQ(strokes.size(), 4u);
  for (const SvgCircle& mark : svg.circles) EXPECT_LT(mark.centre.y, 84) << "a mark in the plot";
  const std::set<std::string> texts(svg.texts.begin(), svg.texts.end());
  for (const char* wanted :
       {"COMPATIBILITY OF ANN LEE & BOB DAY", "06-01-1995 to 07-30-1995  ·  60 days", " physical",
        " emotional", " intellectual", "overall", "100%", "0%"}) {
    EXPECT_TRUE(texts.contains(wanted)) << wanted;
  }
  EXPECT_FALSE(texts.contains("critical day"));

  // Over 32,767 days a curve runs down and up each column of pixels, a few
  // points a column rather than one a day.
  DataComparison years = comparison;
  years.days = 32767;
  const std::string longText =
      written([&](ByteWriter& out) { writeComparisonSvg(years, {}, out); });
  EXPECT_LT(longText.size(), 300'000u);
  size_t longCurves = 0;
  for (const SvgPath& path : readSvg(longText).paths) {
    if (!path.curve) continue;
    ++longCurves;
    EXPECT_GE(path.points.size(), 2u * (kCurvesWidth - 72 - 36) - 2);
    EXPECT_LE(path.points.size(), 2u * (kCurvesWidth - 72 - 36) + 4);
  }
  EXPECT_EQ(longCurves, 4u);

  const std::string png = written([&](ByteWriter& out) {
    drawComparisonPng(
        comparison, {640, 480, {}},
        [](void* context, const unsigned char* bytes, size_t size) {
          static_cast<ByteWriter*>(context)->put({reinterpret_cast<const char*>(bytes), size});
          return 0;
        },
        &out);
  });
  PngReader reader{png};
  std::unique_ptr<cairo_surface_t, SurfaceDestroy> image(
      cairo_image_surface_create_from_png_stream(readPng, &reader));
  ASSERT_EQ(cairo_surface_status(image.get()), CAIRO_STATUS_SUCCESS);
  EXPECT_EQ(cairo_image_surface_get_width(image.get()), 640);
  EXPECT_EQ(cairo_image_surface_get_height(image.get()), 480);
}

TEST(ChartCurves, ADayCountOfNoneIsRefused) {
  EXPECT_THROW(svgOf(request({6, 9, 1995}, {1, 1, 1970}, 0)), std::runtime_error);
}

std::vector<Date> datesFrom(const Date& first, int days) {
  using namespace std::chrono;
  std::vector<Date> dates;
  const sys_days start = year{first.year} / first.month / first.day;
  for (int k = 0; k < days; ++k) {
    const year_month_day d{start + std::chrono::days{k}};
    dates.push_back({static_cast<int>(static_cast<unsigned>(d.month())),
                     static_cast<int>(static_cast<unsigned>(d.day())), static_cast<int>(d.year())});
  }
  return dates;
}

TEST(CurveDateLabels, ThinOutFromDaysToMonthsToYearsAndNeverCrowd) {
  constexpr double kWidth = 1100;
  constexpr double kRoom = 60;
  struct Case {
    Date first;
    int days;
    std::vector<std::string> firstTexts;  // text/year pairs joined by '/'
  };
  const Case cases[] = {
      {{12, 28, 1995}, 7, {"DEC 28/1995", "DEC 29/", "DEC 30/", "DEC 31/", "JAN 1/1996"}},
      {{6, 9, 1995}, 30, {"JUN 9/1995", "JUN 11/", "JUN 13/"}},
      {{6, 9, 1995}, 100, {"JUN 9/1995", "JUN 16/", "JUN 23/"}},
      {{6, 9, 1995}, 365, {"JUL/1995", "AUG/", "SEP/", "OCT/", "NOV/", "DEC/", "JAN/1996"}},
      {{6, 9, 1995}, 1000, {"JUL/1995", "SEP/", "NOV/", "JAN/1996"}},
      {{6, 9, 1995}, 3000, {"JUL/1995", "JAN/1996", "JUL/"}},
      {{6, 9, 1995}, 32767, {"2000/", "2005/", "2010/"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.days) + " days");
    const std::vector<Date> dates = datesFrom(c.first, c.days);
    const double dayWidth = kWidth / (c.days - 1);
    const std::vector<DateLabel> labels = curveDateLabels(dates, dayWidth, kRoom);
    ASSERT_GE(labels.size(), c.firstTexts.size());
    EXPECT_LE(static_cast<double>(labels.size()), kWidth / kRoom + 1);
    for (size_t k = 0; k < c.firstTexts.size(); ++k) {
      EXPECT_EQ(labels[k].text + "/" + labels[k].year, c.firstTexts[k]) << k;
    }
    for (size_t k = 1; k < labels.size(); ++k) {
      EXPECT_GE(static_cast<double>(labels[k].day - labels[k - 1].day) * dayWidth, kRoom)
          << labels[k].text;
    }
  }
}

}  // namespace
}  // namespace trv
