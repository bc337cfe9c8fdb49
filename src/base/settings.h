// The engine's settings and state that programs see as bound built-in
// variables: each global here is the very storage of the built-in of the same
// name (CREATE_INTERNAL_VARS binds them), so the command line, the program and
// the engine read and write one value.  Stored built-ins live in their symbols
// and are read by name (GET_INTERNAL_*), so they do not appear here.
// Calls: nothing (the machine-dependent defaults are arguments).
// State: the globals below, one per bound built-in.  Names that clash with a
// C macro or a library name carry a trailing underscore.
#pragma once

#include <cstdint>

#include "base/symtypes.h"
#include "base/tavfile.h"
#include "platform/keyboard.h"  // BATCHMODE (-b): no keyboard monitoring while solving
#include "platform/process.h"   // DEBUG_EXEC (-dx): trace of execution

namespace tav {

// Run monitoring and optimizer limits.  SYMBOLINFIN is the number-to-text
// switch of numlib/mathrules.h, bound there.
extern int32_t ITERATION_PRINT;    // 0: print the optimizer state every this many iterations
extern int32_t CREATE_OBS;         // 0: a DATA statement creates this many observations
extern double DIFF_DX;             // 0.001: step of DERIVATIVE
extern int32_t MAXITER;            // 100: iteration limit of an optimizer run
extern int32_t MAXTIME;            // 0: running-time limit of a run (< 1: none)
extern int32_t MAXEVALS;           // 100000: likelihood-evaluation limit of a run
extern double EPSILON;             // 1e-5: convergence tolerance of the optimizers
extern int32_t MINIMUM_ITS;        // 1: least iterations of the direction-set search
extern int32_t FIND_MAXITS;        // 100: iteration limit of FINDZERO, FINDMIN, QUANTILE
extern double FIND_EPS;            // 1e-5: tolerance of FINDZERO, FINDMIN, QUANTILE
extern double DFTIMEO;             // 0: t(open) of distribution standard errors
extern double DFTIMEC;             // 0: t(close) of distribution standard errors
extern double DIST_DX_SCALE;       // 0.25: derivative step scale of distribution standard errors
extern bool TERMFILE;              // false: stop solving when the termination file exists (-t)
extern double SA_COOLING;          // 0.85: annealing temperature reduction factor
extern int32_t SA_ADJ_CYCLES;      // 20: annealing step-length adjustment cycles
extern int32_t SA_STEPS;           // 5: annealing cycles before a temperature reduction
extern double SA_TEMPERATURE;      // 1000: annealing start temperature
extern int32_t SA_EPS_NUMBER;      // 4: annealing convergence count
extern double SA_STEPLENGTH;       // 1: annealing initial step length
extern double SA_STEPLENGTH_ADJ;   // 2: annealing step-length adjustment factor
extern double SA_ADJ_LOWERBOUND;   // 0.4: annealing step-adjustment bound
extern bool SA_ALT_ADJUSTMENT;     // false: annealing uses the alternative step adjustment
extern int32_t PROFILE_INDEX;      // 0: current PROFILE element
extern double PROFILE_TIME;        // 0: timing state of PROFILEBEGIN/PROFILENEXT
extern bool AIC_SELECT;            // false: rank and average models by AIC
extern bool AICC_SELECT;           // false: ... by AICc
extern bool BIC_SELECT;            // false: ... by BIC
extern double IC_SAMPLE_SIZE;      // 0: sample size of AICc and BIC

// Reports and plots.
extern double DIST_ERR_C;          // 1: standard-error band multiplier of distribution plots
extern int32_t PLOTPOINTS;         // 100: points of a plotted curve
extern STRING_TYPE MULTIPLOTINIT;  // "set size 1,1; set origin 0,0"
extern double MPLOTXSCALE;         // 1: horizontal scale of MULTIPLOT
extern double MPLOTYSCALE;         // 1: vertical scale of MULTIPLOT

// Text input and output.
extern int32_t REALWIDTH;          // 12: field width of written reals
extern int32_t REALDECIMALS;       // 5: decimals of written reals
extern int32_t COMPLEXWIDTH;       // 7: field width of each part of written complex values
extern int32_t COMPLEXDECIMALS;    // 2: decimals of each part of written complex values
extern STRING_TYPE READDELIMITERS; // " \t,\n\r": separators of READ and READLN
extern STRING_TYPE WRITEDELIMITER; // "": written after every value of a WRITE

// Line search, integration, model switches.  RADIANSPERDEGREE,
// DEGREESSPERRADIAN, MACHINE_EPSILON, SQRT_EPSILON and SMALLEST_NUMBER are
// constants bound to the numerical library's R_PER_D, D_PER_R, MACHINEEPSILON,
// SQRTEPSILON and ABSZERO.
extern int32_t BRENT_ITS;          // 200: iteration limit of the line minimization
extern double BRENT_MAGIC;         // 0.381966: golden-section fraction
extern double LARGE_ZERO;          // 1e-20: small constant of line search and bracketing
constexpr int32_t SECONDSPERDAY = 86400;
extern int32_t SECONDSPERDAY_;     // SECONDSPERDAY (the constant built-in of that name)
extern int32_t INTEGRATE_N;        // 100: panels of the fixed-step integration rules
extern int32_t INTEGRATE_METHOD;   // 4: integration rule (I_ROMBERG)
extern double INTEGRATE_TOL;       // 1e-8: tolerance of the adaptive integration rules
extern bool ALT_LOGISTIC;          // false: LOGISTIC uses the complementary orientation
extern bool ALT_VQUANTILE;         // false: VQUANTILE uses its alternative definition
extern bool EXP_HAZARD;            // true: hazard-covariate link switch
extern int32_t DATA_IDX;           // 0: current observation index (built-in D_IDX)
extern bool READSTARTFILE;         // false: read START values from restart files (-Sr)
extern bool WRITESTARTFILE;        // false: write START values to restart files (-Sw)

// Diagnostics and command-line switches.
extern bool VERBOSE;               // false: iteration histories and progress messages (-v)
extern bool DEBUG_SYM;             // false: trace of the symbol table (-ds)
extern bool DEBUG_ECHO;            // false: echo of the program text while parsing (-de)
extern bool DEBUG_PARSE;           // false: trace of the parser (-dp)
extern bool DEBUG_DATA;            // false: trace of data reading (-dd)
extern bool DEBUG_INT;             // false: trace of the numerical operators (-di)
extern bool DEBUG_LIK;             // false: trace of likelihood evaluation (-dl)
extern int32_t DEBUG;              // 0: debugging level (-d)
// The DEBUG level from which each trace is written.
enum TRACE_LEVEL : int32_t {
  TRACE_ANNEALING_SUMMARY = 1,  // annealing's settings and results
  TRACE_SIMPLEX_ITERATIONS = 2, // each simplex iteration
  TRACE_ANNEALING_TRIALS = 3,   // annealing's trial points and steps
  TRACE_SIMPLEX_TRIALS = 3,     // each simplex trial point
  TRACE_EVALUATIONS = 5,        // every objective evaluation
  TRACE_GRADIENT = 5,           // each conjugate-gradient slope component
  TRACE_BOUNDS = 6,             // the bounded objective's violated bounds
  TRACE_GRADIENT_KIND = 10,     // the difference kind of each slope component
  TRACE_DROPPED_LINES = 6,      // data-file lines dropped by KEEPIF/DROPIF
  TRACE_NODES = 11,             // the kind of each node the evaluators meet
  TRACE_SIMPLEX_VERTICES = 20,  // the vertices of every simplex
  TRACE_DIST_RESULTS = 26,      // each distribution evaluation's result
  TRACE_DATA_FIELDS = 30,       // each data field read
  TRACE_DATA_LINES = 40,        // each data-file line read
  TRACE_DIST_ARGS = 50,         // each distribution evaluation's arguments
};
extern bool PARSE_ONLY;            // false: parse without running (-p)

// The system's own files: zero (closed) except FINPUT on standard input and
// FOUTPUT, FOUTFILE on standard output.
extern TAV_FILE FDATA, FINPUT, FOUTPUT, FOUTFILE, FPLOT, FPLOTDATA;

// Data counts; the data reader re-binds LINE_NUMB to the current data set.
extern int32_t LINE_NUMB;          // 0: data-file line being read
extern int32_t N_OBS;              // 0: observations kept
extern int32_t DROPPED_OBS;        // 0: observations dropped
extern int32_t TOTAL_OBS;          // 0: observations read
extern int32_t N_VARS;             // 0: data variables per observation

// Parallel children, limits, random seed, Hessian and simplex settings,
// results of the last model run.
extern int32_t MAX_CHILDREN;       // processors online (the platform's limit)
extern int32_t WAIT_ON_CHILD;      // 1000: milliseconds to pause while MAX_CHILDREN run
extern double NAN_;                // quiet not-a-number (built-in NAN)
extern double INFINITY_;           // +oo (built-ins INFINITY and oo share it)
extern double NEGINFINITY;         // -oo
extern double LARGEST_LIKELIHOOD;  // +oo/10
extern double SMALLEST_LIKELIHOOD; // e^(-LNINFIN/10)
extern double LARGEST_LLIKELIHOOD; // ln LARGEST_LIKELIHOOD
extern double SMALLEST_LLIKELIHOOD;// -LARGEST_LLIKELIHOOD
extern double LNINFINITY;          // LNINFIN
extern int32_t RANDOMSEED;         // -1: no seed given yet
extern double DX_START;            // 0.05: first relative step of the numerical Hessian
extern int32_t DX_MAXITS;          // 12: step-search iterations of the numerical Hessian
extern double DX_TOOBIG;           // 0.3: step-search upper acceptance bound
extern double DX_TOOSMALL;         // 0.01: step-search lower acceptance bound
extern double SIMPLEX_ALPHA;       // 1: reflection coefficient
extern double SIMPLEX_BETA;        // 0.5: contraction coefficient
extern double SIMPLEX_GAMMA;       // 2: expansion coefficient
extern double LOGLIKELIHOOD;       // 0: log-likelihood of the last run
extern int32_t FREE_PARAMS;        // 0: free parameters of the last run
extern double DELTA_LL;            // +oo: log-likelihood difference of the last run
extern bool INVERT_FLAG;           // false: matrix-inversion outcome of the last run
extern int32_t CONVERGE_FLAG;      // 0: outcome of the last run
extern int32_t ITERATIONS;         // 0: iterations of the last run
extern int32_t EVALS;              // 0: likelihood evaluations of the last run
extern int32_t VCV_EVALS;          // 0: evaluations spent on the covariance matrix
extern int32_t CI_EVALS;           // 0: evaluations spent on confidence intervals

// Gives every setting above its default again.  The values derived from
// numeric infinity and the processor count are the numerical library's and
// the platform's, measured at start-up (RESET_SETTINGS of the symbol layer
// passes them).
void SET_SETTING_DEFAULTS(double infinity, double lninfinity, int32_t processors);

}  // namespace tav
