// Writing the PDF document of the virtual printer's sheets: the objects of
// PDF 1.4 that a document of text pages needs, in the order they are known.
//
// Objects 1 to 5 (the catalog, the page tree, the document information and
// the two Courier fonts) come first, 6 is the resources every page shares;
// then each page's content stream and page object, in the order of the
// sheets; then the objects of each fallback font that a page used. The
// page tree and the resources, which name every page and font, are written
// last, with the cross-reference table of the offsets kept.
//
// The pages are drawn by worker threads (print/page_workers.h): drawing a
// page reads nothing that changes but its own sheet, and the fallback fonts,
// each read once, when a page first needs it, by whichever thread draws it.
#include "print/pdf_document.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <stdexcept>
#include <system_error>
#include <thread>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

#include "core/cp437.h"
#include "posix/quiet_thread.h"
#include "print/page_workers.h"
#include "print/pdf_charset.h"
#include "print/printer_texts.h"
#include "print/truetype_font.h"
#include "print/waiting.h"

namespace trv {

namespace {

// Lengths on the page in 1/10000 point, so that every position is a whole
// number and relative moves add up exactly.
constexpr int64_t kPoint = 10000;
constexpr int64_t kPrinterUnit = 6000;        // 1/120 inch
constexpr int64_t kLineHeight = 12 * kPoint;  // 1/6 inch
constexpr int64_t kBaseline = 9 * kPoint;     // below the top of a line
// Courier at 12 points is 10 characters an inch, the pica pitch; other
// pitches scale it horizontally.
constexpr const char* kFontSize = "12";

constexpr int kCatalog = 1;
constexpr int kPageTree = 2;
constexpr int kInformation = 3;
constexpr int kCourier = 4;
constexpr int kCourierBold = 5;
constexpr int kResources = 6;
constexpr int kFirstFree = 7;
// The fonts by their number in the resources: /F1 ... /F4.
constexpr int kCourierFont = 1;
constexpr int kCourierBoldFont = 2;
constexpr int kFallbackFont = 3;
constexpr int kFallbackBoldFont = 4;
// The objects of an embedded font: the font, its CID font, its descriptor,
// its font program and its map back to Unicode.
constexpr int kFontObjects = 5;

constexpr size_t kOutputChunk = 64 * 1024;
constexpr size_t kToUnicodeBlock = 100;  // entries of one bfchar block at most

struct SheetSize {
  int64_t width;
  int64_t height;
};
SheetSize sheetOf(Paper paper) {
  return paper == Paper::Letter ? SheetSize{612 * kPoint, 792 * kPoint}
                                : SheetSize{5952756, 8418898};  // 210 x 297 mm
}

// A length in 1/10000 point as a PDF number: no trailing zeros.
void appendNumber(std::string& out, int64_t value) {
  if (value < 0) {
    out += '-';
    value = -value;
  }
  char digits[24];
  const auto whole = std::to_chars(digits, digits + sizeof digits, value / kPoint);
  out.append(digits, whole.ptr);
  int64_t fraction = value % kPoint;
  if (fraction == 0) return;
  int places = 4;
  while (fraction % 10 == 0) {
    fraction /= 10;
    --places;
  }
  out += '.';
  const auto part = std::to_chars(digits, digits + sizeof digits, fraction);
  out.append(static_cast<size_t>(places - (part.ptr - digits)), '0');
  out.append(digits, part.ptr);
}

void appendInteger(std::string& out, int64_t value) { appendNumber(out, value * kPoint); }

void appendHex4(std::string& out, uint32_t value) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  for (int shift = 12; shift >= 0; shift -= 4) out += kHex[(value >> shift) & 0xF];
}

std::string reference(int object) { return std::to_string(object) + " 0 R"; }

// What a code page 437 character of a style is drawn as: the code of a
// Courier character, or kFromFallback for the glyph of the fallback font.
constexpr uint8_t kFromFallback = 0;
using StyleCodes = std::array<uint8_t, 256>;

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

StyleCodes ownCodes() {
  StyleCodes codes;
  std::copy(std::begin(courierCodes().own), std::end(courierCodes().own), codes.begin());
  return codes;
}

// A fallback font as the document embeds it: the glyph of each code page
// 437 character Courier lacks, and the glyphs the pages used.
struct EmbeddedFont {
  TrueTypeFont font;
  std::array<uint16_t, 256> glyphs{};
  std::map<uint16_t, char32_t> used;  // glyph, the character it drew
};

// A fallback font of a style, read by the first page that needs it. Then
// codes holds what each character of the style is drawn as: its own Courier
// code, kFromFallback for the font's glyph, or the nearest Courier code
// where the font lacks it.
struct Fallback {
  explicit Fallback(bool isBold) : bold(isBold) {}
  const bool bold;
  std::once_flag read;
  std::optional<EmbeddedFont> font;  // none when it cannot be read
  StyleCodes codes{};
};

std::optional<EmbeddedFont> readFont(const std::string& path) {
  if (path.empty()) return std::nullopt;
  try {
    EmbeddedFont embedded{TrueTypeFont::read(path), {}, {}};
    const CourierCodes& codes = courierCodes();
    for (int ch = 0; ch < 256; ++ch) {
      if (codes.own[ch] == 0)
        embedded.glyphs[static_cast<size_t>(ch)] =
            embedded.font.glyph(cp437ToUnicode(static_cast<uint8_t>(ch)));
    }
    return embedded;
  } catch (const std::runtime_error&) {
    return std::nullopt;
  }
}

// A character that a string of Courier codes shows as it is: printable
// ASCII, which every style draws as its own Courier code, the character
// itself, but for the parentheses and the backslash, which it escapes.
bool drawnAsItself(uint8_t ch) {
  return ch >= ' ' && ch < 127 && ch != '(' && ch != ')' && ch != '\\';
}

#ifdef __SSE2__
// A bit for each of the 16 bytes at p that drawnAsItself refuses.
unsigned notAsThemselves(const char* p) {
  const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
  // Compared as signed bytes, those from 128 up are below the space too.
  __m128i odd =
      _mm_or_si128(_mm_cmplt_epi8(b, _mm_set1_epi8(' ')), _mm_cmpeq_epi8(b, _mm_set1_epi8(127)));
  odd = _mm_or_si128(odd, _mm_or_si128(_mm_cmpeq_epi8(b, _mm_set1_epi8('(')),
                                       _mm_cmpeq_epi8(b, _mm_set1_epi8(')'))));
  odd = _mm_or_si128(odd, _mm_cmpeq_epi8(b, _mm_set1_epi8('\\')));
  return static_cast<unsigned>(_mm_movemask_epi8(odd));
}
#endif

// How many characters from the start are drawn as themselves: sixteen at
// a time where the processor can, as nearly every character of a page is.
size_t drawnAsThemselves(std::string_view text) {
  size_t at = 0;
#ifdef __SSE2__
  for (; at + 16 <= text.size(); at += 16) {
    if (const unsigned odd = notAsThemselves(text.data() + at)) {
      return at + static_cast<size_t>(__builtin_ctz(odd));
    }
  }
#endif
  while (at < text.size() && drawnAsItself(static_cast<uint8_t>(text[at]))) ++at;
  return at;
}

// Draws one page's content: the text state its operators have set, kept
// for the next text.
class PageDrawing {
 public:
  // The fallback font of a style, read at the first call, with the codes
  // of the style's characters.
  using Fallbacks = std::function<const Fallback&(bool bold)>;

