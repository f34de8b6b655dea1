// The cairo canvas of the curves, and the PNG drawn on it (in the pictures
// module), whose file png_file.h writes.
#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <numbers>
#include <stdexcept>
#include <string>
#include <vector>

#include "formats/curves_texts.h"
#include "formats/pictures.h"
#include "formats/png_file.h"

namespace trv {

namespace {

struct SurfaceDestroy {
  void operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); }
};
using Surface = std::unique_ptr<cairo_surface_t, SurfaceDestroy>;

// A filled circle ringed in white.
void drawMark(cairo_t* cr, Point at, double radius, const Rgb& colour) {
  cairo_new_sub_path(cr);
  cairo_arc(cr, at.x, at.y, radius, 0, 2 * std::numbers::pi);
  cairo_set_source_rgb(cr, colour.r, colour.g, colour.b);
  cairo_fill_preserve(cr);
  cairo_set_source_rgb(cr, 1, 1, 1);
  cairo_set_line_width(cr, radius / 3);
  cairo_stroke(cr);
}

void check(cairo_status_t status) {
  if (status != CAIRO_STATUS_SUCCESS) {
    throw std::runtime_error(curves_text::kCannotDraw +
                             std::string(cairo_status_to_string(status)));
  }
}

class CairoCanvas : public CurveCanvas {
 public:
  explicit CairoCanvas(cairo_t* cr) : cr_(cr) {}

  void begin(int, int, const Rgb& paper) override {
    source(paper);
    cairo_paint(cr_);
    cairo_set_line_join(cr_, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_cap(cr_, CAIRO_LINE_CAP_ROUND);
  }

  void line(Point from, Point to, double width, const Rgb& colour, bool dashed) override {
    static constexpr double kDashes[] = {6, 4};
    cairo_set_line_cap(cr_, CAIRO_LINE_CAP_BUTT);
    if (dashed) cairo_set_dash(cr_, kDashes, 2, 0);
    cairo_set_line_width(cr_, width);
    source(colour);
    cairo_move_to(cr_, from.x, from.y);
    cairo_line_to(cr_, to.x, to.y);
    cairo_stroke(cr_);
    cairo_set_dash(cr_, nullptr, 0, 0);
    cairo_set_line_cap(cr_, CAIRO_LINE_CAP_ROUND);
  }

  void text(std::string_view content, Point at, double size, bool bold, double align,
            const Rgb& colour) override {
    const std::string text(content);
    cairo_select_font_face(cr_, curves_text::kFontFamily, CAIRO_FONT_SLANT_NORMAL,
                           bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr_, size);
    cairo_text_extents_t extents;
    cairo_text_extents(cr_, text.c_str(), &extents);
    source(colour);
    cairo_move_to(cr_, at.x - align * extents.x_advance, at.y);
    cairo_show_text(cr_, text.c_str());
  }

  void mark(Point at, double radius, const Rgb& colour) override {
    drawMark(cr_, at, radius, colour);
  }

  // Each mark placed to an eighth of a pixel: drawn once for each eighth
  // on a small picture of its own, then painted from there wherever it
  // falls, as thousands of marks drawn one by one would cost a path
  // filled and stroked each.
  void denseMarks(std::span<const Point> centres, double radius, const Rgb& colour) override {
    constexpr double kSteps = 8;
    const double half = std::ceil(radius * 7 / 6) + 1;  // beyond the ring
    const int side = static_cast<int>(2 * half) + 1;
    std::vector<Surface> drawn(static_cast<size_t>(kSteps * kSteps));
    for (const Point& centre : centres) {
      const Point at{std::round(centre.x * kSteps) / kSteps,
                     std::round(centre.y * kSteps) / kSteps};
      const Point pixel{std::floor(at.x), std::floor(at.y)};
      const Point phase = {at.x - pixel.x, at.y - pixel.y};
      Surface& mark = drawn[static_cast<size_t>(phase.y * kSteps * kSteps + phase.x * kSteps)];
      if (!mark) {
        mark.reset(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, side, side));
        cairo_t* cr = cairo_create(mark.get());
        drawMark(cr, {half + phase.x, half + phase.y}, radius, colour);
        cairo_destroy(cr);
      }
      cairo_set_source_surface(cr_, mark.get(), pixel.x - half, pixel.y - half);
      cairo_paint(cr_);
    }
  }

  void beginCurve(const Rgb& colour, double width, Point first) override {
    colour_ = colour;
    cairo_set_line_width(cr_, width);
    cairo_move_to(cr_, first.x, first.y);
  }
  void lineTo(Point to) override { cairo_line_to(cr_, to.x, to.y); }
  void curveTo(Point c1, Point c2, Point to) override {
    cairo_curve_to(cr_, c1.x, c1.y, c2.x, c2.y, to.x, to.y);
  }
  void endCurve() override {
    source(colour_);
    cairo_stroke(cr_);
  }
  // A bar of the curve's width above and below its span in each column,
  // met halfway by its neighbour where the curve leaps between them: all
  // filled at once, as bars on whole pixels fill fast where a path down
  // and up every column, stroked, would cost a scan of every line it
  // crosses.
  void envelope(const Rgb& colour, double width, std::span<const Column> columns) override {
    for (size_t k = 0; k < columns.size(); ++k) {
      double top = columns[k].top;
      double bottom = columns[k].bottom;
      for (const size_t n : {k - 1, k + 1}) {
        if (n >= columns.size()) continue;  // before the first, after the last
        top = std::min(top, (columns[k].top + columns[n].bottom) / 2);
        bottom = std::max(bottom, (columns[k].bottom + columns[n].top) / 2);
      }
      cairo_rectangle(cr_, columns[k].x, top - width / 2, 1, bottom - top + width);
    }
    source(colour);
    cairo_fill(cr_);
  }
  void end() override {}

 private:
  void source(const Rgb& c) { cairo_set_source_rgb(cr_, c.r, c.g, c.b); }

  cairo_t* cr_;
  Rgb colour_{};
};

}  // namespace

namespace {

// The picture that draw draws on a canvas of the options' size, as PNG.
void drawPng(const CurveOptions& options, const std::function<void(CurveCanvas&)>& draw,
             int (*write)(void* context, const unsigned char* bytes, size_t size), void* context) {
  Surface surface(cairo_image_surface_create(CAIRO_FORMAT_RGB24, options.width, options.height));
  check(cairo_surface_status(surface.get()));
  cairo_t* cr = cairo_create(surface.get());
  CairoCanvas canvas(cr);
  try {
    draw(canvas);
  } catch (...) {
    cairo_destroy(cr);
    throw;
  }
  const cairo_status_t status = cairo_status(cr);
  cairo_destroy(cr);
  check(status);
  cairo_surface_flush(surface.get());
  writePngFile(cairo_image_surface_get_data(surface.get()), options.width, options.height,
               cairo_image_surface_get_stride(surface.get()), write, context);
}

}  // namespace

void drawChartPng(const DataChart& chart, const CurveOptions& options,
                  int (*write)(void* context, const unsigned char* bytes, size_t size),
                  void* context) {
  drawPng(
      options, [&](CurveCanvas& canvas) { drawChartCurves(chart, options, canvas); }, write,
      context);
}

void drawComparisonPng(const DataComparison& comparison, const CurveOptions& options,
                       int (*write)(void* context, const unsigned char* bytes, size_t size),
                       void* context) {
  drawPng(
      options, [&](CurveCanvas& canvas) { drawComparisonCurves(comparison, options, canvas); },
      write, context);
}

}  // namespace trv
