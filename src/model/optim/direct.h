// The direction-set search (METHOD "DIRECT" or "POWELL"): a cyclic coordinate
// search that minimizes one free parameter at a time over its whole
// [LOW, HIGH] interval with Brent's method (inside a bracket found near its
// value when a bound is open), visiting the coordinates in the order of the
// improvement each gave in the previous iteration.  A search that never
// left its start while the objective can still fall is not converged.
// Calls: model/optim/common (objective, Brent, stopping tests, progress).
// State: none beyond one call's work arrays.
#pragma once

#include <cstdint>
#include <vector>

#include "model/optim/common.h"

namespace tav {

// The coordinate order for the next iteration: SSRT (1-based coordinates)
// sorted by decreasing improvement D_LLIK, the coordinate searched last
// (LAST_D) never first.  LAST_D = -1 starts the order 1, 2, ... and clears
// D_LLIK.
void ORDER_DIMS(std::vector<int32_t>& SSRT, std::vector<double>& D_LLIK, int32_t LAST_D,
                uint16_t NDIMS);

// The optimizer (see model/optim/common.h).
OPT_OUTCOME DO_DIRECT(const OPT_PROBLEM& PROBLEM);

}  // namespace tav
