// Profile-likelihood confidence limits (CI_PROFILE = TRUE): for each free
// parameter in turn, the values below and above the estimate where the
// profile objective -- minus the log-likelihood with that parameter fixed
// and every other free parameter fitted again -- has risen by CI_CHISQ.
// The search is the one of the conditional limits (Illinois false position
// between the estimate and the bound, the same warnings); each trial value
// costs a fit of the other parameters with the run's METHOD, started from
// the previous trial's fit.
// Calls: model/precision/ci (the search, its warnings), model/optim (the
// optimizers by name), model/runstate (the clock), lang/symbols (METHOD,
// CI_CHISQ, CI_LIMIT_DELTA, the optimizer settings).
// State: none; the parameters are back at their estimates on return.
#pragma once

#include <cstdint>
#include <vector>

#include "lang/model.h"

namespace tav {

// Fills CI_UP and CI_LO (NDIM entries) with the profile limits of the free
// parameters P within MIN + CI_LIMIT_DELTA .. MAX - CI_LIMIT_DELTA.  LLIK is
// the objective at the estimates; EVALS (the run's CI_EVALS) is set to the
// number of objective evaluations made, refits included.
void COMPUTE_PROFILE_CIS(const REAL_REFS& P, const REAL_REFS& MIN, const REAL_REFS& MAX,
                         const REAL_REFS& CI_UP, const REAL_REFS& CI_LO, double LLIK,
                         uint16_t NDIM, int32_t& EVALS, MODEL_TYPE* M);

// The profile objective at x for free parameter DIM (1-based): parameter DIM
// set to x, the others fitted within their bounds from the values in WARM
// (NDIM - 1 entries, the other parameters in order), which receive the fit.
// Parameter DIM is left at x and the others at their fit.
double PROFILE_OBJECTIVE(double x, uint16_t DIM, const REAL_REFS& P, const REAL_REFS& MIN,
                         const REAL_REFS& MAX, uint16_t NDIM, std::vector<double>& WARM,
                         int32_t& EVALS, MODEL_TYPE* M);

}  // namespace tav
