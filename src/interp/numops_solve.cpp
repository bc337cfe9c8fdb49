// DERIVATIVE, FINDZERO and FINDMIN: Ridders' extrapolated central
// differences (nested for higher orders), Brent's root finder and Brent's
// minimizer with golden-section fallback.
// Calls: interp/eval (through EVAL_AT), interp/ifn (trimming), numlib/mathrules,
// numlib/numtext, base/fatal.
// State: none; the Ridders table belongs to its call.
#include <cmath>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "base/fatal.h"
#include "interp/ifn.h"
#include "interp/numops.h"
#include "numlib/brent_root.h"
#include "numlib/brent_step.h"
#include "numlib/mathrules.h"
#include "numlib/numtext.h"

namespace tav {

namespace {

// Ridders' method: table size, step reduction, its square, and the growth
// of the error that ends the extrapolation.
constexpr int32_t NTAB = 10;
constexpr double CON = 1.4;
constexpr double CON2 = CON * CON;
constexpr double SAFE = 2.0;

std::string VALUE_TEXT(double v) { return std::string(TRIM(REALSTRING(v, 16, 12)).VIEW()); }

// Brent's method keeps a root between two points of opposite sign; from
// points of one sign (or a not-a-number) it can only wander, and it would
// return a point that is no root as if it were one.
void REQUIRE_SIGN_CHANGE(double fa, double fb) {
  bool opposite = (fa <= 0 && fb >= 0) || (fa >= 0 && fb <= 0);
  if (!opposite)
    FATALERROR(E_RUN, "No sign change between the start points of FINDZERO: " + VALUE_TEXT(fa) +
                          " and " + VALUE_TEXT(fb));
}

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
  REQUIRE_SIGN_CHANGE(fa, fb);
  BRENT_ROOT root(left, fa, right, fb);
  for (int32_t iterations = 0;; ++iterations) {
    root.ARRANGE();
    if (root.CONVERGED(tol)) break;
    if (iterations == maxiter) {
      std::fputs("Warning: FINDZERO reached max iterations\n", stdout);
      break;
    }
    double x = root.NEXT();
    root.TAKE(x, EVAL_AT(body, x));
  }
  return root.B;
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
