// The database maintenance screen: the names list with its bottom line of
// keys, and adding, editing and deleting entries of NAMES.DAT.
#include <string>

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

// Writes entry n; a file that cannot be written is reported and waits for a key.
void storeEntry(Console& console, int n, const PersonEntry& entry) {
  try {
    writePersonEntry(n, entry);
  } catch (const RecordFileError&) {
    clearPromptRow(console);
    printAt(console, texts::kUnwritable);
    console.beep();
    console.waitAnyKey();
  }
}

void deleteEntry(Console& console) {
  clearPromptRow(console);
  for (;;) {
    printAt(console, texts::kDeleteQuestion);
    console.moveCursor(23, 38);
    const ClickChoices clicks(console, entryClicks());
    const int n = answerNumber(console.readLine());
    if (n == 0) return;
    if (n >= 1 && n <= kNameEntries) {
      storeEntry(console, n, PersonEntry{"", ""});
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
void changeEntry(Console& console, Change change) {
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
  storeEntry(console, n, PersonEntry{name, birthdate});
}

MenuForm maintainNamesList(Console& console) {
  showNamesList(console, ListMode::Maintenance);
  showBottomLine(console);
  for (;;) {
    const Key key = console.waitKey(texts::kMaintenanceClicks);
    switch (key.upper()) {
      case 'A':
        changeEntry(console, Change::Add);
        break;
      case 'E':
        changeEntry(console, Change::Edit);
        break;
      case 'D':
        deleteEntry(console);
        break;
      case keys::kEscape:
        console.use(palette::kPlain);
        return MenuForm::Full;
      default:
        continue;
    }
    showNameEntries(console);
    showBottomLine(console);
  }
}

}  // namespace

MenuForm maintainNames(TrvlState& state) {
  state.cover = Cover::WholeScreen;
  return maintainNamesList(state.console);
}

}  // namespace trv
