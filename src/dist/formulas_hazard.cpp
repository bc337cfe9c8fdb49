// Lifetime models defined by their hazard (time 0..+oo): Gompertz and its
// relatives, the linear hazard, and the two-exponential mixtures.  Each
// distribution: its catalogue row, then density, survival and quantile.
// Calls: dist/rules.h, numlib/mathrules.
// State: none.
#include <cmath>

#include "dist/formulas.h"

namespace tav {

// ---- GOMPERTZ (a1 initial hazard, b1 age slope).  With b1 < 0 the hazard
// a1*e^(b1*t) leaves mass exp(a1/b1) that never fails; the distribution is
// renormalized over the failures.

double GOMPERTZ_PDF(double t, double a1, double b1, double h) {
  double f;
  if (t <= 0) {
    f = 0;
  } else if (b1 == 0) {
    f = a1 * std::exp(-a1 * t);
  } else {
    f = a1 * std::exp(b1 * t - a1 * std::expm1(b1 * t) / b1);
    if (b1 < 0) f /= -std::expm1(a1 / b1);
  }
  return PH_DENSITY(f, h, [=](double g) { return GOMPERTZ_SDF(t, a1, b1, g); });
}

// For b1 < 0: 1 - (1 - G)/(1 - e^(a1/b1)) = (G - e^(a1/b1))/(1 - e^(a1/b1)).
double GOMPERTZ_SDF(double t, double a1, double b1, double h) {
  if (t <= 0) return SDF(1, h);
  double g = GOMP_SDF(t, a1, b1);
  if (b1 >= 0) return SDF(g, h);
  double floor_mass = std::exp(a1 / b1);
  return SDF((g - floor_mass) / (1 - floor_mass), h);
}

// Without renormalization (b1 >= 0), ln S = -a1 (e^(b1 t) - 1)/b1 (-a1 t
// when b1 = 0) and ln f = ln a1 + b1 t + ln S.
bool GOMPERTZ_LN_SDF(double t, double a1, double b1, double h, double& ln) {
  if (h != 1 || !(t > 0 && t < INFPATTERN && b1 >= 0 && b1 < INFPATTERN && a1 > 0 && a1 < INFPATTERN))
    return false;
  ln = b1 == 0 ? -a1 * t : -std::expm1(b1 * t) * a1 / b1;
  return std::isfinite(ln);
}

bool GOMPERTZ_LN_PDF(double t, double a1, double b1, double h, double& ln) {
  double ln_s;
  if (!GOMPERTZ_LN_SDF(t, a1, b1, h, ln_s)) return false;
  ln = std::log(a1) + (b1 == 0 ? ln_s : b1 * t + ln_s);
  return std::isfinite(ln);
}

double GOMPERTZ_Q(double q, double a1, double b1) {
  if (q == 1) return NUMERICINFIN;
  if (b1 == 0) return -std::log1p(-q) / a1;
  if (b1 < 0) {
    double e = std::exp(a1 / b1);
    return std::log1p(-(b1 / a1) * std::log1p(-(1 - e) * q)) / b1;
  }
  return std::log1p(-(b1 / a1) * std::log1p(-q)) / b1;
}

// ---- LINEARHAZARD (a initial hazard, b slope)

double LINEARHAZ_PDF(double t, double a, double b, double h) {
  double f = t <= 0 ? 0 : (a + b * t) * LINEARHAZ_SDF(t, a, b, 1);
  return PH_DENSITY(f, h, [=](double g) { return LINEARHAZ_SDF(t, a, b, g); });
}

double LINEARHAZ_SDF(double t, double a, double b, double h) {
  if (t <= 0) return SDF(1, h);
  return SDF(std::exp(-a * t - b * t * t / 2), h);
}

// ---- MAKEHAM (a1 constant hazard, a2 and b2 of the Gompertz part)

double MAKEHAM_PDF(double t, double a1, double a2, double b2, double h) {
  double f = t < 0 ? 0 : (a1 + a2 * std::exp(b2 * t)) * MAKEHAM_SDF(t, a1, a2, b2, 1);
  return PH_DENSITY(f, h, [=](double g) { return MAKEHAM_SDF(t, a1, a2, b2, g); });
}

double MAKEHAM_SDF(double t, double a1, double a2, double b2, double h) {
  if (t <= 0) return SDF(1, h);
  return SDF(std::exp(-a1 * t) * GOMP_SDF(t, a2, b2), h);
}

// ---- SILER (a1, b1 of the falling infant hazard, a2 constant, a3, b3 of
// the rising senescent hazard)

double SILER_PDF(double t, double a1, double b1, double a2, double a3, double b3, double h) {
  double f = 0;
  if (t >= 0) {
    double hazard = a1 * std::exp(-b1 * t) + a2 + a3 * std::exp(b3 * t);
    f = hazard * SILER_SDF(t, a1, b1, a2, a3, b3, 1);
  }
  return PH_DENSITY(f, h, [=](double g) { return SILER_SDF(t, a1, b1, a2, a3, b3, g); });
}

double SILER_SDF(double t, double a1, double b1, double a2, double a3, double b3, double h) {
  if (t <= 0) return SDF(1, h);
  return SDF(GOMP_SDF(t, a1, -b1) * std::exp(-a2 * t) * GOMP_SDF(t, a3, b3), h);
}

// ---- MIXMAKEHAM (p proportion, a1 and a2 the two constant hazards, a3, b3
// of the shared Gompertz part)

double MIXMAKEHAM_PDF(double t, double p, double a1, double a2, double a3, double b3, double h) {
  double f = 0;
  if (t >= 0) {
    double rising = a3 * std::exp(b3 * t);
    if (p > 0) f += p * (a1 + rising) * MAKEHAM_SDF(t, a1, a3, b3, 1);
    if (p < 1) f += (1 - p) * (a2 + rising) * MAKEHAM_SDF(t, a2, a3, b3, 1);
  }
  return PH_DENSITY(f, h, [=](double g) { return MIXMAKEHAM_SDF(t, p, a1, a2, a3, b3, g); });
}

double MIXMAKEHAM_SDF(double t, double p, double a1, double a2, double a3, double b3, double h) {
  if (t <= 0) return SDF(1, h);
  double g = GOMP_SDF(t, a3, b3);
  double s = 0;
  if (p > 0) s += p * std::exp(-a1 * t) * g;
  if (p < 1) s += (1 - p) * std::exp(-a2 * t) * g;
  return SDF(s, h);
}

// ---- FL2PT, HYPER2EXP (p proportion, h1 and h2 the two rates)

double FL2PT_PDF(double t, double p, double h1, double h2, double h) {
  double f = t < 0 ? 0 : p * h1 * std::exp(-h1 * t) + (1 - p) * h2 * std::exp(-h2 * t);
  return PH_DENSITY(f, h, [=](double g) { return FL2PT_SDF(t, p, h1, h2, g); });
}

double FL2PT_SDF(double t, double p, double h1, double h2, double h) {
  if (t <= 0) return SDF(1, h);
  return SDF(p * std::exp(-h1 * t) + (1 - p) * std::exp(-h2 * t), h);
}

// ---- HYPO2EXP (a, b the rates of two exponential stages in series).  The
// difference of exponentials over b - a is formed as e^(-a*t) times a
// difference quotient, so rates that are equal (the Erlang law a^2*t*e^(-a*t))
// or nearly equal give the limit rather than oo or cancelled digits.  Both
// formulas are symmetric in a and b; the slower rate leads, so the quotient
// never overflows.

double HYPO2EXP_PDF(double t, double a, double b, double h) {
  double slow = MIN(a, b);
  double f = t < 0 ? 0 : a * b * std::exp(-slow * t) * EXP_DIFF_QUOTIENT(std::fabs(b - a), t);
  return PH_DENSITY(f, h, [=](double g) { return HYPO2EXP_SDF(t, a, b, g); });
}

// (b e^(-a t) - a e^(-b t))/(b - a) = e^(-a t) (1 + a (1 - e^(-(b-a) t))/(b - a)).
double HYPO2EXP_SDF(double t, double a, double b, double h) {
  if (t <= 0) return SDF(1, h);
  double slow = MIN(a, b);
  return SDF(std::exp(-slow * t) * (1 + slow * EXP_DIFF_QUOTIENT(std::fabs(b - a), t)), h);
}

}  // namespace tav
