// What the interpreter sees of the model layer above it: the model being run,
// and the calls that only the model layer can answer (running a MODEL
// statement, the delta-method transforms of the estimates).  The model layer
// fills the hooks at start-up (INSTALL_MODEL_HOOKS).
// Calls: nothing.
// State: CURM and MODEL_HOOKS below.
#pragma once

#include "lang/model.h"
#include "lang/nodes.h"

namespace tav {

// The model being run; none outside a MODEL statement.  Set by the model
// driver; the evaluator reads it to know the run's free parameters.
extern MODEL_TYPE* CURM;

struct MODEL_HOOK_TABLE {
  void (*RUN_MODEL)(MODEL_TYPE* model) = nullptr;                 // a MODEL statement
  double (*SETRANSFORM)(const FUNC_REC* expression) = nullptr;    // SETRANSFORM(expression)
  void (*PTRANSFORM)(const FUNC_REC* arguments) = nullptr;        // PTRANSFORM(v, s, expression)
};
extern MODEL_HOOK_TABLE MODEL_HOOKS;

// Fills PARSE_HOOKS with the evaluator's calls; run once at start-up, before
// anything is parsed.
void INSTALL_INTERP_HOOKS();

}  // namespace tav
