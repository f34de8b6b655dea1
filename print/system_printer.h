// LPT1: on today's systems. The device collects what one print job sends in
// the spool file of its run, LPT1-<process id>.JOB, and hands the job on
// when it ends:
// - to the system's default print queue (the one `lp` alone would use) as a
//   PDF of what the virtual 9-pin printer puts on paper, or as the bytes
//   themselves when the queue is a raw one (an ESC/P printer behind it);
// - with no print queue, as a PDF file in the current directory, named by
//   the time (LPT1-20261220-193012.PDF; _02, _03 ... when that name is
//   taken, each made new), its bytes also appended to LPT1.PRN whole, under
//   an exclusive lock (flock) that another run's job waits for.
// The job is read back from the spool a piece at a time, each sheet is
// drawn as it comes out and its page written at once, so nothing grows with
// the job. The queue shows the job under the title it was given when it
// started.
//
// Each run prints through a spool of its own, so that runs in one directory
// never take each other's jobs. The spool outlives the program: the
// programs of a run replace each other in one process, so a job that trvl
// starts (the forecast header) and trvlmod2 ends (the text and its form
// feed) is one job, since the device of the next program goes on writing
// the same file, under the title of the job's start. So does the next job
// after a program of the same run that ended without ending its job: its
// bytes come first, as a half-printed page waits in the printer for the
// rest. A job that begins in a run makes its spool anew (O_EXCL, readable
// by the user alone), and removes the spools that runs whose process no
// longer exists left. A job that is abandoned is dropped with its spool
// file. The device holds back up to kSpoolChunk bytes before it writes them
// to the spool, and writes them out when asked to (flush), when the job ends
// and when it goes.
//
// A job of a run in a browser tab of trvl serve is also handed to the
// tab, as its PDF (print/session_printouts.h).
//
// A queue that cannot take a job (missing, stopped, not accepting jobs, or a
// configured queue whose server does not answer) is a printer failure at
// the first byte of a job; a queue that refuses the job, a file that cannot
// be written, or LPT1.PRN kept locked by another run for more than about two
// seconds, is a printer failure when the job ends (LPT1.PRN is then as long
// as it was before). The spool and LPT1.PRN are opened under the link rules
// of posix/link_rules.h: a link in their place that is not followed is a
// printer failure too.
#pragma once

#include <ctime>
#include <functional>
#include <memory>
#include <string>

#include "pc/printer.h"
#include "posix/fd.h"
#include "print/pdf_document.h"
#include "print/print_queue.h"

namespace trv {

inline constexpr size_t kSpoolChunk = 64 * 1024;

// The spool of this run's jobs: LPT1-<process id>.JOB, in the current
// directory.
std::string runSpoolFile();

struct SystemPrinterOptions {
  std::string spoolFile = runSpoolFile();
  // Where the PDF files and LPT1.PRN go when there is no print queue.
  std::string outputDirectory = ".";
  Paper paper = Paper::A4;
  PdfFonts fonts;
  std::function<std::time_t()> clock = [] { return std::time(nullptr); };
  // How long a print server may take to accept the connection.
  int connectTimeoutMs = 1500;
  // How the queue is found where a print server could answer.
  QueueFinder cupsQueue = findQueueThroughModule;
  // Told the name of each PDF file a job is saved in.
  std::function<void(const std::string&)> saved;
};

class SystemPrinter : public PrinterDevice {
 public:
  explicit SystemPrinter(SystemPrinterOptions options);
  ~SystemPrinter() override;
  SystemPrinter(const SystemPrinter&) = delete;
  SystemPrinter& operator=(const SystemPrinter&) = delete;

  void nameJob(std::string_view title) override { title_ = title; }
  void write(std::string_view bytes) override;
  void flush() override;
  void endJob() override;
  void abandonJob() override;

 private:
  void startJob();
  void deliver(int spool, const std::string& title);
  void writeFiles(int spool);
  void offerToSession(int spool, const std::string& title);

  SystemPrinterOptions options_;
  UniqueFd spool_;
  std::string held_;  // bytes not yet in the spool file
  std::string title_;
  bool checked_ = false;
};

}  // namespace trv
