// The interpreter's hooks, up to the model layer and from the parser: see
// model_hooks.h.
#include "interp/model_hooks.h"

#include "interp/eval.h"
#include "lang/parse_hooks.h"

namespace tav {

MODEL_TYPE* CURM = nullptr;
MODEL_HOOK_TABLE MODEL_HOOKS;

void INSTALL_INTERP_HOOKS() { PARSE_HOOKS.INTEGER_NOW = IFUNC; }

}  // namespace tav
