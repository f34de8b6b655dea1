// trvl: the main program. `trvl --mono` shows the monochrome screens on any
// terminal, as NO_COLOR does; it is kept in NO_COLOR so that trvlmod2,
// trvlmod3 and trvl started again by them show the same.
#include <cstdlib>
#include <string_view>

#include "main/trvl.h"
#include "pc/printer.h"
#include "platform/system_printer.h"
#include "platform/terminal.h"

int main(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    if (std::string_view(argv[i]) == "--mono") setenv("NO_COLOR", "1", 1);
  }
  return trv::runOnTerminal("trvl", [](trv::Backend& backend) {
    trv::Console console(backend);
    const auto device = trv::openSystemPrinter();
    trv::PrinterStream printer(*device);
    trv::TrvlState state{console, printer};
    trv::runTrvl(state);
  });
}
