// The statement executor: runs statement lists, sets the error position for
// each statement, performs assignments with their conversions, runs the
// control statements (IF, REPEAT, WHILE, every FOR style, compound blocks),
// the timing blocks, calls of user procedures, and carries BREAK, CONTINUE
// and EXIT upward as the statement outcome.  It also prints the value of one
// expression for the calculator modes.
// Calls: interp/eval (expressions, argument binding), interp/procs
// (intrinsic procedures), interp/parallel (the pieces of PBEGIN and PFOR),
// lang/symbols/symtab, platform/os (clock, PARALLEL_OS), base/fatal,
// base/checkpoint (a stop signal ends the run between statements).
// State: the user-routine call depth and its limit (below); the error
// position ERR and the profiling built-ins it writes.
#pragma once

#include <cstdint>

#include "base/fatal.h"
#include "lang/nodes.h"
#include "lang/statements.h"
#include "lang/symbols/symtab.h"

namespace tav {

enum XRESULT : uint8_t { X_OK_, X_BREAK, X_CONTINUE, X_EXIT };

// Deepest nesting of user procedure and function calls; a deeper call is a
// fatal run-time error, and so is a call when the stack runs low.  Starts at
// DEFAULT_MAX_RECURSION; the driver lowers it on a smaller stack.
extern int32_t MAX_RECURSION;
// Current nesting of user procedure and function calls.
extern int32_t CALL_DEPTH;

// Runs a statement list; parallel is true only for the inner list of a
// parallel compound statement, whose statements then run as pieces of their
// own (child processes) and which always ends with X_OK_.
XRESULT RUN_STATEMENTS(const STATEMENT_TYPE* list, bool parallel);

// One assignment or declaration statement.
XRESULT EXECUTE_ASSIGNMENT(const ASS_TYPE* ass, int32_t line);

// Evaluates expr once per flat element index from..to of sym and stores it
// with the conversion of the target's type.
void DO_ASSIGN(SYM_ENTRY_TYPE* sym, int32_t from, int32_t to, const FUNC_REC* expr);

// Copies element j of source into element i of target, with conversion.
void DO_ASSIGN_S(SYM_ENTRY_TYPE* target, int32_t i, const SYM_ENTRY_TYPE* source, int32_t j);

// Stores a bracketed list literal into an array (first subscript fastest).
void ASSIGN_DATAARRAY(SYM_ENTRY_TYPE* target, const SUBDEF_TYPE* subdef, const FUNC_REC* list,
                      int32_t base, int32_t level, int32_t stride);

// A zero FOR step is a fatal run-time error.
void CHECKSTEP(double step);

// Calls a user procedure (ST_CALL_USERPROC).
XRESULT EXECUTE_CALLUPROC(const STATEMENT_TYPE* statement);

// Keeps the error position of the statement that calls a user routine: the
// routine's body must not leave its own position behind for a later error of
// the calling statement.
struct SAVED_POSITION {
  int32_t LINE = ERR.LINE;
  int32_t COL = ERR.COL;
  ~SAVED_POSITION() {
    ERR.LINE = LINE;
    ERR.COL = COL;
  }
};

// Counts one more nested user-routine call, stopping the run past
// MAX_RECURSION; LEAVE_USER_ROUTINE undoes it.
void ENTER_USER_ROUTINE();
inline void LEAVE_USER_ROUTINE() { --CALL_DEPTH; }

// Evaluates an expression by its own type and prints its value on a line of
// the output file (the calculator modes).
void EXECUTE_AN_EXPRESSION(const FUNC_REC* expr);

}  // namespace tav
