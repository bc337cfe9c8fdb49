// Whole fits of the generated Weibull data (bench/weibull_data.h) at 10^4,
// 10^5 and 10^6 rows (or the row counts given as arguments) with DIRECT,
// SIMPLEX and BFGS, for two models: the proportional-hazards model (a HAZARD
// covariate) and the accelerated-failure-time model (the covariate on the
// scale, LOGLIN, no HAZARD).  Each fit runs in its own process; its cost is
// that process's processor time less that of a process that only reads the
// data.  Prints evaluations, seconds per fit, the objective's nanoseconds per
// observation (fit seconds / evaluations / rows) and those of a hand-written
// loop computing the same log-likelihood, and the log-likelihoods reached.
#include <ctime>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "weibull_data.h"

namespace {

enum MODEL_KIND { PH, AFT };

const char* const HEADER =
    "TAV\n"
    "  PRINT_COUNTS = FALSE\n"
    "  PRINT_DATA_STATS = FALSE\n"
    "  PRINT_INFO = FALSE\n"
    "  PRINT_PARAMS = FALSE\n"
    "  PRINT_SE = FALSE\n"
    "  PRINT_BASIC = FALSE\n"
    "  DATAFILE(\"weibull.txt\")\n"
    "  DATA\n"
    "    time FIELD 1\n"
    "    status FIELD 2\n"
    "    x FIELD 3\n"
    "  END\n";

std::string MODEL_TEXT(MODEL_KIND kind) {
  std::string head = "  MODEL\n    DATA\n      PDF WEIBULL (time, IF status > 0.5 THEN time ELSE INFINITY END)\n";
  std::string params =
      kind == PH ? "        PARAM scale LOW = 1.0 HIGH = 100.0 START = 8.0 END\n"
                   "        PARAM shape LOW = 0.2 HIGH = 5.0 START = 1.0 END\n"
                   "        HAZARD COVAR x PARAM b LOW = -3.0 HIGH = 3.0 START = 0.0 END\n"
                 : "        PARAM scale LOW = 1.0 HIGH = 100.0 START = 8.0\n"
                   "          COVAR x PARAM b LOW = -3.0 HIGH = 3.0 START = 0.0 END\n"
                   "        END\n"
                   "        PARAM shape LOW = 0.2 HIGH = 5.0 START = 1.0 END\n";
  return head + params + "      END\n    END\n  RUN FULL\n  END\n";
}

std::string FIT_PROGRAM(MODEL_KIND kind, const char* method) {
  return std::string(HEADER) + "  METHOD = \"" + method + "\"\n" + MODEL_TEXT(kind) +
         "  REALWIDTH = 26\n  REALDECIMALS = 17\n  out : FILE\n  OPENWRITE(out, \"fit.txt\")\n"
         "  WRITELN(out, EVALS.1.1, \" \", scale.1.1, \" \", shape.1.1, \" \", b.1.1, \" \","
         " LOGLIKELIHOOD.1.1)\n  CLOSE(out)\nEND\n";
}

// The hand-written log-likelihoods: an event's log density, a censored
// time's log survival.
double HAND_PH(const std::vector<bench::OBS>& data, double a, double k, double b) {
  double total = 0;
  for (const bench::OBS& o : data) {
    double h = std::exp(b * o.x);
    double z = std::pow(o.time / a, k);
    double ll = -h * z;
    if (o.status > 0.5) ll += std::log(h * k / a) + (k - 1) * std::log(o.time / a);
    total += ll;
  }
  return total;
}

double HAND_AFT(const std::vector<bench::OBS>& data, double a, double k, double b) {
  double total = 0;
  for (const bench::OBS& o : data) {
    double ai = a * std::exp(b * o.x);
    double z = std::pow(o.time / ai, k);
    double ll = -z;
    if (o.status > 0.5) ll += std::log(k / ai) + (k - 1) * std::log(o.time / ai);
    total += ll;
  }
  return total;
}

double CPU_SECONDS() {
  timespec t;
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + 1e-9 * static_cast<double>(t.tv_nsec);
}

// Nanoseconds per observation of the hand loop, over enough passes for a
// tenth of a second.
double HAND_NS(MODEL_KIND kind, const std::vector<bench::OBS>& data, double a, double k, double b,
               double& ll) {
  int passes = std::max(1, static_cast<int>(2e6 / static_cast<double>(data.size())));
  double start = CPU_SECONDS();
  for (int i = 0; i < passes; ++i) ll = kind == PH ? HAND_PH(data, a, k, b) : HAND_AFT(data, a, k, b);
  return 1e9 * (CPU_SECONDS() - start) / (static_cast<double>(passes) * static_cast<double>(data.size()));
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<int> sizes = {10000, 100000, 1000000};
  if (argc > 1) {
    sizes.clear();
    for (int i = 1; i < argc; ++i) sizes.push_back(std::atoi(argv[i]));
  }
  char pattern[] = "/tmp/tav-bench-XXXXXX";
  std::string dir = mkdtemp(pattern);
  std::filesystem::current_path(dir);
  const char* methods[] = {"DIRECT", "SIMPLEX", "BFGS"};
  std::printf("%-4s %8s %-8s %7s %9s %9s %9s %6s %18s %18s\n", "kind", "rows", "method", "evals",
              "s/fit", "ns/obs", "hand ns", "ratio", "tav loglik", "hand loglik");
  for (int rows : sizes) {
    std::vector<bench::OBS> data = bench::GENERATE(rows);
    bench::WRITE_DATA(data, "weibull.txt");
    std::ofstream("read.tav") << HEADER << "END\n";
    double read_seconds = bench::RUN_PROGRAM("read.tav").cpu_seconds;
    for (MODEL_KIND kind : {PH, AFT}) {
      for (const char* method : methods) {
        std::ofstream("fit.tav") << FIT_PROGRAM(kind, method);
        bench::RUN_COST cost = bench::RUN_PROGRAM("fit.tav");
        double evals = 0, a = 0, k = 0, b = 0, ll = 0;
        std::ifstream("fit.txt") >> evals >> a >> k >> b >> ll;
        double fit_seconds = cost.cpu_seconds - read_seconds;
        double ns = 1e9 * fit_seconds / (evals * rows);
        double hand_ll = 0;
        double hand = HAND_NS(kind, data, a, k, b, hand_ll);
        std::printf("%-4s %8d %-8s %7.0f %9.3f %9.1f %9.1f %6.2f %18.8f %18.8f\n",
                    kind == PH ? "PH" : "AFT", rows, method, evals, fit_seconds, ns, hand,
                    ns / hand, ll, hand_ll);
      }
    }
    std::printf("(%d rows: reading the data alone took %.3f s)\n", rows, read_seconds);
  }
  std::filesystem::current_path("/");
  std::filesystem::remove_all(dir);
  return 0;
}
