// Distributions on the whole line: location a, scale b (z = (t - a)/b), some
// with a shape c.  Each distribution: its catalogue row, then density,
// survival and quantile.
// Calls: dist/rules.h, numlib/special_functions, numlib/mathrules.
// State: none.
#include <cmath>

#include "dist/formulas.h"

namespace tav {

// ---- NORMAL, GAUSSIAN (a mean, b standard deviation; time -oo..+oo)

double NORMAL_PDF(double t, double a, double b, double h) {
  double z = b == 0 ? NUMERICINFIN : (t - a) / b;
  double f = std::fabs(z) > 8 ? 0 : std::exp(-0.5 * z * z) / (b * SQRT_2PI);
  return PH_DENSITY(f, h, [=](double g) { return NORMAL_SDF(t, a, b, g); });
}

double NORMAL_SDF(double t, double a, double b, double h) {
  if (b == 0) return NUMERICINFIN;
  if (ISNEGINF(t)) return SDF(1, h);
  if (ISINF(t)) return SDF(0, h);
  double z = (t - a) / b;
  if (z > 8) return SDF(0, h);
  if (z < -8) return SDF(1, h);
  return SDF(UPPER_PHI(z), h);
}

double NORMAL_Q(double q, double a, double b) { return a + b * INV_NORMAL(q); }

bool NORMAL_LN_PDF(double t, double a, double b, double h, double& ln) {
  if (h != 1 || !(b > 0 && b < INFPATTERN)) return false;
  double z = (t - a) / b;
  if (!(std::fabs(z) <= 8)) return false;
  ln = -0.5 * z * z - std::log(b * SQRT_2PI);  // no exponential, no log of it
  return true;
}

// ---- LOGISTIC (a location, b scale)

// The density is symmetric in z; written with e^-|z| it never overflows.
double LOGISTIC_PDF(double t, double a, double b, double h) {
  double z = (t - a) / b;
  double f = 0;
  if (std::fabs(z) <= 400) {
    double e = std::exp(-std::fabs(z));
    f = e / (b * (1 + e) * (1 + e));
  }
  return PH_DENSITY(f, h, [=](double g) { return LOGISTIC_SDF(t, a, b, g); });
}

double LOGISTIC_SDF(double t, double a, double b, double h) {
  double z = (t - a) / b;
  if (z < -400) return SDF(1, h);
  if (z > 400) return SDF(0, h);
  return SDF(1 / (std::exp(z) + 1), h);
}

// ln f = -|z| - ln b - 2 ln(1 + e^(-|z|)) and ln S = -ln(1 + e^z), the
// logs of the forms above (one logarithm of a sum near 1 taken accurately).
bool LOGISTIC_LN_PDF(double t, double a, double b, double h, double& ln) {
  if (h != 1 || !(b > 0 && b < INFPATTERN)) return false;
  double z = (t - a) / b;
  if (!(std::fabs(z) <= 400)) return false;
  ln = -std::fabs(z) - std::log(b) - 2 * std::log1p(std::exp(-std::fabs(z)));
  return true;
}

bool LOGISTIC_LN_SDF(double t, double a, double b, double h, double& ln) {
  if (h != 1 || !(b > 0 && b < INFPATTERN)) return false;
  double z = (t - a) / b;
  if (!(std::fabs(z) <= 400)) return false;
  ln = -std::log1p(std::exp(z));
  return true;
}

double LOGISTIC_Q(double q, double a, double b) {
  if (q == 0) return -NUMERICINFIN;
  if (q == 1) return NUMERICINFIN;
  return a - b * std::log((1 - q) / q);
}

// ---- CAUCHY (a location, b scale)

double CAUCHY_PDF(double t, double a, double b, double h) {
  double z = (t - a) / b;
  double f = 1 / (PI * b * (1 + z * z));
  return PH_DENSITY(f, h, [=](double g) { return CAUCHY_SDF(t, a, b, g); });
}

// 0.5 - arctan(z)/pi, as the angle of (z, 1) so the far tail keeps its digits.
double CAUCHY_SDF(double t, double a, double b, double h) {
  double z = (t - a) / b;
  return SDF(std::atan2(1.0, z) / PI, h);
}

// tan((q - 1/2) pi) = -1/tan(pi q) = 1/tan(pi (1 - q)): the tail
// probability itself goes into the tangent, so neither tail loses its digits.
double CAUCHY_Q(double q, double a, double b) {
  if (q == 0) return -NUMERICINFIN;
  if (q < 0.5) return a - b / std::tan(PI * q);
  if (q > 0.5) return a + b / std::tan(PI * (1 - q));
  return a;
}

// ---- LAPLACE (a location, b scale)

double LAPLACE_PDF(double t, double a, double b, double h) {
  double z = (t - a) / b;
  double f = std::exp(-std::fabs(z)) / (2 * b);
  return PH_DENSITY(f, h, [=](double g) { return LAPLACE_SDF(t, a, b, g); });
}

double LAPLACE_SDF(double t, double a, double b, double h) {
  double z = (t - a) / b;
  if (t < a) return SDF(1 - std::exp(z) / 2, h);
  return SDF(std::exp(-z) / 2, h);
}

double LAPLACE_Q(double q, double a, double b) {
  if (q == 1) return NUMERICINFIN;
  if (q == 0) return -NUMERICINFIN;
  if (q < 0.5) return a + b * std::log(2 * q);
  return a - b * std::log(2 * (1 - q));
}

// ---- LARGEEXTREME1, GUMBEL (a location, b scale)

// e^-z * exp(-e^-z) as one exponential, which stays 0 (not 0 * oo) far left.
double LARGEEXTREME1_PDF(double t, double a, double b, double h) {
  double z = (t - a) / b;
  double f = std::exp(-z - std::exp(-z)) / b;
  return PH_DENSITY(f, h, [=](double g) { return LARGEEXTREME1_SDF(t, a, b, g); });
}

double LARGEEXTREME1_SDF(double t, double a, double b, double h) {
  double z = (t - a) / b;
  return SDF(-std::expm1(-std::exp(-z)), h);
}

double LARGEEXTREME1_Q(double q, double a, double b) {
  if (q == 0) return -NUMERICINFIN;
  if (q == 1) return NUMERICINFIN;
  return a - b * std::log(LN_RECIPROCAL(q));
}

// ---- SMALLEXTREME1 (a location, b scale)

double SMALLEXTREME1_PDF(double t, double a, double b, double h) {
  double z = (t - a) / b;
  double f = std::exp(z - std::exp(z)) / b;
  return PH_DENSITY(f, h, [=](double g) { return SMALLEXTREME1_SDF(t, a, b, g); });
}

double SMALLEXTREME1_SDF(double t, double a, double b, double h) {
  double z = (t - a) / b;
  return SDF(std::exp(-std::exp(z)), h);
}

double SMALLEXTREME1_Q(double q, double a, double b) {
  if (q == 0) return -NUMERICINFIN;
  if (q == 1) return NUMERICINFIN;
  return a + b * std::log(-std::log1p(-q));
}

// ---- HYPERBOLICSECANT (a location, b scale)

double HYPERBOLICSECANT_PDF(double t, double a, double b, double h) {
  double z = (t - a) / b;
  double f = std::fabs(z) >= LNINFIN ? 0 : 1 / (std::cosh(z) * PI * b);
  return PH_DENSITY(f, h, [=](double g) { return HYPERBOLICSECANT_SDF(t, a, b, g); });
}

// 1 - 2*arctan(e^z)/pi = 2*arctan(e^-z)/pi, the form without cancellation.
double HYPERBOLICSECANT_SDF(double t, double a, double b, double h) {
  double z = (t - a) / b;
  return SDF(2 * std::atan(std::exp(-z)) / PI, h);
}

double HYPERBOLICSECANT_Q(double q, double a, double b) {
  if (q == 0) return -NUMERICINFIN;
  return a + b * std::log(std::tan(PI * q / 2));
}

// ---- ASYMPTOTICRANGE (a location, b scale): w = 2*exp(-z/2)

double ASYMPTOTICRANGE_PDF(double t, double a, double b, double h) {
  double z = (t - a) / b;
  double w = 2 * std::exp(-z / 2);
  double f = (w == 0 || ISINF(w)) ? 0 : std::exp(-z) * (2 / b) * BESSK0(w);
  return PH_DENSITY(f, h, [=](double g) { return ASYMPTOTICRANGE_SDF(t, a, b, g); });
}

double ASYMPTOTICRANGE_SDF(double t, double a, double b, double h) {
  double z = (t - a) / b;
  double w = 2 * std::exp(-z / 2);
  if (w == 0) return SDF(0, h);
  if (ISINF(w)) return SDF(1, h);
  return SDF(1 - w * BESSK1(w), h);
}

// ---- FOLDEDNORMAL (a, b of the normal before folding; u = |t|)

double FOLDEDNORMAL_PDF(double t, double a, double b, double h) {
  double u = std::fabs(t);
  double f = (STD_PHI((u - a) / b) + STD_PHI((u + a) / b)) / b;
  return PH_DENSITY(f, h, [=](double g) { return FOLDEDNORMAL_SDF(t, a, b, g); });
}

// 1 - (PHI((u-a)/b) - PHI((-u-a)/b)) = Q((u-a)/b) + PHI((-u-a)/b).
double FOLDEDNORMAL_SDF(double t, double a, double b, double h) {
  double u = std::fabs(t);
  return SDF(UPPER_PHI((u - a) / b) + NORMAL_CDF((-u - a) / b), h);
}

// ---- SUBBOTIN (a location, b scale, c shape)

double SUBBOTIN_PDF(double t, double a, double b, double c, double h) {
  double z = (t - a) / b;
  double lnorm = (1 + 1 / c) * std::log(2.0) + LNGAMMA(1 + 1 / c);
  double f = std::exp(-DPWR(std::fabs(z), c) / 2 - lnorm) / b;
  return PH_DENSITY(f, h, [=](double g) { return SUBBOTIN_SDF(t, a, b, c, g); });
}

// Above a the tail is Q(1/c, .)/2 itself rather than (1 - P)/2.
double SUBBOTIN_SDF(double t, double a, double b, double c, double h) {
  double z = (t - a) / b;
  double x = DPWR(std::fabs(z), c) / 2;
  if (t > a) return SDF(IGAMMAC(1 / c, x) / 2, h);
  if (t < a) return SDF((1 + IGAMMA(1 / c, x)) / 2, h);
  return SDF(0.5, h);
}

double SUBBOTIN_Q(double q, double a, double b, double c) {
  if (q == 0.5) return a;
  return a + SGN(q - 0.5) * b * DPWR(INVCHISQ(std::fabs(2 * q - 1), 2 / c), 1 / c);
}

// ---- STUDENTT (a degrees of freedom; no location or scale)

// The gamma ratio through LNGAMMA, so large degrees of freedom do not give
// oo/oo.
double STUDENTT_PDF(double t, double a, double h) {
  double lf = LNGAMMA((a + 1) / 2) - LNGAMMA(a / 2) - 0.5 * std::log(PI * a) -
              (a + 1) / 2 * std::log1p(t * t / a);
  double f = std::exp(lf);
  return PH_DENSITY(f, h, [=](double g) { return STUDENTT_SDF(t, a, g); });
}

double STUDENTT_SDF(double t, double a, double h) { return SDF(STUDENTT(t, a), h); }

double STUDENTT_Q(double q, double a) { return STUDENTTINV(1 - q, a); }

// ---- COMPOUNDEXTREME (a, b, c): e = exp(t/b)

namespace {

// ln(b*e + a) with e = exp(t/b), safe when e overflows.
double ln_compound_base(double t, double a, double b) {
  double x = t / b;
  if (x > 0) return x + std::log(b + a * std::exp(-x));
  return std::log(b * std::exp(x) + a);
}

}  // namespace

double COMPOUNDEXTREME_PDF(double t, double a, double b, double c, double h) {
  double f = c * std::exp(c * std::log(a) + t / b - (c + 1) * ln_compound_base(t, a, b));
  return PH_DENSITY(f, h, [=](double g) { return COMPOUNDEXTREME_SDF(t, a, b, c, g); });
}

double COMPOUNDEXTREME_SDF(double t, double a, double b, double c, double h) {
  return SDF(std::exp(c * (std::log(a) - ln_compound_base(t, a, b))), h);
}

// ---- GENGUMBEL (a, b scale, c shape): u = a*e^(-t/b) is gamma(c)

double GENGUMBEL_PDF(double t, double a, double b, double c, double h) {
  double lu = std::log(a) - t / b;
  double f = std::exp(c * lu - std::exp(lu) - LNGAMMA(c)) / b;
  return PH_DENSITY(f, h, [=](double g) { return GENGUMBEL_SDF(t, a, b, c, g); });
}

double GENGUMBEL_SDF(double t, double a, double b, double c, double h) {
  return SDF(IGAMMA(c, a * std::exp(-t / b)), h);
}

double GENGUMBEL_Q(double q, double a, double b, double c) {
  if (q == 0) return -NUMERICINFIN;
  if (q == 1) return NUMERICINFIN;
  return -b * std::log(INVCHISQ(1 - q, 2 * c) / (2 * a));
}

}  // namespace tav
