// The cairo canvas of the curves, and the PNG drawn on it (in the pictures
// module), whose file png_file.h writes. The fonts are made ready on a
// thread of their own while the drawing begins.
#include "formats/curves_png.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <numbers>
#include <stdexcept>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "formats/curves_texts.h"
#include "formats/pictures.h"
#include "formats/png_file.h"
#include "posix/quiet_thread.h"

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

// A pixel over another whose share left showing is rest (of 255): each
// byte of the other times rest / 255, rounded as pixman rounds, plus the
// pixel's byte, two bytes at a time as pixman does it.
uint32_t blended(uint32_t pixel, uint32_t under, uint32_t rest) {
  const auto pair = [&](uint32_t below, uint32_t above) {
    uint32_t t = (below & 0xFF00FF) * rest + 0x800080;
    t = ((t + ((t >> 8) & 0xFF00FF)) >> 8) & 0xFF00FF;
    t += above & 0xFF00FF;
    t |= 0x1000100 - ((t >> 8) & 0xFF00FF);  // saturated
    return t & 0xFF00FF;
  };
  return pair(under, pixel) | pair(under >> 8, pixel >> 8) << 8;
}

// The premultiplied picture over the image at whole pixels, left and top,
// as pixman lays one over another.
void layOver(cairo_surface_t* over, cairo_surface_t* image, int left, int top) {
  const int width = cairo_image_surface_get_width(over);
  const int height = cairo_image_surface_get_height(over);
  const int from = std::max(0, -left);
  const int to = std::min(width, cairo_image_surface_get_width(image) - left);
  const unsigned char* source = cairo_image_surface_get_data(over);
  unsigned char* target = cairo_image_surface_get_data(image);
  const auto sourceStride = static_cast<ptrdiff_t>(cairo_image_surface_get_stride(over));
  const auto targetStride = static_cast<ptrdiff_t>(cairo_image_surface_get_stride(image));
  for (int y = std::max(0, -top); y < std::min(height, cairo_image_surface_get_height(image) - top);
       ++y) {
    const auto* s = reinterpret_cast<const uint32_t*>(source + y * sourceStride);
    auto* d = reinterpret_cast<uint32_t*>(target + (top + y) * targetStride) + left;
    for (int x = from; x < to; ++x) {
      const uint32_t pixel = s[x];
      const uint32_t alpha = pixel >> 24;
      if (alpha == 0xFF) {
        d[x] = pixel;
      } else if (alpha != 0) {
        d[x] = blended(pixel, d[x], 0xFF - alpha);
      }
    }
  }
}

void check(cairo_status_t status) {
  if (status != CAIRO_STATUS_SUCCESS) {
    throw std::runtime_error(curves_text::kCannotDraw +
                             std::string(cairo_status_to_string(status)));
  }
}

// A rectangle of the picture, in pixels.
struct Box {
  double left, top, right, bottom;

  bool meets(const Box& other) const {
    return left < other.right && other.left < right && top < other.bottom && other.top < bottom;
  }
  void add(Point at) {
    left = std::min(left, at.x);
    right = std::max(right, at.x);
    top = std::min(top, at.y);
    bottom = std::max(bottom, at.y);
  }
  // Beyond it by reach and a pixel more, where antialiasing and the
  // rasteriser's rounding may touch.
  Box widened(double reach) const {
    return {left - reach - 1, top - reach - 1, right + reach + 1, bottom + reach + 1};
  }
};

Box pointBox(Point at) { return {at.x, at.y, at.x, at.y}; }

// How far above and below its baseline a text of that size is taken to
// reach until its font tells, and how far beside its advance.
constexpr double kAscent = 1.3;
constexpr double kDescent = 0.45;
constexpr double kBearing = 0.15;
// Where a glyph lands is rounded to a pixel.
constexpr double kGlyphRounding = 1;

size_t characters(std::string_view utf8) {
  return static_cast<size_t>(
      std::count_if(utf8.begin(), utf8.end(), [](char c) { return (c & 0xC0) != 0x80; }));
}

// Draws on cairo; each text waits while the fonts are not ready and what
// is drawn after it keeps clear of where it is expected: each glyph's
// width as the font's table has it and a pixel more, as hinting rounds it.
// Once a text waits, the places of what is drawn are kept, so that the
// texts' true places are checked against them before they are drawn.
class CairoCanvas : public CurveCanvas {
 public:
  CairoCanvas(cairo_t* cr, cairo_t* texts, CurveFonts& fonts)
      : cr_(cr), texts_(texts), fonts_(fonts) {}

  // Something drawn after a waiting text has reached its true place.
  bool disordered() const { return disordered_; }

