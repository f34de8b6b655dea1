// The interface of the queue module trivelo-queue.so (queue_module.cpp):
// the print queue with libcups (print/print_queue.h), which the print
// module loads only when a print server could answer. Plain C, as the
// print module's own (print/print_module.h): a versioned table of functions
// on an opaque handle, each that can fail returning TRVL_PRINT_OK or
// TRVL_PRINT_FAILED with the reason, ended by a NUL, in error (errorSize
// bytes at most). No exception crosses it.
#pragma once

#include <stddef.h>
#include <stdint.h>

#include "print/print_module.h"

extern "C" {

// The table's layout; a module of another version gives none.
#define TRVL_QUEUE_VERSION 1

// The default queue found on its server.
typedef struct TrvlQueue TrvlQueue;

struct TrvlQueueInterface {
  uint32_t version;  // TRVL_QUEUE_VERSION

  // The default queue checked that it takes a job now: null with an empty
  // reason when the system has none, or with the reason why it cannot take
  // one.
  TrvlQueue* (*find)(int connectTimeoutMs, char* error, size_t errorSize);
  void (*close)(TrvlQueue* queue);
  // 1 when the queue takes the printer's own bytes rather than PDF.
  int (*raw)(TrvlQueue* queue);
  // A job under the title (UTF-8, ended by a NUL), as PDF when pdf is 1.
  int (*startJob)(TrvlQueue* queue, const char* title, int pdf, char* error, size_t errorSize);
  int (*writeJob)(TrvlQueue* queue, const char* bytes, size_t size, char* error, size_t errorSize);
  int (*finishJob)(TrvlQueue* queue, char* error, size_t errorSize);
  void (*cancelJob)(TrvlQueue* queue);
};

// The module's one entry: its table of that version, or null.
typedef const struct TrvlQueueInterface* (*TrvlQueueModule)(uint32_t version);
}

namespace trv {

inline constexpr const char* kQueueModule = "trivelo-queue.so";
inline constexpr const char* kQueueModuleEntry = "trvlQueueModule";

}  // namespace trv
