// compat/: trvlmod3, the comparison program that trvl starts: its dialog for a
// date and two people, the report on the screen or paper, the way back.
#pragma once

#include "pc/console.h"
#include "pc/printer.h"

namespace trv {

void runTrvlmod3(Console& console, PrinterStream& printer);

}  // namespace trv
