// The default print queue with libcups: found on its server and checked as
// `lp` would, and each job sent to it piece by piece.
#include <cups/cups.h>

#include <string_view>

#include "pc/printer.h"
#include "print/print_queue.h"

namespace trv {

namespace {

// Looks up the default CUPS destination over one connection, which the object then holds, and
// streams jobs to it. A queue is handed out only after it was found neither stopped nor refusing
// jobs; then startJob, writeJob and finishJob follow in that order, with cancelJob as the way out.
// job_ ties these calls together: it is nonzero while a job is open, and the destructor cancels a
// job still open.
constexpr double kRequestTimeoutSeconds = 10.0;
constexpr std::string_view kRawModel = "Local Raw Printer";

class CupsQueue : public PrintQueue {
 public:
  CupsQueue() = default;
  CupsQueue(const CupsQueue&) = delete;
  CupsQueue& operator=(const CupsQueue&) = delete;
  ~CupsQueue() override {
    // The job goes first, as cancelling it still needs the connection and the destination's name.
    cancelJob();
    if (dest_) cupsFreeDests(1, dest_);
    if (http_) httpClose(http_);
  }

  // Null when the system has no print queue.
  static std::unique_ptr<CupsQueue> find(int connectTimeoutMs) {
    const std::string configured = configuredQueue();
    const std::string label = "print queue " + (configured.empty() ? "(default)" : configured);
    auto queue = std::make_unique<CupsQueue>();
    cupsSetServer(nullptr);
    queue->http_ = httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1,
                                connectTimeoutMs, nullptr);
    if (!queue->http_) {
      // No answer means "no print queue" only when none was configured; a configured one that
      // cannot be reached is an error.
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

  bool raw() const override { return option("printer-make-and-model") == kRawModel; }

  void startJob(const std::string& title, bool pdf) override {
    job_ = cupsCreateJob(http_, dest_->name, title.c_str(), dest_->num_options, dest_->options);
    if (job_ == 0) fail();
    // job_ is already set here, so after a failure cancelJob can still remove the job.
    if (cupsStartDocument(http_, dest_->name, job_, title.c_str(),
                          pdf ? CUPS_FORMAT_PDF : CUPS_FORMAT_RAW, 1) != HTTP_STATUS_CONTINUE)
      fail();
  }

  void writeJob(std::string_view bytes) override {
    if (cupsWriteRequestData(http_, bytes.data(), bytes.size()) != HTTP_STATUS_CONTINUE) fail();
  }

  void finishJob() override {
    const int job = job_;
    // Cleared before the request, so that a failed finish leaves nothing for cancelJob or the
    // destructor to cancel.
    job_ = 0;
    if (job != 0 && cupsFinishDocument(http_, dest_->name) != IPP_STATUS_OK) fail();
  }

  void cancelJob() override {
    if (job_ == 0) return;
    cupsFinishDocument(http_, dest_->name);
    cupsCancelJob2(http_, dest_->name, job_, 0);
    job_ = 0;
  }

 private:
  // An option the destination lacks reads as an empty string, which equals none of the values it
  // is compared with.
  std::string option(const char* key) const {
    const char* value = cupsGetOption(key, dest_->num_options, dest_->options);
    return value ? value : "";
  }

  [[noreturn]] void fail() const {
    throw PrinterFailure("print queue " + std::string(dest_->name) + ": " + cupsLastErrorString());
  }

  http_t* http_ = nullptr;
  cups_dest_t* dest_ = nullptr;
  int job_ = 0;  // the job started, until it is finished or cancelled
};

}  // namespace

std::unique_ptr<PrintQueue> findCupsQueue(int connectTimeoutMs) {
  return CupsQueue::find(connectTimeoutMs);
}

}  // namespace trv
