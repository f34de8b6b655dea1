// Loading a module of the system and finding its entries.
#include "platform/modules.h"

#include <dlfcn.h>

#include <cerrno>
#include <cstring>

#include "platform/program_start.h"

namespace trv {

void* moduleEntry(const std::string& module, const char* entry) {
  const std::string path = findSystemFile(module);
  if (path.empty()) throw ModuleError(module + ": " + std::strerror(errno));
  void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!handle) throw ModuleError(dlerror());
  void* address = dlsym(handle, entry);
  if (!address) throw ModuleError(dlerror());
  return address;
}

}  // namespace trv
