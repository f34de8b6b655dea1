// The requests of trvl serve as they come: the input's first byte picks
// what is read (a query of each API command, a names body as a form or as
// JSON, an entry to remove, or the token's places: query, cookie,
// Authorization), the rest is the text. A request that cannot be carried
// out is a RequestError; anything else thrown is a fault. Whatever the
// query, its persons never stand among the options.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "serve/request.h"

namespace {

using trv::serve::ApiCommand;

void checkPersonsLast(const std::vector<std::string>& arguments) {
  bool persons = false;
  for (const std::string& argument : arguments) {
    if (argument == "--") {
      persons = true;
      continue;
    }
    // Before the "--", every argument is a word of the command or an
    // option the server itself wrote.
    const bool word = argument == "chart" || argument == "forecast" || argument == "compat" ||
                      argument == "names" || argument == "add" || argument == "remove";
    if (!persons && !word && argument.rfind("--", 0) != 0) __builtin_trap();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);
  constexpr ApiCommand kCommands[] = {ApiCommand::Chart, ApiCommand::ChartCalendar,
                                      ApiCommand::Forecast, ApiCommand::Compat, ApiCommand::Names};
  try {
    switch (data[0] % 9) {
      case 0:
      case 1:
      case 2:
      case 3:
      case 4: {
        const std::vector<std::string> arguments =
            trv::serve::commandArguments(kCommands[data[0] % 9], trv::serve::parseQuery(text));
        checkPersonsLast(arguments);
        (void)trv::serve::outputKind(kCommands[data[0] % 9], trv::serve::formatOf(arguments));
        break;
      }
      case 5:
        checkPersonsLast(trv::serve::namesAddArguments("application/x-www-form-urlencoded", text));
        break;
      case 6:
        checkPersonsLast(trv::serve::namesAddArguments("application/json", text));
        break;
      case 7:
        (void)trv::serve::namesRemoveArguments(text);
        (void)trv::serve::queryToken(text);
        (void)trv::serve::queryWithoutToken(text);
        break;
      default:
        (void)trv::serve::cookieValue(text, "trvl_8437");
        if (const auto token = trv::serve::bearerToken(text)) {
          (void)trv::serve::sameToken(*token, "0123456789abcdef0123456789abcdef");
        }
        break;
    }
  } catch (const trv::serve::RequestError&) {
  }
  return 0;
}
