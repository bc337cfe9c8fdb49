// Wall-clock gain of the parallel constructs: a PMODEL over a WITH family of
// 8 runs (a Weibull model with three HAZARD covariates, 10^4 generated
// right-censored rows) against the same MODEL, and a PFOR of 8 CPU-bound
// pieces against the same FOR.  Each program runs as the tav command runs
// it, in a process of its own; its wall-clock time is measured from the
// outside, so the children's work counts.  Prints both times, their ratio,
// the processor time each used (its own and its children's) over its wall
// time (how many processors it kept busy: other work on the machine lowers
// it), the number of processors online, and whether both forms gave the
// same results.
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "driver/startup.h"

namespace {

constexpr int ROWS = 10000;
constexpr int PIECES = 8;

// The generating model: scale 10, shape 1.5, hazard multiplier
// exp(0.5 x1 - 0.3 x2 + 0.2 x3), x standard normal, censoring uniform on
// (0, 30).
void WRITE_DATA(const std::string& name) {
  std::mt19937_64 rng(20240611);
  std::normal_distribution<double> normal;
  std::exponential_distribution<double> expo;
  std::uniform_real_distribution<double> uniform(0, 30);
  std::ofstream out(name);
  out.precision(17);
  for (int i = 0; i < ROWS; ++i) {
    double x1 = normal(rng), x2 = normal(rng), x3 = normal(rng);
    double h = std::exp(0.5 * x1 - 0.3 * x2 + 0.2 * x3);
    double t = 10 * std::pow(expo(rng) / h, 1 / 1.5);
    double c = uniform(rng);
    out << std::fmin(t, c) << ' ' << (t <= c ? 1 : 0) << ' ' << x1 << ' ' << x2 << ' ' << x3
        << '\n';
  }
}

// WITH scale shape (b1 b2 b3) gives 2^3 = 8 runs; each run's log-likelihood
// is written to the results file at full precision.
std::string MODEL_PROGRAM(const char* keyword) {
  std::string p =
      "TAV\n"
      "  PRINT_COUNTS = FALSE\n"
      "  PRINT_DATA_STATS = FALSE\n"
      "  OUTFILE(\"reports.txt\")\n"
      "  DATAFILE(\"weibull.txt\")\n"
      "  DATA\n"
      "    time FIELD 1\n"
      "    status FIELD 2\n"
      "    x1 FIELD 3\n"
      "    x2 FIELD 4\n"
      "    x3 FIELD 5\n"
      "  END\n";
  p += std::string("  ") + keyword + "\n";
  p +=
      "    DATA\n"
      "      PDF WEIBULL (time, IF status > 0.5 THEN time ELSE INFINITY END)\n"
      "        PARAM scale LOW = 1.0 HIGH = 100.0 START = 8.0 END\n"
      "        PARAM shape LOW = 0.2 HIGH = 5.0 START = 1.0 END\n"
      "        HAZARD COVAR x1 PARAM b1 LOW = -3.0 HIGH = 3.0 START = 0.0 END\n"
      "               COVAR x2 PARAM b2 LOW = -3.0 HIGH = 3.0 START = 0.0 END\n"
      "               COVAR x3 PARAM b3 LOW = -3.0 HIGH = 3.0 START = 0.0 END\n"
      "      END\n"
      "    END\n"
      "  RUN\n"
      "    WITH scale shape (b1 b2 b3)\n"
      "  END\n"
      "  REALWIDTH = 26\n"
      "  REALDECIMALS = 17\n"
      "  out : FILE\n"
      "  OPENWRITE(out, \"results.txt\")\n";
  for (int r = 1; r <= PIECES; ++r)
    p += "  WRITELN(out, LOGLIKELIHOOD.1." + std::to_string(r) + ")\n";
  p += "  CLOSE(out)\nEND\n";
  return p;
}

// Eight pieces of about a second each: a sum of square roots.
std::string LOOP_PROGRAM(const char* keyword) {
  return std::string(
             "TAV\n"
             "  REALWIDTH = 26\n"
             "  REALDECIMALS = 17\n"
             "  OUTFILE(\"results.txt\")\n"
             "  s : REAL\n"
             "  k : INTEGER\n"
             "  ") +
         keyword +
         " i = 1 TO 8 DO\n"
         "    s = 0\n"
         "    FOR k = 1 TO 1500000 DO s = s + SQRT(k + i) END\n"
         "    PRINTLN(i, \" \", s)\n"
         "  END\n"
         "END\n";
}

struct TIMES {
  double WALL;
  double CPU;  // the program's process and every child it waited for
};

// Runs the program as the tav command would, in a process of its own, and
// returns its times and its results file.
TIMES RUN(const std::string& program, std::string& results) {
  std::ofstream("bench.tav") << program;
  std::fflush(nullptr);
  auto start = std::chrono::steady_clock::now();
  pid_t pid = fork();
  if (pid == 0) {
    char arg0[] = "tav", arg1[] = "-b", arg2[] = "-q", arg3[] = "bench.tav";
    char* argv[] = {arg0, arg1, arg2, arg3, nullptr};
    std::freopen("/dev/null", "w", stdout);
    _exit(tav::TAV_MAIN(4, argv));
  }
  int status = 0;
  rusage usage{};
  wait4(pid, &status, 0, &usage);
  double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + 1e-6 * t.tv_usec; };
  std::ifstream in("results.txt");
  results.assign(std::istreambuf_iterator<char>(in), {});
  return {wall, seconds(usage.ru_utime) + seconds(usage.ru_stime)};
}

void COMPARE(const char* what, const char* sequential, const char* parallel) {
  std::string seq_results, par_results;
  bool model = std::string(what) == "model";
  TIMES seq = RUN(model ? MODEL_PROGRAM(sequential) : LOOP_PROGRAM(sequential), seq_results);
  TIMES par = RUN(model ? MODEL_PROGRAM(parallel) : LOOP_PROGRAM(parallel), par_results);
  std::printf("  %-6s %7.2f s wall (%.2f processors busy)\n", sequential, seq.WALL,
              seq.CPU / seq.WALL);
  std::printf("  %-6s %7.2f s wall (%.2f processors busy)\n", parallel, par.WALL,
              par.CPU / par.WALL);
  std::printf("  wall-clock ratio %s / %s: %.2f; same results: %s\n", sequential, parallel,
              seq.WALL / par.WALL, !seq_results.empty() && seq_results == par_results ? "yes" : "NO");
}

}  // namespace

int main() {
  char pattern[] = "/tmp/tav-bench-parallel-XXXXXX";
  std::string dir = mkdtemp(pattern);
  std::filesystem::current_path(dir);
  WRITE_DATA("weibull.txt");
  std::printf("processors online: %ld\n", sysconf(_SC_NPROCESSORS_ONLN));
  std::printf("WITH family of %d runs, Weibull with 3 HAZARD covariates, %d rows:\n", PIECES, ROWS);
  COMPARE("model", "MODEL", "PMODEL");
  std::printf("%d CPU-bound pieces (1.5e6 square roots each):\n", PIECES);
  COMPARE("loop", "FOR", "PFOR");
  std::filesystem::current_path("/");
  std::filesystem::remove_all(dir);
  return 0;
}
