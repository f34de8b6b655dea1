// The database maintenance screen: the names list with its bottom line of
// keys, and adding, editing and deleting entries of NAMES.DAT. A change is
// written under the file's lock, and only over the entry the list showed:
// one that another run changed meanwhile is shown as it is instead.
#include <string>
#include <vector>

#include "core/numbers.h"
#include "main/maintenance_texts.h"
#include "main/trvl.h"
#include "pc/keys.h"
#include "records/record_file.h"
#include "widgets/names_list.h"
#include "widgets/palette.h"

namespace trv {

namespace {

namespace texts = maintenance_texts;

enum class Change { Add, Edit };

void usePromptColour(Console& console) { console.use(palette::kText); }

void showBottomLine(Console& console) {
  console.use(kNamesBarColours);
  printAt(console, texts::kMaintenanceBottomLine);
  console.use(palette::kHotKey);
  for (const ScreenText& key : texts::kMaintenanceHotKeys) printAt(console, key);
}

void clearPromptRow(Console& console) {
  usePromptColour(console);
  console.blanksAt(23, 1, kColumns);
}

int answerNumber(const std::string& answer) { return static_cast<int>(leadingWholeNumber(answer)); }

// The entries as the list shows them, to tell another run's change from
// the user's own.
using ShownEntries = std::vector<PersonEntry>;

PersonEntry shownEntry(const ShownEntries& shown, int n) {
  return n >= 1 && static_cast<size_t>(n) <= shown.size() ? shown[static_cast<size_t>(n - 1)]
                                                          : emptyPersonEntry();
}

void showMessage(Console& console, const ScreenText& message) {
  clearPromptRow(console);
  printAt(console, message);
  console.beep();
  console.waitAnyKey();
}

// Writes entry n, under the lock, unless another run changed it since the
// list showed it: then the list shows it as it is now, with a message, and
// nothing is written. A file that cannot be written or is held too long by
// another run is reported; each message waits for a key.
void storeEntry(Console& console, const ShownEntries& shown, int n, const PersonEntry& entry) {
  try {
    NamesChange change;
    if (change.entry(n) == shownEntry(shown, n)) {
      change.write(n, entry);
      return;
    }
  } catch (const RecordFileError& failure) {
    showMessage(console, failure.fault == RecordFault::InUse ? texts::kInUse : texts::kUnwritable);
    return;
  }
  showNameEntries(console);
  showMessage(console, texts::kChangedMeanwhile);
}

void deleteEntry(Console& console, const ShownEntries& shown) {
  clearPromptRow(console);
  for (;;) {
    printAt(console, texts::kDeleteQuestion);
    console.moveCursor(23, 38);
    const ClickChoices clicks(console, entryClicks());
    const int n = answerNumber(console.readLine());
    if (n == 0) return;
    if (n >= 1 && n <= kNameEntries) {
      storeEntry(console, shown, n, PersonEntry{"", ""});
      return;
    }
  }
}

// The question of add or edit; the answer is read where its "?" stands.
void showChangeQuestion(Console& console, Change change) {
  clearPromptRow(console);
  printAt(console, texts::kChangeQuestion);
  console.printText(change == Change::Add ? texts::kAddWord : texts::kEditWord);
  console.printText(texts::kChangeQuestionEnd);
  if (change == Change::Add) printAt(console, texts::kAddHint);
}

// Add and edit: the entry number, then name and birthdate typed anew. Escape
// while the name or birthdate is typed leaves the entry as it was.
void changeEntry(Console& console, const ShownEntries& shown, Change change) {
  const int answerColumn = change == Change::Add ? 32 : 33;
  int n = 0;
  for (;;) {
    showChangeQuestion(console, change);
    console.moveCursor(23, answerColumn);
    const ClickChoices clicks(console, entryClicks());
    n = answerNumber(console.askLine());
    if (n == 0) return;
    if (n >= 1 && n <= kNameEntries) break;
  }
  clearPromptRow(console);
  printAt(console, texts::kNamePrompt);
  const std::string name = console.readLine();
  if (name == std::string(1, keys::kEscape)) return;
  clearPromptRow(console);
  printAt(console, texts::kBirthdateHint);
  console.moveCursor(23, 2);
  const std::string birthdate = console.askLine(texts::kBirthdatePrompt);
  if (birthdate == std::string(1, keys::kEscape)) return;
  storeEntry(console, shown, n, PersonEntry{name, birthdate});
}

MenuForm maintainNamesList(Console& console) {
  ShownEntries shown = showNamesList(console, ListMode::Maintenance);
  showBottomLine(console);
  for (;;) {
    const Key key = console.waitKey(texts::kMaintenanceClicks);
    switch (key.upper()) {
      case 'A':
        changeEntry(console, shown, Change::Add);
        break;
      case 'E':
        changeEntry(console, shown, Change::Edit);
        break;
      case 'D':
        deleteEntry(console, shown);
        break;
      case keys::kEscape:
        console.use(palette::kPlain);
        return MenuForm::Full;
      default:
        continue;
    }
    shown = showNameEntries(console);
    showBottomLine(console);
  }
}

}  // namespace

MenuForm maintainNames(TrvlState& state) {
  state.cover = Cover::WholeScreen;
  return maintainNamesList(state.console);
}

}  // namespace trv
