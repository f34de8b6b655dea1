// The virtual 9-pin printer: the ESC/P interpreter that lays a job out on
// sheets, and the PDF writer (libharu) that draws them.
#include "print/epson_pdf.h"

#include <hpdf.h>
#include <langinfo.h>
#include <locale.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <stdexcept>

#include "core/cp437.h"
#include "print/epson_pdf_charset.h"
#include "print/epson_pdf_contents.h"

namespace trv {

namespace {

// Turns printer bytes into runs of text placed on sheets, and draws those runs as PDF pages.
// EpsonPrinter splits the bytes into escape sequences, control codes and text; modes_, x_ and
// line_ carry the print state between them, and put fills sheet_ until nextSheet hands it to the
// callback. PdfPrintout joins the printer to a PdfDocument, whose Writer draws each sheet as it
// arrives, while printEpson and renderPdf do the same work in two steps over a whole job. Fallback
// fonts have to be loaded before the first page, and save follows the last one.
constexpr int kPica = 12;
constexpr int kElite = 10;
constexpr int kCondensed = 7;
constexpr int kCondensedElite = 6;
constexpr int kPrintableWidth = 960;  // 8 inches in 1/120 inch
constexpr int kTabStop = 8 * kPica;   // the power-on tabs: every 8 pica columns

constexpr uint8_t kEsc = 27;

// ESC commands with a fixed number of parameter bytes; the rest of the
// commands that are not named in escLength have none.
constexpr std::string_view kOneParameter = "!-W3AJjNQlxktRSUpaqwsrmI%/i";
constexpr std::string_view kTwoParameters = "ef$\\?";

// Bytes of the ESC sequence at job[i], ESC included; more than what is left
// when the job ends inside it.
size_t escLength(std::string_view job, size_t i) {
  // A byte past the end reads as 0. A length worked out from a cut-off header may then be too
  // small, but its fixed part alone already reaches past the end, so the sequence still counts as
  // unfinished.
  auto at = [&](size_t k) -> size_t {
    return i + k < job.size() ? static_cast<uint8_t>(job[i + k]) : 0;
  };
  auto untilNul = [&](size_t from) {
    size_t k = from;
    while (i + k < job.size() && job[i + k] != 0) ++k;
    // Counts the NUL too; when there is none, the result is one more than what is left.
    return k + 1;
  };
  if (i + 1 >= job.size()) return 2;
  const char command = job[i + 1];
  switch (command) {
    case 'C':  // form length: ESC C n, or ESC C NUL n in inches
      return at(2) == 0 ? 4 : 3;
    case 'K':
    case 'L':
    case 'Y':
    case 'Z':  // bit image: nL nH, then n columns
      return 4 + at(2) + 256 * at(3);
    case '*': {  // bit image in mode m: m nL nH, then the columns
      const size_t columns = at(3) + 256 * at(4);
      // Mode 33 with nL 44 and nH 1 has 44 + 256 = 300 columns of 3 bytes, so the sequence takes
      // 905 bytes.
      return 5 + columns * (at(2) >= 64 ? 6 : at(2) >= 32 ? 3 : 1);
    }
    case '^':  // 9-pin bit image: m nL nH, then two bytes a column
      return 5 + 2 * (at(3) + 256 * at(4));
    case 'D':
    case 'B':  // tab stops up to NUL
      return untilNul(2);
    case 'b':  // vertical tabs of a channel: c, then up to NUL
      return untilNul(3);
    case '&':  // user characters n to m, 12 bytes each
      // An n below m counts as no characters, which keeps the unsigned subtraction from wrapping;
      // 65 to 67 gives 5 + 12 * 3 = 41 bytes.
      return 5 + 12 * (at(4) >= at(3) ? at(4) - at(3) + 1 : 0);
    case ':':
      return 5;
    case '(':  // ESC ( c nL nH, then n bytes
      return 5 + at(3) + 256 * at(4);
  }
  if (kOneParameter.find(command) != std::string_view::npos) return 3;
  if (kTwoParameters.find(command) != std::string_view::npos) return 4;
  return 2;
}

bool printable(uint8_t ch) { return ch >= 32 && ch != 127; }

}  // namespace

EpsonPrinter::EpsonPrinter(Paper paper, SheetOut out)
    : lines_(formLines(paper)), out_(std::move(out)) {}

void EpsonPrinter::feed(std::string_view bytes) {
  // With nothing held over, the caller's bytes are read in place and only an unfinished sequence
  // at their end is copied.
  if (split_.empty()) {
    const size_t taken = print(bytes);
    split_.assign(bytes.substr(taken));
    return;
  }
  split_.append(bytes);
  const size_t taken = print(split_);
  split_.erase(0, taken);
}

void EpsonPrinter::finish() {
  split_.clear();
  if (!sheet_.empty()) nextSheet();
  blankSheets_ = 0;
}

size_t EpsonPrinter::print(std::string_view job) {
  size_t i = 0;
  while (i < job.size()) {
    const auto ch = static_cast<uint8_t>(job[i]);
    if (ch == kEsc) {
      const size_t length = escLength(job, i);
      // Nothing of the sequence has been acted on yet, so it can be offered again from its ESC
      // once more bytes are there.
      if (i + length > job.size()) return i;
      escape(job.substr(i + 1, length - 1));
      i += length;
      continue;
    }
    if (printable(ch)) {
      size_t end = i + 1;
      while (end < job.size() && printable(static_cast<uint8_t>(job[end]))) ++end;
      put(job.substr(i, end - i));
      i = end;
      continue;
    }
    control(ch);
    ++i;
  }
  return i;
}

void EpsonPrinter::escape(std::string_view sequence) {
  const char command = sequence[0];
  const auto n = sequence.size() > 1 ? static_cast<uint8_t>(sequence[1]) : 0;
  // Only the style commands have an effect; the others, such as bit images, were measured by
  // escLength just to be stepped over.
  switch (command) {
    case '@':
      modes_ = Modes{};
      break;
    case 'E':
      modes_.emphasized = true;
      break;
    case 'F':
      modes_.emphasized = false;
      break;
    case 'G':
      modes_.doubleStrike = true;
      break;
    case 'H':
      modes_.doubleStrike = false;
      break;
    case 'M':
      modes_.elite = true;
      break;
    case 'P':
      modes_.elite = false;
      break;
    case 'W':
      // The low bit serves both forms of the parameter: 1 and '1' (49) switch the mode on, 0 and
      // '0' (48) switch it off.
      modes_.doubleWidth = (n & 1) != 0;
      break;
    case '!':  // master select: each bit sets or cancels its mode
      // For example, 41 = 32 + 8 + 1 sets double width, emphasized and elite, and cancels
      // condensed and double-strike.
      modes_.elite = (n & 1) != 0;
      modes_.condensed = (n & 4) != 0;
      modes_.emphasized = (n & 8) != 0;
      modes_.doubleStrike = (n & 16) != 0;
      modes_.doubleWidth = (n & 32) != 0;
      break;
    case 14:
    case 15:
      control(static_cast<uint8_t>(command));
      break;
  }
}

void EpsonPrinter::control(uint8_t ch) {
  switch (ch) {
    case 8:
      x_ = std::max(0, x_ - pitch());
      return;
    case 9:
      // Goes to the next stop strictly to the right: from 96 to 192. From 864 on, that stop would
      // be 960, the right edge, and the tab is ignored.
      if ((x_ / kTabStop + 1) * kTabStop < kPrintableWidth) x_ = (x_ / kTabStop + 1) * kTabStop;
      return;
    case 10:
    case 11:
      lineFeed();
      return;
    case 12:
      formFeed();
      return;
    case 13:
      x_ = 0;
      return;
    case 14:
      modes_.lineDoubleWidth = true;
      return;
    case 15:
      modes_.condensed = true;
      return;
    case 18:
      modes_.condensed = false;
      return;
    case 20:
      modes_.lineDoubleWidth = false;
      return;
  }
}

int EpsonPrinter::pitch() const {
  int width = modes_.condensed ? (modes_.elite ? kCondensedElite : kCondensed)
                               : (modes_.elite ? kElite : kPica);
  // Both double-width modes together still double only once.
  return modes_.doubleWidth || modes_.lineDoubleWidth ? 2 * width : width;
}

// The paper leaves the sheet: one with print goes out after the empty ones
// before it.
void EpsonPrinter::nextSheet() {
  line_ = 0;
  if (sheet_.empty()) {
    // Only counted for now, as it is not yet known whether a sheet with print will follow.
    ++blankSheets_;
    return;
  }
  for (; blankSheets_ > 0; --blankSheets_) out_({});
  out_(sheet_);
  sheet_.clear();
}

void EpsonPrinter::lineFeed() {
  x_ = 0;
  modes_.lineDoubleWidth = false;
  // Lines run from 0 to lines_ - 1; the feed that reaches lines_ changes the sheet at once, so
  // line_ is a valid line again before anything is printed.
  if (++line_ == lines_) nextSheet();
}

void EpsonPrinter::formFeed() {
  // Print on the top line counts as well, though line_ is still 0 then.
  if (line_ > 0 || !sheet_.empty()) nextSheet();
  x_ = 0;
  modes_.lineDoubleWidth = false;
}

// Characters from the print position on; a line that is full goes on on
// the next one, as the printer's line buffer does. Blanks move the print
// position; the other characters join the run they continue.
void EpsonPrinter::put(std::string_view text) {
  while (!text.empty()) {
    // The wrap comes before the width is taken, because lineFeed ends lineDoubleWidth and can so
    // change the pitch.
    if (x_ + pitch() > kPrintableWidth) lineFeed();
    const int width = pitch();
    // At least one character fits after the check above, so each pass shortens text. From the left
    // margin a pica line takes 960 / 12 = 80 characters, a condensed one 960 / 7 = 137.
    const std::string_view line =
        text.substr(0, static_cast<size_t>((kPrintableWidth - x_) / width));
    text.remove_prefix(line.size());
    const size_t first = line.find_first_not_of(' ');
    if (first == std::string_view::npos) {
      // Blanks alone make no run, so a sheet of nothing but blanks still counts as empty.
      x_ += width * static_cast<int>(line.size());
      continue;
    }
    x_ += width * static_cast<int>(first);
    const size_t last = line.find_last_not_of(' ');
    const std::string_view print = line.substr(first, last - first + 1);
    const bool bold = modes_.emphasized || modes_.doubleStrike;
    PrintedRun* run = sheet_.empty() ? nullptr : &sheet_.back();
    const int end = run ? run->x + run->pitch * static_cast<int>(run->text.size()) : 0;
    // The gap to the last run must be a whole number of characters, which become blanks. Five pica
    // characters from 0 end at 60: print at 84 joins them after 2 blanks, print at 90 starts a new
    // run. So does print left of the end, as when a carriage return leads to overprinting.
    if (run && run->line == line_ && run->pitch == width && run->bold == bold && x_ >= end &&
        (x_ - end) % width == 0) {
      run->text.append(static_cast<size_t>((x_ - end) / width), ' ');
      run->text.append(print);
    } else {
      sheet_.push_back(PrintedRun{line_, x_, width, bold, std::string(print)});
    }
    // Trailing blanks were left out of the run but still move the position; a later character that
    // joins the run fills them in.
    x_ += width * static_cast<int>(line.size() - first);
  }
}

namespace {

// Sheet sizes in points.
struct Sheet {
  double width;
  double height;
};
Sheet sheetOf(Paper paper) {
  return paper == Paper::Letter ? Sheet{612.0, 792.0} : Sheet{595.2756, 841.8898};
}

constexpr double kPointsPerUnit = 72.0 / 120.0;
constexpr double kLineHeight = 12.0;  // 1/6 inch
constexpr double kBaseline = 9.0;     // below the top of a line
constexpr double kFontSize = 12.0;    // Courier at 12 points is 10 characters an inch

struct PdfError {
  HPDF_STATUS status = HPDF_OK;
  HPDF_STATUS detail = 0;
};

void onPdfError(HPDF_STATUS status, HPDF_STATUS detail, void* data) {
  auto* error = static_cast<PdfError*>(data);
  // Keeps the first error until check turns it into an exception; throwing from here would unwind
  // through the C library.
  if (error->status == HPDF_OK) *error = PdfError{status, detail};
}

struct DocFree {
  void operator()(HPDF_Doc doc) const { HPDF_Free(doc); }
};

// The WinAnsi code of each code page 437 character (0 where Courier lacks
// it), and the nearest one Courier has.
struct CourierCodes {
  uint8_t own[256];
  uint8_t nearest[256];
};

const CourierCodes& courierCodes() {
  static const CourierCodes codes = [] {
    CourierCodes c{};
    for (int ch = 0; ch < 256; ++ch) {
      const char32_t cp = cp437ToUnicode(static_cast<uint8_t>(ch));
      c.own[ch] = winAnsiCode(cp);
      c.nearest[ch] = nearestWinAnsi(cp);
    }
    return c;
  }();
  return codes;
}

}  // namespace

class PdfDocument::Writer {
 public:
  Writer(Paper paper, PdfFonts fonts)
      : doc_(HPDF_New(onPdfError, &error_)), sheet_(sheetOf(paper)), fonts_(std::move(fonts)) {
    if (!doc_) throw std::runtime_error("PDF: out of memory");
    HPDF_SetCompressionMode(doc_.get(), HPDF_COMP_ALL);
    HPDF_SetInfoAttr(doc_.get(), HPDF_INFO_CREATOR, "TRIVELO");
    HPDF_SetInfoAttr(doc_.get(), HPDF_INFO_TITLE, "LPT1");
    courier_ = HPDF_GetFont(doc_.get(), "Courier", "WinAnsiEncoding");
    courierBold_ = HPDF_GetFont(doc_.get(), "Courier-Bold", "WinAnsiEncoding");
  }

