// The PDF document of the virtual printer's sheets (print/epson_printer.h),
// written as the sheets come: each sheet's page goes out as soon as it is
// drawn and its content compressed (by worker threads, a few sheets behind
// the last one come), and the rest of the document (the fonts, the page
// tree, the cross-reference table) when it is finished. So nothing grows with the document but the
// list of where its objects stand, and nothing is written before its first page. The same sheets
// always give the same bytes.
//
// The characters are drawn in the standard fonts Courier and Courier-Bold
// (WinAnsiEncoding, which every PDF reader has); the code page 437
// characters that Courier lacks (box drawing, Greek, mathematics) come from
// the fallback fonts, embedded with the glyphs the document uses, or as the
// nearest character Courier has where there are none.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "print/epson_printer.h"

namespace trv {

// TrueType fonts for the characters Courier lacks; a font that is not
// given, or cannot be read, leaves its characters to the nearest ones (the
// bold one to the regular one first).
struct PdfFonts {
  std::string regular;
  std::string bold;
};
// The DejaVu Sans Mono fonts when they are installed.
PdfFonts findFallbackFonts();

// Where a document's bytes go, piece by piece, in order. A sink that
// throws stops the document there.
using PdfSink = std::function<void(std::string_view)>;

class PdfDocument {
 public:
  PdfDocument(Paper paper, PdfFonts fonts, PdfSink out);
  ~PdfDocument();
  PdfDocument(const PdfDocument&) = delete;
  PdfDocument& operator=(const PdfDocument&) = delete;

  // Takes the sheet as the next page, to be drawn and written out while the
  // next ones come (the sheet moved away, the sheet of an earlier page
  // left in its place, or copied). Throws what drawing
  // an earlier page threw, such as std::runtime_error when it could not be
  // compressed.
  void addPage(const PrintedPage& sheet);
  void addPage(PrintedPage&& sheet);
  // Writes the rest of the document, the pages still on their way first; a
  // document without pages is not written at all. Throws as addPage.
  void finish();
  int pageCount() const;

 private:
  class Writer;
  std::unique_ptr<Writer> writer_;
};

// The sheets as a PDF document (one blank page when there are none).
// Throws std::runtime_error when zlib fails.
std::string renderPdf(const std::vector<PrintedPage>& pages, Paper paper, const PdfFonts& fonts);

// A job drawn into a PDF document as its bytes come, each sheet as the
// paper leaves it: the same document as renderPdf(printEpson(job)) when
// the job has print. A long job is laid out by a thread of its own while
// its next bytes come, where there are the processors for it; the
// document's bytes are still handed to the sink by the thread that feeds
// the job, in the calls of feed and finish.
class PdfPrintout {
 public:
  // What a job without print makes.
  enum class WithoutPrint { NoDocument, BlankPage };

  PdfPrintout(Paper paper, PdfFonts fonts, PdfSink out,
              WithoutPrint withoutPrint = WithoutPrint::NoDocument);
  ~PdfPrintout();
  PdfPrintout(const PdfPrintout&) = delete;
  PdfPrintout& operator=(const PdfPrintout&) = delete;
  // Throws as PdfDocument::addPage, what the sink throws, or what laying
  // out the bytes fed before threw.
  void feed(std::string_view bytes);
  // The job is complete: its last sheet is drawn and the document written
  // whole.
  void finish();
  // The pages of the document, once it is finished.
  int pageCount() const { return document_.pageCount(); }

 private:
  class Layout;
  // The last sheet and the rest of the document, in the thread that lays
  // the job out.
  void finishDocument();

  PdfSink out_;
  PdfDocument document_;
  EpsonPrinter printer_;
  WithoutPrint withoutPrint_;
  size_t fed_ = 0;                  // bytes laid out here, before a layout thread
  std::unique_ptr<Layout> layout_;  // last, so that it stops before the rest goes
};

}  // namespace trv
