// Simulated annealing (see annealing.h).
#include "model/optim/annealing.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "base/settings.h"
#include "catalog/catalog.h"
#include "interp/ifn.h"
#include "interp/procs.h"
#include "model/optim/common.h"
#include "numlib/mathrules.h"
#include "numlib/numtext.h"
#include "numlib/random.h"

namespace tav {

namespace {

// The band of acceptance ratios that leaves a step length alone is
// [LB, 1 - LB]; LB is kept within [0, 0.5] so the band is never empty.
constexpr double MAX_ADJ_LOWERBOUND = 0.5;
// Growth rate of the exponential step-length rule.
constexpr double EXPONENTIAL_ADJ_RATE = 1.5;

std::string R(double x, int32_t w, int32_t d) { return REALSTRING(x, w, d); }

void LINE(const std::string& text) { std::printf("%s\n", text.c_str()); }

// Prints only at the trial trace level or above, so the accept and reject messages in SA cost
// nothing otherwise.
void TRACE_LINE(const std::string& text, double value) {
  if (DEBUG >= TRACE_ANNEALING_TRIALS) LINE(text + R(value, 12, 5));
}

// One row per parameter, numbered from 1: the current value, read through X, beside the trial
// value from XP.
void POINT_ROWS(uint16_t N, const std::vector<double>& XP, const REAL_REFS& X) {
  LINE("Param      Current parameter  Trial parameter");
  for (uint16_t i = 0; i < N; ++i) {
    LINE(INT2STR(i + 1, 10) + " " + R(*X[i], 12, 5) + "       " + R(XP[i], 12, 5));
  }
}

// Builds the rows instead of printing them, so the results file and the standard-output summary
// show the same table.
std::vector<std::string> STEP_LENGTH_ROWS(const std::vector<double>& STEPLEN) {
  std::vector<std::string> rows;
  for (size_t i = 0; i < STEPLEN.size(); ++i) {
    rows.push_back(INT2STR(static_cast<int32_t>(i + 1), 10) + "  " + R(STEPLEN[i], 12, 5));
  }
  return rows;
}

void PRINT_SETTINGS(uint16_t NDIM) {
  LINE("Simulated Annealing over " + std::to_string(NDIM) + " params");
  LINE("SA_TEMPERATURE: " + R(SA_TEMPERATURE, 12, 8));
  LINE("SA_COOLING: " + R(SA_COOLING, 12, 8));
  LINE("SA_ADJ_CYCLES: " + std::to_string(SA_ADJ_CYCLES));
  LINE("SA_STEPS: " + std::to_string(SA_STEPS));
  LINE("SA_EPS_NUMBER: " + std::to_string(SA_EPS_NUMBER));
  LINE("MAXEVALS: " + std::to_string(MAXEVALS));
  LINE("MAXITER: " + std::to_string(MAXITER));
  LINE("SA_STEPLENGTH: " + R(SA_STEPLENGTH, 12, 5));
  LINE("SA_STEPLENGTH_ADJ: " + R(SA_STEPLENGTH_ADJ, 12, 5));
  LINE("RANDOMSEED: " + std::to_string(RANDOMSEED));
}

void PRINT_RESULTS(double T, const std::vector<double>& STEPLEN, double LLIK, int32_t ITER,
                   int32_t EVALS, int32_t NACC, int32_t NOBDS, int32_t ZFLAG) {
  LINE("Simulated annealing results:");
  LINE("Final temperature: " + R(T, 12, 5));
  LINE("Final step length");
  for (const std::string& row : STEP_LENGTH_ROWS(STEPLEN)) LINE(row);
  LINE(" LogLikelihood: " + R(LLIK, 12, 5) + " Iterations " + std::to_string(ITER));
  LINE("  Evals: " + std::to_string(EVALS) + "  Accepted: " + std::to_string(NACC) +
       "  Out of bounds: " + std::to_string(NOBDS));
  LINE(ZSTAT_STR[ZFLAG]);
}

// Writes from.size() entries, so X must refer to at least that many values.
void COPY_POINT(const REAL_REFS& X, const std::vector<double>& from) {
  for (size_t i = 0; i < from.size(); ++i) *X[i] = from[i];
}

// Widens the step lengths whose trials were accepted too often and narrows
// those accepted too rarely, so that about half of the trials succeed.
void ADJUST_STEP_LENGTHS(std::vector<double>& STEPLEN, const std::vector<int32_t>& NACP,
                         const REAL_REFS& MINP, const REAL_REFS& MAXP) {
  // The clamped value is written back into the setting itself, not just into a local copy.
  if (SA_ADJ_LOWERBOUND < 0) SA_ADJ_LOWERBOUND = 0;
  else if (SA_ADJ_LOWERBOUND > MAX_ADJ_LOWERBOUND) SA_ADJ_LOWERBOUND = MAX_ADJ_LOWERBOUND;
  double LB = SA_ADJ_LOWERBOUND;
  double UB = 1 - LB;
  double ADJ = SA_STEPLENGTH_ADJ;
  for (size_t i = 0; i < STEPLEN.size(); ++i) {
    // Each cycle tries every coordinate once, so RATIO is the share of accepted trials in [0, 1].
    // Example: 8 acceptances over SA_ADJ_CYCLES = 10 give 0.8.
    double RATIO = static_cast<double>(NACP[i]) / SA_ADJ_CYCLES;
    if (SA_ALT_ADJUSTMENT) {
      // The exponent is positive above UB and negative below LB. Example: ADJ = 2, LB = 0.4, RATIO
      // = 0.8 multiplies the step by exp(1.5 * 2 * 0.4) = exp(1.2), about 3.32.
      if (RATIO > UB) STEPLEN[i] *= std::exp(EXPONENTIAL_ADJ_RATE * ADJ * (RATIO - LB));
      else if (RATIO < LB) STEPLEN[i] *= std::exp(EXPONENTIAL_ADJ_RATE * ADJ * (RATIO - UB));
    } else {
      // Example: LB = 0.4, UB = 0.6, ADJ = 2. A RATIO of 0.8 doubles the step (1 + 2 * 0.2 / 0.4 =
      // 2), and a RATIO of 0.2 halves it.
      if (RATIO > UB) STEPLEN[i] *= 1 + ADJ * (RATIO - UB) / LB;
      else if (RATIO < LB) STEPLEN[i] /= 1 + ADJ * (LB - RATIO) / LB;
    }
    // A step wider than the box would only produce trials outside it, which SA redraws uniformly
    // anyway, so the step is capped at the box width.
    double width = *MAXP[i] - *MINP[i];
    if (STEPLEN[i] > width) STEPLEN[i] = width;
  }
}

}  // namespace

OPT_OUTCOME DO_SIMANN(const OPT_PROBLEM& PROBLEM) {
  const uint16_t NDIM = PROBLEM.NP;
  const REAL_REFS &START = PROBLEM.START, &MINV = PROBLEM.MINV, &MAXV = PROBLEM.MAXV;
  // Starting from PROBLEM.LLIK means an early return reports the incoming value unchanged, with
  // zero counts.
  OPT_OUTCOME OUT{PROBLEM.LLIK, 0, 0, 0, ZSTAT_NOTDONE};
  std::vector<double> STEPLEN(NDIM), XOPT(NDIM), XP(NDIM);
  std::vector<int32_t> NACP(NDIM);
  // A history shorter than one entry is taken as one: the search always
  // records the newest end-of-stage value.
  std::vector<double> FSTAR(static_cast<size_t>(std::max(SA_EPS_NUMBER, 1)));
  for (uint16_t i = 0; i < NDIM; ++i) {
    STEPLEN[i] = SA_STEPLENGTH;
    // The negated >= test also rejects a NaN start or bound.
    if (*START[i] > *MAXV[i] || !(*START[i] >= *MINV[i])) {
      OUT.ZFLAG = ZSTAT_OUTOFBOUNDS;
      return OUT;
    }
    XP[i] = *START[i];
  }
  // T divides the downhill difference in SA, so zero, negative and NaN temperatures are all
  // refused here.
  if (!(SA_TEMPERATURE > 0)) {
    OUT.ZFLAG = ZSTAT_BADTEMP;
    return OUT;
  }
  if (DEBUG >= TRACE_ANNEALING_SUMMARY) PRINT_SETTINGS(NDIM);
  // The outcome depends on RANDOMSEED, so a seed the program set is applied
  // before the first draw, as RAND applies it.  A program that never gave a
  // seed (RANDOMSEED below 1) draws on from wherever the generator stands.
  if (RANDOMSEED >= 1) CHECKSEED();
  double T = SA_TEMPERATURE;
  int32_t NACC = 0, NOBDS = 0;
  // OUT.ITER is 0 from the initializer; SA only adds to it.
  SA(NDIM, START, MINV, MAXV, STEPLEN, XOPT, PROBLEM.P, OUT.LLIK, OUT.DELTALL, NACC, OUT.EVALS,
     NOBDS, OUT.ITER, T, PROBLEM.STARTTIME, PROBLEM.STARTDATE, OUT.ZFLAG, FSTAR, XP, NACP,
     PROBLEM.M);
  // The best point found, not the last accepted one, is what the parameters keep, whichever way SA
  // ended.
  COPY_POINT(PROBLEM.P, XOPT);
  // SA works with F as the log-likelihood; this negation returns to the objective's sign, the same
  // sense DO_BFGS reports.
  OUT.LLIK = -OUT.LLIK;
  // The final temperature and step lengths are always written to the results file, whatever the
  // DEBUG level.
  WRITELN_FILE(&FOUTFILE, "Final temperature: " + R(T, 12, 5));
  WRITELN_FILE(&FOUTFILE, "Param  Final step length");
  for (const std::string& row : STEP_LENGTH_ROWS(STEPLEN)) WRITELN_FILE(&FOUTFILE, row);
  if (DEBUG >= TRACE_ANNEALING_SUMMARY)
    PRINT_RESULTS(T, STEPLEN, OUT.LLIK, OUT.ITER, OUT.EVALS, NACC, NOBDS, OUT.ZFLAG);
  return OUT;
}

// X aliases START, so accepted moves overwrite the caller's start values. PARAMS is what OBJECTIVE
// reads, so every trial is written there before it is evaluated. F is minus the objective, the
// log-likelihood.
void SA(uint16_t NDIM, const REAL_REFS& START, const REAL_REFS& MINP, const REAL_REFS& MAXP,
        std::vector<double>& STEPLEN, std::vector<double>& XOPT, const REAL_REFS& PARAMS,
        double& FOPT, double& DELTALL, int32_t& NACC, int32_t& EVALS, int32_t& NOBDS,
        int32_t& ITER, double& TEMPERATURE, int32_t STARTTIME, int32_t STARTDATE,
        int32_t& ZFLAG, std::vector<double>& FSTAR, std::vector<double>& XP,
        std::vector<int32_t>& NACP, MODEL_TYPE* MO) {
  const REAL_REFS& X = START;  // the current point
  double& T = TEMPERATURE;
  NACC = 0;
  NOBDS = 0;
  EVALS = 0;
  ZFLAG = ZSTAT_NOTDONE;
  for (uint16_t i = 0; i < NDIM; ++i) {
    *PARAMS[i] = XP[i];
    XOPT[i] = *X[i];
    NACP[i] = 0;
  }
  // Entries still at minus infinity fail the closeness test, since |F - (-inf)| is infinite.
  // Convergence is therefore possible only once SA_EPS_NUMBER stage ends have been recorded.
  std::fill(FSTAR.begin(), FSTAR.end(), NEGINFINITY);
  double F = -OBJECTIVE(NDIM, PARAMS, EVALS, MO);
  FOPT = F;
  FSTAR[0] = F;
  for (;;) {
    int32_t NUP = 0, NDOWN = 0, NREJ = 0, NNEW = 0, LNOBDS = 0;
    // ITER counts temperature stages, not single trials.
    ITER += 1;
    // One stage costs SA_STEPS * SA_ADJ_CYCLES * NDIM evaluations. Example: 5 * 20 * 3 = 300.
    for (int32_t m = 1; m <= SA_STEPS; ++m) {
      for (int32_t J = 1; J <= SA_ADJ_CYCLES; ++J) {
        for (uint16_t H = 0; H < NDIM; ++H) {
          for (uint16_t I = 0; I < NDIM; ++I) {
            // Only coordinate H moves, uniformly within plus or minus its step length; every other
            // coordinate keeps its current value.
            XP[I] = I == H ? *X[I] + (2 * RAND() - 1) * STEPLEN[I] : *X[I];
            // A trial outside the box is redrawn anywhere in the interval.
            if (XP[I] < *MINP[I] || XP[I] > *MAXP[I]) {
              // The redraw counts toward both the stage's LNOBDS and the run's NOBDS.
              XP[I] = *MINP[I] + RAND() * (*MAXP[I] - *MINP[I]);
              LNOBDS += 1;
              NOBDS += 1;
              if (DEBUG >= TRACE_ANNEALING_TRIALS) PRT3(NDIM, XP, X, F);
            }
            *PARAMS[I] = XP[I];
          }
          double FP = -OBJECTIVE(NDIM, PARAMS, EVALS, MO);
          if (DEBUG >= TRACE_ANNEALING_TRIALS) PRT4(NDIM, XP, X, FP, F);
          // The limits are checked after every trial, so a run can stop partway through a stage;
          // DO_SIMANN then still copies out XOPT.
          IS_DONE(NDIM, PARAMS, ITER, EVALS, STARTTIME, STARTDATE, ZFLAG);
          if (ZFLAG != ZSTAT_NOTDONE) return;
          // An equal value counts as uphill and is always accepted.
          if (FP >= F) {
            TRACE_LINE("Uphill point accepted: ", FP);
            COPY_POINT(X, XP);
            F = FP;
            NACC += 1;
            NACP[H] += 1;
            NUP += 1;
            // With >=, a tie moves the best point to the newer one.
            if (FP >= FOPT) {
              TRACE_LINE("new optimum found: ", FP);
              XOPT = XP;
              FOPT = FP;
              NNEW += 1;
            }
          } else {
            // A worse point is accepted with probability exp((FP - F) / T). Example: a drop of 2
            // at T = 4 gives exp(-0.5), about 0.61. As T cools, the same drop is accepted less
            // often.
            double PROB = TRUNCEXP((FP - F) / T);
            double PP = RAND();
            if (PP < PROB) {
              TRACE_LINE("Downhill point accepted: ", FP);
              COPY_POINT(X, XP);
              F = FP;
              NACC += 1;
              NACP[H] += 1;
              NDOWN += 1;
            } else {
              NREJ += 1;
              TRACE_LINE("Downhill point rejected: ", FP);
            }
          }
        }
      }
      ADJUST_STEP_LENGTHS(STEPLEN, NACP, MINP, MAXP);
      if (DEBUG >= TRACE_ANNEALING_TRIALS && DOPRINT(ITER)) PRT8(ITER, EVALS, NDIM, STEPLEN, XOPT, X);
      // The counts are cleared so the next adjustment judges only its own block of cycles.
      std::fill(NACP.begin(), NACP.end(), 0);
    }
    FSTAR[0] = F;
    // This is never negative: F starts each stage equal to FOPT, and an accepted point that beats
    // FOPT becomes FOPT.
    DELTALL = FOPT - F;
    if (DOPRINT(ITER)) {
      PRT9(DELTALL, ITER, EVALS, NDIM, T, XOPT, STEPLEN, FOPT, NUP, NDOWN, NREJ, LNOBDS, NNEW);
    }
    // Quitting needs the current value within EPSILON of the best one and of every recorded
    // stage-end value.
    bool QUIT = DELTALL <= EPSILON;
    for (double f : FSTAR) QUIT = QUIT && std::fabs(F - f) <= EPSILON;
    if (QUIT) {
      COPY_POINT(X, XOPT);
      ZFLAG = ZSTAT_CONVERGED;
      return;
    }
    IS_DONE(NDIM, PARAMS, ITER, EVALS, STARTTIME, STARTDATE, ZFLAG);
    if (ZFLAG != ZSTAT_NOTDONE) return;
    // Geometric cooling. Example: T = 10 with SA_COOLING = 0.85 gives 8.5, then 7.225.
    T = SA_COOLING * T;
    // Shifts the history one place toward its end and drops the oldest entry. With a single entry
    // the loop does not run.
    for (size_t k = FSTAR.size() - 1; k >= 1; --k) FSTAR[k] = FSTAR[k - 1];
    // The next stage restarts from the best point and its value.
    F = FOPT;
    COPY_POINT(X, XOPT);
  }
}

void PRT3(uint16_t N, const std::vector<double>& XP, const REAL_REFS& X, double F) {
  LINE("");
  LINE("Initial llik: " + R(F, 12, 5));
  POINT_ROWS(N, XP, X);
  LINE("  Point rejected as out of bounds");
}

void PRT4(uint16_t N, const std::vector<double>& XP, const REAL_REFS& X, double FP, double F) {
  LINE("");
  LINE("Initial llik: " + R(F, 12, 5) + " Resulting llik: " + R(FP, 12, 5));
  POINT_ROWS(N, XP, X);
}

void PRT8(int32_t ITER, int32_t EVALS, uint16_t N, const std::vector<double>& STEPLEN,
          const std::vector<double>& XOPT, const REAL_REFS& X) {
  LINE("Intermediate result after step length adjustment, iter " + std::to_string(ITER) + " (" +
       std::to_string(EVALS) + ")");
  LINE("  Parameter New step length  Current parameter   Best parameter");
  for (uint16_t i = 0; i < N; ++i) {
    LINE(INT2STR(i + 1, 10) + " " + R(STEPLEN[i], 12, 5) + "       " + R(*X[i], 12, 5) +
         "       " + R(XOPT[i], 12, 5));
  }
  LINE("");
}

// Called only when DOPRINT allows it. The move counts cover this stage alone, while EVALS is the
// running total.
void PRT9(double DELTALL, int32_t ITER, int32_t EVALS, uint16_t N, double T,
          const std::vector<double>& XOPT, const std::vector<double>& STEPLEN, double FOPT,
          int32_t NUP, int32_t NDOWN, int32_t NREJ, int32_t LNOBDS, int32_t NNEW) {
  LINE("End of temperature reduction cycle, iter " + std::to_string(ITER) + " (" +
       std::to_string(EVALS) + ") Temperature: " + R(T, 12, 5));
  LINE("Max loglik: " + R(FOPT, 12, 5) + " del LL: " + R(DELTALL, 12, 5) + "  New maxima : " +
       std::to_string(NNEW));
  LINE("Moves uphill: " + std::to_string(NUP) + " Accepted downhill: " + std::to_string(NDOWN) +
       " Rejected downhill: " + std::to_string(NREJ));
  LINE("Out of bounds adjustments: " + std::to_string(LNOBDS));
  LINE(" Parameter New step length    Best parameter");
  for (uint16_t i = 0; i < N; ++i) {
    LINE(INT2STR(i + 1, 10) + " " + R(STEPLEN[i], 12, 5) + "         " + R(XOPT[i], 12, 5));
  }
  LINE("");
}

}  // namespace tav