  // Fonts that cannot be read leave their characters to the nearest ones.
  void loadFallback() {
    // Has to come before loadTrueType, which asks for its fonts in the "UTF-8" encoding.
    HPDF_UseUTFEncodings(doc_.get());
    fallback_ = loadTrueType(fonts_.regular);
    fallbackBold_ = loadTrueType(fonts_.bold);
    if (!fallbackBold_) fallbackBold_ = fallback_;
  }

  void addPage(const PrintedPage& runs) {
    const CourierCodes& codes = courierCodes();
    HPDF_Page page = HPDF_AddPage(doc_.get());
    HPDF_Page_SetWidth(page, static_cast<HPDF_REAL>(sheet_.width));
    HPDF_Page_SetHeight(page, static_cast<HPDF_REAL>(sheet_.height));
    // On Letter this is (612 - 576) / 2 = 18 points.
    const double left = (sheet_.width - kPrintableWidth * kPointsPerUnit) / 2;
    HPDF_Page_BeginText(page);
    std::string courierText;
    for (const PrintedRun& run : runs) {
      const double baseline = sheet_.height - run.line * kLineHeight - kBaseline;
      // The font size stays the same and only the width is scaled: elite gives 83.3 percent,
      // double-wide pica 200.
      HPDF_Page_SetHorizontalScalling(page, static_cast<HPDF_REAL>(100.0 * run.pitch / kPica));
      int courierStart = 0;
      // Writes the gathered Courier characters in one piece, from the position of the first. The
      // font is set each time, as a fallback character may have changed it.
      auto flushCourier = [&](int next) {
        if (!courierText.empty()) {
          HPDF_Page_SetFontAndSize(page, run.bold ? courierBold_ : courier_, kFontSize);
          HPDF_Page_TextOut(page, static_cast<HPDF_REAL>(left + courierStart * kPointsPerUnit),
                            static_cast<HPDF_REAL>(baseline), courierText.c_str());
          courierText.clear();
        }
        courierStart = next;
      };
      for (size_t i = 0; i < run.text.size(); ++i) {
        const int x = run.x + static_cast<int>(i) * run.pitch;
        const auto ch = static_cast<uint8_t>(run.text[i]);
        uint8_t code = codes.own[ch];
        HPDF_Font fallback = run.bold ? fallbackBold_ : fallback_;
        if (code == 0 && fallback) {
          // The Courier text before this character goes out first. The character is then placed by
          // itself at its own x, so the width it has in the fallback font does not shift what
          // follows.
          flushCourier(x + run.pitch);
          HPDF_Page_SetFontAndSize(page, fallback, kFontSize);
          HPDF_Page_TextOut(page, static_cast<HPDF_REAL>(left + x * kPointsPerUnit),
                            static_cast<HPDF_REAL>(baseline), cp437ToUtf8(ch));
          continue;
        }
        if (code == 0) code = codes.nearest[ch];
        if (courierText.empty()) courierStart = x;
        courierText.push_back(static_cast<char>(code));
      }
      flushCourier(0);
    }
    HPDF_Page_EndText(page);
    // Throws before the page is passed to contents_, which takes the text out of its content
    // stream.
    check();
    if (page) contents_.add(page);
  }

