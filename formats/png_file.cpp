// The PNG file of a picture, written with libpng: each row turned into red,
// green and blue bytes and its filter chosen as libpng's heuristic chooses
// it. A picture of any size is filtered on a thread of its own, a band of
// rows ahead, while its rows are deflated here as libpng deflates them and
// handed to libpng as its chunks; a small one (whose window libpng narrows)
// is handed to libpng row by row under the filter chosen.
#include "formats/png_file.h"

#include <png.h>
#include <zlib.h>
#ifdef __SSE2__
#include <emmintrin.h>
#endif

#include <algorithm>
#include <array>
#include <atomic>
#include <bit>
#include <climits>
#include <csetjmp>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "formats/curves_texts.h"
#include "posix/quiet_thread.h"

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

// What each filter's bytes of a row add up to, in the order of kFilters.
using FilterSums = std::array<uint64_t, kFilters.size()>;

// Adds the bytes of row x from at to end to the sums, b being the row
// above; each behind a pixel of zeros.
void addSums(const unsigned char* x, const unsigned char* b, size_t at, size_t end,
             FilterSums& sums) {
  for (; at < end; ++at) {
    const uint8_t value = x[at];
    const uint8_t left = x[at - kPixelBytes];
    const uint8_t upper = b[at];
    const uint8_t corner = b[at - kPixelBytes];
    sums[0] += magnitude(value);
    sums[1] += magnitude(static_cast<uint8_t>(value - left));
    sums[2] += magnitude(static_cast<uint8_t>(value - upper));
    sums[3] += magnitude(static_cast<uint8_t>(value - ((left + upper) >> 1)));
    sums[4] += magnitude(static_cast<uint8_t>(value - paeth(left, upper, corner)));
  }
}

#ifdef __SSE2__
// Sixteen bytes of a row at once: the row's own, and the four predictions
// taken from them (left, upper and upper left) that the filters subtract.
struct Bytes16 {
  __m128i value, left, upper, corner;

  Bytes16(const unsigned char* x, const unsigned char* b, size_t at)
      : value(load(x + at)),
        left(load(x + at - kPixelBytes)),
        upper(load(b + at)),
        corner(load(b + at - kPixelBytes)) {}

  static __m128i load(const unsigned char* at) {
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
  }
  __m128i sub() const { return _mm_sub_epi8(value, left); }
  __m128i up() const { return _mm_sub_epi8(value, upper); }
  // The average rounded down: pavgb rounds up where the two differ in
  // their lowest bit.
  __m128i average() const {
    const __m128i rounded = _mm_and_si128(_mm_xor_si128(left, upper), _mm_set1_epi8(1));
    return _mm_sub_epi8(value, _mm_sub_epi8(_mm_avg_epu8(left, upper), rounded));
  }
  __m128i paeth() const {
    const __m128i zero = _mm_setzero_si128();
    const __m128i predicted =
        _mm_packus_epi16(predict(_mm_unpacklo_epi8(left, zero), _mm_unpacklo_epi8(upper, zero),
                                 _mm_unpacklo_epi8(corner, zero)),
                         predict(_mm_unpackhi_epi8(left, zero), _mm_unpackhi_epi8(upper, zero),
                                 _mm_unpackhi_epi8(corner, zero)));
    return _mm_sub_epi8(value, predicted);
  }

 private:
  static __m128i either(__m128i mask, __m128i yes, __m128i no) {
    return _mm_or_si128(_mm_and_si128(mask, yes), _mm_andnot_si128(mask, no));
  }
  static __m128i distance(__m128i v) {
    return _mm_max_epi16(v, _mm_sub_epi16(_mm_setzero_si128(), v));
  }
  // Paeth's predictor of eight bytes widened to 16 bits each.
  static __m128i predict(__m128i a, __m128i b, __m128i c) {
    const __m128i toA = distance(_mm_sub_epi16(b, c));
    const __m128i toB = distance(_mm_sub_epi16(a, c));
    const __m128i toC = distance(_mm_sub_epi16(_mm_add_epi16(a, b), _mm_add_epi16(c, c)));
    const __m128i notA = _mm_or_si128(_mm_cmpgt_epi16(toA, toB), _mm_cmpgt_epi16(toA, toC));
    return either(notA, either(_mm_cmpgt_epi16(toB, toC), c, b), a);
  }
};

