// Arithmetic rules of the numerical library: the machine constants measured
// at start-up, numeric infinity, the argument checks with their "math" error
// messages, the power rule, logarithms, rounding and integer helpers, the
// trigonometric and hyperbolic functions, and complex arithmetic.
// Calls: base/fatal (MATHERROR), numlib/numtext (numbers in messages).
// State: the constants below, written once by INIT_MATH and read-only after.
#pragma once

#include <cstdint>
#include <string>

namespace tav {

struct COMPLEX {
  double RE;
  double IM;
};

// Machine constants (INIT_MATH).
extern int32_t FBASE;
extern bool F_ROUNDS;
extern double MACHINEEPSILON, SQRTEPSILON;
extern int32_t REALBITS, EXPOSIZE, EXPBITS, LARGESTEXP, MANBITS;
extern double LNINFIN, NUMERICINFIN, INFPATTERN, NEGINFPATTERN, ABSZERO;
extern bool SYMBOLINFIN;  // number-to-text writes +oo and -oo

// Mathematical constants (the square roots written as the doubles nearest
// them, which is what sqrt gives).
constexpr double PI = 3.141592653589793;
constexpr double PIDIV2 = PI / 2;
constexpr double TWOPI = 2 * PI;
constexpr double SQRT_2PI = 2.5066282746310002;
constexpr double SQRT_PI = 1.7724538509055159;
constexpr double SQRT_2 = 1.4142135623730951;
constexpr double TWODIVSQRT_PI = 2 / SQRT_PI;
constexpr double FOURDIVSQRT_PI = 4 / SQRT_PI;
constexpr double R_PER_D = PI / 180;
constexpr double D_PER_R = 180 / PI;
constexpr double INVPI = 1 / PI;
constexpr double TWOINVPI = 2 / PI;
constexpr double INV4PI = 1 / (4 * PI);
constexpr double LN10 = 2.302585092994046;
constexpr double SMALLN = 1e-37;

// Physical constants (CODATA 1998, SI units).
constexpr double PLANCK = 6.62606876e-34;
constexpr double HBAR = 1.054571596e-34;
constexpr double AVOGADRO = 6.02214199e+23;
constexpr double ATOMIC_MASS = 1.66053873e-27;
constexpr double BOHR_MAGNETON = 9.27400899e-24;
constexpr double BOHR_RADIUS = 5.291772083e-11;
constexpr double BOLTZMANN = 1.3806503e-23;
constexpr double RYDBERG = 10973731.568549;
constexpr double LIGHT_SPEED = 299792458;
constexpr double GAS_CONSTANT = 8.314472;
constexpr double GRAVITATION = 6.673e-11;
constexpr double EULER = 0.5772156649015329;

// Complex constants; the infinite ones follow the measured numeric infinity.
constexpr COMPLEX C_0 = {0, 0};
constexpr COMPLEX C_1 = {1, 0};
constexpr COMPLEX C_2 = {2, 0};
constexpr COMPLEX C_I = {0, 1};
constexpr COMPLEX C_2I = {0, 2};
constexpr COMPLEX C_HALF = {0.5, 0};
constexpr COMPLEX C_NHALF = {-0.5, 0};
constexpr COMPLEX CPIDIV180 = {PI / 180, 0};
constexpr COMPLEX C180DIVPI = {180 / PI, 0};
extern COMPLEX C_INFIN, C_NEGINFIN;

void DISABLE_FPEXCEPTIONS();
void INIT_MATH();

[[noreturn]] void MATHERROR(const std::string& message);

// Infinity tests against the library's numeric infinity.
bool ISNAN(double x);
bool ISINF(double x);
bool ISNEGINF(double x);
bool ISANINF(double x);

// Argument checks: pass silently or stop with "Bad " + label + ...
void CHECKPROB(double x, const std::string& label);
void CHECKGT1(double x, const std::string& label);
void CHECKGE0(double x, const std::string& label);
void CHECKGT0(double x, const std::string& label);
void CHECKNE0(double x, const std::string& label);
void CHECKCOR(double x, const std::string& label);
void CHECKBETWEEN1S(double x, const std::string& label);

// Powers and roots.
double PWR(double x, double y);
double IRPWR(double x, int32_t n);
double ROOT(double x, double n);
double ESQRT(double x);
double TRUNCEXP(double x);
double DIVIDE(double x, double y);

// Logarithms.
double LOG(double x);
double LOG10(double x);
double LOGBASE(double x, double base);
double LOGIT(double x);
double LOGISTIC(double x, bool alternative);

// Rounding and integer helpers.
double FLOOR(double x);
double CEIL(double x);
double R_INT(double x);
double MODULO(double x, double y);
double REMAINDER(double x, double y);
// IMOD(a, 0) = a: the language's integer MOD stops on a zero divisor before
// it gets here.
int32_t IMOD(int32_t a, int32_t b);
int32_t SGN(double x);
int32_t ISGN(int32_t n);
int32_t ISIGN(int32_t a, int32_t b);
double RSIGN(double x, double y);
double MIN(double x, double y);
double MAX(double x, double y);
int32_t IMIN(int32_t a, int32_t b);
int32_t IMAX(int32_t a, int32_t b);
// GCD is never negative: gcd(a, 0) = |a|, gcd(0, 0) = 0.  LCM = a*b/GCD in
// 64 bits, so lcm(a, 0) = 0.
int32_t GCD(int32_t a, int32_t b);
int32_t LCM(int32_t a, int32_t b);
double FISHER(double x);
double FISHERINV(double x);
double STANDARDIZE(double x, double m, double s);
void SWAPR(double& x, double& y);

// Trigonometric and hyperbolic functions (sine, cosine and arc tangent are the
// C library's).
double TAN(double x);
double COT(double x);
double SEC(double x);
double CSC(double x);
double ARCSIN(double x);
double ARCCOS(double x);
double ARCCOT(double x);
double ARCSEC(double x);
double ARCCSC(double x);
double SINH(double x);
double COSH(double x);
double TANH(double x);
double COTH(double x);
double SECH(double x);
double CSCH(double x);
double ARCSINH(double x);
double ARCCOSH(double x);
double ARCTANH(double x);
double ARCCOTH(double x);
double ARCSECH(double x);
double ARCCSCH(double x);

// Complex arithmetic and functions.
COMPLEX CDEF(double re, double im);
double RE(COMPLEX z);
double IM(COMPLEX z);
bool CEQUAL(COMPLEX a, COMPLEX b);
double CABS(COMPLEX z);
double CARG(COMPLEX z);
COMPLEX CNEGATE(COMPLEX z);
COMPLEX CSGN(COMPLEX z);
COMPLEX CINT(COMPLEX z);
COMPLEX CFRAC(COMPLEX z);
COMPLEX CFLOOR(COMPLEX z);
COMPLEX CCEIL(COMPLEX z);
COMPLEX CREMAINDER(COMPLEX z, COMPLEX w);
COMPLEX CDEGTORAD(COMPLEX z);
COMPLEX CRADTODEG(COMPLEX z);
COMPLEX CADD(COMPLEX z, COMPLEX w);
COMPLEX CSUB(COMPLEX z, COMPLEX w);
COMPLEX CMUL(COMPLEX z, COMPLEX w);
COMPLEX CDIV(COMPLEX z, COMPLEX w);
COMPLEX CSQR(COMPLEX z);
COMPLEX CEXP(COMPLEX z);
COMPLEX CLN(COMPLEX z);
COMPLEX CLOG(COMPLEX z, COMPLEX base);
// z^0 = 1 for every z other than 0 (purely imaginary bases included);
// 0^0 is a math error.
COMPLEX CPWR(COMPLEX z, COMPLEX w);
COMPLEX CSQRT(COMPLEX z);
COMPLEX CROOT(COMPLEX z, double n);
COMPLEX CLOGIT(COMPLEX z);
COMPLEX CLOGISTIC(COMPLEX z, bool alternative);
COMPLEX CSTANDARDIZE(COMPLEX z, COMPLEX m, COMPLEX s);
COMPLEX CSIN(COMPLEX z);
COMPLEX CCOS(COMPLEX z);
COMPLEX CTAN(COMPLEX z);
COMPLEX CCOT(COMPLEX z);
COMPLEX CSEC(COMPLEX z);
COMPLEX CCSC(COMPLEX z);
COMPLEX CASIN(COMPLEX z);
COMPLEX CACOS(COMPLEX z);
COMPLEX CATAN(COMPLEX z);
COMPLEX CACOT(COMPLEX z);
COMPLEX CASEC(COMPLEX z);
COMPLEX CACSC(COMPLEX z);
COMPLEX CSINH(COMPLEX z);
COMPLEX CCOSH(COMPLEX z);
COMPLEX CTANH(COMPLEX z);
COMPLEX CCOTH(COMPLEX z);
COMPLEX CSECH(COMPLEX z);
COMPLEX CCSCH(COMPLEX z);
COMPLEX CASINH(COMPLEX z);
COMPLEX CACOSH(COMPLEX z);
COMPLEX CATANH(COMPLEX z);
COMPLEX CACOTH(COMPLEX z);
COMPLEX CASECH(COMPLEX z);
COMPLEX CACSCH(COMPLEX z);

}  // namespace tav