  void save(const std::function<void(std::string_view)>& write) {
    // Waits for the deflated contents and puts them into their pages; add has emptied the original
    // streams, so the document cannot be written before this.
    contents_.finish();
    HPDF_SaveToStream(doc_.get());
    check();
    char chunk[64 * 1024];
    for (;;) {
      HPDF_UINT32 size = sizeof chunk;
      const HPDF_STATUS status =
          HPDF_ReadFromStream(doc_.get(), reinterpret_cast<HPDF_BYTE*>(chunk), &size);
      // Bytes are passed on before the status is looked at, so a last piece that comes with the
      // end status is not lost.
      if (size > 0) write(std::string_view(chunk, size));
      if (status == HPDF_STREAM_EOF) break;
      check();
    }
  }

 private:
  void check() {
    if (error_.status == HPDF_OK) return;
    char reason[64];
    std::snprintf(reason, sizeof reason, "PDF: error %04X (%u)",
                  static_cast<unsigned>(error_.status), static_cast<unsigned>(error_.detail));
    throw std::runtime_error(reason);
  }

  HPDF_Font loadTrueType(const std::string& path) {
    if (path.empty()) return nullptr;
    const char* name = HPDF_LoadTTFontFromFile(doc_.get(), path.c_str(), HPDF_TRUE);
    HPDF_Font font = name ? HPDF_GetFont(doc_.get(), name, "UTF-8") : nullptr;
    if (!font) {
      // A font that cannot be loaded is no failure of the document. Both the library's error state
      // and error_ are cleared, or the next check would throw because of it.
      HPDF_ResetError(doc_.get());
      error_ = PdfError{};
    }
    return font;
  }