// The same sums over 16 bytes at a time from the row's start, as far as
// whole sixteens go; where they end.
size_t addSumsBy16(const unsigned char* x, const unsigned char* b, size_t end, FilterSums& sums) {
  const __m128i zero = _mm_setzero_si128();
  // The bytes' sizes added up in each half.
  const auto sized = [&](__m128i v) {
    return _mm_sad_epu8(_mm_min_epu8(v, _mm_sub_epi8(zero, v)), zero);
  };
  __m128i totals[kFilters.size()];
  for (__m128i& total : totals) total = zero;
  size_t at = 0;
  for (; at + 16 <= end; at += 16) {
    const Bytes16 bytes(x, b, at);
    totals[0] = _mm_add_epi64(totals[0], sized(bytes.value));
    totals[1] = _mm_add_epi64(totals[1], sized(bytes.sub()));
    totals[2] = _mm_add_epi64(totals[2], sized(bytes.up()));
    totals[3] = _mm_add_epi64(totals[3], sized(bytes.average()));
    totals[4] = _mm_add_epi64(totals[4], sized(bytes.paeth()));
  }
  for (size_t f = 0; f < kFilters.size(); ++f) {
    sums[f] += static_cast<uint64_t>(_mm_cvtsi128_si64(totals[f])) +
               static_cast<uint64_t>(_mm_cvtsi128_si64(_mm_unpackhi_epi64(totals[f], totals[f])));
  }
  return at;
}

// The bytes under the filter (a place in kFilters) 16 at a time, as far as
// whole sixteens go; where they end.
size_t filterBy16(size_t f, const unsigned char* x, const unsigned char* b, size_t end,
                  unsigned char* out) {
  const auto each = [&](auto filtered) {
    size_t at = 0;
    for (; at + 16 <= end; at += 16) {
      _mm_storeu_si128(reinterpret_cast<__m128i*>(out + at), filtered(Bytes16(x, b, at)));
    }
    return at;
  };
  switch (f) {
    case 1:
      return each([](const Bytes16& bytes) { return bytes.sub(); });
    case 2:
      return each([](const Bytes16& bytes) { return bytes.up(); });
    case 3:
      return each([](const Bytes16& bytes) { return bytes.average(); });
    case 4:
      return each([](const Bytes16& bytes) { return bytes.paeth(); });
    default:
      return 0;
  }
}
#endif

// The rows of red, green and blue bytes, this one and the one above, each
// behind a pixel of zeros, and the filter each would be written under.
class RowFilters {
 public:
  explicit RowFilters(size_t rowBytes)
      : rowBytes_(rowBytes), row_(kPixelBytes + rowBytes), above_(kPixelBytes + rowBytes) {}

  // The row to fill next.
  unsigned char* row() { return row_.data() + kPixelBytes; }

  // The filter of the row, by its place in kFilters (its type in the
  // file): the one whose bytes add up to the least.
  size_t best() const {
    const unsigned char* x = row_.data() + kPixelBytes;
    const unsigned char* b = above_.data() + kPixelBytes;
    FilterSums sums{};
#ifdef __SSE2__
    const size_t done = addSumsBy16(x, b, rowBytes_, sums);
#else
    const size_t done = 0;
#endif
    addSums(x, b, done, rowBytes_, sums);
    size_t best = 0;
    for (size_t f = 1; f < kFilters.size(); ++f) {
      if (sums[f] < sums[best]) best = f;
    }
    return best;
  }

  // The row's bytes under that filter.
  void filter(size_t f, unsigned char* out) const {
    const unsigned char* x = row_.data() + kPixelBytes;
    const unsigned char* b = above_.data() + kPixelBytes;
    if (f == 0) {
      std::memcpy(out, x, rowBytes_);
      return;
    }
#ifdef __SSE2__
    const size_t done = filterBy16(f, x, b, rowBytes_, out);
#else
    const size_t done = 0;
#endif
    const auto less = [&](auto predicted) {
      for (size_t i = done; i < rowBytes_; ++i) {
        out[i] = static_cast<unsigned char>(x[i] - predicted(i));
      }
    };
    switch (f) {
      case 1:
        less([&](size_t i) { return x[i - kPixelBytes]; });
        break;
      case 2:
        less([&](size_t i) { return b[i]; });
        break;
      case 3:
        less([&](size_t i) { return (x[i - kPixelBytes] + b[i]) >> 1; });
        break;
      default:
        less([&](size_t i) { return paeth(x[i - kPixelBytes], b[i], b[i - kPixelBytes]); });
    }
  }

  // The row becomes the one above the next.
  void next() { row_.swap(above_); }

