// NAMES.DAT, the names database: 34 PersonEntry records of 128 bytes (name
// 23, birthdate text 10, 95 spare bytes), and the person an entry gives.
// Reading opens the file for reading only, so that a write-protected file
// can still be listed and picked from; only a change needs write access.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "core/calendar.h"

namespace trv {

inline constexpr const char* kNamesFile = "NAMES.DAT";
inline constexpr int kNamesRecordLength = 128;
inline constexpr int kNameEntries = 34;
inline constexpr size_t kNameWidth = 23;
inline constexpr size_t kBirthdateWidth = 10;

struct PersonEntry {
  std::string name;       // kNameWidth characters
  std::string birthdate;  // kBirthdateWidth characters, expected MMDDYYYY and two blanks
  // Empty for display: the birthdate's first two characters are blanks.
  bool isEmpty() const;
};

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
// when the file cannot be opened.
std::vector<PersonEntry> readPersonEntries();
// Writes entry n whole: fields cut or padded with blanks, spare bytes blank.
// Throws RecordFileError.
void writePersonEntry(int n, const PersonEntry& entry);
PickedPerson personFromEntry(const PersonEntry& entry);
// The birthdate as the names list shows it: MM-DD-YYYY from the stored
// MMDDYYYY, or nothing for an empty entry.
std::string shownBirthdate(const PersonEntry& entry);

}  // namespace trv
