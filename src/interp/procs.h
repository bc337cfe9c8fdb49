// The intrinsic procedures: the dispatch of a procedure-call statement
// (ST_CALLPROC) and the writers of values to standard output, the output file
// and other text files.
// Calls: interp/eval (arguments), platform/os (error codes), driver/fatal.
// State: none.
#pragma once

#include <string_view>

#include "lang/statements.h"
#include "lang/symbols/tavfile.h"

namespace tav {

// Runs one intrinsic-procedure call statement.
void CALL_INTRINSIC_PROC(const STATEMENT_TYPE* statement);

// Write text (and then an end of line) to a file; a failure, or a file not
// open for writing, is the fatal "writing to a file" error.
void WRITE_FILE(TAV_FILE* file, std::string_view text);
void WRITELN_FILE(TAV_FILE* file, std::string_view text);
void FLUSH_FILE(TAV_FILE* file);

// WRITE, WRITELN, PRINT, PRINTLN: the arguments of a holder node written to
// the destination; a FILE argument becomes the destination for the rest.
void DO_WRITE(TAV_FILE* file, const FUNC_REC* arguments, bool newline);

}  // namespace tav
