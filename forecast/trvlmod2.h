// forecast/: trvlmod2, the forecast text program that trvl starts: it shows
// and prints the advice of the day code handed over, then starts trvl again.
#pragma once

#include "pc/console.h"
#include "pc/printer.h"

namespace trv {

void runTrvlmod2(Console& console, PrinterStream& printer);

}  // namespace trv
