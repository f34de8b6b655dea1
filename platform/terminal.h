// platform/: the real world behind the emulated PC's interfaces. The
// terminal: runOnTerminal (this file) and the TerminalBackend
// (terminal_backend.h) with its renderer (ansi_renderer.h), key decoder
// (key_decoder.h), terminfo facts (terminfo.h) and signals (signals.h); the
// hand-off of the screen to another program (handoff.h, program_start.h);
// the headless backend of the tests (headless.h); the printer device
// (system_printer.h) with its virtual 9-pin printer and PDF (epson_pdf.h);
// the start-up and finish every program shares (run_program.h).
//
// runOnTerminal: raw mode on /dev/tty, the alternate screen entered on the
// first start and left on the final exit only, and the terminal restored on
// every exit and signal. The terminal's strings come from terminfo
// (terminal_profile.h), its glyphs follow the locale's charset (charset.h).
#pragma once

#include <functional>

#include "pc/backend.h"

namespace trv {

// Runs a program of the system on the terminal: opens it (or says on
// standard error that there is none, or that TERM names no terminal with
// cursor addressing, and returns 1), runs program, restores the terminal
// however the program ends, and returns the exit status.
int runOnTerminal(const char* programName, const std::function<void(Backend&)>& program);

}  // namespace trv