  // Stands before doc_, whose initializer passes its address to HPDF_New; destruction runs in
  // reverse, so it also outlives the document.
  PdfError error_;
  std::unique_ptr<std::remove_pointer_t<HPDF_Doc>, DocFree> doc_;
  const Sheet sheet_;
  const PdfFonts fonts_;
  HPDF_Font courier_ = nullptr;
  HPDF_Font courierBold_ = nullptr;
  HPDF_Font fallback_ = nullptr;
  HPDF_Font fallbackBold_ = nullptr;
  // Stands last, so it is destroyed first and its worker has ended before the document and its
  // pages are freed.
  PageContents contents_;
};

Paper localePaper() {
  locale_t locale = newlocale(LC_PAPER_MASK, "", nullptr);
  if (!locale) return Paper::A4;
  // These two items are numbers, in millimetres, held in the returned pointer value itself; it
  // must not be read as text.
  const auto height =
      static_cast<unsigned>(reinterpret_cast<uintptr_t>(nl_langinfo_l(_NL_PAPER_HEIGHT, locale)));
  const auto width =
      static_cast<unsigned>(reinterpret_cast<uintptr_t>(nl_langinfo_l(_NL_PAPER_WIDTH, locale)));
  freelocale(locale);
  return width == 216 && height == 279 ? Paper::Letter : Paper::A4;
}

// At 12 points a line, 66 lines fill Letter's 792 points exactly, and 70 take 840 of A4's 841.9.
int formLines(Paper paper) { return paper == Paper::Letter ? 66 : 70; }

std::vector<PrintedPage> printEpson(std::string_view job, Paper paper) {
  std::vector<PrintedPage> sheets;
  EpsonPrinter printer(paper, [&sheets](const PrintedPage& sheet) { sheets.push_back(sheet); });
  printer.feed(job);
  printer.finish();
  return sheets;
}

PdfFonts findFallbackFonts() {
  const std::filesystem::path dir = "/usr/share/fonts/truetype/dejavu";
  PdfFonts fonts;
  // With an error code, a folder that cannot be read does not throw; the path stays empty, which
  // loadTrueType takes as no font.
  std::error_code error;
  if (std::filesystem::is_regular_file(dir / "DejaVuSansMono.ttf", error))
    fonts.regular = dir / "DejaVuSansMono.ttf";
  if (std::filesystem::is_regular_file(dir / "DejaVuSansMono-Bold.ttf", error))
    fonts.bold = dir / "DejaVuSansMono-Bold.ttf";
  return fonts;
}

PdfDocument::PdfDocument(Paper paper, PdfFonts fonts)
    : writer_(std::make_unique<Writer>(paper, std::move(fonts))) {}

// Defined here because the unique_ptr can delete a Writer only where its class is complete.
PdfDocument::~PdfDocument() = default;

bool PdfDocument::needsFallback(const PrintedPage& sheet) {
  const CourierCodes& codes = courierCodes();
  for (const PrintedRun& run : sheet)
    for (char ch : run.text)
      if (codes.own[static_cast<uint8_t>(ch)] == 0) return true;
  return false;
}

void PdfDocument::useFallback() { writer_->loadFallback(); }

void PdfDocument::addPage(const PrintedPage& sheet) {
  writer_->addPage(sheet);
  ++pages_;
}

void PdfDocument::save(const std::function<void(std::string_view)>& write) { writer_->save(write); }

std::string renderPdf(const std::vector<PrintedPage>& pages, Paper paper, const PdfFonts& fonts) {
  PdfDocument document(paper, fonts);
  // All sheets are searched before any is drawn, since one character on the last sheet is enough
  // to need the fonts from the start.
  for (const PrintedPage& page : pages) {
    if (PdfDocument::needsFallback(page)) {
      document.useFallback();
      break;
    }
  }
  if (pages.empty()) document.addPage({});
  for (const PrintedPage& page : pages) document.addPage(page);
  std::string out;
  document.save([&out](std::string_view bytes) { out.append(bytes); });
  return out;
}

// The callback holds this, which stays valid because the PdfDocument member makes the object
// neither copyable nor movable.
PdfPrintout::PdfPrintout(Paper paper, const PdfFonts& fonts, bool fallback)
    : document_(paper, fonts),
      printer_(paper, [this](const PrintedPage& page) { sheet(page); }),
      fallback_(fallback) {
  if (fallback_) document_.useFallback();
}

void PdfPrintout::sheet(const PrintedPage& page) {
  if (drawnWithout_) return;
  if (!fallback_ && PdfDocument::needsFallback(page)) {
    // With no page drawn yet, the fonts can still be loaded and drawing goes on; otherwise this
    // sheet and all later ones are skipped.
    if (document_.pageCount() > 0) {
      drawnWithout_ = true;
      return;
    }
    document_.useFallback();
    fallback_ = true;
  }
  document_.addPage(page);
}

bool PdfPrintout::finish() {
  // Comes before the answer, because the last sheet may leave the printer only now and may itself
  // be the one that needs the fallback fonts.
  printer_.finish();
  return !drawnWithout_;
}

}  // namespace trv
