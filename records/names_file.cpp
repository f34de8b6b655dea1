// NAMES.DAT records and the person an entry hands back.
#include "records/names_file.h"

#include <algorithm>
#include <cstdint>
#include <string_view>

#include "core/numbers.h"
#include "records/record_texts.h"

namespace trv {

namespace {

// Turns fixed-width records into PersonEntry values and back, with the file locked around each
// access. The reading functions hold a shared lock only while their RecordFile lives, whereas a
// NamesChange keeps an exclusive one for its whole life, so what it reads still holds when it
// writes. Text is first cut or padded to its field width, which keeps the fixed offsets used
// afterwards in range.
std::string fitted(std::string_view text, size_t width) {
  std::string out(text.substr(0, width));
  out.resize(width, ' ');
  return out;
}

// An offset past the end of the text would make substr throw, so callers pass padded text.
int wholeNumberAt(const std::string& text, size_t first, size_t count) {
  return static_cast<int>(leadingWholeNumber(std::string_view(text).substr(first, count)));
}

PersonEntry entryFromRecord(std::string_view record) {
  const std::string bytes = fitted(record, kNameWidth + kBirthdateWidth);
  return {bytes.substr(0, kNameWidth), bytes.substr(kNameWidth, kBirthdateWidth)};
}

// Records beyond the 34th are never shown nor read.
int namesRecordCount(const RecordFile& file) {
  // The minimum is taken in 64 bits before the cast, so a huge file cannot overflow int; 40
  // records give 34, 10 give 10.
  return static_cast<int>(std::min<int64_t>(file.recordCount(), kNameEntries));
}

std::vector<PersonEntry> entriesOf(const RecordFile& file) {
  const int count = namesRecordCount(file);
  std::vector<PersonEntry> entries;
  for (int n = 1; n <= count; ++n) entries.push_back(entryFromRecord(file.read(n)));
  return entries;
}

RecordFile lockedNamesFile(RecordAccess access, RecordLock kind) {
  RecordFile file(kNamesFile, kNamesRecordLength, access);
  if (!file.lock(kind, kNamesPatience)) {
    throw RecordFileError(kNamesFile, RecordFault::InUse,
                          std::string(kNamesFile) + ": " + record_texts::kInUse);
  }
  return file;
}

}  // namespace

PersonEntry emptyPersonEntry() {
  return {std::string(kNameWidth, ' '), std::string(kBirthdateWidth, ' ')};
}

// The name plays no part: an entry with a name but a blank month counts as empty.
bool PersonEntry::isEmpty() const { return fitted(birthdate, 2) == "  "; }

PersonEntry readPersonEntry(int n) {
  // Tested before the file is opened, so a number out of range neither creates the file nor waits
  // for a lock.
  if (n < 1 || n > kNameEntries) return emptyPersonEntry();
  try {
    const RecordFile file = lockedNamesFile(RecordAccess::Read, RecordLock::Shared);
    if (n > namesRecordCount(file)) return emptyPersonEntry();
    return entryFromRecord(file.read(n));
  } catch (const RecordFileError&) {
    return emptyPersonEntry();
  }
}

std::vector<PersonEntry> readPersonEntries() {
  return entriesOf(lockedNamesFile(RecordAccess::Read, RecordLock::Shared));
}

// The temporary lives to the end of the statement, so the lock covers the write.
void writePersonEntry(int n, const PersonEntry& entry) { NamesChange().write(n, entry); }

NamesChange::NamesChange()
    : file_(lockedNamesFile(RecordAccess::ReadWrite, RecordLock::Exclusive)) {}

std::vector<PersonEntry> NamesChange::entries() const { return entriesOf(file_); }

PersonEntry NamesChange::entry(int n) const {
  if (n < 1 || n > namesRecordCount(file_)) return emptyPersonEntry();
  return entryFromRecord(file_.read(n));
}

void NamesChange::write(int n, const PersonEntry& entry) {
  // A number out of range is dropped without an error, so the caller is not told.
  if (n < 1 || n > kNameEntries) return;
  file_.write(n, fitted(entry.name, kNameWidth) + fitted(entry.birthdate, kBirthdateWidth));
}

PickedPerson personFromEntry(const PersonEntry& entry) {
  PickedPerson person;
  const std::string name = fitted(entry.name, kNameWidth);
  // "ANN LEE" padded to 23 characters has its first pair at 7, which keeps all seven; a blank name
  // has it at 0 and comes out empty.
  const size_t pair = name.find("  ");
  if (pair != std::string::npos) {
    person.name = name.substr(0, pair);
  } else {
    // Without a pair at most one blank can trail, as after a 22-character name, and it is dropped
    // here.
    person.name = name.substr(0, name.find_last_not_of(' ') + 1);
  }
  // A damaged file's control bytes would reach the printer as its commands.
  for (char& ch : person.name) {
    if (static_cast<unsigned char>(ch) < 32 || ch == 127) ch = ' ';
  }
  const std::string birthdate = fitted(entry.birthdate, kBirthdateWidth);
  // "03151990" and two blanks give 3, 15 and 1990.
  person.birthdate = {wholeNumberAt(birthdate, 0, 2), wholeNumberAt(birthdate, 2, 2),
                      wholeNumberAt(birthdate, 4, 4)};
  return person;
}

std::string shownBirthdate(const PersonEntry& entry) {
  if (entry.isEmpty()) return {};
  const std::string text = fitted(entry.birthdate, 8);
  return text.substr(0, 2) + "-" + text.substr(2, 2) + "-" + text.substr(4, 4);
}

}  // namespace trv
