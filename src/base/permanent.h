// Parse trees, scope tables and parsed records live until the process ends:
// nothing ever frees them, because statements, symbols and nodes refer to one
// another freely.  Each is registered here when it is made, so that it stays
// reachable from a process-wide root for as long as the process runs (leak
// checkers then see it as live, which it is).
#pragma once

#include <cstddef>

namespace tav {

// How an object kept forever is given back when a fuzz target or a test
// releases it (RELEASE_PERMANENT_SINCE); null for storage that is released
// by its owner, never through the registry.
using RELEASE_FN = void (*)(const void*);

template <class T>
void DELETE_PERMANENT(const void* object) {
  delete static_cast<const T*>(object);
}

void KEEP_FOREVER(const void* object, RELEASE_FN release = nullptr);

// A new zero-initialized object that lives until the process ends.
template <class T>
T* NEW_PERMANENT(RELEASE_FN release = DELETE_PERMANENT<T>) {
  T* object = new T{};
  KEEP_FOREVER(object, release);
  return object;
}

// For a fuzz target that parses input after input in one process: the
// number of objects kept so far, and the release (newest first) of every
// object kept after such a count.  The caller must have dropped every
// reference to them first.  A run of tav never releases anything.
size_t PERMANENT_COUNT();
void RELEASE_PERMANENT_SINCE(size_t count);

}  // namespace tav
