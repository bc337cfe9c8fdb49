// The optimizers by name (see methods.h).
#include "model/optim/methods.h"

#include "model/optim/annealing.h"
#include "model/optim/bfgs.h"
#include "model/optim/cgradient.h"
#include "model/optim/direct.h"
#include "model/optim/simplex.h"

namespace tav {

// Names are tested in this order and matched exactly; any other name, an empty or lowercase one
// included, reaches the null return, which a caller must test before calling it.
OPTIMIZER_FN FIND_OPTIMIZER(std::string_view method) {
  if (method == "POWELL" || method == "DIRECT") return DO_DIRECT;
  if (method == "CGRADIENT1" || method == "CGRADIENT2") return C_GRADIENT;
  if (method == "SIMPLEX") return DO_SIMPLEX;
  if (method == "ANNEALING") return DO_SIMANN;
  if (method == "BFGS") return DO_BFGS;
  return nullptr;
}

}  // namespace tav
