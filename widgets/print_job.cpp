// Print jobs: the readiness panel with the recovery that restarts a failed
// job, and the short printer prompt.
#include "widgets/print_job.h"

#include <exception>

#include "pc/keys.h"
#include "widgets/palette.h"
#include "widgets/print_job_texts.h"

namespace trv {

namespace {

// The readiness texts of the explanatory text's panel.
constexpr Colours kTextPanelColours{{11, 1}, {0, 7}};

void drawPanel(Console& c, PanelLayout layout) {
  c.use(palette::kWorkArea);
  if (layout == PanelLayout::Text) {
    for (int row = 12; row <= 20; ++row) c.blanksAt(row, 20, 41);
    c.use(kTextPanelColours);
  } else {
    for (int row : {12, 14, 17, 19}) c.blanksAt(row, 20, 41);
    c.blanksAt(21, 30, 22);
    c.use(palette::kQuestion);
  }
  printAt(c, layout == PanelLayout::Text ? print_text::kHeadingText : print_text::kHeadingChart);
  for (const ScreenText& check : print_text::kChecks) printAt(c, check);
  c.use(palette::kHint);
  printAt(c, print_text::kPressKey);
}

void clearMessageRow(Console& c) {
  c.use(palette::kWorkArea);
  c.blanksAt(20, 20, 42);
}

}  // namespace

bool runPrintJob(Console& console, PrinterStream& printer, PanelLayout layout,
                 const std::function<void()>& body) {
  drawPanel(console, layout);
  if (console.waitAnyKey(print_text::kPressKeyClicks).is(keys::kEscape)) return false;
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
    console.use(palette::kPrinterError);
    printAt(console, print_text::kNotResponding);
    console.use(palette::kText);
    if (console.waitAnyKey(print_text::kPressKeyClicks).is(keys::kEscape)) return false;
  }
}

void shortPrinterPrompt(Console& console) {
  printAt(console, print_text::kShortPromptFirst);
  printAt(console, print_text::kShortPromptSecond);
  console.waitAnyKey();
}

}  // namespace trv
