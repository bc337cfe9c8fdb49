// Parse trees, scope tables and parsed records live until the process ends:
// nothing ever frees them, because statements, symbols and nodes refer to one
// another freely.  Each is registered here when it is made, so that it stays
// reachable from a process-wide root for as long as the process runs (leak
// checkers then see it as live, which it is).
#pragma once

namespace tav {

void KEEP_FOREVER(const void* object);

// A new zero-initialized object that lives until the process ends.
template <class T>
T* NEW_PERMANENT() {
  T* object = new T{};
  KEEP_FOREVER(object);
  return object;
}

}  // namespace tav
