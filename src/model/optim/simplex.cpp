// The downhill simplex search (see simplex.h).
#include "model/optim/simplex.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "base/settings.h"
#include "catalog/catalog.h"
#include "interp/procs.h"
#include "model/optim/common.h"
#include "numlib/numtext.h"

namespace tav {

namespace {

// Copies column vertex of PX into the free parameters, so that the objective, which reads them
// through P, evaluates that vertex.
void SET_PARAMETERS(const REAL_REFS& P, SIMPLEX_MATRIX& PX, uint16_t NDIM, int32_t vertex) {
  for (int32_t j = 1; j <= NDIM; ++j) *P[j - 1] = PX(j, vertex);
}

void TRACE_ITERATION(SIMPLEX_MATRIX& PX, const std::vector<double>& Y, uint16_t NDIM, int32_t IHI,
                     double DELTALL, int32_t ITER, int32_t EVALS) {
  // The value shown is the worst vertex's (IHI), not the best.
  std::printf("Simplex it: %d (%d) ll = %s d(ll) = %s\n", ITER, EVALS,
              REALSTRING(Y[IHI - 1], 5, -4).c_str(), REALSTRING(DELTALL, 9, -8).c_str());
  std::string line;
  for (int32_t j = 1; j <= NDIM; ++j) {
    line += " P[" + std::to_string(j) + "]=" + REALSTRING(PX(j, IHI), 8, -8);
  }
  std::printf("%s\n", line.c_str());
}

// Writes each vertex's value, then its coordinates, to the output file.
void DUMP_VERTICES(SIMPLEX_MATRIX& PX, const std::vector<double>& Y, uint16_t NDIM) {
  for (int32_t k = 1; k <= NDIM + 1; ++k) {
    WRITELN_FILE(&FOUTFILE, "y, ylik " + INT2STR(k, 2) + " " + REALSTRING(Y[k - 1], 10, -10));
    std::string line;
    for (int32_t j = 1; j <= NDIM; ++j) line += " " + REALSTRING(PX(j, k), 10, -10);
    WRITELN_FILE(&FOUTFILE, line);
  }
}

}  // namespace

OPT_OUTCOME DO_SIMPLEX(const OPT_PROBLEM& PROBLEM) {
  const uint16_t NDIM = PROBLEM.NP;
  const REAL_REFS &START = PROBLEM.START, &MINV = PROBLEM.MINV, &P = PROBLEM.P;
  MODEL_TYPE* M = PROBLEM.M;
  OPT_OUTCOME R{PROBLEM.LLIK, 0, 0, 0, ZSTAT_NOTDONE};
  // A single vertex has nothing to rank: evaluate it and report convergence,
  // as the other methods do without free parameters.
  if (NDIM == 0) {
    R.LLIK = OBJECTIVE(NDIM, P, R.EVALS, M);
    R.ZFLAG = ZSTAT_CONVERGED;
    return R;
  }
  const int32_t MPTS = NDIM + 1;
  SIMPLEX_MATRIX PX(NDIM);
  std::vector<double> Y(static_cast<size_t>(MPTS));
  // Vertex NDIM + 1 is the start point; vertex i moves coordinate i only,
  // to half its distance to LOW.  Without a LOW that would be near 1e307,
  // where the objective is no number: the vertex then lies a local step
  // below the start.
  for (int32_t i = 1; i <= NDIM; ++i) {
    double start = *START[i - 1];
    // With an open LOW and a start of 5, LOCAL_STEP gives 0.5 and the vertex sits at 4.5; a start
    // of 0 gives -0.01.
    double moved = IS_OPEN_BOUND(*MINV[i - 1]) ? start - LOCAL_STEP(start)
                                               : (start - *MINV[i - 1]) / 2;
    for (int32_t k = 1; k <= MPTS; ++k) PX(i, k) = k == i ? moved : start;
  }
  // The starting vertices are evaluated without the bound check of CONSTRAIN_FUNC, each counted in
  // EVALS.
  for (int32_t k = 1; k <= MPTS; ++k) {
    SET_PARAMETERS(P, PX, NDIM, k);
    Y[k - 1] = OBJECTIVE(NDIM, P, R.EVALS, M);
  }
  SIMPLEX(P, MINV, PROBLEM.MAXV, PX, Y, NDIM, R.DELTALL, R.ITER, R.EVALS, PROBLEM.STARTTIME,
          PROBLEM.STARTDATE, R.ZFLAG, M);
  // Among equal smallest values the last vertex wins.
  int32_t b = 1;
  for (int32_t k = 1; k <= MPTS; ++k) {
    if (!(Y[k - 1] > Y[b - 1])) b = k;
  }
  if (DEBUG >= TRACE_SIMPLEX_VERTICES) DUMP_VERTICES(PX, Y, NDIM);
  // SIMPLEX leaves the parameters at the last point it evaluated, so the best vertex is copied
  // back here.
  SET_PARAMETERS(P, PX, NDIM, b);
  R.LLIK = Y[b - 1];
  return R;
}

void SIMPLEX(const REAL_REFS& P, const REAL_REFS& MINV, const REAL_REFS& MAXV, SIMPLEX_MATRIX& PX,
             std::vector<double>& Y, uint16_t NDIM, double& DELTALL, int32_t& ITER,
             int32_t& EVALS, int32_t STARTTIME, int32_t STARTDATE, int32_t& ZFLAG,
             MODEL_TYPE* M) {
  const int32_t MPTS = NDIM + 1;
  std::vector<double> PSUM(NDIM), PTRY(NDIM);
  // PSUM must match PX throughout: AMOTRY updates it when a vertex is replaced, and a shrink
  // recomputes it.
  COMPUTE_PSUM(PX, PSUM, NDIM);
  auto y = [&Y](int32_t i) -> double& { return Y[static_cast<size_t>(i - 1)]; };
  for (;;) {
    // IHI the worst vertex, INHI the next worst, ILO the best.
    int32_t ILO = 1, IHI, INHI;
    // IHI and INHI are seeded from the first two vertices. With Y = 3, 1, 2 the loop ends with IHI
    // = 1, INHI = 3, ILO = 2.
    if (y(1) > y(2)) {
      INHI = 2;
      IHI = 1;
    } else {
      INHI = 1;
      IHI = 2;
    }
    for (int32_t i = 1; i <= MPTS; ++i) {
      if (!(y(i) >= y(ILO))) ILO = i;
      if (y(i) > y(IHI)) {
        INHI = IHI;
        IHI = i;
      } else if (y(i) > y(INHI) && i != IHI) {
        INHI = i;
      }
    }
    // The spread between worst and best is the convergence measure; the progress line shows the
    // worst value.
    DELTALL = std::fabs(y(IHI) - y(ILO));
    if (DOPRINT(ITER)) PARTIALOUTPUT(P, NDIM, EVALS, ITER, y(IHI), DELTALL);
    if (!(DELTALL > EPSILON)) ZFLAG = ZSTAT_CONVERGED;
    // The stopping tests and the restart file write run once per pass, before any move.
    IS_DONE(NDIM, P, ITER, EVALS, STARTTIME, STARTDATE, ZFLAG);
    if (ZFLAG != ZSTAT_NOTDONE) break;
    ITER += 1;
    // Reflection of the worst vertex through the centroid of the others.
    double YTRY = AMOTRY(PTRY, MINV, MAXV, P, PX, Y, PSUM, NDIM, IHI, EVALS, -SIMPLEX_ALPHA, M);
    if (YTRY < y(ILO)) {
      // The reflected point is below y(ILO), so it has already replaced vertex IHI; this tries to
      // go further along the same line.
      AMOTRY(PTRY, MINV, MAXV, P, PX, Y, PSUM, NDIM, IHI, EVALS, SIMPLEX_GAMMA, M);
    } else if (YTRY >= y(INHI)) {
      // Worse than the second worst: contract, and if even that fails to beat the old worst value,
      // shrink every vertex halfway toward the best.
      double YSAVE = y(IHI);
      YTRY = AMOTRY(PTRY, MINV, MAXV, P, PX, Y, PSUM, NDIM, IHI, EVALS, SIMPLEX_BETA, M);
      if (YTRY >= YSAVE) {
        for (int32_t i = 1; i <= MPTS; ++i) {
          if (i == ILO) continue;
          for (int32_t j = 1; j <= NDIM; ++j) {
            PX(j, i) = 0.5 * (PX(j, i) + PX(j, ILO));
            *P[j - 1] = PX(j, i);
          }
          y(i) = CONSTRAIN_FUNC(NDIM, P, MINV, MAXV, EVALS, M);
        }
        COMPUTE_PSUM(PX, PSUM, NDIM);
      }
    }
    if (DEBUG >= TRACE_SIMPLEX_ITERATIONS) TRACE_ITERATION(PX, Y, NDIM, IHI, DELTALL, ITER, EVALS);
  }
}

double AMOTRY(std::vector<double>& PTRY, const REAL_REFS& MINV, const REAL_REFS& MAXV,
              const REAL_REFS& P, SIMPLEX_MATRIX& PX, std::vector<double>& Y,
              std::vector<double>& SUM, uint16_t NDIM, int32_t IHI, int32_t& EVALS, double FAC,
              MODEL_TYPE* M) {
  if (DEBUG >= TRACE_SIMPLEX_TRIALS) {
    if (FAC == -SIMPLEX_ALPHA) std::printf("alpha expansion\n");
    else if (FAC == SIMPLEX_BETA) std::printf("beta contraction\n");
    else if (FAC == SIMPLEX_GAMMA) std::printf("gamma extrapolation\n");
  }
  // The trial point is c * (1 - FAC) + worst * FAC, where c is the centroid of the other vertices.
  // For NDIM = 1, vertices 0 and 2 (worst) and FAC = -1: FAC1 = 2, FAC2 = 3, SUM = 2, so PTRY = 4
  // - 6 = -2.
  double FAC1 = (1 - FAC) / NDIM;
  double FAC2 = FAC1 - FAC;
  for (int32_t j = 1; j <= NDIM; ++j) {
    PTRY[j - 1] = SUM[j - 1] * FAC1 - PX(j, IHI) * FAC2;
    *P[j - 1] = PTRY[j - 1];
  }
  double YTRY = CONSTRAIN_FUNC(NDIM, P, MINV, MAXV, EVALS, M);
  // A point is replaced only when strictly better. A point outside the box gets a pseudolikelihood
  // above any value inside it, so it never displaces a vertex inside.
  if (YTRY < Y[IHI - 1]) {
    Y[IHI - 1] = YTRY;
    for (int32_t j = 1; j <= NDIM; ++j) {
      // SUM is updated incrementally rather than recomputed.
      SUM[j - 1] = SUM[j - 1] + PTRY[j - 1] - PX(j, IHI);
      PX(j, IHI) = PTRY[j - 1];
    }
  }
  return YTRY;
}

void COMPUTE_PSUM(SIMPLEX_MATRIX& PX, std::vector<double>& PSUM, uint16_t NDIM) {
  for (int32_t j = 1; j <= NDIM; ++j) {
    double sum = 0;
    for (int32_t i = 1; i <= NDIM + 1; ++i) sum += PX(j, i);
    PSUM[j - 1] = sum;
  }
}

}  // namespace tav
