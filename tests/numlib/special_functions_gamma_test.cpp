#include <boost/math/special_functions/binomial.hpp>
#include <boost/math/special_functions/factorials.hpp>
#include <boost/math/special_functions/gamma.hpp>
#include <boost/math/special_functions/zeta.hpp>
#include <complex>

#include "numlib/special_functions_fixture.h"

namespace tav {
namespace special_functions_test {
namespace {

namespace bm = boost::math;

class SpecialFunctionGamma : public SpecialFunctionTest {};

TEST_F(SpecialFunctionGamma, TablesHoldFactorialsAndZetaSums) {
  EXPECT_EQ(FACT_TABLE[0], 1.0);
  EXPECT_EQ(FACT_TABLE[5], 120.0);
  EXPECT_EQ(FACT_TABLE[20], 2432902008176640000.0);
  // Each product rounds once: i! is good to i units in the last place.
  EXPECT_TRUE(REL_NEAR(FACT_TABLE[120], bm::factorial<long double>(120), 120 * 1.2e-16));
  EXPECT_EQ(LOG_FACT_TABLE[0], 0.0);
  EXPECT_EQ(LOG_FACT_TABLE[1], 0.0);
  EXPECT_TRUE(REL_NEAR(LOG_FACT_TABLE[120], bm::lgamma(121.0L), 2e-16));
  // Borwein's d_k = n sum_{i=0..k} (n + i - 1)! 4^i / ((n - i)! (2i)!).
  long double sum = 0;
  for (int k = 0; k <= ZETA_N; ++k) {
    sum += ZETA_N * bm::factorial<long double>(ZETA_N + k - 1) * std::pow(4.0L, k) /
           (bm::factorial<long double>(ZETA_N - k) * bm::factorial<long double>(2 * k));
    EXPECT_TRUE(REL_NEAR(ZC[k], sum, 1e-15)) << "k = " << k;
  }
}

// LNGAMMA across every branch of the recipe.  Tolerance 3e-15 * max(1, |lnG|):
// the three rational approximations and Stirling's series are good to about
// 2e-15 of the value (R3 near x = 12 is the worst); a wrong coefficient or a
// wrong branch argument (x instead of x + 1) is off by far more.
TEST_F(SpecialFunctionGamma, LogGammaMatchesReferenceInEveryBranch) {
  const double xs[] = {1e-300, 1e-17,  0.1,  0.5,  0.50001, 0.75,  1.25, 1.5,   1.50001, 2.5,
                       3.9,    4,      4.5,  8,    11.9,    12,    12.5, 20,    100,     710,
                       1e5,    1e300,  -0.5, -1.5, -2.5,    -10.3, -0.001, -100.7};
  for (double x : xs) {
    long double want = bm::lgamma(static_cast<long double>(x));
    double got = LNGAMMA(x);
    EXPECT_LE(std::fabs(got - want), 3e-15 * std::fmax(1, std::fabs(static_cast<double>(want))))
        << "x = " << x << " got " << got;
  }
}

TEST_F(SpecialFunctionGamma, LogGammaSpecialValues) {
  EXPECT_EQ(LNGAMMA(0), NUMERICINFIN);
  EXPECT_EQ(LNGAMMA(1), 0.0);
  EXPECT_EQ(LNGAMMA(2), 0.0);
  // Below the machine epsilon the recipe returns -ln x itself.
  EXPECT_EQ(LNGAMMA(1e-20), -std::log(1e-20));
  // The poles at the negative integers.
  EXPECT_EQ(LNGAMMA(-1), NUMERICINFIN);
  EXPECT_EQ(LNGAMMA(-12), NUMERICINFIN);
  EXPECT_EQ(LNGAMMA(-40), NUMERICINFIN);
  // Stirling's branch holds above LNINFIN (710 would have been +oo); only a
  // value beyond the double range becomes +oo.
  EXPECT_LT(LNGAMMA(710), 3949);
  EXPECT_EQ(LNGAMMA(1e307), NUMERICINFIN);
}

// GAMMA = exp(LNGAMMA), so its relative error is LNGAMMA's absolute error:
// 3e-15 * max(1, |lnG|), and for negative x, where LNGAMMA is the difference
// ln(pi/|sin|) - lnG(1 - x), 3e-15 * (|lnG(1 - x)| + 2).  Whole arguments up
// to 121 come from the table.
TEST_F(SpecialFunctionGamma, GammaCarriesTheSignOfNegativeArguments) {
  EXPECT_EQ(GAMMA(5), 24.0);
  EXPECT_EQ(GAMMA(1), 1.0);
  EXPECT_EQ(GAMMA(121), FACT_TABLE[120]);
  const double xs[] = {0.5, 1.5, 3.3, 10.5, 121.5, 170.5, -0.5, -1.5, -2.5, -3.5, -10.3, -0.001, -100.7};
  for (double x : xs) {
    long double want = bm::tgamma(static_cast<long double>(x));
    double size = x > 0 ? std::fabs(LNGAMMA(x)) : std::fabs(LNGAMMA(1 - x)) + 2;
    EXPECT_TRUE(REL_NEAR(GAMMA(x), want, 3e-15 * std::fmax(1, size))) << "x = " << x;
  }
  EXPECT_LT(GAMMA(-0.5), -3.5449);
  EXPECT_GT(GAMMA(-1.5), 2.3632);
  EXPECT_TRUE(std::isinf(GAMMA(0)));
  EXPECT_TRUE(std::isinf(GAMMA(-3)));
}

TEST_F(SpecialFunctionGamma, FactorialsAndLogFactorials) {
  EXPECT_EQ(FACT(0), 1.0);
  EXPECT_EQ(FACT(10), 3628800.0);
  EXPECT_EQ(FACT(120), FACT_TABLE[120]);
  // Past the table: exp(LNGAMMA(n + 1)), good to 3e-15 of ln n!.
  EXPECT_TRUE(REL_NEAR(FACT(121), bm::factorial<long double>(121), 3e-15 * 465));
  EXPECT_TRUE(REL_NEAR(FACT(150), bm::factorial<long double>(150), 3e-15 * 610));
  EXPECT_TRUE(std::isinf(FACT(171)));
  EXPECT_EQ(LNFACT(0), 0.0);
  EXPECT_EQ(LNFACT(1), 0.0);
  EXPECT_EQ(LNFACT(120), LOG_FACT_TABLE[120]);
  EXPECT_TRUE(REL_NEAR(LNFACT(121), bm::lgamma(122.0L), 3e-15));
  EXPECT_TRUE(REL_NEAR(LNFACT(1000000), bm::lgamma(1000001.0L), 3e-15));
}

// COMB and PERMUTE round exp of a difference of log factorials: ln n! carries
// an absolute error of about 3e-15 * ln n!, so results above 2^53 / (that)
// may miss the exact integer by a few units (C(50, 25) by 2 of 1.3e14).
TEST_F(SpecialFunctionGamma, CombinationsAndPermutations) {
  struct ROW {
    int32_t n, k;
    double comb, permute;
  };
  const ROW rows[] = {
      {10, 3, 120, 720},  {10, -1, 0, 0 /* 10!/11! rounded */}, {3, 5, 0, 0},
      {7, 0, 1, 1},       {7, 1, 7, 7},                         {7, 7, 1, 5040},
      {1000, 2, 499500, 999000}, {1000, 3, 166167000, 997002000}, {5, 2, 10, 20},
  };
  for (const ROW& r : rows) {
    EXPECT_EQ(COMB(r.n, r.k), r.comb) << r.n << " " << r.k;
    EXPECT_EQ(PERMUTE(r.n, r.k), r.permute) << r.n << " " << r.k;
  }
  EXPECT_TRUE(REL_NEAR(COMB(50, 25), 126410606437752.0L, 3e-15 * 265));
  EXPECT_TRUE(REL_NEAR(COMB(1000, 500), bm::binomial_coefficient<long double>(1000, 500),
                       3e-15 * 11200));
  EXPECT_TRUE(REL_NEAR(PERMUTE(20, 20), bm::factorial<long double>(20), 3e-15 * 42.4));
}

TEST_F(SpecialFunctionGamma, LogBinomial) {
  EXPECT_EQ(LNBINOMIAL(10, 0), 0.0);
  EXPECT_EQ(LNBINOMIAL(10, 10), 0.0);
  EXPECT_TRUE(REL_NEAR(LNBINOMIAL(10, 3), std::log(120.0L), 1e-15));
  EXPECT_NEAR(LNBINOMIAL(1000, 500), std::log(bm::binomial_coefficient<long double>(1000, 500)),
              3e-15 * 11200);
}

TEST_F(SpecialFunctionGamma, FactorialArgumentChecks) {
  EXPECT_CHECK_FAILS(LNFACT(-1), "LNFACTORIAL arg n", GT0, -1);
  EXPECT_CHECK_FAILS(FACT(-2), "FACTORIAL arg n", GE0, -2);
  EXPECT_CHECK_FAILS(LNBINOMIAL(3, 5), "LNFACTORIAL arg n", GT0, -2);
}

// Incomplete gamma on both sides of the switch x = a + 1 (series below,
// continued fraction from it on).  Both parts converge to 1e-14 and share
// the factor exp(-x + a ln x - lnG(a)), whose relative error grows with the
// size of those logarithms: tolerance 3e-14 + EXP_OF_LOGS_ERROR(size).
TEST_F(SpecialFunctionGamma, IncompleteGammaBothSidesOfTheSwitch) {
  const double cases[][2] = {{0.5, 0.1},  {0.5, 2},     {3, 1},      {3, 3.99},  {3, 4},
                             {3, 4.01},   {3, 10},      {3, 50},     {10, 5},    {10, 11},
                             {10, 20},    {100, 90},    {100, 101},  {100, 120}, {1000, 1050},
                             {0.01, 1e-3}, {5, 1e-3},   {2, 700},    {1e-3, 5}};
  for (const auto& c : cases) {
    double a = c[0], x = c[1];
    double size = std::fabs(a * std::log(x)) + x + std::fabs(LNGAMMA(a));
    double tol = 3e-14 + EXP_OF_LOGS_ERROR(size);
    EXPECT_TRUE(REL_NEAR(IGAMMA(a, x), bm::gamma_p(static_cast<long double>(a), static_cast<long double>(x)), tol))
        << "P(" << a << ", " << x << ")";
    EXPECT_TRUE(REL_NEAR(IGAMMAC(a, x), bm::gamma_q(static_cast<long double>(a), static_cast<long double>(x)), tol))
        << "Q(" << a << ", " << x << ")";
  }
}

TEST_F(SpecialFunctionGamma, IncompleteGammaEdges) {
  EXPECT_EQ(IGAMMA(2, NUMERICINFIN), 1.0);
  EXPECT_EQ(IGAMMAC(2, NUMERICINFIN), 0.0);
  EXPECT_EQ(IGAMMA(2, 0), 0.0);
  EXPECT_EQ(IGAMMAC(2, 0), 1.0);
  EXPECT_EQ(GSER(2, -1), 0.0);
  // The continued fraction is the complement itself: Q(3, 50) keeps its digits.
  EXPECT_EQ(IGAMMAC(3, 50), GAMCF(3, 50));
  EXPECT_EQ(IGAMMA(3, 2), GSER(3, 2));
  EXPECT_TRUE(REL_NEAR(IGAMMAE(2, 3), bm::gamma_p(2.0L, 3.0L) / 9, 3e-14));
}

TEST_F(SpecialFunctionGamma, NonConvergenceWarnsAndGoesOn) {
  const std::string warning = "Warning: gamma SDF didn't completely converge\n";
  double p = 0;
  EXPECT_EQ(STDOUT_OF([&] { p = GSER(1e4, 9999); }), warning);
  // The last round is returned: near, not at, the converged value.
  EXPECT_NEAR(p, static_cast<double>(bm::gamma_p(1e4L, 9999.0L)), 0.1);
  EXPECT_EQ(STDOUT_OF([&] { p = GAMCF(1e5, 1e5 + 1); }), warning);
  EXPECT_NEAR(p, static_cast<double>(bm::gamma_q(1e5L, 1e5L + 1)), 0.1);
  // The limit is 200 rounds: GSER(1000, 940) needs 194, GSER(1000, 950) 202;
  // GAMCF(1e4, 1e4 + 1) needs 183, GAMCF(3e4, 3e4 + 1) 265.
  EXPECT_EQ(STDOUT_OF([] { GSER(1000, 940); }), "");
  EXPECT_EQ(STDOUT_OF([] { GSER(1000, 950); }), warning);
  EXPECT_EQ(STDOUT_OF([] { GAMCF(1e4, 1e4 + 1); }), "");
  EXPECT_EQ(STDOUT_OF([] { GAMCF(3e4, 3e4 + 1); }), warning);
}

// Zeta.  Tolerance 2e-15 relative from s = -0.2 up: the 30-term series is
// good to 1e-22 and rounding dominates; near s = 1 the factor 1 - 2^(1-s)
// would cancel to 1e-8 at s = 1 +- 1e-8 if formed as 1 - 2/2^s.  Below -0.2
// the functional equation's powers and gamma carry 8e-16 * (|s| + 5).
TEST_F(SpecialFunctionGamma, ZetaAgainstReference) {
  const double ss[] = {2,    3,     0.5,  1.5,  1.001, 1 + 1e-8, 1 - 1e-8, 0.999, 0.3, 1e-10,
                       10,   50,    1000, -1e-10, -0.1, -0.2,    -0.3,     -0.5,  -0.7, -1,
                       -3,   -3.5,  -11,  -30.5, -100.5, -171.5, -250.5};
  for (double s : ss) {
    long double want = bm::zeta(static_cast<long double>(s));
    double tol = s >= -0.2 ? 2e-15 : 8e-16 * (std::fabs(s) + 5);
    EXPECT_TRUE(REL_NEAR(ZETA(s), want, tol)) << "s = " << s;
  }
}

TEST_F(SpecialFunctionGamma, ZetaSpecialValues) {
  EXPECT_EQ(ZETA(0), -0.5);
  EXPECT_EQ(ZETA(1), NUMERICINFIN);
  EXPECT_NEAR(ZETA(2), PI * PI / 6, 1e-15);
  // The trivial zeros are exact.
  EXPECT_EQ(ZETA(-2), 0.0);
  EXPECT_EQ(ZETA(-10), 0.0);
  EXPECT_EQ(ZETA(-300), 0.0);
  EXPECT_TRUE(REL_NEAR(ZETA(-1), -1.0L / 12, 1e-15));
}

// Reference for complex zeta: Euler-Maclaurin summation with 30 terms and
// ten Bernoulli corrections, in long double.
std::complex<long double> EULER_MACLAURIN_ZETA(std::complex<long double> s) {
  using C = std::complex<long double>;
  const int n = 30;
  const long double bernoulli[] = {1.0L / 6,        -1.0L / 30,   1.0L / 42,       -1.0L / 30,
                                   5.0L / 66,       -691.0L / 2730, 7.0L / 6,      -3617.0L / 510,
                                   43867.0L / 798,  -174611.0L / 330};
  C sum = 0;
  for (int k = 1; k < n; ++k) sum += std::pow(static_cast<long double>(k), -s);
  long double nn = n;
  sum += std::pow(nn, 1.0L - s) / (s - 1.0L) + std::pow(nn, -s) / 2.0L;
  C rising = s;
  long double factorial = 2;
  for (int k = 1; k <= 10; ++k) {
    sum += bernoulli[k - 1] / factorial * rising * std::pow(nn, -s - static_cast<long double>(2 * k - 1));
    rising *= (s + static_cast<long double>(2 * k - 1)) * (s + static_cast<long double>(2 * k));
    factorial *= (2 * k + 1) * (2 * k + 2);
  }
  return sum;
}

// Complex zeta follows the same series: 1e-15 of |zeta| where the terms do
// not cancel; near the critical-line zero only an absolute 1e-14; left of
// the imaginary axis the alternating terms grow like 30^-Re(s), so
// (-1.5 + 2i) keeps 1e-12.
TEST_F(SpecialFunctionGamma, ComplexZeta) {
  struct ROW {
    double re, im, tol;
  };
  const ROW rows[] = {{2, 1, 1e-15},    {3, -2, 1e-15},  {0.2, 5, 2e-15}, {1, 1e-9, 1e-15},
                      {10, 30, 1e-15},  {-0.1, 0.5, 2e-15}, {-1.5, 2, 1e-12}, {2, 0, 1e-15}};
  for (const ROW& r : rows) {
    COMPLEX z = CXZETA(CDEF(r.re, r.im));
    std::complex<long double> want = EULER_MACLAURIN_ZETA({r.re, r.im});
    long double err = std::abs(std::complex<long double>(z.RE, z.IM) - want);
    EXPECT_LE(static_cast<double>(err / std::abs(want)), r.tol) << r.re << " + " << r.im << "i";
  }
  COMPLEX zero = CXZETA(CDEF(0.5, 14.134725141734693790));
  EXPECT_LE(std::hypot(zero.RE, zero.IM), 1e-14);
  EXPECT_EQ(CXZETA(C_0).RE, -0.5);
  EXPECT_EQ(CXZETA(C_0).IM, 0.0);
  EXPECT_EQ(CXZETA(C_1).RE, NUMERICINFIN);
  EXPECT_EQ(CXZETA(CDEF(-10, 0)).RE, 0.0);
  EXPECT_TRUE(REL_NEAR(CXZETA(CDEF(-3, 0)).RE, 1.0L / 120, 1e-15));
}

}  // namespace
}  // namespace special_functions_test
}  // namespace tav
