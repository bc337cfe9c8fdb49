// One-dimensional minimization by Brent's method, the part FINDMIN and the
// direction-set search share: the bracket with its three best points, the
// stopping test, the choice between a parabolic and a golden-section step,
// and the bookkeeping after a trial.  Each caller keeps its own loop, its own
// evaluation of the function and its own limits.
// Calls: numlib/mathrules (RSIGN).  State: none outside the record.
#pragma once

#include <cmath>

#include "numlib/mathrules.h"

namespace tav {

struct BRENT_STEP {
  double A, B;         // the bracket
  double X, W, V;      // best, second best and previous second best point
  double FX, FW, FV;   // their function values
  double D = 0, E = 0; // the last step and the one before
  double XM = 0, TOL1 = 0, TOL2 = 0;

  // From the bracket [a, b] and its interior point x with value fx.
  BRENT_STEP(double a, double b, double x, double fx)
      : A(a), B(b), X(x), W(x), V(x), FX(fx), FW(fx), FV(fx) {}

  // Whether x is the minimum to within tol relative plus large_zero absolute.
  bool CONVERGED(double tol, double large_zero) {
    XM = (A + B) / 2;
    TOL1 = tol * std::fabs(X) + large_zero;
    TOL2 = 2 * TOL1;
    return std::fabs(X - XM) <= TOL2 - (B - A) / 2;
  }

  // The next trial point: the parabola through x, w and v where it is
  // acceptable, else the golden section (ratio magic) of the larger part.
  double NEXT(double magic) {
    bool parabolic = false;
    if (std::fabs(E) > TOL1) {
      double r = (X - W) * (FX - FV);
      double q = (X - V) * (FX - FW);
      double p = (X - V) * q - (X - W) * r;
      q = 2 * (q - r);
      if (q > 0) p = -p;
      q = std::fabs(q);
      double etemp = E;
      E = D;
      if (std::fabs(p) < std::fabs(q * etemp / 2) && q * (A - X) < p && p < q * (B - X)) {
        D = p / q;
        double u = X + D;
        if (u - A < TOL2 || B - u < TOL2) D = RSIGN(TOL1, XM - X);
        parabolic = true;
      }
    }
    if (!parabolic) {
      E = X >= XM ? A - X : B - X;
      D = magic * E;
    }
    return std::fabs(D) >= TOL1 ? X + D : X + RSIGN(TOL1, D);
  }

  // Narrows the bracket with the trial point u and its value fu.
  void ACCEPT(double u, double fu) {
    if (fu <= FX) {
      if (u >= X) A = X;
      else B = X;
      V = W, FV = FW;
      W = X, FW = FX;
      X = u, FX = fu;
    } else {
      if (u < X) A = u;
      else B = u;
      if (fu <= FW || W == X) {
        V = W, FV = FW;
        W = u, FW = fu;
      } else if (fu <= FV || V == X || V == W) {
        V = u, FV = fu;
      }
    }
  }
};

}  // namespace tav
