// Pieces of the model driver that stand alone: start values against their
// bounds, the restart-file reader, and tying reduced parameters to their
// replacements and back.
#include "model/driver.h"

#include <unistd.h>

#include <fstream>

#include "model_fixture.h"

namespace tav {
namespace {

using Driver = ModelTest;

// A value equal to a bound counts as inside: 0 at LOW 0, 1 at HIGH 1 and 2.5 at HIGH 2.5, so the
// check returns normally.
TEST_F(Driver, StartValuesOnTheirBoundsPass) {
  double start[] = {0, 1, 2.5}, low[] = {0, 0, -1}, high[] = {1, 1, 2.5};
  // REAL_REFS holds pointers into the arrays, so the check reads their current contents.
  REAL_REFS S{&start[0], &start[1], &start[2]}, L{&low[0], &low[1], &low[2]},
      H{&high[0], &high[1], &high[2]};
  CHECK_START_RANGE(3, S, L, H);
  SUCCEED();
}

TEST_F(Driver, TheFirstStartValueOutsideItsBoundsStops) {
  double start[] = {0.5, 7.5, -9}, low[] = {0, -5, -5}, high[] = {1, 5, 5};
  REAL_REFS S{&start[0], &start[1], &start[2]}, L{&low[0], &low[1], &low[2]},
      H{&high[0], &high[1], &high[2]};
  // Only the first failure is reported. Parameter 2 (7.5 > 5) ends the run with exit code 1 before
  // parameter 3 (-9 < -5) is reached, and parameters are numbered from 1.
  EXPECT_EXIT(DIE_REPORTING(CHECK_START_RANGE(3, S, L, H)), testing::ExitedWithCode(1),
              REPORT("run time", "Param 2 START is greater than the HIGH value START=7.50000000 "
                                 "HIGH = 5.00000000"));
  // S still points at start, so the second call sees the NaN, which is reported by the LOW test.
  start[1] = NAN_;  // not a number fails the LOW test
  EXPECT_EXIT(DIE_REPORTING(CHECK_START_RANGE(3, S, L, H)), testing::ExitedWithCode(1),
              REPORT("run time", "Param 2 START is less than the LOW value.  START=NaN       "
                                 " LOW = -5.0000000"));
}

// Each test gets a fresh empty file. mkstemp fills in the XXXXXX of pattern in place, and the
// descriptor is closed at once because only the name is used. TearDown removes the file.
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
  // The temporary stream truncates the file and closes at the end of the statement, so each call
  // replaces the whole file and the text is written before the next read.
  void WRITE(const std::string& text) { std::ofstream(name) << text; }
};

TEST_F(RestartFile, ReadsTheWrittenFormAndStopsAtTheEndOfTheFile) {
  // The second line has text after its number and is still read, so only each line's leading
  // number is used.
  WRITE(" 1.65653729877269E-002\n-9.57072568533716E+001 rest of the line\n");
  // c starts at 7 so the test can show that a parameter with no line keeps its value.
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
  // This name is never created, so the reader finds no file.
  READ_START_FILE(name + ".absent", 1, REAL_REFS{&a});
  EXPECT_EQ(a, 3);
}

TEST_F(RestartFile, ALineThatIsNotANumberStops) {
  WRITE("1.5\nabc\n");
  double a = 0, b = 0;
  EXPECT_EXIT(DIE_REPORTING(READ_START_FILE(name, 2, REAL_REFS{&a, &b})),
              testing::ExitedWithCode(1),
              REPORT("data", "Restart file " + name + ", line 2 is not a number: abc"));
}

// a and b are dimensioned inside a pushed table, and then TABLE is restored. REDUCE_PARAMS marks b
// as PARAM_REDUCED and makes reads of b return a's value. RESET_PARAMS makes b free again with its
// own 4.0 and leaves a's later 2.0 in place.
TEST_F(Driver, ReducedParametersReadTheirReplacementUntilReset) {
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
  REDUCE_PARAMS(&m, &tie, &run, xs, ys);
  EXPECT_EQ(xs, 2);
  EXPECT_EQ(ys, 0);
  EXPECT_EQ(pb.CLASS, PARAM_REDUCED);
  EXPECT_EQ(GET_R_VALUE(b, 1), 1.5);
  PUT_R_VALUE(a, 1, 2.0);
  EXPECT_EQ(GET_R_VALUE(b, 1), 2.0);  // b follows a
  RESET_PARAMS(&m);
  EXPECT_EQ(pb.CLASS, PARAM_FREE);
  EXPECT_EQ(GET_R_VALUE(b, 1), 4.0);
  EXPECT_EQ(GET_R_VALUE(a, 1), 2.0);
}

}  // namespace
}  // namespace tav
