// Distributions on a bounded range, and the circular von Mises.  Each
// distribution: its catalogue row, then density, survival and quantile.
// Calls: dist/rules.h, numlib/special_functions, numlib/mathrules.
// State: none.
#include <cmath>

#include "dist/formulas.h"

namespace tav {

// ---- ARCSINE (no parameters; time 0..1)

double ARCSINE_PDF(double t, double h) {
  double f = (t <= 0 || t >= 1) ? 0 : 1 / (PI * std::sqrt(t * (1 - t)));
  return PH_DENSITY(f, h, [=](double g) { return ARCSINE_SDF(t, g); });
}

// 1 - (2/pi)*arcsin(sqrt t), and (2/pi)*arcsin(sqrt(1 - t)) above 1/2, so
// that t itself, never 1 - (1 - t), sits under the root near either end.
double ARCSINE_SDF(double t, double h) {
  if (t <= 0) return SDF(1, h);
  if (t >= 1) return SDF(0, h);
  if (t < 0.5) return SDF(1 - 2 / PI * std::asin(std::sqrt(t)), h);
  return SDF(2 / PI * std::asin(std::sqrt(1 - t)), h);
}

double ARCSINE_Q(double q) {
  double s = std::sin(q * PI / 2);
  return s * s;
}

// ---- BETA (a, b shapes; time 0..1)

double BETA_PDF(double t, double a, double b, double h) {
  double f;
  if (t < 0 || t > 1) {
    f = 0;
  } else if ((t == 0 && a < 1) || (t == 1 && b < 1)) {
    f = NUMERICINFIN;
  } else {
    double lnb = LNGAMMA(a) + LNGAMMA(b) - LNGAMMA(a + b);
    f = std::exp(XLOGY(a - 1, t) + XLOGY(b - 1, 1 - t) - lnb);
  }
  return PH_DENSITY(f, h, [=](double g) { return BETA_SDF(t, a, b, g); });
}

double BETA_SDF(double t, double a, double b, double h) {
  if (t < 0) return SDF(1, h);
  if (t > 1) return SDF(0, h);
  return SDF(IBETAC(t, a, b), h);
}

// ---- DISK (a location, b scale; time a..a+4b): the squared distance of two
// points drawn uniformly from a disk

double DISK_PDF(double t, double a, double b, double h) {
  double z = (t - a) / b;
  double f = 0;
  if (t >= a && t <= a + 4 * b) {
    f = (1 - std::sqrt(z * (1 - z / 4)) / PI - 2 / PI * std::asin(std::sqrt(z) / 2)) / b;
  }
  return PH_DENSITY(f, h, [=](double g) { return DISK_SDF(t, a, b, g); });
}

double DISK_SDF(double t, double a, double b, double h) {
  if (t <= a) return SDF(1, h);
  if (t >= a + 4 * b) return SDF(0, h);
  double z = (t - a) / b;
  double cdf = (z - 0.5) - std::sqrt(4 * z - z * z) * (z + 2) / (4 * PI) -
               std::asin(z / 2 - 1) / PI - 2 / PI * std::asin(std::sqrt(z) / 2) * (z - 2);
  return SDF(1 - cdf, h);
}

// ---- HORSESHOE (a centre, b half-width, c power; time a-b..a+b)

double HORSESHOE_PDF(double t, double a, double b, double c, double h) {
  double f = 0;
  if (t >= a - b && t <= a + b) f = (c + 1) * DPWR(std::fabs((t - a) / b), c) / (2 * b);
  return PH_DENSITY(f, h, [=](double g) { return HORSESHOE_SDF(t, a, b, c, g); });
}

double HORSESHOE_SDF(double t, double a, double b, double c, double h) {
  if (t < a - b) return SDF(1, h);
  if (t > a + b) return SDF(0, h);
  double z = (t - a) / b;
  if (t < a) return SDF(1 - (1 - DPWR(-z, c + 1)) / 2, h);
  return SDF(1 - (DPWR(z, c + 1) + 1) / 2, h);
}

double HORSESHOE_Q(double q, double a, double b, double c) {
  if (q < 0.5) return a - b * DPWR(1 - 2 * q, 1 / (c + 1));
  return a + b * DPWR(2 * q - 1, 1 / (c + 1));
}

// ---- POWERFUNCTION (a lower end, b width, c power; time a..a+b)

double POWERFUNCTION_PDF(double t, double a, double b, double c, double h) {
  double f = 0;
  if (t >= a && t <= a + b) f = c / b * DPWR((t - a) / b, c - 1);
  return PH_DENSITY(f, h, [=](double g) { return POWERFUNCTION_SDF(t, a, b, c, g); });
}

double POWERFUNCTION_SDF(double t, double a, double b, double c, double h) {
  if (t < a) return SDF(1, h);
  if (t > a + b) return SDF(0, h);
  return SDF(1 - DPWR((t - a) / b, c), h);
}

double POWERFUNCTION_Q(double q, double a, double b, double c) {
  return a + b * DPWR(q, 1 / c);
}

// ---- REVPOWERFUNCTION (a lower end, b width, c power; time a..a+b)

double REVPOWERFUNCTION_PDF(double t, double a, double b, double c, double h) {
  double f = 0;
  if (t >= a && t <= a + b) f = c / b * DPWR((a + b - t) / b, c - 1);
  return PH_DENSITY(f, h, [=](double g) { return REVPOWERFUNCTION_SDF(t, a, b, c, g); });
}

double REVPOWERFUNCTION_SDF(double t, double a, double b, double c, double h) {
  if (t < a) return SDF(1, h);
  if (t > a + b) return SDF(0, h);
  return SDF(DPWR(1 - (t - a) / b, c), h);
}

double REVPOWERFUNCTION_Q(double q, double a, double b, double c) {
  return a + b * (1 - DPWR(1 - q, 1 / c));
}

// ---- RAISEDCOSINE (a centre, b scale; time a-pi*b..a+pi*b)

double RAISEDCOSINE_PDF(double t, double a, double b, double h) {
  double z = (t - a) / b;
  double f = std::fabs(z) >= PI ? 0 : (1 + std::cos(z)) / (2 * PI * b);
  return PH_DENSITY(f, h, [=](double g) { return RAISEDCOSINE_SDF(t, a, b, g); });
}

double RAISEDCOSINE_SDF(double t, double a, double b, double h) {
  double z = (t - a) / b;
  if (z <= -PI) return SDF(1, h);
  if (z >= PI) return SDF(0, h);
  return SDF(1 - (std::sin(z) / PI + z / PI + 1) / 2, h);
}

// ---- UNIFORM, RECTANGULAR (bounds a, b, given by the truncation points)

namespace {

// Bounds that describe no interval, or the whole line, stand for (0, 1).
void uniform_bounds(double& a, double& b) {
  if (b <= a || (ISINF(b) && ISNEGINF(a))) {
    a = 0;
    b = 1;
  }
}

}  // namespace

double UNIFORM_PDF(double t, double a, double b, double h) {
  uniform_bounds(a, b);
  double f = (t >= a && t <= b) ? 1 / (b - a) : 0;
  return PH_DENSITY(f, h, [=](double g) { return UNIFORM_SDF(t, a, b, g); });
}

double UNIFORM_SDF(double t, double a, double b, double h) {
  uniform_bounds(a, b);
  if (t < a) return SDF(1, h);
  if (t > b) return SDF(0, h);
  return SDF(1 - (t - a) / (b - a), h);
}

double UNIFORM_Q(double q, double a, double b) {
  uniform_bounds(a, b);
  return a + (b - a) * q;
}

// ---- VONMISES (a mean direction, b concentration; density on 0 < t < 2*pi)

namespace {

// The integral from 0 to x of the von Mises density centred at pi, continued
// periodically past [0, 2*pi] so that differences of it integrate across 0.
double vonmises_centred_integral(double x, double kappa) {
  double turns = std::floor(x / TWOPI);
  return turns + VONMISESCDF(x - turns * TWOPI, kappa);
}

}  // namespace

// exp(b*cos(t - a))/(2*pi*I0(b)), scaled by e^-b on both sides so large
// concentrations do not overflow the numerator first.
double VONMISES_PDF(double t, double a, double b, double h) {
  double f = 0;
  if (t > 0 && t < TWOPI) {
    f = std::exp(b * (std::cos(t - a) - 1)) / (TWOPI * BESSI0(b) * std::exp(-b));
  }
  return PH_DENSITY(f, h, [=](double g) { return VONMISES_SDF(t, a, b, g); });
}

// 1 - the integral of the density from 0 to t, through the centred
// distribution function shifted by pi - a.
double VONMISES_SDF(double t, double a, double b, double h) {
  if (t <= 0) return SDF(1, h);
  if (t >= TWOPI) return SDF(0, h);
  double shift = PI - a;
  double cdf = vonmises_centred_integral(t + shift, b) - vonmises_centred_integral(shift, b);
  return SDF(1 - cdf, h);
}

}  // namespace tav
