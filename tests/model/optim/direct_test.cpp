// The direction-set search: minima of closed-form objectives, the coordinate
// order, the stopping codes and the per-iteration output.
#include "catalog/catalog.h"
#include "model/optim/direct.h"
#include "optim_fixture.h"

namespace tav {
namespace {

using Direct = OptimTest;

TEST_F(Direct, FindsTheMinimumOfASeparableQuadratic) {
  OBJECTIVE = QUADRATIC;
  CENTER = {1.0, -0.5, 3.0};
  BOX({{3, -5, 5}, {3, -5, 5}, {0, 0, 10}});
  OUTCOME r = RUN(DO_DIRECT);
  EXPECT_EQ(r.ZFLAG, ZSTAT_CONVERGED);
  EXPECT_LE(r.DELTALL, EPSILON);
  EXPECT_NEAR(r.LLIK, 0, 1e-12);
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(p[i], CENTER[i], 1e-6);
  EXPECT_EQ(static_cast<size_t>(r.EVALS), EVALUATED.size());
  EXPECT_TRUE(ALL_EVALUATED_INSIDE());
}

TEST_F(Direct, FindsTheMinimumOfACorrelatedQuadraticToTheTolerance) {
  OBJECTIVE = TILTED;
  BOX({{-3, -5, 5}, {4, -5, 5}});
  OUTCOME r = RUN(DO_DIRECT);
  EXPECT_EQ(r.ZFLAG, ZSTAT_CONVERGED);
  EXPECT_GT(r.ITER, 3);
  // Each sweep shrinks the distance to the minimum by a quarter, so once a
  // sweep gains at most EPSILON the rest is below it too.
  EXPECT_LE(r.LLIK, EPSILON);
  EXPECT_NEAR(p[0], 1, 5e-3);
  EXPECT_NEAR(p[1], 2, 5e-3);
}

TEST_F(Direct, MinimumOnTheEdgeOfTheBox) {
  OBJECTIVE = QUADRATIC;
  CENTER = {10.0, -10.0};
  BOX({{1, 0, 5}, {1, -4, 5}});
  OUTCOME r = RUN(DO_DIRECT);
  EXPECT_EQ(r.ZFLAG, ZSTAT_CONVERGED);
  // Brent keeps its points about the line tolerance EPSILON / (NP + 1),
  // relative to x, away from the end of the interval.
  double tol3 = EPSILON / 3;
  EXPECT_NEAR(p[0], 5, 3 * tol3 * 5);
  EXPECT_NEAR(p[1], -4, 3 * tol3 * 4);
  EXPECT_NEAR(r.LLIK, 25 + 36, 10 * 3 * tol3 * 5 + 12 * 3 * tol3 * 4);
  EXPECT_TRUE(ALL_EVALUATED_INSIDE());
}

TEST_F(Direct, StartsFromTheStartValuesAndSearchesAStartOnABound) {
  OBJECTIVE = QUADRATIC;
  CENTER = {2.0};
  BOX({{0, 0, 5}});
  p[0] = 4;  // overwritten by the start value
  RUN(DO_DIRECT);
  EXPECT_EQ(EVALUATED.front(), std::vector<double>{0.0});
  EXPECT_NEAR(p[0], 2, 1e-6);
}

TEST_F(Direct, IterationLimitReplacesConvergence) {
  OBJECTIVE = QUADRATIC;
  CENTER = {1.0};
  BOX({{1, 0, 5}});
  MAXITER = 1;
  OUTCOME r = RUN(DO_DIRECT, 0.0);  // already at the minimum: no change
  EXPECT_LE(r.DELTALL, EPSILON);
  EXPECT_EQ(r.ITER, 1);
  EXPECT_EQ(r.ZFLAG, ZSTAT_MAXITER);
}

TEST_F(Direct, EvaluationLimitStopsInsideTheLineSearch) {
  OBJECTIVE = QUADRATIC;
  CENTER = {1.234};
  BOX({{4, 0, 5}});
  MAXEVALS = 6;
  OUTCOME r = RUN(DO_DIRECT);
  EXPECT_EQ(r.ZFLAG, ZSTAT_MAXEVALS);
  EXPECT_EQ(r.ITER, 1);
  EXPECT_EQ(r.EVALS, 6);
}

TEST_F(Direct, ConvergenceWaitsForTheMinimumIterations) {
  OBJECTIVE = QUADRATIC;
  CENTER = {1.0, 1.0};
  BOX({{1, 0, 5}, {1, 0, 5}});
  MINIMUM_ITS = 3;
  OUTCOME r = RUN(DO_DIRECT, 0.0);
  EXPECT_EQ(r.ITER, 3);
  EXPECT_EQ(r.ZFLAG, ZSTAT_CONVERGED);
}

TEST_F(Direct, EarlyIterationsUseALooserLineTolerance) {
  // The line tolerance decides how closely Brent pins a minimum on a bound:
  // within about tol3 * |x| of it.
  OBJECTIVE = QUADRATIC;
  CENTER = {-100.0};
  BOX({{5, 1, 10}});
  MAXITER = 1;
  MINIMUM_ITS = 3;
  RUN(DO_DIRECT);
  double loose = p[0] - 1;
  MINIMUM_ITS = 1;
  RUN(DO_DIRECT);
  double tight = p[0] - 1;
  EXPECT_GT(loose, 2e-4);  // tolerance 1e-3 / 2: a gap near 5e-4
  EXPECT_LT(tight, 2e-5);  // tolerance 1e-5 / 2: a gap near 5e-6
}

TEST_F(Direct, TerminationFileStopsAfterTheCurrentIteration) {
  OBJECTIVE = TILTED;
  BOX({{-3, -5, 5}, {4, -5, 5}});
  TERMFILE = true;
  TERMFILENAME = DIR + "/fit.trm";
  std::ofstream(TERMFILENAME) << "\n";
  OUTCOME r = RUN(DO_DIRECT);
  EXPECT_EQ(r.ITER, 1);
  EXPECT_EQ(r.ZFLAG, ZSTAT_TERMFILE);
  MAXTIME = 100000;  // a time limit: the file is not looked at
  r = RUN(DO_DIRECT);
  EXPECT_EQ(r.ZFLAG, ZSTAT_CONVERGED);
}

TEST_F(Direct, CoordinateOrderFollowsTheLastImprovements) {
  std::vector<int32_t> order(4);
  std::vector<double> gain(4, 7.0);
  ORDER_DIMS(order, gain, -1, 4);
  EXPECT_EQ(order, (std::vector<int32_t>{1, 2, 3, 4}));
  EXPECT_EQ(gain, (std::vector<double>{0, 0, 0, 0}));
  gain = {0.5, 3.0, 0.1, 2.0};
  ORDER_DIMS(order, gain, 1, 4);
  EXPECT_EQ(order, (std::vector<int32_t>{2, 4, 1, 3}));
  // The coordinate searched last never comes first.
  order = {1, 2, 3, 4};
  ORDER_DIMS(order, gain, 2, 4);
  EXPECT_EQ(order, (std::vector<int32_t>{4, 2, 1, 3}));
  std::vector<int32_t> one = {1};
  std::vector<double> g1 = {5};
  ORDER_DIMS(one, g1, 1, 1);
  EXPECT_EQ(one, std::vector<int32_t>{1});
}

TEST_F(Direct, CoordinateTraceAboveLevelTen) {
  OBJECTIVE = QUADRATIC;
  CENTER = {1.0, 2.0};
  BOX({{0, 0, 5}, {0, 0, 5}});
  MAXITER = 1;
  DEBUG = 11;
  std::string text = CAPTURED([&] { RUN(DO_DIRECT); });
  EXPECT_EQ(text, "1 Dim 1 of 2\n2 Dim 2 of 2\n");
  DEBUG = 10;
  EXPECT_EQ(CAPTURED([&] { RUN(DO_DIRECT); }), "");
}

TEST_F(Direct, ProgressLinesEveryIterationPrintIterations) {
  OBJECTIVE = TILTED;
  BOX({{-3, -5, 5}, {4, -5, 5}});
  EPSILON = 1e-300;
  MAXITER = 10;
  ITERATION_PRINT = 5;
  OUTCOME r;
  std::string text = CAPTURED([&] { r = RUN(DO_DIRECT); });
  EXPECT_EQ(r.ZFLAG, ZSTAT_MAXITER);
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[0].substr(0, 3), "5 (");
  EXPECT_EQ(lines[2], "10 (" + std::to_string(r.EVALS) + ") ll: " + REALSTRING(-r.LLIK, 10, 2) +
                          " del: " + REALSTRING(r.DELTALL, 10, 4));
  EXPECT_EQ(lines[3], " P: " + REALSTRING(p[0], 9, 3) + " " + REALSTRING(p[1], 9, 3) + " ");
}

using DirectClock = SteppingClock;

TEST_F(DirectClock, TimeLimitStopsAtTheEndOfAnIteration) {
  OBJECTIVE = TILTED;
  BOX({{-3, -5, 5}, {4, -5, 5}});
  EPSILON = 1e-300;
  MAXTIME = 25;  // one clock reading per iteration: 10, 20, 30 seconds
  OUTCOME r = RUN(DO_DIRECT);
  EXPECT_EQ(r.ZFLAG, ZSTAT_MAXTIME);
  EXPECT_EQ(r.ITER, 3);
}

// The restart file's text each time the objective is evaluated.
std::vector<std::string> SNAPSHOTS;
double SNAPSHOT_TILTED(uint16_t NP, const REAL_REFS& P, int32_t& EVALS, MODEL_TYPE* M) {
  std::ifstream in(STARTNAME);
  std::stringstream text;
  text << in.rdbuf();
  if (SNAPSHOTS.empty() || SNAPSHOTS.back() != text.str()) SNAPSHOTS.push_back(text.str());
  return TILTED(NP, P, EVALS, M);
}

TEST_F(Direct, RestartFileIsRewrittenAfterEveryIteration) {
  OBJECTIVE = SNAPSHOT_TILTED;
  BOX({{-3, -5, 5}, {4, -5, 5}});
  WRITESTARTFILE = true;
  STARTNAME = DIR + "/fit_1.1";
  MAXITER = 3;
  SNAPSHOTS.clear();
  RUN(DO_DIRECT);
  // No file during the first iteration, then the values after iterations 1
  // and 2 while the next one runs.
  ASSERT_EQ(SNAPSHOTS.size(), 3u);
  EXPECT_EQ(SNAPSHOTS[0], "");
  EXPECT_NE(SNAPSHOTS[1], SNAPSHOTS[2]);
  EXPECT_EQ(READ_TEXT(STARTNAME), DEFAULTREALSTRING(p[0]) + "\n" + DEFAULTREALSTRING(p[1]) + "\n");
  // The same search stopped after two iterations leaves what the third
  // iteration saw.
  std::string after_two = SNAPSHOTS[2];
  MAXITER = 2;
  RUN(DO_DIRECT);
  EXPECT_EQ(READ_TEXT(STARTNAME), after_two);
}

TEST_F(Direct, RestartFileHoldsTheLatestIteration) {
  OBJECTIVE = QUADRATIC;
  CENTER = {1.0, 2.0};
  BOX({{0, 0, 5}, {0, 0, 5}});
  WRITESTARTFILE = true;
  STARTNAME = DIR + "/fit_1.1";
  RUN(DO_DIRECT);
  EXPECT_EQ(READ_TEXT(STARTNAME), DEFAULTREALSTRING(p[0]) + "\n" + DEFAULTREALSTRING(p[1]) + "\n");
  EXPECT_EQ(DIR_ENTRIES().size(), 1u);
}

TEST_F(Direct, OpenBoundsAreBracketedNearTheStart) {
  // One-sided and missing bounds (LOW or HIGH at half the numeric
  // infinity): each coordinate is bracketed near its value, then searched
  // inside the bracket, and the run reaches the minimum a finite box gives.
  OBJECTIVE = QUADRATIC;
  CENTER = {1234.5, -0.003, 7};
  const double open = NUMERICINFIN / 2;
  BOX({{300, 10, open}, {0, -open, open}, {1, -open, 100}});
  OUTCOME r = RUN(DO_DIRECT);
  EXPECT_EQ(r.ZFLAG, ZSTAT_CONVERGED);
  EXPECT_NEAR(p[0], 1234.5, 1e-2);
  EXPECT_NEAR(p[1], -0.003, 1e-3);
  EXPECT_NEAR(p[2], 7, 1e-3);
  EXPECT_LT(r.LLIK, 1e-5);
  for (const auto& point : EVALUATED)
    for (double v : point) EXPECT_LT(std::fabs(v), 1e5);
}

TEST_F(Direct, ASearchThatNeverLeftItsStartIsNotConvergedWhileTheObjectiveCanFall) {
  // Finite bounds far beyond any scale: Brent's steps from the ends never
  // find a lower point, the parameter stays at its start and the change is
  // 0.  Nearby the objective still falls, so that is no convergence.
  OBJECTIVE = QUADRATIC;
  CENTER = {3};
  BOX({{0, -1e300, 1e300}});
  OUTCOME r = RUN(DO_DIRECT, 9);  // the caller's objective at the start
  EXPECT_EQ(p[0], 0);
  EXPECT_EQ(r.ITER, 1);
  EXPECT_EQ(r.ZFLAG, ZSTAT_NOTCONVERGED);
  // Started at the minimum, the same search has converged.
  CENTER = {0};
  BOX({{0, -1e300, 1e300}});
  r = RUN(DO_DIRECT);
  EXPECT_EQ(p[0], 0);
  EXPECT_EQ(r.ZFLAG, ZSTAT_CONVERGED);
}

}  // namespace
}  // namespace tav
