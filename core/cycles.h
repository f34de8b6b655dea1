// Cycle positions: the physical (23-day), emotional (28-day) and intellectual
// (33-day) values on a scale whose middle, 50, is the zero line, and the
// critical-day marks read from them.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace trv {

enum class Cycle { Physical = 0, Emotional = 1, Intellectual = 2 };

struct CycleSpec {
  char letter;
  int period;
  double amplitude;
  const char* name;  // in lower case
};

inline constexpr std::array<CycleSpec, 3> kCycles = {CycleSpec{'P', 23, 18.5, "physical"},
                                                     CycleSpec{'E', 28, 20.5, "emotional"},
                                                     CycleSpec{'I', 33, 21.5, "intellectual"}};

// Slightly less than 2 pi, held in single precision.
inline constexpr float kFullTurn = 6.28318f;

// floor(sin(fraction of the cycle passed x full turn) x amplitude), for day
// count d: the whole steps of its swing about the zero line.
int cycleSwingSteps(int64_t d, Cycle cycle);
// The steps on the chart's scale, whose middle, 50, is the zero line.
int cycleValue(int64_t d, Cycle cycle);
// 100 sin(2 pi d / period), with the exact full turn: where the cycle stands
// in its swing, from -100 to 100, as the exported data and the curves give it.
double cyclePercent(int64_t d, Cycle cycle);

struct CycleValues {
  int p = 50;
  int e = 50;
  int i = 50;
  bool operator==(const CycleValues&) const = default;
};
CycleValues cycleValues(int64_t d);

// cycleValues for day after day. A value depends on d only through the
// day's place in its cycle and the binary exponent of d / period, which
// together fix the rounded fraction of the cycle bit for bit; asked for the
// day after the one before, as a chart asks, the table steps each place on
// by one.
class CycleValueTable {
 public:
  CycleValues values(int64_t d);

 private:
  // Where a day count stands in a cycle's table: its whole periods, the row
  // of their exponent and its place in the period.
  struct Spot {
    uint64_t periods = 0;
    size_t row = 0;
    uint64_t place = 0;
  };

  template <Cycle cycle>
  int value(int64_t d, bool stepped);

  // Each cycle's spot on the day asked for last, and the day after it (or
  // none when that day was not in the table).
  std::array<Spot, 3> spots_{};
  int64_t next_ = -1;
};

// In the order they are tested and written.
enum class CriticalMark {
  EmotionalCrossing,
  PhysicalUp,
  IntellectualUp,
  PhysicalDown,
  IntellectualDown
};

struct CriticalMarks {
  std::array<CriticalMark, 5> marks{};
  int count = 0;
};
CriticalMarks criticalMarks(const CycleValues& v);
// The cycle whose crossing the mark stands for.
Cycle cycleOf(CriticalMark mark);

// "E* ", "P+ ", "I+ ", "P- ", "I- ".
const char* printedMark(CriticalMark mark);
// "E ", "P+ ", "I+ ", "P- ", "I- ".
const char* screenMark(CriticalMark mark);

}  // namespace trv
