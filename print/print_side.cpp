// The system printer behind a device that loads the print module at the
// first call that needs it.
#include "print/print_side.h"

#include <string>

#include "print/modules.h"
#include "print/printer_texts.h"

namespace trv {

namespace {

void noteSaved(const char* file, void* saved) { static_cast<SavedPrintouts*>(saved)->note(file); }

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

std::unique_ptr<PrinterDevice> loadSystemPrinter(SavedPrintouts& saved) {
  return std::unique_ptr<PrinterDevice>(
      printModuleEntry<OpenSystemPrinter>(kOpenSystemPrinter)(noteSaved, &saved));
}

class DeferredPrinter : public PrinterDevice {
 public:
  explicit DeferredPrinter(SavedPrintouts& saved) : saved_(saved) {}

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
  std::string takeSavedFile() override { return saved_.takeNew(); }

 private:
  PrinterDevice& device() {
    if (!device_) {
      device_ = loadSystemPrinter(saved_);
      if (!title_.empty()) device_->nameJob(title_);
    }
    return *device_;
  }

  SavedPrintouts& saved_;
  std::unique_ptr<PrinterDevice> device_;
  std::string title_;
};

}  // namespace

std::unique_ptr<PrinterDevice> openSystemPrinter(SavedPrintouts& saved) {
  return std::make_unique<DeferredPrinter>(saved);
}

std::string jobPdf(std::string_view job) {
  std::string pdf;
  printModuleEntry<JobPdf>(kJobPdf)(job, pdf);
  return pdf;
}

}  // namespace trv
