// The statement parser: the program structure (blocks TAV ... END, each
// parsed and then run), the expression-list mode, and every statement kind
// with its node: declarations, assignments, bracketed lists, routine
// definitions, calls, control statements, timing blocks, plot statements
// and INCLUDE.  DATA and MODEL statements are handed to lang/modelparse.
// Calls: lang/scanner, lang/exprparse (expressions, type rules),
// lang/modelparse, lang/listing (verbose expression-list mode),
// interp/exec (running blocks, printing values), interp/eval (array bounds),
// lang/symbols/symtab.
// State: STATEMENT_SET, CALCMODE and the initialized flag (below); the
// current scope table changes around routine definitions.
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

// Resets the scanner and builds the statement-start set; runs once, before
// the first source is opened.
void INITPARSER();

// Parses and runs a whole source: blocks TAV ... END one after the other, or
// the expression-list mode when the source does not begin with TAV.  The
// empty name reads standard input.
void PARSER(const std::string& name);

// Reads, evaluates and prints expressions until END or the end of input.
void GETEXPRESSIONS();

// Runs one -e (statements) or -ex (expressions) source: the command-line
// argument indexed by COMMANDLINEEXE.
void PARSE_COMMANDLINE_SOURCE(bool as_statements);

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
