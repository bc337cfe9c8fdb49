// Likelihood confidence limits (see ci.h).
#include "model/precision/ci.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "base/checkpoint.h"
#include "lang/symbols/symtab.h"
#include "model/precision/vcv.h"
#include "numlib/mathrules.h"
#include "numlib/numtext.h"

namespace tav {

namespace {

// g(x): twice the distance of the objective at x below the target, so it
// starts at 2 CI_CHISQ at the estimate and crosses 0 at the limit.
double DISTANCE_BELOW(double x, double TARGET, uint16_t DIM, const REAL_REFS& P, uint16_t NDIM,
                      int32_t& EVALS, MODEL_TYPE* M) {
  return 2 * (TARGET - TESTLIK(x, DIM, NDIM, P, EVALS, M));
}

}  // namespace

double FIND95(double A, double B, double FA, double LLIK, uint16_t DIM, const REAL_REFS& P,
              uint16_t NDIM, int32_t& EVALS, CI_STATUS& STAT, MODEL_TYPE* M) {
  double TOL = MAX(MACHINEEPSILON, GET_INTERNAL_R("CI_CONVERGE"));
  int32_t MAXITER = GET_INTERNAL_I("CI_MAXITS");
  int32_t IT = 1;
  double GA = FA;
  double GB = DISTANCE_BELOW(B, LLIK, DIM, P, NDIM, EVALS, M);
  double OLD = GA;
  // A product that is not a number fails this test too, and counts as not
  // bracketed.
  if (!(GA * GB < 0)) {
    STAT = CI_NOT_BRACKETED;
    return B;
  }
  for (;;) {
    double X = (GB * A - GA * B) / (GB - GA);
    double GX = DISTANCE_BELOW(X, LLIK, DIM, P, NDIM, EVALS, M);
    if (std::fabs(GX) < TOL) STAT = CI_CONVERGED;
    else if (IT >= MAXITER) STAT = CI_ITERATION_LIMIT;
    else STAT = CI_RUNNING;
    if (STAT != CI_RUNNING) return X;
    IT += 1;
    CHECKPOINT([&] {
      return "Computing CI for parameter " + std::to_string(DIM) + " iteration " + std::to_string(IT);
    });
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

void CI_STAT_REPORT(CI_STATUS STAT, const char* MSG, uint16_t PDIM, double P1, double P2) {
  std::string head = std::string("Warning: ") + MSG + " Interval for param " + std::to_string(PDIM);
  switch (STAT) {
    case CI_NOT_BRACKETED:
      std::printf("%s not bound between %s and %s\n", head.c_str(), REALSTRING(P1, 10, 4).c_str(),
                  REALSTRING(P2, 10, 4).c_str());
      break;
    case CI_ITERATION_LIMIT:
      std::printf("%s did not converge to %s in %d iterations\n", head.c_str(),
                  REALSTRING(GET_INTERNAL_R("CI_CONVERGE"), 10, 3).c_str(),
                  GET_INTERNAL_I("CI_MAXITS"));
      break;
    default: break;
  }
}

void COMPUTE_CIS(const REAL_REFS& P, const REAL_REFS& MIN, const REAL_REFS& MAX,
                 const REAL_REFS& CI_UP, const REAL_REFS& CI_LO, double LLIK, uint16_t NDIM,
                 int32_t& EVALS, MODEL_TYPE* M) {
  EVALS = 0;
  // NDIM comes from FREE_PARAMS, which a program may assign during a run.
  NDIM = static_cast<uint16_t>(
      std::min<size_t>({NDIM, P.size(), MIN.size(), MAX.size(), CI_UP.size(), CI_LO.size()}));
  double CHISQ = GET_INTERNAL_R("CI_CHISQ");
  double TARGET = LLIK + CHISQ;
  double DELTA = GET_INTERNAL_R("CI_LIMIT_DELTA");
  for (uint16_t i = 1; i <= NDIM; ++i) {
    double estimate = *P[i - 1];
    CI_STATUS STAT = CI_RUNNING;
    double B = *MAX[i - 1] - DELTA;
    *CI_UP[i - 1] = FIND95(estimate, B, 2 * CHISQ, TARGET, i, P, NDIM, EVALS, STAT, M);
    CI_STAT_REPORT(STAT, "Upper", i, estimate, B);
    B = *MIN[i - 1] + DELTA;
    *CI_LO[i - 1] = FIND95(estimate, B, 2 * CHISQ, TARGET, i, P, NDIM, EVALS, STAT, M);
    CI_STAT_REPORT(STAT, "Lower", i, B, estimate);
  }
}

}  // namespace tav
