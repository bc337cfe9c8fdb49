// The way back of a PMODEL run done in a child process: the child writes
// the run's result variables to its result file, one value per line, each
// after its name; the parent checks that the file holds exactly the names
// that run must write, in order, and only then assigns the values to its
// own variables of those names and appends the run's records to the
// results file.
// Calls: model/rundriver (RESULT_TARGET), model/results_file (the run's
// records), interp/parallel (the child's
// record), interp/model_hooks (CURM), lang/symbols (values by name),
// lang/run_results (the result names), numlib/numtext (exact reals).
// State: none.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "interp/parallel.h"
#include "lang/model.h"

namespace tav {

// The names of the run's free parameters in parameter order (after its
// reductions are made).
std::vector<std::string> FREE_PARAM_NAMES(const MODEL_TYPE* M);

// In the child, after run RUN of model M: the model number, the run number,
// the number n of free parameters; per free parameter its seven results;
// "VCV" and its n*n elements row by row; the nine run results; the run's
// records for the results file, counted.  Reals are written so that they
// read back unchanged.
void COPY_OBJECTS_CHILD(std::FILE* results, int32_t RUN, const MODEL_TYPE* M);

// In the parent, for the child of record (run record.INDEX of the model being
// run, CURM, with free parameters record.NAMES): a RESULT_READER.
bool COPY_OBJECTS_PARENT(const PID_TYPE& record, std::FILE* results, std::string& why);

}  // namespace tav
