// The parser's one call up: array bounds and FIELD/LINE numbers are integer
// expressions evaluated while parsing.  The interpreter fills the hook at
// start-up (INSTALL_INTERP_HOOKS); the parser only builds trees.
// Calls: nothing.
// State: PARSE_HOOKS below.
#pragma once

#include <cstdint>

#include "lang/nodes.h"

namespace tav {

struct PARSE_HOOK_TABLE {
  // The value of an INTEGER expression whose symbols all have values now.
  int32_t (*INTEGER_NOW)(const FUNC_REC* expression) = nullptr;
};
extern PARSE_HOOK_TABLE PARSE_HOOKS;

}  // namespace tav
