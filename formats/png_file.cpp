// The PNG file of a picture, written with libpng: each row turned into red,
// green and blue bytes, its filter chosen as libpng's heuristic chooses it,
// and the row handed to libpng under that one filter.
#include "formats/png_file.h"

#include <png.h>

#include <algorithm>
#include <array>
#include <csetjmp>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

#include "formats/curves_texts.h"

namespace trv {

namespace {

// Red, green and blue, three bytes a pixel; the left neighbour of a row's
// first pixel counts as zero.
constexpr size_t kPixelBytes = 3;
// The filters in the order the heuristic tries them, the first of those
// whose sums tie winning: none, the byte to the left, above, their average,
// and Paeth's predictor.
constexpr std::array<int, 5> kFilters = {PNG_FILTER_NONE, PNG_FILTER_SUB, PNG_FILTER_UP,
                                         PNG_FILTER_AVG, PNG_FILTER_PAETH};
// The sums are taken this many bytes at a time, in 16 bits, in a loop the
// compiler makes into vector operations.
constexpr size_t kBlock = 64;

// A filtered byte's size, taken as signed.
inline uint8_t magnitude(uint8_t v) { return std::min(v, static_cast<uint8_t>(0u - v)); }

// Of the left (a), upper (b) and upper left (c) bytes, the one nearest to
// a + b - c, the left one first and the upper one next where they tie.
inline uint8_t paeth(uint8_t a, uint8_t b, uint8_t c) {
  const int toA = std::abs(b - c);
  const int toB = std::abs(a - c);
  const int toC = std::abs(a + b - 2 * c);
  return static_cast<uint8_t>(toA <= toB && toA <= toC ? a : toB <= toC ? b : c);
}

// The rows of red, green and blue bytes, this one and the one above, each
// behind a pixel of zeros, and the filter each would be written under.
class RowFilters {
 public:
  explicit RowFilters(size_t rowBytes)
      : rowBytes_(rowBytes), row_(kPixelBytes + rowBytes), above_(kPixelBytes + rowBytes) {}

  // The row to fill next.
  unsigned char* row() { return row_.data() + kPixelBytes; }

  // The filter of the row: the one whose bytes add up to the least.
  int best() const {
    std::array<uint64_t, kFilters.size()> sums{};
    size_t i = 0;
    for (; i + kBlock <= rowBytes_; i += kBlock) sum<kBlock>(i, sums);
    for (; i < rowBytes_; ++i) sum<1>(i, sums);
    size_t best = 0;
    for (size_t f = 1; f < kFilters.size(); ++f) {
      if (sums[f] < sums[best]) best = f;
    }
    return kFilters[best];
  }

  // The row becomes the one above the next.
  void next() { row_.swap(above_); }

 private:
  template <size_t N>
  void sum(size_t at, std::array<uint64_t, kFilters.size()>& sums) const {
    const unsigned char* x = row_.data() + kPixelBytes + at;
    const unsigned char* b = above_.data() + kPixelBytes + at;
    std::array<uint16_t, kFilters.size()> block{};
    for (size_t k = 0; k < N; ++k) {
      const uint8_t value = x[k];
      const uint8_t left = x[k - kPixelBytes];
      const uint8_t upper = b[k];
      const uint8_t corner = b[k - kPixelBytes];
      block[0] = static_cast<uint16_t>(block[0] + magnitude(value));
      block[1] = static_cast<uint16_t>(block[1] + magnitude(static_cast<uint8_t>(value - left)));
      block[2] = static_cast<uint16_t>(block[2] + magnitude(static_cast<uint8_t>(value - upper)));
      block[3] = static_cast<uint16_t>(
          block[3] + magnitude(static_cast<uint8_t>(value - ((left + upper) >> 1))));
      block[4] = static_cast<uint16_t>(
          block[4] + magnitude(static_cast<uint8_t>(value - paeth(left, upper, corner))));
    }
    for (size_t f = 0; f < kFilters.size(); ++f) sums[f] += block[f];
  }

  const size_t rowBytes_;
  std::vector<unsigned char> row_;
  std::vector<unsigned char> above_;  // zeros above the first row
};

struct Output {
  PngWrite write;
  void* context;
  std::string error;
};

void put(png_structp png, png_bytep bytes, size_t size) {
  auto* out = static_cast<Output*>(png_get_io_ptr(png));
  if (out->write(out->context, bytes, size) != 0) png_error(png, "write");
}

void flush(png_structp) {}

void onError(png_structp png, png_const_charp message) {
  auto* out = static_cast<Output*>(png_get_error_ptr(png));
  if (out->error.empty()) out->error = message;
  png_longjmp(png, 1);
}

void onWarning(png_structp, png_const_charp) {}

void rgbRow(const unsigned char* source, int width, unsigned char* row) {
  for (int x = 0; x < width; ++x, source += 4, row += kPixelBytes) {
    uint32_t pixel;
    std::memcpy(&pixel, source, sizeof pixel);
    row[0] = static_cast<unsigned char>(pixel >> 16);
    row[1] = static_cast<unsigned char>(pixel >> 8);
    row[2] = static_cast<unsigned char>(pixel);
  }
}

// The file through libpng; false when libpng gave up. Nothing here needs
// destroying when libpng jumps back out of it.
bool encode(png_structp png, png_infop info, const unsigned char* pixels, int width, int height,
            int stride, RowFilters& filters) {
  if (setjmp(png_jmpbuf(png))) return false;
  png_set_write_fn(png, png_get_error_ptr(png), put, flush);
  png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
               PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  png_color_16 white{};
  white.red = white.green = white.blue = white.gray = 255;
  png_set_bKGD(png, info, &white);
  png_write_info(png, info);
  // libpng leaves out the filters that need a neighbour a picture of one
  // row or column lacks; there it chooses each row itself. Elsewhere the
  // first row goes under all five filters, so that libpng keeps the row
  // above from then on, as the others need it.
  const bool chosenHere = width > 1 && height > 1;
  for (int y = 0; y < height; ++y) {
    rgbRow(pixels + static_cast<ptrdiff_t>(y) * stride, width, filters.row());
    if (chosenHere && y > 0) png_set_filter(png, PNG_FILTER_TYPE_BASE, filters.best());
    png_write_row(png, filters.row());
    filters.next();
  }
  png_write_end(png, info);
  return true;
}

}  // namespace

void writePngFile(const unsigned char* pixels, int width, int height, int stride, PngWrite write,
                  void* context) {
  Output out{write, context, {}};
  RowFilters filters(static_cast<size_t>(width) * kPixelBytes);
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &out, onError, onWarning);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  const bool written = info && encode(png, info, pixels, width, height, stride, filters);
  png_destroy_write_struct(&png, &info);
  if (written) return;
  // A refused write is told as cairo tells it.
  const std::string reason = out.error == "write" ? "error while writing to output stream"
                             : out.error.empty()  ? "out of memory"
                                                  : out.error;
  throw std::runtime_error(curves_text::kCannotDraw + reason);
}

}  // namespace trv
