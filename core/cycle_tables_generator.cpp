// Writes a cycle table of core/cycle_sine.h to the file named, as C++,
// computed with the C library's sin: "swing", the swing steps of each cycle
// for every sign, row and place; "percent", the percentage of each place of
// every trend cycle, exactly (hexadecimal literals).
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "core/cycle_sine.h"
#include "core/trend.h"

namespace {

using namespace trv;

// A day count of the row and place given (a row of bit width w holds the
// whole periods from 2^(w-1)), before birth when before is set.
int64_t dayOf(int row, int place, int period, bool before) {
  const int64_t periods = row == 0 ? 0 : int64_t{1} << (row - 1);
  const int64_t d = periods * period + place;
  return before ? -d : d;
}

void writeSwingTable(FILE* out) {
  std::fprintf(out, "inline constexpr int8_t kSwingTable[2][%zu][%d][%d] = {\n", kCycles.size(),
               kSwingRows, kSwingPlaces);
  for (const bool before : {false, true}) {
    std::fprintf(out, "{\n");
    for (const CycleSpec& cycle : kCycles) {
      std::fprintf(out, " {\n");
      for (int row = 0; row < kSwingRows; ++row) {
        std::fprintf(out, "  {");
        for (int place = 0; place < cycle.period; ++place) {
          const double f = turnFraction(dayOf(row, place, cycle.period, before), cycle.period);
          std::fprintf(out, "%d,", swingSteps(std::sin(swingAngle(f)), cycle.amplitude));
        }
        std::fprintf(out, "},\n");
      }
      std::fprintf(out, " },\n");
    }
    std::fprintf(out, "},\n");
  }
  std::fprintf(out, "};\n");
}

void writePercentTable(FILE* out) {
  std::fprintf(out, "inline constexpr double kPercentTable[%zu][%d] = {\n", kTrendCycles.size(),
               kLongestPeriod);
  for (const TrendCycleSpec& cycle : kTrendCycles) {
    std::fprintf(out, " {");
    for (int r = 0; r < cycle.period; ++r) {
      std::fprintf(out, "%a,", 100.0 * std::sin(placeAngle(r, cycle.period)));
    }
    std::fprintf(out, "},\n");
  }
  std::fprintf(out, "};\n");
}

}  // namespace

int main(int argc, char** argv) {
  const bool swing = argc == 3 && std::strcmp(argv[1], "swing") == 0;
  if (!swing && !(argc == 3 && std::strcmp(argv[1], "percent") == 0)) {
    std::fprintf(stderr, "usage: cycle_tables_generator swing|percent FILE\n");
    return 2;
  }
  FILE* out = std::fopen(argv[2], "w");
  if (!out) {
    std::perror(argv[2]);
    return 1;
  }
  std::fprintf(out, "// Made by core/cycle_tables_generator.cpp when the programs are built.\n");
  if (swing) {
    writeSwingTable(out);
  } else {
    writePercentTable(out);
  }
  return std::fclose(out) == 0 ? 0 : 1;
}
