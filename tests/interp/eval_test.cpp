/*
 * Exercises the expression evaluators by building small node trees with the fixture's helpers and
 * checking what each typed evaluator returns or how it stops. Integer, real, complex, boolean,
 * char and string evaluation are covered through IFUNC, RFUNC, CXFUNC, BFUNC, CFUNC and SFUNC.
 * Fatal cases run under EXPECT_EXIT with DIE_REPORTING and match the REPORT text. Variables come
 * from VAR and are read or written with the PUT_ and GET_ helpers at 1-based element indices.
 * Tests that change the globals DATA_IDX, DATA_SQUASH or DEBUG set them back before they finish.
 */
#include <gtest/gtest.h>
#include <climits>
#include <cmath>
#include <string>
#include <tuple>

#include "interp/eval.h"
#include "interp/interp_fixture.h"

namespace tav {
namespace {

// Adds nothing to InterpTest; every node builder and variable helper comes from that fixture.
class Eval : public InterpTest {};

// ---- integer operators ----

struct IntCase {
  // The integer operator under test; the node's result and argument types are both S_INTEGER.
  IFN_TYPE f;
  // Operands and the expected 32-bit result after any wraparound.
  int32_t a, b, expected;
};

// Worked cases: 46341*46341 = 2147488281, which wraps to 2147488281 - 2^32 = -2147479015. IDIV
// truncates toward zero (7 / -2 = -3), and MODF takes the dividend's sign (-7 mod 3 = -1). A shift
// of 33 acts as a shift of 1, and SHR is logical, so -1 >> 28 keeps the top four bits as 15. GCD
// is never negative.
TEST_F(Eval, IntegerOperatorsWrapAndTruncate) {
  const IntCase cases[] = {
      {IFN_ADD, INT_MAX, 1, INT_MIN},
      {IFN_SUBTRACT, INT_MIN, 1, INT_MAX},
      {IFN_MULTIPLY, 65536, 65536, 0},
      {IFN_MULTIPLY, 46341, 46341, -2147479015},
      {IFN_IDIV, 7, -2, -3},
      {IFN_IDIV, -7, 2, -3},
      {IFN_IDIV, INT_MIN, -1, INT_MIN},
      {IFN_MODF, -7, 3, -1},
      {IFN_MODF, 7, -3, 1},
      {IFN_MODF, INT_MIN, -1, 0},
      {IFN_SHL, 1, 33, 2},
      {IFN_SHR, -1, 28, 15},
      {IFN_SHL, 1, 31, INT_MIN},
      {IFN_AND, 12, 10, 8},
      {IFN_OR, 12, 10, 14},
      {IFN_XOR, 12, 10, 6},
      {IFN_GCD, 12, -18, 6},
      {IFN_GCD, -5, 0, 5},
      {IFN_LCM, 4, 6, 12},
      {IFN_LCM, 7, 0, 0},
      {IFN_MAX, -3, 2, 2},
      {IFN_MIN, -3, 2, -3},
  };
  // The streamed operator name and operands identify which row failed.
  for (const IntCase& c : cases) {
    FUNC_PTR n = F(c.f, S_INTEGER, S_INTEGER, {I(c.a), I(c.b)});
    EXPECT_EQ(IFUNC(n), c.expected) << IFN_INFO[c.f].NAME << "(" << c.a << ", " << c.b << ")";
  }
}

// NEGATE and ABS of INT_MIN wrap back to INT_MIN, NOT is bitwise (~0 = -1), and INC or DEC wrap at
// the ends of the range.
TEST_F(Eval, IntegerUnaryOperators) {
  EXPECT_EQ(IFUNC(F(IFN_NEGATE, S_INTEGER, S_INTEGER, {I(INT_MIN)})), INT_MIN);
  EXPECT_EQ(IFUNC(F(IFN_NEGATE, S_INTEGER, S_INTEGER, {I(5)})), -5);
  EXPECT_EQ(IFUNC(F(IFN_ABS, S_INTEGER, S_INTEGER, {I(INT_MIN)})), INT_MIN);
  EXPECT_EQ(IFUNC(F(IFN_ABS, S_INTEGER, S_INTEGER, {I(-7)})), 7);
  EXPECT_EQ(IFUNC(F(IFN_NOT, S_INTEGER, S_INTEGER, {I(0)})), -1);
  EXPECT_EQ(IFUNC(F(IFN_INC, S_INTEGER, S_INTEGER, {I(INT_MAX)})), INT_MIN);
  EXPECT_EQ(IFUNC(F(IFN_DEC, S_INTEGER, S_INTEGER, {I(INT_MIN)})), INT_MAX);
}

// Integer division and modulo by zero stop the run instead of wrapping, and both give the same
// message.
TEST_F(Eval, IntegerDivisionByZeroIsFatal) {
  FUNC_PTR div = F(IFN_IDIV, S_INTEGER, S_INTEGER, {I(1), I(0)});
  EXPECT_EXIT(DIE_REPORTING(IFUNC(div)), testing::ExitedWithCode(EXIT_ERROR),
              REPORT("run time", "Integer division by zero"));
  FUNC_PTR mod = F(IFN_MODF, S_INTEGER, S_INTEGER, {I(1), I(0)});
  EXPECT_EXIT(DIE_REPORTING(IFUNC(mod)), testing::ExitedWithCode(EXIT_ERROR),
              REPORT("run time", "Integer division by zero"));
}

// ---- real and mixed operators ----

TEST_F(Eval, IntegersMeetRealsAsReals) {
  // 7 / 2 has type REAL with integer arguments.
  EXPECT_DOUBLE_EQ(RFUNC(F(IFN_DIVIDE, S_REAL_, S_INTEGER, {I(7), I(2)})), 3.5);
  // The third argument of F is the argument type, so I(1) is read as a real here and 1 + 0.5 =
  // 1.5.
  EXPECT_DOUBLE_EQ(RFUNC(F(IFN_ADD, S_REAL_, S_REAL_, {I(1), R(0.5)})), 1.5);
  // POWER with integer operands but a REAL result gives 2^10 as 1024.0.
  EXPECT_DOUBLE_EQ(RFUNC(F(IFN_POWER, S_REAL_, S_INTEGER, {I(2), I(10)})), 1024.0);
  // An integer node read by the real evaluator is converted exactly.
  EXPECT_EQ(RFUNC(I(INT_MIN)), -2147483648.0);
  // A real division by zero gives infinity and goes on.
  EXPECT_TRUE(std::isinf(RFUNC(F(IFN_DIVIDE, S_REAL_, S_INTEGER, {I(1), I(0)}))));
  // Unary minus flips the sign bit.
  EXPECT_TRUE(std::signbit(RFUNC(F(IFN_NEGATE, S_REAL_, S_REAL_, {R(0.0)}))));
}

// (1+2i)(3-i) = 3 - i + 6i + 2 = 5+5i. The integer 2 is promoted to 2+0i, and 2i/i = 2+0i.
TEST_F(Eval, ComplexOperatorsAndPromotion) {
  COMPLEX p = CXFUNC(F(IFN_MULTIPLY, S_COMPLEX, S_COMPLEX, {CX(1, 2), CX(3, -1)}));
  EXPECT_EQ(p.RE, 5);
  EXPECT_EQ(p.IM, 5);
  COMPLEX s = CXFUNC(F(IFN_ADD, S_COMPLEX, S_COMPLEX, {I(2), CX(0, 1)}));
  EXPECT_EQ(s.RE, 2);
  EXPECT_EQ(s.IM, 1);
  COMPLEX r = CXFUNC(R(2.5));
  EXPECT_EQ(r.RE, 2.5);
  EXPECT_EQ(r.IM, 0);
  COMPLEX q = CXFUNC(F(IFN_DIVIDE, S_COMPLEX, S_COMPLEX, {CX(0, 2), CX(0, 1)}));
  EXPECT_DOUBLE_EQ(q.RE, 2);
  EXPECT_DOUBLE_EQ(q.IM, 0);
}

// ---- comparisons and logic ----

TEST_F(Eval, StringComparisonsAreBytewise) {
  // Builds a boolean comparison whose argument type is S_CHAR, the type under which both strings
  // and single chars are compared here.
  auto cmp = [](IFN_TYPE f, FUNC_PTR a, FUNC_PTR b) {
    return BFUNC(F(f, S_BOOL, S_CHAR, {a, b}));
  };
  EXPECT_TRUE(cmp(IFN_ISLT, S("abc"), S("abd")));
  EXPECT_TRUE(cmp(IFN_ISLT, S("ab"), S("abc")));
  // 'B' (66) sorts before 'a' (97), so no case folding is applied.
  EXPECT_TRUE(cmp(IFN_ISLT, S("B"), S("a")));
  EXPECT_FALSE(cmp(IFN_ISEQ, S("ab"), S("AB")));
  // A single char equals the one-character string holding it.
  EXPECT_TRUE(cmp(IFN_ISEQ, CH('x'), S("x")));
  EXPECT_TRUE(cmp(IFN_ISGT, S("\xe9"), S("z")));  // unsigned codes
  // Two empty strings compare equal, so ISLE holds.
  EXPECT_TRUE(cmp(IFN_ISLE, S(""), S("")));
}

// Under a REAL argument type, I(2) and R(2.0) compare equal.
TEST_F(Eval, NumericComparisonsUseTheArgumentType) {
  EXPECT_TRUE(BFUNC(F(IFN_ISEQ, S_BOOL, S_REAL_, {I(2), R(2.0)})));
  EXPECT_TRUE(BFUNC(F(IFN_ISLT, S_BOOL, S_INTEGER, {I(-1), I(0)})));
  // Booleans are ordered with FALSE below TRUE.
  EXPECT_TRUE(BFUNC(F(IFN_ISLT, S_BOOL, S_BOOL, {B(false), B(true)})));
  // NaN is unequal to itself, so ISEQ is false and ISNE is true.
  EXPECT_FALSE(BFUNC(F(IFN_ISEQ, S_BOOL, S_REAL_, {R(NAN), R(NAN)})));
  EXPECT_TRUE(BFUNC(F(IFN_ISNE, S_BOOL, S_REAL_, {R(NAN), R(NAN)})));
  // Complex equality is bit for bit: +0 and -0 differ.
  EXPECT_FALSE(BFUNC(F(IFN_ISEQ, S_BOOL, S_COMPLEX, {CX(0.0, 1), CX(-0.0, 1)})));
  EXPECT_TRUE(BFUNC(F(IFN_ISEQ, S_BOOL, S_COMPLEX, {CX(1, 2), CX(1, 2)})));
}

// Every comparison of reals against the language's operators on doubles,
// at ordered, equal, signed-zero, infinite and not-a-number operands.
TEST_F(Eval, RealComparisonsFollowIeeeOrdering) {
  // Pairs each comparison operator with the C++ comparison on doubles that it must reproduce.
  struct CASE {
    IFN_TYPE f;
    bool (*want)(double, double);
  };
  const CASE cases[] = {
      {IFN_ISEQ, [](double a, double b) { return a == b; }},
      {IFN_ISNE, [](double a, double b) { return a != b; }},
      {IFN_ISLT, [](double a, double b) { return a < b; }},
      {IFN_ISLE, [](double a, double b) { return a <= b; }},
      {IFN_ISGT, [](double a, double b) { return a > b; }},
      {IFN_ISGE, [](double a, double b) { return a >= b; }},
  };
  // HUGE_VAL is positive infinity for double.
  const double inf = HUGE_VAL;
  // Under IEEE, -0.0 == 0.0, inf == inf, and any NaN operand makes every comparison false except
  // ISNE.
  const std::pair<double, double> operands[] = {
      {1, 2}, {2, 1}, {2, 2}, {-0.0, 0.0}, {inf, inf}, {-inf, 1}, {NAN, 1}, {1, NAN}};
  // Six operators over eight operand pairs give 48 checks.
  for (const CASE& c : cases)
    for (auto [a, b] : operands)
      EXPECT_EQ(BFUNC(F(c.f, S_BOOL, S_REAL_, {R(a), R(b)})), c.want(a, b))
          << IFN_INFO[c.f].NAME << " " << a << " " << b;
  // An integer operand is compared as a real.
  EXPECT_TRUE(BFUNC(F(IFN_ISGT, S_BOOL, S_REAL_, {I(3), R(2.5)})));
}

// The left operand of a comparison is evaluated before the right one.
TEST_F(Eval, RealComparisonEvaluatesLeftThenRight) {
  // The left operand reads 1 and then stores 5. If the right were evaluated first, it would read
  // 1, and 1 < 1 would be false.
  SYM_ENTRY_TYPE* x = VAR("x", S_REAL_);
  PUT_R_VALUE(x, 1, 1.0);
  // (x, then x = 5) < x: the left reads 1 and leaves 5 for the right.
  FUNC_PTR post = NODE(P_POSTASSIGN, S_REAL_, S_REAL_, 0, {IDENT(x), nullptr});
  // STMT_SLOT(2) holds the statement that POSTASSIGN runs after it has taken its value from slot
  // 1.
  post->STMT_SLOT(2) = ASSIGN(IDENT(x), R(5.0));
  EXPECT_TRUE(BFUNC(F(IFN_ISLT, S_BOOL, S_REAL_, {post, IDENT(x)})));
  EXPECT_EQ(GET_R_VALUE(x, 1), 5.0);
}

TEST_F(Eval, AndOrShortCircuitButXorDoesNot) {
  // The counter is expected to start at 0 when VAR creates it.
  SYM_ENTRY_TYPE* calls = VAR("calls", S_INTEGER);
  // POSTASSIGN TRUE, calls = calls + 1 END: counts its evaluations.
  auto counted = [&](bool value) {
    FUNC_PTR post = NODE(P_POSTASSIGN, S_BOOL, S_BOOL, 0, {B(value), nullptr});
    post->STMT_SLOT(2) =
        ASSIGN(IDENT(calls), F(IFN_ADD, S_INTEGER, S_INTEGER, {IDENT(calls), I(1)}));
    return post;
  };
  // A FALSE left operand decides AND, so the counted right operand is never evaluated. OR with a
  // TRUE left behaves the same way.
  EXPECT_FALSE(BFUNC(F(IFN_AND, S_BOOL, S_BOOL, {B(false), counted(true)})));
  EXPECT_TRUE(BFUNC(F(IFN_OR, S_BOOL, S_BOOL, {B(true), counted(true)})));
  // Neither short-circuited right operand ran.
  EXPECT_EQ(GET_I_VALUE(calls, 1), 0);
  // XOR always needs both operands, so the counter moves to 1.
  EXPECT_TRUE(BFUNC(F(IFN_XOR, S_BOOL, S_BOOL, {B(false), counted(true)})));
  EXPECT_EQ(GET_I_VALUE(calls, 1), 1);
  // A TRUE left operand cannot decide AND, so the right operand runs and the counter reaches 2.
  EXPECT_TRUE(BFUNC(F(IFN_AND, S_BOOL, S_BOOL, {B(true), counted(true)})));
  EXPECT_EQ(GET_I_VALUE(calls, 1), 2);
}

// ADD and MAX have no boolean meaning; BFUNC stops at run time and names the function in its
// message.
TEST_F(Eval, BooleanArithmeticStopsAtRunTime) {
  FUNC_PTR add = F(IFN_ADD, S_BOOL, S_BOOL, {B(true), B(false)});
  EXPECT_EXIT(DIE_REPORTING(BFUNC(add)), testing::ExitedWithCode(EXIT_ERROR),
              REPORT("run time", "Calling boolean func ADD with bool args"));
  FUNC_PTR max = F(IFN_MAX, S_BOOL, S_BOOL, {B(true), B(false)});
  EXPECT_EXIT(DIE_REPORTING(BFUNC(max)), testing::ExitedWithCode(EXIT_ERROR),
              REPORT("run time", "Calling boolean func MAX with bool args"));
}

// ---- rounding ----

TEST_F(Eval, RoundGoesToEvenAndTruncDropsTheFraction) {
  // Ties go to the even neighbour: 2.5→2, -2.5→-2, 3.5→4, 0.5→0. 1.5000001 lies above the tie and
  // goes to 2, and 2147483647.4 rounds to INT_MAX.
  const std::pair<double, int32_t> round_cases[] = {
      {2.5, 2}, {-2.5, -2}, {3.5, 4}, {0.5, 0}, {1.5000001, 2}, {2147483647.4, 2147483647}};
  for (auto [x, expected] : round_cases)
    EXPECT_EQ(IFUNC(F(IFN_ROUND, S_INTEGER, S_REAL_, {R(x)})), expected) << x;
  // TRUNC drops the fraction toward zero: -3.7 gives -3, and 2147483647.9 gives INT_MAX, which is
  // still in range.
  EXPECT_EQ(IFUNC(F(IFN_TRUNC, S_INTEGER, S_REAL_, {R(-3.7)})), -3);
  EXPECT_EQ(IFUNC(F(IFN_TRUNC, S_INTEGER, S_REAL_, {R(2147483647.9)})), 2147483647);
}

// ROUND refuses -2147483648.0 even though it equals INT_MIN. The regex allows padding and optional
// decimals in the printed argument.
TEST_F(Eval, RoundOutOfRangeStops) {
  FUNC_PTR low = F(IFN_ROUND, S_INTEGER, S_REAL_, {R(-2147483648.0)});
  EXPECT_EXIT(DIE_REPORTING(IFUNC(low)), testing::ExitedWithCode(EXIT_ERROR),
              "Error \\(run time\\): calling ROUND\\( *-2147483648(\\.0*)?\\): out of range of integer");
  // NaN is refused by TRUNC with the same out-of-range message.
  FUNC_PTR nan = F(IFN_TRUNC, S_INTEGER, S_REAL_, {R(NAN)});
  EXPECT_EXIT(DIE_REPORTING(IFUNC(nan)), testing::ExitedWithCode(EXIT_ERROR),
              "Error \\(run time\\): calling TRUNC\\(.*\\): out of range of integer");
}

// The argument of an integer ROUND is read by the real evaluator, which refuses a complex
// identifier.
TEST_F(Eval, RoundOfAComplexVariableStopsInTheRealEvaluator) {
  SYM_ENTRY_TYPE* z = VAR("z", S_COMPLEX);
  FUNC_PTR round = F(IFN_ROUND, S_INTEGER, S_COMPLEX, {IDENT(z)});
  EXPECT_EXIT(DIE_REPORTING(IFUNC(round)), testing::ExitedWithCode(EXIT_ERROR),
              REPORT("run time", "Bad ident z. Expected REAL type, found COMPLEX"));
}

// ---- variables and subscripts ----

TEST_F(Eval, FirstSubscriptVariesFastest) {
  // a is 2×3 with the first subscript varying fastest, so index = (i-1) + 2(j-1) + 1: a(2,1)=2,
  // a(1,2)=3, a(2,3)=6.
  SYM_ENTRY_TYPE* a = VAR("a", S_INTEGER, {{1, 2}, {1, 3}});
  EXPECT_EQ(GET_IDX(IDENT(a, {I(2), I(1)})), 2);
  EXPECT_EQ(GET_IDX(IDENT(a, {I(1), I(2)})), 3);
  EXPECT_EQ(GET_IDX(IDENT(a, {I(2), I(3)})), 6);
  // b has extents 3 and 2, so b(1,1) = (1-(-1)) + 3·1 + 1 = 6.
  SYM_ENTRY_TYPE* b = VAR("b", S_REAL_, {{-1, 1}, {0, 1}});
  EXPECT_EQ(GET_IDX(IDENT(b, {I(-1), I(0)})), 1);
  EXPECT_EQ(GET_IDX(IDENT(b, {I(1), I(1)})), 6);
  // Element 4 is a(2,2), since (2-1) + 2·1 + 1 = 4.
  PUT_I_VALUE(a, 4, 44);
  EXPECT_EQ(IFUNC(IDENT(a, {I(2), I(2)})), 44);
}

// A subscript out of range, subscripts on a scalar, and a bare array name each stop with their own
// message.
TEST_F(Eval, SubscriptErrors) {
  SYM_ENTRY_TYPE* a = VAR("a", S_REAL_, {{1, 3}});
  EXPECT_EXIT(DIE_REPORTING(RFUNC(IDENT(a, {I(0)}))), testing::ExitedWithCode(EXIT_ERROR),
              REPORT("run time", "Subscript out of range for a. Found 0.  Valid range is [1 to 3]"));
  SYM_ENTRY_TYPE* x = VAR("x", S_REAL_);
  EXPECT_EXIT(DIE_REPORTING(RFUNC(IDENT(x, {I(1)}))), testing::ExitedWithCode(EXIT_ERROR),
              REPORT("run time", "x can't be called with subscripts"));
  FUNC_PTR bare = IDENT(a);
  EXPECT_EXIT(DIE_REPORTING(RFUNC(bare)), testing::ExitedWithCode(EXIT_ERROR),
              REPORT("run time", "Missing subscript, dimension 1 for, a"));
}

// Each evaluator refuses a string variable with a different message. CFUNC accepts a string only
// when its length is 1, and SFUNC turns a char variable into a one-character string.
TEST_F(Eval, VariableTypeErrorsOfEachEvaluator) {
  SYM_ENTRY_TYPE* s = VAR("s", S_STRING);
  PUT_PS_VALUE(s, 1, "ab");
  EXPECT_EXIT(DIE_REPORTING(CFUNC(IDENT(s))), testing::ExitedWithCode(EXIT_ERROR),
              REPORT("run time", "assigning a STRING with length <> 1 to a CHAR"));
  EXPECT_EXIT(DIE_REPORTING(IFUNC(IDENT(s))), testing::ExitedWithCode(EXIT_ERROR),
              REPORT("run time", "Wrong identifier type, expected an INTEGER"));
  EXPECT_EXIT(DIE_REPORTING(CXFUNC(IDENT(s))), testing::ExitedWithCode(EXIT_ERROR),
              REPORT("run time", "Bad real ident. s is type STRING"));
  SYM_ENTRY_TYPE* n = VAR("n", S_INTEGER);
  EXPECT_EXIT(DIE_REPORTING(SFUNC(IDENT(n))), testing::ExitedWithCode(EXIT_ERROR),
              REPORT("run time", "Bad string identifier type found"));
  EXPECT_EXIT(DIE_REPORTING(FFUNC(IDENT(n))), testing::ExitedWithCode(EXIT_ERROR),
              REPORT("run time", "Bad file identifier type found"));
  PUT_PS_VALUE(s, 1, "q");
  EXPECT_EQ(CFUNC(IDENT(s)), 'q');
  SYM_ENTRY_TYPE* c = VAR("c", S_CHAR);
  PUT_C_VALUE(c, 1, 'z');
  EXPECT_EQ(SFUNC(IDENT(c)).STR(), "z");
}

TEST_F(Eval, DataVariablesReadTheCurrentOrTheNamedObservation) {
  SYM_ENTRY_TYPE* d = VAR("d", S_REAL_, {{1, 4}});
  // Dropping the subscript definition and marking the variable SP_ISDATA turns it into a data
  // column of four observations.
  FREE_SUBDEF(d->SUBDEF);
  ADD_SPECIAL(d, SP_ISDATA);
  for (int k = 1; k <= 4; ++k) PUT_R_VALUE(d, k, 10.0 * k);
  DATA_IDX = 3;
  // An unsubscripted read takes observation DATA_IDX; a subscripted read takes the named one and
  // leaves DATA_IDX unchanged.
  EXPECT_EQ(RFUNC(IDENT(d)), 30.0);
  EXPECT_EQ(RFUNC(IDENT(d, {I(2)})), 20.0);
  EXPECT_EQ(DATA_IDX, 3);
  EXPECT_EXIT(DIE_REPORTING(RFUNC(IDENT(d, {I(5)}))), testing::ExitedWithCode(EXIT_ERROR),
              REPORT("run time", "Subscript out of range for d. Found 5.  Valid range is [1 to 4]"));
  // Restores the global observation index for later tests.
  DATA_IDX = 0;
}

// A prepared column read gives RFUNC's value at every observation and stops
// with RFUNC's error past the column's end; other nodes are not columns.
TEST_F(Eval, ColumnReadMatchesTheNodeAtEveryObservation) {
  SYM_ENTRY_TYPE* d = VAR("d", S_REAL_, {{1, 3}});
  FREE_SUBDEF(d->SUBDEF);
  ADD_SPECIAL(d, SP_ISDATA);
  for (int k = 1; k <= 3; ++k) PUT_R_VALUE(d, k, 0.5 - k);
  FUNC_PTR node = IDENT(d);
  COLUMN_READ column;
  // PREPARE_COLUMN_READ returns true and fills column only for a node it can read directly as a
  // column.
  ASSERT_TRUE(PREPARE_COLUMN_READ(node, column));
  // Values 0.5-k, that is -0.5, -1.5 and -2.5, must match RFUNC at every valid observation.
  for (DATA_IDX = 1; DATA_IDX <= 3; ++DATA_IDX) EXPECT_EQ(COLUMN_VALUE(column), RFUNC(node));
  // Observations 0 and 4 lie outside 1..3 and stop with a symbol-table message naming the
  // observation.
  for (int32_t outside : {0, 4}) {
    DATA_IDX = outside;
    EXPECT_EXIT(DIE_REPORTING(COLUMN_VALUE(column)), testing::ExitedWithCode(EXIT_ERROR),
                REPORT("sym table", "Observation " + std::to_string(outside) +
                                        " of data variable d does not exist"));
  }
  DATA_IDX = 1;
  SYM_ENTRY_TYPE* plain = VAR("plain", S_REAL_);
  SYM_ENTRY_TYPE* count = VAR("count", S_INTEGER, {{1, 3}});
  FREE_SUBDEF(count->SUBDEF);
  ADD_SPECIAL(count, SP_ISDATA);
  COLUMN_READ other;
  // Refused: a plain scalar, an integer data column, a subscripted read and a compound expression.
  EXPECT_FALSE(PREPARE_COLUMN_READ(IDENT(plain), other));
  EXPECT_FALSE(PREPARE_COLUMN_READ(IDENT(count), other));
  EXPECT_FALSE(PREPARE_COLUMN_READ(IDENT(d, {I(2)}), other));
  EXPECT_FALSE(PREPARE_COLUMN_READ(F(IFN_NEGATE, S_REAL_, S_REAL_, {IDENT(d)}), other));
  // With DATA_SQUASH set, even the node accepted above is refused; the flag is cleared again right
  // after.
  DATA_SQUASH = true;
  EXPECT_FALSE(PREPARE_COLUMN_READ(node, other));
  DATA_SQUASH = false;
  DATA_IDX = 0;
}

// ---- strings ----

TEST_F(Eval, ConcatenationIsCutAt255) {
  std::string two_hundred(200, 'x');
  // 200 + 200 = 400 characters are cut to 255.
  SHORTSTRING s = SFUNC(F(IFN_ADD, S_STRING, S_CHAR, {S(two_hundred), S(two_hundred)}));
  EXPECT_EQ(s.LEN, 255);
  // ADD on two chars concatenates them into a string.
  EXPECT_EQ(SFUNC(F(IFN_ADD, S_STRING, S_CHAR, {CH('a'), CH('b')})).STR(), "ab");
  EXPECT_EQ(SFUNC(F(IFN_CONCAT, S_STRING, S_CHAR, {S("ab"), CH('c')})).STR(), "abc");
}

TEST_F(Eval, CharFunctionsAndTheirStringForms) {
  // CHR gives the character with code 65 to CFUNC, and the string "B" for code 66 to SFUNC.
  EXPECT_EQ(CFUNC(F(IFN_CHR, S_CHAR, S_INTEGER, {I(65)})), 'A');
  EXPECT_EQ(SFUNC(F(IFN_CHR, S_CHAR, S_INTEGER, {I(66)})).STR(), "B");
  EXPECT_EQ(CFUNC(F(IFN_MAX, S_STRING, S_CHAR, {CH('a'), CH('q')})), 'q');
  EXPECT_EQ(SFUNC(F(IFN_MIN, S_STRING, S_CHAR, {CH('a'), CH('q')})).STR(), "a");
  EXPECT_EQ(CFUNC(F(IFN_TOUPPER, S_STRING, S_CHAR, {CH('k')})), 'K');
  // TOUPPER over a two-character string cannot give a char, so CFUNC stops.
  FUNC_PTR two = F(IFN_TOUPPER, S_STRING, S_STRING, {S("ab")});
  EXPECT_EXIT(DIE_REPORTING(CFUNC(two)), testing::ExitedWithCode(EXIT_ERROR),
              REPORT("run time", "CHAR function got a string of length <> 1 "));
}

TEST_F(Eval, StringMaxAndMinTies) {
  // "abd" > "abc" at the third byte, and the prefix "ab" is smaller than "abc".
  EXPECT_EQ(SFUNC(F(IFN_MAX, S_STRING, S_CHAR, {S("abc"), S("abd")})).STR(), "abd");
  EXPECT_EQ(SFUNC(F(IFN_MIN, S_STRING, S_CHAR, {S("abc"), S("ab")})).STR(), "ab");
}

// ---- conditional expressions and embedded statements ----

TEST_F(Eval, ConditionalEvaluatesOnlyWhatItNeeds) {
  // counted wraps a value in a POSTASSIGN that adds 1 to calls each time it is evaluated.
  SYM_ENTRY_TYPE* calls = VAR("calls", S_INTEGER);
  auto counted = [&](FUNC_PTR value) {
    FUNC_PTR post = NODE(P_POSTASSIGN, value->FTYPE, value->FTYPE, 0, {value, nullptr});
    post->STMT_SLOT(2) =
        ASSIGN(IDENT(calls), F(IFN_ADD, S_INTEGER, S_INTEGER, {IDENT(calls), I(1)}));
    return post;
  };
  // IF slots alternate condition and value, with a final else value. With every condition FALSE,
  // the result is the else 3 and no counted value runs.
  FUNC_PTR all_false = IF(S_INTEGER, {B(false), counted(I(1)), B(false), counted(I(2)), I(3)});
  EXPECT_EQ(IFUNC(all_false), 3);
  EXPECT_EQ(GET_I_VALUE(calls, 1), 0);
  // The first TRUE condition selects 1, and none of the later counted conditions or values run.
  FUNC_PTR first_true =
      IF(S_INTEGER, {B(true), I(1), counted(B(true)), counted(I(2)), counted(I(3))});
  EXPECT_EQ(IFUNC(first_true), 1);
  EXPECT_EQ(GET_I_VALUE(calls, 1), 0);
  FUNC_PTR second = IF(S_STRING, {B(false), S("a"), B(true), S("b"), S("c")});
  EXPECT_EQ(SFUNC(second).STR(), "b");
}

// A real conditional under comparisons of reals and other conditions: the
// first TRUE condition's value, later conditions and values left alone.
TEST_F(Eval, RealConditionalChoosesByComparisons) {
  SYM_ENTRY_TYPE* calls = VAR("calls", S_INTEGER);
  auto counted = [&](FUNC_PTR value) {
    FUNC_PTR post = NODE(P_POSTASSIGN, value->FTYPE, value->FTYPE, 0, {value, nullptr});
    post->STMT_SLOT(2) =
        ASSIGN(IDENT(calls), F(IFN_ADD, S_INTEGER, S_INTEGER, {IDENT(calls), I(1)}));
    return post;
  };
  SYM_ENTRY_TYPE* s = VAR("s", S_REAL_);
  auto above = [&](double c) { return F(IFN_ISGT, S_BOOL, S_REAL_, {IDENT(s), R(c)}); };
  // IF s > 2 THEN 10 ELSEIF s > 0.5 THEN 20 ELSEIF TRUE THEN 30 ELSE 40 END
  FUNC_PTR choice = IF(S_REAL_, {above(2), counted(R(10)), above(0.5), counted(R(20)),
                                 counted(B(true)), counted(R(30)), counted(R(40))});
  // s=3 runs only the counted 10. s=1 fails the first test and runs only the counted 20. For s=0
  // and for NaN, both comparisons are false, so the counted TRUE and the counted 30 both run.
  for (auto [value, want, evaluated] :
       {std::tuple{3.0, 10.0, 1}, std::tuple{1.0, 20.0, 1}, std::tuple{0.0, 30.0, 2},
        std::tuple{double{NAN}, 30.0, 2}}) {
    PUT_R_VALUE(s, 1, value);
    PUT_I_VALUE(calls, 1, 0);
    EXPECT_EQ(RFUNC(choice), want) << value;
    EXPECT_EQ(GET_I_VALUE(calls, 1), evaluated) << value;
  }
  // An integer conditional read as a real is converted.
  PUT_R_VALUE(s, 1, 1.0);
  // The integer 7 chosen by an integer conditional reads as 7.0.
  EXPECT_EQ(RFUNC(IF(S_INTEGER, {above(-1), I(7), I(8)})), 7.0);
  // The node trace names the comparison's operands, the chosen value, then
  // the conditional.
  FUNC_PTR two_way = IF(S_REAL_, {above(2), IDENT(s), R(20)});
  // With DEBUG at 11, evaluation prints node names; s is 1, so the else value 20 is chosen and
  // IDENT(s) as a value is never evaluated.
  DEBUG = 11;
  std::string text = CAPTURED([&] { RFUNC(two_way); });
  DEBUG = 0;
  EXPECT_EQ(text, std::string(PART_INFO[P_IDENT].NAME) + "\n" + PART_INFO[R(2)->FUNC].NAME +
                      "\n" + PART_INFO[R(20)->FUNC].NAME + "\n" + PART_INFO[P_IF].NAME + "\n");
}

// POSTASSIGN returns slot 1's value (1.0) and then runs its statement, leaving x at 5. PREASSIGN
// first runs its statement (x = 7) and then returns slot 2's value.
TEST_F(Eval, PreAndPostAssign) {
  SYM_ENTRY_TYPE* x = VAR("x", S_REAL_);
  PUT_R_VALUE(x, 1, 1.0);
  FUNC_PTR post = NODE(P_POSTASSIGN, S_REAL_, S_REAL_, 0, {IDENT(x), nullptr});
  post->STMT_SLOT(2) = ASSIGN(IDENT(x), R(5.0));
  EXPECT_EQ(RFUNC(post), 1.0);
  EXPECT_EQ(GET_R_VALUE(x, 1), 5.0);
  FUNC_PTR pre = NODE(P_PREASSIGN, S_REAL_, S_REAL_, 0, {nullptr, IDENT(x)});
  pre->STMT_SLOT(1) = ASSIGN(IDENT(x), R(7.0));
  EXPECT_EQ(RFUNC(pre), 7.0);
}

// Expressions of variables, operators, conditions and parameters change
// nothing; statements, user calls, data nodes and impure functions may.
TEST_F(Eval, ChangesNothingTellsPureExpressions) {
  SYM_ENTRY_TYPE* x = VAR("x", S_REAL_);
  FUNC_PTR pure = IF(S_REAL_, {F(IFN_ISGT, S_BOOL, S_REAL_, {IDENT(x), R(0.5)}),
                               F(IFN_EXP, S_REAL_, S_REAL_, {IDENT(x)}), R(2)});
  // An IF over a comparison, EXP and a constant changes nothing, and the same expression as a
  // distribution argument passes ARGUMENTS_CHANGE_NOTHING.
  EXPECT_TRUE(CHANGES_NOTHING(pure));
  EXPECT_TRUE(ARGUMENTS_CHANGE_NOTHING(NODE(P_PDF, S_REAL_, S_REAL_, DF_EXPO, {pure, nullptr})));
  FUNC_PTR post = NODE(P_POSTASSIGN, S_REAL_, S_REAL_, 0, {IDENT(x), nullptr});
  post->STMT_SLOT(2) = ASSIGN(IDENT(x), R(5.0));
  // An embedded assignment makes its own node and any node containing it count as changing
  // something. Random numbers, DATA nodes and user function calls count the same way.
  EXPECT_FALSE(CHANGES_NOTHING(post));
  EXPECT_FALSE(CHANGES_NOTHING(F(IFN_ADD, S_REAL_, S_REAL_, {R(1), post})));
  EXPECT_FALSE(ARGUMENTS_CHANGE_NOTHING(NODE(P_PDF, S_REAL_, S_REAL_, DF_EXPO, {R(1), post})));
  EXPECT_FALSE(CHANGES_NOTHING(F(IFN_RAND_, S_REAL_, S_REAL_, {})));
  EXPECT_FALSE(CHANGES_NOTHING(NODE(P_DATA, S_REAL_, S_REAL_, DATF_SUMLL, {nullptr, R(1), nullptr})));
  EXPECT_FALSE(CHANGES_NOTHING(NODE(P_UFUNCTION, S_REAL_, S_REAL_, 0, {})));
}

TEST_F(Eval, KindsWithoutABooleanValueStop) {
  // A DATA node has no boolean value, so BFUNC stops and names the node kind.
  FUNC_PTR data = NODE(P_DATA, S_REAL_, S_REAL_, 0, {});
  EXPECT_EXIT(DIE_REPORTING(BFUNC(data)), testing::ExitedWithCode(EXIT_ERROR),
              REPORT("run time", "Calling boolean func DATA"));
}

// ---- values as text ----

TEST_F(Eval, ValueTextUsesTheWriterSettings) {
  std::string text;
  // VALUE_TEXT writes the value's text and returns true when the node's type has a text form.
  ASSERT_TRUE(VALUE_TEXT(I(-42), text));
  EXPECT_EQ(text, "-42");
  ASSERT_TRUE(VALUE_TEXT(B(true), text));
  EXPECT_EQ(text, "TRUE");
  ASSERT_TRUE(VALUE_TEXT(R(1.5), text));
  EXPECT_EQ(text, REALSTRING(1.5, REALWIDTH, REALDECIMALS));
  // Under the fixture's writer settings, 1.5 is expected to take 12 characters.
  EXPECT_EQ(text.size(), 12u);
  ASSERT_TRUE(VALUE_TEXT(CX(1, -2), text));
  EXPECT_EQ(text, CXSTRING(COMPLEX{1, -2}, COMPLEXWIDTH, COMPLEXDECIMALS));
  ASSERT_TRUE(VALUE_TEXT(CH('c'), text));
  EXPECT_EQ(text, "c");
  SYM_ENTRY_TYPE* f = VAR("f", S_FILE);
  // A file variable has no text form, so VALUE_TEXT returns false.
  EXPECT_FALSE(VALUE_TEXT(IDENT(f), text));
}

TEST_F(Eval, AddFormalArraySubAppendsDimensions) {
  // Starting from a null pointer, each ADD_FORMAL_ARRAY_SUB call appends one dimension, stored at
  // 0-based positions in LOW and HI.
  SUBDEF_TYPE* sub = nullptr;
  ADD_FORMAL_ARRAY_SUB(sub, 1, 3);
  ADD_FORMAL_ARRAY_SUB(sub, -2, 2);
  ASSERT_NE(sub, nullptr);
  EXPECT_EQ(sub->NDIMS, 2);
  EXPECT_EQ(sub->LOW[0], 1);
  EXPECT_EQ(sub->HI[0], 3);
  EXPECT_EQ(sub->LOW[1], -2);
  EXPECT_EQ(sub->HI[1], 2);
  // The subscript definition built here is freed by the test itself.
  FREE_SUBDEF(sub);
}

}  // namespace
}  // namespace tav
