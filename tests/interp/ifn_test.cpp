// Intrinsic functions through the evaluators, against closed forms and the
// values the language documents.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <cmath>
#include <fstream>
#include <string>

#include "interp/ifn.h"
#include "interp/interp_fixture.h"
#include "numlib/dates.h"
#include "numlib/random.h"

namespace tav {
namespace {

// Wraps each intrinsic call in a P_IFN node built by F and evaluates it at once with the evaluator
// for its result type. The atype argument is the argument type stored on the node; the tests vary
// it to reach different forms of one function, such as ABS giving the modulus when atype is
// S_COMPLEX.
class Ifn : public InterpTest {
 protected:
  // A real function of real arguments.
  static double RV(IFN_TYPE f, std::initializer_list<FUNC_PTR> args) {
    // Result and argument types are both real, but integer constants may still be passed, as MIX
    // does below with I(4) and I(8).
    return RFUNC(F(f, S_REAL_, S_REAL_, args));
  }
  // The caller picks the argument type, so one integer-valued function can be tested with integer,
  // real, char or complex operands, as DELTA is below.
  static int32_t IV(IFN_TYPE f, SYM_TYPE atype, std::initializer_list<FUNC_PTR> args) {
    return IFUNC(F(f, S_INTEGER, atype, args));
  }
  static bool BV(IFN_TYPE f, SYM_TYPE atype, std::initializer_list<FUNC_PTR> args) {
    return BFUNC(F(f, S_BOOL, atype, args));
  }
  // STR() turns the SHORTSTRING result into std::string so EXPECT_EQ can compare it with string
  // literals.
  static std::string SV(IFN_TYPE f, SYM_TYPE atype, std::initializer_list<FUNC_PTR> args) {
    return SFUNC(F(f, S_STRING, atype, args)).STR();
  }
  static COMPLEX CV(IFN_TYPE f, std::initializer_list<FUNC_PTR> args) {
    return CXFUNC(F(f, S_COMPLEX, S_COMPLEX, args));
  }
};

// ---- arithmetic, rounding and comparison ----

TEST_F(Ifn, AbsoluteValues) {
  // The most negative int32 is written as -2147483647 - 1 because the literal 2147483648 does not
  // fit an int. ABS is expected to return it unchanged, since its magnitude has no int32 form.
  EXPECT_EQ(IV(IFN_ABS, S_INTEGER, {I(-2147483647 - 1)}), -2147483647 - 1);
  // A complex argument under a real result gives the modulus: sqrt(3*3 + 4*4) = 5.
  EXPECT_EQ(RFUNC(F(IFN_ABS, S_REAL_, S_COMPLEX, {CX(3, -4)})), 5.0);
  // Equality alone cannot tell -0.0 from +0.0, so signbit checks that ABS clears the sign of
  // negative zero.
  EXPECT_FALSE(std::signbit(RV(IFN_ABS, {R(-0.0)})));
  // A complex-typed call of a real-only function gets imaginary part 0.
  COMPLEX a = CXFUNC(F(IFN_ABS, S_REAL_, S_COMPLEX, {CX(0, 2)}));
  EXPECT_EQ(a.RE, 2.0);
  EXPECT_EQ(a.IM, 0.0);
}

TEST_F(Ifn, HeavisideDeltaParity) {
  // HEAVISIDE is 0 at zero and for negatives, and 1 for any positive value, even one as small as
  // 1e-300.
  EXPECT_EQ(IV(IFN_HEAVISIDE, S_INTEGER, {I(0)}), 0);
  EXPECT_EQ(IV(IFN_HEAVISIDE, S_REAL_, {R(0.0)}), 0);
  EXPECT_EQ(IV(IFN_HEAVISIDE, S_REAL_, {R(1e-300)}), 1);
  EXPECT_EQ(IV(IFN_HEAVISIDE, S_INTEGER, {I(-3)}), 0);
  // Under a real atype the integer 2 and the real 2.0 compare equal. Strings compare with case
  // significant, a char equals a one-character string, and complex values must match exactly.
  EXPECT_EQ(IV(IFN_DELTA, S_REAL_, {I(2), R(2.0)}), 1);
  EXPECT_EQ(IV(IFN_DELTA, S_CHAR, {S("Ab"), S("ab")}), 0);
  EXPECT_EQ(IV(IFN_DELTA, S_CHAR, {CH('a'), S("a")}), 1);
  EXPECT_EQ(IV(IFN_DELTA, S_COMPLEX, {CX(1, 2), CX(1, 2.000001)}), 0);
  EXPECT_TRUE(BV(IFN_ISODD, S_INTEGER, {I(-3)}));
  EXPECT_TRUE(BV(IFN_ISEVEN, S_INTEGER, {I(0)}));
  // -2147483647 is odd, so ISEVEN must be false at the negative edge of the int32 range.
  EXPECT_FALSE(BV(IFN_ISEVEN, S_INTEGER, {I(-2147483647)}));
}

TEST_F(Ifn, IsPrimeIsCorrect) {
  // The cases cover small primes, squares of primes, 0, 1, a negative, a non-integer, infinities
  // and NaN. 2147483649 lies past int32, so primality must work beyond it. 9007199254740993 is
  // 2^53 + 1, which a double cannot hold; it rounds to the even 2^53.
  const std::pair<double, bool> cases[] = {
      {2, true},          {3, true},      {5, true},          {7, true},
      {25, false},        {49, false},    {1, false},         {0, false},
      {-7, false},        {4, false},     {2.5, false},       {2147483647.0, true},
      {2147483649.0, false}, {9007199254740881.0, true}, {9007199254740993.0, false},
      {INFINITY, false},  {NAN, false},   {121, false},       {97, true}};
  // Streaming x into the failure message shows which case failed.
  for (auto [x, prime] : cases) EXPECT_EQ(BV(IFN_ISPRIME, S_REAL_, {R(x)}), prime) << x;
  // An integer constant is accepted where the atype is real.
  EXPECT_TRUE(BV(IFN_ISPRIME, S_REAL_, {I(13)}));
}

TEST_F(Ifn, NumberTests) {
  EXPECT_TRUE(BV(IFN_ISNAN, S_REAL_, {R(NAN)}));
  // An integer argument is never NaN, even under a real atype.
  EXPECT_FALSE(BV(IFN_ISNAN, S_REAL_, {I(3)}));
  EXPECT_TRUE(BV(IFN_ISINFIN, S_REAL_, {R(NUMERICINFIN)}));
  EXPECT_TRUE(BV(IFN_ISNEGINF, S_REAL_, {R(-NUMERICINFIN)}));
  // ISANINFIN is true for negative infinity too, unlike ISINFIN alone.
  EXPECT_TRUE(BV(IFN_ISANINFIN, S_REAL_, {R(-NUMERICINFIN)}));
  // ISNEAR(x, y, tol): 1.05 lies within 0.1 of 1, but 1.2 does not.
  EXPECT_TRUE(BV(IFN_ISNEAR, S_REAL_, {R(1.05), R(1), R(0.1)}));
  EXPECT_FALSE(BV(IFN_ISNEAR, S_REAL_, {R(1.2), R(1), R(0.1)}));
  EXPECT_FALSE(BV(IFN_FREEPARAM, S_REAL_, {R(1)}));
}

TEST_F(Ifn, DomainChecksOfTheEvaluator) {
  // Real division by zero returns infinity and does not stop, while INVERT of zero stops the run.
  // DIE_REPORTING copies standard error over standard output, so the death test can match the
  // fatal report.
  EXPECT_TRUE(std::isinf(RV(IFN_DIVIDE, {R(1), R(0.0)})));
  FUNC_PTR invert = F(IFN_INVERT, S_REAL_, S_REAL_, {R(0.0)});
  EXPECT_EXIT(DIE_REPORTING(RFUNC(invert)), testing::ExitedWithCode(EXIT_ERROR),
              REPORT("funct", "Attempted division by zero"));
  FUNC_PTR root = F(IFN_SQRT, S_REAL_, S_REAL_, {R(-4.0)});
  // The expected message embeds the argument as formatted by REALSTRING with width 9 and 4
  // decimals, so changing that format changes the text to match.
  EXPECT_EXIT(DIE_REPORTING(RFUNC(root)), testing::ExitedWithCode(EXIT_ERROR),
              REPORT("funct", "Attempted the square root of a negative number: " +
                                  REALSTRING(-4.0, 9, 4)));
  // The complex form takes the square root of a negative number without stopping and gives 2i,
  // with a real part that is zero only up to rounding.
  COMPLEX z = CV(IFN_SQRT, {CX(-4, 0)});
  EXPECT_NEAR(z.RE, 0.0, 1e-15);  // the power rule's (0, 2) to rounding
  EXPECT_DOUBLE_EQ(z.IM, 2.0);
  // A zero degrees-of-freedom argument and a probability of 1.5 each stop INVCHISQ with their own
  // message.
  FUNC_PTR df0 = F(IFN_INVCHISQ, S_REAL_, S_REAL_, {R(0.95), I(0)});
  EXPECT_EXIT(DIE_REPORTING(RFUNC(df0)), testing::ExitedWithCode(EXIT_ERROR),
              REPORT("funct", "INVCHISQ df is <= 0"));
  FUNC_PTR p15 = F(IFN_INVCHISQ, S_REAL_, S_REAL_, {R(1.5), I(3)});
  EXPECT_EXIT(DIE_REPORTING(RFUNC(p15)), testing::ExitedWithCode(EXIT_ERROR),
              REPORT("funct", "INVCHISQ prob is > 0 or < 1"));
  FUNC_PTR invn = F(IFN_INVNORMAL, S_REAL_, S_REAL_, {R(-0.1)});
  EXPECT_EXIT(DIE_REPORTING(RFUNC(invn)), testing::ExitedWithCode(EXIT_ERROR),
              REPORT("funct", "INVNORMAL prob is > 0 or < 1"));
}

TEST_F(Ifn, SignsComplementsMix) {
  // The results match the first argument times the sign of the second: 3 with -2.5 gives -3, and
  // -3 with -0.5 gives 3.
  EXPECT_EQ(IFUNC(F(IFN_SIGN, S_INTEGER, S_REAL_, {I(3), R(-2.5)})), -3);
  EXPECT_EQ(IFUNC(F(IFN_SIGN, S_INTEGER, S_REAL_, {I(-3), R(-0.5)})), 3);
  EXPECT_EQ(IFUNC(F(IFN_SIGN, S_INTEGER, S_INTEGER, {I(3), I(-1)})), -3);
  EXPECT_EQ(RV(IFN_SIGN, {R(3.0), R(-2.5)}), -3.0);
  EXPECT_DOUBLE_EQ(RV(IFN_COMPLEMENTN, {R(-0.3), I(1)}), -0.7);
  // COMPLEMENT(0.25) = 1 - 0.25 = 0.75.
  EXPECT_DOUBLE_EQ(RV(IFN_COMPLEMENT, {R(0.25)}), 0.75);
  // MIX(p, a, b) matches p*a + (1-p)*b: 0.25*4 + 0.75*8 = 7. The complex call below gives
  // 0.5*(2,2) + 0.5*(0,0) = (1,1).
  EXPECT_EQ(RV(IFN_MIX, {R(0.25), I(4), I(8)}), 7.0);
  // A p of 1.5 lies outside [0, 1] and stops the run. The pattern stops at "p = ", so the printed
  // value is not matched.
  FUNC_PTR bad = F(IFN_MIX, S_REAL_, S_REAL_, {R(1.5), I(4), I(8)});
  EXPECT_EXIT(DIE_REPORTING(RFUNC(bad)), testing::ExitedWithCode(EXIT_ERROR),
              "Error \\(math\\): Bad Function MIX, p = ");
  COMPLEX m = CV(IFN_MIX, {R(0.5), CX(2, 2), CX(0, 0)});
  EXPECT_EQ(m.RE, 1.0);
  EXPECT_EQ(m.IM, 1.0);
  EXPECT_EQ(IFUNC(F(IFN_SGN, S_INTEGER, S_REAL_, {R(-0.5)})), -1);
  // Complex SGN is z/|z|: (3,4)/5 = (0.6, 0.8).
  COMPLEX sg = CV(IFN_SGN, {CX(3, 4)});
  EXPECT_DOUBLE_EQ(sg.RE, 0.6);
  EXPECT_DOUBLE_EQ(sg.IM, 0.8);
}

TEST_F(Ifn, ElementaryFunctionsAgainstClosedForms) {
  EXPECT_DOUBLE_EQ(RV(IFN_LOGBASE, {R(8), R(2)}), 3.0);
  EXPECT_DOUBLE_EQ(RV(IFN_LOG10, {R(1000)}), 3.0);
  EXPECT_DOUBLE_EQ(RV(IFN_LN, {R(std::exp(2.0))}), 2.0);
  EXPECT_DOUBLE_EQ(RV(IFN_ROOT, {R(27), R(3)}), 3.0);
  EXPECT_DOUBLE_EQ(RV(IFN_EXP, {R(1)}), std::exp(1.0));
  // FRAC keeps the sign: -3.25 minus its truncation -3 gives -0.25, where FLOOR and CEIL give -4
  // and -3.
  EXPECT_DOUBLE_EQ(RV(IFN_FRAC, {R(-3.25)}), -0.25);
  EXPECT_EQ(RV(IFN_FLOOR, {R(-3.5)}), -4.0);
  EXPECT_EQ(RV(IFN_CEIL, {R(-3.5)}), -3.0);
  EXPECT_EQ(RV(IFN_SQR, {R(-3)}), 9.0);
  EXPECT_EQ(RV(IFN_MAX, {R(-1), R(2)}), 2.0);
  EXPECT_EQ(RV(IFN_MIN, {R(-1), R(2)}), -1.0);
  EXPECT_DOUBLE_EQ(RV(IFN_SIN, {R(0.5)}), std::sin(0.5));
  EXPECT_DOUBLE_EQ(RV(IFN_TAN, {R(0.5)}), std::tan(0.5));
  EXPECT_DOUBLE_EQ(RV(IFN_ARCTAN, {R(1)}), PI / 4);
  EXPECT_DOUBLE_EQ(RV(IFN_ARCSIN, {R(1)}), PI / 2);
  EXPECT_DOUBLE_EQ(RV(IFN_COSH, {R(1)}), std::cosh(1.0));
  // Exact equality at 1e-20 requires SINH to keep full precision for tiny arguments.
  EXPECT_EQ(RV(IFN_SINH, {R(1e-20)}), 1e-20);
  EXPECT_DOUBLE_EQ(RV(IFN_DTOR, {R(180)}), PI);
  EXPECT_DOUBLE_EQ(RV(IFN_RTOD, {R(PI / 2)}), 90.0);
  // DMS2D(10, 30, 36) = 10 + 30/60 + 36/3600 = 10.51.
  EXPECT_DOUBLE_EQ(RV(IFN_DMS2D, {R(10), R(30), R(36)}), 10.51);
  // STANDARDIZE(7, 1, 2) = (7 - 1)/2 = 3.
  EXPECT_DOUBLE_EQ(RV(IFN_STANDARDIZE, {R(7), R(1), R(2)}), 3.0);
  // P2RX(2, pi/3) = 2 cos(pi/3) = 1, and R2PR(3, 4) = sqrt(9 + 16) = 5.
  EXPECT_DOUBLE_EQ(RV(IFN_P2RX, {R(2), R(PI / 3)}), 1.0);
  EXPECT_DOUBLE_EQ(RV(IFN_R2PR, {R(3), R(4)}), 5.0);
  // LOGIT(0.5) = ln(0.5/0.5) = 0, and FISHERINV is compared with tanh.
  EXPECT_DOUBLE_EQ(RV(IFN_LOGIT, {R(0.5)}), 0.0);
  EXPECT_DOUBLE_EQ(RV(IFN_FISHERINV, {R(0.5)}), std::tanh(0.5));
  EXPECT_DOUBLE_EQ(RV(IFN_RE, {CX(1.5, -2)}), 1.5);
  EXPECT_DOUBLE_EQ(RV(IFN_IM, {CX(1.5, -2)}), -2);
  EXPECT_DOUBLE_EQ(RFUNC(F(IFN_ARG, S_REAL_, S_COMPLEX, {CX(0, 1)})), PI / 2);
}

TEST_F(Ifn, ComplexFormsAgainstClosedForms) {
  // Principal values are expected: exp(i*pi) = -1, ln(-1) = i*pi, and i^2 = -1, each within 1e-15.
  COMPLEX e = CV(IFN_EXP, {CX(0, PI)});
  EXPECT_NEAR(e.RE, -1.0, 1e-15);
  EXPECT_NEAR(e.IM, 0.0, 1e-15);
  COMPLEX l = CV(IFN_LN, {CX(-1, 0)});
  EXPECT_NEAR(l.RE, 0.0, 1e-15);
  EXPECT_NEAR(l.IM, PI, 1e-15);
  COMPLEX p = CV(IFN_POWER, {CX(0, 1), I(2)});
  EXPECT_NEAR(p.RE, -1.0, 1e-15);
  EXPECT_NEAR(p.IM, 0.0, 1e-15);
  // INC adds 1 to the real part only, so (1,1) becomes (2,1).
  COMPLEX inc = CV(IFN_INC, {CX(1, 1)});
  EXPECT_EQ(inc.RE, 2.0);
  EXPECT_EQ(inc.IM, 1.0);
  // 1/(2i) = -0.5i.
  COMPLEX inv = CV(IFN_INVERT, {CX(0, 2)});
  EXPECT_DOUBLE_EQ(inv.RE, 0.0);
  EXPECT_DOUBLE_EQ(inv.IM, -0.5);
  COMPLEX s = CV(IFN_SIN, {CX(0.5, 0)});
  EXPECT_DOUBLE_EQ(s.RE, std::sin(0.5));
  COMPLEX lg = CV(IFN_LOG10, {CX(100, 0)});
  EXPECT_DOUBLE_EQ(lg.RE, 2.0);
}

// ---- special and probability functions ----

TEST_F(Ifn, SpecialFunctionsReachTheirRoutines) {
  // GAMMA(5) = 4! = 24, GAMMA(0.5) = sqrt(pi), and LNGAMMA(10) = ln(9!) = ln 362880.
  EXPECT_DOUBLE_EQ(RV(IFN_GAMMA, {R(5)}), 24.0);
  EXPECT_NEAR(RV(IFN_GAMMA, {R(0.5)}), std::sqrt(PI), 1e-13);
  EXPECT_NEAR(RV(IFN_LNGAMMA, {R(10)}), std::log(362880.0), 1e-12);
  EXPECT_EQ(RFUNC(F(IFN_FACT, S_REAL_, S_INTEGER, {I(5)})), 120.0);
  // A real argument is truncated, not rounded: 5.9 becomes 5, and 5! = 120.
  EXPECT_EQ(RFUNC(F(IFN_FACT, S_REAL_, S_REAL_, {R(5.9)})), 120.0);  // truncated
  EXPECT_NEAR(RFUNC(F(IFN_LNFACT, S_REAL_, S_INTEGER, {I(10)})), std::log(3628800.0), 1e-12);
  // COMB(10,3) = 120, PERMUTE(5,2) = 5*4 = 20, and BETA(2,3) = G(2)G(3)/G(5) = 2/24 = 1/12.
  EXPECT_EQ(RFUNC(F(IFN_COMB, S_REAL_, S_INTEGER, {I(10), I(3)})), 120.0);
  EXPECT_EQ(RFUNC(F(IFN_PERMUTE, S_REAL_, S_INTEGER, {I(5), I(2)})), 20.0);
  EXPECT_NEAR(RV(IFN_BETA, {R(2), R(3)}), 1.0 / 12, 1e-14);
  // With both shape parameters 1, the incomplete beta is x itself. I_x(2,1) = x^2, so its
  // complement at 0.3 is 1 - 0.09.
  EXPECT_NEAR(RV(IFN_IBETA, {R(0.3), R(1), R(1)}), 0.3, 1e-12);
  EXPECT_NEAR(RV(IFN_IBETAC, {R(0.3), R(2), R(1)}), 1 - 0.09, 1e-12);
  // With a = 1, the regularized lower incomplete gamma is 1 - e^-x and the upper one is e^-x.
  EXPECT_NEAR(RV(IFN_IGAMMA, {R(1), R(2)}), 1 - std::exp(-2.0), 1e-12);
  EXPECT_NEAR(RV(IFN_IGAMMAC, {R(1), R(2)}), std::exp(-2.0), 1e-12);
  EXPECT_NEAR(RV(IFN_ZETA, {R(2)}), PI * PI / 6, 1e-10);
  // The Bessel routines are checked against the C++17 special functions to within 1e-7.
  EXPECT_NEAR(RV(IFN_BESSELJ, {I(0), R(2.5)}), std::cyl_bessel_j(0.0, 2.5), 1e-7);
  EXPECT_NEAR(RV(IFN_BESSELI, {I(1), R(1.5)}), std::cyl_bessel_i(1.0, 1.5), 1e-7);
  EXPECT_NEAR(RV(IFN_BESSELK, {I(2), R(1.5)}), std::cyl_bessel_k(2.0, 1.5), 1e-7);
  EXPECT_NEAR(RV(IFN_BESSELY, {I(1), R(3)}), std::cyl_neumann(1.0, 3.0), 1e-7);
}

TEST_F(Ifn, ProbabilityFunctions) {
  // NORMAL is the standard normal density: 1/sqrt(2 pi) at 0, and e^-0.5/sqrt(2 pi) at 1.
  EXPECT_DOUBLE_EQ(RV(IFN_NORMAL, {R(0)}), 1 / std::sqrt(2 * PI));
  EXPECT_DOUBLE_EQ(RV(IFN_NORMAL, {R(1)}), std::exp(-0.5) / std::sqrt(2 * PI));
  // The formula still gives a tiny positive double at 8.5, so exact 0 means large arguments are
  // cut to zero.
  EXPECT_EQ(RV(IFN_NORMAL, {R(8.5)}), 0.0);
  // Compared through the identity Phi(x) = erfc(-x/sqrt 2)/2.
  EXPECT_NEAR(RV(IFN_NORMALCDF, {R(1.96)}), 0.5 * std::erfc(-1.96 / std::sqrt(2.0)), 1e-14);
  EXPECT_NEAR(RV(IFN_ERF, {R(0.5)}), std::erf(0.5), 1e-14);
  EXPECT_NEAR(RV(IFN_ERFC, {R(0.5)}), std::erfc(0.5), 1e-14);
  EXPECT_NEAR(RV(IFN_INVNORMAL, {R(0.975)}), 1.959963984540054, 1e-6);
  // CHISQ returns the upper tail, which with 2 df is e^(-x/2). INVCHISQ takes the lower-tail
  // probability 1 - e^-1.5 and recovers 3.
  EXPECT_NEAR(RV(IFN_CHISQ, {R(3), I(2)}), std::exp(-1.5), 1e-12);
  EXPECT_NEAR(RV(IFN_INVCHISQ, {R(1 - std::exp(-1.5)), I(2)}), 3.0, 1e-5);
  // STUDENTT returns the upper tail, which is 0.5 at t = 0. INVSTUDENTT inverts that tail, so 0.25
  // with 1 df gives 1.
  EXPECT_NEAR(RV(IFN_STUDENTT, {R(0), I(5)}), 0.5, 1e-12);
  // t with 1 degree of freedom is Cauchy: P(T > 1) = 1/4.
  EXPECT_NEAR(RV(IFN_STUDENTT, {R(1), I(1)}), 0.25, 1e-10);
  EXPECT_NEAR(RV(IFN_INVSTUDENTT, {R(0.25), I(1)}), 1.0, 1e-6);
  // F(2, 2): P(F > f) = 1/(1 + f).
  EXPECT_NEAR(RV(IFN_FDIST, {R(3), I(2), I(2)}), 0.25, 1e-10);
  // Inverting 1/(1+f) = 0.25 gives f = 3.
  EXPECT_NEAR(RV(IFN_INVFDIST, {R(0.25), I(2), I(2)}), 3.0, 1e-6);
  // BETA(1,1) is uniform, so its inverse is the identity.
  EXPECT_NEAR(RV(IFN_INVBETA, {R(0.3), R(1), R(1)}), 0.3, 1e-8);
  // ALT_LOGISTIC is a global switch between two forms. Their values at 0.7 sum to 1, and the
  // switch is reset to false so later tests see the default.
  ALT_LOGISTIC = false;
  double a = RV(IFN_LOGIST, {R(0.7)});
  ALT_LOGISTIC = true;
  double b = RV(IFN_LOGIST, {R(0.7)});
  ALT_LOGISTIC = false;
  EXPECT_NEAR(a + b, 1.0, 1e-15);
}

// ---- random numbers ----

TEST_F(Ifn, RandomSeedIsReappliedOnlyWhenItChanges) {
  // A draw reseeds only when RANDOMSEED differs from the seed last applied. Assigning the same
  // value lets the sequence go on, while switching away and back restarts it from the first draw.
  RANDOMSEED = 12345;
  double first = RV(IFN_RAND_, {});
  double second = RV(IFN_RAND_, {});
  EXPECT_NE(first, second);
  RANDOMSEED = 12345;  // unchanged: the sequence goes on
  EXPECT_NE(RV(IFN_RAND_, {}), first);
  RANDOMSEED = 7;
  RV(IFN_RAND_, {});
  RANDOMSEED = 12345;  // changed back: restarts
  EXPECT_EQ(RV(IFN_RAND_, {}), first);
  // The complex draw takes the imaginary part first.
  RANDOMSEED = 99;
  // The complex draw takes two values, filling the imaginary part first. SEED(99) with two RAND
  // calls replays them for comparison.
  COMPLEX z = CV(IFN_RAND_, {});
  SEED(99);
  double d1 = RAND();
  double d2 = RAND();
  EXPECT_EQ(z.IM, d1);
  EXPECT_EQ(z.RE, d2);
  // Each of 200 draws of IRAND(1, 6) must stay within the inclusive bounds.
  for (int k = 0; k < 200; ++k) {
    int32_t die = IV(IFN_IRAND, S_INTEGER, {I(1), I(6)});
    ASSERT_GE(die, 1);
    ASSERT_LE(die, 6);
  }
  // Equal bounds leave RRAND only that value.
  EXPECT_EQ(RV(IFN_RRAND, {R(2.5), R(2.5)}), 2.5);
}

TEST_F(Ifn, DrawingBeforeASeedStops) {
  // With a seed of -1, a draw stops with a math error instead of returning a number.
  RANDOMSEED = -1;
  FUNC_PTR draw = F(IFN_RAND_, S_REAL_, S_UNDEF, {});
  EXPECT_EXIT(DIE_REPORTING(RFUNC(draw)), testing::ExitedWithCode(EXIT_ERROR),
              REPORT("math", "Bad random seed: -1"));
}

// ---- output ----

TEST_F(Ifn, PutWritesABlankTheValueAndALineEnd) {
  int32_t value = 0;
  // PUT prints a blank, the value and a newline, and returns its argument, so value becomes 2.
  std::string out = CAPTURED([&] { value = IV(IFN_PUT, S_INTEGER, {I(2)}); });
  EXPECT_EQ(out, " 2\n");
  EXPECT_EQ(value, 2);
  out = CAPTURED([&] { SV(IFN_PUT, S_STRING, {S("ab")}); });
  EXPECT_EQ(out, " ab\n");
  out = CAPTURED([&] { BV(IFN_PUT, S_BOOL, {B(false)}); });
  // Booleans print as upper-case words.
  EXPECT_EQ(out, " FALSE\n");
  out = CAPTURED([&] { RV(IFN_PUT, {R(0.5)}); });
  // Reals print with the REALWIDTH and REALDECIMALS settings.
  EXPECT_EQ(out, " " + REALSTRING(0.5, REALWIDTH, REALDECIMALS) + "\n");
}

TEST_F(Ifn, SetransformOutsideAModelStops) {
  // SETRANSFORM is only accepted inside a MODEL statement, so a bare call stops with a run-time
  // error.
  FUNC_PTR se = F(IFN_SETRANSFORM, S_REAL_, S_REAL_, {R(1)});
  EXPECT_EXIT(DIE_REPORTING(RFUNC(se)), testing::ExitedWithCode(EXIT_ERROR),
              REPORT("run time", "SETRANSFORM must be called from within a MODEL statement"));
}

// ---- strings ----

TEST_F(Ifn, StringLibraryEdgeCases) {
  // Each row keeps the library result, computed when the array is built, together with the text it
  // should equal.
  struct Case {
    SHORTSTRING got;
    const char* expected;
  };
  // SUBSTRING is 1-based, and a start of 0 acts like 1. Lengths past the end are clipped, and a
  // start past the end or a zero length gives "". DELETESUBSTR(s, 2, 100) keeps only "a", and
  // index 0 deletes nothing. INSERTSTR inserts before the given position and appends when that is
  // past the end. In STRINGREPLACE the fourth flag limits the change to the first match and the
  // fifth ignores case. "aabb" shows a removal can join a new match that is removed too, while
  // "aaa" shows inserted text is not searched again. TRIM strips only blanks, not tabs, and case
  // changes leave non-ASCII bytes alone.
  const Case cases[] = {
      {SUBSTRING("abcdef", 0, 3), "abc"},
      {SUBSTRING("abcdef", 5, 10), "ef"},
      {SUBSTRING("abcdef", 7, 1), ""},
      {SUBSTRING("abcdef", 2, 0), ""},
      {RIGHTSTRING("abc", 5), "abc"},
      {RIGHTSTRING("abcdef", 2), "ef"},
      {LEFTSTRING("abc", 0), ""},
      {DELETESUBSTR("abcdef", 2, 100), "a"},
      {DELETESUBSTR("abcdef", 0, 2), "abcdef"},
      {DELETESUBSTR("abcdef", 3, 2), "abef"},
      {INSERTSTR("abc", "XY", 10), "abcXY"},
      {INSERTSTR("abc", "XY", 1), "XYabc"},
      {INSERTSTR("abc", "XY", 3), "abXYc"},
      {STRINGREPLACE("aXbxc", "x", "-", false, true), "a-b-c"},
      {STRINGREPLACE("aXbxc", "x", "-", false, false), "aXb-c"},
      {STRINGREPLACE("aXbxc", "x", "-", true, true), "a-bxc"},
      {STRINGREPLACE("aaa", "a", "aa", false, false), "aaaaaa"},
      {STRINGREPLACE("aabb", "ab", "", false, false), ""},
      {STRINGREPLACE("abc", "", "x", false, false), "abc"},
      {TRIM("   "), ""},
      {TRIM("\t a b \t"), "\t a b \t"},
      {TRIM("  a b  "), "a b"},
      {TRIML("  a "), "a "},
      {TRIMR("  a "), "  a"},
      {TOUPPER("abz\xe9"), "ABZ\xe9"},
      {TOLOWER("ABZ"), "abz"},
  };
  // A failing row shows both strings, but not its position in the table.
  for (const Case& c : cases) EXPECT_EQ(c.got.STR(), c.expected);
  // POS is 1-based ("na" first starts at 3) and gives 0 for an empty or absent pattern.
  EXPECT_EQ(POS("banana", "na"), 3);
  EXPECT_EQ(POS("banana", ""), 0);
  EXPECT_EQ(POS("banana", "x"), 0);
  EXPECT_EQ(I_NAME("X", 3), "X.3");
  // TEXTMATCH ignores case. It also matches '@' with '`', whose codes differ by the same 32 that
  // separates upper- and lower-case letters.
  EXPECT_TRUE(TEXTMATCH("Beta", "bETA"));
  EXPECT_TRUE(TEXTMATCH("@", "`"));
  EXPECT_FALSE(TEXTMATCH("beta", "betas"));
  // An empty pattern matches. With the third argument false, the same "ET" in "beta" does not.
  EXPECT_TRUE(MATCH_STRING("ET", "beta", true));
  EXPECT_TRUE(MATCH_STRING("", "beta", true));
  EXPECT_FALSE(MATCH_STRING("ET", "beta", false));
  // The new extension may be given with or without its dot. A dot in a directory name is not taken
  // as an extension.
  EXPECT_EQ(CHANGEEXTENSION("model.tav", "out"), "model.out");
  EXPECT_EQ(CHANGEEXTENSION("model", ".out"), "model.out");
  EXPECT_EQ(CHANGEEXTENSION("./run.d/model", "plt"), "./run.d/model.plt");
}

TEST_F(Ifn, StringFunctionsThroughTheEvaluator) {
  // A positive month gives the short name, a negative one the full name, and one out of range
  // gives "---". Weekday 1 is "Sun".
  EXPECT_EQ(SV(IFN_MONTHNAME, S_INTEGER, {I(2)}), "Feb");
  EXPECT_EQ(SV(IFN_MONTHNAME, S_INTEGER, {I(-2)}), "February");
  EXPECT_EQ(SV(IFN_MONTHNAME, S_INTEGER, {I(13)}), "---");
  EXPECT_EQ(SV(IFN_WEEKDAYNAME, S_INTEGER, {I(1)}), "Sun");
  EXPECT_EQ(SV(IFN_INT2STR, S_INTEGER, {I(-45)}), "-45");
  EXPECT_EQ(SV(IFN_BOOL2STR, S_BOOL, {B(true)}), "TRUE");
  // These are compared with direct library calls, so only the dispatch through the evaluator is
  // tested here.
  EXPECT_EQ(SV(IFN_PADINT, S_INTEGER, {I(5), I(3), CH('0')}), PADINT(5, 3, '0'));
  EXPECT_EQ(SV(IFN_TOBASE, S_INTEGER, {I(255), I(16)}), TOBASE(255, 16));
  EXPECT_EQ(SV(IFN_REAL2STR, S_INTEGER, {R(2.5), I(8), I(2)}), REALSTRING(2.5, 8, 2));
  EXPECT_EQ(SV(IFN_SUBSTR, S_INTEGER, {S("abcdef"), I(2), I(3)}), "bcd");
  EXPECT_EQ(SV(IFN_STRINGREPLACE, S_STRING, {S("aXbxc"), S("x"), S("-"), B(false), B(true)}),
            "a-b-c");
  EXPECT_EQ(IV(IFN_STRINGLEN_, S_STRING, {S("hello")}), 5);
  // '\xff' gives 255, so characters are read as unsigned.
  EXPECT_EQ(IV(IFN_ORD, S_CHAR, {CH('A')}), 65);
  EXPECT_EQ(IV(IFN_ORD, S_CHAR, {CH('\xff')}), 255);
  EXPECT_EQ(IV(IFN_STRING2INT, S_STRING, {S("12")}), 12);
  // A base, then X, then digits in that base: 16XFF is 255. STRING2REAL likewise reads a k suffix
  // as a factor of 1000.
  EXPECT_EQ(IV(IFN_STRING2INT, S_STRING, {S("16XFF")}), 255);
  EXPECT_EQ(RFUNC(F(IFN_STRING2REAL, S_REAL_, S_STRING, {S("12")})), 12.0);
  EXPECT_EQ(RFUNC(F(IFN_STRING2REAL, S_REAL_, S_STRING, {S("2.5k")})), 2500.0);
  // STRING2INT rejects a fractional string and STRING2REAL rejects non-numeric text, each naming
  // the string in the report.
  FUNC_PTR bad_int = F(IFN_STRING2INT, S_INTEGER, S_STRING, {S("1.5")});
  EXPECT_EXIT(DIE_REPORTING(IFUNC(bad_int)), testing::ExitedWithCode(EXIT_ERROR),
              REPORT("run time", "Bad string \"1.5\" in STRING2INT"));
  FUNC_PTR bad_real = F(IFN_STRING2REAL, S_REAL_, S_STRING, {S("abc")});
  EXPECT_EXIT(DIE_REPORTING(RFUNC(bad_real)), testing::ExitedWithCode(EXIT_ERROR),
              REPORT("run time", "Bad string \"abc\" in STRING2REAL"));
  // CHR of 256 lies outside a character's range. The ^...$ anchors require this report to be all
  // of standard error.
  FUNC_PTR chr = F(IFN_CHR, S_CHAR, S_INTEGER, {I(256)});
  EXPECT_EXIT(DIE_REPORTING(CFUNC(chr)), testing::ExitedWithCode(EXIT_ERROR),
              "^Error \\(string lib\\): value out of range for conversion to a character\n$");
}

// ---- dates, files, system ----

TEST_F(Ifn, CalendarFunctions) {
  // 2440588 is the day number that DMY2JULIAN(1, 1, 1970) returns below. Its weekday is 5 in the
  // numbering where 1 is Sunday.
  EXPECT_EQ(IV(IFN_WEEKDAY, S_INTEGER, {I(2440588)}), 5);
  EXPECT_EQ(IV(IFN_JULIANY, S_INTEGER, {I(2440588)}), 1970);
  // 31 days later falls on month 2, day 1.
  EXPECT_EQ(IV(IFN_JULIANM, S_INTEGER, {I(2440588 + 31)}), 2);
  EXPECT_EQ(IV(IFN_JULIAND, S_INTEGER, {I(2440588 + 31)}), 1);
  EXPECT_EQ(IV(IFN_DMY2JULIAN, S_INTEGER, {I(1), I(1), I(1970)}), 2440588);
  // YEARDAY is 1-based, so 40 days in gives 41.
  EXPECT_EQ(IV(IFN_YEARDAY, S_INTEGER, {I(2440588 + 40)}), 41);
  EXPECT_EQ(IV(IFN_MONTHDAYS, S_INTEGER, {I(2), I(2024)}), 29);
  // 2000 is a leap year but 1900 is not, as the century rule requires.
  EXPECT_TRUE(BV(IFN_LEAPYEAR, S_INTEGER, {I(2000)}));
  EXPECT_FALSE(BV(IFN_LEAPYEAR, S_INTEGER, {I(1900)}));
  double now = RV(IFN_NOW, {});
  int32_t today = IV(IFN_TODAY, S_UNDEF, {});
  // NOW counts seconds from the start of day 2440588 and TODAY is a day number, so the seconds
  // into today must lie within one day; the upper bound allows one extra second.
  double into_day = now - (today - 2440588.0) * 86400;
  EXPECT_GE(into_day, 0.0);
  EXPECT_LT(into_day, 86400.0 + 1);
}

TEST_F(Ifn, FileNamePieces) {
  // Both backslash and slash separate directories, the path keeps its trailing separator, and the
  // extension starts at the last dot of the base name only. A UNC name's drive is its
  // \\server\share part, and a Unix path has none.
  EXPECT_EQ(GETFILEBNAME("D:\\data\\run.dat").STR(), "run.dat");
  EXPECT_EQ(GETFILEEXT("D:\\data\\run.dat").STR(), ".dat");
  EXPECT_EQ(GETFILEPATH("D:\\data\\run.dat").STR(), "D:\\data\\");
  EXPECT_EQ(GETFILEDRIVE("D:\\data\\run.dat").STR(), "D:");
  EXPECT_EQ(GETFILEEXT("archive.tar.gz").STR(), ".gz");
  EXPECT_EQ(GETFILEEXT("dir.d/file").STR(), "");
  EXPECT_EQ(GETFILEBNAME("/usr/lib/x.so").STR(), "x.so");
  EXPECT_EQ(GETFILEPATH("/usr/lib/x.so").STR(), "/usr/lib/");
  EXPECT_EQ(GETFILEDRIVE("/usr/lib/x.so").STR(), "");
  EXPECT_EQ(GETFILEDRIVE("\\\\server\\share\\x").STR(), "\\\\server\\share");
}

TEST_F(Ifn, FilesAndDirectories) {
  char dir_template[] = "/tmp/tav-ifn-XXXXXX";
  // mkdtemp rewrites the XXXXXX in place, which is why the template is a writable array. The
  // directory sub.dat is named like the files so that the searches must filter by type.
  std::string dir = mkdtemp(dir_template);
  std::ofstream(dir + "/b.dat") << "12345";
  std::ofstream(dir + "/a.dat") << "";
  std::ofstream(dir + "/.hidden.dat") << "";
  mkdir((dir + "/sub.dat").c_str(), 0700);
  // FILESIZE gives 0 and GETFILEATTR gives -1 for a missing file. A plain file gives 32, a
  // directory 16 and a dot-file 34.
  EXPECT_EQ(FILESIZE_VALUE(dir + "/b.dat"), 5);
  EXPECT_EQ(FILESIZE_VALUE(dir + "/missing"), 0);
  EXPECT_EQ(GETFILEATTR_VALUE(dir + "/missing"), -1);
  EXPECT_EQ(GETFILEATTR_VALUE(dir + "/b.dat"), 32);
  EXPECT_EQ(GETFILEATTR_VALUE(dir + "/sub.dat"), 16);
  EXPECT_EQ(GETFILEATTR_VALUE(dir + "/.hidden.dat"), 34);
  // EXISTS is false for a directory, which only DIREXISTS reports.
  EXPECT_FALSE(BV(IFN_EXISTS, S_STRING, {S(dir)}));
  EXPECT_TRUE(BV(IFN_DIREXISTS, S_STRING, {S(dir)}));
  EXPECT_TRUE(BV(IFN_EXISTS, S_STRING, {S(dir + "/a.dat")}));
  // Plain files only with attributes 0; hidden and directories when allowed.
  EXPECT_EQ(FINDFIRST_VALUE(dir + "/*.dat", 0).STR(), "a.dat");
  EXPECT_EQ(FINDNEXT_VALUE().STR(), "b.dat");
  EXPECT_EQ(FINDNEXT_VALUE().STR(), "");
  EXPECT_EQ(FINDNEXT_VALUE().STR(), "");
  // Attribute mask 63 admits the dot-file and the directory. ".hidden.dat" comes first because '.'
  // sorts before letters.
  EXPECT_EQ(FINDFIRST_VALUE(dir + "/*.*", 63).STR(), ".hidden.dat");
  EXPECT_EQ(FINDNEXT_VALUE().STR(), "a.dat");
  EXPECT_EQ(FINDNEXT_VALUE().STR(), "b.dat");
  EXPECT_EQ(FINDNEXT_VALUE().STR(), "sub.dat");
  EXPECT_EQ(FINDFIRST_VALUE(dir + "/nothing*", 63).STR(), "");
  // The search list is colon-separated, a missing directory is skipped, and the found name is
  // returned with its directory. Directories and wildcard names are not found.
  EXPECT_EQ(FSEARCH_VALUE("b.dat", "/nonexistent:" + dir).STR(), dir + "/b.dat");
  EXPECT_EQ(FSEARCH_VALUE("sub.dat", dir).STR(), "");
  EXPECT_EQ(FSEARCH_VALUE("*.dat", dir).STR(), "");
  // Files go first, because rmdir only removes empty directories.
  for (const char* f : {"/b.dat", "/a.dat", "/.hidden.dat"}) std::remove((dir + f).c_str());
  rmdir((dir + "/sub.dat").c_str());
  rmdir(dir.c_str());
}

TEST_F(Ifn, RunningPrograms) {
  // A program that cannot be found, by bare name or by absolute path, gives 2.
  EXPECT_EQ(IV(IFN_EXEC, S_STRING, {S("no-such-program-tav"), S("")}), 2);
  EXPECT_EQ(IV(IFN_EXEC, S_STRING, {S("/no/such/program"), S("")}), 2);
  char dir_template[] = "/tmp/tav-exec-XXXXXX";
  std::string dir = mkdtemp(dir_template);
  std::string out = dir + "/out.txt";
  std::string script = dir + "/script.sh";
  // The script writes its first two arguments, each followed by '|', then exits with 3.
  std::ofstream(script) << "printf '%s|' \"$1\" \"$2\" > " << out << "\nexit 3\n";
  // The program's own exit code is not returned; a quoted run is one argument.
  EXPECT_EQ(IV(IFN_EXEC, S_STRING, {S("sh"), S(script + " \"one two\"\tthree")}), 0);
  std::ifstream in(out);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(text, "one two|three|");
  std::remove(script.c_str());
  std::remove(out.c_str());
  rmdir(dir.c_str());
  // Waiting on a process id that is no child of this process gives -1.
  EXPECT_EQ(IV(IFN_WAITPID, S_INTEGER, {I(999999)}), -1);
}

TEST_F(Ifn, EnvironmentAndArguments) {
  // The third argument 1 overwrites any value already set, so the lookup below is deterministic.
  setenv("TAV_IFN_TEST", "value", 1);
  EXPECT_EQ(SV(IFN_GETENV, S_STRING, {S("TAV_IFN_TEST")}), "value");
  EXPECT_EQ(SV(IFN_GETENV, S_STRING, {S("TAV_IFN_TEST_UNSET")}), "");
  int32_t n = IV(IFN_ENVCOUNT, S_UNDEF, {});
  EXPECT_GT(n, 0);
  // ENVSTRING is 1-based, so 0 and n + 1 lie out of range and give "".
  EXPECT_EQ(SV(IFN_ENVSTRING, S_INTEGER, {I(n + 1)}), "");
  EXPECT_EQ(SV(IFN_ENVSTRING, S_INTEGER, {I(0)}), "");
  bool found = false;
  // Each entry reads NAME=value, so the whole string is compared.
  for (int32_t i = 1; i <= n; ++i)
    found = found || SV(IFN_ENVSTRING, S_INTEGER, {I(i)}) == "TAV_IFN_TEST=value";
  EXPECT_TRUE(found);
  unsetenv("TAV_IFN_TEST");
  // GETPID must equal the process's own id from getpid.
  EXPECT_EQ(IV(IFN_GETPID, S_UNDEF, {}), static_cast<int32_t>(getpid()));
}


// ---- vector functions ----

TEST_F(Ifn, VectorSumsMeansAndVariances) {
  // x holds 1..4. In w only entries 1 and 4 are set to 1, and the weighted sum 1 + 4 = 5 shows the
  // other entries count as zero.
  SYM_ENTRY_TYPE* x = VAR("x", S_REAL_, {{1, 4}});
  for (int k = 1; k <= 4; ++k) PUT_R_VALUE(x, k, k);
  SYM_ENTRY_TYPE* w = VAR("w", S_INTEGER, {{1, 4}});
  PUT_I_VALUE(w, 1, 1);
  PUT_I_VALUE(w, 4, 1);
  EXPECT_DOUBLE_EQ(RV(IFN_VMEAN, {WHOLE(x), I(1)}), 2.5);
  // The deviations from 2.5 square to 2.25, 0.25, 0.25 and 2.25, giving 5. Dividing by n - 1 = 3
  // gives 5/3.
  EXPECT_DOUBLE_EQ(RV(IFN_VVARIANCE, {WHOLE(x), I(1)}), 5.0 / 3);
  EXPECT_DOUBLE_EQ(RV(IFN_VSTDEV, {WHOLE(x), I(1)}), std::sqrt(5.0 / 3));
  // 1 + 4 + 9 + 16 = 30.
  EXPECT_DOUBLE_EQ(RV(IFN_VSUMSQ, {WHOLE(x), I(1)}), 30.0);
  EXPECT_DOUBLE_EQ(RV(IFN_VMEAN, {WHOLE(x), WHOLE(w)}), 2.5);
  EXPECT_DOUBLE_EQ(RV(IFN_VSUM, {WHOLE(x), WHOLE(w)}), 5.0);
  // A scalar weight multiplies every element: 0.5 * 10 = 5. The complex weight i below gives 10i.
  EXPECT_DOUBLE_EQ(RV(IFN_VSUM, {WHOLE(x), R(0.5)}), 5.0);
  COMPLEX z = CV(IFN_VSUM, {WHOLE(x), CX(0, 1)});
  EXPECT_EQ(z.RE, 0.0);
  EXPECT_EQ(z.IM, 10.0);
  EXPECT_EQ(RV(IFN_VMAX, {WHOLE(x)}), 4.0);
  EXPECT_EQ(RV(IFN_VMIN, {WHOLE(x)}), 1.0);
  // A scalar first argument stops with a data error naming the node kind it got.
  FUNC_PTR scalar = F(IFN_VSUM, S_REAL_, S_REAL_, {R(1), I(1)});
  EXPECT_EXIT(DIE_REPORTING(RFUNC(scalar)), testing::ExitedWithCode(EXIT_ERROR),
              REPORT("data", "Argument 1 to VSUM was not an array or data variable, it was "
                             "IDENTIFIER"));
}

TEST_F(Ifn, VectorQuantiles) {
  SYM_ENTRY_TYPE* odd = VAR("odd", S_REAL_, {{1, 3}});
  PUT_R_VALUE(odd, 1, 3);
  PUT_R_VALUE(odd, 2, 1);
  PUT_R_VALUE(odd, 3, 2);
  // The sorted values 1, 2, 3 give 2, and the stored order stays 3, 1, 2.
  EXPECT_EQ(RV(IFN_VMEDIAN, {WHOLE(odd), I(1)}), 2.0);
  EXPECT_EQ(GET_R_VALUE(odd, 1), 3.0);  // left in its order
  SYM_ENTRY_TYPE* even = VAR("even", S_REAL_, {{1, 4}});
  const double values[] = {4, 1, 3, 2};
  for (int k = 1; k <= 4; ++k) PUT_R_VALUE(even, k, values[k - 1]);
  // With an even count the median is the mean of the middle two: (2 + 3)/2. The quantiles match
  // position p(n+1) in the sorted values with interpolation: 0.25*5 = 1.25 lies a quarter of the
  // way from 1 to 2, and 0.9*5 = 4.5 lies past the end.
  EXPECT_EQ(RV(IFN_VMEDIAN, {WHOLE(even), I(1)}), 2.5);
  EXPECT_EQ(RV(IFN_VQUANTILE, {WHOLE(even), I(1), R(0.25)}), 1.25);
  EXPECT_EQ(RV(IFN_VQUANTILE, {WHOLE(even), I(1), R(0.9)}), 4.0);  // past the last: the last
  SYM_ENTRY_TYPE* one = VAR("one", S_REAL_, {{1, 1}});
  PUT_R_VALUE(one, 1, 7.5);
  EXPECT_EQ(RV(IFN_VMEDIAN, {WHOLE(one), I(1)}), 7.5);
  // ALT_VQUANTILE selects another quantile rule, under which the odd median is still 2. It is
  // reset so later tests see the default.
  ALT_VQUANTILE = true;
  EXPECT_NEAR(RV(IFN_VMEDIAN, {WHOLE(odd), I(1)}), 2.0, 1e-12);  // symmetric weights
  ALT_VQUANTILE = false;
  // A quantile of 1.5 lies outside [0, 1] and stops the run.
  FUNC_PTR bad = F(IFN_VQUANTILE, S_REAL_, S_REAL_, {WHOLE(even), I(1), R(1.5)});
  EXPECT_EXIT(DIE_REPORTING(RFUNC(bad)), testing::ExitedWithCode(EXIT_ERROR),
              "Error \\(math\\): Bad quantile argument to VQUANTILE");
}

TEST_F(Ifn, VectorExtremesOfEachType) {
  SYM_ENTRY_TYPE* low = VAR("low", S_INTEGER, {{1, 2}});
  PUT_I_VALUE(low, 1, -2147483647 - 1);
  PUT_I_VALUE(low, 2, -2147483647 - 1);
  EXPECT_EQ(IFUNC(F(IFN_VMAX, S_INTEGER, S_INTEGER, {WHOLE(low)})), -2147483647);
  SYM_ENTRY_TYPE* s = VAR("s", S_STRING, {{1, 3}});
  PUT_PS_VALUE(s, 1, "pear");
  PUT_PS_VALUE(s, 2, "apple");
  PUT_PS_VALUE(s, 3, "zoo");
  // Strings compare by character codes, so "zoo" is the largest and "apple" the smallest.
  EXPECT_EQ(SFUNC(F(IFN_VMAX, S_STRING, S_STRING, {WHOLE(s)})).STR(), "zoo");
  EXPECT_EQ(SFUNC(F(IFN_VMIN, S_STRING, S_STRING, {WHOLE(s)})).STR(), "apple");
  SYM_ENTRY_TYPE* c = VAR("c", S_CHAR, {{1, 3}});
  PUT_C_VALUE(c, 1, 'k');
  PUT_C_VALUE(c, 2, 'b');
  PUT_C_VALUE(c, 3, 'x');
  EXPECT_EQ(CFUNC(F(IFN_VMIN, S_CHAR, S_CHAR, {WHOLE(c)})), 'b');
  SYM_ENTRY_TYPE* r = VAR("r", S_REAL_, {{1, 2}});
  PUT_R_VALUE(r, 1, 1.0);
  // With a NaN entry the test expects VMIN to return NaN and VMAX to return 1.0.
  PUT_R_VALUE(r, 2, NAN);
  EXPECT_TRUE(std::isnan(RV(IFN_VMIN, {WHOLE(r)})));
  EXPECT_EQ(RV(IFN_VMAX, {WHOLE(r)}), 1.0);
}

TEST_F(Ifn, VectorsOfDataVariablesCoverTheObservations) {
  // Ten slots hold three observations and seven extra values. FREE_SUBDEF drops the array bounds
  // and SP_ISDATA marks d as a data variable, so a plain IDENT(d) names its observations.
  SYM_ENTRY_TYPE* d = VAR("d", S_REAL_, {{1, 3 + 7}});
  FREE_SUBDEF(d->SUBDEF);
  ADD_SPECIAL(d, SP_ISDATA);
  for (int k = 1; k <= 3; ++k) PUT_R_VALUE(d, k, 2.0 * k);
  for (int k = 4; k <= 10; ++k) PUT_R_VALUE(d, k, 1000.0);  // statistics, not observations
  // N_OBS limits the vector functions to the first three values. DATA_IDX marks the current
  // observation and must still be 2 after the calls.
  N_OBS = 3;
  DATA_IDX = 2;
  EXPECT_DOUBLE_EQ(RV(IFN_VMEAN, {IDENT(d), I(1)}), 4.0);
  // Weighting d by itself sums squares: 4 + 16 + 36.
  EXPECT_DOUBLE_EQ(RV(IFN_VSUM, {IDENT(d), IDENT(d)}), 4.0 + 16.0 + 36.0);
  EXPECT_EQ(RV(IFN_VMEDIAN, {IDENT(d), I(1)}), 4.0);
  EXPECT_EQ(DATA_IDX, 2);
  // These globals are reset so later tests start with no data.
  N_OBS = 0;
  DATA_IDX = 0;
}

}  // namespace
}  // namespace tav
