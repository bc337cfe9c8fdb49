// Distribution functions with standard errors (see distse.h).
#include "model/precision/distse.h"

#include <algorithm>
#include <array>

#include "base/settings.h"
#include "interp/datareader.h"
#include "interp/distnodes.h"
#include "lang/symbols/symtab.h"
#include "model/precision/vcv.h"
#include "numlib/mathrules.h"

namespace tav {

namespace {

// The time slots SXORFX takes over: t(open), t(close), the two truncation
// points.
constexpr int TIME_SLOTS = 4;

// A node reading a built-in real variable, as the parser builds one.
FUNC_REC READER(const char* name) {
  FUNC_REC node;
  node.FUNC = P_IDENT;
  node.FTYPE = S_REAL_;
  node.V = FIND_SYM_P(name);
  return node;
}

// The three functions at one time.
struct SFH {
  double S, F, H;
};

SFH AT_TIME(double T, FUNC_REC* FUNC) {
  return {SXORFX(T, FUNC, false, true), SXORFX(T, FUNC, true, false), SXORFX(T, FUNC, true, true)};
}

// Dᵀ V D scaled to a standard error.
double QUADRATIC_SE(const std::vector<double>& D, const std::vector<double>& V, uint16_t N) {
  double S = 0;
  for (uint16_t i = 0; i < N; ++i) {
    double H = 0;
    for (uint16_t j = 0; j < N; ++j) H += V[static_cast<size_t>(i) * N + j] * D[j];
    S += H * D[i];
  }
  return ESQRT(S) * DIST_ERR_C;
}

}  // namespace

double SXORFX(double TIME, FUNC_REC* F, bool FXFLAG, bool SXFLAG) {
  FUNC_REC open = READER("DFTIMEO");
  FUNC_REC close = READER("DFTIMEC");
  int slots = std::min<int>(TIME_SLOTS, std::min<int>(DF_INFO[F->SUBFUNC].N_TIME, F->NARGS()));
  std::array<FUNC_PTR, TIME_SLOTS> saved{};
  for (int k = 1; k <= slots; ++k) saved[k - 1] = F->SLOT(k);
  double saved_open = DFTIMEO, saved_close = DFTIMEC;
  for (int k = 1; k <= slots; ++k) F->SLOT(k) = nullptr;
  // Observation interval [t, oo) gives S(t); [t, t] the density; [t, t]
  // truncated on the left at t the density over S(t), the hazard.
  if (slots >= 1) F->SLOT(1) = &open;
  if (slots >= 2) F->SLOT(2) = &close;
  if (FXFLAG && SXFLAG && slots >= 3) F->SLOT(3) = &close;
  DFTIMEO = TIME;
  DFTIMEC = FXFLAG ? TIME : NUMERICINFIN;
  // Row ROWS + 3 of every data column holds its mean.
  if (CUR_VARS != nullptr) DATA_IDX = CUR_VARS->ROWS + 3;
  double value = CALLPDF(F);
  for (int k = 1; k <= slots; ++k) F->SLOT(k) = saved[k - 1];
  DFTIMEO = saved_open;
  DFTIMEC = saved_close;
  return value;
}

void GIVEDISTINFO(double T, FUNC_REC* FUNC, const std::vector<double>& V_CV_MAT,
                  const REAL_REFS& P, uint16_t N, bool INVERTOK, double& ST, double& SEST,
                  double& FT, double& SEFT, double& HT, double& SEHT) {
  SFH at = AT_TIME(T, FUNC);
  ST = at.S;
  FT = at.F;
  HT = at.H;
  SEST = SEFT = SEHT = NUMERICINFIN;
  if (!INVERTOK) return;
  N = ARRAY_DIMENSION(N, P.size(), V_CV_MAT.size());
  std::vector<double> DS(N), DF(N), DH(N);
  for (uint16_t i = 0; i < N; ++i) {
    double h = ESQRT(V_CV_MAT[static_cast<size_t>(i) * N + i]) * DIST_DX_SCALE;
    double saved = *P[i];
    *P[i] = saved + h;
    SFH up = AT_TIME(T, FUNC);
    *P[i] = saved - h;
    SFH down = AT_TIME(T, FUNC);
    *P[i] = saved;
    DS[i] = (up.S - down.S) / (2 * h);
    DF[i] = (up.F - down.F) / (2 * h);
    DH[i] = (up.H - down.H) / (2 * h);
  }
  SEST = QUADRATIC_SE(DS, V_CV_MAT, N);
  SEFT = QUADRATIC_SE(DF, V_CV_MAT, N);
  SEHT = QUADRATIC_SE(DH, V_CV_MAT, N);
}

}  // namespace tav
