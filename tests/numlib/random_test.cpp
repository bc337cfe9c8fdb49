#include <gtest/gtest.h>
#include <unistd.h>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "numlib/math_fixture.h"
#include "numlib/mathrules.h"
#include "numlib/random.h"
#include "platform/os.h"

namespace tav {
namespace {

// The largest table value, (M1 - 1 + (M2 - 1) * RM2) * RM1.
constexpr double LARGEST_DRAW = 1.0000000022113151;

using Random = MathTest;

std::vector<double> DRAWS(int count) {
  std::vector<double> v;
  for (int i = 0; i < count; ++i) v.push_back(RAND());
  return v;
}


// First draws computed independently from the recurrences (exact integer
// arithmetic for the three generators, then the two table products).  For
// seed 1 the state starts from GLIX1 = (54773 + 1) mod 259200 = 54774.
TEST_F(Random, SeedFixesTheSequence) {
  SEED(1);
  std::vector<double> seed1 = {0.39004251099403775, 0.1711484140160541, 0.6423839055290095,
                               0.8688522419247349, 0.17056704304145157};
  EXPECT_EQ(DRAWS(5), seed1);
  SEED(12345);
  std::vector<double> seed12345 = {0.14444817283946076, 0.5430696880184244, 0.5110078174723838,
                                   0.43795504893328807, 0.06016670665109304};
  EXPECT_EQ(DRAWS(5), seed12345);
  // After a seed the state is rebuilt from the seed alone.
  DRAWS(1000);
  SEED(1);
  EXPECT_EQ(DRAWS(5), seed1);
}

TEST_F(Random, DrawsStayInTheUnitIntervalWithItsSlightExcess) {
  SEED(777);
  for (double x : DRAWS(100000)) {
    ASSERT_GE(x, 0.0);
    ASSERT_LE(x, LARGEST_DRAW);
  }
}

TEST_F(Random, BadSeedsStop) {
  EXPECT_EXIT(
      {
        STDOUT_TO_STDERR();
        SEED(0);
      },
      ::testing::ExitedWithCode(1), "Error \\(math\\): Bad random seed: 0\n");
  EXPECT_EXIT(
      {
        STDOUT_TO_STDERR();
        SEED(-5);
      },
      ::testing::ExitedWithCode(1), "Error \\(math\\): Bad random seed: -5\n");
}

TEST_F(Random, UnseededStateDrawsZerosUntilRefilled) {
  IDUM = 0;
  GLIX1 = GLIX2 = GLIX3 = 0;
  for (double& r : RAND_TABLE) r = 0;
  EXPECT_EQ(RAND(), 0.0);
  EXPECT_EQ(IDUM, 0);  // no initialization without a seed
}

TEST_F(Random, IntegerDrawsCoverTheirRange) {
  SEED(4242);
  int counts[7] = {};
  for (int i = 0; i < 6000; ++i) {
    int32_t k = IRAND(1, 6);
    ASSERT_GE(k, 1);
    ASSERT_LE(k, 6);
    ++counts[k];
  }
  for (int k = 1; k <= 6; ++k) EXPECT_GT(counts[k], 800) << k;
  for (int i = 0; i < 3000; ++i) {
    int32_t k = IRAND(-3, -1);
    ASSERT_GE(k, -3);
    ASSERT_LE(k, -1);
  }
  for (int i = 0; i < 100; ++i) EXPECT_EQ(IRAND(5, 5), 5);
}

// A draw a hair above 1 must not give one more than the upper bound.
TEST_F(Random, IntegerDrawNeverExceedsItsUpperBound) {
  SEED(1);
  RAND();
  auto fill_with_largest = [] {
    for (double& r : RAND_TABLE) r = LARGEST_DRAW;
  };
  fill_with_largest();
  EXPECT_GT(RAND(), 1.0);
  fill_with_largest();
  EXPECT_EQ(IRAND(1, 6), 6);
  fill_with_largest();
  EXPECT_EQ(IRAND(INT32_MIN, INT32_MAX), INT32_MAX);
  fill_with_largest();
  EXPECT_EQ(IRAND(0, 999999), 999999);
}

TEST_F(Random, RealRangeDraws) {
  SEED(99);
  EXPECT_EQ(RRAND(2.5, 2.5), 2.5);
  for (int i = 0; i < 1000; ++i) {
    double x = RRAND(-2, 3);
    ASSERT_GE(x, -2.0);
    ASSERT_LE(x, -2 + 5 * LARGEST_DRAW);
  }
  // The same draw as RAND, scaled.
  SEED(1);
  EXPECT_EQ(RRAND(10, 20), 10 + 10 * 0.39004251099403775);
}

TEST_F(Random, ClockSeedSumsTheTimeOfDay) {
  setenv("SOURCE_DATE_EPOCH", "1800000000.25", 1);  // 08:00:00.25 UTC
  setenv("TAV_TEST_CLOCK_STEP", "0", 1);
  INIT_HARDWARE();
  EXPECT_EQ(CLOCKSEED(), 8 + 0 + 0 + 25);
  setenv("SOURCE_DATE_EPOCH", "1800003723.5", 1);  // 09:02:03.50
  INIT_HARDWARE();
  EXPECT_EQ(CLOCKSEED(), 9 + 2 + 3 + 50);
  unsetenv("SOURCE_DATE_EPOCH");
  unsetenv("TAV_TEST_CLOCK_STEP");
}

}  // namespace
}  // namespace tav
