// The print side: the system printer (platform/system_printer.h) with its
// PDF engine, and the printing libraries they use (libcups, libharu), built
// as a module of its own (trivelo-print.so, beside the programs) that a
// program loads at its first print job. The programs and each hand-off
// start without those libraries.
#pragma once

#include <memory>

#include "pc/printer.h"

namespace trv {

inline constexpr const char* kPrintModule = "trivelo-print.so";
// The module's one entry: a system printer for the locale's paper and the
// fonts found, which tells saved of each PDF file it saves a job in.
inline constexpr const char* kOpenSystemPrinter = "trvlOpenSystemPrinter";
using OpenSystemPrinter = PrinterDevice* (*)(void (*saved)(const char* file));

// The device of the programs: the system printer, loaded when a job first
// needs it. A module that cannot be loaded is a printer failure; the files
// it saved in this run (platform/printouts.h) are known without it.
std::unique_ptr<PrinterDevice> openSystemPrinter();

}  // namespace trv
