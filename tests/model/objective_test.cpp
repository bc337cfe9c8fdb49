// The model objective on a hand-built model: the order of its steps, the
// evaluation counter, the trace line, and a whole fit through it.
#include "catalog/catalog.h"
#include "interp/interp_fixture.h"
#include "model/objective.h"
#include "model/optim/common.h"
#include "model/optim/direct.h"

namespace tav {
namespace {

// Fixture whose model has the log-likelihood -(a - 2)^2 and PREITER and POSTITER lists that each
// count their runs and copy D_IDX, so a test can see how often, and with which data index, each
// list ran around an evaluation.
class Objective : public InterpTest {
 protected:
  void SetUp() override {
    InterpTest::SetUp();
    a = VAR("a", S_REAL_);
    pre = VAR("pre", S_INTEGER);
    post = VAR("post", S_INTEGER);
    pre_idx = VAR("pre_idx", S_INTEGER);
    post_idx = VAR("post_idx", S_INTEGER);
    // The lists read D_IDX, so pre_idx and post_idx record its value before and after the model
    // expression is evaluated.
    SYM_ENTRY_TYPE* d_idx = FIND_SYM_P("D_IDX");
    // The log-likelihood -(a - 2)^2, its maximum 0 at a = 2.
    FUNC_PTR gap = F(IFN_SUBTRACT, S_REAL_, S_REAL_, {IDENT(a), R(2)});
    model.FUNC = F(IFN_NEGATE, S_REAL_, S_REAL_, {F(IFN_MULTIPLY, S_REAL_, S_REAL_, {gap, gap})});
    model.PREITER = LIST({ASSIGN(IDENT(pre), F(IFN_ADD, S_INTEGER, S_INTEGER, {IDENT(pre), I(1)})),
                          ASSIGN(IDENT(pre_idx), IDENT(d_idx))});
    model.POSTITER =
        LIST({ASSIGN(IDENT(post), F(IFN_ADD, S_INTEGER, S_INTEGER, {IDENT(post), I(1)})),
              ASSIGN(IDENT(post_idx), IDENT(d_idx))});
    // The single parameter reference is element 1 of a, so each trial point FUNC receives is the
    // value the model expression reads.
    P = {ELEMENT_AT<double>(a, 1)};
  }

  SYM_ENTRY_TYPE *a, *pre, *post, *pre_idx, *post_idx;
  MODEL_TYPE model;
  REAL_REFS P;
};

// With a = 5 the log-likelihood is -(5 - 2)^2 = -9 and FUNC returns its negation, 9. The counter
// goes from 10 to 11, and each list runs once.
TEST_F(Objective, RunsTheStatementsAroundOneEvaluationAndNegates) {
  PUT_R_VALUE(a, 1, 5);
  DATA_IDX = 7;
  int32_t evals = 10;
  EXPECT_EQ(FUNC(1, P, evals, &model), 9.0);
  EXPECT_EQ(evals, 11);
  EXPECT_EQ(GET_I_VALUE(pre, 1), 1);
  EXPECT_EQ(GET_I_VALUE(post, 1), 1);
  EXPECT_EQ(GET_I_VALUE(pre_idx, 1), 7);  // before DATA_IDX is set to 1
  EXPECT_EQ(GET_I_VALUE(post_idx, 1), 1);
  EXPECT_EQ(DATA_IDX, 1);
}

// With a = 2.5 the value is (2.5 - 2)^2 = 0.25. pre stays 0 because no statement list is left to
// run.
TEST_F(Objective, WithoutStatementListsEvaluatesTheExpressionAlone) {
  model.PREITER = nullptr;
  model.POSTITER = nullptr;
  PUT_R_VALUE(a, 1, 2.5);
  int32_t evals = 0;
  EXPECT_EQ(FUNC(1, P, evals, &model), 0.25);
  EXPECT_EQ(evals, 1);
  EXPECT_EQ(GET_I_VALUE(pre, 1), 0);
}

// With a = 1.5 the log-likelihood is -0.25. The trace appears at DEBUG 5, not at 4, and DEBUG_LIK
// brings it back at 4.
TEST_F(Objective, TraceLineAtLevelFiveOrUnderDebugLik) {
  PUT_R_VALUE(a, 1, 1.5);
  int32_t evals = 0;
  const std::string line = "Func (1) = " + REALSTRING(-0.25, 10, 5) + " p: " + REALSTRING(1.5, 8, 4);
  EXPECT_EQ(line, "Func (1) = -0.2500000 p: 1.500000");
  DEBUG = 5;
  EXPECT_EQ(CAPTURED([&] { FUNC(1, P, evals, &model); }), line + "\n");
  DEBUG = 4;
  EXPECT_EQ(CAPTURED([&] { FUNC(1, P, evals, &model); }), "");
  DEBUG_LIK = true;
  evals = 0;
  EXPECT_EQ(CAPTURED([&] { FUNC(1, P, evals, &model); }), line + "\n");
}

// DIRECT minimises the negated log-likelihood over [-5, 5] from 4. Both counters equal r.EVALS, so
// the lists run once for every evaluation.
TEST_F(Objective, OptimizersEvaluateTheModelByDefault) {
  EXPECT_EQ(OBJECTIVE, &FUNC);
  double start = 4, low = -5, high = 5;
  REAL_REFS START = {&start}, MINV = {&low}, MAXV = {&high};
  const OPT_OUTCOME r = DO_DIRECT({1, START, MINV, MAXV, P, 0, 0, 0, &model});
  EXPECT_EQ(r.ZFLAG, ZSTAT_CONVERGED);
  EXPECT_NEAR(GET_R_VALUE(a, 1), 2, 1e-6);
  EXPECT_NEAR(r.LLIK, 0, 1e-12);
  EXPECT_EQ(GET_I_VALUE(pre, 1), r.EVALS);
  EXPECT_EQ(GET_I_VALUE(post, 1), r.EVALS);
}

}  // namespace
}  // namespace tav
