// Parameter forms: every form's working value against its closed form, the
// covariate sum of a P_PARAM node, the hazard link, and the delta-method
// transforms.
#include <cmath>

#include "interp/forms.h"
#include "model/model_fixture.h"
#include "model/precision/delta.h"
#include "model/runstate.h"

namespace tav {
namespace {

using Forms = ModelTest;

TEST_F(Forms, EveryFormAgainstItsClosedForm) {
  // p is the parameter value, XB the covariate sum, and want the expected result of FORM_VALUE.
  struct CASE {
    FORM_TYPES form;
    double p, XB, want;
  };
  const double e = std::exp(1.0);
  // Worked values: LOGLIN gives p·e^XB, so 3·e. EXCESS_ gives p(1 + e^XB), so 2·(1 + 1) = 4 at XB
  // 0. POWEREXP gives p^(e^XB), so 2^3 = 8. INVLOGLIN gives e^XB/p, so 0.25. LOGIT takes the logit
  // of p + XB, so 0.75 gives ln 3. UDF and REAL ignore XB.
  for (const CASE& c : {
           CASE{FORM_UDF, 2.5, 7, 2.5},
           CASE{FORM_REAL, 2.5, 7, 2.5},
           CASE{FORM_ADD, 2.5, 0.5, 3.0},
           CASE{FORM_DIVIDE, 3, 2, 1.5},
           CASE{FORM_EXCESS_, 2, 0, 4},
           CASE{FORM_EXCESS_, 2, 1, 2 * (1 + e)},
           CASE{FORM_EXPADD, 0.5, 0.5, e},
           CASE{FORM_FISHER, 0.25, 0.25, std::atanh(0.5)},
           CASE{FORM_FISHERINV, 0.25, 0.25, std::tanh(0.5)},
           CASE{FORM_INVADD, 4, 1, 1.25},
           CASE{FORM_INVERT, 3, 1, 0.25},
           CASE{FORM_INVLOGLIN, 4, 0, 0.25},
           CASE{FORM_INVLOGLIN, 4, 1, e / 4},
           CASE{FORM_INVMULTIPLY, 4, 2, 0.5},
           CASE{FORM_INVMULTIPLY, 4, 0, 0},
           CASE{FORM_LOGISTIC, -1, 1, 0.5},
           CASE{FORM_LOGISTIC, 1, 1, 1 / (1 + e * e)},
           CASE{FORM_LOGIT, 0.25, 0.25, 0},
           CASE{FORM_LOGIT, 0.5, 0.25, std::log(3.0)},
           CASE{FORM_LOGLIN, 3, 0, 3},
           CASE{FORM_LOGLIN, 3, 1, 3 * e},
           CASE{FORM_MULTIPLY, 3, 0, 0},
           CASE{FORM_MULTIPLY, 3, 2, 6},
           CASE{FORM_POWER, 2, 10, 1024},
           CASE{FORM_POWER, 2, 0, 1},
           CASE{FORM_POWEREXP, 2, 0, 2},
           CASE{FORM_POWEREXP, 2, std::log(3.0), 8},
       }) {
    // The relative tolerance of 1e-14, plus an absolute 1e-15, covers the cases whose expected
    // value is 0.
    EXPECT_NEAR(FORM_VALUE(c.form, c.p, c.XB), c.want, 1e-14 * std::fabs(c.want) + 1e-15)
        << FORM_INFO[c.form].NAME << " p=" << c.p << " XB=" << c.XB;
  }
  // Dividing by a zero XB gives infinity rather than stopping.
  EXPECT_TRUE(std::isinf(FORM_VALUE(FORM_DIVIDE, 1, 0)));
}

TEST_F(Forms, LogisticOrientationFollowsTheSetting) {
  const double e2 = std::exp(2.0);
  // With the setting off, 1/(1 + e^2). With it on, the mirror value e^2/(1 + e^2). At p = 0 both
  // give 0.5.
  ALT_LOGISTIC = false;
  EXPECT_DOUBLE_EQ(FORM_VALUE(FORM_LOGISTIC, 0, 0), 0.5);
  EXPECT_DOUBLE_EQ(FORM_VALUE(FORM_LOGISTIC, 2, 0), 1 / (1 + e2));
  ALT_LOGISTIC = true;
  EXPECT_DOUBLE_EQ(FORM_VALUE(FORM_LOGISTIC, 0, 0), 0.5);
  EXPECT_DOUBLE_EQ(FORM_VALUE(FORM_LOGISTIC, 2, 0), e2 / (1 + e2));
}

TEST_F(Forms, ParameterNodeSumsItsCovariatesAtTheCurrentObservation) {
  SYM_ENTRY_TYPE* age = COLUMN("age", {10, 20, 30});
  FUNC_PTR b = PARAM("b", FORM_REAL, 0.05);
  FUNC_PTR c = PARAM("c", FORM_REAL, -0.5);
  // A covariate list of (covariate, coefficient) pairs. At observation k the sum is 10k·0.05 +
  // 3·(-0.5). At k = 1 that is -1, so p is 2e^-1.
  FUNC_PTR p = PARAM("p", FORM_LOGLIN, 2.0, {{IDENT(age), b}, {I(3), c}});
  for (int32_t k = 1; k <= 3; ++k) {
    DATA_IDX = k;
    EXPECT_DOUBLE_EQ(RFUNC(p), 2.0 * std::exp(10.0 * k * 0.05 + 3 * -0.5)) << k;
  }
  // With no covariates XB is 0: LOGLIN gives 2·e^0 = 2, and MULTIPLY gives 2·0 = 0.
  FUNC_PTR bare = PARAM("q", FORM_LOGLIN, 2.0);
  EXPECT_EQ(RFUNC(bare), 2.0);
  EXPECT_EQ(RFUNC(PARAM("m", FORM_MULTIPLY, 2.0)), 0.0);
}

TEST_F(Forms, HazardLinkFollowsExpHazard) {
  SYM_ENTRY_TYPE* age = COLUMN("age", {40});
  FUNC_PTR b = PARAM("b", FORM_REAL, 0.01);
  // XB = 40 · 0.01 = 0.4. EXP_HAZARD chooses between e^XB and XB itself.
  FUNC_PTR h = PARAM("haz", FORM_HAZARD, 1.0, {{IDENT(age), b}});
  EXP_HAZARD = true;
  EXPECT_DOUBLE_EQ(RFUNC(h), std::exp(0.4));
  EXP_HAZARD = false;
  EXPECT_DOUBLE_EQ(RFUNC(h), 0.4);
  // A hazard without covariates is 0 whatever p is. The setting is restored to true afterwards for
  // later tests.
  EXPECT_EQ(RFUNC(PARAM("bare", FORM_HAZARD, 1.0)), 0.0);
  EXP_HAZARD = true;
}

// A parameter prepared for a pass over the observations gives XFORM_PARAM's
// value to the last bit, for steady and for per-observation coefficients.
TEST_F(Forms, PreparedParameterMatchesTheNodeAtEveryObservation) {
  SYM_ENTRY_TYPE* age = COLUMN("age", {10, 20.5, -30});
  SYM_ENTRY_TYPE* sex = COLUMN("sex", {1, 0, 1});
  FUNC_PTR b = PARAM("b", FORM_REAL, 0.0517);
  // b is a constant coefficient. c is itself a parameter with a covariate, so its value changes
  // with the observation.
  FUNC_PTR c = PARAM("c", FORM_LOGLIN, -0.25, {{IDENT(sex), PARAM("d", FORM_REAL, 0.3)}});
  // Covariates read from their columns and one computed from a column.
  FUNC_PTR minus_age = F(IFN_NEGATE, S_REAL_, S_REAL_, {IDENT(age)});
  for (bool exp_hazard : {true, false}) {
    EXP_HAZARD = exp_hazard;
    for (FORM_TYPES form :
         {FORM_LOGLIN, FORM_HAZARD, FORM_MULTIPLY, FORM_ADD, FORM_INVLOGLIN, FORM_LOGISTIC}) {
      // The name is unique for each form and setting, so no parameter is defined twice.
      FUNC_PTR p = PARAM("p" + std::to_string(form) + (exp_hazard ? "e" : "m"), form, 1.7,
                         {{IDENT(age), b}, {IDENT(sex), c}, {minus_age, b}});
      PARAM_PLAN plan;
      // Three covariates are within the prepared limit. Having covariates makes the parameter not
      // steady.
      ASSERT_TRUE(PREPARE_PARAM(p, plan));
      EXPECT_FALSE(IS_STEADY_PARAM(p));
      for (int32_t k = 1; k <= 3; ++k) {
        DATA_IDX = k;
        // Exact equality: the prepared value must match the node bit for bit.
        EXPECT_EQ(PREPARED_PARAM_VALUE(plan), RFUNC(p)) << "form " << form << " row " << k;
      }
    }
  }
  EXP_HAZARD = true;
  DATA_IDX = 1;
  // Bare EXCESS_ at p = 2 gives 2(1 + e^0) = 4.
  FUNC_PTR bare = PARAM("q", FORM_EXCESS_, 2.0);
  PARAM_PLAN plan;
  ASSERT_TRUE(PREPARE_PARAM(bare, plan));
  EXPECT_EQ(PREPARED_PARAM_VALUE(plan), 4.0);
}

// Steady parameters: no covariates and a form whose value cannot stop the
// program; those with an argument check are evaluated where they are used.
TEST_F(Forms, SteadyParametersHaveNoCovariatesAndNoCheckedForm) {
  SYM_ENTRY_TYPE* age = COLUMN("age", {10});
  EXPECT_TRUE(IS_STEADY_PARAM(PARAM("s1", FORM_REAL, 2)));
  EXPECT_TRUE(IS_STEADY_PARAM(PARAM("s2", FORM_LOGLIN, 2)));
  EXPECT_TRUE(IS_STEADY_PARAM(PARAM("s3", FORM_HAZARD, 1)));
  // These forms check their argument, so they are never steady, even without covariates.
  for (FORM_TYPES form : {FORM_FISHER, FORM_LOGIT, FORM_POWER, FORM_POWEREXP})
    EXPECT_FALSE(IS_STEADY_PARAM(PARAM("s4" + std::to_string(form), form, 0.5)))
        << FORM_INFO[form].NAME;
  EXPECT_FALSE(IS_STEADY_PARAM(PARAM("s5", FORM_LOGLIN, 2, {{IDENT(age), R(1)}})));
  // A plain column reference is not a parameter, so it is not steady.
  EXPECT_FALSE(IS_STEADY_PARAM(IDENT(age)));
  // Too many covariates for a prepared parameter.
  std::vector<std::pair<FUNC_PTR, FUNC_PTR>> many(MAX_PREPARED_COVARS + 1, {IDENT(age), R(1)});
  PARAM_PLAN plan;
  EXPECT_FALSE(PREPARE_PARAM(PARAM("s6", FORM_LOGLIN, 2, many), plan));
}

TEST_F(Forms, LogitOutsideTheUnitIntervalStops) {
  // A logit of 1.5 lies outside (0, 1) and stops with exit code 1.
  FUNC_PTR p = PARAM("p", FORM_LOGIT, 1.5);
  EXPECT_EXIT(DIE_REPORTING(RFUNC(p)), testing::ExitedWithCode(1), "Bad Logit");
}

// A covariate is evaluated before its coefficient, by the node and by a
// prepared parameter alike: when both fail, the covariate's error is reported.
TEST_F(Forms, CovariateFailsBeforeItsCoefficient) {
  SYM_ENTRY_TYPE* x = COLUMN("x", {-1});
  FUNC_PTR log_x = F(IFN_LN, S_REAL_, S_REAL_, {IDENT(x)});
  // At x = -1 both parts fail: ln(-1) in the covariate, and the logit of 0 + (-1)(0.2) in the
  // coefficient. Only the covariate's error may appear.
  FUNC_PTR bad_b = PARAM("b", FORM_LOGIT, 0, {{IDENT(x), R(0.2)}});
  FUNC_PTR p = PARAM("p", FORM_ADD, 1, {{log_x, bad_b}});
  DATA_IDX = 1;
  EXPECT_EXIT(DIE_REPORTING(RFUNC(p)), testing::ExitedWithCode(1), "log of negative");
  PARAM_PLAN plan;
  ASSERT_TRUE(PREPARE_PARAM(p, plan));
  EXPECT_EXIT(DIE_REPORTING(PREPARED_PARAM_VALUE(plan)), testing::ExitedWithCode(1),
              "log of negative");
}

TEST_F(Forms, TransformsOutsideAModelRunStop) {
  // Without a current model, both transforms stop with a message naming the function.
  CURM = nullptr;
  EXPECT_EXIT(DIE_REPORTING(SETRANSFORM(R(1))), testing::ExitedWithCode(1),
              REPORT("run time", "SETRANSFORM must be called from within a MODEL statement"));
  SYM_ENTRY_TYPE* v = VAR("v", S_REAL_);
  SYM_ENTRY_TYPE* s = VAR("s", S_REAL_);
  FUNC_PTR args = NODE(P_UNDEF, S_UNDEF, S_UNDEF, 0, {IDENT(v), IDENT(s), R(1)});
  EXPECT_EXIT(DIE_REPORTING(DO_PTRANSFORM(args)), testing::ExitedWithCode(1),
              REPORT("run time", "PTRANSFORM must be called from within a MODEL statement"));
}

TEST_F(Forms, PtransformChecksItsTargetsInOrder) {
  SYM_ENTRY_TYPE* v = VAR("v", S_REAL_);
  SYM_ENTRY_TYPE* n = VAR("n", S_INTEGER);
  struct CASE {
    FUNC_PTR a1, a2, a3;
    const char* message;
  };
  // Each case breaks exactly one rule, and the message shows which check fires: argument 1 a
  // constant, argument 2 not REAL, argument 1 an expression, argument 3 a string. The report
  // category is "data".
  for (const CASE& c : {
           CASE{R(1), IDENT(v), R(1), "Argument 1 to PTRANSFORM was a constant"},
           CASE{IDENT(v), IDENT(n), R(1), "Argument 2 to PTRANSFORM was not a REAL variable"},
           CASE{PLUS(R(1), R(2)), IDENT(v), R(1),
                "Argument 1 to PTRANSFORM was not a variable, it was FUNCTION"},
           CASE{IDENT(v), IDENT(v), S("x"),
                "Argument 3 to PTRANSFORM was not a REAL or INTEGER expression"},
       }) {
    FUNC_PTR args = NODE(P_UNDEF, S_UNDEF, S_UNDEF, 0, {c.a1, c.a2, c.a3});
    EXPECT_EXIT(DIE_REPORTING(DO_PTRANSFORM(args)), testing::ExitedWithCode(1),
                REPORT("data", c.message));
  }
}

// Within a run, the transforms give the delta-method error of a linear
// expression exactly: Var(2a + 3b) = 4 V11 + 12 V12 + 9 V22.
TEST_F(Forms, TransformsInsideARunUseTheCovarianceMatrix) {
  SYM_ENTRY_TYPE* a = VAR("a", S_REAL_);
  SYM_ENTRY_TYPE* b = VAR("b", S_REAL_);
  PUT_R_VALUE(a, 1, 1.0);
  PUT_R_VALUE(b, 1, 2.0);
  MODEL_TYPE m;
  // P points at a's and b's own storage, so the transforms vary those variables directly. The test
  // then checks that a is put back.
  m.P = {static_cast<double*>(a->TP), static_cast<double*>(b->TP)};
  m.VCV_MAT = {0.04, 0.01, 0.01, 0.09};
  CURM = &m;
  FREE_PARAMS = 2;
  INVERT_FLAG = true;
  DIST_ERR_C = 1;
  // 2·1 + 3·2 = 8, and want = √(0.16 + 0.12 + 0.81) = √1.09.
  FUNC_PTR e = PLUS(TIMES(R(2), IDENT(a)), TIMES(R(3), IDENT(b)));
  double want = std::sqrt(4 * 0.04 + 12 * 0.01 + 9 * 0.09);
  EXPECT_NEAR(SETRANSFORM(e), want, 1e-12);
  SYM_ENTRY_TYPE* v = VAR("v", S_REAL_, {{1, 3}});
  SYM_ENTRY_TYPE* s = VAR("s", S_REAL_);
  // The value goes into v[2] and the standard error into s.
  DO_PTRANSFORM(NODE(P_UNDEF, S_UNDEF, S_UNDEF, 0, {IDENT(v, {I(2)}), IDENT(s), e}));
  EXPECT_DOUBLE_EQ(GET_R_VALUE(v, 2), 8.0);
  EXPECT_NEAR(GET_R_VALUE(s, 1), want, 1e-12);
  EXPECT_EQ(GET_R_VALUE(a, 1), 1.0);  // restored after the trials
  // With INVERT_FLAG off, SETRANSFORM returns NUMERICINFIN instead of an error estimate.
  INVERT_FLAG = false;
  EXPECT_EQ(SETRANSFORM(e), NUMERICINFIN);
  CURM = nullptr;
}

}  // namespace
}  // namespace tav
