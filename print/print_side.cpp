// The print module behind the programs' devices: loaded at the first call
// that needs it, its table of C functions wrapped back into PrinterDevices
// whose failures are PrinterFailure.
#include "print/print_side.h"

#include <exception>
#include <string>

#include "print/module_entry.h"

namespace trv {

namespace {

// The bytes of a job that a device holds back before it hands them on.
constexpr size_t kPdfPiece = 64 * 1024;

// The module's table, looked up once.
const TrvlPrintInterface& printModule() {
  static const TrvlPrintInterface& module =
      moduleTable<TrvlPrintInterface>(kPrintModule, kPrintModuleEntry, TRVL_PRINT_VERSION);
  return module;
}

void noteSaved(void* saved, const char* file) {
  try {
    static_cast<SavedPrintouts*>(saved)->note(file);
  } catch (const std::exception&) {
    // The file is saved; only the note of it is lost.
  }
}

class ModulePrinter : public PrinterDevice {
 public:
  ModulePrinter(const TrvlPrintInterface& module, SavedPrintouts& saved) : module_(module) {
    char reason[kModuleReasonSize] = "";
    printer_ = module_.openPrinter(noteSaved, &saved, reason, sizeof reason);
    if (!printer_) throw PrinterFailure(reason);
  }
  ~ModulePrinter() override { module_.closePrinter(printer_); }
  ModulePrinter(const ModulePrinter&) = delete;
  ModulePrinter& operator=(const ModulePrinter&) = delete;

  void nameJob(std::string_view title) override {
    callModule(module_.nameJob, printer_, title.data(), title.size());
  }
  void write(std::string_view bytes) override {
    callModule(module_.write, printer_, bytes.data(), bytes.size());
  }
  void flush() override { callModule(module_.flush, printer_); }
  void endJob() override { callModule(module_.endJob, printer_); }
  void abandonJob() override { callModule(module_.abandonJob, printer_); }

 private:
  const TrvlPrintInterface& module_;
  TrvlPrinter* printer_ = nullptr;
};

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
      device_ = std::make_unique<ModulePrinter>(printModule(), saved_);
      if (!title_.empty()) device_->nameJob(title_);
    }
    return *device_;
  }

  SavedPrintouts& saved_;
  std::unique_ptr<PrinterDevice> device_;
  std::string title_;
};

class PdfPrinter : public PrinterDevice {
 public:
  explicit PdfPrinter(std::function<void(std::string_view)> out)
      : module_(printModule()), out_(std::move(out)) {
    char reason[kModuleReasonSize] = "";
    pdf_ = module_.openPdf(take, this, reason, sizeof reason);
    if (!pdf_) throw PrinterFailure(reason);
  }
  ~PdfPrinter() override { module_.closePdf(pdf_); }
  PdfPrinter(const PdfPrinter&) = delete;
  PdfPrinter& operator=(const PdfPrinter&) = delete;

  // The job's bytes go to the module a piece of kPdfPiece at a time.
  void write(std::string_view bytes) override {
    held_.append(bytes);
    if (held_.size() >= kPdfPiece) feed();
  }
  void endJob() override {
    feed();
    guarded(module_.finishPdf);
  }

 private:
  // The document's next bytes to out; what out throws is kept for the
  // call that wrote them.
  static int take(void* context, const char* bytes, size_t size) {
    auto* printer = static_cast<PdfPrinter*>(context);
    try {
      printer->out_(std::string_view(bytes, size));
      return 0;
    } catch (...) {
      printer->refusal_ = std::current_exception();
      return 1;
    }
  }

  void feed() {
    if (held_.empty()) return;
    guarded(module_.feedPdf, held_.data(), held_.size());
    held_.clear();
  }

  template <typename Function, typename... Arguments>
  void guarded(Function function, Arguments... arguments) {
    char reason[kModuleReasonSize];
    reason[0] = '\0';
    const int status = function(pdf_, arguments..., reason, sizeof reason);
    if (status == TRVL_PRINT_WRITE_REFUSED && refusal_) std::rethrow_exception(refusal_);
    if (status != TRVL_PRINT_OK) throw PrinterFailure(reason);
  }

  const TrvlPrintInterface& module_;
  std::function<void(std::string_view)> out_;
  TrvlPdf* pdf_ = nullptr;
  std::string held_;
  std::exception_ptr refusal_;
};

}  // namespace

std::unique_ptr<PrinterDevice> openSystemPrinter(SavedPrintouts& saved) {
  return std::make_unique<DeferredPrinter>(saved);
}

std::unique_ptr<PrinterDevice> openPdfPrinter(std::function<void(std::string_view)> out) {
  return std::make_unique<PdfPrinter>(std::move(out));
}

void loadPrintModule() { printModule(); }

}  // namespace trv
