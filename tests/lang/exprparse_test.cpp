/*
 * Tests the expression parser: EXPR turns text into a tree of FUNC_REC nodes, whose shape TREE
 * prints, whose FTYPE and ATYPE hold result and argument types, and whose leaves point at symbol
 * entries. The fixture declares global static variables through DIMENSIONP, optionally with one
 * subscript range, and can run a parse on a thread with a 512 MiB stack. Tests that parse several
 * texts call CLOSEPARSEFILES and then INITPARSER between them, so each text starts from a freshly
 * initialised parser. Errors are checked in death tests that expect exit code 1 and exact message
 * text. The last tests check the MAX_PARSE_DEPTH bound on parentheses and on chains of binary
 * operators.
 */
#include <gtest/gtest.h>
#include <pthread.h>
#include <functional>
#include <string>

#include "lang/exprparse.h"
#include "parse_fixture.h"

namespace tav {
namespace {

// Fixture adding declaration helpers and a large-stack runner over the parse fixture.
class ExprParse : public ParseTest {
 protected:
  // A declared static variable of the global scope.
  static SYM_ENTRY_TYPE* DECLARE(const std::string& name, SYM_TYPE type, int32_t lo = 0,
                                 int32_t hi = -1) {
    SUBDEF_TYPE* sub = nullptr;
    // With the default hi of -1 below lo the symbol is a scalar; for example lo 1 and hi 3 give a
    // one-dimensional array indexed 1 to 3.
    if (hi >= lo) {
      sub = NEW_SUBDEF(1);
      sub->LOW[0] = lo;
      sub->HI[0] = hi;
    }
    return DIMENSIONP(name, type, sub, 0);
  }

  // Declares the integers a and b, the booleans c and d, real r, complex z, string s and a
  // three-element real array v, which the table-driven tests use.
  static void DECLARE_ABC() {
    DECLARE("a", S_INTEGER);
    DECLARE("b", S_INTEGER);
    DECLARE("c", S_BOOL);
    DECLARE("d", S_BOOL);
    DECLARE("r", S_REAL_);
    DECLARE("z", S_COMPLEX);
    DECLARE("s", S_STRING);
    DECLARE("v", S_REAL_, 1, 3);
  }

