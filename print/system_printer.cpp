// The system printer: the run's spool, the default print queue, and the PDF
// file and LPT1.PRN when there is no queue.
#include "print/system_printer.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "core/cp437.h"
#include "posix/fd.h"
#include "posix/link_rules.h"
#include "posix/run_state.h"
#include "print/printer_texts.h"
#include "print/session_printouts.h"

namespace trv {

namespace {

constexpr int kMaxFileSuffix = 999;
// The title of the job in the spool, kept for the program that ends it.
constexpr const char* kJobTitle = "TRIVELO_JOB_TITLE";
// The spools of the runs: LPT1-<process id>.JOB.
constexpr std::string_view kSpoolStart = "LPT1-";
constexpr std::string_view kSpoolEnd = ".JOB";
// How long a job waits for another run's job to be appended to LPT1.PRN.
constexpr std::chrono::milliseconds kPrnPatience{2000};

using Sink = std::function<void(std::string_view)>;
// Hands a document to its sink a piece at a time.
using Producer = std::function<void(const Sink&)>;

std::string errnoText(const std::string& what) { return what + ": " + std::strerror(errno); }

// Sends the document that produce hands to its sink piece by piece as one
// job under the title (code page 437, as printed). The job is made at the
// document's first byte: a document that produce does not start makes none.
void sendJob(PrintQueue& queue, std::string_view cp437Title, bool pdf, const Producer& produce) {
  const std::string title = cp437TextToUtf8(cp437Title);
  bool started = false;
  try {
    produce([&](std::string_view piece) {
      if (!started) {
        started = true;
        queue.startJob(title, pdf);
      }
      queue.writeJob(piece);
    });
  } catch (const PrinterFailure&) {
    queue.cancelJob();
    throw;
  }
  if (started) queue.finishJob();
}

// The file opened under the link rules; a link that is not followed is a
// printer failure that says why, as is any other failure to open it. Without
// O_CREAT a missing file gives no descriptor.
UniqueFd openPrinterFile(const std::string& path, int flags) {
  GuardedOpen opened = openUnderLinkRules(path, flags);
  if (opened.refusal != LinkRefusal::None) {
    throw PrinterFailure(path + ": " + linkRefusalText(opened.refusal));
  }
  if (!opened.fd && !(errno == ENOENT && !(flags & O_CREAT))) throw PrinterFailure(errnoText(path));
  return std::move(opened.fd);
}

void writeWhole(int fd, std::string_view bytes, const std::string& path) {
  if (!writeAll(fd, bytes)) throw PrinterFailure(errnoText(path));
}

// The process whose spool the file name is, or nothing.
std::optional<pid_t> spoolProcess(std::string_view name) {
  if (name.size() <= kSpoolStart.size() + kSpoolEnd.size() ||
      name.substr(0, kSpoolStart.size()) != kSpoolStart ||
      name.substr(name.size() - kSpoolEnd.size()) != kSpoolEnd)
    return std::nullopt;
  const std::string_view digits =
      name.substr(kSpoolStart.size(), name.size() - kSpoolStart.size() - kSpoolEnd.size());
  pid_t pid = 0;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), pid);
  if (error != std::errc() || end != digits.data() + digits.size() || pid <= 0 ||
      digits.front() == '0')
    return std::nullopt;
  return pid;
}

// Removes the spools in the directory of runs whose process no longer
// exists: what a run that was killed in the middle of a job left. A spool
// of a process that runs, or that may run under another user, stays.
void removeAbandonedSpools(const std::filesystem::path& directory) {
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(
           directory.empty() ? std::filesystem::path(".") : directory, error)) {
    const std::optional<pid_t> pid = spoolProcess(entry.path().filename().native());
    if (!pid || *pid == getpid()) continue;
    if (::kill(*pid, 0) != 0 && errno == ESRCH) ::unlink(entry.path().c_str());
  }
}

// The run's spool made anew for a job that begins: never through a link,
// readable by the user alone. A file of that name is what an earlier
// process of the same number left, as no job of this run is under way.
UniqueFd createSpool(const std::string& path) {
  for (int attempt = 0; attempt < 2; ++attempt) {
    UniqueFd fd(::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_EXCL | O_CLOEXEC, 0600));
    if (fd) return fd;
    if (errno != EEXIST || (::unlink(path.c_str()) != 0 && errno != ENOENT)) break;
  }
  throw PrinterFailure(errnoText(path));
}

