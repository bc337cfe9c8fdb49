// Likelihood confidence limits of a run's free parameters: for each
// parameter in turn, with every other parameter at its estimate, the values
// below and above the estimate where the objective (minus the
// log-likelihood) has risen by CI_CHISQ, found by the Illinois variant of
// false position between the estimate and the bound.  Searches that cannot
// bracket the limit or run out of iterations are reported as warnings.
// Calls: model/precision/vcv (TESTLIK, the one-parameter trial),
// lang/symbols (CI_CHISQ, CI_LIMIT_DELTA, CI_CONVERGE, CI_MAXITS),
// numlib/numtext, base/checkpoint (one per step of a limit's search).
// State: none; the parameters are back at their estimates on return.
#pragma once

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

// One limit: the root between the estimate A and the search end B of
// g(x) = 2 (LLIK - objective with parameter DIM at x), LLIK being the
// target objective and FA = g(A).  STAT receives the outcome; a limit that
// is not bracketed is B itself.
double FIND95(double A, double B, double FA, double LLIK, uint16_t DIM, const REAL_REFS& P,
              uint16_t NDIM, int32_t& EVALS, CI_STATUS& STAT, MODEL_TYPE* M);

// The warning line of an unsuccessful search ("Upper" or "Lower" in MSG,
// the searched interval P1..P2); nothing for a converged one.
void CI_STAT_REPORT(CI_STATUS STAT, const char* MSG, uint16_t PDIM, double P1, double P2);

}  // namespace tav
