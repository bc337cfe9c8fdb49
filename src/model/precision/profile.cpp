// Profile-likelihood confidence limits (see profile.h).
#include "model/precision/profile.h"

#include <algorithm>
#include <string>

#include "base/fatal.h"
#include "base/settings.h"
#include "lang/symbols/symtab.h"
#include "model/optim/common.h"
#include "model/optim/methods.h"
#include "model/precision/ci.h"
#include "model/runstate.h"
#include "numlib/mathrules.h"

namespace tav {

namespace {

// The method name is compared on its first characters only, as for a run.
constexpr size_t METHOD_NAME_LENGTH = 12;

// A refit must find the profile well inside the tolerance the search asks
// of g = 2 (target - profile), or the search chases the refits' noise.
constexpr double REFIT_TOLERANCE_SHARE = 0.05;

// While the other parameters are fitted again, the settings that belong to
// the run itself stay out of it: no restart file is written with the refit's
// values, and no iteration lines interleave with the reports.  EPSILON is
// tightened to what the search needs.  All are restored afterwards.
struct REFIT_SETTINGS {
  bool write_start = WRITESTARTFILE;
  bool verbose = VERBOSE;
  int32_t iteration_print = ITERATION_PRINT;
  double epsilon = EPSILON;
  REFIT_SETTINGS() {
    WRITESTARTFILE = false;
    VERBOSE = false;
    ITERATION_PRINT = 0;
    EPSILON = std::min(EPSILON, REFIT_TOLERANCE_SHARE * CI_TOLERANCE());
  }
  ~REFIT_SETTINGS() {
    WRITESTARTFILE = write_start;
    VERBOSE = verbose;
    ITERATION_PRINT = iteration_print;
    EPSILON = epsilon;
  }
};

// The optimizer sees only the parameters it fits, but the objective is the
// model's over all of them: while a refit runs, OBJECTIVE is this wrapper,
// which hands the whole set (the fitted ones move through the same storage)
// to the objective in force before.
struct WHOLE_SET {
  OBJECTIVE_FN INNER = nullptr;
  const REAL_REFS* P = nullptr;
  uint16_t NDIM = 0;
};
WHOLE_SET WHOLE;

double WHOLE_SET_OBJECTIVE(uint16_t, const REAL_REFS&, int32_t& EVALS, MODEL_TYPE* M) {
  return WHOLE.INNER(WHOLE.NDIM, *WHOLE.P, EVALS, M);
}

struct OBJECTIVE_OVER_WHOLE_SET {
  WHOLE_SET saved = WHOLE;
  OBJECTIVE_OVER_WHOLE_SET(const REAL_REFS& P, uint16_t NDIM) {
    WHOLE = WHOLE_SET{OBJECTIVE, &P, NDIM};
    OBJECTIVE = WHOLE_SET_OBJECTIVE;
  }
  ~OBJECTIVE_OVER_WHOLE_SET() {
    OBJECTIVE = WHOLE.INNER;
    WHOLE = saved;
  }
};

// The references of every free parameter but DIM, in order.
REAL_REFS ALL_BUT(const REAL_REFS& refs, uint16_t DIM, uint16_t NDIM) {
  REAL_REFS others;
  for (uint16_t i = 1; i <= NDIM; ++i)
    if (i != DIM) others.push_back(refs[i - 1]);
  return others;
}

}  // namespace

double PROFILE_OBJECTIVE(double x, uint16_t DIM, const REAL_REFS& P, const REAL_REFS& MIN,
                         const REAL_REFS& MAX, uint16_t NDIM, std::vector<double>& WARM,
                         int32_t& EVALS, MODEL_TYPE* M) {
  *P[DIM - 1] = x;
  uint16_t others = static_cast<uint16_t>(NDIM - 1);
  if (others == 0) return OBJECTIVE(NDIM, P, EVALS, M);
  std::string method = GET_INTERNAL_S("METHOD").substr(0, METHOD_NAME_LENGTH);
  OPTIMIZER_FN optimizer = FIND_OPTIMIZER(method);
  if (optimizer == nullptr) FATALERROR(E_RUN, "Unimplemented or unknown METHOD: " + method);
  REAL_REFS start;
  for (double& w : WARM) start.push_back(&w);
  REAL_REFS p = ALL_BUT(P, DIM, NDIM), lo = ALL_BUT(MIN, DIM, NDIM), hi = ALL_BUT(MAX, DIM, NDIM);
  for (uint16_t k = 0; k < others; ++k) *p[k] = WARM[k];
  // The objective reads every parameter through P: the refit moves the
  // others, and the one fixed at x stays where it is.
  OPT_PROBLEM refit_problem{others, start, lo, hi, p, 0, 0, 0, M};
  int32_t evals = 0;
  refit_problem.LLIK = OBJECTIVE(NDIM, P, evals, M);
  GETSTARTTIME(refit_problem.STARTTIME, refit_problem.STARTDATE);
  OPT_OUTCOME refit_outcome;
  {
    REFIT_SETTINGS refit;
    OBJECTIVE_OVER_WHOLE_SET whole(P, NDIM);
    refit_outcome = optimizer(refit_problem);
  }
  for (uint16_t k = 0; k < others; ++k) WARM[k] = *p[k];
  EVALS += evals + refit_outcome.EVALS;
  return refit_outcome.LLIK;
}

void COMPUTE_PROFILE_CIS(const REAL_REFS& P, const REAL_REFS& MIN, const REAL_REFS& MAX,
                         const REAL_REFS& CI_UP, const REAL_REFS& CI_LO, double LLIK,
                         uint16_t NDIM, int32_t& EVALS, MODEL_TYPE* M) {
  EVALS = 0;
  NDIM = static_cast<uint16_t>(
      std::min<size_t>({NDIM, P.size(), MIN.size(), MAX.size(), CI_UP.size(), CI_LO.size()}));
  double CHISQ = GET_INTERNAL_R("CI_CHISQ");
  double TARGET = LLIK + CHISQ;
  double DELTA = GET_INTERNAL_R("CI_LIMIT_DELTA");
  std::vector<double> estimates;
  for (uint16_t i = 0; i < NDIM; ++i) estimates.push_back(*P[i]);
  auto restore = [&] {
    for (uint16_t i = 0; i < NDIM; ++i) *P[i] = estimates[i];
  };
  for (uint16_t i = 1; i <= NDIM; ++i) {
    double estimate = estimates[i - 1];
    std::vector<double> others;
    for (uint16_t k = 1; k <= NDIM; ++k)
      if (k != i) others.push_back(estimates[k - 1]);
    std::vector<double> warm;
    auto g = [&](double x) {
      return 2 * (TARGET - PROFILE_OBJECTIVE(x, i, P, MIN, MAX, NDIM, warm, EVALS, M));
    };
    CI_STATUS STAT = CI_RUNNING;
    double B = *MAX[i - 1] - DELTA;
    warm = others;
    double upper = ILLINOIS_SEARCH(estimate, B, 2 * CHISQ, g, STAT);
    restore();
    *CI_UP[i - 1] = upper;
    CI_STAT_REPORT(STAT, "Upper", i, estimate, B);
    B = *MIN[i - 1] + DELTA;
    warm = others;
    double lower = ILLINOIS_SEARCH(estimate, B, 2 * CHISQ, g, STAT);
    restore();
    *CI_LO[i - 1] = lower;
    CI_STAT_REPORT(STAT, "Lower", i, B, estimate);
  }
}

}  // namespace tav
