// NAMES.DAT of any content and length, read as the names list and the
// select screen read it, and one entry written into it.
#include <cstdint>
#include <cstdlib>
#include <fstream>

#include "fuzz/fuzz_directory.h"
#include "records/names_file.h"
#include "records/record_file.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  trv::fuzz::enterFreshDirectory();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::ofstream(trv::kNamesFile, std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  try {
    for (const trv::PersonEntry& entry : trv::readPersonEntries()) {
      (void)entry.isEmpty();
      (void)trv::personFromEntry(entry);
    }
    for (int n = 0; n <= trv::kNameEntries + 1; ++n) {
      (void)trv::personFromEntry(trv::readPersonEntry(n));
    }
    const int n = 1 + static_cast<int>(size % trv::kNameEntries);
    trv::writePersonEntry(n, {"FUZZ", "01011990"});
    if (trv::readPersonEntry(n).name.substr(0, 5) != "FUZZ ") std::abort();
  } catch (const trv::RecordFileError&) {
    std::abort();
  }
  return 0;
}
