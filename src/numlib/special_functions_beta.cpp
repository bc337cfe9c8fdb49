// Beta family: the beta function, the regularized incomplete beta function
// and its complement, its inverse, and the Student and F distribution
// functions and quantiles built on them.
// Calls: numlib/special_functions (LNGAMMA), numlib/mathrules (checks, constants).
// State: none.
#include <cmath>
#include <cstdio>

#include "numlib/special_functions.h"

namespace tav {

namespace {

// BETACF and BETAINV: convergence test and round limit.
constexpr double BETA_EPS = 1e-14;
constexpr int BETA_ROUNDS = 200;

// Tail probabilities below this are solved by beta_tail_root: the published
// bisection accepts |I_x - p| <= 1e-14, which pins a probability below 1e-4
// to worse than 1e-10 of itself and gives no digits at all near 1e-14.
constexpr double BETA_TAIL = 1e-4;

// ln of x^a (1-x)^b / B(a, b), the front factor of the incomplete beta; 0
// (as a factor) at the ends of the interval.
double ibeta_front(double x, double a, double b) {
  if (x == 0 || x == 1) return 0;
  return std::exp(LNGAMMA(a + b) - LNGAMMA(a) - LNGAMMA(b) + a * std::log(x) + b * std::log(1 - x));
}

// I_x(a, b) and its complement, each formed where it is small so that the
// one taken by subtraction is the one near 1.
struct BETA_PAIR {
  double lower;  // I_x(a, b)
  double upper;  // 1 - I_x(a, b)
};

BETA_PAIR ibeta_pair(double x, double a, double b) {
  CHECKPROB(x, "IBETA");
  double bt = ibeta_front(x, a, b);
  if (x < (a + 1) / (a + b + 2)) {
    double lower = bt * BETACF(a, b, x) / a;
    return {lower, 1 - lower};
  }
  double upper = bt * BETACF(b, a, 1 - x) / b;
  return {1 - upper, upper};
}

// Solves I_x(a, b) = q for a tail probability q < BETA_TAIL with a relative
// test.  Like the published bisection it narrows a bracket of [0, 1], but a
// bracket without a lower end shrinks by squaring and a wide one by its
// geometric mean, so roots near 1e-300 are reached within the round limit.
double beta_tail_root(double q, double a, double b) {
  if (q <= 0) return 0;
  double lo = 0, hi = 1;
  double x = a / (a + b);
  for (int round = 0; round < BETA_ROUNDS; ++round) {
    double f = ibeta_pair(x, a, b).lower - q;
    if (std::fabs(f) <= q * BETA_EPS) break;
    if (f > 0) {
      hi = x;
    } else {
      lo = x;
    }
    double next;
    if (lo == 0) {
      next = hi * hi;
    } else if (hi > 4 * lo) {
      next = std::sqrt(lo) * std::sqrt(hi);  // the product may underflow
    } else {
      next = lo + (hi - lo) / 2;
    }
    if (next <= lo || next >= hi) break;  // the bracket holds no other double
    x = next;
  }
  return x;
}

// The checks of BETAINV, also made where a caller solves a tail itself.
void betainv_checks(double p, double a, double b) {
  CHECKGT0(a, "INVBETA df1 (2nd) parameter");
  CHECKGT0(b, "INVBETA df2 (3rd) parameter");
  CHECKPROB(p, "INVBETA p (1st) parameter");
}

void beta_not_converged() { std::fputs("Warning: beta CDF did not converge\n", stdout); }

}  // namespace

double BETA(double a, double b) {
  if (a == 0 || b == 0) return NUMERICINFIN;
  return std::exp(LNGAMMA(a) + LNGAMMA(b) - LNGAMMA(a + b));
}

// Continued fraction of the incomplete beta (first-edition Numerical Recipes).
double BETACF(double a, double b, double x) {
  double am = 1, bm = 1, az = 1;
  double qab = a + b, qap = a + 1, qam = a - 1;
  double bz = 1 - qab * x / qap;
  for (int m = 1; m <= BETA_ROUNDS; ++m) {
    double em = m;
    double tem = em + em;
    double d = em * (b - m) * x / ((qam + tem) * (a + tem));
    double ap = az + d * am;
    double bp = bz + d * bm;
    d = -(a + em) * (qab + em) * x / ((a + tem) * (qap + tem));
    double app = ap + d * az;
    double bpp = bp + d * bz;
    double aold = az;
    am = ap / bpp;
    bm = bp / bpp;
    az = app / bpp;
    bz = 1;
    if (std::fabs(az - aold) < BETA_EPS * std::fabs(az)) return az;
  }
  beta_not_converged();
  return az;
}

double IBETA(double x, double a, double b) { return ibeta_pair(x, a, b).lower; }

double IBETAC(double x, double a, double b) { return ibeta_pair(x, a, b).upper; }

// Bisection for I_x(a, b) = p from x = a/(a + b); tail probabilities go to
// beta_tail_root, the upper one through I_(1-x)(b, a) = 1 - p.
double BETAINV(double p, double a, double b) {
  betainv_checks(p, a, b);
  if (p < BETA_TAIL) return beta_tail_root(p, a, b);
  if (1 - p < BETA_TAIL) return 1 - beta_tail_root(1 - p, b, a);
  double x = a / (a + b), hi = 1, lo = 0;
  for (int round = 0; round < BETA_ROUNDS; ++round) {
    double f = IBETA(x, a, b) - p;
    if (std::fabs(f) <= std::fmax(x, 1) * BETA_EPS) break;
    if (f > 0) {
      hi = x;
      x = (lo + x) / 2;
    } else if (f < 0) {
      lo = x;
      x = (hi + x) / 2;
    }
  }
  return x;
}

// F value with upper-tail area p.  A small p means x near 1, where 1 - x has
// lost its digits; the root is then taken as y = 1 - x from I_y(d2/2, d1/2) = p.
double FINV(double p, double d1, double d2) {
  CHECKGE0(d1, "FINV df1 (2nd) parameter");
  CHECKGE0(d2, "FINV df2 (3rd) parameter");
  CHECKPROB(p, "FINV p (1st) parameter");
  if (p < BETA_TAIL) {
    betainv_checks(1 - p, d1 / 2, d2 / 2);
    double y = beta_tail_root(p, d2 / 2, d1 / 2);
    if (y == 0) return NUMERICINFIN;
    return (1 - y) * d2 / (y * d1);
  }
  double x = BETAINV(1 - p, d1 / 2, d2 / 2);
  return x * d2 / ((1 - x) * d1);
}

// t with upper-tail area p.  The two-sided tail area 2q (q = min(p, 1 - p))
// below BETA_TAIL is solved directly for y = df/(df + t^2), since 1 - 2q
// and 1 - x would round its digits away.
double STUDENTTINV(double p, double df) {
  CHECKGE0(df, "FINV df1 (2nd) parameter");
  CHECKPROB(p, "FINV p (1st) parameter");
  bool up = p >= 0.5;
  double q = up ? 1 - p : p;  // 1 - max(p, 1 - p), without rounding a small p
  double t;
  if (2 * q < BETA_TAIL) {
    betainv_checks(1 - 2 * q, 0.5, df / 2);
    double y = beta_tail_root(2 * q, df / 2, 0.5);
    t = y == 0 ? NUMERICINFIN : std::sqrt(df * (1 - y)) / std::sqrt(y);
  } else {
    double x = BETAINV(1 - 2 * q, 0.5, df / 2);
    t = std::sqrt(x * df / (1 - x));
  }
  if (t == 0) return 0;  // the median, without a negative zero
  return up ? -t : t;
}

// Upper-tail area P(T > t) = I_y(df/2, 1/2)/2 with y = df/(df + t^2) for
// t >= 0: the published 1 - (1 + I_(1-y)(1/2, df/2))/2 is the same value
// but cancels to nothing in the far tail.
double STUDENTT(double t, double df) {
  CHECKGE0(df, "df (arg2) in STUDENTT");
  double tail = IBETA(df / (df + t * t), df / 2, 0.5) / 2;
  return t >= 0 ? tail : 1 - tail;
}

double FDIST(double f, double d1, double d2) {
  CHECKGE0(f, "f-value (arg1) of FDIST");
  CHECKGE0(d1, "df1 (arg2) in FDIST");
  CHECKGE0(d2, "df2 (arg3) in FDIST");
  double ib = IBETA(d2 / (d1 * f + d2), d2 / 2, d1 / 2);
  if (ib > 1) ib = 2 - ib;
  return ib;
}

}  // namespace tav
