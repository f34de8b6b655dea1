// The logo screen with its changing colours, and the screen blank.
#include <array>
#include <cstdint>
#include <string>

#include "main/logo_art.h"
#include "main/trvl.h"
#include "widgets/palette.h"

namespace trv {

namespace {

// A colour 1-15 drawn from a generator seeded with the time of day.
int colourFromClock(Console& c) {
  const LocalDateTime now = c.now();
  // The seed counts hundredths of a second since midnight, so two calls that read the same
  // hundredth give the same colour. The mixing below spreads neighbouring seeds far apart.
  uint64_t seed = static_cast<uint64_t>(now.secondsSinceMidnight) * 100 +
                  static_cast<uint64_t>(c.clockMicros() / 10000 % 100);
  seed += 0x9E3779B97F4A7C15ULL;
  seed = (seed ^ (seed >> 30)) * 0xBF58476D1CE4E5B9ULL;
  seed = (seed ^ (seed >> 27)) * 0x94D049BB133111EBULL;
  seed ^= seed >> 31;
  // The top 53 bits over 2^53 give r from 0 up to but not including 1. For r = 0.5, 15 * r is 7.5,
  // cut to 7, and the colour is 8; 0 never comes out.
  const double r = static_cast<double>(seed >> 11) / 9007199254740992.0;
  return static_cast<int>(15 * r) + 1;
}

// The bars, the texts on them and the blinking mark.
constexpr Colours kBarColours{{1, 1}, {7, 7}};
constexpr Colours kBarTextColours{{15, 1}, {0, 7}};
constexpr Colours kMarkColours{{31, 0}, {31, 0}};

void pickLogoColour(Console& c) {
  if (c.colour()) {
    c.setColour(colourFromClock(c), 0);
  } else {
    c.use(palette::kPlain);
  }
}

}  // namespace

MenuForm showLogo(TrvlState& state) {
  Console& c = state.console;
  state.cover = Cover::WholeScreen;
  c.use(kBarColours);
  const std::string bar(80, '\xDB');
  c.printAt(6, 1, bar);
  c.printAt(20, 1, bar);
  c.use(kBarTextColours);
  printAt(c, kLogoVersion);
  c.printAt(20, 21, kMakerLine);
  c.use(kMarkColours);
  printAt(c, kLogoMark);
  std::array<std::string, 11> lines;
  for (int line = 1; line <= 11; ++line) lines[line - 1] = logoLine(line);
  for (;;) {
    pickLogoColour(c);
    for (int line = 1; line <= 6; ++line) c.printAt(7 + line, 1, lines[line - 1]);
    pickLogoColour(c);
    for (int line = 7; line <= 11; ++line) c.printAt(7 + line, 1, lines[line - 1]);
    // Without a key or click the loop picks new colours.
    if (c.waitKeyOrClick(3)) return MenuForm::Full;
  }
}

MenuForm blankScreen(TrvlState& state) {
  Console& c = state.console;
  c.use(palette::kBlack);
  c.clearScreen();
  state.cover = Cover::WholeScreen;
  c.waitAnyKey();
  return MenuForm::Full;
}

}  // namespace trv