 private:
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

// Four pixels at a time in three words (on a little-endian machine), each
// pixel's bytes reversed to put red first.
void rgbRow(const unsigned char* source, int width, unsigned char* row) {
  const auto rgb = [&](int x) {
    uint32_t pixel;
    std::memcpy(&pixel, source + 4 * static_cast<ptrdiff_t>(x), sizeof pixel);
    return __builtin_bswap32(pixel) >> 8;
  };
  int x = 0;
  for (; std::endian::native == std::endian::little && x + 4 <= width;
       x += 4, row += 4 * kPixelBytes) {
    const uint32_t p0 = rgb(x), p1 = rgb(x + 1), p2 = rgb(x + 2), p3 = rgb(x + 3);
    const uint32_t words[3] = {p0 | p1 << 24, p1 >> 8 | p2 << 16, p2 >> 16 | p3 << 8};
    std::memcpy(row, words, sizeof words);
  }
  for (; x < width; ++x, row += kPixelBytes) {
    const uint32_t pixel = rgb(x);
    row[0] = static_cast<unsigned char>(pixel);
    row[1] = static_cast<unsigned char>(pixel >> 8);
    row[2] = static_cast<unsigned char>(pixel >> 16);
  }
}

// The rows under their filters, made on a thread of its own a band ahead
// of the rows taken: each row its filter's type and its filtered bytes.
// The thread is started with every signal blocked, which it keeps, and
// ends before the rows do; where it cannot start, the rows are made as
// they are taken.
class FilteredRows {
 public:
  FilteredRows(const unsigned char* pixels, int width, int height, int stride)
      : pixels_(pixels),
        width_(width),
        height_(height),
        stride_(stride),
        rowBytes_(static_cast<size_t>(width) * kPixelBytes),
        filters_(rowBytes_),
        band_(kBand * (rowBytes_ + 1)) {
    try {
      thread_ = startQuietThread([this] { makeAll(); });
    } catch (const std::system_error&) {
    }
  }
  ~FilteredRows() {
    taken_.store(INT_MAX, std::memory_order_release);
    taken_.notify_one();
    if (thread_.joinable()) thread_.join();
  }
  FilteredRows(const FilteredRows&) = delete;
  FilteredRows& operator=(const FilteredRows&) = delete;

  size_t size() const { return rowBytes_ + 1; }

  // Row y, the rows before it being done with: size() bytes.
  const unsigned char* take(int y) {
    if (!thread_.joinable()) {
      make(y);
      return slot(y);
    }
    taken_.store(y, std::memory_order_release);
    int made = made_.load(std::memory_order_acquire);
    if (made > y) {
      if (y % kWake == 0) taken_.notify_one();
      return slot(y);
    }
    // Told before waiting, as the thread may wait for it.
    taken_.notify_one();
    while (made <= y) {
      made_.wait(made, std::memory_order_acquire);
      made = made_.load(std::memory_order_acquire);
    }
    return slot(y);
  }

 private:
  // Rows made ahead, and how many are made or taken between the wakings
  // of the other side.
  static constexpr int kBand = 64;
  static constexpr int kWake = 16;

  unsigned char* slot(int y) {
    return band_.data() + static_cast<size_t>(y % kBand) * (rowBytes_ + 1);
  }

  void make(int y) {
    rgbRow(pixels_ + static_cast<ptrdiff_t>(y) * stride_, width_, filters_.row());
    const size_t f = filters_.best();
    unsigned char* out = slot(y);
    out[0] = static_cast<unsigned char>(f);
    filters_.filter(f, out + 1);
    filters_.next();
  }

  void makeAll() {
    for (int y = 0; y < height_; ++y) {
      // The row kBand before this one, in its place, is done with.
      int taken = taken_.load(std::memory_order_acquire);
      if (taken <= y - kBand) {
        made_.notify_one();
        while (taken <= y - kBand) {
          taken_.wait(taken, std::memory_order_acquire);
          taken = taken_.load(std::memory_order_acquire);
        }
      }
      if (taken == INT_MAX) return;
      make(y);
      made_.store(y + 1, std::memory_order_release);
      if ((y + 1) % kWake == 0 || y + 1 == height_) made_.notify_one();
    }
  }

