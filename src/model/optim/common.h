// Services every optimizer shares: the objective they all evaluate, the
// stopping tests with the restart-file write made once per iteration, the
// running-time clock, the progress line, the bounded objective with its
// pseudolikelihood outside the box, the objective along a direction,
// Brent's line minimizer with the local bracketing that precedes it where a
// bound is open, and the check that a search which never left its start
// has really converged.
// Calls: model/objective (FUNC), model/progress (the iteration shown),
// model/runstate (restart and termination file names), platform/os (clock,
// file existence), numlib (dates, number to text), base/fatal (a restart
// file that cannot be written).
// State: OBJECTIVE below; everything else lives in the caller.
//
// Every optimizer entry point takes an OPT_PROBLEM and returns an
// OPT_OUTCOME (below).
#pragma once

#include <cstdint>
#include <vector>

#include "lang/model.h"

namespace tav {

// What an optimizer is asked to do.  The references let the search move
// the free parameters in place: the objective reads them through P.
struct OPT_PROBLEM {
  uint16_t NP = 0;         // number of free parameters
  REAL_REFS START;         // each free parameter's start value
  REAL_REFS MINV, MAXV;    // its LOW and HIGH bound
  REAL_REFS P;             // the free parameters themselves
  double LLIK = 0;         // the objective before the search
  int32_t STARTTIME = 0;   // seconds since midnight at the run's start
  int32_t STARTDATE = 0;   // and its day number (GETSTARTTIME)
  MODEL_TYPE* M = nullptr; // the model, passed through to the objective
};

// What the search did; the parameters are left at the result.
struct OPT_OUTCOME {
  double LLIK = 0;         // the objective at the result
  double DELTALL = 0;      // its change in the last iteration
  int32_t ITER = 0;        // iterations done
  int32_t EVALS = 0;       // objective evaluations done
  int32_t ZFLAG = 0;       // outcome code (ZSTAT_TYPE)
};

// Every optimizer entry point has this shape.
using OPTIMIZER_FN = OPT_OUTCOME (*)(const OPT_PROBLEM& PROBLEM);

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

// Whether a bound is no bound: LOW or HIGH left at a default of half the
// numeric infinity or beyond (LOW_DEFAULT, HIGH_DEFAULT, a form's +-oo).
// Brent's method cannot search such an interval from its ends: its first
// steps land near 1e307, the objective there is no number, and the
// parameter never leaves its start.
bool IS_OPEN_BOUND(double bound);

// A first step along a variable scaled to its value x: a tenth of |x|, and
// no less than 0.01.
double LOCAL_STEP(double x);

// Relative tolerance of a line minimization in iteration ITER with NP free
// parameters: EPSILON / (NP + 1), ten times looser per iteration still
// below MINIMUM_ITS, never below the machine epsilon.
double LINE_TOLERANCE(int32_t ITER, uint16_t NP);

// A bracket of a minimum of the line objective: A <= X <= B, X the best
// point found and FX its value.
struct LINE_BRACKET {
  double A, X, B, FX;
};

// Brackets a minimum of the line objective (see BRENT for IDX, PA, XT, XI)
// near X0, whose value F0 is known, inside [LO, HI]: a first step STEP
// either way, then steps growing geometrically in the direction the
// objective falls until it rises again or a bound is reached.  A value that
// is not a number counts as a rise.  Stops early once EVALS reaches
// MAXEVALS.
LINE_BRACKET LOCAL_BRACKET(double LO, double X0, double F0, double HI, double STEP,
                           const REAL_REFS& PA, std::vector<double>& XT,
                           const std::vector<double>& XI, uint16_t IDX, uint16_t NDIM,
                           int32_t& EVALS, const int32_t& MAXEVALS, MODEL_TYPE* M);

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
// The same inside a bracket whose best point's value is already known.
double BRENT_IN(const LINE_BRACKET& BRACKET, double TOL, double& XMIN, const REAL_REFS& PA,
                std::vector<double>& XT, const std::vector<double>& XI, uint16_t IDX,
                uint16_t NDIM, int32_t& EVALS, const int32_t& MAXEVALS, MODEL_TYPE* M);

// Whether a search that ends with the parameters P exactly at their start
// values STARTS, with the objective LLIK there, could still lower it: a
// small step either way along each parameter, inside its bounds, is
// evaluated.  A line search that never left the start gives no evidence of
// a minimum.
bool CAN_STILL_FALL(uint16_t NP, const std::vector<double>& STARTS, const REAL_REFS& P,
                    const REAL_REFS& MINV, const REAL_REFS& MAXV, double LLIK, int32_t& EVALS,
                    MODEL_TYPE* M);

}  // namespace tav
