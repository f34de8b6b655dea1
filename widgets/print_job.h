// Print jobs: the readiness panel with its failure recovery, the scope of
// one job, and the short printer prompt.
#pragma once

#include <functional>

#include "pc/console.h"
#include "pc/printer.h"

namespace trv {

enum class PanelLayout { Chart, Text };

// One print job on the stream: ended by finish(), abandoned however else the
// scope is left (a printer failure, an F10 escape), so that nothing of it is
// kept and a restart sends the same bytes.
class PrintJobScope {
 public:
  explicit PrintJobScope(PrinterStream& printer) : printer_(printer) {}
  ~PrintJobScope() {
    if (!finished_) printer_.abandonJob();
  }
  PrintJobScope(const PrintJobScope&) = delete;
  PrintJobScope& operator=(const PrintJobScope&) = delete;
  void finish() {
    printer_.endJob();
    finished_ = true;
  }

 private:
  PrinterStream& printer_;
  bool finished_ = false;
};

// The readiness panel, then body with the recovery armed: a failure shows
// " PRINTER IS NOT RESPONDING - PLEASE CHECK " (or, for a printer settings
// file that is not an ordinary file or a link not followed, its name and
// that) and, after a key
// other than Escape, runs body again from its start. False when the user
// gave up with Escape (nothing more is sent), true when body finished. The
// device hears of each job's end or abandonment.
bool runPrintJob(Console& console, PrinterStream& printer, PanelLayout layout,
                 const std::function<void()>& body);

// "Make sure printer is ready" / "and PRESS ANY KEY to Print!" until a key.
void shortPrinterPrompt(Console& console);

}  // namespace trv
