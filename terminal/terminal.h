// terminal/: the terminal behind the emulated PC's display and input:
// runOnTerminal (this file) and the TerminalBackend (terminal_backend.h)
// with its renderer (ansi_renderer.h), key decoder (key_decoder.h),
// terminfo facts (terminfo.h and terminal_profile.h), charset (charset.h),
// signals (signals.h) and the state it is left in for the next program
// (terminal_state.h).
//
// runOnTerminal: raw mode on /dev/tty, the alternate screen entered on the
// first start and left on the final exit only, and the terminal restored on
// every exit and signal. The terminal's strings come from terminfo
// (terminal_profile.h), its glyphs follow the locale's charset (charset.h).
#pragma once

#include <functional>
#include <optional>

#include "terminal/terminal_backend.h"
#include "terminal/terminal_state.h"

namespace trv {

// Runs a program of the system on the terminal: opens it (or says on
// standard error that there is none, or that TERM names no terminal with
// cursor addressing, and returns 1), runs program, restores the terminal
// however the program ends, and returns the exit status. inherited is how
// the program that started this one left the terminal, if any.
int runOnTerminal(const char* programName, std::optional<TerminalState> inherited,
                  const std::function<void(TerminalBackend&)>& program);

}  // namespace trv
