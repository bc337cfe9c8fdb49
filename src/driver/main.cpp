// Process entry: runs the interpreter on a thread with a large stack, so that
// deep recursion in user programs and in the parser ends in tav's own limit
// error rather than a segmentation fault.  Under an address-space limit the
// largest stack that fits is taken (at most a quarter of the limit, so that
// the heap still has room), down to the main thread's own; the run sizes its
// depth limits from the stack it finds itself on.  The waiting main thread
// blocks every signal, so that each one sent to the process reaches the
// interpreter and breaks its blocking reads and waits (see platform/signals).
#include <pthread.h>
#include <sys/resource.h>
#include <csignal>
#include <cstdint>
#include <cstdio>

#include "driver/startup.h"

namespace {

// Stack sizes asked for in turn (reserved, touched on demand): the first
// holds the default depth limits many times over; the later ones fit under
// tighter address-space limits.
constexpr size_t INTERPRETER_STACK_BYTES[] = {size_t{1} << 30, size_t{256} << 20,
                                              size_t{64} << 20, size_t{16} << 20};

struct Args {
  int argc;
  char** argv;
  int status;
  sigset_t mask;  // the signal mask the process started with
};

void* run(void* p) {
  auto* a = static_cast<Args*>(p);
  pthread_sigmask(SIG_SETMASK, &a->mask, nullptr);
  a->status = tav::TAV_MAIN(a->argc, a->argv);
  return nullptr;
}

// The largest stack to ask for: a quarter of an address-space limit.
size_t stack_cap() {
  rlimit limit{};
  if (getrlimit(RLIMIT_AS, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) return SIZE_MAX;
  return static_cast<size_t>(limit.rlim_cur / 4);
}

// Runs the interpreter on a thread of the largest stack available; false
// when no such thread could be started.
bool run_on_own_thread(Args& args) {
  size_t cap = stack_cap();
  for (size_t bytes : INTERPRETER_STACK_BYTES) {
    if (bytes > cap) continue;
    pthread_attr_t attr;
    pthread_attr_init(&attr);
    pthread_attr_setstacksize(&attr, bytes);
    pthread_t thread;
    bool started = pthread_create(&thread, &attr, run, &args) == 0;
    pthread_attr_destroy(&attr);
    if (started) {
      pthread_join(thread, nullptr);
      return true;
    }
  }
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  Args args{argc, argv, 0, {}};
  sigset_t all;
  sigfillset(&all);
  pthread_sigmask(SIG_BLOCK, &all, &args.mask);
  if (!run_on_own_thread(args)) run(&args);
  std::fflush(stdout);
  return args.status;
}
