// The curves drawn with their texts waiting for the fonts: the pixels of
// drawing everything in order, for charts and a comparison of every layout,
// and for the PNG drawn with its fonts made ready on a thread beside; the
// crowded marks laid over the picture as cairo paints them;
// a text waits while what follows keeps clear of it, the drawing waits for
// the fonts where something would reach it, and a text found to reach
// something drawn past it has the picture drawn again in order.
#include "formats/curves_png.h"

#include <cairo.h>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <numbers>
#include <string>
#include <string_view>

#include "formats/curves.h"
#include "formats/pictures.h"

namespace trv {
namespace {

struct SurfaceDestroy {
  void operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); }
};
using Surface = std::unique_ptr<cairo_surface_t, SurfaceDestroy>;

class ReadyFonts : public CurveFonts {
 public:
  bool ready() override { return true; }
  void wait() override {}
};

// Not ready until waited for; the texts taken as wide as the font's table
// says, or as having no width at all.
class HeldFonts : public CurveFonts {
 public:
  explicit HeldFonts(bool widths = true) : widths_(widths) {}
  bool ready() override { return waited; }
  void wait() override { waited = true; }
  double expectedWidth(std::string_view text, double size, bool bold) override {
    return widths_ ? CurveFonts::expectedWidth(text, size, bold) : 0;
  }
  bool waited = false;

 private:
  bool widths_;
};

struct Drawn {
  std::string pixels;
  int times = 0;
};

Drawn drawn(int width, int height, const std::function<void(CurveCanvas&)>& draw,
            CurveFonts& fonts) {
  Surface surface(cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height));
  Drawn result;
  result.times = drawCurves(surface.get(), draw, fonts);
  cairo_surface_flush(surface.get());
  const auto* data = reinterpret_cast<const char*>(cairo_image_surface_get_data(surface.get()));
  result.pixels.assign(data, static_cast<size_t>(cairo_image_surface_get_stride(surface.get())) *
                                 static_cast<size_t>(height));
  return result;
}

