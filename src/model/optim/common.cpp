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

}  // namespace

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
  for (int32_t iter = 1; iter <= BRENT_ITS; ++iter) {
    if (brent.CONVERGED(TOL, LARGE_ZERO)) break;
    double u = brent.NEXT(BRENT_MAGIC);
    brent.ACCEPT(u, LINE_OBJECTIVE(u, PA, XT, XI, IDX, NDIM, EVALS, M));
    if (EVALS >= MAXEVALS) break;
  }
  XMIN = brent.X;
  return brent.FX;
}

}  // namespace tav