  PageDrawing(DrawnPage& page, int64_t sheetHeight, int64_t left, const Fallbacks& fallbacks)
      : page_(page),
        content_(page.content),
        height_(sheetHeight),
        left_(left),
        fallbacks_(fallbacks) {}

  void draw() {
    content_.assign("BT\n12 TL\n");
    page_.glyphs.clear();
    const StyleCodes own = ownCodes();
    for (const PrintedRun& run : page_.sheet.runs) {
      const int64_t baseline = height_ - run.line * kLineHeight - kBaseline;
      // Horizontal scaling in 1/10000 percent: 100 at the pica pitch.
      const int64_t scale = (run.pitch * 100 * kPoint + kPicaPitch / 2) / kPicaPitch;
      const std::string_view text = page_.sheet.textOf(run);
      const StyleCodes* codes = resolved_[run.bold] ? &fallbacks_(run.bold).codes : &own;
      for (size_t i = 0; i < text.size();) {
        const auto ch = static_cast<uint8_t>(text[i]);
        if ((*codes)[ch] != kFromFallback) {
          place(run.bold ? kCourierBoldFont : kCourierFont, scale,
                run.x + static_cast<int>(i) * run.pitch, baseline);
          i += appendCourier(text.substr(i), *codes);
          continue;
        }
        const Fallback& fallback = fallbacks_(run.bold);
        if (!resolved_[run.bold]) {
          // Known now: the character is drawn as the style draws it.
          resolved_[run.bold] = true;
          codes = &fallback.codes;
          continue;
        }
        drawGlyph(fallback, ch, scale, run.x + static_cast<int>(i) * run.pitch, baseline);
        ++i;
      }
    }
    content_ += "ET\n";
  }

