// For the tests of the comparison over a span: the figures of two persons
// on a day worked out here from the rules of the comparison report, apart
// from the code under test: each position from the cycle's swing in single
// precision floored onto the scale around 50, each percentage 100 less the
// difference times the cycle's factor, and the overall one their mean, each
// rounded to the nearest, a half to the even neighbour.
#pragma once

#include <array>
#include <cfenv>
#include <cmath>
#include <cstdint>

namespace trv::test {

inline int modelPosition(int64_t d, int period, double amplitude) {
  const double q = static_cast<double>(d) / period;
  const double f = q - std::floor(q);
  return static_cast<int>(std::floor(std::sin(f * static_cast<double>(6.28318f)) * amplitude)) + 50;
}

// The three percentages and the overall one of persons who have lived d1
// and d2 days.
inline std::array<int, 4> modelFigures(int64_t d1, int64_t d2) {
  constexpr int kPeriods[] = {23, 28, 33};
  constexpr double kAmplitudes[] = {18.5, 20.5, 21.5};
  constexpr float kFactors[] = {2.77f, 2.56f, 2.38f};
  std::array<int, 4> figures{};
  int sum = 0;
  for (int c = 0; c < 3; ++c) {
    const int difference = std::abs(modelPosition(d1, kPeriods[c], kAmplitudes[c]) -
                                    modelPosition(d2, kPeriods[c], kAmplitudes[c]));
    figures[static_cast<size_t>(c)] =
        static_cast<int>(std::nearbyint(100.0 - difference * static_cast<double>(kFactors[c])));
    sum += figures[static_cast<size_t>(c)];
  }
  figures[3] = static_cast<int>(std::nearbyint(sum / 3.0));
  return figures;
}

}  // namespace trv::test
