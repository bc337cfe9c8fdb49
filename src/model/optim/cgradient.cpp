// The conjugate-gradient search (see cgradient.h).
#include "model/optim/cgradient.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <utility>

#include "base/checkpoint.h"
#include "base/settings.h"
#include "catalog/catalog.h"
#include "lang/symbols/symtab.h"
#include "model/optim/common.h"
#include "numlib/mathrules.h"
#include "numlib/numtext.h"

namespace tav {

namespace {

// Smallest step a finite difference scales from: values below it use it.
constexpr double SMALLEST_DX_BASE = 0.1;
// Share of the distance to LOW a backward difference may use when the box is
// narrower than the step on both sides.
constexpr double BOUNDED_DX_SHARE = 0.75;

void TRACE_COMPONENT(int32_t i, double LOGLIK, DIFF_METHOD kind, double other, double DX,
                     double g) {
  std::string line = std::to_string(i) + ": f(x): " + REALSTRING(LOGLIK, 8, 3);
  line += kind == DIFF_FORWARD ? " f(x+dx)= " : " f(x-dx)= ";
  line += REALSTRING(other, 8, 4) + " dx: " + REALSTRING(DX, 8, 4) + " f'(x)=" +
          REALSTRING(g, 8, 4);
  std::printf("%s\n", line.c_str());
}

}  // namespace

void C_GRADIENT(uint16_t NP, const REAL_REFS& START, const REAL_REFS& MINV, const REAL_REFS& MAXV,
                const REAL_REFS& P, double& LLIK, double& RELX, int32_t& ITER, int32_t& EVALS,
                int32_t STARTTIME, int32_t STARTDATE, int32_t& ZFLAG, MODEL_TYPE* M) {
  std::vector<double> G(NP), H(NP), XT(NP), XI(NP);
  bool METHOD1 = GET_INTERNAL_S("METHOD") == "CGRADIENT1";
  for (uint16_t i = 0; i < NP; ++i) *P[i] = *START[i];
  ITER = 0;
  EVALS = 0;
  ZFLAG = ZSTAT_NOTDONE;
  C_GRAD(NP, MINV, MAXV, P, XT, LLIK, RELX, ITER, EVALS, STARTTIME, STARTDATE, ZFLAG, METHOD1, G,
         H, XI, M);
}

void C_GRAD(uint16_t NP, const REAL_REFS& MINV, const REAL_REFS& MAXV, const REAL_REFS& P,
            std::vector<double>& XT, double& LLIK, double& RELX, int32_t& ITER, int32_t& EVALS,
            int32_t STARTTIME, int32_t STARTDAY, int32_t& ZFLAG, bool METHOD1,
            std::vector<double>& G, std::vector<double>& H, std::vector<double>& XI,
            MODEL_TYPE* M) {
  LLIK = 0;
  if (NP == 0) {
    LLIK = OBJECTIVE(NP, P, EVALS, M);
    RELX = 0;
    ZFLAG = ZSTAT_CONVERGED;
    return;
  }
  double FP = 0;
  CALCFG(NP, P, MINV, MAXV, XI, FP, EVALS, M);
  for (uint16_t j = 0; j < NP; ++j) {
    G[j] = -XI[j];
    H[j] = G[j];
    XI[j] = H[j];
  }
  for (;;) {
    ITER += 1;
    CHECKPOINT([&] { return "In cgradient iteration " + std::to_string(ITER); });
    LINEAR_MINIMIZE(P, MINV, MAXV, XT, XI, NP, LLIK, EVALS, MAXEVALS, M);
    RELX = std::fabs(LLIK - FP);
    if (DOPRINT(ITER)) PARTIALOUTPUT(P, NP, EVALS, ITER, LLIK, RELX);
    if (!(RELX > EPSILON)) {
      ZFLAG = ZSTAT_CONVERGED;
      return;
    }
    CALCFG(NP, P, MINV, MAXV, XI, FP, EVALS, M);
    double GG = 0;
    double DGG = 0;
    for (uint16_t j = 0; j < NP; ++j) {
      GG += G[j] * G[j];
      DGG += METHOD1 ? XI[j] * XI[j] : (XI[j] + G[j]) * XI[j];
    }
    if (GG == 0) {
      ZFLAG = ZSTAT_CONVERGED;
      return;
    }
    double GAM = DGG / GG;
    for (uint16_t j = 0; j < NP; ++j) {
      G[j] = -XI[j];
      H[j] = G[j] + GAM * H[j];
      XI[j] = H[j];
    }
    IS_DONE(NP, P, ITER, EVALS, STARTTIME, STARTDAY, ZFLAG);
    if (ZFLAG != ZSTAT_NOTDONE) return;
  }
}

void CALCFG(uint16_t N_PARS, const REAL_REFS& P, const REAL_REFS& MINV, const REAL_REFS& MAXV,
            std::vector<double>& G, double& LOGLIK, int32_t& EVALS, MODEL_TYPE* M) {
  LOGLIK = OBJECTIVE(N_PARS, P, EVALS, M);
  for (uint16_t i = 0; i < N_PARS; ++i) {
    double& x = *P[i];
    // The larger of SMALLEST_DX_BASE and the value itself, not of its
    // magnitude: a negative value gets the smallest step.
    double DX = std::max(SMALLEST_DX_BASE, x) * SQRTEPSILON;
    DIFF_METHOD kind = DIFF_BACKWARD;
    if (x - DX < *MINV[i]) kind = DIFF_FORWARD;
    if (kind == DIFF_FORWARD && x + DX > *MAXV[i]) kind = DIFF_BACKWARD;
    if (kind == DIFF_BACKWARD && x - DX < *MINV[i]) DX = BOUNDED_DX_SHARE * (x - *MINV[i]);
    double other;
    if (kind == DIFF_BACKWARD) {
      x = x - DX;
      other = OBJECTIVE(N_PARS, P, EVALS, M);
      x = x + DX;
      // A parameter with no room on either side (LOW = HIGH) has no slope to
      // measure; 0/0 would spread not-a-number through every direction.
      G[i] = DX != 0 ? (LOGLIK - other) / DX : 0;
      if (DEBUG >= TRACE_GRADIENT_KIND) std::fputs("B", stdout);
    } else {
      x = x + DX;
      other = OBJECTIVE(N_PARS, P, EVALS, M);
      x = x - DX;
      G[i] = (other - LOGLIK) / DX;
      if (DEBUG >= TRACE_GRADIENT_KIND) std::fputs("F", stdout);
    }
    if (DEBUG >= TRACE_GRADIENT) TRACE_COMPONENT(i + 1, LOGLIK, kind, other, DX, G[i]);
  }
}

void LINEAR_MINIMIZE(const REAL_REFS& P, const REAL_REFS& MINV, const REAL_REFS& MAXV,
                     std::vector<double>& XT, std::vector<double>& XI, uint16_t NP, double& LLIK,
                     int32_t& EVALS, const int32_t& MAXEVALS, MODEL_TYPE* M) {
  double AX = 0, XX = 0, BX = 0;
  BRACKET_MINIMUM(AX, XX, BX, NP, P, MINV, MAXV, XI);
  // Relative tolerance 0: the search ends on LARGE_ZERO, BRENT_ITS or MAXEVALS.
  double XMIN = 0;
  LLIK = BRENT(AX, XX, BX, 0, XMIN, P, XT, XI, 0, NP, EVALS, MAXEVALS, M);
  for (uint16_t j = 0; j < NP; ++j) {
    XI[j] = XMIN * XI[j];
    *P[j] = *P[j] + XI[j];
  }
}

void BRACKET_MINIMUM(double& AX, double& BX, double& CX, uint16_t NP, const REAL_REFS& P,
                     const REAL_REFS& MINV, const REAL_REFS& MAXV, const std::vector<double>& XI) {
  AX = NUMERICINFIN;
  CX = -NUMERICINFIN;
  for (uint16_t j = 0; j < NP; ++j) {
    // A coordinate the direction does not move cannot leave the box, even
    // from a bound (LARGE_ZERO standing in for it would close the segment).
    if (XI[j] == 0) continue;
    // A component too small to divide by stands in as LARGE_ZERO with its sign.
    double step = std::fabs(XI[j]) >= LARGE_ZERO ? XI[j] : (XI[j] < 0 ? -LARGE_ZERO : LARGE_ZERO);
    double TMPA = (*MAXV[j] - *P[j]) / step;
    double TMPC = (*MINV[j] - *P[j]) / step;
    if (!(TMPA >= TMPC)) std::swap(TMPA, TMPC);
    if (TMPA < AX) AX = TMPA;
    if (TMPC > CX) CX = TMPC;
  }
  BX = (AX + CX) / 2;
}

}  // namespace tav
