// DERIVATIVE, FINDZERO and FINDMIN: Ridders' extrapolated central
// differences (nested for higher orders), Brent's root finder and Brent's
// minimizer with golden-section fallback.
// Calls: interp/eval (through EVAL_AT), numlib/mathrules, numlib/numtext,
// base/checkpoint (FINDZERO's check point).
// State: none; the Ridders table belongs to its call.
#include <cmath>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "base/checkpoint.h"
#include "interp/numops.h"
#include "numlib/brent_step.h"
#include "numlib/mathrules.h"

namespace tav {

namespace {

// Ridders' method: table size, step reduction, its square, and the growth
// of the error that ends the extrapolation.
constexpr int32_t NTAB = 10;
constexpr double CON = 1.4;
constexpr double CON2 = CON * CON;
constexpr double SAFE = 2.0;

}  // namespace

double DO_DERIVATIVE(const REAL_BODY& body, double point, double step, int32_t order) {
  // g: the body itself, or the derivative one order lower at the same step.
  auto g = [&](double u) {
    if (order < 2) return EVAL_AT(body, u);
    DATA_IDX = body.ENTRY_IDX;
    return DO_DERIVATIVE(body, u, step, order - 1);
  };
  auto central = [&](double h) {
    double up = g(point + h);
    double down = g(point - h);
    *body.X = point;
    return (up - down) / (2 * h);
  };

  std::vector<double> table(NTAB * NTAB);
  auto A = [&](int32_t j, int32_t i) -> double& { return table[(j - 1) * NTAB + (i - 1)]; };
  double h = step;
  A(1, 1) = central(h);
  double err = NUMERICINFIN;
  // No column may ever give an error below infinity (an undefined or
  // infinite body): then there is no derivative to report.
  double answer = std::nan("");
  int32_t evals = 2;
  bool converged = false;
  for (int32_t i = 2; i <= NTAB && !converged; ++i) {
    h /= CON;
    A(1, i) = central(h);
    evals += 2;
    double fac = CON2;
    for (int32_t j = 2; j <= i; ++j) {
      A(j, i) = (A(j - 1, i) * fac - A(j - 1, i - 1)) / (fac - 1);
      fac *= CON2;
      double errt =
          std::fmax(std::fabs(A(j, i) - A(j - 1, i)), std::fabs(A(j, i) - A(j - 1, i - 1)));
      if (errt < err) {
        err = errt;
        answer = A(j, i);
      }
    }
    // Higher order is worse by a significant factor: stop.
    converged = std::fabs(A(i, i) - A(i - 1, i - 1)) >= SAFE * err;
  }
  if (DEBUG_INT)
    std::printf("DERIVATIVE %s in %d evals.\n", converged ? "converged" : "quit", evals);
  return answer;
}

double SOLVEZERO(double left, double right, const REAL_BODY& body, int32_t maxiter, double tol) {
  double fa = EVAL_AT(body, left);
  double fb = EVAL_AT(body, right);
  double a = left;
  double b = right;
  if (std::fabs(fa) < std::fabs(fb)) {
    std::swap(a, b);
    std::swap(fa, fb);
  }
  double c = a;
  double fc = fa;
  double d = right - left;
  double e = d;
  const double eps = MACHINEEPSILON;
  double tol1 = 2 * eps * std::fabs(b) + tol / 2;
  double xm = (c - b) / 2;
  int32_t iterations = 0;
  while (std::fabs(xm) > tol1 && fb != 0 && iterations < maxiter) {
    CHECKPOINT([] { return std::string("Solvevalue"); });
    ++iterations;
    bool interpolated = false;
    if (std::fabs(e) >= tol1 && std::fabs(fa) > std::fabs(fb)) {
      double s = fb / fa;
      double p;
      double q;
      if (a == c) {
        p = 2 * xm * s;
        q = 1 - s;
      } else {
        q = fa / fc;
        double r = fb / fc;
        p = s * (2 * xm * q * (q - r) - (b - a) * (r - 1));
        q = (q - 1) * (r - 1) * (s - 1);
      }
      if (p > 0) q = -q;
      else p = -p;
      if (2 * p < 3 * xm * q - std::fabs(tol1 * q) && p < std::fabs(e * q / 2)) {
        e = d;
        d = p / q;
        interpolated = true;
      }
    }
    if (!interpolated) {
      d = xm;
      e = xm;
    }
    a = b;
    fa = fb;
    b += std::fabs(d) > tol1 ? d : (xm > 0 ? tol1 : -tol1);
    fb = EVAL_AT(body, b);
    if (fb * fc / std::fabs(fc) > 0) {
      c = a;
      fc = fa;
      d = b - a;
      e = d;
    }
    if (std::fabs(fc) < std::fabs(fb)) {
      a = b;
      b = c;
      c = a;
      fa = fb;
      fb = fc;
      fc = fa;
    }
    tol1 = 2 * eps * std::fabs(b) + tol / 2;
    xm = (c - b) / 2;
  }
  bool stopped_by_limit = std::fabs(xm) > tol1 && fb != 0;
  if (stopped_by_limit) std::fputs("Warning: FINDZERO reached max iterations\n", stdout);
  return b;
}

double SOLVEMIN(double ax, double bx, double cx, const REAL_BODY& body, int32_t maxiter,
                double tol) {
  BRENT_STEP brent(std::fmin(ax, cx), std::fmax(ax, cx), bx, EVAL_AT(body, bx));
  for (int32_t iteration = 1; iteration <= maxiter; ++iteration) {
    if (brent.CONVERGED(tol, LARGE_ZERO)) {
      *body.X = brent.X;
      return brent.X;
    }
    double u = brent.NEXT(BRENT_MAGIC);
    brent.ACCEPT(u, EVAL_AT(body, u));
  }
  *body.X = brent.X;
  std::fputs("Warning FINDMIN reached maximum iterations\n", stdout);
  return brent.X;
}

}  // namespace tav
