// Delta-method standard error of an expression (see delta.h).
#include "model/precision/delta.h"

#include <string>

#include "base/fatal.h"
#include "base/settings.h"
#include "interp/eval.h"
#include "interp/model_hooks.h"
#include "lang/symbols/symtab.h"
#include "model/precision/vcv.h"
#include "numlib/mathrules.h"

namespace tav {

void GIVEFERROR(const FUNC_REC* FUNC, const std::vector<double>& V_CV_MAT, const REAL_REFS& P,
                uint16_t N, bool INVERTOK, double& FT, double& SEFT) {
  // The value is taken at the estimates before any parameter moves, so it is returned even when
  // INVERTOK is false.
  FT = RFUNC(FUNC);
  SEFT = NUMERICINFIN;
  if (!INVERTOK) return;
  // The size used is N when P has at least N entries and the matrix has N*N cells. Otherwise it is
  // P's size when the matrix is that square, and otherwise 0, which leaves both loops empty.
  N = ARRAY_DIMENSION(N, P.size(), V_CV_MAT.size());
  std::vector<double> D(N);
  for (uint16_t i = 0; i < N; ++i) {
    // The step is the standard error times DIST_DX_SCALE. For example, a variance of 0.04 gives a
    // standard error of 0.2, and with a scale of 0.25 a step of 0.05.
    double h = ESQRT(V_CV_MAT[static_cast<size_t>(i) * N + i]) * DIST_DX_SCALE;
    // The parameter is restored from the saved value rather than by undoing the steps, so it comes
    // back exactly.
    double saved = *P[i];
    *P[i] = saved + h;
    double up = RFUNC(FUNC);
    *P[i] = saved - h;
    double down = RFUNC(FUNC);
    *P[i] = saved;
    D[i] = (up - down) / (2 * h);
  }
  // S accumulates Dᵀ V D. With one parameter, variance 0.04 and derivative 3, S = 0.36 and its
  // root is 0.6 before scaling.
  double S = 0;
  for (uint16_t i = 0; i < N; ++i) {
    double H = 0;
    for (uint16_t j = 0; j < N; ++j) H += V_CV_MAT[static_cast<size_t>(i) * N + j] * D[j];
    S += H * D[i];
  }
  SEFT = ESQRT(S) * DIST_ERR_C;
}

namespace {

// A run is active when the current model has its working arrays.
bool MODEL_RUN_ACTIVE() { return CURM != nullptr && !CURM->P.empty(); }

double STANDARD_ERROR(const FUNC_REC* F, double& value) {
  double se = 0;
  // The run's own count: FREE_PARAMS may have been assigned by the program.
  GIVEFERROR(F, CURM->VCV_MAT, CURM->P, static_cast<uint16_t>(CURM->P.size()), INVERT_FLAG,
             value, se);
  return se;
}

// Arguments 1 and 2 of PTRANSFORM must name real variables.
void CHECK_PTRANSFORM_TARGET(const FUNC_REC* node, int i) {
  std::string prefix = "Argument " + std::to_string(i) + " to PTRANSFORM was ";
  // The checks run in order, so a node that is not a variable is reported before its constness or
  // type is examined.
  if (node->FUNC != P_IDENT)
    FATALERROR(E_DAT, prefix + "not a variable, it was " + PART_INFO[node->FUNC].NAME);
  if (MATCH_SPECIAL(node->V, SP_CONST)) FATALERROR(E_DAT, prefix + "a constant");
  if (node->V->STYPE != S_REAL_) FATALERROR(E_DAT, prefix + "not a REAL variable");
}

}  // namespace

double SETRANSFORM(const FUNC_REC* F) {
  // This is checked first because STANDARD_ERROR reads CURM's arrays.
  if (!MODEL_RUN_ACTIVE())
    FATALERROR(E_RUN, "SETRANSFORM must be called from within a MODEL statement");
  // Only the standard error is returned; the expression's value is dropped.
  double value = 0;
  return STANDARD_ERROR(F, value);
}

void DO_PTRANSFORM(const FUNC_REC* arguments) {
  const FUNC_REC* v = arguments->SLOT(1);
  const FUNC_REC* s = arguments->SLOT(2);
  const FUNC_REC* expression = arguments->SLOT(3);
  CHECK_PTRANSFORM_TARGET(v, 1);
  CHECK_PTRANSFORM_TARGET(s, 2);
  // The argument checks come before the run check, so a malformed call reports its argument error
  // even outside a run.
  if (expression->FTYPE != S_INTEGER && expression->FTYPE != S_REAL_)
    FATALERROR(E_DAT, "Argument 3 to PTRANSFORM was not a REAL or INTEGER expression");
  if (!MODEL_RUN_ACTIVE())
    FATALERROR(E_RUN, "PTRANSFORM must be called from within a MODEL statement");
  double value = 0;
  double se = STANDARD_ERROR(expression, value);
  PUT_R_VALUE(v->V, GET_IDX(v), value);
  PUT_R_VALUE(s->V, GET_IDX(s), se);
}

}  // namespace tav
