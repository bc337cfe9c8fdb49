// The model objective the optimizers minimize: one evaluation of a model's
// likelihood expression over the data, wrapped in the model's pre- and
// post-iteration statements.
// Calls: interp/eval (RFUNC), interp/exec (RUN_STATEMENTS), numlib/numtext,
// model/progress (each evaluation is shown on the progress line).
// State: none; it sets DATA_IDX and counts evaluations in the caller's
// counter.
#pragma once

#include <cstdint>

#include "lang/model.h"

namespace tav {

// Runs M's pre-iteration statements, evaluates its likelihood expression from
// observation 1, adds one to EVALS, runs the post-iteration statements and
// returns minus the log-likelihood.  P (NP entries) refers to the free
// parameters; it is read only by the DEBUG/DEBUG_LIK trace line.
double FUNC(uint16_t NP, const REAL_REFS& P, int32_t& EVALS, MODEL_TYPE* M);

}  // namespace tav
