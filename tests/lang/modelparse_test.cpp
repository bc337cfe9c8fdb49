/*
 * Tests the MODEL statement parser through the shared ParseTest fixture, after SetUp resets the
 * model parser and declares the variables the sources refer to. Each case parses a complete MODEL
 * text and walks the resulting MODEL_TYPE. This covers its parameters and their companion symbols
 * in the model's own table, the P_PARAM expression nodes with their covariate pairs, and the
 * linked RUNLIST built from FULL, REDUCE and WITH items. It also checks the global result
 * variables named parameter.model.run that the parse creates. Error cases compare the exact report
 * of a parse that ends the process with code 1. FREE_SETS and REDUCED turn run lists into strings,
 * so whole run sequences can be compared at once.
 */
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "lang/modelparse.h"
#include "parse_fixture.h"

namespace tav {
namespace {

class ModelParse : public ParseTest {
 protected:
  // The model counter starts again for each test, so the first model is number 1. t, age, g and k
  // must exist as globals because the sources use them as the time variable and as covariates, and
  // the error tests rely on their clashing with PARAM names.
  void SetUp() override {
    ParseTest::SetUp();
    RESET_MODEL_PARSER();
    DIMENSIONP("t", S_REAL_, nullptr, 0);
    DIMENSIONP("age", S_REAL_, nullptr, 0);
    DIMENSIONP("g", S_REAL_, nullptr, 0);
    DIMENSIONP("k", S_INTEGER, nullptr, 0);
  }

  // The statements of a block body; the whole text must be consumed.
  static STATEMENT_PTR BODY(const std::string& text) {
    STATEMENT_PTR list = STATEMENTS_OF(text);
    MATCH(_EOF);
    return list;
  }

  // The model of a source holding one MODEL statement.
  static MODEL_TYPE* MODEL(const std::string& text) {
    STATEMENT_PTR s = BODY(text);
    EXPECT_EQ(s->WHATSTA, ST_MODEL);
    return s->M;
  }

  // A parameter's companions live only in the model's private table, so they are looked up there
  // by name and hash rather than through the global FIND_SYM_P.
  static SYM_ENTRY_TYPE* IN_TABLE(const TABLE_TYPE* table, const std::string& name) {
    return FIND_SYMBOL_IN(name, HASH_VALUE(name), table);
  }

  static std::vector<const RUNLIST_TYPE*> RUNS(const MODEL_TYPE* m) {
    std::vector<const RUNLIST_TYPE*> runs;
    for (const RUNLIST_TYPE* r = m->RUNLIST; r != nullptr; r = r->NEXT) runs.push_back(r);
    return runs;
  }

  // The reduce list as "name=value-symbol" words.
  static std::string REDUCED(const RUNLIST_TYPE* r) {
    std::string text;
    for (const REDUCE_TYPE* x = r->REDUC; x != nullptr; x = x->NEXT) {
      if (!text.empty()) text += " ";
      text += SYMNAME(x->REDUCEEE) + "=" + SYMNAME(x->REDUCORR);
    }
    return text;
  }

