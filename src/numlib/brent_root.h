// One-dimensional root finding by Brent's method (inverse quadratic or secant
// steps inside a bracket that always keeps a sign change, bisection where
// they would not shrink it enough), the part FINDZERO and the quantile solver
// share: the bracket, the stopping test and the next trial point.  Each
// caller keeps its own loop, its own evaluation of the function and its own
// limits and warnings.
// Calls: numlib/mathrules (RSIGN, MACHINEEPSILON).  State: none outside the
// record.
#pragma once

#include <cmath>

#include "numlib/mathrules.h"

namespace tav {

struct BRENT_ROOT {
  double A, B, C;     // the last two iterates (B the best) and the far end
  double FA, FB, FC;  // their function values
  double D, E;        // the last step and the one before
  double TOL1 = 0, M = 0;

  // From the bracket [a, b] with f(a) = fa, f(b) = fb of opposite signs.
  BRENT_ROOT(double a, double fa, double b, double fb)
      : A(a), B(b), C(a), FA(fa), FB(fb), FC(fa), D(b - a), E(b - a) {}

  // Keeps the sign change between B and C, and B the end nearer the root.
  void ARRANGE() {
    if ((FB > 0 && FC > 0) || (FB < 0 && FC < 0)) {
      C = A;
      FC = FA;
      D = E = B - A;
    }
    if (std::fabs(FC) < std::fabs(FB)) {
      A = B;
      B = C;
      C = A;
      FA = FB;
      FB = FC;
      FC = FA;
    }
  }

  // Whether B is the root to within tol (absolute) plus the machine's
  // resolution at B.
  bool CONVERGED(double tol) {
    TOL1 = 2 * MACHINEEPSILON * std::fabs(B) + 0.5 * tol;
    M = 0.5 * (C - B);
    return std::fabs(M) <= TOL1 || FB == 0;
  }

  // The next trial point; the current best becomes the previous iterate.
  double NEXT() {
    if (std::fabs(E) >= TOL1 && std::fabs(FA) > std::fabs(FB)) {
      double s = FB / FA;
      double p, q;
      if (A == C) {
        p = 2 * M * s;
        q = 1 - s;
      } else {
        double qa = FA / FC;
        double r = FB / FC;
        p = s * (2 * M * qa * (qa - r) - (B - A) * (r - 1));
        q = (qa - 1) * (r - 1) * (s - 1);
      }
      if (p > 0) q = -q;
      p = std::fabs(p);
      if (2 * p < std::fmin(3 * M * q - std::fabs(TOL1 * q), std::fabs(E * q))) {
        E = D;
        D = p / q;
      } else {
        D = M;
        E = D;
      }
    } else {
      D = M;
      E = D;
    }
    A = B;
    FA = FB;
    return B + (std::fabs(D) > TOL1 ? D : RSIGN(TOL1, M));
  }

  // The trial point and its value.
  void TAKE(double b, double fb) {
    B = b;
    FB = fb;
  }
};

}  // namespace tav
