// The results file (RESULTS_FILE, default empty: none): after every run one
// CSV record per free parameter -- model, run, name, estimate, standard
// error, lower and upper limit (empty when not computed in the run),
// log-likelihood, free parameters, AIC, AICc, BIC, outcome code and words,
// observations -- appended under a header line, for the next program to
// read.  RFC 4180: CR LF line ends, a field holding a comma, a quote or a
// line end in double quotes with its quotes doubled.  The file is opened
// without following a symbolic link and only as a regular file; each run's
// records are written in one call when the run ends.
// Calls: platform/files (opening and appending), numlib/numtext (exact
// numbers), lang/symbols (RESULTS_FILE, IC_SAMPLE_SIZE, TOTAL_OBS),
// base/fatal.
// State: the open results file and its name, process-wide.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "lang/model.h"

namespace tav {

// The header line's fields.
extern const std::vector<std::string> RESULTS_COLUMNS;

// One field of a record as RFC 4180 writes it.
std::string CSV_FIELD(const std::string& text);

// What a run computed, besides the parameters and result globals.
struct RUN_RESULTS {
  int32_t MODEL = 0, RUN = 0;
  bool HAS_SE = false;      // a covariance matrix was computed and inverted
  bool HAS_LIMITS = false;  // likelihood limits were computed
};

// Opens the file RESULTS_FILE names, when it names one, at the start of a
// run: a name that cannot be written stops the program before the fit, not
// after it.
void PREPARE_RESULTS_FILE();

// Appends the run's records to the file RESULTS_FILE names (nothing when it
// is empty), opening it at the first record or when the name changed.  An
// open or write failure stops the program with the file's name.
void WRITE_RUN_RESULTS(const MODEL_TYPE* M, const RUN_RESULTS& run);

}  // namespace tav
