// trvl: the main program.
#include "main/trvl.h"
#include "pc/printer.h"
#include "platform/system_printer.h"
#include "platform/terminal.h"

int main() {
  return trv::runOnTerminal("trvl", [](trv::Backend& backend) {
    trv::Console console(backend);
    const auto device = trv::openSystemPrinter();
    trv::PrinterStream printer(*device);
    trv::TrvlState state{console, printer};
    trv::runTrvl(state);
  });
}
