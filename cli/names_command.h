// trvl names: the entries of NAMES.DAT listed as text, CSV or JSON, and an
// entry added or removed. A change writes its own 128-byte record only, as
// the maintenance screen does, under the file's lock (names_file.h).
#pragma once

#include <string>
#include <vector>

#include "cli/arguments.h"

namespace trv {

// The entries that hold a name or a birthdate: number, name, birthdate.
struct NamesListing {
  std::string text;
  size_t entries = 0;  // how many it lists
};
NamesListing namesListing(Format format);
struct AddedName {
  // The entry that holds the person: the one written, or the one that held
  // the same name (in any case) and birthdate already, which is left as it
  // was.
  int entry = 0;
  // Other entries with the same name and another birthdate: another person
  // of that name.
  std::vector<int> namesakes;
};
// Adds the person to the first free entry or to the entry asked for, unless
// an entry (that one) holds it already. Throws CommandFailure when every
// entry is taken, and what changing NAMES.DAT throws.
AddedName addName(const NamesAddCommand& add);
// Throws CommandFailure when the entry is empty already.
void removeName(const NamesRemoveCommand& remove);

}  // namespace trv
