// Simulated annealing: minima of closed-form objectives from a seeded
// generator, the refusals before any evaluation, step-length control, the
// stopping codes and the reports.
#include "catalog/catalog.h"
#include "model/optim/annealing.h"
#include "numlib/random.h"
#include "optim_fixture.h"

namespace tav {
namespace {

// Seeding before every test makes each annealing path repeatable.
class Annealing : public OptimTest {
 protected:
  void SetUp() override {
    OptimTest::SetUp();
    SEED(12345);
  }

  // Splits captured output into lines without their newlines.
  static std::vector<std::string> LINES(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }
  // rfind(start, 0) == 0 holds only when the line begins with start, so the count is of prefixes.
  static int COUNT(const std::string& text, const std::string& start) {
    int n = 0;
    for (const std::string& line : LINES(text)) n += line.rfind(start, 0) == 0;
    return n;
  }
};

TEST_F(Annealing, FindsTheMinimumOfAQuadratic) {
  OBJECTIVE = QUADRATIC;
  CENTER = {1.0, -2.0};
  BOX({{4, -5, 5}, {4, -5, 5}});
  SA_TEMPERATURE = 1;
  MAXITER = 1000;
  OUTCOME r;
  std::string report = CAPTURED([&] { r = RUN(DO_SIMANN); });
  EXPECT_EQ(r.ZFLAG, ZSTAT_CONVERGED);
  EXPECT_LE(r.DELTALL, EPSILON);
  // In the empty-box test the iterations equal SA_EPS_NUMBER at convergence, so a converged run
  // has at least that many.
  EXPECT_GE(r.ITER, SA_EPS_NUMBER);
  // The last stages agree within EPSILON, so the best value is that close to
  // the minimum 0 and the point within about its square root.
  EXPECT_LT(r.LLIK, 10 * EPSILON);
  EXPECT_GE(r.LLIK, 0);
  EXPECT_NEAR(p[0], 1, 3e-3);
  EXPECT_NEAR(p[1], -2, 3e-3);
  EXPECT_TRUE(ALL_EVALUATED_INSIDE());
  EXPECT_EQ(static_cast<size_t>(r.EVALS), EVALUATED.size());
  // The parameters and the current point end at the best point found.
  EXPECT_EQ(start, p);
  int32_t evals = 0;
  // Evaluating again at the final parameters gives exactly r.LLIK, so the reported value belongs
  // to the point left in P.
  EXPECT_EQ(QUADRATIC(2, P, evals, nullptr), r.LLIK);
  EXPECT_EQ(COUNT(report, "Final temperature: "), 1);
}

TEST_F(Annealing, TheSeedTheProgramSetDecidesThePath) {
  OBJECTIVE = QUADRATIC;
  CENTER = {1.0, -2.0};
  MAXEVALS = 300;
  // The points each run evaluates, for seeds 1, 2, 3 and then 1 again.
  std::vector<std::vector<std::vector<double>>> paths;
  // paths[0], from seed 7, is never compared. It puts a different run before the seed-1 run, so
  // paths[1] == paths[4] shows that RANDOMSEED, not the generator state left by earlier runs,
  // fixes the path.
  for (int32_t seed : {7, 1, 2, 3, 1}) {
    RANDOMSEED = seed;
    BOX({{4, -5, 5}, {4, -5, 5}});
    // EVALUATED keeps growing across runs unless it is cleared.
    EVALUATED.clear();
    CAPTURED([&] { RUN(DO_SIMANN); });
    paths.push_back(EVALUATED);
  }
  EXPECT_NE(paths[1], paths[2]);
  EXPECT_NE(paths[1], paths[3]);
  EXPECT_NE(paths[2], paths[3]);
  EXPECT_EQ(paths[1], paths[4]);
  // The path is the generator's from the seed: the first trial moves
  // coordinate 1 of the start (4, 4) by (2 RAND() - 1) times the step 1.
  SEED(1);
  double u = RAND();
  ASSERT_GE(paths[1].size(), 2u);
  // paths[1][0] is the start (4, 4) and paths[1][1] is the first trial.
  EXPECT_EQ(paths[1][1], (std::vector<double>{4 + (2 * u - 1) * SA_STEPLENGTH, 4}));
}

// The centre 10 lies beyond HIGH 3, so the best point is the edge 3, with (3 - 10)^2 = 49.
TEST_F(Annealing, FindsAMinimumOnTheEdgeOfTheBox) {
  OBJECTIVE = QUADRATIC;
  CENTER = {10.0};
  BOX({{0, -1, 3}});
  SA_TEMPERATURE = 1;
  MAXITER = 1000;
  OUTCOME r;
  CAPTURED([&] { r = RUN(DO_SIMANN); });
  EXPECT_EQ(r.ZFLAG, ZSTAT_CONVERGED);
  EXPECT_NEAR(p[0], 3, 1e-5);
  EXPECT_NEAR(r.LLIK, 49, 1e-4);
  EXPECT_TRUE(ALL_EVALUATED_INSIDE());
}

TEST_F(Annealing, RefusesBadStartsBeforeAnyEvaluation) {
  OBJECTIVE = FLAT;
  struct CASE {
    double start, temperature;
    int32_t flag;
  };
  // Out-of-range starts, either above 5 or below 0, report OUTOFBOUNDS even with temperature 0, so
  // the bounds are tested before the temperature. Zero or negative temperatures report BADTEMP. In
  // every case LLIK keeps the 42 passed in and p is untouched.
  for (const CASE& c : {CASE{6, 1000, ZSTAT_OUTOFBOUNDS}, CASE{6, 0, ZSTAT_OUTOFBOUNDS},
                        CASE{-1, 1000, ZSTAT_OUTOFBOUNDS}, CASE{2, 0, ZSTAT_BADTEMP},
                        CASE{2, -3, ZSTAT_BADTEMP}}) {
    BOX({{2, 0, 5}, {c.start, 0, 5}});
    p = {7, 7};
    SA_TEMPERATURE = c.temperature;
    OUTCOME r = RUN(DO_SIMANN, 42.0);
    EXPECT_EQ(r.ZFLAG, c.flag) << c.start << " " << c.temperature;
    EXPECT_EQ(r.EVALS, 0);
    EXPECT_EQ(r.LLIK, 42.0);
    EXPECT_EQ(p, (std::vector<double>{7, 7}));
  }
  // A NaN temperature is refused as well.
  SA_TEMPERATURE = std::nan("");
  BOX({{2, 0, 5}});
  EXPECT_EQ(RUN(DO_SIMANN).ZFLAG, ZSTAT_BADTEMP);
}

TEST_F(Annealing, IterationLimitStopsAfterTheFirstTrial) {
  OBJECTIVE = QUADRATIC;
  CENTER = {1.0};
  BOX({{4, 0, 5}});
  MAXITER = 1;
  OUTCOME r;
  std::string report = CAPTURED([&] { r = RUN(DO_SIMANN); });
  EXPECT_EQ(r.ZFLAG, ZSTAT_MAXITER);
  EXPECT_EQ(r.ITER, 1);
  // The evaluations are the start and one trial. With the centre at 1, the start 4 gives (4 - 1)^2
  // = 9.
  EXPECT_EQ(r.EVALS, 2);
  // The trial is not taken: the result is the start point.
  EXPECT_EQ(p[0], 4);
  EXPECT_EQ(r.LLIK, 9);
  EXPECT_EQ(report, "Final temperature: 1000.0000000\nParam  Final step length\n"
                    "         1  1.0000000000\n");
}

// The run stops at exactly MAXEVALS evaluations. With the term file present it stops after the
// start and the first trial.
TEST_F(Annealing, EvaluationAndTimeLimits) {
  OBJECTIVE = QUADRATIC;
  CENTER = {1.0};
  BOX({{4, 0, 5}});
  MAXEVALS = 50;
  OUTCOME r;
  CAPTURED([&] { r = RUN(DO_SIMANN); });
  EXPECT_EQ(r.ZFLAG, ZSTAT_MAXEVALS);
  EXPECT_EQ(r.EVALS, 50);
  MAXEVALS = 100000;
  TERMFILE = true;
  TERMFILENAME = DIR + "/fit.trm";
  std::ofstream(TERMFILENAME) << "\n";
  CAPTURED([&] { r = RUN(DO_SIMANN); });
  EXPECT_EQ(r.ZFLAG, ZSTAT_TERMFILE);
  EXPECT_EQ(r.EVALS, 2);
}

using AnnealingClock = SteppingClock;

TEST_F(AnnealingClock, TimeLimitIsTestedAfterEveryEvaluation) {
  OBJECTIVE = QUADRATIC;
  CENTER = {1.0};
  BOX({{4, 0, 5}});
  SEED(12345);
  MAXTIME = 25;  // one clock reading per trial: 10, 20, 30 seconds
  OUTCOME r;
  CAPTURED([&] { r = RUN(DO_SIMANN); });
  EXPECT_EQ(r.ZFLAG, ZSTAT_MAXTIME);
  // The limit of 25 is first exceeded at the third reading, 30, so the count is the start plus
  // three trials.
  EXPECT_EQ(r.EVALS, 1 + 3);
}

// The first box is 2 wide, so the step of 50 is cut to 2. The second box is 100 wide and bounds
// its step the same way. lines[2] and lines[3] are the per-parameter rows after the temperature
// and header lines.
TEST_F(Annealing, StepLengthNeverExceedsTheBoxWidth) {
  OBJECTIVE = QUADRATIC;
  CENTER = {1.0, 1.0};
  BOX({{1.5, 0, 2}, {1.5, 0, 100}});
  SA_STEPLENGTH = 50;
  MAXITER = 2;
  std::string report = CAPTURED([&] { RUN(DO_SIMANN); });
  std::vector<std::string> lines = LINES(report);
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[2], "         1  " + REALSTRING(2, 12, 5));
  EXPECT_EQ(lines[3].substr(0, 12), "         2  ");
  EXPECT_LE(std::stod(lines[3].substr(12)), 100);
}

TEST_F(Annealing, AdjustmentBoundIsClampedAndStoredBack) {
  OBJECTIVE = QUADRATIC;
  CENTER = {1.0};
  BOX({{4, 0, 5}});
  MAXITER = 2;
  struct CASE {
    double set, used;
  };
  // 0.7 is cut to 0.5, -0.2 is raised to 0, and 0.3 is kept. Each time the value used is written
  // back to SA_ADJ_LOWERBOUND.
  for (const CASE& c : {CASE{0.7, 0.5}, CASE{-0.2, 0}, CASE{0.3, 0.3}}) {
    SA_ADJ_LOWERBOUND = c.set;
    CAPTURED([&] { RUN(DO_SIMANN); });
    EXPECT_EQ(SA_ADJ_LOWERBOUND, c.used);
  }
  // A band of [0, 1] never changes a step length.
  SA_ADJ_LOWERBOUND = -1;
  std::string report = CAPTURED([&] { RUN(DO_SIMANN); });
  // Row 2 of the report is parameter 1, still at its starting step of 1.
  EXPECT_EQ(LINES(report)[2], "         1  " + REALSTRING(1, 12, 5));
}

TEST_F(Annealing, EveryTrialIsTracedAtLevelThree) {
  OBJECTIVE = QUADRATIC;
  CENTER = {1.0};
  BOX({{4, 0, 5}});
  // The start plus ten trials give 11 evaluations.
  MAXEVALS = 11;  // the start and ten trials; the last ends the search
  DEBUG = 3;
  std::string text = CAPTURED([&] { RUN(DO_SIMANN); });
  int decisions = COUNT(text, "Uphill point accepted: ") + COUNT(text, "Downhill point accepted: ") +
                  COUNT(text, "Downhill point rejected: ");
  EXPECT_EQ(decisions, 9);
  // An out-of-bounds trial changes how many Initial llik lines appear, so the count is checked
  // against the number of such rejections rather than a fixed number.
  EXPECT_EQ(COUNT(text, "Initial llik: "), 10 + COUNT(text, "  Point rejected as out of bounds"));
  EXPECT_EQ(COUNT(text, "Simulated Annealing over 1 params"), 1);
  EXPECT_EQ(COUNT(text, "RANDOMSEED: -1"), 1);
  EXPECT_EQ(COUNT(text, "Stopped after maximum function evaluations"), 1);
}

TEST_F(Annealing, SettingsAndResultsAtLevelOne) {
  OBJECTIVE = QUADRATIC;
  CENTER = {1.0};
  BOX({{4, 0, 5}});
  MAXITER = 1;
  DEBUG = 1;
  std::string text = CAPTURED([&] { RUN(DO_SIMANN); });
  // Every setting shown is a default except MAXITER. The temperature stays at 1000 and the step at
  // 1, and no trial is accepted after one iteration.
  EXPECT_EQ(text,
            "Simulated Annealing over 1 params\n"
            "SA_TEMPERATURE: 1000.0000000\n"
            "SA_COOLING: 0.8500000000\n"
            "SA_ADJ_CYCLES: 20\n"
            "SA_STEPS: 5\n"
            "SA_EPS_NUMBER: 4\n"
            "MAXEVALS: 100000\n"
            "MAXITER: 1\n"
            "SA_STEPLENGTH: 1.0000000000\n"
            "SA_STEPLENGTH_ADJ: 2.0000000000\n"
            "RANDOMSEED: -1\n"
            "Final temperature: 1000.0000000\n"
            "Param  Final step length\n"
            "         1  1.0000000000\n"
            "Simulated annealing results:\n"
            "Final temperature: 1000.0000000\n"
            "Final step length\n"
            "         1  1.0000000000\n"
            " LogLikelihood: 9.0000000000 Iterations 1\n"
            "  Evals: 2  Accepted: 0  Out of bounds: 0\n"
            "Stopped after maximum number of iterations\n");
}

TEST_F(Annealing, StageReportAndStepLengthTrace) {
  OBJECTIVE = QUADRATIC;
  CENTER = {1.0};
  BOX({{4, 0, 5}});
  MAXITER = 2;
  VERBOSE = true;
  std::string text = CAPTURED([&] { RUN(DO_SIMANN); });
  // The stage line appears with VERBOSE alone, while the intermediate step-length lines need DEBUG
  // 3.
  EXPECT_EQ(COUNT(text, "End of temperature reduction cycle, iter 1 (101) Temperature: "
                        "1000.0000000"),
            1);
  EXPECT_EQ(COUNT(text, " Parameter New step length    Best parameter"), 1);
  EXPECT_EQ(COUNT(text, "Intermediate result after step length adjustment"), 0);
  DEBUG = 3;
  text = CAPTURED([&] { RUN(DO_SIMANN); });
  EXPECT_EQ(COUNT(text, "Intermediate result after step length adjustment, iter 1 ("), 5);
}

// With no free parameters only the start is evaluated, giving FLAT's 3.5, and the iterations run
// until SA_EPS_NUMBER stages have been recorded.
TEST_F(Annealing, WithoutFreeParametersConvergesAfterTheHistoryFills) {
  OBJECTIVE = FLAT;
  BOX({});
  OUTCOME r;
  CAPTURED([&] { r = RUN(DO_SIMANN); });
  EXPECT_EQ(r.ZFLAG, ZSTAT_CONVERGED);
  EXPECT_EQ(r.EVALS, 1);
  EXPECT_EQ(r.ITER, SA_EPS_NUMBER);
  EXPECT_EQ(r.LLIK, 3.5);
  SA_EPS_NUMBER = 0;  // taken as a history of one
  CAPTURED([&] { r = RUN(DO_SIMANN); });
  EXPECT_EQ(r.ITER, 1);
}

}  // namespace
}  // namespace tav
