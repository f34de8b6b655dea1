// The hand-off between the programs of the system: what a program that
// starts another one leaves for it (the terminal as it left it, with the
// screen, cursor and colour, and the keys typed ahead), kept in an inherited
// memory file whose descriptor number the started program finds in an
// environment variable.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "pc/keys.h"
#include "pc/program_switch.h"
#include "terminal/terminal_state.h"

namespace trv {

inline constexpr const char* kHandOffVariable = "TRIVELO_HANDOFF_FD";

struct HandOff {
  TerminalState terminal;
  std::vector<Key> typeAhead;

  // What the console of the started program takes over.
  ConsoleState console() const { return {terminal.screen, terminal.cursor, typeAhead}; }
};

// The hand-off as the fixed-size bytes of the memory file, and back. decode
// refuses anything that is not exactly such a record (size, magic, ranges,
// checksum).
std::string encodeHandOff(const HandOff& handOff);
std::optional<HandOff> decodeHandOff(std::string_view bytes);
// The checksum that ends the record, over the bytes before it: 32-bit
// FNV-1a, stored least significant byte first.
uint32_t handOffChecksum(std::string_view bytes);

// Writes the hand-off into a new memory file, sealed against any change,
// that survives exec, and returns its descriptor, or -1 with the reason in
// error.
int createHandOffFile(const HandOff& handOff, std::string& error);

// In a started program: the hand-off named by kHandOffVariable. The variable
// is removed; the file is read and closed. A variable that is not a plain
// descriptor number, or a descriptor that is not a memory file sealed
// against every change and of the hand-off's size, is ignored and the
// descriptor left alone.
std::optional<HandOff> takeInheritedHandOff();

}  // namespace trv
