// Parameter forms: how a model parameter's fitted value p and its covariate
// vector give the working value p' that likelihood expressions see, and the
// delta-method standard error of any expression of the estimates
// (SETRANSFORM, PTRANSFORM).
// Calls: interp/eval (covariates, coefficients, PTRANSFORM targets),
// numlib/mathrules (FISHER, LOGIT, LOGISTIC, PWR), model/precision/delta
// (GIVEFERROR), model/runstate (CURM), driver/fatal.
// State: none; the settings ALT_LOGISTIC and EXP_HAZARD are read at every
// evaluation.
#pragma once

#include "lang/nodes.h"
#include "lang/symbols/catalog.h"

namespace tav {

// p' for form code form, fitted value p and covariate sum XB.  FORM_HAZARD
// follows the link EXP_HAZARD selects.
double FORM_VALUE(FORM_TYPES form, double p, double XB);

// The value of a P_PARAM node: the parameter's form applied to its value and
// the sum of its covariate-coefficient products at the current observation.
double XFORM_PARAM(const FUNC_REC* F);

// SETRANSFORM(expression): the expression's delta-method standard error at
// the current estimates; a fatal error outside a model run.
double SETRANSFORM(const FUNC_REC* F);

// PTRANSFORM(v, s, expression), given the call's argument holder: the value
// goes to v and its standard error to s.
void DO_PTRANSFORM(const FUNC_REC* arguments);

}  // namespace tav
