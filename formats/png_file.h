// The PNG file of a picture drawn in memory, in the pictures module: the
// bytes cairo_surface_write_to_png_stream writes for it (libpng's defaults:
// 8-bit RGB, a white background chunk, zlib at its default level, each row
// under the filter whose bytes, taken as signed, add up to the least),
// written with libpng, but with each row's filter chosen here: libpng tries
// the five filters one after the other over the row, where their sums are
// taken here side by side in one pass (sixteen bytes at a time where the
// machine has SSE2). The rows are filtered on a thread of their own while
// this one deflates them with zlib as libpng would and hands libpng its
// chunks; a picture so small that libpng deflates it in a narrower window,
// or of one row or column, goes to libpng row by row, told each row's
// filter.
#pragma once

#include <cstddef>

namespace trv {

// Takes the next bytes of the file; 0 when it has, else the file stops.
using PngWrite = int (*)(void* context, const unsigned char* bytes, size_t size);

// The picture's rows, stride bytes apart, of a 32-bit pixel each in the
// machine's order, 0xXXRRGGBB (cairo's RGB24), as PNG. Throws
// std::runtime_error when libpng fails or write refuses the bytes.
void writePngFile(const unsigned char* pixels, int width, int height, int stride, PngWrite write,
                  void* context);

}  // namespace trv
