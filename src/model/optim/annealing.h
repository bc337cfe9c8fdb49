// Simulated annealing (METHOD "ANNEALING") over the box of the free
// parameters, in the maximization sense F = log-likelihood: one-coordinate
// random trials, acceptance of worse points with probability exp(dF/T),
// per-coordinate step lengths tuned toward half acceptance, and a geometric
// cooling schedule restarting each stage from the best point.
// Calls: model/optim/common, numlib/random (RAND), interp/ifn (CHECKSEED),
// numlib/mathrules (TRUNCEXP), interp/procs (the report output).
// State: none beyond one call's work arrays; it stores the clamped
// SA_ADJ_LOWERBOUND back into the setting.
#pragma once

#include <cstdint>
#include <vector>

#include "model/optim/common.h"

namespace tav {

// The optimizer; arguments as described in model/optim/common.h.  The
// values START refers to are the annealing's current point: it reads and
// overwrites them.
OPT_OUTCOME DO_SIMANN(const OPT_PROBLEM& PROBLEM);

// The annealing proper from the trial point XP.  FOPT is the best F found
// (the log-likelihood), XOPT its point; TEMPERATURE is read and cooled.
// STEPLEN, XOPT, XP, NACP: NDIM entries; FSTAR: the end-of-stage history.
void SA(uint16_t NDIM, const REAL_REFS& START, const REAL_REFS& MINP, const REAL_REFS& MAXP,
        std::vector<double>& STEPLEN, std::vector<double>& XOPT, const REAL_REFS& PARAMS,
        double& FOPT, double& DELTALL, int32_t& NACC, int32_t& EVALS, int32_t& NOBDS,
        int32_t& ITER, double& TEMPERATURE, int32_t STARTTIME, int32_t STARTDATE,
        int32_t& ZFLAG, std::vector<double>& FSTAR, std::vector<double>& XP,
        std::vector<int32_t>& NACP, MODEL_TYPE* MO);

// Trace printers (standard output): an out-of-bounds trial, an evaluated
// trial, the state after a step-length adjustment, the end of a stage.
void PRT3(uint16_t N, const std::vector<double>& XP, const REAL_REFS& X, double F);
void PRT4(uint16_t N, const std::vector<double>& XP, const REAL_REFS& X, double FP, double F);
void PRT8(int32_t ITER, int32_t EVALS, uint16_t N, const std::vector<double>& STEPLEN,
          const std::vector<double>& XOPT, const REAL_REFS& X);
void PRT9(double DELTALL, int32_t ITER, int32_t EVALS, uint16_t N, double T,
          const std::vector<double>& XOPT, const std::vector<double>& STEPLEN, double FOPT,
          int32_t NUP, int32_t NDOWN, int32_t NREJ, int32_t LNOBDS, int32_t NNEW);

}  // namespace tav
