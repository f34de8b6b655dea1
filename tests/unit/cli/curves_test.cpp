// The chart's curves: the SVG parses back (libxml2) with one path of a point
// per day for each cycle at its percentage and a mark on each critical day;
// the PNG decodes (cairo) at its stated size; the date labels thin out as
// the span grows.
#include "cli/curves.h"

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
#include <sstream>
#include <string>
#include <vector>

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

// The name in code page 437, with accented letters that cairo takes only
// in UTF-8.
ChartRequest request(const Date& first, const Date& birth, int days) {
  ChartRequest r;
  r.name = "Jos\x82 M\x81ller";
  r.firstDate = first;
  r.birthdate = birth;
  r.dayCount = daysBetween(birth, first);
  r.days = days;
  return r;
}

constexpr int kPeriods[] = {23, 28, 33};

double percent(int64_t d, int period) {
  return 100 * std::sin(2 * std::numbers::pi * static_cast<double>(d) / period);
}

// The day is critical for the cycle: it starts its period, or it is the
// day of the crossing halfway (the half day itself for 28, the last day
// before it for 23 and 33).
bool critical(int64_t d, int period) { return d % period == 0 || d % period == period / 2; }

struct Point {
  double x, y;
};

// Cairo writes coordinates in 1/256 of a pixel.
constexpr double kPixel = 2.0 / 256;

// A path outside the glyph definitions: its style, the points it runs
// through (where its lines and curves end), whether it is closed, and the
// middle of its extent.
struct SvgPath {
  std::string style;
  std::vector<Point> points;
  bool closed = false;
  Point middle{};
};

SvgPath readPath(const std::string& style, const std::string& d) {
  SvgPath path{style, {}, false, {}};
  std::istringstream in(d);
  std::string token;
  std::vector<Point> all;
  char command = 0;
  int pairs = 0;  // since the command
  while (in >> token) {
    if (std::isalpha(static_cast<unsigned char>(token[0]))) {
      command = token[0];
      pairs = 0;
      if (command == 'Z') path.closed = true;
      continue;
    }
    Point p{std::stod(token), 0};
    in >> token;
    p.y = std::stod(token);
    all.push_back(p);
    ++pairs;
    if (command != 'C' || pairs % 3 == 0) path.points.push_back(p);
  }
  if (!all.empty()) {
    auto [minX, maxX] =
        std::minmax_element(all.begin(), all.end(), [](Point a, Point b) { return a.x < b.x; });
    auto [minY, maxY] =
        std::minmax_element(all.begin(), all.end(), [](Point a, Point b) { return a.y < b.y; });
    path.middle = {(minX->x + maxX->x) / 2, (minY->y + maxY->y) / 2};
  }
  return path;
}

std::string attribute(xmlNode* node, const char* name) {
  xmlChar* value = xmlGetProp(node, reinterpret_cast<const xmlChar*>(name));
  if (value == nullptr) return {};
  std::string text = reinterpret_cast<const char*>(value);
  xmlFree(value);
  return text;
}

void collectPaths(xmlNode* node, std::vector<SvgPath>& paths) {
  for (; node != nullptr; node = node->next) {
    if (node->type != XML_ELEMENT_NODE) continue;
    const std::string name = reinterpret_cast<const char*>(node->name);
    if (name == "defs") continue;
    if (name == "path") paths.push_back(readPath(attribute(node, "style"), attribute(node, "d")));
    collectPaths(node->children, paths);
  }
}

struct DocFree {
  void operator()(xmlDoc* doc) const { xmlFreeDoc(doc); }
};

