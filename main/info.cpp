// The information screens of the main menu's W: the choice between screen
// and printer, the five pages in their box, and the printed text.
#include <string>

#include "main/info_text.h"
#include "main/trvl.h"
#include "pc/keys.h"
#include "records/printer_settings.h"
#include "widgets/frame.h"
#include "widgets/palette.h"
#include "widgets/print_job.h"
#include "widgets/print_job_texts.h"

namespace trv {

namespace {

constexpr Colours kChoiceBoxColours{{15, 12}, {0, 7}};

void setPageColours(Console& c) { c.use(palette::kText); }

void drawPageBox(Console& c) {
  setPageColours(c);
  c.drawDoubleBox(5, 12, 15, 56);
}

// Draws in whatever colours the caller set, then reprints single letters in the hot key colour.
// The lines must come first, because each letter lands on a cell they fill. The hot key colour
// stays in use on return.
void showPage(Console& c, const info_text::Page& page) {
  for (const ScreenText& line : page.lines) printAt(c, line);
  c.use(palette::kHotKey);
  for (const info_text::Highlight& h : page.highlights) {
    c.printAt(h.row, h.column, std::string(1, h.letter));
  }
}

// The prompt is printed once, before the loop; later pages renew only the box and its text.
MenuForm showPages(Console& c) {
  drawPageBox(c);
  c.use(palette::kHint);
  printAt(c, info_text::kPagePrompt);
  for (int i = 0; i < info_text::kPageCount; ++i) {
    // The first box is already drawn, so only the colours must change back from the prompt's.
    if (i == 0) {
      setPageColours(c);
    } else {
      drawPageBox(c);
    }
    showPage(c, info_text::kPages[i]);
    const char key = c.waitAnyKey(info_text::kPageClicks).upper();
    // On the last page every key ends the loop anyway.
    if (i < info_text::kPageCount - 1 && key == 'M') break;
  }
  clearFrameInside(c, 5);
  return MenuForm::PartialB;
}

void sendPrintedText(TrvlState& state) {
  PrinterStream& printer = state.printer;
  state.singleSheet = applyPrinterSettings(printer, readPrinterSettings());
  // Without single sheets, three blank lines go ahead of the 57 text lines, 60 in all before the
  // form feed.
  if (!state.singleSheet) {
    for (int i = 0; i < 3; ++i) printer.line();
  }
  for (const char* line : info_text::kPrintedText) printer.line(line);
  printer.raw("\f");
}

MenuForm printText(TrvlState& state) {
  state.printer.nameJob(print_text::kTextJob);
  runPrintJob(state.console, state.printer, PanelLayout::Text,
              [&state] { sendPrintedText(state); });
  clearFrameInside(state.console, 10);
  return MenuForm::PartialA;
}

}  // namespace

// Leaves state.cover as drawMainMenu set it, so after an F10 escape the menu clears the frame's
// inside without drawing the frame again.
MenuForm showInformation(TrvlState& state) {
  Console& c = state.console;
  c.use(kChoiceBoxColours);
  c.drawDoubleBox(12, 20, 4, 39);
  printAt(c, info_text::kChoiceQuestion);
  printAt(c, info_text::kChoiceCancel);
  for (;;) {
    const Key key = c.waitKey(info_text::kChoiceClicks);
    const char k = key.upper();
    if (k == 'S') return showPages(c);
    if (k == 'P') return printText(state);
    if (k == keys::kEscape) {
      clearFrameInside(c, 5);
      return MenuForm::PartialB;
    }
    c.beep();
  }
}

}  // namespace trv
