// The printer settings as values: the style code and the port code as
// PRNTPORT.DAT and TYPESTYL.DAT hold them (printer_settings.h reads and
// stores them), and what the codes send to the printer: the style's escape
// sequence and the single-sheet flag, the port's line-width declaration. No
// file is read or written here, so the composers can take the settings as
// they are.
#pragma once

#include "pc/printer.h"

namespace trv {

// The codes as the files hold them; a blank where a file cannot be read.
struct PrinterSettings {
  char style = ' ';
  char port = ' ';
};

// The style code that sends nothing and leaves the port alone.
inline constexpr char kDefaultStyle = '9';

// Sends the style sequence and makes the port's width declaration; true
// when the style is Lasers/Single Sheet.
bool applyPrinterSettings(PrinterStream& printer, const PrinterSettings& settings);

}  // namespace trv
