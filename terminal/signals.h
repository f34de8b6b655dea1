// The signals of a program on the terminal, and every global a signal
// handler may touch, in one place. A handler can reach nothing else:
// - every signal whose default is to end the program (SIGINT, SIGTERM,
//   SIGHUP, SIGQUIT, SIGPIPE, SIGSEGV, ... and the real-time signals) writes
//   the bytes that leave the terminal as it was, puts the terminal's mode
//   back and ends the program by the same signal, through the action that
//   was there before;
// - SIGTSTP gives the terminal back the same way and stops the program;
//   SIGCONT takes the terminal again (raw mode, the alternate screen) and
//   asks for the screen to be drawn anew;
// - SIGWINCH notes the resize and wakes a poll() through a pipe.
// A signal that was ignored when the program started stays ignored. Across
// the exec of a hand-off the signals are held (blocked), so that one that
// arrives before the next program has its handlers in place waits for them.
#pragma once

#include <termios.h>

#include <string_view>

namespace trv {

// What the handlers do to the terminal fd. At most 256 bytes of each
// sequence are kept.
struct SignalTerminal {
  int fd = -1;
  // The mode the terminal is given back in, and the one it is taken in again.
  termios original{};
  termios raw{};
  // Sent when the terminal is given back, and when it is taken again.
  std::string_view leave;
  std::string_view enter;
  // Sent after enter while mouse reporting is on.
  std::string_view mouseOn;
};

// Installs the handlers for the terminal, then lets held signals through.
void installSignalHandlers(const SignalTerminal& terminal);
// The handlers that were there before, back in place.
void removeSignalHandlers();
// The bytes the handlers send when the terminal is given back.
std::string_view signalLeaveBytes();
// Whether mouse reporting is on, for the terminal taken again.
void noteMouseReporting(bool on);

// Blocks every signal handled here, before the exec of a hand-off.
void holdSignals();
// Lets them through again (the exec failed).
void releaseSignals();

// True when the program runs as a job of a shell with job control: a stop
// gives control back to the shell, which can continue it.
bool jobControl();
// Stops the program as SIGTSTP does (the terminal given back, taken again
// on continuing).
void suspendProgram();

// True once after each resize or continue (and after noteResize).
bool takeResize();
bool resizePending();
// Counts as a resize, so the terminal's size is looked at.
void noteResize();
// The descriptor that becomes readable on a resize, or -1.
int resizeWakeFd();

}  // namespace trv
