// The hand-off record as the started program reads it: any bytes are either
// refused or give a hand-off that comes back the same through its record.
// An input one checksum short of a record gets its checksum appended, so
// that the fuzzer reaches the checks of the fields behind it.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/handoff.h"

namespace {

// The bytes with the record's checksum appended.
std::string withChecksum(std::string_view bytes) {
  const uint32_t sum = trv::handOffChecksum(bytes);
  std::string out(bytes);
  for (int i = 0; i < 4; ++i) out += static_cast<char>((sum >> (8 * i)) & 0xFF);
  return out;
}

bool same(const trv::TerminalHandOff& a, const trv::TerminalHandOff& b) {
  return a.handOff.screen == b.handOff.screen && a.handOff.cursor == b.handOff.cursor &&
         a.handOff.typeAhead == b.handOff.typeAhead && a.alternateScreen == b.alternateScreen &&
         a.imageShown == b.imageShown && a.originalMode.has_value() == b.originalMode.has_value();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const size_t kRecordSize = trv::encodeHandOff(trv::TerminalHandOff{}).size();
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const std::string bytes = size + 4 == kRecordSize ? withChecksum(input) : std::string(input);
  const std::optional<trv::TerminalHandOff> decoded = trv::decodeHandOff(bytes);
  if (!decoded) return 0;
  const std::optional<trv::TerminalHandOff> again = trv::decodeHandOff(encodeHandOff(*decoded));
  if (!again || !same(*again, *decoded)) std::abort();
  return 0;
}
