// The small record files of any content and length (the printer settings,
// the preparer's message, the two hand-off records), each read by the
// program that reads it, and the hand-off records taken as the programs
// take them at their start.
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string_view>

#include "fuzz/fuzz_directory.h"
#include "records/start_records.h"
#include "records/preparer_file.h"
#include "records/printer_settings.h"
#include "records/record_file.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  trv::fuzz::enterFreshDirectory();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  for (const char* name :
       {"PRNTPORT.DAT", "TYPESTYL.DAT", "DEALERID.DAT", "FORECAST.DAT", "COMPAT.DAT"}) {
    std::ofstream(name, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  try {
    (void)trv::readPrinterSettings();
    (void)trv::readPreparerMessage();
    const trv::ForecastRequest request = trv::readForecastRequest();
    if (request.dayCode.size() != 3) std::abort();
    (void)trv::takeReturnFlag();
    (void)trv::takeStartToken();
  } catch (const trv::RecordFileError&) {
    std::abort();
  }
  return 0;
}
