// The DayCode rules: the two triple codes first, then one letter per cycle.
#include "compose/day_code.h"

namespace trv {

namespace {

// P and I are critical at 50 and 52 (the rising crossing and the last day
// above the line); E only at 50.
char physicalOrIntellectual(int value) {
  if (value > 52) return 'H';
  if (value >= 50) return 'C';
  return 'L';
}

char emotional(int value) {
  if (value > 50) return 'H';
  if (value == 50) return 'C';
  return 'L';
}

}  // namespace

std::string dayCode(const CycleValues& v) {
  if (v.p == 68 && v.e == 70 && v.i == 71) return "THJ";
  if (v.p == 32 && v.e == 31 && v.i == 29) return "TLJ";
  return {physicalOrIntellectual(v.p), emotional(v.e), physicalOrIntellectual(v.i)};
}

}  // namespace trv
