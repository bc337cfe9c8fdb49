// Bessel functions J, Y, I and K: orders 0 and 1 by the rational and
// polynomial approximations of Numerical Recipes (2nd edition), integer
// orders by recurrence from them.
// Calls: numlib/mathrules (checks).
// State: none.
#include <cmath>

#include "numlib/special_functions.h"

namespace tav {

namespace {

// Miller's downward recurrence: start order from IACC, rescaling by BIGNI
// whenever a running value exceeds BIGNO.
constexpr double IACC = 40;
constexpr double BIGNO = 1e10;
constexpr double BIGNI = 1e-10;

// Phase and amplitude polynomials of J0/Y0 and J1/Y1 for x >= 8.
struct ASYMPTOTIC {
  double p;  // multiplies cos (J) or sin (Y) of the shifted argument
  double q;  // multiplies sin (J) or cos (Y), times z = 8/x
};

ASYMPTOTIC order0_asymptotic(double y, double e5) {
  return {1.0 + y * (-0.1098628627e-2 + y * (0.2734510407e-4 + y * (-0.2073370639e-5 + y * 0.2093887211e-6))),
          -0.1562499995e-1 + y * (0.1430488765e-3 + y * (-0.6911147651e-5 + y * (0.7621095161e-6 + y * e5)))};
}

ASYMPTOTIC order1_asymptotic(double y) {
  return {1.0 + y * (0.183105e-2 + y * (-0.3516396496e-4 + y * (0.2457520174e-5 + y * (-0.240337019e-6)))),
          0.04687499995 + y * (-0.2002690873e-3 + y * (0.8449199096e-5 + y * (-0.88228987e-6 + y * 0.105787412e-6)))};
}

// Start order of the downward recurrence for I_n.  The published start
// 2(n + sqrt(IACC n)) does not grow with x, and once x passes it the
// recurrence no longer settles on I_n (I_3(300) comes out 16% low); the
// start is therefore taken from max(n, |x|).  Past |x| = 1000 I0 has
// overflowed and the result is +oo whatever the ratio.
constexpr double BESSI_X_START_CAP = 1000;

int64_t bessi_start_order(int32_t n, double ax) {
  double base = std::fmax(n, std::floor(std::fmin(ax, BESSI_X_START_CAP)));
  return 2 * (static_cast<int64_t>(base) + static_cast<int64_t>(std::sqrt(IACC * base)));
}

}  // namespace

double BESSJ0(double x) {
  double ax = std::fabs(x);
  if (ax < 8.0) {
    double y = x * x;
    double ans1 = 57568490574.0 + y * (-13362590354.0 + y * (651619640.7 + y * (-11214424.18 +
                  y * (77392.33017 + y * (-184.9052456)))));
    double ans2 = 57568490411.0 + y * (1029532985.0 + y * (9494680.718 + y * (59272.64853 +
                  y * (267.8532712 + y * 1.0))));
    return ans1 / ans2;
  }
  double z = 8.0 / ax;
  double y = z * z;
  double xx = ax - 0.785398164;
  ASYMPTOTIC a = order0_asymptotic(y, -0.934935152e-7);
  return std::sqrt(0.636619772 / ax) * (std::cos(xx) * a.p - z * std::sin(xx) * a.q);
}

double BESSJ1(double x) {
  double ax = std::fabs(x);
  if (ax < 8.0) {
    double y = x * x;
    double ans1 = x * (72362614232.0 + y * (-7895059235.0 + y * (242396853.1 + y * (-2972611.439 +
                  y * (15704.48260 + y * (-30.16036606))))));
    double ans2 = 144725228442.0 + y * (2300535178.0 + y * (18583304.74 + y * (99447.43394 +
                  y * (376.9991397 + y * 1.0))));
    return ans1 / ans2;
  }
  double z = 8.0 / ax;
  double y = z * z;
  double xx = ax - 2.356194491;
  ASYMPTOTIC a = order1_asymptotic(y);
  double ans = std::sqrt(0.636619772 / ax) * (std::cos(xx) * a.p - z * std::sin(xx) * a.q);
  return x < 0.0 ? -ans : ans;
}

double BESSY0(double x) {
  if (x < 8.0) {
    double y = x * x;
    double ans1 = -2957821389.0 + y * (7062834065.0 + y * (-512359803.6 + y * (10879881.29 +
                  y * (-86327.92757 + y * 228.4622733))));
    double ans2 = 40076544269.0 + y * (745249964.8 + y * (7189466.438 + y * (47447.26470 +
                  y * (226.1030244 + y * 1.0))));
    return (ans1 / ans2) + 0.636619772 * BESSJ0(x) * std::log(x);
  }
  double z = 8.0 / x;
  double y = z * z;
  double xx = x - 0.785398164;
  ASYMPTOTIC a = order0_asymptotic(y, -0.934945152e-7);
  return std::sqrt(0.636619772 / x) * (std::sin(xx) * a.p + z * std::cos(xx) * a.q);
}

double BESSY1(double x) {
  if (x < 8.0) {
    double y = x * x;
    double ans1 = x * (-0.4900604943e13 + y * (0.1275274390e13 + y * (-0.5153438139e11 +
                  y * (0.7349264551e9 + y * (-0.4237922726e7 + y * 0.8511937935e4)))));
    double ans2 = 0.2499580570e14 + y * (0.4244419664e12 + y * (0.3733650367e10 +
                  y * (0.2245904002e8 + y * (0.1020426050e6 + y * (0.3549632885e3 + y)))));
    return (ans1 / ans2) + 0.636619772 * (BESSJ1(x) * std::log(x) - 1.0 / x);
  }
  double z = 8.0 / x;
  double y = z * z;
  double xx = x - 2.356194491;
  ASYMPTOTIC a = order1_asymptotic(y);
  return std::sqrt(0.636619772 / x) * (std::sin(xx) * a.p + z * std::cos(xx) * a.q);
}

double BESSI0(double x) {
  double ax = std::fabs(x);
  if (ax < 3.75) {
    double y = x / 3.75;
    y *= y;
    return 1.0 + y * (3.5156229 + y * (3.0899424 + y * (1.2067492 + y * (0.2659732 +
           y * (0.360768e-1 + y * 0.45813e-2)))));
  }
  double y = 3.75 / ax;
  return (std::exp(ax) / std::sqrt(ax)) * (0.39894228 + y * (0.1328592e-1 + y * (0.225319e-2 +
         y * (-0.157565e-2 + y * (0.916281e-2 + y * (-0.2057706e-1 + y * (0.2635537e-1 +
         y * (-0.1647633e-1 + y * 0.392377e-2))))))));
}

double BESSI1(double x) {
  double ax = std::fabs(x);
  double ans;
  if (ax < 3.75) {
    double y = x / 3.75;
    y *= y;
    ans = ax * (0.5 + y * (0.87890594 + y * (0.51498869 + y * (0.15084934 + y * (0.2658733e-1 +
          y * (0.301532e-2 + y * 0.32411e-3))))));
  } else {
    double y = 3.75 / ax;
    ans = 0.2282967e-1 + y * (-0.2895312e-1 + y * (0.1787654e-1 - y * 0.420059e-2));
    ans = 0.39894228 + y * (-0.3988024e-1 + y * (-0.362018e-2 + y * (0.163801e-2 +
          y * (-0.1031555e-1 + y * ans))));
    ans *= std::exp(ax) / std::sqrt(ax);
  }
  return x < 0.0 ? -ans : ans;
}

double BESSK0(double x) {
  if (x <= 2.0) {
    double y = x * x / 4.0;
    return (-std::log(x / 2.0) * BESSI0(x)) + (-0.57721566 + y * (0.42278420 + y * (0.23069756 +
           y * (0.3488590e-1 + y * (0.262698e-2 + y * (0.10750e-3 + y * 0.74e-5))))));
  }
  double y = 2.0 / x;
  return (std::exp(-x) / std::sqrt(x)) * (1.25331414 + y * (-0.7832358e-1 + y * (0.2189568e-1 +
         y * (-0.1062446e-1 + y * (0.587872e-2 + y * (-0.251540e-2 + y * 0.53208e-3))))));
}

double BESSK1(double x) {
  if (x <= 2.0) {
    double y = x * x / 4.0;
    return (std::log(x / 2.0) * BESSI1(x)) + (1.0 / x) * (1.0 + y * (0.15443144 + y * (-0.67278579 +
           y * (-0.18156897 + y * (-0.1919402e-1 + y * (-0.110404e-2 + y * (-0.4686e-4)))))));
  }
  double y = 2.0 / x;
  return (std::exp(-x) / std::sqrt(x)) * (1.25331414 + y * (0.23498619 + y * (-0.3655620e-1 +
         y * (0.1504268e-1 + y * (-0.780353e-2 + y * (0.325614e-2 + y * (-0.68245e-3)))))));
}

// J_n: upward recurrence where it is stable (|x| > n), else Miller's
// downward recurrence normalized by J0 + 2 (J2 + J4 + ...) = 1.
double BESSJ(int32_t n, double x) {
  CHECKGE0(n, "BESSELJ arg n");
  if (n == 0) return BESSJ0(x);
  if (n == 1) return BESSJ1(x);
  double ax = std::fabs(x);
  if (ax == 0.0) return 0.0;
  double tox = 2.0 / ax;
  double ans;
  if (ax > n) {
    double bjm = BESSJ0(ax);
    double bj = BESSJ1(ax);
    for (int32_t j = 1; j < n; ++j) {
      double bjp = j * tox * bj - bjm;
      bjm = bj;
      bj = bjp;
    }
    ans = bj;
  } else {
    int64_t m = 2 * ((n + static_cast<int64_t>(std::sqrt(IACC * n))) / 2);
    bool jsum = false;
    double bjp = 0.0, sum = 0.0, bj = 1.0;
    ans = 0.0;
    for (int64_t j = m; j > 0; --j) {
      double bjm = j * tox * bj - bjp;
      bjp = bj;
      bj = bjm;
      if (std::fabs(bj) > BIGNO) {
        bj *= BIGNI;
        bjp *= BIGNI;
        ans *= BIGNI;
        sum *= BIGNI;
      }
      if (jsum) sum += bj;
      jsum = !jsum;
      if (j == n) ans = bjp;
    }
    sum = 2.0 * sum - bj;
    ans /= sum;
  }
  return x < 0.0 && (n & 1) ? -ans : ans;
}

// I_n: Miller's downward recurrence normalized by I0.
double BESSI(int32_t n, double x) {
  CHECKGE0(n, "BESSELI arg n");
  if (n == 0) return BESSI0(x);
  if (n == 1) return BESSI1(x);
  if (x == 0.0) return 0.0;
  double tox = 2.0 / std::fabs(x);
  double bip = 0.0, ans = 0.0, bi = 1.0;
  for (int64_t j = bessi_start_order(n, std::fabs(x)); j > 0; --j) {
    double bim = bip + j * tox * bi;
    bip = bi;
    bi = bim;
    if (std::fabs(bi) > BIGNO) {
      ans *= BIGNI;
      bi *= BIGNI;
      bip *= BIGNI;
    }
    if (j == n) ans = bip;
  }
  ans *= BESSI0(x) / bi;
  return x < 0.0 && (n & 1) ? -ans : ans;
}

// Y_n and K_n: upward recurrence, stable for these dominant solutions.
double BESSY(int32_t n, double x) {
  if (n < 0) CHECKGT0(n, "BESSELY arg n");
  if (n == 0) return BESSY0(x);
  if (n == 1) return BESSY1(x);
  double tox = 2.0 / x;
  double bym = BESSY0(x);
  double by = BESSY1(x);
  for (int32_t j = 1; j < n; ++j) {
    double byp = j * tox * by - bym;
    bym = by;
    by = byp;
  }
  return by;
}

double BESSK(int32_t n, double x) {
  if (n < 0) CHECKGT0(n, "BESSELK arg n");
  if (n == 0) return BESSK0(x);
  if (n == 1) return BESSK1(x);
  double tox = 2.0 / x;
  double bkm = BESSK0(x);
  double bk = BESSK1(x);
  for (int32_t j = 1; j < n; ++j) {
    double bkp = bkm + j * tox * bk;
    bkm = bk;
    bk = bkp;
  }
  return bk;
}

}  // namespace tav