  void begin(int width, int height, const Rgb& paper) override {
    if (!clear({0, 0, static_cast<double>(width), static_cast<double>(height)})) return;
    source(paper);
    cairo_paint(cr_);
    cairo_set_line_join(cr_, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_cap(cr_, CAIRO_LINE_CAP_ROUND);
  }

  void line(Point from, Point to, double width, const Rgb& colour, bool dashed) override {
    Box box = pointBox(from);
    box.add(to);
    if (!clear(box.widened(width / 2))) return;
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
    if (disordered_) return;
    Waiting text{std::string(content), at, size, bold, align, colour, {}, drawn_.size()};
    if (waiting_.empty() && fonts_.ready()) {
      show(text);
      return;
    }
    const double width = fonts_.expectedWidth(content, size, bold) +
                         static_cast<double>(characters(content)) * kGlyphRounding;
    const double beside = kBearing * size + kGlyphRounding;
    text.expected = {at.x - align * width - beside, at.y - kAscent * size,
                     at.x + (1 - align) * width + beside, at.y + kDescent * size};
    fonts_.expect(content, size, bold);
    waiting_.push_back(std::move(text));
  }

  void mark(Point at, double radius, const Rgb& colour) override {
    if (!clear(pointBox(at).widened(radius + radius / 6))) return;
    drawMark(cr_, at, radius, colour);
  }

  // Each mark placed to an eighth of a pixel: drawn once for each eighth
  // on a small picture of its own, then laid over the picture from there
  // wherever it falls, as thousands of marks drawn one by one would cost a
  // path filled and stroked each, and painted one by one through cairo
  // half the drawing.
  void denseMarks(std::span<const Point> centres, double radius, const Rgb& colour) override {
    constexpr double kSteps = 8;
    const double half = std::ceil(radius * 7 / 6) + 1;  // beyond the ring
    const int side = static_cast<int>(2 * half) + 1;
    const auto placed = [&](const Point& centre) {
      return Point{std::round(centre.x * kSteps) / kSteps, std::round(centre.y * kSteps) / kSteps};
    };
    if (centres.empty()) return;
    Box box = pointBox(placed(centres.front()));
    for (const Point& centre : centres) box.add(placed(centre));
    // Whole pixels: the small pictures are laid at whole pixels.
    if (!clear({std::floor(box.left) - half, std::floor(box.top) - half,
                std::floor(box.right) - half + side, std::floor(box.bottom) - half + side})) {
      return;
    }
    cairo_surface_t* target = cairo_get_target(cr_);
    cairo_surface_flush(target);
    std::vector<Surface> drawn(static_cast<size_t>(kSteps * kSteps));
    for (const Point& centre : centres) {
      const Point at = placed(centre);
      const Point pixel{std::floor(at.x), std::floor(at.y)};
      const Point phase = {at.x - pixel.x, at.y - pixel.y};
      Surface& mark = drawn[static_cast<size_t>(phase.y * kSteps * kSteps + phase.x * kSteps)];
      if (!mark) {
        mark.reset(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, side, side));
        cairo_t* cr = cairo_create(mark.get());
        drawMark(cr, {half + phase.x, half + phase.y}, radius, colour);
        cairo_destroy(cr);
        cairo_surface_flush(mark.get());
      }
      layOver(mark.get(), target, static_cast<int>(pixel.x - half),
              static_cast<int>(pixel.y - half));
    }
    cairo_surface_mark_dirty(target);
  }

  // The curve's path is made as its points come, and stroked once the box
  // of all its points says where it may reach.
  void beginCurve(const Rgb& colour, double width, Point first) override {
    colour_ = colour;
    curveWidth_ = width;
    curveBox_ = pointBox(first);
    cairo_set_line_width(cr_, width);
    cairo_move_to(cr_, first.x, first.y);
  }
  void lineTo(Point to) override {
    curveBox_.add(to);
    cairo_line_to(cr_, to.x, to.y);
  }
  void curveTo(Point c1, Point c2, Point to) override {
    curveBox_.add(c1);
    curveBox_.add(c2);
    curveBox_.add(to);
    cairo_curve_to(cr_, c1.x, c1.y, c2.x, c2.y, to.x, to.y);
  }
  void endCurve() override {
    if (!clear(curveBox_.widened(curveWidth_ / 2))) {
      cairo_new_path(cr_);
      return;
    }
    source(colour_);
    cairo_stroke(cr_);
  }
  // A bar of the curve's width above and below its span in each column,
  // met halfway by its neighbour where the curve leaps between them: all
  // filled at once, as bars on whole pixels fill fast where a path down
  // and up every column, stroked, would cost a scan of every line it
  // crosses.
  void envelope(const Rgb& colour, double width, std::span<const Column> columns) override {
    if (columns.empty()) return;
    Box box = pointBox({columns.front().x, columns.front().top});
    for (size_t k = 0; k < columns.size(); ++k) {
      double top = columns[k].top;
      double bottom = columns[k].bottom;
      for (const size_t n : {k - 1, k + 1}) {
        if (n >= columns.size()) continue;  // before the first, after the last
        top = std::min(top, (columns[k].top + columns[n].bottom) / 2);
        bottom = std::max(bottom, (columns[k].bottom + columns[n].top) / 2);
      }
      cairo_rectangle(cr_, columns[k].x, top - width / 2, 1, bottom - top + width);
      box.add({columns[k].x, top - width / 2});
      box.add({columns[k].x + 1, bottom + width / 2});
    }
    if (!clear(box.widened(0))) {
      cairo_new_path(cr_);
      return;
    }
    source(colour);
    cairo_fill(cr_);
  }
  void end() override { showWaiting(); }

