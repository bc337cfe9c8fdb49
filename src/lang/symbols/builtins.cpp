// The built-in variables: one table row per variable, in creation order,
// with its name, how it holds its value and its start value (see
// builtins.h).  A bound row names the engine's own variable (base/settings,
// the platform's switches, the numerical library's machine constants), which
// the symbol shares; a stored row holds its value in the symbol, where the
// engine reads it by name.
#include "lang/symbols/builtins.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "base/limits.h"
#include "base/settings.h"
#include "lang/symbols/symtab.h"
#include "numlib/mathrules.h"
#include "numlib/numtext.h"
#include "platform/os.h"

namespace tav {

namespace {

// BK_BOUND rows point the symbol at an engine variable and BK_STORED rows keep the value in the
// symbol. BK_ARRAY rows only make a real array whose size is carried in NUMBER; the reset loop
// skips them, so only CREATE touches them.
enum BUILTIN_KIND : uint8_t { BK_BOUND, BK_STORED, BK_ARRAY };

// Where a start value comes from when it is not the row's own constant.
enum BUILTIN_DEFAULT : uint8_t {
  BD_VALUE,                 // the row's NUMBER or TEXT
  // RESET_BOUND returns at once for this case, so the variable keeps whatever its owning library
  // gave it; resetting settings never overwrites it.
  BD_OWNER,                 // the library that owns the variable sets it
  // Each of these is scaled from the MACHINE's INFINITY_ in START_NUMBER. With INFINITY_ = 2^1023
  // (about 8.99e307), half infinity is about 4.49e307.
  BD_INFINITY, BD_NEG_INFINITY, BD_HALF_INFINITY, BD_NEG_HALF_INFINITY,
  BD_LARGEST_LIKELIHOOD,    // +oo/10
  BD_SMALLEST_LIKELIHOOD,   // e^(-LNINFIN/10)
  BD_LARGEST_LLIKELIHOOD,   // ln LARGEST_LIKELIHOOD
  BD_SMALLEST_LLIKELIHOOD,  // -LARGEST_LLIKELIHOOD
  // BD_PROCESSORS takes MACHINE.PROCESSORS, which MEASURED fills from PLATFORM().MAX_CHILDREN.
  BD_LNINFINITY, BD_NAN, BD_E, BD_MACHINE_EPSILON, BD_PROCESSORS,
  // Only START_FILE reads these. BD_CLOSED_FILE has no case of its own and falls to the
  // value-initialized TAV_FILE.
  BD_CLOSED_FILE, BD_STANDARD_INPUT, BD_STANDARD_OUTPUT,
  // Only START_TEXT reads these, and CREATE calls it only for stored string rows; bound string
  // rows always start from TEXT.
  BD_GNUPLOT_NAME, BD_SYSTEM, BD_OSSEP, BD_OSVERSION, BD_COMPILER, BD_GNUPLOTINIT,
};

// Which fields matter depends on KIND and FROM. A row with FROM other than BD_VALUE leaves NUMBER
// at 0 and TEXT null, so its start value must come from the switch that handles that FROM.
struct BUILTIN_ROW {
  const char* NAME;
  BUILTIN_KIND KIND;
  SYM_TYPE TYPE;
  // This is null for stored and array rows. RESET_BOUND and CREATE cast it by TYPE, so the pointee
  // must really have that type.
  void* STORAGE;          // a bound row's variable
  BUILTIN_DEFAULT FROM;
  // For BK_ARRAY this holds the array's element count rather than a value.
  double NUMBER;          // a real, integer or boolean start value
  const char* TEXT;       // a string start value
  // CREATE turns this into the SP_CONST attribute on the symbol. Array rows ignore it.
  bool CONSTANT;
};

// The BOUND overloads take TYPE from the C++ type of the variable passed. A row's TYPE therefore
// always matches what STORAGE points at.
constexpr BUILTIN_ROW BOUND(const char* name, int32_t& v, double start, bool constant = false) {
  return {name, BK_BOUND, S_INTEGER, &v, BD_VALUE, start, nullptr, constant};
}
constexpr BUILTIN_ROW BOUND(const char* name, double& v, double start, bool constant = false) {
  return {name, BK_BOUND, S_REAL_, &v, BD_VALUE, start, nullptr, constant};
}
// A boolean start is kept as 1.0 or 0.0 and read back as NUMBER != 0.
constexpr BUILTIN_ROW BOUND(const char* name, bool& v, bool start, bool constant = false) {
  return {name, BK_BOUND, S_BOOL, &v, BD_VALUE, start ? 1.0 : 0.0, nullptr, constant};
}
// Bound string rows have no constant parameter, so they are always writable.
constexpr BUILTIN_ROW BOUND(const char* name, STRING_TYPE& v, const char* start) {
  return {name, BK_BOUND, S_STRING, &v, BD_VALUE, 0, start, false};
}
// The BOUND_FROM overloads leave NUMBER at 0; the start value comes entirely from FROM.
constexpr BUILTIN_ROW BOUND_FROM(const char* name, double& v, BUILTIN_DEFAULT from,
                                 bool constant = false) {
  return {name, BK_BOUND, S_REAL_, &v, from, 0, nullptr, constant};
}
constexpr BUILTIN_ROW BOUND_FROM(const char* name, int32_t& v, BUILTIN_DEFAULT from) {
  return {name, BK_BOUND, S_INTEGER, &v, from, 0, nullptr, false};
}
// For file rows FROM chooses between a console stream and a closed file.
constexpr BUILTIN_ROW BOUND_FROM(const char* name, TAV_FILE& v, BUILTIN_DEFAULT from) {
  return {name, BK_BOUND, S_FILE, &v, from, 0, nullptr, false};
}
// The integer start is kept in a double and cast back in CREATE. Every int32_t value, 2147483647
// included, is exact in a double, so nothing is lost.
constexpr BUILTIN_ROW STORED_I(const char* name, int32_t start, bool constant = false) {
  return {name, BK_STORED, S_INTEGER, nullptr, BD_VALUE, static_cast<double>(start), nullptr, constant};
}
constexpr BUILTIN_ROW STORED_R(const char* name, double start, bool constant = false) {
  return {name, BK_STORED, S_REAL_, nullptr, BD_VALUE, start, nullptr, constant};
}
constexpr BUILTIN_ROW STORED_B(const char* name, bool start, bool constant = false) {
  return {name, BK_STORED, S_BOOL, nullptr, BD_VALUE, start ? 1.0 : 0.0, nullptr, constant};
}
constexpr BUILTIN_ROW STORED_S(const char* name, const char* start, bool constant = false) {
  return {name, BK_STORED, S_STRING, nullptr, BD_VALUE, 0, start, constant};
}
// Stored rows whose start depends on the machine or platform, such as E, SYSTEM or HIGH_DEFAULT.
constexpr BUILTIN_ROW STORED_FROM(const char* name, SYM_TYPE type, BUILTIN_DEFAULT from,
                                  bool constant = false) {
  return {name, BK_STORED, type, nullptr, from, 0, nullptr, constant};
}
// n is the array size, for example 1 for PROFILE.
constexpr BUILTIN_ROW ARRAY_R(const char* name, int32_t n) {
  return {name, BK_ARRAY, S_REAL_, nullptr, BD_VALUE, static_cast<double>(n), nullptr, false};
}

// Named so the table reads "CONSTANT" rather than a bare true in the constant column.
constexpr bool CONSTANT = true;

// CREATE_INTERNAL_VARS walks this array front to back, so its order is the order in which symbols
// are created. "INFINITY" and "oo" both bind INFINITY_, so writing one changes the other, but only
// "oo" is constant.
const BUILTIN_ROW BUILTINS[] = {
    // Run monitoring and optimizer limits.
    BOUND("SYMBOLINFIN", SYMBOLINFIN, true),
    BOUND("ITERATION_PRINT", ITERATION_PRINT, 0),
    BOUND("CREATE_OBS", CREATE_OBS, 0),
    BOUND("DIFF_DX", DIFF_DX, 0.001),
    BOUND("MAXITER", MAXITER, 100),
    BOUND("MAXTIME", MAXTIME, 0),
    BOUND("MAXEVALS", MAXEVALS, 100000),
    BOUND("EPSILON", EPSILON, 1e-05),
    BOUND("MINIMUM_ITS", MINIMUM_ITS, 1),
    BOUND("FIND_MAXITS", FIND_MAXITS, 100),
    BOUND("FIND_EPS", FIND_EPS, 1e-05),
    BOUND("DFTIMEO", DFTIMEO, 0),
    BOUND("DFTIMEC", DFTIMEC, 0),
    BOUND("DIST_DX_SCALE", DIST_DX_SCALE, 0.25),
    BOUND("TERMFILE", TERMFILE, false),
    BOUND("SA_COOLING", SA_COOLING, 0.85),
    BOUND("SA_ADJ_CYCLES", SA_ADJ_CYCLES, 20),
    BOUND("SA_STEPS", SA_STEPS, 5),
    BOUND("SA_TEMPERATURE", SA_TEMPERATURE, 1000),
    BOUND("SA_EPS_NUMBER", SA_EPS_NUMBER, 4),
    BOUND("SA_STEPLENGTH", SA_STEPLENGTH, 1),
    BOUND("SA_STEPLENGTH_ADJ", SA_STEPLENGTH_ADJ, 2),
    BOUND("SA_ADJ_LOWERBOUND", SA_ADJ_LOWERBOUND, 0.4),
    BOUND("SA_ALT_ADJUSTMENT", SA_ALT_ADJUSTMENT, false),
    BOUND("BATCHMODE", BATCHMODE, false),
    ARRAY_R("PROFILE", 1),
    BOUND("PROFILE_INDEX", PROFILE_INDEX, 0),
    BOUND("PROFILE_TIME", PROFILE_TIME, 0),
    BOUND("AIC_SELECT", AIC_SELECT, false),
    BOUND("AICC_SELECT", AICC_SELECT, false),
    BOUND("BIC_SELECT", BIC_SELECT, false),
    BOUND("IC_SAMPLE_SIZE", IC_SAMPLE_SIZE, 0),
    STORED_B("INFO_METHOD1", true),
    STORED_B("INFO_METHOD2", false),
    // Constants of mathematics and physics (CODATA 1998, SI units).
    STORED_R("EULERSC", EULER, CONSTANT),
    STORED_R("PLANCKSC", PLANCK, CONSTANT),
    STORED_R("PLACNKINV2PI", HBAR, CONSTANT),
    STORED_R("AVOGADROSN", AVOGADRO, CONSTANT),
    STORED_R("ATOMICMASSU", ATOMIC_MASS, CONSTANT),
    STORED_R("BOHRMAGNETON", BOHR_MAGNETON, CONSTANT),
    STORED_R("BOHRRADIUS", BOHR_RADIUS, CONSTANT),
    STORED_R("BOLTZMANNSC", BOLTZMANN, CONSTANT),
    STORED_R("RYDBERGC", RYDBERG, CONSTANT),
    STORED_R("LIGHTC", LIGHT_SPEED, CONSTANT),
    STORED_R("UNIVERSALGASC", GAS_CONSTANT, CONSTANT),
    STORED_R("GRAVITATIONALC", GRAVITATION, CONSTANT),
    STORED_R("LOG_10", LN10, CONSTANT),
    STORED_I("MAXINT", 2147483647, CONSTANT),
    STORED_R("PI", PI, CONSTANT),
    STORED_FROM("E", S_REAL_, BD_E, CONSTANT),
    // Program identity and platform.
    STORED_FROM("GNUPLOT", S_STRING, BD_GNUPLOT_NAME),
    STORED_S("PROGRAM_NAME", "tav", CONSTANT),
    STORED_I("VERSION", VERSION_MAJOR, CONSTANT),
    STORED_I("REVISION", VERSION_PATCH, CONSTANT),
    STORED_I("RELEASE", VERSION_MINOR, CONSTANT),
    STORED_S("COPYRIGHT", COPYRIGHT_TEXT, CONSTANT),
    STORED_FROM("OSSEP", S_STRING, BD_OSSEP, CONSTANT),
    STORED_FROM("OSVERSION", S_STRING, BD_OSVERSION, CONSTANT),
    STORED_FROM("COMPILER", S_STRING, BD_COMPILER, CONSTANT),
    STORED_I("MAX_CHARS", 2147483647, CONSTANT),
    STORED_I("MAX_BOOLEANS", 2147483647, CONSTANT),
    STORED_I("MAX_INTEGERS", 65535, CONSTANT),
    STORED_I("MAX_REALS", 65535, CONSTANT),
    STORED_I("MAX_STRINGS", 65535, CONSTANT),
    // Model runs, reports and distribution printouts.
    STORED_R("CI_CHISQ", 5.02389),
    STORED_S("METHOD", "DIRECT"),
    STORED_B("PRINT_LLIKS", false),
    STORED_B("PRINT_CI", false),
    STORED_B("PRINT_SE", true),
    STORED_B("PRINT_PARAMS", false),
    STORED_B("PRINT_VCV", false),
    STORED_B("PRINT_INFO", true),
    STORED_B("PRINT_OBS", false),
    STORED_B("PRINT_FIELDS", false),
    STORED_B("PRINT_COUNTS", true),
    STORED_B("PRINT_BASIC", true),
    STORED_B("PRINT_SHORT", false),
    STORED_B("PRINT_DATA_STATS", true),
    STORED_B("PRINT_DISTS", false),
    STORED_B("PLOT_DISTS", false),
    STORED_B("PRINT_FREE_PARAMS", false),
    STORED_B("PRINT_REDUCED", false),
    STORED_B("METHOD_LOOP", false),
    STORED_R("DIST_T_START", 1),
    STORED_R("DIST_T_END", 10),
    STORED_I("DIST_T_N", 100),
    BOUND("DIST_ERR_C", DIST_ERR_C, 1),
    BOUND("PLOTPOINTS", PLOTPOINTS, 100),
    STORED_I("VCV_WIDTH", 5),
    STORED_S("DATADELIMITERS", ", \t"),
    // Plot commands.
    STORED_FROM("GNUPLOTINIT", S_STRING, BD_GNUPLOTINIT),
    STORED_S("PLOTINIT", ""),
    BOUND("MULTIPLOTINIT", MULTIPLOTINIT, "set size 1,1; set origin 0,0"),
    STORED_S("INTERMPLOT", ""),
    BOUND("MPLOTXSCALE", MPLOTXSCALE, 1),
    BOUND("MPLOTYSCALE", MPLOTYSCALE, 1),
    // Text input and output.
    BOUND("REALWIDTH", REALWIDTH, 12),
    BOUND("REALDECIMALS", REALDECIMALS, 5),
    BOUND("COMPLEXWIDTH", COMPLEXWIDTH, 7),
    BOUND("COMPLEXDECIMALS", COMPLEXDECIMALS, 2),
    BOUND("READDELIMITERS", READDELIMITERS, " \t,\n\r"),
    BOUND("WRITEDELIMITER", WRITEDELIMITER, ""),
    // Optimizer names, line search, integration, parameter defaults.
    STORED_S("DIRECT", "DIRECT", CONSTANT),
    STORED_S("POWELL", "POWELL", CONSTANT),
    STORED_S("NEWTON", "NEWTON", CONSTANT),
    STORED_S("CGRADIENT1", "CGRADIENT1", CONSTANT),
    STORED_S("CGRADIENT2", "CGRADIENT2", CONSTANT),
    STORED_S("SIMPLEX", "SIMPLEX", CONSTANT),
    STORED_S("ANNEALING", "ANNEALING", CONSTANT),
    BOUND("BRENT_ITS", BRENT_ITS, 200),
    BOUND("BRENT_MAGIC", BRENT_MAGIC, 0.381966),
    BOUND("LARGE_ZERO", LARGE_ZERO, 1e-20),
    STORED_R("RADIANSPERDEGREE", R_PER_D, CONSTANT),
    STORED_R("DEGREESSPERRADIAN", D_PER_R, CONSTANT),
    STORED_I("SECONDSPERDAY", SECONDSPERDAY, CONSTANT),
    STORED_I("SURFACE_POINTS", 20),
    STORED_FROM("SYSTEM", S_STRING, BD_SYSTEM, CONSTANT),
    STORED_I("INPUT_SKIP", 0),
    STORED_I("MIN_SIGNIFICANT", 4),
    STORED_S("TITLE", ""),
    STORED_FROM("HIGH_DEFAULT", S_REAL_, BD_HALF_INFINITY),
    STORED_FROM("LOW_DEFAULT", S_REAL_, BD_NEG_HALF_INFINITY),
    STORED_R("START_DEFAULT", 0),
    STORED_R("TEST_DEFAULT", 0),
    BOUND("INTEGRATE_N", INTEGRATE_N, 100),
    BOUND("INTEGRATE_METHOD", INTEGRATE_METHOD, 4),
    BOUND("INTEGRATE_TOL", INTEGRATE_TOL, 1e-08),
    STORED_I("I_TRAP_OPEN", 2, CONSTANT),
    STORED_I("I_TRAP_CLOSED", 1, CONSTANT),
    STORED_I("I_SIMPSON", 0, CONSTANT),
    STORED_I("I_AQUAD", 3, CONSTANT),
    STORED_I("I_ROMBERG", 4, CONSTANT),
    BOUND("ALT_LOGISTIC", ALT_LOGISTIC, false),
    BOUND("ALT_VQUANTILE", ALT_VQUANTILE, false),
    BOUND("EXP_HAZARD", EXP_HAZARD, true),
    BOUND("D_IDX", DATA_IDX, 0),
    BOUND("READSTARTFILE", READSTARTFILE, false),
    BOUND("WRITESTARTFILE", WRITESTARTFILE, false),
    // File names, diagnostics and files.
    STORED_S("TAVFILEBASE", ""),
    STORED_S("OUTFILENAME", ""),
    STORED_S("DATAFILENAME", ""),
    STORED_S("PLOTFILENAME", ""),
    STORED_S("RESULTS_FILE", ""),
    BOUND("VERBOSE", VERBOSE, false),
    BOUND("DEBUG_SYM", DEBUG_SYM, false),
    BOUND("DEBUG_EXEC", DEBUG_EXEC, false),
    BOUND("DEBUG_ECHO", DEBUG_ECHO, false),
    BOUND("DEBUG_PARSE", DEBUG_PARSE, false),
    BOUND("DEBUG_DATA", DEBUG_DATA, false),
    BOUND("DEBUG_INT", DEBUG_INT, false),
    BOUND("DEBUG_LIK", DEBUG_LIK, false),
    BOUND("DEBUG", DEBUG, 0),
    BOUND("PARSE_ONLY", PARSE_ONLY, false),
    BOUND_FROM("FDATA", FDATA, BD_CLOSED_FILE),
    BOUND_FROM("FINPUT", FINPUT, BD_STANDARD_INPUT),
    BOUND_FROM("FOUTPUT", FOUTPUT, BD_STANDARD_OUTPUT),
    BOUND_FROM("FOUTFILE", FOUTFILE, BD_STANDARD_OUTPUT),
    BOUND_FROM("FPLOT", FPLOT, BD_CLOSED_FILE),
    BOUND_FROM("FPLOTDATA", FPLOTDATA, BD_CLOSED_FILE),
    BOUND("LINE_NUMB", LINE_NUMB, 0),
    BOUND("N_OBS", N_OBS, 0),
    BOUND("DROPPED_OBS", DROPPED_OBS, 0),
    BOUND("TOTAL_OBS", TOTAL_OBS, 0),
    BOUND("N_VARS", N_VARS, 0),
    // Children, machine and likelihood limits, seed, Hessian and simplex
    BOUND_FROM("MAX_CHILDREN", MAX_CHILDREN, BD_PROCESSORS),
    BOUND("WAIT_ON_CHILD", WAIT_ON_CHILD, 1000),
    BOUND_FROM("NAN", NAN_, BD_NAN),
    BOUND_FROM("SMALLEST_NUMBER", ABSZERO, BD_OWNER, CONSTANT),
    BOUND_FROM("MACHINE_EPSILON", MACHINEEPSILON, BD_OWNER, CONSTANT),
    BOUND_FROM("SQRT_EPSILON", SQRTEPSILON, BD_OWNER, CONSTANT),
    BOUND_FROM("INFINITY", INFINITY_, BD_INFINITY),
    BOUND_FROM("oo", INFINITY_, BD_INFINITY, CONSTANT),
    BOUND_FROM("NEGINFINITY", NEGINFINITY, BD_NEG_INFINITY),
    BOUND_FROM("LARGEST_LIKELIHOOD", LARGEST_LIKELIHOOD, BD_LARGEST_LIKELIHOOD),
    BOUND_FROM("SMALLEST_LIKELIHOOD", SMALLEST_LIKELIHOOD, BD_SMALLEST_LIKELIHOOD),
    BOUND_FROM("LARGEST_LLIKELIHOOD", LARGEST_LLIKELIHOOD, BD_LARGEST_LLIKELIHOOD),
    BOUND_FROM("SMALLEST_LLIKELIHOOD", SMALLEST_LLIKELIHOOD, BD_SMALLEST_LLIKELIHOOD),
    BOUND_FROM("LNINFINITY", LNINFINITY, BD_LNINFINITY),
    BOUND("RANDOMSEED", RANDOMSEED, -1),
    BOUND("DX_START", DX_START, 0.05),
    BOUND("DX_MAXITS", DX_MAXITS, 12),
    BOUND("DX_TOOBIG", DX_TOOBIG, 0.3),
    BOUND("DX_TOOSMALL", DX_TOOSMALL, 0.01),
    BOUND("SIMPLEX_ALPHA", SIMPLEX_ALPHA, 1),
    BOUND("SIMPLEX_BETA", SIMPLEX_BETA, 0.5),
    BOUND("SIMPLEX_GAMMA", SIMPLEX_GAMMA, 2),
    STORED_FROM("CI_LIMIT_DELTA", S_REAL_, BD_MACHINE_EPSILON),
    STORED_R("CI_CONVERGE", 1e-06),
    STORED_I("CI_MAXITS", 30),
    STORED_B("CI_PROFILE", false),
    BOUND("LOGLIKELIHOOD", LOGLIKELIHOOD, 0),
    BOUND("FREE_PARAMS", FREE_PARAMS, 0),
    BOUND_FROM("DELTA_LL", DELTA_LL, BD_INFINITY),
    BOUND("INVERT_FLAG", INVERT_FLAG, false),
    BOUND("CONVERGE_FLAG", CONVERGE_FLAG, 0),
    BOUND("ITERATIONS", ITERATIONS, 0),
    BOUND("EVALS", EVALS, 0),
    BOUND("VCV_EVALS", VCV_EVALS, 0),
    BOUND("CI_EVALS", CI_EVALS, 0),
    STORED_B("TRUE", true, CONSTANT),
    STORED_B("FALSE", false, CONSTANT),
};

// Replaces a bound string's text by a fresh copy (the descriptor owns its
// buffer, as every stored string does).
void SET_BOUND_STRING(STRING_TYPE& s, const char* text) {
  // Frees the old buffer first, so s.S must be null or come from malloc; freeing a null pointer
  // does nothing.
  std::free(s.S);
  // The copy has exactly LEN bytes and no terminator. For example, "set size 1,1; set origin 0,0"
  // gives LEN 28 and a 28-byte buffer.
  s.LEN = static_cast<int32_t>(std::strlen(text));
  s.S = nullptr;
  // Empty text, such as WRITEDELIMITER's "", leaves S null and LEN 0 instead of allocating zero
  // bytes.
  if (s.LEN > 0) {
    s.S = static_cast<char*>(std::malloc(s.LEN));
    std::memcpy(s.S, text, s.LEN);
  }
}

// All other fields stay value-initialized; only the stream, its mode and the console mark are set.
TAV_FILE CONSOLE_FILE(FILE* fp, FILE_MODE mode) {
  TAV_FILE f{};
  f.FP = fp;
  f.MODE = mode;
  f.CONSOLE = true;
  return f;
}

// The machine facts start values depend on.
struct MACHINE {
  // LNINFINITY is kept beside INFINITY_ rather than computed from it. The likelihood bounds use
  // both.
  double INFINITY_, LNINFINITY;
  int32_t PROCESSORS;
};

// As measured at start-up.
MACHINE MEASURED() { return {NUMERICINFIN, LNINFIN, PLATFORM().MAX_CHILDREN}; }

// Derives a numeric start from the machine facts in m. Rows with FROM = BD_VALUE, or with any FROM
// not listed, get their own NUMBER.
double START_NUMBER(const BUILTIN_ROW& row, const MACHINE& m) {
  switch (row.FROM) {
    case BD_INFINITY: return m.INFINITY_;
    case BD_NEG_INFINITY: return -m.INFINITY_;
    case BD_HALF_INFINITY: return m.INFINITY_ / 2;
    case BD_NEG_HALF_INFINITY: return -m.INFINITY_ / 2;
    // With INFINITY_ = 2^1023 this gives about 8.99e306. Its natural log, used two cases below, is
    // 1023 ln 2 - ln 10, about 709.09 - 2.30 = 706.79.
    case BD_LARGEST_LIKELIHOOD: return m.INFINITY_ / 10;
    // This uses LNINFINITY rather than the log of INFINITY_. With LNINFINITY = 709.09 it is
    // e^-70.909, about 1.6e-31.
    case BD_SMALLEST_LIKELIHOOD: return std::exp(-m.LNINFINITY / 10);
    case BD_LARGEST_LLIKELIHOOD: return std::log(m.INFINITY_ / 10);
    // This is always the negative of the BD_LARGEST_LLIKELIHOOD value, about -706.79 on the static
    // defaults.
    case BD_SMALLEST_LLIKELIHOOD: return -std::log(m.INFINITY_ / 10);
    case BD_LNINFINITY: return m.LNINFINITY;
    case BD_NAN: return std::numeric_limits<double>::quiet_NaN();
    case BD_E: return std::exp(1.0);
    // This reads the library's MACHINEEPSILON at the time of the call, not a value from m. Only
    // the stored row CI_LIMIT_DELTA uses it, and that row is read at CREATE time.
    case BD_MACHINE_EPSILON: return MACHINEEPSILON;
    // The processor count passes through a double and is truncated back to int32_t in RESET_BOUND.
    case BD_PROCESSORS: return m.PROCESSORS;
    default: return row.NUMBER;
  }
}

// The start text of a stored string row. Platform-dependent cases ask PLATFORM() on each call;
// every other FROM returns the row's TEXT.
std::string START_TEXT(const BUILTIN_ROW& row) {
  const PLATFORM_IDENTITY& platform = PLATFORM();
  switch (row.FROM) {
    case BD_GNUPLOT_NAME: return platform.GNUPLOTNAME;
    case BD_SYSTEM: return platform.OS;
    // OSSEP is a single character, so the result is always a one-character string.
    case BD_OSSEP: return std::string(1, OSSEP);
    case BD_OSVERSION: return REALSTRING(platform.OSVERSION, 1, -2);
    case BD_COMPILER: return platform.COMPILER;
    case BD_GNUPLOTINIT: return DEFAULT_GNUPLOTINIT(platform.OS);
    default: return row.TEXT;
  }
}

// Standard input opens in read mode and standard output in write mode, both marked console. Any
// other FROM, including BD_CLOSED_FILE, gives a zeroed TAV_FILE.
TAV_FILE START_FILE(const BUILTIN_ROW& row) {
  switch (row.FROM) {
    case BD_STANDARD_INPUT: return CONSOLE_FILE(stdin, FM_READ);
    case BD_STANDARD_OUTPUT: return CONSOLE_FILE(stdout, FM_WRITE);
    default: return TAV_FILE{};
  }
}

// Writes a bound row's start value into the engine variable. Booleans use NUMBER and strings use
// TEXT whatever FROM says. Integers truncate START_NUMBER, so MAX_CHILDREN takes the processor
// count unchanged.
void RESET_BOUND(const BUILTIN_ROW& row, const MACHINE& m) {
  if (row.FROM == BD_OWNER) return;
  switch (row.TYPE) {
    case S_INTEGER: *static_cast<int32_t*>(row.STORAGE) = static_cast<int32_t>(START_NUMBER(row, m)); break;
    case S_REAL_: *static_cast<double*>(row.STORAGE) = START_NUMBER(row, m); break;
    case S_BOOL: *static_cast<bool*>(row.STORAGE) = row.NUMBER != 0; break;
    case S_STRING: SET_BOUND_STRING(*static_cast<STRING_TYPE*>(row.STORAGE), row.TEXT); break;
    case S_FILE: *static_cast<TAV_FILE*>(row.STORAGE) = START_FILE(row); break;
    // Any other TYPE leaves the variable untouched.
    default: break;
  }
}

// Creates the row's symbol. Bound rows are handed the variable itself, while stored rows are given
// their start value, with MEASURED() taken afresh for each stored number.
void CREATE(const BUILTIN_ROW& row) {
  SPECIAL_TYPE attributes = row.CONSTANT ? SPECIAL_BIT(SP_CONST) : 0;
  switch (row.KIND) {
    // Arrays get no attributes, so a CONSTANT flag on an array row would have no effect.
    case BK_ARRAY: MAKE_R_ARRAY(row.NAME, static_cast<int32_t>(row.NUMBER)); return;
    case BK_BOUND:
      switch (row.TYPE) {
        case S_INTEGER: EQUIV_INTERNAL_I(row.NAME, *static_cast<int32_t*>(row.STORAGE), attributes); return;
        case S_REAL_: EQUIV_INTERNAL_R(row.NAME, *static_cast<double*>(row.STORAGE), attributes); return;
        case S_BOOL: EQUIV_INTERNAL_B(row.NAME, *static_cast<bool*>(row.STORAGE), attributes); return;
        case S_STRING: EQUIV_INTERNAL_S(row.NAME, *static_cast<STRING_TYPE*>(row.STORAGE), attributes); return;
        case S_FILE: EQUIV_INTERNAL_F(row.NAME, *static_cast<TAV_FILE*>(row.STORAGE), attributes); return;
        // Every branch of this inner switch returns, so a bound row never falls through into the
        // BK_STORED case below.
        default: return;
      }
    case BK_STORED:
      switch (row.TYPE) {
        case S_INTEGER: SET_INTERNAL_I(row.NAME, static_cast<int32_t>(START_NUMBER(row, MEASURED())), attributes); return;
        case S_REAL_: SET_INTERNAL_R(row.NAME, START_NUMBER(row, MEASURED()), attributes); return;
        case S_BOOL: SET_INTERNAL_B(row.NAME, row.NUMBER != 0, attributes); return;
        case S_STRING: SET_INTERNAL_S(row.NAME, START_TEXT(row), attributes); return;
        // Stored rows of file type, or of any other type, are silently not created.
        default: return;
      }
  }
}

// Only bound rows are reset. Stored and array rows keep their values in their symbols and are
// untouched here.
void RESET_BOUND_SETTINGS(const MACHINE& m) {
  for (const BUILTIN_ROW& row : BUILTINS)
    if (row.KIND == BK_BOUND) RESET_BOUND(row, m);
}

// Before start-up has measured the machine, code that reads a setting sees
// the start values of an IEEE double machine (2^1023 as e^(1023 ln 2)); the
// numerical library's own variables may not be initialized yet.
const bool static_defaults = [] {
  // 1023 ln 2 is about 709.09, so the exp below is about 8.99e307, that is 2^1023. It stays
  // finite, unlike std::numeric_limits<double>::infinity().
  const double lninfinity = 1023 * std::log(2.0);
  // The lambda runs once during this file's dynamic initialization with a processor count of 1, so
  // MAX_CHILDREN holds 1 until start-up measures the machine. The flag it returns only anchors the
  // call.
  RESET_BOUND_SETTINGS({std::exp(lninfinity), lninfinity, 1});
  return true;
}();

}  // namespace

// Restores every bound setting from the measured machine. BD_OWNER rows and all stored symbols
// keep their current values.
void RESET_SETTINGS() { RESET_BOUND_SETTINGS(MEASURED()); }

// The terminal follows the system; on Linux none is set, so the plotting
// program chooses its own (GNUTERM, the desktop's window).  The commands
// after it are the current plotting program's forms ("set style data",
// "unset key"), since the older "set data style"/"set nokey" stop a script
// at its first line.
std::string DEFAULT_GNUPLOTINIT(const std::string& system) {
  // These commands are always present; only a terminal prefix may be added before them.
  const std::string commands = "reset; set style data lines; set autoscale; unset key";
  std::string terminal;
  // The system name is compared exactly and case-sensitively. "Win64" gives "set terminal windows;
  // reset; set style data lines; set autoscale; unset key", while "Linux" matches nothing and
  // returns the commands alone.
  if (system == "DOS" || system == "Windows" || system == "OS2" || system == "Win32" ||
      system == "Win64")
    terminal = "windows";
  else if (system == "Apollo")
    terminal = "apollo";
  else if (system == "Macintosh")
    terminal = "macintosh";
  // With no terminal matched, no "set terminal" is emitted at all.
  return terminal.empty() ? commands : "set terminal " + terminal + "; " + commands;
}

// Resets the bound variables to measured start values first, so each symbol bound by CREATE shares
// an already-measured value. The rows are then created in table order.
void CREATE_INTERNAL_VARS() {
  RESET_SETTINGS();
  for (const BUILTIN_ROW& row : BUILTINS) CREATE(row);
}

}  // namespace tav
