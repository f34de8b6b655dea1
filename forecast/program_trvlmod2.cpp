// trvlmod2: the forecast text program, started by trvl.
#include "forecast/trvlmod2.h"
#include "platform/system_printer.h"
#include "platform/terminal.h"

int main() {
  return trv::runOnTerminal("trvlmod2", [](trv::Backend& backend) {
    trv::Console console(backend);
    const auto device = trv::openSystemPrinter();
    trv::PrinterStream printer(*device);
    trv::runTrvlmod2(console, printer);
  });
}
