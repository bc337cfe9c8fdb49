// The progress line of a fit: on a terminal, while an optimizer runs, one
// line on standard error -- the run, the iterations and evaluations done and
// the best log-likelihood so far ("Model 1 Run 2: 3 iterations, 57
// evaluations, log-likelihood -1151.8939") -- rewritten in place at most four times a
// second and erased when the optimizer returns, so that nothing of it stays
// in the reports.  It is drawn only when standard output and standard error
// are both a terminal, batch mode is off, the process is not a forked
// child, and neither VERBOSE, ITERATION_PRINT nor a debugging trace writes
// lines of their own.  A fatal error erases it before its report.
// Calls: platform/terminal, platform/process (IS_FORKED_CHILD),
// numlib/numtext, lang/symbols (BATCHMODE, VERBOSE, ITERATION_PRINT, DEBUG),
// base/fatal (the hook that erases the line before a report).
// State: the one progress line, process-wide.
#pragma once

#include <cstdint>
#include <string>

namespace tav {

// The optimizer of the run named by label ("Model 1 Run 2") starts.
void PROGRESS_BEGIN(const std::string& label);
// One objective evaluation: the optimizer's count so far and the objective
// (minus the log-likelihood).
void PROGRESS_EVALUATION(int32_t evals, double objective);
// The optimizer finished iteration iter.
void PROGRESS_ITERATION(int32_t iter);
// The optimizer returned: the line, if drawn, is erased.
void PROGRESS_END();

// The text of the line (without the terminal's controls).
std::string PROGRESS_TEXT(const std::string& label, int32_t iter, int32_t evals, double best);

}  // namespace tav
