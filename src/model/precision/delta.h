// Delta-method standard error of an expression of the estimates: the
// expression's central-difference gradient over the free parameters, with
// steps scaled by each parameter's standard error, against the covariance
// matrix.  A step of a quarter of a standard error is large: a forward
// difference there is biased by the curvature (by 80% near a turning
// point), a central one only by the third derivative.  The language's
// SETRANSFORM and PTRANSFORM are built on it; the evaluator reaches them
// through interp/model_hooks.
// Calls: interp/eval (RFUNC), model/precision/vcv (the run's matrix size),
// numlib/mathrules, base/settings.
// State: none; the parameters are restored after every trial.
#pragma once

#include <cstdint>
#include <vector>

#include "lang/model.h"
#include "lang/nodes.h"

namespace tav {

// FT := the value of FUNC at the parameters P refers to; SEFT := its
// standard error under the N x N matrix V_CV_MAT (row by row), numeric
// infinity when INVERTOK is false.
void GIVEFERROR(const FUNC_REC* FUNC, const std::vector<double>& V_CV_MAT, const REAL_REFS& P,
                uint16_t N, bool INVERTOK, double& FT, double& SEFT);

// SETRANSFORM(expression): the expression's delta-method standard error at
// the current estimates; a fatal error outside a model run.
double SETRANSFORM(const FUNC_REC* F);

// PTRANSFORM(v, s, expression), given the call's argument holder: the value
// goes to v and its standard error to s.
void DO_PTRANSFORM(const FUNC_REC* arguments);

}  // namespace tav