 private:
  // The characters up to the first one drawn from the fallback font, as a
  // string of Courier codes shown at the place set; returns how many.
  size_t appendCourier(std::string_view text, const StyleCodes& codes) {
    const size_t at = content_.size();
    content_.resize(at + 2 * text.size() + 4);
    char* const start = content_.data() + at;
    char* out = start;
    *out++ = '(';
    size_t taken = 0;
    while (taken < text.size()) {
      const size_t same = drawnAsThemselves(text.substr(taken));
      std::memcpy(out, text.data() + taken, same);
      out += same;
      taken += same;
      if (taken == text.size()) break;
      const uint8_t code = codes[static_cast<uint8_t>(text[taken])];
      if (code == kFromFallback) break;
      if (code == '(' || code == ')' || code == '\\') *out++ = '\\';
      *out++ = static_cast<char>(code);
      ++taken;
    }
    *out++ = ')';
    if (quoted_) {
      *out++ = '\'';
    } else {
      *out++ = 'T';
      *out++ = 'j';
    }
    *out++ = '\n';
    content_.resize(at + static_cast<size_t>(out - start));
    return taken;
  }

  // Moves to the place of the next text in the font and scale given: by
  // the next line's operator when it is the start of the line below.
  void place(int font, int64_t scale, int x, int64_t baseline) {
    if (font != font_) {
      content_ += "/F";
      content_ += static_cast<char>('0' + font);
      content_ += ' ';
      content_ += kFontSize;
      content_ += " Tf\n";
      font_ = font;
    }
    if (scale != scale_) {
      appendNumber(content_, scale);
      content_ += " Tz\n";
      scale_ = scale;
    }
    const int64_t x0 = left_ + x * kPrinterUnit;
    quoted_ = x0 == x_ && baseline == y_ - kLineHeight;
    if (!quoted_) {
      appendNumber(content_, x0 - x_);
      content_ += ' ';
      appendNumber(content_, baseline - y_);
      content_ += " Td\n";
    }
    x_ = x0;
    y_ = baseline;
  }

  void drawGlyph(const Fallback& fallback, uint8_t ch, int64_t scale, int x, int64_t baseline) {
    const uint16_t glyph = fallback.font->glyphs[ch];
    page_.glyphs.push_back(UsedGlyph{fallback.bold, glyph, cp437ToUnicode(ch)});
    place(fallback.bold ? kFallbackBoldFont : kFallbackFont, scale, x, baseline);
    content_ += '<';
    appendHex4(content_, glyph);
    content_ += quoted_ ? ">'\n" : ">Tj\n";
  }

