// Arithmetic rules of the numerical library: machine constants, numeric
// infinity, argument checks, the power rule, logarithms, rounding and integer
// helpers, trigonometric and hyperbolic functions, complex arithmetic.
// Calls: base/fatal (FATALERROR), numlib/numtext (REALSTRING in messages).
// State: the constants defined below; they hold the IEEE double values from
// load time so the library works in isolation, and INIT_MATH measures and
// writes them once at start-up.  Everything else is a pure function.
#include "numlib/mathrules.h"

#include <cfenv>
#include <cmath>
#include <cstdlib>
#include <utility>

#include "base/fatal.h"
#include "base/limits.h"
#include "numlib/numtext.h"

namespace tav {

// Machine constants, measured by INIT_MATH.
int32_t FBASE = 2;                            // radix of the arithmetic
bool F_ROUNDS = false;                        // addition rounds rather than chops
double MACHINEEPSILON = std::exp(-52 * std::log(2.0));  // spacing of doubles at 1
double SQRTEPSILON = std::sqrt(MACHINEEPSILON);
int32_t REALBITS = 64;                        // bits of a double
int32_t EXPOSIZE = 1075;                      // halvings of 1 until it stops changing
int32_t EXPBITS = 10;                         // bits of the exponent magnitude
int32_t LARGESTEXP = 1023;                    // largest binary exponent
int32_t MANBITS = 52;                         // bits of the mantissa
double LNINFIN = 1023 * std::log(2.0);        // ln of the numeric infinity
double INFPATTERN = std::exp(LNINFIN);        // +oo of the library
double NEGINFPATTERN = -INFPATTERN;           // -oo of the library
double NUMERICINFIN = INFPATTERN;             // +oo as a finite number
double ABSZERO = 1 / (INFPATTERN / (2 + SQRTEPSILON));  // smallest safely usable positive
bool SYMBOLINFIN = true;                      // number-to-text writes +oo and -oo

// Complex infinities.
COMPLEX C_INFIN = {INFPATTERN, 0};
COMPLEX C_NEGINFIN = {NEGINFPATTERN, 0};

namespace {

// Exact +oo / -oo of the power rules; unlike ISINF/ISNEGINF a not-a-number
// is neither.
bool IS_POS_OO(double x) { return x >= INFPATTERN; }
bool IS_NEG_OO(double x) { return x <= NEGINFPATTERN; }
bool IS_WHOLE(double x) { return std::isfinite(x) && x == std::trunc(x); }

// The classic radix-and-precision probe; volatile keeps every intermediate a
// rounded double.
void MEASURE_ARITHMETIC() {
  volatile double a = 1, b = 1, r = 0;
  do {
    a = a + a;
  } while ((a + 1) - a == 1);
  b = 1;
  do {
    r = (b + b + a) - a;
    b = b + b;
  } while (r == 0);
  FBASE = static_cast<int32_t>(r);
  b = 1;
  do {
    b = b + b;
    r = (b + a) - a;
  } while (r == 0);
  F_ROUNDS = ((r - 1) + a) - a != 0;
  int32_t t = 0;
  b = 1;
  do {
    t = t + 1;
    b = b * FBASE;
  } while ((b + 1) - b == 1);
  MACHINEEPSILON = std::exp((1 - t) * std::log(static_cast<double>(FBASE)));
  if (F_ROUNDS) MACHINEEPSILON = MACHINEEPSILON / 2;
  SQRTEPSILON = std::sqrt(MACHINEEPSILON);
  REALBITS = 64;
}

void MEASURE_EXPONENT_RANGE() {
  volatile double x = 1;
  int32_t n = 0;
  bool last = false;
  do {
    if (x / FBASE == x) {
      EXPOSIZE = n;
      last = true;
    }
    x = x / FBASE;
    n = n + 1;
  } while (!last);
}

void SET_INFINITY() {
  double lnbase = std::log(static_cast<double>(FBASE));
  EXPBITS = static_cast<int32_t>(std::trunc(std::log(static_cast<double>(EXPOSIZE)) / lnbase));
  LARGESTEXP = static_cast<int32_t>(std::trunc(std::exp(EXPBITS * lnbase))) - (F_ROUNDS ? 2 : 1);
  MANBITS = REALBITS - EXPBITS - 2;
  LNINFIN = LARGESTEXP * lnbase;
  INFPATTERN = std::exp(LNINFIN);
  NEGINFPATTERN = -INFPATTERN;
  NUMERICINFIN = INFPATTERN;
  ABSZERO = 1 / (std::exp(LNINFIN) / (2 + SQRTEPSILON));
}

void SET_COMPLEX_INFINITIES() {
  C_INFIN = {INFPATTERN, 0};
  C_NEGINFIN = {NEGINFPATTERN, 0};
}

[[noreturn]] void FAIL_CHECK(double x, const std::string& label, const char* text) {
  MATHERROR("Bad " + label + text + REALSTRING(x, 2, 8));
}

}  // namespace

void DISABLE_FPEXCEPTIONS() {
  feclearexcept(FE_ALL_EXCEPT);
  fedisableexcept(FE_ALL_EXCEPT);
}

void INIT_MATH() {
  DISABLE_FPEXCEPTIONS();
  MEASURE_ARITHMETIC();
  MEASURE_EXPONENT_RANGE();
  SYMBOLINFIN = true;
  SET_INFINITY();
  // After the infinity, which C_INFIN and C_NEGINFIN are made of.
  SET_COMPLEX_INFINITIES();
}

[[noreturn]] void MATHERROR(const std::string& message) {
  FATALERROR(E_MATH, message.substr(0, MAX_STRING_LEN));
}

// ---- Infinity tests ----

bool ISNAN(double x) { return std::isnan(x); }
bool ISINF(double x) { return x >= INFPATTERN; }
bool ISNEGINF(double x) { return !(x > NEGINFPATTERN); }
bool ISANINF(double x) { return x >= INFPATTERN || !(x > NEGINFPATTERN); }

// ---- Argument checks (written so that a not-a-number fails each) ----

void CHECKPROB(double x, const std::string& label) {
  if (!(x >= 0 && x <= 1)) FAIL_CHECK(x, label, " should be > 0 and < 1 but = ");
}

void CHECKGT1(double x, const std::string& label) {
  if (!(x >= 1)) FAIL_CHECK(x, label, " should be >=1 but = ");
}

void CHECKGE0(double x, const std::string& label) {
  if (!(x >= 0)) FAIL_CHECK(x, label, " should be >= 0 but = ");
}

void CHECKGT0(double x, const std::string& label) {
  if (!(x > 0)) FAIL_CHECK(x, label, " should be > 0 but = ");
}

void CHECKNE0(double x, const std::string& label) {
  if (!(x < 0 || x > 0)) MATHERROR("Bad " + label + " cannot be =0 but is");
}

void CHECKCOR(double x, const std::string& label) {
  if (!(x >= -1 && x <= 1)) FAIL_CHECK(x, label, " should be >= -1 and =< 1 but = ");
}

void CHECKBETWEEN1S(double x, const std::string& label) {
  if (!(x > -1 && x < 1)) FAIL_CHECK(x, label, " should be > -1 and < 1 but = ");
}

// ---- Powers and roots ----

double PWR(double x, double y) {
  // The rules below never mention not-a-number; it passes through.
  if (std::isnan(x) || std::isnan(y)) return x + y;
  if (IS_POS_OO(y)) {
    if (std::fabs(x) < 1) return 0;
    if (std::fabs(x) > 1) return INFPATTERN;
    MATHERROR("PWR: 1^oo is undefined");
  }
  if (IS_NEG_OO(y)) {
    if (IS_POS_OO(x) || IS_NEG_OO(x)) return 0;
    MATHERROR("PWR: x^-oo is undefined except at x=oo,-oo");
  }
  if (IS_POS_OO(x)) {
    if (y < 0) return 0;
    if (y > 0) return INFPATTERN;
    MATHERROR("PWR: oo^x is undefined for x=0");
  }
  if (y == 0) {
    if (x != 0) return 1;
    MATHERROR("PWR: 0^0 is undefined");
  }
  if (x == 0) return y > 0 ? 0 : INFPATTERN;
  if (y == 1) return x;
  if (y == -1) return ISANINF(x) ? 0 : 1 / x;
  // Repeated squaring only for moderate exponents; larger ones go through
  // the logarithm, which keeps the rounding error bounded.
  if (IS_WHOLE(y) && std::fabs(y) < 32767) return IRPWR(x, static_cast<int32_t>(y));
  if (x > 0) return std::exp(y * std::log(x));
  if (!IS_WHOLE(y)) {
    MATHERROR("Bad arg to: POWER(" + REALSTRING(x, 10, 2) + ", " + REALSTRING(y, 10, 2) + ")");
  }
  return std::fmod(y, 2) != 0 ? -PWR(-x, y) : PWR(-x, y);
}

double IRPWR(double x, int32_t n) {
  if (n == 0) return 1;
  int64_t m = n;  // -2^31 has no 32-bit negation
  if (m < 0) {
    x = 1 / x;
    m = -m;
  }
  double result = 1;
  while (m != 0) {
    if (m & 1) result *= x;
    m >>= 1;
    if (m != 0) x *= x;
  }
  return result;
}

double ROOT(double x, double n) {
  if (n == 0) MATHERROR("Attempted division by zero in ROOT");
  return PWR(x, 1 / n);
}

double ESQRT(double x) {
  if (IS_POS_OO(x)) return INFPATTERN;
  if (x == 0) return 0;
  return std::sqrt(x);
}

double TRUNCEXP(double x) { return std::exp(x); }

double DIVIDE(double x, double y) { return x / y; }

// ---- Logarithms ----

namespace {
[[noreturn]] void LOG_OF_NEGATIVE(double x) {
  MATHERROR("Attempted log of negative number: " + REALSTRING(x, 6, 15));
}
}  // namespace

double LOG(double x) {
  if (x < 0) LOG_OF_NEGATIVE(x);
  return std::log(x);
}

double LOG10(double x) { return LOG(x) / LN10; }

double LOGBASE(double x, double base) {
  if (x < 0) LOG_OF_NEGATIVE(x);
  return std::log(x) / std::log(base);
}

double LOGIT(double x) {
  if (!(x >= 0 && x <= 1)) MATHERROR("Bad Logit(" + REALSTRING(x, 10, 2) + ")");
  return std::log(x / (1 - x));
}

double LOGISTIC(double x, bool alternative) {
  double e = std::exp(x);
  double r = 1 / (1 + e);
  // e/(1 + e) tends to 1 where e overflows; the product would be 0 * oo.
  if (alternative && std::isinf(e)) return 1;
  return alternative ? r * e : r;
}

// ---- Rounding and integer helpers ----

double FLOOR(double x) {
  double t = std::trunc(x);
  return (x < 0 && t != x) ? t - 1 : t;
}

double CEIL(double x) {
  double t = std::trunc(x);
  return (x >= 0 && t != x) ? t + 1 : t;
}

double R_INT(double x) { return std::trunc(x); }

double MODULO(double x, double y) {
  if (y == 0) return x;
  return x - FLOOR(x / y) * y;
}

double REMAINDER(double x, double y) {
  if (y == 0) return 0;
  return x - std::trunc(x / y) * y;
}

int32_t IMOD(int32_t a, int32_t b) {
  if (b == 0) return a;
  // 64 bits: -2^31 mod -1 must not trap.
  return static_cast<int32_t>(static_cast<int64_t>(a) % b);
}

int32_t SGN(double x) {
  if (x > 0) return 1;
  if (x == 0) return 0;
  return -1;
}

int32_t ISGN(int32_t n) { return n > 0 ? 1 : (n == 0 ? 0 : -1); }

int32_t ISIGN(int32_t a, int32_t b) {
  int64_t m = std::llabs(static_cast<int64_t>(a));
  return static_cast<int32_t>(b >= 0 ? m : -m);  // |-2^31| wraps as 32-bit arithmetic does
}

double RSIGN(double x, double y) { return y >= 0 ? std::fabs(x) : -std::fabs(x); }

double MIN(double x, double y) { return x < y ? x : y; }
double MAX(double x, double y) { return x > y ? x : y; }
int32_t IMIN(int32_t a, int32_t b) { return a < b ? a : b; }
int32_t IMAX(int32_t a, int32_t b) { return a > b ? a : b; }

int32_t GCD(int32_t a, int32_t b) {
  // Magnitudes in 64 bits, so a zero argument and -2^31 are harmless and the
  // result is never negative.
  int64_t first = std::llabs(static_cast<int64_t>(a));
  int64_t second = std::llabs(static_cast<int64_t>(b));
  if (first < second) std::swap(first, second);
  if (second == 0) return static_cast<int32_t>(first);
  int64_t rest = first % second;
  while (rest != 0) {
    first = second;
    second = rest;
    rest = first % second;
  }
  return static_cast<int32_t>(second);
}

int32_t LCM(int32_t a, int32_t b) {
  int64_t g = GCD(a, b);
  if (g == 0) return 0;
  // GCD of -2^31 wraps negative; its magnitude is what divides.
  if (g < 0) g = -g;
  return static_cast<int32_t>(static_cast<int64_t>(a) * b / g);
}

double FISHER(double x) {
  CHECKBETWEEN1S(x, "FISHER arg");
  return ARCTANH(x);
}

double FISHERINV(double x) { return TANH(x); }

double STANDARDIZE(double x, double m, double s) {
  CHECKNE0(s, "STANDARDIZE arg 3");
  return (x - m) / s;
}

void SWAPR(double& x, double& y) { std::swap(x, y); }

// ---- Trigonometric and hyperbolic functions ----

double TAN(double x) {
  double c = std::cos(x);
  double s = std::sin(x);
  if (c == 0) return INFPATTERN;
  if (s == 0) return 0;
  if (c == 1) return s;
  return s / c;
}

double COT(double x) { return 1 / TAN(x); }
double SEC(double x) { return 1 / std::cos(x); }
double CSC(double x) { return 1 / std::sin(x); }

double ARCSIN(double x) {
  CHECKCOR(x, "ARCSIN arg");
  if (std::fabs(x - 1) < SMALLN) return PIDIV2;
  if (std::fabs(x + 1) < SMALLN) return -PIDIV2;
  return std::atan(x / std::sqrt(1 - x * x));
}

double ARCCOS(double x) {
  CHECKCOR(x, "ARCCOS arg");
  if (std::fabs(x) < SMALLN) return PIDIV2;
  double r = std::atan(std::sqrt(1 - x * x) / x);
  return x < 0 ? r + PI : r;
}

double ARCCOT(double x) {
  CHECKNE0(x, "ARCCOT arg");
  return std::atan(1 / x);
}

double ARCSEC(double x) {
  CHECKNE0(x, "ARCSEC arg");
  return ARCCOS(1 / x);
}

double ARCCSC(double x) {
  CHECKNE0(x, "ARCCSC arg");
  return ARCSIN(1 / x);
}

// The C library's hyperbolic functions: exact near 0, where the exponential
// formulas cancel, and finite-limited where e^x overflows.
double SINH(double x) { return std::sinh(x); }
double COSH(double x) { return std::cosh(x); }

double TANH(double x) {
  if (IS_POS_OO(x)) return 1;
  if (IS_NEG_OO(x)) return -1;
  return std::tanh(x);
}

double COTH(double x) {
  if (IS_NEG_OO(x)) return -1;
  if (IS_POS_OO(x)) return 1;
  return 1 / std::tanh(x);
}

double SECH(double x) { return 1 / COSH(x); }

double CSCH(double x) {
  if (x == 0) return INFPATTERN;
  if (IS_POS_OO(x) || IS_NEG_OO(x)) return 0;
  return 1 / std::sinh(x);
}

double ARCSINH(double x) { return std::asinh(x); }

double ARCCOSH(double x) {
  CHECKGT1(x, "ARCCOSH(p) or ARCSECH(1/p) arg");
  return std::acosh(x);
}

double ARCTANH(double x) {
  CHECKBETWEEN1S(x, "ARCTANH(p) or ARCCOTH(1/p) arg");
  return std::atanh(x);
}

double ARCCOTH(double x) {
  CHECKNE0(x, "ARCCOTH arg");
  return ARCTANH(1 / x);
}

double ARCSECH(double x) {
  CHECKNE0(x, "ARCSECH arg");
  return ARCCOSH(1 / x);
}

double ARCCSCH(double x) {
  CHECKNE0(x, "ARCCSCH arg");
  return ARCSINH(1 / x);
}

// ---- Complex arithmetic ----

COMPLEX CDEF(double re, double im) { return {re, im}; }
double RE(COMPLEX z) { return z.RE; }
double IM(COMPLEX z) { return z.IM; }
bool CEQUAL(COMPLEX a, COMPLEX b) { return a.RE == b.RE && a.IM == b.IM; }
double CABS(COMPLEX z) { return std::sqrt(z.RE * z.RE + z.IM * z.IM); }

double CARG(COMPLEX z) {
  double x = z.RE, y = z.IM;
  if (x > 0) return y == 0 ? 0 : std::atan(y / x);
  if (x < 0) {
    if (y > 0) return std::atan(y / x) + PI;
    if (y == 0) return PI;
    return std::atan(y / x) - PI;
  }
  if (y > 0) return PIDIV2;
  if (y < 0) return -PIDIV2;
  if (y == 0 && x == 0) MATHERROR("ARG is undefined for imaginary zero");
  return x + y;  // not-a-number
}

COMPLEX CNEGATE(COMPLEX z) { return {-z.RE, -z.IM}; }

COMPLEX CSGN(COMPLEX z) {
  if (z.RE == 0 && z.IM == 0) return C_0;
  double a = CABS(z);
  return {z.RE / a, z.IM / a};
}

COMPLEX CINT(COMPLEX z) { return {std::trunc(z.RE), std::trunc(z.IM)}; }
COMPLEX CFRAC(COMPLEX z) { return {z.RE - std::trunc(z.RE), z.IM - std::trunc(z.IM)}; }
COMPLEX CFLOOR(COMPLEX z) { return {FLOOR(z.RE), FLOOR(z.IM)}; }
COMPLEX CCEIL(COMPLEX z) { return {-FLOOR(-z.RE), -FLOOR(-z.IM)}; }

COMPLEX CADD(COMPLEX z, COMPLEX w) { return {z.RE + w.RE, z.IM + w.IM}; }
COMPLEX CSUB(COMPLEX z, COMPLEX w) { return {z.RE - w.RE, z.IM - w.IM}; }

COMPLEX CMUL(COMPLEX z, COMPLEX w) {
  return {z.RE * w.RE - z.IM * w.IM, z.RE * w.IM + z.IM * w.RE};
}

COMPLEX CDIV(COMPLEX z, COMPLEX w) {
  double d = w.RE * w.RE + w.IM * w.IM;
  return {(z.RE * w.RE + z.IM * w.IM) / d, (z.IM * w.RE - z.RE * w.IM) / d};
}

COMPLEX CSQR(COMPLEX z) { return CMUL(z, z); }

COMPLEX CREMAINDER(COMPLEX z, COMPLEX w) { return CSUB(z, CMUL(w, CINT(CDIV(z, w)))); }
COMPLEX CDEGTORAD(COMPLEX z) { return CMUL(z, CPIDIV180); }
COMPLEX CRADTODEG(COMPLEX z) { return CMUL(z, C180DIVPI); }

COMPLEX CSTANDARDIZE(COMPLEX z, COMPLEX m, COMPLEX s) { return CDIV(CSUB(z, m), s); }

COMPLEX CEXP(COMPLEX z) {
  if (IS_POS_OO(z.IM) || IS_NEG_OO(z.IM)) MATHERROR("exp: c^(oo*1i) and c^(-oo*1i) are undefined");
  double e = std::exp(z.RE);
  return {e * std::cos(z.IM), e * std::sin(z.IM)};
}

COMPLEX CLN(COMPLEX z) { return {std::log(CABS(z)), CARG(z)}; }
COMPLEX CLOG(COMPLEX z, COMPLEX base) { return CDIV(CLN(z), CLN(base)); }
COMPLEX CLOGIT(COMPLEX z) { return CLN(CDIV(z, CSUB(C_1, z))); }

COMPLEX CLOGISTIC(COMPLEX z, bool alternative) {
  COMPLEX e = CEXP(z);
  COMPLEX r = CDIV(C_1, CADD(C_1, e));
  return alternative ? CMUL(r, e) : r;
}

namespace {
bool CIS_ZERO(COMPLEX z) { return z.RE == 0 && z.IM == 0; }
bool CIS_POS_OO(COMPLEX z) { return IS_POS_OO(z.RE) && z.IM == 0; }
bool CIS_NEG_OO(COMPLEX z) { return IS_NEG_OO(z.RE) && z.IM == 0; }
}  // namespace

COMPLEX CPWR(COMPLEX z, COMPLEX w) {
  if (CIS_POS_OO(w)) {
    double a = CABS(z);
    if (a < 1) return C_0;
    if (a > 1) return C_INFIN;
    MATHERROR("PWR: 1^oo is undefined");
  }
  if (CIS_NEG_OO(w)) {
    if (IS_POS_OO(z.RE) || IS_NEG_OO(z.RE) || IS_POS_OO(z.IM) || IS_NEG_OO(z.IM)) return C_0;
    MATHERROR("PWR: x^-oo is undefined except at x=oo,-oo,ooi,-ooi");
  }
  if (CIS_POS_OO(z)) {
    if (w.RE < 0) return C_0;
    if (w.RE > 0) return C_INFIN;
    MATHERROR("PWR: oo^x is undefined for RE(x) = 0");
  }
  if (CIS_ZERO(w)) {
    // Any nonzero base, a purely imaginary one included, gives 1.
    if (!CIS_ZERO(z)) return C_1;
    MATHERROR("PWR: 0^x is undefined for RE(x) =0");
  }
  if (CEQUAL(w, C_1)) return z;
  if (CIS_ZERO(z)) return w.RE < 0 ? C_INFIN : C_0;
  if (CEQUAL(z, C_1)) return C_1;
  return CEXP(CMUL(w, CLN(z)));
}

COMPLEX CSQRT(COMPLEX z) {
  if (z.RE == -1 && z.IM == 0) return C_I;
  return CPWR(z, C_HALF);
}

COMPLEX CROOT(COMPLEX z, double n) { return CPWR(z, CDEF(1 / n, 0)); }

// ---- Complex trigonometric and hyperbolic functions ----
// A real argument (imaginary part exactly 0) goes to the real function with
// its checks, so real-valued results stay exactly real.

namespace {
COMPLEX REAL_C(double x) { return {x, 0}; }
bool IS_REAL(COMPLEX z) { return z.IM == 0; }
COMPLEX TIMES_I(COMPLEX z) { return {-z.IM, z.RE}; }
COMPLEX CINV(COMPLEX z) { return CDIV(C_1, z); }
}  // namespace

COMPLEX CSIN(COMPLEX z) {
  if (IS_REAL(z)) return REAL_C(std::sin(z.RE));
  COMPLEX iz = TIMES_I(z);
  return CDIV(CSUB(CEXP(iz), CEXP(CNEGATE(iz))), C_2I);
}

COMPLEX CCOS(COMPLEX z) {
  if (IS_REAL(z)) return REAL_C(std::cos(z.RE));
  COMPLEX iz = TIMES_I(z);
  return CDIV(CADD(CEXP(iz), CEXP(CNEGATE(iz))), C_2);
}

COMPLEX CTAN(COMPLEX z) {
  if (IS_REAL(z)) return REAL_C(TAN(z.RE));
  return CDIV(CSIN(z), CCOS(z));
}

COMPLEX CCOT(COMPLEX z) {
  if (IS_REAL(z)) return REAL_C(COT(z.RE));
  return CINV(CTAN(z));
}

COMPLEX CSEC(COMPLEX z) {
  if (IS_REAL(z)) return REAL_C(SEC(z.RE));
  return CINV(CCOS(z));
}

COMPLEX CCSC(COMPLEX z) {
  if (IS_REAL(z)) return REAL_C(CSC(z.RE));
  return CINV(CSIN(z));
}

COMPLEX CASIN(COMPLEX z) {
  if (IS_REAL(z)) return REAL_C(ARCSIN(z.RE));
  return CDIV(CLN(CADD(TIMES_I(z), CSQRT(CSUB(C_1, CSQR(z))))), C_I);
}

// -i ln(z + i sqrt(1 - z^2)) is the principal value; the form with
// sqrt(z^2 - 1) leaves the principal strip for half the plane.
COMPLEX CACOS(COMPLEX z) {
  if (IS_REAL(z)) return REAL_C(ARCCOS(z.RE));
  return CDIV(CLN(CADD(z, TIMES_I(CSQRT(CSUB(C_1, CSQR(z)))))), C_I);
}

COMPLEX CATAN(COMPLEX z) {
  if (IS_REAL(z)) return REAL_C(std::atan(z.RE));
  COMPLEX iz = TIMES_I(z);
  COMPLEX q = CDIV(CSUB(CNEGATE(C_1), iz), CSUB(iz, C_1));
  return CMUL(CDIV(C_1, C_2I), CLN(q));
}

COMPLEX CACOT(COMPLEX z) {
  if (IS_REAL(z)) return REAL_C(ARCCOT(z.RE));
  return CATAN(CINV(z));
}

COMPLEX CASEC(COMPLEX z) {
  if (IS_REAL(z)) return REAL_C(ARCSEC(z.RE));
  return CACOS(CINV(z));
}

COMPLEX CACSC(COMPLEX z) {
  if (IS_REAL(z)) return REAL_C(ARCCSC(z.RE));
  return CASIN(CINV(z));
}

COMPLEX CSINH(COMPLEX z) {
  if (IS_REAL(z)) return REAL_C(SINH(z.RE));
  return CDIV(CSUB(CEXP(z), CEXP(CNEGATE(z))), C_2);
}

COMPLEX CCOSH(COMPLEX z) {
  if (IS_REAL(z)) return REAL_C(COSH(z.RE));
  return CDIV(CADD(CEXP(z), CEXP(CNEGATE(z))), C_2);
}

COMPLEX CTANH(COMPLEX z) {
  if (IS_REAL(z)) return REAL_C(TANH(z.RE));
  if (IS_POS_OO(z.RE)) return C_1;
  if (IS_NEG_OO(z.RE)) return CNEGATE(C_1);
  return CDIV(CSINH(z), CCOSH(z));
}

COMPLEX CCOTH(COMPLEX z) {
  if (IS_REAL(z)) return REAL_C(COTH(z.RE));
  if (IS_NEG_OO(z.RE)) return CNEGATE(C_1);
  if (IS_POS_OO(z.RE)) return C_1;
  return CINV(CTANH(z));
}

COMPLEX CSECH(COMPLEX z) {
  if (IS_REAL(z)) return REAL_C(SECH(z.RE));
  return CINV(CCOSH(z));
}

COMPLEX CCSCH(COMPLEX z) {
  if (IS_REAL(z)) return REAL_C(CSCH(z.RE));
  if (IS_POS_OO(z.RE) || IS_NEG_OO(z.RE)) return C_0;
  return CDIV(C_2, CSUB(CEXP(z), CEXP(CNEGATE(z))));
}

COMPLEX CASINH(COMPLEX z) {
  if (IS_REAL(z)) return REAL_C(ARCSINH(z.RE));
  return CLN(CADD(z, CSQRT(CADD(CSQR(z), C_1))));
}

// ln(z + sqrt(z + 1) sqrt(z - 1)) is the principal value; sqrt(z^2 - 1)
// would pick the wrong sheet for Re z < 0.
COMPLEX CACOSH(COMPLEX z) {
  if (IS_REAL(z)) return REAL_C(ARCCOSH(z.RE));
  return CLN(CADD(z, CMUL(CSQRT(CADD(z, C_1)), CSQRT(CSUB(z, C_1)))));
}

COMPLEX CATANH(COMPLEX z) {
  COMPLEX q = CDIV(CSUB(CNEGATE(z), C_1), CSUB(z, C_1));
  return CDIV(CLN(q), C_2);
}

COMPLEX CACOTH(COMPLEX z) { return CATANH(CINV(z)); }
COMPLEX CASECH(COMPLEX z) { return CACOSH(CINV(z)); }
COMPLEX CACSCH(COMPLEX z) { return CASINH(CINV(z)); }

}  // namespace tav
