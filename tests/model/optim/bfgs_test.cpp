// The quasi-Newton search: minima of closed-form objectives inside and on
// the edge of the box, fixed parameters, the refused start, the gradient's
// differences and where it evaluates, the stopping codes, the progress line
// and the restart file.
#include "catalog/catalog.h"
#include "model/optim/bfgs.h"
#include "optim_fixture.h"

namespace tav {
namespace {

using Bfgs = OptimTest;

// A separable quartic-plus-quadratic with known gradient and curvature:
// f = (x - 1)^4 + 3 (y + 2)^2, f' = (4 (x - 1)^3, 6 (y + 2)), f'' = (12 (x - 1)^2, 6).
double QUARTIC(uint16_t NP, const REAL_REFS& P, int32_t& EVALS, MODEL_TYPE*) {
  double x = *P[0] - 1, y = *P[1] + 2;
  return COUNTED(NP, P, EVALS, x * x * x * x + 3 * y * y);
}

TEST_F(Bfgs, ConvergesOnClosedFormMinima) {
  struct CASE {
    OBJECTIVE_FN f;
    std::vector<std::vector<double>> box;
    std::vector<double> at;
    double tolerance;
    int32_t most_evals;  // a quasi-Newton search needs few; a coordinate search many more
  };
  CENTER = {1.0, -0.5, 3.0};
  const CASE cases[] = {
      {QUADRATIC, {{3, -5, 5}, {3, -5, 5}, {0, -1, 10}}, {1.0, -0.5, 3.0}, 1e-6, 40},
      {TILTED, {{-3, -5, 5}, {4, -5, 5}}, {1, 2}, 1e-6, 60},
      {ROSENBROCK, {{-1.2, -5, 5}, {1, -5, 5}}, {1, 1}, 1e-4, 400},
  };
  EPSILON = 1e-12;
  for (const CASE& c : cases) {
    EVALUATED.clear();
    OBJECTIVE = c.f;
    BOX(c.box);
    OUTCOME r = RUN(DO_BFGS);
    EXPECT_EQ(r.ZFLAG, ZSTAT_CONVERGED);
    for (size_t i = 0; i < c.at.size(); ++i) EXPECT_NEAR(p[i], c.at[i], c.tolerance) << i;
    EXPECT_NEAR(r.LLIK, 0, c.tolerance * c.tolerance * 100);
    EXPECT_EQ(static_cast<size_t>(r.EVALS), EVALUATED.size());
    EXPECT_LE(r.EVALS, c.most_evals);
    EXPECT_TRUE(ALL_EVALUATED_INSIDE());
  }
}

TEST_F(Bfgs, MinimumOnABoundIsReachedExactly) {
  // The unconstrained minimum (10, -10) lies outside the box [0, 5] x [-4, 5]:
  // the search ends on the corner (5, -4) itself, not beside it.
  OBJECTIVE = QUADRATIC;
  CENTER = {10.0, -10.0};
  BOX({{1, 0, 5}, {1, -4, 5}});
  OUTCOME r = RUN(DO_BFGS);
  EXPECT_EQ(r.ZFLAG, ZSTAT_CONVERGED);
  EXPECT_EQ(p[0], 5.0);
  EXPECT_EQ(p[1], -4.0);
  EXPECT_EQ(r.LLIK, 25 + 36);
  EXPECT_TRUE(ALL_EVALUATED_INSIDE());
}

TEST_F(Bfgs, OneParameterOnItsBoundTheOtherFree) {
  // TILTED's minimum (1, 2) lies below y's LOW of 2.5: y stays on that bound
  // and x goes to the minimum along it.
  OBJECTIVE = TILTED;
  BOX({{-3, -5, 5}, {4, 2.5, 5}});
  EPSILON = 1e-12;
  OUTCOME r = RUN(DO_BFGS);
  EXPECT_EQ(r.ZFLAG, ZSTAT_CONVERGED);
  // With y = 2.5 fixed, (x-1)^2 + 0.25 + 0.5 (x-1) is least at x = 0.75.
  EXPECT_EQ(p[1], 2.5);
  EXPECT_NEAR(p[0], 0.75, 1e-6);
  EXPECT_TRUE(ALL_EVALUATED_INSIDE());
}

TEST_F(Bfgs, ParameterFixedByEqualBoundsNeverMoves) {
  OBJECTIVE = QUADRATIC;
  CENTER = {1.0, -0.5};
  BOX({{3, -5, 5}, {2, 2, 2}});
  OUTCOME r = RUN(DO_BFGS);
  EXPECT_EQ(r.ZFLAG, ZSTAT_CONVERGED);
  EXPECT_NEAR(p[0], 1, 1e-6);
  EXPECT_EQ(p[1], 2.0);
  for (const auto& point : EVALUATED) EXPECT_EQ(point[1], 2.0);
  // Along x alone: (x - 1)^2 + (2 + 0.5)^2, least at x = 1 with 6.25.
  EXPECT_NEAR(r.LLIK, 6.25, 1e-10);
}

TEST_F(Bfgs, StartOutsideTheBoxIsRefusedBeforeAnyEvaluation) {
  OBJECTIVE = QUADRATIC;
  CENTER = {1.0, 1.0};
  const std::vector<std::vector<std::vector<double>>> boxes = {
      {{6, 0, 5}, {1, 0, 5}}, {{1, 0, 5}, {-1, 0, 5}}, {{1, 0, 5}, {NAN, 0, 5}}};
  for (const auto& box : boxes) {
    BOX(box);
    OUTCOME r = RUN(DO_BFGS, 7.5);
    EXPECT_EQ(r.ZFLAG, ZSTAT_OUTOFBOUNDS);
    EXPECT_EQ(r.EVALS, 0);
    EXPECT_EQ(r.LLIK, 7.5);
  }
  EXPECT_TRUE(EVALUATED.empty());
}

TEST_F(Bfgs, WithoutFreeParametersEvaluatesOnceAndConverges) {
  OBJECTIVE = FLAT;
  BOX({});
  OUTCOME r = RUN(DO_BFGS);
  EXPECT_EQ(r.ZFLAG, ZSTAT_CONVERGED);
  EXPECT_EQ(r.ITER, 0);
  EXPECT_EQ(r.EVALS, 1);
  EXPECT_EQ(r.LLIK, 3.5);
  EXPECT_EQ(r.DELTALL, 0);
}

TEST_F(Bfgs, FlatObjectiveConvergesAtTheStart) {
  OBJECTIVE = FLAT;
  BOX({{1, 0, 5}, {2, 0, 5}});
  OUTCOME r = RUN(DO_BFGS);
  EXPECT_EQ(r.ZFLAG, ZSTAT_CONVERGED);
  EXPECT_EQ(p[0], 1.0);
  EXPECT_EQ(p[1], 2.0);
  EXPECT_EQ(r.LLIK, 3.5);
}

TEST_F(Bfgs, GradientByCentralDifferencesWithSecondDifferences) {
  OBJECTIVE = QUARTIC;
  BOX({{3, -10, 10}, {1, -10, 10}});
  p = {3, 1};
  int32_t evals = 0;
  std::vector<double> g, c;
  double f0 = 16 + 27;
  BFGS_GRADIENT(NP, P, MINV, MAXV, f0, g, c, evals, nullptr);
  EXPECT_EQ(evals, 4);
  EXPECT_NEAR(g[0], 32, 32 * 1e-9);  // 4 * 2^3
  EXPECT_NEAR(g[1], 18, 18 * 1e-9);  // 6 * 3
  EXPECT_NEAR(c[0], 48, 48 * 1e-4);  // 12 * 2^2
  EXPECT_NEAR(c[1], 6, 6 * 1e-4);
  EXPECT_EQ(p, (std::vector<double>{3, 1}));  // restored
  // Central steps scale with the parameter: cbrt(eps) * max(|p|, 1).
  double h = std::cbrt(MACHINEEPSILON);
  EXPECT_NEAR(EVALUATED[0][0] - 3, 3 * h, 1e-15);
  EXPECT_NEAR(EVALUATED[2][1] - 1, h, 1e-15);
}

TEST_F(Bfgs, GradientOnABoundLooksIntoTheBoxOnly) {
  // On LOW, on HIGH, and in a box narrower than the step: one-sided
  // second-order differences, every point inside, still accurate.
  OBJECTIVE = QUARTIC;
  const double narrow = 1e-7;
  BOX({{3, 3, 10}, {1, -10, 1}});
  p = {3, 1};
  int32_t evals = 0;
  std::vector<double> g, c;
  BFGS_GRADIENT(NP, P, MINV, MAXV, 43, g, c, evals, nullptr);
  EXPECT_NEAR(g[0], 32, 32 * 1e-8);
  EXPECT_NEAR(g[1], 18, 18 * 1e-8);
  EXPECT_NEAR(c[0], 48, 48 * 1e-3);
  EXPECT_TRUE(ALL_EVALUATED_INSIDE());
  EVALUATED.clear();
  BOX({{3, 3, 3 + narrow}, {1, 1 - narrow, 1}});
  p = {3, 1};
  BFGS_GRADIENT(NP, P, MINV, MAXV, 43, g, c, evals, nullptr);
  EXPECT_NEAR(g[0], 32, 32 * 1e-5);
  EXPECT_NEAR(g[1], 18, 18 * 1e-5);
  EXPECT_TRUE(ALL_EVALUATED_INSIDE());
}

TEST_F(Bfgs, StoppingCodesOfTheCommonLimits) {
  OBJECTIVE = ROSENBROCK;
  EPSILON = 1e-300;
  BOX({{-1.2, -5, 5}, {1, -5, 5}});
  MAXITER = 2;
  OUTCOME r = RUN(DO_BFGS);
  EXPECT_EQ(r.ZFLAG, ZSTAT_MAXITER);
  EXPECT_EQ(r.ITER, 2);
  MAXITER = 100;
  MAXEVALS = 20;
  r = RUN(DO_BFGS);
  EXPECT_EQ(r.ZFLAG, ZSTAT_MAXEVALS);
  EXPECT_GE(r.EVALS, 20);
  EXPECT_LE(r.EVALS, 20 + 4);  // at most one gradient past the limit
  MAXEVALS = 100000;
  TERMFILE = true;
  TERMFILENAME = DIR + "/fit.trm";
  std::ofstream(TERMFILENAME) << "\n";
  r = RUN(DO_BFGS);
  EXPECT_EQ(r.ITER, 1);
  EXPECT_EQ(r.ZFLAG, ZSTAT_TERMFILE);
}

TEST_F(Bfgs, ResultHoldsTheLastAcceptedPointAndItsObjective) {
  OBJECTIVE = ROSENBROCK;
  BOX({{-1.2, -5, 5}, {1, -5, 5}});
  MAXITER = 3;
  OUTCOME r = RUN(DO_BFGS, 0.0);
  double x = p[0], y = p[1];
  EXPECT_EQ(r.LLIK, (1 - x) * (1 - x) + 100 * (y - x * x) * (y - x * x));
  EXPECT_LT(r.LLIK, 24.2);  // the start's value: every iteration decreases it
}

TEST_F(Bfgs, ProgressLineAfterEveryIterationWhenVerbose) {
  OBJECTIVE = TILTED;
  BOX({{-3, -5, 5}, {4, -5, 5}});
  EPSILON = 1e-300;
  MAXITER = 2;
  VERBOSE = true;
  OUTCOME r;
  std::string text = CAPTURED([&] { r = RUN(DO_BFGS); });
  VERBOSE = false;
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[0].substr(0, 3), "1 (");
  EXPECT_EQ(lines[2], "2 (" + std::to_string(r.EVALS) + ") ll: " + REALSTRING(-r.LLIK, 10, 2) +
                          " del: " + REALSTRING(r.DELTALL, 10, 4));
}

TEST_F(Bfgs, RestartFileHoldsTheLatestIteration) {
  OBJECTIVE = QUADRATIC;
  CENTER = {1.0, 2.0};
  BOX({{0, 0, 5}, {0, 0, 5}});
  WRITESTARTFILE = true;
  STARTNAME = DIR + "/fit_1.1";
  RUN(DO_BFGS);
  EXPECT_EQ(READ_TEXT(STARTNAME), DEFAULTREALSTRING(p[0]) + "\n" + DEFAULTREALSTRING(p[1]) + "\n");
  EXPECT_EQ(DIR_ENTRIES().size(), 1u);
}

}  // namespace
}  // namespace tav
