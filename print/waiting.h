// How the threads that draw a PDF document wait for each other: a thread
// with nothing to do looks again for a few tens of microseconds before it
// sleeps, and is woken only when it sleeps. A sleeping thread on an idle
// processor takes long to wake (on a virtual machine, a tenth of a
// millisecond and more), and what it waits for mostly comes sooner.
//
// A condition is made true before its bell is rung, and the sleeper looks
// at it after counting itself a sleeper and reading the bell, all of it in
// sequentially consistent order, so that no ring is missed.
#pragma once

#include <linux/futex.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <climits>
#include <cstdint>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#endif

namespace trv {

// How long a thread looks again before it sleeps.
inline constexpr std::chrono::microseconds kSpinBeforeSleep{20};

inline void pauseProcessor() {
#if defined(__x86_64__) || defined(__i386__)
  _mm_pause();
#endif
}

// Looks at ready until it holds or the spin is over; whether it holds.
template <typename Ready>
bool spinUntil(const Ready& ready) {
  const auto end = std::chrono::steady_clock::now() + kSpinBeforeSleep;
  for (;;) {
    for (int k = 0; k < 32; ++k) {
      if (ready()) return true;
      pauseProcessor();
    }
    if (std::chrono::steady_clock::now() >= end) return ready();
  }
}

// A counter that threads sleep on until it moves: a futex, waited on
// directly, since a thread only sleeps once it has spun.
struct alignas(64) Bell {
  std::atomic<uint32_t> rung{0};
  std::atomic<uint32_t> sleepers{0};

  bool anyoneAsleep() const { return sleepers.load() > 0; }

  void ring(bool all) {
    rung.fetch_add(1);
    ::syscall(SYS_futex, &rung, FUTEX_WAKE_PRIVATE, all ? INT_MAX : 1, nullptr, nullptr, 0);
  }

  // Rings when anyone sleeps; after the condition is made true.
  void wake(bool all) {
    if (anyoneAsleep()) ring(all);
  }

  // Sleeps until ready holds.
  template <typename Ready>
  void sleepUntil(const Ready& ready) {
    sleepers.fetch_add(1);
    for (;;) {
      const uint32_t seen = rung.load();
      if (ready()) break;
      ::syscall(SYS_futex, &rung, FUTEX_WAIT_PRIVATE, seen, nullptr, nullptr, 0);
    }
    sleepers.fetch_sub(1);
  }

  // Spins, then sleeps, until ready holds.
  template <typename Ready>
  void waitUntil(const Ready& ready) {
    if (!spinUntil(ready)) sleepUntil(ready);
  }
};

}  // namespace trv
