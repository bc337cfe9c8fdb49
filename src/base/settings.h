// The engine's settings and state that programs see as bound built-in
// variables: each global here is the very storage of the built-in of the same
// name, so the command line, the program and the engine read and write one
// value.  Its name, binding and start value are its row in the built-in
// table (lang/symbols/builtins.cpp), which also resets them.  Stored
// built-ins live in their symbols and are read by name (GET_INTERNAL_*), so
// they do not appear here.
// Calls: nothing.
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
inline int32_t ITERATION_PRINT;     // print the optimizer state every this many iterations
inline int32_t CREATE_OBS;          // a DATA statement creates this many observations
inline double DIFF_DX;              // step of DERIVATIVE
inline int32_t MAXITER;             // iteration limit of an optimizer run
inline int32_t MAXTIME;             // running-time limit of a run (< 1: none)
inline int32_t MAXEVALS;            // likelihood-evaluation limit of a run
inline double EPSILON;              // convergence tolerance of the optimizers
inline int32_t MINIMUM_ITS;         // least iterations of the direction-set search
inline int32_t FIND_MAXITS;         // iteration limit of FINDZERO, FINDMIN, QUANTILE
inline double FIND_EPS;             // tolerance of FINDZERO, FINDMIN, QUANTILE
inline double DFTIMEO;              // t(open) of distribution standard errors
inline double DFTIMEC;              // t(close) of distribution standard errors
inline double DIST_DX_SCALE;        // derivative step scale of distribution standard errors
inline bool TERMFILE;               // stop solving when the termination file exists (-t)
inline double SA_COOLING;           // annealing temperature reduction factor
inline int32_t SA_ADJ_CYCLES;       // annealing step-length adjustment cycles
inline int32_t SA_STEPS;            // annealing cycles before a temperature reduction
inline double SA_TEMPERATURE;       // annealing start temperature
inline int32_t SA_EPS_NUMBER;       // annealing convergence count
inline double SA_STEPLENGTH;        // annealing initial step length
inline double SA_STEPLENGTH_ADJ;    // annealing step-length adjustment factor
inline double SA_ADJ_LOWERBOUND;    // annealing step-adjustment bound
inline bool SA_ALT_ADJUSTMENT;      // annealing uses the alternative step adjustment
inline int32_t PROFILE_INDEX;       // current PROFILE element
inline double PROFILE_TIME;         // timing state of PROFILEBEGIN/PROFILENEXT
inline bool AIC_SELECT;             // rank and average models by AIC
inline bool AICC_SELECT;            // ... by AICc
inline bool BIC_SELECT;             // ... by BIC
inline double IC_SAMPLE_SIZE;       // sample size of AICc and BIC

// Reports and plots.
inline double DIST_ERR_C;           // standard-error band multiplier of distribution plots
inline int32_t PLOTPOINTS;          // points of a plotted curve
inline STRING_TYPE MULTIPLOTINIT;   // commands that begin each MULTIPLOT
inline double MPLOTXSCALE;          // horizontal scale of MULTIPLOT
inline double MPLOTYSCALE;          // vertical scale of MULTIPLOT

// Text input and output.
inline int32_t REALWIDTH;           // field width of written reals
inline int32_t REALDECIMALS;        // decimals of written reals
inline int32_t COMPLEXWIDTH;        // field width of each part of written complex values
inline int32_t COMPLEXDECIMALS;     // decimals of each part of written complex values
inline STRING_TYPE READDELIMITERS;  // separators of READ and READLN
inline STRING_TYPE WRITEDELIMITER;  // written after every value of a WRITE

// Line search, integration, model switches.  RADIANSPERDEGREE,
// DEGREESSPERRADIAN, MACHINE_EPSILON, SQRT_EPSILON and SMALLEST_NUMBER are
// constants bound to the numerical library's R_PER_D, D_PER_R, MACHINEEPSILON,
// SQRTEPSILON and ABSZERO.
inline int32_t BRENT_ITS;           // iteration limit of the line minimization
inline double BRENT_MAGIC;          // golden-section fraction
inline double LARGE_ZERO;           // small constant of line search and bracketing
constexpr int32_t SECONDSPERDAY = 86400;
inline int32_t INTEGRATE_N;         // panels of the fixed-step integration rules
inline int32_t INTEGRATE_METHOD;    // integration rule (I_ROMBERG)
inline double INTEGRATE_TOL;        // tolerance of the adaptive integration rules
inline bool ALT_LOGISTIC;           // LOGISTIC uses the complementary orientation
inline bool ALT_VQUANTILE;          // VQUANTILE uses its alternative definition
inline bool EXP_HAZARD;             // hazard-covariate link switch
inline int32_t DATA_IDX;            // current observation index (built-in D_IDX)
inline bool READSTARTFILE;          // read START values from restart files (-Sr)
inline bool WRITESTARTFILE;         // write START values to restart files (-Sw)

