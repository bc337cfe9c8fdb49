/*
 * Tests the data procedures VSORT, ARRAYTODATA, DATATOARRAY, BOOTSTRAP, DRAWDOWN and COPYDATAVAR,
 * and the vector functions for quantiles and variance, on arrays and on data variables. The
 * fixture builds data variables straight in the symbol table, each with its observations followed
 * by seven statistic places, and it resets the interpreter globals these procedures share:
 * CUR_VARS, N_OBS, TOTAL_OBS, DATA_IDX and ALT_VQUANTILE. Procedures are run through a built call
 * statement, as a program's call would run them, and functions through a built function node.
 * Error cases run as death tests that expect an exit with EXIT_ERROR and a matching report.
 */
#include <gtest/gtest.h>
#include <boost/math/special_functions/beta.hpp>
#include <complex>
#include <functional>
#include <string>
#include <vector>

#include "interp/dataprocs.h"
#include "interp/datareader.h"
#include "interp/interp_fixture.h"
#include "interp/procs.h"
#include "numlib/random.h"

namespace tav {
namespace {

// Each test starts with an empty data space that CUR_VARS points at, no observations, and the
// plain quantile method. A test that turns on the alternative method turns it off again before it
// ends.
class DataProcs : public InterpTest {
 protected:
  // The data space that the fixture's data variables belong to. Procedures that read the current
  // data space see its ROWS, N_OBS and FREQDAT through CUR_VARS.
  DATA_VARS_TYPE space;

  void SetUp() override {
    InterpTest::SetUp();
    // Value-initialises the space so that FREQDAT and the counts start empty, whatever default
    // construction would leave in them.
    space = DATA_VARS_TYPE{};
    CUR_VARS = &space;
    // With N_OBS at zero, ARRAYTODATA takes an array's length minus seven as its observation
    // count, until a DATAVAR call sets N_OBS.
    N_OBS = 0;
    TOTAL_OBS = 0;
    // Tests that set DATA_IDX to another value check that a procedure puts it back as it found it.
    DATA_IDX = 1;
    ALT_VQUANTILE = false;
  }
  // Keeps CUR_VARS from pointing at this fixture's space after the fixture is gone.
  void TearDown() override { CUR_VARS = nullptr; }

  // A data variable of the current data space holding the observations,
  // with the seven statistic places after them.
  SYM_ENTRY_TYPE* DATAVAR(const std::string& name, const std::vector<double>& values) {
    SYM_ENTRY_TYPE* v = ADD_SYM_NODE(name);
    v->SNAME = MKSSTRING(name);
    int32_t n = static_cast<int32_t>(values.size());
    // Reserves n + 7 reals flagged as data, and no SUBDEF. For example, four observations take
    // eleven doubles, with the statistics at zero-based indexes 4 to 10.
    STATIC_ALLOCATE_MEM(v, S_REAL_, n + 7, SPECIAL_BIT(SP_ISDATA));
    for (int32_t k = 0; k < n; ++k) static_cast<double*>(v->TP)[k] = values[static_cast<size_t>(k)];
    // Fills the seven places after the observations, so a new variable already carries the
    // statistics that the tests compare against.
    COLUMN_STATISTICS(static_cast<double*>(v->TP), n);
    space.ROWS = n;
    space.N_OBS = n;
    // The last DATAVAR call sets the observation count for every variable. A test that makes
    // variables of different lengths leaves the earlier ones shorter than N_OBS.
    N_OBS = n;
    return v;
  }

  // Observations 1..n of a data variable.
  static std::vector<double> OBS(const SYM_ENTRY_TYPE* v, int32_t n) {
    const double* p = static_cast<const double*>(v->TP);
    return std::vector<double>(p, p + n);
  }
  // Statistic k (DSUM ... DMAX) of a data variable of n observations.
  static double STAT(const SYM_ENTRY_TYPE* v, int32_t n, int k) {
    // The first statistic place, just after observation n, is k = 1.
    return static_cast<const double*>(v->TP)[n + k - 1];
  }

  // A REAL array 1..values.size() holding the values.
  static SYM_ENTRY_TYPE* REALS(const std::string& name, const std::vector<double>& values) {
    // The bounds run from 1, so PUT_R_VALUE and ELEMENT_AT take subscripts 1 to size.
    SYM_ENTRY_TYPE* a = VAR(name, S_REAL_, {{1, static_cast<int32_t>(values.size())}});
    for (size_t k = 0; k < values.size(); ++k)
      PUT_R_VALUE(a, static_cast<int32_t>(k + 1), values[k]);
    return a;
  }
  static std::vector<double> REALS_OF(const SYM_ENTRY_TYPE* a) {
    std::vector<double> out;
    // Reads up to SIZE. After DATATOARRAY on three observations, this returns all ten elements,
    // statistics included.
    for (int32_t k = 1; k <= a->SIZE; ++k) out.push_back(*ELEMENT_AT<double>(a, k));
    return out;
  }

  static void CALL(IPR_TYPE procedure, std::initializer_list<FUNC_PTR> arguments) {
    // A ST_CALLPROC statement whose PROCARGS node holds the argument expressions, handed to
    // CALL_INTRINSIC_PROC.
    STATEMENT_PTR s = ST(ST_CALLPROC);
    s->PROC = procedure;
    s->PROCARGS = NODE(P_UNDEF, S_UNDEF, S_UNDEF, 0, arguments);
    CALL_INTRINSIC_PROC(s);
  }

  // The generator restarts from this seed at the next draw.
  static void USE_SEED(int32_t seed) {
    // Sets both the seed that BOOTSTRAP checks (a value of -1 is reported as bad) and the
    // generator's state, so the draws that follow repeat exactly.
    RANDOMSEED = seed;
    SEED(seed);
  }

