// The distribution nodes as the evaluators see them: slots evaluated in
// order, empty slots counted out, the hazard slot as multiplier, and the
// quantile-family nodes built on the quantile.
#include <cmath>
#include <cstdio>
#include <gtest/gtest.h>

#include "dist/dispatch.h"
#include "interp/distnodes.h"
#include "interp/interp_fixture.h"

namespace tav {
namespace {

class DistNodes : public InterpTest {
 protected:
  // A distribution node of the given kind; nullptr stands for an empty slot.
  static FUNC_PTR TERM(PART_TYPE kind, DF_TYPE df, std::initializer_list<FUNC_PTR> slots) {
    return NODE(kind, S_REAL_, S_REAL_, df, slots);
  }
};

TEST_F(DistNodes, PdfTerms) {
  // NORMAL(0) 0, 1 with no hazard clause.
  FUNC_PTR exact = TERM(P_PDF, DF_NORMAL, {R(0), nullptr, nullptr, nullptr, R(0), R(1), nullptr});
  EXPECT_NEAR(RFUNC(exact), 0.3989422804014327, 1e-16);
  // EXPONENTIAL(1, 2) 1: an interval.
  FUNC_PTR interval = TERM(P_PDF, DF_EXPO, {R(1), R(2), nullptr, nullptr, R(1), nullptr});
  EXPECT_NEAR(RFUNC(interval), std::exp(-1.0) - std::exp(-2.0), 1e-16);
  // EXPONENTIAL(2, 2, 1, 3) 1: doubly truncated.
  FUNC_PTR window = TERM(P_PDF, DF_EXPO, {R(2), R(2), R(1), R(3), R(1), nullptr});
  EXPECT_NEAR(RFUNC(window), std::exp(-2.0) / (std::exp(-1.0) - std::exp(-3.0)), 1e-15);
  // The hazard slot multiplies the hazard: S^2 - S^2.
  FUNC_PTR hazard = TERM(P_PDF, DF_EXPO, {R(1), R(2), nullptr, nullptr, R(1), R(2)});
  EXPECT_NEAR(RFUNC(hazard), std::exp(-2.0) - std::exp(-4.0), 1e-16);
  // Integer-typed slots are read as reals; the complex evaluator gets the
  // same value with no imaginary part.
  FUNC_PTR poisson = TERM(P_PDF, DF_POISSON, {I(3), nullptr, nullptr, nullptr, R(2), nullptr});
  EXPECT_NEAR(RFUNC(poisson), std::exp(-2.0) * 8 / 6, 1e-16);
  COMPLEX z = CXFUNC(poisson);
  EXPECT_NEAR(z.RE, std::exp(-2.0) * 8 / 6, 1e-16);
  EXPECT_EQ(z.IM, 0);
}

TEST_F(DistNodes, QuantileFamily) {
  // QUANTILE EXPONENTIAL(0.5, 1, 3) 1.
  FUNC_PTR q = TERM(P_QUANT, DF_EXPO, {R(0.5), R(1), R(3), nullptr, nullptr, R(1), nullptr});
  EXPECT_NEAR(RFUNC(q), -std::log((std::exp(-1.0) + std::exp(-3.0)) / 2), 1e-14);
  // QUANTILE POISSON(0.5) 3.5 is whole.
  FUNC_PTR k = TERM(P_QUANT, DF_POISSON, {R(0.5), nullptr, nullptr, nullptr, nullptr, R(3.5), nullptr});
  EXPECT_EQ(RFUNC(k), 3);
  // QDF EXPONENTIAL(0.5) 2: the density at the median is 1.
  FUNC_PTR qdf = TERM(P_QDF, DF_EXPO, {R(0.5), nullptr, nullptr, nullptr, nullptr, R(2), nullptr});
  EXPECT_NEAR(RFUNC(qdf), 1, 1e-15);
  // PPDF NORMAL(0.025, 0, 100) 4, 1: the truncated density at the truncated quantile.
  FUNC_PTR ppdf = TERM(P_PPDF, DF_NORMAL, {R(0.025), R(0), R(100), nullptr, nullptr, R(4), R(1), nullptr});
  double s0 = std::erfc(4 / std::sqrt(2.0)) / 2;
  double x = RFUNC(TERM(P_QUANT, DF_NORMAL, {R(0.025), R(0), R(100), nullptr, nullptr, R(4), R(1), nullptr}));
  double phi = std::exp(-0.5 * (x - 4) * (x - 4)) / std::sqrt(2 * PI);
  EXPECT_NEAR(RFUNC(ppdf), phi / (1 - s0), 1e-12);
  // PHAZARD: the hazard at the quantile, oo at q = 1.
  FUNC_PTR haz = TERM(P_PHAZARD, DF_WEIBULL, {R(0.3), nullptr, nullptr, nullptr, nullptr, R(2), R(1.5), nullptr});
  double t = 2 * std::pow(-std::log(0.7), 1 / 1.5);
  EXPECT_NEAR(RFUNC(haz), 1.5 / 2 * std::pow(t / 2, 0.5), 1e-12);
  FUNC_PTR top = TERM(P_PHAZARD, DF_EXPO, {R(1), nullptr, nullptr, nullptr, nullptr, R(2), nullptr});
  EXPECT_TRUE(ISINF(RFUNC(top)));
}

// Slots 4 and 5 set the tolerance and iteration limit of the numerical search.
TEST_F(DistNodes, ToleranceAndIterationSlots) {
  FUNC_PTR beta = TERM(P_QUANT, DF_BETA, {R(0.3), nullptr, nullptr, R(1e-13), I(200), R(2), R(3), nullptr});
  double x = RFUNC(beta);
  double p[MAX_DF_PARAMS] = {2, 3};
  EXPECT_NEAR(STD_SDF(DF_BETA, x, p, 1), 0.7, 1e-12);
  FUNC_PTR capped = TERM(P_QUANT, DF_BETA, {R(0.3), nullptr, nullptr, R(1e-14), I(1), R(2), R(3), nullptr});
  testing::internal::CaptureStdout();
  RFUNC(capped);
  std::fflush(stdout);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "Warning: solvequantile reached max iterations\n");
}

// A real iteration limit is truncated; one beyond the integers stops the
// program instead of becoming an arbitrary count.
TEST_F(DistNodes, RealIterationLimitIsTruncatedWithARangeCheck) {
  FUNC_PTR beta = TERM(P_QUANT, DF_BETA, {R(0.3), nullptr, nullptr, R(1e-13), R(200.9), R(2), R(3), nullptr});
  double p[MAX_DF_PARAMS] = {2, 3};
  EXPECT_NEAR(STD_SDF(DF_BETA, RFUNC(beta), p, 1), 0.7, 1e-12);
  for (double limit : {1e20, NAN_}) {
    FUNC_PTR huge = TERM(P_QUANT, DF_BETA, {R(0.3), nullptr, nullptr, nullptr, R(limit), R(2), R(3), nullptr});
    EXPECT_EXIT(DIE_REPORTING(RFUNC(huge)), testing::ExitedWithCode(EXIT_ERROR),
                "out of range of integer");
  }
}

TEST_F(DistNodes, SpecialLawsRefuseQuantiles) {
  FUNC_PTR q = TERM(P_PPDF, DF_STERILE, {R(0.5), nullptr, nullptr, nullptr, nullptr});
  EXPECT_EXIT(DIE_REPORTING(RFUNC(q)), testing::ExitedWithCode(EXIT_ERROR),
              REPORT("funct", "Cannot call QUANTILE function for STERILE"));
}

}  // namespace
}  // namespace tav
