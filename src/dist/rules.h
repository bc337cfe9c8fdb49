// Rules every distribution formula shares: the proportional-hazards rule for
// survival values, densities and discrete masses (with short forms for laws
// whose survival is known as e^(-z)), the power rule with 0^0 = 1
// and its check-free form for powers of one positive base, tail-accurate normal probabilities, whole-number conversion of discrete
// arguments and the Gompertz survival.  Header-only so the formula files
// inline them in the model's innermost loop.
// Calls: numlib/mathrules, numlib/special_functions.
// State: none.
#pragma once

#include <cmath>
#include <cstdint>
#include <limits>

#include "numlib/mathrules.h"
#include "numlib/special_functions.h"

namespace tav {

// The survival probability s raised to the hazard multiplier h.  A survival
// value a hair below 0 is rounding residue of 1 - (a sum), not a probability
// to raise to a fractional power, so it counts as 0.
inline double SDF(double s, double h) {
  if (h == 1) return s;
  if (h == 0) return 1;
  if (s <= 0) return 0;
  if (s == 1) return 1;
  return PWR(s, h);
}

// A survival value known as e^(-z) lies strictly between 0 and 1, as a
// normal number, for z in this range; there the rule's checks pass and its
// power is the logarithm's.
constexpr double EXP_SURVIVAL_LOW = 1e-15;
constexpr double EXP_SURVIVAL_HIGH = 700;

inline bool INNER_EXP_SURVIVAL(double z) {
  return z >= EXP_SURVIVAL_LOW && z <= EXP_SURVIVAL_HIGH;
}

// Exponents the power rule takes through the logarithm: finite, not whole.
inline bool FRACTIONAL_EXPONENT(double y) { return std::isfinite(y) && y != std::trunc(y); }

// SDF(e^(-z), h): where the power rule would take ln s, it is known as -z,
// so s^h is e^(-h z) without forming s and its logarithm.
inline double SDF_OF_EXP(double z, double h) {
  if (h != 1 && INNER_EXP_SURVIVAL(z) && FRACTIONAL_EXPONENT(h)) return std::exp(h * -z);
  return SDF(std::exp(-z), h);
}

// The density g * e^(-z) of a law with survival e^(-z), under a multiplier
// h other than 1: h * g * e^(-z) * (e^(-z))^(h-1) = h * g * e^(-h z), one
// exponential where the rule takes three.  Taken inside a box where every
// step of both ways is a normal number (z and h z at most EXP_DENSITY_HIGH,
// g within DENSITY_FACTOR_LIMIT of 1, h at least MULTIPLIER_LOW): there the
// two differ by rounding, and the short way keeps the digits the rule's
// logarithm of a rounded e^(-z) loses.  Also taken in the far tail under a
// multiplier below 1 (z beyond the box, h z inside it), where the rule's
// e^(-z) has lost its digits or underflowed and its S^(h-1) overflows,
// although the density itself is an ordinary number.  False elsewhere, so
// every other boundary of the rule stays the rule's.
constexpr double EXP_DENSITY_HIGH = 300;
constexpr double DENSITY_FACTOR_LIMIT = 1e100;
constexpr double MULTIPLIER_LOW = 1e-50;

inline bool PH_DENSITY_OF_EXP_APPLIES(double g, double z, double h) {
  if (h == 1 || !FRACTIONAL_EXPONENT(h - 1)) return false;
  if (!(h >= MULTIPLIER_LOW && h * z <= EXP_DENSITY_HIGH)) return false;
  if (!(g >= 1 / DENSITY_FACTOR_LIMIT && g <= DENSITY_FACTOR_LIMIT)) return false;
  bool inner = INNER_EXP_SURVIVAL(z) && z <= EXP_DENSITY_HIGH;
  bool far_tail = z > EXP_DENSITY_HIGH && h < 1;
  return inner || far_tail;
}

inline bool PH_DENSITY_OF_EXP(double g, double z, double h, double& density) {
  if (!PH_DENSITY_OF_EXP_APPLIES(g, z, h)) return false;
  density = h * g * std::exp(-(h * z));
  return true;
}

// The logarithms of the two short forms, where those forms are taken: the
// log of e^(-h z) is -h z, and of h g e^(-h z) it is ln(h g) - h z, so a
// log-likelihood needs neither the exponential nor the logarithm of its
// result.  Both differ from the log of the short form's value by rounding
// alone; they are the more accurate where that value nears 1.
inline bool LN_SDF_OF_EXP(double z, double h, double& ln) {
  if (!(h != 1 && INNER_EXP_SURVIVAL(z) && FRACTIONAL_EXPONENT(h))) return false;
  ln = h * -z;
  return true;
}

inline bool LN_PH_DENSITY_OF_EXP(double g, double z, double h, double& ln) {
  if (!PH_DENSITY_OF_EXP_APPLIES(g, z, h)) return false;
  ln = std::log(h * g) - h * z;
  return true;
}

// h * f * S^(h-1) through logarithms, for when the direct product is not a
// number: far in a tail under a multiplier below 1, S^(h-1) overflows while
// h * f underflows (0 * oo) or is merely tiny (oo), though the density is
// finite.  Keeps the direct product wherever logarithms cannot help.
inline double PH_DENSITY_BY_LOGS(double direct, double f, double h, double s) {
  if (std::isfinite(direct) || !(f > 0 && f < INFPATTERN) || !(h > 0 && h < INFPATTERN) || !(s > 0))
    return direct;
  return std::exp(std::log(h) + std::log(f) + (h - 1) * std::log(s));
}

// The density under multiplier h: h * f * S^(h-1), where surv(h - 1) is the
// same distribution's survival with multiplier h - 1.  The survival is only
// computed when h differs from 1.
template <typename SURV>
inline double PH_DENSITY(double f, double h, SURV surv) {
  if (h == 1 || f == 0) return f;
  double direct = h * f * surv(h - 1);
  if (std::isfinite(direct)) return direct;
  return PH_DENSITY_BY_LOGS(direct, f, h, surv(1.0));
}

// PH_DENSITY for a law whose density is formed from its own survival value
// s at multiplier 1: S^(h-1) is raised from s, not formed again.
inline double PH_DENSITY_FROM(double f, double h, double s) {
  if (h == 1 || f == 0) return f;
  return PH_DENSITY_BY_LOGS(h * f * SDF(s, h - 1), f, h, s);
}

// The mass of a discrete distribution under multiplier h: S(k-1)^h - S(k)^h,
// so that the masses add up to 1 - S_h like the survival says.  When S(k) is
// well below S(k-1) the difference is taken as it stands; otherwise it is
// S(k-1)^h * (1 - (1 - f/S(k-1))^h), so that tail masses keep their digits.
// surv(k) gives the survival at multiplier 1.
template <typename SURV>
inline double PH_MASS(double f, double h, int32_t k, SURV surv) {
  if (h == 1 || f == 0) return f;
  double before = surv(k - 1);
  if (before <= 0) return 0;
  double after = surv(k);
  if (after < 0.5 * before) return SDF(before, h) - SDF(after, h);
  return SDF(before, h) * -std::expm1(h * std::log1p(-f / before));
}

// x^y by the power rule, except that 0^0 is 1 inside distribution formulas.
inline double DPWR(double x, double y) {
  if (x == 0 && y == 0) return 1;
  return PWR(x, y);
}

// The largest whole exponent the power rule multiplies out; larger ones go
// through the logarithm.
constexpr double PWR_WHOLE_LIMIT = 32767;

// Powers of one positive finite base X with finite exponents: the power
// rule's values (none of its checks can fire there), with ln X taken at most
// once for all of them.
struct POSITIVE_BASE {
  double X;
  double LN_X = std::numeric_limits<double>::quiet_NaN();  // ln X once a power needed it

