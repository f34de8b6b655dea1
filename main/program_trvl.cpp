// trvl: the main program.
#include "console/printer.h"
#include "main/trvl.h"
#include "platform/lpt_file.h"
#include "platform/terminal.h"

int main() {
  return trv::runOnTerminal("trvl", [](trv::Backend& backend) {
    trv::Console console(backend);
    trv::LptFileDevice device;
    trv::PrinterStream printer(device);
    trv::TrvlState state{console, printer};
    trv::runTrvl(state);
  });
}
