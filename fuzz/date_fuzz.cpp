// Dates as they come in: the date entry field typed with any keys (a byte
// 0xE0 makes the next byte the scan code of an extended key), and the
// birthdate text of a NAMES.DAT entry, each checked and, when accepted,
// counted in days as the chart and forecast do.
#include <cstdint>
#include <string>
#include <string_view>

#include "core/calendar.h"
#include "pc/console.h"
#include "records/names_file.h"
#include "tests/doubles/headless.h"
#include "widgets/date_field.h"

namespace {

void count(const trv::Date& date) {
  if (!trv::isAcceptedDate(date)) return;
  (void)trv::weekdayOf(date);
  (void)trv::daysBetween(date, trv::Date{6, 9, 1995});
  (void)trv::chartEndDate(date, 366);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  trv::HeadlessBackend backend;
  for (size_t at = 1; at < size; ++at) {
    if (data[at] == 0xE0 && at + 1 < size) {
      backend.typeExtended(data[++at]);
    } else {
      backend.type(input.substr(at, 1));
    }
  }
  trv::Console console(backend, backend);
  try {
    const trv::DateFieldLayout field =
        size > 0 && (data[0] & 1) != 0 ? trv::kDateToUseField : trv::kBirthdateField;
    const trv::EnteredDate entered = trv::enterDate(console, field);
    if (!entered.aborted && trv::validateDate(console, entered.date)) count(entered.date);
  } catch (const trv::ScriptExhausted&) {
  }
  count(trv::personFromEntry({"", std::string(input.substr(0, 10))}).birthdate);
  return 0;
}
