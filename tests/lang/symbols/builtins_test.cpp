/*
 * Checks that creating the internal variables fills a fresh global symbol table with every
 * built-in, each with the expected type, marks, storage and default value. The fixture builds the
 * hardware description under a fixed test identity, then the math library, then the global table,
 * and only then the built-ins, because several defaults are read from the first two. The ALL rows
 * list each built-in in creation order, whether it is bound to an engine variable or stored in the
 * symbol, and whether it is constant. The cases check presence and count, order within bucket
 * chains, shared engine storage, defaults of each type, console files and the path search for the
 * plotting program.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "base/settings.h"
#include "lang/symbols/builtins.h"
#include "lang/symbols/symtab.h"
#include "numlib/mathrules.h"
#include "platform/os.h"

namespace tav {
namespace {

// Each case starts from a newly created built-in set, so a value changed in one case never shows
// in the next.
class Builtins : public testing::Test {
 protected:
  // The order of the steps matters: the built-ins read the hardware description and the math
  // library's constants, so both must exist before CREATE_INTERNAL_VARS runs, and the table it
  // fills must already be TABLE.
  void SetUp() override {
    // With the variable set, the hardware description takes the fixed identity that StringDefaults
    // expects, so SYSTEM, COMPILER and GNUPLOT come out the same on every machine.
    setenv("TAV_TEST_PLATFORM", "1", 1);
    INIT_HARDWARE();
    // Removed again at once, so a later INIT_HARDWARE, such as the one in the PATH case, describes
    // the real environment.
    unsetenv("TAV_TEST_PLATFORM");
    // Must come before CREATE_INTERNAL_VARS, since MACHINE_EPSILON and SQRT_EPSILON are bound to
    // the library's measured values.
    INIT_MATH();
    INIT_GLOBAL_TABLE();
    // The new table is recorded so it stays reachable for the whole process rather than being lost
    // when a later case replaces TABLE.
    tables().push_back(TABLE);
    CREATE_INTERNAL_VARS();
  }
  // Other suites see the defaults again.
  void TearDown() override { RESET_SETTINGS(); }

  // Tables live as long as the process, as they do in a run.
  static std::vector<TABLE_TYPE*>& tables() {
    // Created with new and never deleted, so no destructor runs at exit and every table pushed
    // here stays reachable.
    static auto* kept = new std::vector<TABLE_TYPE*>;
    return *kept;
  }
};

// Rows marked B must have a matching entry in the bindings of BoundVariablesShareTheEngineStorage,
// which compares the two counts.
constexpr char B = 'B';  // bound to an engine variable
constexpr char S = 'S';  // stored in the symbol

// One row per built-in: its exact spelling, its symbol type, where its value is held (B or S) and
// whether it carries SP_CONST.
struct Row {
  const char* name;
  SYM_TYPE type;
  // Either B or S; only B rows are counted as bound.
  char held;
  // Compared with the SP_CONST mark; every row is also expected to carry SP_STATIC.
  bool constant;
};

// Every built-in, in creation order.
const Row ALL[] = {
    // Group 1
    {"SYMBOLINFIN", S_BOOL, B, false}, {"ITERATION_PRINT", S_INTEGER, B, false},
    {"CREATE_OBS", S_INTEGER, B, false}, {"DIFF_DX", S_REAL_, B, false},
    {"MAXITER", S_INTEGER, B, false}, {"MAXTIME", S_INTEGER, B, false},
    {"MAXEVALS", S_INTEGER, B, false}, {"EPSILON", S_REAL_, B, false},
    {"MINIMUM_ITS", S_INTEGER, B, false}, {"FIND_MAXITS", S_INTEGER, B, false},
    {"FIND_EPS", S_REAL_, B, false}, {"DFTIMEO", S_REAL_, B, false},
    {"DFTIMEC", S_REAL_, B, false}, {"DIST_DX_SCALE", S_REAL_, B, false},
    {"TERMFILE", S_BOOL, B, false}, {"SA_COOLING", S_REAL_, B, false},
    {"SA_ADJ_CYCLES", S_INTEGER, B, false}, {"SA_STEPS", S_INTEGER, B, false},
    {"SA_TEMPERATURE", S_REAL_, B, false}, {"SA_EPS_NUMBER", S_INTEGER, B, false},
    {"SA_STEPLENGTH", S_REAL_, B, false}, {"SA_STEPLENGTH_ADJ", S_REAL_, B, false},
    {"SA_ADJ_LOWERBOUND", S_REAL_, B, false}, {"SA_ALT_ADJUSTMENT", S_BOOL, B, false},
    {"BATCHMODE", S_BOOL, B, false}, {"PROFILE", S_REAL_, S, false},
    {"PROFILE_INDEX", S_INTEGER, B, false}, {"PROFILE_TIME", S_REAL_, B, false},
    {"AIC_SELECT", S_BOOL, B, false}, {"AICC_SELECT", S_BOOL, B, false},
    {"BIC_SELECT", S_BOOL, B, false}, {"IC_SAMPLE_SIZE", S_REAL_, B, false},
    {"INFO_METHOD1", S_BOOL, S, false}, {"INFO_METHOD2", S_BOOL, S, false},
    // Group 2
    {"EULERSC", S_REAL_, S, true}, {"PLANCKSC", S_REAL_, S, true},
    {"PLACNKINV2PI", S_REAL_, S, true}, {"AVOGADROSN", S_REAL_, S, true},
    {"ATOMICMASSU", S_REAL_, S, true}, {"BOHRMAGNETON", S_REAL_, S, true},
    {"BOHRRADIUS", S_REAL_, S, true}, {"BOLTZMANNSC", S_REAL_, S, true},
    {"RYDBERGC", S_REAL_, S, true}, {"LIGHTC", S_REAL_, S, true},
    {"UNIVERSALGASC", S_REAL_, S, true}, {"GRAVITATIONALC", S_REAL_, S, true},
    {"LOG_10", S_REAL_, S, true}, {"MAXINT", S_INTEGER, S, true}, {"PI", S_REAL_, S, true},
    {"E", S_REAL_, S, true},
    // Group 3
    {"GNUPLOT", S_STRING, S, false}, {"PROGRAM_NAME", S_STRING, S, true},
    {"VERSION", S_INTEGER, S, true}, {"REVISION", S_INTEGER, S, true},
    {"RELEASE", S_INTEGER, S, true}, {"COPYRIGHT", S_STRING, S, true},
    {"OSSEP", S_STRING, S, true}, {"OSVERSION", S_STRING, S, true},
    {"COMPILER", S_STRING, S, true}, {"MAX_CHARS", S_INTEGER, S, true},
    {"MAX_BOOLEANS", S_INTEGER, S, true}, {"MAX_INTEGERS", S_INTEGER, S, true},
    {"MAX_REALS", S_INTEGER, S, true}, {"MAX_STRINGS", S_INTEGER, S, true},
    // Group 4
    {"CI_CHISQ", S_REAL_, S, false}, {"METHOD", S_STRING, S, false},
    {"PRINT_LLIKS", S_BOOL, S, false}, {"PRINT_CI", S_BOOL, S, false},
    {"PRINT_SE", S_BOOL, S, false}, {"PRINT_PARAMS", S_BOOL, S, false},
    {"PRINT_VCV", S_BOOL, S, false}, {"PRINT_INFO", S_BOOL, S, false},
    {"PRINT_OBS", S_BOOL, S, false}, {"PRINT_FIELDS", S_BOOL, S, false},
    {"PRINT_COUNTS", S_BOOL, S, false}, {"PRINT_BASIC", S_BOOL, S, false},
    {"PRINT_SHORT", S_BOOL, S, false}, {"PRINT_DATA_STATS", S_BOOL, S, false},
    {"PRINT_DISTS", S_BOOL, S, false}, {"PLOT_DISTS", S_BOOL, S, false},
    {"PRINT_FREE_PARAMS", S_BOOL, S, false}, {"PRINT_REDUCED", S_BOOL, S, false},
    {"METHOD_LOOP", S_BOOL, S, false}, {"DIST_T_START", S_REAL_, S, false},
    {"DIST_T_END", S_REAL_, S, false}, {"DIST_T_N", S_INTEGER, S, false},
    {"DIST_ERR_C", S_REAL_, B, false}, {"PLOTPOINTS", S_INTEGER, B, false},
    {"VCV_WIDTH", S_INTEGER, S, false}, {"DATADELIMITERS", S_STRING, S, false},
    // Group 5
    {"GNUPLOTINIT", S_STRING, S, false}, {"PLOTINIT", S_STRING, S, false},
    {"MULTIPLOTINIT", S_STRING, B, false}, {"INTERMPLOT", S_STRING, S, false},
    {"MPLOTXSCALE", S_REAL_, B, false}, {"MPLOTYSCALE", S_REAL_, B, false},
    // Group 6
    {"REALWIDTH", S_INTEGER, B, false}, {"REALDECIMALS", S_INTEGER, B, false},
    {"COMPLEXWIDTH", S_INTEGER, B, false}, {"COMPLEXDECIMALS", S_INTEGER, B, false},
    {"READDELIMITERS", S_STRING, B, false}, {"WRITEDELIMITER", S_STRING, B, false},
    // Group 7
    {"DIRECT", S_STRING, S, true}, {"POWELL", S_STRING, S, true},
    {"NEWTON", S_STRING, S, true}, {"CGRADIENT1", S_STRING, S, true},
    {"CGRADIENT2", S_STRING, S, true}, {"SIMPLEX", S_STRING, S, true},
    {"ANNEALING", S_STRING, S, true}, {"BRENT_ITS", S_INTEGER, B, false},
    {"BRENT_MAGIC", S_REAL_, B, false}, {"LARGE_ZERO", S_REAL_, B, false},
    {"RADIANSPERDEGREE", S_REAL_, S, true}, {"DEGREESSPERRADIAN", S_REAL_, S, true},
    {"SECONDSPERDAY", S_INTEGER, S, true}, {"SURFACE_POINTS", S_INTEGER, S, false},
    {"SYSTEM", S_STRING, S, true}, {"INPUT_SKIP", S_INTEGER, S, false},
    {"MIN_SIGNIFICANT", S_INTEGER, S, false}, {"TITLE", S_STRING, S, false},
    {"HIGH_DEFAULT", S_REAL_, S, false}, {"LOW_DEFAULT", S_REAL_, S, false},
    {"START_DEFAULT", S_REAL_, S, false}, {"TEST_DEFAULT", S_REAL_, S, false},
    {"INTEGRATE_N", S_INTEGER, B, false}, {"INTEGRATE_METHOD", S_INTEGER, B, false},
    {"INTEGRATE_TOL", S_REAL_, B, false}, {"I_TRAP_OPEN", S_INTEGER, S, true},
    {"I_TRAP_CLOSED", S_INTEGER, S, true}, {"I_SIMPSON", S_INTEGER, S, true},
    {"I_AQUAD", S_INTEGER, S, true}, {"I_ROMBERG", S_INTEGER, S, true},
    {"ALT_LOGISTIC", S_BOOL, B, false}, {"ALT_VQUANTILE", S_BOOL, B, false},
    {"EXP_HAZARD", S_BOOL, B, false}, {"D_IDX", S_INTEGER, B, false},
    {"READSTARTFILE", S_BOOL, B, false}, {"WRITESTARTFILE", S_BOOL, B, false},
    // Group 8
    {"TAVFILEBASE", S_STRING, S, false}, {"OUTFILENAME", S_STRING, S, false},
    {"DATAFILENAME", S_STRING, S, false}, {"PLOTFILENAME", S_STRING, S, false},
    {"RESULTS_FILE", S_STRING, S, false},
    {"VERBOSE", S_BOOL, B, false}, {"DEBUG_SYM", S_BOOL, B, false},
    {"DEBUG_EXEC", S_BOOL, B, false}, {"DEBUG_ECHO", S_BOOL, B, false},
    {"DEBUG_PARSE", S_BOOL, B, false}, {"DEBUG_DATA", S_BOOL, B, false},
    {"DEBUG_INT", S_BOOL, B, false}, {"DEBUG_LIK", S_BOOL, B, false},
    {"DEBUG", S_INTEGER, B, false}, {"PARSE_ONLY", S_BOOL, B, false},
    {"FDATA", S_FILE, B, false}, {"FINPUT", S_FILE, B, false}, {"FOUTPUT", S_FILE, B, false},
    {"FOUTFILE", S_FILE, B, false}, {"FPLOT", S_FILE, B, false},
    {"FPLOTDATA", S_FILE, B, false}, {"LINE_NUMB", S_INTEGER, B, false},
    {"N_OBS", S_INTEGER, B, false}, {"DROPPED_OBS", S_INTEGER, B, false},
    {"TOTAL_OBS", S_INTEGER, B, false}, {"N_VARS", S_INTEGER, B, false},
    // Group 9
    {"MAX_CHILDREN", S_INTEGER, B, false}, {"WAIT_ON_CHILD", S_INTEGER, B, false},
    {"NAN", S_REAL_, B, false}, {"SMALLEST_NUMBER", S_REAL_, B, true},
    {"MACHINE_EPSILON", S_REAL_, B, true}, {"SQRT_EPSILON", S_REAL_, B, true},
    {"INFINITY", S_REAL_, B, false}, {"oo", S_REAL_, B, true},
    {"NEGINFINITY", S_REAL_, B, false}, {"LARGEST_LIKELIHOOD", S_REAL_, B, false},
    {"SMALLEST_LIKELIHOOD", S_REAL_, B, false}, {"LARGEST_LLIKELIHOOD", S_REAL_, B, false},
    {"SMALLEST_LLIKELIHOOD", S_REAL_, B, false}, {"LNINFINITY", S_REAL_, B, false},
    {"RANDOMSEED", S_INTEGER, B, false}, {"DX_START", S_REAL_, B, false},
    {"DX_MAXITS", S_INTEGER, B, false}, {"DX_TOOBIG", S_REAL_, B, false},
    {"DX_TOOSMALL", S_REAL_, B, false}, {"SIMPLEX_ALPHA", S_REAL_, B, false},
    {"SIMPLEX_BETA", S_REAL_, B, false}, {"SIMPLEX_GAMMA", S_REAL_, B, false},
    {"CI_LIMIT_DELTA", S_REAL_, S, false}, {"CI_CONVERGE", S_REAL_, S, false},
    {"CI_MAXITS", S_INTEGER, S, false}, {"CI_PROFILE", S_BOOL, S, false},
    {"LOGLIKELIHOOD", S_REAL_, B, false},
    {"FREE_PARAMS", S_INTEGER, B, false}, {"DELTA_LL", S_REAL_, B, false},
    {"INVERT_FLAG", S_BOOL, B, false}, {"CONVERGE_FLAG", S_INTEGER, B, false},
    {"ITERATIONS", S_INTEGER, B, false}, {"EVALS", S_INTEGER, B, false},
    {"VCV_EVALS", S_INTEGER, B, false}, {"CI_EVALS", S_INTEGER, B, false},
    {"TRUE", S_BOOL, S, true}, {"FALSE", S_BOOL, S, true},
};

// Counts the entries of one table by walking the chain of each of the HASH_SIZE buckets; an empty
// table gives 0.
int32_t entries_in(const TABLE_TYPE* table) {
  int32_t n = 0;
  for (int32_t b = 0; b < HASH_SIZE; ++b)
    for (const SYM_ENTRY_TYPE* e = table->SYM[b]; e != nullptr; e = e->NEXT) ++n;
  return n;
}

// Position of an entry within its bucket chain (0 = newest).
int32_t chain_position(const SYM_ENTRY_TYPE* entry) {
  // Searches only the chain of the global TABLE, so the entry must belong to that table.
  int32_t i = 0;
  // Starts at the bucket head, which holds the newest entry of the bucket, and counts links until
  // the entry is reached.
  for (const SYM_ENTRY_TYPE* e = TABLE->SYM[HASH_VALUE(SYMNAME(entry))]; e != entry; e = e->NEXT)
    ++i;
  return i;
}

// FIND_SYM_L searches only the current table, so a row passes only when the built-in sits in the
// global table itself.
TEST_F(Builtins, EveryBuiltinExistsWithItsTypeAndMarks) {
  for (const Row& r : ALL) {
    const SYM_ENTRY_TYPE* e = FIND_SYM_L(r.name);
    ASSERT_NE(e, nullptr) << r.name;
    // The stored spelling is compared exactly, so lower-case names such as oo must keep their
    // case.
    EXPECT_EQ(SYMNAME(e), r.name);
    EXPECT_EQ(e->STYPE, r.type) << r.name;
    // A row with constant false must not carry SP_CONST, so extra constant marks fail as well as
    // missing ones.
    EXPECT_EQ(MATCH_SPECIAL(e, SP_CONST), r.constant) << r.name;
    EXPECT_TRUE(MATCH_SPECIAL(e, SP_STATIC)) << r.name;
    // Every built-in holds one element, PROFILE included, although PROFILE is a one-dimensional
    // array.
    EXPECT_EQ(e->SIZE, 1) << r.name;
  }
  // With every row already found, equal counts mean the table holds no built-in that ALL does not
  // list.
  EXPECT_EQ(entries_in(TABLE), static_cast<int32_t>(std::size(ALL)));
  // FIND_SYM_P also searches enclosing tables, so no table in reach may hold this name yet.
  EXPECT_EQ(FIND_SYM_P("TAVFILE"), nullptr);  // made when a program file is chosen
}

// Only pairs that hash to the same bucket can be ordered this way; names in different buckets
// carry no information about order.
TEST_F(Builtins, CreatedInTheDocumentedOrder) {
  // Within a bucket the newer entry comes first, so of two names sharing a
  // bucket the one created later sits nearer the head.
  for (size_t i = 0; i < std::size(ALL); ++i) {
    for (size_t j = i + 1; j < std::size(ALL); ++j) {
      // Pairs in different buckets are skipped; for those the positions are unrelated.
      if (HASH_VALUE(ALL[i].name) != HASH_VALUE(ALL[j].name)) continue;
      // Row i was created earlier, so it must lie farther from the head, giving a strictly larger
      // position than row j.
      ASSERT_GT(chain_position(FIND_SYM_L(ALL[i].name)), chain_position(FIND_SYM_L(ALL[j].name)))
          << ALL[i].name << " before " << ALL[j].name;
    }
  }
}

// Bound built-ins must read and write the engine variable itself, not a copy made when they were
// created.
TEST_F(Builtins, BoundVariablesShareTheEngineStorage) {
  struct Binding {
    const char* name;
    const void* storage;
  };
  // Three names use different engine spellings: D_IDX uses DATA_IDX, NAN uses NAN_ and
  // SMALLEST_NUMBER uses ABSZERO, while INFINITY and oo share INFINITY_.
  const Binding bindings[] = {
      {"SYMBOLINFIN", &SYMBOLINFIN},
      {"ITERATION_PRINT", &ITERATION_PRINT},
      {"CREATE_OBS", &CREATE_OBS},
      {"DIFF_DX", &DIFF_DX},
      {"MAXITER", &MAXITER},
      {"MAXTIME", &MAXTIME},
      {"MAXEVALS", &MAXEVALS},
      {"EPSILON", &EPSILON},
      {"MINIMUM_ITS", &MINIMUM_ITS},
      {"FIND_MAXITS", &FIND_MAXITS},
      {"FIND_EPS", &FIND_EPS},
      {"DFTIMEO", &DFTIMEO},
      {"DFTIMEC", &DFTIMEC},
      {"DIST_DX_SCALE", &DIST_DX_SCALE},
      {"TERMFILE", &TERMFILE},
      {"SA_COOLING", &SA_COOLING},
      {"SA_ADJ_CYCLES", &SA_ADJ_CYCLES},
      {"SA_STEPS", &SA_STEPS},
      {"SA_TEMPERATURE", &SA_TEMPERATURE},
      {"SA_EPS_NUMBER", &SA_EPS_NUMBER},
      {"SA_STEPLENGTH", &SA_STEPLENGTH},
      {"SA_STEPLENGTH_ADJ", &SA_STEPLENGTH_ADJ},
      {"SA_ADJ_LOWERBOUND", &SA_ADJ_LOWERBOUND},
      {"SA_ALT_ADJUSTMENT", &SA_ALT_ADJUSTMENT},
      {"BATCHMODE", &BATCHMODE},
      {"PROFILE_INDEX", &PROFILE_INDEX},
      {"PROFILE_TIME", &PROFILE_TIME},
      {"AIC_SELECT", &AIC_SELECT},
      {"AICC_SELECT", &AICC_SELECT},
      {"BIC_SELECT", &BIC_SELECT},
      {"IC_SAMPLE_SIZE", &IC_SAMPLE_SIZE},
      {"DIST_ERR_C", &DIST_ERR_C},
      {"PLOTPOINTS", &PLOTPOINTS},
      {"MULTIPLOTINIT", &MULTIPLOTINIT},
      {"MPLOTXSCALE", &MPLOTXSCALE},
      {"MPLOTYSCALE", &MPLOTYSCALE},
      {"REALWIDTH", &REALWIDTH},
      {"REALDECIMALS", &REALDECIMALS},
      {"COMPLEXWIDTH", &COMPLEXWIDTH},
      {"COMPLEXDECIMALS", &COMPLEXDECIMALS},
      {"READDELIMITERS", &READDELIMITERS},
      {"WRITEDELIMITER", &WRITEDELIMITER},
      {"BRENT_ITS", &BRENT_ITS},
      {"BRENT_MAGIC", &BRENT_MAGIC},
      {"LARGE_ZERO", &LARGE_ZERO},
      {"INTEGRATE_N", &INTEGRATE_N},
      {"INTEGRATE_METHOD", &INTEGRATE_METHOD},
      {"INTEGRATE_TOL", &INTEGRATE_TOL},
      {"ALT_LOGISTIC", &ALT_LOGISTIC},
      {"ALT_VQUANTILE", &ALT_VQUANTILE},
      {"EXP_HAZARD", &EXP_HAZARD},
      {"D_IDX", &DATA_IDX},
      {"READSTARTFILE", &READSTARTFILE},
      {"WRITESTARTFILE", &WRITESTARTFILE},
      {"VERBOSE", &VERBOSE},
      {"DEBUG_SYM", &DEBUG_SYM},
      {"DEBUG_EXEC", &DEBUG_EXEC},
      {"DEBUG_ECHO", &DEBUG_ECHO},
      {"DEBUG_PARSE", &DEBUG_PARSE},
      {"DEBUG_DATA", &DEBUG_DATA},
      {"DEBUG_INT", &DEBUG_INT},
      {"DEBUG_LIK", &DEBUG_LIK},
      {"DEBUG", &DEBUG},
      {"PARSE_ONLY", &PARSE_ONLY},
      {"FDATA", &FDATA},
      {"FINPUT", &FINPUT},
      {"FOUTPUT", &FOUTPUT},
      {"FOUTFILE", &FOUTFILE},
      {"FPLOT", &FPLOT},
      {"FPLOTDATA", &FPLOTDATA},
      {"LINE_NUMB", &LINE_NUMB},
      {"N_OBS", &N_OBS},
      {"DROPPED_OBS", &DROPPED_OBS},
      {"TOTAL_OBS", &TOTAL_OBS},
      {"N_VARS", &N_VARS},
      {"MAX_CHILDREN", &MAX_CHILDREN},
      {"WAIT_ON_CHILD", &WAIT_ON_CHILD},
      {"NAN", &NAN_},
      {"SMALLEST_NUMBER", &ABSZERO},
      {"MACHINE_EPSILON", &MACHINEEPSILON},
      {"SQRT_EPSILON", &SQRTEPSILON},
      {"INFINITY", &INFINITY_},
      {"oo", &INFINITY_},
      {"NEGINFINITY", &NEGINFINITY},
      {"LARGEST_LIKELIHOOD", &LARGEST_LIKELIHOOD},
      {"SMALLEST_LIKELIHOOD", &SMALLEST_LIKELIHOOD},
      {"LARGEST_LLIKELIHOOD", &LARGEST_LLIKELIHOOD},
      {"SMALLEST_LLIKELIHOOD", &SMALLEST_LLIKELIHOOD},
      {"LNINFINITY", &LNINFINITY},
      {"RANDOMSEED", &RANDOMSEED},
      {"DX_START", &DX_START},
      {"DX_MAXITS", &DX_MAXITS},
      {"DX_TOOBIG", &DX_TOOBIG},
      {"DX_TOOSMALL", &DX_TOOSMALL},
      {"SIMPLEX_ALPHA", &SIMPLEX_ALPHA},
      {"SIMPLEX_BETA", &SIMPLEX_BETA},
      {"SIMPLEX_GAMMA", &SIMPLEX_GAMMA},
      {"LOGLIKELIHOOD", &LOGLIKELIHOOD},
      {"FREE_PARAMS", &FREE_PARAMS},
      {"DELTA_LL", &DELTA_LL},
      {"INVERT_FLAG", &INVERT_FLAG},
      {"CONVERGE_FLAG", &CONVERGE_FLAG},
      {"ITERATIONS", &ITERATIONS},
      {"EVALS", &EVALS},
      {"VCV_EVALS", &VCV_EVALS},
      {"CI_EVALS", &CI_EVALS},
  };
  // GET_POINTER gives the address the symbol reads from; equality with the engine variable's
  // address proves the storage is shared.
  for (const Binding& b : bindings) EXPECT_EQ(GET_POINTER(b.name), b.storage) << b.name;
  // Counts the B rows of ALL so a built-in marked as bound but missing from the list above changes
  // the count.
  int32_t bound_rows = 0;
  for (const Row& r : ALL) bound_rows += r.held == B;
  EXPECT_EQ(bound_rows, static_cast<int32_t>(std::size(bindings)));

  // A write to the engine variable must be visible through the symbol at once.
  MAXITER = 500;
  EXPECT_EQ(GET_INTERNAL_I("MAXITER"), 500);
  // The lookup is case-insensitive, so epsilon finds EPSILON, and a write through the symbol lands
  // in the engine variable.
  PUT_R_VALUE(FIND_SYM_P("epsilon"), 1, 1e-8);
  EXPECT_EQ(EPSILON, 1e-8);
  VERBOSE = true;
  EXPECT_TRUE(GET_INTERNAL_B("VERBOSE"));
  // The engine variable and the built-in have different names here, so this checks the binding of
  // D_IDX specifically.
  DATA_IDX = 7;
  EXPECT_EQ(GET_INTERNAL_I("D_IDX"), 7);
  // A string written through the symbol replaces the engine's counted string: one byte long and
  // holding the semicolon.
  PUT_PS_VALUE(FIND_SYM_P("WRITEDELIMITER"), 1, ";");
  EXPECT_EQ(WRITEDELIMITER.LEN, 1);
  EXPECT_EQ(WRITEDELIMITER.S[0], ';');
}

// Sets several bound engine variables to non-default values, then builds a second table and
// creates the built-ins again.
TEST_F(Builtins, CreationRestoresEveryDefault) {
  MAXITER = 7;
  BATCHMODE = true;
  DEBUG = 60;
  RANDOMSEED = 12;
  SYMBOLINFIN = false;
  // The table made in SetUp stays alive in tables(); the new one becomes TABLE.
  INIT_GLOBAL_TABLE();
  tables().push_back(TABLE);
  CREATE_INTERNAL_VARS();
  // Creation writes each default into the bound engine variable, overwriting the values set above.
  EXPECT_EQ(MAXITER, 100);
  EXPECT_FALSE(BATCHMODE);
  EXPECT_EQ(DEBUG, 0);
  EXPECT_EQ(RANDOMSEED, -1);
  EXPECT_TRUE(SYMBOLINFIN);
}

// Each integer built-in is read back by name through GET_INTERNAL_I and compared with its default.
TEST_F(Builtins, IntegerDefaults) {
  struct Case {
    const char* name;
    int32_t value;
  };
  // MAXINT, MAX_CHARS and MAX_BOOLEANS equal the largest 32-bit signed value; the method and
  // integration constants are plain small numbers.
  const Case cases[] = {
      {"ITERATION_PRINT", 0}, {"CREATE_OBS", 0},     {"MAXITER", 100},      {"MAXTIME", 0},
      {"MAXEVALS", 100000},   {"MINIMUM_ITS", 1},    {"FIND_MAXITS", 100},  {"SA_ADJ_CYCLES", 20},
      {"SA_STEPS", 5},        {"SA_EPS_NUMBER", 4},  {"PROFILE_INDEX", 0},  {"MAXINT", 2147483647},
      {"VERSION", 2},         {"REVISION", 17},      {"RELEASE", 2},        {"MAX_CHARS", 2147483647},
      {"MAX_BOOLEANS", 2147483647}, {"MAX_INTEGERS", 65535}, {"MAX_REALS", 65535},
      {"MAX_STRINGS", 65535}, {"DIST_T_N", 100},     {"PLOTPOINTS", 100},   {"VCV_WIDTH", 5},
      {"REALWIDTH", 12},      {"REALDECIMALS", 5},   {"COMPLEXWIDTH", 7},   {"COMPLEXDECIMALS", 2},
      {"BRENT_ITS", 200},     {"SECONDSPERDAY", 86400}, {"SURFACE_POINTS", 20}, {"INPUT_SKIP", 0},
      {"MIN_SIGNIFICANT", 4}, {"INTEGRATE_N", 100},  {"INTEGRATE_METHOD", 4}, {"I_TRAP_OPEN", 2},
      {"I_TRAP_CLOSED", 1},   {"I_SIMPSON", 0},      {"I_AQUAD", 3},        {"I_ROMBERG", 4},
      {"D_IDX", 0},           {"DEBUG", 0},          {"LINE_NUMB", 0},      {"N_OBS", 0},
      {"DROPPED_OBS", 0},     {"TOTAL_OBS", 0},      {"N_VARS", 0},         {"MAX_CHILDREN", 2},
      {"WAIT_ON_CHILD", 1000}, {"RANDOMSEED", -1},   {"DX_MAXITS", 12},     {"CI_MAXITS", 30},
      {"FREE_PARAMS", 0},     {"CONVERGE_FLAG", 0},  {"ITERATIONS", 0},     {"EVALS", 0},
      {"VCV_EVALS", 0},       {"CI_EVALS", 0},
  };
  for (const Case& c : cases) EXPECT_EQ(GET_INTERNAL_I(c.name), c.value) << c.name;
}

// Real defaults are compared with EXPECT_DOUBLE_EQ, and the limits derived from infinity are
// computed here by the same formulas.
TEST_F(Builtins, RealDefaults) {
  struct Case {
    const char* name;
    double value;
  };
  // 1023 times ln 2 gives about 709.0896, so infin below is e to that power, which is 2^1023,
  // about 8.988e307.
  const double lninfin = 1023 * std::log(2.0);  // 709.0895657128241
  // HIGH_DEFAULT and LOW_DEFAULT are half of this value, and LARGEST_LIKELIHOOD is a tenth of it.
  const double infin = std::exp(lninfin);
  // Example: SMALLEST_LLIKELIHOOD is minus log(infin / 10) = -(709.0896 - 2.3026) = about
  // -706.787.
  const Case cases[] = {
      {"DIFF_DX", 0.001},
      {"EPSILON", 1e-05},
      {"FIND_EPS", 1e-05},
      {"DFTIMEO", 0},
      {"DFTIMEC", 0},
      {"DIST_DX_SCALE", 0.25},
      {"SA_COOLING", 0.85},
      {"SA_TEMPERATURE", 1000},
      {"SA_STEPLENGTH", 1},
      {"SA_STEPLENGTH_ADJ", 2},
      {"SA_ADJ_LOWERBOUND", 0.4},
      {"PROFILE_TIME", 0},
      {"IC_SAMPLE_SIZE", 0},
      {"EULERSC", 0.5772156649015329},
      {"PLANCKSC", 6.62606876e-34},
      {"PLACNKINV2PI", 1.054571596e-34},
      {"AVOGADROSN", 6.02214199e+23},
      {"ATOMICMASSU", 1.66053873e-27},
      {"BOHRMAGNETON", 9.27400899e-24},
      {"BOHRRADIUS", 5.291772083e-11},
      {"BOLTZMANNSC", 1.3806503e-23},
      {"RYDBERGC", 10973731.568549},
      {"LIGHTC", 299792458},
      {"UNIVERSALGASC", 8.314472},
      {"GRAVITATIONALC", 6.673e-11},
      {"LOG_10", 2.302585092994046},
      {"PI", 3.141592653589793},
      {"E", 2.718281828459045},
      {"CI_CHISQ", 5.02389},
      {"DIST_T_START", 1},
      {"DIST_T_END", 10},
      {"DIST_ERR_C", 1},
      {"MPLOTXSCALE", 1},
      {"MPLOTYSCALE", 1},
      {"BRENT_MAGIC", 0.381966},
      {"LARGE_ZERO", 1e-20},
      {"RADIANSPERDEGREE", 0.017453292519943295},
      {"DEGREESSPERRADIAN", 57.29577951308232},
      {"HIGH_DEFAULT", infin / 2},
      {"LOW_DEFAULT", -infin / 2},
      {"START_DEFAULT", 0},
      {"TEST_DEFAULT", 0},
      {"INTEGRATE_TOL", 1e-08},
      {"INFINITY", infin},
      {"oo", infin},
      {"NEGINFINITY", -infin},
      {"LARGEST_LIKELIHOOD", infin / 10},
      {"SMALLEST_LIKELIHOOD", std::exp(-lninfin / 10)},
      {"LARGEST_LLIKELIHOOD", std::log(infin / 10)},
      {"SMALLEST_LLIKELIHOOD", -std::log(infin / 10)},
      {"LNINFINITY", 709.0895657128241},
      {"DX_START", 0.05},
      {"DX_TOOBIG", 0.3},
      {"DX_TOOSMALL", 0.01},
      {"SIMPLEX_ALPHA", 1},
      {"SIMPLEX_BETA", 0.5},
      {"SIMPLEX_GAMMA", 2},
      {"CI_CONVERGE", 1e-06},
      {"LOGLIKELIHOOD", 0},
      {"DELTA_LL", infin},
  };
  // EXPECT_DOUBLE_EQ accepts a difference of up to four units in the last place, so small rounding
  // in exp and log still passes.
  for (const Case& c : cases) EXPECT_DOUBLE_EQ(GET_INTERNAL_R(c.name), c.value) << c.name;
  // The documented approximations, independently of the formulas above.
  EXPECT_NEAR(GET_INTERNAL_R("LARGEST_LIKELIHOOD"), 8.988e306, 1e303);
  // exp(-709.0896 / 10) = exp(-70.909), which is about 1.60189e-31.
  EXPECT_NEAR(GET_INTERNAL_R("SMALLEST_LIKELIHOOD"), 1.60189e-31, 1e-36);
  // log(infin / 10) = 709.0896 - ln 10 = 709.0896 - 2.3026, which is about 706.787.
  EXPECT_NEAR(GET_INTERNAL_R("LARGEST_LLIKELIHOOD"), 706.787, 1e-3);
  // SMALLEST_NUMBER is close to the smallest normal double, about 2.225e-308.
  EXPECT_NEAR(GET_INTERNAL_R("SMALLEST_NUMBER"), 2.225073875e-308, 1e-317);
  // The machine constants are the library's measurement, 2^-52 and 2^-26
  // to within the rounding of its exponential.
  EXPECT_EQ(GET_INTERNAL_R("MACHINE_EPSILON"), MACHINEEPSILON);
  // 2^-52 is the spacing of doubles just above 1.
  EXPECT_NEAR(GET_INTERNAL_R("MACHINE_EPSILON"), std::ldexp(1.0, -52), 1e-28);
  EXPECT_EQ(GET_INTERNAL_R("SQRT_EPSILON"), SQRTEPSILON);
  // 1.4901161193847656e-08 is 2^-26, the square root of 2^-52.
  EXPECT_NEAR(GET_INTERNAL_R("SQRT_EPSILON"), 1.4901161193847656e-08, 1e-20);
  // CI_LIMIT_DELTA is stored in the symbol, yet it starts from the same value as MACHINE_EPSILON.
  EXPECT_EQ(GET_INTERNAL_R("CI_LIMIT_DELTA"), GET_INTERNAL_R("MACHINE_EPSILON"));
  // NaN never compares equal to itself, so it is tested with std::isnan instead of the case list.
  EXPECT_TRUE(std::isnan(GET_INTERNAL_R("NAN")));
  // PROFILE is a one-dimensional array with upper bound 1 whose single element starts at 0.
  EXPECT_EQ(GET_R_VALUE(FIND_SYM_P("PROFILE"), 1), 0.0);
  EXPECT_EQ(SYMDIMS(FIND_SYM_P("PROFILE")), 1);
  EXPECT_EQ(SYMDIMHI(FIND_SYM_P("PROFILE"), 1), 1);
}

// Every boolean built-in appears in exactly one of the two lists.
TEST_F(Builtins, BooleanDefaults) {
  const char* on[] = {"SYMBOLINFIN", "INFO_METHOD1", "PRINT_SE",     "PRINT_INFO",
                      "PRINT_COUNTS", "PRINT_BASIC", "PRINT_DATA_STATS", "EXP_HAZARD", "TRUE"};
  const char* off[] = {"TERMFILE",     "SA_ALT_ADJUSTMENT", "BATCHMODE",   "AIC_SELECT",
                       "AICC_SELECT",  "BIC_SELECT",     "INFO_METHOD2", "PRINT_LLIKS",
                       "PRINT_CI",     "PRINT_PARAMS",   "PRINT_VCV",    "PRINT_OBS",
                       "PRINT_FIELDS", "PRINT_SHORT",    "PRINT_DISTS",  "PLOT_DISTS",
                       "PRINT_FREE_PARAMS", "PRINT_REDUCED", "METHOD_LOOP", "ALT_LOGISTIC",
                       "ALT_VQUANTILE", "READSTARTFILE", "WRITESTARTFILE", "VERBOSE",
                       "DEBUG_SYM",    "DEBUG_EXEC",     "DEBUG_ECHO",   "DEBUG_PARSE",
                       "DEBUG_DATA",   "DEBUG_INT",      "DEBUG_LIK",    "PARSE_ONLY",
                       "INVERT_FLAG",  "CI_PROFILE",     "FALSE"};
  // Reads by name through GET_INTERNAL_B, so a missing name or a wrong type shows in the case name
  // printed on failure.
  for (const char* n : on) EXPECT_TRUE(GET_INTERNAL_B(n)) << n;
  for (const char* n : off) EXPECT_FALSE(GET_INTERNAL_B(n)) << n;
}

// The platform strings depend on the fixed identity set in SetUp; the others are constant texts or
// start empty.
TEST_F(Builtins, StringDefaults) {
  struct Case {
    const char* name;
    std::string value;
  };
  // A method constant holds its own name as text, so DIRECT holds "DIRECT".
  const Case cases[] = {
      {"GNUPLOT", ""},  // none under the fixed test identity
      {"PROGRAM_NAME", "tav"},
      {"COPYRIGHT", "Copyright (c) the tav authors"},
      {"OSSEP", "/"},
      {"OSVERSION", "6.01"},
      {"COMPILER", "GCC 12"},
      {"METHOD", "DIRECT"},
      {"DATADELIMITERS", ", \t"},
      {"GNUPLOTINIT", "reset; set style data lines; set autoscale; unset key"},
      {"PLOTINIT", ""},
      {"MULTIPLOTINIT", "set size 1,1; set origin 0,0"},
      {"INTERMPLOT", ""},
      {"READDELIMITERS", " \t,\n\r"},
      {"WRITEDELIMITER", ""},
      {"DIRECT", "DIRECT"},
      {"POWELL", "POWELL"},
      {"NEWTON", "NEWTON"},
      {"CGRADIENT1", "CGRADIENT1"},
      {"CGRADIENT2", "CGRADIENT2"},
      {"SIMPLEX", "SIMPLEX"},
      {"ANNEALING", "ANNEALING"},
      {"SYSTEM", "Linux"},
      {"TITLE", ""},
      {"TAVFILEBASE", ""},
      {"OUTFILENAME", ""},
      {"DATAFILENAME", ""},
      {"PLOTFILENAME", ""},
      {"RESULTS_FILE", ""},
  };
  // GET_INTERNAL_S returns the whole stored text, so empty defaults must be of length zero.
  for (const Case& c : cases) EXPECT_EQ(GET_INTERNAL_S(c.name), c.value) << c.name;
}

// The bound file records start with the console streams; the other files start with no stream.
TEST_F(Builtins, SystemFilesStartOnTheConsole) {
  // Input reads standard input in read mode.
  EXPECT_EQ(FINPUT.FP, stdin);
  EXPECT_EQ(FINPUT.MODE, FM_READ);
  EXPECT_EQ(FOUTPUT.FP, stdout);
  EXPECT_EQ(FOUTFILE.FP, stdout);
  EXPECT_EQ(FOUTFILE.MODE, FM_WRITE);
  // FDATA has no stream until a data file is opened.
  EXPECT_EQ(FDATA.FP, nullptr);
  EXPECT_EQ(FPLOT.MODE, FM_CLOSED);
  // The file symbol's value is the address of the engine's own record, not a copy of it.
  EXPECT_EQ(GET_F_VALUE(FIND_SYM_P("FOUTPUT"), 1), &FOUTPUT);
}

// INFINITY and the constant oo are both bound to INFINITY_, so a write to one is seen through the
// other.
TEST_F(Builtins, InfinityAndItsConstantAliasShareOneCell) {
  SYM_ENTRY_TYPE* inf = FIND_SYM_P("INFINITY");
  // Found case-insensitively from OO; the stored spelling stays oo.
  SYM_ENTRY_TYPE* oo = FIND_SYM_P("OO");
  EXPECT_EQ(SYMNAME(oo), "oo");
  // Written through INFINITY, whose entry is not constant; oo reads the same cell.
  PUT_R_VALUE(inf, 1, 1e300);
  EXPECT_EQ(GET_R_VALUE(oo, 1), 1e300);
  // The library's own infinity is not the program's cell.
  EXPECT_NE(NUMERICINFIN, 1e300);
}

// DEFAULT_GNUPLOTINIT adds a set-terminal command before the common init text only for the named
// systems.
TEST_F(Builtins, GnuplotTerminalFollowsTheSystem) {
  const std::string tail = "; reset; set style data lines; set autoscale; unset key";
  for (const char* windows : {"DOS", "Windows", "OS2", "Win32", "Win64"})
    EXPECT_EQ(DEFAULT_GNUPLOTINIT(windows), "set terminal windows" + tail) << windows;
  // Apollo and Macintosh each get a terminal of their own name in lower case.
  EXPECT_EQ(DEFAULT_GNUPLOTINIT("Apollo"), "set terminal apollo" + tail);
  EXPECT_EQ(DEFAULT_GNUPLOTINIT("Macintosh"), "set terminal macintosh" + tail);
  // Elsewhere no terminal is forced: the plotting program chooses its own.
  EXPECT_EQ(DEFAULT_GNUPLOTINIT("Linux"), tail.substr(2));
  EXPECT_EQ(DEFAULT_GNUPLOTINIT("Plan9"), tail.substr(2));
}

// Builds a directory holding a file named gnuplot and checks which PATH spellings let the creation
// of the built-ins find it.
TEST_F(Builtins, GnuplotIsTheExecutableOnAnAbsolutePathEntry) {
  // mkdtemp needs a writable template ending in six X characters and replaces them in place.
  char dir_template[] = "/tmp/tav-gnuplot-XXXXXX";
  std::string dir = mkdtemp(dir_template);
  std::string program = dir + "/gnuplot";
  // Opening for writing creates an empty file without execute permission, so it must not be found
  // yet.
  std::FILE* f = std::fopen(program.c_str(), "w");
  ASSERT_NE(f, nullptr);
  std::fclose(f);
  // getenv may return null when PATH is unset, so the saved value falls back to an empty string.
  std::string saved_path = std::getenv("PATH") != nullptr ? std::getenv("PATH") : "";
  // Re-runs the full start-up under the given PATH, without the fixed test identity, so the
  // GNUPLOT default is computed again; each new table is kept.
  auto gnuplot_with_path = [&](const std::string& path) {
    setenv("PATH", path.c_str(), 1);
    INIT_HARDWARE();
    INIT_GLOBAL_TABLE();
    tables().push_back(TABLE);
    CREATE_INTERNAL_VARS();
    return GET_INTERNAL_S("GNUPLOT");
  };
  // The file exists but is not executable, so no program is reported.
  EXPECT_EQ(gnuplot_with_path(dir), "");  // not executable
  // With execute permission set, the same file now qualifies.
  chmod(program.c_str(), 0755);
  // Empty and relative entries are passed over, and the trailing slash on the absolute entry does
  // not double in the result.
  EXPECT_EQ(gnuplot_with_path("::relative/dir:" + dir + "/"), program);
  // A semicolon also separates entries, so the missing directory is skipped and the second entry
  // is found.
  EXPECT_EQ(gnuplot_with_path("/nonexistent;" + dir), program);
  // Restores PATH and removes the file before the directory, since rmdir only removes an empty
  // directory.
  setenv("PATH", saved_path.c_str(), 1);
  std::remove(program.c_str());
  rmdir(dir.c_str());
}

// Assigning the constant SIMPLEX gives METHOD the same text as assigning the literal string would.
TEST_F(Builtins, MethodNamesAreTheirOwnValues) {
  // METHOD = "SIMPLEX" and METHOD = SIMPLEX store the same text.
  SET_INTERNAL_S("METHOD", GET_INTERNAL_S("SIMPLEX"));
  // The copied text is the method's own name.
  EXPECT_EQ(GET_INTERNAL_S("METHOD"), "SIMPLEX");
}

}  // namespace
}  // namespace tav
