// NAMES.DAT, the names database: 34 PersonEntry records of 128 bytes (name
// 23, birthdate text 10, 95 spare bytes), and the person an entry gives.
// Reading opens the file for reading only, so that a write-protected file
// can still be listed and picked from; only a change needs write access.
//
// Several runs may use one NAMES.DAT at once (in one directory, or linked
// from several). A change holds an exclusive lock (flock) from reading the
// entries to writing one, so that it decides on what the file holds then,
// and a reading holds a shared lock, so that it sees whole records. Either
// waits up to kNamesPatience for another run's lock.
#pragma once

#include <chrono>
#include <cstddef>
#include <string>
#include <vector>

#include "core/calendar.h"
#include "records/record_file.h"

namespace trv {

inline constexpr const char* kNamesFile = "NAMES.DAT";
inline constexpr int kNamesRecordLength = 128;
inline constexpr int kNameEntries = 34;
inline constexpr size_t kNameWidth = 23;
inline constexpr size_t kBirthdateWidth = 10;
// Long enough for any other run's change, which takes a few milliseconds.
inline constexpr std::chrono::milliseconds kNamesPatience{2000};

struct PersonEntry {
  std::string name;       // kNameWidth characters
  std::string birthdate;  // kBirthdateWidth characters, expected MMDDYYYY and two blanks
  // Empty for display: the birthdate's first two characters are blanks.
  bool isEmpty() const;
  bool operator==(const PersonEntry&) const = default;
};

// Blanks in both fields, as a removal leaves an entry and as an entry
// beyond the end of the file reads.
PersonEntry emptyPersonEntry();

// The person an entry hands back: the name up to its first pair of blanks,
// the birthdate as numbers (unchecked).
struct PickedPerson {
  std::string name;
  Date birthdate;
};

// Entry n; a record beyond the end of the file, or n outside 1-34, or a
// file that cannot be read, reads as an empty entry.
PersonEntry readPersonEntry(int n);
// The entries the file holds, at most 34, in order. Throws RecordFileError
// when the file cannot be opened or another run holds it too long
// (RecordFault::InUse).
std::vector<PersonEntry> readPersonEntries();
// Writes entry n whole under the change's lock. Throws RecordFileError.
void writePersonEntry(int n, const PersonEntry& entry);

// NAMES.DAT held for one change: opened for writing and locked at
// construction, until the object goes. Throws RecordFileError (InUse when
// another run holds the file longer than kNamesPatience).
class NamesChange {
 public:
  NamesChange();
  // The entries as the file holds them now, at most 34.
  std::vector<PersonEntry> entries() const;
  // Entry n as the file holds it now; empty beyond the end, or outside 1-34.
  PersonEntry entry(int n) const;
  // Writes entry n whole: fields cut or padded with blanks, spare bytes
  // blank. Throws RecordFileError.
  void write(int n, const PersonEntry& entry);

 private:
  RecordFile file_;
};
PickedPerson personFromEntry(const PersonEntry& entry);
// The birthdate as the names list shows it: MM-DD-YYYY from the stored
// MMDDYYYY, or nothing for an empty entry.
std::string shownBirthdate(const PersonEntry& entry);

}  // namespace trv
