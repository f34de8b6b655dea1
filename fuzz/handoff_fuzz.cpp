// The hand-off record as the started program reads it: any bytes are either
// refused or give a hand-off that comes back the same through its record.
// An input one checksum short of a record gets its checksum appended, so
// that the fuzzer reaches the checks of the fields behind it.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "process/handoff.h"

namespace {

// The bytes with the record's checksum appended.
std::string withChecksum(std::string_view bytes) {
  const uint32_t sum = trv::handOffChecksum(bytes);
  std::string out(bytes);
  for (int i = 0; i < 4; ++i) out += static_cast<char>((sum >> (8 * i)) & 0xFF);
  return out;
}

bool same(const trv::HandOff& a, const trv::HandOff& b) {
  return a.terminal.screen == b.terminal.screen && a.terminal.cursor == b.terminal.cursor &&
         a.typeAhead == b.typeAhead && a.terminal.alternateScreen == b.terminal.alternateScreen &&
         a.terminal.imageShown == b.terminal.imageShown &&
         a.terminal.originalMode.has_value() == b.terminal.originalMode.has_value();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const size_t kRecordSize = trv::encodeHandOff(trv::HandOff{}).size();
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const std::string bytes = size + 4 == kRecordSize ? withChecksum(input) : std::string(input);
  const std::optional<trv::HandOff> decoded = trv::decodeHandOff(bytes);
  if (!decoded) return 0;
  const std::optional<trv::HandOff> again = trv::decodeHandOff(encodeHandOff(*decoded));
  if (!again || !same(*again, *decoded)) std::abort();
  return 0;
}
