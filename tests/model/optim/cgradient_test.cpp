// The conjugate-gradient search: minima of closed-form objectives, the two
// direction rules, the finite-difference gradient and the feasible segment.
#include <sstream>

#include "catalog/catalog.h"
#include "model/optim/cgradient.h"
#include "numlib/mathrules.h"
#include "optim_fixture.h"

namespace tav {
namespace {

using CGradient = OptimTest;

TEST_F(CGradient, FindsTheMinimumOfACorrelatedQuadratic) {
  OBJECTIVE = TILTED;
  BOX({{-3, -5, 5}, {4, -5, 5}});
  for (const char* method : {"CGRADIENT1", "CGRADIENT2"}) {
    SET_INTERNAL_S("METHOD", method);
    OUTCOME r = RUN(C_GRADIENT);
    EXPECT_EQ(r.ZFLAG, ZSTAT_CONVERGED) << method;
    EXPECT_LE(r.DELTALL, EPSILON);
    EXPECT_NEAR(r.LLIK, 0, 1e-9);
    EXPECT_NEAR(p[0], 1, 1e-4);
    EXPECT_NEAR(p[1], 2, 1e-4);
    EXPECT_TRUE(ALL_EVALUATED_INSIDE());
  }
}

TEST_F(CGradient, FollowsRosenbrocksValley) {
  OBJECTIVE = ROSENBROCK;
  BOX({{-1.2, -2, 2}, {1, -2, 2}});
  MAXITER = 1000;
  SET_INTERNAL_S("METHOD", "CGRADIENT2");
  OUTCOME r = RUN(C_GRADIENT);
  EXPECT_EQ(r.ZFLAG, ZSTAT_CONVERGED);
  EXPECT_LT(r.LLIK, 1e-3);
  EXPECT_NEAR(p[0], 1, 0.05);
  EXPECT_NEAR(p[1], 1, 0.1);
  EXPECT_TRUE(ALL_EVALUATED_INSIDE());
}

TEST_F(CGradient, MinimumOutsideTheBoxEndsOnItsEdge) {
  OBJECTIVE = QUADRATIC;
  CENTER = {10.0};
  BOX({{1, 0, 5}});
  SET_INTERNAL_S("METHOD", "CGRADIENT1");
  OUTCOME r = RUN(C_GRADIENT);
  EXPECT_EQ(r.ZFLAG, ZSTAT_CONVERGED);
  EXPECT_NEAR(p[0], 5, 1e-12);
  EXPECT_NEAR(r.LLIK, 25, 1e-10);
  EXPECT_TRUE(ALL_EVALUATED_INSIDE());
}

TEST_F(CGradient, SlidesAlongAnActiveBoundToTheOptimumOnIt) {
  // Once x reaches its bound the negative gradient points out of the box;
  // that component is dropped, so the search goes on along the edge to the
  // best y instead of stopping where x met the bound.
  OBJECTIVE = QUADRATIC;
  CENTER = {10.0, 0.5};
  for (const char* method : {"CGRADIENT1", "CGRADIENT2"}) {
    BOX({{1, 0, 5}, {1, 0, 5}});
    SET_INTERNAL_S("METHOD", method);
    OUTCOME r = RUN(C_GRADIENT);
    EXPECT_EQ(r.ZFLAG, ZSTAT_CONVERGED) << method;
    EXPECT_EQ(p[0], 5) << method;
    EXPECT_NEAR(p[1], 0.5, 1e-6) << method;
    EXPECT_NEAR(r.LLIK, 25, 1e-10) << method;
    EXPECT_TRUE(ALL_EVALUATED_INSIDE());
  }
}

// Curvatures 2e-3 and 2e4 (a parameter near 500 beside one near 0.01):
// minimum 0 at (500, 0.01).
double BADLY_SCALED(uint16_t NP, const REAL_REFS& P, int32_t& EVALS, MODEL_TYPE*) {
  double x = *P[0] - 500, y = *P[1] - 0.01;
  return COUNTED(NP, P, EVALS, 1e-3 * x * x + 1e4 * y * y + 0.5 * x * y);
}

TEST_F(CGradient, ReachesTheMinimumOfABadlyScaledObjective) {
  // With the raw parameters each line gained less than EPSILON long before
  // the minimum; the search runs in parameters scaled to unit curvature.
  OBJECTIVE = BADLY_SCALED;
  for (const char* method : {"CGRADIENT1", "CGRADIENT2"}) {
    BOX({{300, 1, 5000}, {0, -1, 1}});
    SET_INTERNAL_S("METHOD", method);
    OUTCOME r = RUN(C_GRADIENT);
    EXPECT_EQ(r.ZFLAG, ZSTAT_CONVERGED) << method;
    EXPECT_LT(r.LLIK, 10 * EPSILON) << method;
    EXPECT_NEAR(p[0], 500, 0.5) << method;
    EXPECT_NEAR(p[1], 0.01, 5e-4) << method;
  }
}

TEST_F(CGradient, ConvergenceNeedsTwoSmallLinesTheSecondSteepest) {
  // On a quadratic the first small change comes once the minimum is
  // reached; the steepest-descent line after it gains nothing either, and
  // only then is convergence reported: never after one small line alone.
  OBJECTIVE = TILTED;
  BOX({{-3, -5, 5}, {4, -5, 5}});
  SET_INTERNAL_S("METHOD", "CGRADIENT2");
  VERBOSE = true;
  OUTCOME r;
  std::string text = CAPTURED([&] { r = RUN(C_GRADIENT); });
  VERBOSE = false;
  EXPECT_EQ(r.ZFLAG, ZSTAT_CONVERGED);
  // The last two progress lines show changes within EPSILON, the one
  // before them (if any) a larger one.
  std::vector<double> changes;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    size_t at = line.find(" del: ");
    if (at != std::string::npos) changes.push_back(std::stod(line.substr(at + 6)));
  }
  ASSERT_GE(changes.size(), 2u);
  EXPECT_LE(changes[changes.size() - 1], EPSILON);
  EXPECT_LE(changes[changes.size() - 2], EPSILON);
  for (size_t k = 0; k + 2 < changes.size(); ++k) {
    bool two_in_a_row = changes[k] <= EPSILON && changes[k + 1] <= EPSILON;
    EXPECT_FALSE(two_in_a_row) << k;
  }
}

TEST_F(CGradient, OpenBoundsAreSearchedNearTheStart) {
  // LOW and HIGH at their defaults (half the numeric infinity): the line
  // search brackets the minimum near the start instead of spanning 1e307.
  OBJECTIVE = QUADRATIC;
  CENTER = {1234.5, -0.003};
  const double open = NUMERICINFIN / 2;
  for (const char* method : {"CGRADIENT1", "CGRADIENT2"}) {
    BOX({{0, 0, open}, {1, -open, open}});
    SET_INTERNAL_S("METHOD", method);
    OUTCOME r = RUN(C_GRADIENT);
    EXPECT_EQ(r.ZFLAG, ZSTAT_CONVERGED) << method;
    EXPECT_NEAR(p[0], 1234.5, 1e-2) << method;
    EXPECT_NEAR(p[1], -0.003, 1e-4) << method;
    for (const auto& point : EVALUATED) EXPECT_LT(std::fabs(point[0]), 1e6) << method;
  }
}

TEST_F(CGradient, TheTwoRulesShareTheFirstIterationOnly) {
  OBJECTIVE = ROSENBROCK;
  std::vector<std::vector<double>> after;
  for (int32_t iterations : {1, 2}) {
    for (const char* method : {"CGRADIENT1", "CGRADIENT2"}) {
      BOX({{-1.2, -2, 2}, {1, -2, 2}});
      SET_INTERNAL_S("METHOD", method);
      MAXITER = iterations;
      OUTCOME r = RUN(C_GRADIENT);
      EXPECT_EQ(r.ZFLAG, ZSTAT_MAXITER);
      after.push_back(p);
    }
  }
  EXPECT_EQ(after[0], after[1]);
  EXPECT_NE(after[2], after[3]);
}

TEST_F(CGradient, FlatObjectiveConvergesAfterOneLineSearch) {
  OBJECTIVE = FLAT;
  BOX({{1, 0, 2}});
  OUTCOME r = RUN(C_GRADIENT);
  EXPECT_EQ(r.ZFLAG, ZSTAT_CONVERGED);
  EXPECT_EQ(r.ITER, 1);
  EXPECT_EQ(r.DELTALL, 0);
}

TEST_F(CGradient, StoppingCodesOfTheCommonLimits) {
  OBJECTIVE = ROSENBROCK;
  BOX({{-1.2, -2, 2}, {1, -2, 2}});
  MAXITER = 3;
  EXPECT_EQ(RUN(C_GRADIENT).ZFLAG, ZSTAT_MAXITER);
  MAXITER = 100;
  MAXEVALS = 100;
  OUTCOME r = RUN(C_GRADIENT);
  EXPECT_EQ(r.ZFLAG, ZSTAT_MAXEVALS);
  EXPECT_GE(r.EVALS, 100);
}

// x^2: a central difference gives 2x exactly, a backward one 2x - dx, a
// forward one 2x + dx.
double SQUARE(uint16_t NP, const REAL_REFS& P, int32_t& EVALS, MODEL_TYPE*) {
  return COUNTED(NP, P, EVALS, *P[0] * *P[0]);
}

TEST_F(CGradient, FiniteDifferencesAreCentralInsideTheBox) {
  OBJECTIVE = SQUARE;
  struct CASE {
    double x, low, high, dx;
    DIFF_METHOD kind;
  };
  // The step is SQRT_EPSILON * max(|x|, 1); a bound nearer than that turns
  // the difference into the box.
  const double s = SQRTEPSILON;
  for (const CASE& c : {CASE{1, 0, 2, s, DIFF_CENTRAL}, CASE{4, 0, 5, 4 * s, DIFF_CENTRAL},
                        CASE{-5, -10, 0, 5 * s, DIFF_CENTRAL}, CASE{0.01, 0, 1, s, DIFF_CENTRAL},
                        CASE{0, 0, 1, s, DIFF_FORWARD}, CASE{1, 0, 1, s, DIFF_BACKWARD},
                        CASE{1, 1 - 1e-3 * s, 3, s, DIFF_FORWARD},
                        CASE{-2, -3, -2 + 1e-3 * s, 2 * s, DIFF_BACKWARD}}) {
    BOX({{c.x, c.low, c.high}});
    p[0] = c.x;
    std::vector<double> g(1);
    double f = 0;
    int32_t evals = 0;
    EVALUATED.clear();
    CALCFG(1, P, MINV, MAXV, g, f, evals, nullptr);
    EXPECT_EQ(f, c.x * c.x);
    EXPECT_EQ(p[0], c.x);
    double want = 2 * c.x + (c.kind == DIFF_FORWARD ? c.dx : c.kind == DIFF_BACKWARD ? -c.dx : 0);
    EXPECT_NEAR(g[0], want, 1e-6 * std::max(1.0, std::fabs(c.x))) << c.x;
    EXPECT_EQ(evals, c.kind == DIFF_CENTRAL ? 3 : 2) << c.x;
    std::vector<double> moved;
    for (size_t k = 1; k < EVALUATED.size(); ++k) moved.push_back(EVALUATED[k][0] - c.x);
    std::vector<double> want_moves;
    if (c.kind != DIFF_BACKWARD) want_moves.push_back(c.dx);
    if (c.kind != DIFF_FORWARD) want_moves.push_back(-c.dx);
    ASSERT_EQ(moved.size(), want_moves.size()) << c.x;
    for (size_t k = 0; k < moved.size(); ++k)
      EXPECT_NEAR(moved[k], want_moves[k], 1e-3 * c.dx) << c.x;
    EXPECT_TRUE(ALL_EVALUATED_INSIDE()) << c.x;
  }
}

TEST_F(CGradient, NarrowBoxStepsNoFurtherThanItsRoom) {
  OBJECTIVE = SQUARE;
  BOX({{1, 1 - 1e-12, 1 + 2e-12}});
  p[0] = 1;
  std::vector<double> g(1);
  double f = 0;
  int32_t evals = 0;
  CALCFG(1, P, MINV, MAXV, g, f, evals, nullptr);
  // Both sides are narrower than the step: the wider one is taken, all of it.
  ASSERT_EQ(EVALUATED.size(), 2u);
  EXPECT_EQ(EVALUATED[1][0], high[0]);
  EXPECT_NEAR(g[0], 2, 1e-3);
}

TEST_F(CGradient, ParameterFixedByItsBoundsHasSlopeZero) {
  OBJECTIVE = SQUARE;
  BOX({{1, 1, 1}});
  p[0] = 1;
  std::vector<double> g(1);
  double f = 0;
  int32_t evals = 0;
  CALCFG(1, P, MINV, MAXV, g, f, evals, nullptr);
  EXPECT_EQ(g[0], 0);
  EXPECT_EQ(evals, 2);
}

TEST_F(CGradient, SearchesTheOtherParametersWhenOneIsFixedByItsBounds) {
  OBJECTIVE = QUADRATIC;
  CENTER = {2.0, -1.0};
  BOX({{3, 0, 5}, {4, 4, 4}});
  SET_INTERNAL_S("METHOD", "CGRADIENT2");
  OUTCOME r = RUN(C_GRADIENT);
  EXPECT_EQ(r.ZFLAG, ZSTAT_CONVERGED);
  EXPECT_NEAR(p[0], 2, 1e-6);
  EXPECT_EQ(p[1], 4);
  EXPECT_NEAR(r.LLIK, 25, 1e-10);
}

TEST_F(CGradient, GradientTraceLines) {
  OBJECTIVE = SQUARE;
  BOX({{1, 0, 2}});
  p[0] = 1;
  std::vector<double> g(1);
  double f = 0;
  int32_t evals = 0;
  const double dx = SQRTEPSILON;
  const double fu = (1 + dx) * (1 + dx), fd = (1 - dx) * (1 - dx);
  std::string line = "1: f(x): " + REALSTRING(1, 8, 3) + " f(x+dx)= " + REALSTRING(fu, 8, 4) +
                     " f(x-dx)= " + REALSTRING(fd, 8, 4) + " dx: " + REALSTRING(dx, 8, 4) +
                     " f'(x)=" + REALSTRING((fu - fd) / (2 * dx), 8, 4);
  DEBUG = 5;
  EXPECT_EQ(CAPTURED([&] { CALCFG(1, P, MINV, MAXV, g, f, evals, nullptr); }), line + "\n");
  DEBUG = 10;
  EXPECT_EQ(CAPTURED([&] { CALCFG(1, P, MINV, MAXV, g, f, evals, nullptr); }), "C" + line + "\n");
  // On a bound a one-sided difference shows its one neighbour.
  p[0] = 0;
  std::string text = CAPTURED([&] { CALCFG(1, P, MINV, MAXV, g, f, evals, nullptr); });
  EXPECT_EQ(text.substr(0, 28), "F1: f(x): 0.000000 f(x+dx)= ");
  EXPECT_EQ(text.find("f(x-dx)"), std::string::npos);
  p[0] = 2;
  text = CAPTURED([&] { CALCFG(1, P, MINV, MAXV, g, f, evals, nullptr); });
  EXPECT_EQ(text.substr(0, 28), "B1: f(x): 4.000000 f(x-dx)= ");
  DEBUG = 4;
  EXPECT_EQ(CAPTURED([&] { CALCFG(1, P, MINV, MAXV, g, f, evals, nullptr); }), "");
}

TEST_F(CGradient, FeasibleSegmentOfADirection) {
  struct CASE {
    std::vector<double> xi;
    double ax, bx, cx;
  };
  // P = (1, 1) in [0, 4] x [0, 2].
  for (const CASE& c : {CASE{{1, -2}, 0.5, 0, -0.5}, CASE{{-1, 0.5}, 1, -0.5, -2},
                        CASE{{2, 0}, 1.5, 0.5, -0.5}, CASE{{2, 1e-30}, 1.5, 0.5, -0.5}}) {
    BOX({{1, 0, 4}, {1, 0, 2}});
    p = {1, 1};
    double ax = 0, bx = 0, cx = 0;
    BRACKET_MINIMUM(ax, bx, cx, 2, P, MINV, MAXV, c.xi);
    EXPECT_DOUBLE_EQ(ax, c.ax);
    EXPECT_DOUBLE_EQ(bx, c.bx);
    EXPECT_DOUBLE_EQ(cx, c.cx);
  }
  // A component of zero leaves its coordinate unrestricted even on a bound;
  // a tiny one there closes the segment on that side.
  BOX({{1, 0, 4}, {2, 0, 2}});
  p = {1, 2};
  double ax = 0, bx = 0, cx = 0;
  BRACKET_MINIMUM(ax, bx, cx, 2, P, MINV, MAXV, std::vector<double>{2, 0});
  EXPECT_EQ(ax, 1.5);
  EXPECT_EQ(cx, -0.5);
  BRACKET_MINIMUM(ax, bx, cx, 2, P, MINV, MAXV, std::vector<double>{2, 1e-30});
  EXPECT_EQ(ax, 0);
  EXPECT_EQ(cx, -0.5);
}

TEST_F(CGradient, LineMinimizationMovesToTheMinimumAlongTheDirection) {
  OBJECTIVE = QUADRATIC;
  CENTER = {2.5, 0.5};
  BOX({{1, 0, 4}, {1, 0, 2}});
  p = {1, 1};
  std::vector<double> xt(2), xi = {1, -0.5};  // the line's closest point to CENTER: t = 1.4
  double llik = 0;
  int32_t evals = 0;
  LINEAR_MINIMIZE(P, MINV, MAXV, xt, xi, 2, llik, evals, MAXEVALS, nullptr, 1e-10);
  EXPECT_NEAR(p[0], 2.4, 1e-7);
  EXPECT_NEAR(p[1], 0.3, 1e-7);
  EXPECT_NEAR(xi[0], 1.4, 1e-7);  // the step taken
  EXPECT_NEAR(xi[1], -0.7, 1e-7);
  EXPECT_NEAR(llik, 0.05, 1e-12);
}

}  // namespace
}  // namespace tav
