// The direction-set search (see direct.h).
#include "model/optim/direct.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <utility>

#include "base/settings.h"
#include "catalog/catalog.h"
#include "model/optim/common.h"
#include "numlib/mathrules.h"

namespace tav {

namespace {

// Minimizes the objective along coordinate d (1-based) from its current
// value and returns the objective at the best point, where the parameter
// is left.  A coordinate with finite bounds is searched over its whole
// [LOW, HIGH]; one with an open bound is first bracketed near its value.
double COORDINATE_SEARCH(int32_t d, double tol3, uint16_t NP, const REAL_REFS& MINV,
                         const REAL_REFS& MAXV, const REAL_REFS& P, int32_t& EVALS,
                         MODEL_TYPE* M) {
  std::vector<double> unused;  // Brent's direction arrays: not used along a coordinate
  uint16_t IDX = static_cast<uint16_t>(d);
  double& x = *P[d - 1];
  double lo = *MINV[d - 1], hi = *MAXV[d - 1];
  if (!IS_OPEN_BOUND(lo) && !IS_OPEN_BOUND(hi))
    return BRENT(lo, x, hi, tol3, x, P, unused, unused, IDX, NP, EVALS, MAXEVALS, M);
  // The objective here is evaluated afresh: before the first search LLIK
  // holds whatever the caller passed in.
  double f0 = OBJECTIVE(NP, P, EVALS, M);
  LINE_BRACKET bracket = LOCAL_BRACKET(lo, x, f0, hi, LOCAL_STEP(x), P, unused, unused, IDX, NP,
                                       EVALS, MAXEVALS, M);
  return BRENT_IN(bracket, tol3, x, P, unused, unused, IDX, NP, EVALS, MAXEVALS, M);
}

}  // namespace

void ORDER_DIMS(std::vector<int32_t>& SSRT, std::vector<double>& D_LLIK, int32_t LAST_D,
                uint16_t NDIMS) {
  if (LAST_D == -1) {
    for (uint16_t i = 0; i < NDIMS; ++i) {
      SSRT[i] = i + 1;
      D_LLIK[i] = 0;
    }
    return;
  }
  for (uint16_t i = 0; i < NDIMS; ++i) {
    for (uint16_t j = i + 1; j < NDIMS; ++j) {
      if (D_LLIK[SSRT[j] - 1] > D_LLIK[SSRT[i] - 1]) std::swap(SSRT[i], SSRT[j]);
    }
  }
  if (NDIMS >= 2 && SSRT[0] == LAST_D) std::swap(SSRT[0], SSRT[1]);
}

OPT_OUTCOME DO_DIRECT(const OPT_PROBLEM& PROBLEM) {
  const uint16_t NP = PROBLEM.NP;
  const REAL_REFS &MINV = PROBLEM.MINV, &MAXV = PROBLEM.MAXV, &P = PROBLEM.P;
  MODEL_TYPE* M = PROBLEM.M;
  OPT_OUTCOME R{PROBLEM.LLIK, 0, 0, 0, ZSTAT_NOTDONE};
  double& LLIK = R.LLIK;
  int32_t& EVALS = R.EVALS;
  std::vector<int32_t> SSRT(NP);
  std::vector<double> D_LLIK(NP);
  // The start values, kept: START may refer to the parameters themselves.
  std::vector<double> starts(NP);
  for (uint16_t i = 0; i < NP; ++i) *P[i] = starts[i] = *PROBLEM.START[i];
  int32_t LAST_D = -1;
  if (NP == 0) {
    LLIK = OBJECTIVE(NP, P, EVALS, M);
    R.ZFLAG = ZSTAT_CONVERGED;
    return R;
  }
  while (R.ZFLAG == ZSTAT_NOTDONE) {
    int32_t ITER = ++R.ITER;
    double old = LLIK;
    double tol3 = LINE_TOLERANCE(ITER, NP);
    ORDER_DIMS(SSRT, D_LLIK, LAST_D, NP);
    for (uint16_t k = 1; k <= NP; ++k) {
      int32_t d = SSRT[k - 1];
      LAST_D = d;
      if (DEBUG >= TRACE_DIRECT_ORDER) std::printf("%d Dim %d of %d\n", k, d, NP);
      D_LLIK[d - 1] = LLIK;
      LLIK = COORDINATE_SEARCH(d, tol3, NP, MINV, MAXV, P, EVALS, M);
      D_LLIK[d - 1] -= LLIK;
    }
    R.DELTALL = std::fabs(old - LLIK);
    if (DOPRINT(ITER)) PARTIALOUTPUT(P, NP, EVALS, ITER, LLIK, R.DELTALL);
    if (R.DELTALL <= EPSILON && ITER >= MINIMUM_ITS) {
      R.ZFLAG = CAN_STILL_FALL(NP, starts, P, MINV, MAXV, LLIK, EVALS, M) ? ZSTAT_NOTCONVERGED
                                                                          : ZSTAT_CONVERGED;
    }
    IS_DONE(NP, P, ITER, EVALS, PROBLEM.STARTTIME, PROBLEM.STARTDATE, R.ZFLAG);
  }
  return R;
}

}  // namespace tav
