// forecast/: trvlmod2, the forecast text program that trvl starts: it shows
// and prints the advice of the day code handed over, then starts trvl again.
#pragma once

#include "pc/console.h"
#include "pc/printer.h"
#include "pc/program_switch.h"

namespace trv {

// The console has taken over the screen trvl left.
void runTrvlmod2(Console& console, PrinterStream& printer, ProgramSwitch& programs);

}  // namespace trv
