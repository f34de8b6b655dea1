// The screen hand-off between the programs of the system: what a program
// that starts another one leaves for it (screen, cursor, colour, and the
// state of the terminal it set up), kept in an inherited memory file whose
// descriptor number the started program finds in an environment variable.
#pragma once

#include <termios.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "pc/backend.h"

namespace trv {

inline constexpr const char* kHandOffVariable = "TRIVELO_HANDOFF_FD";

struct TerminalHandOff {
  HandOff handOff;
  // The first program switched the terminal to the alternate screen and the
  // application keypad; the last one to end switches it back.
  bool alternateScreen = false;
  // The terminal shows handOff.screen as it is (not the too-small message).
  bool imageShown = true;
  // The terminal's mode before the first program made it raw.
  std::optional<termios> originalMode;
};

// The hand-off as the fixed-size bytes of the memory file, and back. decode
// refuses anything that is not exactly such a record (size, magic, ranges,
// checksum).
std::string encodeHandOff(const TerminalHandOff& handOff);
std::optional<TerminalHandOff> decodeHandOff(std::string_view bytes);
// The checksum that ends the record, over the bytes before it: 32-bit
// FNV-1a, stored least significant byte first.
uint32_t handOffChecksum(std::string_view bytes);

// Writes the hand-off into a new memory file, sealed against any change,
// that survives exec, and returns its descriptor, or -1 with the reason in
// error.
int createHandOffFile(const TerminalHandOff& handOff, std::string& error);

// In a started program: the hand-off named by kHandOffVariable. The variable
// is removed; the file is read and closed. A variable that is not a plain
// descriptor number, or a descriptor that is not a memory file sealed
// against every change and of the hand-off's size, is ignored and the
// descriptor left alone.
std::optional<TerminalHandOff> takeInheritedHandOff();

}  // namespace trv
