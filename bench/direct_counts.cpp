// The direction-set search's iterations and evaluations on a fixed
// objective, to set beside bench/direct_transcription.py, which runs an
// independent transcription of the same search on the same objective.  The
// objective is the negative log-likelihood of the lung reference case's
// Weibull proportional-hazards model (tests/reference/weibull_ph_lung: the
// data file is the argument), summed observation by observation in file
// order with the C library's log, exp and pow, exactly as the transcription
// sums it, so that both searches see the same values to the last bit.
#include <cmath>
#include <cstdio>
#include <fstream>
#include <vector>

#include "base/settings.h"
#include "catalog/catalog.h"
#include "model/optim/common.h"
#include "model/optim/direct.h"
#include "numlib/mathrules.h"

namespace {

struct ROW {
  double t, status, agec, female;
};
std::vector<ROW> DATA;

double LUNG_NLL(uint16_t, const tav::REAL_REFS& P, int32_t& EVALS, tav::MODEL_TYPE*) {
  double a = *P[0], b = *P[1], ba = *P[2], bf = *P[3];
  double total = 0;
  for (const ROW& r : DATA) {
    double lh = ba * r.agec + bf * r.female;
    double z = std::pow(r.t / a, b) * std::exp(lh);
    double ll = -z;
    if (r.status > 0.5) ll = ll + (lh + std::log(b / a) + (b - 1) * std::log(r.t / a));
    total = total + ll;
  }
  EVALS += 1;
  return -total;
}

}  // namespace

int main(int argc, char** argv) {
  std::ifstream in(argc > 1 ? argv[1] : "tests/reference/weibull_ph_lung/data.txt");
  for (double t, s, age, sex; in >> t >> s >> age >> sex;) DATA.push_back({t, s, age - 62, sex - 1});
  tav::EPSILON = 1e-10;
  tav::MAXITER = 5000;
  tav::MAXEVALS = 100000;
  tav::MAXTIME = 0;
  tav::MINIMUM_ITS = 1;
  tav::BRENT_ITS = 200;
  tav::BRENT_MAGIC = 0.381966;
  tav::LARGE_ZERO = 1e-20;
  double start[4] = {300, 1, 0, 0}, low[4] = {10, 0.1, -1, -5}, high[4] = {5000, 10, 1, 5}, p[4];
  tav::REAL_REFS START, MINV, MAXV, P;
  for (int i = 0; i < 4; ++i) {
    START.push_back(&start[i]);
    MINV.push_back(&low[i]);
    MAXV.push_back(&high[i]);
    P.push_back(&p[i]);
  }
  tav::OBJECTIVE = LUNG_NLL;
  const tav::OPT_OUTCOME r = tav::DO_DIRECT({4, START, MINV, MAXV, P, 0, 0, 0, nullptr});
  std::printf("tav DIRECT:  iterations %d  evaluations %d  -loglik %.10f  flag %d\n", r.ITER,
              r.EVALS, r.LLIK, r.ZFLAG);
  std::printf("  at %.8g %.8g %.8g %.8g\n", p[0], p[1], p[2], p[3]);
  return 0;
}
