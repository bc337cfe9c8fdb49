// The listing of parsed expressions in a one-line prefix form, shown by the
// verbose expression-list mode before each value.
// Calls: lang/symbols/symtab (literal values), catalog (keywords),
// numlib/numtext (numbers).
// State: none; the listing goes to standard output without a line end.
#pragma once

#include "lang/nodes.h"

namespace tav {

void DUMPEXPR(const FUNC_REC* node);

}  // namespace tav
