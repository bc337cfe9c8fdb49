// The conjugate-gradient search: minima of closed-form objectives, the two
// direction rules, the finite-difference gradient and the feasible segment.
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

TEST_F(CGradient, DirectionsAreNotProjectedOntoAnActiveBound) {
  // Once x reaches its bound the negative gradient points out of the box,
  // its feasible segment shrinks to the steps back inside, and the search
  // stops on the edge without sliding along it to the best y.
  OBJECTIVE = QUADRATIC;
  CENTER = {10.0, 0.5};
  BOX({{1, 0, 5}, {1, 0, 5}});
  SET_INTERNAL_S("METHOD", "CGRADIENT1");
  OUTCOME r = RUN(C_GRADIENT);
  EXPECT_EQ(r.ZFLAG, ZSTAT_CONVERGED);
  EXPECT_NEAR(p[0], 5, 1e-9);
  EXPECT_GT(std::fabs(p[1] - 0.5), 0.1);
  EXPECT_TRUE(ALL_EVALUATED_INSIDE());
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
  MAXEVALS = 500;
  OUTCOME r = RUN(C_GRADIENT);
  EXPECT_EQ(r.ZFLAG, ZSTAT_MAXEVALS);
  EXPECT_GE(r.EVALS, 500);
}

// x^2: a backward difference gives 2x - dx, a forward one 2x + dx.
double SQUARE(uint16_t NP, const REAL_REFS& P, int32_t& EVALS, MODEL_TYPE*) {
  return COUNTED(NP, P, EVALS, *P[0] * *P[0]);
}

TEST_F(CGradient, FiniteDifferencesStayInsideTheBox) {
  OBJECTIVE = SQUARE;
  struct CASE {
    double x, low, high, dx;
    bool forward;
  };
  const double s = SQRTEPSILON;
  for (const CASE& c : {CASE{1, 0, 2, s, false}, CASE{4, 0, 5, 4 * s, false},
                        CASE{0, 0, 1, 0.1 * s, true}, CASE{-5, -10, 0, 0.1 * s, false},
                        CASE{0.01, 0, 1, 0.1 * s, false}}) {
    BOX({{c.x, c.low, c.high}});
    p[0] = c.x;
    std::vector<double> g(1);
    double f = 0;
    int32_t evals = 0;
    EVALUATED.clear();
    CALCFG(1, P, MINV, MAXV, g, f, evals, nullptr);
    EXPECT_EQ(f, c.x * c.x);
    EXPECT_EQ(evals, 2);
    EXPECT_EQ(p[0], c.x);
    EXPECT_NEAR(g[0], 2 * c.x + (c.forward ? c.dx : -c.dx), 1e-6 * std::max(1.0, std::fabs(c.x)))
        << c.x;
    double moved = EVALUATED[1][0] - c.x;
    EXPECT_NEAR(moved, c.forward ? c.dx : -c.dx, 1e-3 * c.dx) << c.x;
  }
}

TEST_F(CGradient, NarrowBoxTakesThreeQuartersOfTheDistanceToLow) {
  OBJECTIVE = SQUARE;
  BOX({{1, 1 - 1e-12, 1 + 1e-12}});
  p[0] = 1;
  std::vector<double> g(1);
  double f = 0;
  int32_t evals = 0;
  CALCFG(1, P, MINV, MAXV, g, f, evals, nullptr);
  EXPECT_NEAR(EVALUATED[1][0] - 1, -0.75 * (1 - low[0]), 1e-15);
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
  const double fb = (1 - dx) * (1 - dx);
  std::string line = "1: f(x): " + REALSTRING(1, 8, 3) + " f(x-dx)= " + REALSTRING(fb, 8, 4) +
                     " dx: " + REALSTRING(dx, 8, 4) + " f'(x)=" + REALSTRING((1 - fb) / dx, 8, 4);
  DEBUG = 5;
  EXPECT_EQ(CAPTURED([&] { CALCFG(1, P, MINV, MAXV, g, f, evals, nullptr); }), line + "\n");
  DEBUG = 10;
  EXPECT_EQ(CAPTURED([&] { CALCFG(1, P, MINV, MAXV, g, f, evals, nullptr); }), "B" + line + "\n");
  p[0] = 0;
  std::string text = CAPTURED([&] { CALCFG(1, P, MINV, MAXV, g, f, evals, nullptr); });
  EXPECT_EQ(text.substr(0, 28), "F1: f(x): 0.000000 f(x+dx)= ");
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
  LINEAR_MINIMIZE(P, MINV, MAXV, xt, xi, 2, llik, evals, MAXEVALS, nullptr);
  EXPECT_NEAR(p[0], 2.4, 1e-7);
  EXPECT_NEAR(p[1], 0.3, 1e-7);
  EXPECT_NEAR(xi[0], 1.4, 1e-7);  // the step taken
  EXPECT_NEAR(xi[1], -0.7, 1e-7);
  EXPECT_NEAR(llik, 0.05, 1e-12);
}

}  // namespace
}  // namespace tav
