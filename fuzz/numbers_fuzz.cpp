// Numbers as typed: the number at the start of any text, and that number
// written back as the screens and printouts write it.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "core/numbers.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const double real = trv::leadingNumber(text);
  const int64_t whole = trv::leadingWholeNumber(text);
  if (whole < INT32_MIN || whole > INT32_MAX) std::abort();
  (void)trv::formatReal(real);
  (void)trv::formatNumber(whole);
  (void)trv::toUpper(text);
  return 0;
}
