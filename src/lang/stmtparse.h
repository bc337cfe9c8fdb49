// The statement parser: every statement kind with its node: declarations,
// assignments, bracketed lists, routine definitions, calls, control
// statements, timing blocks, plot statements and INCLUDE.  DATA and MODEL
// statements are handed to lang/modelparse.  It builds trees and never runs
// them: driver/program runs each block once it is parsed.
// Calls: lang/scanner, lang/exprparse (expressions, type rules),
// lang/modelparse, lang/symbols/symtab; the evaluator of array bounds through
// lang/parse_hooks.
// State: STATEMENT_SET, CALCMODE, OUTER_TABLE and the initialized flag
// (below); the current scope table changes around routine definitions.
#pragma once

#include <cstdint>
#include <string>

#include "lang/nodes.h"
#include "lang/scanner.h"
#include "lang/statements.h"
#include "lang/symbols/symtab.h"

namespace tav {

// Token kinds that begin a statement (CURVE is added while a PLOT body is
// read).
extern STATE_SET STATEMENT_SET;
// The expression-list mode is running (false from start-up on).
extern bool CALCMODE;
// The parser's one-time initialization has been done.
extern bool PARSER_INITIALIZED;
// The outermost scope table, in which every block runs; set by INITPARSER.
extern TABLE_TYPE* OUTER_TABLE;

// Resets the scanner and builds the statement-start set; runs once, before
// the first source is opened.
void INITPARSER();

// Reads statements while the next token begins one; returns the first
// (none for an empty list).
STATEMENT_PTR GET_STATEMENTS();
// Reads one statement and appends its node(s) to the list first..last (both
// none for a new list).
void GET_A_STATEMENT(STATEMENT_PTR& first, STATEMENT_PTR& last);
// Appends a node of the kind at the given position.
STATEMENT_PTR NEW_STATEMENT_NODE(STATEMENT_PTR& first, STATEMENT_PTR& last, STATEMENTS kind,
                                 int32_t line, int32_t column);

// A bracketed list literal [ item, ... ] into slot.
void PARSE_DATAARRAY(FUNC_PTR& slot);

// The type and optional bounds after a name: ": [STATIC] type [bounds]";
// declares the name in the current table and returns its symbol.
SYM_ENTRY_TYPE* FORMAL_DEFINE_TAIL(std::string name, bool is_var, bool is_formal);

}  // namespace tav
