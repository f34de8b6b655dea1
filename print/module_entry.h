// Both sides of a module's table of C functions: in the module, work run
// so that every failure becomes a status and its reason; in the program,
// the table loaded and each call's failure turned back into a
// PrinterFailure.
#pragma once

#include <cstdint>
#include <cstring>
#include <exception>
#include <new>
#include <string>

#include "pc/printer.h"
#include "print/modules.h"
#include "print/print_module.h"
#include "print/printer_texts.h"

namespace trv {

// The room for a failure's reason in each call.
inline constexpr size_t kModuleReasonSize = 512;

// Thrown in a module when the program's writer refused the bytes it was
// handed: told as TRVL_PRINT_WRITE_REFUSED, without a reason.
struct WriteRefused {};

// The reason, cut to the room there is and ended by a NUL.
inline void tellReason(const char* reason, char* error, size_t errorSize) {
  if (errorSize == 0) return;
  std::strncpy(error, reason, errorSize - 1);
  error[errorSize - 1] = '\0';
}

// Runs work in the module, any failure told as a status and its reason.
template <typename Work>
int guarded(Work&& work, char* error, size_t errorSize) {
  try {
    work();
    return TRVL_PRINT_OK;
  } catch (const WriteRefused&) {
    tellReason("", error, errorSize);
    return TRVL_PRINT_WRITE_REFUSED;
  } catch (const std::bad_alloc&) {
    tellReason(texts::kOutOfMemory, error, errorSize);
  } catch (const std::exception& e) {
    tellReason(e.what(), error, errorSize);
  } catch (...) {
    tellReason(texts::kUnknownFailure, error, errorSize);
  }
  return TRVL_PRINT_FAILED;
}

// The table that the module's entry gives for version; a module that
// cannot be loaded, or is of another version, is a printer failure.
template <typename Table>
const Table& moduleTable(const std::string& module, const char* entryName, uint32_t version) {
  using Entry = const Table* (*)(uint32_t);
  Entry entry = nullptr;
  try {
    entry = reinterpret_cast<Entry>(moduleEntry(module, entryName));
  } catch (const ModuleError& e) {
    throw PrinterFailure(texts::kNoPrintSide + std::string(e.what()));
  }
  const Table* table = entry(version);
  if (!table) throw PrinterFailure(texts::kNoPrintSide + module + texts::kOtherPrintModule);
  return *table;
}

// Calls a function of a module's table that reports a status, the reason
// of a failure thrown as a printer failure.
template <typename Function, typename... Arguments>
void callModule(Function function, Arguments... arguments) {
  char reason[kModuleReasonSize] = "";
  if (function(arguments..., reason, sizeof reason) != TRVL_PRINT_OK) throw PrinterFailure(reason);
}

}  // namespace trv
