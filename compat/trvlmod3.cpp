// Placeholder until the comparison program is built: it refuses to run.
#include "compat/trvlmod3.h"

namespace trv {

void runTrvlmod3(Console& console, PrinterStream&) {
  console.setColour(7, 0);
  console.clearScreen();
  console.printLine("This is not the main program file!");
  console.printLine("Type TR or TRVL to run Trivelo...");
  console.present();
}

}  // namespace trv
