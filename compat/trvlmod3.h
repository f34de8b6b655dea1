// compat/: trvlmod3, the comparison program that trvl starts: its dialog for a
// date and two people, the report on the screen or paper, the way back.
#pragma once

#include "pc/console.h"
#include "pc/printer.h"
#include "pc/program_switch.h"

namespace trv {

// The console has taken over the screen trvl left.
void runTrvlmod3(Console& console, PrinterStream& printer, ProgramSwitch& programs);

}  // namespace trv
