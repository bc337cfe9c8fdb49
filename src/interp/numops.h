// The numerical operators: INTEGRATE, DERIVATIVE, FINDZERO, FINDMIN,
// SUMMATION and PRODUCT as expression forms.  The real evaluator hands each
// such node to NUMERICAL_OPERATOR_VALUE, which evaluates its limits and
// options, applies the defaults, and runs the routine; every routine works by
// writing points into the bound variable's storage and evaluating the body
// with RFUNC as often as its algorithm needs.
// Calls: interp/eval (RFUNC, IFUNC), lang/symbols (storage, settings),
// numlib/mathrules, numlib/numtext (traces and warnings), base/fatal.
// State: none between operator evaluations; the trapezoid stage value lives
// for one Simpson integration, the Romberg and Ridders tables for one call.
#pragma once

#include <cstdint>

#include "base/settings.h"
#include "interp/eval.h"
#include "lang/nodes.h"

namespace tav {

// Value of a P_INTEGRATE, P_DERIVATIVE, P_FINDZERO, P_FINDMIN, P_SUMMATION or
// P_PRODUCT node.
double NUMERICAL_OPERATOR_VALUE(const FUNC_REC* node);

// A body bound to its real variable: the storage written before each
// evaluation, the expression, and the observation index every evaluation
// starts from (the one current when the operator was reached), so a body
// that reads data or moves the index always sees the same observation.
struct REAL_BODY {
  double* X;
  const FUNC_REC* F;
  int32_t ENTRY_IDX;
};

// The body's value with its variable set to u.
inline double EVAL_AT(const REAL_BODY& body, double u) {
  *body.X = u;
  DATA_IDX = body.ENTRY_IDX;
  return RFUNC(body.F);
}

// A body bound to the index variable of a sum or product: an INTEGER
// variable (I) or a REAL one (R) holding the whole count.
struct INDEX_BODY {
  int32_t* I;
  double* R;
  const FUNC_REC* F;
  int32_t ENTRY_IDX;
};

// ---- Integration (INTEGRATE_METHOD 0 .. 5) ----

// Simpson's rule by successive trapezoid refinements, at most INTEGRATE_N
// (and never more than MAX_INTEGRATION_STAGES) stages, converged once two
// estimates from FIRST_TESTED_STAGE on agree to the relative tolerance eps;
// otherwise a warning and the last estimate.
double SINTEGRATE(const REAL_BODY& body, double a, double b, double eps);
// Stage n of the extended trapezoid rule; s is the stage value of the
// integration in progress, carried from stage to stage.
double TRAPZ(const REAL_BODY& body, double a, double b, int32_t n, double& s);
// The closed and the open rule with n points and the alternative extended
// Simpson end weights.
double INTEGRATE_TC(const REAL_BODY& body, double a, double b, int32_t n);
double INTEGRATE_TO(const REAL_BODY& body, double a, double b, int32_t n);
// Romberg integration to the relative precision prec, tested from
// FIRST_TESTED_STAGE on, at most min(itermax, MAX_INTEGRATION_STAGES - 1)
// halvings; a warning when they end without convergence.
double ROMBERG(const REAL_BODY& body, double a, double b, double prec, int32_t itermax);

// What the adaptive quadrature found: the integral, its error estimate, the
// number of body evaluations, and the failure flag (whole part: subintervals
// that reached the level limit; fraction: the share of the interval left
// when the evaluation limit struck).
struct QUANC8_OUTCOME {
  double RESULT;
  double ERREST;
  int32_t NOFUN;
  double FLAG;
};

// Adaptive 8-panel Newton-Cotes quadrature with absolute and relative
// tolerance both relerr; at most 5000 evaluations.
QUANC8_OUTCOME QUANC8_RUN(const REAL_BODY& body, double a, double b, double relerr);
// The same, returning the integral (the rest goes to the DEBUG_INT trace),
// with a warning when subintervals failed.
double QUANC8(const REAL_BODY& body, double a, double b, double relerr);

// ---- Derivatives, roots, minima ----

// Derivative of the given order at point by Ridders' extrapolation of
// central differences, starting from the largest step; orders below 1 act
// as 1.  The variable is left at point.
double DO_DERIVATIVE(const REAL_BODY& body, double point, double step, int32_t order);
// Brent's root finder between two points whose values differ in sign (a run-time
// error otherwise).
double SOLVEZERO(double left, double right, const REAL_BODY& body, int32_t maxiter, double tol);
// Brent's minimizer on the interval between ax and cx starting at bx; the
// variable is left at the minimum returned.
double SOLVEMIN(double ax, double bx, double cx, const REAL_BODY& body, int32_t maxiter,
                double tol);

// ---- Sums and products over lo .. hi ----

// With early stopping (no_eps false) the loop ends after the first term that
// changes the result by less than eps.  The index variable is left after
// the last term taken; the observation index is set back on return.
double DO_SUMMATION(const INDEX_BODY& body, int32_t lo, int32_t hi, double eps, bool no_eps);
double DO_PRODUCT(const INDEX_BODY& body, int32_t lo, int32_t hi, double eps, bool no_eps);

}  // namespace tav
