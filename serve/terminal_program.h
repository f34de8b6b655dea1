// The program of a terminal session: the real trvl started in a
// pseudo-terminal of 80x25 of its own, in the served directory (the
// server's current one), as the session leader with the terminal as its
// controlling terminal, in a clean environment: the terminal's type and
// colours, a UTF-8 locale, a minimal PATH, and of the server's own only
// what the printing and the date go by (HOME for the print queue's
// settings, LPDEST, PRINTER, CUPS_SERVER, LC_PAPER, TZ).
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

#include "posix/fd.h"

namespace trv::serve {

inline constexpr unsigned short kSessionRows = 25;
inline constexpr unsigned short kSessionColumns = 80;

// The environment of a session's program, as NAME=value lines, with extra
// ones (NAME=value) added.
std::vector<std::string> sessionEnvironment(const std::vector<std::string>& extra = {});

// The descriptor the program finds the socket of its printouts at
// (print/session_printouts.h), and the variable that names it.
inline constexpr int kPrintoutsDescriptor = 3;
inline constexpr const char* kPrintoutsSetting = "TRIVELO_SERVE_PRINTOUTS=3";

struct TerminalProgram {
  UniqueFd master;     // the pseudo-terminal's master side, non-blocking
  UniqueFd printouts;  // the server's end of the printouts' socket, non-blocking
  pid_t pid = -1;
};

// Starts program (a path) in a new pseudo-terminal, with the other end of
// a socket for its printouts at kPrintoutsDescriptor. Throws
// std::system_error when the terminal or the process cannot be made; a
// program that cannot be started ends at once with status 127.
TerminalProgram startTerminalProgram(const std::string& program,
                                     const std::vector<std::string>& environment);

}  // namespace trv::serve
