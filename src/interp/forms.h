// Parameter forms: how a model parameter's fitted value p and its covariate
// vector give the working value p' that likelihood expressions see.
// Calls: interp/eval (covariates, coefficients), numlib/mathrules (FISHER,
// LOGIT, LOGISTIC, PWR), base/fatal.
// State: none; the settings ALT_LOGISTIC and EXP_HAZARD are read at every
// evaluation (by a prepared parameter, at every pass over the observations).
#pragma once

#include "catalog/catalog.h"
#include "interp/eval.h"
#include "lang/nodes.h"

namespace tav {

// p' for form code form, fitted value p and covariate sum XB.  FORM_HAZARD
// follows the link EXP_HAZARD selects.
double FORM_VALUE(FORM_TYPES form, double p, double XB);

// The value of a P_PARAM node: the parameter's form applied to its value and
// the sum of its covariate-coefficient products at the current observation.
double XFORM_PARAM(const FUNC_REC* F);

// Most covariate lists a prepared parameter takes; a longer one is evaluated
// by XFORM_PARAM.
constexpr int MAX_PREPARED_COVARS = 8;

// A parameter node prepared for one pass over the observations during which
// no variable changes: its value p, its form and those coefficients that are
// themselves parameters without covariates are read once, the covariates at
// every observation.
struct PARAM_PLAN {
  const FUNC_REC* NODE = nullptr;
  FORM_TYPES FORM = FORM_UDF;
  double P = 0;
  int32_t NCVS = 0;
  const FUNC_REC* X[MAX_PREPARED_COVARS] = {};     // covariates, evaluated at every observation
  bool X_IS_COLUMN[MAX_PREPARED_COVARS] = {};      // or read from their data column
  COLUMN_READ X_COLUMN[MAX_PREPARED_COVARS] = {};
  double B[MAX_PREPARED_COVARS] = {};              // coefficient values read once
  const FUNC_REC* B_NODE[MAX_PREPARED_COVARS] = {};  // or evaluated at every observation
};

// Whether F is a parameter node whose value is the same at every observation
// of such a pass: no covariates, a form that cannot fail, a value that is not
// data.  Its value is XFORM_PARAM(F), read once.
bool IS_STEADY_PARAM(const FUNC_REC* F);

// Prepares a parameter node with covariates for such a pass; false when it
// has to be evaluated by XFORM_PARAM (too many covariates, a value that is
// data).
bool PREPARE_PARAM(const FUNC_REC* F, PARAM_PLAN& plan);

// The prepared parameter's value at the current observation: XFORM_PARAM's.
double PREPARED_PARAM_VALUE(const PARAM_PLAN& plan);

}  // namespace tav
