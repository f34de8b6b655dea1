// The PNG file of a picture: byte for byte the file cairo writes for the
// same surface, for pictures whose rows each of the five filters wins, small
// and large, for a chart's curves, and for pictures of one row or one
// column; a write that fails stops it with cairo's reason.
#include "formats/png_file.h"

#include <cairo.h>
#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdint>
#include <memory>
#include <random>
#include <set>
#include <stdexcept>
#include <string>

#include "formats/curves.h"
#include "formats/pictures.h"

namespace trv {
namespace {

struct SurfaceDestroy {
  void operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); }
};
using Surface = std::unique_ptr<cairo_surface_t, SurfaceDestroy>;

int append(void* context, const unsigned char* bytes, size_t size) {
  static_cast<std::string*>(context)->append(reinterpret_cast<const char*>(bytes), size);
  return 0;
}

std::string ours(cairo_surface_t* surface) {
  cairo_surface_flush(surface);
  std::string file;
  writePngFile(cairo_image_surface_get_data(surface), cairo_image_surface_get_width(surface),
               cairo_image_surface_get_height(surface), cairo_image_surface_get_stride(surface),
               append, &file);
  return file;
}

std::string cairos(cairo_surface_t* surface) {
  std::string file;
  cairo_surface_write_to_png_stream(
      surface,
      [](void* context, const unsigned char* bytes, unsigned int size) {
        append(context, bytes, size);
        return CAIRO_STATUS_SUCCESS;
      },
      &file);
  return file;
}

uint32_t bigEndian(const std::string& bytes, size_t at) {
  uint32_t value = 0;
  for (size_t k = 0; k < 4; ++k) value = value << 8 | static_cast<uint8_t>(bytes[at + k]);
  return value;
}

// The filter of each row, from the file's image data.
std::set<int> filtersOf(const std::string& file, int width, int height) {
  std::string deflated;
  for (size_t at = 8; at + 8 <= file.size();) {
    const uint32_t size = bigEndian(file, at);
    if (file.compare(at + 4, 4, "IDAT") == 0) deflated += file.substr(at + 8, size);
    at += 12 + size;
  }
  const size_t rowBytes = 1 + 3 * static_cast<size_t>(width);
  std::string rows(rowBytes * static_cast<size_t>(height), '\0');
  uLongf size = rows.size();
  EXPECT_EQ(uncompress(reinterpret_cast<Bytef*>(rows.data()), &size,
                       reinterpret_cast<const Bytef*>(deflated.data()), deflated.size()),
            Z_OK);
  std::set<int> filters;
  for (size_t at = 0; at < size; at += rowBytes) filters.insert(static_cast<uint8_t>(rows[at]));
  return filters;
}

// Rows of noise, of one colour, of steps to the right, of the row above,
// of a slope from both sides, of small noise over what the neighbours
// predict, and of noise shifted: a picture in which each filter makes some
// row smallest, and the filters' sums often come close.
Surface mixedPicture(int width, int height) {
  Surface surface(cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height));
  cairo_surface_flush(surface.get());
  unsigned char* data = cairo_image_surface_get_data(surface.get());
  const int stride = cairo_image_surface_get_stride(surface.get());
  std::mt19937 random(7);
  for (int y = 0; y < height; ++y) {
    auto* row = reinterpret_cast<uint32_t*>(data + y * stride);
    const auto* above = y > 0 ? reinterpret_cast<const uint32_t*>(data + (y - 1) * stride) : row;
    for (int x = 0; x < width; ++x) {
      const auto step = static_cast<uint32_t>(x * 3 + y * 5) & 0xFF;
      switch (y % 7) {
        case 0:
          row[x] = random() & 0xFFFFFF;
          break;
        case 1:
          row[x] = 0x10C080;
          break;
        case 2:
          row[x] = step * 0x010101;
          break;
        case 3:
          row[x] = above[x];
          break;
        case 4:
          row[x] = (above[x] & 0xFEFEFE) / 2 + step * 0x010000;
          break;
        case 5:
          row[x] = (x > 0 ? row[x - 1] / 2 + above[x] / 2 : above[x]) +
                   static_cast<uint32_t>(random() & 0x030303);
          break;
        default:
          row[x] = x > 0 ? (above[x - 1] + 0x030201) & 0xFFFFFF : 0;
      }
    }
  }
  cairo_surface_mark_dirty(surface.get());
  return surface;
}

TEST(PngFile, TheBytesCairoWritesForTheSamePicture) {
  struct Case {
    int width, height;
  };
  for (const Case& c :
       {Case{37, 60}, Case{320, 240}, Case{333, 201}, Case{1, 7}, Case{9, 1}, Case{1, 1}}) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
    const Surface surface = mixedPicture(c.width, c.height);
    const std::string file = ours(surface.get());
    EXPECT_EQ(file, cairos(surface.get()));
    if (c.width > 1 && c.height > 1) {
      EXPECT_EQ(filtersOf(file, c.width, c.height), (std::set<int>{0, 1, 2, 3, 4}));
    }
  }
}

struct Reader {
  const std::string& bytes;
  size_t at = 0;
};

TEST(PngFile, TheBytesCairoWritesForAChartsCurves) {
  std::string drawn;
  drawChartPng({{{"Ann Lee", {7, 4, 1776}}}, {6, 9, 1995}, 90}, {}, append, &drawn);
  Reader reader{drawn};
  Surface surface(cairo_image_surface_create_from_png_stream(
      [](void* context, unsigned char* bytes, unsigned int size) {
        auto* read = static_cast<Reader*>(context);
        if (read->bytes.size() - read->at < size) return CAIRO_STATUS_READ_ERROR;
        read->bytes.copy(reinterpret_cast<char*>(bytes), size, read->at);
        read->at += size;
        return CAIRO_STATUS_SUCCESS;
      },
      &reader));
  ASSERT_EQ(cairo_surface_status(surface.get()), CAIRO_STATUS_SUCCESS);
  EXPECT_EQ(ours(surface.get()), cairos(surface.get()));
  EXPECT_EQ(ours(surface.get()), drawn);
}

TEST(PngFile, AWriteThatFailsStopsTheFile) {
  // Written row by row through libpng, and deflated beside the thread that
  // filters the rows.
  for (const int side : {64, 320}) {
    SCOPED_TRACE(side);
    const Surface surface = mixedPicture(side, side);
    size_t calls = 0;
    try {
      writePngFile(
          cairo_image_surface_get_data(surface.get()), side, side,
          cairo_image_surface_get_stride(surface.get()),
          [](void* context, const unsigned char*, size_t) {
            return ++*static_cast<size_t*>(context) > 8 ? 1 : 0;
          },
          &calls);
      ADD_FAILURE() << "no error";
    } catch (const std::runtime_error& e) {
      EXPECT_NE(std::string(e.what()).find("error while writing to output stream"),
                std::string::npos)
          << e.what();
    }
    EXPECT_EQ(calls, 9u);
  }
}

}  // namespace
}  // namespace trv