// Diagnostics and command-line switches.
inline bool VERBOSE;                // iteration histories and progress messages (-v)
inline bool DEBUG_SYM;              // trace of the symbol table (-ds)
inline bool DEBUG_ECHO;             // echo of the program text while parsing (-de)
inline bool DEBUG_PARSE;            // trace of the parser (-dp)
inline bool DEBUG_DATA;             // trace of data reading (-dd)
inline bool DEBUG_INT;              // trace of the numerical operators (-di)
inline bool DEBUG_LIK;              // trace of likelihood evaluation (-dl)
inline int32_t DEBUG;               // debugging level (-d)
// The DEBUG level from which each trace is written.
enum TRACE_LEVEL : int32_t {
  TRACE_ANNEALING_SUMMARY = 1,  // annealing's settings and results
  TRACE_SIMPLEX_ITERATIONS = 2, // each simplex iteration
  TRACE_ANNEALING_TRIALS = 3,   // annealing's trial points and steps
  TRACE_SIMPLEX_TRIALS = 3,     // each simplex trial point
  TRACE_EVALUATIONS = 5,        // every objective evaluation
  TRACE_GRADIENT = 5,           // each conjugate-gradient slope component
  TRACE_BOUNDS = 6,             // the bounded objective's violated bounds
  TRACE_VCV_STEPS = 6,          // the covariance step search's summary
  TRACE_DROPPED_LINES = 6,      // data-file lines dropped by KEEPIF/DROPIF
  TRACE_OBSERVATIONS = 8,       // each observation's likelihood
  TRACE_GRADIENT_KIND = 10,     // the difference kind of each slope component
  TRACE_DIRECT_ORDER = 11,      // the direction-set search's coordinate order
  TRACE_VCV_STEP_DETAIL = 11,   // each covariance step trial and the matrix
  TRACE_LIKELIHOOD_TERMS = 11,  // how each likelihood term is combined
  TRACE_NODES = 11,             // the kind of each node the evaluators meet
  TRACE_VCV_SECOND_DIFFERENCES = 16,  // each second difference
  TRACE_SIMPLEX_VERTICES = 20,  // the vertices of every simplex
  TRACE_DIST_RESULTS = 26,      // each distribution evaluation's result
  TRACE_DATA_FIELDS = 30,       // each data field read
  TRACE_DATA_LINES = 40,        // each data-file line read
  TRACE_DIST_ARGS = 50,         // each distribution evaluation's arguments
};
inline bool PARSE_ONLY;             // parse without running (-p)

// The system's own files: zero (closed) except FINPUT on standard input and
// FOUTPUT, FOUTFILE on standard output.
inline TAV_FILE FDATA, FINPUT, FOUTPUT, FOUTFILE, FPLOT, FPLOTDATA;

// Data counts; the data reader re-binds LINE_NUMB to the current data set.
inline int32_t LINE_NUMB;           // data-file line being read
inline int32_t N_OBS;               // observations kept
inline int32_t DROPPED_OBS;         // observations dropped
inline int32_t TOTAL_OBS;           // observations read
inline int32_t N_VARS;              // data variables per observation

// Parallel children, limits, random seed, Hessian and simplex settings,
// results of the last model run.
inline int32_t MAX_CHILDREN;        // processors online (the platform's limit)
inline int32_t WAIT_ON_CHILD;       // milliseconds to pause while MAX_CHILDREN run
inline double NAN_;                 // quiet not-a-number (built-in NAN)
inline double INFINITY_;            // +oo (built-ins INFINITY and oo share it)
inline double NEGINFINITY;          // -oo
inline double LARGEST_LIKELIHOOD;   // +oo/10
inline double SMALLEST_LIKELIHOOD;  // e^(-LNINFIN/10)
inline double LARGEST_LLIKELIHOOD;  // ln LARGEST_LIKELIHOOD
inline double SMALLEST_LLIKELIHOOD; // -LARGEST_LLIKELIHOOD
inline double LNINFINITY;           // LNINFIN
inline int32_t RANDOMSEED;          // no seed given yet
inline double DX_START;             // first relative step of the numerical Hessian
inline int32_t DX_MAXITS;           // step-search iterations of the numerical Hessian
inline double DX_TOOBIG;            // step-search upper acceptance bound
inline double DX_TOOSMALL;          // step-search lower acceptance bound
inline double SIMPLEX_ALPHA;        // reflection coefficient
inline double SIMPLEX_BETA;         // contraction coefficient
inline double SIMPLEX_GAMMA;        // expansion coefficient
inline double LOGLIKELIHOOD;        // log-likelihood of the last run
inline int32_t FREE_PARAMS;         // free parameters of the last run
inline double DELTA_LL;             // log-likelihood difference of the last run
inline bool INVERT_FLAG;            // matrix-inversion outcome of the last run
inline int32_t CONVERGE_FLAG;       // outcome of the last run
inline int32_t ITERATIONS;          // iterations of the last run
inline int32_t EVALS;               // likelihood evaluations of the last run
inline int32_t VCV_EVALS;           // evaluations spent on the covariance matrix
inline int32_t CI_EVALS;            // evaluations spent on confidence intervals


}  // namespace tav
