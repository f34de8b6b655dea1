// trvlmod3: the comparison program, started by trvl. A run that ends here
// lists the printouts it saved as PDF files on standard error.
#include <cstdio>

#include "compat/trvlmod3.h"
#include "platform/print_side.h"
#include "platform/printouts.h"
#include "platform/terminal.h"

int main() {
  const int status = trv::runOnTerminal("trvlmod3", [](trv::Backend& backend) {
    trv::Console console(backend);
    const auto device = trv::openSystemPrinter();
    console.beforeProgramStart([&device] { device->flush(); });
    trv::PrinterStream printer(*device);
    trv::runTrvlmod3(console, printer);
  });
  trv::listPrintouts(stderr);
  return status;
}
