// Probability functions: the normal distribution function and its inverse,
// the error functions, the chi-square distribution function and quantile,
// the bivariate normal, and the von Mises distribution function.
// Calls: numlib/special_functions (LNGAMMA, IGAMMA, IGAMMAC), numlib/mathrules
// (checks, PWR, constants).
// State: none.
#include <cmath>

#include "numlib/special_functions.h"

namespace tav {

namespace {

// NORMAL_CDF: Hart's double-precision rational approximation (P0..P6 over
// Q0..Q7) up to CUTOFF, a continued fraction beyond it, 0 or 1 past FAR.
constexpr double NP[7] = {220.2068679123761, 221.2135961699311, 112.0792914978709,
                          33.912866078383,   6.37396220353165,  0.7003830644436881,
                          0.03526249659989109};
constexpr double NQ[8] = {440.4137358247522, 793.8265125199484, 637.3336333788311,
                          296.5642487796737, 86.78073220294608, 16.06417757920695,
                          1.755667163182642, 0.08838834764831845};
constexpr double NORMAL_CUTOFF = 7.071;
constexpr double ROOT2PI = 2.506628274631001;
constexpr double NORMAL_FAR = 37;

// The far-tail continued fraction: Q(a) = exp(-a^2/2) / (ROOT2PI * D(a)).
double normal_tail_denominator(double a) { return a + 1 / (a + 2 / (a + 3 / (a + 4 / (a + 0.65)))); }

// INV_NORMAL: Odeh and Evans' AS 70, valid for tail areas from PLIM to 1/2.
constexpr double IP[5] = {-0.322232431088, -1.0, -0.342242088547, -0.0204231210245,
                          -4.53642210148e-05};
constexpr double IQ[5] = {0.099348462606, 0.588581570495, 0.531103462366, 0.10353775285,
                          0.0038560700634};
constexpr double PLIM = 1e-18;
constexpr int TAIL_NEWTON_ROUNDS = 50;
// Terms of the Mills-ratio continued fraction for the tail quantile: 20
// give ln Q(a) to a few units in the last place for a >= 8.7 (q < 1e-18),
// where NORMAL_CDF's five-term fraction is good to about 1e-8 only.
constexpr int MILLS_TERMS = 20;

double mills_denominator(double a) {
  double d = a;
  for (int k = MILLS_TERMS; k >= 1; --k) d = a + k / d;
  return d;
}

// Below PLIM AS 70 has no validity (the old cap returned 8): solve
// ln Q(a) = ln q by Newton's method, in logs so that tail areas down to the
// smallest double are reached.
double normal_tail_quantile(double q) {
  double lq = std::log(q);
  double t = -2 * lq;
  double a = std::sqrt(t - std::log(2 * PI * t));
  for (int round = 0; round < TAIL_NEWTON_ROUNDS; ++round) {
    double d = mills_denominator(a);
    double lnq = -0.5 * a * a - std::log(ROOT2PI * d);
    double step = (lnq - lq) / d;  // d/da ln Q(a) = -D(a)
    a += step;
    if (std::fabs(step) <= 1e-15 * a) break;
  }
  return a;
}

// ERF below this uses its Maclaurin series: 2 NORMAL_CDF(x sqrt 2) - 1
// keeps only an absolute accuracy, losing relative digits as x nears 0.
constexpr double ERF_SERIES_LIMIT = 0.5;

double erf_series(double x) {
  double x2 = x * x;
  double term = x;  // (-1)^n x^(2n+1) / n!
  double sum = x;
  for (int n = 1; n < 30; ++n) {
    term *= -x2 / n;
    double next = sum + term / (2 * n + 1);
    if (next == sum) break;
    sum = next;
  }
  return TWODIVSQRT_PI * sum;
}

// INVCHISQ: Best and Roberts' AS 91 with its constants C1..C38 (index 0 unused).
constexpr double C[39] = {0,    0.01, 0.222222, 0.32, 0.4,  1.24, 2.2,  4.67, 6.66, 6.73,
                          13.32, 60,  70,       84,   105,  120,  127,  140,  175,  210,
                          252,  264,  294,      346,  420,  462,  606,  672,  707,  735,
                          889,  932,  966,      1141, 1182, 1278, 1740, 2520, 5040};
constexpr double CHI_E = 5e-07;
constexpr double CHI_AA = 0.6931471806;
constexpr int CHI_REFINE_ROUNDS = 20;
// The published start iteration for small df has no round limit; this one
// only guards against a cycle.
constexpr int CHI_START_ROUNDS = 200;

// Starting value for small chi-square, (p c e^(g + c AA))^(1/c); taken in logs
// when the product leaves the double range (large df).
double chisq_small_start(double p, double c, double g) {
  double base = p * c * std::exp(g + c * CHI_AA);
  if (base > 0 && std::isfinite(base)) return PWR(base, 1 / c);
  return std::exp((std::log(p) + std::log(c) + g + c * CHI_AA) / c);
}

// Starting value from the published iteration for df <= C3.
double chisq_iterated_start(double p, double g, double cm) {
  double ch = C[4];
  double a = std::log(1 - p);
  for (int round = 0; round < CHI_START_ROUNDS; ++round) {
    double q = ch;
    double p1 = 1 + ch * (C[7] + ch);
    double p2 = ch * (C[9] + ch * (C[8] + ch));
    double t = -0.5 + (C[7] + 2 * ch) / p1 - (C[9] + ch * (C[10] + 3 * ch)) / p2;
    ch = ch - (1 - std::exp(a + g + 0.5 * ch + cm * CHI_AA) * p2 / p1) / t;
    if (!(std::fabs(q / ch - 1) > C[1])) break;
  }
  return ch;
}

// AS 91 is published for lower-tail areas from 2e-6 up; further out its
// starting values leave the reach of the Taylor steps, which then diverge.
constexpr double AS91_PMIN = 2e-6;
constexpr int TAIL_NEWTON_LIMIT = 100;
constexpr double TAIL_NEWTON_CLOSE = 0.01;  // |ln P - ln p| at which AS 91 takes over

// ln P(c, x) from the series of GSER, kept in logs: far in the lower tail
// P itself underflows.
double log_lower_igamma(double c, double x) {
  double ap = c;
  double del = 1 / c;
  double sum = del;
  for (int n = 0; n < 200; ++n) {
    ap += 1;
    del *= x / ap;
    sum += del;
    if (std::fabs(del) < std::fabs(sum) * 1e-14) break;
  }
  return std::log(sum) - x + c * std::log(x) - LNGAMMA(c);
}

// Newton's method on ln P(c, ch/2) = ln p, which approaches the root of this
// concave function from below without overshooting, until the Taylor steps
// of AS 91 can finish.
double chisq_deep_tail_start(double ch, double p, double c, double g) {
  double lp = std::log(p);
  double x = ch / 2;
  for (int round = 0; round < TAIL_NEWTON_LIMIT; ++round) {
    double lnp = log_lower_igamma(c, x);
    double f = lnp - lp;
    if (std::fabs(f) < TAIL_NEWTON_CLOSE) break;
    double slope = std::exp((c - 1) * std::log(x) - x - g - lnp);  // d ln P / dx
    double next = x - f / slope;
    x = next > 0 ? next : x / 2;
  }
  return 2 * x;
}

// One seven-term Taylor step of AS 91 towards P(c, ch/2) = p.  The distance
// from p is taken on the side where the tail is small (p > 1/2: the
// complement), else it would be lost to rounding near 1.
double chisq_taylor_step(double ch, double p, double c, double g) {
  double cm = c - 1;
  double p1 = 0.5 * ch;
  double p2 = p > 0.5 ? IGAMMAC(c, p1) - (1 - p) : p - IGAMMA(c, p1);
  double e = c * CHI_AA + g + p1 - cm * std::log(ch);
  // For large df the exponential alone overflows although the step is small.
  double t = e < LNINFIN || p2 == 0 ? p2 * std::exp(e)
                                    : std::copysign(std::exp(e + std::log(std::fabs(p2))), p2);
  double b = t / ch;
  double a = 0.5 * t - b * cm;
  double s1 = (C[19] + a * (C[17] + a * (C[14] + a * (C[13] + a * (C[12] + C[11] * a))))) / C[24];
  double s2 = (C[24] + a * (C[29] + a * (C[32] + a * (C[33] + C[35] * a)))) / C[37];
  double s3 = (C[19] + a * (C[25] + a * (C[28] + C[31] * a))) / C[37];
  double s4 = (C[20] + a * (C[27] + C[34] * a) + cm * (C[22] + a * (C[30] + C[36] * a))) / C[38];
  double s5 = (C[13] + C[21] * a + cm * (C[18] + C[26] * a)) / C[37];
  double s6 = (C[15] + cm * (C[23] + C[16] * cm)) / C[38];
  return ch + t * (1 + 0.5 * t * s1 - b * cm * (s1 - b * (s2 - b * (s3 - b * (s4 - b * (s5 - b * s6))))));
}

// Bivariate normal quadrature: 15 nodes and weights, C1 = 2 sqrt(2 pi).
constexpr double BX[15] = {0.02110687265306352, 0.11122304843701245, 0.2733987529011791,
                           0.5077554603976694,  0.814421367610833,   1.193559990964792,
                           1.645373297397144,   2.1701027938568,     2.7680303764366516,
                           3.4394792198475526,  4.184814774487656,   5.004445895565631,
                           5.898826118489843,   6.86845509250623,    7.913880184774998};
constexpr double BW[15] = {0.05303709733976105,  0.11284582465517608,  0.15082452315872363,
                           0.16279133631194212,  0.15185641060466368,  0.12593625823209978,
                           0.09419839305849645,  0.0640788141334108,   0.0398456458245284,
                           0.02272413644209539,  0.01191223548930554,  0.005748310643806657,
                           0.00255593490701438,  0.001047812282114606, 0.000396170048170894};
constexpr double BIV_C1 = 5.0132564549262;
constexpr double BIV_SOFT = 80;   // exponent beyond which a node's weight is softened
constexpr double BIV_CLAMP = 45;  // standardized bounds are held within +-45

bool is_minus_oo(double x) { return x <= NEGINFPATTERN; }
bool is_plus_oo(double x) { return x >= INFPATTERN; }

// Density of X at a point times the probability that Y lies in [lo, hi]
// given that point: m and s are Y's conditional mean and spread.
double line_density(double z, double scale, double lo, double hi, double m, double s) {
  double density = std::exp(-0.5 * z * z) / (SQRT_2PI * scale);
  return density * (NORMAL_CDF((hi - m) / s) - NORMAL_CDF((lo - m) / s));
}

// Von Mises: Hill's ACM Algorithm 518 with its high-accuracy constants.
constexpr double VM_A1 = 28, VM_A2 = 0.5, VM_A3 = 100, VM_A4 = 5;
constexpr double VM_CK = 50, VM_C1 = 50.1;

}  // namespace

double NORMAL_CDF(double x) {
  double a = std::fabs(x);
  if (a > NORMAL_FAR) return x > 0 ? 1 : 0;
  double e = std::exp(-a * a / 2);
  double t;
  if (a < NORMAL_CUTOFF) {
    t = e * ((((((NP[6] * a + NP[5]) * a + NP[4]) * a + NP[3]) * a + NP[2]) * a + NP[1]) * a + NP[0]) /
        (((((((NQ[7] * a + NQ[6]) * a + NQ[5]) * a + NQ[4]) * a + NQ[3]) * a + NQ[2]) * a + NQ[1]) * a +
         NQ[0]);
  } else {
    t = (e / ROOT2PI) / normal_tail_denominator(a);
  }
  return x >= 0 ? 1 - t : t;
}

double ERF(double x) {
  if (std::fabs(x) < ERF_SERIES_LIMIT) return erf_series(x);
  return 2 * NORMAL_CDF(x * SQRT_2) - 1;
}

// 1 - ERF(x) = 2 NORMAL_CDF(-x sqrt 2), taken directly so the upper tail
// keeps its digits.
double ERFC(double x) { return 2 * NORMAL_CDF(-x * SQRT_2); }

double INV_NORMAL(double p) {
  CHECKPROB(p, "INVNORMAL parameter");
  double q = p >= 0.5 ? 1 - p : p;
  double z;
  if (q == 0) {
    z = NUMERICINFIN;
  } else if (q < PLIM) {
    z = normal_tail_quantile(q);
  } else {
    double y = std::sqrt(-std::log(q * q));
    z = y + ((((IP[4] * y + IP[3]) * y + IP[2]) * y + IP[1]) * y + IP[0]) /
                ((((IQ[4] * y + IQ[3]) * y + IQ[2]) * y + IQ[1]) * y + IQ[0]);
  }
  return p < 0.5 ? -z : z;
}

// Upper-tail area Q(df/2, x/2), formed directly rather than as 1 - P.
double CHISQ(double x, double df) {
  CHECKGE0(x, "X^2 (arg 1) of CHISQ");
  CHECKGE0(df, "df (arg2) in CHISQ");
  return IGAMMAC(df / 2, x / 2);
}

// Chi-square value of lower-tail area p (AS 91).
double INVCHISQ(double p, double df) {
  CHECKPROB(p, "INVCHISQ argument");
  if (p == 0) return 0;
  if (p == 1) return NUMERICINFIN;
  double c = df / 2;
  double g = LNGAMMA(c);
  double cm = c - 1;
  double ch;
  if (df < -C[5] * std::log(p)) {
    ch = chisq_small_start(p, c, g);
    if (ch < CHI_E) return ch;
  } else if (df > C[3]) {
    double x = INV_NORMAL(p);
    double p1 = C[2] / df;
    double w = x * std::sqrt(p1) + 1 - p1;
    ch = df * w * w * w;
    if (ch > C[6] * df + 6) ch = -2 * (std::log(1 - p) - cm * std::log(0.5 * ch) + g);
  } else {
    ch = chisq_iterated_start(p, g, cm);
  }
  if (p < AS91_PMIN) ch = chisq_deep_tail_start(ch, p, c, g);
  for (int round = 0; round < CHI_REFINE_ROUNDS; ++round) {
    double q = ch;
    ch = chisq_taylor_step(ch, p, c, g);
    if (std::fabs(q / ch - 1) <= CHI_E) break;
  }
  return ch;
}

double BI_VAR_PDF(double x, double y, double r) {
  CHECKCOR(r, "BIVNORMAL param r");
  double w = 1 - r * r;
  return std::exp(-(x * x - 2 * r * x * y + y * y) / (2 * w)) / (2 * PI * std::sqrt(w));
}

// P(X <= h, Y <= k) for standard normals with correlation r: 15-node
// quadrature of the tail integral on the side of h away from the origin.
double BI_VAR_ZNORMAL(double h, double k, double r) {
  CHECKCOR(r, "BIVNORMAL param r");
  double a = h > 0 ? 1 : 0;
  double b = k > 0 ? 1 : 0;
  double s = 1 - 2 * a;
  double u = 1 - 2 * b;
  double c = std::fabs(r) == 1 ? NUMERICINFIN : 1 / std::sqrt(1 - r * r);
  double sum = 0;
  for (int i = 0; i < 15; ++i) {
    double d = -s * h + BX[i];
    double g = BX[i] - d * d / 2;
    if (g > BIV_SOFT) g = BIV_SOFT + std::log(g);
    if (g < -BIV_SOFT) g = -BIV_SOFT - std::log(std::fabs(g));
    sum += std::exp(g) * NORMAL_CDF((-r * h + r * BX[i] * s + k) * u * c) * 2 * BW[i] / BIV_C1;
  }
  double result = NORMAL_CDF(h) * b + NORMAL_CDF(k) * a + sum * s * u - a * b;
  if (result < 0) return 0;
  if (result > 1) return 1;
  return result;
}

// Probability that X lies in [x1, x2] and Y in [y1, y2].  A point gives the
// density of (X, Y) there, a segment (one coordinate exact) the density of
// that coordinate times the conditional probability of the other; both carry
// the 1/sx, 1/sy factors of the scaled distribution.
double BIV_NORMAL_RECT(double x1, double y1, double x2, double y2, double ux, double sx, double uy,
                       double sy, double r) {
  CHECKGT0(sx, "BIVNORMAL sx");
  CHECKGT0(sy, "BIVNORMAL sy");
  double zx1 = std::fmax((x1 - ux) / sx, -BIV_CLAMP);
  double zy1 = std::fmax((y1 - uy) / sy, -BIV_CLAMP);
  double zx2 = std::fmin((x2 - ux) / sx, BIV_CLAMP);
  double zy2 = std::fmin((y2 - uy) / sy, BIV_CLAMP);
  if (x1 == x2 && y1 == y2) return BI_VAR_PDF(zx1, zy1, r) / (sx * sy);
  if (x1 == x2 || y1 == y2) {
    CHECKCOR(r, "BIVNORMAL param r");
    double spread = std::sqrt(1 - r * r);
    if (x1 == x2) {
      double zx = (x1 - ux) / sx;
      return line_density(zx, sx, y1, y2, uy + r * sy * zx, sy * spread);
    }
    double zy = (y1 - uy) / sy;
    return line_density(zy, sy, x1, x2, ux + r * sx * zy, sx * spread);
  }
  bool x1_inf = is_minus_oo(x1), y1_inf = is_minus_oo(y1);
  bool x2_inf = is_plus_oo(x2), y2_inf = is_plus_oo(y2);
  if (x1_inf && y1_inf && x2_inf && y2_inf) return 1;
  if (x1_inf && y1_inf) return BI_VAR_ZNORMAL(zx2, zy2, r);
  if (x1_inf && y2_inf) return BI_VAR_ZNORMAL(zx2, -zy1, -r);
  if (x2_inf && y2_inf) return BI_VAR_ZNORMAL(-zx1, -zy1, r);
  if (x2_inf && y1_inf) return BI_VAR_ZNORMAL(-zx1, zy2, -r);
  if (x1_inf) return BI_VAR_ZNORMAL(zx2, zy2, r) - BI_VAR_ZNORMAL(zx2, zy1, r);
  if (x2_inf) return BI_VAR_ZNORMAL(-zx1, zy2, -r) - BI_VAR_ZNORMAL(-zx1, zy1, -r);
  if (y1_inf) return BI_VAR_ZNORMAL(zx2, zy2, r) - BI_VAR_ZNORMAL(zx1, zy2, r);
  if (y2_inf) return BI_VAR_ZNORMAL(zx2, -zy1, -r) - BI_VAR_ZNORMAL(zx1, -zy1, -r);
  return BI_VAR_ZNORMAL(zx2, zy2, r) - BI_VAR_ZNORMAL(zx1, zy2, r) - BI_VAR_ZNORMAL(zx2, zy1, r) +
         BI_VAR_ZNORMAL(zx1, zy1, r);
}

double VONMISESCDF(double t, double kappa) {
  double u = t - PI;
  double result;
  if (kappa <= 0) {
    result = t / (2 * PI);
  } else if (kappa <= VM_CK) {
    int p = static_cast<int>(std::nearbyint(kappa * VM_A2 - VM_A3 / (kappa + VM_A4) + VM_A1));
    double sn = std::sin(p * u), cn = std::cos(p * u);
    double s1 = std::sin(u), c1 = std::cos(u);
    double v = 0, r = 0;
    for (int j = p - 1; j >= 1; --j) {
      double sn_next = sn * c1 - cn * s1;
      cn = sn * s1 + cn * c1;
      sn = sn_next;
      r = 1 / (j * 2 / kappa + r);
      v = (sn / j + v) * r;
    }
    result = (t / 2 + v) / PI;
  } else {
    double c = 24 * kappa;
    double v = c - VM_C1;
    double w = std::sqrt((54 / (347 / v + 26 - c) - 6 + c) / 12);
    double z = std::sin(u / 2) * w;
    double s = 2 * z * z;
    double v2 = v - s + 3;
    double y = ((s + 1.75) * s + 83.5) / v2 - (c - 2 * s - 16) / 3;
    result = 0.5 * ERF(z - (s / (y * y)) * z) + 0.5;
  }
  if (result < 0) return 0;
  if (result > 1) return 1;
  return result;
}

}  // namespace tav
