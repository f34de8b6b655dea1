// NAMES.DAT and its screens: reading and writing PersonEntry records, the
// person an entry hands back, the list of all 34 places and the select screen.
#include "main/names.h"

#include <algorithm>
#include <cstdio>
#include <string_view>

#include "core/numbers.h"
#include "main/names_texts.h"
#include "platform/record_file.h"

namespace trv {

namespace {

// Turns fixed-width file records into entries, entries into places on the screen, and a typed
// number into a person. Both the list and a pick open the file afresh, so no entries are kept in
// memory between calls. A file that cannot be read gives empty entries or a message in row 24,
// while an error in writing goes to the caller.
constexpr size_t kNameWidth = 23;
constexpr size_t kBirthdateWidth = 10;

// Cuts or pads to exactly width characters, so callers can take substrings at fixed offsets
// without a range error.
std::string fitted(std::string_view text, size_t width) {
  std::string out(text.substr(0, width));
  out.resize(width, ' ');
  return out;
}

PersonEntry emptyEntry() {
  return {std::string(kNameWidth, ' '), std::string(kBirthdateWidth, ' ')};
}

// Expects first to lie within text, since substr throws beyond its end; the callers pass a
// birthdate already fitted to 10 characters.
int wholeNumberAt(const std::string& text, size_t first, size_t count) {
  return static_cast<int>(leadingWholeNumber(std::string_view(text).substr(first, count)));
}

// Pads a short record to 33 bytes first, or the cut at 23 could throw. Bytes after the 33rd are
// ignored.
PersonEntry entryFromRecord(std::string_view record) {
  const std::string bytes = fitted(record, kNameWidth + kBirthdateWidth);
  return {bytes.substr(0, kNameWidth), bytes.substr(kNameWidth, kBirthdateWidth)};
}

// Records beyond the 34th are never shown nor read.
int namesRecordCount(const RecordFile& file) { return std::min(file.recordCount(), kNameEntries); }

void useListColour(Console& console) { console.setColours(14, 1, 7, 0); }
void useEntryColour(Console& console) { console.setColours(15, 1, 15, 0); }
void useBarColour(Console& console) { console.setColours(0, 3, 7, 0); }

// The 43-character label line of row 4 + k: "  k." and "k+17.".
std::string labelLine(int k) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%3d.%36s%2d.", k, "", k + 17);
  return buffer;
}

// Entry n at its place: the birthdate cut into MM-DD-YYYY, or 34 blanks for
// an empty entry, then the name.
void showEntry(Console& console, int n, const PersonEntry& entry) {
  // Entries 1-17 fill rows 5-21 on the left and 18-34 the same rows on the right: entry 18 stands
  // in row 18 - 13 = 5. The 34 blanks cover the date (10), a gap (1) and the name (23).
  const bool left = n <= 17;
  const int row = left ? 4 + n : n - 13;
  const int dateColumn = left ? 7 : 46;
  const std::string& date = entry.birthdate;
  if (entry.isEmpty()) {
    console.blanksAt(row, dateColumn, 34);
  } else {
    console.printAt(row, dateColumn,
                    date.substr(0, 2) + "-" + date.substr(2, 2) + "-" + date.substr(4, 4));
  }
  console.printAt(row, dateColumn + 11, entry.name);
}

void showListFrame(Console& console, const char* header) {
  console.setColours(1, 0, 7, 0);
  console.clearScreen();
  console.setColours(1, 3, 0, 7);
  console.printAt(3, 1, header);
  useListColour(console);
  console.drawDoubleBox(4, 1, 17, 78);
  console.printAt(1, 27, names_texts::kTitle);
  // Each label line brings its own left border character, because it starts in column 1 over the
  // box's edge.
  for (int k = 1; k <= 17; ++k) console.printAt(4 + k, 1, "\xBA" + labelLine(k));
}

void showBottomLine(Console& console, const char* line) {
  useBarColour(console);
  console.printAt(23, 1, line);
}

}  // namespace

