// The virtual 9-pin dot-matrix printer: the bytes of one print job (text in
// code page 437 with the ESC/P controls of that printer family) become the
// sheets the printer would fill, and the sheets become a PDF document.
//
// The printer works on fan-fold paper set at its perforation: 10 characters
// an inch in Courier, 6 lines an inch, a form of 66 lines (Letter) or 70
// lines (A4), a printable width of 8 inches centred on the sheet. It starts
// each job from its power-on state.
#pragma once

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

// The sheets this job fills. A form feed at the top of an empty form moves
// no paper; the sheets after the last one with print on it are not part of
// the job, so a job without print fills none.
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

// The sheets as a PDF document (one blank page when there are none); the
// same sheets always give the same bytes. Throws std::runtime_error when the
// document cannot be made.
std::string renderPdf(const std::vector<PrintedPage>& pages, Paper paper, const PdfFonts& fonts);

}  // namespace trv
