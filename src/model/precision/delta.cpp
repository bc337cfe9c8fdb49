// Delta-method standard error of an expression (see delta.h).
#include "model/precision/delta.h"

#include "interp/eval.h"
#include "lang/symbols/settings.h"
#include "model/precision/vcv.h"
#include "numlib/mathrules.h"

namespace tav {

void GIVEFERROR(const FUNC_REC* FUNC, const std::vector<double>& V_CV_MAT, const REAL_REFS& P,
                uint16_t N, bool INVERTOK, double& FT, double& SEFT) {
  FT = RFUNC(FUNC);
  SEFT = NUMERICINFIN;
  if (!INVERTOK) return;
  N = ARRAY_DIMENSION(N, P.size(), V_CV_MAT.size());
  std::vector<double> D(N);
  for (uint16_t i = 0; i < N; ++i) {
    double h = ESQRT(V_CV_MAT[static_cast<size_t>(i) * N + i]) * DIST_DX_SCALE;
    double saved = *P[i];
    *P[i] = saved + h;
    double up = RFUNC(FUNC);
    *P[i] = saved - h;
    double down = RFUNC(FUNC);
    *P[i] = saved;
    D[i] = (up - down) / (2 * h);
  }
  double S = 0;
  for (uint16_t i = 0; i < N; ++i) {
    double H = 0;
    for (uint16_t j = 0; j < N; ++j) H += V_CV_MAT[static_cast<size_t>(i) * N + j] * D[j];
    S += H * D[i];
  }
  SEFT = ESQRT(S) * DIST_ERR_C;
}

}  // namespace tav
