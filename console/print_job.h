// Print jobs: the printer settings step, the readiness panel with its
// failure recovery, and the short printer prompt.
#pragma once

#include <cstddef>
#include <functional>

#include "console/console.h"
#include "console/printer.h"

namespace trv {

// The printer settings files; the code is the first byte of record 1.
inline constexpr const char* kPrinterPortFile = "PRNTPORT.DAT";
inline constexpr const char* kPrintStyleFile = "TYPESTYL.DAT";
inline constexpr size_t kSettingsRecordLength = 128;

// Reads TYPESTYL.DAT and PRNTPORT.DAT, sends the style sequence, sets
// singleSheet and makes the port's width declaration.
void applyPrinterSettings(PrinterStream& printer, bool& singleSheet);

enum class PanelLayout { Chart, Text };

// The readiness panel, then body with the recovery armed: a failure shows
// " PRINTER IS NOT RESPONDING - PLEASE CHECK " and, after a key other than
// Escape, runs body again from its start. False when the user gave up with
// Escape (nothing more is sent), true when body finished. The device hears
// of each job's end or abandonment.
bool runPrintJob(Console& console, PrinterStream& printer, PanelLayout layout,
                 const std::function<void()>& body);

// "Make sure printer is ready" / "and PRESS ANY KEY to Print!" until a key.
void shortPrinterPrompt(Console& console);

}  // namespace trv
