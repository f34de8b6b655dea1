// The names list of all 34 places and the select screen.
#include "widgets/names_list.h"

#include <array>
#include <cstdio>
#include <string>
#include <string_view>

#include "core/numbers.h"
#include "records/record_file.h"
#include "widgets/names_texts.h"
#include "widgets/palette.h"

namespace trv {

namespace {

constexpr Colours kBackgroundColours{{1, 0}, {7, 0}};
constexpr Colours kHeaderColours{{1, 3}, {0, 7}};
constexpr Colours kEntryColours{{15, 1}, {15, 0}};
constexpr Colours kUnreadableColours{{15, 4}, {0, 7}};

void useBarColour(Console& console) { console.use(kNamesBarColours); }

// The 43-character label line of row 4 + k: "  k." and "k+17.".
std::string labelLine(int k) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%3d.%36s%2d.", k, "", k + 17);
  return buffer;
}

// Entries 1-17 stand in the left half of the box, 18-34 in the right half.
bool leftHalf(int n) { return n <= 17; }
int entryRow(int n) { return leftHalf(n) ? 4 + n : n - 13; }

// Entry n at its place: the birthdate cut into MM-DD-YYYY, or 34 blanks for
// an empty entry, then the name.
void showEntry(Console& console, int n, const PersonEntry& entry) {
  const bool left = leftHalf(n);
  const int row = entryRow(n);
  const int dateColumn = left ? 7 : 46;
  if (entry.isEmpty()) {
    console.blanksAt(row, dateColumn, 34);
  } else {
    console.printAt(row, dateColumn, shownBirthdate(entry));
  }
  console.printAt(row, dateColumn + 11, entry.name);
}

void showListFrame(Console& console, const char* header) {
  console.use(kBackgroundColours);
  console.clearScreen();
  console.use(kHeaderColours);
  console.printAt(3, 1, header);
  console.use(palette::kText);
  console.drawDoubleBox(4, 1, 17, 78);
  printAt(console, names_texts::kTitle);
  for (int k = 1; k <= 17; ++k) console.printAt(4 + k, 1, "\xBA" + labelLine(k));
}

void showBottomLine(Console& console, const char* line) {
  useBarColour(console);
  console.printAt(23, 1, line);
}

// What the line holds from column 75 on, five characters, blanks where it
// is shorter.
std::string underAnswer(std::string_view line) {
  std::string under(line.size() > 74 ? line.substr(74, 5) : std::string_view{});
  under.resize(5, ' ');
  return under;
}

}  // namespace

std::vector<PersonEntry> showNameEntries(Console& console) {
  console.use(kBackgroundColours);
  console.blanksAt(24, 1, kColumns);
  console.use(kEntryColours);
  try {
    std::vector<PersonEntry> entries = readPersonEntries();
    int n = 0;
    for (const PersonEntry& entry : entries) showEntry(console, ++n, entry);
    return entries;
  } catch (const RecordFileError& failure) {
    console.use(kUnreadableColours);
    printAt(console,
            failure.fault == RecordFault::InUse ? names_texts::kInUse : names_texts::kUnreadable);
    return {};
  }
}

std::span<const ClickTarget> entryClicks() {
  // A click anywhere on an entry's half of its row, its number included.
  static const struct EntryClicks {
    std::array<std::string, kNameEntries> keys;
    std::array<ClickTarget, kNameEntries> targets;
    EntryClicks() {
      for (int n = 1; n <= kNameEntries; ++n) {
        keys[n - 1] = std::to_string(n) + "\r";
        targets[n - 1] = leftHalf(n) ? ClickTarget{entryRow(n), 2, 39, keys[n - 1]}
                                     : ClickTarget{entryRow(n), 42, 38, keys[n - 1]};
      }
    }
  } clicks;
  return clicks.targets;
}

std::vector<PersonEntry> showNamesList(Console& console, ListMode mode) {
  if (mode == ListMode::Select) {
    showListFrame(console, kSelectHeader);
    std::vector<PersonEntry> shown = showNameEntries(console);
    showBottomLine(console, kSelectBottomLine);
    return shown;
  }
  showListFrame(console, names_texts::kMaintenanceHeader);
  return showNameEntries(console);
}

PickedPerson selectPerson(Console& console, const char* header, const char* bottomLine) {
  showListFrame(console, header);
  showNameEntries(console);
  showBottomLine(console, bottomLine);
  // What the bottom line holds under the answer, to cover an answer asked again.
  const std::string under = underAnswer(bottomLine);
  for (;;) {
    useBarColour(console);
    console.printAt(23, 75, under);
    console.moveCursor(23, 75);
    const ClickChoices clicks(console, entryClicks());
    const int64_t n = leadingWholeNumber(console.readLine());
    if (n >= 1) return personFromEntry(readPersonEntry(static_cast<int>(n)));
  }
}

}  // namespace trv
