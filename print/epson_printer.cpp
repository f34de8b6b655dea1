// The virtual 9-pin printer: the ESC/P interpreter that lays a job out on
// sheets.
#include "print/epson_printer.h"

#include <langinfo.h>
#include <locale.h>

#include <algorithm>
#include <cstdint>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace trv {

namespace {

constexpr int kElite = 10;
constexpr int kCondensed = 7;
constexpr int kCondensedElite = 6;
constexpr int kTabStop = 8 * kPicaPitch;  // the power-on tabs: every 8 pica columns

constexpr uint8_t kEsc = 27;

// ESC commands with a fixed number of parameter bytes; the rest of the
// commands that are not named in escLength have none.
constexpr std::string_view kOneParameter = "!-W3AJjNQlxktRSUpaqwsrmI%/i";
constexpr std::string_view kTwoParameters = "ef$\\?";

// Bytes of the ESC sequence at job[i], ESC included; more than what is left
// when the job ends inside it.
size_t escLength(std::string_view job, size_t i) {
  auto at = [&](size_t k) -> size_t {
    return i + k < job.size() ? static_cast<uint8_t>(job[i + k]) : 0;
  };
  auto untilNul = [&](size_t from) {
    size_t k = from;
    while (i + k < job.size() && job[i + k] != 0) ++k;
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

// How many bytes from the start are printable: sixteen at a time where the
// processor can, as nearly every byte of a job is (the last sixteen read
// again from where the run has got to).
size_t printableRun(std::string_view bytes) {
  size_t at = 0;
#ifdef __SSE2__
  const auto controls = [](const char* p) {
    const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    const __m128i low = _mm_cmpeq_epi8(_mm_min_epu8(b, _mm_set1_epi8(31)), b);
    return static_cast<unsigned>(
        _mm_movemask_epi8(_mm_or_si128(low, _mm_cmpeq_epi8(b, _mm_set1_epi8(127)))));
  };
  if (bytes.size() >= 16) {
    for (; at + 16 <= bytes.size(); at += 16) {
      if (const unsigned odd = controls(bytes.data() + at)) {
        return at + static_cast<size_t>(__builtin_ctz(odd));
      }
    }
    if (at == bytes.size()) return at;
    const size_t last = bytes.size() - 16;
    const unsigned odd = controls(bytes.data() + last) >> (at - last);
    return odd != 0 ? at + static_cast<size_t>(__builtin_ctz(odd)) : bytes.size();
  }
#endif
  while (at < bytes.size() && printable(static_cast<uint8_t>(bytes[at]))) ++at;
  return at;
}

}  // namespace

EpsonPrinter::EpsonPrinter(Paper paper, SheetOut out)
    : lines_(formLines(paper)), out_(std::move(out)) {}

void EpsonPrinter::feed(std::string_view bytes) {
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
      if (i + length > job.size()) return i;
      escape(job.substr(i + 1, length - 1));
      i += length;
      continue;
    }
    if (printable(ch)) {
      const size_t end = i + printableRun(job.substr(i));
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
      modes_.doubleWidth = (n & 1) != 0;
      break;
    case '!':  // master select: each bit sets or cancels its mode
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
                               : (modes_.elite ? kElite : kPicaPitch);
  return modes_.doubleWidth || modes_.lineDoubleWidth ? 2 * width : width;
}

// The paper leaves the sheet: one with print goes out after the empty ones
// before it.
void EpsonPrinter::nextSheet() {
  line_ = 0;
  if (sheet_.empty()) {
    ++blankSheets_;
    return;
  }
  for (; blankSheets_ > 0; --blankSheets_) {
    PrintedPage blank;
    out_(blank);
  }
  out_(sheet_);
  sheet_.clear();
}

void EpsonPrinter::lineFeed() {
  x_ = 0;
  modes_.lineDoubleWidth = false;
  if (++line_ == lines_) nextSheet();
}

void EpsonPrinter::formFeed() {
  if (line_ > 0 || !sheet_.empty()) nextSheet();
  x_ = 0;
  modes_.lineDoubleWidth = false;
}

// Characters from the print position on; a line that is full goes on on
// the next one, as the printer's line buffer does. Blanks move the print
// position; the other characters join the run they continue.
void EpsonPrinter::put(std::string_view text) {
  while (!text.empty()) {
    if (x_ + pitch() > kPrintableWidth) lineFeed();
    const int width = pitch();
    const std::string_view line =
        text.substr(0, static_cast<size_t>((kPrintableWidth - x_) / width));
    text.remove_prefix(line.size());
    const size_t first = line.find_first_not_of(' ');
    if (first == std::string_view::npos) {
      x_ += width * static_cast<int>(line.size());
      continue;
    }
    x_ += width * static_cast<int>(first);
    const size_t last = line.find_last_not_of(' ');
    const std::string_view print = line.substr(first, last - first + 1);
    const bool bold = modes_.emphasized || modes_.doubleStrike;
    PrintedRun* run = sheet_.empty() ? nullptr : &sheet_.runs.back();
    const int end = run ? run->x + run->pitch * static_cast<int>(run->length) : 0;
    if (run && run->line == line_ && run->pitch == width && run->bold == bold && x_ >= end &&
        (x_ - end) % width == 0) {
      // The last run's characters end the sheet's text: it goes on there.
      const auto gap = static_cast<size_t>((x_ - end) / width);
      sheet_.text.append(gap, ' ');
      sheet_.text.append(print);
      run->length += gap + print.size();
    } else {
      sheet_.add(line_, x_, width, bold, print);
    }
    x_ += width * static_cast<int>(line.size() - first);
  }
}

void PrintedPage::add(int line, int x, int pitch, bool bold, std::string_view characters) {
  runs.push_back(PrintedRun{line, x, pitch, bold, text.size(), characters.size()});
  text.append(characters);
}

Paper localePaper() {
  locale_t locale = newlocale(LC_PAPER_MASK, "", nullptr);
  if (!locale) return Paper::A4;
  const auto height =
      static_cast<unsigned>(reinterpret_cast<uintptr_t>(nl_langinfo_l(_NL_PAPER_HEIGHT, locale)));
  const auto width =
      static_cast<unsigned>(reinterpret_cast<uintptr_t>(nl_langinfo_l(_NL_PAPER_WIDTH, locale)));
  freelocale(locale);
  return width == 216 && height == 279 ? Paper::Letter : Paper::A4;
}

int formLines(Paper paper) { return paper == Paper::Letter ? 66 : 70; }

std::vector<PrintedPage> printEpson(std::string_view job, Paper paper) {
  std::vector<PrintedPage> sheets;
  EpsonPrinter printer(paper, [&sheets](const PrintedPage& sheet) { sheets.push_back(sheet); });
  printer.feed(job);
  printer.finish();
  return sheets;
}

}  // namespace trv
