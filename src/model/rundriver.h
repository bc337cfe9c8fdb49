// The model driver: runs every entry of a model's run list.  For each run it
// ties reduced parameters to their replacements, evaluates bounds and start
// values, reads the restart file, calls the optimizers METHOD (or the
// numbered METHOD1, METHOD2, ...) names, estimates the covariance matrix,
// prints the reports, runs the THEN statements and stores the per-run result
// variables; after the last run it prints the model-selection report.
// Calls: model/optim/* (the optimizers), model/precision/vcv and ci,
// model/reports, interp/eval and interp/exec (bounds, start values, THEN
// statements), lang/symbols (activation, storage re-pointing, result variables by name),
// interp/parallel and model/parallel_runs (the runs of a PMODEL in child
// processes), model/runstate (CURM, restart and termination file names), platform
// (keyboard catching, file names), base/fatal.
// State: that of model/runstate; the working fields of the model record
// exist from the start of a run to its end.
#pragma once

#include <cstdint>
#include <string>

#include "lang/model.h"
#include "lang/statements.h"

namespace tav {

// Runs every run of model M (nothing when M is absent).
void DOMODEL(MODEL_TYPE* M);

// Fills the interpreter's model hooks (MODEL statements, SETRANSFORM,
// PTRANSFORM); run once at start-up.
void INSTALL_MODEL_HOOKS();

// One run: RLNUMBER the run number, XSURF and YSURF the positions of the
// surface parameters in the model's parameter list (0: none), LINENO the
// run entry's source line, STMT its THEN statements.
void MAXIMIZE_IT(MODEL_TYPE* M, int32_t RLNUMBER, int32_t XSURF, int32_t YSURF, int32_t LINENO,
                 const STATEMENT_TYPE* STMT);

// Selects the method of pass CNT of the method loop (CNT may wrap back to
// 1); true when no further method is to run.
bool SETMETHOD(int32_t& CNT, MODEL_TYPE* M);

// Ties the parameters named in REDUC to their replacements for run RL and
// finds the surface parameters' positions; RESET_PARAMS unties them.
void REDUCE_PARAMS(MODEL_TYPE* M, const REDUCE_TYPE* REDUC, const RUNLIST_TYPE* RL,
                   int32_t& XSURF, int32_t& YSURF);
void RESET_PARAMS(MODEL_TYPE* M);

// Every start value within its bounds, or the fatal error naming the first
// free parameter that is not.
void CHECK_START_RANGE(uint16_t NP, const REAL_REFS& START, const REAL_REFS& MIN,
                       const REAL_REFS& MAX);

// The run heading.
void INSTANCE_MESSAGE(const MODEL_TYPE* M, const RUNLIST_TYPE* RL);

// The per-run result variable of that name when it can hold count values of
// the type, else none.  The name is looked up while the run runs, so a model
// inside a routine finds a program's own variable of that name.
SYM_ENTRY_TYPE* RESULT_TARGET(const std::string& name, SYM_TYPE type, size_t count);

// Reads the restart file NAME into the NP values START refers to: one number
// per line, as many as the file has; a missing file changes nothing.
void READ_START_FILE(const std::string& NAME, uint16_t NP, const REAL_REFS& START);

}  // namespace tav
