/*
 * Tests the platform layer's environment and clock readings. The environment checks compare
 * ENVCOUNTTAV and ENVSTRTAV with the C `environ` array: entries are numbered from one, and any
 * index outside 1..count gives an empty string. The clock checks set SOURCE_DATE_EPOCH, and
 * optionally TAV_TEST_CLOCK_STEP, and then call INIT_HARDWARE, which reads them. Each test calls
 * INIT_HARDWARE again after its variables change, so the readings follow the current setting.
 */
#include <gtest/gtest.h>
#include <cmath>
#include <vector>

#include "numlib/dates.h"
#include "platform/env.h"
#include "platform/os.h"
#include "platform_fixture.h"

extern char** environ;

namespace tav {
namespace {

TEST(PlatformEnvironment, EntriesCountFromOneAsNameIsValue) {
  ScopedEnv probe("TAV_ENV_PROBE", "4 2=x");
  int32_t count = ENVCOUNTTAV();
  int32_t expected = 0;
  while (environ[expected] != nullptr) ++expected;
  EXPECT_EQ(count, expected);
  int32_t found = 0;
  // The value holds a space and a second '=', so an exact match shows each entry keeps its full
  // "name=value" text.
  for (int32_t i = 1; i <= count; ++i)
    if (ENVSTRTAV(i) == "TAV_ENV_PROBE=4 2=x") found = i;
  EXPECT_GT(found, 0);
  EXPECT_EQ(ENVSTRTAV(0), "");
  EXPECT_EQ(ENVSTRTAV(count + 1), "");
  EXPECT_EQ(ENVSTRTAV(-1), "");
  EXPECT_EQ(GETENVTAV("TAV_ENV_PROBE"), "4 2=x");
  EXPECT_EQ(GETENVTAV("TAV_ENV_NOT_SET_ANYWHERE"), "");
}

// The frozen clock of the test seam, 2027-01-15 08:00:00.25 UTC, stepping
// by step seconds per reading.
class PlatformFrozenClock : public ::testing::Test {
 protected:
  // Both variables must be set before INIT_HARDWARE, since the clock is configured only when it
  // runs.
  void Freeze(const char* step) {
    epoch_.emplace("SOURCE_DATE_EPOCH", "1800000000.25");
    step_.emplace("TAV_TEST_CLOCK_STEP", step);
    INIT_HARDWARE();
  }
  void TearDown() override {
    epoch_.reset();
    step_.reset();
    INIT_HARDWARE();
  }
  std::optional<ScopedEnv> epoch_, step_;
};

TEST_F(PlatformFrozenClock, DateTimeDayNumberAndSecondsFromOneInstant) {
  Freeze("0");
  int32_t y, mo, d, h, mi, s, c;
  GETDATETAV(y, mo, d);
  GETTIMETAV(h, mi, s, c);
  EXPECT_EQ((std::vector<int32_t>{y, mo, d, h, mi, s, c}),
            (std::vector<int32_t>{2027, 1, 15, 8, 0, 0, 25}));
  // 1800000000 s / 86400 = 20833.33, so the day is 20833 whole days after day 2440588.
  EXPECT_EQ(TAV_TODAY(), 2440588 + 20833);
  EXPECT_EQ(NOW(), 1800000000.25);
  // 20833 * 86400 = 1799971200, and 1800000000.25 - 1799971200 = 28800.25, which is 8 h plus the
  // quarter second.
  double into_day = NOW() - (TAV_TODAY() - 2440588) * 86400.0;
  EXPECT_EQ(into_day, 8 * 3600 + 0.25);
}

TEST_F(PlatformFrozenClock, StepsOncePerReading) {
  Freeze("90");
  double first = NOW();
  EXPECT_EQ(NOW() - first, 90);
  int32_t h, mi, s, c;
  GETTIMETAV(h, mi, s, c);  // the third reading: three steps after the start
  EXPECT_EQ((std::vector<int32_t>{h, mi, s, c}), (std::vector<int32_t>{8, 3, 0, 25}));
}

TEST(PlatformEpoch, TheFirstDayIsDay2440588) {
  ScopedEnv epoch("SOURCE_DATE_EPOCH", "0");
  INIT_HARDWARE();
  EXPECT_EQ(TAV_TODAY(), 2440588);
  EXPECT_EQ(NOW(), 0);
  // Half a second before the epoch falls on the previous day, so the day number rounds down rather
  // than toward zero.
  ScopedEnv before("SOURCE_DATE_EPOCH", "-0.5");  // 31 December 1969, 23:59:59.50
  INIT_HARDWARE();
  EXPECT_EQ(TAV_TODAY(), 2440587);
  EXPECT_EQ(NOW(), -0.5);
  ScopedEnv gone("SOURCE_DATE_EPOCH", std::nullopt);
  INIT_HARDWARE();
}

TEST(PlatformIdentity, FixedTestPlatformAndParallelProcesses) {
  ScopedEnv fixed("TAV_TEST_PLATFORM", "1");
  // Cleared first so the check below shows that INIT_HARDWARE itself sets it when
  // TAV_TEST_PLATFORM is set.
  PARALLEL_OS = false;
  INIT_HARDWARE();
  EXPECT_TRUE(PARALLEL_OS);
  EXPECT_EQ(OSVERSION(), 6.01);
  EXPECT_EQ(PLATFORM().OS, "Linux");
  EXPECT_EQ(PLATFORM().GNUPLOTNAME, "");
  EXPECT_EQ(OSSEP, '/');
}

}  // namespace
}  // namespace tav
