// The covariance estimators on closed-form objectives installed through the
// OBJECTIVE seam: the step search's rules, the outer-product estimator on
// per-observation terms linear in the parameters (whose differences are
// exact scores), the second-difference estimator on quadratics (whose
// central differences are exact), and the inversion.
#include <cmath>

#include "interp/datareader.h"
#include "model/optim/optim_fixture.h"
#include "model/precision/vcv.h"

namespace tav {
namespace {

class Vcv : public OptimTest {
 protected:
  DATA_VARS_TYPE space;

  void SetUp() override {
    OptimTest::SetUp();
    space = DATA_VARS_TYPE{};
    CUR_VARS = &space;
  }
  void TearDown() override {
    CUR_VARS = nullptr;
    OptimTest::TearDown();
  }
};

// Per-observation log-likelihood terms linear in two parameters,
// l_k = A_k p1 + B_k p2, with frequencies F_k: the objective stores each
// term and frequency in the attached arrays as a data node does.
std::vector<double> A_K, B_K, F_K;
double LINEAR_TERMS(uint16_t NP, const REAL_REFS& P, int32_t& EVALS, MODEL_TYPE*) {
  double total = 0;
  for (size_t k = 0; k < A_K.size(); ++k) {
    double l = A_K[k] * *P[0] + B_K[k] * *P[1];
    if (CUR_VARS->ILIK != nullptr) CUR_VARS->ILIK[k] = l;
    if (CUR_VARS->FREQ != nullptr) CUR_VARS->FREQ[k] = F_K[k];
    total += F_K[k] * l;
  }
  return COUNTED(NP, P, EVALS, -total);
}

// Slope S per parameter: objective S_1 p1 + S_2 p2 + ...
std::vector<double> SLOPES;
double SLOPED(uint16_t NP, const REAL_REFS& P, int32_t& EVALS, MODEL_TYPE*) {
  double f = 0;
  for (uint16_t i = 0; i < NP; ++i) f += SLOPES[i] * *P[i];
  return COUNTED(NP, P, EVALS, f);
}

// 0.5 pᵀ H p for a symmetric 2 x 2 H.
double H11 = 4, H12 = 1, H22 = 2;
double HESSIAN_QUADRATIC(uint16_t NP, const REAL_REFS& P, int32_t& EVALS, MODEL_TYPE*) {
  double x = *P[0], y = *P[1];
  return COUNTED(NP, P, EVALS, 0.5 * (H11 * x * x + 2 * H12 * x * y + H22 * y * y));
}

TEST_F(Vcv, StepSearchKeepsEnlargesOrHalvesTheStep) {
  OBJECTIVE = SLOPED;
  struct CASE {
    double slope, dx;
    size_t trials;
  };
  // |change| 0.05: kept; 0.0005: enlarged by half until 0.05 * 1.5^8; 5:
  // halved until 0.05 / 2^5.
  for (const CASE& c : {CASE{1, 0.05, 1}, CASE{0.01, 0.05 * std::pow(1.5, 8), 9},
                        CASE{100, 0.05 / 32, 6}}) {
    SLOPES = {c.slope};
    BOX({{0, -100, 100}});
    EVALUATED.clear();
    std::vector<double> dx(1);
    int32_t evals = 0;
    COMPUTE_DX_ARRAY(0, dx, P, MINV, MAXV, 1, evals, nullptr);
    EXPECT_NEAR(dx[0], c.dx, 1e-15) << c.slope;
    EXPECT_EQ(EVALUATED.size(), c.trials) << c.slope;
    EXPECT_EQ(p[0], 0.0);  // restored after every trial
  }
}

TEST_F(Vcv, StepSearchStaysInsideTheBounds) {
  OBJECTIVE = SLOPED;
  SLOPES = {1};
  struct CASE {
    double value, low, high, first_trial;
  };
  for (const CASE& c : {CASE{2, 0, 2, 2 - 0.045}, CASE{0, 0, 2, 0.05},
                        CASE{1, 0.99, 1.01, 1 + 0.05 * std::pow(0.9, 16)}}) {
    BOX({{0, c.low, c.high}});
    p[0] = c.value;
    EVALUATED.clear();
    std::vector<double> dx(1);
    int32_t evals = 0;
    COMPUTE_DX_ARRAY(0, dx, P, MINV, MAXV, 1, evals, nullptr);
    EXPECT_NEAR(EVALUATED[0][0], c.first_trial, 1e-15) << c.value;
  }
}

// A parameter at 0 in the box [0, 0] (or one that is not a number) admits no
// step: the shrinking reflections pass through the subnormals, where the
// smallest one rounds back to itself, and must end at the step 0 rather
// than loop there.
TEST_F(Vcv, StepSearchWithoutRoomEndsWithAZeroStep) {
  OBJECTIVE = SLOPED;
  SLOPES = {1};
  for (double value : {0.0, std::nan("")}) {
    BOX({{0, 0, 0}});
    p[0] = value;
    EVALUATED.clear();
    std::vector<double> dx(1);
    int32_t evals = 0;
    COMPUTE_DX_ARRAY(0, dx, P, MINV, MAXV, 1, evals, nullptr);
    EXPECT_EQ(dx[0], 0.0) << value;
    // Every trial sits on the value itself; at 0 the objective never moves,
    // so the search runs to its trial limit.
    for (const auto& point : EVALUATED) EXPECT_TRUE(point[0] == value || std::isnan(value));
    if (value == 0) {
      EXPECT_EQ(evals, DX_MAXITS + 1);
    }
  }
}

TEST_F(Vcv, StepSearchStopsAfterItsTrialLimit) {
  OBJECTIVE = SLOPED;
  SLOPES = {1e-9};
  BOX({{0, -1e9, 1e9}});
  std::vector<double> dx(1);
  int32_t evals = 0;
  COMPUTE_DX_ARRAY(0, dx, P, MINV, MAXV, 1, evals, nullptr);
  EXPECT_EQ(evals, DX_MAXITS + 1);
  // The step kept is the one enlarged after the last trial.
  EXPECT_NEAR(dx[0], 0.05 * std::pow(1.5, DX_MAXITS + 1), 1e-12);
}

TEST_F(Vcv, OuterProductOfExactScoresInvertsToTheKnownMatrix) {
  OBJECTIVE = LINEAR_TERMS;
  A_K = {1, 2, -1, 0.5};
  B_K = {0.5, -1, 1, 2};
  F_K = {1, 2, 0, 3};
  space.ROWS = 4;
  BOX({{0, -10, 10}, {0, -10, 10}});
  p = {0.3, -0.2};
  double i11 = 0, i12 = 0, i22 = 0;
  for (size_t k = 0; k < A_K.size(); ++k) {
    i11 += F_K[k] * A_K[k] * A_K[k];
    i12 += F_K[k] * A_K[k] * B_K[k];
    i22 += F_K[k] * B_K[k] * B_K[k];
  }
  double det = i11 * i22 - i12 * i12;
  std::vector<double> v(4, NUMERICINFIN);
  int32_t evals = 99;
  EXPECT_TRUE(COMPUTE_V_COV(2, v, P, MINV, MAXV, evals, nullptr));
  EXPECT_NEAR(v[0], i22 / det, 1e-9);
  EXPECT_NEAR(v[1], -i12 / det, 1e-9);
  EXPECT_NEAR(v[2], -i12 / det, 1e-9);
  EXPECT_NEAR(v[3], i11 / det, 1e-9);
  // 1 at the estimates, the step searches, 2 moves of i and 1 of j < i.
  EXPECT_EQ(static_cast<size_t>(evals), EVALUATED.size());
  EXPECT_EQ(p, (std::vector<double>{0.3, -0.2}));
  EXPECT_EQ(space.ILIK, nullptr);
  EXPECT_EQ(space.FREQ, nullptr);
}

TEST_F(Vcv, TermsThatNeverChangeGiveASingularMatrix) {
  OBJECTIVE = QUADRATIC;  // stores no per-observation terms
  CENTER = {0, 0};
  space.ROWS = 3;
  BOX({{0, -10, 10}, {0, -10, 10}});
  std::vector<double> v(4, NUMERICINFIN);
  int32_t evals = 0;
  std::string out = CAPTURED([&] { EXPECT_FALSE(COMPUTE_V_COV(2, v, P, MINV, MAXV, evals, nullptr)); });
  EXPECT_EQ(out, "Warning: the matrix is singular\n");
}

// The parameter count given is 2, or one beyond the arrays, which then
// take the count from the arrays.
TEST_F(Vcv, SecondDifferencesOfAQuadraticInvertToItsHessian) {
  for (uint16_t count : {2, 300}) {
    SCOPED_TRACE(count);
    OBJECTIVE = HESSIAN_QUADRATIC;
    BOX({{0, -10, 10}, {0, -10, 10}});
    p = {0.7, -2};
    std::vector<double> v(4, NUMERICINFIN);
    int32_t evals = 0;
    EXPECT_TRUE(COMPUTE_V_COV2(count, v, P, evals, nullptr));
    ASSERT_EQ(v.size(), 4u);
    double det = H11 * H22 - H12 * H12;
    EXPECT_NEAR(v[0], H22 / det, 1e-6);
    EXPECT_NEAR(v[1], -H12 / det, 1e-6);
    EXPECT_NEAR(v[3], H11 / det, 1e-6);
    EXPECT_EQ(evals, 2 * 2 * 3);
    EXPECT_EQ(p, (std::vector<double>{0.7, -2}));
  }
}

TEST_F(Vcv, SecondDifferenceStepsFollowTheParameterValue) {
  OBJECTIVE = HESSIAN_QUADRATIC;
  BOX({{0, -10, 10}, {0, -10, 10}});
  const double h = std::pow(MACHINEEPSILON, 0.25);
  struct CASE {
    double value, step;
  };
  for (const CASE& c : {CASE{-3, 0.1 * h}, CASE{0.05, 0.1 * h}, CASE{8, 8 * h}}) {
    p = {c.value, 0};
    EVALUATED.clear();
    int32_t evals = 0;
    CALCGRAD2(1, 1, 2, P, evals, nullptr);
    ASSERT_EQ(EVALUATED.size(), 4u);
    EXPECT_NEAR(EVALUATED[0][0] - c.value, 2 * c.step, 1e-15) << c.value;
    EXPECT_NEAR(EVALUATED[1][0], c.value, 1e-15);
    EXPECT_NEAR(EVALUATED[2][0] - c.value, -2 * c.step, 1e-15) << c.value;
    EXPECT_EQ(p[0], c.value);
  }
}

TEST_F(Vcv, InversionOfKnownMatrices) {
  std::vector<double> one = {4};
  EXPECT_TRUE(INVERT(one, 1));
  EXPECT_EQ(one[0], 0.25);
  std::vector<double> swap = {0, 1, 1, 0};
  EXPECT_TRUE(INVERT(swap, 2));
  EXPECT_EQ(swap, (std::vector<double>{0, 1, 1, 0}));
  // A 3 x 3 matrix with a known inverse that needs interchanges.
  std::vector<double> a = {0, 2, 1, 1, 1, 0, 3, 0, 1};
  std::vector<double> inv = a;
  EXPECT_TRUE(INVERT(inv, 3));
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 3; ++j) {
      double s = 0;
      for (int k = 0; k < 3; ++k) s += a[i * 3 + k] * inv[k * 3 + j];
      EXPECT_NEAR(s, i == j ? 1 : 0, 1e-14) << i << "," << j;
    }
  }
}