  // Whether x is such a base and y such an exponent.
  static bool APPLIES(double x, double y) {
    return x > 0 && x < INFPATTERN && std::fabs(y) < INFPATTERN;
  }

  double POW(double y) {
    if (y == 0) return 1;
    if (y == 1) return X;
    if (y == -1) return 1 / X;
    if (std::fabs(y) < PWR_WHOLE_LIMIT && y == std::trunc(y)) return IRPWR(X, static_cast<int32_t>(y));
    if (std::isnan(LN_X)) LN_X = std::log(X);
    return std::exp(y * LN_X);
  }
};

// x * ln y with 0 * ln 0 = 0, the log of a power with a zero exponent.
inline double XLOGY(double x, double y) { return x == 0 ? 0 : x * std::log(y); }

// Standard normal density, 0 beyond 8 standard units.
inline double STD_PHI(double x) {
  if (std::fabs(x) > 8) return 0;
  return std::exp(-0.5 * x * x) / SQRT_2PI;
}

// The upper tail 1 - PHI(x).  Below the mean it is PHI(-x) (no
// cancellation); above it the C library's complementary error function,
// which keeps full relative precision far into the tail, where NORMAL_CDF's
// approximations keep eight or nine digits.
inline double UPPER_PHI(double x) {
  if (x <= 0) return NORMAL_CDF(-x);
  return 0.5 * std::erfc(x / SQRT_2);
}

// ln PHI(x), continued past the point where PHI(x) underflows by the
// Mills-ratio continued fraction a + 1/(a + 2/(a + 3/(a + ...))).
inline double LN_LOWER_PHI(double x) {
  if (x > -30) return std::log(UPPER_PHI(-x));
  double a = -x;
  double d = a;
  for (int k = 40; k >= 1; --k) d = a + k / d;
  return -0.5 * a * a - std::log(SQRT_2PI * d);
}

// The largest magnitude a discrete time or count argument takes, so that
// k + 1 and n + k never overflow.
constexpr int32_t DISC_ARG_LIMIT = 1 << 30;

// A real made whole for a discrete formula: nearest, ties to even, held
// within DISC_ARG_LIMIT (infinities and not-a-number land on the limits).
inline int32_t ROUND_EVEN(double x) {
  if (!(x > -DISC_ARG_LIMIT)) return -DISC_ARG_LIMIT;
  if (x >= DISC_ARG_LIMIT) return DISC_ARG_LIMIT;
  return static_cast<int32_t>(std::nearbyint(x));
}

// ln(1/q) for a probability q, through log1p(q - 1) near 1 where q - 1 is
// exact and ln q is small.
inline double LN_RECIPROCAL(double q) { return q > 0.5 ? -std::log1p(q - 1) : -std::log(q); }

// (1 - e^(-d*t))/d, and t when d = 0: the difference quotient behind two
// exponentials with nearly equal rates.
inline double EXP_DIFF_QUOTIENT(double d, double t) {
  if (d == 0) return t;
  return -std::expm1(-d * t) / d;
}

// The survival of a Gompertz hazard alpha*e^(beta*t), not renormalized:
// 1 when t <= 0, exp(-alpha*t) when beta = 0, else
// exp((1 - e^(beta*t))*alpha/beta), with expm1 so a small beta keeps digits.
inline double GOMP_SDF(double t, double alpha, double beta) {
  if (t <= 0) return 1;
  if (beta == 0) return std::exp(-alpha * t);
  return std::exp(-std::expm1(beta * t) * alpha / beta);
}

}  // namespace tav
