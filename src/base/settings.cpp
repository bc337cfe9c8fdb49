// Storage and defaults of the bound built-in settings (see settings.h).
#include "base/settings.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>

namespace tav {

// Defined before static_defaults in this file, so each of these globals is initialized before that
// lambda writes the defaults into them.
int32_t ITERATION_PRINT;
int32_t CREATE_OBS;
double DIFF_DX;
int32_t MAXITER;
int32_t MAXTIME;
int32_t MAXEVALS;
double EPSILON;
int32_t MINIMUM_ITS;
int32_t FIND_MAXITS;
double FIND_EPS;
double DFTIMEO;
double DFTIMEC;
double DIST_DX_SCALE;
bool TERMFILE;
double SA_COOLING;
int32_t SA_ADJ_CYCLES;
int32_t SA_STEPS;
double SA_TEMPERATURE;
int32_t SA_EPS_NUMBER;
double SA_STEPLENGTH;
double SA_STEPLENGTH_ADJ;
double SA_ADJ_LOWERBOUND;
bool SA_ALT_ADJUSTMENT;
int32_t PROFILE_INDEX;
double PROFILE_TIME;
bool AIC_SELECT;
bool AICC_SELECT;
bool BIC_SELECT;
double IC_SAMPLE_SIZE;

double DIST_ERR_C;
int32_t PLOTPOINTS;
STRING_TYPE MULTIPLOTINIT;
double MPLOTXSCALE;
double MPLOTYSCALE;

int32_t REALWIDTH;
int32_t REALDECIMALS;
int32_t COMPLEXWIDTH;
int32_t COMPLEXDECIMALS;
STRING_TYPE READDELIMITERS;
STRING_TYPE WRITEDELIMITER;

int32_t BRENT_ITS;
double BRENT_MAGIC;
double LARGE_ZERO;
int32_t SECONDSPERDAY_;
int32_t INTEGRATE_N;
int32_t INTEGRATE_METHOD;
double INTEGRATE_TOL;
bool ALT_LOGISTIC;
bool ALT_VQUANTILE;
bool EXP_HAZARD;
int32_t DATA_IDX;
bool READSTARTFILE;
bool WRITESTARTFILE;

bool VERBOSE;
bool DEBUG_SYM;
bool DEBUG_ECHO;
bool DEBUG_PARSE;
bool DEBUG_DATA;
bool DEBUG_INT;
bool DEBUG_LIK;
int32_t DEBUG;
bool PARSE_ONLY;

// The six file handles: apply_defaults empties FDATA, FPLOT and FPLOTDATA and points FINPUT,
// FOUTPUT and FOUTFILE at the standard streams.
TAV_FILE FDATA, FINPUT, FOUTPUT, FOUTFILE, FPLOT, FPLOTDATA;

int32_t LINE_NUMB;
int32_t N_OBS;
int32_t DROPPED_OBS;
int32_t TOTAL_OBS;
int32_t N_VARS;

int32_t MAX_CHILDREN;
int32_t WAIT_ON_CHILD;
double NAN_;
double INFINITY_;
double NEGINFINITY;
double LARGEST_LIKELIHOOD;
double SMALLEST_LIKELIHOOD;
double LARGEST_LLIKELIHOOD;
double SMALLEST_LLIKELIHOOD;
double LNINFINITY;
int32_t RANDOMSEED;
double DX_START;
int32_t DX_MAXITS;
double DX_TOOBIG;
double DX_TOOSMALL;
double SIMPLEX_ALPHA;
double SIMPLEX_BETA;
double SIMPLEX_GAMMA;
double LOGLIKELIHOOD;
int32_t FREE_PARAMS;
double DELTA_LL;
bool INVERT_FLAG;
int32_t CONVERGE_FLAG;
int32_t ITERATIONS;
int32_t EVALS;
int32_t VCV_EVALS;
int32_t CI_EVALS;

namespace {

// Replaces a setting's string by a fresh copy of text (the descriptor owns
// its buffer, as every stored string does).
void set_string(STRING_TYPE& s, const char* text) {
  // Frees the old buffer first, so repeated defaulting leaves no copy behind; on the first call S
  // is still null, and std::free of null does nothing.
  std::free(s.S);
  // The copy holds exactly LEN bytes with no terminating NUL, so readers must go by LEN: "
  // \t,\n\r" gives LEN 5 and a 5-byte buffer.
  s.LEN = static_cast<int32_t>(std::strlen(text));
  // Empty text, as for WRITEDELIMITER, leaves S null and LEN 0 rather than allocating zero bytes.
  s.S = nullptr;
  if (s.LEN > 0) {
    s.S = static_cast<char*>(std::malloc(s.LEN));
    std::memcpy(s.S, text, s.LEN);
  }
}

// Value-initialization leaves every other field of the descriptor zero; CONSOLE marks it as one of
// the process's standard streams.
TAV_FILE console_file(FILE* fp, FILE_MODE mode) {
  TAV_FILE f{};
  f.FP = fp;
  f.MODE = mode;
  f.CONSOLE = true;
  return f;
}

// One place for every default.  infinity and lninfinity are the library's
// numeric infinity and its logarithm; processors the platform's child limit.
void apply_defaults(double infinity, double lninfinity, int32_t processors) {
  ITERATION_PRINT = 0;
  CREATE_OBS = 0;
  DIFF_DX = 0.001;
  MAXITER = 100;
  MAXTIME = 0;
  MAXEVALS = 100000;
  EPSILON = 1e-05;
  MINIMUM_ITS = 1;
  FIND_MAXITS = 100;
  FIND_EPS = 1e-05;
  DFTIMEO = 0;
  DFTIMEC = 0;
  DIST_DX_SCALE = 0.25;
  TERMFILE = false;
  SA_COOLING = 0.85;
  SA_ADJ_CYCLES = 20;
  SA_STEPS = 5;
  SA_TEMPERATURE = 1000;
  SA_EPS_NUMBER = 4;
  SA_STEPLENGTH = 1;
  SA_STEPLENGTH_ADJ = 2;
  SA_ADJ_LOWERBOUND = 0.4;
  SA_ALT_ADJUSTMENT = false;
  BATCHMODE = false;
  PROFILE_INDEX = 0;
  PROFILE_TIME = 0;
  AIC_SELECT = false;
  AICC_SELECT = false;
  BIC_SELECT = false;
  IC_SAMPLE_SIZE = 0;

  DIST_ERR_C = 1;
  PLOTPOINTS = 100;
  set_string(MULTIPLOTINIT, "set size 1,1; set origin 0,0");
  MPLOTXSCALE = 1;
  MPLOTYSCALE = 1;

  REALWIDTH = 12;
  REALDECIMALS = 5;
  COMPLEXWIDTH = 7;
  COMPLEXDECIMALS = 2;
  set_string(READDELIMITERS, " \t,\n\r");
  set_string(WRITEDELIMITER, "");

  BRENT_ITS = 200;
  BRENT_MAGIC = 0.381966;
  LARGE_ZERO = 1e-20;
  // Copies the fixed SECONDSPERDAY constant into a variable the program can rebind.
  SECONDSPERDAY_ = SECONDSPERDAY;
  INTEGRATE_N = 100;
  INTEGRATE_METHOD = 4;
  INTEGRATE_TOL = 1e-08;
  ALT_LOGISTIC = false;
  ALT_VQUANTILE = false;
  EXP_HAZARD = true;
  DATA_IDX = 0;
  READSTARTFILE = false;
  WRITESTARTFILE = false;

  VERBOSE = false;
  DEBUG_SYM = false;
  DEBUG_EXEC = false;
  DEBUG_ECHO = false;
  DEBUG_PARSE = false;
  DEBUG_DATA = false;
  DEBUG_INT = false;
  DEBUG_LIK = false;
  DEBUG = 0;
  PARSE_ONLY = false;

  // TAV_FILE{} leaves these handles with a null stream until a statement opens one.
  FDATA = TAV_FILE{};
  FINPUT = console_file(stdin, FM_READ);
  FOUTPUT = console_file(stdout, FM_WRITE);
  FOUTFILE = console_file(stdout, FM_WRITE);
  FPLOT = TAV_FILE{};
  FPLOTDATA = TAV_FILE{};

  LINE_NUMB = 0;
  N_OBS = 0;
  DROPPED_OBS = 0;
  TOTAL_OBS = 0;
  N_VARS = 0;

  MAX_CHILDREN = processors;
  WAIT_ON_CHILD = 1000;
  NAN_ = std::numeric_limits<double>::quiet_NaN();
  INFINITY_ = infinity;
  NEGINFINITY = -infinity;
  // The likelihood bounds are derived from the two arguments: with the static defaults (infinity
  // 2^1023, about 8.99e307, and lninfinity about 709.09) this gives about 8.99e306 here,
  // exp(-70.91), about 1.6e-31, below, and about 706.79 and -706.79 for the two log bounds.
  LARGEST_LIKELIHOOD = infinity / 10;
  SMALLEST_LIKELIHOOD = std::exp(-lninfinity / 10);
  LARGEST_LLIKELIHOOD = std::log(LARGEST_LIKELIHOOD);
  SMALLEST_LLIKELIHOOD = -LARGEST_LLIKELIHOOD;
  LNINFINITY = lninfinity;
  RANDOMSEED = -1;
  DX_START = 0.05;
  DX_MAXITS = 12;
  DX_TOOBIG = 0.3;
  DX_TOOSMALL = 0.01;
  SIMPLEX_ALPHA = 1;
  SIMPLEX_BETA = 0.5;
  SIMPLEX_GAMMA = 2;
  LOGLIKELIHOOD = 0;
  FREE_PARAMS = 0;
  // Starts at infinity, so the first comparison of a likelihood change against a tolerance cannot
  // count as converged.
  DELTA_LL = infinity;
  INVERT_FLAG = false;
  CONVERGE_FLAG = 0;
  ITERATIONS = 0;
  EVALS = 0;
  VCV_EVALS = 0;
  CI_EVALS = 0;
}

// Before start-up has measured the machine, code that reads a setting sees
// the IEEE double values the library will measure (2^1023 as e^(1023 ln 2)).
const bool static_defaults = [] {
  // exp(1023 ln 2) is 2^1023, about 8.99e307, which a double holds, so neither this value nor
  // infinity / 10 overflows; the child limit is 1 until the platform is measured.
  double lninfinity = 1023 * std::log(2.0);
  apply_defaults(std::exp(lninfinity), lninfinity, 1);
  // The value is never read: the initializer exists only to run apply_defaults during static
  // initialization.
  return true;
}();

}  // namespace

// Overwrites every value the static defaults set, using the measured infinity, its logarithm and
// the child limit; the string settings are freed and copied afresh.
void SET_SETTING_DEFAULTS(double infinity, double lninfinity, int32_t processors) {
  apply_defaults(infinity, lninfinity, processors);
}

}  // namespace tav