  const unsigned char* pixels_;
  const int width_, height_, stride_;
  const size_t rowBytes_;
  RowFilters filters_;
  std::vector<unsigned char> band_;
  std::atomic<int> made_{0};
  std::atomic<int> taken_{0};
  std::thread thread_;
};

// The image data deflated as libpng deflates it, in its chunks: zlib at its
// default level with its widest window and default memory, tuned for
// filtered rows, 8 KiB of it to a chunk.
constexpr int kWindowBits = 15;
constexpr int kMemoryLevel = 8;
constexpr size_t kChunkBytes = 8192;
// Image data of up to this many bytes libpng deflates in a narrower
// window.
constexpr size_t kNarrowedWindow = 16384;

struct Deflation {
  z_stream stream{};
  bool open = false;
  std::array<unsigned char, kChunkBytes> chunk{};

  ~Deflation() {
    if (open) deflateEnd(&stream);
  }
};

constexpr png_byte kIdat[5] = "IDAT";
constexpr png_byte kIend[5] = "IEND";

// The rows deflated into IDAT chunks, then the IEND chunk, through libpng.
void deflateRows(png_structp png, FilteredRows& rows, int height, Deflation& deflation) {
  z_stream& z = deflation.stream;
  const int opened =
      deflateInit2(&z, Z_DEFAULT_COMPRESSION, Z_DEFLATED, kWindowBits, kMemoryLevel, Z_FILTERED);
  if (opened != Z_OK) png_error(png, opened == Z_MEM_ERROR ? "insufficient memory" : "zlib error");
  deflation.open = true;
  const auto fresh = [&] {
    z.next_out = deflation.chunk.data();
    z.avail_out = kChunkBytes;
  };
  fresh();
  const auto full = [&] {
    if (z.avail_out != 0) return;
    png_write_chunk(png, kIdat, deflation.chunk.data(), kChunkBytes);
    fresh();
  };
  for (int y = 0; y < height; ++y) {
    z.next_in = const_cast<unsigned char*>(rows.take(y));
    z.avail_in = static_cast<uInt>(rows.size());
    while (z.avail_in > 0) {
      if (deflate(&z, Z_NO_FLUSH) == Z_STREAM_ERROR) png_error(png, "zlib error");
      full();
    }
  }
  for (;;) {
    const int status = deflate(&z, Z_FINISH);
    full();
    if (status == Z_STREAM_END) break;
    if (status != Z_OK && status != Z_BUF_ERROR) png_error(png, "zlib error");
  }
  const size_t rest = kChunkBytes - z.avail_out;
  if (rest > 0) png_write_chunk(png, kIdat, deflation.chunk.data(), rest);
  png_write_chunk(png, kIend, nullptr, 0);
}

// The file through libpng; false when libpng gave up. Nothing here needs
// destroying when libpng jumps back out of it.
bool encode(png_structp png, png_infop info, const unsigned char* pixels, int width, int height,
            int stride, RowFilters& filters, std::unique_ptr<FilteredRows>& rows,
            Deflation& deflation) {
  if (setjmp(png_jmpbuf(png))) return false;
  png_set_write_fn(png, png_get_error_ptr(png), put, flush);
  png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
               PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  png_color_16 white{};
  white.red = white.green = white.blue = white.gray = 255;
  png_set_bKGD(png, info, &white);
  png_write_info(png, info);
  const size_t rowBytes = static_cast<size_t>(width) * kPixelBytes;
  // libpng leaves out the filters that need a neighbour a picture of one
  // row or column lacks, and there it chooses each row itself.
  const bool chosenHere = width > 1 && height > 1;
  if (chosenHere && (rowBytes + 1) * static_cast<size_t>(height) > kNarrowedWindow) {
    rows = std::make_unique<FilteredRows>(pixels, width, height, stride);
    deflateRows(png, *rows, height, deflation);
    return true;
  }
  // The first row goes under all five filters, so that libpng keeps the
  // row above from then on, as the others need it.
  for (int y = 0; y < height; ++y) {
    rgbRow(pixels + static_cast<ptrdiff_t>(y) * stride, width, filters.row());
    if (chosenHere && y > 0) {
      png_set_filter(png, PNG_FILTER_TYPE_BASE, kFilters[filters.best()]);
    }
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
  std::unique_ptr<FilteredRows> rows;
  Deflation deflation;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &out, onError, onWarning);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  const bool written =
      info && encode(png, info, pixels, width, height, stride, filters, rows, deflation);
  png_destroy_write_struct(&png, &info);
  rows.reset();
  if (written) return;
  // A refused write is told as cairo tells it.
  const std::string reason = out.error == "write" ? "error while writing to output stream"
                             : out.error.empty()  ? "out of memory"
                                                  : out.error;
  throw std::runtime_error(curves_text::kCannotDraw + reason);
}

}  // namespace trv
