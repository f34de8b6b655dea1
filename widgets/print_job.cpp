// Print jobs: the readiness panel with the recovery that restarts a failed
// job, and the short printer prompt.
#include "widgets/print_job.h"

#include <exception>

#include "pc/keys.h"
#include "widgets/print_job_texts.h"

namespace trv {

namespace {

int windowBackground(const Console& console) { return console.pick(1, 0); }

void drawPanel(Console& c, PanelLayout layout) {
  c.setBackground(windowBackground(c));
  if (layout == PanelLayout::Text) {
    for (int row = 12; row <= 20; ++row) c.blanksAt(row, 20, 41);
    c.setColours(11, 1, 0, 7);
  } else {
    for (int row : {12, 14, 17, 19}) c.blanksAt(row, 20, 41);
    c.blanksAt(21, 30, 22);
    c.setColours(11, 1, 7, 0);
  }
  c.printAt(12, 21,
            layout == PanelLayout::Text ? print_text::kHeadingText : print_text::kHeadingChart);
  int row = 14;
  for (const char* check : print_text::kChecks) c.printAt(row++, 21, check);
  c.setColours(14, 0, 7, 0);
  c.printAt(18, 20, print_text::kPressKey);
}

void clearMessageRow(Console& c) {
  c.setBackground(windowBackground(c));
  c.blanksAt(20, 20, 42);
}

}  // namespace

bool runPrintJob(Console& console, PrinterStream& printer, PanelLayout layout,
                 const std::function<void()>& body) {
  drawPanel(console, layout);
  if (console.waitKey().is(keys::kEscape)) return false;
  for (;;) {
    clearMessageRow(console);
    try {
      PrintJobScope job(printer);
      body();
      job.finish();
      return true;
    } catch (const std::exception&) {
      // The printer failed; the job is abandoned and may start again.
    }
    console.setColours(30, 0, 23, 0);
    console.printAt(20, 20, print_text::kNotResponding);
    console.setColours(14, 1, 7, 0);
    if (console.waitKey().is(keys::kEscape)) return false;
  }
}

void shortPrinterPrompt(Console& console) {
  console.printAt(13, 27, print_text::kShortPromptFirst);
  console.printAt(15, 27, print_text::kShortPromptSecond);
  console.waitKey();
}

}  // namespace trv
