// trvlmod3, the comparison program: the start guard on COMPAT.DAT, the
// comparison menu and its dialog (the date, two persons typed or picked from
// NAMES.DAT, their birthdates, screen or printer), the F10 restart at the
// current stage, the report, and the way back to trvl.
#include "compat/trvlmod3.h"

#include <optional>
#include <string>

#include "compat/compat_texts.h"
#include "compat/report.h"
#include "core/numbers.h"
#include "pc/keys.h"
#include "people/names_list.h"
#include "records/hand_off_files.h"
#include "records/record_file.h"
#include "widgets/date_field.h"
#include "widgets/frame.h"
#include "widgets/print_job.h"
#include "widgets/refusal.h"
#include "widgets/window.h"

namespace trv {

namespace {

namespace text = compat_texts;

enum class Drawing {
  Full,     // from the frame on, over what the screen holds
  Cleared,  // the screen cleared in 0 on 0 first, then from the frame on
  Partial,  // the frame's inside blanked, then from the title box on
};

// What the dialog was doing beyond its stage, so that F10 can send it back
// to the person's name question.
enum class Pending { Nothing, Birthdate, NamesList };

struct ComparisonDialog {
  ComparisonDialog(Console& c, PrinterStream& p) : console(c), printer(p) {}
  Console& console;
  PrinterStream& printer;
  int stage = 0;  // ComparisonStage
  ComparisonReport report;
  char output = 0;  // the remembered output choice, 'S' or 'P'
  Pending pending = Pending::Nothing;
  // With the main frame on the screen an F10 restart need only blank its
  // inside; over the names list or a screen cleared for redrawing it draws
  // the whole menu.
  Cover cover = Cover::WholeScreen;
};

struct Restart {
  Drawing drawing = Drawing::Full;
  bool askDate = true;
};

// The person a stage belongs to: the first up to stage 2, then the second.
ComparedPerson& stagePerson(ComparisonDialog& d) {
  return d.stage <= 2 ? d.report.first : d.report.second;
}

// Accepts a start token other than a blank and blanks it; a missing or empty
// file reads as a blank and is left as it is.
bool checkStartToken(Console& c) {
  std::string failure;
  try {
    if (takeStartToken()) return true;
  } catch (const RecordFileError& e) {
    failure = e.what();
  }
  showRefusal(c);
  if (!failure.empty()) c.printLine(failure);
  c.present();
  return false;
}

// The reason on row 25 until a key.
void showStartFailure(Console& c, const std::string& reason) {
  c.setColour(7, 0);
  c.blanksAt(25, 1, kColumns);
  c.printAt(25, 1, std::string_view(reason).substr(0, kColumns - 1));
  try {
    c.waitKey();
  } catch (const F10Escape&) {
    // F10 is a key like any other here.
  }
}

// Hands control back to trvl, which then skips its logo.
void returnToMain(ComparisonDialog& d, bool clear) {
  Console& c = d.console;
  // Past this point F10 has nothing left to restart; a press starts the
  // steps again.
  for (;;) {
    try {
      if (clear) {
        c.setColours(14, 1, 0, 7);
        for (int row = 11; row <= 21; ++row) c.blanksAt(row, 12, 57);
      }
      try {
        setReturnFlag('S');
      } catch (const RecordFileError&) {
        // Without the flag trvl shows its logo first; nothing else is lost.
      }
      showPleaseWait(c, 7);
      break;
    } catch (const F10Escape&) {
    }
  }
  showStartFailure(c, c.startProgram("trvl"));
}

void drawComparisonMenu(ComparisonDialog& d, Drawing drawing) {
  Console& c = d.console;
  if (drawing == Drawing::Cleared) {
    c.setColour(0, 0);
    c.clearScreen();
  }
  if (drawing == Drawing::Partial) {
    clearFrameInside(c, 5);
  } else {
    c.detectAdapter();
    drawMainFrame(c);
    d.cover = Cover::MainFrame;
  }
  c.setColour(0, 7);
  c.drawDoubleBox(7, 24, 1, 30);
  c.setForeground(15);
  c.printAt(8, 26, text::kMenuTitle);
  c.setColours(11, 1, 7, 0);
  c.setBackground(c.pick(1, 0));
  c.blanksAt(20, 12, 58);
}

// The comparison date; false on Escape.
bool askComparisonDate(ComparisonDialog& d) {
  Console& c = d.console;
  c.printAt(12, 21, text::kDateQuestion);
  c.blanksAt(14, 29, 37);
  for (;;) {
    c.setColours(14, 0, 7, 0);
    for (int i = 0; i < 3; ++i) c.printAt(17 + i, 22, text::kDateHints[i]);
    c.setColours(14, 1, 7, 0);
    c.printAt(21, 30, text::kDateAbortHint);
    c.blanksAt(14, 48, 14);
    c.setColours(11, 1, 7, 0);
    c.printAt(14, 27, text::kDatePrompt);
    c.setBackground(c.pick(1, 0));
    c.blanksAt(11, 36, 10);
    const EnteredDate date = enterDateToUse(c);
    if (date.aborted) return false;
    if (validateDate(c, date.date)) {
      d.report.date = date.date;
      return true;
    }
  }
}

// The name line; an F10 pressed while it is typed is acted upon once Enter
// has finished the line.
std::string readNameLine(Console& c) {
  bool restart = false;
  for (;;) {
    std::string line;
    try {
      line = c.readLine();
    } catch (const F10Escape&) {
      restart = true;
      continue;
    }
    if (restart) throw F10Escape{};
    return line;
  }
}

// The person question's texts; at stages 0 and 2 also the answer.
std::string askPerson(ComparisonDialog& d) {
  Console& c = d.console;
  c.setColours(11, 1, 7, 0);
  c.armF10();
  c.printAt(12, 21, text::kPersonQuestion[d.stage / 2]);
  for (int row = 13; row <= 20; ++row) c.blanksAt(row, 22, 38);
  if (d.stage == 4) {
    c.setColours(14, 1, 7, 0);
    c.blanksAt(17, 22, 37);
    c.printAt(18, 22, text::kCancelHint);
    return {};
  }
  c.setColours(14, 0, 7, 0);
  c.printAt(17, 22, text::kEnterFullName);
  c.printAt(18, 22, text::kOrEnterX);
  c.setColours(11, 1, 7, 0);
  c.moveCursor(14, 31);
  return readNameLine(c);
}

// The typed birthdate question, from its repeat point when the question
// itself is not to be shown; nothing on Escape.
std::optional<Date> askBirthdate(ComparisonDialog& d, bool fromRepeatPoint) {
  Console& c = d.console;
  if (!fromRepeatPoint) {
    c.printAt(12, 21, text::kBirthdateQuestion);
    c.blanksAt(14, 21, 38);
    c.blanksAt(18, 22, 37);
  }
  for (;;) {
    c.setColours(14, 0, 7, 0);
    c.printAt(17, 22, text::kBirthdateHints[0]);
    c.printAt(19, 22, text::kBirthdateHints[1]);
    c.setColours(14, 1, 7, 0);
    c.printAt(21, 30, text::kBirthdateAbortHint);
    c.blanksAt(14, 37, 14);
    c.setColours(11, 1, 7, 0);
    c.printAt(14, 29, text::kBirthdatePrompt);
    const EnteredDate date = enterBirthdate(c);
    if (date.aborted) return std::nullopt;
    if (validateDate(c, date.date)) return date.date;
  }
}

// The person of this stage is complete.
void storePositions(ComparisonDialog& d, const Date& birthdate) {
  stagePerson(d).positions = comparisonPositions(birthdate, d.report.date).positions;
}

// The names list for a pick. A birthdate the calendar rejects is typed
// instead; either way the stage then moves on. False on Escape.
bool pickPerson(ComparisonDialog& d) {
  Console& c = d.console;
  ++d.stage;
  d.pending = Pending::NamesList;
  d.cover = Cover::WholeScreen;
  const char* bottomLine = d.stage == 1 ? kSelectBottomLine : text::kSecondNameBottomLine;
  const PickedPerson picked = selectPerson(c, text::kNamesHeader, bottomLine);
  stagePerson(d).name = picked.name;
  if (validateDate(c, picked.birthdate)) {
    storePositions(d, picked.birthdate);
    ++d.stage;
    d.pending = Pending::Nothing;
    c.setColour(0, 0);
  } else {
    const std::optional<Date> typed = askBirthdate(d, true);
    if (!typed) return false;
    storePositions(d, *typed);
    ++d.stage;
    d.pending = Pending::Nothing;
    c.setBackground(0);
  }
  c.clearScreen();
  return true;
}

// A typed person's birthdate. False on Escape.
bool typePerson(ComparisonDialog& d, const std::string& name) {
  Console& c = d.console;
  d.stage += 2;
  d.pending = Pending::Birthdate;
  stagePerson(d).name = name;
  const std::optional<Date> birthdate = askBirthdate(d, false);
  if (!birthdate) return false;
  storePositions(d, *birthdate);
  d.pending = Pending::Nothing;
  d.cover = Cover::WholeScreen;
  c.setBackground(0);
  c.clearScreen();
  return true;
}

// The output window; 'S' or 'P', or 0 on Escape. A choice made before an F10
// restart stands unless a waiting key changes it.
char chooseOutput(ComparisonDialog& d) {
  Console& c = d.console;
  drawWindow(c, WindowSpec{"", 2, 11, 15, 17, 65, 15, 3, -4, 1});
  c.setColours(14, 0, 7, 0);
  c.printAt(13, 31, text::kPrintTo);
  c.printAt(15, 30, text::kScreenOrPrinter);
  for (;;) {
    const Key key = c.readKeyNoWait();
    if (!key) {
      if (d.output == 0) continue;
      shortPrinterPrompt(c);
      return d.output;
    }
    switch (key.upper()) {
      case 'S':
        d.output = 'S';
        return d.output;
      case 'P':
        d.output = 'P';
        shortPrinterPrompt(c);
        return d.output;
      case keys::kEscape:
        return 0;
      default:
        break;
    }
  }
}

// The dialog from one drawing of the menu to the end of the program.
void runDialog(ComparisonDialog& d, Restart restart) {
  Console& c = d.console;
  for (;;) {
    drawComparisonMenu(d, restart.drawing);
    if (d.stage == 0 && restart.askDate && !askComparisonDate(d)) {
      returnToMain(d, true);
      return;
    }
    restart = {Drawing::Full, true};
    const std::string answer = askPerson(d);
    if (d.stage == 4) {
      const char output = chooseOutput(d);
      if (output == 0) {
        returnToMain(d, true);
        return;
      }
      const ReportEnd end = showComparison(c, d.printer, d.report, output);
      returnToMain(d, end == ReportEnd::PrintFailed);
      return;
    }
    // Escape at the name line abandons the dialog like Escape anywhere else.
    const bool escaped = answer.size() == 1 && answer[0] == keys::kEscape;
    bool complete = false;
    if (!escaped) complete = toUpper(answer) == "X" ? pickPerson(d) : typePerson(d, answer);
    if (!complete) {
      returnToMain(d, true);
      return;
    }
  }
}

// F10 restarts at the current stage. While a person's birthdate was asked
// or the names list was up, that person starts again at the name question,
// and the date already given is kept. Without the main frame on the screen
// the menu is drawn whole.
Restart restartAfterF10(ComparisonDialog& d) {
  Restart restart{d.cover == Cover::MainFrame ? Drawing::Partial : Drawing::Cleared, true};
  if (d.pending != Pending::Nothing) {
    d.stage = d.stage <= 2 ? 0 : 2;
    restart.askDate = false;
    d.pending = Pending::Nothing;
  }
  return restart;
}

}  // namespace

void runTrvlmod3(Console& console, PrinterStream& printer) {
  if (auto handOff = console.backend().takeHandOff()) console.restore(*handOff);
  if (!checkStartToken(console)) return;
  ComparisonDialog dialog{console, printer};
  printer.setOperationHook([&console] { console.checkEscape(); });
  Restart restart;
  for (;;) {
    try {
      runDialog(dialog, restart);
      return;
    } catch (const F10Escape&) {
      restart = restartAfterF10(dialog);
    }
  }
}

}  // namespace trv