  DrawnPage& page_;
  std::string& content_;
  const int64_t height_;
  const int64_t left_;
  const Fallbacks& fallbacks_;
  std::array<bool, 2> resolved_{};  // by style: its fallback font is known
  int font_ = 0;
  int64_t scale_ = -1;
  int64_t x_ = 0;
  int64_t y_ = 0;
  bool quoted_ = false;  // the text goes at the start of the next line
};

}  // namespace

class PdfDocument::Writer {
 public:
  Writer(Paper paper, PdfFonts fonts, PdfSink out)
      : sheet_(sheetOf(paper)),
        left_((sheet_.width - kPrintableWidth * kPrinterUnit) / 2),
        fonts_(std::move(fonts)),
        sink_(std::move(out)),
        fallbacks_([this](bool bold) -> const Fallback& { return fallbackFor(bold); }),
        workers_([this](DrawnPage& page) {
          PageDrawing(page, sheet_.height, left_, fallbacks_).draw();
        }) {}

  void addPage(PrintedPage& sheet) {
    if (pages_.empty()) start();
    next_ += 2;  // the content, then the page
    pages_.push_back(next_ - 1);
    workers_.add(sheet);
    writePages(false);
  }

  void finish() {
    if (pages_.empty()) return;
    writePages(true);
    std::string fontList = "/F" + std::to_string(kCourierFont) + " " + reference(kCourier) + " /F" +
                           std::to_string(kCourierBoldFont) + " " + reference(kCourierBold);
    for (const bool bold : {false, true}) {
      Fallback& fallback = bold ? bold_ : regular_;
      if (!fallback.font || fallback.font->used.empty()) continue;
      const int first = next_;
      next_ += kFontObjects;
      writeEmbedded(*fallback.font, first, bold ? "TRVLAB" : "TRVLAA");
      fontList +=
          " /F" + std::to_string(bold ? kFallbackBoldFont : kFallbackFont) + " " + reference(first);
    }
    beginObject(kResources);
    out_ += "<< /Font << " + fontList + " >> >>\nendobj\n";
    beginObject(kPageTree);
    out_ += "<< /Type /Pages /MediaBox [0 0 ";
    appendNumber(out_, sheet_.width);
    out_ += ' ';
    appendNumber(out_, sheet_.height);
    out_ += "] /Resources " + reference(kResources) + " /Count " + std::to_string(pages_.size()) +
            " /Kids [";
    for (size_t i = 0; i < pages_.size(); ++i) {
      out_ += i % 8 == 0 ? "\n" : " ";
      out_ += reference(pages_[i]);
    }
    out_ += "\n] >>\nendobj\n";
    const size_t table = position();
    out_ += "xref\n0 " + std::to_string(next_) + "\n0000000000 65535 f \n";
    char entry[32];
    for (int object = 1; object < next_; ++object) {
      std::snprintf(entry, sizeof entry, "%010zu 00000 n \n",
                    offsets_[static_cast<size_t>(object)]);
      out_ += entry;
    }
    out_ += "trailer\n<< /Size " + std::to_string(next_) + " /Root " + reference(kCatalog) +
            " /Info " + reference(kInformation) + " >>\nstartxref\n" + std::to_string(table) +
            "\n%%EOF\n";
    flush();
  }

  int pageCount() const { return static_cast<int>(pages_.size()); }

 private:
  // The header and the objects that do not depend on the pages.
  void start() {
    out_ += "%PDF-1.4\n%\xE2\xE3\xCF\xD3\n";
    beginObject(kCatalog);
    out_ += "<< /Type /Catalog /Pages " + reference(kPageTree) + " >>\nendobj\n";
    beginObject(kInformation);
    out_ += std::string("<< /Creator (") + texts::kPdfCreator + ") /Producer (" +
            texts::kPdfCreator + ") /Title (" + texts::kPdfTitle + ") >>\nendobj\n";
    const std::pair<int, const char*> courier[] = {{kCourier, "Courier"},
                                                   {kCourierBold, "Courier-Bold"}};
    for (const auto& [object, name] : courier) {
      beginObject(object);
      out_ += std::string("<< /Type /Font /Subtype /Type1 /BaseFont /") + name +
              " /Encoding /WinAnsiEncoding >>\nendobj\n";
    }
    next_ = kFirstFree;
  }

