/*
 * Tests the statement executor by building statement and expression trees by hand, running them
 * with RUN_STATEMENTS or evaluating them with IFUNC/RFUNC, and then reading variables back or
 * expecting a fatal exit with a given report. The Exec fixture adds helpers that define user
 * functions and procedures in their own scope table, add locals, and build call nodes. These
 * helpers swap the global TABLE and must restore it. Tests that change globals such as DATA_IDX,
 * DEBUG_EXEC or PARSE_ONLY set them back themselves. Fatal cases run inside EXPECT_EXIT, so the
 * error ends a child process and not the test run.
 */
#include <gtest/gtest.h>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "interp/exec.h"
#include "interp/interp_fixture.h"
#include "platform/stack.h"
#include "platform/thread_on_stack.h"

namespace tav {
namespace {

// Builds user routines the way the parser would, so that tests can exercise calls, recursion and
// VAR parameters without source text.
class Exec : public InterpTest {
 protected:
  // SYM is the name a call refers to. DEF holds the routine's scope table, its formals (FARGS),
  // its result variable (RETV) and its body (UPROC), which each test assigns after creating the
  // symbols the body needs.
  struct ROUTINE {
    SYM_ENTRY_TYPE* SYM;
    STATEMENT_PTR DEF;
  };
  // IS_VAR makes the formal by-reference: it gets the SP_VARPARAM attribute, and array bounds if
  // DEFINE was given var_bounds.
  struct FORMAL {
    const char* NAME;
    SYM_TYPE TYPE;
    bool IS_VAR;
  };

  // A user function (result type given) or procedure (S_UNDEF) with its own
  // scope table and formals, as the parser defines one.
  static ROUTINE DEFINE(const std::string& name, SYM_TYPE result, std::vector<FORMAL> formals,
                        std::vector<std::pair<int32_t, int32_t>> var_bounds = {}) {
    // A result type of S_UNDEF selects a procedure; any other type selects a function of that
    // type.
    bool function = result != S_UNDEF;
    SYM_ENTRY_TYPE* sym = DIMENSIONP(name, function ? S_FUNC : S_PROC, nullptr, 0);
    STATEMENT_PTR def = ST(function ? ST_FUNC_DEFINE : ST_PROC_DEFINE);
    // TABLE points at the routine's new table while the formals and RETURN are defined, so that
    // they land in the routine's scope. The pop at the end is required, or later VARs would be
    // defined inside the routine.
    def->STABLE = KEEP(PUSH_T(TABLE));
    TABLE = def->STABLE;
    for (const FORMAL& f : formals) {
      SUBDEF_TYPE* sub = nullptr;
      // The same var_bounds apply to every VAR formal, and non-VAR formals stay scalar. For
      // example, {{1, 3}} makes fill's v a three-element array.
      if (f.IS_VAR)
        for (auto [lo, hi] : var_bounds) ADD_FORMAL_ARRAY_SUB(sub, lo, hi);
      SPECIAL_TYPE attributes = f.IS_VAR ? SPECIAL_BIT(SP_VARPARAM) : 0;
      def->FARGS.push_back(DIMENSIONP_VAR(f.NAME, f.TYPE, sub, attributes, f.IS_VAR));
    }
    // The result variable is defined after the formals, so FARGS indexes match the order of the
    // formals list.
    if (function) def->RETV = DIMENSIONP_VAR("RETURN", result, nullptr, 0, false);
    TABLE = POP_T(def->STABLE);
    if (function)
      PUT_FUNC_VALUE(sym, def);
    else
      PUT_PROC_VALUE(sym, def);
    return ROUTINE{sym, def};
  }

  // Defines a local in the routine's table by swapping TABLE in and out, as DEFINE does, so the
  // variable is fresh for each call of the routine rather than global.
  static SYM_ENTRY_TYPE* LOCAL(const ROUTINE& r, const std::string& name, SYM_TYPE type) {
    TABLE_TYPE* outer = TABLE;
    TABLE = r.DEF->STABLE;
    SYM_ENTRY_TYPE* v = DIMENSIONP_VAR(name, type, nullptr, 0, false);
    TABLE = outer;
    return v;
  }

  // The node's type is taken from RETV, so this helper is only for routines defined with a result
  // type. Procedures use CALL_PROC.
  static FUNC_PTR CALL(const ROUTINE& r, std::initializer_list<FUNC_PTR> args) {
    FUNC_PTR n = NODE(P_UFUNCTION, r.DEF->RETV->STYPE, S_UNDEF, 0, args);
    n->V = r.SYM;
    return n;
  }

  // The arguments are wrapped in one P_UNDEF node. The line number becomes the calling statement's
  // position, which the error-position test checks.
  static STATEMENT_PTR CALL_PROC(const ROUTINE& r, std::initializer_list<FUNC_PTR> args,
                                 int32_t line = 1) {
    STATEMENT_PTR s = ST(ST_CALL_USERPROC, line);
    s->PROCP = r.SYM;
    s->PROCUARGS = NODE(P_UNDEF, S_UNDEF, S_UNDEF, 0, args);
    return s;
  }

