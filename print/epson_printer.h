// The virtual 9-pin dot-matrix printer: the bytes of one print job (text in
// code page 437 with the ESC/P controls of that printer family) become the
// sheets the printer would fill, each a list of the runs of characters put
// on it (print/pdf_document.h draws them).
//
// The printer works on fan-fold paper set at its perforation: 10 characters
// an inch in Courier, 6 lines an inch, a form of 66 lines (Letter) or 70
// lines (A4), a printable width of 8 inches centred on the sheet. It starts
// each job from its power-on state.
//
// A job is taken as its bytes come, and each sheet is handed on as soon as
// the paper has left it, so that nothing grows with the job.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace trv {

enum class Paper { Letter, A4 };

// Distances across the paper, in 1/120 inch: the printable width of 8
// inches, and the width of a pica character (10 an inch, the printer's
// normal print).
inline constexpr int kPrintableWidth = 960;
inline constexpr int kPicaPitch = 12;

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
  // Where its characters stand in the text of its sheet.
  size_t start = 0;
  size_t length = 0;
};

// A sheet: its runs, in the order they were put, and their characters
// (code page 437) one run after another in one text, so that a sheet is
// written in one sweep and read in one.
struct PrintedPage {
  std::vector<PrintedRun> runs;
  std::string text;

  bool empty() const { return runs.empty(); }
  std::string_view textOf(const PrintedRun& run) const {
    return std::string_view(text).substr(run.start, run.length);
  }
  // A run of the characters given, after those of the runs before it.
  void add(int line, int x, int pitch, bool bold, std::string_view characters);
  // Takes away the runs, keeping their room.
  void clear() {
    runs.clear();
    text.clear();
  }
  void swap(PrintedPage& other) noexcept {
    runs.swap(other.runs);
    text.swap(other.text);
  }
};

// The printer fed a job piece by piece. A form feed at the top of an empty
// form moves no paper; a sheet is handed on once the paper has moved past
// it (the empty sheets between two with print on them as empty sheets), the
// last one with print at finish; the sheets after it are not part of the
// job, so a job without print fills none. A control sequence split between
// two pieces is taken whole; one the job ends inside is dropped.
class EpsonPrinter {
 public:
  // Takes the sheet the paper left, which it may move away, or exchange
  // for the sheet of an earlier page, whose room the printer uses again.
  using SheetOut = std::function<void(PrintedPage&)>;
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
  // The sheet under the print head, in the room of a sheet handed on
  // before: the runs of a long job take no memory of their own.
  PrintedPage sheet_;
  int blankSheets_ = 0;  // empty sheets passed since the last one handed on
  int line_ = 0;
  int x_ = 0;
  std::string split_;  // the start of an ESC sequence the last piece ended in
};

// The sheets of a whole job.
std::vector<PrintedPage> printEpson(std::string_view job, Paper paper);

}  // namespace trv
