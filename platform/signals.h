// The signals of a program on the terminal, and every global a signal
// handler may touch, in one place. A handler can reach nothing else:
// - a terminating signal (SIGINT, SIGTERM, SIGHUP) writes the bytes that
//   leave the terminal as it was, puts the terminal's mode back and ends
//   the program by the same signal;
// - SIGWINCH notes the resize and wakes a poll() through a pipe.
#pragma once

#include <termios.h>

#include <string_view>

namespace trv {

// Installs the handlers for the terminal fd; on a terminating signal, leave
// is written to it and mode set. At most 256 bytes of leave are kept.
void installSignalHandlers(int fd, const termios& mode, std::string_view leave);
// The handlers that were there before, back in place.
void removeSignalHandlers();
// The bytes the terminating handler writes.
std::string_view signalLeaveBytes();

// True once after each resize (and after noteResize).
bool takeResize();
bool resizePending();
// Counts as a resize, so the terminal's size is looked at.
void noteResize();
// The descriptor that becomes readable on a resize, or -1.
int resizeWakeFd();

}  // namespace trv
