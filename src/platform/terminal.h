// The terminal as an output device: whether a descriptor is a terminal, its
// width, a monotonic clock for pacing what is drawn on it, and unbuffered
// writes to standard error.
// Calls: the C library.
// State: none.
#pragma once

#include <string>

namespace tav {

bool IS_TERMINAL(int fd);
// Columns of the terminal on fd; 0 when unknown.
int TERMINAL_COLUMNS(int fd);
// Seconds on a clock that never jumps (not the frozen test clock: pacing
// output is no result of the program).
double MONOTONIC_SECONDS();
// Writes text to standard error at once, whole.
void WRITE_STANDARD_ERROR(const std::string& text);

}  // namespace tav
