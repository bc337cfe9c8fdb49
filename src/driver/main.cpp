// Process entry: runs the interpreter on a thread with a large stack, so that
// deep recursion in user programs and in the parser ends in tav's own limit
// error rather than a segmentation fault.  The waiting main thread blocks
// every signal, so that each one sent to the process reaches the interpreter
// and breaks its blocking reads and waits (see platform/signals).
#include <pthread.h>
#include <csignal>
#include <cstdio>

#include "driver/startup.h"

namespace {

constexpr size_t INTERPRETER_STACK_BYTES = size_t{1} << 30;  // reserved, touched on demand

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

}  // namespace

int main(int argc, char** argv) {
  Args args{argc, argv, 0, {}};
  sigset_t all;
  sigfillset(&all);
  pthread_sigmask(SIG_BLOCK, &all, &args.mask);
  pthread_attr_t attr;
  pthread_attr_init(&attr);
  pthread_attr_setstacksize(&attr, INTERPRETER_STACK_BYTES);
  pthread_t thread;
  if (pthread_create(&thread, &attr, run, &args) != 0) {
    run(&args);  // no big stack available: run on the main stack
  } else {
    pthread_join(thread, nullptr);
  }
  pthread_attr_destroy(&attr);
  std::fflush(stdout);
  return args.status;
}
