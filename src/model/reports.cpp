// Reports of model runs (see reports.h).
#include "model/reports.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "base/fatal.h"
#include "base/settings.h"
#include "catalog/catalog.h"
#include "interp/datareader.h"
#include "interp/textfiles.h"
#include "lang/run_results.h"
#include "lang/symbols/symtab.h"
#include "model/optim/common.h"
#include "model/precision/ci.h"
#include "model/precision/vcv.h"
#include "model/runstate.h"
#include "numlib/mathrules.h"
#include "numlib/numtext.h"

namespace tav {

namespace {

// Widths of the parameter label.
constexpr size_t NAME_WIDTH = 13;
// The form name is cut to this many characters and padded to it, so with the 13-wide name every
// label is 13 + 1 + 8 + 1 = 23 characters and the number columns after it line up.
constexpr size_t FORM_WIDTH = 8;

void OUT(const std::string& line) { WRITELN_FILE(&FOUTFILE, line); }
void FLUSH_OUT() { FLUSH_FILE(&FOUTFILE); }

// R(x, w, d) of the tables, with d the MIN_SIGNIFICANT digits.
std::string R(double x, int32_t w, int32_t d) { return REALSTRING(x, w, d); }
// Fixed notation with d decimals, right-aligned in w.
std::string FIXED(double x, int32_t w, int32_t d) { return REALSTRING(x, w, -d); }

// Pads on the left only; a text as long as or longer than width comes back whole, not cut, so a
// long name widens its row instead of losing characters (RIGHT("ab", 4) is "  ab").
std::string RIGHT(const std::string& text, size_t width) {
  return text.size() >= width ? text : std::string(width - text.size(), ' ') + text;
}

// Read again by each report, so a change of MIN_SIGNIFICANT between runs shows in the next table.
int32_t SIGNIFICANT() { return GET_INTERNAL_I("MIN_SIGNIFICANT"); }

bool IS_FREE(const MODEL_PARAM_TYPE* param) { return param->CLASS == PARAM_FREE; }

// Free parameters always, the others under PRINT_REDUCED.
bool LISTED(const MODEL_PARAM_TYPE* param, bool print_reduced) {
  // With print_reduced every parameter is listed whatever its class; the callers print the
  // non-free ones as reduced lines.
  return IS_FREE(param) || print_reduced;
}

double VALUE(const SYM_ENTRY_TYPE* v) { return GET_R_VALUE(v, 1); }

// A parameter's standard error: the root of its squared standard error when
// the matrix was inverted (infinity kept), 0 otherwise.
double STANDARD_ERROR(const MODEL_PARAM_TYPE* param, bool INVERTOK) {
  return INVERTOK ? ESQRT(VALUE(param->SESQ)) : 0.0;
}

// Long-table t: a zero or not-a-number standard error gives NUMERICINFIN and an infinite one gives
// 0; otherwise E = 2.5, TEST = 0.5, SE = 0.5 gives (2.5 - 0.5) / 0.5 = 4.
double LONG_T(double E, double SE, double TEST) {
  if (SE == 0 || std::isnan(SE)) return NUMERICINFIN;
  if (ISINF(SE)) return 0;
  return (E - TEST) / SE;
}

// Short-form t divides by 10 * MACHINEEPSILON whenever SE is below MACHINEEPSILON, zero and
// not-a-number included because the comparison is then false, so the quotient is finite for finite
// E; an infinite SE still gives 0.
double SHORT_T(double E, double SE, double TEST) {
  double se = SE >= MACHINEEPSILON ? SE : 10 * MACHINEEPSILON;
  return (E - TEST) / se;
}

// Non-free parameters show only their value and the word Reduced, with no standard error or
// limits.
std::string REDUCED_LINE(const MODEL_PARAM_TYPE* param, int32_t SD) {
  return PARAM_LABEL(param) + R(VALUE(param->P), 14, SD) + "  Reduced ";
}

// Title, "Solution with" line and column heading of a long table.
void TABLE_HEAD(const std::string& title, uint16_t NP, const char* heading) {
  OUT("");
  OUT(title);
  WRITE_FUNC_INFO(NP);
  OUT(heading);
}

// The one-line form starts with the log-likelihood and the counts.
std::string SHORT_HEAD(double LLIK, int32_t ITERS, int32_t EVALS) {
  // LLIK is the objective, minus the log-likelihood, so it is negated here, as in the other report
  // lines.
  return R(-LLIK, 15, 6) + " " + std::to_string(ITERS) + " " + std::to_string(EVALS) + " ";
}

// ---- The per-observation listing ----

// Whether the stored terms are logs: the form of the first data node in the
// likelihood expression (SUM and SUMMATION store the values themselves).
const FUNC_REC* FIRST_DATA_NODE(const FUNC_REC* node) {
  if (node == nullptr) return nullptr;
  CHECK_STACK();
  // Depth-first in argument order: the first data node found decides for the whole expression.
  if (node->FUNC == P_DATA || node->FUNC == P_PDATA) return node;
  for (const NODE_SLOT& slot : node->ARG)
    if (const FUNC_REC* found = FIRST_DATA_NODE(slot.EXPR)) return found;
  return nullptr;
}

bool TERMS_ARE_LOGS(const MODEL_TYPE* M) {
  const FUNC_REC* data = FIRST_DATA_NODE(M->FUNC);
  // With no data node at all the terms are taken as logs.
  return data == nullptr || (data->SUBFUNC != DATF_SUM && data->SUBFUNC != DATF_SUMMATION);
}

// Log terms are exponentiated; a positive plain value is logged (0.5 gives about -0.693); zero
// gives -NUMERICINFIN and a negative value gives not-a-number for Ln(lik), with lik kept as
// stored.
void OBSERVATION_LIK(double v, bool logs, double& lik, double& lnlik) {
  if (logs) {
    lik = std::exp(v);
    lnlik = v;
  } else if (v > 0) {
    lik = v;
    lnlik = std::log(v);
  } else {
    lik = v;
    lnlik = v == 0 ? -NUMERICINFIN : NAN_;
  }
}

void CRITERIA_LINES(double X, uint16_t K, double NOBS, double SUMENT) {
  // A positive IC_SAMPLE_SIZE replaces the summed frequencies as n in AICC and BIC only; the means
  // below still divide by NOBS.
  double n = IC_SAMPLE_SIZE > 0 ? IC_SAMPLE_SIZE : NOBS;
  double k = K;
  std::string obs = " (" + R(n, 9, 4) + " obs)";
  OUT("SUM Ln(lik) = " + R(X, 9, 4));
  OUT("AIC = " + R(2 * k - 2 * X, 9, 4));
  // With X = -50, k = 3 and n = 100: AIC = 6 + 100 = 106, AICC = 24 / 96 + 106 = 106.25, BIC = 3 *
  // ln(100) + 100, about 113.82.
  OUT("AICC = " + R(2 * k * (k + 1) / (n - k - 1) + 2 * k - 2 * X, 9, 4) + obs);
  OUT("BIC = " + R(k * std::log(n) - 2 * X, 9, 4) + obs);
  // Means are printed only when the frequencies sum to more than zero, so none is divided by zero.
  if (NOBS > 0) {
    OUT("Mean LN(lik)= " + R(X / NOBS, 9, 4));
    OUT("Geometric mean lik = " + R(std::exp(X / NOBS), 9, 4));
    OUT("Mean entropy = " + R(SUMENT / NOBS, 9, 4));
  }
}

// ---- Model selection ----

const char* IC_STRING(int ICTYPE) {
  // 1 and 2 select AIC and AICC; every other code, 3 from IC_REPORTS among them, selects BIC.
  switch (ICTYPE) {
    case 1: return "AIC";
    case 2: return "AICC";
    default: return "BIC";
  }
}

double RESULT_VALUE(const std::string& name) {
  // Looked up while the program runs, so the name may be a program's own
  // variable of another type or of no elements rather than the run's result.
  const SYM_ENTRY_TYPE* v = FIND_SYM_P(name);
  if (v == nullptr || (v->STYPE != S_REAL_ && v->STYPE != S_INTEGER) || v->SIZE < 1 ||
      GIVE_SYM_PTR(v) == nullptr)
    return NAN_;
  return GET_R_VALUE(v, 1);
}

struct RUN_IC {
  double IC = 0, LL = 0;
};

// Same formulas as CRITERIA_LINES, but the log-likelihood and k come from the result variables of
// run REDUCE, so a missing variable makes this run's IC not-a-number.
RUN_IC CALC_IC(int32_t MODELNUMB, int32_t REDUCE, int ICTYPE, double N) {
  std::string S = RUN_SUFFIX(MODELNUMB, REDUCE);
  RUN_IC r;
  r.LL = RESULT_VALUE(RUN_RESULT_INFO[RR_LOGLIKELIHOOD].NAME + S);
  // Kept real: a missing result variable reads as not-a-number, which has
  // no integer value.
  double K = RESULT_VALUE(RUN_RESULT_INFO[RR_FREE_PARAMS].NAME + S);
  switch (ICTYPE) {
    case 1: r.IC = 2 * K - 2 * r.LL; break;
    case 2: r.IC = 2 * K * (K + 1) / (N - K - 1) + 2 * K - 2 * r.LL; break;
    default: r.IC = K * std::log(N) - 2 * r.LL; break;
  }
  return r;
}

struct PARAM_INFO {
  bool EXISTS = false;
  double PARAM = 0, SE = 0;
};

PARAM_INFO GET_PARAM_INFO(int32_t MODELNUMB, int32_t REDUCE, const std::string& PNAME) {
  std::string S = RUN_SUFFIX(MODELNUMB, REDUCE);
  PARAM_INFO info;
  // A parameter counts as present in a run when its estimate's result variable exists; its
  // standard error is looked up separately and reads not-a-number when absent.
  if (FIND_SYM_P(PNAME + S) == nullptr) return info;
  info.EXISTS = true;
  info.PARAM = RESULT_VALUE(PNAME + S);
  info.SE = RESULT_VALUE(PNAME + PARAM_RESULT_SUFFIX[PR_SE] + S);
  return info;
}

// Akaike weight of a criterion relative to the best one.
double WEIGHT(double IC, double BEST) { return std::exp(-(IC - BEST) / 2); }

void IC_REPORT(int32_t MODELNUMB, int32_t MAXREDUCE, int ICTYPE) {
  int32_t SD = SIGNIFICANT();
  const char* name = IC_STRING(ICTYPE);
  OUT("");
  OUT(std::string(name) + " model selection");
  double N = IC_SAMPLE_SIZE > 0 ? IC_SAMPLE_SIZE : TOTAL_OBS;
  if (ICTYPE != 1) OUT("IC Sample size is " + FIXED(N, 1, 1));
  // One slot more than runs so run r sits at index r; slot 0 stays unused.
  std::vector<RUN_IC> runs(static_cast<size_t>(MAXREDUCE) + 1);
  double BEST = NUMERICINFIN;
  int32_t BESTMODEL = 0;
  for (int32_t r = 1; r <= MAXREDUCE; ++r) {
    runs[r] = CALC_IC(MODELNUMB, r, ICTYPE, N);
    // Lowest criterion wins, and with <= a tie goes to the later run.
    if (runs[r].IC <= BEST) {
      BEST = runs[r].IC;
      BESTMODEL = r;
    }
  }
  double SUM = 0;
  for (int32_t r = 1; r <= MAXREDUCE; ++r) SUM += WEIGHT(runs[r].IC, BEST);
  OUT("Best model is number " + std::to_string(BESTMODEL) + " with " + name + " = " +
      FIXED(BEST, 5, 2));
  OUT("Model        LL        " + RIGHT(name, 4) + "    Delta  PR(M) Odds ratio   Params");
  const std::vector<MODEL_PARAM_TYPE*>& params = CURM->PARAMS;
  for (int32_t r = 1; r <= MAXREDUCE; ++r) {
    // Each run's weight over the sum of all weights: ICs 100 and 102 give weights 1 and exp(-1),
    // about 0.368, so PR is about 0.731 and 0.269.
    double PR = WEIGHT(runs[r].IC, BEST) / SUM;
    std::string line = INT2STR(r, 3) + " " + FIXED(runs[r].LL, 11, 2) + " " +
                       FIXED(runs[r].IC, 11, 2) + " " + FIXED(runs[r].IC - BEST, 8, 2) + " " +
                       FIXED(PR, 6, 3) + " " + FIXED(std::exp(PR), 10, 2) +
                       (r == BESTMODEL ? " *" : "  ");
    // The 1-based positions, in the current model's parameter list, of the parameters whose
    // estimate exists for run r.
    for (size_t p = 0; p < params.size(); ++p)
      if (GET_PARAM_INFO(MODELNUMB, r, SYMNAME(params[p]->P)).EXISTS) line += " " + std::to_string(p + 1);
    OUT(line);
  }
  OUT("");
  OUT("Bayesian Model Average estimates");
  OUT("Param       Param Best model   Best model   BMA          BMA          Number");
  OUT("   #         name estimate     SE           estimate     SE           averaged");
  for (size_t p = 0; p < params.size(); ++p) {
    std::string PNAME = SYMNAME(params[p]->P);
    // Three passes are needed: W must be complete before the weighted mean, and the mean before
    // the spread. When no run has the parameter, W stays 0, nothing is added, and both averages
    // print as 0 with 0 averaged.
    double W = 0, BMA = 0, SEBMA = 0;
    int32_t NAVG = 0;
    for (int32_t r = 1; r <= MAXREDUCE; ++r) {
      PARAM_INFO info = GET_PARAM_INFO(MODELNUMB, r, PNAME);
      if (!info.EXISTS) continue;
      W += WEIGHT(runs[r].IC, BEST);
      NAVG += 1;
    }
    for (int32_t r = 1; r <= MAXREDUCE; ++r) {
      PARAM_INFO info = GET_PARAM_INFO(MODELNUMB, r, PNAME);
      if (info.EXISTS) BMA += WEIGHT(runs[r].IC, BEST) / W * info.PARAM;
    }
    for (int32_t r = 1; r <= MAXREDUCE; ++r) {
      PARAM_INFO info = GET_PARAM_INFO(MODELNUMB, r, PNAME);
      if (!info.EXISTS) continue;
      double d = info.PARAM - BMA;
      // Each run contributes its renormalised weight times the root of its squared distance from
      // the average plus its squared standard error.
      SEBMA += WEIGHT(runs[r].IC, BEST) / W * ESQRT(d * d + info.SE * info.SE);
    }
    PARAM_INFO best = GET_PARAM_INFO(MODELNUMB, BESTMODEL, PNAME);
    std::string line = INT2STR(static_cast<int32_t>(p + 1), 4) + " " + RIGHT(PNAME, 12) + " ";
    // 26 blanks cover two 11-wide numbers and their two 2-space gaps, keeping the averaged columns
    // aligned when the best run lacks the parameter.
    line += best.EXISTS ? R(best.PARAM, 11, SD) + "  " + R(best.SE, 11, SD) + "  "
                        : std::string(26, ' ');
    line += R(BMA, 11, SD) + "  " + R(SEBMA, 11, SD) + "  " + INT2STR(NAVG, 4);
    OUT(line);
  }
}

}  // namespace

std::string PARAM_LABEL(const MODEL_PARAM_TYPE* param) {
  // Plain reals and forms from FORM_HAZARD on show a blank form column; other forms show their
  // catalogue name.
  std::string form = param->FORM == FORM_REAL || param->FORM >= FORM_HAZARD
                         ? std::string()
                         : std::string(FORM_INFO[param->FORM].NAME).substr(0, FORM_WIDTH);
  form.resize(FORM_WIDTH, ' ');
  return RIGHT(SYMNAME(param->P), NAME_WIDTH) + " " + form + " ";
}

void PRINT_BASIC_INFO() {
  std::string line = "METHOD = " + GET_INTERNAL_S("METHOD") + "  MAXITER = " +
                     std::to_string(MAXITER) + "  MAXEVALS = " + std::to_string(MAXEVALS);
  // MAXTIME is named only when a positive limit is set.
  if (MAXTIME > 0) line += " MAXTIME = " + std::to_string(MAXTIME);
  OUT("");
  OUT(line);
  OUT("Convergence at EPSILON = " + R(EPSILON, 12, 1));
}

void PRINT_LIKELIHOOD_REPORT(double LLIK, double DELTALL, uint16_t NP, int32_t ITERS,
                             int32_t EVALS, int32_t STARTTIME, int32_t STARTDATE, int32_t ZFLAG) {
  // Since LLIK is minus the log-likelihood, AIC is 2 * LLIK + 2 * NP: LLIK 1151.89 with 3
  // parameters gives 2309.78.
  OUT("LogLikelihood: " + R(-LLIK, 9, 3) + " AIC: " + R(2 * LLIK + 2.0 * NP, 9, 3) +
      " Del(LL): " + R(DELTALL, 12, 1));
  OUT("Iterations: " + std::to_string(ITERS) + " Function evals: " + std::to_string(EVALS) +
      " Time: " + SECONDS2TIMESTR(RUNNINGTIME(STARTTIME, STARTDATE)));
  // A flag outside the table prints an empty line rather than indexing past ZSTAT_STR.
  OUT(ZFLAG >= 0 && ZFLAG < ZSTAT_END ? ZSTAT_STR[ZFLAG] : "");
}

void WRITE_FUNC_INFO(uint16_t NP) {
  // Plural only above one, so a count of 0 reads "0 free parameter".
  OUT("Solution with " + std::to_string(NP) + " free parameter" + (NP > 1 ? "s" : ""));
}

void PRINT_BLANK_REPORT(uint16_t NP, double LLIK, int32_t ITERS, int32_t EVALS, MODEL_TYPE* M) {
  int32_t SD = SIGNIFICANT();
  bool reduced = GET_INTERNAL_B("PRINT_REDUCED");
  // The short form puts a whole run on one line: log-likelihood, iterations, evaluations, then one
  // estimate per listed parameter.
  if (GET_INTERNAL_B("PRINT_SHORT")) {
    std::string line = SHORT_HEAD(LLIK, ITERS, EVALS);
    for (const MODEL_PARAM_TYPE* param : M->PARAMS)
      if (LISTED(param, reduced)) line += R(VALUE(param->P), 14, SD) + " ";
    OUT(line);
    return;
  }
  TABLE_HEAD("Results.  (" + std::to_string(EVALS) + " evals)", NP,
             "         Name Form       Estimate");
  for (const MODEL_PARAM_TYPE* param : M->PARAMS) {
    if (!LISTED(param, reduced)) continue;
    OUT(IS_FREE(param) ? PARAM_LABEL(param) + R(VALUE(param->P), 14, SD) : REDUCED_LINE(param, SD));
    FLUSH_OUT();
  }
}

void PRINT_SE_REPORT(uint16_t NP, double LLIK, int32_t ITERS, int32_t EVALS, int32_t VCVEVALS,
                     const REAL_REFS& /*SESQ*/, bool INVERTOK, MODEL_TYPE* M) {
  int32_t SD = SIGNIFICANT();
  bool reduced = GET_INTERNAL_B("PRINT_REDUCED");
  if (GET_INTERNAL_B("PRINT_SHORT")) {
    std::string line = SHORT_HEAD(LLIK, ITERS, EVALS);
    for (const MODEL_PARAM_TYPE* param : M->PARAMS) {
      if (!LISTED(param, reduced)) continue;
      double E = VALUE(param->P);
      if (!IS_FREE(param)) {
        // Non-free parameters report 0 for both standard error and t, so every listed parameter
        // takes three fields.
        line += R(E, 14, SD) + " 0 0 ";
        continue;
      }
      double SE = STANDARD_ERROR(param, INVERTOK);
      line += R(E, 14, SD) + " " + R(SE, 14, SD) + " " +
              R(SHORT_T(E, SE, VALUE(param->TESTS)), 13, SD) + " ";
    }
    OUT(line);
    return;
  }
  // The heading counts the evaluations the matrix took, not the optimizer's.
  TABLE_HEAD("Results with estimated standard errors.  (" + std::to_string(VCVEVALS) + " evals)",
             NP, "         Name Form       Estimate         Std Error          t        against");
  for (const MODEL_PARAM_TYPE* param : M->PARAMS) {
    if (!LISTED(param, reduced)) continue;
    if (!IS_FREE(param)) {
      OUT(REDUCED_LINE(param, SD));
    } else {
      double E = VALUE(param->P);
      double TEST = VALUE(param->TESTS);
      double SE = STANDARD_ERROR(param, INVERTOK);
      OUT(PARAM_LABEL(param) + R(E, 14, SD) + "   " + R(SE, 14, SD) + "    " +
          R(LONG_T(E, SE, TEST), 13, SD) + " " + FIXED(TEST, 5, 1));
    }
    FLUSH_OUT();
  }
}

void PRINT_CI_REPORT(uint16_t NP, double LLIK, int32_t ITERS, int32_t EVALS, int32_t CIEVALS,
                     MODEL_TYPE* M) {
  int32_t SD = SIGNIFICANT();
  bool reduced = GET_INTERNAL_B("PRINT_REDUCED");
  if (GET_INTERNAL_B("PRINT_SHORT")) {
    std::string line = SHORT_HEAD(LLIK, ITERS, EVALS);
    for (const MODEL_PARAM_TYPE* param : M->PARAMS) {
      if (!LISTED(param, reduced)) continue;
      std::string E = R(VALUE(param->P), 14, SD) + " ";
      // Non-free parameters repeat their estimate in both limit columns, keeping three fields per
      // parameter.
      line += IS_FREE(param) ? E + R(VALUE(param->CI_LO), 14, SD) + " " +
                                   R(VALUE(param->CI_UP), 14, SD) + " "
                             : E + E + E;
    }
    OUT(line);
    return;
  }
  const char* heading = "         Name Form       Estimate          Lower CI          Upper CI";
  std::string evals = "  (" + std::to_string(CIEVALS) + " evals)";
  if (PROFILE_LIMITS_WANTED()) {
    // Profile limits say what they are and their level; the conditional
    // limits keep their heading as it always was.
    double chisq = GET_INTERNAL_R("CI_CHISQ");
    OUT("");
    OUT("Profile likelihood CI Results:" + evals);
    // The level is CI_LEVEL of the chi-square drop, shown as a percentage with two decimals.
    OUT("Level " + REALSTRING(100 * CI_LEVEL(chisq), 1, -2) + "%: the log-likelihood " +
        REALSTRING(chisq, 1, -5) + " (CI_CHISQ) below its maximum");
    WRITE_FUNC_INFO(NP);
    OUT(heading);
  } else {
    TABLE_HEAD("Likelihood CI Results:" + evals, NP, heading);
  }
  for (const MODEL_PARAM_TYPE* param : M->PARAMS) {
    if (!LISTED(param, reduced)) continue;
    OUT(IS_FREE(param) ? PARAM_LABEL(param) + R(VALUE(param->P), 14, SD) + "   " +
                             R(VALUE(param->CI_LO), 14, SD) + "    " +
                             R(VALUE(param->CI_UP), 14, SD)
                       : REDUCED_LINE(param, SD));
    FLUSH_OUT();
  }
  OUT("");
}

void PRINT_VAR_COVAR(const std::vector<double>& VCV, uint16_t N, bool INVERTOK) {
  int32_t SD = SIGNIFICANT();
  // side is the largest whole number whose square fits in the vector, 3 for 10 elements, so the
  // dimension used below never reaches an element the vector lacks.
  size_t side = 0;
  while ((side + 1) * (side + 1) <= VCV.size()) ++side;
  N = ARRAY_DIMENSION(N, side, VCV.size());
  int32_t width = GET_INTERNAL_I("VCV_WIDTH");
  // VCV_WIDTH numbers per printed row; a value below 1 is taken as 1.
  if (width < 1) width = 1;
  OUT("");
  OUT("Variance/covariance matrix: ");
  if (!INVERTOK) OUT("        The Matrix was singular");
  for (uint16_t i = 1; i <= N; ++i) {
    std::string line;
    for (uint16_t j = 1; j <= N; ++j) {
      if (j > 1) line += "  ";
      line += R(VCV[static_cast<size_t>(i - 1) * N + (j - 1)], 13, SD);
      // A long row wraps after every width-th number onto continuation lines starting with two
      // spaces; j != N keeps an empty continuation from following the last number (width 4, N = 6
      // wraps once, after column 4).
      if (j % width == 0 && j != N) {
        OUT(line);
        line = "  ";
      }
    }
    OUT(line);
  }
}

void PRINT_FREEPARARRAYS(uint16_t NP, const REAL_REFS& START, const REAL_REFS& MIN,
                         const REAL_REFS& MAX, const REAL_REFS& P, const REAL_REFS& CI_UP,
                         const REAL_REFS& CI_LO, const REAL_REFS& SESQ) {
  // NP is cut to the shortest array so no column is read past its end.
  NP = static_cast<uint16_t>(std::min<size_t>(
      {NP, START.size(), MIN.size(), MAX.size(), P.size(), CI_UP.size(), CI_LO.size(), SESQ.size()}));
  if (NP == 0) return;
  std::string heading;
  for (const char* title : {"    param", "start", "min", "max", "CIlow", "CIup", "VAR"})
    heading += RIGHT(title, 11);
  OUT(heading);
  for (uint16_t k = 0; k < NP; ++k) {
    std::string line = INT2STR(k + 1, 2) + " ";
    for (const REAL_REFS* column : {&P, &START, &MIN, &MAX, &CI_LO, &CI_UP})
      line += R(*(*column)[k], 10, 3) + " ";
    OUT(line + R(*SESQ[k], 10, 3));
  }
  FLUSH_OUT();
}

void PRINTLLIK(uint16_t N, const REAL_REFS& P, MODEL_TYPE* M) {
  // Without a current data space there are no rows, and only the sums and criteria are printed,
  // with NOBS 0.
  int32_t rows = CUR_VARS != nullptr ? CUR_VARS->ROWS : 0;
  std::vector<double> ilik(rows), freq(rows);
  if (CUR_VARS != nullptr) {
    // The zero-filled arrays are attached so the evaluation below records each observation's term
    // and frequency, and are detached right after so the data space keeps no pointer to these
    // locals once the function returns.
    CUR_VARS->ILIK = ilik.data();
    CUR_VARS->FREQ = freq.data();
  }
  // A local counter: this evaluation is not added to any run's count.
  int32_t evals = 0;
  double X = -OBJECTIVE(N, P, evals, M);
  if (CUR_VARS != nullptr) {
    CUR_VARS->ILIK = nullptr;
    CUR_VARS->FREQ = nullptr;
  }
  bool logs = TERMS_ARE_LOGS(M);
  OUT("    i Freq  ilik         Ln(lik)      Entropy");
  double NOBS = 0, SUMENT = 0;
  for (int32_t i = 0; i < rows; ++i) {
    double f = freq[i];
    NOBS += f;
    double lik = 0, lnlik = 0;
    OBSERVATION_LIK(ilik[i], logs, lik, lnlik);
    // Entropy of one observation is -lik * ln(lik): lik 0.5 gives about 0.347.
    double ent = -lik * lnlik;
    SUMENT += ent;
    OUT(INT2STR(i + 1, 5) + " " + R(f, 5, 1) + " " + R(lik, 12, 6) + " " + R(lnlik, 12, 6) + " " +
        R(ent, 12, 6));
  }
  // The criteria take N, the free-parameter count passed in, as k.
  CRITERIA_LINES(X, N, NOBS, SUMENT);
}

void IC_REPORTS(int32_t MAXMODEL, int32_t MAXREDUCE) {
  // Each selected criterion gets its own report, in the order AIC, AICC, BIC.
  if (AIC_SELECT) IC_REPORT(MAXMODEL, MAXREDUCE, 1);
  if (AICC_SELECT) IC_REPORT(MAXMODEL, MAXREDUCE, 2);
  if (BIC_SELECT) IC_REPORT(MAXMODEL, MAXREDUCE, 3);
}

}  // namespace tav
