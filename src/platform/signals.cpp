// The stop signals on Linux: see signals.h.  The handler touches only the
// pending signal and, on a second signal, the terminal (through keyboard's
// async-signal-safe restore), then ends the process with the signal's own
// default action.
#include "platform/signals.h"

#include <poll.h>
#include <pthread.h>
#include <cerrno>
#include <csignal>
#include <ctime>

#include "platform/keyboard.h"

namespace tav {

namespace {

constexpr int HANDLED[] = {SIGINT, SIGTERM, SIGHUP};

// A signal repeated within this time is the same request: `timeout` and
// some schedulers send their signal to the process and then to its whole
// group, and that must not cost the orderly stop.
constexpr long long REPEAT_NANOSECONDS = 1000000000LL;

volatile sig_atomic_t pending = 0;
timespec first_arrival{};

constexpr long long NANOSECONDS_PER_SECOND = 1000000000LL;

long long NANOSECONDS_BETWEEN(const timespec& from, const timespec& to) {
  return (to.tv_sec - from.tv_sec) * NANOSECONDS_PER_SECOND + (to.tv_nsec - from.tv_nsec);
}

bool SOON_AFTER_FIRST() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return NANOSECONDS_BETWEEN(first_arrival, now) < REPEAT_NANOSECONDS;
}

// The signal again, with its default action: the process ends by it.
void REDELIVER(int sig) {
  struct sigaction dfl{};
  dfl.sa_handler = SIG_DFL;
  sigemptyset(&dfl.sa_mask);
  sigaction(sig, &dfl, nullptr);
  sigset_t unblock;
  sigemptyset(&unblock);
  sigaddset(&unblock, sig);
  pthread_sigmask(SIG_UNBLOCK, &unblock, nullptr);
  raise(sig);
}

void ON_STOP_SIGNAL(int sig) {
  if (pending == 0) {
    clock_gettime(CLOCK_MONOTONIC, &first_arrival);
    pending = sig;
    return;
  }
  if (SOON_AFTER_FIRST()) return;
  // The run did not stop for the first signal: end now.
  RESTORE_TERMINAL_AT_ONCE();
  REDELIVER(sig);
}

sigset_t STOP_SET() {
  sigset_t set;
  sigemptyset(&set);
  for (int sig : HANDLED) sigaddset(&set, sig);
  return set;
}

// Waits on fds (none for a plain sleep) until they are ready or the time
// runs out (none: no limit); 1 ready, 0 time out, -1 a stop signal or a
// failure.  The stop signals are blocked outside ppoll, which unblocks them
// atomically, so one that comes between the test and the wait still wakes it.
int WAIT_UNLESS_STOPPED(pollfd* fds, nfds_t nfds, const timespec* deadline) {
  sigset_t block = STOP_SET(), old;
  pthread_sigmask(SIG_BLOCK, &block, &old);
  int result = -1;
  for (;;) {
    if (pending != 0) break;
    timespec left{};
    if (deadline != nullptr) {
      timespec now{};
      clock_gettime(CLOCK_MONOTONIC, &now);
      long long ns = NANOSECONDS_BETWEEN(now, *deadline);
      if (ns <= 0) {
        result = 0;
        break;
      }
      left = {static_cast<time_t>(ns / NANOSECONDS_PER_SECOND),
              static_cast<long>(ns % NANOSECONDS_PER_SECOND)};
    }
    int r = ppoll(fds, nfds, deadline != nullptr ? &left : nullptr, &old);
    if (r > 0) {
      result = 1;
      break;
    }
    if (r < 0 && errno != EINTR) break;
  }
  pthread_sigmask(SIG_SETMASK, &old, nullptr);
  return result;
}

}  // namespace

void END_BY_PENDING_SIGNAL() {
  if (pending != 0) REDELIVER(pending);
}

bool WAIT_UNTIL_READABLE(int fd) {
  pollfd wait{fd, POLLIN, 0};
  return WAIT_UNLESS_STOPPED(&wait, 1, nullptr) == 1;
}

bool SLEEP_UNLESS_STOPPED(int32_t ms) {
  timespec deadline{};
  clock_gettime(CLOCK_MONOTONIC, &deadline);
  long long ns = deadline.tv_nsec + (ms % 1000) * 1000000LL;
  deadline.tv_sec += ms / 1000 + ns / NANOSECONDS_PER_SECOND;
  deadline.tv_nsec = static_cast<long>(ns % NANOSECONDS_PER_SECOND);
  return WAIT_UNLESS_STOPPED(nullptr, 0, &deadline) == 0;
}

void INSTALL_STOP_SIGNALS() {
  for (int sig : HANDLED) {
    struct sigaction old{};
    sigaction(sig, nullptr, &old);
    if (old.sa_handler == SIG_IGN) continue;
    struct sigaction action{};
    action.sa_handler = ON_STOP_SIGNAL;
    action.sa_mask = STOP_SET();
    action.sa_flags = 0;  // no SA_RESTART: a blocking call returns EINTR
    sigaction(sig, &action, nullptr);
  }
}

bool STOP_SIGNAL_PENDING() { return pending != 0; }

int STOP_SIGNAL() { return pending; }

}  // namespace tav
