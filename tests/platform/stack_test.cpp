#include <gtest/gtest.h>
#include <cstddef>
#include <functional>

#include "platform/stack.h"
#include "thread_on_stack.h"

namespace tav {
namespace {

// Descends until the soft floor is reached; each level holds a kilobyte.
// Returns the levels descended and whether the hard floor was passed too.
[[gnu::noinline]] int DESCEND_UNTIL_LOW(int depth, bool& exhausted) {
  volatile char pad[1024];
  pad[0] = static_cast<char>(depth);
  if (STACK_LOW()) {
    exhausted = STACK_EXHAUSTED();
    return depth;
  }
  int reached = DESCEND_UNTIL_LOW(depth + 1, exhausted);
  return reached + (pad[0] == 0 ? 0 : 0);
}

constexpr size_t MiB = size_t{1} << 20;
constexpr size_t KiB = size_t{1} << 10;

TEST(StackGuard, RoomIsTheStackLessBothReservesAndTheStartAllowance) {
  // A sixteenth of the stack is kept below each floor, and 256 KiB are
  // allowed for what the start of the process used.
  struct Case {
    size_t stack;
    size_t room;
  } cases[] = {
      {64 * MiB, 64 * MiB - 2 * 4 * MiB - 256 * KiB},
      {16 * MiB, 16 * MiB - 2 * 1 * MiB - 256 * KiB},
      {8 * MiB, 8 * MiB - 2 * 512 * KiB - 256 * KiB},
      // At least 256 KiB each, however small the share.
      {2 * MiB, 2 * MiB - 2 * 256 * KiB - 256 * KiB},
  };
  for (const Case& c : cases) {
    size_t room = 0;
    RUN_ON_OWN_STACK(c.stack, [&room] { room = INIT_STACK_GUARD(); });
    EXPECT_EQ(room, c.room) << c.stack;
  }
}

TEST(StackGuard, ADescentStopsAtTheSoftFloorAboveTheHardOne) {
  RUN_ON_OWN_STACK(4 * MiB, [] {
    ASSERT_GT(INIT_STACK_GUARD(), 0u);
    EXPECT_FALSE(STACK_LOW());
    bool exhausted = true;
    int depth = DESCEND_UNTIL_LOW(0, exhausted);
    // 4 MiB less two reserves of 256 KiB: some three thousand levels of a
    // kilobyte each before the soft floor, none past the hard one.
    EXPECT_GT(depth, 2000);
    EXPECT_LT(depth, 4000);
    EXPECT_FALSE(exhausted);
    CLEAR_STACK_GUARD();
    EXPECT_FALSE(STACK_LOW());
  });
}

TEST(StackGuard, AThreadThatNeverSetItsGuardIsNeverLow) {
  RUN_ON_OWN_STACK(1 * MiB, [] {
    EXPECT_FALSE(STACK_LOW());
    EXPECT_FALSE(STACK_EXHAUSTED());
  });
}

}  // namespace
}  // namespace tav
