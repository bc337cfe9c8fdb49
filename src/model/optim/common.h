// Services every optimizer shares: the objective they all evaluate, the
// stopping tests with the restart-file write made once per iteration, the
// running-time clock, the progress line, the bounded objective with its
// pseudolikelihood outside the box, the objective along a direction, and
// Brent's line minimizer.
// Calls: model/objective (FUNC), model/progress (the iteration shown),
// model/runstate (restart and termination file names), platform/os (clock,
// file existence), numlib (dates, number to text), driver/fatal (a restart
// file that cannot be written).
// State: OBJECTIVE below; everything else lives in the caller.
//
// Every optimizer entry point takes the same arguments, in this order:
//   NP                   number of free parameters
//   START, MINV, MAXV    references to each free parameter's start value,
//                        LOW and HIGH bound
//   P                    references to the free parameters themselves; the
//                        objective reads the parameters through these
//   LLIK                 in: the objective before the search; out: the
//                        objective at the result
//   DELTALL              change of the objective in the last iteration
//   ITER, EVALS          iterations and objective evaluations done
//   STARTTIME, STARTDATE seconds since midnight and day number of the run's
//                        start (GETSTARTTIME)
//   ZFLAG                outcome code (ZSTAT_TYPE)
//   M                    the model, passed through to the objective
#pragma once

#include <cstdint>
#include <vector>

#include "model/model.h"

namespace tav {

// The objective every optimizer evaluates: FUNC of model/objective.  It
// returns minus the log-likelihood at the values P refers to and adds one to
// EVALS.  Test seam: unit tests install closed-form functions of the
// parameter values here (M is then unused); nothing else changes it.
using OBJECTIVE_FN = double (*)(uint16_t NP, const REAL_REFS& P, int32_t& EVALS, MODEL_TYPE* M);
extern OBJECTIVE_FN OBJECTIVE;

// Whole seconds since the run's start.
int32_t RUNNINGTIME(int32_t STARTTIME, int32_t STARTDAY);

// The stopping tests made at the end of every iteration (which is also
// shown on the progress line): MAXITER (code 2),
// MAXEVALS against the evaluation count EVAL (1), MAXTIME (3) or, without a
// time limit, the termination file (4); the first that applies sets ZFLAG.
// Then, under WRITESTARTFILE, the restart file is rewritten with the NP
// parameter values P refers to.
void IS_DONE(uint16_t NP, const REAL_REFS& P, int32_t ITER, int32_t EVAL, int32_t STARTTIME,
             int32_t STARTDAY, int32_t& ZFLAG);

// Whether the progress line is due after iteration ITER.
bool DOPRINT(int32_t ITER);
// The two progress lines: iteration, evaluations, log-likelihood (-LIK),
// change, then the parameter values.
void PARTIALOUTPUT(const REAL_REFS& P, uint16_t N, int32_t EVALS, int32_t ITS, double LIK,
                   double DELTA);

// Value given to a point a distance outside its bounds: above any objective
// of a point inside the box.
double PSEUDOLIKELIHOOD(double distance);
// The objective at P, or the pseudolikelihood of the first parameter outside
// its bounds (not evaluated, not counted).  A value on a bound is inside.
double CONSTRAIN_FUNC(uint16_t NP, const REAL_REFS& P, const REAL_REFS& MINP,
                      const REAL_REFS& MAXP, int32_t& EVALS, MODEL_TYPE* M);
// The objective at PA + X * XI, without a bound check; XT (NP entries) keeps
// the point while the parameters are moved, and PA is restored from it.
double DIRECTION_FUNC(double X, uint16_t NP, const REAL_REFS& PA, std::vector<double>& XT,
                      const std::vector<double>& XI, int32_t& EVALS, MODEL_TYPE* M);

// Brent's minimization of one variable on the interval between AX and CX,
// starting at BX; returns the objective at the minimum and leaves its
// abscissa in XMIN.  IDX > 0: the variable is free parameter IDX (1-based)
// itself, and the caller passes that parameter as XMIN so it ends at the best
// point; IDX = 0: the variable is the step along XI from the point PA, with
// XT as scratch.  Stops after BRENT_ITS iterations or once EVALS reaches
// MAXEVALS.
double BRENT(double AX, double BX, double CX, double TOL, double& XMIN, const REAL_REFS& PA,
             std::vector<double>& XT, const std::vector<double>& XI, uint16_t IDX,
             uint16_t NDIM, int32_t& EVALS, const int32_t& MAXEVALS, MODEL_TYPE* M);

}  // namespace tav