 private:
  struct Waiting {
    std::string text;
    Point at;
    double size;
    bool bold;
    double align;
    Rgb colour;
    Box expected;
    size_t drawnBefore;  // of drawn_
  };

  void source(const Rgb& c) { cairo_set_source_rgb(cr_, c.r, c.g, c.b); }

  // Whether what is about to be drawn there is to be drawn: the waiting
  // texts are drawn first where it may reach one, and where that finds one
  // reaching something drawn past it, nothing more is drawn.
  bool clear(const Box& box) {
    if (disordered_) return false;
    if (waiting_.empty()) return true;
    const bool reaches = std::any_of(waiting_.begin(), waiting_.end(),
                                     [&](const Waiting& text) { return text.expected.meets(box); });
    if (reaches) {
      showWaiting();
      return !disordered_;
    }
    drawn_.push_back(box);
    return true;
  }

  void showWaiting() {
    if (waiting_.empty() || disordered_) return;
    fonts_.wait();
    for (const Waiting& text : waiting_) {
      const Box ink = place(text);
      for (size_t k = text.drawnBefore; k < drawn_.size(); ++k) {
        if (ink.meets(drawn_[k])) disordered_ = true;
      }
    }
    if (!disordered_) {
      for (const Waiting& text : waiting_) show(text);
    }
    waiting_.clear();
    drawn_.clear();
  }

  void font(const Waiting& text) {
    cairo_select_font_face(texts_, curves_text::kFontFamily, CAIRO_FONT_SLANT_NORMAL,
                           text.bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(texts_, text.size);
  }

  // Where the text's glyphs fall.
  Box place(const Waiting& text) {
    font(text);
    cairo_text_extents_t extents;
    cairo_text_extents(texts_, text.text.c_str(), &extents);
    const double x = text.at.x - text.align * extents.x_advance + extents.x_bearing;
    const double y = text.at.y + extents.y_bearing;
    return Box{x, y, x + extents.width, y + extents.height}.widened(kGlyphRounding);
  }

  void show(const Waiting& text) {
    font(text);
    cairo_text_extents_t extents;
    cairo_text_extents(texts_, text.text.c_str(), &extents);
    cairo_set_source_rgb(texts_, text.colour.r, text.colour.g, text.colour.b);
    cairo_move_to(texts_, text.at.x - text.align * extents.x_advance, text.at.y);
    cairo_show_text(texts_, text.text.c_str());
  }

  cairo_t* cr_;
  cairo_t* texts_;  // on the same surface, so that a text leaves the paths alone
  CurveFonts& fonts_;
  std::vector<Waiting> waiting_;
  std::vector<Box> drawn_;  // since the first waiting text
  bool disordered_ = false;
  Rgb colour_{};
  double curveWidth_ = 0;
  Box curveBox_{};
};

struct ContextDestroy {
  void operator()(cairo_t* cr) const { cairo_destroy(cr); }
};
using Context = std::unique_ptr<cairo_t, ContextDestroy>;

// The drawing on the surface, its status.
cairo_status_t drawOnce(cairo_surface_t* surface, const std::function<void(CurveCanvas&)>& draw,
                        CurveFonts& fonts, bool& disordered) {
  const Context cr(cairo_create(surface));
  const Context texts(cairo_create(surface));
  CairoCanvas canvas(cr.get(), texts.get(), fonts);
  draw(canvas);
  disordered = canvas.disordered();
  const cairo_status_t status = cairo_status(cr.get());
  return status != CAIRO_STATUS_SUCCESS ? status : cairo_status(texts.get());
}

// Fonts that are ready from the start.
class ReadyFonts : public CurveFonts {
 public:
  bool ready() override { return true; }
  void wait() override {}
};

// The fonts made ready on a thread of their own, started with every signal
// blocked: fontconfig reads its configuration and cairo finds the font and
// opens it, then each text that waits is drawn aside, so that its glyphs
// are in cairo's caches, which the drawing then finds. Nothing here can
// fail the picture: what fails here fails again, and is told, where the
// texts are drawn.
class FontsAhead : public CurveFonts {
 public:
  FontsAhead() {
    try {
      thread_ = startQuietThread([this] { prepare(); });
    } catch (const std::system_error&) {
      done_ = true;  // the drawing finds the fonts itself
    }
  }
  ~FontsAhead() {
    wait();
    for (cairo_scaled_font_t* font : fonts_) cairo_scaled_font_destroy(font);
  }
  FontsAhead(const FontsAhead&) = delete;
  FontsAhead& operator=(const FontsAhead&) = delete;

