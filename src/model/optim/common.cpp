// Services every optimizer shares (see common.h).
#include "model/optim/common.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <algorithm>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdio>
#include <string>

#include "base/fatal.h"
#include "base/settings.h"
#include "catalog/catalog.h"
#include "model/objective.h"
#include "model/progress.h"
#include "model/runstate.h"
#include "numlib/brent_step.h"
#include "numlib/dates.h"
#include "numlib/mathrules.h"
#include "numlib/numtext.h"
#include "platform/files.h"
#include "platform/os.h"

namespace tav {

OBJECTIVE_FN OBJECTIVE = FUNC;

namespace {

// A local step is this share of the variable's magnitude, which counts as
// at least SMALLEST_SCALE.
constexpr double LOCAL_STEP_SHARE = 0.1;
constexpr double SMALLEST_SCALE = 0.1;
// Growth of the bracketing steps (the golden ratio).
constexpr double BRACKET_GROWTH = 1.618034;
// The probe of CAN_STILL_FALL is this share of the local step.
constexpr double PROBE_SHARE = 0.01;

std::string RESTART_TEXT(uint16_t NP, const REAL_REFS& P) {
  std::string text;
  for (uint16_t i = 0; i < NP; ++i) text += DEFAULTREALSTRING(*P[i]) + "\n";
  return text;
}

[[noreturn]] void RESTART_FAILED(int err) {
  IOERROR(ERRNO_TO_CODE(err != 0 ? err : EIO, false), "writing restart FILE", STARTNAME);
}

// The restart file is written whole under a fresh name beside it, forced to
// the disk, and then renamed over it, so an interrupted run or a crash of the
// machine never leaves a half-written file for the next run to read.
void WRITE_RESTART_FILE(uint16_t NP, const REAL_REFS& P) {
  std::string temporary = TEMPORARY_PATTERN(STARTNAME);
  int fd = mkostemp(temporary.data(), O_CLOEXEC);
  if (fd < 0) RESTART_FAILED(errno);
  mode_t mask = umask(0);
  umask(mask);
  fchmod(fd, static_cast<mode_t>(0666) & ~mask);  // the mode a plain create would give
  std::string text = RESTART_TEXT(NP, P);
  FILE* f = fdopen(fd, "w");
  bool ok = f != nullptr && std::fwrite(text.data(), 1, text.size(), f) == text.size() &&
            std::fflush(f) == 0 && fsync(fd) == 0;
  int err = errno;
  if (f != nullptr) {
    if (std::fclose(f) != 0 && ok) {
      ok = false;
      err = errno;
    }
  } else {
    close(fd);
  }
  if (ok && std::rename(temporary.c_str(), STARTNAME.c_str()) != 0) {
    ok = false;
    err = errno;
  }
  if (!ok) {
    unlink(temporary.c_str());
    RESTART_FAILED(err);
  }
}

// f(u) of the line minimizer: parameter IDX set to u, or the step u along XI.
double LINE_OBJECTIVE(double u, const REAL_REFS& PA, std::vector<double>& XT,
                      const std::vector<double>& XI, uint16_t IDX, uint16_t NDIM, int32_t& EVALS,
                      MODEL_TYPE* M) {
  if (IDX == 0) return DIRECTION_FUNC(u, NDIM, PA, XT, XI, EVALS, M);
  *PA[IDX - 1] = u;
  return OBJECTIVE(NDIM, PA, EVALS, M);
}

// Brent's iterations from a prepared bracket.
double BRENT_LOOP(BRENT_STEP& brent, double TOL, double& XMIN, const REAL_REFS& PA,
                  std::vector<double>& XT, const std::vector<double>& XI, uint16_t IDX,
                  uint16_t NDIM, int32_t& EVALS, const int32_t& MAXEVALS, MODEL_TYPE* M) {
  for (int32_t iter = 1; iter <= BRENT_ITS; ++iter) {
    if (brent.CONVERGED(TOL, LARGE_ZERO)) break;
    double u = brent.NEXT(BRENT_MAGIC);
    brent.ACCEPT(u, LINE_OBJECTIVE(u, PA, XT, XI, IDX, NDIM, EVALS, M));
    if (EVALS >= MAXEVALS) break;
  }
  XMIN = brent.X;
  return brent.FX;
}

}  // namespace

bool IS_OPEN_BOUND(double bound) { return !(std::fabs(bound) < NUMERICINFIN / 2); }

double LOCAL_STEP(double x) { return LOCAL_STEP_SHARE * std::max(std::fabs(x), SMALLEST_SCALE); }

double LINE_TOLERANCE(int32_t ITER, uint16_t NP) {
  double tol = EPSILON;
  if (MINIMUM_ITS > 0 && ITER <= MINIMUM_ITS) tol = std::pow(10.0, MINIMUM_ITS - 1) * EPSILON;
  return std::max(MACHINEEPSILON, tol / (NP + 1));
}

LINE_BRACKET LOCAL_BRACKET(double LO, double X0, double F0, double HI, double STEP,
                           const REAL_REFS& PA, std::vector<double>& XT,
                           const std::vector<double>& XI, uint16_t IDX, uint16_t NDIM,
                           int32_t& EVALS, const int32_t& MAXEVALS, MODEL_TYPE* M) {
  auto f = [&](double u) { return LINE_OBJECTIVE(u, PA, XT, XI, IDX, NDIM, EVALS, M); };
  double up = std::min(X0 + STEP, HI);
  double down = std::max(X0 - STEP, LO);
  double fup = up > X0 ? f(up) : F0;
  // Walk on the falling side; a point equal to X0 (a bound) never falls.
  double direction = 1;
  double next = up;
  double fnext = fup;
  if (!(fup < F0)) {
    double fdown = down < X0 ? f(down) : F0;
    if (!(fdown < F0)) return LINE_BRACKET{down, X0, up, F0};
    direction = -1;
    next = down;
    fnext = fdown;
  }
  double prev = X0;
  double cur = next;
  double fcur = fnext;
  double bound = direction > 0 ? HI : LO;
  for (;;) {
    next = cur + BRACKET_GROWTH * (cur - prev);
    if (direction > 0 ? !(next < bound) : !(next > bound)) next = bound;
    if (next == cur || EVALS >= MAXEVALS) break;
    fnext = f(next);
    // cur lies between prev and next and below both: a bracket.
    if (!(fnext < fcur)) {
      return LINE_BRACKET{std::min(prev, next), cur, std::max(prev, next), fcur};
    }
    prev = cur;
    cur = next;
    fcur = fnext;
  }
  // A bound (or the evaluation limit) ends the walk: the best point is the
  // last one, next to the bound.
  return LINE_BRACKET{std::min(prev, cur), cur, std::max(prev, cur), fcur};
}

bool CAN_STILL_FALL(uint16_t NP, const std::vector<double>& STARTS, const REAL_REFS& P,
                    const REAL_REFS& MINV, const REAL_REFS& MAXV, double LLIK, int32_t& EVALS,
                    MODEL_TYPE* M) {
  for (uint16_t i = 0; i < NP; ++i)
    if (*P[i] != STARTS[i]) return false;
  // Falling by rounding noise alone is no fall.
  double floor = LLIK - MACHINEEPSILON * std::fabs(LLIK);
  for (uint16_t i = 0; i < NP; ++i) {
    double x = *P[i];
    double h = PROBE_SHARE * LOCAL_STEP(x);
    for (double u : {std::min(x + h, *MAXV[i]), std::max(x - h, *MINV[i])}) {
      if (u == x) continue;
      *P[i] = u;
      double f = OBJECTIVE(NP, P, EVALS, M);
      *P[i] = x;
      if (f < floor) return true;
    }
  }
  return false;
}

int32_t RUNNINGTIME(int32_t STARTTIME, int32_t STARTDAY) {
  int32_t time_now = 0;
  int32_t day_now = 0;
  GETSTARTTIME(time_now, day_now);
  // 64 bits: a start day far in the past must not wrap around.
  int64_t seconds = (int64_t{day_now} - STARTDAY) * SECONDSPERDAY + time_now - STARTTIME;
  return static_cast<int32_t>(std::clamp<int64_t>(seconds, INT32_MIN, INT32_MAX));
}

void IS_DONE(uint16_t NP, const REAL_REFS& P, int32_t ITER, int32_t EVAL, int32_t STARTTIME,
             int32_t STARTDAY, int32_t& ZFLAG) {
  PROGRESS_ITERATION(ITER);
  if (ITER >= MAXITER) {
    ZFLAG = ZSTAT_MAXITER;
  } else if (EVAL >= MAXEVALS) {
    ZFLAG = ZSTAT_MAXEVALS;
  } else if (MAXTIME >= 1) {
    if (RUNNINGTIME(STARTTIME, STARTDAY) > MAXTIME) ZFLAG = ZSTAT_MAXTIME;
  } else if (TERMFILE && EXISTS(TERMFILENAME)) {
    ZFLAG = ZSTAT_TERMFILE;
  }
  if (WRITESTARTFILE) WRITE_RESTART_FILE(NP, P);
}

bool DOPRINT(int32_t ITER) {
  return VERBOSE || (ITERATION_PRINT >= 1 && ITER % ITERATION_PRINT == 0);
}

void PARTIALOUTPUT(const REAL_REFS& P, uint16_t N, int32_t EVALS, int32_t ITS, double LIK,
                   double DELTA) {
  std::string line = std::to_string(ITS) + " (" + std::to_string(EVALS) + ")" + " ll: " +
                     REALSTRING(-LIK, 10, 2) + " del: " + REALSTRING(DELTA, 10, 4);
  std::string values = " P: ";
  for (uint16_t i = 0; i < N; ++i) values += REALSTRING(*P[i], 9, 3) + " ";
  std::printf("%s\n%s\n", line.c_str(), values.c_str());
}

// LARGEST_LIKELIHOOD is far above any objective a model can give (each
// observation adds at most LARGEST_LLIKELIHOOD), so a point outside the box
// never looks better than one inside.
double PSEUDOLIKELIHOOD(double distance) {
  return LARGEST_LIKELIHOOD + std::log(distance + 1);
}

double CONSTRAIN_FUNC(uint16_t NP, const REAL_REFS& P, const REAL_REFS& MINP,
                      const REAL_REFS& MAXP, int32_t& EVALS, MODEL_TYPE* M) {
  for (uint16_t i = 0; i < NP; ++i) {
    bool below = *P[i] < *MINP[i];
    if (!below && !(*P[i] > *MAXP[i])) continue;
    if (DEBUG >= TRACE_BOUNDS) {
      std::printf("Param %d%s.  Returning a large pseudolikelihood\n", i + 1,
                  below ? " < LOW" : " > HIGH");
    }
    return PSEUDOLIKELIHOOD(std::fabs(*P[i] - (below ? *MINP[i] : *MAXP[i])));
  }
  return OBJECTIVE(NP, P, EVALS, M);
}

double DIRECTION_FUNC(double X, uint16_t NP, const REAL_REFS& PA, std::vector<double>& XT,
                      const std::vector<double>& XI, int32_t& EVALS, MODEL_TYPE* M) {
  for (uint16_t i = 0; i < NP; ++i) {
    XT[i] = *PA[i];
    *PA[i] = *PA[i] + X * XI[i];
  }
  double f = OBJECTIVE(NP, PA, EVALS, M);
  for (uint16_t i = 0; i < NP; ++i) *PA[i] = XT[i];
  return f;
}

double BRENT(double AX, double BX, double CX, double TOL, double& XMIN, const REAL_REFS& PA,
             std::vector<double>& XT, const std::vector<double>& XI, uint16_t IDX,
             uint16_t NDIM, int32_t& EVALS, const int32_t& MAXEVALS, MODEL_TYPE* M) {
  BRENT_STEP brent(std::min(AX, CX), std::max(AX, CX), BX,
                   LINE_OBJECTIVE(BX, PA, XT, XI, IDX, NDIM, EVALS, M));
  return BRENT_LOOP(brent, TOL, XMIN, PA, XT, XI, IDX, NDIM, EVALS, MAXEVALS, M);
}

double BRENT_IN(const LINE_BRACKET& BRACKET, double TOL, double& XMIN, const REAL_REFS& PA,
                std::vector<double>& XT, const std::vector<double>& XI, uint16_t IDX,
                uint16_t NDIM, int32_t& EVALS, const int32_t& MAXEVALS, MODEL_TYPE* M) {
  BRENT_STEP brent(BRACKET.A, BRACKET.B, BRACKET.X, BRACKET.FX);
  // With IDX > 0 the parameter is left where the last trial put it until
  // XMIN, the parameter itself, receives the best point.
  return BRENT_LOOP(brent, TOL, XMIN, PA, XT, XI, IDX, NDIM, EVALS, MAXEVALS, M);
}

}  // namespace tav
