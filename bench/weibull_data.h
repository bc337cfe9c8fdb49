// The generated survival data the benchmarks fit: Weibull times with scale
// 10, shape 1.5 and hazard multiplier exp(0.5 x), x standard normal,
// censored by a uniform time on (0, 30); and a way to run one tav program in
// a child process and measure its processor time and peak memory.
#pragma once

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "driver/startup.h"

namespace bench {

constexpr double TRUE_SCALE = 10, TRUE_SHAPE = 1.5, TRUE_B = 0.5, CENSOR_MAX = 30;

struct OBS {
  double time, status, x;
};

inline std::vector<OBS> GENERATE(int rows) {
  std::mt19937_64 rng(20240611);
  std::normal_distribution<double> normal;
  std::exponential_distribution<double> expo;
  std::uniform_real_distribution<double> uniform(0, CENSOR_MAX);
  std::vector<OBS> data(rows);
  for (OBS& o : data) {
    o.x = normal(rng);
    double t = TRUE_SCALE * std::pow(expo(rng) / std::exp(TRUE_B * o.x), 1 / TRUE_SHAPE);
    double c = uniform(rng);
    o.time = std::fmin(t, c);
    o.status = t <= c ? 1 : 0;
  }
  return data;
}

inline void WRITE_DATA(const std::vector<OBS>& data, const std::string& name) {
  FILE* f = std::fopen(name.c_str(), "w");
  for (const OBS& o : data) std::fprintf(f, "%.17g %g %.17g\n", o.time, o.status, o.x);
  std::fclose(f);
}

// What one child process cost.
struct RUN_COST {
  double cpu_seconds = 0;  // user + system
  double wall_seconds = 0;
  long peak_kib = 0;       // largest resident set
};

inline double WALL() {
  timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return static_cast<double>(t.tv_sec) + 1e-9 * static_cast<double>(t.tv_nsec);
}

inline RUN_COST WAIT_FOR(pid_t pid, double started) {
  int status = 0;
  rusage use{};
  wait4(pid, &status, 0, &use);
  RUN_COST cost;
  cost.wall_seconds = WALL() - started;
  cost.cpu_seconds = static_cast<double>(use.ru_utime.tv_sec + use.ru_stime.tv_sec) +
                     1e-6 * static_cast<double>(use.ru_utime.tv_usec + use.ru_stime.tv_usec);
  cost.peak_kib = use.ru_maxrss;
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) std::fprintf(stderr, "child failed\n");
  return cost;
}

// Runs "tav -b -q program" in a forked child (a fresh process, so each run
// starts from tav's initial state and its peak memory is its own).
inline RUN_COST RUN_PROGRAM(const std::string& program) {
  std::fflush(nullptr);
  double started = WALL();
  pid_t pid = fork();
  if (pid == 0) {
    std::string name = program;
    char arg0[] = "tav", arg1[] = "-b", arg2[] = "-q";
    char* argv[] = {arg0, arg1, arg2, name.data(), nullptr};
    std::exit(tav::TAV_MAIN(4, argv));
  }
  return WAIT_FOR(pid, started);
}

// Runs an outside command (for example wc -l) the same way.
inline RUN_COST RUN_COMMAND(const char* path, const char* arg0, const char* arg1,
                            const char* arg2) {
  std::fflush(nullptr);
  double started = WALL();
  pid_t pid = fork();
  if (pid == 0) {
    execl(path, arg0, arg1, arg2, static_cast<char*>(nullptr));
    std::_Exit(127);
  }
  return WAIT_FOR(pid, started);
}

}  // namespace bench