  static double RV(IFN_TYPE f, std::initializer_list<FUNC_PTR> args) {
    // Builds a REAL-typed call of the vector function and evaluates it with RFUNC.
    return RFUNC(F(f, S_REAL_, S_REAL_, args));
  }
};

// ---- VSORT ----

TEST_F(DataProcs, VsortSortsTheKeyAndCarriesEveryCompanion) {
  SYM_ENTRY_TYPE* a = REALS("a", {3, 1, 2});
  SYM_ENTRY_TYPE* b = REALS("b", {30, 10, 20});
  SYM_ENTRY_TYPE* s = VAR("s", S_STRING, {{0, 2}});
  PUT_PS_VALUE(s, 1, "three");
  PUT_PS_VALUE(s, 2, "one");
  PUT_PS_VALUE(s, 3, "two");
  SYM_ENTRY_TYPE* z = VAR("z", S_COMPLEX, {{1, 3}});
  for (int k = 1; k <= 3; ++k) PUT_CX_VALUE(z, k, COMPLEX{0, double(k)});
  SYM_ENTRY_TYPE* flags = VAR("flags", S_BOOL, {{1, 3}});
  PUT_B_VALUE(flags, 2, true);
  // Sorting a = 3, 1, 2 takes new 1 from old 2, new 2 from old 3 and new 3 from old 1. Each
  // companion of any type moves the same way: z's imaginary parts become 2, 3, 1 and the single
  // TRUE flag moves from 2 to 1.
  CALL(IPR_VSORT, {WHOLE(a), WHOLE(b), WHOLE(s), WHOLE(z), WHOLE(flags)});
  EXPECT_EQ(REALS_OF(a), (std::vector<double>{1, 2, 3}));
  EXPECT_EQ(REALS_OF(b), (std::vector<double>{10, 20, 30}));
  EXPECT_EQ(GET_PS_VALUE(s, 1) + GET_PS_VALUE(s, 2) + GET_PS_VALUE(s, 3), "onetwothree");
  EXPECT_EQ(GET_CX_VALUE(z, 1).IM, 2.0);
  EXPECT_EQ(GET_CX_VALUE(z, 2).IM, 3.0);
  EXPECT_EQ(GET_CX_VALUE(z, 3).IM, 1.0);
  EXPECT_TRUE(GET_B_VALUE(flags, 1));
  EXPECT_FALSE(GET_B_VALUE(flags, 2) || GET_B_VALUE(flags, 3));
}

// The classic heap sort, traced by hand on three equal keys: element 1 sifts
// in place, then element 3 is taken with element 1 moved to position 3, then
// element 2 with element 3 moved up, leaving companions 2, 3, 1 (the second
// case is from tests/interp/dataprocs_reference.py).
TEST_F(DataProcs, VsortIsTheUnstableHeapSort) {
  SYM_ENTRY_TYPE* key = REALS("key", {1, 1, 1});
  SYM_ENTRY_TYPE* tag = REALS("tag", {1, 2, 3});
  CALL(IPR_VSORT, {WHOLE(key), WHOLE(tag)});
  EXPECT_EQ(REALS_OF(tag), (std::vector<double>{2, 3, 1}));
  // Two equal keys after a smaller one keep the order the heap leaves.
  SYM_ENTRY_TYPE* k2 = REALS("k2", {5, 5, 1, 5});
  SYM_ENTRY_TYPE* t2 = REALS("t2", {1, 2, 3, 4});
  CALL(IPR_VSORT, {WHOLE(k2), WHOLE(t2)});
  // The three equal keys 5 carry tags 1, 2, 4 in input order but come out as 2, 4, 1. This shows
  // the sort is not stable.
  EXPECT_EQ(REALS_OF(k2), (std::vector<double>{1, 5, 5, 5}));
  EXPECT_EQ(REALS_OF(t2), (std::vector<double>{3, 2, 4, 1}));
}

TEST_F(DataProcs, VsortMovesAVariableNamedTwiceOnce) {
  SYM_ENTRY_TYPE* a = REALS("a", {3, 1, 2, 5, 4});
  SYM_ENTRY_TYPE* b = REALS("b", {30, 10, 20, 50, 40});
  // Applying the permutation to a or b a second time would scramble them again. The sorted results
  // show each distinct variable is moved once, however often it is named.
  CALL(IPR_VSORT, {WHOLE(a), WHOLE(b), WHOLE(a), WHOLE(b)});
  EXPECT_EQ(REALS_OF(a), (std::vector<double>{1, 2, 3, 4, 5}));
  EXPECT_EQ(REALS_OF(b), (std::vector<double>{10, 20, 30, 40, 50}));
}

TEST_F(DataProcs, VsortComparesInTheKeysType) {
  // Characters by their unsigned code: 0xE9 sorts after 'z'.
  SYM_ENTRY_TYPE* c = VAR("c", S_CHAR, {{1, 3}});
  // Compared as unsigned, 0xE9 is above every ASCII letter. As a signed char it would be negative
  // and sort first.
  PUT_C_VALUE(c, 1, '\xE9');
  PUT_C_VALUE(c, 2, 'z');
  PUT_C_VALUE(c, 3, 'A');
  CALL(IPR_VSORT, {WHOLE(c)});
  EXPECT_EQ(std::string({GET_C_VALUE(c, 1), GET_C_VALUE(c, 2), GET_C_VALUE(c, 3)}), "Az\xE9");
  // Strings byte by byte: upper case first, a prefix before its extensions.
  SYM_ENTRY_TYPE* s = VAR("s", S_STRING, {{1, 4}});
  const char* words[] = {"b", "ab", "B", "a"};
  for (int k = 1; k <= 4; ++k) PUT_PS_VALUE(s, k, words[k - 1]);
  SYM_ENTRY_TYPE* i = VAR("i", S_INTEGER, {{1, 4}});
  for (int k = 1; k <= 4; ++k) PUT_I_VALUE(i, k, k);
  CALL(IPR_VSORT, {WHOLE(s), WHOLE(i)});
  EXPECT_EQ(GET_PS_VALUE(s, 1) + "," + GET_PS_VALUE(s, 2) + "," + GET_PS_VALUE(s, 3) + "," +
                GET_PS_VALUE(s, 4),
            "B,a,ab,b");
  // i records where each string came from: B was 3, a was 4, ab was 2 and b was 1, packed as the
  // digits 3421.
  EXPECT_EQ(GET_I_VALUE(i, 1) * 1000 + GET_I_VALUE(i, 2) * 100 + GET_I_VALUE(i, 3) * 10 +
                GET_I_VALUE(i, 4),
            3421);
  // Booleans FALSE before TRUE; integers numerically.
  SYM_ENTRY_TYPE* b = VAR("b", S_BOOL, {{1, 3}});
  PUT_B_VALUE(b, 1, true);
  SYM_ENTRY_TYPE* n = VAR("n", S_INTEGER, {{1, 3}});
  PUT_I_VALUE(n, 1, -7);
  PUT_I_VALUE(n, 2, 2147483647);
  // Written as a difference because 2147483648 does not fit in an int literal.
  PUT_I_VALUE(n, 3, -2147483647 - 1);
  // n sorts to -2^31, -7, 2^31-1. The TRUE that stood beside -7 in b moves with it to position 2.
  CALL(IPR_VSORT, {WHOLE(n), WHOLE(b)});
  EXPECT_EQ(GET_I_VALUE(n, 1), -2147483647 - 1);
  EXPECT_EQ(GET_I_VALUE(n, 2), -7);
  EXPECT_TRUE(GET_B_VALUE(b, 2));
  CALL(IPR_VSORT, {WHOLE(b)});
  EXPECT_FALSE(GET_B_VALUE(b, 1) || GET_B_VALUE(b, 2));
  EXPECT_TRUE(GET_B_VALUE(b, 3));
}

// Complex keys follow their stored bytes, lowest address first: 1, -1 and 2
// differ only in the two top bytes (3F F0, BF F0, 40 00), which on a
// little-endian machine are compared last, F0 before 00 decides first.
TEST_F(DataProcs, VsortOrdersComplexKeysByTheirBytes) {
  SYM_ENTRY_TYPE* z = VAR("z", S_COMPLEX, {{1, 3}});
  PUT_CX_VALUE(z, 1, COMPLEX{1, 0});
  PUT_CX_VALUE(z, 2, COMPLEX{-1, 0});
  PUT_CX_VALUE(z, 3, COMPLEX{2, 0});
  // The byte comparison puts 2 before 1 before -1, which is not the numeric order.
  CALL(IPR_VSORT, {WHOLE(z)});
  EXPECT_EQ(GET_CX_VALUE(z, 1).RE, 2.0);
  EXPECT_EQ(GET_CX_VALUE(z, 2).RE, 1.0);
  EXPECT_EQ(GET_CX_VALUE(z, 3).RE, -1.0);
}

TEST_F(DataProcs, VsortOfDataVariablesMovesObservationsOnly) {
  SYM_ENTRY_TYPE* t = DATAVAR("t", {4, 2, 9, 1});
  SYM_ENTRY_TYPE* d = DATAVAR("d", {40, 20, 90, 10});
  SYM_ENTRY_TYPE* label = VAR("label", S_INTEGER, {{1, 4}});
  for (int k = 1; k <= 4; ++k) PUT_I_VALUE(label, k, k);
  // Set to a value other than 1 to show that the procedure restores the observation index.
  DATA_IDX = 3;
  CALL(IPR_VSORT, {IDENT(t), IDENT(d), WHOLE(label)});
  EXPECT_EQ(OBS(t, 4), (std::vector<double>{1, 2, 4, 9}));
  EXPECT_EQ(OBS(d, 4), (std::vector<double>{10, 20, 40, 90}));
  // t = 4, 2, 9, 1 is sorted by taking old positions 4, 2, 1, 3, so the first label becomes 4.
  EXPECT_EQ(GET_I_VALUE(label, 1), 4);
  // The statistics are recomputed from the new order: the sum is 1+2+4+9 = 16, and d's mean is 160
  // / 4 = 40.
  EXPECT_EQ(STAT(t, 4, DSUM), 16.0);
  EXPECT_EQ(STAT(t, 4, DMIN), 1.0);
  EXPECT_EQ(STAT(t, 4, DMAX), 9.0);
  EXPECT_EQ(STAT(d, 4, DMEAN), 40.0);
  EXPECT_EQ(DATA_IDX, 3);
  EXPECT_TRUE(MATCH_SPECIAL(t, SP_ISDATA));
  EXPECT_EQ(t->SUBDEF, nullptr);
}

TEST_F(DataProcs, VsortOfFewerThanTwoElementsDoesNothing) {
  SYM_ENTRY_TYPE* one = REALS("one", {7});
  SYM_ENTRY_TYPE* files = VAR("files", S_FILE, {{1, 1}});
  // With one element there is nothing to compare or assign, so a FILE array passes here, unlike
  // the three-element one that is refused below.
  CALL(IPR_VSORT, {WHOLE(files)});  // nothing is compared
  CALL(IPR_VSORT, {WHOLE(one)});
  EXPECT_EQ(REALS_OF(one), std::vector<double>{7});
  SYM_ENTRY_TYPE* single = DATAVAR("single", {5});
  SYM_ENTRY_TYPE* tag = REALS("tag", {8});
  CALL(IPR_VSORT, {IDENT(single), WHOLE(tag)});
  EXPECT_EQ(OBS(single, 1), std::vector<double>{5});
  // A single observation is left untouched, statistics included.
  EXPECT_EQ(STAT(single, 1, DSUM), 5.0);
}

TEST_F(DataProcs, VsortRefusesWhatItCannotSort) {
  SYM_ENTRY_TYPE* a = REALS("a", {3, 1, 2});
  SYM_ENTRY_TYPE* c = REALS("c", {1, 2});
  SYM_ENTRY_TYPE* x = VAR("x", S_REAL_);
  SYM_ENTRY_TYPE* files = VAR("files", S_FILE, {{1, 3}});
  SUBDEF_TYPE* three = nullptr;
  ADD_FORMAL_ARRAY_SUB(three, 1, 3);
  // A constant array. VSORT must assign to it, so it is refused.
  SYM_ENTRY_TYPE* fixed = DIMENSIONP("fixed", S_REAL_, three, SPECIAL_BIT(SP_CONST));
  struct CASE {
    std::function<void()> CALLING;
    const char* KIND;
    const char* MESSAGE;
  };
  // The expected texts, double spaces included, must match the reports character for character.
  const CASE cases[] = {
      {[] { CALL(IPR_VSORT, {}); }, "run time", "Too few arguments to VSORT"},
      {[&] { CALL(IPR_VSORT, {WHOLE(a), IDENT(x)}); }, "data",
       "Argument 2 to VSORT  was not an array; it was a IDENTIFIER"},
      {[&] { CALL(IPR_VSORT, {F(IFN_ABS, S_REAL_, S_REAL_, {R(1)}), WHOLE(a)}); }, "data",
       "Argument 1 to VSORT  was not an array; it was a FUNCTION"},
      {[&] { CALL(IPR_VSORT, {WHOLE(a), WHOLE(c)}); }, "data",
       "Argument 2 to VSORT  was not the same length as the first argument"},
      {[&] { CALL(IPR_VSORT, {WHOLE(files)}); }, "run time", "Can't compare a file type: files"},
      {[&] { CALL(IPR_VSORT, {WHOLE(a), WHOLE(files)}); }, "run time",
       "Can't assign to a file type: files"},
      {[&] { CALL(IPR_VSORT, {WHOLE(fixed)}); }, "run time", "Can't assign to this variable"},
  };
  // Each case runs in its own death test. The message streamed after it names the failing case.
  for (const CASE& c : cases)
    EXPECT_EXIT(DIE_REPORTING(c.CALLING()), testing::ExitedWithCode(EXIT_ERROR),
                REPORT(c.KIND, c.MESSAGE))
        << c.MESSAGE;
  // A data variable counts its observations, not its statistics.
  SYM_ENTRY_TYPE* d = DATAVAR("d", {1, 2, 3, 4});
  // Eleven matches d's storage (4 observations + 7 statistics) but not its observation count, so
  // the lengths differ.
  SYM_ENTRY_TYPE* eleven = REALS("eleven", std::vector<double>(11, 0.0));
  EXPECT_EXIT(DIE_REPORTING(CALL(IPR_VSORT, {IDENT(d), WHOLE(eleven)})),
              testing::ExitedWithCode(EXIT_ERROR),
              REPORT("data", "Argument 2 to VSORT  was not the same length as the first argument"));
}

// ---- ARRAYTODATA and DATATOARRAY ----

TEST_F(DataProcs, ArrayAndDataConvertBackAndForthWithFreshStatistics) {
  // Three observations; whatever stood in the statistic places is replaced.
  SYM_ENTRY_TYPE* a = REALS("a", {1, 2, 3, -99, -99, -99, -99, -99, -99, -99});
  // N_OBS is zero here, so ten elements mean 10 - 7 = 3 observations, and the conversion sets
  // N_OBS to 3.
  CALL(IPR_ARRAY2DATA, {WHOLE(a)});
  EXPECT_EQ(N_OBS, 3);
  EXPECT_TRUE(MATCH_SPECIAL(a, SP_ISDATA));
  // The bounds are dropped, but SIZE still counts the statistic places.
  EXPECT_EQ(a->SUBDEF, nullptr);
  EXPECT_EQ(a->SIZE, 10);
  // For 1, 2, 3: sum 6, sum of squares 1+4+9 = 14, mean 2, variance (14 - 3*4)/2 = 1, standard
  // deviation 1, minimum 1, maximum 3.
  const double expected[] = {6, 14, 2, 1, 1, 1, 3};  // SUM SUMSQ MEAN VAR STDEV MIN MAX
  for (int k = DSUM; k < DSTAT_END; ++k) EXPECT_EQ(STAT(a, 3, k), expected[k - 1]) << k;
  // The node parsed as a whole array now names a data variable: the vector
  // functions average its observations.
  EXPECT_DOUBLE_EQ(RV(IFN_VMEAN, {WHOLE(a), I(1)}), 2.0);

  // Going back gives the variable bounds 1 to SIZE and makes every stored value, statistics
  // included, an element.
  CALL(IPR_DATA2ARRAY, {WHOLE(a)});
  EXPECT_FALSE(MATCH_SPECIAL(a, SP_ISDATA));
  ASSERT_NE(a->SUBDEF, nullptr);
  EXPECT_EQ(a->SUBDEF->NDIMS, 1);
  EXPECT_EQ(a->SUBDEF->LOW[0], 1);
  EXPECT_EQ(a->SUBDEF->HI[0], 10);
  EXPECT_EQ(REALS_OF(a), (std::vector<double>{1, 2, 3, 6, 14, 2, 1, 1, 1, 3}));
  EXPECT_DOUBLE_EQ(RV(IFN_VSUM, {IDENT(a), I(1)}), 34.0);  // all ten elements now

  // Edit an observation as an array, and the way back recomputes.
  PUT_R_VALUE(a, 3, 9);
  CALL(IPR_ARRAY2DATA, {IDENT(a)});
  EXPECT_EQ(N_OBS, 3);
  EXPECT_EQ(STAT(a, 3, DSUM), 12.0);
  EXPECT_EQ(STAT(a, 3, DMAX), 9.0);
  EXPECT_EQ(STAT(a, 3, DVAR), 19.0);  // (1 + 4 + 81 - 3 * 16) / 2
}

TEST_F(DataProcs, ConversionsTakeSeveralArgumentsInTurn) {
  // Sets N_OBS to 2, so arrays of 2 + 7 = 9 elements qualify for conversion.
  DATAVAR("t", {5, 6});
  SYM_ENTRY_TYPE* p = REALS("p", std::vector<double>(9, 1.0));
  SYM_ENTRY_TYPE* q = REALS("q", std::vector<double>(9, 2.0));
  CALL(IPR_ARRAY2DATA, {WHOLE(p), WHOLE(q)});
  EXPECT_TRUE(MATCH_SPECIAL(p, SP_ISDATA) && MATCH_SPECIAL(q, SP_ISDATA));
  // q's two observations of 2 sum to 4. The seven elements after them are overwritten with
  // statistics.
  EXPECT_EQ(STAT(q, 2, DSUM), 4.0);
  CALL(IPR_DATA2ARRAY, {IDENT(p), IDENT(q)});
  EXPECT_FALSE(MATCH_SPECIAL(p, SP_ISDATA) || MATCH_SPECIAL(q, SP_ISDATA));
  EXPECT_EQ(ELEMENT_COUNT(q), 9);
}

TEST_F(DataProcs, ConversionsRefuseTheWrongKindOfVariable) {
  // Ten elements are needed: three observations plus seven statistics.
  DATAVAR("t", {5, 6, 7});  // N_OBS is 3: arrays must have 10 elements
  SYM_ENTRY_TYPE* nine = REALS("nine", std::vector<double>(9, 0.0));
  SYM_ENTRY_TYPE* ints = VAR("ints", S_INTEGER, {{1, 10}});
  SYM_ENTRY_TYPE* plain = REALS("plain", std::vector<double>(10, 0.0));
  EXPECT_EXIT(DIE_REPORTING(CALL(IPR_ARRAY2DATA, {WHOLE(nine)})),
              testing::ExitedWithCode(EXIT_ERROR),
              REPORT("data", "Argument nine is the wrong length  to be converted to a DATAARRAY"));
  EXPECT_EXIT(DIE_REPORTING(CALL(IPR_ARRAY2DATA, {WHOLE(ints)})),
              testing::ExitedWithCode(EXIT_ERROR),
              REPORT("data", "Argument ints is the wrong type  to be converted to a DATAARRAY"));
  EXPECT_EXIT(DIE_REPORTING(CALL(IPR_DATA2ARRAY, {WHOLE(plain)})),
              testing::ExitedWithCode(EXIT_ERROR),
              REPORT("data", "plain isn't a data variable.  Can't change it to an array."));
  // Without observations an array needs room for the seven statistics.
  N_OBS = 0;
  SYM_ENTRY_TYPE* six = REALS("six", std::vector<double>(6, 0.0));
  EXPECT_EXIT(DIE_REPORTING(CALL(IPR_ARRAY2DATA, {WHOLE(six)})),
              testing::ExitedWithCode(EXIT_ERROR),
              REPORT("data", "Argument six is the wrong length  to be converted to a DATAARRAY"));
  SYM_ENTRY_TYPE* seven = REALS("seven", std::vector<double>(7, 0.0));
  CALL(IPR_ARRAY2DATA, {WHOLE(seven)});
  // A seven-element array becomes a data variable with no observations and leaves the count at
  // zero.
  EXPECT_EQ(N_OBS, 0);
  // The timing blocks resize the built-in PROFILE array.
  SYM_ENTRY_TYPE* profile = FIND_SYM_P("PROFILE");
  // Giving PROFILE the accepted length leaves only its own kind as the reason for refusal. It is
  // set back to one element afterwards.
  profile->SIZE = 7;
  profile->SUBDEF->HI[0] = 7;
  EXPECT_EXIT(DIE_REPORTING(CALL(IPR_ARRAY2DATA, {WHOLE(profile)})),
              testing::ExitedWithCode(EXIT_ERROR),
              REPORT("data", "Argument PROFILE is the wrong type  to be converted to a DATAARRAY"));
  profile->SIZE = 1;
  profile->SUBDEF->HI[0] = 1;
  // A VAR parameter only borrows its caller's storage.
  SYM_ENTRY_TYPE* formal = VAR("formal", S_REAL_, {{1, 7}});
  // Marking the array a VAR parameter is enough to refuse the conversion, whatever its length.
  ADD_SPECIAL(formal, SP_VARPARAM);
  EXPECT_EXIT(
      DIE_REPORTING(CALL(IPR_ARRAY2DATA, {WHOLE(formal)})), testing::ExitedWithCode(EXIT_ERROR),
      REPORT("data", "Argument formal is a VAR parameter and can't be converted to a DATAARRAY"));
}

// ---- BOOTSTRAP ----

// Expected frequencies and heap-sort orders come from a separate rendering of
// the generator recurrence, of the unit-by-unit resampling and of the heap
// sort: tests/interp/dataprocs_reference.py prints every one of them.
TEST_F(DataProcs, BootstrapDrawsEveryUnitFromTheGenerator) {
  SYM_ENTRY_TYPE* f = DATAVAR("f", {1, 1, 1, 1, 1});
  SYM_ENTRY_TYPE* b = DATAVAR("b", {0, 0, 0, 0, 0});
  USE_SEED(12345);
  DATA_IDX = 4;
  // f gives every observation one unit, so five units are drawn with replacement. b counts how
  // often each observation was drawn.
  CALL(IPR_BOOTSTRAP_, {IDENT(f), IDENT(b)});
  EXPECT_EQ(OBS(b, 5), (std::vector<double>{2, 0, 3, 0, 0}));
  EXPECT_EQ(STAT(b, 5, DSUM), 5.0);  // the resample keeps the total: N_OBS
  EXPECT_EQ(STAT(b, 5, DMAX), 3.0);
  // The procedure restores the observation index that was set before the call.
  EXPECT_EQ(DATA_IDX, 4);
  // The same seed gives the same resample.
  USE_SEED(12345);
  CALL(IPR_BOOTSTRAP_, {IDENT(f), IDENT(b)});
  EXPECT_EQ(OBS(b, 5), (std::vector<double>{2, 0, 3, 0, 0}));
}

TEST_F(DataProcs, BootstrapUnitsFollowRoundedFrequencies) {
  // Rounded 2, 0, 3, 2, -1: six units, owned by observations 1, 3 and 4 in
  // order; the negative frequency lowers the total and owns none.
  SYM_ENTRY_TYPE* f = DATAVAR("f", {2, 0, 3, 1.5, -1});
  SYM_ENTRY_TYPE* b = DATAVAR("b", std::vector<double>(5, 9.0));
  USE_SEED(7);
  CALL(IPR_BOOTSTRAP_, {IDENT(f), IDENT(b)});
  EXPECT_EQ(OBS(b, 5), (std::vector<double>{2, 0, 3, 1, 0}));
  EXPECT_EQ(STAT(b, 5, DSUM), 6.0);
  // Halves go to the even neighbour: 2.5 is two units, 0.4 none.
  SYM_ENTRY_TYPE* g = DATAVAR("g", {2.5, 0.4, 3});
  SYM_ENTRY_TYPE* h = DATAVAR("h", {0, 0, 0});
  USE_SEED(99);
  CALL(IPR_BOOTSTRAP_, {IDENT(g), IDENT(h)});
  EXPECT_EQ(OBS(h, 3), (std::vector<double>{1, 0, 4}));
  // Frequencies summing to less than one draw nothing.
  SYM_ENTRY_TYPE* none = DATAVAR("none", {0.2, -3, 0});
  SYM_ENTRY_TYPE* out = DATAVAR("out", {5, 5, 5});
  // The total is below one, so no draw is made and out's earlier 5s are replaced by zeros.
  CALL(IPR_BOOTSTRAP_, {IDENT(none), IDENT(out)});
  EXPECT_EQ(OBS(out, 3), (std::vector<double>{0, 0, 0}));
}

TEST_F(DataProcs, BootstrapIntoTheFrequencyVariableUpdatesTheTotal) {
  SYM_ENTRY_TYPE* f = DATAVAR("f", {1, 2, 3, 4});
  SYM_ENTRY_TYPE* freq = DATAVAR("FREQ", {0, 0, 0, 0});
  // Naming the result as the space's frequency variable makes BOOTSTRAP store the new total,
  // 1+2+3+4 = 10, in both TOTAL_OBS counters.
  space.FREQDAT = freq;
  USE_SEED(3);
  CALL(IPR_BOOTSTRAP_, {IDENT(f), IDENT(freq)});
  EXPECT_EQ(STAT(freq, 4, DSUM), 10.0);
  EXPECT_EQ(TOTAL_OBS, 10);
  EXPECT_EQ(space.TOTAL_OBS, 10);
}

TEST_F(DataProcs, BootstrapNeedsDataVariablesAndASeed) {
  SYM_ENTRY_TYPE* f = DATAVAR("f", {1, 1});
  SYM_ENTRY_TYPE* a = REALS("a", {1, 1});
  EXPECT_EXIT(DIE_REPORTING(CALL(IPR_BOOTSTRAP_, {WHOLE(a), IDENT(f)})),
              testing::ExitedWithCode(EXIT_ERROR),
              REPORT("data", "a isn't a data variable.  Can't use it as an argument to BOOTSTRAP"));
  SYM_ENTRY_TYPE* y = VAR("y", S_REAL_);
  EXPECT_EXIT(DIE_REPORTING(CALL(IPR_BOOTSTRAP_, {IDENT(f), IDENT(y)})),
              testing::ExitedWithCode(EXIT_ERROR),
              REPORT("data", "y isn't a data variable.  Can't use it as an argument to BOOTSTRAP"));
  // A seed of -1 is refused before any draw.
  RANDOMSEED = -1;
  EXPECT_EXIT(DIE_REPORTING(CALL(IPR_BOOTSTRAP_, {IDENT(f), IDENT(f)})),
              testing::ExitedWithCode(EXIT_ERROR), REPORT("math", "Bad random seed: -1"));
}

TEST_F(DataProcs, ArraysMadeDataServeWithoutADataStatement) {
  // With no data space, the conversion still sets N_OBS to 10 - 7 = 3, and BOOTSTRAP works on the
  // converted arrays.
  CUR_VARS = nullptr;
  SYM_ENTRY_TYPE* f = REALS("f", {1, 1, 1, 0, 0, 0, 0, 0, 0, 0});
  SYM_ENTRY_TYPE* g = REALS("g", std::vector<double>(10, 0.0));
  CALL(IPR_ARRAY2DATA, {WHOLE(f), WHOLE(g)});
  USE_SEED(17);
  CALL(IPR_BOOTSTRAP_, {WHOLE(f), WHOLE(g)});
  EXPECT_EQ(OBS(g, 3), (std::vector<double>{0, 1, 2}));  // dataprocs_reference.py
  EXPECT_EQ(STAT(g, 3, DSUM), 3.0);
}

TEST_F(DataProcs, DataProceduresStopAtRowsAVariableDoesNotHold) {
  SYM_ENTRY_TYPE* old = DATAVAR("old", {1, 2});
  SYM_ENTRY_TYPE* f = DATAVAR("f", {1, 1, 1});
  USE_SEED(5);
  // N_OBS is 3 from f, but old holds two observations, so writing a third to it is reported.
  EXPECT_EXIT(DIE_REPORTING(CALL(IPR_BOOTSTRAP_, {IDENT(f), IDENT(old)})),
              testing::ExitedWithCode(EXIT_ERROR),
              REPORT("sym table", "Observation 3 of data variable old does not exist"));
}

// ---- DRAWDOWN ----

TEST_F(DataProcs, DrawdownRemovesUnitsAtRandom) {
  SYM_ENTRY_TYPE* f = DATAVAR("f", {3, 1, 4, 1, 5});
  USE_SEED(2024);
  DATA_IDX = 2;
  // The units total 3+1+4+1+5 = 14. Removing 6 leaves 8, spread over the draws made from seed
  // 2024.
  CALL(IPR_DRAWDOWN, {IDENT(f), I(6)});
  EXPECT_EQ(OBS(f, 5), (std::vector<double>{3, 0, 1, 0, 4}));
  EXPECT_EQ(STAT(f, 5, DSUM), 8.0);  // 14 - 6
  EXPECT_EQ(DATA_IDX, 2);
  // Only the observations drawn are rounded; each draw takes one unit.
  SYM_ENTRY_TYPE* g = DATAVAR("g", {2.5, 0.5, 3.7, -1, 2});
  USE_SEED(31);
  CALL(IPR_DRAWDOWN, {IDENT(g), R(4.9)});  // a real count is truncated
  // Observations 1 and 3 were drawn. 2.5 rounds to 2 and loses both units, and 3.7 rounds to 4 and
  // loses two, four in all. 0.5 and -1 were not drawn and keep their unrounded values.
  EXPECT_EQ(OBS(g, 5), (std::vector<double>{0, 0.5, 2, -1, 2}));
  // Removing every unit leaves none.
  SYM_ENTRY_TYPE* h = DATAVAR("h", {2, 0, 1});
  USE_SEED(11);
  // The total of 3 equals the count removed, so every frequency ends at zero.
  CALL(IPR_DRAWDOWN, {IDENT(h), I(3)});
  EXPECT_EQ(OBS(h, 3), (std::vector<double>{0, 0, 0}));
}

TEST_F(DataProcs, DrawdownStopsBeforeDrawingMoreThanThereIs) {
  SYM_ENTRY_TYPE* f = DATAVAR("f", {1, 2, 1.5});
  SYM_ENTRY_TYPE* a = REALS("a", {1});
  // The rounded total 1 + 2 + 2 = 5 is below 6. Since the bad seed is not reported, the count
  // check comes before any draw.
  RANDOMSEED = -1;  // no draw is attempted
  EXPECT_EXIT(DIE_REPORTING(CALL(IPR_DRAWDOWN, {IDENT(f), I(6)})),
              testing::ExitedWithCode(EXIT_ERROR),
              REPORT("data", "DRAWDOWN: Can't remove 6 when the sum of frequencies is 5"));
  EXPECT_EXIT(DIE_REPORTING(CALL(IPR_DRAWDOWN, {WHOLE(a), I(1)})),
              testing::ExitedWithCode(EXIT_ERROR),
              REPORT("data", "a isn't a data variable.  Can't use it as an argument to DRAWDOWN"));
}

// ---- COPYDATAVAR ----

TEST_F(DataProcs, CopydatavarCopiesEveryRowAndItsStatistics) {
  SYM_ENTRY_TYPE* from = DATAVAR("from", {4, 8, 6});
  SYM_ENTRY_TYPE* to = DATAVAR("to", {0, 0, 0});
  CALL(IPR_COPYDATAVAR, {IDENT(from), IDENT(to)});
  EXPECT_EQ(OBS(to, 3), (std::vector<double>{4, 8, 6}));
  for (int k = DSUM; k < DSTAT_END; ++k) EXPECT_EQ(STAT(to, 3, k), STAT(from, 3, k)) << k;
  // For 4, 8, 6 the mean is 6, so the variance is (4 + 4 + 0) / 2 = 4.
  EXPECT_EQ(STAT(to, 3, DVAR), 4.0);
  SYM_ENTRY_TYPE* x = VAR("x", S_REAL_);
  EXPECT_EXIT(DIE_REPORTING(CALL(IPR_COPYDATAVAR, {IDENT(from), IDENT(x)})),
              testing::ExitedWithCode(EXIT_ERROR),
              REPORT("data",
                     "x isn't a data variable.  Can't use it as an argument to COPYDATAVAR"));
}

// ---- Vector functions over arrays and data variables ----

TEST_F(DataProcs, QuantileWeightsStayWithTheirObservations) {
  // The only weighted observation is the smallest, 1.
  SYM_ENTRY_TYPE* x = DATAVAR("x", {3, 1, 2});
  SYM_ENTRY_TYPE* w = DATAVAR("w", {0, 1, 0});
  // Only observation 2 carries weight, so its value 1 is the median. The weights follow their own
  // observations through the sort.
  EXPECT_EQ(RV(IFN_VMEDIAN, {IDENT(x), IDENT(w)}), 1.0);
  EXPECT_EQ(OBS(x, 3), (std::vector<double>{3, 1, 2}));  // x is left as it was
}

TEST_F(DataProcs, QuantilesOfOneElementAndPastTheLast) {
  SYM_ENTRY_TYPE* one = REALS("one", {7.5});
  for (bool alt : {false, true}) {
    ALT_VQUANTILE = alt;
    EXPECT_EQ(RV(IFN_VMEDIAN, {WHOLE(one), I(1)}), 7.5);
    EXPECT_EQ(RV(IFN_VQUANTILE, {WHOLE(one), I(0), R(0)}), 7.5);
    // With one element, every quantile of either method is that element.
    EXPECT_EQ(RV(IFN_VQUANTILE, {WHOLE(one), I(3), R(1)}), 7.5);
  }
  ALT_VQUANTILE = false;
  SYM_ENTRY_TYPE* four = REALS("four", {4, 1, 3, 2});
  EXPECT_EQ(RV(IFN_VQUANTILE, {WHOLE(four), I(1), R(0.9)}), 4.0);  // h = 4.5: x(4), x(5) = 4
  EXPECT_EQ(RV(IFN_VQUANTILE, {WHOLE(four), I(1), R(1)}), 4.0);
  EXPECT_EQ(RV(IFN_VQUANTILE, {WHOLE(four), I(1), R(0)}), 1.0);
  // Sorted 1, 2, 3, 4 with h = (n + 1) q = 1.25 gives 1 + 0.25 * (2 - 1). h = 0 gives the first
  // element, and h = 5 gives the last.
  EXPECT_EQ(RV(IFN_VQUANTILE, {WHOLE(four), I(1), R(0.25)}), 1.25);
}

TEST_F(DataProcs, HarrellDavisQuantileWeighsEveryOrderStatistic) {
  SYM_ENTRY_TYPE* x = DATAVAR("x", {4, 1, 3, 2, 10});
  ALT_VQUANTILE = true;
  for (double q : {0.25, 0.5, 0.8}) {
    // n + 1 = 6: order statistic i of 5 is weighted by the increase of the regularized incomplete
    // beta with these parameters from (i-1)/5 to i/5.
    double a = 6 * q, b = 6 * (1 - q), want = 0;
    const double sorted[] = {1, 2, 3, 4, 10};
    for (int i = 1; i <= 5; ++i)
      want += (boost::math::ibeta(a, b, i / 5.0) - boost::math::ibeta(a, b, (i - 1) / 5.0)) *
              sorted[i - 1];
    EXPECT_NEAR(RV(IFN_VQUANTILE, {IDENT(x), I(1), R(q)}), want, 1e-12) << q;
  }
  ALT_VQUANTILE = false;
}

// 50 values a few units apart around 1e9 and 1e15 with whole-number
// weights; exact variances from tests/interp/variance_reference.py (numpy
// agrees near 1e9; near 1e15 its plain two-pass sum is off by 3e-4).
struct FarFromZero {
  std::vector<double> x, w;
  // The exact unweighted and weighted sample variances of x.
  double variance, weighted;
};

FarFromZero NEAR_1E9() {
  FarFromZero c{{}, {}, 2080849.0 / 156800, 7325823.0 / 496000};
  for (int i = 1; i <= 50; ++i) {
    // 37 and 50 share no factor, so 37i mod 50 takes each value 0 to 49 once over i = 1 to 50.
    // This gives steps of a quarter, nudged by eighths.
    c.x.push_back(1e9 + (37 * i % 50) / 4.0 + (i % 3) / 8.0);
    c.w.push_back(1 + i % 4);
  }
  return c;
}

FarFromZero NEAR_1E15() {
  FarFromZero c{{}, {}, 425.0 / 8, 1080703.0 / 20200};
  for (int i = 1; i <= 50; ++i) {
    // The same holds for 7i mod 50, giving half-unit steps on top of 1e15.
    c.x.push_back(1e15 + (7 * i % 50) / 2.0);
    c.w.push_back(1 + i % 3);
  }
  return c;
}

TEST_F(DataProcs, VarianceOfValuesFarFromZero) {
  int k = 0;
  for (const FarFromZero& c : {NEAR_1E9(), NEAR_1E15()}) {
    // The tag keeps the second case's symbols apart from the first's.
    std::string tag = std::to_string(k++);
    SYM_ENTRY_TYPE* xa = REALS("xa" + tag, c.x);
    SYM_ENTRY_TYPE* wa = REALS("wa" + tag, c.w);
    SYM_ENTRY_TYPE* xd = DATAVAR("xd" + tag, c.x);
    SYM_ENTRY_TYPE* wd = DATAVAR("wd" + tag, c.w);
    // The tolerance is relative: each bound is scaled by the value it checks.
    const double tol = 1e-12;
    // Unit weights, a weight array, per-observation weights.
    EXPECT_NEAR(RV(IFN_VVARIANCE, {WHOLE(xa), I(1)}), c.variance, tol * c.variance) << tag;
    EXPECT_NEAR(RV(IFN_VVARIANCE, {WHOLE(xa), WHOLE(wa)}), c.weighted, tol * c.weighted) << tag;
    EXPECT_NEAR(RV(IFN_VVARIANCE, {IDENT(xd), IDENT(wd)}), c.weighted, tol * c.weighted) << tag;
    EXPECT_NEAR(RV(IFN_VSTDEV, {IDENT(xd), IDENT(wd)}), std::sqrt(c.weighted),
                tol * std::sqrt(c.weighted))
        << tag;
    EXPECT_NEAR(RV(IFN_VSTDEV, {WHOLE(xa), I(1)}), std::sqrt(c.variance),
                tol * std::sqrt(c.variance))
        << tag;
    // The statistics variables of the data variable.
    EXPECT_NEAR(STAT(xd, 50, DVAR), c.variance, tol * c.variance) << tag;
    EXPECT_NEAR(STAT(xd, 50, DSTDEV), std::sqrt(c.variance), tol * std::sqrt(c.variance)) << tag;
  }
}

TEST_F(DataProcs, VarianceOfEqualValuesIsZeroNeverNegative) {
  // 0.1 has no exact binary form. The variance of seven copies must still come out as exactly
  // zero.
  SYM_ENTRY_TYPE* x = REALS("x", std::vector<double>(7, 0.1));
  EXPECT_EQ(RV(IFN_VVARIANCE, {WHOLE(x), I(1)}), 0.0);
  // A constant weight of 0.5 still gives zero.
  EXPECT_EQ(RV(IFN_VSTDEV, {WHOLE(x), R(0.5)}), 0.0);
}

// ---- Not-a-number and empty data in sorting and order statistics ----

TEST_F(DataProcs, SortPutsNotANumberLast) {
  const double nan = std::nan("");
  SYM_ENTRY_TYPE* a = REALS("a", {3, nan, 1, 5, nan, 2, 4});
  SYM_ENTRY_TYPE* b = REALS("b", {30, -1, 10, 50, -2, 20, 40});
  CALL(IPR_VSORT, {WHOLE(a), WHOLE(b)});
  std::vector<double> sorted = REALS_OF(a);
  EXPECT_EQ(std::vector<double>(sorted.begin(), sorted.begin() + 5),
            (std::vector<double>{1, 2, 3, 4, 5}));
  EXPECT_TRUE(std::isnan(sorted[5]) && std::isnan(sorted[6]));
  std::vector<double> carried = REALS_OF(b);
  EXPECT_EQ(std::vector<double>(carried.begin(), carried.begin() + 5),
            (std::vector<double>{10, 20, 30, 40, 50}));
  // The two NaN keys end in positions 6 and 7 in an order the heap decides, so only the set of
  // their companions is checked.
  EXPECT_EQ(std::min(carried[5], carried[6]), -2);
  EXPECT_EQ(std::max(carried[5], carried[6]), -1);
  // A data variable likewise, its statistics recomputed.
  SYM_ENTRY_TYPE* d = DATAVAR("d", {nan, 2, 1});
  CALL(IPR_VSORT, {IDENT(d)});
  EXPECT_EQ(OBS(d, 3)[0], 1);
  EXPECT_EQ(OBS(d, 3)[1], 2);
  EXPECT_TRUE(std::isnan(OBS(d, 3)[2]));
}

TEST_F(DataProcs, OrderStatisticsOfDataHoldingNotANumber) {
  const double nan = std::nan("");
  SYM_ENTRY_TYPE* x = REALS("x", {1, nan, 2.5, 4, 0.5});
  SYM_ENTRY_TYPE* y = REALS("y", {1, 3, 2.5, 4, 0.5});
  SYM_ENTRY_TYPE* w = REALS("w", {1, 1, nan, 1, 1});
  for (bool alt : {false, true}) {
    ALT_VQUANTILE = alt;
    // A NaN in the values, or in a weight, makes the median and quantile NaN under both methods.
    EXPECT_TRUE(std::isnan(RV(IFN_VMEDIAN, {WHOLE(x), I(1)}))) << alt;
    EXPECT_TRUE(std::isnan(RV(IFN_VQUANTILE, {WHOLE(x), I(1), R(0.25)}))) << alt;
    EXPECT_TRUE(std::isnan(RV(IFN_VMEDIAN, {WHOLE(y), WHOLE(w)}))) << alt;
    EXPECT_TRUE(std::isnan(RV(IFN_VMEAN, {WHOLE(x), I(1)})));
    EXPECT_TRUE(std::isfinite(RV(IFN_VMEDIAN, {WHOLE(y), I(1)}))) << alt;
  }
  ALT_VQUANTILE = false;
  // Without it the median of 0.5, 1, 2.5, 3, 4 is 2.5.
  EXPECT_EQ(RV(IFN_VMEDIAN, {WHOLE(y), I(1)}), 2.5);
  // x keeps its order.
  std::vector<double> kept = REALS_OF(x);
  EXPECT_EQ(kept[0], 1);
  EXPECT_TRUE(std::isnan(kept[1]));
  EXPECT_EQ(kept[4], 0.5);
}

TEST_F(DataProcs, OrderStatisticsOfEmptyData) {
  // With no observations, the variable holds only its seven statistic places.
  SYM_ENTRY_TYPE* e = DATAVAR("e", {});
  for (bool alt : {false, true}) {
    ALT_VQUANTILE = alt;
    EXPECT_TRUE(std::isnan(RV(IFN_VMEDIAN, {IDENT(e), I(1)}))) << alt;
    EXPECT_TRUE(std::isnan(RV(IFN_VQUANTILE, {IDENT(e), I(1), R(0.9)}))) << alt;
  }
  ALT_VQUANTILE = false;
  CALL(IPR_VSORT, {IDENT(e)});
  // Sorting nothing leaves the observation count at zero.
  EXPECT_EQ(DATA_OBSERVATIONS(e), 0);
}

TEST_F(DataProcs, HarrellDavisAtZeroAndOneIsTheMinimumAndMaximum) {
  SYM_ENTRY_TYPE* x = DATAVAR("x", {4, 1, 3, 2, 10});
  ALT_VQUANTILE = true;
  // At q = 0 or 1, one beta parameter is zero, so all the weight lands on the smallest or the
  // largest order statistic.
  EXPECT_EQ(RV(IFN_VQUANTILE, {IDENT(x), I(1), R(0)}), 1.0);
  EXPECT_EQ(RV(IFN_VQUANTILE, {IDENT(x), I(1), R(1)}), 10.0);
  ALT_VQUANTILE = false;
}

TEST_F(DataProcs, ComplexVarianceFollowsTheFormula) {
  SYM_ENTRY_TYPE* z = VAR("z", S_COMPLEX, {{1, 3}});
  const std::complex<double> values[] = {{1, 1}, {2, 0}, {3, -1}};
  for (int k = 1; k <= 3; ++k)
    PUT_CX_VALUE(z, k, COMPLEX{values[k - 1].real(), values[k - 1].imag()});
  // The weight 1+i is passed as the second argument below. The expected value is the weighted
  // variance formula, evaluated in complex arithmetic.
  std::complex<double> w{1, 1}, sw = 0, swx = 0, swxx = 0;
  for (const std::complex<double>& x : values) {
    sw += w;
    swx += w * x;
    swxx += w * (x * x);
  }
  std::complex<double> want = (swxx - swx * swx / sw) / (sw - 1.0);
  COMPLEX got = CXFUNC(F(IFN_VVARIANCE, S_COMPLEX, S_COMPLEX, {WHOLE(z), CX(1, 1)}));
  EXPECT_NEAR(got.RE, want.real(), 1e-13);
  EXPECT_NEAR(got.IM, want.imag(), 1e-13);
  COMPLEX sd = CXFUNC(F(IFN_VSTDEV, S_COMPLEX, S_COMPLEX, {WHOLE(z), CX(1, 1)}));
  std::complex<double> root = std::sqrt(want);
  EXPECT_NEAR(sd.RE, root.real(), 1e-13);
  EXPECT_NEAR(sd.IM, root.imag(), 1e-13);
}

TEST_F(DataProcs, VectorFunctionsReadTheVariableAsItIsNow) {
  SYM_ENTRY_TYPE* d = DATAVAR("d", {2, 4, 6});
  DATA_IDX = 2;
  // The mean of 2, 4, 6 is 4. DATA_IDX stays as it was set.
  EXPECT_DOUBLE_EQ(RV(IFN_VMEAN, {IDENT(d), I(1)}), 4.0);
  EXPECT_EQ(DATA_IDX, 2);
  CALL(IPR_DATA2ARRAY, {IDENT(d)});
  // Now ten elements: the three observations and their seven statistics.
  EXPECT_DOUBLE_EQ(RV(IFN_VMAX, {IDENT(d)}), 56.0);  // SUMSQ
  SYM_ENTRY_TYPE* x = VAR("x", S_REAL_);
  // A plain scalar is neither an array nor a data variable, so VSUM refuses it.
  EXPECT_EXIT(DIE_REPORTING(RV(IFN_VSUM, {IDENT(x), I(1)})), testing::ExitedWithCode(EXIT_ERROR),
              REPORT("data", "Argument 1 to VSUM was not an array or data variable, it was "
                             "IDENTIFIER"));
}

}  // namespace
}  // namespace tav
