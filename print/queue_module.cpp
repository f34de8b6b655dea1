// The queue module's entry (print/queue_module.h): the print queue with
// libcups behind a table of plain C functions; every failure becomes a
// status and a reason.
#include "print/queue_module.h"

#include <cstring>
#include <exception>
#include <memory>
#include <new>
#include <string_view>
#include <type_traits>

#include "print/print_queue.h"
#include "print/printer_texts.h"

struct TrvlQueue {
  std::unique_ptr<trv::PrintQueue> queue;
};

namespace {

void tell(const char* reason, char* error, size_t errorSize) {
  if (errorSize == 0) return;
  std::strncpy(error, reason, errorSize - 1);
  error[errorSize - 1] = '\0';
}

template <typename Work>
int guarded(Work&& work, char* error, size_t errorSize) {
  try {
    work();
    return TRVL_PRINT_OK;
  } catch (const std::bad_alloc&) {
    tell(trv::texts::kOutOfMemory, error, errorSize);
  } catch (const std::exception& e) {
    tell(e.what(), error, errorSize);
  } catch (...) {
    tell(trv::texts::kUnknownFailure, error, errorSize);
  }
  return TRVL_PRINT_FAILED;
}

TrvlQueue* find(int connectTimeoutMs, char* error, size_t errorSize) {
  std::unique_ptr<TrvlQueue> found;
  tell("", error, errorSize);
  guarded(
      [&] {
        std::unique_ptr<trv::PrintQueue> queue = trv::findCupsQueue(connectTimeoutMs);
        if (queue) found.reset(new TrvlQueue{std::move(queue)});
      },
      error, errorSize);
  return found.release();
}

void close(TrvlQueue* queue) { delete queue; }

int raw(TrvlQueue* queue) { return queue->queue->raw() ? 1 : 0; }

int startJob(TrvlQueue* queue, const char* title, int pdf, char* error, size_t errorSize) {
  return guarded([&] { queue->queue->startJob(title, pdf != 0); }, error, errorSize);
}

int writeJob(TrvlQueue* queue, const char* bytes, size_t size, char* error, size_t errorSize) {
  return guarded([&] { queue->queue->writeJob(std::string_view(bytes, size)); }, error, errorSize);
}

int finishJob(TrvlQueue* queue, char* error, size_t errorSize) {
  return guarded([&] { queue->queue->finishJob(); }, error, errorSize);
}

void cancelJob(TrvlQueue* queue) { queue->queue->cancelJob(); }

constexpr TrvlQueueInterface kInterface = {
    TRVL_QUEUE_VERSION, find, close, raw, startJob, writeJob, finishJob, cancelJob,
};

}  // namespace

extern "C" __attribute__((visibility("default"))) const TrvlQueueInterface* trvlQueueModule(
    uint32_t version) {
  return version == TRVL_QUEUE_VERSION ? &kInterface : nullptr;
}

static_assert(std::is_same_v<decltype(&trvlQueueModule), TrvlQueueModule>);
