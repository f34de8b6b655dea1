// The system printer behind a device that loads the print module at the
// first call that needs it.
#include "platform/print_side.h"

#include <string>

#include "platform/modules.h"
#include "platform/printer_texts.h"
#include "platform/printouts.h"

namespace trv {

namespace {

void noteSaved(const char* file) { notePrintoutSaved(file); }

// An entry of the print module; a module that cannot be loaded is a
// printer failure.
template <typename Entry>
Entry printModuleEntry(const char* name) {
  try {
    return reinterpret_cast<Entry>(moduleEntry(kPrintModule, name));
  } catch (const ModuleError& e) {
    throw PrinterFailure(texts::kNoPrintSide + std::string(e.what()));
  }
}

std::unique_ptr<PrinterDevice> loadSystemPrinter() {
  return std::unique_ptr<PrinterDevice>(
      printModuleEntry<OpenSystemPrinter>(kOpenSystemPrinter)(noteSaved));
}

class DeferredPrinter : public PrinterDevice {
 public:
  // A job is on its way: the module is loaded now, while the user reads
  // the readiness panel, rather than at the job's first byte, which fails
  // when the module cannot be loaded.
  void nameJob(std::string_view title) override {
    title_ = title;
    try {
      device().nameJob(title);
    } catch (const PrinterFailure&) {
    }
  }
  void write(std::string_view bytes) override { device().write(bytes); }
  void flush() override {
    if (device_) device_->flush();
  }
  void endJob() override { device().endJob(); }
  // Called while a failed job is unwound: a module that cannot be loaded
  // has had no bytes of it.
  void abandonJob() override {
    try {
      device().abandonJob();
    } catch (const PrinterFailure&) {
    }
  }
  std::string takeSavedFile() override { return takeNewPrintout(); }

 private:
  PrinterDevice& device() {
    if (!device_) {
      device_ = loadSystemPrinter();
      if (!title_.empty()) device_->nameJob(title_);
    }
    return *device_;
  }

  std::unique_ptr<PrinterDevice> device_;
  std::string title_;
};

}  // namespace

std::unique_ptr<PrinterDevice> openSystemPrinter() { return std::make_unique<DeferredPrinter>(); }

std::string jobPdf(std::string_view job) {
  std::string pdf;
  printModuleEntry<JobPdf>(kJobPdf)(job, pdf);
  return pdf;
}

}  // namespace trv