  // The fallback font of the style, read by the first page that needs it
  // (in any thread) with the codes of its characters: the bold one, or the
  // regular one for bold characters too when there is no bold one.
  const Fallback& fallbackFor(bool bold) {
    const auto read = [](Fallback& fallback, const std::string& path) {
      std::call_once(fallback.read, [&] {
        fallback.font = readFont(path);
        fallback.codes = codesOf(fallback);
      });
    };
    if (bold) {
      read(bold_, fonts_.bold);
      if (bold_.font) return bold_;
    }
    read(regular_, fonts_.regular);
    return regular_;
  }

  static StyleCodes codesOf(const Fallback& fallback) {
    const CourierCodes& courier = courierCodes();
    StyleCodes codes = ownCodes();
    for (size_t ch = 0; ch < codes.size(); ++ch) {
      if (codes[ch] == kFromFallback && !(fallback.font && fallback.font->glyphs[ch]))
        codes[ch] = courier.nearest[ch];
    }
    return codes;
  }

  // ---- Objects ----

  size_t position() const { return written_ + out_.size(); }

  void beginObject(int object) {
    if (offsets_.size() <= static_cast<size_t>(object))
      offsets_.resize(static_cast<size_t>(object) + 1);
    offsets_[static_cast<size_t>(object)] = position();
    out_ += std::to_string(object) + " 0 obj\n";
  }

  // The pages done so far (or all of them) with their content streams, each
  // page's object after its content's; the fallback glyphs each used.
  void writePages(bool all) {
    workers_.take(
        [this](DrawnPage& page) {
          const int contents = pages_[pagesWritten_] - 1;
          writeDeflated(contents, {}, page.deflated);
          beginObject(contents + 1);
          out_ += "<< /Type /Page /Parent " + reference(kPageTree) + " /Contents " +
                  reference(contents) + " >>\nendobj\n";
          for (const UsedGlyph& used : page.glyphs)
            (used.bold ? bold_ : regular_).font->used.emplace(used.glyph, used.cp);
          ++pagesWritten_;
          flushFull();
        },
        all);
  }
  // A stream object, its bytes deflated here; entries are more of its
  // dictionary.
  void writeStream(int object, std::string_view entries, std::string_view bytes) {
    if (!deflater_) deflater_ = std::make_unique<Deflater>();
    if (!deflater_->deflate(bytes, deflated_)) throw std::runtime_error(texts::kPdfCannotDeflate);
    writeDeflated(object, entries, deflated_);
  }

  void writeDeflated(int object, std::string_view entries, std::string_view deflated) {
    beginObject(object);
    out_ += "<< /Length " + std::to_string(deflated.size()) + " /Filter /FlateDecode";
    out_ += entries;
    out_ += " >>\nstream\n";
    out_ += deflated;
    out_ += "\nendstream\nendobj\n";
  }

