// The model objective (see objective.h).
#include "model/objective.h"

#include <cstdio>
#include <string>

#include "base/settings.h"
#include "interp/eval.h"
#include "interp/exec.h"
#include "model/progress.h"
#include "numlib/numtext.h"

namespace tav {

namespace {

// Prints one trace line: the evaluation count, the log-likelihood as computed (before the sign
// flip), and the current value of each of the NP free parameters, read through P.
void TRACE_EVALUATION(uint16_t NP, const REAL_REFS& P, int32_t EVALS, double loglik) {
  std::string line = "Func (" + std::to_string(EVALS) + ") = " + REALSTRING(loglik, 10, 5);
  for (uint16_t i = 0; i < NP; ++i) line += " p: " + REALSTRING(*P[i], 8, 4);
  std::printf("%s\n", line.c_str());
}

}  // namespace

double FUNC(uint16_t NP, const REAL_REFS& P, int32_t& EVALS, MODEL_TYPE* M) {
  if (M->PREITER != nullptr) RUN_STATEMENTS(M->PREITER, false);
  // DATA_IDX is reset after the pre-iteration statements have run, so the likelihood always starts
  // at observation 1, whatever those statements or an earlier evaluation left in it.
  DATA_IDX = 1;
  double loglik = RFUNC(M->FUNC);
  EVALS += 1;
  if (M->POSTITER != nullptr) RUN_STATEMENTS(M->POSTITER, false);
  if (DEBUG >= TRACE_EVALUATIONS || DEBUG_LIK) TRACE_EVALUATION(NP, P, EVALS, loglik);
  // The negation lets the optimizers minimize: a log-likelihood of -120.5 is shown and returned as
  // 120.5.
  PROGRESS_EVALUATION(EVALS, -loglik);
  return -loglik;
}

}  // namespace tav
