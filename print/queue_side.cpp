// The print queue through the queue module: loaded at the first call, its
// table of C functions wrapped back into a PrintQueue whose failures are
// PrinterFailure.
#include <string>

#include "print/module_entry.h"
#include "print/print_queue.h"
#include "print/queue_module.h"

namespace trv {

namespace {

// Lets the program use the module's C table as an ordinary PrintQueue. findQueueThroughModule gets
// the table, asks it for the default queue and wraps the handle in a ModuleQueue, which hands it
// back to the table with each call. Calls that return a status go through callModule; raw and
// cancelJob have none to check.
const TrvlQueueInterface& queueModule() {
  return moduleTable<TrvlQueueInterface>(kQueueModule, kQueueModuleEntry, TRVL_QUEUE_VERSION);
}

class ModuleQueue : public PrintQueue {
 public:
  ModuleQueue(const TrvlQueueInterface& module, TrvlQueue* queue)
      : module_(module), queue_(queue) {}
  // The handle is owned here and closed once, hence no copying.
  ~ModuleQueue() override { module_.close(queue_); }
  ModuleQueue(const ModuleQueue&) = delete;
  ModuleQueue& operator=(const ModuleQueue&) = delete;

  bool raw() const override { return module_.raw(queue_) != 0; }
  void startJob(const std::string& title, bool pdf) override {
    callModule(module_.startJob, queue_, title.c_str(), pdf ? 1 : 0);
  }
  void writeJob(std::string_view bytes) override {
    callModule(module_.writeJob, queue_, bytes.data(), bytes.size());
  }
  void finishJob() override { callModule(module_.finishJob, queue_); }
  void cancelJob() override { module_.cancelJob(queue_); }

 private:
  // Held by reference: the table must outlive the queue.
  const TrvlQueueInterface& module_;
  TrvlQueue* queue_;
};

}  // namespace

std::unique_ptr<PrintQueue> findQueueThroughModule(int connectTimeoutMs) {
  const TrvlQueueInterface& module = queueModule();
  char reason[kModuleReasonSize] = "";
  TrvlQueue* queue = module.find(connectTimeoutMs, reason, sizeof reason);
  if (!queue) {
    // A null handle with a reason is a failure; without one there is simply no queue, which the
    // caller sees as null.
    if (reason[0] != '\0') throw PrinterFailure(reason);
    return nullptr;
  }
  return std::make_unique<ModuleQueue>(module, queue);
}

}  // namespace trv
