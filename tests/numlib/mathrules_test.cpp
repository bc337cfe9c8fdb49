/*
 * Checks the scalar and complex rules of the math library. These cover the floating-point
 * parameters measured at start-up, the infinity tests, the argument checks and their messages,
 * powers, logarithms, integer helpers, trigonometric and hyperbolic functions, and the complex
 * counterparts of all of these. Every test runs in the MathRules fixture, which starts the math
 * library before the body. Functions that reject an argument end the program, so those cases are
 * death tests that match the whole report line, including the (0,0) source position. Complex
 * results are compared with std::complex after AS_STD copies their parts.
 */
#include <gtest/gtest.h>
#include <unistd.h>
#include <cfenv>
#include <climits>
#include <cmath>
#include <complex>
#include <cstdio>
#include <functional>
#include <limits>
#include <string>

#include "numlib/mathrules.h"
#include "numlib/special_functions_fixture.h"

namespace tav {
namespace {

// The IEEE values are kept apart from the library's INFPATTERN. The start-up test shows INFPATTERN
// is a finite value near 2^1023, so the tests can tell the two kinds of infinity apart.
const double NaN = std::numeric_limits<double>::quiet_NaN();
const double IEEE_INF = std::numeric_limits<double>::infinity();
using STD_C = std::complex<double>;

using MathRules = MathTest;

using special_functions_test::LITERAL_REGEX;
using special_functions_test::STDOUT_TO_STDERR;

// The whole report line of a math error at the empty source position.
std::string MATH_REPORT(const std::string& message) {
  // The message goes through LITERAL_REGEX and is anchored at both ends, so the report must be the
  // entire expected text and nothing more.
  return "^" + LITERAL_REGEX("(0,0) Error (math): " + message) + "\n$";
}

// The expected message is built by MATH_REPORT at run time, so it may be any std::string
// expression, such as the 300-character label used below.
#define EXPECT_MATHERROR(statement, message)                                   \
  EXPECT_EXIT(                                                                 \
      {                                                                        \
        STDOUT_TO_STDERR();                                                    \
        statement;                                                             \
      },                                                                       \
      ::testing::ExitedWithCode(1), MATH_REPORT(message))

// The values come from the measurements at start-up on IEEE doubles: base 2, 52 mantissa bits,
// largest exponent 1023, machine epsilon 2^-52, and LNINFIN equal to ln(2^1023) = 1023 ln 2.
TEST_F(MathRules, StartUpMeasuresIeeeDoubles) {
  EXPECT_EQ(FBASE, 2);
  EXPECT_FALSE(F_ROUNDS);
  EXPECT_EQ(EXPOSIZE, 1075);
  EXPECT_EQ(EXPBITS, 10);
  EXPECT_EQ(LARGESTEXP, 1023);
  EXPECT_EQ(MANBITS, 52);
  EXPECT_EQ(REALBITS, 64);
  EXPECT_NEAR(MACHINEEPSILON, std::ldexp(1.0, -52), 1e-12 * std::ldexp(1.0, -52));
  EXPECT_NEAR(LNINFIN, 709.0895657128241, 1e-12);
  EXPECT_NEAR(INFPATTERN / std::ldexp(1.0, 1023), 1.0, 1e-12);
  EXPECT_EQ(NEGINFPATTERN, -INFPATTERN);
  EXPECT_EQ(NUMERICINFIN, INFPATTERN);
  // ABSZERO is the smallest normal double, about 2.225e-308.
  EXPECT_NEAR(ABSZERO, 2.225073875e-308, 1e-317);
  EXPECT_TRUE(SYMBOLINFIN);
  EXPECT_EQ(C_INFIN.RE, INFPATTERN);
  EXPECT_EQ(C_NEGINFIN.RE, NEGINFPATTERN);
  EXPECT_EQ(CPIDIV180.RE, PI / 180);
  EXPECT_EQ(PI, 3.141592653589793);
  EXPECT_EQ(SQRT_PI, std::sqrt(PI));
  EXPECT_EQ(EULER, 0.5772156649015329);
  EXPECT_EQ(LIGHT_SPEED, 299792458.0);
  // Exceptions stay masked: a division by zero yields infinity.
  EXPECT_EQ(fegetexcept(), 0);
  // volatile stops the compiler from folding the division, so the run-time floating-point
  // environment decides the result.
  volatile double zero = 0;
  EXPECT_EQ(1 / zero, IEEE_INF);
}

TEST_F(MathRules, InfinityTests) {
  struct CASE {
    double x;
    bool nan, inf, neginf, aninf;
  };
  // In this table NaN counts as a negative infinity and as an infinity, but not as ISINF. Both
  // INFPATTERN and the IEEE infinities are recognized, while a large finite value such as 1e300 is
  // not.
  const CASE cases[] = {
      {NaN, true, false, true, true},
      {INFPATTERN, false, true, false, true},
      {IEEE_INF, false, true, false, true},
      {NEGINFPATTERN, false, false, true, true},
      {-IEEE_INF, false, false, true, true},
      {1e300, false, false, false, false},
      {0, false, false, false, false},
  };
  for (const CASE& c : cases) {
    EXPECT_EQ(ISNAN(c.x), c.nan) << c.x;
    EXPECT_EQ(ISINF(c.x), c.inf) << c.x;
    EXPECT_EQ(ISNEGINF(c.x), c.neginf) << c.x;
    EXPECT_EQ(ISANINF(c.x), c.aninf) << c.x;
  }
}

// Each check accepts its boundary value: 0 and 1 for probabilities, 1 for >=1, 0 for >=0 and ±1
// for correlations. The test passes by reaching SUCCEED without the process exiting.
TEST_F(MathRules, ChecksPassAtTheirBounds) {
  CHECKPROB(0, "P");
  CHECKPROB(1.0, "P");
  CHECKGT1(1, "G");
  CHECKGE0(0, "G");
  CHECKGT0(1e-300, "G");
  CHECKNE0(-1e-300, "N");
  CHECKCOR(-1, "C");
  CHECKCOR(1, "C");
  CHECKBETWEEN1S(0.999, "B");
  SUCCEED();
}

TEST_F(MathRules, CheckMessages) {
  // The printed value differs by check. CHECKPROB, CHECKGT0, CHECKCOR and CHECKBETWEEN1S show a
  // whole number, so 1.5 appears as 2, while CHECKGT1 and CHECKGE0 use exponent form.
  EXPECT_MATHERROR(CHECKPROB(1.5, "prob arg"), "Bad prob arg should be > 0 and < 1 but =  2");
  EXPECT_MATHERROR(CHECKGT1(0.5, "x"), "Bad x should be >=1 but =  5.0E-001");
  EXPECT_MATHERROR(CHECKGE0(-3, "x"), "Bad x should be >= 0 but = -3.0E+000");
  EXPECT_MATHERROR(CHECKGT0(0, "x"), "Bad x should be > 0 but =  0");
  EXPECT_MATHERROR(CHECKNE0(0, "x"), "Bad x cannot be =0 but is");
  EXPECT_MATHERROR(CHECKCOR(2, "x"), "Bad x should be >= -1 and =< 1 but =  2");
  EXPECT_MATHERROR(CHECKBETWEEN1S(1, "x"), "Bad x should be > -1 and < 1 but =  1");
  // A not-a-number fails every check.
  EXPECT_MATHERROR(CHECKGE0(NaN, "x"), "Bad x should be >= 0 but = Na");
  EXPECT_MATHERROR(CHECKNE0(NaN, "x"), "Bad x cannot be =0 but is");
  // Messages are cut at 255 characters.
  EXPECT_MATHERROR(CHECKNE0(0, std::string(300, 'L')), "Bad " + std::string(251, 'L'));
}

TEST_F(MathRules, PowerRule) {
  struct CASE {
    double x, y, want;
  };
  // Covers the infinities, which behave the same whether given as INFPATTERN or as the IEEE value.
  // An infinite base to a negative power gives 0. A base of -1 to an integral exponent keeps the
  // sign of (-1)^y, even for exponents beyond 32767 in either direction.
  const CASE cases[] = {
      {0, -2, INFPATTERN},
      {0, 3, 0},
      {-2, 3, -8},
      {0.5, INFPATTERN, 0},
      {2, INFPATTERN, INFPATTERN},
      {-2, IEEE_INF, INFPATTERN},
      {INFPATTERN, NEGINFPATTERN, 0},
      {NEGINFPATTERN, NEGINFPATTERN, 0},
      {INFPATTERN, -1, 0},
      {INFPATTERN, 2, INFPATTERN},
      {5, 0, 1},
      {7, 1, 7},
      {4, -1, 0.25},
      {NEGINFPATTERN, -1, 0},
      {2, -3, 0.125},
      {-1, 32767, -1},
      {-1, 40001, -1},
      {-1, -40001, -1},
      {-1, 40000, 1},
      {2, 0.5, std::exp(0.5 * std::log(2.0))},
  };
  for (const CASE& c : cases) EXPECT_EQ(PWR(c.x, c.y), c.want) << c.x << "^" << c.y;
  // A NaN in either argument comes through as NaN instead of triggering an error check.
  EXPECT_TRUE(std::isnan(PWR(NaN, 2)));
  EXPECT_TRUE(std::isnan(PWR(2, NaN)));
  EXPECT_EQ(IRPWR(2, 10), 1024);
  EXPECT_EQ(IRPWR(2, -2), 0.25);
  // The most negative int exponent still gives 1 for base 1.
  EXPECT_EQ(IRPWR(1, INT_MIN), 1);
  EXPECT_NEAR(ROOT(8, 3), 2, 4e-16);
  EXPECT_EQ(ESQRT(INFPATTERN), INFPATTERN);
  EXPECT_EQ(ESQRT(0), 0);
  EXPECT_EQ(ESQRT(9), 3);
  // ESQRT returns NaN for a negative argument instead of stopping.
  EXPECT_TRUE(std::isnan(ESQRT(-1)));
  // Division by zero gives the IEEE infinity, not INFPATTERN.
  EXPECT_EQ(DIVIDE(1, 0), IEEE_INF);
}

TEST_F(MathRules, PowerErrors) {
  // Each undefined power stops with its own message. The non-integral power of a negative base
  // shows both arguments to eight decimals.
  EXPECT_MATHERROR(PWR(0, 0), "PWR: 0^0 is undefined");
  EXPECT_MATHERROR(PWR(-8, 1.0 / 3), "Bad arg to: POWER(-8.0000000, 0.33333333)");
  EXPECT_MATHERROR(PWR(1, INFPATTERN), "PWR: 1^oo is undefined");
  EXPECT_MATHERROR(PWR(2, NEGINFPATTERN), "PWR: x^-oo is undefined except at x=oo,-oo");
  EXPECT_MATHERROR(PWR(INFPATTERN, 0), "PWR: oo^x is undefined for x=0");
  EXPECT_MATHERROR(ROOT(8, 0), "Attempted division by zero in ROOT");
}

TEST_F(MathRules, Logarithms) {
  // LOG(0) is the IEEE minus infinity, while negative arguments stop the program.
  EXPECT_EQ(LOG(0), -IEEE_INF);
  EXPECT_EQ(LOG(1), 0);
  EXPECT_NEAR(LOG10(1000), 3, 1e-15);
  EXPECT_NEAR(LOGBASE(8, 2), 3, 1e-15);
  EXPECT_EQ(LOGIT(0.5), 0);
  EXPECT_NEAR(LOGIT(0.75), std::log(3.0), 1e-15);
  EXPECT_EQ(LOGISTIC(0, false), 0.5);
  EXPECT_NEAR(LOGISTIC(2, false), 1 / (1 + std::exp(2.0)), 1e-16);
  EXPECT_NEAR(LOGISTIC(2, true), std::exp(2.0) / (1 + std::exp(2.0)), 1e-16);
  // Where e^x overflows the alternative form is 1, not 0 * oo; the plain one 0.
  EXPECT_EQ(LOGISTIC(800, true), 1);
  EXPECT_EQ(LOGISTIC(800, false), 0);
  EXPECT_EQ(LOGISTIC(-800, true), 0);
  // The argument appears with three decimals in the logarithm messages and with eight in the LOGIT
  // message.
  EXPECT_MATHERROR(LOG(-1), "Attempted log of negative number: -1.000");
  EXPECT_MATHERROR(LOGBASE(-2, 10), "Attempted log of negative number: -2.000");
  EXPECT_MATHERROR(LOGIT(1.5), "Bad Logit(1.50000000)");
}

TEST_F(MathRules, RoundingAndIntegerHelpers) {
  // IMOD keeps the sign of the dividend as C's % does, returns the dividend for a zero divisor and
  // gives 0 for INT_MIN mod -1. MODULO takes the divisor's sign: -7 mod 3 is 2 and 7 mod -3 is -2.
  EXPECT_EQ(IMOD(7, 0), 7);
  EXPECT_EQ(IMOD(-7, 3), -1);
  EXPECT_EQ(IMOD(7, -3), 1);
  EXPECT_EQ(IMOD(INT_MIN, -1), 0);
  EXPECT_EQ(MODULO(-7, 3), 2);
  EXPECT_EQ(MODULO(7, -3), -2);
  EXPECT_EQ(MODULO(5, 0), 5);
  // Unlike MODULO, which returns the dividend, REMAINDER gives 0 for a zero divisor.
  EXPECT_EQ(REMAINDER(-7, 3), -1);
  EXPECT_EQ(REMAINDER(5, 0), 0);
  EXPECT_EQ(FLOOR(-2.5), -3);
  EXPECT_EQ(FLOOR(-2), -2);
  EXPECT_EQ(FLOOR(2.5), 2);
  EXPECT_EQ(CEIL(2.1), 3);
  EXPECT_EQ(CEIL(-2.5), -2);
  // R_INT truncates toward zero, so -2.7 gives -2.
  EXPECT_EQ(R_INT(-2.7), -2);
  EXPECT_EQ(SGN(0), 0);
  // SGN counts NaN as negative.
  EXPECT_EQ(SGN(NaN), -1);
  EXPECT_EQ(SGN(-3), -1);
  EXPECT_EQ(SGN(1e-300), 1);
  EXPECT_EQ(ISGN(-4), -1);
  // ISIGN and RSIGN give |a| with the sign of b, and a zero b counts as positive. INT_MIN with a
  // negative b stays INT_MIN.
  EXPECT_EQ(ISIGN(-5, 1), 5);
  EXPECT_EQ(ISIGN(5, -1), -5);
  EXPECT_EQ(ISIGN(INT_MIN, -1), INT_MIN);
  EXPECT_EQ(RSIGN(-2, 0), 2);
  EXPECT_EQ(RSIGN(2, -1), -2);
  EXPECT_EQ(MIN(1, 2), 1);
  EXPECT_EQ(MAX(1, 2), 2);
  EXPECT_EQ(IMIN(-1, 2), -1);
  EXPECT_EQ(IMAX(-1, 2), 2);
  double a = 1, b = 2;
  SWAPR(a, b);
  EXPECT_EQ(a, 2);
  EXPECT_EQ(b, 1);
  // (5 - 3) / 2 = 1; a zero spread stops the program.
  EXPECT_EQ(STANDARDIZE(5, 3, 2), 1);
  EXPECT_MATHERROR(STANDARDIZE(5, 3, 0), "Bad STANDARDIZE arg 3 cannot be =0 but is");
}

TEST_F(MathRules, GcdAndLcm) {
  struct CASE {
    int32_t a, b, gcd, lcm;
  };
  // GCD is never negative, and gcd(0, 0) = 0. LCM is 0 when either argument is 0 and otherwise
  // takes the sign of a*b, so -4 and 6 give -12. INT_MAX with itself must give INT_MAX, although
  // the product a*b does not fit in 32 bits.
  const CASE cases[] = {
      {12, 18, 6, 36},  {18, 12, 6, 36},    {7, 0, 7, 0},         {0, 7, 7, 0},
      {-7, 0, 7, 0},    {0, 0, 0, 0},       {-4, 6, 2, -12},      {-4, -6, 2, 12},
      {17, 5, 1, 85},   {65536, 98304, 32768, 196608},           {INT_MAX, INT_MAX, INT_MAX, INT_MAX},
  };
  for (const CASE& c : cases) {
    EXPECT_EQ(GCD(c.a, c.b), c.gcd) << c.a << "," << c.b;
    EXPECT_EQ(LCM(c.a, c.b), c.lcm) << c.a << "," << c.b;
  }
}

TEST_F(MathRules, Trigonometry) {
  // The end points of the domains give the exact constants rather than rounded values.
  EXPECT_EQ(ARCSIN(1), PIDIV2);
  EXPECT_EQ(ARCSIN(-1), -PIDIV2);
  EXPECT_EQ(ARCCOS(0), PIDIV2);
  EXPECT_EQ(ARCCOS(1), 0);
  EXPECT_EQ(ARCCOS(-1), PI);
  EXPECT_NEAR(ARCSIN(0.5), std::asin(0.5), 2e-16);
  EXPECT_NEAR(ARCCOS(-0.5), std::acos(-0.5), 5e-16);
  EXPECT_NEAR(ARCCOT(2), std::atan(0.5), 1e-16);
  EXPECT_NEAR(ARCSEC(2), std::acos(0.5), 4e-16);
  EXPECT_NEAR(ARCCSC(2), std::asin(0.5), 2e-16);
  // TAN(pi/2) is +oo only when the cosine is exactly 0, which it is not.
  double c = std::cos(PIDIV2);
  // This guards the premise of the next check: if cos(pi/2) were exactly 0, the expected value
  // would be +oo instead.
  ASSERT_NE(c, 0);
  EXPECT_EQ(TAN(PIDIV2), std::sin(PIDIV2) / c);
  EXPECT_EQ(TAN(0), 0);
  EXPECT_NEAR(TAN(PI / 4), 1, 2e-16);
  EXPECT_NEAR(COT(PI / 4), 1, 3e-16);
  EXPECT_EQ(SEC(0), 1);
  EXPECT_EQ(CSC(PIDIV2), 1);
  EXPECT_MATHERROR(ARCSIN(1.5), "Bad ARCSIN arg should be >= -1 and =< 1 but =  2");
  EXPECT_MATHERROR(ARCCOS(-2), "Bad ARCCOS arg should be >= -1 and =< 1 but = -2.0E+000");
  EXPECT_MATHERROR(ARCCOT(0), "Bad ARCCOT arg cannot be =0 but is");
  EXPECT_MATHERROR(ARCSEC(0), "Bad ARCSEC arg cannot be =0 but is");
  EXPECT_MATHERROR(ARCCSC(0), "Bad ARCCSC arg cannot be =0 but is");
}

TEST_F(MathRules, Hyperbolic) {
  // Exact near 0 where the exponential formulas cancel.
  for (double x : {1e-10, -3e-12, 1e-300}) {
    EXPECT_EQ(SINH(x), x);
    EXPECT_EQ(TANH(x), x);
    EXPECT_EQ(ARCSINH(x), x);
    EXPECT_EQ(ARCTANH(x), x);
    EXPECT_EQ(FISHER(x), x);
    EXPECT_EQ(FISHERINV(x), x);
  }
  // The tolerances scale with cosh x or with the result itself, so they stay relative as the
  // values grow with x.
  for (double x : {0.5, -1.5, 3.0}) {
    EXPECT_NEAR(SINH(x), (std::exp(x) - std::exp(-x)) / 2, 1e-15 * std::cosh(x));
    EXPECT_NEAR(COSH(x), (std::exp(x) + std::exp(-x)) / 2, 1e-15 * std::cosh(x));
    EXPECT_NEAR(COTH(x), std::cosh(x) / std::sinh(x), 1e-15 * std::fabs(COTH(x)));
    EXPECT_NEAR(SECH(x), 1 / std::cosh(x), 1e-16);
    EXPECT_NEAR(CSCH(x), 2 / (std::exp(x) - std::exp(-x)), 1e-15 * std::fabs(CSCH(x)));
    EXPECT_NEAR(ARCSINH(x), std::log(x + std::sqrt(x * x + 1)), 1e-15);
  }
  EXPECT_NEAR(ARCCOSH(2), std::log(2 + std::sqrt(3.0)), 1e-15);
  EXPECT_NEAR(ARCTANH(0.5), std::log(3.0) / 2, 1e-15);
  EXPECT_NEAR(ARCCOTH(2), std::log(3.0) / 2, 1e-15);
  EXPECT_NEAR(ARCSECH(0.5), std::log(2 + std::sqrt(3.0)), 1e-15);
  EXPECT_NEAR(ARCCSCH(2), std::asinh(0.5), 1e-16);
  // Both infinities give the limits ±1, and 800, whose exponential overflows, also gives exactly
  // 1.
  EXPECT_EQ(TANH(INFPATTERN), 1);
  EXPECT_EQ(TANH(NEGINFPATTERN), -1);
  EXPECT_EQ(TANH(800), 1);  // sinh/cosh would be oo/oo
  EXPECT_EQ(COTH(-800), -1);
  EXPECT_EQ(COTH(INFPATTERN), 1);
  // CSCH(0) returns INFPATTERN instead of stopping, and both infinities give 0.
  EXPECT_EQ(CSCH(0), INFPATTERN);
  EXPECT_EQ(CSCH(INFPATTERN), 0);
  EXPECT_EQ(CSCH(NEGINFPATTERN), 0);
  // ARCCOSH and ARCSECH share one check, and ARCSECH(p) is checked as ARCCOSH(1/p), so the message
  // names both functions.
  EXPECT_MATHERROR(ARCCOSH(0.5), "Bad ARCCOSH(p) or ARCSECH(1/p) arg should be >=1 but =  5.0E-001");
  EXPECT_MATHERROR(ARCTANH(1), "Bad ARCTANH(p) or ARCCOTH(1/p) arg should be > -1 and < 1 but =  1");
  EXPECT_MATHERROR(FISHER(-1), "Bad FISHER arg should be > -1 and < 1 but = -1.0E+000");
  EXPECT_MATHERROR(ARCCOTH(0), "Bad ARCCOTH arg cannot be =0 but is");
  EXPECT_MATHERROR(ARCSECH(0), "Bad ARCSECH arg cannot be =0 but is");
  EXPECT_MATHERROR(ARCCSCH(0), "Bad ARCCSCH arg cannot be =0 but is");
}

// Copies the library's COMPLEX into std::complex so that results can be compared with the standard
// library.
STD_C AS_STD(COMPLEX z) { return {z.RE, z.IM}; }

TEST_F(MathRules, ComplexArithmetic) {
  COMPLEX z = CDEF(3, 4), w = CDEF(1, -2);
  EXPECT_EQ(RE(z), 3);
  EXPECT_EQ(IM(z), 4);
  EXPECT_EQ(CABS(z), 5);
  // CEQUAL compares exactly, so these hand-computed values must come out with no rounding. For
  // example, (3+4i)(1-2i) = 3 - 6i + 4i + 8 = 11 - 2i.
  EXPECT_TRUE(CEQUAL(CADD(z, w), CDEF(4, 2)));
  EXPECT_TRUE(CEQUAL(CSUB(z, w), CDEF(2, 6)));
  EXPECT_TRUE(CEQUAL(CMUL(z, w), CDEF(11, -2)));
  EXPECT_TRUE(CEQUAL(CDIV(CDEF(11, -2), w), z));
  EXPECT_TRUE(CEQUAL(CSQR(z), CDEF(-7, 24)));
  EXPECT_TRUE(CEQUAL(CNEGATE(z), CDEF(-3, -4)));
  // CSGN divides by the modulus, 5, and gives zero for zero.
  EXPECT_TRUE(CEQUAL(CSGN(z), CDEF(0.6, 0.8)));
  EXPECT_TRUE(CEQUAL(CSGN(C_0), C_0));
  // CINT truncates each part toward zero, CFRAC keeps the signed fractional parts, and CFLOOR and
  // CCEIL round each part separately.
  EXPECT_TRUE(CEQUAL(CINT(CDEF(-2.5, 2.5)), CDEF(-2, 2)));
  EXPECT_TRUE(CEQUAL(CFRAC(CDEF(-2.5, 2.25)), CDEF(-0.5, 0.25)));
  EXPECT_TRUE(CEQUAL(CFLOOR(CDEF(-2.5, 2.5)), CDEF(-3, 2)));
  EXPECT_TRUE(CEQUAL(CCEIL(CDEF(-2.5, 2.5)), CDEF(-2, 3)));
  EXPECT_TRUE(CEQUAL(CREMAINDER(CDEF(7, 0), CDEF(3, 0)), CDEF(1, 0)));
  EXPECT_TRUE(CEQUAL(CSTANDARDIZE(CDEF(5, 2), CDEF(1, 0), CDEF(2, 0)), CDEF(2, 1)));
  EXPECT_NEAR(CDEGTORAD(CDEF(180, 90)).RE, PI, 1e-15);
  EXPECT_NEAR(CRADTODEG(CDEF(PI, 0)).RE, 180, 1e-13);
  // Division by complex zero gives a non-finite real part instead of stopping.
  COMPLEX q = CDIV(z, C_0);
  EXPECT_FALSE(std::isfinite(q.RE));
}

TEST_F(MathRules, ComplexArgumentAndPowers) {
  struct ARG_CASE {
    double x, y, want;
  };
  // CARG chooses the quadrant. It gives pi on the negative real axis and shifts the arctangent of
  // y/x by +pi or -pi in the second and third quadrants, so results lie in (-pi, pi].
  const ARG_CASE args[] = {
      {1, 0, 0}, {-1, 0, PI}, {0, 2, PIDIV2}, {0, -2, -PIDIV2}, {1, 1, std::atan(1.0)},
      {-1, 1, std::atan(-1.0) + PI}, {-1, -1, std::atan(1.0) - PI},
  };
  for (const ARG_CASE& c : args) EXPECT_EQ(CARG(CDEF(c.x, c.y)), c.want);
  // Zero has no argument, and CLN of zero reports the same ARG message.
  EXPECT_MATHERROR(CARG(C_0), "ARG is undefined for imaginary zero");
  EXPECT_MATHERROR(CLN(C_0), "ARG is undefined for imaginary zero");
  EXPECT_MATHERROR(CEXP(CDEF(0, INFPATTERN)), "exp: c^(oo*1i) and c^(-oo*1i) are undefined");

  EXPECT_TRUE(CEQUAL(CSQRT(CDEF(-1, 0)), C_I));
  EXPECT_TRUE(CEQUAL(CSQRT(C_0), C_0));
  // These cases follow PWR's rules for zero, one and infinite bases and exponents. For example,
  // zero to a power with negative real part gives C_INFIN.
  EXPECT_TRUE(CEQUAL(CPWR(C_0, CDEF(2, 0)), C_0));
  EXPECT_TRUE(CEQUAL(CPWR(C_0, CDEF(-2, 1)), C_INFIN));
  EXPECT_TRUE(CEQUAL(CPWR(CDEF(0.5, 0.5), C_INFIN), C_0));
  EXPECT_TRUE(CEQUAL(CPWR(CDEF(2, 1), C_INFIN), C_INFIN));
  EXPECT_TRUE(CEQUAL(CPWR(CDEF(0, NEGINFPATTERN), C_NEGINFIN), C_0));
  EXPECT_TRUE(CEQUAL(CPWR(C_INFIN, CDEF(-1, 5)), C_0));
  EXPECT_TRUE(CEQUAL(CPWR(C_INFIN, CDEF(1, 5)), C_INFIN));
  EXPECT_TRUE(CEQUAL(CPWR(CDEF(3, 4), C_0), C_1));
  EXPECT_TRUE(CEQUAL(CPWR(CDEF(0, 4), C_0), C_1));  // a purely imaginary base gives 1
  EXPECT_TRUE(CEQUAL(CPWR(CDEF(3, 4), C_1), CDEF(3, 4)));
  // 1 to any power is exactly 1.
  EXPECT_TRUE(CEQUAL(CPWR(C_1, CDEF(3, 4)), C_1));
  // 0.6 + 0.8i has modulus 1, so raising it to infinity is treated like 1^oo and stops the
  // program.
  EXPECT_MATHERROR(CPWR(CDEF(0.6, 0.8), C_INFIN), "PWR: 1^oo is undefined");
  EXPECT_MATHERROR(CPWR(CDEF(2, 0), C_NEGINFIN), "PWR: x^-oo is undefined except at x=oo,-oo,ooi,-ooi");
  EXPECT_MATHERROR(CPWR(C_INFIN, CDEF(0, 1)), "PWR: oo^x is undefined for RE(x) = 0");
  EXPECT_MATHERROR(CPWR(C_0, C_0), "PWR: 0^x is undefined for RE(x) =0");

  // General powers must match std::pow to a relative 1e-14.
  STD_C z(1.5, -0.7), w(0.3, 2.1);
  STD_C p = AS_STD(CPWR(CDEF(1.5, -0.7), CDEF(0.3, 2.1)));
  EXPECT_LT(std::abs(p - std::pow(z, w)), 1e-14 * std::abs(p));
  // The cube root of -8 must match the principal root from std::pow, about 1 + 1.732i, not the
  // real root -2.
  STD_C r = AS_STD(CROOT(CDEF(-8, 0), 3));
  EXPECT_LT(std::abs(r - std::pow(STD_C(-8, 0), 1.0 / 3)), 1e-14);
  // CLOG(z, b) is the logarithm of z to base b, that is ln z / ln b.
  STD_C l = AS_STD(CLOG(CDEF(3, 4), CDEF(2, 0)));
  EXPECT_LT(std::abs(l - std::log(STD_C(3, 4)) / std::log(2.0)), 1e-15);
  STD_C g = AS_STD(CLOGIT(CDEF(0.3, 0.2)));
  EXPECT_LT(std::abs(g - std::log(STD_C(0.3, 0.2) / (1.0 - STD_C(0.3, 0.2)))), 1e-15);
  STD_C e = std::exp(STD_C(0.4, 1.2));
  EXPECT_LT(std::abs(AS_STD(CLOGISTIC(CDEF(0.4, 1.2), false)) - 1.0 / (1.0 + e)), 1e-15);
  EXPECT_LT(std::abs(AS_STD(CLOGISTIC(CDEF(0.4, 1.2), true)) - e / (1.0 + e)), 1e-15);
}

using CFUNC = COMPLEX (*)(COMPLEX);
using STD_FUNC = std::function<STD_C(STD_C)>;

// Off the real axis every complex function agrees with the principal value
// of the C++ library (ARCCOS and ARCCOSH included: principal branches).
TEST_F(MathRules, ComplexFunctionsMatchPrincipalValues) {
  const struct {
    const char* name;
    CFUNC f;
    STD_FUNC g;
  } funcs[] = {
      {"CEXP", CEXP, [](STD_C z) { return std::exp(z); }},
      {"CLN", CLN, [](STD_C z) { return std::log(z); }},
      {"CSQRT", CSQRT, [](STD_C z) { return std::sqrt(z); }},
      {"CSIN", CSIN, [](STD_C z) { return std::sin(z); }},
      {"CCOS", CCOS, [](STD_C z) { return std::cos(z); }},
      {"CTAN", CTAN, [](STD_C z) { return std::tan(z); }},
      {"CCOT", CCOT, [](STD_C z) { return 1.0 / std::tan(z); }},
      {"CSEC", CSEC, [](STD_C z) { return 1.0 / std::cos(z); }},
      {"CCSC", CCSC, [](STD_C z) { return 1.0 / std::sin(z); }},
      {"CASIN", CASIN, [](STD_C z) { return std::asin(z); }},
      {"CACOS", CACOS, [](STD_C z) { return std::acos(z); }},
      {"CATAN", CATAN, [](STD_C z) { return std::atan(z); }},
      {"CACOT", CACOT, [](STD_C z) { return std::atan(1.0 / z); }},
      {"CASEC", CASEC, [](STD_C z) { return std::acos(1.0 / z); }},
      {"CACSC", CACSC, [](STD_C z) { return std::asin(1.0 / z); }},
      {"CSINH", CSINH, [](STD_C z) { return std::sinh(z); }},
      {"CCOSH", CCOSH, [](STD_C z) { return std::cosh(z); }},
      {"CTANH", CTANH, [](STD_C z) { return std::tanh(z); }},
      {"CCOTH", CCOTH, [](STD_C z) { return 1.0 / std::tanh(z); }},
      {"CSECH", CSECH, [](STD_C z) { return 1.0 / std::cosh(z); }},
      {"CCSCH", CCSCH, [](STD_C z) { return 1.0 / std::sinh(z); }},
      {"CASINH", CASINH, [](STD_C z) { return std::asinh(z); }},
      {"CACOSH", CACOSH, [](STD_C z) { return std::acosh(z); }},
      {"CATANH", CATANH, [](STD_C z) { return std::atanh(z); }},
      {"CACOTH", CACOTH, [](STD_C z) { return std::atanh(1.0 / z); }},
      {"CASECH", CASECH, [](STD_C z) { return std::acosh(1.0 / z); }},
      {"CACSCH", CACSCH, [](STD_C z) { return std::asinh(1.0 / z); }},
  };
  // Every one of the 36 points has non-zero real and imaginary parts. Each therefore lies off the
  // axes, along which the branch cuts of the logarithm and the inverse functions run.
  const double coords[] = {-2.3, -0.7, -0.2, 0.4, 1.1, 2.6};
  for (const auto& fn : funcs) {
    for (double x : coords) {
      for (double y : coords) {
        STD_C want = fn.g(STD_C(x, y));
        STD_C got = AS_STD(fn.f(CDEF(x, y)));
        // The error bound is relative when the expected modulus is above 1 and absolute below 1.
        EXPECT_LT(std::abs(got - want), 1e-13 * std::max(1.0, std::abs(want)))
            << fn.name << "(" << x << "," << y << ") = " << got << " want " << want;
      }
    }
  }
}

TEST_F(MathRules, ComplexFunctionsOfRealArguments) {
  // The real function applies and the result stays exactly real.
  EXPECT_TRUE(CEQUAL(CSIN(CDEF(0.5, 0)), CDEF(std::sin(0.5), 0)));
  EXPECT_TRUE(CEQUAL(CCOS(CDEF(0.5, 0)), CDEF(std::cos(0.5), 0)));
  EXPECT_TRUE(CEQUAL(CATAN(CDEF(2, 0)), CDEF(std::atan(2.0), 0)));
  // Arguments at the edge of a real domain, such as 1 for CASIN and 1 for CACOSH, give exact real
  // results.
  EXPECT_TRUE(CEQUAL(CASIN(CDEF(1, 0)), CDEF(PIDIV2, 0)));
  EXPECT_TRUE(CEQUAL(CACOS(CDEF(0, 0)), CDEF(PIDIV2, 0)));
  EXPECT_TRUE(CEQUAL(CSINH(CDEF(1e-10, 0)), CDEF(1e-10, 0)));
  EXPECT_TRUE(CEQUAL(CTANH(CDEF(800, 0)), C_1));
  // Complex zero gives C_INFIN, following the real CSCH.
  EXPECT_TRUE(CEQUAL(CCSCH(CDEF(0, 0)), C_INFIN));
  EXPECT_TRUE(CEQUAL(CACOSH(CDEF(1, 0)), C_0));
  // A real argument outside the real domain stops with the scalar function's message rather than
  // giving a complex result.
  EXPECT_MATHERROR(CASIN(CDEF(2, 0)), "Bad ARCSIN arg should be >= -1 and =< 1 but =  2");
  EXPECT_MATHERROR(CACOSH(CDEF(0.5, 0)),
                   "Bad ARCCOSH(p) or ARCSECH(1/p) arg should be >=1 but =  5.0E-001");
  // CASECH(2) reports 5.0E-001, the reciprocal that it passes to the ARCCOSH check.
  EXPECT_MATHERROR(CASECH(CDEF(2, 0)),
                   "Bad ARCCOSH(p) or ARCSECH(1/p) arg should be >=1 but =  5.0E-001");
  EXPECT_MATHERROR(CACOT(C_0), "Bad ARCCOT arg cannot be =0 but is");
  // CATANH takes every argument through the logarithm, real ones included.
  STD_C t = AS_STD(CATANH(CDEF(0.5, 0)));
  // The logarithm route leaves rounding in the real part, which is compared within 1e-15, while
  // the imaginary part must be exactly 0.
  EXPECT_NEAR(t.real(), std::log(3.0) / 2, 1e-15);
  EXPECT_EQ(t.imag(), 0);
  // Infinite real parts of the hyperbolic tangent family.
  EXPECT_TRUE(CEQUAL(CTANH(CDEF(INFPATTERN, 1)), C_1));
  EXPECT_TRUE(CEQUAL(CTANH(CDEF(NEGINFPATTERN, 1)), CDEF(-1, 0)));
  EXPECT_TRUE(CEQUAL(CCOTH(CDEF(NEGINFPATTERN, 1)), CDEF(-1, 0)));
  EXPECT_TRUE(CEQUAL(CCSCH(CDEF(INFPATTERN, 1)), C_0));
}

}  // namespace
}  // namespace tav
