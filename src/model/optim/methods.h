// The optimizers by name: the METHOD setting's words and the routine each
// one runs, for the model driver's runs and the profile refits of the
// likelihood limits.
// Calls: model/optim (the four optimizers).
// State: none.
#pragma once

#include <cstdint>
#include <string_view>

#include "lang/model.h"

namespace tav {

// Every optimizer entry point has this shape; the arguments are described in
// model/optim/common.h.
using OPTIMIZER_FN = void (*)(uint16_t NP, const REAL_REFS& START, const REAL_REFS& MINV,
                              const REAL_REFS& MAXV, const REAL_REFS& P, double& LLIK,
                              double& DELTALL, int32_t& ITER, int32_t& EVALS, int32_t STARTTIME,
                              int32_t STARTDATE, int32_t& ZFLAG, MODEL_TYPE* M);

// The optimizer a METHOD name (compared exactly, case and all) runs:
// "POWELL" and "DIRECT" the direction-set search, "CGRADIENT1" and
// "CGRADIENT2" conjugate gradients, "SIMPLEX", "ANNEALING", "BFGS"; null for any
// other name, "NEWTON" included.
OPTIMIZER_FN FIND_OPTIMIZER(std::string_view method);

}  // namespace tav