  static FUNC_PTR PLUS(FUNC_PTR a, FUNC_PTR b) {
    // The result is REAL if either operand is REAL and INTEGER otherwise, so counters built with
    // COUNT stay INTEGER.
    SYM_TYPE t = (a->FTYPE == S_REAL_ || b->FTYPE == S_REAL_) ? S_REAL_ : S_INTEGER;
    return F(IFN_ADD, t, t, {a, b});
  }

  // counter = counter + 1
  static STATEMENT_PTR COUNT(SYM_ENTRY_TYPE* counter) {
    return ASSIGN(IDENT(counter), PLUS(IDENT(counter), I(1)));
  }
};

// ---- FOR ----

struct IntegerForCase {
  // from and to are the loop bounds. step is used only for FOR_STEP.
  int32_t from, to;
  FOR_STYLE style;
  int32_t step;
  // iterations is how many times the body ran, sum is the total of the loop values, and final is
  // the variable's value after the loop.
  int32_t iterations, sum, final;
};

TEST_F(Exec, IntegerForCountsAndLeavesTheVariable) {
  // Traces: 1 TO 10 step 3 runs 1, 4, 7, 10 (sum 22) and leaves i at 13. 10 TO 1 step -3 runs 10,
  // 7, 4, 1 and leaves -2. A step pointing away from the bound, or from > to, runs nothing and
  // leaves i at from. The last case expects 32-bit wraparound: 2147483646 + 2147483647 gives -3,
  // and i ends at -2147483648 with no error.
  const IntegerForCase cases[] = {
      {1, 10, FOR_STEP, 3, 4, 22, 13},
      {10, 1, FOR_STEP, -3, 4, 22, -2},
      {1, 10, FOR_STEP, -1, 0, 0, 1},
      {1, 0, FOR_SIMPLE, 1, 0, 0, 1},
      {-2, 2, FOR_SIMPLE, 1, 5, 0, 3},
      {2147483646, 2147483647, FOR_SIMPLE, 1, 2, -3, -2147483648},
  };
  for (const IntegerForCase& c : cases) {
    // Each case gets new variables through NEXT_NAME, so the counters of one case never carry into
    // the next.
    SYM_ENTRY_TYPE* i = VAR("i" + NEXT_NAME(), S_INTEGER);
    SYM_ENTRY_TYPE* n = VAR("n" + NEXT_NAME(), S_INTEGER);
    SYM_ENTRY_TYPE* sum = VAR("s" + NEXT_NAME(), S_INTEGER);
    STATEMENT_PTR body = LIST({COUNT(n), ASSIGN(IDENT(sum), PLUS(IDENT(sum), IDENT(i)))});
    STATEMENT_PTR loop = FOR(i, c.style, I(c.from), I(c.to),
                             c.style == FOR_STEP ? I(c.step) : nullptr, body);
    EXPECT_EQ(RUN_STATEMENTS(loop, false), X_OK_);
    EXPECT_EQ(GET_I_VALUE(n, 1), c.iterations) << c.from << " TO " << c.to << " step " << c.step;
    EXPECT_EQ(GET_I_VALUE(sum, 1), c.sum) << c.from << " TO " << c.to;
    EXPECT_EQ(GET_I_VALUE(i, 1), c.final) << c.from << " TO " << c.to;
  }
}

TEST_F(Exec, RealForTruncatesItsCount) {
  SYM_ENTRY_TYPE* x = VAR("x", S_REAL_);
  SYM_ENTRY_TYPE* n = VAR("n", S_INTEGER);
  // Expects three passes, not four. x ends at the sum of three added steps, 0.30000000000000004,
  // which is computed here in the same order rather than written as 0.3.
  RUN_STATEMENTS(FOR(x, FOR_STEP, R(0), R(0.3), R(0.1), COUNT(n)), false);
  EXPECT_EQ(GET_I_VALUE(n, 1), 3);
  EXPECT_EQ(GET_R_VALUE(x, 1), 0.0 + 0.1 + 0.1 + 0.1);
}

TEST_F(Exec, StepsRunsExactlyNTimes) {
  SYM_ENTRY_TYPE* x = VAR("x", S_REAL_);
  SYM_ENTRY_TYPE* n = VAR("n", S_INTEGER);
  SYM_ENTRY_TYPE* sum = VAR("sum", S_REAL_);
  STATEMENT_PTR body = LIST({COUNT(n), ASSIGN(IDENT(sum), PLUS(IDENT(sum), IDENT(x)))});
  // FOR_STEPS divides 0..1 into 5 values, including both ends: 0, .25, .5, .75 and 1, which is 5
  // passes.
  RUN_STATEMENTS(FOR(x, FOR_STEPS, I(0), I(1), I(5), body), false);
  EXPECT_EQ(GET_I_VALUE(n, 1), 5);
  EXPECT_EQ(GET_R_VALUE(sum, 1), 2.5);  // 0 + .25 + .5 + .75 + 1
  // Step counts whose increments are inexact in binary must still give exactly that many passes,
  // with no extra or lost pass from rounding.
  const int32_t counts[] = {2, 3, 7, 11, 13, 100, 1001};
  for (int32_t steps : counts) {
    PUT_I_VALUE(n, 1, 0);
    RUN_STATEMENTS(FOR(x, FOR_STEPS, R(0), R(1), I(steps), COUNT(n)), false);
    EXPECT_EQ(GET_I_VALUE(n, 1), steps) << "STEPS " << steps;
  }
  PUT_I_VALUE(n, 1, 0);
  // STEPS 0 runs the body zero times without error, unlike STEPS 1 below.
  RUN_STATEMENTS(FOR(x, FOR_STEPS, R(0), R(1), I(0), COUNT(n)), false);
  EXPECT_EQ(GET_I_VALUE(n, 1), 0);
}

TEST_F(Exec, ZeroStepIsFatal) {
  SYM_ENTRY_TYPE* x = VAR("x", S_REAL_);
  // STEPS 1 is reported with the same zero-step message as an explicit STEP 0.
  STATEMENT_PTR steps1 = FOR(x, FOR_STEPS, R(0), R(1), I(1), nullptr);
  EXPECT_EXIT(DIE_REPORTING(RUN_STATEMENTS(steps1, false)), testing::ExitedWithCode(EXIT_ERROR),
              REPORT("run time", "FOR loop step size is zero"));
  SYM_ENTRY_TYPE* i = VAR("i", S_INTEGER);
  STATEMENT_PTR step0 = FOR(i, FOR_STEP, I(0), I(1), I(0), nullptr);
  EXPECT_EXIT(DIE_REPORTING(RUN_STATEMENTS(step0, false)), testing::ExitedWithCode(EXIT_ERROR),
              REPORT("run time", "FOR loop step size is zero"));
}

TEST_F(Exec, ForVariableErrors) {
  // PI is a predefined constant. The ASSERT stops the test before FOR is given a null symbol.
  SYM_ENTRY_TYPE* pi = FIND_SYM_P("PI");
  ASSERT_NE(pi, nullptr);
  STATEMENT_PTR constant = FOR(pi, FOR_SIMPLE, I(1), I(2), nullptr, nullptr);
  EXPECT_EXIT(DIE_REPORTING(RUN_STATEMENTS(constant, false)),
              testing::ExitedWithCode(EXIT_ERROR),
              REPORT("run time", "Can't use PI as a FOR variable"));
  // The message names the variable and its type in brackets.
  SYM_ENTRY_TYPE* s = VAR("s", S_STRING);
  STATEMENT_PTR wrong = FOR(s, FOR_SIMPLE, I(1), I(2), nullptr, nullptr);
  EXPECT_EXIT(DIE_REPORTING(RUN_STATEMENTS(wrong, false)), testing::ExitedWithCode(EXIT_ERROR),
              REPORT("run time", "s is wrong type [STRING] for FOR loop variable"));
}

TEST_F(Exec, ForOverListsAndArrays) {
  SYM_ENTRY_TYPE* v = VAR("v", S_REAL_);
  SYM_ENTRY_TYPE* sum = VAR("sum", S_REAL_);
  STATEMENT_PTR add = ASSIGN(IDENT(sum), PLUS(IDENT(sum), IDENT(v)));
  // A list literal mixing INTEGER and REAL items. The sum is 1 + 2.5 - 4 = -0.5, and v is left on
  // the last item.
  FUNC_PTR list = NODE(P_DATAARRAY, S_REAL_, S_REAL_, 0, {I(1), R(2.5), I(-4)});
  RUN_STATEMENTS(FOR(v, FOR_ARRAY, list, nullptr, nullptr, add), false);
  EXPECT_EQ(GET_R_VALUE(sum, 1), -0.5);
  EXPECT_EQ(GET_R_VALUE(v, 1), -4.0);
  // Bounds 0..2 give three elements. PUT_I_VALUE indexes storage positions 1..3, not subscripts,
  // and 10 + 20 + 30 = 60.
  SYM_ENTRY_TYPE* a = VAR("a", S_INTEGER, {{0, 2}});
  for (int k = 1; k <= 3; ++k) PUT_I_VALUE(a, k, 10 * k);
  PUT_R_VALUE(sum, 1, 0);
  RUN_STATEMENTS(FOR(v, FOR_ARRAY, WHOLE(a), nullptr, nullptr, add), false);
  EXPECT_EQ(GET_R_VALUE(sum, 1), 60.0);
}

TEST_F(Exec, BreakContinueAndExitInLoops) {
  SYM_ENTRY_TYPE* i = VAR("i", S_INTEGER);
  SYM_ENTRY_TYPE* n = VAR("n", S_INTEGER);
  // The same condition node is shared by the BREAK, CONTINUE and EXIT trees below.
  FUNC_PTR is3 = F(IFN_ISEQ, S_BOOL, S_INTEGER, {IDENT(i), I(3)});
  // FOR i = 1 TO 10 DO IF i = 3 THEN BREAK END n = n + 1 END
  STATEMENT_PTR brk = LIST({IFST(is3, ST(ST_BREAK_), nullptr), COUNT(n)});
  // The loop consumes BREAK, so the status is X_OK_. The variable stays at 3 rather than
  // advancing, and n counts only i = 1 and 2.
  EXPECT_EQ(RUN_STATEMENTS(FOR(i, FOR_SIMPLE, I(1), I(10), nullptr, brk), false), X_OK_);
  EXPECT_EQ(GET_I_VALUE(i, 1), 3);
  EXPECT_EQ(GET_I_VALUE(n, 1), 2);
  // CONTINUE skips the rest of the body but the variable still advances.
  PUT_I_VALUE(n, 1, 0);
  STATEMENT_PTR cont = LIST({IFST(is3, ST(ST_CONTINUE), nullptr), COUNT(n)});
  RUN_STATEMENTS(FOR(i, FOR_SIMPLE, I(1), I(5), nullptr, cont), false);
  EXPECT_EQ(GET_I_VALUE(n, 1), 4);
  // CONTINUE at i = 3 skips one count, so n is 4. The loop still finishes normally, leaving i at
  // 6.
  EXPECT_EQ(GET_I_VALUE(i, 1), 6);
  // EXIT leaves the loop and reaches the enclosing list.
  STATEMENT_PTR ex = LIST({IFST(is3, ST(ST_EXIT), nullptr)});
  // EXIT is not consumed by FOR. It leaves the loop with X_EXIT and i still at 3.
  EXPECT_EQ(RUN_STATEMENTS(FOR(i, FOR_SIMPLE, I(1), I(5), nullptr, ex), false), X_EXIT);
  EXPECT_EQ(GET_I_VALUE(i, 1), 3);
}

TEST_F(Exec, WhileAndRepeat) {
  SYM_ENTRY_TYPE* k = VAR("k", S_INTEGER);
  SYM_ENTRY_TYPE* n = VAR("n", S_INTEGER);
  FUNC_PTR below10 = F(IFN_ISLT, S_BOOL, S_INTEGER, {IDENT(k), I(10)});
  FUNC_PTR is4 = F(IFN_ISEQ, S_BOOL, S_INTEGER, {IDENT(k), I(4)});
  // WHILE k < 10 DO k = k + 1 IF k = 4 THEN BREAK END END; n = 1
  STATEMENT_PTR prog =
      LIST({WHILE(below10, LIST({COUNT(k), IFST(is4, ST(ST_BREAK_), nullptr)})),
            ASSIGN(IDENT(n), I(1))});
  // The BREAK ends only the WHILE at k = 4, and the following assignment still runs.
  EXPECT_EQ(RUN_STATEMENTS(prog, false), X_OK_);
  EXPECT_EQ(GET_I_VALUE(k, 1), 4);
  EXPECT_EQ(GET_I_VALUE(n, 1), 1);
  // REPEAT k = k + 1 CONTINUE n = 99 UNTIL k >= 7: CONTINUE goes to the test.
  FUNC_PTR at7 = F(IFN_ISGE, S_BOOL, S_INTEGER, {IDENT(k), I(7)});
  // CONTINUE jumps to the UNTIL test, so n = 99 never runs while k climbs from 4 to 7.
  STATEMENT_PTR rep = REPEAT(LIST({COUNT(k), ST(ST_CONTINUE), ASSIGN(IDENT(n), I(99))}), at7);
  EXPECT_EQ(RUN_STATEMENTS(rep, false), X_OK_);
  EXPECT_EQ(GET_I_VALUE(k, 1), 7);
  EXPECT_EQ(GET_I_VALUE(n, 1), 1);
  // A top-level BREAK ends the list without error.
  STATEMENT_PTR top = LIST({ST(ST_BREAK_), ASSIGN(IDENT(n), I(5))});
  // A BREAK outside any loop returns X_BREAK and skips the rest of the list, so n keeps the value
  // 1.
  EXPECT_EQ(RUN_STATEMENTS(top, false), X_BREAK);
  EXPECT_EQ(GET_I_VALUE(n, 1), 1);
}

// ---- assignments ----

TEST_F(Exec, AssignmentsConvert) {
  SYM_ENTRY_TYPE* r = VAR("r", S_REAL_);
  SYM_ENTRY_TYPE* z = VAR("z", S_COMPLEX);
  SYM_ENTRY_TYPE* c = VAR("c", S_CHAR);
  SYM_ENTRY_TYPE* s = VAR("s", S_STRING);
  // Each assignment converts its value: INTEGER to REAL, REAL to COMPLEX with a zero imaginary
  // part, a one-character string to CHAR, and CHAR to STRING.
  RUN_STATEMENTS(LIST({ASSIGN(IDENT(r), I(7)), ASSIGN(IDENT(z), R(1.5)),
                       ASSIGN(IDENT(c), S("q")), ASSIGN(IDENT(s), CH('w'))}),
                 false);
  EXPECT_EQ(GET_R_VALUE(r, 1), 7.0);
  EXPECT_EQ(GET_CX_VALUE(z, 1).RE, 1.5);
  EXPECT_EQ(GET_CX_VALUE(z, 1).IM, 0.0);
  EXPECT_EQ(GET_C_VALUE(c, 1), 'q');
  EXPECT_EQ(GET_PS_VALUE(s, 1), "w");
  // E is a predefined constant, and the report names it through SYMNAME.
  SYM_ENTRY_TYPE* e = FIND_SYM_P("E");
  ASSERT_NE(e, nullptr);
  EXPECT_EXIT(DIE_REPORTING(RUN_STATEMENTS(ASSIGN(IDENT(e), R(1)), false)),
              testing::ExitedWithCode(EXIT_ERROR),
              REPORT("run time", "Can't assign to CONSTANT " + SYMNAME(e)));
}

TEST_F(Exec, WholeArrayAssignments) {
  // A 2 by 3 array. Assigning a scalar to the whole array copies it into all 6 elements.
  SYM_ENTRY_TYPE* a = VAR("a", S_REAL_, {{1, 2}, {1, 3}});
  RUN_STATEMENTS(ASSIGN(WHOLE(a), R(2.5)), false);
  for (int k = 1; k <= 6; ++k) EXPECT_EQ(GET_R_VALUE(a, k), 2.5);
  FUNC_PTR row1 = NODE(P_DATAARRAY, S_INTEGER, S_INTEGER, 0, {I(1), I(2), I(3)});
  FUNC_PTR row2 = NODE(P_DATAARRAY, S_INTEGER, S_INTEGER, 0, {I(4), I(5), I(6)});
  // A nested literal assigns row by row: a[2,1] is 4, a[1,3] is 3 and a[2,3] is 6.
  FUNC_PTR literal = NODE(P_DATAARRAY, S_INTEGER, S_INTEGER, 0, {row1, row2});
  RUN_STATEMENTS(ASSIGN(WHOLE(a), literal), false);
  EXPECT_EQ(RFUNC(IDENT(a, {I(2), I(1)})), 4.0);
  EXPECT_EQ(RFUNC(IDENT(a, {I(1), I(3)})), 3.0);
  EXPECT_EQ(RFUNC(IDENT(a, {I(2), I(3)})), 6.0);
  SYM_ENTRY_TYPE* b = VAR("b", S_COMPLEX, {{1, 2}, {1, 3}});
  // The copy converts REAL to COMPLEX element by element. Storage position 2 holding 4 shows that
  // it holds a[2,1], so the first subscript varies fastest.
  RUN_STATEMENTS(ASSIGN(WHOLE(b), WHOLE(a)), false);
  EXPECT_EQ(GET_CX_VALUE(b, 2).RE, 4.0);
}

TEST_F(Exec, ArrayAssignedAnExpressionEvaluatesItPerElement) {
  SYM_ENTRY_TYPE* a = VAR("a", S_REAL_, {{1, 3}});
  // A fixed seed keeps the draws reproducible. Three distinct values show that RAND is evaluated
  // again for each element rather than once.
  RANDOMSEED = 4321;
  RUN_STATEMENTS(ASSIGN(WHOLE(a), F(IFN_RAND_, S_REAL_, S_UNDEF, {})), false);
  EXPECT_NE(GET_R_VALUE(a, 1), GET_R_VALUE(a, 2));
  EXPECT_NE(GET_R_VALUE(a, 2), GET_R_VALUE(a, 3));
  EXPECT_NE(GET_R_VALUE(a, 1), GET_R_VALUE(a, 3));
}

TEST_F(Exec, DataVariableAssignmentChangesTheCurrentObservation) {
  SYM_ENTRY_TYPE* d = VAR("d", S_REAL_, {{1, 3}});
  // Dropping the subscript definition and marking the variable SP_ISDATA makes d a data column. An
  // unsubscripted reference then means the element at DATA_IDX.
  FREE_SUBDEF(d->SUBDEF);
  ADD_SPECIAL(d, SP_ISDATA);
  DATA_IDX = 2;
  RUN_STATEMENTS(ASSIGN(IDENT(d), R(9)), false);
  // Only the current observation (2) changed, and element 1 keeps 0.
  EXPECT_EQ(*ELEMENT_AT<double>(d, 1), 0.0);
  EXPECT_EQ(*ELEMENT_AT<double>(d, 2), 9.0);
  // An explicit subscript overrides DATA_IDX and leaves observation 2 alone.
  RUN_STATEMENTS(ASSIGN(IDENT(d, {I(3)}), R(5)), false);
  EXPECT_EQ(*ELEMENT_AT<double>(d, 3), 5.0);
  EXPECT_EQ(*ELEMENT_AT<double>(d, 2), 9.0);
  // Restores the observation index so that later tests do not start on observation 2.
  DATA_IDX = 0;
}

// ---- user routines ----

TEST_F(Exec, RecursionGetsFreshLocals) {
  // FUNCTION sum(n: INTEGER): INTEGER
  //   loc = n  IF n > 0 THEN RETURN = sum(n - 1) END  RETURN = RETURN + loc END
  ROUTINE sum = DEFINE("sum", S_INTEGER, {{"n", S_INTEGER, false}});
  SYM_ENTRY_TYPE* n = sum.DEF->FARGS[0];
  SYM_ENTRY_TYPE* ret = sum.DEF->RETV;
  // loc is saved before the recursive call and added after it returns. If calls shared one loc,
  // the inner calls would overwrite it and sum(10) would not be 55.
  SYM_ENTRY_TYPE* loc = LOCAL(sum, "loc", S_INTEGER);
  FUNC_PTR positive = F(IFN_ISGT, S_BOOL, S_INTEGER, {IDENT(n), I(0)});
  FUNC_PTR recurse = CALL(sum, {F(IFN_SUBTRACT, S_INTEGER, S_INTEGER, {IDENT(n), I(1)})});
  sum.DEF->UPROC = LIST({ASSIGN(IDENT(loc), IDENT(n)),
                         IFST(positive, ASSIGN(IDENT(ret), recurse), nullptr),
                         ASSIGN(IDENT(ret), PLUS(IDENT(ret), IDENT(loc)))});
  EXPECT_EQ(IFUNC(CALL(sum, {I(10)})), 55);
  // Depth 1000 must fit under the recursion limit in force. The result is 1000 · 1001 / 2 =
  // 500500.
  EXPECT_EQ(IFUNC(CALL(sum, {I(1000)})), 500500);
  // RFUNC of an INTEGER function gives its value as a REAL.
  EXPECT_EQ(RFUNC(CALL(sum, {I(4)})), 10.0);
  // Every call has unwound, so the depth counter is back to zero.
  EXPECT_EQ(CALL_DEPTH, 0);
}

TEST_F(Exec, FactorialThroughItself) {
  ROUTINE fact = DEFINE("fact", S_REAL_, {{"k", S_INTEGER, false}});
  SYM_ENTRY_TYPE* k = fact.DEF->FARGS[0];
  FUNC_PTR small = F(IFN_ISLE, S_BOOL, S_INTEGER, {IDENT(k), I(1)});
  FUNC_PTR product = F(IFN_MULTIPLY, S_REAL_, S_REAL_,
                       {IDENT(k), CALL(fact, {F(IFN_SUBTRACT, S_INTEGER, S_INTEGER,
                                                {IDENT(k), I(1)})})});
  // An IF expression with condition, then-value and else-value. For k = 10 it gives 10! = 3628800
  // exactly.
  fact.DEF->UPROC = ASSIGN(IDENT(fact.DEF->RETV), IF(S_REAL_, {small, I(1), product}));
  EXPECT_EQ(RFUNC(CALL(fact, {I(10)})), 3628800.0);
  // 20! is above 2^53, so it is compared with EXPECT_DOUBLE_EQ, which allows a few units in the
  // last place.
  EXPECT_DOUBLE_EQ(RFUNC(CALL(fact, {I(20)})), 2432902008176640000.0);
}

TEST_F(Exec, NeverAssignedResultIsZero) {
  // Neither routine has a body, so the test checks the initial value of its result: 0.0 for REAL
  // and an empty string for STRING.
  ROUTINE f = DEFINE("f", S_REAL_, {});
  ROUTINE g = DEFINE("g", S_STRING, {});
  EXPECT_EQ(RFUNC(CALL(f, {})), 0.0);
  EXPECT_EQ(SFUNC(CALL(g, {})).LEN, 0);
}

TEST_F(Exec, VarParametersShareTheCallersStorage) {
  // PROCEDURE bump(VAR a: INTEGER, by: INTEGER) a = a + by END
  ROUTINE bump = DEFINE("bump", S_UNDEF, {{"a", S_INTEGER, true}, {"by", S_INTEGER, false}});
  SYM_ENTRY_TYPE* a = bump.DEF->FARGS[0];
  SYM_ENTRY_TYPE* by = bump.DEF->FARGS[1];
  bump.DEF->UPROC = ASSIGN(IDENT(a), PLUS(IDENT(a), IDENT(by)));
  SYM_ENTRY_TYPE* x = VAR("x", S_INTEGER);
  PUT_I_VALUE(x, 1, 40);
  // 40 + 2 = 42. The second call passes x both by reference and by value, giving 42 + 42 = 84.
  RUN_STATEMENTS(LIST({CALL_PROC(bump, {IDENT(x), I(2)}), CALL_PROC(bump, {IDENT(x), IDENT(x)})}),
                 false);
  EXPECT_EQ(GET_I_VALUE(x, 1), 84);
  // A whole array by reference.
  ROUTINE fill = DEFINE("fill", S_UNDEF, {{"v", S_REAL_, true}}, {{1, 3}});
  fill.DEF->UPROC = ASSIGN(WHOLE(fill.DEF->FARGS[0]), R(7));
  SYM_ENTRY_TYPE* arr = VAR("arr", S_REAL_, {{1, 3}});
  RUN_STATEMENTS(CALL_PROC(fill, {WHOLE(arr)}), false);
  EXPECT_EQ(GET_R_VALUE(arr, 3), 7.0);
}

TEST_F(Exec, VarParameterOfAnotherTypeIsRefused) {
  // An INTEGER argument for a REAL VAR formal is refused rather than converted, because the
  // routine would write through the caller's storage.
  ROUTINE p = DEFINE("p", S_UNDEF, {{"a", S_REAL_, true}});
  SYM_ENTRY_TYPE* i = VAR("i", S_INTEGER);
  STATEMENT_PTR call = CALL_PROC(p, {IDENT(i)});
  EXPECT_EXIT(DIE_REPORTING(RUN_STATEMENTS(call, false)), testing::ExitedWithCode(EXIT_ERROR),
              REPORT("run time",
                     "Arg i passed to VAR parameter a is the wrong type.  It must be REAL"));
}

TEST_F(Exec, ExitEndsTheProcedureOnly) {
  // PROCEDURE p FOR i = 1 TO 10 DO IF i = 2 THEN EXIT END n = n + 1 END END
  ROUTINE p = DEFINE("p", S_UNDEF, {});
  SYM_ENTRY_TYPE* i = LOCAL(p, "i", S_INTEGER);
  SYM_ENTRY_TYPE* n = VAR("n", S_INTEGER);
  FUNC_PTR is2 = F(IFN_ISEQ, S_BOOL, S_INTEGER, {IDENT(i), I(2)});
  // i is local to p and n is global. EXIT at i = 2 ends p after one count, and the caller's COUNT
  // then runs, so n is 2 and the status is X_OK_.
  p.DEF->UPROC = FOR(i, FOR_SIMPLE, I(1), I(10), nullptr,
                     LIST({IFST(is2, ST(ST_EXIT), nullptr), COUNT(n)}));
  EXPECT_EQ(RUN_STATEMENTS(LIST({CALL_PROC(p, {}), COUNT(n)}), false), X_OK_);
  EXPECT_EQ(GET_I_VALUE(n, 1), 2);
}

TEST_F(Exec, RecursionDeeperThanTheLimitIsFatal) {
  ROUTINE loop = DEFINE("loop", S_INTEGER, {{"n", S_INTEGER, false}});
  loop.DEF->UPROC = ASSIGN(IDENT(loop.DEF->RETV), CALL(loop, {IDENT(loop.DEF->FARGS[0])}));
  // The limit is lowered so the failure comes quickly, and the message quotes the limit.
  MAX_RECURSION = 100;
  FUNC_PTR call = CALL(loop, {I(1)});
  EXPECT_EXIT(DIE_REPORTING(IFUNC(call)), testing::ExitedWithCode(EXIT_ERROR),
              REPORT("run time", "Recursion too deep: more than 100 nested calls of user "
                                 "procedures and functions"));
}

// Runs f on a thread of the given stack size whose stack guard is set, as
// the driver sets it for the interpreter's thread.
void ON_GUARDED_STACK(size_t bytes, void (*f)()) {
  // The guard is set on the new thread, before f, because it must measure the stack that f
  // recurses on.
  RUN_ON_OWN_STACK(bytes, [f] {
    INIT_STACK_GUARD();
    f();
  });
}

// A stack far too small for the recursion limit: the guard stops the
// recursion with the same error, counting the calls that fitted.
TEST_F(Exec, RecursionOnASmallStackEndsInTheRecursionError) {
  // Static so that the lambda below can use it without capturing, because ON_GUARDED_STACK takes a
  // plain function pointer.
  static ROUTINE loop = DEFINE("loop", S_INTEGER, {{"n", S_INTEGER, false}});
  loop.DEF->UPROC = ASSIGN(IDENT(loop.DEF->RETV), CALL(loop, {IDENT(loop.DEF->FARGS[0])}));
  // With the default limit in force, the 1 MiB stack runs out first. The regex therefore accepts
  // any count in the message.
  ASSERT_EQ(MAX_RECURSION, DEFAULT_MAX_RECURSION);
  EXPECT_EXIT(DIE_REPORTING(ON_GUARDED_STACK(size_t{1} << 20, [] { IFUNC(CALL(loop, {I(1)})); })),
              testing::ExitedWithCode(EXIT_ERROR),
              "Error \\(run time\\): Recursion too deep: more than [0-9]+ nested calls of user "
              "procedures and functions\n");
}

// An expression tree deeper than the stack can evaluate (the parser bounds
// the trees it builds, a hand-made one is not): the evaluators' backstop.
TEST_F(Exec, EvaluationDeeperThanTheStackIsFatal) {
  // Static for the same function-pointer reason. A million nested negations go far beyond what 1
  // MiB of evaluator frames can hold.
  static FUNC_PTR deep = I(1);
  for (int i = 0; i < 1000000; ++i) deep = F(IFN_NEGATE, S_INTEGER, S_INTEGER, {deep});
  EXPECT_EXIT(DIE_REPORTING(ON_GUARDED_STACK(size_t{1} << 20, [] { IFUNC(deep); })),
              testing::ExitedWithCode(EXIT_ERROR),
              REPORT("run time", "Expressions or statements are nested too deeply for the stack"));
}

TEST_F(Exec, ErrorsInsideARoutineReportTheirOwnPosition) {
  ROUTINE p = DEFINE("p", S_UNDEF, {});
  SYM_ENTRY_TYPE* a = VAR("a", S_INTEGER, {{1, 2}});
  p.DEF->UPROC = LIST({ASSIGN(IDENT(a, {I(1)}), I(1), 7), ASSIGN(IDENT(a, {I(3)}), I(1), 8)});
  p.DEF->UPROC->NEXT->COL = 4;
  STATEMENT_PTR call = CALL_PROC(p, {}, 2);
  // Sets the file name that the report prefixes to the position.
  ERR.NAME = "prog.tav";
  EXPECT_EXIT(DIE_REPORTING(RUN_STATEMENTS(call, false)), testing::ExitedWithCode(EXIT_ERROR),
              "^prog.tav\\(8,4\\) Error \\(run time\\): Subscript out of range for a");
  // After a call returns, the calling statement's position is current again.
  ROUTINE f = DEFINE("f", S_INTEGER, {});
  f.DEF->UPROC = ASSIGN(IDENT(f.DEF->RETV), I(3), 10);
  SYM_ENTRY_TYPE* x = VAR("x", S_INTEGER);
  RUN_STATEMENTS(ASSIGN(IDENT(x), CALL(f, {}), 3), false);
  EXPECT_EQ(ERR.LINE, 3);
}

// ---- timing blocks ----

TEST_F(Exec, ProfileBlocksReuseTheirSlotsAndRestore) {
  SYM_ENTRY_TYPE* profile = FIND_SYM_P("PROFILE");
  ASSERT_NE(profile, nullptr);
  SYM_ENTRY_TYPE* seen_index = VAR("seenidx", S_INTEGER);
  SYM_ENTRY_TYPE* third = VAR("third", S_REAL_);
  // PROFILEBEGIN (3) PROFILENEXT x5  seenidx = PROFILE_INDEX  third = PROFILE[3] END
  // (reading PROFILE[3] stops on its subscript unless the block has 3 slots)
  STATEMENT_PTR block = ST(ST_PROFILEBEGIN);
  // Three slots. Reading PROFILE[3] inside the block depends on PROFILE having been resized to
  // that size.
  block->SIZE = I(3);
  block->S2 = LIST({ST(ST_PROFILENEXT), ST(ST_PROFILENEXT), ST(ST_PROFILENEXT),
                    ST(ST_PROFILENEXT), ST(ST_PROFILENEXT),
                    ASSIGN(IDENT(seen_index), IDENT(FIND_SYM_P("PROFILE_INDEX"))),
                    ASSIGN(IDENT(third), IDENT(profile, {I(3)}))});
  // A value set before the block, which must come back afterwards.
  PROFILE_INDEX = 7;
  EXPECT_EQ(RUN_STATEMENTS(block, false), X_OK_);
  // The test expects index 2 after five advances over three slots.
  EXPECT_EQ(GET_I_VALUE(seen_index, 1), 2);
  EXPECT_GE(GET_R_VALUE(third, 1), 0.0);
  EXPECT_EQ(PROFILE_INDEX, 7);
  // After the block, PROFILE shrinks back to one element with HI 1.
  EXPECT_EQ(profile->SIZE, 1);
  EXPECT_EQ(profile->SUBDEF->HI[0], 1);
}

// ---- traces and calculator output ----

TEST_F(Exec, ExecutionTraceLines) {
  SYM_ENTRY_TYPE* x = VAR("x", S_INTEGER);
  STATEMENT_PTR prog = LIST({ASSIGN(IDENT(x), I(1), 4), IFST(B(true), ST(ST_BREAK_, 6), nullptr)});
  prog->NEXT->LINENO = 5;
  DEBUG_EXEC = true;
  std::string out = CAPTURED([&] { RUN_STATEMENTS(prog, false); });
  // Trace output is turned off again so that it does not leak into later captures.
  DEBUG_EXEC = false;
  EXPECT_EQ(out,
            "4: statement block\n"
            "4: Assign x = ...\n"
            "In do_assign: sym x[1..1] is type INTEGER func is type INTEGER\n"
            "5: IF\n"
            "5: THEN\n"
            "6: statement block\n"
            "6: BREAK\n");
}

TEST_F(Exec, CalculatorPrintsOneValuePerLine) {
  std::string out = CAPTURED([&] {
    // Prints 2^10 as a REAL with REALSTRING(…, 12, 5).
    EXECUTE_AN_EXPRESSION(F(IFN_POWER, S_REAL_, S_INTEGER, {I(2), I(10)}));
    // 3 IDIV 2 prints as 1.
    EXECUTE_AN_EXPRESSION(F(IFN_IDIV, S_INTEGER, S_INTEGER, {I(3), I(2)}));
    // (1 + 2i)(3 - i) = 3 - i + 6i + 2 = 5 + 5i.
    EXECUTE_AN_EXPRESSION(F(IFN_MULTIPLY, S_COMPLEX, S_COMPLEX, {CX(1, 2), CX(3, -1)}));
    EXECUTE_AN_EXPRESSION(S("text"));
  });
  EXPECT_EQ(out, REALSTRING(1024, 12, 5) + "\n1\n" + CXSTRING(COMPLEX{5, 5}, 7, 2) + "\ntext\n");
}

TEST_F(Exec, ParseOnlyWalksWithoutRunning) {
  SYM_ENTRY_TYPE* x = VAR("x", S_INTEGER);
  // In parse-only mode the tree is walked but not executed, so x keeps its initial 0.
  PARSE_ONLY = true;
  RUN_STATEMENTS(ASSIGN(IDENT(x), I(5)), false);
  PARSE_ONLY = false;
  EXPECT_EQ(GET_I_VALUE(x, 1), 0);
}

}  // namespace
}  // namespace tav
