// trvlmod2: the forecast text program, started by trvl.
#include "forecast/trvlmod2.h"
#include "platform/lpt_file.h"
#include "platform/terminal.h"

int main() {
  return trv::runOnTerminal("trvlmod2", [](trv::Backend& backend) {
    trv::Console console(backend);
    trv::LptFileDevice device;
    trv::PrinterStream printer(device);
    trv::runTrvlmod2(console, printer);
  });
}
