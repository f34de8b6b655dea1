// peak_memory PROGRAM [ARG...]: runs the program (looked up in PATH when
// its name has no slash) and writes the peak resident memory of its
// process, ru_maxrss in kB, on standard error; exits with 1 when the
// program cannot be started or does not exit with 0.
//
// A child's ru_maxrss also counts the memory of the process that started
// it, whose pages it shares until its exec: started from the figures
// program, a small command would be measured at that program's size. This
// launcher uses a few hundred kilobytes, under any peak worth measuring.
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstdio>

extern char** environ;

int main(int argc, char** argv) {
  if (argc < 2) return 2;
  pid_t pid = -1;
  if (posix_spawnp(&pid, argv[1], nullptr, nullptr, argv + 1, environ) != 0) return 1;
  int status = 0;
  rusage usage{};
  pid_t waited = -1;
  while ((waited = wait4(pid, &status, 0, &usage)) < 0 && errno == EINTR) {
  }
  std::fprintf(stderr, "%ld\n", usage.ru_maxrss);
  return waited == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0 ? 0 : 1;
}
