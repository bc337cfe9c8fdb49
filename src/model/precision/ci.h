// Likelihood confidence limits of a run's free parameters: for each
// parameter in turn, with every other parameter at its estimate, the values
// below and above the estimate where the objective (minus the
// log-likelihood) has risen by CI_CHISQ, found by the Illinois variant of
// false position between the estimate and the bound.  Searches that cannot
// bracket the limit or run out of iterations are reported as warnings.
// Calls: model/precision/vcv (TESTLIK, the one-parameter trial),
// lang/symbols (CI_CHISQ, CI_LIMIT_DELTA, CI_CONVERGE, CI_MAXITS),
// numlib/numtext.
// State: none; the parameters are back at their estimates on return.
#pragma once

#include <cmath>
#include <cstdint>

#include "lang/model.h"

namespace tav {

// Outcome of one limit search.
enum CI_STATUS : int32_t {
  CI_RUNNING = 0,
  CI_ITERATION_LIMIT = 2,
  CI_CONVERGED = 5,
  CI_NOT_BRACKETED = 6,
};

// Fills CI_UP and CI_LO (NDIM entries) with the limits of the free
// parameters P, searching up to MAX - CI_LIMIT_DELTA and down to
// MIN + CI_LIMIT_DELTA.  LLIK is the objective at the estimates; EVALS (the
// run's CI_EVALS) is set to the number of objective evaluations made.
void COMPUTE_CIS(const REAL_REFS& P, const REAL_REFS& MIN, const REAL_REFS& MAX,
                 const REAL_REFS& CI_UP, const REAL_REFS& CI_LO, double LLIK, uint16_t NDIM,
                 int32_t& EVALS, MODEL_TYPE* M);

// The Illinois variant of false position between A and B for the root of
// G, a callable double(double) with G(A) = GA: STAT CI_NOT_BRACKETED (and B
// returned) when G(A) and G(B) do not differ in sign, CI_CONVERGED once
// |G(x)| < max(MACHINE_EPSILON, CI_CONVERGE), CI_ITERATION_LIMIT after
// CI_MAXITS trial points.  At most 1 + CI_MAXITS calls of G.
template <typename G>
double ILLINOIS_SEARCH(double A, double B, double GA, G&& g, CI_STATUS& STAT);

// One limit: the root between the estimate A and the search end B of
// g(x) = 2 (LLIK - objective with parameter DIM at x), LLIK being the
// target objective and FA = g(A).  STAT receives the outcome; a limit that
// is not bracketed is B itself.
double FIND95(double A, double B, double FA, double LLIK, uint16_t DIM, const REAL_REFS& P,
              uint16_t NDIM, int32_t& EVALS, CI_STATUS& STAT, MODEL_TYPE* M);

// Whether the limits are profile limits (CI_PROFILE), and the heading line
// that says so with the level CI_CHISQ gives: minus the log-likelihood
// rising by CI_CHISQ is twice the rise, 2 CI_CHISQ, in chi-square with one
// degree of freedom, so the level is P(chi-square(1) <= 2 CI_CHISQ).
bool PROFILE_LIMITS_WANTED();
double CI_LEVEL(double chisq);

// The warning line of an unsuccessful search ("Upper" or "Lower" in MSG,
// the searched interval P1..P2); nothing for a converged one.
void CI_STAT_REPORT(CI_STATUS STAT, const char* MSG, uint16_t PDIM, double P1, double P2);

double CI_TOLERANCE();
int32_t CI_ITERATIONS();

template <typename G>
double ILLINOIS_SEARCH(double A, double B, double GA, G&& g, CI_STATUS& STAT) {
  double TOL = CI_TOLERANCE();
  int32_t MAXITER = CI_ITERATIONS();
  int32_t IT = 1;
  double GB = g(B);
  double OLD = GA;
  // A product that is not a number fails this test too, and counts as not
  // bracketed.
  if (!(GA * GB < 0)) {
    STAT = CI_NOT_BRACKETED;
    return B;
  }
  for (;;) {
    double X = (GB * A - GA * B) / (GB - GA);
    double GX = g(X);
    if (std::fabs(GX) < TOL) STAT = CI_CONVERGED;
    else if (IT >= MAXITER) STAT = CI_ITERATION_LIMIT;
    else STAT = CI_RUNNING;
    if (STAT != CI_RUNNING) return X;
    IT += 1;
    // Halving the function value at the end kept twice is the Illinois
    // step: it stops false position from creeping in from one side.
    if (GB * GX >= 0) {
      B = X;
      GB = GX;
      if (GX * OLD >= 0) GA /= 2;
    } else {
      A = X;
      GA = GX;
      if (GX * OLD >= 0) GB /= 2;
    }
    OLD = GX;
  }
}

}  // namespace tav
