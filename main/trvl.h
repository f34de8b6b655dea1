// main/: trvl, the main program: start-up and the main menu (menu.cpp), the
// logo and screen blank, the chart dialog and chart, the cover sheet, the
// forecast front end, the comparison launcher, the names maintenance, the
// printer setup and the information screens.
//
// The state of one run of trvl and the activities the main menu starts. Each
// activity ends by saying how the main menu is drawn next; an F10 escape
// ends any of them with partial form B.
#pragma once

#include <string>

#include "core/calendar.h"
#include "pc/console.h"
#include "pc/printer.h"
#include "pc/program_switch.h"
#include "widgets/frame.h"
#include "widgets/names_list.h"

namespace trv {

enum class MenuForm {
  Full,      // the whole screen anew
  PartialA,  // rows 10-22 cleared, menu header and items over the main box
  PartialB,  // the same with rows 5-22 cleared
  Exit,      // leave through the exit box
};

enum class DialogVariant { Chart = 0, Forecast = 1 };

struct TrvlState {
  TrvlState(Console& c, PrinterStream& p, ProgramSwitch& s) : console(c), printer(p), programs(s) {}

  Console& console;
  PrinterStream& printer;
  ProgramSwitch& programs;
  DialogVariant dialogVariant = DialogVariant::Chart;
  // Set while the names database is open for a pick: drawing the main menu
  // then goes straight back to the request dialog.
  bool databaseReturn = false;
  int pageCounter = 0;
  PickedPerson picked;
  // The request dialog's first date, kept while the names database is open
  // for a pick.
  Date pendingFirstDate;
  bool singleSheet = false;
  // What stands where the main frame belongs; each activity that covers the
  // frame says so here, and the menu draws the frame anew before a partial
  // form when it is not there.
  Cover cover = Cover::WholeScreen;
};

// trvl from start-up to exit: FORECAST.DAT's flag, the logo, the menu loop.
// The console has taken over what the program before it left, if any.
void runTrvl(TrvlState& state);
void drawMainMenu(TrvlState& state, MenuForm form);
// Why something could not be done, in a window over the menu (where the
// comparison's "Please Wait" stands, widened), until a key.
void showFailure(TrvlState& state, const std::string& reason);

// The activities of the main menu keys.
MenuForm runRequestDialog(TrvlState& state);  // B and F
MenuForm launchComparison(TrvlState& state);  // C
MenuForm showInformation(TrvlState& state);   // W
MenuForm runPrinterSetup(TrvlState& state);   // P
MenuForm maintainNames(TrvlState& state);     // D
MenuForm blankScreen(TrvlState& state);       // S
MenuForm showLogo(TrvlState& state);          // L and start-up

}  // namespace trv
