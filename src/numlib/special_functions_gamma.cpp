// Gamma family: log-gamma and gamma, factorials and binomials, the
// incomplete gamma functions, and the Riemann zeta function.
// Calls: numlib/mathrules (checks, PWR, constants, complex arithmetic).
// State: FACT_TABLE, LOG_FACT_TABLE and ZC, written by INIT_SPECIAL_FUNCTIONS.
#include <cmath>
#include <cstdio>

#include "numlib/special_functions.h"

namespace tav {

double FACT_TABLE[FACT_TABLE_MAX + 1];      // i!
double LOG_FACT_TABLE[FACT_TABLE_MAX + 1];  // ln i!, 0 at i = 0
double ZC[ZETA_N + 1];                      // partial sums d_0 .. d_n of the zeta series

namespace {

// Incomplete gamma (GSER, GAMCF): relative convergence test and round limit.
constexpr double GAMMA_EPS = 1e-14;
constexpr int GAMMA_ROUNDS = 200;

// Log-gamma coefficients, 1-based as published; entry 0 is unused.
// P(1..24) and Q(1..24) are the three degree-7 rational approximations
// R1, R2, R3; P(25..29) the Stirling correction series.
constexpr double LGP[30] = {
    0.0,
    4.1208431858477,    85.6898206283132,   243.175243524421,   -261.721858385614,
    -922.261372880152,  -517.638349802321,  -77.4106407133295,  -2.20884399721618,
    5.15505761764082,   377.510679797217,   5268.98325591498,   19553.6055406304,
    12043.1738098716,   -20648.2942053253,  -15086.3022876672,  -1513.83183411507,
    -10377.0165173298,  -982710.228142049,  -19718301.1586092,  -87316754.3823839,
    111938535.429986,   481807710.277363,   -244832176.903288,  -240798698.017337,
    0.000806588089900001, -0.0005949973108889, 0.00079365006754279, -0.00277777777688189,
    0.083333333333333};
constexpr double LGQ[25] = {
    0.0,
    1.0,                45.6467718758591,   377.837248482394,   951.323597679706,
    846.075536202078,   262.308347026946,   24.4351966250631,   0.409779292109262,
    1.0,                128.909318901296,   3039.90304143943,   22029.5621441566,
    57120.255396025,    52622.8638384119,   14402.0903717009,   698.327414057351,
    1.0,                -2015.27519550048,  -311406.284734067,  -10485775.8304994,
    -111925411.626332,  -404435928.291436,  -435370714.804374,  -79026111.1418763};
constexpr double HALF_LN_2PI = 0.918938533204673;

// Rk(v): numerator P(8k-7..8k) over denominator Q(8k-7..8k), Horner's rule
// from the leading coefficient.
double lngamma_rational(int k, double v) {
  double num = LGP[8 * k - 7];
  double den = LGQ[8 * k - 7];
  for (int i = 8 * k - 6; i <= 8 * k; ++i) {
    num = num * v + LGP[i];
    den = den * v + LGQ[i];
  }
  return num / den;
}

// Stirling's series with the correction polynomial S(y^2).  Used for every
// x above 12, so large arguments stay finite; only a result beyond the
// double range becomes +oo.
double lngamma_stirling(double x) {
  double y = 1 / x;
  double u = y * y;
  double s = (((LGP[25] * u + LGP[26]) * u + LGP[27]) * u + LGP[28]) * u + LGP[29];
  double r = (x - 0.5) * std::log(x) - x + HALF_LN_2PI + y * s;
  return std::isfinite(r) ? r : NUMERICINFIN;
}

// ln gamma(x) for x >= 0 (steps 2-6 of the recipe).
double lngamma_nonnegative(double x) {
  if (x == 0) return NUMERICINFIN;
  if (x <= 0.5) {
    if (x < MACHINEEPSILON) return -std::log(x);
    return -std::log(x) + x * lngamma_rational(1, x + 1);
  }
  if (x <= 1.5) return (x - 1) * lngamma_rational(1, x);
  if (x <= 4) return (x - 2) * lngamma_rational(2, x);
  if (x <= 12) return lngamma_rational(3, x);
  return lngamma_stirling(x);
}

// ln n! for n that may exceed 32 bits (differences of 32-bit arguments).
double lnfact_wide(int64_t n) {
  if (n == 0) return 0;
  if (n < 0) CHECKGT0(static_cast<double>(n), "LNFACTORIAL arg n");
  if (n <= FACT_TABLE_MAX) return LOG_FACT_TABLE[n];
  return LNGAMMA(static_cast<double>(n) + 1);
}

void gamma_not_converged() { std::fputs("Warning: gamma SDF didn't completely converge\n", stdout); }

// The common factor x^a e^-x / gamma(a) of both incomplete-gamma parts.
double igamma_prefactor(double a, double x) { return std::exp(-x + a * std::log(x) - LNGAMMA(a)); }

}  // namespace

void INIT_SPECIAL_FUNCTIONS() {
  FACT_TABLE[0] = 1;
  LOG_FACT_TABLE[0] = 0;
  for (int32_t i = 1; i <= FACT_TABLE_MAX; ++i) {
    FACT_TABLE[i] = i * FACT_TABLE[i - 1];
    LOG_FACT_TABLE[i] = std::log(FACT_TABLE[i]);
  }
  ZETAINIT();
}

// Log-gamma, a piecewise rational approximation with reflection for x < 0.
double LNGAMMA(double x) {
  if (x < 0) {
    double z = -x;
    double i = std::trunc(z);
    // Poles at the non-positive integers: |gamma| is unbounded there.
    if (z == i) return NUMERICINFIN;
    double r = std::log(std::fabs(PI / std::sin(PI * (z - i))));
    return r - lngamma_nonnegative(z + 1);
  }
  return lngamma_nonnegative(x);
}

double GAMMA(double x) {
  if (x >= 1 && x <= FACT_TABLE_MAX + 1 && x == std::trunc(x)) {
    return FACT_TABLE[static_cast<int32_t>(x) - 1];
  }
  double g = std::exp(LNGAMMA(x));
  // gamma is negative on (-1, 0), (-3, -2), ...: where trunc(-x) is even.
  if (x < 0 && x != std::trunc(x) && std::fmod(std::trunc(-x), 2.0) == 0) g = -g;
  return g;
}

double LNFACT(int32_t n) { return lnfact_wide(n); }

double FACT(int32_t n) {
  CHECKGE0(n, "FACTORIAL arg n");
  if (n <= FACT_TABLE_MAX) return FACT_TABLE[n];
  return std::exp(LNFACT(n));
}

double LNBINOMIAL(int32_t n, int32_t k) {
  if (k == 0 || n == k) return 0;
  return lnfact_wide(n) - lnfact_wide(k) - lnfact_wide(static_cast<int64_t>(n) - k);
}

double COMB(int32_t n, int32_t k) {
  if (k == 0) return 1;
  if (k < 0) return 0;
  if (k == 1) return n;
  if (n < k) return 0;
  if (n == k) return 1;
  return std::round(std::exp(lnfact_wide(n) - lnfact_wide(k) - lnfact_wide(static_cast<int64_t>(n) - k)));
}

double PERMUTE(int32_t n, int32_t k) {
  if (k == 0) return 1;
  if (k == 1) return n;
  if (n < k) return 0;
  if (n == k) return std::round(std::exp(lnfact_wide(n)));
  return std::round(std::exp(lnfact_wide(n) - lnfact_wide(static_cast<int64_t>(n) - k)));
}

// Series part of the incomplete gamma, P(a, x) for x < a + 1.
double GSER(double a, double x) {
  if (x <= 0) return 0;
  double ap = a;
  double del = 1 / a;
  double sum = del;
  int n = 0;
  for (; n < GAMMA_ROUNDS; ++n) {
    ap += 1;
    del *= x / ap;
    sum += del;
    if (std::fabs(del) < std::fabs(sum) * GAMMA_EPS) break;
  }
  if (n == GAMMA_ROUNDS) gamma_not_converged();
  return sum * igamma_prefactor(a, x);
}

// Continued-fraction part of the incomplete gamma, Q(a, x) for x >= a + 1,
// in its renormalized (first-edition) form.
double GAMCF(double a, double x) {
  double gold = 0, g = 0;
  double a0 = 1, a1 = x, b0 = 0, b1 = 1, fac = 1;
  int n = 1;
  for (; n <= GAMMA_ROUNDS; ++n) {
    double an = n;
    double ana = an - a;
    a0 = (a1 + a0 * ana) * fac;
    b0 = (b1 + b0 * ana) * fac;
    double anf = an * fac;
    a1 = x * a0 + anf * a1;
    b1 = x * b0 + anf * b1;
    if (a1 != 0) {
      fac = 1 / a1;
      g = b1 * fac;
      if (std::fabs((g - gold) / g) < GAMMA_EPS) break;
      gold = g;
    }
  }
  if (n > GAMMA_ROUNDS) gamma_not_converged();
  return igamma_prefactor(a, x) * g;
}

double IGAMMA(double a, double x) {
  if (ISINF(x)) return 1;
  if (x >= a + 1) return 1 - GAMCF(a, x);
  return GSER(a, x);
}

double IGAMMAC(double a, double x) {
  if (ISINF(x)) return 0;
  if (x >= a + 1) return GAMCF(a, x);
  return 1 - GSER(a, x);
}

double IGAMMAE(double a, double x) { return PWR(x, -a) * IGAMMA(a, x); }

// Zeta by P. Borwein's alternating-series algorithm with n = 30 terms:
// ZC[k] are the partial sums d_k, ZC[n] the normalizer d_n.
void ZETAINIT() {
  double term = 1;
  ZC[0] = 1;
  for (int k = 0; k < ZETA_N; ++k) {
    term = term * 4 * (k + ZETA_N) * (ZETA_N - k) / ((2.0 * k + 2) * (2.0 * k + 1));
    ZC[k + 1] = ZC[k] + term;
  }
}

namespace {

// Within this distance of s = 1 the factor 1 - 2^(1-s) is formed from
// expm1, since 1 - 2/2^s would cancel to a few significant digits.
constexpr double ZETA_POLE_ZONE = 0.5;

// Below this the reflection's gamma factor overflows, so it is applied in logs.
constexpr double ZETA_LOG_REFLECTION = -170;

// Near 0 from below, 1 - s rounds away the digits that zeta(1 - s) needs,
// while the series is still accurate (its terms grow only like 30^-s); the
// two errors cross near s = -0.2.
constexpr double ZETA_SERIES_BELOW_ZERO = -0.2;

double zeta_series(double s) {
  double sum = 0;
  for (int k = ZETA_N - 1; k >= 0; --k) sum = (ZC[ZETA_N] - ZC[k]) / PWR(k + 1, s) - sum;
  double factor = std::fabs(s - 1) < ZETA_POLE_ZONE ? -std::expm1((1 - s) * std::log(2.0))
                                                    : 1 - 2 / PWR(2, s);
  return (sum / ZC[ZETA_N]) / factor;
}

// sin(pi s / 2), reduced to an argument in [-pi/2, pi/2] so that it keeps its
// relative accuracy near the zeros at even s.
double sin_half_pi(double s) {
  double r = std::fmod(s, 4.0);
  if (r > 2) r -= 4;
  if (r < -2) r += 4;
  if (r > 1) r = 2 - r;
  if (r < -1) r = -2 - r;
  return std::sin(PIDIV2 * r);
}

// Riemann's functional equation zeta(s) = 2^s pi^(s-1) sin(pi s/2)
// gamma(1-s) zeta(1-s) for s < 0: the alternating series loses every digit
// there, its terms growing like 30^-s.
double zeta_reflected(double s) {
  if (std::fmod(s, 2.0) == 0) return 0;  // the trivial zeros
  double sine = sin_half_pi(s);
  if (s >= ZETA_LOG_REFLECTION) {
    return PWR(2, s) * PWR(PI, s - 1) * sine * GAMMA(1 - s) * zeta_series(1 - s);
  }
  double log_size = s * std::log(2.0) + (s - 1) * std::log(PI) + std::log(std::fabs(sine)) +
                    LNGAMMA(1 - s) + std::log(zeta_series(1 - s));
  return std::copysign(std::exp(log_size), sine);
}

// -expm1(w) for complex w, without cancellation near w = 0.
COMPLEX cx_one_minus_exp(COMPLEX w) {
  double e = std::exp(w.RE);
  double half_sin = std::sin(w.IM / 2);
  double re = std::expm1(w.RE) * std::cos(w.IM) - 2 * half_sin * half_sin;
  return CDEF(-re, -e * std::sin(w.IM));
}

}  // namespace

double ZETA(double s) {
  if (s == 0) return -0.5;
  if (s == 1) return NUMERICINFIN;
  if (s < ZETA_SERIES_BELOW_ZERO) return zeta_reflected(s);
  return zeta_series(s);
}

COMPLEX CXZETA(COMPLEX s) {
  if (s.RE == 0 && s.IM == 0) return CDEF(-0.5, 0);
  if (s.RE == 1 && s.IM == 0) return CDEF(NUMERICINFIN, 0);
  // On the negative real axis the series cancels away; use the real reflection.
  if (s.IM == 0 && s.RE < ZETA_SERIES_BELOW_ZERO) return CDEF(zeta_reflected(s.RE), 0);
  COMPLEX sum = C_0;
  for (int k = ZETA_N - 1; k >= 0; --k) {
    COMPLEX term = CDIV(CDEF(ZC[ZETA_N] - ZC[k], 0), CPWR(CDEF(k + 1, 0), s));
    sum = CSUB(term, sum);
  }
  COMPLEX one_minus_s = CSUB(C_1, s);
  COMPLEX factor = CABS(one_minus_s) < ZETA_POLE_ZONE
                       ? cx_one_minus_exp(CMUL(one_minus_s, CDEF(std::log(2.0), 0)))
                       : CSUB(C_1, CDIV(C_2, CPWR(C_2, s)));
  return CDIV(CDIV(sum, CDEF(ZC[ZETA_N], 0)), factor);
}

}  // namespace tav
