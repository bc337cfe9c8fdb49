// Quantiles of catalogue distributions: the closed forms, the numerical
// solution of S(x) = target for the others, the smallest whole value for
// discrete laws, all under a hazard multiplier and a truncation window.
// Calls: dist/dispatch, dist/formulas, numlib/mathrules, base/fatal,
// base/checkpoint (the solver's check point).
// State: none; a numerical search that runs out of iterations prints its
// warning on standard output.
#pragma once

#include <cstdint>

#include "catalog/catalog.h"

namespace tav {

// One quantile request with its arguments evaluated.  Absent truncation
// points are -oo and +oo; BRACKET_LEFT and BRACKET_RIGHT start the
// numerical search (0 where the term gave no truncation point).
struct QUANTILE_ARGS {
  double Q = 0;                   // the probability, 0..1
  int NBOUNDS = 0;                // truncation points given: 0, 1 (left) or 2
  double LEFT = 0, RIGHT = 0;     // truncation window
  double BRACKET_LEFT = 0, BRACKET_RIGHT = 0;
  double TOL = 0;                 // tolerance of the numerical search
  int32_t MAXITER = 0;            // its iteration limit
  double P[MAX_DF_PARAMS] = {};   // intrinsic parameters
  double H = 1;                   // hazard multiplier
};

// The value x at which the distribution, truncated to the window and under
// the hazard multiplier, reaches probability Q: S_h(x) = SL_h - Q*(SL_h - SR_h).
// Discrete laws give the smallest whole k inside the window that reaches it.
// The special-purpose laws stop with "Cannot call QUANTILE function for "
// and the keyword; a probability outside 0..1 stops through the probability
// check "QUANTILE probability".
double DF_QUANTILE(DF_TYPE df, const QUANTILE_ARGS& args);

// The parameters a truncated UNIFORM or RECTANGULAR term uses: its bounds
// are the truncation points (0 and 1 without, left and left's next whole
// number with only a left one).
void UNIFORM_PARAMS_FROM_WINDOW(int nbounds, double left, double right, double* p);

// x with S(x) = targetp for the distribution's survival S under multiplier 1:
// the bracket [left, right] is widened until it holds the root, which
// Brent's method then finds to within tol.
double SOLVEQUANTILE(double targetp, double left, double right, DF_TYPE df, const double* pa,
                     int32_t maxiter, double tol);

}  // namespace tav
