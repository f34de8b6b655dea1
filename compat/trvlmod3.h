// trvlmod3: the comparison program.
#pragma once

#include "console/console.h"
#include "console/printer.h"

namespace trv {

void runTrvlmod3(Console& console, PrinterStream& printer);

}  // namespace trv
