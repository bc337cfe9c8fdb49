// Test support: runs a function on a thread whose stack is exactly the size
// asked for.  A stack of the thread library's own may be a larger one kept
// from an earlier thread, so tests that depend on a stack's size bring their
// own.
#pragma once

#include <pthread.h>
#include <sys/mman.h>
#include <cstddef>
#include <cstdlib>
#include <functional>

namespace tav {

inline void RUN_ON_OWN_STACK(size_t bytes, std::function<void()> f) {
  void* stack = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (stack == MAP_FAILED) std::abort();
  pthread_attr_t attr;
  pthread_attr_init(&attr);
  pthread_attr_setstack(&attr, stack, bytes);
  pthread_t thread;
  auto run = [](void* p) -> void* {
    (*static_cast<std::function<void()>*>(p))();
    return nullptr;
  };
  if (pthread_create(&thread, &attr, run, &f) != 0) std::abort();
  pthread_join(thread, nullptr);
  pthread_attr_destroy(&attr);
  munmap(stack, bytes);
}

}  // namespace tav