TEST_F(Vcv, SingularOrUndefinedMatricesFail) {
  std::vector<std::vector<double>> cases = {
      {0},
      {1, 2, 2, 4},
      {NAN_, 1, 1, 1},      // pivoting stops with an unused row
      {1, 0, 0, NAN_},
  };
  for (auto& m : cases) {
    std::string out = CAPTURED([&] { EXPECT_FALSE(INVERT(m, static_cast<uint16_t>(std::sqrt(m.size())))); });
    EXPECT_EQ(out, "Warning: the matrix is singular\n");
  }
}

TEST_F(Vcv, NoFreeParametersComputeNothing) {
  std::vector<double> v;
  int32_t evals = 5;
  REAL_REFS none;
  EXPECT_TRUE(COMPUTE_V_COV(0, v, none, none, none, evals, nullptr));
  EXPECT_EQ(evals, 0);
  evals = 5;
  EXPECT_TRUE(COMPUTE_V_COV2(0, v, none, evals, nullptr));
  EXPECT_EQ(evals, 0);
}

TEST(ArrayDimension, TheRunsArraysWinOverACountThatDisagrees) {
  struct CASE {
    uint16_t n;
    size_t refs, cells, expected;
  };
  for (const CASE& c : {CASE{2, 2, 4, 2}, CASE{300, 2, 4, 2}, CASE{0, 2, 4, 2}, CASE{1, 2, 4, 2},
                        CASE{2, 3, 4, 2}, CASE{5, 3, 4, 0}, CASE{0, 0, 0, 0}})
    EXPECT_EQ(ARRAY_DIMENSION(c.n, c.refs, c.cells), c.expected) << c.n << " " << c.refs;
}

// A program may assign FREE_PARAMS while a run is under way; the matrix
// then still has the run's own size and nothing beyond it is written.
}  // namespace
}  // namespace tav