  // Element 1 of the node's symbol, which is how constant operand nodes carry their number.
  static double VALUE_OF(const FUNC_REC* node) { return GET_R_VALUE(node->V, 1); }
  static int32_t INT_OF(const FUNC_REC* node) { return GET_I_VALUE(node->V, 1); }
};

#define EXPECT_PARSE_ERROR(text, message)                                   \
  EXPECT_EXIT(DIES_REPORTING(BODY(text)), testing::ExitedWithCode(1),       \
              LITERALLY(std::string(message) + "\n"))

// One NORMAL density with two bounded parameters and a single FULL run. Several tests reuse it,
// and its length fixes the expected column of the closing END.
constexpr const char* NORMAL_MODEL =
    "MODEL PDF NORMAL (t) PARAM m LOW = 0 HIGH = 10 START = 2 END "
    "PARAM s LOW = 0.001 HIGH = 2 START = 1 END END RUN FULL END";

TEST_F(ModelParse, ParametersCompanionsAndResultVariables) {
  STATEMENT_PTR st = BODY(std::string(NORMAL_MODEL) + "\n");
  ASSERT_EQ(st->WHATSTA, ST_MODEL);
  const MODEL_TYPE* m = st->M;
  // NUMB is 1 because SetUp reset the model counter.
  EXPECT_EQ(m->NUMB, 1);
  EXPECT_FALSE(m->PMODEL);
  ASSERT_EQ(m->NPARAM(), 2);
  EXPECT_EQ(m->FUNC->FUNC, P_PDF);
  const MODEL_PARAM_TYPE* pm = m->PARAMS[0];
  EXPECT_EQ(SYMNAME(pm->P), "m");
  EXPECT_TRUE(MATCH_SPECIAL(pm->P, SP_MODELPARAM));
  EXPECT_EQ(pm->P->STYPE, S_REAL_);
  EXPECT_TRUE(HAS_SLOT(pm->P));
  // The parameter's TP points to the model's table rather than holding a value.
  EXPECT_EQ(pm->P->TP, m->TABLE);
  EXPECT_EQ(pm->CLASS, PARAM_FREE);
  EXPECT_EQ(pm->FORM, FORM_REAL);
  EXPECT_EQ(VALUE_OF(pm->MIN_F), 0);
  EXPECT_EQ(VALUE_OF(pm->MAX_F), 10);
  EXPECT_EQ(VALUE_OF(pm->START_F), 2);
  EXPECT_EQ(pm->TESTS, FIND_SYM_P("TEST_DEFAULT"));
  // The companions live in the model's table, named after the parameter.
  for (const char* suffix : {".START", ".LOW", ".HIGH", ".UCI", ".LCI", ".VAR"})
    EXPECT_NE(IN_TABLE(m->TABLE, std::string("m") + suffix), nullptr) << suffix;
  EXPECT_EQ(pm->START, IN_TABLE(m->TABLE, "m.START"));
  EXPECT_EQ(pm->MIN, IN_TABLE(m->TABLE, "m.LOW"));
  EXPECT_EQ(pm->MAX, IN_TABLE(m->TABLE, "m.HIGH"));
  EXPECT_EQ(pm->CI_UP, IN_TABLE(m->TABLE, "m.UCI"));
  EXPECT_EQ(pm->CI_LO, IN_TABLE(m->TABLE, "m.LCI"));
  EXPECT_EQ(pm->SESQ, IN_TABLE(m->TABLE, "m.VAR"));
  // The P_PARAM node: its parameter, form code and no covariates.
  const FUNC_REC* node = pm->PARAMF;
  ASSERT_EQ(node->FUNC, P_PARAM);
  EXPECT_EQ(node->V, pm->P);
  EXPECT_EQ(node->FTYPE, S_REAL_);
  // With no covariates the node has two arguments: the form code and a covariate count of 0.
  EXPECT_EQ(node->NARGS(), 2);
  EXPECT_EQ(INT_OF(node->SLOT(1)), FORM_REAL);
  EXPECT_EQ(INT_OF(node->SLOT(2)), 0);
  // The parameters are not visible after the statement; the results are.
  EXPECT_EQ(FIND_SYM_P("m"), nullptr);
  EXPECT_EQ(FIND_SYM_P("m.START"), nullptr);
  std::vector<const RUNLIST_TYPE*> runs = RUNS(m);
  ASSERT_EQ(runs.size(), 1u);
  EXPECT_EQ(runs[0]->NUMB, 1);
  // With nothing reduced, both parameters are free in the run.
  EXPECT_EQ(runs[0]->FREEP, 2);
  EXPECT_EQ(runs[0]->REDUC, nullptr);
  // Result variables carry parameter.model.run suffixes, here model 1, run 1.
  for (const char* name : {"m.1.1", "s.1.1", "m.LOW.1.1", "m.HIGH.1.1", "m.START.1.1", "m.UCI.1.1",
                           "m.LCI.1.1", "m.SE.1.1", "s.SE.1.1", "LOGLIKELIHOOD.1.1",
                           "DELTA_LL.1.1"})
    EXPECT_EQ(SYMTYPE(FIND_SYM_P(name)), S_REAL_) << name;
  for (const char* name : {"FREE_PARAMS.1.1", "ITERATIONS.1.1", "EVALS.1.1", "VCV_EVALS.1.1",
                           "CI_EVALS.1.1", "CONVERGE_FLAG.1.1"})
    EXPECT_EQ(SYMTYPE(FIND_SYM_P(name)), S_INTEGER) << name;
  EXPECT_EQ(SYMTYPE(FIND_SYM_P("INVERT_FLAG.1.1")), S_BOOL);
  const SYM_ENTRY_TYPE* vcv = FIND_SYM_P("VCV.1.1");
  ASSERT_NE(vcv, nullptr);
  // VCV is square in the run's free parameters, 2 by 2 here.
  EXPECT_EQ(SYMDIMS(vcv), 2);
  EXPECT_EQ(SYMDIMHI(vcv, 1), 2);
  EXPECT_EQ(SYMDIMHI(vcv, 2), 2);
  EXPECT_TRUE(HAS_SLOT(FIND_SYM_P("m.1.1")));
  // The statement stands at its closing END.
  EXPECT_EQ(st->LINENO, 1);
  // NORMAL_MODEL ends with END, so its 1-based start column is the length minus 2.
  EXPECT_EQ(st->COL, static_cast<int32_t>(std::string(NORMAL_MODEL).size()) - 2);
}

TEST_F(ModelParse, ParameterDefaultsFollowTheForm) {
  const MODEL_TYPE* m = MODEL(
      "MODEL PDF NORMAL (t) PARAM a END PARAM p FORM = LOGIT END END "
      "+ PARAM f FORM = FISHER END + PARAM ex FORM = EXPADD END RUN FULL END");
  ASSERT_EQ(m->NPARAM(), 4);
  struct Case {
    FORM_TYPES form;
    double low, high, start;
  };
  // Defaults by form: REAL is unbounded with start 0; LOGIT runs from 0 to 1; FISHER runs from -1
  // to 1; EXPADD runs from 0 up with start 1. Parameters without an explicit TEST all get
  // TEST_DEFAULT.
  const Case cases[] = {{FORM_REAL, NEGINFPATTERN, INFPATTERN, 0.0},
                        {FORM_LOGIT, 0.0, 1.0, 0.0},
                        {FORM_FISHER, -1.0, 1.0, 0.0},
                        {FORM_EXPADD, 0.0, INFPATTERN, 1.0}};
  for (size_t i = 0; i < 4; ++i) {
    const MODEL_PARAM_TYPE* p = m->PARAMS[i];
    EXPECT_EQ(p->FORM, cases[i].form) << i;
    EXPECT_EQ(INT_OF(p->PARAMF->SLOT(1)), cases[i].form) << i;
    EXPECT_EQ(VALUE_OF(p->MIN_F), cases[i].low) << i;
    EXPECT_EQ(VALUE_OF(p->MAX_F), cases[i].high) << i;
    EXPECT_EQ(VALUE_OF(p->START_F), cases[i].start) << i;
    EXPECT_EQ(p->TESTS, FIND_SYM_P("TEST_DEFAULT"));
  }
}

TEST_F(ModelParse, CovariatesAppendPairsAndDefaultToLoglin) {
  const MODEL_TYPE* m = MODEL(
      "MODEL PDF NORMAL (t) PARAM b COVAR age PARAM bage END, COVAR g, PARAM bg END END "
      "PARAM s END END RUN FULL END");
  ASSERT_EQ(m->NPARAM(), 4);
  // Covariate parameters are appended right after their owner and before the next declared
  // parameter.
  EXPECT_EQ(SYMNAME(m->PARAMS[0]->P), "b");
  EXPECT_EQ(SYMNAME(m->PARAMS[1]->P), "bage");
  EXPECT_EQ(SYMNAME(m->PARAMS[2]->P), "bg");
  EXPECT_EQ(SYMNAME(m->PARAMS[3]->P), "s");
  // Having covariates switches the owner's default form to LOGLIN, while the covariate parameters
  // themselves stay REAL.
  EXPECT_EQ(m->PARAMS[0]->FORM, FORM_LOGLIN);
  EXPECT_EQ(m->PARAMS[1]->FORM, FORM_REAL);
  const FUNC_REC* b = m->PARAMS[0]->PARAMF;
  // The node has the form and the pair count 2, followed by one (covariate expression, parameter
  // node) pair per COVAR, which gives 6 arguments.
  ASSERT_EQ(b->NARGS(), 6);
  EXPECT_EQ(INT_OF(b->SLOT(2)), 2);
  EXPECT_EQ(TREE(b->SLOT(3)), "age");
  EXPECT_EQ(b->SLOT(4), m->PARAMS[1]->PARAMF);
  EXPECT_EQ(TREE(b->SLOT(5)), "g");
  EXPECT_EQ(b->SLOT(6), m->PARAMS[2]->PARAMF);
  // A covariate list after an explicit FORM keeps that form.
  const MODEL_TYPE* m2 = MODEL(
      "MODEL PDF NORMAL (t) PARAM c FORM = ADD COVAR age PARAM cage END END PARAM d END END "
      "RUN FULL END");
  EXPECT_EQ(m2->PARAMS[0]->FORM, FORM_ADD);
  // The counter is reset only in SetUp, so the second model in this test is number 2.
  EXPECT_EQ(m2->NUMB, 2);
}

TEST_F(ModelParse, OptionsInAnyOrderLaterOnesWin) {
  DIMENSIONP("tv", S_REAL_, nullptr, 0);
  const MODEL_TYPE* m = MODEL(
      "MODEL PDF NORMAL (t) PARAM a START = 1 TEST = tv HIGH = 5 LOW = -1 START = 3 "
      "FORM = LOGISTIC END PARAM s TEST = 0.5 END END RUN FULL END");
  const MODEL_PARAM_TYPE* a = m->PARAMS[0];
  // Options may repeat in any order; the second START = 3 replaces the first. LOW = -1 is kept as
  // a NEGATE tree rather than folded to a number.
  EXPECT_EQ(VALUE_OF(a->START_F), 3);
  EXPECT_EQ(VALUE_OF(a->MAX_F), 5);
  EXPECT_EQ(TREE(a->MIN_F), "NEGATE(1)");
  EXPECT_EQ(a->TESTS, FIND_SYM_P("tv"));
  EXPECT_EQ(a->FORM, FORM_LOGISTIC);
  // A numeric TEST is held in a symbol whose first element is the number.
  EXPECT_EQ(GET_R_VALUE(m->PARAMS[1]->TESTS, 1), 0.5);
}

TEST_F(ModelParse, ParameterErrors) {
  // TEST = 0 is an INTEGER literal, and only a REAL number or scalar is accepted.
  EXPECT_PARSE_ERROR("MODEL PDF NORMAL (t) PARAM a TEST = 0 END PARAM s END END RUN FULL END",
                     "Expected a number or scalar of type REAL");
  EXPECT_PARSE_ERROR("MODEL PDF NORMAL (t) PARAM age END PARAM s END END RUN FULL END",
                     "\"age\" exists and cannot be declared as a PARAM");
  // Name lookup ignores case here, so A collides with the parameter a declared just before.
  EXPECT_PARSE_ERROR("MODEL PDF NORMAL (t) PARAM a END PARAM A END END RUN FULL END",
                     "\"A\" exists and cannot be declared as a PARAM");
  EXPECT_EXIT(DIES_REPORTING(BODY("MODEL PDF NORMAL (t) PARAM a FORM = HAZARD END")),
              testing::ExitedWithCode(1),
              LITERALLY("The bad token is: HAZARD\nOne of the following was expected: \n"
                        "    FORM\n       ADD\n       DIVIDE\n"));
  EXPECT_EXIT(DIES_REPORTING(BODY("MODEL PDF NORMAL (t) PARAM a LOW 1 END")),
              testing::ExitedWithCode(1),
              LITERALLY("The bad token is: 1\nOne of the following was expected: \n    =\n"));
  EXPECT_EXIT(DIES_REPORTING(BODY("MODEL PDF NORMAL (t) PARAM a COVAR age PARAM b END t")),
              testing::ExitedWithCode(1),
              LITERALLY("The bad token is: t\nOne of the following was expected: \n"
                        "    COVAR\n    END\n"));
  // A PARAM must be followed by an identifier, and a number there is reported with the list of
  // expected tokens.
  EXPECT_EXIT(DIES_REPORTING(BODY("MODEL PDF NORMAL (t) PARAM 5 END")),
              testing::ExitedWithCode(1),
              LITERALLY("The bad token is: 5\nOne of the following was expected: \n"
                        "    IDENTIFIER\n"));
}

TEST_F(ModelParse, HazardClauseMakesAHiddenParameter) {
  const MODEL_TYPE* m = MODEL(
      "MODEL PDF WEIBULL (t) PARAM a END PARAM b END "
      "HAZARD COVAR age PARAM bage END COVAR g PARAM bg END END RUN FULL END");
  ASSERT_EQ(m->NPARAM(), 4);
  EXPECT_EQ(SYMNAME(m->PARAMS[2]->P), "bage");
  const FUNC_REC* pdf = m->FUNC;
  // The hazard factor sits in the density node's argument just after its time arguments and its
  // distribution parameters.
  const FUNC_REC* hazard = pdf->SLOT(DF_INFO[DF_WEIBULL].N_TIME + DF_INFO[DF_WEIBULL].N + 1);
  ASSERT_NE(hazard, nullptr);
  EXPECT_EQ(hazard->FUNC, P_PARAM);
  EXPECT_EQ(INT_OF(hazard->SLOT(1)), FORM_HAZARD);
  // HAZARD builds a P_PARAM node with FORM_HAZARD and two covariate pairs. Its covariate
  // parameters join PARAMS, but its own symbol does not.
  EXPECT_EQ(INT_OF(hazard->SLOT(2)), 2);
  ASSERT_EQ(hazard->NARGS(), 6);
  EXPECT_EQ(hazard->SLOT(4), m->PARAMS[2]->PARAMF);
  const SYM_ENTRY_TYPE* h = hazard->V;
  EXPECT_TRUE(MATCH_SPECIAL(h, SP_MODELPARAM));
  EXPECT_TRUE(MATCH_SPECIAL(h, SP_STATIC));
  // The hidden factor is a static model parameter fixed at 1.0, with a name that starts with "%T".
  EXPECT_EQ(GET_R_VALUE(h, 1), 1.0);
  EXPECT_EQ(SYMNAME(h).rfind("%T", 0), 0u);
  for (const MODEL_PARAM_TYPE* p : m->PARAMS) EXPECT_NE(p->P, h);
  // No covariates at all is a hazard factor of 1 with no pairs.
  const MODEL_TYPE* m2 =
      MODEL("MODEL PDF NORMAL (t) PARAM c END PARAM d END HAZARD END RUN FULL END");
  const FUNC_REC* h2 = m2->FUNC->SLOT(DF_INFO[DF_NORMAL].N_TIME + DF_INFO[DF_NORMAL].N + 1);
  // An empty HAZARD clause still builds the node, with only the form and a count of 0.
  EXPECT_EQ(h2->NARGS(), 2);
  EXPECT_EQ(INT_OF(h2->SLOT(2)), 0);
}

TEST_F(ModelParse, ReduceToAConstantOrAnotherParameter) {
  const MODEL_TYPE* m = MODEL(
      "MODEL PDF NORMAL (t) PARAM m END PARAM s END END "
      "RUN REDUCE s = 1.0 REDUCE s = m, REDUCE m = g s = 0.5 END");
  std::vector<const RUNLIST_TYPE*> runs = RUNS(m);
  ASSERT_EQ(runs.size(), 3u);
  // REDUCE s = 1.0 leaves one free parameter and points the reduction at a symbol holding 1.0.
  EXPECT_EQ(runs[0]->FREEP, 1);
  ASSERT_NE(runs[0]->REDUC, nullptr);
  EXPECT_EQ(SYMNAME(runs[0]->REDUC->REDUCEEE), "s");
  EXPECT_EQ(GET_R_VALUE(runs[0]->REDUC->REDUCORR, 1), 1.0);
  EXPECT_EQ(REDUCED(runs[1]), "s=m");
  EXPECT_EQ(runs[1]->REDUC->REDUCORR, m->PARAMS[0]->P);
  EXPECT_EQ(runs[2]->FREEP, 0);
  // Result variables exist only for free parameters. In run 1, s is reduced, so s.1.1 and s.SE.1.1
  // are missing and VCV.1.1 is 1 by 1.
  EXPECT_NE(FIND_SYM_P("m.1.1"), nullptr);
  EXPECT_EQ(FIND_SYM_P("s.1.1"), nullptr);
  EXPECT_EQ(FIND_SYM_P("s.SE.1.1"), nullptr);
  EXPECT_EQ(SYMDIMHI(FIND_SYM_P("VCV.1.1"), 1), 1);
  // Run 3 reduces both parameters, so its VCV has width 0 and it has no parameter results, but it
  // still gets a LOGLIKELIHOOD.
  EXPECT_EQ(SYMDIMHI(FIND_SYM_P("VCV.1.3"), 2), 0);
  EXPECT_EQ(FIND_SYM_P("m.1.3"), nullptr);
  EXPECT_NE(FIND_SYM_P("LOGLIKELIHOOD.1.3"), nullptr);
  // The marks of the declaration are gone again.
  for (const MODEL_PARAM_TYPE* p : m->PARAMS) EXPECT_EQ(p->CLASS, PARAM_FREE);
}

TEST_F(ModelParse, ReduceErrors) {
  const std::string head = "MODEL PDF NORMAL (t) PARAM m END PARAM s END END RUN REDUCE ";
  EXPECT_PARSE_ERROR(head + "q = 1.0 END", "q doesn't exists, so it can't be reduced");
  EXPECT_PARSE_ERROR(head + "age = 1.0 END", "age isn't a model parameter.  Cannot REDUCE it");
  EXPECT_PARSE_ERROR(head + "s = 1 END", "Expected a number or scalar of type REAL");
  // k is declared INTEGER in SetUp, so it is refused as a reduction value, just like the literal
  // 1.
  EXPECT_PARSE_ERROR(head + "s = k END", "Expected a number or scalar of type REAL");
  EXPECT_EXIT(DIES_REPORTING(BODY(head + "s 1.0 END")), testing::ExitedWithCode(1),
              LITERALLY("The bad token is: 1.0\nOne of the following was expected: \n    =\n"));
}

TEST_F(ModelParse, WithNamesTheFreeParameters) {
  const MODEL_TYPE* m = MODEL(
      "MODEL PDF NORMAL (t) PARAM m END PARAM s TEST = 0.25 END END RUN WITH m END");
  std::vector<const RUNLIST_TYPE*> runs = RUNS(m);
  ASSERT_EQ(runs.size(), 1u);
  // WITH lists the free parameters; every unlisted one is reduced to its own TESTS symbol, which
  // for s holds 0.25.
  EXPECT_EQ(REDUCED(runs[0]), "s=" + SYMNAME(m->PARAMS[1]->TESTS));
  EXPECT_EQ(GET_R_VALUE(runs[0]->REDUC->REDUCORR, 1), 0.25);
  EXPECT_EQ(runs[0]->FREEP, 1);
}

TEST_F(ModelParse, ParenthesizedGroupsGenerateEverySubset) {
  const MODEL_TYPE* m = MODEL(
      "MODEL PDF NORMAL (t) PARAM m END PARAM s END END RUN WITH (m s) END");
  std::vector<const RUNLIST_TYPE*> runs = RUNS(m);
  ASSERT_EQ(runs.size(), 4u);
  const std::string tm = SYMNAME(m->PARAMS[0]->TESTS);
  const std::string ts = SYMNAME(m->PARAMS[1]->TESTS);
  // A parenthesized group of n parameters yields 2^n runs, counted like a binary number with the
  // first member as the lowest digit: none, m, s, then both reduced. Runs are numbered from 1 in
  // that order.
  EXPECT_EQ(REDUCED(runs[0]), "");
  EXPECT_EQ(REDUCED(runs[1]), "m=" + tm);
  EXPECT_EQ(REDUCED(runs[2]), "s=" + ts);
  EXPECT_EQ(REDUCED(runs[3]), "m=" + tm + " s=" + ts);
  for (size_t i = 0; i < runs.size(); ++i) EXPECT_EQ(runs[i]->NUMB, static_cast<int32_t>(i + 1));
}

// The free parameters of each run, as one string per run.
std::vector<std::string> FREE_SETS(const MODEL_TYPE* m) {
  std::vector<std::string> sets;
  for (const RUNLIST_TYPE* r = m->RUNLIST; r != nullptr; r = r->NEXT) {
    std::string text;
    for (const MODEL_PARAM_TYPE* p : m->PARAMS) {
      bool reduced = false;
      for (const REDUCE_TYPE* x = r->REDUC; x != nullptr; x = x->NEXT)
        reduced = reduced || x->REDUCEEE == p->P;
      if (!reduced) text += (text.empty() ? "" : " ") + SYMNAME(p->P);
    }
    sets.push_back(text);
  }
  return sets;
}

TEST_F(ModelParse, WithListExampleAndFollowingItems) {
  const MODEL_TYPE* m = MODEL(
      "MODEL PDF NORMAL (t) PARAM p1 END PARAM p2 END + PARAM p3 END * PARAM p4 END END "
      "RUN WITH p1 (p2, p3) p4 FULL END");
  // p1 and p4 stay free throughout. The group (p2, p3) yields 4 runs, reducing nothing, then p2,
  // then p3, then both. FULL adds a fifth run with every parameter free.
  EXPECT_EQ(FREE_SETS(m), (std::vector<std::string>{"p1 p2 p3 p4", "p1 p3 p4", "p1 p2 p4",
                                                     "p1 p4", "p1 p2 p3 p4"}));
  EXPECT_EQ(RUNS(m).back()->NUMB, 5);
  EXPECT_EQ(RUNS(m)[3]->FREEP, 2);
  // Run 3 reduces only p3, so p2 has results for that run and p3 has none.
  EXPECT_NE(FIND_SYM_P("p2.1.3"), nullptr);
  EXPECT_EQ(FIND_SYM_P("p3.1.3"), nullptr);
}

TEST_F(ModelParse, BracketedGroupsGoTogether) {
  const std::string head =
      "MODEL PDF NORMAL (t) PARAM a END PARAM b END + PARAM c END * PARAM d END END RUN ";
  // A bracketed group is reduced as a whole, counting as one digit at its
  // first member's place; each parenthesized member is a digit of its own.
  EXPECT_EQ(FREE_SETS(MODEL(head + "WITH [a c] b d END")),
            (std::vector<std::string>{"a b c d", "b d"}));
  EXPECT_EQ(FREE_SETS(MODEL(head + "WITH (b) [a, c] d END")),
            (std::vector<std::string>{"a b c d", "b d", "a c d", "d"}));
  EXPECT_EQ(FREE_SETS(MODEL(head + "WITH [a] [c] b d END")),
            (std::vector<std::string>{"a b c d", "b c d", "a b d", "b d"}));
}

TEST_F(ModelParse, WithErrors) {
  const std::string head = "MODEL PDF NORMAL (t) PARAM a END PARAM b END END RUN WITH ";
  // Groups may not nest.
  EXPECT_PARSE_ERROR(head + "(a (b)) END", "Cannot nest ( or [ in WITH lists");
  EXPECT_PARSE_ERROR(head + "(a] END", "Cannot mix () and [] in WITH lists");
  EXPECT_PARSE_ERROR(head + "[a) END", "Cannot mix () and [] in WITH lists");
  EXPECT_PARSE_ERROR(head + "[a] (b) END", "Cannot mix () and [] in WITH lists");
  EXPECT_PARSE_ERROR(head + "q END", "q doesn't exists, so it can't be reduced");
  EXPECT_PARSE_ERROR(head + "age END", "age isn't a model parameter.  cannot include it in a WITH list");
  EXPECT_EXIT(DIES_REPORTING(BODY(head + "( ) END")), testing::ExitedWithCode(1),
              LITERALLY("The bad token is: )\nOne of the following was expected: \n"
                        "    IDENTIFIER\n"));
}

// Builds MAX_WITH_GROUPED + 1 parameters and places all of them in one parenthesized group. With a
// bound of 16 the report names 17.
TEST_F(ModelParse, WithGroupsAreBounded) {
  std::string params;
  std::string group;
  for (int i = 1; i <= MAX_WITH_GROUPED + 1; ++i) {
    params += (i > 1 ? " + " : "") + std::string("PARAM q") + std::to_string(i) + " END";
    group += " q" + std::to_string(i);
  }
  EXPECT_PARSE_ERROR("MODEL " + params + " RUN WITH (" + group + ") END",
                     "Too many grouped parameters in a WITH list: 17, at most 16");
}

TEST_F(ModelParse, SurfaceAndThenClauses) {
  const MODEL_TYPE* m = MODEL(
      "MODEL PDF NORMAL (t) PARAM m END PARAM s END END\n"
      "RUN THEN g = 1.0 END\n"
      "  FULL SURFACE (m, s) THEN g = 2.0 g = 3.0 END\n"
      "  WITH (m) SURFACE (s) THEN g = 4.0 END\n"
      "END");
  // A THEN placed before any run item becomes the model's POST_RUN statement list.
  EXPECT_NE(m->POST_RUN, nullptr);
  EXPECT_EQ(m->POST_RUN->WHATSTA, ST_ASSIGN);
  std::vector<const RUNLIST_TYPE*> runs = RUNS(m);
  ASSERT_EQ(runs.size(), 3u);
  EXPECT_EQ(runs[0]->SURX, m->PARAMS[0]->P);
  EXPECT_EQ(runs[0]->SURY, m->PARAMS[1]->P);
  EXPECT_EQ(runs[0]->SLINE, 3);
  ASSERT_NE(runs[0]->STAT, nullptr);
  EXPECT_NE(runs[0]->STAT->NEXT, nullptr);
  // A SURFACE clause with a single parameter leaves SURY empty.
  EXPECT_EQ(runs[1]->SURX, m->PARAMS[1]->P);
  EXPECT_EQ(runs[1]->SURY, nullptr);
  EXPECT_EQ(runs[1]->SLINE, 4);
  // The generated run shares the WITH item's clauses.
  EXPECT_EQ(runs[2]->SURX, runs[1]->SURX);
  EXPECT_EQ(runs[2]->SLINE, 4);
  EXPECT_EQ(runs[2]->STAT, runs[1]->STAT);
  const std::string test = SYMNAME(m->PARAMS[0]->TESTS);
  EXPECT_EQ(REDUCED(runs[1]), "s=" + test);
  EXPECT_EQ(REDUCED(runs[2]), "m=" + test + " s=" + test);
}

TEST_F(ModelParse, SurfaceErrors) {
  const std::string head = "MODEL PDF NORMAL (t) PARAM m END PARAM s END END RUN FULL SURFACE ";
  // Each surface variable must exist and be a parameter of this model.
  EXPECT_PARSE_ERROR(head + "(q) END", "q doesn't exist. It can't be a surface variable.");
  EXPECT_PARSE_ERROR(head + "(m age) END",
                     "age isn't a model parameter. It can't be a surface variable.");
  EXPECT_EXIT(DIES_REPORTING(BODY(head + "m END")), testing::ExitedWithCode(1),
              LITERALLY("The bad token is: m\nOne of the following was expected: \n    (\n"));
  // A SURFACE clause takes at most two names, so a third one is reported where the closing
  // parenthesis is expected.
  EXPECT_EXIT(DIES_REPORTING(BODY(head + "(m s t) END")), testing::ExitedWithCode(1),
              LITERALLY("The bad token is: t\nOne of the following was expected: \n    )\n"));
}

TEST_F(ModelParse, StatementListsAroundTheLikelihood) {
  STATEMENT_PTR st = BODY(
      "PMODEL BEGIN g = 1.0 END, PDF NORMAL (t) PARAM m END PARAM s END END, "
      "BEGIN g = 2.0 g = 3.0 END RUN FULL END");
  const MODEL_TYPE* m = st->M;
  // The BEGIN blocks before and after the density become PREITER and POSTITER. There is no THEN,
  // so POST_RUN stays empty.
  EXPECT_TRUE(m->PMODEL);
  ASSERT_NE(m->PREITER, nullptr);
  EXPECT_EQ(m->PREITER->WHATSTA, ST_ASSIGN);
  EXPECT_EQ(m->PREITER->NEXT, nullptr);
  ASSERT_NE(m->POSTITER, nullptr);
  EXPECT_NE(m->POSTITER->NEXT, nullptr);
  EXPECT_EQ(m->POST_RUN, nullptr);
  EXPECT_EXIT(DIES_REPORTING(BODY("MODEL PDF NORMAL (t) PARAM m END PARAM s END END, g RUN")),
              testing::ExitedWithCode(1),
              LITERALLY("The bad token is: g\nOne of the following was expected: \n    BEGIN\n"));
  EXPECT_EXIT(DIES_REPORTING(BODY("MODEL PDF NORMAL (t) PARAM m END PARAM s END END FULL")),
              testing::ExitedWithCode(1),
              LITERALLY("The bad token is: FULL\nOne of the following was expected: \n    RUN\n"));
  EXPECT_EXIT(DIES_REPORTING(BODY("MODEL PDF NORMAL (t) PARAM m END PARAM s END END RUN 5")),
              testing::ExitedWithCode(1),
              LITERALLY("The bad token is: 5\nOne of the following was expected: \n"
                        "    END\n    IDENTIFIER\n"));
}

TEST_F(ModelParse, ModelsAreNumberedInSourceOrder) {
  BODY(std::string(NORMAL_MODEL) +
       " MODEL PDF NORMAL (t) PARAM m END PARAM s END END RUN FULL REDUCE m = 0.0 END");
  // The second model numbers its results 2. Its REDUCE m run has s.2.2 but no m.2.2.
  EXPECT_NE(FIND_SYM_P("m.1.1"), nullptr);
  EXPECT_NE(FIND_SYM_P("m.2.1"), nullptr);
  EXPECT_NE(FIND_SYM_P("s.2.2"), nullptr);
  EXPECT_EQ(FIND_SYM_P("m.2.2"), nullptr);
  EXPECT_EQ(MODELNUMBER, 2);
  // After the statement the global model counter is 2, and no model is left marked as being
  // parsed.
  EXPECT_EQ(PARSING_MODEL, nullptr);
  // A second set of result variables of the same name is the symbol table's
  // error.
  RESET_MODEL_PARSER();
  EXPECT_EXIT(DIES_REPORTING(BODY(NORMAL_MODEL)), testing::ExitedWithCode(1),
              "m.1.1 already exists and cannot be declared again");
}

TEST_F(ModelParse, TracesFrameTheStatementAndTheResultVariables) {
  DEBUG_PARSE = true;
  std::string out = CAPTURED([] { BODY(NORMAL_MODEL); });
  DEBUG_PARSE = false;
  size_t begin = out.find("== Begin MODEL stmt\n");
  size_t creating = out.find("Creating model variables\nCreated model variables\n");
  size_t end = out.find("== End MODEL stmt\n");
  EXPECT_NE(begin, std::string::npos);
  EXPECT_NE(creating, std::string::npos);
  EXPECT_NE(end, std::string::npos);
  // The result variables are created between the begin and end traces of the statement.
  EXPECT_LT(begin, creating);
  EXPECT_LT(creating, end);
}

TEST_F(ModelParse, ParamOutsideAModelDeclaresOnlyTheVariable) {
  // Outside a MODEL, PARAM still yields a P_PARAM node and a marked symbol, but no companion
  // symbols are made.
  FUNC_PTR e = EXPR("PARAM lone LOW = 1.0 END");
  ASSERT_EQ(e->FUNC, P_PARAM);
  EXPECT_EQ(SYMNAME(e->V), "lone");
  EXPECT_TRUE(MATCH_SPECIAL(e->V, SP_MODELPARAM));
  EXPECT_EQ(FIND_SYM_P("lone.START"), nullptr);
}

TEST_F(ModelParse, ResultVariablesAreStaticWhileVariablesAreKept) {
  // Switched on only around this parse and back off, so other tests keep the default.
  GLOBALSTATIC = true;
  BODY("MODEL PDF NORMAL (t) PARAM m END PARAM s END END RUN REDUCE s = 0.5 END");
  GLOBALSTATIC = false;
  const SYM_ENTRY_TYPE* m11 = FIND_SYM_P("m.1.1");
  ASSERT_NE(m11, nullptr);
  // With GLOBALSTATIC set, the result variables get no slot. VCV.1.1 is still 2-dimensional, with
  // a SIZE of 1 for the single free parameter left after s is reduced.
  EXPECT_FALSE(HAS_SLOT(m11));
  const SYM_ENTRY_TYPE* vcv = FIND_SYM_P("VCV.1.1");
  EXPECT_FALSE(HAS_SLOT(vcv));
  EXPECT_EQ(vcv->SIZE, 1);
  EXPECT_EQ(SYMDIMS(vcv), 2);
}

}  // namespace
}  // namespace tav
