// The text and the PDF of a printed job, and the job printed.
#include "cli/printed_job.h"

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <vector>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

#include "cli/cli_texts.h"
#include "cli/errors.h"
#include "core/cp437.h"
#include "print/print_side.h"
#include "print/printer_texts.h"

namespace trv {

namespace {

constexpr char kEscape = '\x1b';
constexpr char kLineFeed = '\n';
constexpr char kCarriageReturn = '\r';
constexpr char kFormFeed = '\f';
// ESC ! takes one byte more (the print mode); the other escape sequences the
// jobs send (ESC @, ESC E) are the escape and one letter.
constexpr char kMasterSelect = '!';

// Printable ASCII, and the line and form feeds, stand for themselves.
bool plain(char c) {
  const auto byte = static_cast<uint8_t>(c);
  return (byte >= 32 && byte < 127) || c == kLineFeed || c == kFormFeed;
}

#ifdef __SSE2__
// A bit for each of the 16 bytes that is not plain.
unsigned oddBytes(__m128i b) {
  // Compared as signed bytes, those from 128 up are below the space too.
  const __m128i odd = _mm_andnot_si128(
      _mm_or_si128(_mm_cmpeq_epi8(b, _mm_set1_epi8(kLineFeed)),
                   _mm_cmpeq_epi8(b, _mm_set1_epi8(kFormFeed))),
      _mm_or_si128(_mm_cmplt_epi8(b, _mm_set1_epi8(' ')), _mm_cmpeq_epi8(b, _mm_set1_epi8(127))));
  return static_cast<unsigned>(_mm_movemask_epi8(odd));
}
#endif

// The most bytes one run copies, so that the writer always has the room.
constexpr size_t kLongestRun = ByteWriter::kBufferSize / 2;

// Copies the plain bytes at the start to out and says how many there were:
// sixteen at a time where the processor can, looked at as they are copied,
// as nearly every byte of a job is plain (the last sixteen, read again from
// where the run has got to, for the end of a line). A run longer than
// kLongestRun is cut there.
size_t copyPlainRun(std::string_view bytes, ByteWriter& out) {
  const size_t most = std::min(bytes.size(), kLongestRun);
  char* to = out.room(most + 16);
  size_t at = 0;
#ifdef __SSE2__
  if (most >= 16) {
    const auto load = [&bytes](size_t from) {
      return _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes.data() + from));
    };
    const auto store = [to](size_t from, __m128i b) {
      _mm_storeu_si128(reinterpret_cast<__m128i*>(to + from), b);
    };
    for (; at + 16 <= most; at += 16) {
      const __m128i b = load(at);
      store(at, b);
      if (const unsigned odd = oddBytes(b)) {
        at += static_cast<size_t>(__builtin_ctz(odd));
        out.advance(to + at);
        return at;
      }
    }
    if (at < most) {
      const size_t last = most - 16;
      const __m128i b = load(last);
      store(last, b);
      const unsigned odd = oddBytes(b) >> (at - last);
      at = odd != 0 ? at + static_cast<size_t>(__builtin_ctz(odd)) : most;
    }
    out.advance(to + at);
    return at;
  }
#endif
  for (; at < most && plain(bytes[at]); ++at) to[at] = bytes[at];
  out.advance(to + at);
  return at;
}

// The PDF files the system printer saves jobs in, kept for the listing.
class SavedFiles : public SavedPrintouts {
 public:
  void note(const std::string& file) override { files_.push_back(file); }
  std::string takeNew() override {
    std::string newest = told_ < files_.size() ? files_.back() : std::string();
    told_ = files_.size();
    return newest;
  }
  const std::vector<std::string>& files() const { return files_; }

 private:
  std::vector<std::string> files_;
  size_t told_ = 0;
};

}  // namespace

void TextPrinter::write(std::string_view bytes) {
  for (size_t at = 0; at < bytes.size();) {
    if (afterEscape_) {
      afterEscape_ = false;
      toSkip_ = bytes[at++] == kMasterSelect ? 1 : 0;
      continue;
    }
    if (toSkip_ > 0) {
      --toSkip_;
      ++at;
      continue;
    }
    const size_t end = at + copyPlainRun(bytes.substr(at), out_);
    if (end == bytes.size()) break;
    if (plain(bytes[end])) {
      at = end;
      continue;
    }
    const auto byte = static_cast<uint8_t>(bytes[end]);
    if (bytes[end] == kCarriageReturn && end + 1 < bytes.size() && bytes[end + 1] == kLineFeed) {
      // The end of a line, as nearly every write of a job ends.
      out_.put(kLineFeed);
      at = end + 2;
      continue;
    }
    if (bytes[end] == kEscape) {
      afterEscape_ = true;
    } else if (byte >= 127) {
      out_.put(cp437ToUtf8(byte));
    }
    at = end + 1;
  }
}

void writePrintedText(std::string_view job, ByteWriter& out) {
  TextPrinter printer(out);
  printer.write(job);
}

void loadPdfWriter() { loadPrintModule(); }

void writePrintedPdf(const std::function<void(PrinterStream&)>& compose, ByteWriter& out) {
  const std::unique_ptr<PrinterDevice> pdf =
      openPdfPrinter([&out](std::string_view bytes) { out.put(bytes); });
  PrinterStream printer(*pdf);
  compose(printer);
  printer.endJob();
}

void writePrintedPdf(std::string_view job, ByteWriter& out) {
  const std::unique_ptr<PrinterDevice> pdf =
      openPdfPrinter([&out](std::string_view bytes) { out.put(bytes); });
  pdf->write(job);
  pdf->endJob();
}

void printOnQueue(std::string_view title, const std::string& queue,
                  const std::function<void(PrinterStream&)>& compose, ByteSink& err) {
  // The system printer takes the queue CUPS clients take for LPDEST.
  if (!queue.empty()) ::setenv("LPDEST", queue.c_str(), 1);
  SavedFiles saved;
  const std::unique_ptr<PrinterDevice> device = openSystemPrinter(saved);
  PrinterStream printer(*device);
  printer.nameJob(title);
  try {
    compose(printer);
    printer.endJob();
  } catch (const PrinterFailure& failure) {
    printer.abandonJob();
    throw CommandFailure(cli_texts::kPrinterNotResponding + std::string(failure.what()) + ")");
  }
  if (saved.files().empty()) return;
  std::string list = std::string(texts::kPrintoutsHeading) + '\n';
  for (const std::string& file : saved.files()) list += texts::kPrintoutIndent + file + '\n';
  err.write(list);
}

}  // namespace trv
