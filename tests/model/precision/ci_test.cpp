// Likelihood confidence limits on closed-form objectives installed through
// the OBJECTIVE seam: the exponential log-likelihood with right censoring,
// whose limits are the roots of d ln(l^/l) - d + l T = CI_CHISQ (Lambert W),
// a quadratic whose limits are exact, and the searches that cannot bracket
// or run out of iterations, with their warnings.
#include <boost/math/special_functions/lambert_w.hpp>
#include <cmath>

#include "model/optim/optim_fixture.h"
#include "model/precision/ci.h"

namespace tav {
namespace {

class Ci : public OptimTest {
 protected:
  void SetUp() override {
    OptimTest::SetUp();
    SET_INTERNAL_R("CI_CHISQ", 5.02389);
    SET_INTERNAL_R("CI_CONVERGE", 1e-06);
    SET_INTERNAL_I("CI_MAXITS", 30);
    SET_INTERNAL_R("CI_LIMIT_DELTA", MACHINEEPSILON);
  }

  // Runs the limits of every parameter of the box with the estimates in
  // place; returns the warnings printed.
  std::string LIMITS(std::vector<double> estimates, std::vector<double>& lower,
                     std::vector<double>& upper, int32_t& evals) {
    for (size_t i = 0; i < estimates.size(); ++i) p[i] = estimates[i];
    lower.assign(NP, 0);
    upper.assign(NP, 0);
    REAL_REFS lo, up;
    for (uint16_t i = 0; i < NP; ++i) lo.push_back(&lower[i]), up.push_back(&upper[i]);
    int32_t dummy = 0;
    double llik = OBJECTIVE(NP, P, dummy, nullptr);
    EVALUATED.clear();
    return CAPTURED([&] { COMPUTE_CIS(P, MINV, MAXV, up, lo, llik, NP, evals, nullptr); });
  }
};

// d events in total time T: minus the log-likelihood d ln l - l T.
constexpr double EVENTS = 18, EXPOSURE = 678;
double EXPONENTIAL_CENSORED(uint16_t NP, const REAL_REFS& P, int32_t& EVALS, MODEL_TYPE*) {
  double l = *P[0];
  return COUNTED(NP, P, EVALS, -(EVENTS * std::log(l) - l * EXPOSURE));
}

// With u = l / l^ the limits solve u - ln u = 1 + c / d, so
// u = -W(-exp(-(1 + c/d))) on the principal branch (u < 1) and on the
// branch -1 (u > 1).
TEST_F(Ci, ExponentialLimitsAreTheClosedFormRoots) {
  OBJECTIVE = EXPONENTIAL_CENSORED;
  double hat = EVENTS / EXPOSURE;
  for (double chisq : {5.02389, 1.92073, 0.5}) {
    SET_INTERNAL_R("CI_CHISQ", chisq);
    double z = -std::exp(-(1 + chisq / EVENTS));
    double want_lo = -boost::math::lambert_w0(z) * hat;
    double want_up = -boost::math::lambert_wm1(z) * hat;
    BOX({{hat, 0.0001, 1.0}});
    std::vector<double> lo, up;
    int32_t evals = 0;
    EXPECT_EQ(LIMITS({hat}, lo, up, evals), "");
    EXPECT_NEAR(lo[0] / want_lo, 1, 1e-6) << chisq;
    EXPECT_NEAR(up[0] / want_up, 1, 1e-6) << chisq;
    EXPECT_EQ(p[0], hat);  // back at the estimate
    EXPECT_EQ(evals, static_cast<int32_t>(EVALUATED.size()));
    EXPECT_LE(evals, 2 * (1 + 30));
  }
}

// A quadratic with correlation: the limits hold the other parameter at its
// estimate, so they are +-sqrt(2 c / a) for the objective 0.5 (a x^2 +
// 2 b x y + e y^2), not the wider profile limits +-sqrt(2 c e/(a e - b^2)).
double TILT(uint16_t NP, const REAL_REFS& P, int32_t& EVALS, MODEL_TYPE*) {
  double x = *P[0], y = *P[1];
  return COUNTED(NP, P, EVALS, 0.5 * (4 * x * x + 2 * 1.5 * x * y + 1 * y * y));
}

TEST_F(Ci, LimitsHoldTheOtherParametersAtTheirEstimates) {
  OBJECTIVE = TILT;
  SET_INTERNAL_R("CI_CONVERGE", 1e-12);
  BOX({{0, -10, 10}, {0, -10, 10}});
  std::vector<double> lo, up;
  int32_t evals = 0;
  EXPECT_EQ(LIMITS({0, 0}, lo, up, evals), "");
  double c = 5.02389;
  EXPECT_NEAR(up[0], std::sqrt(2 * c / 4), 1e-9);
  EXPECT_NEAR(lo[0], -std::sqrt(2 * c / 4), 1e-9);
  EXPECT_NEAR(up[1], std::sqrt(2 * c / 1), 1e-9);
  EXPECT_NEAR(lo[1], -std::sqrt(2 * c / 1), 1e-9);
  // Every trial moved one parameter only.
  for (const auto& point : EVALUATED) EXPECT_TRUE(point[0] == 0 || point[1] == 0);
  // A parameter count beyond the run's arrays searches only their two
  // parameters.
  std::vector<double> lo2(2), up2(2);
  REAL_REFS lor{&lo2[0], &lo2[1]}, upr{&up2[0], &up2[1]};
  int32_t evals2 = 0;
  CAPTURED([&] { COMPUTE_CIS(P, MINV, MAXV, upr, lor, 0, 300, evals2, nullptr); });
  EXPECT_EQ(lo2, lo);
  EXPECT_EQ(up2, up);
  EXPECT_EQ(evals2, evals);
}

// HIGH so close to the estimate that the objective stays below the target:
// the limit is the search end, with the warning naming the interval.
TEST_F(Ci, UnbracketedLimitIsTheSearchEndWithAWarning) {
  OBJECTIVE = QUADRATIC;
  CENTER = {1};
  SET_INTERNAL_R("CI_LIMIT_DELTA", 0.0);
  BOX({{1, 0.5, 1.25}});
  std::vector<double> lo, up;
  int32_t evals = 0;
  std::string warnings = LIMITS({1}, lo, up, evals);
  EXPECT_EQ(warnings,
            "Warning: Upper Interval for param 1 not bound between 1.00000000 and 1.25000000\n"
            "Warning: Lower Interval for param 1 not bound between 0.50000000 and 1.00000000\n");
  EXPECT_EQ(up[0], 1.25);
  EXPECT_EQ(lo[0], 0.5);
  EXPECT_EQ(evals, 2);  // one evaluation at each end, nothing more
}

// With CI_MAXITS = 1 the first interpolated point is returned: for the
// objective (x - 1)^2 and target c, g(x) = 2 (c - (x - 1)^2), so between
// A = 1 (g = 2c) and B = 1 + 3 (g = 2 (c - 9)) false position gives
// X = (GB A - GA B) / (GB - GA).
TEST_F(Ci, IterationLimitReturnsTheLastTrialWithAWarning) {
  OBJECTIVE = QUADRATIC;
  CENTER = {1};
  SET_INTERNAL_I("CI_MAXITS", 1);
  SET_INTERNAL_R("CI_LIMIT_DELTA", 0.0);
  BOX({{1, -2, 4}});
  std::vector<double> lo, up;
  int32_t evals = 0;
  std::string warnings = LIMITS({1}, lo, up, evals);
  double c = 5.02389, GA = 2 * c, GB = 2 * (c - 9);
  EXPECT_DOUBLE_EQ(up[0], (GB * 1 - GA * 4) / (GB - GA));
  EXPECT_DOUBLE_EQ(lo[0], (GB * 1 - GA * -2) / (GB - GA));
  EXPECT_EQ(warnings,
            "Warning: Upper Interval for param 1 did not converge to  1.00E-006 in 1 iterations\n"
            "Warning: Lower Interval for param 1 did not converge to  1.00E-006 in 1 iterations\n");
  EXPECT_EQ(evals, 4);
}

// The Illinois halving keeps false position from creeping on a strongly
// curved function: a quartic converges well inside the iteration limit.
double QUARTIC(uint16_t NP, const REAL_REFS& P, int32_t& EVALS, MODEL_TYPE*) {
  double x = *P[0];
  return COUNTED(NP, P, EVALS, x * x * x * x);
}

TEST_F(Ci, IllinoisStepConvergesOnACurvedObjective) {
  OBJECTIVE = QUARTIC;
  SET_INTERNAL_R("CI_CONVERGE", 1e-10);
  BOX({{0, -10, 10}});
  CI_STATUS stat = CI_RUNNING;
  int32_t evals = 0;
  p[0] = 0;
  double x = FIND95(0, 10, 2 * 5.02389, 5.02389, 1, P, 1, evals, stat, nullptr);
  EXPECT_EQ(stat, CI_CONVERGED);
  EXPECT_NEAR(x, std::pow(5.02389, 0.25), 1e-9);
  EXPECT_LT(evals, 30);
}

}  // namespace
}  // namespace tav
