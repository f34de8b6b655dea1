// The print side: the system printer (platform/system_printer.h) with its
// PDF engine, and the printing libraries they use (libcups, libharu), built
// as a module of its own (trivelo-print.so, beside the programs) that a
// program loads at its first print job. The programs and each hand-off
// start without those libraries.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "pc/printer.h"

namespace trv {

inline constexpr const char* kPrintModule = "trivelo-print.so";
// The module's one entry: a system printer for the locale's paper and the
// fonts found, which tells saved of each PDF file it saves a job in.
inline constexpr const char* kOpenSystemPrinter = "trvlOpenSystemPrinter";
using OpenSystemPrinter = PrinterDevice* (*)(void (*saved)(const char* file));
// Its other entry: the PDF the system printer makes of a whole job, into
// pdf; throws std::runtime_error when the document cannot be made.
inline constexpr const char* kJobPdf = "trvlJobPdf";
using JobPdf = void (*)(std::string_view job, std::string& pdf);

// The device of the programs: the system printer, loaded when a job first
// needs it. A module that cannot be loaded is a printer failure; the files
// it saved in this run (platform/printouts.h) are known without it.
std::unique_ptr<PrinterDevice> openSystemPrinter();

// The PDF a print queue would get of the job (the sheets of the virtual
// printer on the locale's paper), without printing it. Throws
// PrinterFailure when the module cannot be loaded, and std::runtime_error
// when the document cannot be made.
std::string jobPdf(std::string_view job);

}  // namespace trv
