// S(t), f(t) and h(t) of a PDF term at the mean covariate values, and their
// delta-method standard errors, on exponential and Weibull terms whose
// functions are known in closed form.
#include <cmath>

#include "model/model_fixture.h"
#include "model/precision/distse.h"

namespace tav {
namespace {

class DistSe : public ModelTest {
 protected:
  SYM_ENTRY_TYPE* x = nullptr;
  FUNC_PTR rate = nullptr;
  FUNC_PTR term = nullptr;
  FUNC_PTR t1 = nullptr;
  FUNC_PTR t2 = nullptr;
  double mean = 0;

  // EXPONENTIAL (t1, t2) with the rate rate * exp(0.5 x): the covariate x
  // has the mean 2 kept in its statistic row.
  void SetUp() override {
    ModelTest::SetUp();
    x = COLUMN("x", {1, 2, 3});
    mean = 2;
    static_cast<double*>(x->TP)[space.ROWS + 2] = mean;
    rate = PARAM("rate", FORM_LOGLIN, 0.1, {{IDENT(x), R(0.5)}});
    t1 = R(7);
    t2 = R(9);
    term = NODE(P_PDF, S_REAL_, S_REAL_, DF_EXPO, {t1, t2, nullptr, nullptr, rate, nullptr});
  }

  double LAMBDA(double p) const { return p * std::exp(0.5 * mean); }
};

TEST_F(DistSe, SurvivalDensityAndHazardAtTheMeanCovariates) {
  DFTIMEO = 11, DFTIMEC = 12;
  double l = LAMBDA(0.1);
  for (double t : {0.0, 0.5, 3.0}) {
    EXPECT_NEAR(SXORFX(t, term, false, true), std::exp(-l * t), 1e-14) << t;
    EXPECT_NEAR(SXORFX(t, term, true, false), l * std::exp(-l * t), 1e-14) << t;
    EXPECT_NEAR(SXORFX(t, term, true, true), l, 1e-14) << t;
  }
  // The term, the time built-ins are as they were; the index is on the
  // mean row.
  EXPECT_EQ(term->SLOT(1), t1);
  EXPECT_EQ(term->SLOT(2), t2);
  EXPECT_EQ(term->SLOT(3), nullptr);
  EXPECT_EQ(DFTIMEO, 11.0);
  EXPECT_EQ(DFTIMEC, 12.0);
  EXPECT_EQ(DATA_IDX, space.ROWS + 3);
}

// One parameter with variance v: each error is |central difference| *
// sqrt(v) with the step sqrt(v) * DIST_DX_SCALE, times DIST_ERR_C.
TEST_F(DistSe, StandardErrorsAreCentralDifferenceDeltaMethod) {
  double v = 0.0004;
  double* p = static_cast<double*>(rate->V->TP);
  REAL_REFS P{p};
  DIST_DX_SCALE = 0.25;
  double t = 3;
  for (double c : {1.0, 1.96}) {
    DIST_ERR_C = c;
    double S, SES, F, SEF, H, SEH;
    GIVEDISTINFO(t, term, {v}, P, 1, true, S, SES, F, SEF, H, SEH);
    double h = std::sqrt(v) * 0.25;
    double l0 = LAMBDA(0.1), l1 = LAMBDA(0.1 + h), lm = LAMBDA(0.1 - h);
    auto se = [&](double up, double down) {
      return std::fabs((up - down) / (2 * h)) * std::sqrt(v) * c;
    };
    EXPECT_NEAR(SES, se(std::exp(-l1 * t), std::exp(-lm * t)), 1e-13);
    EXPECT_NEAR(SEF, se(l1 * std::exp(-l1 * t), lm * std::exp(-lm * t)), 1e-13);
    EXPECT_NEAR(SEH, se(l1, lm), 1e-13);
    EXPECT_NEAR(H, l0, 1e-14);
    EXPECT_EQ(*p, 0.1);
    // A parameter count that a program changed during the run does not
    // reach past the run's one parameter and 1 x 1 matrix.
    double SEH_AGAIN;
    GIVEDISTINFO(t, term, {v}, P, 300, true, S, SES, F, SEF, H, SEH_AGAIN);
    EXPECT_EQ(SEH_AGAIN, SEH);
    EXPECT_EQ(*p, 0.1);
  }
  double S, SES, F, SEF, H, SEH;
  GIVEDISTINFO(t, term, {v}, P, 1, false, S, SES, F, SEF, H, SEH);
  EXPECT_NEAR(S, std::exp(-LAMBDA(0.1) * t), 1e-14);
  EXPECT_EQ(SES, NUMERICINFIN);
  EXPECT_EQ(SEF, NUMERICINFIN);
  EXPECT_EQ(SEH, NUMERICINFIN);
}

// Two correlated parameters: the error of the hazard of a Weibull term is
// sqrt(Dᵀ V D) with D the central differences of h in both parameters.
TEST_F(DistSe, TwoParametersUseTheWholeMatrix) {
  FUNC_PTR scale = PARAM("scale", FORM_REAL, 4);
  FUNC_PTR shape = PARAM("shape", FORM_REAL, 1.5);
  FUNC_PTR w = NODE(P_PDF, S_REAL_, S_REAL_, DF_WEIBULL,
                    {R(1), nullptr, nullptr, nullptr, scale, shape, nullptr});
  REAL_REFS P{static_cast<double*>(scale->V->TP), static_cast<double*>(shape->V->TP)};
  std::vector<double> V = {0.09, 0.006, 0.006, 0.0025};
  DIST_DX_SCALE = 0.25;
  DIST_ERR_C = 1;
  double t = 2.5;
  // S(t) = exp(-(t/s)^k), so h(t) = (k/s) (t/s)^(k-1).
  auto hazard = [&](double s, double k) { return k / s * std::pow(t / s, k - 1); };
  double h0 = hazard(4, 1.5);
  double d1 = (hazard(4 + 0.3 * 0.25, 1.5) - hazard(4 - 0.3 * 0.25, 1.5)) / (2 * 0.3 * 0.25);
  double d2 = (hazard(4, 1.5 + 0.05 * 0.25) - hazard(4, 1.5 - 0.05 * 0.25)) / (2 * 0.05 * 0.25);
  double want = std::sqrt(d1 * d1 * 0.09 + 2 * d1 * d2 * 0.006 + d2 * d2 * 0.0025);
  double S, SES, F, SEF, H, SEH;
  GIVEDISTINFO(t, w, V, P, 2, true, S, SES, F, SEF, H, SEH);
  EXPECT_NEAR(H, h0, 1e-12);
  EXPECT_NEAR(SEH, want, 1e-9);
  EXPECT_NEAR(S, std::exp(-std::pow(t / 4, 1.5)), 1e-14);
  EXPECT_NEAR(F, h0 * S, 1e-14);
}

}  // namespace
}  // namespace tav