// Fitting to two characters first makes a birthdate of no or one blank character count as empty
// too.
bool PersonEntry::isEmpty() const { return fitted(birthdate, 2) == "  "; }

PersonEntry readPersonEntry(int n) {
  if (n < 1 || n > kNameEntries) return emptyEntry();
  try {
    RecordFile file(kNamesFile, kNamesRecordLength);
    if (n > namesRecordCount(file)) return emptyEntry();
    return entryFromRecord(file.read(n));
  } catch (const RecordFileError&) {
    return emptyEntry();
  }
}

// A number outside 1-34 is ignored without a word, but file errors are not caught here as they are
// in reading, so the caller must handle them.
void writePersonEntry(int n, const PersonEntry& entry) {
  if (n < 1 || n > kNameEntries) return;
  RecordFile file(kNamesFile, kNamesRecordLength);
  file.write(n, fitted(entry.name, kNameWidth) + fitted(entry.birthdate, kBirthdateWidth));
}

PickedPerson personFromEntry(const PersonEntry& entry) {
  PickedPerson person;
  const std::string name = fitted(entry.name, kNameWidth);
  // Two blanks in a row end the name: "ANN  LEE" gives "ANN", and an all-blank name gives an empty
  // one. A name without such a pair fills at least 22 places, so one trailing blank at most is
  // left to trim.
  const size_t pair = name.find("  ");
  if (pair != std::string::npos) {
    person.name = name.substr(0, pair);
  } else {
    person.name = name.substr(0, name.find_last_not_of(' ') + 1);
  }
  // A damaged file's control bytes would reach the printer as its commands.
  for (char& ch : person.name) {
    if (static_cast<unsigned char>(ch) < 32 || ch == 127) ch = ' ';
  }
  const std::string birthdate = fitted(entry.birthdate, kBirthdateWidth);
  // "03151960" gives month 3, day 15 and year 1960; nothing checks here that the date exists.
  person.month = wholeNumberAt(birthdate, 0, 2);
  person.day = wholeNumberAt(birthdate, 2, 2);
  person.year = wholeNumberAt(birthdate, 4, 4);
  return person;
}

void showNameEntries(Console& console) {
  console.setColours(1, 0, 7, 0);
  // Takes away the message of an earlier failed reading before the file is tried again.
  console.blanksAt(24, 1, kColumns);
  useEntryColour(console);
  try {
    RecordFile file(kNamesFile, kNamesRecordLength);
    const int count = namesRecordCount(file);
    // Places past the file's last record are not touched, and an error on the way leaves the
    // entries drawn so far.
    for (int n = 1; n <= count; ++n) showEntry(console, n, entryFromRecord(file.read(n)));
  } catch (const RecordFileError&) {
    console.setColours(15, 4, 0, 7);
    console.printAt(24, 1, names_texts::kUnreadable);
  }
}

void showNamesList(Console& console, ListMode mode) {
  if (mode == ListMode::Select) {
    showListFrame(console, kSelectHeader);
    showNameEntries(console);
    showBottomLine(console, kSelectBottomLine);
  } else {
    showListFrame(console, names_texts::kMaintenanceHeader);
    showNameEntries(console);
  }
}

PickedPerson selectPerson(Console& console, const char* header, const char* bottomLine) {
  showListFrame(console, header);
  showNameEntries(console);
  showBottomLine(console, bottomLine);
  // What the bottom line holds under the answer, to cover an answer asked again.
  const std::string_view line(bottomLine);
  // Column 75 is index 74 of a line printed from column 1. The length test keeps substr from
  // throwing on a shorter line, which gives five blanks instead.
  const std::string under = fitted(line.size() > 74 ? line.substr(74) : std::string_view{}, 5);
  for (;;) {
    useBarColour(console);
    console.printAt(23, 75, under);
    console.moveCursor(23, 75);
    const int64_t n = leadingWholeNumber(console.readLine());
    // A number above 34 or past the file's end also ends the loop, with the person of an empty
    // entry.
    if (n >= 1) return personFromEntry(readPersonEntry(static_cast<int>(n)));
  }
}

}  // namespace trv
