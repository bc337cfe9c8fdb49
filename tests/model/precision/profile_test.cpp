// Profile-likelihood limits on closed-form objectives installed through the
// OBJECTIVE seam.  On the correlated quadratic f = x^2 + y^2 + xy (shifted to
// its minimum at (1, 2)) the profile over y is min_y f = 3x^2/4, so the
// profile limits of x are 1 -+ sqrt(4c/3) and those of y are 2 -+ sqrt(4c/3),
// while the conditional limits (the other held at its estimate) are the
// narrower 1 -+ sqrt(c) and 2 -+ sqrt(c).
#include <cmath>

#include "model/optim/optim_fixture.h"
#include "model/precision/ci.h"
#include "model/precision/profile.h"

namespace tav {
namespace {

class Profile : public OptimTest {
 protected:
  void SetUp() override {
    OptimTest::SetUp();
    SET_INTERNAL_S("METHOD", "DIRECT");
    SET_INTERNAL_R("CI_CHISQ", 5.02389);
    SET_INTERNAL_R("CI_CONVERGE", 1e-06);
    SET_INTERNAL_I("CI_MAXITS", 30);
    SET_INTERNAL_R("CI_LIMIT_DELTA", MACHINEEPSILON);
  }
};

TEST_F(Profile, CorrelatedQuadraticLimitsAreWiderThanConditional) {
  OBJECTIVE = TILTED;
  for (double chisq : {5.02389, 1.92073}) {
    SET_INTERNAL_R("CI_CHISQ", chisq);
    for (bool profile : {false, true}) {
      BOX({{1, -20, 20}, {2, -20, 20}});
      p = {1, 2};
      std::vector<double> lower(2), upper(2);
      REAL_REFS lo{&lower[0], &lower[1]}, up{&upper[0], &upper[1]};
      int32_t evals = 0;
      std::string warnings = CAPTURED([&] {
        if (profile) COMPUTE_PROFILE_CIS(P, MINV, MAXV, up, lo, 0, NP, evals, nullptr);
        else COMPUTE_CIS(P, MINV, MAXV, up, lo, 0, NP, evals, nullptr);
      });
      EXPECT_EQ(warnings, "");
      double half = profile ? std::sqrt(4 * chisq / 3) : std::sqrt(chisq);
      EXPECT_NEAR(lower[0], 1 - half, 1e-5) << profile << chisq;
      EXPECT_NEAR(upper[0], 1 + half, 1e-5) << profile << chisq;
      EXPECT_NEAR(lower[1], 2 - half, 1e-5) << profile << chisq;
      EXPECT_NEAR(upper[1], 2 + half, 1e-5) << profile << chisq;
      // The parameters are back at their estimates.
      EXPECT_EQ(p, (std::vector<double>{1, 2}));
      // Every evaluation, refits included, is counted.
      EXPECT_EQ(evals, static_cast<int32_t>(EVALUATED.size()));
      EVALUATED.clear();
    }
  }
}

// The profile at a trial value is the refit's minimum, and the refit starts
// from the values it is given and hands its fit back.
TEST_F(Profile, ProfileObjectiveRefitsTheOthers) {
  OBJECTIVE = TILTED;
  BOX({{1, -20, 20}, {2, -20, 20}});
  std::vector<double> warm{2};
  int32_t evals = 0;
  double at = PROFILE_OBJECTIVE(3, 1, P, MINV, MAXV, NP, warm, evals, nullptr);
  // x - 1 = 2: the best y - 2 is -1, and the profile is 3 (2^2) / 4 = 3.
  EXPECT_NEAR(at, 3, 1e-8);
  EXPECT_NEAR(warm[0], 1, 1e-4);
  EXPECT_EQ(p[0], 3);
  EXPECT_EQ(evals, static_cast<int32_t>(EVALUATED.size()));
}

// The heading's level: P(chi-square(1) <= 2 CI_CHISQ).
TEST_F(Profile, LevelOfTheLimits) {
  EXPECT_NEAR(CI_LEVEL(5.02389), 0.9984747, 1e-7);  // chi-square(1) at 10.04778 (scipy)
  EXPECT_NEAR(CI_LEVEL(1.920729), 0.95, 1e-6);      // half the 95% quantile 3.841459
  EXPECT_NEAR(CI_LEVEL(1.352771), 0.90, 1e-6);      // half the 90% quantile 2.705543
}

}  // namespace
}  // namespace tav
