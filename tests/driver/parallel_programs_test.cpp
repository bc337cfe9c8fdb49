// Whole programs with parallel constructs, run as the tav command runs them
// (TAV_MAIN in a process of its own, under the test platform's identity), for
// what an end-to-end case cannot pin: reports that name a child's process
// identifier, the private directory left empty, and whole runs compared
// with each other.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "driver/startup.h"

namespace tav {
namespace {

struct RUN_OUTCOME {
  int STATUS;
  std::string OUT;
};

std::string READ_FILE(const std::string& name) {
  std::ifstream in(name, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

std::vector<std::string> LINES(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// The first twenty rows of the lung data (time, status).
const char* const LUNG20 =
    "306 1\n455 1\n1010 0\n210 1\n883 1\n1022 0\n310 1\n361 1\n218 1\n166 1\n"
    "170 1\n654 1\n728 1\n71 1\n567 1\n144 1\n613 1\n707 1\n61 1\n88 1\n";

const char* const WEIBULL_MODEL =
    "    PDATA\n"
    "      PDF WEIBULL (time, IF status > 0.5 THEN time ELSE INFINITY END)\n"
    "        PARAM scale LOW = 10.0 HIGH = 5000.0 START = 300.0 END\n"
    "        PARAM shape LOW = 0.1 HIGH = 10.0 START = 1.0 END\n"
    "      END\n"
    "    END\n";

class ParallelPrograms : public testing::Test {
 protected:
  std::string dir;

  void SetUp() override {
    char pattern[] = "/tmp/tav-parallel-programs-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir = pattern;
    std::filesystem::create_directory(dir + "/tmp");
    std::ofstream(dir + "/lung20.txt") << LUNG20;
  }

  void TearDown() override {
    std::error_code ignored;
    std::filesystem::remove_all(dir, ignored);
  }

  // Runs the program in a process of its own, in the scratch directory, with
  // the scratch directory's tmp as TMPDIR; its standard output and status.
  RUN_OUTCOME RUN(const std::string& program) {
    std::ofstream(dir + "/p.tav") << program;
    std::fflush(nullptr);
    pid_t pid = fork();
    if (pid == 0) {
      if (chdir(dir.c_str()) != 0) _exit(101);
      int out = open("out.txt", O_WRONLY | O_CREAT | O_TRUNC, 0644);
      dup2(out, 1);
      setenv("TMPDIR", (dir + "/tmp").c_str(), 1);
      setenv("TAV_TEST_PLATFORM", "1", 1);
      setenv("SOURCE_DATE_EPOCH", "1800000000", 1);
      setenv("TZ", "UTC", 1);
      char arg0[] = "tav", arg1[] = "-b", arg2[] = "-q", arg3[] = "p.tav";
      char* argv[] = {arg0, arg1, arg2, arg3, nullptr};
      int status = TAV_MAIN(4, argv);
      std::fflush(nullptr);
      _exit(status);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, READ_FILE(dir + "/out.txt")};
  }

  bool NOTHING_LEFT_IN_TMPDIR() const {
    return std::filesystem::is_empty(dir + "/tmp");
  }
};

// A piece that stops with a fatal error, a run that ends before handing its
// results over and two observations of a PDATA that stop are reported; the
// other pieces' output stands, the run's results are not taken, the failed
// observations count as not a number, and the program goes on to a later
// construct and ends normally.
TEST_F(ParallelPrograms, FailedPiecesAreReportedAndTheProgramGoesOn) {
  RUN_OUTCOME run = RUN(std::string() +
                        "TAV\n"
                        "  z : INTEGER\n"
                        "  z = 0\n"
                        "  PFOR i = 1 TO 3 DO\n"
                        "    IF i = 2 THEN WRITELN(1 DIV z) END\n"
                        "    WRITELN(\"piece \", i)\n"
                        "  END\n"
                        "  PRINT_COUNTS = FALSE\n"
                        "  PRINT_DATA_STATS = FALSE\n"
                        "  PRINT_BASIC = FALSE\n"
                        "  PRINT_INFO = FALSE\n"
                        "  PRINT_PARAMS = FALSE\n"
                        "  PRINT_SE = FALSE\n"
                        "  DATAFILE(\"lung20.txt\")\n"
                        "  DATA\n"
                        "    time FIELD 1\n"
                        "    status FIELD 2\n"
                        "  END\n"
                        "  PMODEL\n" +
                        WEIBULL_MODEL +
                        "  RUN\n"
                        "    FULL\n"
                        "    REDUCE shape = 1.0 THEN HALT END\n"
                        "  END\n"
                        "  WRITELN(\"run 1 taken: \", LOGLIKELIHOOD.1.1 < 0, \", run 2 not: \",\n"
                        "          LOGLIKELIHOOD.1.2 = 0)\n"
                        "  s = PDATA FORM = SUM\n"
                        "    IF time > 1000 THEN 1.0 * (1 DIV z) ELSE 1.0 END\n"
                        "  END\n"
                        "  WRITELN(\"sum with two failed observations: \", s)\n"
                        "  PBEGIN\n"
                        "    WRITELN(\"a later construct runs\")\n"
                        "  END\n"
                        "END\n");
  EXPECT_EQ(run.STATUS, 0);
  EXPECT_TRUE(std::regex_match(
      run.OUT, std::regex("piece 1\n"
                          "p\\.tav\\(5,34\\) Error \\(run time\\): Integer division by zero\n"
                          " Line 5 of p\\.tav\n"
                          "Child process [0-9]+ returned an error: exit status 1\n"
                          "piece 3\n"
                          "Child process [0-9]+ returned an error: its result file ends before 1\n"
                          "run 1 taken: TRUE, run 2 not: TRUE\n"
                          "(p\\.tav\\(32,[0-9]+\\) Error \\(run time\\): Integer division by zero\n"
                          " Line 32 of p\\.tav\n){2}"
                          "(Child process [0-9]+ returned an error: exit status 1\n){2}"
                          "sum with two failed observations: NaN *\n"
                          "a later construct runs\n")))
      << run.OUT;
  EXPECT_TRUE(NOTHING_LEFT_IN_TMPDIR());
}

// A fatal error in the program while pieces run (the loop's third item,
// reported at the loop's END) ends the program with status 1, but only once
// its children have ended (each leaves a mark after a pause) and their files
// are erased.
TEST_F(ParallelPrograms, AStopInTheProgramWaitsForItsChildrenAndLeavesNothing) {
  RUN_OUTCOME run = RUN(
      "TAV\n"
      "  f : FILE\n"
      "  z : INTEGER\n"
      "  z = 0\n"
      "  PFOR x = [1, 2, 1 DIV z] DO\n"
      "    SLEEP(300)\n"
      "    OPENWRITE(f, \"mark\" + INT2STR(x))\n"
      "    CLOSE(f)\n"
      "  END\n"
      "  WRITELN(\"not reached\")\n"
      "END\n");
  EXPECT_EQ(run.STATUS, 1);
  EXPECT_TRUE(std::regex_match(run.OUT, std::regex("p\\.tav\\(9,3\\) Error \\(run time\\): "
                                                   "Integer division by zero\n"
                                                   " Line 9 of p\\.tav\n")))
      << run.OUT;
  EXPECT_TRUE(std::filesystem::exists(dir + "/mark1"));
  EXPECT_TRUE(std::filesystem::exists(dir + "/mark2"));
  EXPECT_TRUE(NOTHING_LEFT_IN_TMPDIR());
}

// The runs of a PMODEL write the results file as MODEL's runs do: one
// header, then the runs in their order though the first run ends last (it
// waits for the second's mark), each record what the same run of a MODEL
// writes.  Records name their model: the PMODEL is model 1, the MODEL 2.
TEST_F(ParallelPrograms, RunsOfAPmodelWriteTheResultsFileInTheirOrder) {
  auto model = [](const char* kind, const char* file, const char* full, const char* reduced) {
    return std::string("  RESULTS_FILE = \"") + file + "\"\n  " + kind + "\n" +
           WEIBULL_MODEL + "  RUN\n    FULL" + full + "\n    REDUCE shape = 1.0" + reduced +
           "\n  END\n";
  };
  RUN_OUTCOME run = RUN(
      "TAV\n  f : FILE\n  PRINT_BASIC = FALSE\n  PRINT_INFO = FALSE\n  PRINT_PARAMS = FALSE\n"
      "  PRINT_SE = FALSE\n  PRINT_COUNTS = FALSE\n  PRINT_DATA_STATS = FALSE\n"
      "  DATAFILE(\"lung20.txt\")\n  DATA\n    time FIELD 1\n    status FIELD 2\n  END\n" +
      model("PMODEL", "pmodel.csv", " THEN WHILE NOT EXISTS(\"run2.done\") DO SLEEP(10) END END",
            " THEN OPENWRITE(f, \"run2.done\") CLOSE(f) END") +
      model("MODEL", "model.csv", "", "") + "END\n");
  ASSERT_EQ(run.STATUS, 0) << run.OUT;
  std::vector<std::string> parallel = LINES(READ_FILE(dir + "/pmodel.csv"));
  std::vector<std::string> sequential = LINES(READ_FILE(dir + "/model.csv"));
  ASSERT_EQ(parallel.size(), 4u) << READ_FILE(dir + "/pmodel.csv");
  ASSERT_EQ(sequential.size(), 4u) << READ_FILE(dir + "/model.csv");
  EXPECT_EQ(parallel[0].rfind("model,run,parameter,", 0), 0u);
  EXPECT_EQ(parallel[0], sequential[0]);
  const char* runs[] = {"1,1,scale,", "1,1,shape,", "1,2,scale,"};
  for (size_t k = 1; k < 4; ++k) {
    EXPECT_EQ(parallel[k].rfind(runs[k - 1], 0), 0u) << parallel[k];
    EXPECT_EQ("2" + parallel[k].substr(1), sequential[k]);
  }
  EXPECT_TRUE(NOTHING_LEFT_IN_TMPDIR());
}

// A process the program makes with FORK while a construct is open (here
// while the loop's third item is computed) holds a copy of the construct;
// when it ends (HALT), the children, their slots and their files stay the
// program's: the loop's output is whole and nothing is left behind.
TEST_F(ParallelPrograms, AProgramsForkLeavesTheOpenConstructAlone) {
  RUN_OUTCOME run = RUN(
      "TAV\n"
      "  FUNCTION forked_item(): INTEGER\n"
      "    pid : INTEGER\n"
      "    pid = FORK\n"
      "    IF pid = 0 THEN HALT END\n"
      "    pid = WAITPID(pid)\n"
      "    RETURN = 3\n"
      "  END\n"
      "  PFOR v = [1, 2, forked_item()] DO\n"
      "    SLEEP(200)\n"
      "    WRITELN(\"piece \", v)\n"
      "  END\n"
      "  WRITELN(\"done\")\n"
      "END\n");
  EXPECT_EQ(run.STATUS, 0);
  EXPECT_EQ(run.OUT, "piece 1\npiece 2\npiece 3\ndone\n");
  EXPECT_TRUE(NOTHING_LEFT_IN_TMPDIR());
}

// The pieces draw different numbers; the same program with RANDOMSEED set
// gives the same output twice, another seed other numbers; and the
// program's own draw after the loop is the one it makes without the loop.
TEST_F(ParallelPrograms, RandomNumbersOfPiecesRepeatWithTheSeed) {
  auto program = [](int seed, bool loop) {
    return "TAV\n  RANDOMSEED = " + std::to_string(seed) + "\n" +
           (loop ? "  PFOR i = 1 TO 4 DO WRITELN(\"piece \", RAND, \" \", RAND) END\n" : "") +
           "  WRITELN(\"program \", RAND)\nEND\n";
  };
  RUN_OUTCOME first = RUN(program(7, true));
  RUN_OUTCOME second = RUN(program(7, true));
  RUN_OUTCOME other = RUN(program(8, true));
  RUN_OUTCOME without = RUN(program(7, false));
  ASSERT_EQ(first.STATUS, 0);
  EXPECT_EQ(first.OUT, second.OUT);
  std::vector<std::string> lines = LINES(first.OUT);
  ASSERT_EQ(lines.size(), 5u) << first.OUT;
  std::set<std::string> draws;
  for (int k = 0; k < 4; ++k) {
    std::istringstream piece(lines[k]);
    std::string word, a, b;
    piece >> word >> a >> b;
    EXPECT_EQ(word, "piece");
    draws.insert(a);
    draws.insert(b);
  }
  EXPECT_EQ(draws.size(), 8u) << first.OUT;
  EXPECT_EQ(lines[4], LINES(without.OUT).at(0));
  EXPECT_NE(LINES(other.OUT).at(0), lines[0]);
}

}  // namespace
}  // namespace tav
