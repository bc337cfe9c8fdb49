// Where the time of one whole fit goes: the generated Weibull data
// (bench/weibull_data.h, 10^5 rows or the count given as the first
// argument) are fitted by programs that each do one phase more than the one
// before: start-up only, reading the data, fitting (METHOD as the second
// argument, default DIRECT), the covariance matrix with its standard-error
// report, the likelihood confidence limits, and the remaining reports
// (estimates, likelihood and distribution tables).  Each runs in its own
// process (the least of three runs); a phase's cost is the difference of
// processor times.  Also
// prints the data reader's peak memory and `wc -l` on the same file.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "weibull_data.h"

namespace {

std::string PROGRAM(int phases, const std::string& method) {
  std::string p = "TAV\n  PRINT_COUNTS = FALSE\n  PRINT_DATA_STATS = FALSE\n";
  p += phases >= 5 ? "" : "  PRINT_INFO = FALSE\n  PRINT_PARAMS = FALSE\n";
  p += phases >= 3 ? "  PRINT_SE = TRUE\n" : "  PRINT_SE = FALSE\n";
  if (phases >= 4) p += "  PRINT_CI = TRUE\n";
  if (phases >= 5) p += "  PRINT_DISTS = TRUE\n  PRINT_VCV = TRUE\n";
  p += "  METHOD = \"" + method + "\"\n";
  if (phases >= 1) {
    p += "  DATAFILE(\"weibull.txt\")\n  DATA\n    time FIELD 1\n    status FIELD 2\n"
         "    x FIELD 3\n  END\n";
  }
  if (phases >= 2) {
    p += "  MODEL\n    DATA\n"
         "      PDF WEIBULL (time, IF status > 0.5 THEN time ELSE INFINITY END)\n"
         "        PARAM scale LOW = 1.0 HIGH = 100.0 START = 8.0 END\n"
         "        PARAM shape LOW = 0.2 HIGH = 5.0 START = 1.0 END\n"
         "        HAZARD COVAR x PARAM b LOW = -3.0 HIGH = 3.0 START = 0.0 END\n"
         "      END\n    END\n  RUN FULL\n  END\n"
         "  out : FILE\n  OPENWRITE(out, \"counts.txt\")\n"
         "  WRITELN(out, EVALS.1.1, \" \", VCV_EVALS.1.1, \" \", CI_EVALS.1.1)\n  CLOSE(out)\n";
  }
  return p + "END\n";
}

}  // namespace

int main(int argc, char** argv) {
  int rows = argc > 1 ? std::atoi(argv[1]) : 100000;
  std::string method = argc > 2 ? argv[2] : "DIRECT";
  char pattern[] = "/tmp/tav-bench-XXXXXX";
  std::string dir = mkdtemp(pattern);
  std::filesystem::current_path(dir);
  bench::WRITE_DATA(bench::GENERATE(rows), "weibull.txt");
  const char* names[] = {"start-up", "reading the data", "fitting", "covariance", "likelihood limits",
                         "reports"};
  double before = 0;
  long startup_kib = 0;
  std::printf("%d rows, METHOD %s (the reports' output goes to /dev/null)\n", rows, method.c_str());
  for (int phases = 0; phases <= 5; ++phases) {
    std::ofstream("phase.tav") << PROGRAM(phases, method);
    std::fflush(nullptr);
    int saved = dup(1);
    FILE* sink = std::freopen("/dev/null", "w", stdout);
    // The least of three runs: a phase is the difference of two whole
    // processes, and the machine's other work would otherwise swamp the
    // short ones.
    bench::RUN_COST cost = bench::RUN_PROGRAM("phase.tav");
    for (int again = 0; again < 2; ++again) {
      bench::RUN_COST next = bench::RUN_PROGRAM("phase.tav");
      if (next.cpu_seconds < cost.cpu_seconds) cost = next;
    }
    std::fflush(stdout);
    dup2(saved, 1);
    close(saved);
    (void)sink;
    std::printf("  %-18s %8.3f s  (process total %.3f s, peak %ld KiB)\n", names[phases],
                cost.cpu_seconds - before, cost.cpu_seconds, cost.peak_kib);
    if (phases == 0) startup_kib = cost.peak_kib;
    if (phases == 1) {
      std::printf("  data reader: %.3f s, %ld KiB above start-up (%.1f bytes per row); wc -l: ",
                  cost.cpu_seconds - before, cost.peak_kib - startup_kib,
                  1024.0 * static_cast<double>(cost.peak_kib - startup_kib) / rows);
      bench::RUN_COST wc = bench::RUN_COMMAND("/usr/bin/wc", "wc", "-l", "weibull.txt");
      std::printf("  (%.3f s, peak %ld KiB)\n", wc.cpu_seconds, wc.peak_kib);
    }
    before = cost.cpu_seconds;
  }
  double evals = 0, vcv = 0, ci = 0;
  std::ifstream("counts.txt") >> evals >> vcv >> ci;
  std::printf("  evaluations: fit %.0f, covariance %.0f, limits %.0f\n", evals, vcv, ci);
  std::filesystem::current_path("/");
  std::filesystem::remove_all(dir);
  return 0;
}
