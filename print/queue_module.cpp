// The queue module's entry (print/queue_module.h): the print queue with
// libcups behind a table of plain C functions; every failure becomes a
// status and a reason.
#include "print/queue_module.h"

#include <memory>
#include <string_view>
#include <type_traits>

#include "print/module_entry.h"
#include "print/print_queue.h"

// Each handle owns one print queue, and the function table near the end is how callers reach it.
// find makes the handle, startJob, writeJob and finishJob pass their work to the queue inside it
// under guarded, and close deletes handle and queue together. Apart from find and close, the
// functions need a handle that is not null.
struct TrvlQueue {
  std::unique_ptr<trv::PrintQueue> queue;
};

namespace {

using trv::guarded;
using trv::tellReason;

TrvlQueue* find(int connectTimeoutMs, char* error, size_t errorSize) {
  std::unique_ptr<TrvlQueue> found;
  // Cleared before the search, since a null result is explained by this text alone: left empty, it
  // means that there is no queue.
  tellReason("", error, errorSize);
  guarded(
      [&] {
        std::unique_ptr<trv::PrintQueue> queue = trv::findCupsQueue(connectTimeoutMs);
        if (queue) found.reset(new TrvlQueue{std::move(queue)});
      },
      error, errorSize);
  // Null when the search failed or found nothing; otherwise the caller owns the handle until
  // close.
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

// The entry is looked up by name, and C linkage carries no types, so a changed signature has to
// fail here.
static_assert(std::is_same_v<decltype(&trvlQueueModule), TrvlQueueModule>);
