// The MODEL (and PMODEL) and DATA statements, and the PARAM and HAZARD
// clauses of likelihood expressions: the model record with its parameters,
// run list and reductions, the per-run result variables, and the parsed data
// description.  modelparse.cpp holds the MODEL statement and the parameter
// clauses, modelparse_run.cpp the run list and the result variables,
// modelparse_data.cpp the DATA statement.
// Calls: lang/scanner, lang/exprparse (expressions, temporaries),
// lang/stmtparse (statement lists), lang/symbols/symtab, lang/run_results
// (the result-variable names), lang/parse_hooks (FIELD and LINE numbers are
// evaluated while parsing).
// State: the model being parsed and the model and run counters (below); the
// current scope table changes while a MODEL statement is parsed.
#pragma once

#include <cstdint>
#include <string>

#include "lang/datadesc.h"
#include "lang/model.h"
#include "lang/nodes.h"
#include "lang/statements.h"

namespace tav {

// The model whose MODEL statement is being parsed (none outside one; a nested
// MODEL statement restores the outer one when it ends).  Parse-time state
// only: the model driver keeps its own record of the model being run.
extern MODEL_TYPE* PARSING_MODEL;
// MODEL statements parsed so far; 0 at start-up, so model numbers follow the
// source order across all blocks.
extern int32_t MODELNUMBER;
// Runs of the model being parsed.
extern int32_t RUNNUMBER;

// Gives the counters their start-up values (no model parsed yet).
void RESET_MODEL_PARSER();

// DATA ... END, with DATA the next token; appends an ST_DATA node to
// first..last at the position of the closing END.
void PARSE_DATA_STATEMENT(STATEMENT_PTR& first, STATEMENT_PTR& last);
// MODEL ... END or PMODEL ... END (parallel), with the keyword the next
// token; appends an ST_MODEL node at the position of the closing END.
void PARSE_MODEL_STATEMENT(STATEMENT_PTR& first, STATEMENT_PTR& last, bool parallel);

// Reads a PARAM clause into a P_PARAM node (the PARAM keyword has been
// consumed).  Inside a MODEL statement the parameter joins that model.
//
// Layout of a P_PARAM node: V is the parameter; slot 1 is an identifier node
// on an INTEGER temporary holding the FORM_TYPES code; slot 2 one on an
// INTEGER temporary holding the number of covariate pairs; the pairs follow
// as real slots 3 and 4, 5 and 6, ... (covariate, coefficient), so NARGS()
// is 2 + 2 * pairs.
void INTR_PARAM(FUNC_PTR node);
// Reads the HAZARD clause of a distribution term into a P_PARAM node of the
// same layout (HAZARD is the next token); the term's own END closes it.
void INTR_HAZPARAM(FUNC_PTR node);

// ---- Pieces shared by the MODEL parser's files ----

// The run items after RUN (FULL, REDUCE, WITH) into the model's run list.
void RUNLIST(MODEL_TYPE* model);
// Declares the result variables of every run in the current table.
void MAKE_MODEL_VARS(MODEL_TYPE* model);
// Marks the parameters a reduce list holds fixed (CLASS 3) and undoes it.
void SEMI_REDUCE_PARAMS(MODEL_TYPE* model, const REDUCE_TYPE* reductions);
void SEMI_RESET_PARAMS(MODEL_TYPE* model);

// A statement list BEGIN ... END (BEGIN is the next token).
STATEMENT_PTR PARSE_BEGIN_LIST();
// A statement list up to its END (consumed).
STATEMENT_PTR PARSE_LIST_TO_END();

// A line of the parser trace (printed while DEBUG_PARSE is on).
void MODEL_TRACE(const std::string& line);

}  // namespace tav
