/*
 * Exercises the statement parser. Each test parses a statement list from an in-memory source,
 * walks the resulting STATEMENT_TYPE records through NEXT and their per-kind fields, and checks
 * the symbol table for the variables the parse declared. Error cases are death tests that match
 * the report on standard error. Because a death test runs in a child process, its declarations
 * never reach the next case. Loops over successful parses call SetUp before each case, so it
 * starts from a fresh global table.
 */
#include <gtest/gtest.h>
#include <unistd.h>
#include <cstdio>
#include <string>
#include <vector>

#include "lang/listing.h"
#include "lang/stmtparse.h"
#include "parse_fixture.h"

namespace tav {
namespace {

class StmtParse : public ParseTest {
 protected:
  // Walks only the top-level NEXT chain; statements nested in bodies are not included.
  static std::vector<STATEMENTS> KINDS(const STATEMENT_TYPE* list) {
    std::vector<STATEMENTS> kinds;
    for (const STATEMENT_TYPE* s = list; s != nullptr; s = s->NEXT) kinds.push_back(s->WHATSTA);
    return kinds;
  }

  // Statements of a block body; the whole text must be consumed.
  static STATEMENT_PTR BODY(const std::string& text) {
    // The following MATCH(_EOF) turns any leftover token into a Bad syntax exit, so a parse that
    // stops early fails the test.
    STATEMENT_PTR list = STATEMENTS_OF(text);
    MATCH(_EOF);
    return list;
  }
};

// Appends a line end to the expected message; the pattern is not anchored, so other report lines
// may come before or after it.
#define EXPECT_STATEMENT_ERROR(text, message)                                            \
  EXPECT_EXIT(DIES_REPORTING(BODY(text)), testing::ExitedWithCode(1),                    \
              LITERALLY(std::string(message) + "\n"))

// A semicolon is not a statement separator: the list ends before it, so MATCH(_END) fails at
// column 7.
TEST_F(StmtParse, SemicolonEndsTheList) {
  EXPECT_EXIT(DIES_REPORTING(STATEMENTS_OF("x = 1 ; y = 2 END"); MATCH(_END)),
              testing::ExitedWithCode(1),
              LITERALLY("t.tav(1,7) Bad syntax, line 1 column 7 of t.tav\n"
                        "The bad token is: ;\nOne of the following was expected: \n    END\n"));
}

TEST_F(StmtParse, AssignmentsDeclareByFirstValue) {
  // A variable's type comes from the first value assigned to it, and later assignments must fit
  // that type, so n = 0.5 fails below.
  STATEMENT_PTR list = BODY("n = 0\n  r = 2.5 s = \"x\" n = n + 1");
  EXPECT_EQ(KINDS(list), (std::vector<STATEMENTS>{ST_ASSIGN, ST_ASSIGN, ST_ASSIGN, ST_ASSIGN}));
  EXPECT_EQ(SYMTYPE(FIND_SYM_P("n")), S_INTEGER);
  EXPECT_EQ(SYMTYPE(FIND_SYM_P("r")), S_REAL_);
  EXPECT_EQ(SYMTYPE(FIND_SYM_P("s")), S_STRING);
  // Positions are the target name's.
  EXPECT_EQ(list->NEXT->LINENO, 2);
  EXPECT_EQ(list->NEXT->COL, 3);
  EXPECT_EQ(list->NEXT->ASS->LINE, 2);
  // A plain assignment does not make n static; only GLOBALSTATIC does, as the next test shows.
  EXPECT_FALSE(MATCH_SPECIAL(FIND_SYM_P("n"), SP_STATIC));
  EXPECT_STATEMENT_ERROR("n = 0 n = 0.5",
                         "Can't assign value of type REAL to variable of type INTEGER");
  // A name used on the right before any assignment is an error, even within its own first
  // assignment.
  EXPECT_STATEMENT_ERROR("x = x + 1", "\"x\" must be previously declared for use here");
  // PI already exists in the fresh table as a constant, so it cannot be a target.
  EXPECT_STATEMENT_ERROR("PI = 3.0", "Can't assign to constant PI");
}

TEST_F(StmtParse, GlobalStaticModeMakesStaticVariables) {
  GLOBALSTATIC = true;
  BODY("g = 1");
  // The flag is cleared before the check, so a failed expectation doesn't leave the next test in
  // static mode.
  GLOBALSTATIC = false;
  EXPECT_TRUE(MATCH_SPECIAL(FIND_SYM_P("g"), SP_STATIC));
}

TEST_F(StmtParse, Declarations) {
  // Every declaration yields an assignment record: with no value, ASS->FUNC is null; an array with
  // a scalar value gets a P_ARRAY target; and a bracketed list becomes a P_DATAARRAY value.
  STATEMENT_PTR list = BODY("i: INTEGER  s: STATIC STRING  a: REAL[1 TO 3, 0 TO 1] = 2\n"
                            "b: REAL[1 TO 3] = [1, 2, 3]  f: FILE");
  ASSERT_EQ(KINDS(list).size(), 5u);
  EXPECT_EQ(list->ASS->FUNC, nullptr);
  EXPECT_EQ(list->ASS->SYF->FUNC, P_IDENT);
  const SYM_ENTRY_TYPE* s = FIND_SYM_P("s");
  EXPECT_TRUE(MATCH_SPECIAL(s, SP_STATIC));
  const SYM_ENTRY_TYPE* a = FIND_SYM_P("a");
  ASSERT_EQ(SYMDIMS(a), 2);
  EXPECT_EQ(SYMDIMLOW(a, 2), 0);
  EXPECT_EQ(SYMDIMHI(a, 1), 3);
  // SYMSIZE counts elements: 3 values of the first index (1 to 3) times 2 of the second (0 to 1)
  // give 6.
  EXPECT_EQ(SYMSIZE(a), 6);
  EXPECT_EQ(list->NEXT->NEXT->ASS->SYF->FUNC, P_ARRAY);
  EXPECT_EQ(list->NEXT->NEXT->NEXT->ASS->FUNC->FUNC, P_DATAARRAY);
  EXPECT_EQ(SYMTYPE(FIND_SYM_P("f")), S_FILE);
}

TEST_F(StmtParse, ArrayBoundsAreConstantIntegers) {
  // Bounds are evaluated while parsing, so 1 TO 2 + 3 gives a high bound of 5. A variable assigned
  // earlier in the same body has no value yet, so m is rejected.
  BODY("n: STATIC INTEGER  a: REAL[1 TO 2 + 3]");
  EXPECT_EQ(SYMDIMHI(FIND_SYM_P("a"), 1), 5);
  EXPECT_STATEMENT_ERROR("a: REAL[1 TO 2.5]", "Array bounds must be INTEGER.  Found REAL");
  EXPECT_STATEMENT_ERROR("m = 3 a: REAL[1 TO m]",
                         "Array bound uses m, which has no value while parsing");
}

TEST_F(StmtParse, BracketedLists) {
  // A list must match the declared element type, bounds and nesting. Ragged rows or extra nesting
  // give the dimension messages, and an empty list fails at its ].
  BODY("x: REAL[1 TO 3] = [1, 2, 3]");
  EXPECT_STATEMENT_ERROR("y: INTEGER[1 TO 3] = [1, 2.5, 3]",
                         "Can't assign value of type REAL to variable of type INTEGER");
  EXPECT_STATEMENT_ERROR("y: INTEGER[0 TO 2] = [1, 2, 3]",
                         "Bad subscripts assigning y an array variable/function . dimension 1  "
                         "y range: 0 to 2. Found: 1 to 3.");
  EXPECT_STATEMENT_ERROR("z = [1, 2, 3]", "Cannot assign an array variable/function to scalar z");
  EXPECT_STATEMENT_ERROR("w: REAL[1 TO 2, 1 TO 3] = [[1, 2, 3] [4, 5]]",
                         "Incorrect number of dimensions in DATAARRAY.  Found 3 expected 4");
  EXPECT_STATEMENT_ERROR("w: REAL[1 TO 2, 1 TO 2, 1 TO 2] = [[[1, 2], [3, 4]], [[5, 6, 7], [8, 9, 0]]]",
                         "Incorrect number of dimensions in DATAARRAY.  Found 4 expected 3");
  EXPECT_STATEMENT_ERROR("w: REAL[1 TO 2] = [1, [2]]",
                         "Incorrect number of dimensions in DATAARRAY.  Found 2 expected 1");
  EXPECT_EXIT(DIES_REPORTING(BODY("w: REAL[1 TO 2] = []")), testing::ExitedWithCode(1),
              LITERALLY("The bad token is: ]\n"));
}

TEST_F(StmtParse, ListShapeAndType) {
  // The list is held in a static temporary whose name starts with %T, which TREE prints by value.
  // The temporary keeps the 2 by 3 shape taken from the nesting, while the list's FTYPE is REAL
  // because of 6.5.
  STATEMENT_PTR s = BODY("m: REAL[1 TO 2, 1 TO 3] = [[1, 2, 3] [4, 5, 6.5]]");
  const FUNC_REC* list = s->ASS->FUNC;
  EXPECT_EQ(list->FTYPE, S_REAL_);
  const SYM_ENTRY_TYPE* v = list->V;
  ASSERT_EQ(SYMDIMS(v), 2);
  EXPECT_EQ(SYMDIMHI(v, 1), 2);
  EXPECT_EQ(SYMDIMHI(v, 2), 3);
  EXPECT_EQ(SYMTYPE(v), S_INTEGER);  // the first scalar's type
  EXPECT_TRUE(MATCH_SPECIAL(v, SP_STATIC));
  EXPECT_EQ(SYMNAME(v).substr(0, 2), "%T");
}

TEST_F(StmtParse, ElementAssignment) {
  // An element assignment keeps a P_IDENT target carrying one subscript argument, unlike the
  // P_ARRAY target of a whole-array assignment.
  STATEMENT_PTR s = BODY("v: INTEGER[1 TO 3] v[2] = 7");
  const ASS_TYPE* ass = s->NEXT->ASS;
  EXPECT_EQ(ass->SYF->FUNC, P_IDENT);
  EXPECT_EQ(ass->SYF->NARGS(), 1);
  // A subscripted target must already be declared, and a whole array u2 cannot be assigned to one
  // element.
  EXPECT_STATEMENT_ERROR("q[1] = 2", "Subscripted variable \"q\" doesn't exist");
  EXPECT_STATEMENT_ERROR("v2: INTEGER[1 TO 3] u2: INTEGER[1 TO 3] v2[1] = u2",
                         "Cannot assign an array variable/function to scalar v2");
}

TEST_F(StmtParse, IfElseIfNeedsOneEnd) {
  STATEMENT_PTR s = BODY("a = TRUE b = FALSE x = 0\n"
                         "IF a THEN x = 1 ELSEIF b THEN x = 2 ELSE x = 3 END");
  STATEMENT_PTR st = s->NEXT->NEXT->NEXT;
  ASSERT_EQ(st->WHATSTA, ST_IF);
  ASSERT_NE(st->S_ELSE, nullptr);
  EXPECT_EQ(st->S_ELSE->WHATSTA, ST_IF);
  EXPECT_EQ(st->S_ELSE->NEXT, nullptr);
  EXPECT_NE(st->S_ELSE->S_ELSE, nullptr);
  EXPECT_EQ(st->LINENO, 2);
  EXPECT_EQ(st->COL, 48);  // the closing END
  STATEMENT_PTR plain = BODY("a = TRUE IF a THEN a = FALSE END");
  EXPECT_EQ(plain->NEXT->S_ELSE, nullptr);
  EXPECT_EXIT(DIES_REPORTING(BODY("a = TRUE IF a THEN a = FALSE ;")), testing::ExitedWithCode(1),
              LITERALLY("One of the following was expected: \n    IF\n    ELSEIF\n    END\n"));
}

TEST_F(StmtParse, Loops) {
  STATEMENT_PTR s = BODY("i = 0 REPEAT i = i + 1 UNTIL i > 3 x = 2\n WHILE i > 0 DO i = i - 1 END");
  EXPECT_EQ(KINDS(s), (std::vector<STATEMENTS>{ST_ASSIGN, ST_REPEAT, ST_ASSIGN, ST_WHILE}));
  // REPEAT's position is the token after its condition.
  EXPECT_EQ(s->NEXT->COL, 36);
  // WHILE needs a BOOLEAN condition, so the INTEGER i is rejected.
  EXPECT_EXIT(DIES_REPORTING(BODY("i = 0 WHILE i DO END")), testing::ExitedWithCode(1),
              LITERALLY("Boolean expression was expected \n"));
}

TEST_F(StmtParse, ForLoopVariables) {
  struct Case {
    const char* text;
    const char* var;
    SYM_TYPE type;
    FOR_STYLE style;
  } cases[] = {
      {"FOR i = 1 TO 10 DO END", "i", S_INTEGER, FOR_SIMPLE},
      {"FOR x = 0 TO 1 STEP 0.25 DO END", "x", S_REAL_, FOR_STEP},
      {"FOR y = 0 TO 1 STEPS 11 DO END", "y", S_REAL_, FOR_STEPS},
      {"FOR v = [1, 2.5] DO END", "v", S_REAL_, FOR_ARRAY},
      {"PFOR k = 1 TO 3 STEP 2 DO END", "k", S_INTEGER, FOR_STEP},
  };
  for (const Case& c : cases) {
    SetUp();
    STATEMENT_PTR s = BODY(c.text);
    ASSERT_EQ(s->WHATSTA, ST_FOR) << c.text;
    EXPECT_EQ(SYMNAME(s->X), c.var);
    EXPECT_EQ(SYMTYPE(s->X), c.type) << c.text;
    EXPECT_EQ(s->STYLE, c.style) << c.text;
  }
  // An existing INTEGER variable cannot take STEPS, the STEPS count must be an integer, and bounds
  // must fit an existing variable's type.
  EXPECT_STATEMENT_ERROR("i = 0 FOR i = 1 TO 2 STEPS 3 DO END",
                         "FOR variable (i) with STEPS must be type REAL");
  EXPECT_STATEMENT_ERROR("FOR x = 0 TO 1 STEPS 1.5 DO END", "STEPS variable must be integer");
  EXPECT_STATEMENT_ERROR("i = 0 FOR i = 0 TO 1.5 DO END",
                         "Can't assign value of type REAL to variable of type INTEGER");
}

TEST_F(StmtParse, IntrinsicProcedureNamesAreHiddenByVariables) {
  // Without a prior variable named PRINT, PRINT starts an intrinsic call that stops before the
  // colon, so nothing is declared. Once FOR has declared PRINT, the name is a variable and PRINT =
  // 3 is an assignment.
  STATEMENT_PTR call = STATEMENTS_OF("PRINT: INTEGER");
  ASSERT_EQ(KINDS(call), (std::vector<STATEMENTS>{ST_CALLPROC}));
  EXPECT_EQ(call->PROC, IPR_PRINT);
  EXPECT_EQ(NEXT(), _COLON);
  STATEMENT_PTR s = BODY("FOR PRINT = 1 TO 2 DO END PRINT = 3");
  EXPECT_EQ(KINDS(s), (std::vector<STATEMENTS>{ST_FOR, ST_ASSIGN}));
}

TEST_F(StmtParse, CallPositions) {
  STATEMENT_PTR s = BODY("PRINTLN(1, 2)\nPRINTLN x = 1");
  ASSERT_EQ(s->WHATSTA, ST_CALLPROC);
  // PROCARGS holds the call's arguments as one record whose NARGS counts them.
  EXPECT_EQ(s->PROCARGS->NARGS(), 2);
  EXPECT_EQ(s->COL, 13);  // the ")"
  EXPECT_EQ(s->NEXT->COL, 9);  // the token after an argument-less call
  EXPECT_EQ(s->NEXT->LINENO, 2);
}

TEST_F(StmtParse, Routines) {
  // The function's NARGS counts its formals and RETV is the variable RETURN, and r becomes REAL
  // from sq's return type. The procedure's symbol p holds its definition statement, and the VAR
  // formal a is marked SP_VARPARAM.
  STATEMENT_PTR s = BODY("FUNCTION sq(v: REAL): REAL RETURN = v * v END\n"
                         "PROCEDURE p(VAR a: INTEGER, b: STRING) a = a + 1 END\n"
                         "r = sq(2) i = 1 p(i, 'c')");
  ASSERT_EQ(KINDS(s), (std::vector<STATEMENTS>{ST_FUNC_DEFINE, ST_PROC_DEFINE, ST_ASSIGN,
                                                ST_ASSIGN, ST_CALL_USERPROC}));
  EXPECT_EQ(s->NARGS(), 1);
  EXPECT_EQ(SYMNAME(s->RETV), "RETURN");
  EXPECT_EQ(SYMTYPE(FIND_SYM_P("r")), S_REAL_);
  EXPECT_EQ(FIND_SYM_P("v"), nullptr);  // formals live in the routine's own table
  EXPECT_TRUE(MATCH_SPECIAL(s->NEXT->FARGS[0], SP_VARPARAM));
  EXPECT_EQ(GET_PROC_VALUE(FIND_SYM_P("p")), s->NEXT);
  EXPECT_EQ(s->NEXT->NEXT->NEXT->NEXT->PROCUARGS->NARGS(), 2);
}

TEST_F(StmtParse, RoutineArgumentChecks) {
  const char* defs = "FUNCTION sq(v: REAL): REAL RETURN = v * v END\n"
                     "PROCEDURE p(VAR a: INTEGER) a = 1 END\n"
                     "PROCEDURE m(VAR a: INTEGER[1 TO 3]) a[1] = 1 END\n";
  struct Case {
    const char* call;
    const char* message;
  } cases[] = {
      {"x = sq(2, 3)", "Wrong number of parameters. Called with 2, expected 1"},
      {"x = sq(\"a\")",
       "Incompatable arg (type STRING) passed for arg number 1.  Type REAL was expected"},
      {"p(5)", "Arg passed to VAR parameter a is a constant"},
      {"i = 1 p(i + 1)", "Arg passed to VAR parameter a is not an identifier"},
      {"r = 1.5 p(r)", "Arg r passed to VAR parameter a is the wrong type.  It must be INTEGER"},
      {"w: INTEGER[1 TO 3] p(w[1])",
       "Wrong number of dimensions assigning a passed as a VAR parameter to w. Expected 0, found 1"},
      {"w: INTEGER[0 TO 2] m(w)",
       "Bad subscripts assigning a passed as a VAR parameter to w. dimension 1  a range: 1 to 3. "
       "Found: 0 to 2."},
  };
  // Each call is appended to the same definitions and parsed in its own death test.
  for (const Case& c : cases)
    EXPECT_STATEMENT_ERROR(std::string(defs) + c.call, c.message);
  EXPECT_STATEMENT_ERROR("PROCEDURE f(h: FILE) END", "FILE arguments must be VAR parameters");
}

TEST_F(StmtParse, RecursiveCallsSeeTheirOwnDefinition) {
  // f is visible inside its own body, so n * f(n - 1) parses; the definition's LINENO of 3 is the
  // line of its closing END.
  STATEMENT_PTR s = BODY("FUNCTION f(n: INTEGER): INTEGER\n"
                         "  RETURN = IF n < 2 THEN 1 ELSE n * f(n - 1) END\nEND");
  EXPECT_EQ(s->WHATSTA, ST_FUNC_DEFINE);
  EXPECT_EQ(s->LINENO, 3);
}

TEST_F(StmtParse, CompoundTimingAndJumps) {
  // BEGIN and PBEGIN both give ST_COMPOUND, with PBEGIN setting PARALLEL, and the body hangs off
  // S. PROFILEBEGIN keeps an optional parenthesized integer in SIZE, which is null when absent.
  STATEMENT_PTR s = BODY("BEGIN BREAK CONTINUE EXIT END PBEGIN END\n"
                         "PROFILEBEGIN (3) PROFILENEXT END PROFILEBEGIN END");
  EXPECT_EQ(KINDS(s), (std::vector<STATEMENTS>{ST_COMPOUND, ST_COMPOUND, ST_PROFILEBEGIN,
                                                ST_PROFILEBEGIN}));
  EXPECT_EQ(KINDS(s->S), (std::vector<STATEMENTS>{ST_BREAK_, ST_CONTINUE, ST_EXIT}));
  EXPECT_TRUE(s->NEXT->PARALLEL);
  EXPECT_NE(s->NEXT->NEXT->SIZE, nullptr);
  EXPECT_EQ(s->NEXT->NEXT->NEXT->SIZE, nullptr);
  EXPECT_STATEMENT_ERROR("PROFILEBEGIN (2.5) END",
                         "Integer expression was expected for PROFILE size");
}

TEST_F(StmtParse, PlotStatements) {
  // PRESTR holds the parenthesized preamble strings. A CURVE names x with a parenthesized triple,
  // or i = 1 TO 5 BY y; the second form sets X_INT and makes y REAL. EXPRS counts the
  // comma-separated expressions after the header.
  STATEMENT_PTR s = BODY("PLOT (\"set grid\" 'x')\n"
                         "  CURVE KEY \"k\" WITH \"lines\" x (0, 1, 10) x, x^2 END\n"
                         "  CURVE i = 1 TO 5 BY y (0, 1, 3) i, y, i * y, \"label\" END\n"
                         "END\n"
                         "MULTIPLOT (2, 1) PLOT CURVE j = 1 TO 2 j j END END END");
  ASSERT_EQ(KINDS(s), (std::vector<STATEMENTS>{ST_PLOT, ST_MULTIPLOT}));
  EXPECT_EQ(s->PRESTR->NARGS(), 2);
  ASSERT_EQ(KINDS(s->S_PLOT), (std::vector<STATEMENTS>{ST_CURVE, ST_CURVE}));
  const CURVE_TYPE* first = s->S_PLOT->CU;
  EXPECT_NE(first->KEYSTR, nullptr);
  EXPECT_NE(first->WITHSTR, nullptr);
  EXPECT_FALSE(first->X_INT);
  EXPECT_EQ(SYMTYPE(first->X), S_REAL_);
  EXPECT_EQ(first->Y, nullptr);
  EXPECT_EQ(first->EXPRS->NARGS(), 2);
  const CURVE_TYPE* second = s->S_PLOT->NEXT->CU;
  EXPECT_TRUE(second->X_INT);
  EXPECT_EQ(SYMTYPE(second->X), S_INTEGER);
  EXPECT_EQ(SYMTYPE(second->Y), S_REAL_);
  EXPECT_EQ(second->EXPRS->NARGS(), 4);
  // CURVE begins a statement only inside a PLOT body.
  EXPECT_FALSE(STATEMENT_SET.test(_CURVE));
}

TEST_F(StmtParse, PlotErrors) {
  struct Case {
    const char* text;
    const char* message;
  } cases[] = {
      {"PLOT (1) END", "Expected a string or string function"},
      {"MULTIPLOT (2, 1.5) END",
       "Arguments to MULTIPLOT must integer.  Found INTEGER and REAL"},
      {"PLOT CURVE KEY 1 x (0, 1, 2) x x END END", "A string must follow KEY"},
      {"PLOT CURVE x (0, 1, 2) x x \"a\" 2 END END", "INTEGER not allowed here in CURVE"},
      {"PLOT CURVE x (0, 1, 2) x x TRUE END END", "BOOLEAN not allowed here in CURVE"},
  };
  // The preamble needs strings, MULTIPLOT needs integers, KEY needs a string, and in a CURVE
  // expression list a string cannot be followed by an INTEGER or a BOOLEAN.
  for (const Case& c : cases) EXPECT_STATEMENT_ERROR(c.text, c.message);
  // After the curve variable only ( or = may follow.
  EXPECT_EXIT(DIES_REPORTING(BODY("PLOT CURVE x 1 END END")), testing::ExitedWithCode(1),
              LITERALLY("One of the following was expected: \n    (\n    =\n"));
  // Outside a PLOT body CURVE ends the statement list.
  STATEMENTS_OF("x = 1 CURVE");
  EXPECT_EQ(NEXT(), _CURVE);
}

TEST_F(StmtParse, UnknownStatementBeginning) {
  // GET_A_STATEMENT returns the first and last records of what it parsed through its reference
  // arguments; no statement can begin with a number.
  EXPECT_EXIT(DIES_REPORTING(SOURCE("5"); STATEMENT_PTR f = nullptr; STATEMENT_PTR l = nullptr;
                             GET_A_STATEMENT(f, l)),
              testing::ExitedWithCode(1), LITERALLY("Unknown statement beginning 5\n"));
}

TEST_F(StmtParse, IncludeContinuesTheList) {
  char name[] = "/tmp/tav-inc-XXXXXX";
  int fd = mkstemp(name);
  ASSERT_GE(fd, 0);
  const char text[] = "xb = 2\nxc = 3\n";
  ASSERT_EQ(write(fd, text, sizeof text - 1), static_cast<ssize_t>(sizeof text - 1));
  close(fd);
  // The temporary file's name is placed in the INCLUDE string, and the file is removed once
  // parsing is done.
  STATEMENT_PTR s = BODY(std::string("xa = 1 INCLUDE \"") + name + "\" xd = 4\nxe = 5");
  unlink(name);
  // The included text follows the rest of the line that includes it.
  std::string order;
  // substr(1) drops the leading x of each target name, leaving one letter per statement.
  for (const STATEMENT_TYPE* st = s; st != nullptr; st = st->NEXT) order += SYMNAME(st->ASS->SYF->V).substr(1);
  EXPECT_EQ(order, "adbce");
  EXPECT_EQ(s->NEXT->NEXT->NEXT->LINENO, 2);  // xc, line 2 of the included file
}

TEST_F(StmtParse, StatementTrace) {
  DEBUG_PARSE = true;
  std::string out = CAPTURED([] { BODY("WHILE FALSE DO END x = 1"); });
  DEBUG_PARSE = false;
  // find is used rather than equality, because the trace also carries token lines and other
  // markers.
  EXPECT_NE(out.find("== Begin WHILE stmt\n"), std::string::npos) << out;
  EXPECT_NE(out.find("== End WHILE stmt\n"), std::string::npos) << out;
  EXPECT_NE(out.find("== assignment statement to x\n"), std::string::npos) << out;
}

TEST_F(StmtParse, ListingOfExpressions) {
  struct Case {
    const char* text;
    const char* listing;
  } cases[] = {
      {"1 + 2 * 3", "ADD ( 1 , MULTIPLY ( 2 ,  3 ))"},
      {"IF TRUE THEN 'a' ELSE \"b\" END", "IF  TRUE  THEN  'a'  ELSE  \"b\"  END "},
      {"SQRT(q)", "SQRT ( q )"},
      {"SUMMATION i (1, 3) i END", "SUMMATION  i ( 1 ,  3 ) i END "},
  };
  for (const Case& c : cases) {
    SetUp();
    // DUMPEXPR prints the parsed tree in prefix form with exact spacing. Each case calls SetUp
    // again and declares q as REAL so that SQRT(q) parses.
    DIMENSIONP("q", S_REAL_, nullptr, 0);
    FUNC_PTR e = nullptr;
    SOURCE(c.text);
    PARSE_EXPR(e);
    EXPECT_EQ(CAPTURED([e] { DUMPEXPR(e); }), c.listing) << c.text;
  }
}

}  // namespace
}  // namespace tav
