#include <gtest/gtest.h>
#include <cstddef>
#include <functional>

#include "base/limits.h"
#include "driver/startup.h"
#include "interp/exec.h"
#include "lang/exprparse.h"
#include "platform/stack.h"
#include "platform/thread_on_stack.h"

namespace tav {
namespace {

constexpr size_t MiB = size_t{1} << 20;

struct LIMITS {
  int32_t CALLS;
  int32_t PARSE;
};

// The limits SIZE_DEPTH_LIMITS sets on a thread of the given stack size; the
// process's own limits are left as they were.
LIMITS LIMITS_ON_STACK(size_t bytes) {
  LIMITS found{};
  std::function<void()> f = [&found] {
    int32_t calls = MAX_RECURSION, parse = PARSE_DEPTH_LIMIT;
    SIZE_DEPTH_LIMITS();
    found = LIMITS{MAX_RECURSION, PARSE_DEPTH_LIMIT};
    MAX_RECURSION = calls;
    PARSE_DEPTH_LIMIT = parse;
    CLEAR_STACK_GUARD();
  };
  RUN_ON_OWN_STACK(bytes, f);
  return found;
}

// The limits are the stack's room (its size less a sixteenth below each
// floor, at least 256 KiB, and 256 KiB for the start of the process) in
// levels of STACK_BYTES_PER_LEVEL (4 KiB), never above the defaults.
TEST(DepthLimits, SizedFromTheStackObtained) {
  struct Case {
    size_t stack;
    int32_t levels;
  } cases[] = {
      {1024 * MiB, 10000},
      {64 * MiB, 10000},  // (64 - 8 - 1/4) MiB hold 14272 levels
      {16 * MiB, 3520},   // (16 - 2 - 1/4) MiB
      {8 * MiB, 1728},    // (8 - 1 - 1/4) MiB, the main thread's usual stack
      {1 * MiB, 64},      // (1 - 1/2 - 1/4) MiB
  };
  for (const Case& c : cases) {
    LIMITS l = LIMITS_ON_STACK(c.stack);
    EXPECT_EQ(l.CALLS, c.levels) << c.stack;
    EXPECT_EQ(l.PARSE, c.levels) << c.stack;
  }
}

}  // namespace
}  // namespace tav
