// Start-up of trvl, the main menu in its three forms, the key dispatch and
// the exit box.
#include <algorithm>
#include <array>
#include <exception>
#include <string>
#include <utility>

#include "main/menu_texts.h"
#include "main/trvl.h"
#include "pc/keys.h"
#include "records/start_records.h"
#include "widgets/frame.h"
#include "widgets/palette.h"

namespace trv {

namespace {

using menu_texts::kItems;
using menu_texts::MenuItem;

constexpr Colours kExitBoxColours{{15, 12}, {7, 0}};

// Menu header box and items. While the database return flag is set only the
// header box is drawn: the request dialog takes over.
void drawMenuItems(TrvlState& state) {
  Console& c = state.console;
  state.pageCounter = 0;
  c.use(palette::kTitleBox);
  c.drawDoubleBox(7, 24, 1, 30);
  if (state.databaseReturn) return;
  c.use(palette::kTitle);
  printAt(c, menu_texts::kTitle);
  c.use(palette::kQuestion);
  for (const MenuItem& item : kItems) printAt(c, item.text);
  c.use(palette::kHotKey);
  for (const MenuItem& item : kItems) {
    for (const menu_texts::HotKey& key : {item.key, item.secondKey}) {
      if (key.key) c.printAt(item.text.row, key.column, std::string(1, key.key));
    }
  }
}

MenuForm dispatch(TrvlState& state, char key) {
  switch (key) {
    case 'B':
      state.dialogVariant = DialogVariant::Chart;
      return runRequestDialog(state);
    case 'F':
      state.dialogVariant = DialogVariant::Forecast;
      return runRequestDialog(state);
    case 'C':
      return launchComparison(state);
    case 'W':
      return showInformation(state);
    case 'P':
      return runPrinterSetup(state);
    case 'S':
      return blankScreen(state);
    case 'L':
      state.console.use(palette::kBlack);
      state.console.clearScreen();
      return showLogo(state);
    case 'D':
      state.databaseReturn = false;
      return maintainNames(state);
    default:
      return MenuForm::Exit;
  }
}

bool isMenuKey(char key) {
  for (char k : {'B', 'F', 'C', 'W', 'P', 'S', 'L', 'D', 'E', 'X', keys::kEscape}) {
    if (key == k) return true;
  }
  return false;
}

void exitBox(TrvlState& state) {
  Console& c = state.console;
  state.cover = Cover::Window;
  // Only EGA and VGA show the box in colour; CGA gets the monochrome pair.
  c.use(c.screenMode() > 2 ? kExitBoxColours.colour : kExitBoxColours.monochrome);
  c.drawDoubleBox(11, 5, 3, 70);
  printAt(c, menu_texts::kThankYou);
  c.waitKeyOrClick(45);
  c.use(palette::kPlain);
  c.clearScreen();
  c.present();
}

// Names on row 25, until the next key, the PDF file a printout was saved
// in since the menu last waited; the row is put back as it was, and cursor
// and colour are left alone.
class PrintoutNote {
 public:
  PrintoutNote(Screen& screen, const std::string& file) : screen_(screen) {
    if (file.empty()) return;
    shown_ = true;
    std::copy_n(&screen_.at(kRows, 1), kColumns, row_.begin());
    const std::string note = (menu_texts::kPrintoutSaved + file).substr(0, kColumns);
    const ColourPair plain = palette::kPlain.colour;
    for (size_t i = 0; i < note.size(); ++i) {
      screen_.at(kRows, 1 + static_cast<int>(i)) =
          cellFor(static_cast<uint8_t>(note[i]), plain.foreground, plain.background);
    }
  }
  ~PrintoutNote() {
    if (shown_) std::copy(row_.begin(), row_.end(), &screen_.at(kRows, 1));
  }
  PrintoutNote(const PrintoutNote&) = delete;
  PrintoutNote& operator=(const PrintoutNote&) = delete;

 private:
  Screen& screen_;
  std::array<Cell, kColumns> row_{};
  bool shown_ = false;
};

Key waitForMenuKey(TrvlState& state) {
  Console& c = state.console;
  const PrintoutNote note(c.screen(), state.printer.device().takeSavedFile());
  return c.waitKey(menu_texts::kItemClicks);
}

}  // namespace

void drawMainMenu(TrvlState& state, MenuForm form) {
  Console& c = state.console;
  if (form == MenuForm::Full) {
    c.setTextArea();
    c.use(palette::kBlack);
    c.clearScreen();
    drawMainFrame(c);
  } else {
    // After an F10 escape whatever covered the main frame goes first.
    if (state.cover != Cover::MainFrame) showMainFrameOnly(c);
    clearFrameInside(c, form == MenuForm::PartialB ? 5 : 10);
  }
  state.cover = Cover::MainFrame;
  drawMenuItems(state);
}

void runTrvl(TrvlState& state) {
  Console& c = state.console;
  const char flag = takeReturnFlag();
  // Started again by trvlmod2 or trvlmod3 of this run, trvl goes back to its
  // menu even when another run in the directory took the flag first.
  const bool returned = flag == 'S' || flag == 'P' || c.restored();
  MenuForm form = MenuForm::Full;
  if (!returned) {
    c.use(palette::kBlack);
    c.clearScreen();
    form = showLogo(state);
  }
  std::string failure;
  for (;;) {
    try {
      if (!failure.empty()) {
        c.setTextArea();
        showFailure(state, std::exchange(failure, {}));
        form = MenuForm::Full;
      }
      if (form == MenuForm::Exit) {
        exitBox(state);
        return;
      }
      drawMainMenu(state, form);
      if (state.databaseReturn) {
        form = runRequestDialog(state);
        continue;
      }
      char key = 0;
      for (;;) {
        key = waitForMenuKey(state).upper();
        if (isMenuKey(key)) break;
        c.beep();
      }
      form = dispatch(state, key);
    } catch (const F10Escape&) {
      // The one place an F10 escape ends: the activity is abandoned where it
      // was, and the menu draws what it needs from state.cover.
      form = MenuForm::PartialB;
    } catch (const ConsoleGone&) {
      throw;
    } catch (const std::exception& escaped) {
      // Anything else that ends an activity is told, and the menu drawn
      // anew, rather than the end of the program.
      failure = std::string(menu_texts::kActivityFailed) + escaped.what();
    }
  }
}

}  // namespace trv
