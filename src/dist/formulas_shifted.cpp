// Shifted (threshold) distributions: threshold a, scale b, shape c, with
// z = (t - a)/b unless a row says otherwise.  Each distribution: its
// catalogue row, then density, survival and quantile.
// Calls: dist/rules.h, numlib/special_functions, numlib/mathrules.
// State: none.
#include <cmath>

#include "dist/formulas.h"

namespace tav {

// ---- CHI (a threshold, b scale, c degrees of freedom; time a..+oo)

double CHI_PDF(double t, double a, double b, double c, double h) {
  double f = 0;
  if (t >= a) {
    double z = (t - a) / b;
    double ln_rest = (1 - c / 2) * std::log(2.0) - z * z / 2 - LNGAMMA(c / 2) - std::log(b);
    if (z == 0) {
      f = c < 1 ? NUMERICINFIN : (c == 1 ? std::exp(ln_rest) : 0);
    } else {
      f = std::exp((c - 1) * std::log(z) + ln_rest);
    }
  }
  return PH_DENSITY(f, h, [=](double g) { return CHI_SDF(t, a, b, c, g); });
}

double CHI_SDF(double t, double a, double b, double c, double h) {
  if (t < a) return SDF(1, h);
  double z = (t - a) / b;
  return SDF(IGAMMAC(c / 2, z * z / 2), h);
}

double CHI_Q(double q, double a, double b, double c) {
  if (q == 0) return a;
  if (q == 1) return NUMERICINFIN;
  return a + b * std::sqrt(INVCHISQ(q, c));
}

// ---- INVBETA1 (a, b shapes, c threshold; time c..+oo): c/T is beta(a, b)

double INVBETA1_PDF(double t, double a, double b, double c, double h) {
  double f = 0;
  if (t >= c) {
    double lnb = LNGAMMA(a) + LNGAMMA(b) - LNGAMMA(a + b);
    double ln_rest = a * std::log(c) - (a + b) * std::log(t) - lnb;
    if (t == c) {
      f = b < 1 ? NUMERICINFIN : (b == 1 ? std::exp(ln_rest) : 0);
    } else {
      f = std::exp((b - 1) * std::log(t - c) + ln_rest);
    }
  }
  return PH_DENSITY(f, h, [=](double g) { return INVBETA1_SDF(t, a, b, c, g); });
}

double INVBETA1_SDF(double t, double a, double b, double c, double h) {
  if (t < c) return SDF(1, h);
  return SDF(IBETA(c / t, a, b), h);
}

// ---- LARGEEXTREME2 (a threshold, b scale, c shape; time a..+oo)

double LARGEEXTREME2_PDF(double t, double a, double b, double c, double h) {
  double f = 0;
  double z = (t - a) / b;
  if (t >= a && z > 0) f = c / b * std::exp((-c - 1) * std::log(z) - DPWR(z, -c));
  return PH_DENSITY(f, h, [=](double g) { return LARGEEXTREME2_SDF(t, a, b, c, g); });
}

double LARGEEXTREME2_SDF(double t, double a, double b, double c, double h) {
  if (t < a) return SDF(1, h);
  double z = (t - a) / b;
  return SDF(-std::expm1(-DPWR(z, -c)), h);
}

double LARGEEXTREME2_Q(double q, double a, double b, double c) {
  if (q == 0) return a;
  if (q == 1) return NUMERICINFIN;
  return a + b * DPWR(LN_RECIPROCAL(q), -1 / c);
}

// ---- SMALLEXTREME2 (a upper end, b scale, c shape; time -oo..a),
// y = (a - t)/b

double SMALLEXTREME2_PDF(double t, double a, double b, double c, double h) {
  double f = 0;
  double y = (a - t) / b;
  if (t <= a && y > 0) f = c / b * std::exp((-c - 1) * std::log(y) - DPWR(y, -c));
  return PH_DENSITY(f, h, [=](double g) { return SMALLEXTREME2_SDF(t, a, b, c, g); });
}

double SMALLEXTREME2_SDF(double t, double a, double b, double c, double h) {
  if (t > a) return SDF(0, h);
  double y = (a - t) / b;
  return SDF(std::exp(-DPWR(y, -c)), h);
}

double SMALLEXTREME2_Q(double q, double a, double b, double c) {
  if (q == 0) return -NUMERICINFIN;
  if (q == 1) return a;
  return a - b * DPWR(-std::log1p(-q), -1 / c);
}

// ---- LNLOGISTIC (a threshold, b scale, c shape; time a..+oo)

double LNLOGISTIC_PDF(double t, double a, double b, double c, double h) {
  if (t <= a) return 0;
  double z = (t - a) / b;
  double zc = DPWR(z, c);
  double f = c / b * DPWR(z, c - 1) / ((1 + zc) * (1 + zc));
  return PH_DENSITY(f, h, [=](double g) { return LNLOGISTIC_SDF(t, a, b, c, g); });
}

// 1 - 1/(z^-c + 1) = 1/(1 + z^c).
double LNLOGISTIC_SDF(double t, double a, double b, double c, double h) {
  if (t <= a) return SDF(1, h);
  double z = (t - a) / b;
  return SDF(1 / (1 + DPWR(z, c)), h);
}

double LNLOGISTIC_Q(double q, double a, double b, double c) {
  if (q == 1) return NUMERICINFIN;
  if (q == 0) return a;
  return a + b * ROOT(q / (1 - q), c);
}

// ---- LOWMAX (a threshold, b scale, c shape; time a+b..+oo)

double LOWMAX_PDF(double t, double a, double b, double c, double h) {
  double f = t < a + b ? 0 : c / b * DPWR((t - a) / b, -c - 1);
  return PH_DENSITY(f, h, [=](double g) { return LOWMAX_SDF(t, a, b, c, g); });
}

double LOWMAX_SDF(double t, double a, double b, double c, double h) {
  if (t < a + b) return SDF(1, h);
  return SDF(DPWR((t - a) / b, -c), h);
}

double LOWMAX_Q(double q, double a, double b, double c) {
  if (q == 1) return NUMERICINFIN;
  return a + b * DPWR(1 - q, -1 / c);
}

// ---- MAXWELL (a threshold, b scale; time a..+oo)

double MAXWELL_PDF(double t, double a, double b, double h) {
  double f = 0;
  if (t >= a) {
    double z = (t - a) / b;
    f = FOURDIVSQRT_PI * z * z * std::exp(-z * z) / b;
  }
  return PH_DENSITY(f, h, [=](double g) { return MAXWELL_SDF(t, a, b, g); });
}

// 1 - (erf z - (2/sqrt pi) z e^-z^2) with 1 - erf z = 2*(1 - PHI(z*sqrt 2)),
// which keeps the far tail.
double MAXWELL_SDF(double t, double a, double b, double h) {
  if (t < a) return SDF(1, h);
  double z = (t - a) / b;
  return SDF(2 * UPPER_PHI(z * SQRT_2) + TWODIVSQRT_PI * z * std::exp(-z * z), h);
}

double MAXWELL_Q(double q, double a, double b) {
  if (q == 0) return a;
  return a + b * std::sqrt(INVCHISQ(q, 3) / 2);
}

// ---- RINGINGEXP0 (a threshold, b scale, c ringing; time a..+oo)

double RINGINGEXP0_PDF(double t, double a, double b, double c, double h) {
  double f = 0;
  if (t > a) {
    double z = (t - a) / b;
    double cs = std::cos(std::sqrt(c / 2) * z);
    f = cs * cs * std::exp(-z) * ((2 * c + 1) / (1 + c)) / b;
  }
  return PH_DENSITY(f, h, [=](double g) { return RINGINGEXP0_SDF(t, a, b, c, g); });
}

double RINGINGEXP0_SDF(double t, double a, double b, double c, double h) {
  if (t < a) return SDF(1, h);
  double z = (t - a) / b;
  double cs = std::cos(std::sqrt(c / 2) * z);
  double s = (cs * cs + c - std::sqrt(c / 2) * std::sin(std::sqrt(2 * c) * z)) * std::exp(-z) / (1 + c);
  return SDF(s, h);
}

// ---- RINGINGEXP180 (a threshold, b scale, c ringing; time a..+oo)

double RINGINGEXP180_PDF(double t, double a, double b, double c, double h) {
  double f = 0;
  if (t >= a) {
    double z = (t - a) / b;
    double sn = std::sin(std::sqrt(c / 2) * z);
    f = sn * sn * std::exp(-z) * (1 / (2 * c) + 1) * 2 / b;
  }
  return PH_DENSITY(f, h, [=](double g) { return RINGINGEXP180_SDF(t, a, b, c, g); });
}

double RINGINGEXP180_SDF(double t, double a, double b, double c, double h) {
  if (t < a) return SDF(1, h);
  double z = (t - a) / b;
  double sn = std::sin(std::sqrt(c / 2) * z);
  double s = (std::sqrt(c / 2) * std::sin(std::sqrt(2 * c) * z) + sn * sn + c) * std::exp(-z) / c;
  return SDF(s, h);
}

// ---- SHIFTEXPONENTIAL (a threshold, b scale)

double SHIFTEXP_PDF(double t, double a, double b, double h) {
  double f = t < a ? 0 : std::exp(-(t - a) / b) / b;
  return PH_DENSITY(f, h, [=](double g) { return SHIFTEXP_SDF(t, a, b, g); });
}

double SHIFTEXP_SDF(double t, double a, double b, double h) {
  if (t <= a) return SDF(1, h);
  return SDF(std::exp(-(t - a) / b), h);
}

double SHIFTEXP_Q(double q, double a, double b) { return a - b * std::log1p(-q); }

// ---- SHIFTGAMMA (a threshold, b scale, c shape)

double SHIFTGAMMA_PDF(double t, double a, double b, double c, double h) {
  double f = 0;
  if (t >= a) {
    double z = (t - a) / b;
    double ln_rest = -z - LNGAMMA(c) - std::log(b);
    if (z == 0) {
      f = c < 1 ? NUMERICINFIN : (c == 1 ? std::exp(ln_rest) : 0);
    } else {
      f = std::exp((c - 1) * std::log(z) + ln_rest);
    }
  }
  return PH_DENSITY(f, h, [=](double g) { return SHIFTGAMMA_SDF(t, a, b, c, g); });
}

double SHIFTGAMMA_SDF(double t, double a, double b, double c, double h) {
  if (t <= a) return SDF(1, h);
  return SDF(IGAMMAC(c, (t - a) / b), h);
}

double SHIFTGAMMA_Q(double q, double a, double b, double c) {
  return a + b * INVCHISQ(q, 2 * c) / 2;
}

// ---- SHIFTLOGNORMAL (a threshold, b scale, c standard deviation of
// y = ln z)

double SHIFTLOGNORMAL_PDF(double t, double a, double b, double c, double h) {
  double f = 0;
  if (t > a) {
    double y = std::log((t - a) / b);
    f = std::exp(-y * y / (2 * c * c)) / ((t - a) * c * SQRT_2PI);
  }
  return PH_DENSITY(f, h, [=](double g) { return SHIFTLOGNORMAL_SDF(t, a, b, c, g); });
}

double SHIFTLOGNORMAL_SDF(double t, double a, double b, double c, double h) {
  if (t <= a) return SDF(1, h);
  return SDF(UPPER_PHI(std::log((t - a) / b) / c), h);
}

double SHIFTLOGNORMAL_Q(double q, double a, double b, double c) {
  return a + b * std::exp(c * INV_NORMAL(q));
}

// ---- SHIFTWEIBULL (a threshold, b scale, c shape)

double SHIFTWEIBULL_PDF(double t, double a, double b, double c, double h) {
  double f = 0;
  if (t >= a) {
    double z = (t - a) / b;
    f = c * DPWR(z, c - 1) * SHIFTWEIBULL_SDF(t, a, b, c, 1) / b;
  }
  return PH_DENSITY(f, h, [=](double g) { return SHIFTWEIBULL_SDF(t, a, b, c, g); });
}

double SHIFTWEIBULL_SDF(double t, double a, double b, double c, double h) {
  if (t < a) return SDF(1, h);
  return SDF(std::exp(-DPWR((t - a) / b, c)), h);
}

double SHIFTWEIBULL_Q(double q, double a, double b, double c) {
  if (q == 0) return a;
  if (q == 1) return NUMERICINFIN;
  return a + b * DPWR(-std::log1p(-q), 1 / c);
}

}  // namespace tav