TEST(CurvesPng, TheTextsWaitingGiveThePixelsOfDrawingInOrder) {
  const DataPerson ann{"Ann Lee", {7, 4, 1776}};
  const DataPerson bob{"Bob Day", {2, 29, 1980}};
  struct Case {
    const char* name;
    DataChart chart;
    CurveOptions options;
    bool comparison;
  };
  const Case cases[] = {
      {"90 days", {{ann}, {6, 9, 1995}, 90}, {}, false},
      {"one day, the legend below", {{ann}, {6, 9, 1995}, 1}, {320, 240, Date{6, 9, 1995}}, false},
      {"32,767 days with today",
       {{ann}, {6, 9, 1995}, 32767},
       {1200, 600, Date{12, 21, 2026}},
       false},
      {"several persons", {{ann, bob}, {1, 1, 2020}, 300}, {800, 900, {}}, false},
      {"the comparison", {{ann, bob}, {1, 1, 2020}, 400}, {}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto draw = [&](CurveCanvas& canvas) {
      if (c.comparison) {
        drawComparisonCurves({c.chart.persons[0], c.chart.persons[1], c.chart.from, c.chart.days},
                             c.options, canvas);
      } else {
        drawChartCurves(c.chart, c.options, canvas);
      }
    };
    ReadyFonts ready;
    const Drawn inOrder = drawn(c.options.width, c.options.height, draw, ready);
    HeldFonts held;
    const Drawn waiting = drawn(c.options.width, c.options.height, draw, held);
    EXPECT_EQ(waiting.times, 1);
    EXPECT_TRUE(waiting.pixels == inOrder.pixels);
    HeldFonts narrow(false);
    EXPECT_TRUE(drawn(c.options.width, c.options.height, draw, narrow).pixels == inOrder.pixels);
  }
}

// The chart's PNG as the pictures module draws it, its fonts made ready
// on a thread beside the drawing, read back.
Drawn decodedPng(const DataChart& chart, const CurveOptions& options) {
  std::string png;
  drawChartPng(
      chart, options,
      [](void* context, const unsigned char* bytes, size_t size) {
        static_cast<std::string*>(context)->append(reinterpret_cast<const char*>(bytes), size);
        return 0;
      },
      &png);
  std::string_view unread = png;
  Surface surface(cairo_image_surface_create_from_png_stream(
      [](void* context, unsigned char* bytes, unsigned int size) {
        auto* rest = static_cast<std::string_view*>(context);
        if (rest->size() < size) return CAIRO_STATUS_READ_ERROR;
        rest->copy(reinterpret_cast<char*>(bytes), size);
        rest->remove_prefix(size);
        return CAIRO_STATUS_SUCCESS;
      },
      &unread));
  Drawn result;
  const auto* data = reinterpret_cast<const char*>(cairo_image_surface_get_data(surface.get()));
  result.pixels.assign(data, static_cast<size_t>(cairo_image_surface_get_stride(surface.get())) *
                                 static_cast<size_t>(options.height));
  return result;
}

// The colour of each pixel, without the byte RGB24 leaves unused.
std::string colours(const std::string& pixels) {
  std::string rgb = pixels;
  for (size_t at = 3; at < rgb.size(); at += 4) rgb[at] = 0;
  return rgb;
}

TEST(CurvesPng, TheFontsMadeReadyBesideGiveThePixelsOfDrawingInOrder) {
  const DataChart chart{{{"Ann Lee", {7, 4, 1776}}}, {6, 9, 1995}, 32767};
  const CurveOptions options{1200, 600, Date{12, 21, 2026}};
  ReadyFonts ready;
  const Drawn inOrder = drawn(
      options.width, options.height,
      [&](CurveCanvas& canvas) { drawChartCurves(chart, options, canvas); }, ready);
  EXPECT_TRUE(colours(decodedPng(chart, options).pixels) == colours(inOrder.pixels));
}

// Passes everything on but the dense marks, which it paints one by one
// through cairo on the same picture.
class PaintedMarks : public CurveCanvas {
 public:
  PaintedMarks(CurveCanvas& canvas, cairo_surface_t* surface)
      : canvas_(canvas), cr_(cairo_create(surface)) {}
  ~PaintedMarks() { cairo_destroy(cr_); }

  void begin(int width, int height, const Rgb& paper) override {
    canvas_.begin(width, height, paper);
  }
  void line(Point from, Point to, double width, const Rgb& colour, bool dashed) override {
    canvas_.line(from, to, width, colour, dashed);
  }
  void text(std::string_view text, Point at, double size, bool bold, double align,
            const Rgb& colour) override {
    canvas_.text(text, at, size, bold, align, colour);
  }
  void mark(Point at, double radius, const Rgb& colour) override {
    canvas_.mark(at, radius, colour);
  }
  void beginCurve(const Rgb& colour, double width, Point first) override {
    canvas_.beginCurve(colour, width, first);
  }
  void lineTo(Point to) override { canvas_.lineTo(to); }
  void curveTo(Point c1, Point c2, Point to) override { canvas_.curveTo(c1, c2, to); }
  void endCurve() override { canvas_.endCurve(); }
  void envelope(const Rgb& colour, double width, std::span<const Column> columns) override {
    canvas_.envelope(colour, width, columns);
  }
  void denseMarks(std::span<const Point> centres, double radius, const Rgb& colour) override {
    const double half = std::ceil(radius * 7 / 6) + 1;
    const int side = static_cast<int>(2 * half) + 1;
    for (const Point& centre : centres) {
      const Point at{std::round(centre.x * 8) / 8, std::round(centre.y * 8) / 8};
      const Point pixel{std::floor(at.x), std::floor(at.y)};
      Surface mark(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, side, side));
      cairo_t* cr = cairo_create(mark.get());
      cairo_new_sub_path(cr);
      cairo_arc(cr, half + at.x - pixel.x, half + at.y - pixel.y, radius, 0, 2 * std::numbers::pi);
      cairo_set_source_rgb(cr, colour.r, colour.g, colour.b);
      cairo_fill_preserve(cr);
      cairo_set_source_rgb(cr, 1, 1, 1);
      cairo_set_line_width(cr, radius / 3);
      cairo_stroke(cr);
      cairo_destroy(cr);
      cairo_set_source_surface(cr_, mark.get(), pixel.x - half, pixel.y - half);
      cairo_paint(cr_);
    }
  }
  void end() override { canvas_.end(); }

 private:
  CurveCanvas& canvas_;
  cairo_t* cr_;
};

