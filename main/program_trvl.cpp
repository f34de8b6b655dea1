// trvl: the main program. `trvl --mono` shows the monochrome screens on any
// terminal, as NO_COLOR does; it is kept in NO_COLOR so that trvlmod2,
// trvlmod3 and trvl started again by them show the same. A run that saved
// printouts as PDF files lists them on standard error at its end.
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "main/trvl.h"
#include "pc/printer.h"
#include "platform/print_side.h"
#include "platform/printouts.h"
#include "platform/terminal.h"

int main(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    if (std::string_view(argv[i]) == "--mono") setenv("NO_COLOR", "1", 1);
  }
  const int status = trv::runOnTerminal("trvl", [](trv::Backend& backend) {
    trv::Console console(backend);
    const auto device = trv::openSystemPrinter();
    console.beforeProgramStart([&device] { device->flush(); });
    trv::PrinterStream printer(*device);
    trv::TrvlState state{console, printer};
    trv::runTrvl(state);
  });
  trv::listPrintouts(stderr);
  return status;
}
