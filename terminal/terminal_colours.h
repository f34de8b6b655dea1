// The PC's 16 text colours as the terminal shows them: their RGB values on
// the VGA, the nearest entry of the 256-colour palette, and the ANSI colour
// of the 16 (PC 1 blue is ANSI 4, PC 4 red is ANSI 1, PC 6 brown is ANSI 3,
// 8-15 the bright ones).
#pragma once

#include <array>
#include <cstdint>

namespace trv {

struct Rgb {
  uint8_t red = 0;
  uint8_t green = 0;
  uint8_t blue = 0;
  constexpr bool operator==(const Rgb&) const = default;
};

inline constexpr std::array<Rgb, 16> kPcRgb = {{
    {0, 0, 0},
    {0, 0, 170},
    {0, 170, 0},
    {0, 170, 170},
    {170, 0, 0},
    {170, 0, 170},
    {170, 85, 0},
    {170, 170, 170},
    {85, 85, 85},
    {85, 85, 255},
    {85, 255, 85},
    {85, 255, 255},
    {255, 85, 85},
    {255, 85, 255},
    {255, 255, 85},
    {255, 255, 255},
}};

// The ANSI colour number 0-15 of PC colour 0-15.
constexpr int ansiColourOf(int pc) {
  constexpr int kAnsiOfPc[8] = {0, 4, 2, 6, 1, 5, 3, 7};
  return kAnsiOfPc[pc & 7] + (pc & 8);
}

// The RGB value of entry 16-255 of the 256-colour palette: the 6x6x6 cube,
// then 24 greys.
constexpr Rgb paletteRgb(int index) {
  if (index >= 232) {
    const auto grey = static_cast<uint8_t>(8 + 10 * (index - 232));
    return {grey, grey, grey};
  }
  constexpr uint8_t kLevels[6] = {0, 95, 135, 175, 215, 255};
  const int cube = index - 16;
  return {kLevels[cube / 36], kLevels[cube / 6 % 6], kLevels[cube % 6]};
}

// The entry 16-255 of the 256-colour palette nearest to PC colour 0-15
// (entries 0-15 are the terminal's own and may be any colour).
constexpr int paletteIndexOf(int pc) {
  const Rgb want = kPcRgb[pc & 15];
  auto distance = [&want](const Rgb& rgb) {
    const int r = rgb.red - want.red;
    const int g = rgb.green - want.green;
    const int b = rgb.blue - want.blue;
    return r * r + g * g + b * b;
  };
  int best = 16;
  for (int index = 17; index < 256; ++index) {
    if (distance(paletteRgb(index)) < distance(paletteRgb(best))) best = index;
  }
  return best;
}

}  // namespace trv
