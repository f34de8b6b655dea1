// The virtual 9-pin dot-matrix printer: the bytes of one print job (text in
// code page 437 with the ESC/P controls of that printer family) become the
// sheets the printer would fill, and the sheets become a PDF document.
//
// The printer works on fan-fold paper set at its perforation: 10 characters
// an inch in Courier, 6 lines an inch, a form of 66 lines (Letter) or 70
// lines (A4), a printable width of 8 inches centred on the sheet. It starts
// each job from its power-on state.
//
// A job is taken as its bytes come (EpsonPrinter) and each sheet is drawn
// as soon as the paper has left it (PdfPrintout), so that nothing but the
// PDF document grows with the job.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace trv {

enum class Paper { Letter, A4 };

// The paper of the user's locale (LC_PAPER): Letter for its 216 x 279 mm,
// A4 for any other size.
Paper localePaper();
// Lines of 1/6 inch on one form: 66 on Letter, 70 on A4.
int formLines(Paper paper);

// Characters put side by side on one line in one style.
struct PrintedRun {
  int line = 0;       // 0-based line of the form
  int x = 0;          // from the left margin, in 1/120 inch
  int pitch = 12;     // one character's width in 1/120 inch: 12 pica,
                      // 10 elite, 7 condensed; twice that when double-wide
  bool bold = false;  // emphasized or double-strike
  std::string text;   // code page 437
};
using PrintedPage = std::vector<PrintedRun>;

// The printer fed a job piece by piece. A form feed at the top of an empty
// form moves no paper; a sheet is handed on once the paper has moved past
// it (the empty sheets between two with print on them as empty sheets), the
// last one with print at finish; the sheets after it are not part of the
// job, so a job without print fills none. A control sequence split between
// two pieces is taken whole; one the job ends inside is dropped.
class EpsonPrinter {
 public:
  using SheetOut = std::function<void(const PrintedPage&)>;
  EpsonPrinter(Paper paper, SheetOut out);
  void feed(std::string_view bytes);
  void finish();

 private:
  struct Modes {
    bool emphasized = false;
    bool doubleStrike = false;
    bool elite = false;
    bool condensed = false;
    bool doubleWidth = false;
    bool lineDoubleWidth = false;  // SO: until the line ends
  };

  // The bytes taken; returns how many, fewer when they end inside an ESC
  // sequence.
  size_t print(std::string_view bytes);
  void escape(std::string_view sequence);
  void control(uint8_t ch);
  int pitch() const;
  void nextSheet();
  void lineFeed();
  void formFeed();
  void put(std::string_view text);

  const int lines_;
  SheetOut out_;
  Modes modes_;
  PrintedPage sheet_;
  int blankSheets_ = 0;  // empty sheets passed since the last one handed on
  int line_ = 0;
  int x_ = 0;
  std::string split_;  // the start of an ESC sequence the last piece ended in
};

// The sheets of a whole job.
std::vector<PrintedPage> printEpson(std::string_view job, Paper paper);

// TrueType fonts for the code page 437 characters Courier lacks (box
// drawing, Greek, mathematics). Without them such a character is printed as
// the nearest one Courier has.
struct PdfFonts {
  std::string regular;
  std::string bold;
};
// The DejaVu Sans Mono fonts when they are installed.
PdfFonts findFallbackFonts();

// The PDF document of a job's sheets (libharu), drawn sheet by sheet, each
// sheet's content deflated as soon as it is drawn (epson_pdf_contents.h);
// the same sheets always give the same bytes. Errors of the PDF library
// show as std::runtime_error from addPage and save.
class PdfDocument {
 public:
  PdfDocument(Paper paper, PdfFonts fonts);
  ~PdfDocument();
  PdfDocument(const PdfDocument&) = delete;
  PdfDocument& operator=(const PdfDocument&) = delete;

  // True when the sheet has a character that only the fallback fonts draw.
  static bool needsFallback(const PrintedPage& sheet);
  // Loads the fallback fonts; only before the first sheet.
  void useFallback();
  void addPage(const PrintedPage& sheet);
  int pageCount() const { return pages_; }
  // The document, handed to write piece by piece.
  void save(const std::function<void(std::string_view)>& write);

 private:
  class Writer;
  std::unique_ptr<Writer> writer_;
  int pages_ = 0;
};

// The sheets as a PDF document (one blank page when there are none). Throws
// std::runtime_error when the document cannot be made.
std::string renderPdf(const std::vector<PrintedPage>& pages, Paper paper, const PdfFonts& fonts);

// A job drawn into a PDF document as its bytes come: the same document as
// renderPdf(printEpson(job)), which loads the fallback fonts before the
// first sheet when any sheet needs them. A sheet that needs them after
// sheets drawn without them stops the drawing: finish then says that the
// job must be fed again from its start to a printout made with fallback.
// Errors of the PDF library show as std::runtime_error from any call.
class PdfPrintout {
 public:
  PdfPrintout(Paper paper, const PdfFonts& fonts, bool fallback = false);
  void feed(std::string_view bytes) { printer_.feed(bytes); }
  // False when the job must be drawn again with the fallback fonts.
  bool finish();
  int pageCount() const { return document_.pageCount(); }
  void save(const std::function<void(std::string_view)>& write) { document_.save(write); }

 private:
  void sheet(const PrintedPage& page);

  PdfDocument document_;
  EpsonPrinter printer_;
  bool fallback_;
  bool drawnWithout_ = false;
};

}  // namespace trv
