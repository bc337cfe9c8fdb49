// The language's fixed limits, named once for every module.
#pragma once

#include <cstddef>
#include <cstdint>

namespace tav {

// Longest string value, name, message or significant source line.
constexpr int MAX_STRING_LEN = 255;

// Version of the language and its interpreter.
constexpr int VERSION_MAJOR = 2;
constexpr int VERSION_MINOR = 2;
constexpr int VERSION_PATCH = 17;

// Deepest nesting of user-routine calls and of parsed constructs before a
// fatal error; the interpreter's own stack is sized to hold this much.
constexpr int32_t DEFAULT_MAX_RECURSION = 10000;
constexpr int32_t MAX_PARSE_DEPTH = 10000;
// Stack allowed for one level of either when a smaller stack is all there is:
// the limits become the stack's room divided by this (a plain recursive call
// takes about 1.3 KiB, a parenthesis half a kilobyte; deeper bodies and
// sanitizer builds take more, and the stack guard stops those).
constexpr size_t STACK_BYTES_PER_LEVEL = size_t{4} << 10;
// Fewest levels the limits are ever lowered to.
constexpr int32_t MIN_DEPTH_LIMIT = 16;

// Most sources open at once: the program and the files it INCLUDEs inside
// one another (a file that includes itself stops here).
constexpr int32_t MAX_INCLUDE_DEPTH = 64;

// Longest source a program file, standard input or an included file may be:
// a device that never ends (/dev/zero) stops here rather than filling memory.
constexpr int64_t MAX_SOURCE_BYTES = int64_t{64} << 20;

// Most parameters (or bracketed groups) one WITH list may group: the list
// generates 2^n runs, each with its own result variables.
constexpr int32_t MAX_WITH_GROUPED = 16;

// Lines one observation record of a data file may span.
constexpr int32_t MAX_LINES_PER_OBS = 65535;

// Most free parameters one model run may fit.
constexpr int32_t MAX_PARAMS = 6000;

// Most stages of one Simpson or Romberg integration (stage n has 2^(n-1) + 1
// points): a body that will not converge, such as one singular at an end,
// costs about a million evaluations, not minutes.
constexpr int32_t MAX_INTEGRATION_STAGES = 20;
// First stage whose change is trusted as converged (17 points): earlier
// stages can all fall on zeros of a body that is not zero, as x^2 (1 - x^2)
// on (-1, 1) does at 2, 3 and 5 points.
constexpr int32_t FIRST_TESTED_STAGE = 5;

}  // namespace tav

namespace tav {

// The program's copyright line (header and the COPYRIGHT built-in).
constexpr const char* COPYRIGHT_TEXT = "Copyright (c) the tav authors";

}  // namespace tav
