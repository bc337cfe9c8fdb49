// The data nodes: the combination rules of every form with and without
// frequencies, clamping, and the nested LEVEL and LEVELDELTA groups with the
// per-observation terms and frequencies they leave in the attached arrays.
#include <cmath>
#include <cstring>
#include <utility>
#include <vector>

#include "interp/distnodes.h"
#include "interp/likelihood.h"
#include "model/model_fixture.h"
#include "platform/os.h"

namespace tav {
namespace {

class Likelihood : public ModelTest {
 protected:
  SYM_ENTRY_TYPE* calls = nullptr;

  void SetUp() override {
    ModelTest::SetUp();
    calls = VAR("calls", S_INTEGER);
  }

  // A statement that counts the observations evaluated.
  STATEMENT_PTR COUNT() {
    return ASSIGN(IDENT(calls), F(IFN_ADD, S_INTEGER, S_INTEGER, {IDENT(calls), I(1)}));
  }
  int32_t CALLS() { return GET_I_VALUE(calls, 1); }
};

TEST_F(Likelihood, FormsCombineValuesAsLogsSumsAndProducts) {
  SYM_ENTRY_TYPE* v = COLUMN("v", {0.5, 0.25, 1});
  struct CASE {
    DATF_TYPES form;
    double want;
  };
  for (const CASE& c : {CASE{DATF_SUMLL, std::log(0.5) + std::log(0.25)}, CASE{DATF_SUM, 1.75},
                        CASE{DATF_SUMMATION, 1.75}, CASE{DATF_PROD, 0.125},
                        CASE{DATF_PRODUCT, 0.125}}) {
    for (PART_TYPE kind : {P_DATA, P_PDATA}) {
      EXPECT_NEAR(RFUNC(DATA_NODE(kind, c.form, IDENT(v))), c.want, 1e-15) << DATF_STR[c.form];
      EXPECT_EQ(DATA_IDX, 4);  // one past the last observation
    }
  }
}

TEST_F(Likelihood, FrequenciesWeightTermsAndSkipObservations) {
  SYM_ENTRY_TYPE* v = COLUMN("v", {0.5, 0.25, 1});
  FREQUENCIES({2, 0, 3});
  struct CASE {
    DATF_TYPES form;
    double want;
  };
  // The skipped observation adds nothing, in sums as in logs and products.
  for (const CASE& c : {CASE{DATF_SUMLL, 2 * std::log(0.5)}, CASE{DATF_SUM, 2 * 0.5 + 3 * 1.0},
                        CASE{DATF_PROD, 0.25}}) {
    PUT_I_VALUE(calls, 1, 0);
    EXPECT_NEAR(RFUNC(DATA_NODE(P_DATA, c.form, IDENT(v), COUNT())), c.want, 1e-15)
        << DATF_STR[c.form];
    EXPECT_EQ(CALLS(), 2);
  }
}

TEST_F(Likelihood, FrequencyWeightsEqualDuplicatedRows) {
  SYM_ENTRY_TYPE* v = COLUMN("v", {0.5, 0.5, 0.25, 0.25, 0.25});
  double duplicated = RFUNC(DATA_NODE(P_DATA, DATF_SUMLL, IDENT(v)));
  DATA_VARS_TYPE weighted;
  CUR_VARS = &weighted;
  SYM_ENTRY_TYPE* w = COLUMN_OF(weighted, "w", {0.5, 0.25});
  weighted.FREQDAT = COLUMN_OF(weighted, "FREQUENCY", {2, 3});
  EXPECT_DOUBLE_EQ(RFUNC(DATA_NODE(P_DATA, DATF_SUMLL, IDENT(w))), duplicated);
}

TEST_F(Likelihood, LogsAreClampedAtTheLikelihoodLimits) {
  struct CASE {
    double value, want;
  };
  for (const CASE& c : {CASE{0, SMALLEST_LLIKELIHOOD}, CASE{-1, SMALLEST_LLIKELIHOOD},
                        CASE{NAN_, SMALLEST_LLIKELIHOOD},
                        CASE{SMALLEST_LIKELIHOOD, SMALLEST_LLIKELIHOOD},
                        CASE{LARGEST_LIKELIHOOD, LARGEST_LLIKELIHOOD},
                        CASE{INFINITY_, LARGEST_LLIKELIHOOD}, CASE{0.5, std::log(0.5)}}) {
    EXPECT_EQ(GIVE_LOGLIK(c.value, DATF_SUMLL, nullptr), c.want) << c.value;
  }
  // SUMLL's floor lies far below the log of the smallest likelihood.
  EXPECT_LT(SMALLEST_LLIKELIHOOD, 9 * std::log(SMALLEST_LIKELIHOOD));
  double stored = 0;
  EXPECT_EQ(GIVE_LOGLIK(0.5, DATF_PROD, nullptr), 0.5);
  EXPECT_EQ(GIVE_LOGLIK(0.5, DATF_PROD, &stored), std::log(0.5));
  EXPECT_EQ(GIVE_LOGLIK(0.5, DATF_SUM, &stored), 0.5);
}

TEST_F(Likelihood, DataNodeLeavesTermsAndFrequencies) {
  SYM_ENTRY_TYPE* v = COLUMN("v", {0.5, 0.25, 2});
  FREQUENCIES({1, 0, 4});
  std::vector<double> ilik(3, -9), freq(3, -9);
  space.ILIK = ilik.data();
  space.FREQ = freq.data();
  RFUNC(DATA_NODE(P_DATA, DATF_SUMLL, IDENT(v)));
  EXPECT_EQ(ilik, (std::vector<double>{std::log(0.5), 0, std::log(2.0)}));
  EXPECT_EQ(freq, (std::vector<double>{1, 0, 4}));
  RFUNC(DATA_NODE(P_DATA, DATF_SUM, IDENT(v)));
  EXPECT_EQ(ilik, (std::vector<double>{0.5, 0, 2}));
}

// Levels 1 1 2 2 2 3: every observation is evaluated once, three group terms
// are combined, and each group's term and frequency sit on its last
// observation, the final group's included.
TEST_F(Likelihood, LeveldeltaGroupsRunsOfEqualLevels) {
  SYM_ENTRY_TYPE* level = COLUMN("level", {1, 1, 2, 2, 2, 3});
  SYM_ENTRY_TYPE* v = COLUMN("v", {0.5, 0.5, 0.25, 0.5, 0.5, 0.125});
  std::vector<double> ilik(6, -9), freq(6, -9);
  space.ILIK = ilik.data();
  space.FREQ = freq.data();
  FUNC_PTR group = LEVEL_NODE(P_LEVELDELTA, DATF_PROD, IDENT(level), IDENT(v));
  group->STMT_SLOT(2) = COUNT();
  double total = RFUNC(DATA_NODE(P_DATA, DATF_SUMLL, group));
  EXPECT_EQ(CALLS(), 6);
  EXPECT_NEAR(total, std::log(0.25) + std::log(0.0625) + std::log(0.125), 1e-14);
  EXPECT_NEAR(ilik[1], std::log(0.25), 1e-15);
  EXPECT_NEAR(ilik[4], std::log(0.0625), 1e-15);
  EXPECT_NEAR(ilik[5], std::log(0.125), 1e-15);
  EXPECT_EQ(freq, (std::vector<double>{0, 1, 0, 0, 1, 1}));
}

TEST_F(Likelihood, LeveldeltaSumsWithoutFrequenciesInsideGroups) {
  COLUMN("level", {1, 1, 2});
  SYM_ENTRY_TYPE* level = FIND_SYM_P("level");
  SYM_ENTRY_TYPE* v = COLUMN("v", {0.5, 0.25, 0.125});
  FUNC_PTR group = LEVEL_NODE(P_LEVELDELTA, DATF_SUM, IDENT(level), IDENT(v));
  EXPECT_NEAR(RFUNC(DATA_NODE(P_DATA, DATF_SUMLL, group)), std::log(0.75) + std::log(0.125),
              1e-15);
}

// LEVEL starts after the enclosing node's observation and stops at the first
// one whose condition fails; the enclosing loop skips that one.
TEST_F(Likelihood, LevelConsumesFollowingObservationsWhileItsConditionHolds) {
  SYM_ENTRY_TYPE* member = COLUMN("member", {0, 1, 1, 0, 0, 1});
  SYM_ENTRY_TYPE* v = COLUMN("v", {0.9, 0.5, 0.25, 0.9, 0.9, 0.5});
  std::vector<double> ilik(6, -9), freq(6, 0);
  space.ILIK = ilik.data();
  space.FREQ = freq.data();
  FUNC_PTR cond = F(IFN_ISGT, S_BOOL, S_REAL_, {IDENT(member), R(0.5)});
  FUNC_PTR group = LEVEL_NODE(P_LEV, DATF_PROD, cond, IDENT(v));
  group->STMT_SLOT(2) = COUNT();
  double total = RFUNC(DATA_NODE(P_DATA, DATF_SUMLL, group));
  // Heads 1 and 5: observations 2, 3 and 6 are members, 4 is skipped.
  EXPECT_EQ(CALLS(), 3);
  EXPECT_NEAR(total, std::log(0.125) + std::log(0.5), 1e-15);
  EXPECT_NEAR(ilik[3], std::log(0.125), 1e-15);  // where the condition failed
  EXPECT_NEAR(ilik[5], std::log(0.5), 1e-15);    // the data ran out
  EXPECT_EQ(freq, (std::vector<double>{0, 0, 0, 1, 0, 1}));
}

TEST_F(Likelihood, StatementListsRunAroundEachEvaluatedObservation) {
  SYM_ENTRY_TYPE* v = COLUMN("v", {0.5, 0.25});
  SYM_ENTRY_TYPE* x = VAR("x", S_REAL_);
  // before: x := v * 2; after: x := 0, so the expression x sees the value
  // set before it.
  FUNC_PTR node = DATA_NODE(P_DATA, DATF_SUM, IDENT(x), ASSIGN(IDENT(x), TIMES(IDENT(v), R(2))),
                            ASSIGN(IDENT(x), R(0)));
  EXPECT_DOUBLE_EQ(RFUNC(node), 1.5);
  EXPECT_EQ(GET_R_VALUE(x, 1), 0.0);
}

// The data node prepares such a term once per pass; every observation's
// value is the term's own, its log taken in log space (to rounding), and the
// sum is the closed form's.
TEST_F(Likelihood, PreparedPdfTermGivesEveryObservationsValue) {
  const std::vector<double> t = {2.5, 7, 0.3, 12, 5.5}, d = {1, 0, 1, 0, 1}, x = {0.4, -1.2, 2, 0, 1};
  SYM_ENTRY_TYPE* tv = COLUMN("t", t);
  SYM_ENTRY_TYPE* dv = COLUMN("d", d);
  SYM_ENTRY_TYPE* xv = COLUMN("x", x);
  const double a = 6.5, k = 1.4, beta = 0.35;
  FUNC_PTR hazard = PARAM("haz", FORM_HAZARD, 1.0, {{IDENT(xv), PARAM("beta", FORM_REAL, beta)}});
  // PDF WEIBULL (t, IF d > 0.5 THEN t ELSE INFINITY END) a, k HAZARD COVAR x beta.
  FUNC_PTR close =
      IF(S_REAL_, {F(IFN_ISGT, S_BOOL, S_REAL_, {IDENT(dv), R(0.5)}), IDENT(tv), R(NUMERICINFIN)});
  FUNC_PTR term = NODE(P_PDF, S_REAL_, S_REAL_, DF_WEIBULL,
                       {IDENT(tv), close, nullptr, nullptr, PARAM("a", FORM_REAL, a),
                        PARAM("k", FORM_LOGLIN, k), hazard});
  double each = 0, closed = 0;
  for (int32_t i = 1; i <= 5; ++i) {
    DATA_IDX = i;
    each += std::log(RFUNC(term));
    double h = std::exp(beta * x[i - 1]);
    double z = std::pow(t[i - 1] / a, k);
    closed += -h * z + (d[i - 1] > 0.5 ? std::log(h * k / a * z * a / t[i - 1]) : 0);
  }
  double total = RFUNC(DATA_NODE(P_DATA, DATF_SUMLL, term));
  EXPECT_NEAR(total, each, 1e-15 * std::fabs(each));
  EXPECT_NEAR(total, closed, 1e-13 * std::fabs(closed));
  EXPECT_EQ(DATA_IDX, 6);  // one past the last observation
  // With frequencies the prepared term's logs are weighted and the skipped
  // observation adds nothing.
  const std::vector<double> f = {1, 2, 0, 3, 1};
  FREQUENCIES(f);
  double weighted = 0;
  for (int32_t i = 1; i <= 5; ++i) {
    DATA_IDX = i;
    if (f[i - 1] > 0) weighted += f[i - 1] * std::log(RFUNC(term));
  }
  EXPECT_NEAR(RFUNC(DATA_NODE(P_DATA, DATF_SUMLL, term)), weighted, 1e-13 * std::fabs(weighted));
}

// A pass that keeps its arguments over the observations, with the fixed
// parameters filled once, sees at every observation the arguments a fresh
// evaluation of the term gives, and the term's own value from them.
TEST_F(Likelihood, ArgumentsKeptOverAPassMatchFreshOnes) {
  const std::vector<double> t = {2.5, 7, 0.3}, x = {0.4, -1.2, 2};
  SYM_ENTRY_TYPE* tv = COLUMN("t", t);
  SYM_ENTRY_TYPE* xv = COLUMN("x", x);
  FUNC_PTR beta = PARAM("beta", FORM_REAL, 0.35);
  // WEIBULL (t) a' k HAZARD haz: a' and haz follow x, k is fixed.
  FUNC_PTR weibull = NODE(P_PDF, S_REAL_, S_REAL_, DF_WEIBULL,
                          {IDENT(tv), nullptr, nullptr, nullptr,
                           PARAM("a", FORM_LOGLIN, 6.5, {{IDENT(xv), beta}}),
                           PARAM("k", FORM_REAL, 1.4),
                           PARAM("haz", FORM_HAZARD, 1.0, {{IDENT(xv), beta}})});
  // EXPONENTIAL (t, oo) r' without a hazard clause: the multiplier stays 1.
  FUNC_PTR expo = NODE(P_PDF, S_REAL_, S_REAL_, DF_EXPO,
                       {IDENT(tv), R(NUMERICINFIN), nullptr, nullptr,
                        PARAM("r", FORM_ADD, 0.5, {{IDENT(xv), R(0.1)}}), nullptr});
  for (const FUNC_PTR& node : {weibull, expo}) {
    PDF_TERM term;
    ASSERT_TRUE(PREPARE_PDF_TERM(node, term));
    EXPECT_EQ(term.NVARYING, node == weibull ? 2 : 1);
    PDF_TERM_ARGS kept;
    PDF_TERM_FIXED_ARGUMENTS(term, kept);
    for (DATA_IDX = 1; DATA_IDX <= 3; ++DATA_IDX) {
      PDF_TERM_ROW_ARGUMENTS(term, kept);
      PDF_TERM_ARGS fresh;
      PDF_TERM_ARGUMENTS(term, fresh);
      for (int i = 0; i < MAX_DF_VARS; ++i) EXPECT_EQ(kept.T[i], fresh.T[i]) << i;
      for (int i = 0; i < MAX_DF_PARAMS; ++i) EXPECT_EQ(kept.P[i], fresh.P[i]) << i;
      EXPECT_EQ(kept.H, fresh.H);
      EXPECT_EQ(kept.H, node == weibull ? std::exp(0.35 * x[DATA_IDX - 1]) : 1.0);
      EXPECT_EQ(PDF_TERM_LIKELIHOOD(term, kept), RFUNC(node)) << DATA_IDX;
    }
  }
  DATA_IDX = 1;
}

// Logs taken in log space meet the clamp exactly as the likelihoods would:
// censored Weibull observations under a multiplier of 1.5 with ln L = -h t
// placed on both sides of ln SMALLEST_LIKELIHOOD, near it and nearer than the
// log-space band's margin, far below it and at ordinary values; then with
// LARGEST_LIKELIHOOD lowered below some of the likelihoods.
TEST_F(Likelihood, LogSpaceTermsMeetTheClampAsTheLikelihoods) {
  const double h = 1.5, edge = -std::log(SMALLEST_LIKELIHOOD);
  std::vector<double> t;
  for (double d : {-1e-3, 1e-3, -1e-8, 1e-8, -1e-12, 1e-12, 0.0, 100.0, -70.0, -50.0, -69.0})
    t.push_back((edge + d) / h);
  SYM_ENTRY_TYPE* tv = COLUMN("t", t);
  SYM_ENTRY_TYPE* xv = COLUMN("x", std::vector<double>(t.size(), std::log(h)));
  FUNC_PTR hazard = PARAM("haz", FORM_HAZARD, 1.0, {{IDENT(xv), PARAM("beta", FORM_REAL, 1)}});
  FUNC_PTR term = NODE(P_PDF, S_REAL_, S_REAL_, DF_WEIBULL,
                       {IDENT(tv), R(NUMERICINFIN), nullptr, nullptr, PARAM("a", FORM_REAL, 1),
                        PARAM("k", FORM_REAL, 1), hazard});
  auto ordinary = [&] {
    double sum = 0;
    int clamped = 0;
    for (int32_t i = 1; i <= static_cast<int32_t>(t.size()); ++i) {
      DATA_IDX = i;
      double l = GIVE_LOGLIK(RFUNC(term), DATF_SUMLL, nullptr);
      if (l == SMALLEST_LLIKELIHOOD || l == LARGEST_LLIKELIHOOD) ++clamped;
      sum += l;
    }
    return std::pair{sum, clamped};
  };
  auto [want, clamped] = ordinary();
  EXPECT_GE(clamped, 4);  // -1e-3, -1e-8, 100 and the equal ones
  // A wrong decision moves the sum by about 636, a log by rounding alone.
  double total = RFUNC(DATA_NODE(P_DATA, DATF_SUMLL, term));
  EXPECT_NEAR(total, want, 1e-14 * std::fabs(want));
  const double largest = LARGEST_LIKELIHOOD;
  LARGEST_LIKELIHOOD = std::exp(-60.0);
  auto [capped, ceilinged] = ordinary();
  EXPECT_GE(ceilinged, clamped + 2);
  EXPECT_NEAR(RFUNC(DATA_NODE(P_DATA, DATF_SUMLL, term)), capped, 1e-14 * std::fabs(capped));
  LARGEST_LIKELIHOOD = largest;
}

// A term whose argument changes a variable is evaluated afresh at every
// observation: here the time expression moves the scale parameter on.
TEST_F(Likelihood, TermWithSideEffectsIsNotPrepared) {
  SYM_ENTRY_TYPE* tv = COLUMN("t", {1, 2, 3});
  FUNC_PTR a = PARAM("a", FORM_REAL, 1.0);
  FUNC_PTR moving = NODE(P_POSTASSIGN, S_REAL_, S_REAL_, 0, {IDENT(tv), nullptr});
  moving->STMT_SLOT(2) = ASSIGN(IDENT(a->V), PLUS(IDENT(a->V), R(1)));
  FUNC_PTR term = NODE(P_PDF, S_REAL_, S_REAL_, DF_EXPO, {moving, nullptr, nullptr, nullptr, a, nullptr});
  // Each time is read before the scale moves on: rates 2, 3, 4 at times 1,
  // 2, 3, ln(r e^(-r t)) summed.
  double want = 0;
  for (double t : {1.0, 2.0, 3.0}) want += std::log(t + 1) - (t + 1) * t;
  EXPECT_NEAR(RFUNC(DATA_NODE(P_DATA, DATF_SUMLL, term)), want, 1e-13);
}

TEST_F(Likelihood, TraceLinesAtTheDebugLevels) {
  SYM_ENTRY_TYPE* v = COLUMN("v", {0.5});
  DEBUG = 11;
  std::string text = CAPTURED([&] { RFUNC(DATA_NODE(P_DATA, DATF_SUMLL, IDENT(v))); });
  DEBUG = 0;
  // The evaluator's own trace names the nodes it computed.
  EXPECT_EQ(text,
            "IDENTIFIER\n"
            "illik = 0.50000000 Sum(illik) = -0.69314718\n"
            "llik=-0.693147 lik=0.5000000 freq=1.0000000 Sllik=-0.693147\n"
            "DATA\n");
}

// PDATA evaluates each observation in a child and combines what the
// children hand back in observation order: the same value as DATA to the
// last bit, the same per-observation trace, DATA_IDX one past the end.
TEST_F(Likelihood, ParallelDataCombinesAsDataDoes) {
  SYM_ENTRY_TYPE* v = COLUMN("v", {0.5, 0.1, 1.0 / 3.0, 2});
  FREQUENCIES({2, 0, 3, 0.5});
  const bool parallel = PARALLEL_OS;
  PARALLEL_OS = true;
  MAX_CHILDREN = 2;
  WAIT_ON_CHILD = 5;
  DEBUG = 8;
  for (DATF_TYPES form : {DATF_SUMLL, DATF_SUM, DATF_PROD}) {
    double sequential = 0, in_children = 0;
    std::string seq_trace = CAPTURED([&] { sequential = RFUNC(DATA_NODE(P_DATA, form, IDENT(v))); });
    std::string par_trace =
        CAPTURED([&] { in_children = RFUNC(DATA_NODE(P_PDATA, form, IDENT(v))); });
    EXPECT_EQ(std::memcmp(&sequential, &in_children, sizeof sequential), 0) << DATF_STR[form];
    EXPECT_EQ(par_trace, seq_trace) << DATF_STR[form];
    EXPECT_EQ(DATA_IDX, 5);
  }
  DEBUG = 0;
  PARALLEL_OS = parallel;
}

}  // namespace
}  // namespace tav
