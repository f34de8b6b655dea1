// The system printer: the spool file, the default print queue of CUPS, and
// the PDF file and LPT1.PRN when there is no queue.
#include "platform/system_printer.h"

#include <cups/cups.h>
#include <fcntl.h>
#include <strings.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <sstream>
#include <string_view>
#include <vector>

#include "posix/fd.h"

namespace trv {

namespace {

constexpr double kRequestTimeoutSeconds = 10.0;
constexpr std::string_view kRawModel = "Local Raw Printer";
constexpr const char* kJobTitle = "LPT1";
constexpr int kMaxFileSuffix = 999;

std::string errnoText(const std::string& what) { return what + ": " + std::strerror(errno); }

// The queue named by the user's settings for a job without options: LPDEST,
// PRINTER (unless "lp"), the Default of the user's lpoptions, then of the
// system's. Empty when none names one.
std::string configuredQueue() {
  if (const char* env = std::getenv("LPDEST"); env && *env) return env;
  if (const char* env = std::getenv("PRINTER"); env && *env && std::string_view(env) != "lp")
    return env;
  std::vector<std::string> files;
  if (const char* home = std::getenv("HOME"); home && *home)
    files.push_back(std::string(home) + "/.cups/lpoptions");
  const char* root = std::getenv("CUPS_SERVERROOT");
  files.push_back(std::string(root && *root ? root : "/etc/cups") + "/lpoptions");
  for (const std::string& file : files) {
    std::ifstream in(file);
    std::string line;
    while (std::getline(in, line)) {
      std::istringstream words(line);
      std::string keyword, destination;
      words >> keyword >> destination;
      if (strcasecmp(keyword.c_str(), "Default") == 0 && !destination.empty())
        return destination.substr(0, destination.find('/'));
    }
  }
  return {};
}

// The default queue on its server, checked that it takes a job now.
class Queue {
 public:
  Queue(const Queue&) = delete;
  Queue& operator=(const Queue&) = delete;
  ~Queue() {
    if (dest_) cupsFreeDests(1, dest_);
    if (http_) httpClose(http_);
  }

  // Null when the system has no print queue.
  static std::unique_ptr<Queue> find(int connectTimeoutMs) {
    const std::string configured = configuredQueue();
    const std::string label = "print queue " + (configured.empty() ? "(default)" : configured);
    std::unique_ptr<Queue> queue(new Queue);
    cupsSetServer(nullptr);
    queue->http_ = httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1,
                                connectTimeoutMs, nullptr);
    if (!queue->http_) {
      if (configured.empty()) return nullptr;
      throw PrinterFailure(label + ": the print server does not answer");
    }
    httpSetTimeout(queue->http_, kRequestTimeoutSeconds, nullptr, nullptr);
    queue->dest_ = cupsGetNamedDest(queue->http_, nullptr, nullptr);
    if (!queue->dest_) {
      if (configured.empty() && cupsLastError() == IPP_STATUS_ERROR_NOT_FOUND) return nullptr;
      throw PrinterFailure(label + ": " + cupsLastErrorString());
    }
    const std::string name = queue->dest_->name;
    if (queue->option("printer-state") == "5")
      throw PrinterFailure("print queue " + name + " is stopped");
    if (queue->option("printer-is-accepting-jobs") == "false")
      throw PrinterFailure("print queue " + name + " does not accept jobs");
    return queue;
  }

  // A raw queue hands the job's bytes to the printer unchanged.
  bool raw() const { return option("printer-make-and-model") == kRawModel; }

  // Sends the document as one job, with the options of the destination as
  // `lp` would.
  void send(std::string_view document, const char* format) {
    const char* name = dest_->name;
    const int job = cupsCreateJob(http_, name, kJobTitle, dest_->num_options, dest_->options);
    if (job == 0) fail();
    if (cupsStartDocument(http_, name, job, kJobTitle, format, 1) != HTTP_STATUS_CONTINUE ||
        cupsWriteRequestData(http_, document.data(), document.size()) != HTTP_STATUS_CONTINUE) {
      const std::string reason = cupsLastErrorString();
      cupsFinishDocument(http_, name);
      cupsCancelJob2(http_, name, job, 0);
      throw PrinterFailure("print queue " + std::string(name) + ": " + reason);
    }
    if (cupsFinishDocument(http_, name) != IPP_STATUS_OK) fail();
  }

 private:
  Queue() = default;

  std::string option(const char* key) const {
    const char* value = cupsGetOption(key, dest_->num_options, dest_->options);
    return value ? value : "";
  }

  [[noreturn]] void fail() const {
    throw PrinterFailure("print queue " + std::string(dest_->name) + ": " + cupsLastErrorString());
  }

