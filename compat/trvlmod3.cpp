// trvlmod3, the comparison program: the start guard on COMPAT.DAT, the
// comparison menu and its dialog (the date, two persons typed or picked from
// NAMES.DAT, their birthdates, screen or printer), the F10 restart at the
// current stage, the report, and the way back to trvl.
#include "compat/trvlmod3.h"

#include <optional>
#include <string>

#include "compat/compat_texts.h"
#include "compat/report.h"
#include "pc/keys.h"
#include "records/start_records.h"
#include "records/record_file.h"
#include "widgets/frame.h"
#include "widgets/names_list.h"
#include "widgets/palette.h"
#include "widgets/print_job.h"
#include "widgets/questions.h"
#include "widgets/questions_texts.h"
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

// ComparisonStage: where the dialog stands, in the order it goes through.
enum class Stage {
  FirstPerson,    // the comparison date, then the first person's name
  PickingFirst,   // the first person picked from the names database
  SecondPerson,   // a typed first person's birthdate, then the second name
  PickingSecond,  // the second person picked from the names database
  Output,         // a typed second person's birthdate, then the output
};

// What the dialog was doing beyond its stage, so that F10 can send it back
// to the person's name question.
enum class Pending { Nothing, Birthdate, NamesList };

// Clearing rows 11 to 21 before the way back to trvl.
constexpr Colours kReturnColours{{14, 1}, {0, 7}};
// A screen cleared for the menu after a typed birthdate: the foreground
// stays.
constexpr Colours kBlackBackground{{kKeepColour, 0}, {kKeepColour, 0}};

