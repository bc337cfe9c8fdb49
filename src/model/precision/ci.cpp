// Likelihood confidence limits (see ci.h).
#include "model/precision/ci.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "lang/symbols/symtab.h"
#include "model/precision/vcv.h"
#include "numlib/mathrules.h"
#include "numlib/numtext.h"
#include "numlib/special_functions.h"

namespace tav {

namespace {

// g(x): twice the distance of the objective at x below the target, so it
// starts at 2 CI_CHISQ at the estimate and crosses 0 at the limit.
double DISTANCE_BELOW(double x, double TARGET, uint16_t DIM, const REAL_REFS& P, uint16_t NDIM,
                      int32_t& EVALS, MODEL_TYPE* M) {
  // TARGET is LLIK + CI_CHISQ, so at the estimate, where the objective is LLIK, g is 2 CI_CHISQ.
  // For example, CI_CHISQ 1.92 gives g = 3.84 there, and g = 0 where the objective has risen by
  // 1.92. TESTLIK puts the parameter back after each trial.
  return 2 * (TARGET - TESTLIK(x, DIM, NDIM, P, EVALS, M));
}

}  // namespace

// The floor keeps the tolerance positive; with a CI_CONVERGE of 0 or below, the test |g| <
// tolerance could never pass.
double CI_TOLERANCE() { return MAX(MACHINEEPSILON, GET_INTERNAL_R("CI_CONVERGE")); }

int32_t CI_ITERATIONS() { return GET_INTERNAL_I("CI_MAXITS"); }

double FIND95(double A, double B, double FA, double LLIK, uint16_t DIM, const REAL_REFS& P,
              uint16_t NDIM, int32_t& EVALS, CI_STATUS& STAT, MODEL_TYPE* M) {
  // EVALS is captured by reference, so each trial adds its evaluations to the run's count.
  auto g = [&](double x) { return DISTANCE_BELOW(x, LLIK, DIM, P, NDIM, EVALS, M); };
  // FA must be g(A); callers pass 2 CI_CHISQ because the objective at the estimate is LLIK, which
  // saves one evaluation.
  return ILLINOIS_SEARCH(A, B, FA, g, STAT);
}

bool PROFILE_LIMITS_WANTED() { return GET_INTERNAL_B("CI_PROFILE"); }

// P(|Z| <= sqrt(2 CI_CHISQ)) for a standard normal Z.
double CI_LEVEL(double chisq) { return chisq > 0 ? ERF(std::sqrt(chisq)) : 0.0; }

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
  // FIND95 is given this target, not LLIK itself. For example, LLIK 100 with CHISQ 1.92 searches
  // for where the objective reaches 101.92.
  double TARGET = LLIK + CHISQ;
  double DELTA = GET_INTERNAL_R("CI_LIMIT_DELTA");
  for (uint16_t i = 1; i <= NDIM; ++i) {
    double estimate = *P[i - 1];
    CI_STATUS STAT = CI_RUNNING;
    // The search ends CI_LIMIT_DELTA inside the bound, so no trial sits on the bound itself.
    double B = *MAX[i - 1] - DELTA;
    *CI_UP[i - 1] = FIND95(estimate, B, 2 * CHISQ, TARGET, i, P, NDIM, EVALS, STAT, M);
    // The lower search reuses STAT, so the upper outcome has to be reported here, before that
    // search runs.
    CI_STAT_REPORT(STAT, "Upper", i, estimate, B);
    B = *MIN[i - 1] + DELTA;
    *CI_LO[i - 1] = FIND95(estimate, B, 2 * CHISQ, TARGET, i, P, NDIM, EVALS, STAT, M);
    // The interval is printed low to high, so for the lower limit the search end comes first.
    CI_STAT_REPORT(STAT, "Lower", i, B, estimate);
  }
}

}  // namespace tav
