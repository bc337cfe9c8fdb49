// The stack of the thread that runs the interpreter: how much of it there is,
// and whether a recursion has come near its end.  The interpreter asks for a
// large stack (driver/main.cpp) but may be given less (an address-space limit,
// the main thread's own stack), so the depth limits are sized from what was
// actually obtained, and every recursion that can follow the program's
// nesting (the parser, user calls, the evaluators, tree walks) checks the
// remaining room, ending in tav's own error instead of a segmentation fault.
// Calls: pthread (the calling thread's stack extent).
// State: the two floors below, per thread (unset on a thread that never
// called INIT_STACK_GUARD, where nothing is ever reported as nearly full).
#pragma once

#include <cstddef>

namespace tav {

// Lowest frame addresses the checks below accept.  STACK_SOFT_FLOOR lies a
// reserve above STACK_HARD_FLOOR, so that a recursion through user routines
// or the parser is stopped by its own limit before the evaluators' backstop.
extern thread_local const char* STACK_SOFT_FLOOR;
extern thread_local const char* STACK_HARD_FLOOR;

// Finds the calling thread's stack and sets its floors.  Returns the bytes a
// recursion starting here may use before the soft floor, reckoned from the
// stack's size less an allowance for what the start of the process used, so
// that it does not vary with the environment's size; 0 when the stack could
// not be found or is too small to guard (then no floor is set).
size_t INIT_STACK_GUARD();

// Forgets the calling thread's floors (a test that ran the guard on a thread
// of its own).
void CLEAR_STACK_GUARD();

// The caller's frame lies below the soft floor: a parse level or a user call
// entered now would leave too little room.
[[gnu::always_inline]] inline bool STACK_LOW() {
  return static_cast<const char*>(__builtin_frame_address(0)) < STACK_SOFT_FLOOR;
}

// The caller's frame lies below the hard floor: only the reserve for the
// error report and the way out is left.
[[gnu::always_inline]] inline bool STACK_EXHAUSTED() {
  return static_cast<const char*>(__builtin_frame_address(0)) < STACK_HARD_FLOOR;
}

}  // namespace tav
