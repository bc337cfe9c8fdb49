// The integration rules of INTEGRATE: Simpson by trapezoid refinement, the
// closed and open extended rules, Romberg, and the adaptive Newton-Cotes
// quadrature QUANC8.  Each checks the point count it depends on; the
// iterative rules warn when they stop without meeting their tolerance.
// Calls: interp/eval (through EVAL_AT), numlib/mathrules, numlib/numtext,
// base/fatal.
// State: none; the trapezoid stage value belongs to the Simpson call in
// progress, the Romberg table to its call.
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "base/fatal.h"
#include "base/limits.h"
#include "interp/numops.h"
#include "numlib/mathrules.h"
#include "numlib/numtext.h"

namespace tav {

namespace {

// Fewest points for which the closed and the open rule are themselves: with
// fewer the end weights of the two ends overlap and the weights no longer
// add up to the interval (a constant would come out wrong).
constexpr int32_t LEAST_CLOSED_POINTS = 8;
constexpr int32_t LEAST_OPEN_POINTS = 10;

// Largest Romberg table index: the last stage's halvings.
constexpr int32_t ROMBERG_MAXITER = MAX_INTEGRATION_STAGES - 1;

// Below this magnitude an estimate counts as zero for the relative test, so
// an integral that is truly 0 can converge.
constexpr double ZERO_ESTIMATE = 1e-300;

// Adaptive quadrature: levels, evaluation limit, Newton-Cotes weights and
// the error divisor of the published routine.
constexpr int32_t LEVMIN = 1;
constexpr int32_t LEVMAX = 30;
constexpr int32_t LEVOUT = 6;
constexpr int32_t NOMAX = 5000;
constexpr double W0 = 3956.0 / 14175.0;
constexpr double W1 = 23552.0 / 14175.0;
constexpr double W2 = -3712.0 / 14175.0;
constexpr double W3 = 41984.0 / 14175.0;
constexpr double W4 = -18160.0 / 14175.0;
constexpr double ERROR_DIVISOR = 1023.0;

void CHECK_POINT_COUNT(int32_t n, int32_t least) {
  if (n < least) FATALERROR(E_RUN, "Bad point count for INTEGRATE: " + std::to_string(n));
}

std::string LIMITS_TEXT(double a, double b) {
  return REALSTRING(a, 0, 5) + " " + REALSTRING(b, 0, 5);
}

// Whether the change between two successive estimates is within the
// tolerance relative to the newer one; stages before FIRST_TESTED_STAGE
// never converge.
bool STAGE_CONVERGED(int32_t stage, double change, double estimate, double tol) {
  if (stage < FIRST_TESTED_STAGE) return false;
  return std::fabs(change) <= tol * std::fmax(std::fabs(estimate), ZERO_ESTIMATE);
}

void STAGES_WARNING(const char* name, int32_t stages, double a, double b, double s) {
  std::printf("Warning: %d iterations in %s Integrate(%s) =%s\n", stages, name,
              LIMITS_TEXT(a, b).c_str(), REALSTRING(s, 0, 8).c_str());
}

// Weight of point i of n in the closed rule: the end corrections, tested
// from the outermost pair inwards.
double CLOSED_WEIGHT(int64_t i, int64_t n) {
  if (i == 1 || i == n) return 17.0 / 48.0;
  if (i == 2 || i == n - 1) return 59.0 / 48.0;
  if (i == 3 || i == n - 2) return 43.0 / 48.0;
  if (i == 4 || i == n - 3) return 49.0 / 48.0;
  return 1.0;
}

double OPEN_WEIGHT(int64_t i, int64_t n) {
  if (i == 2 || i == n - 1) return 109.0 / 48.0;
  if (i == 3 || i == n - 2) return -5.0 / 48.0;
  if (i == 4 || i == n - 3) return 63.0 / 48.0;
  if (i == 5 || i == n - 4) return 49.0 / 48.0;
  return 1.0;
}

void TRACE_FIXED_RULE(const char* name, double a, double b, double result, double sum, double h,
                      int32_t n) {
  std::printf("%s Integrate(%s)= %s = %s*%s its= %d\n", name, LIMITS_TEXT(a, b).c_str(),
              REALSTRING(result, 0, 8).c_str(), REALSTRING(sum, 0, 6).c_str(),
              REALSTRING(h, 0, 6).c_str(), n);
}

// The 8-panel Newton-Cotes value over 16ths of a panel pair: f0 and the
// eight values that follow it.
double NEWTON_COTES(double f0, const double* f, double step) {
  return (W0 * (f0 + f[7]) + W1 * (f[0] + f[6]) + W2 * (f[1] + f[5]) + W3 * (f[2] + f[4]) +
          W4 * f[3]) *
         step;
}

}  // namespace

double TRAPZ(const REAL_BODY& body, double a, double b, int32_t n, double& s) {
  if (a == b) {
    EVAL_AT(body, a);
    s = 0;
    return 0;
  }
  if (n == 1) {
    double fa = EVAL_AT(body, a);
    double fb = EVAL_AT(body, b);
    s = (b - a) * (fa + fb) / 2;
    return s;
  }
  int32_t m = int32_t{1} << (n - 2);
  double h = (b - a) / m;
  double u = a + h / 2;
  double sum = 0;
  for (int32_t k = 0; k < m; ++k) {
    sum += EVAL_AT(body, u);
    u += h;
  }
  s = (s + (b - a) * sum / m) / 2;
  return s;
}

double SINTEGRATE(const REAL_BODY& body, double a, double b, double eps) {
  CHECK_POINT_COUNT(INTEGRATE_N, 1);
  int32_t stages = INTEGRATE_N < MAX_INTEGRATION_STAGES ? INTEGRATE_N : MAX_INTEGRATION_STAGES;
  double os = -1e30;
  double ost = -1e30;
  double stage_value = 0;
  double s = 0;
  for (int32_t j = 1; j <= stages; ++j) {
    double st = TRAPZ(body, a, b, j, stage_value);
    s = (4 * st - ost) / 3;
    if (STAGE_CONVERGED(j, s - os, s, eps)) {
      if (DEBUG_INT)
        std::printf("S Integrate(%s)= %s its= %d\n", LIMITS_TEXT(a, b).c_str(),
                    REALSTRING(s, 0, 8).c_str(), j);
      return s;
    }
    os = s;
    ost = st;
  }
  STAGES_WARNING("S", stages, a, b, s);
  return s;
}

double INTEGRATE_TC(const REAL_BODY& body, double a, double b, int32_t n) {
  CHECK_POINT_COUNT(n, LEAST_CLOSED_POINTS);
  double h = (b - a) / (n - 1);
  double sum = 0;
  // A 64-bit count, so a rule with the largest point count ends.
  for (int64_t i = 1; i <= n; ++i) {
    double term = CLOSED_WEIGHT(i, n) * EVAL_AT(body, a + (i - 1) * h);
    // An infinite term decides the integral; adding to it could only turn
    // it into a not-a-number.
    if (ISANINF(term)) sum = term;
    else sum += term;
  }
  double result = sum * h;
  if (DEBUG_INT) TRACE_FIXED_RULE("closedT", a, b, result, sum, h, n);
  return result;
}

double INTEGRATE_TO(const REAL_BODY& body, double a, double b, int32_t n) {
  CHECK_POINT_COUNT(n, LEAST_OPEN_POINTS);
  double h = (b - a) / (n - 1);
  double sum = 0;
  for (int64_t i = 2; i <= n - 1; ++i) sum += OPEN_WEIGHT(i, n) * EVAL_AT(body, a + (i - 1) * h);
  double result = sum * h;
  if (DEBUG_INT) TRACE_FIXED_RULE("openT", a, b, result, sum, h, n);
  return result;
}

double ROMBERG(const REAL_BODY& body, double a, double b, double prec, int32_t itermax) {
  CHECK_POINT_COUNT(itermax, 1);
  constexpr int32_t SIDE = ROMBERG_MAXITER + 1;
  std::vector<double> table(SIDE * SIDE);
  auto T = [&](int32_t j, int32_t k) -> double& { return table[j * SIDE + k]; };
  int32_t last = itermax < ROMBERG_MAXITER ? itermax : ROMBERG_MAXITER;

  double fa = EVAL_AT(body, a);
  double fb = EVAL_AT(body, b);
  double r = (fa + fb) / 2;
  double step = b - a;
  T(0, 0) = r * step;
  int32_t k = 0;
  double precision;
  bool converged;
  do {
    ++k;
    step /= 2;
    double s = r;
    int32_t points = (int32_t{1} << k) - 1;
    for (int32_t j = 1; j <= points; ++j) s += EVAL_AT(body, a + j * step);
    T(0, k) = s * step;
    double m = 1;
    for (int32_t j = 1; j <= k; ++j) {
      m *= 4;
      T(j, k - j) = (m * T(j - 1, k - j + 1) - T(j - 1, k - j)) / (m - 1);
    }
    precision = std::fabs(T(k, 0) - T(k - 1, 0));
    // Stage k + 1 holds 2^k + 1 points.
    converged = STAGE_CONVERGED(k + 1, precision, T(k, 0), prec);
  } while (k < last && !converged);

  double result = T(k, 0);
  if (DEBUG_INT)
    std::printf("Romberg Integrate(%s)= %s Prec obtained: %s its= %d\n",
                LIMITS_TEXT(a, b).c_str(), REALSTRING(result, 0, 10).c_str(),
                DEFAULTREALSTRING(precision).c_str(), k);
  if (!converged) STAGES_WARNING("Romberg", k, a, b, result);
  return result;
}

QUANC8_OUTCOME QUANC8_RUN(const REAL_BODY& body, double a, double b, double relerr) {
  QUANC8_OUTCOME out{0, 0, 0, 0};
  if (a == b) {
    EVAL_AT(body, a);
    out.NOFUN = 1;
    return out;
  }
  const double abserr = relerr;
  int32_t levmax = LEVMAX;
  int32_t nofin = NOMAX - 8 * (LEVMAX - LEVOUT + (1 << (LEVOUT + 1)));
  double qright[LEVMAX + 2];
  double f[17];
  double x[17];
  double fsave[9][LEVMAX + 1];
  double xsave[9][LEVMAX + 1];
  double area = 0;
  double cor11 = 0;

  // The first panel pair: the ends and the even 16ths.
  int32_t lev = 0;
  int32_t nim = 1;
  double x0 = a;
  x[16] = b;
  double qprev = 0;
  double f0 = EVAL_AT(body, x0);
  const double stone = (b - a) / 16;
  x[8] = (x0 + x[16]) / 2;
  x[4] = (x0 + x[8]) / 2;
  x[12] = (x[8] + x[16]) / 2;
  x[2] = (x0 + x[4]) / 2;
  x[6] = (x[4] + x[8]) / 2;
  x[10] = (x[8] + x[12]) / 2;
  x[14] = (x[12] + x[16]) / 2;
  for (int32_t j = 2; j <= 16; j += 2) f[j] = EVAL_AT(body, x[j]);
  out.NOFUN = 9;

  for (;;) {
    // Halve the current interval: the odd 16ths.
    x[1] = (x0 + x[2]) / 2;
    f[1] = EVAL_AT(body, x[1]);
    for (int32_t j = 3; j <= 15; j += 2) {
      x[j] = (x[j - 1] + x[j + 1]) / 2;
      f[j] = EVAL_AT(body, x[j]);
    }
    out.NOFUN += 8;
    double step = (x[16] - x0) / 16;
    double qleft = NEWTON_COTES(f0, &f[1], step);
    qright[lev + 1] = NEWTON_COTES(f[8], &f[9], step);
    double qnow = qleft + qright[lev + 1];
    double qdiff = qnow - qprev;
    area += qdiff;
    double esterr = std::fabs(qdiff) / ERROR_DIVISOR;
    double tolerr = std::fmax(abserr, relerr * std::fabs(area)) * (step / stone);

    bool refine = lev < LEVMIN;
    if (!refine) {
      if (lev >= levmax) {
        out.FLAG += 1;
      } else if (out.NOFUN > nofin) {
        // Too many evaluations: accept what remains at a coarse level.
        nofin *= 2;
        levmax = LEVOUT;
        out.FLAG += (b - x0) / (b - a);
      } else {
        refine = !(esterr <= tolerr);
      }
    }
    if (refine) {
      // Keep the right half for later and go on with the left half.
      nim *= 2;
      ++lev;
      for (int32_t i = 1; i <= 8; ++i) {
        fsave[i][lev] = f[i + 8];
        xsave[i][lev] = x[i + 8];
      }
      qprev = qleft;
      for (int32_t i = 1; i <= 8; ++i) {
        f[18 - 2 * i] = f[9 - i];
        x[18 - 2 * i] = x[9 - i];
      }
      continue;
    }

    // The interval is accepted: add it and move to the next right half.
    out.RESULT += qnow;
    out.ERREST += esterr;
    cor11 += qdiff / ERROR_DIVISOR;
    while (nim % 2 != 0) {
      nim /= 2;
      --lev;
    }
    ++nim;
    if (lev <= 0) break;
    qprev = qright[lev];
    x0 = x[16];
    f0 = f[16];
    for (int32_t i = 1; i <= 8; ++i) {
      f[2 * i] = fsave[i][lev];
      x[2 * i] = xsave[i][lev];
    }
  }

  out.RESULT += cor11;
  if (out.ERREST != 0 && std::isfinite(out.RESULT)) {
    // Make the estimate large enough to show in the result's last place.
    while (std::fabs(out.RESULT) + out.ERREST == std::fabs(out.RESULT)) out.ERREST *= 2;
  }
  return out;
}

double QUANC8(const REAL_BODY& body, double a, double b, double relerr) {
  QUANC8_OUTCOME out = QUANC8_RUN(body, a, b, relerr);
  double whole = std::trunc(out.FLAG);
  std::string failed = "Failed Subintervals = " + std::to_string(static_cast<int32_t>(whole)) +
                       ". % failed=" + REALSTRING(out.FLAG - whole, 0, 4);
  if (DEBUG_INT) {
    std::printf("Adapt Quad Int(%s)= %s Error est=%s\n", LIMITS_TEXT(a, b).c_str(),
                REALSTRING(out.RESULT, 0, 6).c_str(), REALSTRING(out.ERREST, 0, 6).c_str());
    std::printf("  # Func calls = %d. %s\n", out.NOFUN, failed.c_str());
  }
  // A subinterval left at the level limit or at the evaluation limit was
  // accepted without meeting the tolerance: the result may be far off (an
  // end-point singularity gives an enormous one), so the caller is told.
  if (out.FLAG != 0)
    std::printf("Warning: Adapt Quad Int(%s) =%s %s\n", LIMITS_TEXT(a, b).c_str(),
                REALSTRING(out.RESULT, 0, 8).c_str(), failed.c_str());
  return out.RESULT;
}

}  // namespace tav
