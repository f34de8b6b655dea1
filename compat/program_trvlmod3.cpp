// trvlmod3: the comparison program, started by trvl.
#include "compat/trvlmod3.h"
#include "platform/system_printer.h"
#include "platform/terminal.h"

int main() {
  return trv::runOnTerminal("trvlmod3", [](trv::Backend& backend) {
    trv::Console console(backend);
    const auto device = trv::openSystemPrinter();
    trv::PrinterStream printer(*device);
    trv::runTrvlmod3(console, printer);
  });
}
