// The model driver (see driver.h).
#include "model/rundriver.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <optional>
#include <string>

#include "base/fatal.h"
#include "base/limits.h"
#include "base/settings.h"
#include "interp/eval.h"
#include "interp/exec.h"
#include "interp/ifn.h"
#include "interp/parallel.h"
#include "interp/textfiles.h"
#include "lang/run_results.h"
#include "lang/symbols/symtab.h"
#include "model/optim/methods.h"
#include "model/parallel_runs.h"
#include "model/precision/ci.h"
#include "model/precision/delta.h"
#include "model/precision/profile.h"
#include "model/precision/vcv.h"
#include "model/progress.h"
#include "model/reports.h"
#include "model/results_file.h"
#include "model/runstate.h"
#include "numlib/mathrules.h"
#include "numlib/numtext.h"
#include "platform/files.h"
#include "platform/keyboard.h"
#include "platform/os.h"
#include "platform/paths.h"

namespace tav {

namespace {

// The method name is compared on its first characters only.
constexpr size_t METHOD_NAME_LENGTH = 12;

// The REAL_REFS arrays hold these pointers, so reads and writes through them reach the program's
// own variables.
double* STORAGE(const SYM_ENTRY_TYPE* v) { return static_cast<double*>(SYM_STORAGE(v)); }

// The number of free parameters of the run in progress, from its own arrays:
// FREE_PARAMS is a setting a program may assign (in a bound's expression or
// inside the likelihood), so it cannot size what the run writes.
uint16_t RUN_PARAMS(const MODEL_TYPE* M) { return static_cast<uint16_t>(M->P.size()); }

// ---- Working fields of a run ----

void DIMENSION_OBJECTS(MODEL_TYPE* M) {
  // Free parameters are counted in PARAMS order; SETUP_OBJECTS fills the arrays in the same order,
  // so slot k is the k-th free parameter.
  int32_t n = 0;
  for (const MODEL_PARAM_TYPE* param : M->PARAMS)
    if (param->CLASS == PARAM_FREE) ++n;
  if (n > MAX_PARAMS)
    FATALERROR(E_RUN, "More than " + std::to_string(MAX_PARAMS) + " free parameters in a run");
  FREE_PARAMS = n;
  // With no free parameters the arrays are left as DISPOSE_OF_OBJECTS last left them.
  if (n == 0) return;
  // For example, 3 free parameters give 9 elements, each NUMERICINFIN until a covariance matrix is
  // computed.
  M->VCV_MAT.assign(static_cast<size_t>(n) * n, NUMERICINFIN);
  for (REAL_REFS* refs : {&M->START, &M->MIN, &M->MAX, &M->P, &M->CI_UP, &M->CI_LO, &M->SESQ})
    refs->assign(n, nullptr);
}

// The value of an optional bound or start expression, or the built-in
// default, assigned to the companion variable.
void SET_FROM(const FUNC_REC* expression, const char* fallback, SYM_ENTRY_TYPE* target) {
  // A given expression takes precedence; the named built-in default is read only when the
  // expression is null.
  PUT_R_VALUE(target, 1, expression != nullptr ? RFUNC(expression) : GET_INTERNAL_R(fallback));
}

void SETUP_OBJECTS(MODEL_TYPE* M) {
  size_t k = 0;
  for (MODEL_PARAM_TYPE* param : M->PARAMS) {
    if (param->CLASS != PARAM_FREE) continue;
    SET_FROM(param->MIN_F, "LOW_DEFAULT", param->MIN);
    SET_FROM(param->MAX_F, "HIGH_DEFAULT", param->MAX);
    SET_FROM(param->START_F, "START_DEFAULT", param->START);
    if (param->TESTS == nullptr) STOP_ON_ERROR("Internal error--TEST was nil\n");
    // The estimate starts at START, and the limits start at the bounds, so limits that are not
    // computed read as HIGH and LOW.
    PUT_R_VALUE(param->P, 1, GET_R_VALUE(param->START, 1));
    PUT_R_VALUE(param->CI_UP, 1, GET_R_VALUE(param->MAX, 1));
    PUT_R_VALUE(param->CI_LO, 1, GET_R_VALUE(param->MIN, 1));
    // Each slot points into the companion variable's storage, so the optimizer's writes land in
    // those variables.
    M->START[k] = STORAGE(param->START);
    M->MIN[k] = STORAGE(param->MIN);
    M->MAX[k] = STORAGE(param->MAX);
    M->P[k] = STORAGE(param->P);
    M->SESQ[k] = STORAGE(param->SESQ);
    M->CI_UP[k] = STORAGE(param->CI_UP);
    M->CI_LO[k] = STORAGE(param->CI_LO);
    ++k;
  }
}

void COPY_SESQS(MODEL_TYPE* M, bool inverted) {
  size_t n = M->P.size();
  // SESQ takes the diagonal: with n = 3 the indices are 0, 4 and 8. Without an inverted matrix
  // every SESQ is NUMERICINFIN.
  for (size_t k = 0; k < n; ++k) *M->SESQ[k] = inverted ? M->VCV_MAT[k * n + k] : NUMERICINFIN;
}

// Releases the storage too, not only the contents.
void DISPOSE_OF_OBJECTS(MODEL_TYPE* M) {
  // Assigning a new empty vector drops the capacity as well, which clear() would keep.
  M->VCV_MAT = std::vector<double>();
  for (REAL_REFS* refs : {&M->START, &M->MIN, &M->MAX, &M->P, &M->CI_UP, &M->CI_LO, &M->SESQ})
    *refs = REAL_REFS();
}

// ---- Per-run result variables ----

void STORE_REAL(const std::string& name, double value) {
  // A variable that is missing, has another type, is too small or has no storage makes
  // RESULT_TARGET return null, and the value is dropped.
  if (SYM_ENTRY_TYPE* v = RESULT_TARGET(name, S_REAL_, 1)) PUT_R_VALUE(v, 1, value);
}
void STORE_INT(const std::string& name, int32_t value) {
  if (SYM_ENTRY_TYPE* v = RESULT_TARGET(name, S_INTEGER, 1)) PUT_I_VALUE(v, 1, value);
}
void STORE_BOOL(const std::string& name, bool value) {
  if (SYM_ENTRY_TYPE* v = RESULT_TARGET(name, S_BOOL, 1)) PUT_B_VALUE(v, 1, value);
}

// Element (i, j) of the run's matrix goes to VCV[i, j] by the language's
// subscript order (the first subscript varies fastest).
void STORE_MATRIX(const std::string& name, const std::vector<double>& vcv, size_t n) {
  if (n == 0) return;
  SYM_ENTRY_TYPE* v = RESULT_TARGET(name, S_REAL_, n * n);
  if (v == nullptr) return;
  for (size_t i = 0; i < n; ++i)
    for (size_t j = 0; j < n; ++j) PUT_R_VALUE(v, static_cast<int32_t>(j * n + i + 1), vcv[i * n + j]);
}

double PARAM_RESULT_VALUE(const MODEL_TYPE* M, size_t k, PARAM_RESULT r) {
  switch (r) {
    case PR_ESTIMATE: return *M->P[k];
    case PR_LOW: return *M->MIN[k];
    case PR_HIGH: return *M->MAX[k];
    case PR_START: return *M->START[k];
    case PR_UCI: return *M->CI_UP[k];
    case PR_LCI: return *M->CI_LO[k];
    // Without an inverted matrix the stored standard error is 0, not the NUMERICINFIN that SESQ
    // holds.
    case PR_SE: return INVERT_FLAG ? ESQRT(*M->SESQ[k]) : 0.0;
    case N_PARAM_RESULTS: break;
  }
  return 0;
}

void STORE_RUN_RESULT(RUN_RESULT r, const std::string& S) {
  const std::string name = RUN_RESULT_INFO[r].NAME + S;
  switch (r) {
    // LOGLIKELIHOOD holds the minimized objective, so it is negated to give the log-likelihood.
    case RR_LOGLIKELIHOOD: return STORE_REAL(name, -LOGLIKELIHOOD);
    case RR_FREE_PARAMS: return STORE_INT(name, FREE_PARAMS);
    case RR_DELTA_LL: return STORE_REAL(name, DELTA_LL);
    case RR_ITERATIONS: return STORE_INT(name, ITERATIONS);
    case RR_EVALS: return STORE_INT(name, EVALS);
    case RR_VCV_EVALS: return STORE_INT(name, VCV_EVALS);
    case RR_CI_EVALS: return STORE_INT(name, CI_EVALS);
    case RR_INVERT_FLAG: return STORE_BOOL(name, INVERT_FLAG);
    case RR_CONVERGE_FLAG: return STORE_INT(name, CONVERGE_FLAG);
    case N_RUN_RESULTS: break;
  }
}

// Each free parameter gets one variable per PARAM_RESULT, named by the parameter, the result
// suffix and the run suffix; k follows the free-parameter slot.
void COPY_OBJECTS(MODEL_TYPE* M, int32_t run) {
  const std::string S = RUN_SUFFIX(M->NUMB, run);
  size_t k = 0;
  for (const MODEL_PARAM_TYPE* param : M->PARAMS) {
    if (param->CLASS != PARAM_FREE) continue;
    const std::string N = SYMNAME(param->P);
    for (int r = PR_ESTIMATE; r < N_PARAM_RESULTS; ++r)
      STORE_REAL(N + PARAM_RESULT_SUFFIX[r] + S, PARAM_RESULT_VALUE(M, k, static_cast<PARAM_RESULT>(r)));
    ++k;
  }
  STORE_MATRIX(VCV_RESULT + S, M->VCV_MAT, M->P.size());
  for (const RUN_RESULT_ROW& r : RUN_RESULT_INFO) STORE_RUN_RESULT(r.KEY, S);
}

// ---- Optimizers ----

void RUN_METHOD(MODEL_TYPE* M, int32_t STARTTIME, int32_t STARTDATE) {
  // Only the first METHOD_NAME_LENGTH characters are looked up, so longer names are matched on
  // that prefix.
  std::string method = GET_INTERNAL_S("METHOD").substr(0, METHOD_NAME_LENGTH);
  OPTIMIZER_FN optimizer = FIND_OPTIMIZER(method);
  if (optimizer == nullptr) FATALERROR(E_RUN, "Unimplemented or unknown METHOD: " + method);
  const OPT_OUTCOME outcome = optimizer(
      {RUN_PARAMS(M), M->START, M->MIN, M->MAX, M->P, LOGLIKELIHOOD, STARTTIME, STARTDATE, M});
  // The outcome is copied to the globals that the reports, the result variables and the results
  // file read.
  LOGLIKELIHOOD = outcome.LLIK;
  DELTA_LL = outcome.DELTALL;
  ITERATIONS = outcome.ITER;
  EVALS = outcome.EVALS;
  CONVERGE_FLAG = outcome.ZFLAG;
}

// ---- Precision of the estimates ----

void PRECISION_REPORTS(MODEL_TYPE* M, bool second) {
  uint16_t NP = RUN_PARAMS(M);
  if (VERBOSE)
    std::printf("%s\n", second ? "Computing alternative covariance matrix"
                               : "Computing covariance matrix");
  // The second method is not given the bounds. When both methods run, INVERT_FLAG and the matrix
  // come from the later call.
  INVERT_FLAG = second ? COMPUTE_V_COV2(NP, M->VCV_MAT, M->P, VCV_EVALS, M)
                       : COMPUTE_V_COV(NP, M->VCV_MAT, M->P, M->MIN, M->MAX, VCV_EVALS, M);
  COPY_SESQS(M, INVERT_FLAG);
  // The reports follow COPY_SESQS, so they print the standard errors of this computation.
  if (GET_INTERNAL_B("PRINT_SE"))
    PRINT_SE_REPORT(NP, LOGLIKELIHOOD, ITERATIONS, EVALS, VCV_EVALS, M->SESQ, INVERT_FLAG, M);
  if (GET_INTERNAL_B("PRINT_VCV")) PRINT_VAR_COVAR(M->VCV_MAT, NP, INVERT_FLAG);
  if (GET_INTERNAL_B("PRINT_DISTS"))
    PRINT_DISTRIBUTIONS(M->FUNC, M->VCV_MAT, M->P, NP, INVERT_FLAG);
  if (GET_INTERNAL_B("PLOT_DISTS")) PLOT_DISTRIBUTIONS(M->FUNC, M->VCV_MAT, M->P, NP, INVERT_FLAG);
}

bool PRECISION_WANTED() {
  // The selection criteria also call for the covariance matrix, not only the printing settings.
  return GET_INTERNAL_B("PRINT_VCV") || GET_INTERNAL_B("PRINT_SE") || AIC_SELECT ||
         AICC_SELECT || BIC_SELECT;
}

// ---- Restart file ----

// A restart line: one decimal number, blanks around it and anything after it
// ignored; the form written is " d.ddddddddddddddE+ddd".
bool READ_DECIMAL(const std::string& line, double& value) {
  // Blanks and tabs are skipped; the number ends at a blank, tab or CR; a leading + is dropped
  // because from_chars rejects it. " 1.5E+000 x" gives 1.5, but "1.5abc" fails because the whole
  // token must parse.
  size_t b = line.find_first_not_of(" \t");
  if (b == std::string::npos) return false;
  size_t e = line.find_first_of(" \t\r", b);
  std::string text = line.substr(b, e == std::string::npos ? std::string::npos : e - b);
  if (!text.empty() && text[0] == '+') text.erase(0, 1);
  const char* first = text.data();
  const char* last = first + text.size();
  auto [end, ec] = std::from_chars(first, last, value);
  return ec == std::errc() && end == last;
}

void PREPARE_RESTART(MODEL_TYPE* M, int32_t run) {
  if (!READSTARTFILE && !WRITESTARTFILE) return;
  STARTNAME = GETSTARTNAME(PROGRAM_FILE_NAME(), run, M->NUMB);
  if (VERBOSE) std::printf("Start file is %s\n", STARTNAME.c_str());
  // Leftover temporaries are removed only when the file will be written.
  if (WRITESTARTFILE) REMOVE_ORPHANED_TEMPORARIES(STARTNAME);
  // Restart values replace START before CHECK_START_RANGE, so they must lie within the bounds too.
  if (READSTARTFILE) READ_START_FILE(STARTNAME, RUN_PARAMS(M), M->START);
}

// A numbered setting is an ordinary variable of whatever type the program
// gave it, while the copy writes the built-in's storage by the source's type:
// a REAL MAXITER2 copied as it stands would overrun the integer.  An INTEGER
// widens to a REAL; any other difference stops the program.
void COPY_SETTING(const std::string& source, const char* target) {
  const SYM_ENTRY_TYPE* from = FIND_SYM_P(source);
  SYM_ENTRY_TYPE* to = FIND_SYM_P(target);
  if (from->STYPE == to->STYPE) {
    // Matching types are copied as they stand; an INTEGER source widens into a REAL built-in
    // through PUT_R_VALUE.
    DUP_ENTRY(source, target, 0);
  } else if (from->STYPE == S_INTEGER && to->STYPE == S_REAL_) {
    PUT_R_VALUE(to, 1, GET_I_VALUE(from, 1));
  } else {
    FATALERROR(E_RUN, SYMNAME(from) + " must have the type of " + target);
  }
}

}  // namespace

SYM_ENTRY_TYPE* RESULT_TARGET(const std::string& name, SYM_TYPE type, size_t count) {
  SYM_ENTRY_TYPE* v = FIND_SYM_P(name);
  // count is the number of elements the caller writes, so an array declared too small is refused
  // instead of overrun.
  if (v == nullptr || v->STYPE != type || static_cast<size_t>(v->SIZE) < count ||
      GIVE_SYM_PTR(v) == nullptr)
    return nullptr;
  return v;
}

void READ_START_FILE(const std::string& NAME, uint16_t NP, const REAL_REFS& START) {
  std::ifstream in(NAME);
  // A file that cannot be opened leaves every start unchanged, and so do the starts past a short
  // file; lines beyond NP are ignored.
  if (!in) return;
  std::string line;
  for (uint16_t k = 0; k < NP && std::getline(in, line); ++k) {
    double value = 0;
    if (!READ_DECIMAL(line, value))
      FATALERROR(E_DAT, "Restart file " + NAME + ", line " + std::to_string(k + 1) +
                            " is not a number: " + line.substr(0, MAX_STRING_LEN));
    *START[k] = value;
  }
}

void CHECK_START_RANGE(uint16_t NP, const REAL_REFS& START, const REAL_REFS& MIN,
                       const REAL_REFS& MAX) {
  for (uint16_t k = 0; k < NP; ++k) {
    double start = *START[k];
    std::string param = "Param " + std::to_string(k + 1);
    // Written as a negation so that a NaN start or bound also fails the check.
    if (!(start >= *MIN[k]))
      FATALERROR(E_RUN, param + " START is less than the LOW value. " + " START=" +
                            REALSTRING(start, 10, 3) + " LOW = " + REALSTRING(*MIN[k], 10, 3));
    if (start > *MAX[k])
      FATALERROR(E_RUN, param + " START is greater than the HIGH value" + " START=" +
                            REALSTRING(start, 10, 3) + " HIGH = " + REALSTRING(*MAX[k], 10, 3));
  }
}

// The method loop stops when this returns true. With METHOD1 and METHOD2 only, CNT = 3 finds no
// METHOD3. With METHOD_LOOP set, CNT returns to 1 and METHOD1 is copied; without it the loop ends.
// When CNT is 1 and METHOD1 is missing, METHOD runs as it stands.
bool SETMETHOD(int32_t& CNT, MODEL_TYPE* M) {
  int32_t entry = CNT;
  if (FIND_SYM_P("METHOD" + std::to_string(CNT)) == nullptr) {
    if (CNT < 2) return false;
    if (!GET_INTERNAL_B("METHOD_LOOP") || FIND_SYM_P("METHOD1") == nullptr) return true;
    CNT = 1;
  }
  std::string n = std::to_string(CNT);
  COPY_SETTING("METHOD" + n, "METHOD");
  for (const char* setting : {"MAXITER", "MAXEVALS", "EPSILON"})
    if (FIND_SYM_P(setting + n) != nullptr) COPY_SETTING(setting + n, setting);
  // After the first pass, entry rather than CNT is tested, because looping resets CNT to 1. The
  // START slots are pointed at P, so the next optimizer starts from the previous estimates.
  if (entry != 1)
    for (size_t k = 0; k < M->START.size(); ++k) M->START[k] = M->P[k];
  return false;
}

void REDUCE_PARAMS(MODEL_TYPE* M, const REDUCE_TYPE* REDUC, const RUNLIST_TYPE* RL,
                   int32_t& XSURF, int32_t& YSURF) {
  for (size_t i = 0; i < M->PARAMS.size(); ++i) {
    MODEL_PARAM_TYPE* param = M->PARAMS[i];
    // Positions are 1-based over all of PARAMS, not over the free parameters only.
    if (RL->SURX != nullptr && param->P == RL->SURX) XSURF = static_cast<int32_t>(i + 1);
    if (RL->SURY != nullptr && param->P == RL->SURY) YSURF = static_cast<int32_t>(i + 1);
    for (const REDUCE_TYPE* e = REDUC; e != nullptr; e = e->NEXT) {
      if (e->REDUCEEE != param->P) continue;
      // The original storage is saved only on the first reduction, so a second reduction of the
      // same parameter does not overwrite it.
      if (param->CLASS != PARAM_REDUCED) param->SAVEV = STORAGE(param->P);
      ASSIGN_PTR(param->P, SYM_STORAGE(e->REDUCORR));
      param->CLASS = PARAM_REDUCED;
    }
  }
}

// Undoes REDUCE_PARAMS by restoring the saved storage and making the parameter free again.
void RESET_PARAMS(MODEL_TYPE* M) {
  for (MODEL_PARAM_TYPE* param : M->PARAMS) {
    if (param->CLASS != PARAM_REDUCED) continue;
    ASSIGN_PTR(param->P, param->SAVEV);
    param->CLASS = PARAM_FREE;
  }
}

void INSTANCE_MESSAGE(const MODEL_TYPE* M, const RUNLIST_TYPE* RL) {
  std::string line = "Model " + std::to_string(M->NUMB) + " Run " + std::to_string(RL->NUMB) +
                     " : " + GET_INTERNAL_S("TITLE");
  // The heading goes to the report only when PRINT_BASIC is set, and to the console only when
  // VERBOSE is set.
  if (GET_INTERNAL_B("PRINT_BASIC")) {
    WRITELN_FILE(&FOUTFILE, "");
    WRITELN_FILE(&FOUTFILE, line);
    FLUSH_FILE(&FOUTFILE);
  }
  if (VERBOSE) std::printf("%s\n", line.c_str());
}

void MAXIMIZE_IT(MODEL_TYPE* M, int32_t RLNUMBER, int32_t XSURF, int32_t YSURF, int32_t LINENO,
                 const STATEMENT_TYPE* STMT) {
  int32_t STARTTIME = 0, STARTDATE = 0;
  GETSTARTTIME(STARTTIME, STARTDATE);
  // Counters are cleared so that no value from the previous run reaches this run's reports or
  // result variables.
  LOGLIKELIHOOD = 0;
  DELTA_LL = NUMERICINFIN;
  ITERATIONS = EVALS = VCV_EVALS = CI_EVALS = FREE_PARAMS = 0;
  DIMENSION_OBJECTS(M);
  SETUP_OBJECTS(M);
  uint16_t NP = RUN_PARAMS(M);
  FREE_PARAMS = NP;
  if (VERBOSE) std::printf("Free params = %d\n", FREE_PARAMS);
  PREPARE_RESTART(M, RLNUMBER);
  // The results file is opened before the fit, so a name that cannot be written stops the run
  // before any optimizing.
  PREPARE_RESULTS_FILE();
  if (GET_INTERNAL_B("PRINT_FREE_PARAMS"))
    PRINT_FREEPARARRAYS(NP, M->START, M->MIN, M->MAX, M->P, M->CI_UP, M->CI_LO, M->SESQ);
  CHECK_START_RANGE(NP, M->START, M->MIN, M->MAX);
  // The loop ends when SETMETHOD returns true or when an optimizer reports ZSTAT_CONVERGED.
  for (int32_t CNT = 1;; ++CNT) {
    if (SETMETHOD(CNT, M)) break;
    if (GET_INTERNAL_B("PRINT_INFO")) PRINT_BASIC_INFO();
    PROGRESS_BEGIN("Model " + std::to_string(M->NUMB) + " Run " + std::to_string(RLNUMBER));
    RUN_METHOD(M, STARTTIME, STARTDATE);
    PROGRESS_END();
    if (GET_INTERNAL_B("PRINT_INFO"))
      PRINT_LIKELIHOOD_REPORT(LOGLIKELIHOOD, DELTA_LL, NP, ITERATIONS, EVALS, STARTTIME,
                              STARTDATE, CONVERGE_FLAG);
    if (CONVERGE_FLAG == ZSTAT_CONVERGED) break;
  }
  // Set again from the arrays, because the program may have assigned FREE_PARAMS during the run.
  FREE_PARAMS = NP;
  RUN_RESULTS results{static_cast<int32_t>(M->NUMB), RLNUMBER, false, false};
  if (GET_INTERNAL_B("PRINT_PARAMS")) PRINT_BLANK_REPORT(NP, LOGLIKELIHOOD, ITERATIONS, EVALS, M);
  if (PRECISION_WANTED()) {
    bool first = GET_INTERNAL_B("INFO_METHOD1"), second = GET_INTERNAL_B("INFO_METHOD2");
    if (first) PRECISION_REPORTS(M, false);
    if (second) PRECISION_REPORTS(M, true);
    // Standard errors are recorded only when a matrix was computed and the last one was inverted.
    results.HAS_SE = (first || second) && INVERT_FLAG;
  }
  if (GET_INTERNAL_B("PRINT_CI")) {
    results.HAS_LIMITS = true;
    if (VERBOSE) std::printf("Computing likelihood confidence intervals\n");
    // Profile limits or plain limits, depending on PROFILE_LIMITS_WANTED.
    auto limits = PROFILE_LIMITS_WANTED() ? COMPUTE_PROFILE_CIS : COMPUTE_CIS;
    limits(M->P, M->MIN, M->MAX, M->CI_UP, M->CI_LO, LOGLIKELIHOOD, NP, CI_EVALS, M);
    PRINT_CI_REPORT(NP, LOGLIKELIHOOD, ITERATIONS, EVALS, CI_EVALS, M);
  }
  if (GET_INTERNAL_B("PRINT_LLIKS")) PRINTLLIK(NP, M->P, M);
  if (XSURF > 0) PLOTSURF(NP, M->P, M, XSURF, YSURF, LINENO);
  if (STMT != nullptr) RUN_STATEMENTS(STMT, false);
  if (M->POST_RUN != nullptr) RUN_STATEMENTS(M->POST_RUN, false);
  // COPY_OBJECTS and WRITE_RUN_RESULTS read through the arrays, so both must come before
  // DISPOSE_OF_OBJECTS.
  COPY_OBJECTS(M, RLNUMBER);
  WRITE_RUN_RESULTS(M, results);
  DISPOSE_OF_OBJECTS(M);
}

void DOMODEL(MODEL_TYPE* M) {
  if (M == nullptr) return;
  // CURM is saved and restored around the model.
  MODEL_TYPE* saved = CURM;
  CURM = M;
  ACTIVATE(M->TABLE);
  // Clears any reductions left over before the first run.
  RESET_PARAMS(M);
  // Statements given on the command line have no program file to name it
  // after, and no termination file.
  if (TERMFILENAME.empty() && !PROGRAM_FILE_NAME().empty()) {
    // Set only while the name is empty, so the first model to run names the termination file.
    TERMFILENAME = CHANGEEXTENSION(PROGRAM_FILE_NAME(), ".trm");
    if (VERBOSE && TERMFILE) std::printf("Termination file is %s\n", TERMFILENAME.c_str());
  }
  INIT_KBCATCH();
  // Each run of a parallel model is a piece of its own, started once its
  // heading is printed and its reductions are made.
  std::optional<CHILD_LIST> kids;
  // Runs become child pieces only for a parallel model on a platform that supports them.
  if (M->PMODEL && PARALLEL_OS) kids.emplace(ST_MODEL, COPY_OBJECTS_PARENT);
  int32_t last = 0;
  for (const RUNLIST_TYPE* RL = M->RUNLIST; RL != nullptr; RL = RL->NEXT) {
    int32_t XSURF = 0, YSURF = 0;
    REDUCE_PARAMS(M, RL->REDUC, RL, XSURF, YSURF);
    INSTANCE_MESSAGE(M, RL);
    if (kids) {
      PREPARE_RESULTS_FILE();
      RUN_PIECE(*kids, [&](PID_TYPE& piece) {
        // Inside the child the run keeps its own results and sends its objects back through the
        // pipe once MAXIMIZE_IT is done.
        if (piece.PLACE == PLACE_CHILD) KEEP_RUN_RESULTS();
        MAXIMIZE_IT(M, RL->NUMB, XSURF, YSURF, RL->SLINE, RL->STAT);
        if (piece.PLACE == PLACE_CHILD) COPY_OBJECTS_CHILD(piece.PIPOUT, RL->NUMB, M);
      });
      // TAIL is the piece that RUN_PIECE has just added; it is labelled with the run number and
      // the names of the free parameters.
      kids->TAIL->INDEX = RL->NUMB;
      kids->TAIL->NAMES = FREE_PARAM_NAMES(M);
    } else {
      MAXIMIZE_IT(M, RL->NUMB, XSURF, YSURF, RL->SLINE, RL->STAT);
    }
    // Reductions are undone after each run, so one run's reductions do not carry into the next.
    RESET_PARAMS(M);
    last = RL->NUMB;
  }
  // The children's results are collected before the model-selection reports over runs 1..last are
  // written.
  if (kids) POST_PROCESS_KIDS(*kids);
  if (AIC_SELECT || AICC_SELECT || BIC_SELECT) IC_REPORTS(M->NUMB, last);
  DEINIT_KBCATCH();
  DEACTIVATE(M->TABLE);
  CURM = saved;
}

void INSTALL_MODEL_HOOKS() {
  MODEL_HOOKS.RUN_MODEL = DOMODEL;
  MODEL_HOOKS.SETRANSFORM = SETRANSFORM;
  MODEL_HOOKS.PTRANSFORM = DO_PTRANSFORM;
}

}  // namespace tav
