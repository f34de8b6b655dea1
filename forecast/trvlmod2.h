// trvlmod2: the forecast text program.
#pragma once

#include "console/console.h"
#include "console/printer.h"

namespace trv {

void runTrvlmod2(Console& console, PrinterStream& printer);

}  // namespace trv