// Fails the test when the text is not well-formed XML.
std::vector<SvgPath> svgPaths(const std::string& svg) {
  std::unique_ptr<xmlDoc, DocFree> doc(
      xmlReadMemory(svg.data(), static_cast<int>(svg.size()), "curves.svg", nullptr,
                    XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING | XML_PARSE_HUGE));
  std::vector<SvgPath> paths;
  EXPECT_TRUE(doc) << "not well-formed";
  if (!doc) return paths;
  xmlNode* root = xmlDocGetRootElement(doc.get());
  EXPECT_STREQ(reinterpret_cast<const char*>(root->name), "svg");
  EXPECT_EQ(attribute(root, "width"), std::to_string(kCurvesWidth) + "px");
  EXPECT_EQ(attribute(root, "height"), std::to_string(kCurvesHeight) + "px");
  collectPaths(root->children, paths);
  return paths;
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
      {{6, 9, 1995}, {1, 1, 1970}, 32767, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.days) + " days");
    const std::vector<SvgPath> paths =
        svgPaths(chartCurves(request(c.first, c.birth, c.days), CurveFormat::Svg));
    const int32_t lived = daysBetween(c.birth, c.first);

    // Each cycle's curve, found by its values.
    std::vector<const SvgPath*> curveOf(3, nullptr);
    std::set<std::string> strokes;
    for (const SvgPath& path : paths) {
      if (path.closed || path.points.size() != static_cast<size_t>(c.days)) continue;
      ASSERT_NE(path.style.find("fill:none"), std::string::npos);
      const double step = path.points[1].x - path.points[0].x;
      for (size_t k = 1; k < path.points.size(); ++k) {
        ASSERT_GT(step, 0);
        ASSERT_NEAR(path.points[k].x - path.points[k - 1].x, step, kPixel) << k;
      }
      for (size_t cycle = 0; cycle < 3; ++cycle) {
        std::vector<double> values;
        for (int k = 0; k < c.days; ++k) values.push_back(percent(lived + k, kPeriods[cycle]));
        const auto [worst, scale] = fit(path.points, values);
        if (worst < kPixel && scale < 0) {
          EXPECT_EQ(curveOf[cycle], nullptr) << "two curves of cycle " << cycle;
          curveOf[cycle] = &path;
          strokes.insert(path.style);
        }
      }
    }
    for (size_t cycle = 0; cycle < 3; ++cycle) ASSERT_NE(curveOf[cycle], nullptr) << cycle;
    EXPECT_EQ(strokes.size(), 3u) << "each curve in a colour of its own";
    if (!c.checkMarks) continue;

    // A filled mark on each critical day's point of its curve, and no other
    // mark on a curve.
    std::vector<Point> marks;
    for (const SvgPath& path : paths) {
      if (path.style.find("fill:rgb") != std::string::npos) {
        marks.push_back(path.middle);
      }
    }
    size_t onCurves = 0;
    for (size_t cycle = 0; cycle < 3; ++cycle) {
      for (int k = 0; k < c.days; ++k) {
        const Point p = curveOf[cycle]->points[static_cast<size_t>(k)];
        const bool marked = std::any_of(marks.begin(), marks.end(), [&](Point m) {
          return std::abs(m.x - p.x) < 0.5 && std::abs(m.y - p.y) < 0.5;
        });
        EXPECT_EQ(marked, critical(lived + k, kPeriods[cycle]))
            << "cycle " << cycle << " day " << k;
        if (marked) ++onCurves;
      }
    }
    EXPECT_GT(onCurves, 0u);
  }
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
  for (int days : {1, 30, 365, 32767}) {
    const std::string png =
        chartCurves(request({6, 9, 1995}, {1, 1, 1970}, days), CurveFormat::Png);
    PngReader reader{png};
    std::unique_ptr<cairo_surface_t, SurfaceDestroy> image(
        cairo_image_surface_create_from_png_stream(readPng, &reader));
    ASSERT_EQ(cairo_surface_status(image.get()), CAIRO_STATUS_SUCCESS) << days;
    ASSERT_EQ(cairo_image_surface_get_width(image.get()), kCurvesWidth);
    ASSERT_EQ(cairo_image_surface_get_height(image.get()), kCurvesHeight);
    cairo_surface_flush(image.get());
    const unsigned char* data = cairo_image_surface_get_data(image.get());
    const int stride = cairo_image_surface_get_stride(image.get());
    // Pixels of a clear colour, not grey: the curves, the marks, the legend.
    int coloured = 0;
    for (int y = 0; y < kCurvesHeight; ++y) {
      for (int x = 0; x < kCurvesWidth; ++x) {
        const unsigned char* p = data + y * stride + x * 4;
        const int high = std::max({p[0], p[1], p[2]});
        const int low = std::min({p[0], p[1], p[2]});
        if (high - low > 100) ++coloured;
      }
    }
    EXPECT_GT(coloured, days == 1 ? 100 : 2000) << days;
  }
}

TEST(ChartCurves, ADayCountOfNoneIsRefused) {
  EXPECT_THROW(chartCurves(request({6, 9, 1995}, {1, 1, 1970}, 0), CurveFormat::Png),
               std::runtime_error);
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
