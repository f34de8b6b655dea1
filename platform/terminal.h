// The terminal backend: raw mode on /dev/tty, the alternate screen entered on
// the first start and left on the final exit only, poll() for input, the
// AnsiRenderer's bytes for each changed frame, the KeyDecoder for input,
// SIGWINCH, and the terminal restored on every exit and signal.
#pragma once

#include <functional>

#include "console/backend.h"

namespace trv {

// Runs a program of the system on the terminal: opens it (or says on
// standard error that there is none and returns non-zero), runs program,
// restores the terminal however the program ends, and returns the exit
// status.
int runOnTerminal(const char* programName, const std::function<void(Backend&)>& program);

}  // namespace trv
