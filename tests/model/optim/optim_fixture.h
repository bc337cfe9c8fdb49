// Test support for the optimizers: a box of free parameters held in plain
// storage, closed-form objectives installed through the OBJECTIVE seam (no
// parsed model), a record of every point the objective saw, and a private
// directory for restart and termination files.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "interp/interp_fixture.h"
#include "model/objective.h"
#include "model/optim/common.h"
#include "model/runstate.h"
#include "platform/os.h"

namespace tav {

// Every point handed to the objective since the test began.
inline std::vector<std::vector<double>> EVALUATED;

inline std::vector<double> VALUES(uint16_t NP, const REAL_REFS& P) {
  std::vector<double> v;
  for (uint16_t i = 0; i < NP; ++i) v.push_back(*P[i]);
  return v;
}

inline double COUNTED(uint16_t NP, const REAL_REFS& P, int32_t& EVALS, double value) {
  EVALUATED.push_back(VALUES(NP, P));
  EVALS += 1;
  return value;
}

// Sum of (p_i - CENTER_i)^2: minimum 0 at CENTER.
inline std::vector<double> CENTER;
inline double QUADRATIC(uint16_t NP, const REAL_REFS& P, int32_t& EVALS, MODEL_TYPE*) {
  double f = 0;
  for (uint16_t i = 0; i < NP; ++i) f += (*P[i] - CENTER[i]) * (*P[i] - CENTER[i]);
  return COUNTED(NP, P, EVALS, f);
}

// A correlated quadratic in two parameters, (x-1)^2 + (y-2)^2 + (x-1)(y-2):
// minimum 0 at (1, 2), not reachable by one sweep of coordinate searches.
inline double TILTED(uint16_t NP, const REAL_REFS& P, int32_t& EVALS, MODEL_TYPE*) {
  double x = *P[0] - 1, y = *P[1] - 2;
  return COUNTED(NP, P, EVALS, x * x + y * y + x * y);
}

// Rosenbrock's valley: minimum 0 at (1, 1).
inline double ROSENBROCK(uint16_t NP, const REAL_REFS& P, int32_t& EVALS, MODEL_TYPE*) {
  double x = *P[0], y = *P[1];
  return COUNTED(NP, P, EVALS, (1 - x) * (1 - x) + 100 * (y - x * x) * (y - x * x));
}

// A constant objective.
inline double FLAT(uint16_t NP, const REAL_REFS& P, int32_t& EVALS, MODEL_TYPE*) {
  return COUNTED(NP, P, EVALS, 3.5);
}

class OptimTest : public InterpTest {
 protected:
  void SetUp() override {
    InterpTest::SetUp();
    EVALUATED.clear();
    STARTNAME.clear();
    TERMFILENAME.clear();
    char pattern[] = "/tmp/tav-optim-XXXXXX";
    DIR = mkdtemp(pattern);
  }
  void TearDown() override {
    OBJECTIVE = FUNC;
    std::filesystem::remove_all(DIR);
  }

  // One free parameter per row {start, low, high}; the parameters start at 0.
  void BOX(std::vector<std::vector<double>> rows) {
    NP = static_cast<uint16_t>(rows.size());
    start.clear(), low.clear(), high.clear(), p.assign(rows.size(), 0);
    for (const auto& r : rows) {
      start.push_back(r[0]);
      low.push_back(r[1]);
      high.push_back(r[2]);
    }
    START.clear(), MINV.clear(), MAXV.clear(), P.clear();
    for (size_t i = 0; i < rows.size(); ++i) {
      START.push_back(&start[i]);
      MINV.push_back(&low[i]);
      MAXV.push_back(&high[i]);
      P.push_back(&p[i]);
    }
  }

  using OUTCOME = OPT_OUTCOME;

  // Runs an optimizer on the box, the objective before the search being
  // LLIK_IN; the run started "now" by the clock.
  OUTCOME RUN(OPTIMIZER_FN optimizer, double llik_in = 0) {
    OPT_PROBLEM problem{NP, START, MINV, MAXV, P, llik_in, 0, 0, nullptr};
    GETSTARTTIME(problem.STARTTIME, problem.STARTDATE);
    return optimizer(problem);
  }
  OUTCOME RUN(OPTIMIZER_FN optimizer, const OUTCOME& before) { return RUN(optimizer, before.LLIK); }

  bool ALL_EVALUATED_INSIDE() const {
    for (const auto& point : EVALUATED) {
      for (size_t i = 0; i < point.size(); ++i) {
        if (point[i] < low[i] || point[i] > high[i]) return false;
      }
    }
    return true;
  }

  static std::string READ_TEXT(const std::string& name) {
    std::ifstream in(name, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }

  std::vector<std::string> DIR_ENTRIES() const {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(DIR)) {
      names.push_back(e.path().filename().string());
    }
    return names;
  }

  std::string DIR;
  uint16_t NP = 0;
  std::vector<double> start, low, high, p;
  REAL_REFS START, MINV, MAXV, P;
};

// The frozen clock advances 10 seconds per reading.
class SteppingClock : public OptimTest {
 protected:
  void SetUp() override {
    OptimTest::SetUp();
    setenv("SOURCE_DATE_EPOCH", "1800000000", 1);  // 2027-01-15 08:00:00 UTC
    setenv("TAV_TEST_CLOCK_STEP", "10", 1);
    INIT_HARDWARE();
  }
  void TearDown() override {
    setenv("TAV_TEST_CLOCK_STEP", "0", 1);
    INIT_HARDWARE();
    unsetenv("SOURCE_DATE_EPOCH");
    unsetenv("TAV_TEST_CLOCK_STEP");
    OptimTest::TearDown();
  }
};

}  // namespace tav
