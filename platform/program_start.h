// Starting another program of the system in place of the running one: the
// program of that name beside the running executable, or in its installed
// place relative to it (never one found through PATH), replaces this
// process, and the hand-off reaches it in an inherited memory file.
#pragma once

#include <string>

#include "platform/handoff.h"

namespace trv {

// A file of the system (such as the print module) where the programs
// stand; empty with errno set when there is none.
std::string findSystemFile(const std::string& name);

// Returns only when the program could not be started, with the reason.
std::string startProgramWithHandOff(const std::string& name, const TerminalHandOff& handOff);

}  // namespace trv
