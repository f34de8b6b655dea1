// The chart's and the comparison's PNG, drawn with cairo by the module
// trivelo-pictures.so
// beside the programs, which trvl loads only for it: every other start of
// trvl, and each hand-off, goes without cairo and the libraries it uses.
//
// The module's entry is plain C: a versioned request of plain values in, a
// status out, the bytes handed to the request's writer as they are made. No
// exception crosses it.
#pragma once

#include <stddef.h>
#include <stdint.h>

#include <string>

#include "formats/byte_output.h"
#include "formats/curves.h"

extern "C" {

// The request's layout; a module of another version refuses it.
#define TRVL_PICTURES_VERSION 2

struct TrvlPicturesDate {
  int32_t year, month, day;
};

struct TrvlPicturesPerson {
  const char* name;  // code page 437, ended by a NUL
  TrvlPicturesDate birthdate;
};

struct TrvlPicturesRequest {
  uint32_t version;  // TRVL_PICTURES_VERSION
  const struct TrvlPicturesPerson* persons;
  size_t personCount;
  TrvlPicturesDate from;
  int32_t days;
  const int32_t* cycles;  // TrendCycle values
  size_t cycleCount;
  int32_t width, height;
  int32_t hasToday;
  TrvlPicturesDate today;
  // Nonzero: the comparison of the first two persons over the days, not
  // their cycles.
  int32_t comparison;
  // Takes the next bytes of the picture; 0 when it has, else the drawing
  // stops.
  int (*write)(void* context, const unsigned char* bytes, size_t size);
  void* context;
};

// 0 when the picture is drawn; otherwise the reason, ended by a NUL, in
// error (errorSize bytes at most).
typedef int (*TrvlDrawPng)(const struct TrvlPicturesRequest* request, char* error,
                           size_t errorSize);
}

namespace trv {

inline constexpr const char* kPicturesModule = "trivelo-pictures.so";
inline constexpr const char* kDrawPng = "trvlDrawPng";

// Loads the module, so that a failure to is told before anything is
// written. Throws std::runtime_error.
void loadPicturesModule();

// The PNG into out. Throws std::runtime_error when the module cannot be
// loaded or the picture cannot be made, and what out's sink throws.
void writeChartPng(const DataChart& chart, const CurveOptions& options, ByteWriter& out);
void writeComparisonPng(const DataComparison& comparison, const CurveOptions& options,
                        ByteWriter& out);

// The picture drawn with cairo, its bytes to write; in the module.
void drawChartPng(const DataChart& chart, const CurveOptions& options,
                  int (*write)(void* context, const unsigned char* bytes, size_t size),
                  void* context);
void drawComparisonPng(const DataComparison& comparison, const CurveOptions& options,
                       int (*write)(void* context, const unsigned char* bytes, size_t size),
                       void* context);

}  // namespace trv
