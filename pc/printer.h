// The printer stream: the one channel to the printer (LPT1:). It takes lines
// (ended by CR LF), counted text, raw bytes (escape sequences, form feeds,
// not counted as columns), tabulation to a column, and line-width
// declarations per port name; until "LPT1:" is declared 255 wide, a line end
// is inserted after the 80th character of a line. The bytes go to a
// PrinterDevice, which throws PrinterFailure when it cannot take them.
#pragma once

#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace trv {

struct PrinterFailure : std::runtime_error {
  using std::runtime_error::runtime_error;
};

class PrinterDevice {
 public:
  virtual ~PrinterDevice() = default;
  // The title the print queue shows for the jobs that start from now on,
  // until a job ends.
  virtual void nameJob(std::string_view) {}
  // Takes the bytes or throws PrinterFailure.
  virtual void write(std::string_view bytes) = 0;
  // Writes out what it holds back, so that another program can go on with
  // the job.
  virtual void flush() {}
  // The job is complete: hand what it sent on to the printer.
  virtual void endJob() {}
  // The job failed or was abandoned: what it sent is dropped.
  virtual void abandonJob() {}
  // The file that a job was saved in because no printer took it, when the
  // user has not been told of it yet; otherwise empty.
  virtual std::string takeSavedFile() { return {}; }
};

class PrinterStream {
 public:
  explicit PrinterStream(PrinterDevice& device) : device_(device) {}

  // Called before each operation; the F10 escape is noticed here.
  void setOperationHook(std::function<void()> hook) { hook_ = std::move(hook); }
  // The title of the next job (PrinterDevice::nameJob).
  void nameJob(std::string_view title) { device_.nameJob(title); }

  void print(std::string_view text);
  void line(std::string_view text = {});
  void raw(std::string_view bytes);
  // Blanks up to column n (1-based), or a line end and blanks to column n on
  // the next line when the position is already past it. On a limited width a
  // column beyond it counts from the start again (column 81 is column 1).
  void tab(int column);
  // Only "LPT1:" is this stream; other ports are accepted and change nothing.
  // Widths outside 1-255 are ignored.
  void declareWidth(std::string_view port, int width);
  // 1-based column the next character lands in.
  int column() const { return count_ + 1; }
  int width() const { return width_; }
  PrinterDevice& device() { return device_; }

  // Sends what is still held back and tells the device the job is complete.
  void endJob();
  // Drops what is held back, starts the next line at column 1 and tells the
  // device the job is abandoned, so a restarted job sends the same bytes.
  void abandonJob();

 private:
  void operation();
  void put(std::string_view text);
  void lineEnd();
  void flush();

  PrinterDevice& device_;
  std::function<void()> hook_;
  std::string pending_;
  int count_ = 0;
  int width_ = 80;
};

}  // namespace trv
