// Intrinsic functions with a real value: the real operators, elementary and
// trigonometric functions, angles and coordinates, special and probability
// functions, random draws, and the real-valued parts of complex numbers.
// Each is the numerical library's routine of the same name unless noted.
#include <cmath>
#include <string>

#include "base/fatal.h"
#include "base/settings.h"
#include "dist/formulas.h"
#include "interp/forms.h"
#include "interp/ifn.h"
#include "interp/model_hooks.h"
#include "lang/valnum.h"
#include "numlib/dates.h"
#include "numlib/numtext.h"
#include "numlib/random.h"
#include "numlib/special_functions.h"

namespace tav {

namespace {

// Returns argument k of the node, or its value as a real; the cases below number arguments from 1.
const FUNC_REC* A(const FUNC_REC* node, int k) { return node->SLOT(k); }
double R(const FUNC_REC* node, int k) { return RFUNC(node->SLOT(k)); }

// Errors found by the range checks in this file are reported with E_FUNCT rather than E_RUN.
[[noreturn]] void FUNCTION_ERROR(const std::string& message) { FATALERROR(E_FUNCT, message); }

double INVERT(double x) {
  // Only INVERT checks for zero. DIVIDE below has no check, so x / 0 follows IEEE rules: 1/0 is
  // +inf and 0/0 is NaN.
  if (x == 0.0) FUNCTION_ERROR("Attempted division by zero");
  return 1 / x;
}

double CHECKED_SQRT(double x) {
  // A NaN or -0.0 is not below 0, so either one passes the check.
  if (x < 0) FUNCTION_ERROR("Attempted the square root of a negative number: " + REALSTRING(x, 9, 4));
  return ESQRT(x);
}

double MIX(const FUNC_REC* node) {
  double p = R(node, 1);
  // p is checked before x2 and x3 are evaluated, so a bad p stops the run before their side
  // effects happen. For example, p = 0.25, a = 4 and b = 8 give 1 + 6 = 7.
  CHECKPROB(p, "Function MIX, p = " + REALSTRING(p, 9, 4));
  double a = R(node, 2);
  double b = R(node, 3);
  return p * a + (1 - p) * b;
}

double CHECKED_INVNORMAL(double p) {
  // The end values 0 and 1 pass the check and go on to INV_NORMAL.
  if (p < 0 || p > 1) FUNCTION_ERROR("INVNORMAL prob is > 0 or < 1");
  return INV_NORMAL(p);
}

double CHECKED_INVCHISQ(const FUNC_REC* node) {
  double p = R(node, 1);
  if (p < 0 || p > 1) FUNCTION_ERROR("INVCHISQ prob is > 0 or < 1");
  // df is evaluated only after p has passed its check.
  double df = R(node, 2);
  if (df <= 0) FUNCTION_ERROR("INVCHISQ df is <= 0");
  return INVCHISQ(p, df);
}

double DEGREES_MINUTES_SECONDS(const FUNC_REC* node, bool radians) {
  bool ok = true;
  double d = R(node, 1);
  double m = R(node, 2);
  double s = R(node, 3);
  return HMS(d, m, s, radians, ok);
}

// ABS of a complex argument is its modulus; of a real one, the value with
// the sign bit cleared.
double ABSOLUTE(const FUNC_REC* node) {
  // The node's argument type decides whether the complex modulus or the real magnitude is used.
  if (node->ATYPE == S_COMPLEX) return CABS(CXFUNC(A(node, 1)));
  return std::fabs(R(node, 1));
}

double PUT_REAL(const FUNC_REC* node) {
  double value = R(node, 1);
  // The value is printed and then returned, so PUT can sit inside an expression.
  PUT_TEXT(REAL_TEXT(value));
  return value;
}

// STRING2REAL accepts integer and real literals.
double STRING_TO_REAL(const FUNC_REC* node) {
  SHORTSTRING text = SFUNC(A(node, 1));
  VALNUM_RESULT r = VALNUM(text.VIEW());
  // An invalid text or a complex literal stops the run; only real and integer literals are
  // accepted.
  if (!r.VALID || r.KIND == IS_COMPLEX)
    FATALERROR(E_RUN, "Bad string \"" + text.STR() + "\" in STRING2REAL");
  return r.RVAL;
}

// Arguments evaluated left to right.
struct R2_ARGS {
  // A braced initializer evaluates its elements in order. Function-call arguments have no fixed
  // order, so this struct is what keeps the evaluation left to right.
  double A, B;
};
struct R3_ARGS {
  double A, B, C;
};
R2_ARGS R2(const FUNC_REC* node) { return R2_ARGS{R(node, 1), R(node, 2)}; }
R3_ARGS R3(const FUNC_REC* node) { return R3_ARGS{R(node, 1), R(node, 2), R(node, 3)}; }

double BESSEL(const FUNC_REC* node) {
  // The order is read through INTEGER_ARG, so a real order of 2.9 becomes 2. It is evaluated
  // before x.
  int32_t order = INTEGER_ARG(A(node, 1));
  double x = R(node, 2);
  switch (IFN_OF(node)) {
    case IFN_BESSELI: return BESSI(order, x);
    case IFN_BESSELJ: return BESSJ(order, x);
    case IFN_BESSELK: return BESSK(order, x);
    // The dispatcher sends only the four Bessel codes here, so the default case is BESSELY.
    default: return BESSY(order, x);
  }
}

double EARTH_DISTANCE(const FUNC_REC* node) {
  R3_ARGS p = R3(node);
  // The three arguments in p are evaluated first, and the fourth is evaluated afterward.
  return EARTHDIST(p.A, p.B, p.C, R(node, 4));
}

}  // namespace

double REAL_FUNCTION(const FUNC_REC* node) {
  switch (IFN_OF(node)) {
    // Operators.
    case IFN_ADD: { R2_ARGS x = R2(node); return x.A + x.B; }
    case IFN_SUBTRACT: { R2_ARGS x = R2(node); return x.A - x.B; }
    case IFN_MULTIPLY: { R2_ARGS x = R2(node); return x.A * x.B; }
    // Plain IEEE division, with no zero check; compare INVERT.
    case IFN_DIVIDE: { R2_ARGS x = R2(node); return x.A / x.B; }
    case IFN_POWER: { R2_ARGS x = R2(node); return PWR(x.A, x.B); }
    case IFN_NEGATE: return -R(node, 1);
    // Arithmetic, rounding and comparison.
    case IFN_ABS: return ABSOLUTE(node);
    case IFN_DEC: return R(node, 1) - 1;
    case IFN_INC: return R(node, 1) + 1;
    case IFN_INVERT: return INVERT(R(node, 1));
    // SQR multiplies the value by itself.
    case IFN_SQR: { double x = R(node, 1); return x * x; }
    case IFN_SQRT: return CHECKED_SQRT(R(node, 1));
    case IFN_ROOT: { R2_ARGS x = R2(node); return ROOT(x.A, x.B); }
    case IFN_EXP: return TRUNCEXP(R(node, 1));
    case IFN_LN:
    case IFN_LOG: return LOG(R(node, 1));
    case IFN_LOG10: return LOG10(R(node, 1));
    case IFN_LOGBASE: { R2_ARGS x = R2(node); return LOGBASE(x.A, x.B); }
    case IFN_INT: return R_INT(R(node, 1));
    // FRAC keeps the sign of its argument: -2.75 gives -0.75.
    case IFN_FRAC: { double x = R(node, 1); return x - std::trunc(x); }
    case IFN_FLOOR: return FLOOR(R(node, 1));
    case IFN_CEIL: return CEIL(R(node, 1));
    case IFN_REMAINDER: { R2_ARGS x = R2(node); return REMAINDER(x.A, x.B); }
    case IFN_SIGN: { R2_ARGS x = R2(node); return RSIGN(x.A, x.B); }
    case IFN_COMPLEMENT: { double x = R(node, 1); return RSIGN(1 - std::fabs(x), x); }
    case IFN_COMPLEMENTN: { R2_ARGS x = R2(node); return RSIGN(x.B - std::fabs(x.A), x.A); }
    case IFN_MAX: { R2_ARGS x = R2(node); return MAX(x.A, x.B); }
    case IFN_MIN: { R2_ARGS x = R2(node); return MIN(x.A, x.B); }
    case IFN_MIX: return MIX(node);
    case IFN_STANDARDIZE: { R3_ARGS x = R3(node); return STANDARDIZE(x.A, x.B, x.C); }
    // Trigonometric and hyperbolic functions.
    case IFN_SIN: return std::sin(R(node, 1));
    case IFN_COS: return std::cos(R(node, 1));
    case IFN_TAN: return TAN(R(node, 1));
    case IFN_COT: return COT(R(node, 1));
    case IFN_SEC: return SEC(R(node, 1));
    case IFN_CSC: return CSC(R(node, 1));
    case IFN_ARCSIN: return ARCSIN(R(node, 1));
    case IFN_ARCCOS: return ARCCOS(R(node, 1));
    case IFN_ARCTAN: return std::atan(R(node, 1));
    case IFN_ARCCOT: return ARCCOT(R(node, 1));
    case IFN_ARCSEC: return ARCSEC(R(node, 1));
    case IFN_ARCCSC: return ARCCSC(R(node, 1));
    case IFN_SINH: return SINH(R(node, 1));
    case IFN_COSH: return COSH(R(node, 1));
    case IFN_TANH: return TANH(R(node, 1));
    case IFN_COTH: return COTH(R(node, 1));
    case IFN_SECH: return SECH(R(node, 1));
    case IFN_CSCH: return CSCH(R(node, 1));
    case IFN_ARCSINH: return ARCSINH(R(node, 1));
    case IFN_ARCCOSH: return ARCCOSH(R(node, 1));
    case IFN_ARCTANH: return ARCTANH(R(node, 1));
    case IFN_ARCCOTH: return ARCCOTH(R(node, 1));
    case IFN_ARCSECH: return ARCSECH(R(node, 1));
    case IFN_ARCCSCH: return ARCCSCH(R(node, 1));
    // Angles and coordinates.
    case IFN_DTOR: return DEGTORAD(R(node, 1));
    case IFN_RTOD: return RADTODEG(R(node, 1));
    case IFN_DMS2D: return DEGREES_MINUTES_SECONDS(node, false);
    case IFN_DMS2R: return DEGREES_MINUTES_SECONDS(node, true);
    case IFN_P2RX: { R2_ARGS x = R2(node); return POLARTORECTX(x.A, x.B); }
    case IFN_P2RY: { R2_ARGS x = R2(node); return POLARTORECTY(x.A, x.B); }
    case IFN_R2PA: { R2_ARGS x = R2(node); return RECTTOPOLARA(x.A, x.B); }
    case IFN_R2PR: { R2_ARGS x = R2(node); return RECTTOPOLARR(x.A, x.B); }
    case IFN_R2SA1: { R3_ARGS x = R3(node); return RECTTOSPHEREA1(x.A, x.B, x.C); }
    case IFN_R2SA2: { R3_ARGS x = R3(node); return RECTTOSPHEREA2(x.A, x.B, x.C); }
    case IFN_R2SR: { R3_ARGS x = R3(node); return RECTTOSPHERER(x.A, x.B, x.C); }
    case IFN_S2RX: { R3_ARGS x = R3(node); return SPHERETORECTX(x.A, x.B, x.C); }
    case IFN_S2RY: { R3_ARGS x = R3(node); return SPHERETORECTY(x.A, x.B, x.C); }
    case IFN_S2RZ: { R3_ARGS x = R3(node); return SPHERETORECTZ(x.A, x.B, x.C); }
    case IFN_EARTHDIST: return EARTH_DISTANCE(node);
    // Special functions.
    case IFN_GAMMA: return GAMMA(R(node, 1));
    case IFN_LNGAMMA: return LNGAMMA(R(node, 1));
    // A real argument is truncated, so FACT(5.9) is FACT(5). A value outside the integer range
    // stops the run, naming TRUNC.
    case IFN_FACT: return FACT(INTEGER_ARG(A(node, 1)));
    case IFN_LNFACT: return LNFACT(INTEGER_ARG(A(node, 1)));
    // n is evaluated before k, and both are read as integers.
    case IFN_COMB: { int32_t n = IFUNC(A(node, 1)); return COMB(n, IFUNC(A(node, 2))); }
    case IFN_PERMUTE: { int32_t n = IFUNC(A(node, 1)); return PERMUTE(n, IFUNC(A(node, 2))); }
    case IFN_BETA: { R2_ARGS x = R2(node); return BETA(x.A, x.B); }
    case IFN_IBETA: { R3_ARGS x = R3(node); return IBETA(x.A, x.B, x.C); }
    case IFN_IBETAC: { R3_ARGS x = R3(node); return IBETAC(x.A, x.B, x.C); }
    case IFN_INVBETA: { R3_ARGS x = R3(node); return BETAINV(x.A, x.B, x.C); }
    case IFN_IGAMMA: { R2_ARGS x = R2(node); return IGAMMA(x.A, x.B); }
    case IFN_IGAMMAC: { R2_ARGS x = R2(node); return IGAMMAC(x.A, x.B); }
    case IFN_IGAMMAE: { R2_ARGS x = R2(node); return IGAMMAE(x.A, x.B); }
    case IFN_ZETA: return ZETA(R(node, 1));
    case IFN_BESSELI:
    case IFN_BESSELJ:
    case IFN_BESSELK:
    case IFN_BESSELY: return BESSEL(node);
    // Probability functions.
    case IFN_NORMAL: return NORMAL_PDF(R(node, 1), 0, 1, 1);
    case IFN_NORMALCDF: return NORMAL_CDF(R(node, 1));
    case IFN_ERF: return ERF(R(node, 1));
    case IFN_ERFC: return ERFC(R(node, 1));
    case IFN_INVNORMAL: return CHECKED_INVNORMAL(R(node, 1));
    case IFN_CHISQ: { R2_ARGS x = R2(node); return CHISQ(x.A, x.B); }
    case IFN_INVCHISQ: return CHECKED_INVCHISQ(node);
    case IFN_FDIST: { R3_ARGS x = R3(node); return FDIST(x.A, x.B, x.C); }
    case IFN_INVFDIST: { R3_ARGS x = R3(node); return FINV(x.A, x.B, x.C); }
    case IFN_STUDENTT: { R2_ARGS x = R2(node); return STUDENTT(x.A, x.B); }
    case IFN_INVSTUDENTT: { R2_ARGS x = R2(node); return STUDENTTINV(x.A, x.B); }
    case IFN_LOGIST: return LOGISTIC(R(node, 1), ALT_LOGISTIC);
    case IFN_LOGIT: return LOGIT(R(node, 1));
    case IFN_FISHER: return FISHER(R(node, 1));
    case IFN_FISHERINV: return FISHERINV(R(node, 1));
    // Parts of complex numbers.
    case IFN_RE: return CXFUNC(A(node, 1)).RE;
    case IFN_IM: return CXFUNC(A(node, 1)).IM;
    case IFN_ARG: return CARG(CXFUNC(A(node, 1)));
    // Random numbers, clock, output, calendar.
    case IFN_RAND_:
      // Any pending change to RANDOMSEED is applied before the draw.
      CHECKSEED();
      return RAND();
    case IFN_RRAND: { R2_ARGS x = R2(node); return RRAND(x.A, x.B); }
    case IFN_NOW: return NOW_VALUE();
    case IFN_PUT: return PUT_REAL(node);
    case IFN_LUNARPHASE: return MOONPHASE(IFUNC(A(node, 1)));
    // Model-related.
    case IFN_SETRANSFORM: return MODEL_HOOKS.SETRANSFORM(A(node, 1));
    case IFN_STRING2REAL: return STRING_TO_REAL(node);
    case IFN_VMAX:
    case IFN_VMIN:
    case IFN_VMEAN:
    case IFN_VMEDIAN:
    case IFN_VQUANTILE:
    case IFN_VSTDEV:
    case IFN_VSUM:
    case IFN_VSUMSQ:
    // All vector functions with a real result share VECTOR_REAL, which chooses among them.
    case IFN_VVARIANCE: return VECTOR_REAL(node);
    // Any code not listed here stops the run, naming the function.
    default: FATALERROR(E_RUN, std::string("Calling real func ") + IFN_KEYWORD(node));
  }
}

}  // namespace tav