struct ComparisonDialog {
  ComparisonDialog(Console& c, PrinterStream& p, ProgramSwitch& s)
      : console(c), printer(p), programs(s) {}
  Console& console;
  PrinterStream& printer;
  ProgramSwitch& programs;
  Stage stage = Stage::FirstPerson;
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

// Whether a stage belongs to the first person: up to SecondPerson, whose
// birthdate question is still the first person's.
bool firstPersonStage(Stage stage) { return stage <= Stage::SecondPerson; }

ComparedPerson& stagePerson(ComparisonDialog& d) {
  return firstPersonStage(d.stage) ? d.report.first : d.report.second;
}

// The stage once the person asked for (or picked) at this stage is named.
Stage namedStage(Stage stage) {
  switch (stage) {
    case Stage::FirstPerson:
    case Stage::PickingFirst:
      return Stage::SecondPerson;
    default:
      return Stage::Output;
  }
}

const ScreenText& personQuestion(Stage stage) {
  switch (stage) {
    case Stage::FirstPerson:
    case Stage::PickingFirst:
      return text::kFirstPersonQuestion;
    case Stage::SecondPerson:
    case Stage::PickingSecond:
      return text::kSecondPersonQuestion;
    case Stage::Output:
      break;
  }
  return text::kNoPersonQuestion;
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
  c.use(palette::kPlain);
  c.blanksAt(25, 1, kColumns);
  c.printAt(25, 1, std::string_view(reason).substr(0, kColumns - 1));
  try {
    c.waitAnyKey();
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
        c.use(kReturnColours);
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
  showStartFailure(c, d.programs.startProgram("trvl", c.handOver()));
}

void drawComparisonMenu(ComparisonDialog& d, Drawing drawing) {
  Console& c = d.console;
  if (drawing == Drawing::Cleared) {
    c.use(palette::kBlack);
    c.clearScreen();
  }
  if (drawing == Drawing::Partial) {
    clearFrameInside(c, 5);
  } else {
    c.detectAdapter();
    drawMainFrame(c);
    d.cover = Cover::MainFrame;
  }
  c.use(palette::kTitleBox);
  c.drawDoubleBox(7, 24, 1, 30);
  c.use(palette::kTitle);
  printAt(c, text::kMenuTitle);
  c.use(palette::kQuestion);
  c.blanksAt(20, 12, 58);
}

// The comparison date; false on Escape.
bool askComparisonDate(ComparisonDialog& d) {
  const EnteredDate date = askDateToUse(d.console, {text::kDateQuestion, text::kDatePrompt, false});
  if (date.aborted) return false;
  d.report.date = date.date;
  return true;
}

// The person question of the stage; at the output stage only its texts.
NameAnswer askPerson(ComparisonDialog& d) {
  Console& c = d.console;
  c.armF10();
  showPersonQuestion(c, personQuestion(d.stage));
  if (d.stage == Stage::Output) {
    c.use(palette::kAbortHint);
    c.blanksAt(17, 22, 37);
    printAt(c, text::kCancelHint);
    return {};
  }
  return readName(c, F10WhileTyping::ActsAfterEnter);
}

// The person of this stage is complete.
void storePositions(ComparisonDialog& d, const Date& birthdate) {
  stagePerson(d).positions = comparisonPositions(birthdate, d.report.date).positions;
}

// The names list for a pick. A birthdate the calendar rejects is typed
// instead; either way the stage then moves on. False on Escape.
bool pickPerson(ComparisonDialog& d) {
  Console& c = d.console;
  const bool first = d.stage == Stage::FirstPerson;
  d.stage = first ? Stage::PickingFirst : Stage::PickingSecond;
  d.pending = Pending::NamesList;
  d.cover = Cover::WholeScreen;
  const char* bottomLine = first ? kSelectBottomLine : text::kSecondNameBottomLine;
  const PickedPerson picked = selectPerson(c, text::kNamesHeader, bottomLine);
  stagePerson(d).name = picked.name;
  if (validateDate(c, picked.birthdate)) {
    storePositions(d, picked.birthdate);
    c.use(palette::kBlack);
  } else {
    // Typed over the names list, from the birthdate question's repeat point.
    const std::optional<Date> typed = askBirthdate(c);
    if (!typed) return false;
    storePositions(d, *typed);
    c.use(kBlackBackground);
  }
  d.stage = namedStage(d.stage);
  d.pending = Pending::Nothing;
  c.clearScreen();
  return true;
}

// A typed person's birthdate. False on Escape.
bool typePerson(ComparisonDialog& d, const std::string& name) {
  Console& c = d.console;
  d.stage = namedStage(d.stage);
  d.pending = Pending::Birthdate;
  stagePerson(d).name = name;
  showBirthdateQuestion(c);
  const std::optional<Date> birthdate = askBirthdate(c);
  if (!birthdate) return false;
  storePositions(d, *birthdate);
  d.pending = Pending::Nothing;
  d.cover = Cover::WholeScreen;
  c.use(kBlackBackground);
  c.clearScreen();
  return true;
}

// The output window; 'S' or 'P', or 0 on Escape. A choice made before an F10
// restart stands unless a waiting key changes it.
char chooseOutput(ComparisonDialog& d) {
  Console& c = d.console;
  showOutputQuestion(c, text::kPrintTo);
  const ClickChoices clicks(c, question_texts::kOutputClicks);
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
    if (d.stage == Stage::FirstPerson && restart.askDate && !askComparisonDate(d)) {
      returnToMain(d, true);
      return;
    }
    restart = {Drawing::Full, true};
    const NameAnswer answer = askPerson(d);
    if (d.stage == Stage::Output) {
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
    bool complete = false;
    switch (answer.kind) {
      case NameAnswer::Kind::Escape:
        break;
      case NameAnswer::Kind::Database:
        complete = pickPerson(d);
        break;
      case NameAnswer::Kind::Name:
        complete = typePerson(d, answer.name);
        break;
    }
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
    d.stage = firstPersonStage(d.stage) ? Stage::FirstPerson : Stage::SecondPerson;
    restart.askDate = false;
    d.pending = Pending::Nothing;
  }
  return restart;
}

}  // namespace

void runTrvlmod3(Console& console, PrinterStream& printer, ProgramSwitch& programs) {
  if (!checkStartToken(console)) return;
  ComparisonDialog dialog{console, printer, programs};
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
