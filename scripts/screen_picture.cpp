// screen_picture: the README's pictures, taken from the real programs in the
// end-to-end harness (a pseudo-terminal read by libvterm, in a directory of
// their own, with no print queue).
//   screen_picture menu OUT.png   trvl's main menu as the terminal shows it,
//                                 drawn with cairo in DejaVu Sans Mono and
//                                 the PC's 16 colours
//   screen_picture chart OUT.pdf  a printed chart, as the PDF file a job is
//                                 saved as when there is no print queue
#include <cairo.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>

#include "core/cp437.h"
#include "terminal/terminal_colours.h"
#include "tests/e2e/harness.h"

namespace trv::e2e {
namespace {

constexpr int kRows = 25;
constexpr int kColumns = 80;
constexpr int kCellWidth = 10;
constexpr int kCellHeight = 20;

void setColour(cairo_t* cr, int pc, int otherwise) {
  const Rgb& c = kPcRgb[static_cast<size_t>(pc >= 0 && pc < 16 ? pc : otherwise)];
  cairo_set_source_rgb(cr, c.red / 255.0, c.green / 255.0, c.blue / 255.0);
}

// The font scaled so that the full block fills one cell exactly, so that
// the block and line-drawing characters of neighbouring cells meet; returns
// the baseline's distance from the top of the cell.
double setCellFont(cairo_t* cr) {
  cairo_select_font_face(cr, "DejaVu Sans Mono", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
  cairo_font_options_t* options = cairo_font_options_create();
  cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
  cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
  cairo_set_font_options(cr, options);
  cairo_font_options_destroy(options);
  constexpr double kMeasuringSize = 100;
  cairo_set_font_size(cr, kMeasuringSize);
  cairo_text_extents_t block;
  cairo_text_extents(cr, cp437ToUtf8(219), &block);
  cairo_matrix_t scale;
  cairo_matrix_init_scale(&scale, kMeasuringSize * kCellWidth / block.x_advance,
                          kMeasuringSize * kCellHeight / block.height);
  cairo_set_font_matrix(cr, &scale);
  cairo_text_extents(cr, cp437ToUtf8(219), &block);
  return -block.y_bearing;
}

bool drawScreen(const Session& s, const std::string& out) {
  cairo_surface_t* surface =
      cairo_image_surface_create(CAIRO_FORMAT_RGB24, kColumns * kCellWidth, kRows * kCellHeight);
  cairo_t* cr = cairo_create(surface);
  const double baseline = setCellFont(cr);
  for (int row = 1; row <= kRows; ++row) {
    for (int column = 1; column <= kColumns; ++column) {
      const double x = (column - 1) * kCellWidth;
      const double y = (row - 1) * kCellHeight;
      setColour(cr, s.background(row, column), 0);
      cairo_rectangle(cr, x, y, kCellWidth, kCellHeight);
      cairo_fill(cr);
      const auto ch = static_cast<uint8_t>(s.text(row, column, 1)[0]);
      if (ch == ' ' || ch == 0) continue;
      setColour(cr, s.foreground(row, column), 7);
      cairo_move_to(cr, x, y + baseline);
      cairo_show_text(cr, cp437ToUtf8(ch));
    }
  }
  const bool written = cairo_surface_write_to_png(surface, out.c_str()) == CAIRO_STATUS_SUCCESS;
  cairo_destroy(cr);
  cairo_surface_destroy(surface);
  return written;
}

bool fail(const std::string& what, const Session& s) {
  std::fprintf(stderr, "screen_picture: %s; the screen:\n%s", what.c_str(), s.dump().c_str());
  return false;
}

bool menuPicture(const std::string& out) {
  Session s(menuStart());
  if (!s.waitUntil([&] { return menuComplete(s); })) return fail("no main menu", s);
  s.settle();
  if (!drawScreen(s, out)) return fail("cannot write " + out, s);
  return true;
}

// Ann Lee, born 2 February 1980, for 45 days from 1 January 2026: New
// Year's Day, her birthday and a Friday the 13th on one page.
bool chartPicture(const std::string& out) {
  Session s(menuStart());
  const auto step = [&](int row, int column, std::string_view prompt, std::string_view keys) {
    if (!s.waitForText(row, column, prompt)) return false;
    s.send(keys);
    return true;
  };
  if (!s.waitUntil([&] { return menuComplete(s); })) return fail("no main menu", s);
  s.send("b");
  if (!step(12, 21, "      What is the starting date      ", "01012026") ||
      !step(12, 21, "      Who is this biorhythm for?      ", "Ann Lee\r") ||
      !step(12, 21, "        What is the birthdate         ", "02021980") ||
      !step(14, 29, "want the chart to be? ", "45\r") ||
      !step(12, 21, "Do you want to print cover sheet (Y/n)?", "n") ||
      !step(12, 21, "    Print to (S)creen or (P)rinter?    ", "p") ||
      !step(12, 21, "     Press <ENTER> to SINGLE space       ", "\r") ||
      !step(18, 20, " Press ANY KEY to Print or <ESC> to abort ", " ") ||
      !s.waitForText(12, 30, "(B)iorhythm")) {
    return fail("the chart dialog went another way", s);
  }
  for (const auto& entry : std::filesystem::directory_iterator(s.directory())) {
    if (entry.path().extension() == ".PDF") {
      std::filesystem::copy_file(entry.path(), out,
                                 std::filesystem::copy_options::overwrite_existing);
      return true;
    }
  }
  return fail("the printed chart left no PDF file", s);
}

}  // namespace
}  // namespace trv::e2e

int main(int argc, char** argv) {
  const std::string what = argc == 3 ? argv[1] : "";
  if (what == "menu") return trv::e2e::menuPicture(argv[2]) ? 0 : 1;
  if (what == "chart") return trv::e2e::chartPicture(argv[2]) ? 0 : 1;
  std::fprintf(stderr, "usage: screen_picture menu OUT.png | screen_picture chart OUT.pdf\n");
  return 2;
}
