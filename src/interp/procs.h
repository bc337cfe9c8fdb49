// The intrinsic procedures: the dispatch of a procedure-call statement
// (ST_CALLPROC) and the writers of values to standard output, the output file
// and other text files.
// Calls: interp/eval (arguments), driver/fatal.
// State: none.
#pragma once

#include "lang/statements.h"

namespace tav {

// Runs one intrinsic-procedure call statement.
void CALL_INTRINSIC_PROC(const STATEMENT_TYPE* statement);

}  // namespace tav
