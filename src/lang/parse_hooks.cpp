// The parser's hook up to the evaluator: see parse_hooks.h.
#include "lang/parse_hooks.h"

namespace tav {

PARSE_HOOK_TABLE PARSE_HOOKS;

}  // namespace tav
