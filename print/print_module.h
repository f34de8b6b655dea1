// The interface of the print module trivelo-print.so (print_module.cpp),
// which the programs load at their first print job (print/print_side.h).
//
// It is plain C, so that nothing of either side's C++ reaches the other: a
// versioned table of functions on opaque handles, plain values in, a status
// out. Each function that can fail returns TRVL_PRINT_OK, or another status
// with the reason, ended by a NUL, in error (errorSize bytes at most). No
// exception crosses it.
#pragma once

#include <stddef.h>
#include <stdint.h>

extern "C" {

// The table's layout; a module of another version gives none.
#define TRVL_PRINT_VERSION 1

enum TrvlPrintStatus {
  TRVL_PRINT_OK = 0,
  // The printer cannot take the job (a printer failure).
  TRVL_PRINT_FAILED = 1,
  // The writer a document is handed to refused it; the reason is the
  // writer's own.
  TRVL_PRINT_WRITE_REFUSED = 2,
};

// A system printer: the spool of a run's jobs, the print queue, the PDF
// files and LPT1.PRN.
typedef struct TrvlPrinter TrvlPrinter;
// A job drawn into a PDF document as its bytes come.
typedef struct TrvlPdf TrvlPdf;

// Told of each file a job is saved in.
typedef void (*TrvlSaved)(void* context, const char* file);
// Takes the next bytes of a document; 0 when it has, else the document
// stops.
typedef int (*TrvlWrite)(void* context, const char* bytes, size_t size);

struct TrvlPrintInterface {
  uint32_t version;  // TRVL_PRINT_VERSION

  // A system printer for the locale's paper with the fallback fonts found;
  // null, with the reason in error, when it cannot be made.
  TrvlPrinter* (*openPrinter)(TrvlSaved saved, void* context, char* error, size_t errorSize);
  void (*closePrinter)(TrvlPrinter* printer);
  // The operations of pc/printer.h's PrinterDevice.
  int (*nameJob)(TrvlPrinter* printer, const char* title, size_t size, char* error,
                 size_t errorSize);
  int (*write)(TrvlPrinter* printer, const char* bytes, size_t size, char* error, size_t errorSize);
  int (*flush)(TrvlPrinter* printer, char* error, size_t errorSize);
  int (*endJob)(TrvlPrinter* printer, char* error, size_t errorSize);
  int (*abandonJob)(TrvlPrinter* printer, char* error, size_t errorSize);

  // The PDF a print queue gets of a job, on the locale's paper, handed to
  // write as it is made; a job without print gives one blank page.
  TrvlPdf* (*openPdf)(TrvlWrite write, void* context, char* error, size_t errorSize);
  int (*feedPdf)(TrvlPdf* pdf, const char* bytes, size_t size, char* error, size_t errorSize);
  // The job is complete: the rest of the document is written.
  int (*finishPdf)(TrvlPdf* pdf, char* error, size_t errorSize);
  void (*closePdf)(TrvlPdf* pdf);
};

// The module's one entry: its table of that version, or null.
typedef const struct TrvlPrintInterface* (*TrvlPrintModule)(uint32_t version);
}

namespace trv {

inline constexpr const char* kPrintModule = "trivelo-print.so";
inline constexpr const char* kPrintModuleEntry = "trvlPrintModule";

}  // namespace trv