TEST(CurvesPng, DenseMarksLieAsCairoPaintsThem) {
  // A chart whose critical days crowd, and marks over a picture of many
  // colours running off its edges.
  const DataChart chart{{{"Ann Lee", {7, 4, 1776}}}, {6, 9, 1995}, 32767};
  const CurveOptions options{1200, 600, Date{12, 21, 2026}};
  const auto overColours = [](CurveCanvas& canvas) {
    canvas.begin(60, 40, {1, 1, 1});
    for (int x = 0; x < 60; x += 3) {
      canvas.line({x + 0.5, 0}, {x + 0.5, 40}, 3, {x / 60.0, 1 - x / 60.0, 0.5}, false);
    }
    const Point centres[] = {{-1.3, 5.2}, {30.1, 20.7}, {30.6, 21.05}, {58.9, 39.4},
                             {12.45, -2}, {45, 30.3},   {45.2, 30.55}};
    canvas.denseMarks(centres, 4.5, {0.67, 0, 0.67});
    canvas.end();
  };
  struct Case {
    const char* name;
    int width, height;
    std::function<void(CurveCanvas&)> draw;
  };
  const Case cases[] = {
      {"the chart", options.width, options.height,
       [&](CurveCanvas& canvas) { drawChartCurves(chart, options, canvas); }},
      {"marks over colours", 60, 40, overColours},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ReadyFonts ready;
    const Drawn laid = drawn(c.width, c.height, c.draw, ready);
    Surface surface(cairo_image_surface_create(CAIRO_FORMAT_RGB24, c.width, c.height));
    drawCurves(
        surface.get(),
        [&](CurveCanvas& canvas) {
          PaintedMarks painted(canvas, surface.get());
          c.draw(painted);
        },
        ready);
    cairo_surface_flush(surface.get());
    const auto* data = reinterpret_cast<const char*>(cairo_image_surface_get_data(surface.get()));
    const std::string painted(
        data, static_cast<size_t>(cairo_image_surface_get_stride(surface.get()) * c.height));
    EXPECT_TRUE(colours(laid.pixels) == colours(painted));
  }
}

TEST(CurvesPng, ATextWaitsUntilSomethingWouldReachIt) {
  HeldFonts fonts;
  bool held = true;
  const auto draw = [&](CurveCanvas& canvas) {
    canvas.begin(200, 60, {1, 1, 1});
    canvas.text("WWW", {10, 40}, 20, true, 0, {0, 0, 0});
    canvas.line({150, 0}, {150, 60}, 2, {1, 0, 0}, false);
    canvas.mark({180, 30}, 4, {0, 0, 1});
    EXPECT_FALSE(held && fonts.waited);
    canvas.line({0, 35}, {200, 35}, 2, {1, 0, 0}, false);
    EXPECT_TRUE(!held || fonts.waited);
    canvas.end();
  };
  const Drawn waited = drawn(200, 60, draw, fonts);
  held = false;
  ReadyFonts ready;
  const Drawn inOrder = drawn(200, 60, draw, ready);
  EXPECT_EQ(waited.times, 1);
  EXPECT_TRUE(waited.pixels == inOrder.pixels);
}

TEST(CurvesPng, ATextThatReachesWhatWasDrawnPastItHasThePictureDrawnAgain) {
  // Taken as having no width, the text is thought clear of the line
  // through its middle letter.
  const auto draw = [](CurveCanvas& canvas) {
    canvas.begin(200, 60, {1, 1, 1});
    canvas.text("WWW", {10, 40}, 20, true, 0, {0, 0, 0});
    canvas.line({40, 0}, {40, 60}, 2, {1, 0, 0}, false);
    canvas.end();
  };
  ReadyFonts ready;
  const Drawn inOrder = drawn(200, 60, draw, ready);
  HeldFonts narrow(false);
  const Drawn again = drawn(200, 60, draw, narrow);
  EXPECT_EQ(again.times, 2);
  EXPECT_TRUE(again.pixels == inOrder.pixels);
}

}  // namespace
}  // namespace trv