// The spool file from its start, handed to sink a piece at a time.
void readSpool(int spool, const std::string& path, const Sink& sink) {
  std::string piece(kSpoolChunk, '\0');
  for (off_t at = 0;;) {
    const ssize_t n = readAll(spool, piece.data(), piece.size(), at);
    if (n < 0) throw PrinterFailure(errnoText(path));
    if (n == 0) return;
    sink(std::string_view(piece.data(), static_cast<size_t>(n)));
    at += n;
  }
}

// A file made under a name that no file has yet: the name itself, then
// with _02, _03 ... before the extension.
struct NewFile {
  UniqueFd fd;
  std::string path;
};
NewFile createNewFile(const std::string& stem, const std::string& extension) {
  for (int n = 1; n <= kMaxFileSuffix; ++n) {
    std::string path = stem;
    if (n > 1) path += (n < 10 ? "_0" : "_") + std::to_string(n);
    path += extension;
    UniqueFd fd(::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644));
    if (!fd && errno == EEXIST) continue;
    if (!fd) throw PrinterFailure(errnoText(path));
    return {std::move(fd), std::move(path)};
  }
  throw PrinterFailure(stem + extension + ": every name up to _" + std::to_string(kMaxFileSuffix) +
                       " is taken");
}

// Runs work with the errors of the PDF writer (std::runtime_error) as
// printer failures.
template <typename Work>
auto asPrinterWork(Work&& work) {
  try {
    return work();
  } catch (const PrinterFailure&) {
    throw;
  } catch (const std::runtime_error& error) {
    throw PrinterFailure(error.what());
  }
}

// The job in the spool drawn into its PDF document, handed to sink as it
// is written; nothing when the job has no print.
void drawJob(int spool, const std::string& path, const SystemPrinterOptions& options,
             const Sink& sink) {
  asPrinterWork([&] {
    PdfPrintout printout(options.paper, options.fonts, sink);
    readSpool(spool, path, [&](std::string_view piece) { printout.feed(piece); });
    printout.finish();
  });
}

// Removes the spool file however the job's delivery ends.
struct SpoolRemover {
  const std::string& path;
  ~SpoolRemover() { ::unlink(path.c_str()); }
};

}  // namespace

std::string runSpoolFile() {
  return std::string(kSpoolStart) + std::to_string(getpid()) + std::string(kSpoolEnd);
}

SystemPrinter::SystemPrinter(SystemPrinterOptions options) : options_(std::move(options)) {}

// What is held back goes to the spool, for the program that goes on with
// the job.
SystemPrinter::~SystemPrinter() {
  try {
    flush();
  } catch (const PrinterFailure&) {
  }
}

void SystemPrinter::write(std::string_view bytes) {
  if (!checked_) {
    findPrintQueue(options_.connectTimeoutMs, options_.cupsQueue);
    checked_ = true;
  }
  if (!spool_) startJob();
  held_.append(bytes);
  if (held_.size() >= kSpoolChunk) flush();
}

// The spool is opened for the job, which keeps the title of its start:
// the one it was given here, or in the program of the run that began it. A
// job that begins here starts from a spool of its own made anew, and clears
// away the spools of runs that were killed.
void SystemPrinter::startJob() {
  if (runValue(kJobTitle)) {
    spool_ = openPrinterFile(options_.spoolFile, O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC);
    return;
  }
  removeAbandonedSpools(std::filesystem::path(options_.spoolFile).parent_path());
  spool_ = createSpool(options_.spoolFile);
  setRunValue(kJobTitle, title_.empty() ? texts::kDefaultJobTitle : title_);
}

void SystemPrinter::flush() {
  if (held_.empty() || !spool_) return;
  struct Emptied {
    std::string& bytes;
    ~Emptied() { bytes.clear(); }
  } emptied{held_};
  writeWhole(spool_.get(), held_, options_.spoolFile);
}

