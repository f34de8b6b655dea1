// Print jobs: the readiness panel with the recovery that restarts a failed
// job (naming a settings file that is no ordinary file or a link not
// followed, which no printer could mend), and the short printer prompt.
#include "widgets/print_job.h"

#include <exception>
#include <string>
#include <string_view>

#include "pc/keys.h"
#include "records/record_file.h"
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

// " PRNTPORT.DAT IS NOT AN ORDINARY FILE!" over the whole failure message.
std::string fileMessage(const std::string& file, const char* what) {
  std::string message = " " + file + what;
  message.resize(std::string_view(print_text::kNotResponding.text).size(), ' ');
  return message;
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
    std::string failure = print_text::kNotResponding.text;
    try {
      PrintJobScope job(printer);
      body();
      job.finish();
      return true;
    } catch (const RecordFileError& unusable) {
      // A settings file that is no file: the printer is not to blame.
      if (unusable.fault == RecordFault::NotAFile) {
        failure = fileMessage(unusable.file, print_text::kNotAFile);
      } else if (unusable.fault == RecordFault::LinkRefused) {
        failure = fileMessage(unusable.file, print_text::kLinkRefused);
      }
    } catch (const std::exception&) {
      // The printer failed; the job is abandoned and may start again.
    }
    console.use(palette::kPrinterError);
    console.printAt(print_text::kNotResponding.row, print_text::kNotResponding.column, failure);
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
