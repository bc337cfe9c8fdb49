// The quasi-Newton search (METHOD "BFGS"): an inverse-Hessian approximation
// updated by the Broyden-Fletcher-Goldfarb-Shanno rule, gradients by
// central differences with steps scaled to each parameter and kept inside the
// box, a line search that asks for sufficient decrease and curvature, and
// bounds handled by projection: a parameter on a bound whose gradient points
// out of the box is held there for the iteration, and no step leaves the box.
// Projection, rather than a transformation of the parameters, lets an
// estimate sit exactly on its bound, keeps the objective the same function of
// the same parameters (so the curvature the search learns is the one the
// covariance step sees), and leaves LOW = HIGH an ordinary fixed parameter.
// Calls: model/optim/common (objective, stopping tests, progress line).
// State: none beyond one call's work arrays.
#pragma once

#include <cstdint>
#include <vector>

#include "model/optim/common.h"

namespace tav {

// The gradient of the objective at the point P refers to, whose objective
// value is F0, into G; the second differences the same evaluations give into
// CURV (0 where none is known).  Each component takes two evaluations: a
// central difference with the step cbrt(MACHINE_EPSILON) * max(|p|, 1), or,
// when the box leaves no room for it on one side, a second-order one-sided
// difference toward the roomier side (the step shrunk to fit).  A parameter
// with LOW = HIGH gets 0 and costs nothing.  The parameters are restored.
void BFGS_GRADIENT(uint16_t NP, const REAL_REFS& P, const REAL_REFS& MINV, const REAL_REFS& MAXV,
                   double F0, std::vector<double>& G, std::vector<double>& CURV, int32_t& EVALS,
                   MODEL_TYPE* M);

// The optimizer (see model/optim/common.h).  A start outside the box ends
// the call with ZFLAG 7 before any evaluation.
OPT_OUTCOME DO_BFGS(const OPT_PROBLEM& PROBLEM);

}  // namespace tav