// A job of this run, begun here or by the program before, is handed on from
// its spool; without one there is nothing to hand on.
void SystemPrinter::endJob() {
  flush();
  spool_.reset();
  checked_ = false;
  const std::optional<std::string> begun = runValue(kJobTitle);
  if (!begun) return;
  const std::string title = begun->empty() ? texts::kDefaultJobTitle : *begun;
  clearRunValue(kJobTitle);
  const UniqueFd spool = openPrinterFile(options_.spoolFile, O_RDONLY | O_CLOEXEC);
  if (!spool) return;
  SpoolRemover remover{options_.spoolFile};
  struct stat info {};
  if (fstat(spool.get(), &info) != 0) throw PrinterFailure(errnoText(options_.spoolFile));
  if (info.st_size > 0) deliver(spool.get(), title);
  title_.clear();
}

void SystemPrinter::abandonJob() {
  held_.clear();
  spool_.reset();
  checked_ = false;
  clearRunValue(kJobTitle);
  ::unlink(options_.spoolFile.c_str());
}

void SystemPrinter::deliver(int spool, const std::string& title) {
  const std::unique_ptr<PrintQueue> queue =
      findPrintQueue(options_.connectTimeoutMs, options_.cupsQueue);
  if (!queue) {
    writeFiles(spool);
  } else if (queue->raw()) {
    sendJob(*queue, title, false,
            [&](const Sink& sink) { readSpool(spool, options_.spoolFile, sink); });
  } else {
    sendJob(*queue, title, true,
            [&](const Sink& sink) { drawJob(spool, options_.spoolFile, options_, sink); });
  }
  offerToSession(spool, title);
}

// The job's PDF to the browser tab of trvl serve whose run this is, if any.
void SystemPrinter::offerToSession(int spool, const std::string& title) {
  const std::optional<int> session = sessionPrintouts();
  if (!session) return;
  UniqueFd file(newPrintoutFile());
  if (!file) return;
  try {
    drawJob(spool, options_.spoolFile, options_,
            [&](std::string_view piece) { writeWhole(file.get(), piece, options_.spoolFile); });
  } catch (const PrinterFailure&) {
    return;
  }
  sendPrintout(*session, title, file.release());
}

// LPT1.PRN is opened first, so that a file that cannot take the job fails it
// before its PDF exists. The PDF file is made at the document's first byte,
// named by the time then. The job is appended to LPT1.PRN whole, under an
// exclusive lock that other runs wait for, so that jobs printed at once
// never mix. A failed job leaves no PDF behind, and LPT1.PRN as long as it
// was, so that a retry does not follow a part of the job that a full disk
// took.
void SystemPrinter::writeFiles(int spool) {
  const std::string raw = options_.outputDirectory + "/LPT1.PRN";
  UniqueFd fd = openPrinterFile(raw, O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC);
  struct stat before {};
  NewFile pdf;
  try {
    drawJob(spool, options_.spoolFile, options_, [&](std::string_view piece) {
      if (!pdf.fd) {
        const std::time_t now = options_.clock();
        std::tm local{};
        localtime_r(&now, &local);
        char stamp[32];
        std::strftime(stamp, sizeof stamp, "LPT1-%Y%m%d-%H%M%S", &local);
        pdf = createNewFile(options_.outputDirectory + "/" + stamp, ".PDF");
      }
      writeWhole(pdf.fd.get(), piece, pdf.path);
    });
    if (pdf.fd && !pdf.fd.close()) throw PrinterFailure(errnoText(pdf.path));
    if (!lockWithin(fd.get(), LOCK_EX, kPrnPatience))
      throw PrinterFailure(raw + ": " + texts::kPrnInUse);
    if (fstat(fd.get(), &before) != 0) throw PrinterFailure(errnoText(raw));
    readSpool(spool, options_.spoolFile,
              [&](std::string_view piece) { writeWhole(fd.get(), piece, raw); });
    if (!fd.close()) throw PrinterFailure(errnoText(raw));
  } catch (const PrinterFailure&) {
    if (fd && S_ISREG(before.st_mode)) cutBack(fd.get(), before.st_size);
    if (!pdf.path.empty()) ::unlink(pdf.path.c_str());
    throw;
  }
  if (!pdf.path.empty() && options_.saved)
    options_.saved(std::filesystem::path(pdf.path).filename());
}

}  // namespace trv
