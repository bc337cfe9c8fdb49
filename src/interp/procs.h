// The intrinsic procedures: the dispatch of a procedure-call statement
// (ST_CALLPROC) and the procedures themselves, in two families: text input
// and output with the file procedures (procs_io.cpp) and the system
// procedures — directories, dates and times, halting, sleeping, seeding,
// symbol dumps (procs_system.cpp).  The data procedures are interp/dataprocs;
// the plot-file procedures are not part of this build and stop in one place.
// Calls: interp/eval (arguments), interp/textfiles (file records), platform
// (directories, clock, processes), interp/dataprocs, lang/symbols, base/fatal.
// State: none of its own.
#pragma once

#include <cstdint>
#include <string>

#include "base/tavfile.h"
#include "interp/textfiles.h"
#include "lang/nodes.h"
#include "lang/statements.h"
#include "lang/symbols/symtab.h"

namespace tav {

// Runs one intrinsic-procedure call statement.
void CALL_INTRINSIC_PROC(const STATEMENT_TYPE* statement);

// ---- Text input and output (procs_io.cpp) ----

// WRITE, WRITELN, PRINT, PRINTLN, WRITEPLOT, WRITEPLOTLN: the arguments of a
// holder node written to the destination, each followed by WRITEDELIMITER; a
// FILE argument becomes the destination for the rest.
void DO_WRITE(TAV_FILE* file, const FUNC_REC* arguments, bool newline);
// READ, READLN: values read into the variables the arguments name; a FILE
// argument becomes the source for the rest.  READLN then skips the rest of
// the line.
void DO_READ(TAV_FILE* file, const FUNC_REC* arguments, bool newline);
// CLOSE, FLUSH, OPENAPPEND, OPENREAD, OPENWRITE with their arguments.
void FILE_PROCEDURE(IPR_TYPE procedure, const FUNC_REC* arguments);

// ---- System procedures (procs_system.cpp) ----

void CHDIR_PROCEDURE(const FUNC_REC* arguments);
void RMDIR_PROCEDURE(const FUNC_REC* arguments);
void MKDIR_PROCEDURE(const FUNC_REC* arguments);
void ERASE_PROCEDURE(const FUNC_REC* arguments);
void RENAME_PROCEDURE(const FUNC_REC* arguments);
void DATAFILE_PROCEDURE(const FUNC_REC* arguments);
void EXEC_PROCEDURE(const FUNC_REC* arguments);
// INC and DEC: step is +1 or -1.
void STEP_PROCEDURE(const FUNC_REC* arguments, int32_t step, const char* keyword);
void GETDATE_PROCEDURE(const FUNC_REC* arguments);
void GETTIME_PROCEDURE(const FUNC_REC* arguments);
void FILETIME_PROCEDURE(const FUNC_REC* arguments);
void DUMPSYMBOL_PROCEDURE(const FUNC_REC* arguments);
void DUMPTABLE_PROCEDURE();
void SEED_PROCEDURE(const FUNC_REC* arguments);
void SLEEP_PROCEDURE(const FUNC_REC* arguments);
[[noreturn]] void HALT_PROCEDURE();

// ---- Shared by both families ----

// Number of arguments of a holder node (none for a missing holder).
inline int ARGUMENT_COUNT(const FUNC_REC* arguments) {
  return arguments == nullptr ? 0 : arguments->NARGS();
}
// The element of its variable that an argument node (P_IDENT) names: the one
// its subscripts select, the current observation of a data variable named
// without one.
int32_t TARGET_ELEMENT(const FUNC_REC* node);
// Name of an argument's node kind as messages show it ("FUNCTION" ...).
std::string NODE_KIND_NAME(const FUNC_REC* node);
// The variable is a constant (a literal of the program or a constant
// built-in).
bool IS_CONSTANT(const SYM_ENTRY_TYPE* v);

}  // namespace tav
