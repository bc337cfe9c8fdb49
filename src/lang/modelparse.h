// The DATA and MODEL statements and the PARAM clauses of likelihood
// expressions: the statement parser and the expression parser hand them here.
// Calls: lang/scanner, lang/exprparse, lang/stmtparse.
// State: whatever the model parser keeps about the model being parsed.
#pragma once

#include "lang/nodes.h"
#include "lang/statements.h"

namespace tav {

// DATA ... END, with DATA the next token; appends its node to first..last.
void PARSE_DATA_STATEMENT(STATEMENT_PTR& first, STATEMENT_PTR& last);
// MODEL ... END or PMODEL ... END (parallel), with the keyword the next
// token; appends its node to first..last.
void PARSE_MODEL_STATEMENT(STATEMENT_PTR& first, STATEMENT_PTR& last, bool parallel);

// Reads a PARAM clause into a P_PARAM node of two slots; the PARAM keyword
// has been consumed.
void INTR_PARAM(FUNC_PTR node);
// Reads the HAZARD clause of a distribution term into a P_PARAM node of two
// slots; HAZARD is the next token.
void INTR_HAZPARAM(FUNC_PTR node);

}  // namespace tav
