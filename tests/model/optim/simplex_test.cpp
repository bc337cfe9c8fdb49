// The downhill simplex search: minima of closed-form objectives, staying in
// the box, the start vertices, the stopping codes and the traces.
#include "catalog/catalog.h"
#include "model/optim/simplex.h"
#include "optim_fixture.h"

namespace tav {
namespace {

using Simplex = OptimTest;

TEST_F(Simplex, FindsTheMinimumOfRosenbrocksValley) {
  OBJECTIVE = ROSENBROCK;
  BOX({{-1.2, -5, 5}, {1, -5, 5}});
  MAXITER = 5000;
  EPSILON = 1e-10;
  OUTCOME r = RUN(DO_SIMPLEX);
  EXPECT_EQ(r.ZFLAG, ZSTAT_CONVERGED);
  EXPECT_LE(r.DELTALL, EPSILON);
  EXPECT_LT(r.LLIK, 1e-8);
  EXPECT_NEAR(p[0], 1, 1e-3);
  EXPECT_NEAR(p[1], 1, 2e-3);
}

TEST_F(Simplex, FindsTheMinimumOfAQuadraticToTheTolerance) {
  OBJECTIVE = QUADRATIC;
  CENTER = {1.0, -2.0, 0.5};
  BOX({{3, -5, 5}, {3, -5, 5}, {3, -5, 5}});
  MAXITER = 5000;
  OUTCOME r = RUN(DO_SIMPLEX);
  EXPECT_EQ(r.ZFLAG, ZSTAT_CONVERGED);
  // The spread of the vertex values is at most EPSILON, so the best vertex
  // lies within about its square root of the centre.
  EXPECT_LT(r.LLIK, EPSILON);
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(p[i], CENTER[i], 1e-2);
  // The parameters end at the best vertex and LLIK is its value.
  int32_t evals = 0;
  EXPECT_EQ(QUADRATIC(3, P, evals, nullptr), r.LLIK);
}

TEST_F(Simplex, MinimumOutsideTheBoxEndsOnItsEdgeWithoutLeavingIt) {
  // Objective values far above LARGEST_LLIKELIHOOD: the pseudolikelihood of
  // a point outside the box must still be worse.
  OBJECTIVE = [](uint16_t NP, const REAL_REFS& P, int32_t& EVALS, MODEL_TYPE*) {
    double x = *P[0] - 10, y = *P[1] + 10;
    return COUNTED(NP, P, EVALS, 1e6 * (x * x + y * y));
  };
  BOX({{1, 0, 5}, {1, -4, 5}});
  MAXITER = 5000;
  OUTCOME r = RUN(DO_SIMPLEX);
  EXPECT_EQ(r.ZFLAG, ZSTAT_CONVERGED);
  EXPECT_TRUE(ALL_EVALUATED_INSIDE());
  EXPECT_GE(p[0], 4.99);
  EXPECT_LE(p[0], 5.0);
  EXPECT_LE(p[1], -3.99);
  EXPECT_GE(p[1], -4.0);
  EXPECT_LT(r.LLIK, 1e6 * (25 + 36) * 1.01);
}

TEST_F(Simplex, StartVerticesAndTheirCount) {
  // With START 5 and LOW 4 the first vertex's coordinate (5 - 4) / 2 lies
  // outside the box; it is evaluated all the same.
  OBJECTIVE = QUADRATIC;
  CENTER = {6.0};
  BOX({{5, 4, 10}});
  MAXITER = 0;
  OUTCOME r = RUN(DO_SIMPLEX);
  EXPECT_EQ(r.ZFLAG, ZSTAT_MAXITER);
  EXPECT_EQ(EVALUATED, (std::vector<std::vector<double>>{{0.5}, {5.0}}));
  EXPECT_EQ(r.EVALS, 2);
  EXPECT_EQ(p[0], 5.0);  // the better of the two
  EXPECT_EQ(r.LLIK, 1.0);
  EXPECT_EQ(r.DELTALL, 30.25 - 1.0);
}

TEST_F(Simplex, StartVerticesMoveOneCoordinateEach) {
  OBJECTIVE = FLAT;
  BOX({{2, 0, 9}, {6, 2, 9}});
  MAXITER = 0;
  RUN(DO_SIMPLEX);
  EXPECT_EQ(EVALUATED, (std::vector<std::vector<double>>{{1, 6}, {2, 2}, {2, 6}}));
  EXPECT_EQ(p, (std::vector<double>{2, 6}));  // among equal values the last vertex
}

TEST_F(Simplex, WithoutALowTheStartVertexLiesALocalStepBelow) {
  // Half the distance to a LOW at half the numeric infinity would be near
  // 1e307; the vertex is a tenth of the start's magnitude (at least 0.01)
  // below it instead, and the search reaches the minimum from there.
  OBJECTIVE = QUADRATIC;
  CENTER = {-40.0, 3.0};
  const double open = NUMERICINFIN / 2;
  BOX({{5, -open, 10}, {0, -open, open}});
  MAXITER = 0;
  RUN(DO_SIMPLEX);
  EXPECT_EQ(EVALUATED, (std::vector<std::vector<double>>{{4.5, 0}, {5, 0 - 0.1 * 0.1}, {5, 0}}));
  MAXITER = 5000;
  EPSILON = 1e-12;
  BOX({{5, -open, 10}, {0, -open, open}});
  OUTCOME r = RUN(DO_SIMPLEX);
  EXPECT_EQ(r.ZFLAG, ZSTAT_CONVERGED);
  EXPECT_NEAR(p[0], -40, 1e-4);
  EXPECT_NEAR(p[1], 3, 1e-4);
}

TEST_F(Simplex, StoppingCodes) {
  OBJECTIVE = ROSENBROCK;
  BOX({{-1.2, -5, 5}, {1, -5, 5}});
  MAXITER = 7;
  OUTCOME r = RUN(DO_SIMPLEX);
  EXPECT_EQ(r.ZFLAG, ZSTAT_MAXITER);
  EXPECT_EQ(r.ITER, 7);
  MAXITER = 100;
  MAXEVALS = 20;
  r = RUN(DO_SIMPLEX);
  EXPECT_EQ(r.ZFLAG, ZSTAT_MAXEVALS);
  EXPECT_GE(r.EVALS, 20);
  EXPECT_LE(r.EVALS, 20 + 2 + 1);  // an iteration adds at most NDIM + 1 evaluations
  MAXEVALS = 100000;
  OBJECTIVE = FLAT;
  r = RUN(DO_SIMPLEX);
  EXPECT_EQ(r.ZFLAG, ZSTAT_CONVERGED);  // no spread at all
  EXPECT_EQ(r.ITER, 0);
}

TEST_F(Simplex, TraceLinesOfEachTrialAndIteration) {
  OBJECTIVE = QUADRATIC;
  CENTER = {1.0};
  BOX({{4, 0, 5}});
  MAXITER = 1;
  DEBUG = 3;
  std::string text = CAPTURED([&] { RUN(DO_SIMPLEX); });
  // Vertices 2 and 4 (values 1 and 9): the reflection of 4 through 2 lands
  // on 0 (value 1) and replaces 4; being no better than the next worst
  // vertex it is contracted to 1 (value 0), which replaces it again.
  EXPECT_EQ(text,
            "alpha expansion\nbeta contraction\n"
            "Simplex it: 1 (4) ll = 0.0000 d(ll) = 8.00000000\n P[1]=1.00000000\n");
}

TEST_F(Simplex, FinalVerticesOnTheReportOutputAboveLevelNineteen) {
  OBJECTIVE = QUADRATIC;
  CENTER = {1.0};
  BOX({{4, 0, 5}});
  MAXITER = 0;
  DEBUG = 20;
  std::string text = CAPTURED([&] { RUN(DO_SIMPLEX); });
  EXPECT_EQ(text,
            "y, ylik  1 1.0000000000\n 2.0000000000\ny, ylik  2 9.0000000000\n 4.0000000000\n");
}

}  // namespace
}  // namespace tav
