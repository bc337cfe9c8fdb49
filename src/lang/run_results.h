// The per-run result variables: one row per name, read by the RUN-list
// parser, which declares them, by the model driver, which fills them after a
// run, and by the reports, which read them back for model selection.  The
// suffix of model m, run r is ".m.r" (LOGLIKELIHOOD.2.3).
// Calls: base/symtypes.
// State: none (constant tables).
#pragma once

#include <cstdint>
#include <string>

#include "base/symtypes.h"

namespace tav {

enum RUN_RESULT : uint8_t {
  RR_LOGLIKELIHOOD, RR_FREE_PARAMS, RR_DELTA_LL, RR_ITERATIONS, RR_EVALS, RR_VCV_EVALS,
  RR_CI_EVALS, RR_INVERT_FLAG, RR_CONVERGE_FLAG, N_RUN_RESULTS
};

struct RUN_RESULT_ROW {
  RUN_RESULT KEY;
  const char* NAME;
  SYM_TYPE TYPE;
};

// In declaration order.
inline constexpr RUN_RESULT_ROW RUN_RESULT_INFO[N_RUN_RESULTS] = {
    {RR_LOGLIKELIHOOD, "LOGLIKELIHOOD", S_REAL_},
    {RR_FREE_PARAMS,   "FREE_PARAMS",   S_INTEGER},
    {RR_DELTA_LL,      "DELTA_LL",      S_REAL_},
    {RR_ITERATIONS,    "ITERATIONS",    S_INTEGER},
    {RR_EVALS,         "EVALS",         S_INTEGER},
    {RR_VCV_EVALS,     "VCV_EVALS",     S_INTEGER},
    {RR_CI_EVALS,      "CI_EVALS",      S_INTEGER},
    {RR_INVERT_FLAG,   "INVERT_FLAG",   S_BOOL},
    {RR_CONVERGE_FLAG, "CONVERGE_FLAG", S_INTEGER},
};

// The results of each free parameter p: p.m.r, p.LOW.m.r, ..., all REAL.
enum PARAM_RESULT : uint8_t { PR_ESTIMATE, PR_LOW, PR_HIGH, PR_START, PR_UCI, PR_LCI, PR_SE, N_PARAM_RESULTS };
inline constexpr const char* PARAM_RESULT_SUFFIX[N_PARAM_RESULTS] = {
    "", ".LOW", ".HIGH", ".START", ".UCI", ".LCI", ".SE"};

// The run's covariance matrix, REAL [1 TO n, 1 TO n].
inline constexpr const char* VCV_RESULT = "VCV";

// ".m.r"
inline std::string RUN_SUFFIX(int32_t model, int32_t run) {
  return "." + std::to_string(model) + "." + std::to_string(run);
}

inline std::string RUN_RESULT_NAME(RUN_RESULT r, int32_t model, int32_t run) {
  return RUN_RESULT_INFO[r].NAME + RUN_SUFFIX(model, run);
}

inline std::string PARAM_RESULT_NAME(const std::string& param, PARAM_RESULT r, int32_t model,
                                     int32_t run) {
  return param + PARAM_RESULT_SUFFIX[r] + RUN_SUFFIX(model, run);
}

}  // namespace tav
