// The special-purpose likelihoods: the bivariate normal rectangle, the
// censoring indicators, atresia and component depletion, with their refusals.
#include <unistd.h>
#include <cmath>
#include <cstdio>
#include <gtest/gtest.h>

#include "dist/special_likelihoods.h"
#include "numlib/math_fixture.h"
#include "numlib/mathrules.h"
#include "numlib/special_functions.h"

namespace tav {
namespace {

using DistSpecial = MathAndSpecialFunctionTest;

TEST_F(DistSpecial, BivariateNormal) {
  const double oo = NUMERICINFIN;
  // A point: the density.
  EXPECT_NEAR(LIK_BIV_NORMAL(2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 1, 0), 1 / (2 * PI), 1e-15);
  // A quadrant: the probability (the orthant quadrature keeps about seven
  // digits).
  EXPECT_NEAR(LIK_BIV_NORMAL(4, -oo, -oo, 0, 0, 0, 0, 0, 0, 0, 1, 0, 1, 0), 0.25, 1e-6);
  // Left truncation at (-1, -1): [-1, 0]^2 over P(X > -1, Y > -1), independent.
  double inner = NORMAL_CDF(0) - NORMAL_CDF(-1);
  double upper = 1 - NORMAL_CDF(-1);
  EXPECT_NEAR(LIK_BIV_NORMAL(6, -oo, -oo, 0, 0, -1, -1, 0, 0, 0, 1, 0, 1, 0),
              inner * inner / (upper * upper), 1e-6);
  // A right truncation point below the left one means none.
  EXPECT_NEAR(LIK_BIV_NORMAL(8, -oo, -oo, 0, 0, -1, -1, -5, -5, 0, 1, 0, 1, 0),
              inner * inner / (upper * upper), 1e-6);
  EXPECT_EXIT(
      {
        STDOUT_TO_STDERR();
        LIK_BIV_NORMAL(3, 0, 0, 1, 0, 0, 0, 0, 0, 0, 1, 0, 1, 0);
      },
      ::testing::ExitedWithCode(1), "BIVNORMAL needs 2, 4, 6 or 8 time values");
}

TEST_F(DistSpecial, CensoringIndicators) {
  const double oo = NUMERICINFIN;
  struct ROW {
    int n;
    double t1, t2, t3, t4;
    double censored;
  } rows[] = {
      {2, 5, 5, 0, 0, 0},   // exact failure
      {2, 5, oo, 0, 0, 1},  // open-ended
      {2, 5, 3, 0, 0, 1},   // close before open
      {2, 2, 6, 0, 0, 0},   // interval-censored failure
      {4, 2, 10, 0, 8, 1},  // closed beyond the right truncation point
      {4, 2, 6, 0, 8, 0},
      {1, 4, 0, 0, 0, 0},   // one time: exact
  };
  for (const ROW& r : rows) {
    EXPECT_EQ(LIK_STERILE(r.n, DF_STERILE, r.t1, r.t2, r.t3, r.t4), r.censored) << r.t1 << " " << r.t2;
    EXPECT_EQ(LIK_STERILE(r.n, DF_IMMUNE, r.t1, r.t2, r.t3, r.t4), r.censored);
    EXPECT_EQ(LIK_STERILE(r.n, DF_FAILED, r.t1, r.t2, r.t3, r.t4), 1 - r.censored);
  }
}

// Hazard lambda = r n e^(-r a): exact, interval and right-censored times.
TEST_F(DistSpecial, Atresia) {
  EXPECT_NEAR(LIK_ATRESIA(2, 0, 1, 1, 0.1, 10, 1), std::exp(-1.0), 1e-16);
  EXPECT_NEAR(LIK_ATRESIA(2, 0, 1, 1, 0.1, 10, 2), 2 * std::exp(-2.0), 1e-16);
  double lambda = 0.1 * 10 * std::exp(-0.1 * 3);
  EXPECT_NEAR(LIK_ATRESIA(3, 3, 1, 2, 0.1, 10, 1), std::exp(-lambda) - std::exp(-2 * lambda), 1e-16);
  EXPECT_NEAR(LIK_ATRESIA(2, 3, 1.5, 0, 0.1, 10, 1), std::exp(-1.5 * lambda), 1e-16);
  EXPECT_NEAR(LIK_ATRESIA(3, 3, 1.5, NUMERICINFIN, 0.1, 10, 1.5), std::exp(-1.5 * 1.5 * lambda), 1e-16);
  EXPECT_NEAR(ATRESIA_PDF(0.7, 3, 0.1, 10, 1), lambda * std::exp(-0.7 * lambda), 1e-16);
}

TEST_F(DistSpecial, Fdeplete) {
  // d = 0: no truncation, nm is ignored.
  double expected = LNBINOMIAL(10, 4) + 6 * std::log(0.5) + 4 * std::log(0.5);
  EXPECT_NEAR(LIK_FDEPLETE(3, 1, 4, 0, 10, 3, std::log(2.0)), expected, 1e-12);
  EXPECT_NEAR(LIK_FDEPLETE(3, 1, 4, 0, 10, 7, std::log(2.0)), expected, 1e-12);
  // d != 0: survivors are drawn from s - s_m of 1 - s_m, s_m = nm/n0.
  double s = 0.5, sm = 0.2;
  double truncated = LNBINOMIAL(10, 4) + 6 * std::log(1 - s) + 4 * std::log((s - sm) / (1 - sm));
  EXPECT_NEAR(LIK_FDEPLETE(3, 1, 4, 1, 10, 2, std::log(2.0)), truncated, 1e-12);
  EXPECT_NEAR(FDEPLETE_SDF(2, 0.3), std::exp(-0.6), 1e-16);
  EXPECT_EXIT(
      {
        STDOUT_TO_STDERR();
        LIK_FDEPLETE(2, 1, 4, 0, 10, 3, 0.5);
      },
      ::testing::ExitedWithCode(1), "Not enough variables are passed to FDEPLETE\\.  3 needed");
  EXPECT_EXIT(
      {
        STDOUT_TO_STDERR();
        LIK_FDEPLETE(3, 5, 4, 1, 10, 8, std::log(2.0));
      },
      ::testing::ExitedWithCode(1), "Attempted log of negative number");
}

}  // namespace
}  // namespace tav
