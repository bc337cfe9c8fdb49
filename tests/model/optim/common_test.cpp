// The services every optimizer shares: Brent's line minimizer, the bounded
// and direction objectives, the stopping tests, the restart file, the clock
// and the progress line.
#include <sys/stat.h>
#include <utility>

#include "catalog/catalog.h"
#include "model/optim/cgradient.h"
#include "model/optim/common.h"
#include "model/optim/direct.h"
#include "model/optim/simplex.h"
#include "numlib/dates.h"
#include "optim_fixture.h"
#include "platform/os.h"

namespace tav {
namespace {

using Common = OptimTest;

// Without free parameters the direction-set, conjugate-gradient and simplex
// searches evaluate the objective once and converge at once; a second call
// on the first one's outcome, with a stale change of 99, overwrites every
// output again.  (Annealing waits for its history to fill: annealing_test.)
TEST_F(Common, WithoutFreeParametersEachSearchEvaluatesOnceAndConverges) {
  const std::pair<const char*, OPTIMIZER_FN> searches[] = {
      {"DIRECT", DO_DIRECT}, {"CGRADIENT", C_GRADIENT}, {"SIMPLEX", DO_SIMPLEX}};
  for (const auto& [name, search] : searches) {
    SCOPED_TRACE(name);
    OBJECTIVE = FLAT;
    BOX({});
    OUTCOME r = RUN(search);
    for (int call = 1;; ++call) {
      SCOPED_TRACE(call);
      EXPECT_EQ(r.ZFLAG, ZSTAT_CONVERGED);
      EXPECT_EQ(r.ITER, 0);
      EXPECT_EQ(r.EVALS, 1);
      EXPECT_EQ(r.LLIK, 3.5);
      EXPECT_EQ(r.DELTALL, 0);
      if (call == 2) break;
      r.DELTALL = 99;
      r = RUN(search, r);
    }
  }
}

double COSINE(uint16_t NP, const REAL_REFS& P, int32_t& EVALS, MODEL_TYPE*) {
  return COUNTED(NP, P, EVALS, std::cos(*P[0]));
}

TEST_F(Common, BrentFindsKnownMinimaAlongACoordinate) {
  struct CASE {
    OBJECTIVE_FN f;
    double low, start, high, xmin, fmin, ftol;
  };
  CENTER = {2.0};
  const double PI_ = std::acos(-1.0);
  // On a bound the slope is not zero: x comes within the tolerance TOL * |x|.
  for (const CASE& c : {CASE{QUADRATIC, 0, 1, 5, 2, 0, 1e-14}, CASE{COSINE, 2, 2.5, 4, PI_, -1, 1e-14},
                        CASE{QUADRATIC, 3, 4, 5, 3, 1, 2e-9}}) {
    OBJECTIVE = c.f;
    EVALUATED.clear();
    BOX({{c.start, c.low, c.high}});
    p[0] = c.start;
    int32_t evals = 0;
    std::vector<double> none;
    double f = BRENT(c.low, c.start, c.high, 1e-10, p[0], P, none, none, 1, 1, evals, MAXEVALS,
                     nullptr);
    // An objective flat at its minimum pins x only to about the square root
    // of the machine precision.
    EXPECT_NEAR(p[0], c.xmin, 1e-7);
    EXPECT_NEAR(f, c.fmin, c.ftol);
    EXPECT_EQ(static_cast<size_t>(evals), EVALUATED.size());
    EXPECT_LT(evals, 60);
  }
}

TEST_F(Common, BrentAlongADirectionRestoresThePoint) {
  OBJECTIVE = QUADRATIC;
  CENTER = {1.0, 2.0};
  BOX({{0, -10, 10}, {0, -10, 10}});
  std::vector<double> xt(2), xi = {0.5, 1.0};  // the centre lies at step 2
  int32_t evals = 0;
  double xmin = 0;
  double f = BRENT(-4, 1, 6, 1e-10, xmin, P, xt, xi, 0, 2, evals, MAXEVALS, nullptr);
  EXPECT_NEAR(xmin, 2.0, 1e-7);
  EXPECT_NEAR(f, 0.0, 1e-14);
  EXPECT_EQ(p[0], 0.0);
  EXPECT_EQ(p[1], 0.0);
}

TEST_F(Common, BrentStopsAtTheEvaluationLimitAndItsIterationLimit) {
  OBJECTIVE = COSINE;
  BOX({{2.5, 2, 4}});
  std::vector<double> none;
  int32_t evals = 100;
  int32_t limit = 104;
  BRENT(2, 2.5, 4, 1e-10, p[0], P, none, none, 1, 1, evals, limit, nullptr);
  EXPECT_EQ(evals, 104);
  BRENT_ITS = 3;
  evals = 0;
  BRENT(2, 2.5, 4, 1e-10, p[0], P, none, none, 1, 1, evals, MAXEVALS, nullptr);
  EXPECT_EQ(evals, 4);  // the start point and one point per iteration
}

TEST_F(Common, DirectionObjectiveMovesAndRestoresTheParameters) {
  OBJECTIVE = QUADRATIC;
  CENTER = {0.0, 0.0};
  BOX({{0, 0, 1}, {0, 0, 1}});
  p = {1.0, 2.0};
  std::vector<double> xt(2), xi = {1.0, -1.0};
  int32_t evals = 0;
  EXPECT_EQ(DIRECTION_FUNC(3, 2, P, xt, xi, evals, nullptr), 16.0 + 1.0);  // at (4, -1)
  EXPECT_EQ(EVALUATED.back(), (std::vector<double>{4.0, -1.0}));
  EXPECT_EQ(p, (std::vector<double>{1.0, 2.0}));
  EXPECT_EQ(evals, 1);
}

TEST_F(Common, BoundedObjectiveEvaluatesOnlyInsideTheBox) {
  OBJECTIVE = FLAT;
  BOX({{0, 0, 1}, {0, -1, 1}});
  int32_t evals = 0;
  p = {0.0, 1.0};  // both on a bound: inside
  EXPECT_EQ(CONSTRAIN_FUNC(2, P, MINV, MAXV, evals, nullptr), 3.5);
  EXPECT_EQ(evals, 1);
  p = {-0.5, 7.0};
  double outside = CONSTRAIN_FUNC(2, P, MINV, MAXV, evals, nullptr);
  EXPECT_EQ(evals, 1);  // neither evaluated nor counted
  EXPECT_GE(outside, LARGEST_LIKELIHOOD);
  EXPECT_GT(outside, 1e300);  // above any objective a model can give
}

TEST_F(Common, PseudolikelihoodGrowsWithTheDistanceAndNamesTheFirstViolation) {
  OBJECTIVE = FLAT;
  LARGEST_LIKELIHOOD = 1000;  // small enough to show the distance term
  BOX({{0, 0, 1}, {0, 0, 1}});
  int32_t evals = 0;
  DEBUG = 6;
  p = {0.5, 11.0};
  std::string text = CAPTURED([&] {
    EXPECT_DOUBLE_EQ(CONSTRAIN_FUNC(2, P, MINV, MAXV, evals, nullptr), 1000 + std::log(11.0));
  });
  EXPECT_EQ(text, "Param 2 > HIGH.  Returning a large pseudolikelihood\n");
  p = {-2.0, 11.0};
  text = CAPTURED([&] {
    EXPECT_DOUBLE_EQ(CONSTRAIN_FUNC(2, P, MINV, MAXV, evals, nullptr), 1000 + std::log(3.0));
  });
  EXPECT_EQ(text, "Param 1 < LOW.  Returning a large pseudolikelihood\n");
  DEBUG = 5;
  text = CAPTURED([&] { CONSTRAIN_FUNC(2, P, MINV, MAXV, evals, nullptr); });
  EXPECT_EQ(text, "");
}

TEST_F(Common, StoppingTestsInTheirOrder) {
  struct CASE {
    int32_t iter, evals, flag_in, expected;
  };
  MAXITER = 10;
  MAXEVALS = 50;
  BOX({});
  for (const CASE& c : {CASE{10, 50, 0, ZSTAT_MAXITER}, CASE{9, 50, 0, ZSTAT_MAXEVALS},
                        CASE{11, 0, ZSTAT_CONVERGED, ZSTAT_MAXITER},
                        CASE{9, 49, ZSTAT_CONVERGED, ZSTAT_CONVERGED}, CASE{9, 49, 0, 0}}) {
    int32_t flag = c.flag_in;
    IS_DONE(0, P, c.iter, c.evals, 0, 0, flag);
    EXPECT_EQ(flag, c.expected) << c.iter << " " << c.evals;
  }
}

TEST_F(Common, TerminationFileIsWatchedOnlyWithoutATimeLimit) {
  BOX({});
  TERMFILENAME = DIR + "/model.trm";
  std::ofstream(TERMFILENAME) << "stop\n";
  int32_t time = 0, date = 0;
  GETSTARTTIME(time, date);
  int32_t flag = 0;
  IS_DONE(0, P, 1, 1, time, date, flag);
  EXPECT_EQ(flag, 0);  // TERMFILE is off
  TERMFILE = true;
  MAXTIME = 100000;
  IS_DONE(0, P, 1, 1, time, date, flag);
  EXPECT_EQ(flag, 0);
  MAXTIME = 0;
  IS_DONE(0, P, 1, 1, time, date, flag);
  EXPECT_EQ(flag, ZSTAT_TERMFILE);
  std::filesystem::remove(TERMFILENAME);
  flag = 0;
  IS_DONE(0, P, 1, 1, time, date, flag);
  EXPECT_EQ(flag, 0);
}

TEST_F(SteppingClock, TimeLimitStopsOnceTheRunningTimeExceedsIt) {
  BOX({});
  MAXTIME = 25;
  int32_t time = 0, date = 0;
  GETSTARTTIME(time, date);
  std::vector<int32_t> flags;
  for (int k = 0; k < 3; ++k) {
    int32_t flag = 0;
    IS_DONE(0, P, 1, 1, time, date, flag);  // running times 10, 20, 30
    flags.push_back(flag);
  }
  EXPECT_EQ(flags, (std::vector<int32_t>{0, 0, ZSTAT_MAXTIME}));
}

TEST_F(SteppingClock, RunningTimeCountsWholeDays) {
  int32_t time = 0, date = 0;
  GETSTARTTIME(time, date);
  bool ok = true;
  int32_t day = DMY2NDAYS(15, 1, 2027, ok);
  EXPECT_EQ(date, day);
  // A run started yesterday at 23:53:20.
  EXPECT_EQ(RUNNINGTIME(86000, date - 1), 86400 + (time + 10) - 86000);
  EXPECT_EQ(RUNNINGTIME(0, 0), INT32_MAX);  // no wrap-around to a negative time
}

TEST_F(Common, RestartFileHoldsTheParametersInTheDefaultRealForm) {
  BOX({{0, -10, 10}, {0, -10, 10}, {0, -1e300, 1e300}, {0, 0, 1}});
  // An overflowed value is written as the numeric infinity, which reads back.
  p = {1.5, -0.0025, 123456789.0, HUGE_VAL};
  STARTNAME = DIR + "/growth_1.2";
  std::ofstream(STARTNAME) << "an older and longer restart file\n";
  WRITESTARTFILE = true;
  MAXITER = 1;
  int32_t flag = 0;
  IS_DONE(4, P, 1, 0, 0, 0, flag);
  EXPECT_EQ(flag, ZSTAT_MAXITER);  // written whatever the outcome
  EXPECT_EQ(READ_TEXT(STARTNAME),
            " 1.50000000000000E+000\n-2.50000000000000E-003\n 1.23456789000000E+008\n"
            " 8.98846567431186E+307\n");
  EXPECT_EQ(DIR_ENTRIES(), (std::vector<std::string>{"growth_1.2"}));  // no temporary left
  struct stat st {};
  stat(STARTNAME.c_str(), &st);
  mode_t mask = umask(0);
  umask(mask);
  EXPECT_EQ(st.st_mode & 0777, 0666 & ~mask);
}

TEST_F(Common, RestartFileThatCannotBeWrittenStopsTheRun) {
  BOX({{0, 0, 1}});
  STARTNAME = DIR + "/missing/growth_1.2";
  WRITESTARTFILE = true;
  int32_t flag = 0;
  EXPECT_EXIT(DIE_REPORTING(IS_DONE(1, P, 1, 0, 0, 0, flag)),
              testing::ExitedWithCode(EXIT_ERROR),
              REPORT("run time", "writing restart FILE " + STARTNAME + " : File was not found"));
}

TEST_F(Common, ProgressLineIsDueEveryIterationPrintIterations) {
  struct CASE {
    bool verbose;
    int32_t every, iter;
    bool due;
  };
  for (const CASE& c : {CASE{false, 0, 5, false}, CASE{false, 5, 5, true}, CASE{false, 5, 10, true},
                        CASE{false, 5, 4, false}, CASE{true, 0, 3, true}, CASE{true, 5, 4, true},
                        CASE{false, 1, 7, true}, CASE{false, -2, 4, false}}) {
    VERBOSE = c.verbose;
    ITERATION_PRINT = c.every;
    EXPECT_EQ(DOPRINT(c.iter), c.due) << c.every << " " << c.iter;
  }
}

TEST_F(Common, ProgressLineText) {
  BOX({{0, -1, 2}, {0, -1, 2}});
  p = {1.5, -0.25};
  std::string text = CAPTURED([&] { PARTIALOUTPUT(P, 2, 37, 3, 123.456, 0.001); });
  EXPECT_EQ(text, "3 (37) ll: -123.45600 del: 0.00100000\n P: 1.5000000 -0.250000 \n");
}

}  // namespace
}  // namespace tav
