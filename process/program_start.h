// Starting another program of the system in place of the running one: the
// program of that name beside the running executable, or in its installed
// place relative to it (never one found through PATH), replaces this
// process, and the hand-off reaches it in an inherited memory file.
#pragma once

#include <string>

#include "pc/printer.h"
#include "pc/program_switch.h"
#include "process/handoff.h"
#include "terminal/terminal_backend.h"

namespace trv {

// Returns only when the program could not be started, with the reason.
std::string startProgramWithHandOff(const std::string& name, const HandOff& handOff);

// The program switch of a program on the terminal: what the printer holds
// back goes to its spool for the next program, and the terminal's state and
// the console's go with the hand-off.
class ProgramStarter : public ProgramSwitch {
 public:
  ProgramStarter(TerminalBackend& terminal, PrinterDevice& printer)
      : terminal_(terminal), printer_(printer) {}
  std::string startProgram(const std::string& name, const ConsoleState& state) override;

 private:
  TerminalBackend& terminal_;
  PrinterDevice& printer_;
};

}  // namespace trv
