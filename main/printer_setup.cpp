// The printer setup menu: the port and print style choices with their marks,
// each choice stored at once as one character in PRNTPORT.DAT or TYPESTYL.DAT.
#include <string>
#include <string_view>

#include "main/printer_setup_texts.h"
#include "main/trvl.h"
#include "pc/keys.h"
#include "records/printer_settings.h"
#include "widgets/palette.h"

namespace trv {

namespace {

namespace texts = printer_setup_texts;

constexpr const char* kMark = "\xFB";
constexpr int kFirstMarkRow = 13;

// One group of choices: its file, the column of its mark, the codes of the
// rows from 13 down, and what is said when its file is no ordinary file or
// a link that is not followed.
struct SettingGroup {
  const char* file;
  int markColumn;
  std::string_view codes;
  const ScreenText& notAFile;
  const ScreenText& linkRefused;
};

constexpr SettingGroup kPortGroup{kPrinterPortFile, 23, "1238", texts::kPortNotAFile,
                                  texts::kPortLinkRefused};
constexpr SettingGroup kStyleGroup{kPrintStyleFile, 38, "45679", texts::kStyleNotAFile,
                                   texts::kStyleLinkRefused};

const ScreenText& notSavedText(const SettingGroup& group, SettingStore stored) {
  switch (stored) {
    case SettingStore::NotAFile:
      return group.notAFile;
    case SettingStore::LinkRefused:
      return group.linkRefused;
    case SettingStore::Stored:
    case SettingStore::Unwritable:
      break;
  }
  return texts::kNotSaved;
}

// The row of a code's mark; any other code is marked at the first row.
int markRow(const SettingGroup& group, char code) {
  const size_t index = group.codes.find(code);
  return kFirstMarkRow + (index == std::string_view::npos ? 0 : static_cast<int>(index));
}

constexpr Colours kMarkColours{{10, 1}, {7, 0}};
constexpr Colours kTitleColours{{15, 10}, {15, 0}};

void useMarkColour(Console& console) { console.use(kMarkColours); }

void showMark(Console& console, const SettingGroup& group, int row) {
  useMarkColour(console);
  console.printAt(row, group.markColumn, kMark);
}

void removeMarks(Console& console, const SettingGroup& group) {
  useMarkColour(console);
  for (size_t i = 0; i < group.codes.size(); ++i) {
    console.printAt(kFirstMarkRow + static_cast<int>(i), group.markColumn, " ");
  }
}

void useRole(Console& console, texts::Role role) {
  switch (role) {
    case texts::Role::Title:
      console.use(kTitleColours);
      break;
    case texts::Role::Heading:
      console.use(palette::kBanner);
      break;
    case texts::Role::Item:
      console.use(palette::kText);
      break;
  }
}

void drawSetupScreen(Console& console) {
  useRole(console, texts::Role::Title);
  console.drawDoubleBox(7, 24, 1, 30);
  useRole(console, texts::Role::Heading);
  for (int row = 10; row <= 21; ++row) console.blanksAt(row, 15, 48);
  for (const texts::Text& text : texts::kTexts) {
    useRole(console, text.role);
    console.printAt(text.row, text.column, text.text);
  }
  for (const SettingGroup* group : {&kPortGroup, &kStyleGroup}) {
    showMark(console, *group, markRow(*group, storedSettingCode(group->file)));
  }
}

}  // namespace

MenuForm runPrinterSetup(TrvlState& state) {
  Console& console = state.console;
  drawSetupScreen(console);
  bool warningShown = false;
  for (;;) {
    const Key key = console.waitKey(texts::kChoiceClicks);
    if (!key.isCharacter()) continue;
    const char code = static_cast<char>(key.code);
    if (code == keys::kEscape) return MenuForm::PartialA;
    const SettingGroup* group = nullptr;
    for (const SettingGroup* candidate : {&kPortGroup, &kStyleGroup}) {
      if (candidate->codes.find(code) != std::string_view::npos) group = candidate;
    }
    if (group == nullptr) continue;
    const SettingStore stored = storeSettingCode(group->file, code);
    if (stored != SettingStore::Stored) {
      useRole(console, texts::Role::Heading);
      printAt(console, notSavedText(*group, stored));
      console.beep();
      warningShown = true;
      continue;
    }
    if (warningShown) {
      useRole(console, texts::Role::Heading);
      console.blanksAt(20, 15, 48);
      warningShown = false;
    }
    removeMarks(console, *group);
    showMark(console, *group, markRow(*group, code));
  }
}

}  // namespace trv
