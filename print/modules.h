// The parts of the system built as modules of their own (shared objects
// beside the programs, such as the print module), loaded when a program
// first needs one, so that the programs start without their libraries.
#pragma once

#include <stdexcept>
#include <string>

namespace trv {

struct ModuleError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// The address of an entry of the module found where the programs stand;
// the module stays loaded until the program ends. Throws ModuleError, with
// the file or the loader's reason, when it cannot be loaded or lacks the
// entry.
void* moduleEntry(const std::string& module, const char* entry);

}  // namespace trv
