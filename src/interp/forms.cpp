// Parameter forms (see forms.h).
#include "interp/forms.h"

#include <cmath>
#include <string>

#include "base/fatal.h"
#include "base/settings.h"
#include "interp/eval.h"
#include "lang/symbols/symtab.h"
#include "numlib/mathrules.h"

namespace tav {

namespace {

// Slots of a P_PARAM node: the form code and the covariate count, then the
// (covariate, coefficient) pairs.
constexpr int FORM_SLOT = 1;
constexpr int COUNT_SLOT = 2;

// Σ covariate · coefficient over the node's COVAR pairs.  RFUNC evaluates an
// integer covariate as an integer and converts it.  The covariate is
// evaluated before its coefficient, so of two failing arguments the
// covariate's error is the one reported.
double COVARIATE_SUM(const FUNC_REC* F, int32_t ncvs) {
  double XB = 0;
  for (int32_t i = 0; i < ncvs; ++i) {
    double x = RFUNC(F->ARG[COUNT_SLOT + 2 * i].EXPR);
    double b = RFUNC(F->ARG[COUNT_SLOT + 2 * i + 1].EXPR);
    XB += x * b;
  }
  return XB;
}

// The integer a slot holds: the parser puts the form code in an integer
// temporary, read here without the evaluator's dispatch since every
// parameter use of every observation reads it.
int32_t SLOT_INTEGER(const FUNC_REC* slot) {
  if (slot->FUNC == P_IDENT && slot->ARG.empty() && slot->V->STYPE == S_INTEGER &&
      slot->V->SUBDEF == nullptr)
    return GET_I_VALUE(slot->V, 1);
  return IFUNC(slot);
}

// Forms whose value is a plain formula of p and XB, without an argument
// check that could stop the program.
bool FORM_CANNOT_FAIL(FORM_TYPES form) {
  switch (form) {
    case FORM_FISHER:
    case FORM_LOGIT:
    case FORM_POWER:
    case FORM_POWEREXP: return false;
    default: return true;
  }
}

// A parameter's value p, read once per pass only when it cannot follow the
// observation.
bool HOLDS_STILL(const FUNC_REC* F) {
  return F->FUNC == P_PARAM && F->FTYPE == S_REAL_ && F->NARGS() >= COUNT_SLOT &&
         !MATCH_SPECIAL(F->V, SP_ISDATA);
}

}  // namespace

double FORM_VALUE(FORM_TYPES form, double p, double XB) {
  if (form == FORM_HAZARD) form = EXP_HAZARD ? FORM_LOGLIN : FORM_MULTIPLY;
  switch (form) {
    case FORM_ADD: return p + XB;
    case FORM_DIVIDE: return p / XB;
    case FORM_EXCESS_: return p * (1 + std::exp(XB));
    case FORM_EXPADD: return std::exp(p + XB);
    case FORM_FISHER: return FISHER(p + XB);
    case FORM_FISHERINV: return FISHERINV(p + XB);
    case FORM_INVADD: return 1 / p + XB;
    case FORM_INVERT: return 1 / (p + XB);
    case FORM_INVLOGLIN: return XB == 0 ? 1 / p : (1 / p) * std::exp(XB);
    case FORM_INVMULTIPLY: return XB / p;
    case FORM_LOGISTIC: return LOGISTIC(p + XB, ALT_LOGISTIC);
    case FORM_LOGIT: return LOGIT(p + XB);
    case FORM_LOGLIN: return XB == 0 ? p : p * std::exp(XB);
    case FORM_MULTIPLY: return p * XB;
    case FORM_POWER: return PWR(p, XB);
    case FORM_POWEREXP: return PWR(p, std::exp(XB));
    default: return p;  // FORM_UDF and NUMBER
  }
}

double XFORM_PARAM(const FUNC_REC* F) {
  FORM_TYPES form = static_cast<FORM_TYPES>(SLOT_INTEGER(F->SLOT(FORM_SLOT)));
  // The covariate pairs follow the two slots, so their number is known
  // without reading slot 2's temporary.
  int32_t ncvs = (F->NARGS() - COUNT_SLOT) / 2;
  // Most parameters are plain numbers without covariates: their value is
  // read without the form dispatch, in every observation of every evaluation.
  if (ncvs == 0 && (form == FORM_REAL || form == FORM_UDF)) return GET_R_VALUE(F->V, 1);
  double XB = ncvs > 0 ? COVARIATE_SUM(F, ncvs) : 0.0;
  return FORM_VALUE(form, GET_R_VALUE(F->V, 1), XB);
}

bool IS_STEADY_PARAM(const FUNC_REC* F) {
  if (!HOLDS_STILL(F) || F->NARGS() != COUNT_SLOT) return false;
  return FORM_CANNOT_FAIL(static_cast<FORM_TYPES>(SLOT_INTEGER(F->SLOT(FORM_SLOT))));
}

bool PREPARE_PARAM(const FUNC_REC* F, PARAM_PLAN& plan) {
  if (!HOLDS_STILL(F)) return false;
  int32_t ncvs = (F->NARGS() - COUNT_SLOT) / 2;
  if (ncvs > MAX_PREPARED_COVARS) return false;
  plan.NODE = F;
  plan.FORM = static_cast<FORM_TYPES>(SLOT_INTEGER(F->SLOT(FORM_SLOT)));
  // The link setting holds still during the pass as well.
  if (plan.FORM == FORM_HAZARD) plan.FORM = EXP_HAZARD ? FORM_LOGLIN : FORM_MULTIPLY;
  plan.P = GET_R_VALUE(F->V, 1);
  plan.NCVS = ncvs;
  for (int32_t i = 0; i < ncvs; ++i) {
    const FUNC_REC* b = F->ARG[COUNT_SLOT + 2 * i + 1].EXPR;
    plan.X[i] = F->ARG[COUNT_SLOT + 2 * i].EXPR;
    plan.X_IS_COLUMN[i] = PREPARE_COLUMN_READ(plan.X[i], plan.X_COLUMN[i]);
    plan.B_NODE[i] = IS_STEADY_PARAM(b) ? nullptr : b;
    plan.B[i] = plan.B_NODE[i] == nullptr ? XFORM_PARAM(b) : 0.0;
  }
  return true;
}

// The sum is formed, and its arguments evaluated, in COVARIATE_SUM's order,
// so the value is XFORM_PARAM's to the last bit and an error the same one.
double PREPARED_PARAM_VALUE(const PARAM_PLAN& plan) {
  if (plan.NCVS == 0 && (plan.FORM == FORM_REAL || plan.FORM == FORM_UDF)) return plan.P;
  double XB = 0;
  for (int32_t i = 0; i < plan.NCVS; ++i) {
    double x = plan.X_IS_COLUMN[i] ? COLUMN_VALUE(plan.X_COLUMN[i]) : RFUNC(plan.X[i]);
    double b = plan.B_NODE[i] == nullptr ? plan.B[i] : RFUNC(plan.B_NODE[i]);
    XB += x * b;
  }
  // The two hazard links, the forms met at every observation of most fits,
  // without the form dispatch: FORM_VALUE's formulas.
  if (plan.FORM == FORM_LOGLIN) return XB == 0 ? plan.P : plan.P * std::exp(XB);
  if (plan.FORM == FORM_MULTIPLY) return plan.P * XB;
  return FORM_VALUE(plan.FORM, plan.P, XB);
}

}  // namespace tav
