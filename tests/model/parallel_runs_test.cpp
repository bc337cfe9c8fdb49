// The result file of a PMODEL run: what the child writes reads back into the
// parent's variables unchanged, and a file that is not exactly what that run
// writes is refused whole.
#include <unistd.h>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "interp/model_hooks.h"
#include "model/model_fixture.h"
#include "model/parallel_runs.h"

namespace tav {
namespace {

// Model 3 with parameters a, b (free) and c (reduced in run 2), and the
// result variables of run 2 with awkward values: digits beyond 15, a
// subnormal, a negative zero, not-a-number, the largest double.
class RunResults : public ModelTest {
 protected:
  MODEL_TYPE model;
  MODEL_PARAM_TYPE pa, pb, pc;
  PID_TYPE record;
  std::vector<std::pair<std::string, double>> reals;
  std::string file_name;

  void SetUp() override {
    ModelTest::SetUp();
    model.NUMB = 3;
    pa.P = VAR("a", S_REAL_);
    pb.P = VAR("b", S_REAL_);
    pc.P = VAR("c", S_REAL_);
    pa.CLASS = pb.CLASS = PARAM_FREE;
    pc.CLASS = PARAM_REDUCED;
    model.PARAMS = {&pa, &pb, &pc};
    CURM = &model;
    record.INDEX = 2;
    record.NAMES = {"a", "b"};
    const double awkward[] = {0.1, 1.0 / 3.0, -0.0, std::numeric_limits<double>::denorm_min(),
                              std::numeric_limits<double>::max(), 2.0 / 3.0, -1e-300};
    int i = 0;
    for (const char* p : {"a", "b"})
      for (const char* suffix : {"", ".LOW", ".HIGH", ".START", ".UCI", ".LCI", ".SE"})
        reals.push_back({std::string(p) + suffix + ".3.2", awkward[i++ % 7] * (*p == 'a' ? 1 : 3)});
    reals.push_back({"LOGLIKELIHOOD.3.2", -1234.5678901234567});
    reals.push_back({"DELTA_LL.3.2", std::numeric_limits<double>::quiet_NaN()});
    for (const auto& [name, value] : reals) VAR(name, S_REAL_);
    VAR("VCV.3.2", S_REAL_, {{1, 2}, {1, 2}});
    for (const char* name : {"FREE_PARAMS.3.2", "ITERATIONS.3.2", "EVALS.3.2", "VCV_EVALS.3.2",
                             "CI_EVALS.3.2", "CONVERGE_FLAG.3.2"})
      VAR(name, S_INTEGER);
    VAR("INVERT_FLAG.3.2", S_BOOL);
    char pattern[] = "/tmp/tav-results-XXXXXX";
    close(mkstemp(pattern));
    file_name = pattern;
  }

  void TearDown() override {
    CURM = nullptr;
    std::remove(file_name.c_str());
    ModelTest::TearDown();
  }

  // The child's values: the awkward reals, an asymmetric matrix (so that
  // its order shows), counts and flags.
  void CHILD_VALUES() {
    for (const auto& [name, value] : reals) PUT_R_VALUE(FIND_SYM_P(name), 1, value);
    for (int k = 1; k <= 4; ++k) PUT_R_VALUE(FIND_SYM_P("VCV.3.2"), k, 10.0 * k + 0.1);
    PUT_I_VALUE(FIND_SYM_P("FREE_PARAMS.3.2"), 1, 2);
    PUT_I_VALUE(FIND_SYM_P("ITERATIONS.3.2"), 1, 17);
    PUT_I_VALUE(FIND_SYM_P("EVALS.3.2"), 1, -2147483647 - 1);
    PUT_I_VALUE(FIND_SYM_P("CONVERGE_FLAG.3.2"), 1, 4);
    PUT_B_VALUE(FIND_SYM_P("INVERT_FLAG.3.2"), 1, true);
  }

  void CLEAR_VALUES() {
    for (const auto& [name, value] : reals) PUT_R_VALUE(FIND_SYM_P(name), 1, 99);
    for (int k = 1; k <= 4; ++k) PUT_R_VALUE(FIND_SYM_P("VCV.3.2"), k, 99);
    for (const char* name : {"FREE_PARAMS.3.2", "ITERATIONS.3.2", "EVALS.3.2", "CONVERGE_FLAG.3.2"})
      PUT_I_VALUE(FIND_SYM_P(name), 1, 99);
    PUT_B_VALUE(FIND_SYM_P("INVERT_FLAG.3.2"), 1, false);
  }

  std::string WRITTEN() {
    std::FILE* f = std::fopen(file_name.c_str(), "w");
    COPY_OBJECTS_CHILD(f, 2, &model);
    std::fclose(f);
    std::FILE* in = std::fopen(file_name.c_str(), "r");
    std::string text;
    for (int c; (c = std::fgetc(in)) != EOF;) text.push_back(static_cast<char>(c));
    std::fclose(in);
    return text;
  }

