// The cairo canvas of the curves, and the PNG drawn on it (in the pictures
// module).
#include <cairo.h>

#include <functional>
#include <memory>
#include <numbers>
#include <stdexcept>
#include <string>

#include "formats/curves_texts.h"
#include "formats/pictures.h"

namespace trv {

namespace {

struct SurfaceDestroy {
  void operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); }
};
using Surface = std::unique_ptr<cairo_surface_t, SurfaceDestroy>;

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
    cairo_new_sub_path(cr_);
    cairo_arc(cr_, at.x, at.y, radius, 0, 2 * std::numbers::pi);
    source(colour);
    cairo_fill_preserve(cr_);
    cairo_set_source_rgb(cr_, 1, 1, 1);
    cairo_set_line_width(cr_, radius / 3);
    cairo_stroke(cr_);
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
  struct Writer {
    int (*write)(void*, const unsigned char*, size_t);
    void* context;
  } writer{write, context};
  check(cairo_surface_write_to_png_stream(
      surface.get(),
      [](void* closure, const unsigned char* data, unsigned int length) {
        const auto* w = static_cast<Writer*>(closure);
        return w->write(w->context, data, length) == 0 ? CAIRO_STATUS_SUCCESS
                                                       : CAIRO_STATUS_WRITE_ERROR;
      },
      &writer));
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
