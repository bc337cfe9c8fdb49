// The interpreter thread's stack extent and its floors (see stack.h).
#include "platform/stack.h"

#include <pthread.h>
#include <sys/resource.h>
#include <unistd.h>
#include <algorithm>

namespace tav {

thread_local const char* STACK_SOFT_FLOOR = nullptr;
thread_local const char* STACK_HARD_FLOOR = nullptr;

namespace {

// Room kept at the stack's end: the error report, the unwinding to the
// driver, and the deepest work that runs between two checks (a model run
// below a user call, the C library's formatting).  A sixteenth of the stack,
// at least 256 KiB (a quarter of a stack too small for that); the soft floor
// keeps as much again above it.
constexpr size_t MIN_RESERVE = size_t{256} << 10;
constexpr size_t RESERVE_SHARE = 16;

// What the start of the process may already have used of the stack (the
// environment, the arguments, the frames down to the interpreter), so that
// the room reported depends on the stack's size alone.
constexpr size_t START_ALLOWANCE = size_t{256} << 10;

// A main-thread stack without a size limit grows until it meets another
// mapping; count only what a default limit would give.
constexpr size_t UNLIMITED_STACK_ASSUMED = size_t{8} << 20;

}  // namespace

size_t INIT_STACK_GUARD() {
  CLEAR_STACK_GUARD();
  pthread_attr_t attr;
  if (pthread_getattr_np(pthread_self(), &attr) != 0) return 0;
  void* low = nullptr;
  size_t size = 0;
  int found = pthread_attr_getstack(&attr, &low, &size);
  pthread_attr_destroy(&attr);
  if (found != 0 || low == nullptr || size == 0) return 0;
  const char* bottom = static_cast<const char*>(low);
  const char* top = bottom + size;
  const char* here = static_cast<const char*>(__builtin_frame_address(0));
  if (here <= bottom || here > top) return 0;
  rlimit limit{};
  if (getpid() == gettid() && getrlimit(RLIMIT_STACK, &limit) == 0 &&
      limit.rlim_cur == RLIM_INFINITY && size > UNLIMITED_STACK_ASSUMED) {
    // The main thread's stack is then reported as far as the next mapping,
    // which says nothing about what it may really grow to.
    size = UNLIMITED_STACK_ASSUMED;
    bottom = top - size;
    if (here <= bottom) return 0;
  }
  size_t reserve = std::max(size / RESERVE_SHARE, std::min(MIN_RESERVE, size / 4));
  size_t used = static_cast<size_t>(top - here);
  if (used + 2 * reserve >= size) return 0;
  STACK_HARD_FLOOR = bottom + reserve;
  STACK_SOFT_FLOOR = STACK_HARD_FLOOR + reserve;
  size_t room = static_cast<size_t>(here - STACK_SOFT_FLOOR);
  size_t nominal = size > 2 * reserve + START_ALLOWANCE ? size - 2 * reserve - START_ALLOWANCE : 1;
  return std::min(room, nominal);
}

void CLEAR_STACK_GUARD() {
  STACK_SOFT_FLOOR = nullptr;
  STACK_HARD_FLOOR = nullptr;
}

}  // namespace tav