  void writeEmbedded(const EmbeddedFont& embedded, int first, const char* tag) {
    const TrueTypeFont::Metrics& metrics = embedded.font.metrics();
    const std::string name = std::string("/") + tag + "+" + metrics.postScriptName;
    beginObject(first);
    out_ += "<< /Type /Font /Subtype /Type0 /BaseFont " + name +
            " /Encoding /Identity-H /DescendantFonts [" + reference(first + 1) + "] /ToUnicode " +
            reference(first + 4) + " >>\nendobj\n";
    beginObject(first + 1);
    out_ += "<< /Type /Font /Subtype /CIDFontType2 /BaseFont " + name +
            " /CIDSystemInfo << /Registry (Adobe) /Ordering (Identity) /Supplement 0 >>"
            " /FontDescriptor " +
            reference(first + 2) + " /CIDToGIDMap /Identity /W [";
    for (const auto& [glyph, cp] : embedded.used) {
      out_ += ' ';
      appendInteger(out_, glyph);
      out_ += " [";
      appendInteger(out_, embedded.font.width(glyph));
      out_ += ']';
    }
    out_ += " ] >>\nendobj\n";
    beginObject(first + 2);
    // Flags: fixed pitch, symbolic (glyphs outside the standard Latin set).
    out_ += "<< /Type /FontDescriptor /FontName " + name + " /Flags 5 /FontBBox [";
    for (size_t k = 0; k < metrics.box.size(); ++k) {
      appendInteger(out_, metrics.box[k]);
      out_ += k + 1 < metrics.box.size() ? " " : "]";
    }
    out_ += " /ItalicAngle 0 /Ascent ";
    appendInteger(out_, metrics.ascent);
    out_ += " /Descent ";
    appendInteger(out_, metrics.descent);
    out_ += " /CapHeight ";
    appendInteger(out_, metrics.capHeight);
    out_ += metrics.bold ? " /StemV 120" : " /StemV 80";
    out_ += " /FontFile2 " + reference(first + 3) + " >>\nendobj\n";
    std::set<uint16_t> glyphs;
    for (const auto& [glyph, cp] : embedded.used) glyphs.insert(glyph);
    const std::string program = embedded.font.subset(glyphs);
    writeStream(first + 3, " /Length1 " + std::to_string(program.size()), program);
    flushFull();
    writeStream(first + 4, {}, toUnicode(embedded.used));
    flushFull();
  }

  static std::string toUnicode(const std::map<uint16_t, char32_t>& used) {
    std::string map =
        "/CIDInit /ProcSet findresource begin\n12 dict begin\nbegincmap\n"
        "/CIDSystemInfo << /Registry (Adobe) /Ordering (UCS) /Supplement 0 >> def\n"
        "/CMapName /Adobe-Identity-UCS def\n/CMapType 2 def\n"
        "1 begincodespacerange\n<0000> <FFFF>\nendcodespacerange\n";
    auto entry = used.begin();
    while (entry != used.end()) {
      const size_t count =
          std::min(kToUnicodeBlock, static_cast<size_t>(std::distance(entry, used.end())));
      map += std::to_string(count) + " beginbfchar\n";
      for (size_t k = 0; k < count; ++k, ++entry) {
        map += '<';
        appendHex4(map, entry->first);
        map += "> <";
        appendHex4(map, static_cast<uint32_t>(entry->second));
        map += ">\n";
      }
      map += "endbfchar\n";
    }
    map += "endcmap\nCMapName currentdict /CMap defineresource pop\nend\nend\n";
    return map;
  }

  void flushFull() {
    if (out_.size() >= kOutputChunk) flush();
  }

  void flush() {
    if (out_.empty()) return;
    sink_(out_);
    written_ += out_.size();
    out_.clear();
  }

  const SheetSize sheet_;
  const int64_t left_;  // the left margin, the printable width centred
  const PdfFonts fonts_;
  PdfSink sink_;
  Fallback regular_{false};
  Fallback bold_{true};
  const PageDrawing::Fallbacks fallbacks_;
  std::unique_ptr<Deflater> deflater_;  // of the fonts' streams
  std::string deflated_;
  std::string out_;  // written, not yet handed to the sink
  size_t written_ = 0;
  std::vector<size_t> offsets_;  // of each object, by its number
  std::vector<int> pages_;       // the page objects, each after its content's
  size_t pagesWritten_ = 0;
  int next_ = kFirstFree;  // the next object's number
  // Last, so that the workers stop before anything they draw with goes.
  PageWorkers workers_;
};

PdfFonts findFallbackFonts() {
  const std::filesystem::path dir = "/usr/share/fonts/truetype/dejavu";
  PdfFonts fonts;
  std::error_code error;
  if (std::filesystem::is_regular_file(dir / "DejaVuSansMono.ttf", error))
    fonts.regular = dir / "DejaVuSansMono.ttf";
  if (std::filesystem::is_regular_file(dir / "DejaVuSansMono-Bold.ttf", error))
    fonts.bold = dir / "DejaVuSansMono-Bold.ttf";
  return fonts;
}

