// The direction-set search (see direct.h).
#include "model/optim/direct.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <utility>

#include "base/checkpoint.h"
#include "base/settings.h"
#include "catalog/catalog.h"
#include "model/optim/common.h"
#include "numlib/mathrules.h"

namespace tav {

namespace {

// Trace level from which the coordinate order is shown.
constexpr int32_t ORDER_TRACE_LEVEL = 10;

// Tolerance on the change of the objective for iteration ITER: looser during
// the first MINIMUM_ITS iterations, so early line searches stay cheap.
double ITERATION_TOLERANCE(int32_t ITER) {
  if (MINIMUM_ITS > 0 && ITER <= MINIMUM_ITS) return std::pow(10.0, MINIMUM_ITS - 1) * EPSILON;
  return EPSILON;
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

void DO_DIRECT(uint16_t NP, const REAL_REFS& START, const REAL_REFS& MINV, const REAL_REFS& MAXV,
               const REAL_REFS& P, double& LLIK, double& DELTALL, int32_t& ITER, int32_t& EVALS,
               int32_t STARTTIME, int32_t STARTDATE, int32_t& ZFLAG, MODEL_TYPE* M) {
  ZFLAG = ZSTAT_NOTDONE;
  EVALS = 0;
  ITER = 0;
  DELTALL = 0;
  std::vector<int32_t> SSRT(NP);
  std::vector<double> D_LLIK(NP);
  std::vector<double> unused;  // Brent's direction arrays: not used along a coordinate
  for (uint16_t i = 0; i < NP; ++i) *P[i] = *START[i];
  int32_t LAST_D = -1;
  if (NP == 0) {
    LLIK = OBJECTIVE(NP, P, EVALS, M);
    ZFLAG = ZSTAT_CONVERGED;
    return;
  }
  while (ZFLAG == ZSTAT_NOTDONE) {
    ITER += 1;
    double old = LLIK;
    double tol = ITERATION_TOLERANCE(ITER);
    double tol3 = std::max(MACHINEEPSILON, tol / (NP + 1));
    ORDER_DIMS(SSRT, D_LLIK, LAST_D, NP);
    for (uint16_t k = 1; k <= NP; ++k) {
      CHECKPOINT([&] { return "In direct iteration " + std::to_string(ITER); });
      int32_t d = SSRT[k - 1];
      LAST_D = d;
      if (DEBUG > ORDER_TRACE_LEVEL) std::printf("%d Dim %d of %d\n", k, d, NP);
      D_LLIK[d - 1] = LLIK;
      LLIK = BRENT(*MINV[d - 1], *P[d - 1], *MAXV[d - 1], tol3, *P[d - 1], P, unused, unused,
                   static_cast<uint16_t>(d), NP, EVALS, MAXEVALS, M);
      D_LLIK[d - 1] -= LLIK;
    }
    DELTALL = std::fabs(old - LLIK);
    if (DOPRINT(ITER)) PARTIALOUTPUT(P, NP, EVALS, ITER, LLIK, DELTALL);
    if (DELTALL <= EPSILON && ITER >= MINIMUM_ITS) ZFLAG = ZSTAT_CONVERGED;
    IS_DONE(NP, P, ITER, EVALS, STARTTIME, STARTDATE, ZFLAG);
  }
}

}  // namespace tav
