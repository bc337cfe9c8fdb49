// Cost of one likelihood evaluation per observation: tav fits a Weibull
// model with one HAZARD covariate to 10^5 generated right-censored times, and
// every objective evaluation of the fit is timed; a hand-written loop then
// computes the same log-likelihood at tav's estimates.  Prints both costs in
// nanoseconds per observation, their ratio, and the two log-likelihoods.
#include <unistd.h>
#include <ctime>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "driver/startup.h"
#include "model/objective.h"
#include "model/optim/common.h"
#include "weibull_data.h"

namespace {

constexpr int ROWS = 100000;
constexpr int HAND_PASSES = 200;

using bench::OBS;

const char* PROGRAM =
    "TAV\n"
    "  PRINT_COUNTS = FALSE\n"
    "  PRINT_DATA_STATS = FALSE\n"
    "  DATAFILE(\"weibull.txt\")\n"
    "  DATA\n"
    "    time FIELD 1\n"
    "    status FIELD 2\n"
    "    x FIELD 3\n"
    "  END\n"
    "  MODEL\n"
    "    DATA\n"
    "      PDF WEIBULL (time, IF status > 0.5 THEN time ELSE INFINITY END)\n"
    "        PARAM scale LOW = 1.0 HIGH = 100.0 START = 8.0 END\n"
    "        PARAM shape LOW = 0.2 HIGH = 5.0 START = 1.0 END\n"
    "        HAZARD COVAR x PARAM b LOW = -3.0 HIGH = 3.0 START = 0.0 END\n"
    "      END\n"
    "    END\n"
    "  RUN FULL\n"
    "  END\n"
    "  REALWIDTH = 26\n"
    "  REALDECIMALS = 17\n"
    "  out : FILE\n"
    "  OPENWRITE(out, \"estimates.txt\")\n"
    "  WRITELN(out, scale.1.1, \" \", shape.1.1, \" \", b.1.1, \" \", LOGLIKELIHOOD.1.1)\n"
    "  CLOSE(out)\n"
    "END\n";

// Processor time of this thread, so that other work on the machine does not
// count.
double CPU_SECONDS() {
  timespec t;
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + 1e-9 * static_cast<double>(t.tv_nsec);
}

// Every objective evaluation of the fit, timed.
double TAV_SECONDS = 0;
int64_t TAV_EVALS = 0;

double TIMED_FUNC(uint16_t NP, const tav::REAL_REFS& P, int32_t& EVALS, tav::MODEL_TYPE* M) {
  double start = CPU_SECONDS();
  double value = tav::FUNC(NP, P, EVALS, M);
  TAV_SECONDS += CPU_SECONDS() - start;
  TAV_EVALS += 1;
  return value;
}

// The same log-likelihood written out: density of an event time, survival
// of a censored one, under S(t | x) = exp(-(t/a)^k e^(b x)).
double HAND_LOGLIK(const std::vector<OBS>& data, double a, double k, double b) {
  double total = 0;
  for (const OBS& o : data) {
    double h = std::exp(b * o.x);
    double z = std::pow(o.time / a, k);
    double ll = -h * z;
    if (o.status > 0.5) ll += std::log(h * k / a) + (k - 1) * std::log(o.time / a);
    total += ll;
  }
  return total;
}


}  // namespace

int main() {
  std::vector<OBS> data = bench::GENERATE(ROWS);
  char pattern[] = "/tmp/tav-bench-XXXXXX";
  std::string dir = mkdtemp(pattern);
  std::filesystem::current_path(dir);
  bench::WRITE_DATA(data, "weibull.txt");
  std::ofstream("bench.tav") << PROGRAM;

  tav::OBJECTIVE = TIMED_FUNC;
  char arg0[] = "tav", arg1[] = "-b", arg2[] = "-q", arg3[] = "bench.tav";
  char* argv[] = {arg0, arg1, arg2, arg3, nullptr};
  tav::TAV_MAIN(4, argv);

  double a = 0, k = 0, b = 0, tav_ll = 0;
  std::ifstream("estimates.txt") >> a >> k >> b >> tav_ll;
  double hand_ll = 0;
  double start = CPU_SECONDS();
  for (int pass = 0; pass < HAND_PASSES; ++pass) hand_ll = HAND_LOGLIK(data, a, k, b);
  double hand_seconds = CPU_SECONDS() - start;

  double tav_ns = 1e9 * TAV_SECONDS / (static_cast<double>(TAV_EVALS) * ROWS);
  double hand_ns = 1e9 * hand_seconds / (static_cast<double>(HAND_PASSES) * ROWS);
  std::printf("\nWeibull, one HAZARD covariate, right-censored, %d rows\n", ROWS);
  std::printf("estimates: scale %.6f shape %.6f b %.6f (true 10, 1.5, 0.5)\n", a, k, b);
  std::printf("log-likelihood: tav %.10f  hand-written %.10f\n", tav_ll, hand_ll);
  std::printf("tav objective:        %8.1f ns per observation (%lld evaluations)\n", tav_ns,
              static_cast<long long>(TAV_EVALS));
  std::printf("hand-written loop:    %8.1f ns per observation (%d passes)\n", hand_ns,
              HAND_PASSES);
  std::printf("ratio tav / hand:     %8.2f\n", tav_ns / hand_ns);
  std::filesystem::current_path("/");
  std::filesystem::remove_all(dir);
  return 0;
}
