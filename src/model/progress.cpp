// The progress line of a fit (see progress.h).
#include "model/progress.h"

#include <unistd.h>
#include <cmath>

#include "base/fatal.h"
#include "base/settings.h"
#include "numlib/numtext.h"
#include "platform/process.h"
#include "platform/terminal.h"

namespace tav {

namespace {

// Redrawing more often than this shows nothing a reader could follow and
// costs the fit terminal writes.
constexpr double REDRAW_SECONDS = 0.25;

// Back to the line's start and clear it.
constexpr const char* ERASE = "\r\033[K";

struct PROGRESS_STATE {
  bool ACTIVE = false;  // an optimizer runs and the line may be drawn
  bool SHOWN = false;   // the line is on the screen
  std::string LABEL;
  int32_t ITER = 0, EVALS = 0;
  double BEST = NAN;    // lowest objective so far
  double LAST_DRAWN = 0;
};
PROGRESS_STATE PROGRESS;

void ERASE_LINE() {
  if (!PROGRESS.SHOWN) return;
  WRITE_STANDARD_ERROR(ERASE);
  PROGRESS.SHOWN = false;
}

// Every way out, a fatal error's report included, leaves a clean line.
void REGISTER_ERASER() {
  static const bool registered =
      (REGISTER_FATAL_REPORT_HOOK(ERASE_LINE), REGISTER_EXIT_HOOK(ERASE_LINE), true);
  (void)registered;
}

bool WANTED() {
  return !BATCHMODE && !IS_FORKED_CHILD && !VERBOSE && ITERATION_PRINT < 1 && DEBUG == 0 &&
         !DEBUG_LIK && IS_TERMINAL(STDOUT_FILENO) && IS_TERMINAL(STDERR_FILENO);
}

void DRAW() {
  double now = MONOTONIC_SECONDS();
  if (now - PROGRESS.LAST_DRAWN < REDRAW_SECONDS) return;
  PROGRESS.LAST_DRAWN = now;
  std::string text = PROGRESS_TEXT(PROGRESS.LABEL, PROGRESS.ITER, PROGRESS.EVALS, PROGRESS.BEST);
  // A line wider than the terminal would wrap, and the carriage return
  // would then rewrite only its last row.
  int columns = TERMINAL_COLUMNS(STDERR_FILENO);
  if (columns > 1 && text.size() >= static_cast<size_t>(columns)) text.resize(columns - 1);
  WRITE_STANDARD_ERROR(ERASE + text);
  PROGRESS.SHOWN = true;
}

}  // namespace

std::string PROGRESS_TEXT(const std::string& label, int32_t iter, int32_t evals, double best) {
  std::string text = label + ": " + std::to_string(iter) + " iterations, " +
                     std::to_string(evals) + " evaluations";
  if (!std::isnan(best)) text += ", log-likelihood " + REALSTRING(-best, 1, -4);
  return text;
}

void PROGRESS_BEGIN(const std::string& label) {
  PROGRESS_END();
  if (!WANTED()) return;
  REGISTER_ERASER();
  PROGRESS = PROGRESS_STATE{};
  PROGRESS.ACTIVE = true;
  PROGRESS.LABEL = label;
  // The first drawing waits a moment too: a quick fit shows nothing.
  PROGRESS.LAST_DRAWN = MONOTONIC_SECONDS();
}

void PROGRESS_EVALUATION(int32_t evals, double objective) {
  if (!PROGRESS.ACTIVE) return;
  PROGRESS.EVALS = evals;
  if (!std::isnan(objective) && !(objective >= PROGRESS.BEST)) PROGRESS.BEST = objective;
  DRAW();
}

void PROGRESS_ITERATION(int32_t iter) {
  if (!PROGRESS.ACTIVE) return;
  PROGRESS.ITER = iter;
  DRAW();
}

void PROGRESS_END() {
  ERASE_LINE();
  PROGRESS.ACTIVE = false;
}

}  // namespace tav
