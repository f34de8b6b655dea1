// trvlmod3: the comparison program, started by trvl.
#include "compat/trvlmod3.h"
#include "platform/lpt_file.h"
#include "platform/terminal.h"

int main() {
  return trv::runOnTerminal("trvlmod3", [](trv::Backend& backend) {
    trv::Console console(backend);
    trv::LptFileDevice device;
    trv::PrinterStream printer(device);
    trv::runTrvlmod3(console, printer);
  });
}
