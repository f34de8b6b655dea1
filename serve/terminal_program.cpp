// Starting trvl in a pseudo-terminal of its own.
#include "serve/terminal_program.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <system_error>

namespace trv::serve {

namespace {

constexpr const char* kPassedOn[] = {"HOME", "LPDEST", "PRINTER", "CUPS_SERVER", "LC_PAPER", "TZ"};
constexpr const char* kOwn[] = {"TERM=xterm-256color", "COLORTERM=truecolor", "LANG=C.UTF-8",
                                "PATH=/usr/bin:/bin"};

// Reads errno, so it has to be called straight after the call that failed.
[[noreturn]] void failed(const char* what) {
  throw std::system_error(errno, std::generic_category(), what);
}

// In the child, between fork and exec: only calls that are safe there.
[[noreturn]] void becomeProgram(int fd, int printouts, const char* program, char* const argv[],
                                char* const envp[]) {
  // Ignored signals and the signal mask outlive an exec, so both are reset here. The calls for
  // SIGKILL and SIGSTOP fail, which does no harm.
  struct sigaction standard {};
  standard.sa_handler = SIG_DFL;
  for (int signal = 1; signal < NSIG; ++signal) sigaction(signal, &standard, nullptr);
  sigset_t none;
  sigemptyset(&none);
  sigprocmask(SIG_SETMASK, &none, nullptr);
  // setsid comes first: only a session leader without a controlling terminal can take one.
  if (setsid() < 0 || ioctl(fd, TIOCSCTTY, 0) < 0) _exit(127);
  for (int k = 0; k < 3; ++k) {
    if (dup2(fd, k) < 0) _exit(127);
  }
  // dup2 onto the same number does nothing and would leave close-on-exec set, so the flag is
  // cleared by hand; a real copy starts without it.
  if (printouts == kPrintoutsDescriptor) {
    fcntl(printouts, F_SETFD, 0);
  } else if (dup2(printouts, kPrintoutsDescriptor) < 0) {
    _exit(127);
  }
  // Comes after the copying, because fd and printouts may themselves be numbered above 3.
  close_range(kPrintoutsDescriptor + 1, ~0U, 0);
  execve(program, argv, envp);
  // Reached only when execve failed. _exit skips the exit handlers and stdio buffers copied from
  // the server.
  _exit(127);
}

}  // namespace

std::vector<std::string> sessionEnvironment(const std::vector<std::string>& extra) {
  std::vector<std::string> environment(std::begin(kOwn), std::end(kOwn));
  for (const char* name : kPassedOn) {
    // A variable the server lacks is left out, not passed on as empty.
    if (const char* value = std::getenv(name))
      environment.push_back(std::string(name) + "=" + value);
  }
  environment.insert(environment.end(), extra.begin(), extra.end());
  return environment;
}

TerminalProgram startTerminalProgram(const std::string& program,
                                     const std::vector<std::string>& environment) {
  // O_NOCTTY keeps the terminal from becoming the server's own controlling terminal.
  UniqueFd master(posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC));
  if (!master) failed("posix_openpt");
  if (grantpt(master.get()) < 0 || unlockpt(master.get()) < 0) failed("unlockpt");
  char slave[128];
  if (ptsname_r(master.get(), slave, sizeof slave) != 0) failed("ptsname_r");
  const winsize size{kSessionRows, kSessionColumns, 0, 0};
  if (ioctl(master.get(), TIOCSWINSZ, &size) < 0) failed("TIOCSWINSZ");
  // Open before the fork, so that the master never reads a terminal that
  // no one has open yet as hung up.
  UniqueFd slaveFd(open(slave, O_RDWR | O_NOCTTY | O_CLOEXEC));
  if (!slaveFd) failed("open pseudo-terminal");

  int pair[2];
  // SOCK_SEQPACKET keeps the bounds of each message, which a stream socket would not.
  if (socketpair(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0, pair) < 0) failed("socketpair");
  UniqueFd printouts(pair[0]);
  const UniqueFd programPrintouts(pair[1]);
  fcntl(printouts.get(), F_SETFL, fcntl(printouts.get(), F_GETFL) | O_NONBLOCK);

  // Everything the child needs is made before the fork.
  const std::string name = program.substr(program.rfind('/') + 1);
  // For "/usr/bin/trvl" the name is "trvl"; without a slash, npos + 1 wraps to 0 and the whole
  // string is kept.
  char* const argv[] = {const_cast<char*>(name.c_str()), nullptr};
  std::vector<char*> envp;
  // The pointers borrow the strings of environment, which must stay unchanged until the fork.
  for (const std::string& line : environment) envp.push_back(const_cast<char*>(line.c_str()));
  envp.push_back(nullptr);

  const pid_t pid = fork();
  if (pid < 0) failed("fork");
  if (pid == 0) {
    becomeProgram(slaveFd.get(), programPrintouts.get(), program.c_str(), argv, envp.data());
  }
  const int flags = fcntl(master.get(), F_GETFL);
  fcntl(master.get(), F_SETFL, flags | O_NONBLOCK);
  return {std::move(master), std::move(printouts), pid};
}

}  // namespace trv::serve
