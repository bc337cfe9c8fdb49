// Distributions on the positive half-line.  Each distribution: its catalogue
// row, then density, survival and quantile.  Densities with powers and gamma
// functions are formed in logs, so that neither factor overflows where the
// product is an ordinary number; the value at t = 0 follows 0^0 = 1.
// Calls: dist/rules.h, numlib/special_functions, numlib/mathrules.
// State: none.
#include <cmath>

#include "dist/formulas.h"

namespace tav {

namespace {

// x^(p-1) * exp(ln_rest) for x >= 0: the density of a gamma-like law whose
// power factor is x^(p-1); at x = 0 it is oo, exp(ln_rest) or 0 as p is
// below, at or above 1.
double power_density(double x, double p, double ln_rest) {
  if (x == 0) {
    if (p < 1) return NUMERICINFIN;
    if (p == 1) return std::exp(ln_rest);
    return 0;
  }
  return std::exp((p - 1) * std::log(x) + ln_rest);
}

}  // namespace

// ---- EXPONENTIAL (a rate; time 0..+oo)

double EXPONENTIAL_PDF(double t, double a, double h) {
  if (t < 0) return 0;
  double density;
  if (PH_DENSITY_OF_EXP(a, a * t, h, density)) return density;
  double s = std::exp(-a * t);
  return PH_DENSITY_FROM(a * s, h, s);
}

double EXPONENTIAL_SDF(double t, double a, double h) {
  if (t <= 0) return SDF(1, h);
  return SDF_OF_EXP(a * t, h);
}

double EXPONENTIAL_Q(double q, double a) { return -std::log1p(-q) / a; }

bool EXPONENTIAL_LN_PDF(double t, double a, double h, double& ln) {
  if (h == 1) {
    // ln(a e^(-a t)) = ln a - a t: no exponential, and no underflow far out.
    if (!(t >= 0 && a > 0 && a < INFPATTERN)) return false;
    ln = std::log(a) - a * t;
    return std::isfinite(ln);
  }
  return t >= 0 && LN_PH_DENSITY_OF_EXP(a, a * t, h, ln);
}

bool EXPONENTIAL_LN_SDF(double t, double a, double h, double& ln) {
  if (h == 1) {
    if (!(t > 0 && a > 0 && a < INFPATTERN)) return false;
    ln = -(a * t);
    return std::isfinite(ln);
  }
  return t > 0 && LN_SDF_OF_EXP(a * t, h, ln);
}

// ---- WEIBULL (a scale, b shape)

// Where t/a is a positive finite base, the density takes its two powers
// from one logarithm and reuses its survival value for the multiplier's
// factor: the values of the general path (below) with two exponentials and
// two logarithms fewer, since a fit spends most of its time here.
double WEIBULL_PDF(double t, double a, double b, double h) {
  POSITIVE_BASE x{t / a};
  if (t > 0 && POSITIVE_BASE::APPLIES(x.X, b)) {
    double z = x.POW(b);
    // Under a hazard multiplier, (t/a)^(b-1) is z / (t/a), and the survival
    // at both multipliers one exponential.
    double density;
    if (h != 1 && PH_DENSITY_OF_EXP(z / x.X * b / a, z, h, density)) return density;
    double s = std::exp(-z);
    return PH_DENSITY_FROM(s * x.POW(b - 1) * b / a, h, s);
  }
  double f = t < 0 ? 0 : WEIBULL_SDF(t, a, b, 1) * DPWR(t / a, b - 1) * b / a;
  return PH_DENSITY(f, h, [=](double g) { return WEIBULL_SDF(t, a, b, g); });
}

double WEIBULL_SDF(double t, double a, double b, double h) {
  if (t < 0) return SDF(1, h);
  POSITIVE_BASE x{t / a};
  if (POSITIVE_BASE::APPLIES(x.X, b)) return SDF_OF_EXP(x.POW(b), h);
  return SDF(std::exp(-DPWR(t / a, b)), h);
}

double WEIBULL_Q(double q, double a, double b) {
  if (q == 1) return NUMERICINFIN;
  return a * DPWR(-std::log1p(-q), 1 / b);
}

bool WEIBULL_LN_PDF(double t, double a, double b, double h, double& ln) {
  POSITIVE_BASE x{t / a};
  if (!(t > 0 && POSITIVE_BASE::APPLIES(x.X, b))) return false;
  if (h == 1) {
    // ln f = ln(b/a) + (b - 1) ln(t/a) - (t/a)^b: one logarithm and one
    // power where the density and its log take three exponentials and two
    // logarithms; exact far into the tail, where f underflows.
    double z = x.POW(b);
    double ln_x = std::isnan(x.LN_X) ? std::log(x.X) : x.LN_X;
    double g = b / a;
    if (!(g > 0 && g < INFPATTERN)) return false;
    ln = std::log(g) + (b - 1) * ln_x - z;
    return std::isfinite(ln);
  }
  double z = x.POW(b);
  return LN_PH_DENSITY_OF_EXP(z / x.X * b / a, z, h, ln);
}

bool WEIBULL_LN_SDF(double t, double a, double b, double h, double& ln) {
  POSITIVE_BASE x{t / a};
  if (!(t >= 0 && POSITIVE_BASE::APPLIES(x.X, b))) return false;
  if (h == 1) {
    ln = -x.POW(b);  // ln e^(-(t/a)^b)
    return std::isfinite(ln);
  }
  return LN_SDF_OF_EXP(x.POW(b), h, ln);
}

// ---- GAMMA (h rate, c shape)

double GAMMA_PDF(double t, double rate, double c, double h) {
  double f = t < 0 ? 0 : power_density(t, c, c * std::log(rate) - rate * t - LNGAMMA(c));
  return PH_DENSITY(f, h, [=](double g) { return GAMMA_SDF(t, rate, c, g); });
}

// ln f = c ln(rate) - rate t - ln Gamma(c) + (c - 1) ln t: the exponent
// power_density takes, without the exponential and its logarithm.
bool GAMMA_LN_PDF(double t, double rate, double c, double h, double& ln) {
  if (h != 1 || !(t > 0 && t < INFPATTERN && rate > 0 && rate < INFPATTERN && c > 0 && c < INFPATTERN))
    return false;
  ln = (c - 1) * std::log(t) + (c * std::log(rate) - rate * t - LNGAMMA(c));
  return std::isfinite(ln);
}

double GAMMA_SDF(double t, double rate, double c, double h) {
  if (t <= 0) return SDF(1, h);
  return SDF(IGAMMAC(c, rate * t), h);
}

double GAMMA_Q(double q, double rate, double c) { return INVCHISQ(q, 2 * c) / (2 * rate); }

// ---- LOGNORMAL, LNNORMAL (a mean and b standard deviation of ln t)

double LOGNORMAL_PDF(double t, double a, double b, double h) {
  double f = t <= 0 ? 0 : NORMAL_PDF(std::log(t), a, b, 1) / t;
  return PH_DENSITY(f, h, [=](double g) { return LOGNORMAL_SDF(t, a, b, g); });
}

double LOGNORMAL_SDF(double t, double a, double b, double h) {
  if (t <= MACHINEEPSILON) return SDF(1, h);
  if (b == MACHINEEPSILON) return SDF(0, h);
  return SDF(UPPER_PHI((std::log(t) - a) / b), h);
}

double LOGNORMAL_Q(double q, double a, double b) { return std::exp(a + b * INV_NORMAL(q)); }

bool LOGNORMAL_LN_PDF(double t, double a, double b, double h, double& ln) {
  if (!(t > 0 && t < INFPATTERN)) return false;
  double lt = std::log(t);
  if (!NORMAL_LN_PDF(lt, a, b, h, ln)) return false;
  ln -= lt;  // f(t) = phi((ln t - a)/b) / (b t)
  return true;
}

// ---- ALPHA (a, b)

double ALPHA_PDF(double t, double a, double b, double h) {
  double f = t <= 0 ? 0 : STD_PHI(a - b / t) * b / (NORMAL_CDF(a) * t * t);
  return PH_DENSITY(f, h, [=](double g) { return ALPHA_SDF(t, a, b, g); });
}

double ALPHA_SDF(double t, double a, double b, double h) {
  if (t <= 0) return SDF(1, h);
  return SDF(1 - NORMAL_CDF(a - b / t) / NORMAL_CDF(a), h);
}

// Two Newton steps polish INV_NORMAL's value: near q = 1 the quantile
// depends on the small difference a - z, which its eight digits would not
// carry.
double ALPHA_Q(double q, double a, double b) {
  double target = NORMAL_CDF(a) * q;
  double z = INV_NORMAL(target);
  for (int step = 0; step < 2; ++step) {
    double density = STD_PHI(z);
    if (density == 0) break;
    z -= (NORMAL_CDF(z) - target) / density;
  }
  return b / (a - z);
}

// ---- BIRNBAUMSAUNDERS (a, b): ln T is not normal, (t - a)/(b*sqrt t) is

double BIRNBAUMSAUNDERS_PDF(double t, double a, double b, double h) {
  double f = 0;
  if (t > 0) {
    double z = (t - a) / b;
    f = std::exp(-z * z / (2 * t)) * (1 + a / t) / (std::sqrt(2 * PI * t) * 2 * b);
  }
  return PH_DENSITY(f, h, [=](double g) { return BIRNBAUMSAUNDERS_SDF(t, a, b, g); });
}

double BIRNBAUMSAUNDERS_SDF(double t, double a, double b, double h) {
  if (t <= 0) return SDF(1, h);
  return SDF(UPPER_PHI((t - a) / (std::sqrt(t) * b)), h);
}

// ---- CHISQUARED (a degrees of freedom, b scale)

double CHISQUARED_PDF(double t, double a, double b, double h) {
  double f = 0;
  if (t >= 0) f = power_density(t, a / 2, -t / (2 * b) - LNGAMMA(a / 2) - a / 2 * std::log(2 * b));
  return PH_DENSITY(f, h, [=](double g) { return CHISQUARED_SDF(t, a, b, g); });
}

double CHISQUARED_SDF(double t, double a, double b, double h) {
  if (t <= 0) return SDF(1, h);
  return SDF(IGAMMAC(a / 2, t / (2 * b)), h);
}

double CHISQUARED_Q(double q, double a, double b) {
  if (q == 0) return 0;
  if (q == 1) return NUMERICINFIN;
  return b * INVCHISQ(q, a);
}

// ---- DANIELS (no parameters)

double DANIELS_PDF(double t, double h) {
  double f = t < 0 ? 0 : 1 / ((1 + t) * (1 + t));
  return PH_DENSITY(f, h, [=](double g) { return DANIELS_SDF(t, g); });
}

double DANIELS_SDF(double t, double h) {
  if (t <= 0) return SDF(1, h);
  return SDF(1 / (1 + t), h);
}

double DANIELS_Q(double q) { return q / (1 - q); }

// ---- F (a, b degrees of freedom)

double F_PDF(double t, double a, double b, double h) {
  double f = 0;
  if (t >= 0) {
    double ln_rest = LNGAMMA((a + b) / 2) - LNGAMMA(a / 2) - LNGAMMA(b / 2) +
                     a / 2 * std::log(a / b) - (a + b) / 2 * std::log1p(a / b * t);
    f = power_density(t, a / 2, ln_rest);
  }
  return PH_DENSITY(f, h, [=](double g) { return F_SDF(t, a, b, g); });
}

// 1 - I(x; a/2, b/2) with x = a t/(a t + b), or I(y; b/2, a/2) with
// y = 1 - x = b/(a t + b): whichever argument is the smaller is passed as
// it stands, so neither tail is formed from 1 - (a number near 1).
double F_SDF(double t, double a, double b, double h) {
  if (t <= 0) return SDF(1, h);
  double x = a * t / (a * t + b);
  double y = b / (a * t + b);
  return SDF(x < y ? IBETAC(x, a / 2, b / 2) : IBETA(y, b / 2, a / 2), h);
}

double F_Q(double q, double a, double b) {
  double x = BETAINV(q, a / 2, b / 2);
  return b * x / ((1 - x) * a);
}

// ---- GAMMAFRAIL (h rate, c shape of the frailty)

double GAMMAFRAIL_PDF(double t, double rate, double c, double h) {
  double f = t < 0 ? 0 : rate * std::exp((c + 1) * std::log(c / (rate * t + c)));
  return PH_DENSITY(f, h, [=](double g) { return GAMMAFRAIL_SDF(t, rate, c, g); });
}

double GAMMAFRAIL_SDF(double t, double rate, double c, double h) {
  if (t < 0) return SDF(1, h);
  return SDF(DPWR(c / (rate * t + c), c), h);
}

// ---- GENGAMMA (a shape, b scale, c power): (t/b)^c is gamma(a)

double GENGAMMA_PDF(double t, double a, double b, double c, double h) {
  double f = 0;
  if (t >= 0) {
    double u = DPWR(t / b, c);
    f = power_density(t, a * c, std::log(c) - u - a * c * std::log(b) - LNGAMMA(a));
  }
  return PH_DENSITY(f, h, [=](double g) { return GENGAMMA_SDF(t, a, b, c, g); });
}

double GENGAMMA_SDF(double t, double a, double b, double c, double h) {
  if (t <= 0) return SDF(1, h);
  return SDF(IGAMMAC(a, DPWR(t / b, c)), h);
}

// The lower end of the support is 0 (the formula's own value there).
double GENGAMMA_Q(double q, double a, double b, double c) {
  if (q == 0) return 0;
  return b * DPWR(INVCHISQ(q, 2 * a) / 2, 1 / c);
}

// ---- INVBETA2 (a, b shapes, c scale): t/(t + c) is beta(a, b)

double INVBETA2_PDF(double t, double a, double b, double c, double h) {
  double f = 0;
  if (t >= 0) {
    double ln_rest = b * std::log(c) - (a + b) * std::log(t + c) -
                     (LNGAMMA(a) + LNGAMMA(b) - LNGAMMA(a + b));
    f = power_density(t, a, ln_rest);
  }
  return PH_DENSITY(f, h, [=](double g) { return INVBETA2_SDF(t, a, b, c, g); });
}

// IBETAC(t/(t + c); a, b) = I(c/(t + c); b, a), the smaller argument
// passed as it stands.
double INVBETA2_SDF(double t, double a, double b, double c, double h) {
  if (t < 0) return SDF(1, h);
  double x = t / (t + c);
  double y = c / (t + c);
  return SDF(x < y ? IBETAC(x, a, b) : IBETA(y, b, a), h);
}

// ---- INVCHI (a degrees of freedom, b scale): b/T is chi(a)

double INVCHI_PDF(double t, double a, double b, double h) {
  double f = 0;
  if (t > 0) {
    double r = b / t;
    f = std::exp((1 - a / 2) * std::log(2.0) + (a + 1) * std::log(r) - r * r / 2 - LNGAMMA(a / 2)) / b;
  }
  return PH_DENSITY(f, h, [=](double g) { return INVCHI_SDF(t, a, b, g); });
}

double INVCHI_SDF(double t, double a, double b, double h) {
  if (t <= 0) return SDF(1, h);
  double r = b / t;
  return SDF(IGAMMA(a / 2, r * r / 2), h);
}

double INVCHI_Q(double q, double a, double b) {
  if (q == 0) return 0;
  if (q == 1) return NUMERICINFIN;
  return b / std::sqrt(INVCHISQ(1 - q, a));
}

// ---- INVGAMMA (a shape, b scale): b/T is gamma(a)

double INVGAMMA_PDF(double t, double a, double b, double h) {
  double f = 0;
  if (t > 0) {
    double r = b / t;
    f = std::exp(-r + (a + 1) * std::log(r) - LNGAMMA(a)) / b;
  }
  return PH_DENSITY(f, h, [=](double g) { return INVGAMMA_SDF(t, a, b, g); });
}

double INVGAMMA_SDF(double t, double a, double b, double h) {
  if (t <= 0) return SDF(1, h);
  return SDF(IGAMMA(a, b / t), h);
}

double INVGAMMA_Q(double q, double a, double b) {
  if (q == 0) return 0;
  if (q == 1) return NUMERICINFIN;
  return 2 * b / INVCHISQ(1 - q, 2 * a);
}

// ---- INVGAUSSIAN (a, b): the inverse Gaussian with mean a*b and shape b

double INVGAUSSIAN_PDF(double t, double a, double b, double h) {
  double f = 0;
  if (t > 0) {
    double d = t / b - a;
    f = std::sqrt(b / (2 * PI * t * t * t)) * std::exp(-b * d * d / (2 * a * a * t));
  }
  return PH_DENSITY(f, h, [=](double g) { return INVGAUSSIAN_SDF(t, a, b, g); });
}

// e^(2/a) * PHI(x2) is formed in logs: for small a the factor overflows while
// the product is tiny.
double INVGAUSSIAN_SDF(double t, double a, double b, double h) {
  if (t <= 0) return SDF(1, h);
  double root = a * std::sqrt(b * t);
  double x1 = (t - a * b) / root;
  double x2 = (-t - a * b) / root;
  double s = UPPER_PHI(x1) - std::exp(2 / a + LN_LOWER_PHI(x2));
  return SDF(s < 0 ? 0 : s, h);
}

// ---- LNGAMMA (a location of ln t, b scale, c shape): ln t - a is gamma

double LNGAMMA_PDF(double t, double a, double b, double c, double h) {
  if (t <= 0) return 0;
  double y = std::log(t) - a;
  if (y <= 0) return 0;
  double f = std::exp((c - 1) * std::log(y) - y / b - LNGAMMA(c) - c * std::log(b)) / t;
  return PH_DENSITY(f, h, [=](double g) { return LNGAMMA_SDF(t, a, b, c, g); });
}

double LNGAMMA_SDF(double t, double a, double b, double c, double h) {
  if (t <= 0) return SDF(1, h);
  double y = std::log(t) - a;
  if (y <= 0) return SDF(1, h);
  return SDF(IGAMMAC(c, y / b), h);
}

// ---- PARETO (a lower bound, b shape)

double PARETO_PDF(double t, double a, double b, double h) {
  double f = (t >= a && t > 0) ? b / a * std::exp((b + 1) * std::log(a / t)) : 0;
  return PH_DENSITY(f, h, [=](double g) { return PARETO_SDF(t, a, b, g); });
}

double PARETO_SDF(double t, double a, double b, double h) {
  if (t <= a) return SDF(1, h);
  return SDF(DPWR(a / t, b), h);
}

double PARETO_Q(double q, double a, double b) {
  if (q == 1) return NUMERICINFIN;
  return a * DPWR(1 - q, -1 / b);
}

// ---- RANDOMWALK (a, b): the inverse Gaussian with mean a*b and shape
// a^2*b, weighted by t/(a*b)

double RANDOMWALK_PDF(double t, double a, double b, double h) {
  double f = 0;
  if (t > 0) {
    double d = b / t - 1 / a;
    f = std::exp(-d * d * a * a * t / (2 * b)) / std::sqrt(2 * PI * b * t);
  }
  return PH_DENSITY(f, h, [=](double g) { return RANDOMWALK_SDF(t, a, b, g); });
}

double RANDOMWALK_SDF(double t, double a, double b, double h) {
  if (t <= 0) return SDF(1, h);
  double root = std::sqrt(b * t);
  double s = NORMAL_CDF((a * b - t) / root) + std::exp(2 * a + LN_LOWER_PHI((-a * b - t) / root));
  return SDF(s, h);
}

// ---- RAYLEIGH (a scale)

double RAYLEIGH_PDF(double t, double a, double h) {
  double f = t < 0 ? 0 : RAYLEIGH_SDF(t, a, 1) * t / (a * a);
  return PH_DENSITY(f, h, [=](double g) { return RAYLEIGH_SDF(t, a, g); });
}

double RAYLEIGH_SDF(double t, double a, double h) {
  if (t < 0) return SDF(1, h);
  return SDF(std::exp(-t * t / (2 * a * a)), h);
}

double RAYLEIGH_Q(double q, double a) {
  if (q == 0) return 0;
  if (q == 1) return NUMERICINFIN;
  return a * std::sqrt(-2 * std::log1p(-q));
}

}  // namespace tav
