// trvlserve: the server of `trvl serve` (serve/), which trvl hands over to
// with its arguments, so that the server's libraries (Boost.URL, OpenSSL)
// are loaded by this program alone and by no other start of trvl. It reads
// the arguments as trvl has read them and serves the current directory;
// words that do not say `trvl serve` (it was started by hand) are refused.
#include <exception>
#include <string>
#include <variant>
#include <vector>

#include "cli/arguments.h"
#include "cli/cli_texts.h"
#include "cli/errors.h"
#include "cli/output.h"
#include "serve/server.h"
#include "terminal/terminal_backend.h"

int main(int argc, char** argv) {
  const std::vector<std::string> arguments(argv + 1, argv + argc);
  trv::StandardOutput out;
  trv::StandardError err;
  const trv::LocalDateTime now = trv::localClock();
  try {
    const trv::Command command = trv::parseCommandLine(arguments, {now.month, now.day, now.year});
    if (const auto* serve = std::get_if<trv::ServeCommand>(&command)) {
      return trv::serve::runServer(serve->settings, out, err);
    }
  } catch (const trv::UsageError&) {
  }
  err.write(trv::cli_texts::kServerStartedByHand);
  return trv::kExitUsage;
}
