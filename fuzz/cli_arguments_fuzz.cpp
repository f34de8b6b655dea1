// The command line's arguments as they come: the input cut at each zero
// byte into the arguments after the program's name, read into a command
// as trvl reads them. A bad command line is a usage error; anything else
// thrown is a fault. Nothing is run: reading the arguments touches no file.
#include <cstdint>
#include <string>
#include <vector>

#include "cli/arguments.h"
#include "cli/errors.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<std::string> arguments;
  std::string argument;
  for (size_t at = 0; at < size; ++at) {
    if (data[at] == 0) {
      arguments.push_back(argument);
      argument.clear();
    } else {
      argument += static_cast<char>(data[at]);
    }
  }
  if (size > 0) arguments.push_back(argument);
  try {
    (void)trv::parseCommandLine(arguments, trv::Date{6, 9, 1995});
  } catch (const trv::UsageError&) {
  }
  return 0;
}
