// Pieces of the model driver that stand alone: start values against their
// bounds, the restart-file reader, tying reduced parameters to their
// replacements and back, and the choice of method for each pass.
#include <unistd.h>
#include <fstream>

#include "model/model_fixture.h"
#include "model/rundriver.h"

namespace tav {
namespace {

using Driver = ModelTest;

// The bounds are inclusive: a start value equal to LOW or HIGH passes without stopping the run.
TEST_F(Driver, StartValuesOnTheirBoundsPass) {
  double start[] = {0, 1, 2.5}, low[] = {0, 0, -1}, high[] = {1, 1, 2.5};
  REAL_REFS S{&start[0], &start[1], &start[2]}, L{&low[0], &low[1], &low[2]},
      H{&high[0], &high[1], &high[2]};
  CHECK_START_RANGE(3, S, L, H);
  SUCCEED();
}

// Parameters are checked in order and the first failure exits. Parameter 3's -9 is never reported
// because parameter 2's 7.5 stops the run first.
TEST_F(Driver, TheFirstStartValueOutsideItsBoundsStops) {
  double start[] = {0.5, 7.5, -9}, low[] = {0, -5, -5}, high[] = {1, 5, 5};
  REAL_REFS S{&start[0], &start[1], &start[2]}, L{&low[0], &low[1], &low[2]},
      H{&high[0], &high[1], &high[2]};
  EXPECT_EXIT(DIE_REPORTING(CHECK_START_RANGE(3, S, L, H)), testing::ExitedWithCode(1),
              REPORT("run time", "Param 2 START is greater than the HIGH value START=7.50000000 "
                                 "HIGH = 5.00000000"));
  start[1] = NAN_;  // not a number fails the LOW test
  EXPECT_EXIT(DIE_REPORTING(CHECK_START_RANGE(3, S, L, H)), testing::ExitedWithCode(1),
              REPORT("run time", "Param 2 START is less than the LOW value.  START=NaN       "
                                 " LOW = -5.0000000"));
}

// mkstemp creates an empty file with a unique name. The descriptor is closed at once so the tests
// can rewrite the file by name, and TearDown removes it.
class RestartFile : public Driver {
 protected:
  std::string name;
  void SetUp() override {
    Driver::SetUp();
    char pattern[] = "/tmp/tav-restart-XXXXXX";
    int fd = mkstemp(pattern);
    close(fd);
    name = pattern;
  }
  void TearDown() override {
    unlink(name.c_str());
    Driver::TearDown();
  }
  // The temporary stream truncates the file and closes at the end of the statement, so the text is
  // on disk before the next read.
  void WRITE(const std::string& text) { std::ofstream(name) << text; }
};

TEST_F(RestartFile, ReadsTheWrittenFormAndStopsAtTheEndOfTheFile) {
  // Each line is read as one number from its start, and text after the number is ignored. The file
  // has two lines, so the third value keeps its 7.
  WRITE(" 1.65653729877269E-002\n-9.57072568533716E+001 rest of the line\n");
  double a = 0, b = 0, c = 7;
  READ_START_FILE(name, 3, REAL_REFS{&a, &b, &c});
  EXPECT_EQ(a, 1.65653729877269E-002);
  EXPECT_EQ(b, -9.57072568533716E+001);
  EXPECT_EQ(c, 7);  // no line for it
  WRITE("+2.5\n3\n4\n");
  READ_START_FILE(name, 1, REAL_REFS{&a});
  EXPECT_EQ(a, 2.5);  // extra lines are ignored
}

TEST_F(RestartFile, AMissingFileChangesNothing) {
  double a = 3;
  // A file that does not exist leaves every value as it was and stops nothing.
  READ_START_FILE(name + ".absent", 1, REAL_REFS{&a});
  EXPECT_EQ(a, 3);
}

TEST_F(RestartFile, ALineThatIsNotANumberStops) {
  WRITE("1.5\nabc\n");
  double a = 0, b = 0;
  // A line that is not a number exits with code 1. The report names the file, the line number and
  // the line's text.
  EXPECT_EXIT(DIE_REPORTING(READ_START_FILE(name, 2, REAL_REFS{&a, &b})),
              testing::ExitedWithCode(1),
              REPORT("data", "Restart file " + name + ", line 2 is not a number: abc"));
}

TEST_F(Driver, ReducedParametersReadTheirReplacementUntilReset) {
  // a and b are declared in a table pushed for this test, then the outer table is made current
  // again before they are used.
  TABLE_TYPE* table = PUSH_T(TABLE);
  TABLE_TYPE* outer = TABLE;
  TABLE = table;
  SYM_ENTRY_TYPE* a = DIMENSIONP("a", S_REAL_, nullptr, 0);
  SYM_ENTRY_TYPE* b = DIMENSIONP("b", S_REAL_, nullptr, 0);
  TABLE = outer;
  PUT_R_VALUE(a, 1, 1.5);
  PUT_R_VALUE(b, 1, 4.0);
  MODEL_TYPE m;
  MODEL_PARAM_TYPE pa, pb;
  pa.P = a, pb.P = b;
  pa.CLASS = pb.CLASS = PARAM_FREE;
  m.PARAMS = {&pa, &pb};
  REDUCE_TYPE tie{b, a, nullptr};
  RUNLIST_TYPE run;
  run.SURX = b;
  int32_t xs = 0, ys = 0;
  // Tying b to a marks b reduced and makes b read a's value, 1.5, instead of its own 4.0.
  REDUCE_PARAMS(&m, &tie, &run, xs, ys);
  EXPECT_EQ(xs, 2);
  EXPECT_EQ(ys, 0);
  EXPECT_EQ(pb.CLASS, PARAM_REDUCED);
  EXPECT_EQ(GET_R_VALUE(b, 1), 1.5);
  PUT_R_VALUE(a, 1, 2.0);
  EXPECT_EQ(GET_R_VALUE(b, 1), 2.0);  // b follows a
  // Resetting frees b and gives back its own 4.0, while a keeps the 2.0 it was set to.
  RESET_PARAMS(&m);
  EXPECT_EQ(pb.CLASS, PARAM_FREE);
  EXPECT_EQ(GET_R_VALUE(b, 1), 4.0);
  EXPECT_EQ(GET_R_VALUE(a, 1), 2.0);
}

// The method of each pass.  Passes after the first start from the estimates.
class MethodCycling : public Driver {
 protected:
  // start and estimate sit at different addresses, so PASS can tell from m.START[0] whether a pass
  // starts from the start values or the estimates.
  double start = 1, estimate = 2;
  MODEL_TYPE m;
  void SetUp() override {
    Driver::SetUp();
    SET_INTERNAL_S("METHOD", "POWELL");
    MAXITER = 100;
    m.START = {&start};
    m.P = {&estimate};
  }
  // METHOD1 is SIMPLEX with its own MAXITER1, METHOD2 is DIRECT without one.
  static void NUMBERED_METHODS() {
    PUT_PS_VALUE(VAR("METHOD1", S_STRING), 1, "SIMPLEX");
    PUT_I_VALUE(VAR("MAXITER1", S_INTEGER), 1, 7);
    PUT_PS_VALUE(VAR("METHOD2", S_STRING), 1, "DIRECT");
  }
  // One pass: whether the loop ends, the pass number afterwards, the method
  // and iteration limit chosen and where the start entry points.
  void PASS(int32_t cnt, bool ends, int32_t after, const char* method, int32_t maxiter,
            const double* from) {
    // SETMETHOD returns true when the passes end. It takes the pass number by reference and may
    // change it.
    EXPECT_EQ(SETMETHOD(cnt, &m), ends);
    EXPECT_EQ(cnt, after);
    EXPECT_EQ(GET_INTERNAL_S("METHOD"), method);
    EXPECT_EQ(MAXITER, maxiter);
    EXPECT_EQ(m.START[0], from);
  }
};

TEST_F(MethodCycling, NumberedMethodsRunInTurnThenTheLoopEnds) {
  NUMBERED_METHODS();
  PASS(1, false, 1, "SIMPLEX", 7, &start);
  // Pass 2 has no MAXITER2, so MAXITER keeps the 7 that pass 1 set from MAXITER1.
  PASS(2, false, 2, "DIRECT", 7, &estimate);  // MAXITER1's value stays
  // START is pointed back at the start values so pass 3 can show whether it moves them again.
  m.START = {&start};
  PASS(3, true, 3, "DIRECT", 7, &start);  // METHOD_LOOP is off
}

TEST_F(MethodCycling, UnderMethodLoopTheCycleStartsAgainFromTheEstimates) {
  NUMBERED_METHODS();
  SET_INTERNAL_B("METHOD_LOOP", true);
  PASS(1, false, 1, "SIMPLEX", 7, &start);
  MAXITER = 50;
  // There is no METHOD3, so under METHOD_LOOP the count returns to 1. SIMPLEX and MAXITER1's 7
  // replace the 50 set just before.
  PASS(3, false, 1, "SIMPLEX", 7, &estimate);
}

TEST_F(MethodCycling, WithoutMethod1TheSettingsRunOnceAsTheyStand) {
  SET_INTERNAL_B("METHOD_LOOP", true);
  // With no METHOD1 the current METHOD and MAXITER are used for one pass. The second call ends the
  // loop even under METHOD_LOOP, and START is left unmoved.
  PASS(1, false, 1, "POWELL", 100, &start);
  PASS(2, true, 2, "POWELL", 100, &start);
}

TEST_F(MethodCycling, NumberedSettingsKeepTheBuiltInsTypes) {
  PUT_PS_VALUE(VAR("METHOD1", S_STRING), 1, "SIMPLEX");
  // An integer is accepted where the setting is real. A real given for MAXEVALS, or an integer for
  // METHOD, stops the run.
  PUT_I_VALUE(VAR("EPSILON1", S_INTEGER), 1, 2);
  PUT_PS_VALUE(VAR("METHOD2", S_STRING), 1, "DIRECT");
  PUT_R_VALUE(VAR("MAXEVALS2", S_REAL_), 1, 500.0);
  PUT_I_VALUE(VAR("METHOD3", S_INTEGER), 1, 3);
  PASS(1, false, 1, "SIMPLEX", 100, &start);
  EXPECT_EQ(EPSILON, 2.0);  // an integer widens
  struct CASE {
    int32_t pass;
    const char* message;
  };
  for (const CASE& c : {CASE{2, "MAXEVALS2 must have the type of MAXEVALS"},
                        CASE{3, "METHOD3 must have the type of METHOD"}}) {
    // A copy is needed because SETMETHOD writes back into its count.
    int32_t cnt = c.pass;
    EXPECT_EXIT(DIE_REPORTING(SETMETHOD(cnt, &m)), testing::ExitedWithCode(1),
                REPORT("run time", c.message));
  }
}

}  // namespace
}  // namespace tav
