// The system's print queue as the system printer (print/system_printer.h)
// sees it: the default queue, the one `lp` alone would use, checked that it
// takes a job now, and the jobs sent to it.
//
// libcups, with the thirty libraries it brings, is loaded only when a print
// server could answer: the queue is then found and fed by the queue module
// trivelo-queue.so (print/queue_module.h), which the print module loads.
// Where none answers and no queue is named in the user's settings, the
// system has no queue, which is known without libcups.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace trv {

class PrintQueue {
 public:
  virtual ~PrintQueue() = default;
  // The queue hands a job's bytes to the printer unchanged (an ESC/P
  // printer behind it), rather than taking a PDF.
  virtual bool raw() const = 0;
  // A job under the title (UTF-8), as PDF or as raw bytes, with the options
  // of the destination as `lp` would give them.
  virtual void startJob(const std::string& title, bool pdf) = 0;
  virtual void writeJob(std::string_view bytes) = 0;
  virtual void finishJob() = 0;
  // Cancels the job started; never fails.
  virtual void cancelJob() = 0;
};

// Finds the default queue: null when the system has none; throws
// PrinterFailure when one is named or found but cannot take a job now
// (missing, stopped, not accepting jobs, its server not answering).
using QueueFinder = std::function<std::unique_ptr<PrintQueue>(int connectTimeoutMs)>;

// The queue named by the user's settings for a job without options: LPDEST,
// PRINTER (unless "lp"), the Default of the user's lpoptions, then of the
// system's. Empty when none names one.
std::string configuredQueue();

// Whether a print server could answer, as libcups finds it: the server of
// CUPS_SERVER, or of ServerName in the client.conf files, else the local
// one's socket or port. False only when it surely cannot, because
// connecting to it fails.
bool printServerMayAnswer(int connectTimeoutMs);

// The default queue: none, without asking withCups, when no queue is named
// and no print server could answer; otherwise what withCups finds.
std::unique_ptr<PrintQueue> findPrintQueue(int connectTimeoutMs, const QueueFinder& withCups);

// The finders with libcups: linked in (cups_queue.cpp), and through the
// queue module, loaded when first asked (queue_side.cpp). A module that
// cannot be loaded is a printer failure.
std::unique_ptr<PrintQueue> findCupsQueue(int connectTimeoutMs);
std::unique_ptr<PrintQueue> findQueueThroughModule(int connectTimeoutMs);

}  // namespace trv