PdfDocument::PdfDocument(Paper paper, PdfFonts fonts, PdfSink out)
    : writer_(std::make_unique<Writer>(paper, std::move(fonts), std::move(out))) {}

PdfDocument::~PdfDocument() = default;

void PdfDocument::addPage(const PrintedPage& sheet) {
  PrintedPage copy = sheet;
  writer_->addPage(copy);
}

void PdfDocument::addPage(PrintedPage&& sheet) { writer_->addPage(sheet); }

void PdfDocument::finish() { writer_->finish(); }

int PdfDocument::pageCount() const { return writer_->pageCount(); }

std::string renderPdf(const std::vector<PrintedPage>& pages, Paper paper, const PdfFonts& fonts) {
  std::string out;
  PdfDocument document(paper, fonts, [&out](std::string_view bytes) { out.append(bytes); });
  if (pages.empty()) document.addPage({});
  for (const PrintedPage& page : pages) document.addPage(page);
  document.finish();
  return out;
}

// The thread that lays a long job out and writes its document while the
// job is still composed. The bytes fed go to it a piece at a time, through
// a ring of a few pieces; the document's bytes come back, and the thread
// that feeds hands them to the sink whenever it feeds, or waits.
class PdfPrintout::Layout {
 public:
  explicit Layout(PdfPrintout& printout) : printout_(printout) {}
  ~Layout() {
    stopping_.store(true);
    laying_.ring(true);
    if (thread_.joinable()) thread_.join();
  }
  Layout(const Layout&) = delete;
  Layout& operator=(const Layout&) = delete;

  void start() {
    thread_ = startQuietThread([this] { run(); });
  }

  void feed(std::string_view bytes) {
    while (!bytes.empty()) {
      const size_t part = std::min(bytes.size(), kPiece);
      filling_.append(bytes.substr(0, part));
      bytes.remove_prefix(part);
      if (filling_.size() >= kPiece) submit();
    }
    handOn();
    if (ended_.load()) rethrowFailure();
  }

  void finish() {
    if (!filling_.empty()) submit();
    ending_.store(true);
    laying_.wake(false);
    await([this] { return ended_.load(); });
    handOn();
    thread_.join();
    rethrowFailure();
  }

  // In the layout thread: the document's next bytes.
  void handBack(std::string_view bytes) {
    std::string piece;
    {
      const std::lock_guard lock(mutex_);
      if (!spare_.empty()) {
        piece = std::move(spare_.back());
        spare_.pop_back();
      }
    }
    piece.assign(bytes);
    {
      const std::lock_guard lock(mutex_);
      back_.push_back(std::move(piece));
      hasBack_.store(true);
    }
    feeding_.wake(false);
  }

 private:
  // Bytes fed that go to the thread at once, and pieces that may wait for
  // it: as much as a few pages each.
  static constexpr size_t kPiece = 32 * 1024;
  static constexpr uint32_t kPieces = 4;

  void run() {
    try {
      for (;;) {
        const uint32_t next = laidOut_.load(std::memory_order_relaxed);
        laying_.waitUntil(
            [&] { return submitted_.load() != next || ending_.load() || stopping_.load(); });
        if (stopping_.load()) return;
        if (submitted_.load() != next) {
          printout_.printer_.feed(pieces_[next % kPieces]);
          laidOut_.store(next + 1);
          if (submitted_.load() - (next + 1) <= kPieces / 2) feeding_.wake(false);
          continue;
        }
        printout_.finishDocument();
        break;
      }
    } catch (...) {
      failure_ = std::current_exception();
    }
    ended_.store(true);
    feeding_.wake(false);
  }

