// Loading a module of the system and finding its entries.
#include "print/modules.h"

#include <dlfcn.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "posix/program_files.h"

namespace trv {

void* moduleEntry(const std::string& module, const char* entry) {
  const std::string path = findSystemFile(module, R_OK);
  if (path.empty()) throw ModuleError(module + ": " + std::strerror(errno));
  void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!handle) throw ModuleError(dlerror());
  void* address = dlsym(handle, entry);
  if (!address) throw ModuleError(dlerror());
  return address;
}

}  // namespace trv