  bool READ_BACK(const std::string& text, std::string& why) {
    std::FILE* f = std::fopen(file_name.c_str(), "w");
    std::fputs(text.c_str(), f);
    std::fclose(f);
    f = std::fopen(file_name.c_str(), "r");
    bool ok = COPY_OBJECTS_PARENT(record, f, why);
    std::fclose(f);
    return ok;
  }
};

bool SAME_BITS(double x, double y) { return std::memcmp(&x, &y, sizeof x) == 0; }

TEST_F(RunResults, EveryValueComesBackUnchanged) {
  CHILD_VALUES();
  std::string text = WRITTEN();
  // The head, and the matrix row by row: VCV[1,2] is storage element 3.
  EXPECT_EQ(text.substr(0, 16), "3\n2\n2\na.3.2\n0.1\n");
  EXPECT_NE(text.find("VCV.3.2\n10.1\n30.1\n20.1\n40.1\nLOGLIKELIHOOD.3.2\n"),
            std::string::npos)
      << text;
  EXPECT_EQ(text.find("c."), std::string::npos);  // the reduced parameter has no results
  // No record is kept while RESULTS_FILE is empty.
  EXPECT_EQ(text.substr(text.size() - 15), "RESULTS_FILE\n0\n");
  CLEAR_VALUES();
  FREE_PARAMS = 0;
  std::string why;
  ASSERT_TRUE(READ_BACK(text, why)) << why;
  for (const auto& [name, value] : reals)
    EXPECT_TRUE(SAME_BITS(GET_R_VALUE(FIND_SYM_P(name), 1), value)) << name;
  for (int k = 1; k <= 4; ++k) EXPECT_EQ(GET_R_VALUE(FIND_SYM_P("VCV.3.2"), k), 10.0 * k + 0.1);
  EXPECT_EQ(GET_I_VALUE(FIND_SYM_P("ITERATIONS.3.2"), 1), 17);
  EXPECT_EQ(GET_I_VALUE(FIND_SYM_P("EVALS.3.2"), 1), -2147483647 - 1);
  EXPECT_EQ(GET_I_VALUE(FIND_SYM_P("CONVERGE_FLAG.3.2"), 1), 4);
  EXPECT_TRUE(GET_B_VALUE(FIND_SYM_P("INVERT_FLAG.3.2"), 1));
  EXPECT_EQ(FREE_PARAMS, 2);
}

// Anything but the names that run writes, in their order, with a value of
// the right kind after each, is the child's error, and nothing is taken.
TEST_F(RunResults, AnythingElseIsRefusedWhole) {
  CHILD_VALUES();
  const std::string good = WRITTEN();
  auto replaced = [&](const std::string& from, const std::string& to) {
    std::string text = good;
    text.replace(text.find(from), from.size(), to);
    return text;
  };
  struct CASE {
    std::string text;
    const char* why;
  } cases[] = {
      {replaced("3\n2\n", "4\n2\n"), "line 1 of its result file is not 3"},
      {replaced("3\n2\n2\n", "3\n1\n2\n"), "line 2 of its result file is not 2"},
      {replaced("3\n2\n2\n", "3\n2\n3\n"), "line 3 of its result file is not 2"},
      {replaced("b.LOW.3.2", "c.LOW.3.2"), "line 20 of its result file is not b.LOW.3.2"},
      {good.substr(0, good.find("INVERT_FLAG")), "its result file ends before INVERT_FLAG.3.2"},
      {good.substr(0, good.find("VCV.3.2") + 8), "its result file ends within VCV.3.2"},
      {replaced("INVERT_FLAG.3.2\n1\n", "INVERT_FLAG.3.2\n2\n"),
       "line 52 of its result file is no value of INVERT_FLAG.3.2"},
      {replaced("ITERATIONS.3.2\n17\n", "ITERATIONS.3.2\n17.5\n"),
       "line 44 of its result file is no value of ITERATIONS.3.2"},
      {good + "OUTFILENAME\n/etc/passwd\n", "its result file goes on after the last result"},
      {replaced("RESULTS_FILE\n0\n", "RESULTS_FILE\n2\n3,2,a\n"),
       "its result file does not count the records of RESULTS_FILE"},
      {replaced("RESULTS_FILE\n0\n", "RESULTS_FILE\n-1\n"),
       "its result file does not count the records of RESULTS_FILE"},
      {replaced("RESULTS_FILE\n0\n", "RESULTS_FILE\n1\n\n"),
       "line 57 of its result file is no record"},
      {replaced("RESULTS_FILE\n0\n", "RESULTS_FILE\n1\n3,2\ra\n"),
       "line 57 of its result file is no record"},
      {good.substr(0, good.find("RESULTS_FILE")), "its result file ends before RESULTS_FILE"},
  };
  for (const CASE& c : cases) {
    CLEAR_VALUES();
    FREE_PARAMS = 0;
    std::string why;
    EXPECT_FALSE(READ_BACK(c.text, why)) << c.why;
    EXPECT_EQ(why, c.why);
    EXPECT_EQ(GET_R_VALUE(FIND_SYM_P("a.3.2"), 1), 99);
    EXPECT_EQ(GET_I_VALUE(FIND_SYM_P("ITERATIONS.3.2"), 1), 99);
    EXPECT_EQ(FREE_PARAMS, 0);
  }
}

}  // namespace
}  // namespace tav