  // Parses on a stack large enough for the deepest nesting allowed.
  static void ON_LARGE_STACK(std::function<void()> f) {
    pthread_attr_t attr;
    pthread_attr_init(&attr);
    // 512 << 20 is 536870912 bytes, enough for the recursion of MAX_PARSE_DEPTH nested levels.
    pthread_attr_setstacksize(&attr, size_t{512} << 20);
    pthread_t thread;
    // A capture-free lambda converts to the plain function pointer pthread_create needs; p points
    // at f, which outlives the thread because of the join.
    auto run = [](void* p) -> void* {
      (*static_cast<std::function<void()>*>(p))();
      return nullptr;
    };
    pthread_create(&thread, &attr, run, &f);
    // The join must come before returning, or f would be destroyed while the thread still used it.
    pthread_join(thread, nullptr);
    pthread_attr_destroy(&attr);
  }
};

// Matches the whole report, message plus its newline, after an exit with code 1.
#define EXPECT_PARSE_ERROR(text, message)                                               \
  EXPECT_EXIT(DIES_REPORTING(EXPR(text)), testing::ExitedWithCode(1),                   \
              LITERALLY(std::string(message) + "\n"))

// "2 ^ 3 ^ 2" nests to the left, (2^3)^2 = 64, and unary minus binds tighter than ^, so "-2 ^ 2"
// is (-2)^2 = 4; a missing comma between MAX arguments is accepted.
TEST_F(ExprParse, PrecedenceAndAssociativity) {
  DECLARE_ABC();
  struct Case {
    const char* text;
    const char* tree;
  } cases[] = {
      {"1 + 2 * 3 ^ 2", "ADD(1, MULTIPLY(2, POWER(3, 2)))"},
      {"2 ^ 3 ^ 2", "POWER(POWER(2, 3), 2)"},
      {"-2 ^ 2", "POWER(NEGATE(2), 2)"},
      {"2 ^ -1", "POWER(2, NEGATE(1))"},
      {"-a * b", "MULTIPLY(NEGATE(a), b)"},
      {"+a", "a"},
      {"NOT c AND d", "ANDF(NOTF(c), d)"},
      {"a - b - 1", "SUBTRACT(SUBTRACT(a, b), 1)"},
      {"(a + b) * 2", "MULTIPLY(ADD(a, b), 2)"},
      {"a DIV b MOD 2", "MODULO(IDIV(a, b), 2)"},
      {"a SHL 1 OR b SHR 2 XOR 3", "XORF(ORF(SHIFTLEFT(a, 1), SHIFTRIGHT(b, 2)), 3)"},
      {"a = b", "ISEQ(a, b)"},
      {"a == b", "ISEQ(a, b)"},
      {"a <> b", "ISNE(a, b)"},
      {"a + 1 >= b * 2", "ISGE(ADD(a, 1), MULTIPLY(b, 2))"},
      {"c = d <> c", "ISNE(ISEQ(c, d), c)"},
      {"v[a + 1]", "v(ADD(a, 1))"},
      {"SQRT(4)", "SQRT(4)"},
      {"MAX(a, 2)", "MAX(a, 2)"},
      {"MAX(a 2)", "MAX(a, 2)"},
  };
  // Resets the parser before each text so symbols and tokens from the previous case don't carry
  // over.
  for (const Case& c : cases) {
    CLOSEPARSEFILES();
    INITPARSER();
    EXPECT_EQ(TREE(EXPR(c.text)), c.tree) << c.text;
  }
}

// Argument types are widened to a common type: mixed integer and real give ATYPE REAL, as in "a <
// r". One-character literals in either quote are CHAR, and adding two of them gives STRING. NOW,
// with no arguments, has ATYPE S_UNDEF.
TEST_F(ExprParse, ResultAndArgumentTypes) {
  DECLARE_ABC();
  struct Case {
    const char* text;
    SYM_TYPE ftype;
    SYM_TYPE atype;
  } cases[] = {
      {"1 + 2", S_INTEGER, S_INTEGER},
      {"1 + 2.0", S_REAL_, S_REAL_},
      {"1 / 2", S_REAL_, S_INTEGER},
      {"2 ^ 3", S_REAL_, S_INTEGER},
      {"\"a\" + \"b\"", S_STRING, S_CHAR},
      {"'a' + 'b'", S_STRING, S_CHAR},
      {"TRUE + FALSE", S_BOOL, S_BOOL},
      {"1 AND 3", S_INTEGER, S_INTEGER},
      {"z + 1", S_COMPLEX, S_COMPLEX},
      {"r * 2", S_REAL_, S_REAL_},
      {"a < r", S_BOOL, S_REAL_},
      {"s = 'x'", S_BOOL, S_CHAR},
      {"IF c THEN 1 ELSE 2.5 END", S_REAL_, S_REAL_},
      {"IF c THEN 1 ELSEIF d THEN 2 ELSE 3 END", S_INTEGER, S_INTEGER},
      {"SQRT(4)", S_REAL_, S_INTEGER},
      {"SQRT(z)", S_COMPLEX, S_COMPLEX},
      {"ABS(-3)", S_INTEGER, S_INTEGER},
      {"ABS(r)", S_REAL_, S_REAL_},
      {"SGN(r)", S_INTEGER, S_REAL_},
      {"ROUND(r)", S_INTEGER, S_REAL_},
      {"DMSTOD(1.5, 2, 3)", S_REAL_, S_INTEGER},
      {"MIX(1, 2.0, 3.0)", S_REAL_, S_REAL_},
      {"EARTHDIST(1, 2, 3, z)", S_REAL_, S_COMPLEX},
      {"ISNEAR(r, 1.0, 0.5)", S_BOOL, S_REAL_},
      {"DELTA('a', \"b\")", S_INTEGER, S_CHAR},
      {"SIGN(a, r)", S_INTEGER, S_REAL_},
      {"SUBSTRING(s, 1, 2)", S_STRING, S_INTEGER},
      {"STRINGLEN('x')", S_INTEGER, S_STRING},
      {"NOW", S_REAL_, S_UNDEF},
      {"COMB(5, 2)", S_REAL_, S_INTEGER},
      {"VMAX(v)", S_REAL_, S_REAL_},
      {"-z", S_COMPLEX, S_COMPLEX},
      {"NOT a", S_INTEGER, S_INTEGER},
  };
  for (const Case& c : cases) {
    CLOSEPARSEFILES();
    INITPARSER();
    FUNC_PTR e = EXPR(c.text);
    EXPECT_EQ(e->FTYPE, c.ftype) << c.text;
    EXPECT_EQ(e->ATYPE, c.atype) << c.text;
  }
}

TEST_F(ExprParse, EveryIntrinsicFunctionHasATypeRule) {
  // Runs from IFN_ABS up to but not including IFN_END, so an intrinsic added without a type rule
  // fails here under its IFN_INFO name.
  for (int f = IFN_ABS; f < IFN_END; ++f)
    EXPECT_TRUE(HAS_IFN_TYPE_RULE(static_cast<IFN_TYPE>(f))) << IFN_INFO[f].NAME;
}

TEST_F(ExprParse, ArgumentTypeErrorPrintsTheFunctionPageFirst) {
  // The error is found once the right operand is read: the current token is
  // the one after it.
  EXPECT_EXIT(DIES_REPORTING(EXPR("\"a\" + 1 ;")), testing::ExitedWithCode(1),
              LITERALLY("Function ADD(x1, x2)\n returns x1 + x2\n"
                        "Bad argument type to function ADD. Found:  INTEGER STRING . "
                        "Expected:  BOOLEAN INTEGER REAL COMPLEX STRING \n"
                        "t.tav(1,9) Error while parsing line 1 col 9 in t.tav\n"));
}

// "a < b < a" fails on the second comparison, since the first yields BOOLEAN; "TRUE AND 1" fails
// because AND takes booleans or integers but not a mix of them.
TEST_F(ExprParse, TypeErrors) {
  DECLARE_ABC();
  struct Case {
    const char* text;
    const char* message;
  } cases[] = {
      {"z + s", "Bad argument type to function ADD. Found:  COMPLEX STRING . Expected:  "
                "BOOLEAN INTEGER REAL COMPLEX STRING "},
      {"TRUE AND 1", "Bad argument type to function ANDF. Found:  BOOLEAN INTEGER . "
                     "Expected:  BOOLEAN INTEGER "},
      {"a < b < a", "Bad argument type to function ISLT. Found:  BOOLEAN INTEGER . "
                    "Expected:  BOOLEAN INTEGER REAL STRING "},
      {"z < z", "Bad argument type to function ISLT. Found:  COMPLEX . "
                "Expected:  BOOLEAN INTEGER REAL STRING "},
      {"ROUND(3)", "Bad argument type to function ROUND. Found:  INTEGER . "
                   "Expected:  REAL COMPLEX "},
      {"SIN(s)", "Bad argument type to function SIN. Found:  STRING . Expected:  INTEGER REAL "},
      {"ORD(1)", "Bad argument type to function ORD. Found:  INTEGER . Expected:  CHAR "},
      {"REAL2STR(1, 5, 2)", "Bad argument type to function REAL2STR. Found:  INTEGER . "
                            "Expected:  REAL "},
      {"LEFTSTRING('a', 1)", "Bad argument type to function LEFTSTRING. Found:  CHAR . "
                             "Expected:  STRING "},
      {"a MOD r", "Bad argument type to function MODULO. Found:  INTEGER REAL . "
                  "Expected:  INTEGER "},
      {"NOT r", "Bad argument type to function NOTF. Found:  REAL . Expected:  BOOLEAN "},
      {"-s", "Bad argument type to function NEGATE. Found:  STRING . "
             "Expected:  INTEGER REAL COMPLEX "},
      {"IF c THEN TRUE ELSE 1 END", "Bad argument type to IF. Found:  BOOLEAN INTEGER . "
                                    "Expected:  BOOLEAN INTEGER REAL COMPLEX STRING "},
      {"IF c THEN 1 ELSEIF d THEN \"x\" ELSE 2 END",
       "Bad argument type to IF. Found:  INTEGER STRING . "
       "Expected:  BOOLEAN INTEGER REAL COMPLEX STRING "},
      {"IF a THEN 1 ELSE 2 END", "Boolean expression was expected "},
  };
  for (const Case& c : cases) EXPECT_PARSE_ERROR(c.text, c.message);
}

TEST_F(ExprParse, ArgumentCounts) {
  DECLARE("x", S_REAL_);
  DECLARE("y", S_REAL_);
  // Without parentheses SIN takes no arguments, and "SIN(x y)" counts two space-separated
  // arguments.
  EXPECT_PARSE_ERROR("SIN x", "Wrong number of parameters. Called with 0, expected 1");
  EXPECT_PARSE_ERROR("SIN(x y)", "Wrong number of parameters. Called with 2, expected 1");
  EXPECT_PARSE_ERROR("PDF NORMAL 0, 1 END",
                     "Wrong number of parameters. Called with 0, expected from 1 to 4");
}

TEST_F(ExprParse, NamesAndSymbols) {
  EXPECT_PARSE_ERROR("undeclared + 1", "\"undeclared\" must be previously declared for use here");
  // A declared variable named SIN takes precedence over the intrinsic: the text parses as an
  // identifier pointing at that symbol.
  SYM_ENTRY_TYPE* sin = DECLARE("SIN", S_REAL_);
  FUNC_PTR e = EXPR("SIN");
  EXPECT_EQ(e->FUNC, P_IDENT);
  EXPECT_EQ(e->V, sin);
  // Declaring with S_UNDEF gives a symbol whose use is rejected.
  DECLARE("u", S_UNDEF);
  EXPECT_PARSE_ERROR("u", "Couldn't determine the type for symbol u");
}

// Equal literals still get separate constant symbols, named from "%T", marked const and static and
// holding the value; TRUE instead refers to a symbol named TRUE.
TEST_F(ExprParse, LiteralsAreNewConstants) {
  FUNC_PTR e = EXPR("3 + 3");
  const SYM_ENTRY_TYPE* a = e->SLOT(1)->V;
  const SYM_ENTRY_TYPE* b = e->SLOT(2)->V;
  EXPECT_NE(a, b);
  EXPECT_EQ(SYMNAME(a).substr(0, 2), "%T");
  EXPECT_TRUE(MATCH_SPECIAL(a, SP_CONST));
  EXPECT_TRUE(MATCH_SPECIAL(a, SP_STATIC));
  EXPECT_EQ(GET_I_VALUE(a, 1), 3);
  FUNC_PTR t = EXPR(" TRUE");
  EXPECT_EQ(SYMNAME(t->V), "TRUE");
  EXPECT_EQ(t->FTYPE, S_BOOL);
  FUNC_PTR s = EXPR(" 'q'");
  EXPECT_EQ(s->FTYPE, S_CHAR);
  EXPECT_EQ(GET_C_VALUE(s->V, 1), 'q');
}

// Without a subscript the whole array is a P_ARRAY node; with one it is a P_IDENT node with the
// subscript as its single argument.
TEST_F(ExprParse, ArraysAndSubscripts) {
  SYM_ENTRY_TYPE* v = DECLARE("v", S_REAL_, 1, 3);
  DECLARE("x", S_REAL_);
  DECLARE("i", S_INTEGER);
  FUNC_PTR whole = EXPR("v");
  EXPECT_EQ(whole->FUNC, P_ARRAY);
  EXPECT_EQ(whole->V, v);
  FUNC_PTR element = EXPR(" v[i]");
  EXPECT_EQ(element->FUNC, P_IDENT);
  EXPECT_EQ(element->NARGS(), 1);
  EXPECT_PARSE_ERROR("v[1.5]", "Non-integer subscripts found for variable v. Type was REAL");
  EXPECT_PARSE_ERROR("x[1]", "\"x\" is not an array and cannot be subscripted");
  // v has one range, so the parser wants "]" where the comma stands.
  EXPECT_EXIT(DIES_REPORTING(EXPR("v[1, 2]")), testing::ExitedWithCode(1),
              LITERALLY("The bad token is: ,\nOne of the following was expected: \n    ]\n"));
}

TEST_F(ExprParse, DataVariablesTakeOneSubscript) {
  SYM_ENTRY_TYPE* t = DECLARE("t", S_REAL_);
  // Marking a scalar SP_ISDATA lets it take one subscript while still parsing bare as an
  // identifier.
  ADD_SPECIAL(t, SP_ISDATA);
  EXPECT_EQ(EXPR("t")->FUNC, P_IDENT);
  FUNC_PTR e = EXPR(" t[2]");
  EXPECT_EQ(e->NARGS(), 1);
}

TEST_F(ExprParse, NumericalOperatorsBindTheirVariable) {
  // DERIVATIVE creates x as a REAL symbol that FIND_SYM_P then finds; unset slots of the four-slot
  // node print as "_".
  FUNC_PTR d = EXPR("DERIVATIVE x = 1.0, x^2 END");
  ASSERT_EQ(d->FUNC, P_DERIVATIVE);
  EXPECT_EQ(SYMNAME(d->V), "x");
  EXPECT_EQ(SYMTYPE(d->V), S_REAL_);
  EXPECT_EQ(FIND_SYM_P("x"), d->V);
  EXPECT_EQ(TREE(d), "DERIVATIVE(1, POWER(x, 2), _, _)");
  // The summation variable is made INTEGER, but the sum's result is REAL.
  FUNC_PTR s = EXPR(" SUMMATION i (1, 10) i END");
  EXPECT_EQ(SYMTYPE(s->V), S_INTEGER);
  EXPECT_EQ(TREE(s), "SUMMATION(1, 10, i)");
  EXPECT_EQ(s->FTYPE, S_REAL_);
  // An existing variable keeps its type.
  SYM_ENTRY_TYPE* k = DECLARE("k", S_INTEGER);
  FUNC_PTR g = EXPR("  INTEGRATE k (0, 1) k END");
  EXPECT_EQ(g->V, k);
  FUNC_PTR m = EXPR("FINDMIN q (0, 1, 0.1) (q - 0.5)^2 END");
  EXPECT_EQ(TREE(m), "FINDMIN(0, 1, 0.1, POWER(SUBTRACT(q, 0.5), 2))");
  // The order in parentheses goes to the fourth slot and the step 0.5 to the third.
  FUNC_PTR o = EXPR("DERIVATIVE (2) y = 1.0 y^3, 0.5 END");
  EXPECT_EQ(TREE(o), "DERIVATIVE(1, POWER(y, 3), 0.5, 2)");
}

// Without FORM, LEVEL and LEVELDELTA give DATF_PROD and DATA gives DATF_SUMLL; FORM may stand
// after LEVEL or after THEN.
TEST_F(ExprParse, LikelihoodForms) {
  DECLARE("c", S_BOOL);
  DECLARE("lk", S_REAL_);
  struct Case {
    const char* text;
    PART_TYPE kind;
    int sub;
  } cases[] = {
      {"LEVEL c THEN lk END", P_LEV, DATF_PROD},
      {"LEVEL FORM = SUMLL c THEN lk END", P_LEV, DATF_SUMLL},
      {"LEVEL c THEN FORM = SUM lk END", P_LEV, DATF_SUM},
      {"LEVELDELTA lk THEN lk END", P_LEVELDELTA, DATF_PROD},
      {"DATA lk END", P_DATA, DATF_SUMLL},
      {"PDATA FORM = PRODUCT lk END", P_PDATA, DATF_PRODUCT},
  };
  for (const Case& k : cases) {
    CLOSEPARSEFILES();
    INITPARSER();
    FUNC_PTR f = EXPR(k.text);
    EXPECT_EQ(f->FUNC, k.kind) << k.text;
    EXPECT_EQ(f->SUBFUNC, k.sub) << k.text;
    EXPECT_EQ(f->FTYPE, S_REAL_);
  }
  // Slots 1 and 3 hold the BEGIN ... END blocks around the value; the next check shows any item
  // after a comma must start with BEGIN.
  FUNC_PTR d = EXPR("DATA BEGIN lk = 1 END, lk, BEGIN lk = 2 END END");
  EXPECT_NE(d->STMT_SLOT(1), nullptr);
  EXPECT_EQ(d->STMT_SLOT(1)->WHATSTA, ST_COMPOUND);
  EXPECT_NE(d->STMT_SLOT(3), nullptr);
  EXPECT_EXIT(DIES_REPORTING(EXPR("DATA lk, 1 END")), testing::ExitedWithCode(1),
              LITERALLY("The bad token is: 1\nOne of the following was expected: \n    BEGIN\n"));
  EXPECT_EXIT(DIES_REPORTING(EXPR("LEVEL FORM = MEAN c THEN lk END")), testing::ExitedWithCode(1),
              LITERALLY("The bad token is: MEAN\nOne of the following was expected: \n"
                        "    DATA FORM\n"));
}

TEST_F(ExprParse, DistributionTerms) {
  DECLARE("t", S_REAL_);
  // The value in parentheses fills the first of seven slots and the two parameters fill slots five
  // and six, with the rest printed as "_".
  FUNC_PTR p = EXPR("PDF NORMAL (t) 0, 1 END");
  ASSERT_EQ(p->FUNC, P_PDF);
  EXPECT_EQ(p->SUBFUNC, DF_NORMAL);
  EXPECT_EQ(TREE(p), "PDF(t, _, _, _, 0, 1, _)");
  FUNC_PTR q = EXPR(" QUANTILE WEIBULL (0.5) 1.0 2.0 END");
  EXPECT_EQ(q->FUNC, P_QUANT);
  EXPECT_EQ(TREE(q), "QUANTILE(0.5, _, _, _, _, 1, 2, _)");
  EXPECT_EXIT(DIES_REPORTING(EXPR("PDF NOSUCH (t) 1 END")), testing::ExitedWithCode(1),
              LITERALLY("The bad token is: NOSUCH\nOne of the following was expected: \n"
                        "    DIST FUNCTION\n"));
  // NORMAL takes two parameters here, so a third is reported where END was wanted.
  EXPECT_EXIT(DIES_REPORTING(EXPR("PDF NORMAL (t) 0, 1, 2 END")), testing::ExitedWithCode(1),
              LITERALLY("The bad token is: 2\nOne of the following was expected: \n    END\n"));
  EXPECT_EXIT(DIES_REPORTING(EXPR("PDF NORMAL (t) 0, 1 HAZARD")), testing::ExitedWithCode(1),
              LITERALLY("Unexpectedly came to end of file\nOne of the following was expected: \n"
                        "    END\n"));
}

TEST_F(ExprParse, EmbeddedStatements) {
  DECLARE("w", S_INTEGER);
  // The statement sits in slot 1 and the result takes the type of w * 3; POSTASSIGN puts its value
  // first and the statement in slot 2.
  FUNC_PTR pre = EXPR("PREASSIGN w = 2, w * 3 END");
  EXPECT_EQ(pre->FUNC, P_PREASSIGN);
  EXPECT_EQ(pre->FTYPE, S_INTEGER);
  ASSERT_NE(pre->STMT_SLOT(1), nullptr);
  EXPECT_EQ(pre->STMT_SLOT(1)->WHATSTA, ST_ASSIGN);
  FUNC_PTR post = EXPR(" POSTASSIGN 2.5 w = 1 END");
  EXPECT_EQ(post->FTYPE, S_REAL_);
  EXPECT_EQ(post->STMT_SLOT(2)->WHATSTA, ST_ASSIGN);
}

TEST_F(ExprParse, ConditionalNeedsElseAndEnd) {
  DECLARE("c", S_BOOL);
  // ELSE is required; an IF with only THEN is rejected at END.
  EXPECT_EXIT(DIES_REPORTING(EXPR("IF c THEN 1 END")), testing::ExitedWithCode(1),
              LITERALLY("The bad token is: END\nOne of the following was expected: \n"
                        "    ELSE\n"));
  EXPECT_EXIT(DIES_REPORTING(EXPR("IF c THEN 1 ELSE 2 3")), testing::ExitedWithCode(1),
              LITERALLY("One of the following was expected: \n    PARAM\n    END\n"));
  FUNC_PTR e = EXPR("IF c THEN 1 ELSEIF c THEN 2 ELSE 3 END");
  EXPECT_EQ(TREE(e), "IF(c, 1, c, 2, 3)");
}

TEST_F(ExprParse, OperandMissing) {
  // Column 5 is the ")"; the list shows every token that could begin the missing operand.
  EXPECT_EXIT(DIES_REPORTING(EXPR("1 + )")), testing::ExitedWithCode(1),
              LITERALLY("t.tav(1,5) Bad syntax, line 1 column 5 of t.tav\n"
                        "The bad token is: )\n"
                        "One of the following was expected: \n"
                        "    -\n    NFUNCTION\n    BFUNCTION\n    CMPLX FUNCTION\n"
                        "    TRUE\n    FALSE\n    IDENTIFIER\n"));
  EXPECT_EXIT(DIES_REPORTING(EXPR("IDENTIFIER")), testing::ExitedWithCode(1),
              LITERALLY("The bad token is: IDENTIFIER\n"));
}

TEST_F(ExprParse, ScalarSymbols) {
  SYM_ENTRY_TYPE* r = DECLARE("r", S_REAL_);
  SOURCE("r");
  // An identifier returns its own symbol, and a real literal returns a constant holding the value;
  // an integer literal such as "0" is rejected.
  EXPECT_EQ(PARSE_SCALAR_SYM(), r);
  CLOSEPARSEFILES();
  INITPARSER();
  SOURCE("2.5");
  EXPECT_EQ(GET_R_VALUE(PARSE_SCALAR_SYM(), 1), 2.5);
  EXPECT_EXIT(DIES_REPORTING(CLOSEPARSEFILES(); INITPARSER(); SOURCE("0"); PARSE_SCALAR_SYM()),
              testing::ExitedWithCode(1),
              LITERALLY("Expected a number or scalar of type REAL\n"));
}

TEST_F(ExprParse, ParseTrace) {
  DECLARE("x", S_REAL_);
  // Reset right after the capture so later parses print no trace.
  DEBUG_PARSE = true;
  std::string out = CAPTURED([] { EXPR("SIN(x) + 3"); });
  DEBUG_PARSE = false;
  EXPECT_NE(out.find("func: SIN\n"), std::string::npos) << out;
  EXPECT_NE(out.find("Identifier x\n"), std::string::npos) << out;
  EXPECT_NE(out.find("I const: 3\n"), std::string::npos) << out;
}

TEST_F(ExprParse, DeepNestingEndsInAnError) {
  const int limit = MAX_PARSE_DEPTH;
  // Exactly MAX_PARSE_DEPTH nested parentheses still parse, reducing to the bare constant; one
  // level more is rejected.
  ON_LARGE_STACK([limit] {
    FUNC_PTR e = EXPR(std::string(limit, '(') + "7" + std::string(limit, ')'));
    EXPECT_EQ(TREE(e), "7");
  });
  // The large stack is needed in the child process too, so that the depth check, and not a stack
  // overflow, ends it.
  EXPECT_EXIT(DIES_REPORTING(ON_LARGE_STACK([limit] {
                EXPR(std::string(limit + 1, '(') + "7" + std::string(limit + 1, ')'));
              })),
              testing::ExitedWithCode(1),
              LITERALLY("Expressions or statements are nested more than 10000 levels deep\n"));
}

// Evaluation recurses once per operator of a chain although the parser
// reads it in a loop, so the operators of the chains still open count
// against the nesting limit.
TEST_F(ExprParse, OperatorChainsCountAgainstTheNestingLimit) {
  const int limit = MAX_PARSE_DEPTH;
  auto chain = [](int operators, const char* op) {
    std::string text = "1";
    for (int i = 0; i < operators; ++i) text += op + std::string("1");
    return text;
  };
  // The chain nests to the left, so following SLOT(1) through P_IFN nodes counts one level per
  // operator, limit in all.
  FUNC_PTR longest = EXPR(chain(limit, "+"));
  int depth = 0;
  for (const FUNC_REC* n = longest; n->FUNC == P_IFN; n = n->SLOT(1)) ++depth;
  EXPECT_EQ(depth, limit);
  const std::string message =
      "Expressions or statements are nested more than 10000 levels deep\n";
  // One operator beyond the limit fails for additive, multiplicative and power chains alike.
  for (const char* op : {"+", "*", "^"}) {
    EXPECT_EXIT(DIES_REPORTING(EXPR(chain(limit + 1, op))), testing::ExitedWithCode(1),
                LITERALLY(message))
        << op;
  }
  // A chain inside a later operand of another adds to the open operators;
  // one inside the first operand is closed before the outer chain starts.
  std::string half = chain(limit / 2, "+");
  // The parenthesised chain is closed before the outer one starts, so each chain stays within the
  // limit.
  EXPR("(" + half + ") + " + half);
  // Here the outer chain still has its operators open while the inner one is read, so together
  // they go past the limit.
  EXPECT_EXIT(DIES_REPORTING(EXPR(half + " + (" + half + " + 1)")), testing::ExitedWithCode(1),
              LITERALLY(message));
}

}  // namespace
}  // namespace tav
