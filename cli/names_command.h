// trvl names: the entries of NAMES.DAT listed as text, CSV or JSON, and an
// entry added or removed. A change writes its own 128-byte record only, as
// the maintenance screen does.
#pragma once

#include <string>

#include "cli/arguments.h"

namespace trv {

// The entries that hold a name or a birthdate: number, name, birthdate.
struct NamesListing {
  std::string text;
  size_t entries = 0;  // how many it lists
};
NamesListing namesListing(Format format);
// The number of the entry written. Throws CommandFailure when every entry
// is taken, and what writing NAMES.DAT throws.
int addName(const NamesAddCommand& add);
// Throws CommandFailure when the entry is empty already.
void removeName(const NamesRemoveCommand& remove);

}  // namespace trv
