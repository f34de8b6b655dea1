// trvlmod2, the forecast text program: it continues the screen trvl handed
// over, reads the pending request from FORECAST.DAT (and never writes it),
// shows and prints the advice of its DayCode, waits for a key and starts
// trvl again. With no request pending it refuses to run.
#include "forecast/trvlmod2.h"

#include <exception>
#include <optional>
#include <string>

#include "compose/forecast.h"
#include "forecast/trvlmod2_texts.h"
#include "records/start_records.h"
#include "records/record_file.h"
#include "widgets/palette.h"
#include "widgets/print_job.h"
#include "widgets/refusal.h"
#include "widgets/window.h"

namespace trv {

namespace {

constexpr int kNoteRow = 25;
constexpr Colours kNoteColours{{14, 0}, {14, 0}};

void noteOnLastRow(Console& console, std::string_view text) {
  console.use(kNoteColours);
  console.blanksAt(kNoteRow, 1, kColumns);
  console.printAt(kNoteRow, 1, text.substr(0, kColumns - 1));
}

void refuse(Console& console) {
  showRefusal(console);
  console.present();
}

// The same lines on paper, then the form feed that ends the job. A printer
// that fails leaves the job abandoned and a note on row 25.
void printText(Console& console, PrinterStream& printer, const ForecastText& text) {
  try {
    PrintJobScope job(printer);
    composeForecastText(printer, text);
    job.finish();
  } catch (const std::exception&) {
    noteOnLastRow(console, kForecastNotPrinted);
    console.use(palette::kText);
  }
}

}  // namespace

void runTrvlmod2(Console& console, PrinterStream& printer, ProgramSwitch& programs) {
  console.use(palette::kText);

  std::optional<ForecastRequest> request;
  try {
    request = readForecastRequest();
  } catch (const RecordFileError& error) {
    noteOnLastRow(console, std::string(kCannotReadRequest) + error.what());
  }

  if (request) {
    const char flag = request->output;
    const std::string& code = request->dayCode;
    if (code == "   ") {
      refuse(console);
      return;
    }
    if (const ForecastText* text = findForecastText(code)) {
      for (std::string_view line : text->lines) console.printLine(line);
      if (flag == 'P') printText(console, printer, *text);
    }
  }

  console.waitAnyKey();
  showPleaseWait(console, 14, 25);
  noteOnLastRow(console, programs.startProgram("trvl", console.handOver()));
  console.present();
}

}  // namespace trv
