// The optimizers by name: the METHOD setting's words and the routine each
// one runs, for the model driver's runs and the profile refits of the
// likelihood limits.
// Calls: model/optim (the four optimizers).
// State: none.
#pragma once

#include <cstdint>
#include <string_view>

#include "model/optim/common.h"

namespace tav {

// The optimizer a METHOD name (compared exactly, case and all) runs:
// "POWELL" and "DIRECT" the direction-set search, "CGRADIENT1" and
// "CGRADIENT2" conjugate gradients, "SIMPLEX", "ANNEALING", "BFGS"; null for any
// other name, "NEWTON" included.
OPTIMIZER_FN FIND_OPTIMIZER(std::string_view method);

}  // namespace tav
