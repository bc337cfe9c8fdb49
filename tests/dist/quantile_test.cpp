// Quantiles of catalogue laws: closed forms and numerical solutions, the
// hazard multiplier (S_h(x) = 1 - q, S_h = S^h), truncation windows (the
// value always inside the window), discrete laws (the smallest whole k with
// P(T <= k) >= q), and the refusals.
#include <unistd.h>
#include <cmath>
#include <cstdio>
#include <string>
#include <gtest/gtest.h>

#include "dist/dispatch.h"
#include "dist/quantile.h"
#include "numlib/math_fixture.h"
#include "numlib/mathrules.h"
#include "numlib/special_functions.h"

namespace tav {
namespace {

class DistQuantile : public MathAndSpecialFunctionTest {
 protected:
  static QUANTILE_ARGS ARGS(double q, std::initializer_list<double> params, double h = 1) {
    QUANTILE_ARGS a;
    a.Q = q;
    a.TOL = 1e-12;
    a.MAXITER = 200;
    int k = 0;
    for (double x : params) a.P[k++] = x;
    a.H = h;
    return a;
  }
  static QUANTILE_ARGS WINDOW(QUANTILE_ARGS a, double left, double right) {
    a.NBOUNDS = 2;
    a.LEFT = a.BRACKET_LEFT = left;
    a.RIGHT = a.BRACKET_RIGHT = right;
    return a;
  }
  static double S(DF_TYPE df, double x, const QUANTILE_ARGS& a, double h = 1) {
    return STD_SDF(df, x, a.P, h);
  }
};

TEST_F(DistQuantile, ClosedFormsWithoutWindow) {
  EXPECT_NEAR(DF_QUANTILE(DF_NORMAL, ARGS(0.975, {0, 1})), 1.959963985, 1e-7);
  EXPECT_NEAR(DF_QUANTILE(DF_EXPO, ARGS(0.5, {2})), std::log(2.0) / 2, 1e-16);
  // Small probabilities keep their digits.
  EXPECT_NEAR(DF_QUANTILE(DF_EXPO, ARGS(1e-20, {1})), 1e-20, 1e-35);
  EXPECT_NEAR(DF_QUANTILE(DF_WEIBULL, ARGS(1e-12, {2, 1})), -2 * std::log1p(-1e-12), 1e-27);
}

// Under multiplier h the survival is S^h: the quantile solves S(x)^h = 1 - q.
TEST_F(DistQuantile, HazardMultiplier) {
  double x = DF_QUANTILE(DF_EXPO, ARGS(0.5, {1}, 2));
  EXPECT_NEAR(x, std::log(2.0) / 2, 1e-15);
  EXPECT_NEAR(std::pow(std::exp(-x), 2), 0.5, 1e-15);
  // A law without closed form, solved numerically, obeys the same rule.
  QUANTILE_ARGS a = ARGS(0.3, {2, 3}, 0.5);
  double b = DF_QUANTILE(DF_BETA, a);
  EXPECT_NEAR(S(DF_BETA, b, a, 0.5), 0.7, 1e-10);
  // Discrete: smallest k with 1 - S(k)^h >= q.
  QUANTILE_ARGS pa = ARGS(0.5, {3.5}, 2);
  double k = DF_QUANTILE(DF_POISSON, pa);
  EXPECT_GE(1 - S(DF_POISSON, k, pa, 2), 0.5);
  EXPECT_LT(1 - S(DF_POISSON, k - 1, pa, 2), 0.5);
}

// Truncated to [L, R]: S_h(x) = S_h(L) - q (S_h(L) - S_h(R)), inside the window.
TEST_F(DistQuantile, TruncationWindow) {
  double sl = std::exp(-1.0), sr = std::exp(-3.0);
  double x = DF_QUANTILE(DF_EXPO, WINDOW(ARGS(0.5, {1}), 1, 3));
  EXPECT_NEAR(x, -std::log(sl - 0.5 * (sl - sr)), 1e-14);
  for (double q : {0.0, 1e-9, 0.3, 1.0}) {
    double y = DF_QUANTILE(DF_EXPO, WINDOW(ARGS(q, {1}), 1, 3));
    EXPECT_GE(y, 1);
    EXPECT_LE(y, 3);
  }
  // The normal with mean 4 and sd 1 truncated to [0, 100].
  QUANTILE_ARGS n = WINDOW(ARGS(0.025, {4, 1}), 0, 100);
  double z = DF_QUANTILE(DF_NORMAL, n);
  double s0 = S(DF_NORMAL, 0, n), s100 = S(DF_NORMAL, 100, n);
  EXPECT_NEAR(S(DF_NORMAL, z, n), s0 - 0.025 * (s0 - s100), 1e-8);
  // With multiplier 2 the window's probabilities are squared as well.
  QUANTILE_ARGS h2 = WINDOW(ARGS(0.4, {1}, 2), 0.5, 2);
  double w = DF_QUANTILE(DF_EXPO, h2);
  double l2 = std::exp(-1.0), r2 = std::exp(-4.0);
  EXPECT_NEAR(std::exp(-2 * w), l2 - 0.4 * (l2 - r2), 1e-14);
  // Numerically solved laws stay inside the window too.
  QUANTILE_ARGS g = WINDOW(ARGS(0.999999, {1, 2}), 0.5, 1.5);
  double v = DF_QUANTILE(DF_GAMMAFRAIL, g);
  EXPECT_GE(v, 0.5);
  EXPECT_LE(v, 1.5);
}

// The smallest whole k with P(T <= k) >= q, no off-by-one at the jumps.
TEST_F(DistQuantile, DiscreteLaws) {
  QUANTILE_ARGS a = ARGS(0.5, {3.5});
  EXPECT_EQ(DF_QUANTILE(DF_POISSON, a), 3);  // F(2) = 0.3208, F(3) = 0.5366
  double f3 = 1 - S(DF_POISSON, 3, a);
  EXPECT_EQ(DF_QUANTILE(DF_POISSON, ARGS(f3, {3.5})), 3);
  EXPECT_EQ(DF_QUANTILE(DF_POISSON, ARGS(f3 + 1e-12, {3.5})), 4);
  EXPECT_EQ(DF_QUANTILE(DF_POISSON, ARGS(0, {3.5})), 0);
  EXPECT_EQ(DF_QUANTILE(DF_GEOMETRIC, ARGS(0.3, {0.3})), 1);  // P(T <= 1) = 0.3
  EXPECT_EQ(DF_QUANTILE(DF_GEOMETRIC, ARGS(0.31, {0.3})), 2);
  EXPECT_EQ(DF_QUANTILE(DF_BINOMIAL, ARGS(1, {0.4, 7})), 7);
  EXPECT_EQ(DF_QUANTILE(DF_BERNOULLITRIAL, ARGS(0.7, {0.3})), 0);
  EXPECT_EQ(DF_QUANTILE(DF_BERNOULLITRIAL, ARGS(0.7000001, {0.3})), 1);
  // Laws the catalogue gives no closed form for come out whole as well.
  for (DF_TYPE df : {DF_THOMAS, DF_NEGHYPERGEOMETRIC, DF_POLYAEGGENBERGER, DF_ZIPF, DF_LOGSERIES_}) {
    QUANTILE_ARGS b = ARGS(0.6, {0.4, 3, 20});
    if (df == DF_THOMAS) b = ARGS(0.6, {2, 0.5});
    if (df == DF_POLYAEGGENBERGER) b = ARGS(0.6, {0.3, 10, 0.5});
    if (df == DF_ZIPF) b = ARGS(0.6, {1.5});
    if (df == DF_LOGSERIES_) b = ARGS(0.6, {0.7});
    double k = DF_QUANTILE(df, b);
    EXPECT_EQ(k, std::floor(k)) << DF_INFO[df].NAME;
    EXPECT_LE(S(df, k, b), 0.4) << DF_INFO[df].NAME;
    EXPECT_GT(S(df, k - 1, b), 0.4) << DF_INFO[df].NAME;
  }
  // Truncated: the window [2, 6] holds its left point.
  QUANTILE_ARGS w = WINDOW(ARGS(0.01, {2}), 2, 6);
  EXPECT_EQ(DF_QUANTILE(DF_POISSON, w), 2);
  EXPECT_EQ(DF_QUANTILE(DF_POISSON, WINDOW(ARGS(1, {2}), 2, 6)), 6);
  EXPECT_EQ(DF_QUANTILE(DF_POISSON, WINDOW(ARGS(0, {2}), 2, 6)), 2);
}

TEST_F(DistQuantile, UniformTakesTheWindowAsBounds) {
  EXPECT_EQ(DF_QUANTILE(DF_UNIFORM, ARGS(0.3, {})), 0.3);
  EXPECT_DOUBLE_EQ(DF_QUANTILE(DF_RECTANGULAR, WINDOW(ARGS(0.25, {}), 1, 3)), 1.5);
  QUANTILE_ARGS left = ARGS(0.5, {});
  left.NBOUNDS = 1;
  left.LEFT = 4;
  EXPECT_DOUBLE_EQ(DF_QUANTILE(DF_UNIFORM, left), 4.5);
}

TEST_F(DistQuantile, SolveQuantileFindsTheRoot) {
  double p[MAX_DF_PARAMS] = {2, 3};
  double x = SOLVEQUANTILE(0.25, 0, 0, DF_BETA, p, 100, 1e-12);
  EXPECT_NEAR(STD_SDF(DF_BETA, x, p, 1), 0.25, 1e-11);
  // The bracket widens from a start far off to the right.
  double q[MAX_DF_PARAMS] = {1, 1};
  double y = SOLVEQUANTILE(0.5, 100, 200, DF_LOGISTIC, q, 100, 1e-12);
  EXPECT_NEAR(y, 1, 1e-10);
}

TEST_F(DistQuantile, IterationLimitWarns) {
  double p[MAX_DF_PARAMS] = {2, 3};
  ::testing::internal::CaptureStdout();
  SOLVEQUANTILE(0.25, 0, 0, DF_BETA, p, 1, 1e-14);
  std::fflush(stdout);
  EXPECT_EQ(::testing::internal::GetCapturedStdout(), "Warning: solvequantile reached max iterations\n");
}

TEST_F(DistQuantile, Refusals) {
  EXPECT_EXIT(
      {
        STDOUT_TO_STDERR();
        DF_QUANTILE(DF_ATRESIA, ARGS(0.5, {1, 2}));
      },
      ::testing::ExitedWithCode(1), "Error \\(funct\\): Cannot call QUANTILE function for ATRESIA");
  EXPECT_EXIT(
      {
        STDOUT_TO_STDERR();
        DF_QUANTILE(DF_NORMAL, ARGS(1.5, {0, 1}));
      },
      ::testing::ExitedWithCode(1), "Error \\(math\\): Bad QUANTILE probability should be > 0 and < 1");
}

}  // namespace
}  // namespace tav
