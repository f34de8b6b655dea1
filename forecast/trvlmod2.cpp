// Placeholder until the forecast text program is built: it refuses to run.
#include "forecast/trvlmod2.h"

namespace trv {

void runTrvlmod2(Console& console, PrinterStream&) {
  console.setColour(7, 0);
  console.clearScreen();
  console.printLine("This is not the main program file!");
  console.printLine("Type TR or TRVL to run Trivelo...");
  console.present();
}

}  // namespace trv