  // The piece filled goes to the thread, once there is room for it.
  void submit() {
    const uint32_t next = submitted_.load(std::memory_order_relaxed);
    // Once the ring is full, the thread is waited for until half of it is
    // free, so that it wakes this thread seldom.
    if (next - laidOut_.load() == kPieces)
      await([&] { return next - laidOut_.load() <= kPieces / 2 || ended_.load(); });
    if (ended_.load()) rethrowFailure();
    pieces_[next % kPieces].swap(filling_);
    filling_.clear();
    submitted_.store(next + 1);
    laying_.wake(false);
  }

  // Hands the document's bytes come back so far to the sink until ready
  // holds.
  template <typename Ready>
  void await(const Ready& ready) {
    for (;;) {
      handOn();
      if (ready()) return;
      feeding_.waitUntil([&] { return ready() || hasBack_.load(); });
    }
  }

  void handOn() {
    {
      const std::lock_guard lock(mutex_);
      if (back_.empty()) return;
      handing_.swap(back_);
      hasBack_.store(false);
    }
    for (const std::string& piece : handing_) printout_.out_(piece);
    const std::lock_guard lock(mutex_);
    for (std::string& piece : handing_) spare_.push_back(std::move(piece));
    handing_.clear();
  }

  // What ended the thread before the document was finished.
  void rethrowFailure() {
    if (failure_) std::rethrow_exception(failure_);
  }

  PdfPrintout& printout_;
  std::string filling_;
  std::array<std::string, kPieces> pieces_;
  // Pieces given to the thread, and laid out by it: it takes the piece
  // numbered laidOut_ once it is below submitted_.
  std::atomic<uint32_t> submitted_{0};
  std::atomic<uint32_t> laidOut_{0};
  std::atomic<bool> ending_{false};    // every piece is submitted
  std::atomic<bool> ended_{false};     // the thread is done, or has failed
  std::atomic<bool> stopping_{false};  // the document is abandoned
  std::exception_ptr failure_;         // set before ended_
  std::mutex mutex_;                   // of the pieces of the document come back
  std::vector<std::string> back_;
  std::vector<std::string> handing_;  // of the feeding thread only
  std::vector<std::string> spare_;
  std::atomic<bool> hasBack_{false};
  Bell laying_;   // the layout thread waits for a piece
  Bell feeding_;  // the feeding thread waits for room, the document's bytes, or the end
  std::thread thread_;
};

namespace {

// The bytes of a job laid out where they are fed, before a thread takes
// it: the whole of a short job, which is over before a thread would have
// started.
constexpr size_t kLaidOutHere = 64 * 1024;

// Whether there are the processors for a layout thread beside the one
// that feeds and the page workers.
bool layoutAside() {
  static const bool aside = std::thread::hardware_concurrency() >= 4;
  return aside;
}

}  // namespace

PdfPrintout::PdfPrintout(Paper paper, PdfFonts fonts, PdfSink out, WithoutPrint withoutPrint)
    : out_(std::move(out)),
      document_(paper, std::move(fonts),
                [this](std::string_view bytes) {
                  if (layout_) {
                    layout_->handBack(bytes);
                  } else {
                    out_(bytes);
                  }
                }),
      printer_(paper, [this](PrintedPage& page) { document_.addPage(std::move(page)); }),
      withoutPrint_(withoutPrint) {}

PdfPrintout::~PdfPrintout() = default;

void PdfPrintout::feed(std::string_view bytes) {
  if (!layout_ && fed_ + bytes.size() >= kLaidOutHere && layoutAside()) {
    layout_ = std::make_unique<Layout>(*this);
    try {
      layout_->start();
    } catch (const std::system_error&) {
      layout_.reset();  // no thread to be had: the job is laid out here
    }
  }
  if (layout_) {
    layout_->feed(bytes);
    return;
  }
  fed_ += bytes.size();
  printer_.feed(bytes);
}

void PdfPrintout::finish() {
  if (layout_) {
    layout_->finish();
  } else {
    finishDocument();
  }
}

void PdfPrintout::finishDocument() {
  printer_.finish();
  if (document_.pageCount() == 0 && withoutPrint_ == WithoutPrint::BlankPage) document_.addPage({});
  document_.finish();
}

}  // namespace trv