  bool ready() override { return done_.load(std::memory_order_acquire); }
  void wait() override {
    {
      const std::lock_guard lock(mutex_);
      closing_ = true;
    }
    more_.notify_one();
    if (thread_.joinable()) thread_.join();
  }
  void expect(std::string_view text, double size, bool bold) override {
    if (!thread_.joinable()) return;
    {
      const std::lock_guard lock(mutex_);
      expected_.push_back({std::string(text), size, bold});
    }
    more_.notify_one();
  }

 private:
  struct Expected {
    std::string text;
    double size;
    bool bold;
  };

  void prepare() {
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 1, 1);
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_surface_get_font_options(surface, options);
    cairo_matrix_t size, identity;
    cairo_matrix_init_scale(&size, 12, 12);
    cairo_matrix_init_identity(&identity);
    for (const bool bold : {false, true}) {
      cairo_font_face_t* face =
          cairo_toy_font_face_create(curves_text::kFontFamily, CAIRO_FONT_SLANT_NORMAL,
                                     bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
      fonts_.push_back(cairo_scaled_font_create(face, &size, &identity, options));
      cairo_font_face_destroy(face);
    }
    cairo_font_options_destroy(options);
    cairo_surface_destroy(surface);
    done_.store(true, std::memory_order_release);
    for (;;) {
      std::unique_lock lock(mutex_);
      more_.wait(lock, [&] { return closing_ || !expected_.empty(); });
      if (closing_) return;
      const Expected text = std::move(expected_.front());
      expected_.erase(expected_.begin());
      lock.unlock();
      drawAside(text);
    }
  }

  // The text drawn on a picture of its own in its font, which is kept
  // until the picture is drawn, so that cairo keeps its glyphs.
  void drawAside(const Expected& text) {
    cairo_surface_t* scratch = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 1, 1);
    cairo_t* cr = cairo_create(scratch);
    cairo_select_font_face(cr, curves_text::kFontFamily, CAIRO_FONT_SLANT_NORMAL,
                           text.bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, text.size);
    cairo_text_extents_t extents;
    cairo_text_extents(cr, text.text.c_str(), &extents);
    cairo_destroy(cr);
    cairo_surface_destroy(scratch);
    const double margin = 2 * text.size;
    scratch = cairo_image_surface_create(
        CAIRO_FORMAT_RGB24, static_cast<int>(std::ceil(extents.x_advance + 2 * margin)),
        static_cast<int>(std::ceil(2 * margin)));
    cr = cairo_create(scratch);
    cairo_select_font_face(cr, curves_text::kFontFamily, CAIRO_FONT_SLANT_NORMAL,
                           text.bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, text.size);
    cairo_move_to(cr, margin, margin * 1.5);
    cairo_show_text(cr, text.text.c_str());
    fonts_.push_back(cairo_scaled_font_reference(cairo_get_scaled_font(cr)));
    cairo_destroy(cr);
    cairo_surface_destroy(scratch);
  }

  std::thread thread_;
  std::atomic<bool> done_{false};
  std::mutex mutex_;
  std::condition_variable more_;
  std::vector<Expected> expected_;
  bool closing_ = false;
  std::vector<cairo_scaled_font_t*> fonts_;  // the thread's until it ends
};

}  // namespace

int drawCurves(cairo_surface_t* surface, const std::function<void(CurveCanvas&)>& draw,
               CurveFonts& fonts) {
  bool disordered = false;
  check(drawOnce(surface, draw, fonts, disordered));
  if (!disordered) return 1;
  ReadyFonts ready;
  check(drawOnce(surface, draw, ready, disordered));
  return 2;
}

namespace {

// The picture that draw draws on a canvas of the options' size, as PNG.
void drawPng(const CurveOptions& options, const std::function<void(CurveCanvas&)>& draw,
             int (*write)(void* context, const unsigned char* bytes, size_t size), void* context) {
  FontsAhead fonts;
  Surface surface(cairo_image_surface_create(CAIRO_FORMAT_RGB24, options.width, options.height));
  check(cairo_surface_status(surface.get()));
  drawCurves(surface.get(), draw, fonts);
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
