// Threads of the program's own work that take no signal: each is started
// with every signal blocked, which it keeps, so that every handler of the
// program runs in the program's own thread.
#pragma once

#include <pthread.h>
#include <signal.h>

#include <thread>
#include <utility>

namespace trv {

// A thread running work, started with every signal blocked; the caller's
// mask is as it was. Throws what std::thread throws when it cannot start.
template <class Work>
std::thread startQuietThread(Work&& work) {
  sigset_t every;
  sigset_t before;
  sigfillset(&every);
  pthread_sigmask(SIG_SETMASK, &every, &before);
  struct Restore {
    const sigset_t& mask;
    ~Restore() { pthread_sigmask(SIG_SETMASK, &mask, nullptr); }
  } restore{before};
  return std::thread(std::forward<Work>(work));
}

}  // namespace trv
