#include <boost/math/distributions/fisher_f.hpp>
#include <boost/math/distributions/students_t.hpp>
#include <boost/math/special_functions/beta.hpp>
#include <boost/math/special_functions/ulp.hpp>

#include "numlib/special_functions_fixture.h"

namespace tav {
namespace special_functions_test {
namespace {

namespace bm = boost::math;
using LD = long double;

class SpecialFunctionBeta : public SpecialFunctionTest {};

// Relative error of I_x(a, b) on the side formed directly: the continued
// fraction converges to 1e-14 and the front factor exp(lnG(a+b) - lnG(a) -
// lnG(b) + a ln x + b ln(1-x)) carries the rounding of those logarithms.
double IBETA_ERROR(double x, double a, double b) {
  double size = std::fabs(LNGAMMA(a + b)) + std::fabs(LNGAMMA(a)) + std::fabs(LNGAMMA(b));
  if (x > 0 && x < 1) size += std::fabs(a * std::log(x)) + std::fabs(b * std::log1p(-x));
  return 2e-14 + EXP_OF_LOGS_ERROR(size);
}

// A quantile found to within dprob of its probability is off by dprob over
// the density there, plus a few units of rounding.
double QUANTILE_TOL(double dprob, LD density, double value) {
  return dprob / static_cast<double>(density) + 8 * bm::ulp(value);
}

// Root of I_y(a, b) = p by bisection in log y on the reference incomplete
// beta (Boost's own inverse gives up in the far tail).
LD REFERENCE_IBETA_ROOT(double a, double b, double p) {
  LD lo = 1e-4000L, hi = 1;
  for (int i = 0; i < 300; ++i) {
    LD mid = std::sqrt(lo * hi);
    if (bm::ibeta<LD>(a, b, mid) > p) {
      hi = mid;
    } else {
      lo = mid;
    }
  }
  return std::sqrt(lo * hi);
}

TEST_F(SpecialFunctionBeta, BetaFunction) {
  // exp of three LNGAMMA values, each good to 3e-15 of itself.
  const double rows[][2] = {{2, 3}, {0.5, 0.5}, {1e-3, 7}, {30.5, 2.25}, {400, 400}};
  for (const auto& r : rows) {
    double a = r[0], b = r[1];
    double size = std::fabs(LNGAMMA(a)) + std::fabs(LNGAMMA(b)) + std::fabs(LNGAMMA(a + b));
    EXPECT_TRUE(REL_NEAR(BETA(a, b), bm::beta<LD>(a, b), 3e-15 * std::fmax(1, size))) << a << " " << b;
  }
  EXPECT_EQ(BETA(0, 2), NUMERICINFIN);
  EXPECT_EQ(BETA(2, 0), NUMERICINFIN);
}

// Both branches of IBETA (x below and above (a + 1)/(a + b + 2)) and both
// sides of each: the complement is formed where it is small, so far tails
// of either side keep their relative accuracy.
TEST_F(SpecialFunctionBeta, IncompleteBetaBothBranches) {
  const double cases[][3] = {{1e-3, 2, 3},   {0.2, 2, 3},     {0.4285, 2, 3},   {0.4286, 2, 3},
                             {0.9, 2, 3},    {0.999, 2, 3},   {0.5, 0.5, 0.5},  {0.01, 0.5, 0.5},
                             {0.3, 50, 60},  {0.5, 50, 60},   {0.45, 500, 600}, {0.5, 400, 400},
                             {0.01, 1, 1e4}, {1e-4, 1, 1e4},  {1e-10, 0.5, 3},  {0.99999, 3, 0.5}};
  for (const auto& c : cases) {
    double x = c[0], a = c[1], b = c[2];
    double tol = IBETA_ERROR(x, a, b);
    EXPECT_TRUE(REL_NEAR(IBETA(x, a, b), bm::ibeta<LD>(a, b, x), tol)) << x << " " << a << " " << b;
    EXPECT_TRUE(REL_NEAR(IBETAC(x, a, b), bm::ibetac<LD>(a, b, x), tol)) << x << " " << a << " " << b;
  }
}

TEST_F(SpecialFunctionBeta, IncompleteBetaEnds) {
  EXPECT_EQ(IBETA(0, 2, 3), 0.0);
  EXPECT_EQ(IBETA(1, 2, 3), 1.0);
  EXPECT_EQ(IBETAC(0, 2, 3), 1.0);
  EXPECT_EQ(IBETAC(1, 2, 3), 0.0);
  EXPECT_CHECK_FAILS(IBETA(1.5, 2, 3), "IBETA", PROB, 1.5);
  EXPECT_CHECK_FAILS(IBETAC(-0.5, 2, 3), "IBETA", PROB, -0.5);
}

TEST_F(SpecialFunctionBeta, ContinuedFractionWarnsWhenRoundsRunOut) {
  double v = 0;
  EXPECT_EQ(STDOUT_OF([&] { v = IBETA(0.5, 1e5, 1e5); }), "Warning: beta CDF did not converge\n");
  EXPECT_NEAR(v, 0.5, 1e-3);
  // The limit is 200 rounds: BETACF at x = 1/2 needs 197 for a = b = 55000
  // and 203 for a = b = 60000.
  EXPECT_EQ(STDOUT_OF([] { BETACF(5.5e4, 5.5e4, 0.5); }), "");
  EXPECT_EQ(STDOUT_OF([] { BETACF(6e4, 6e4, 0.5); }), "Warning: beta CDF did not converge\n");
}

// BETAINV in its published range is the bisection that stops at
// |I_x - p| <= 1e-14: x is good to that over the density.  Tail areas below
// 1e-4 (either side) are solved to 1e-14 of themselves; there the published
// test would accept I_x anywhere below 1e-14 (x = 4e-11 for p = 1e-20 came
// out near 1e-7).
TEST_F(SpecialFunctionBeta, InverseBetaCentralAndTails) {
  struct ROW {
    double p, a, b;
  };
  const ROW rows[] = {{0.3, 2, 3},      {0.5, 2, 3},       {0.99, 2, 3},     {0.5, 0.5, 0.5},
                      {0.2, 50, 60},    {0.7, 1000, 1},    {1e-4, 2, 3},     {1e-5, 2, 3},
                      {1e-20, 2, 3},    {1e-300, 2, 3},    {1 - 1e-5, 2, 3}, {1 - 1e-12, 2, 3},
                      {1e-10, 0.5, 0.5}, {1e-100, 50, 60}, {1e-100, 1000, 1}};
  for (const ROW& r : rows) {
    LD want = bm::ibeta_inv<LD>(r.a, r.b, r.p);
    double x = static_cast<double>(want);
    double q = std::fmin(r.p, 1 - r.p);
    double dprob = q >= 1e-4 ? 1.5e-14 + r.p * IBETA_ERROR(x, r.a, r.b)
                             : q * (2e-14 + IBETA_ERROR(x, r.a, r.b));
    double tol = QUANTILE_TOL(dprob, bm::ibeta_derivative<LD>(r.a, r.b, want), x);
    EXPECT_NEAR(BETAINV(r.p, r.a, r.b), x, tol) << r.p << " " << r.a << " " << r.b;
  }
  EXPECT_EQ(BETAINV(0, 2, 3), 0.0);
  EXPECT_EQ(BETAINV(1, 2, 3), 1.0);
}

TEST_F(SpecialFunctionBeta, InverseBetaChecks) {
  EXPECT_CHECK_FAILS(BETAINV(0.5, 0, 3), "INVBETA df1 (2nd) parameter", GT0, 0);
  EXPECT_CHECK_FAILS(BETAINV(0.5, 2, -1), "INVBETA df2 (3rd) parameter", GT0, -1);
  EXPECT_CHECK_FAILS(BETAINV(1.5, 2, 3), "INVBETA p (1st) parameter", PROB, 1.5);
}

// t with upper-tail area p against the reference quantile.  Central values
// inherit BETAINV's 1e-14 on the two-sided area; tails below 1e-4 are
// solved on y = df/(df + t^2) to 1e-14 of the area (the published
// 1 - 2(1 - p) rounded p = 1e-20 to 0 and gave +oo).
TEST_F(SpecialFunctionBeta, InverseStudent) {
  const double rows[][2] = {{0.025, 10},   {0.975, 10},  {0.4, 3},     {0.05, 1},     {0.3, 1000},
                            {0.49999, 4},  {1e-5, 1},    {1e-10, 1},   {1e-20, 5},    {1e-100, 10},
                            {1e-300, 30},  {1 - 1e-10, 2}, {1e-10, 1e5}};
  for (const auto& r : rows) {
    double p = r[0], df = r[1];
    bm::students_t_distribution<LD> dist(df);
    LD want = bm::quantile(bm::complement(dist, static_cast<LD>(p)));
    double t = static_cast<double>(want);
    double q = std::fmin(p, 1 - p);
    double y = df / (df + t * t);
    double err = IBETA_ERROR(y, df / 2, 0.5);
    double dprob = 2 * q >= 1e-4 ? 1e-14 + err : q * (2e-14 + err);
    EXPECT_NEAR(STUDENTTINV(p, df), t, QUANTILE_TOL(dprob, bm::pdf(dist, want), t)) << p << " " << df;
  }
  EXPECT_NEAR(STUDENTTINV(0.025, 10), 2.228, 1e-3);
  EXPECT_NEAR(STUDENTTINV(0.975, 10), -2.228, 1e-3);
  EXPECT_EQ(STUDENTTINV(0.5, 3), 0.0);
  EXPECT_FALSE(std::signbit(STUDENTTINV(0.5, 3)));
  EXPECT_EQ(STUDENTTINV(0, 3), NUMERICINFIN);
  EXPECT_EQ(STUDENTTINV(1, 3), -NUMERICINFIN);
}

TEST_F(SpecialFunctionBeta, InverseStudentChecks) {
  EXPECT_CHECK_FAILS(STUDENTTINV(0.3, -1), "FINV df1 (2nd) parameter", GE0, -1);
  EXPECT_CHECK_FAILS(STUDENTTINV(2, 3), "FINV p (1st) parameter", PROB, 2);
  // df = 0 passes the first check and fails BETAINV's, in both ranges.
  EXPECT_CHECK_FAILS(STUDENTTINV(0.3, 0), "INVBETA df2 (3rd) parameter", GT0, 0);
  EXPECT_CHECK_FAILS(STUDENTTINV(1e-10, 0), "INVBETA df2 (3rd) parameter", GT0, 0);
}

// F value with upper-tail area p; the same bounds as the Student rows.
TEST_F(SpecialFunctionBeta, InverseF) {
  const double rows[][3] = {{0.05, 3, 10},   {0.95, 3, 10},  {0.5, 1, 1},     {0.01, 100, 200},
                            {1e-10, 3, 10},  {1e-100, 4, 7}, {1 - 1e-10, 3, 10}, {1e-300, 2, 2}};
  for (const auto& r : rows) {
    double p = r[0], d1 = r[1], d2 = r[2];
    bm::fisher_f_distribution<LD> dist(d1, d2);
    // P(F > f) = I_y(d2/2, d1/2) = 1 - I_x(d1/2, d2/2), y = d2/(d1 f + d2) = 1 - x;
    // the root is taken on the side of the smaller tail.
    LD want;
    if (p < 0.5) {
      LD y = REFERENCE_IBETA_ROOT(d2 / 2, d1 / 2, p);
      want = (1 - y) * d2 / (y * d1);
    } else {
      LD x = REFERENCE_IBETA_ROOT(d1 / 2, d2 / 2, 1 - p);
      want = x * d2 / ((1 - x) * d1);
    }
    double f = static_cast<double>(want);
    double x = d1 * f / (d1 * f + d2);
    double err = IBETA_ERROR(x, d1 / 2, d2 / 2);
    double q = std::fmin(p, 1 - p);
    double dprob = q >= 1e-4 ? 1.5e-14 + err : q * (2e-14 + err);
    EXPECT_NEAR(FINV(p, d1, d2), f, QUANTILE_TOL(dprob, bm::pdf(dist, want), f)) << p << " " << d1 << " " << d2;
  }
  EXPECT_EQ(FINV(0, 3, 10), NUMERICINFIN);
  EXPECT_EQ(FINV(1, 3, 10), 0.0);
}

TEST_F(SpecialFunctionBeta, InverseFChecks) {
  EXPECT_CHECK_FAILS(FINV(0.5, -1, 3), "FINV df1 (2nd) parameter", GE0, -1);
  EXPECT_CHECK_FAILS(FINV(0.5, 3, -1), "FINV df2 (3rd) parameter", GE0, -1);
  EXPECT_CHECK_FAILS(FINV(-0.1, 3, 4), "FINV p (1st) parameter", PROB, -0.1);
}

// Upper-tail areas of Student's t: relative error IBETA_ERROR at
// y = df/(df + t^2).  The far tail (t = 1000, 1e10) keeps its digits: the
// published 1 - (1 + I)/2 would cancel it to rounding noise.
TEST_F(SpecialFunctionBeta, StudentUpperTail) {
  const double rows[][2] = {{0, 5},     {1, 5},    {-1, 5},     {2.228, 10}, {10, 5},   {1000, 5},
                            {1e10, 1},  {-30, 4},  {3, 1e4},    {0.5, 1e5},  {-2, 0.5}};
  for (const auto& r : rows) {
    double t = r[0], df = r[1];
    bm::students_t_distribution<LD> dist(df);
    LD want = bm::cdf(bm::complement(dist, static_cast<LD>(t)));
    EXPECT_TRUE(REL_NEAR(STUDENTT(t, df), want, IBETA_ERROR(df / (df + t * t), df / 2, 0.5)))
        << t << " " << df;
  }
  EXPECT_EQ(STUDENTT(0, 7), 0.5);
  EXPECT_EQ(STUDENTT(1e200, 3), 0.0);
  EXPECT_EQ(STUDENTT(-1e200, 3), 1.0);
  EXPECT_CHECK_FAILS(STUDENTT(1, -1), "df (arg2) in STUDENTT", GE0, -1);
}

TEST_F(SpecialFunctionBeta, FUpperTail) {
  const double rows[][3] = {{1, 3, 10}, {5, 3, 10}, {100, 4, 7}, {0.01, 5, 5}, {1e6, 2, 3}, {0, 2, 3}};
  for (const auto& r : rows) {
    double f = r[0], d1 = r[1], d2 = r[2];
    bm::fisher_f_distribution<LD> dist(d1, d2);
    LD want = bm::cdf(bm::complement(dist, static_cast<LD>(f)));
    EXPECT_TRUE(REL_NEAR(FDIST(f, d1, d2), want, IBETA_ERROR(d2 / (d1 * f + d2), d2 / 2, d1 / 2)))
        << f << " " << d1 << " " << d2;
  }
  EXPECT_CHECK_FAILS(FDIST(-1, 2, 3), "f-value (arg1) of FDIST", GE0, -1);
  EXPECT_CHECK_FAILS(FDIST(1, -2, 3), "df1 (arg2) in FDIST", GE0, -2);
  EXPECT_CHECK_FAILS(FDIST(1, 2, -3), "df2 (arg3) in FDIST", GE0, -3);
}

}  // namespace
}  // namespace special_functions_test
}  // namespace tav
