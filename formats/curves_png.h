// The curves drawn with cairo on a picture in memory, in the pictures
// module: the texts wait for their fonts, which fontconfig takes a while to
// make ready, while the lines, curves and marks they cannot touch are drawn.
#pragma once

#include <cairo.h>

#include <functional>
#include <string_view>

#include "formats/curves.h"

namespace trv {

// The fonts of the texts: whether they are ready yet, waiting until they
// are, each text that waits for them, and how wide a text is taken to be
// until then.
class CurveFonts {
 public:
  virtual bool ready() = 0;
  virtual void wait() = 0;
  virtual void expect(std::string_view, double, bool) {}
  virtual double expectedWidth(std::string_view text, double size, bool bold) {
    return curveTextWidth(text, size, bold);
  }

 protected:
  ~CurveFonts() = default;
};

// Draws what draw draws on the surface (RGB24), its pixels those of drawing
// it all in order: a text waits while what comes after it stays clear of
// where it is expected, and the drawing waits for the fonts where
// something would not; should a text reach something drawn past it after
// all, the picture is drawn again in order. How many times it was drawn.
// Throws std::runtime_error when cairo fails.
int drawCurves(cairo_surface_t* surface, const std::function<void(CurveCanvas&)>& draw,
               CurveFonts& fonts);

}  // namespace trv