  http_t* http_ = nullptr;
  cups_dest_t* dest_ = nullptr;
};

void writeWhole(int fd, std::string_view bytes, const std::string& path) {
  if (!writeAll(fd, bytes)) throw PrinterFailure(errnoText(path));
}

// The whole file, or false when there is none.
bool readWhole(const std::string& path, std::string& out) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream bytes;
  bytes << in.rdbuf();
  out = bytes.str();
  return true;
}

// Writes the file under a name that no file has yet: the name itself, then
// with _02, _03 ... before the extension. Returns the name.
std::string createNewFile(const std::string& stem, const std::string& extension,
                          std::string_view bytes) {
  for (int n = 1; n <= kMaxFileSuffix; ++n) {
    std::string path = stem;
    if (n > 1) path += (n < 10 ? "_0" : "_") + std::to_string(n);
    path += extension;
    UniqueFd fd(::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644));
    if (!fd && errno == EEXIST) continue;
    if (!fd) throw PrinterFailure(errnoText(path));
    if (!writeAll(fd.get(), bytes)) {
      const std::string reason = errnoText(path);
      fd.close();
      ::unlink(path.c_str());
      throw PrinterFailure(reason);
    }
    if (!fd.close()) {
      const std::string reason = errnoText(path);
      ::unlink(path.c_str());
      throw PrinterFailure(reason);
    }
    return path;
  }
  throw PrinterFailure(stem + extension + ": every name up to _" + std::to_string(kMaxFileSuffix) +
                       " is taken");
}

std::string pdfOf(const std::vector<PrintedPage>& pages, Paper paper, const PdfFonts& fonts) {
  try {
    return renderPdf(pages, paper, fonts);
  } catch (const std::runtime_error& error) {
    throw PrinterFailure(error.what());
  }
}

// Removes the spool file however the job's delivery ends.
struct SpoolRemover {
  const std::string& path;
  ~SpoolRemover() { ::unlink(path.c_str()); }
};

}  // namespace

SystemPrinter::SystemPrinter(SystemPrinterOptions options) : options_(std::move(options)) {}

void SystemPrinter::write(std::string_view bytes) {
  if (!checked_) {
    Queue::find(options_.connectTimeoutMs);
    checked_ = true;
  }
  if (!spool_) {
    spool_.reset(
        ::open(options_.spoolFile.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644));
    if (!spool_) throw PrinterFailure(errnoText(options_.spoolFile));
  }
  writeWhole(spool_.get(), bytes, options_.spoolFile);
}

void SystemPrinter::endJob() {
  spool_.reset();
  checked_ = false;
  std::string job;
  if (!readWhole(options_.spoolFile, job)) return;
  SpoolRemover remover{options_.spoolFile};
  if (!job.empty()) deliver(job);
}

void SystemPrinter::abandonJob() {
  spool_.reset();
  checked_ = false;
  ::unlink(options_.spoolFile.c_str());
}

void SystemPrinter::deliver(const std::string& job) {
  std::unique_ptr<Queue> queue = Queue::find(options_.connectTimeoutMs);
  if (!queue) {
    writeFiles(job);
  } else if (queue->raw()) {
    queue->send(job, CUPS_FORMAT_RAW);
  } else {
    const std::vector<PrintedPage> pages = printEpson(job, options_.paper);
    if (!pages.empty()) queue->send(pdfOf(pages, options_.paper, options_.fonts), CUPS_FORMAT_PDF);
  }
}

// LPT1.PRN is opened first, so that a file that cannot take the job fails it
// before its PDF exists; a failed job leaves no PDF behind.
void SystemPrinter::writeFiles(const std::string& job) {
  const std::string raw = options_.outputDirectory + "/LPT1.PRN";
  const UniqueFd fd(::open(raw.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644));
  if (!fd) throw PrinterFailure(errnoText(raw));
  std::string pdf;
  try {
    const std::vector<PrintedPage> pages = printEpson(job, options_.paper);
    if (!pages.empty()) {
      const std::time_t now = options_.clock();
      std::tm local{};
      localtime_r(&now, &local);
      char stamp[32];
      std::strftime(stamp, sizeof stamp, "LPT1-%Y%m%d-%H%M%S", &local);
      pdf = createNewFile(options_.outputDirectory + "/" + stamp, ".PDF",
                          pdfOf(pages, options_.paper, options_.fonts));
    }
    writeWhole(fd.get(), job, raw);
  } catch (const PrinterFailure&) {
    if (!pdf.empty()) ::unlink(pdf.c_str());
    throw;
  }
}

std::unique_ptr<PrinterDevice> openSystemPrinter() {
  SystemPrinterOptions options;
  options.paper = localePaper();
  options.fonts = findFallbackFonts();
  return std::make_unique<SystemPrinter>(std::move(options));
}

}  // namespace trv
