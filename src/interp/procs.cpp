// The dispatch of intrinsic-procedure calls, and the helpers both procedure
// families use to reach the variables their arguments name.
#include "interp/procs.h"

#include <cstdio>
#include <string>

#include "base/fatal.h"
#include "base/settings.h"
#include "catalog/catalog.h"
#include "interp/dataprocs.h"
#include "interp/eval.h"
#include "interp/forms.h"
#include "interp/model_hooks.h"
#include "interp/plotexec.h"
#include "interp/plotfiles.h"
#include "platform/files.h"

namespace tav {

namespace {

// Returns the first argument slot of a holder node; OUTFILE, PLOTFILE and FINISHPLOT read their
// one value through it.
const FUNC_REC* FIRST(const FUNC_REC* arguments) { return arguments->SLOT(1); }

}  // namespace

// GET_IDX gives the index that the node's subscripts select. Only a variable without SUBDEF that
// is named with no subscripts goes on through READ_INDEX, which maps that index to the current
// observation of a data variable; any other node's index is used as it is.
int32_t TARGET_ELEMENT(const FUNC_REC* node) {
  const SYM_ENTRY_TYPE* v = node->V;
  int32_t k = GET_IDX(node);
  if (v->SUBDEF == nullptr && node->ARG.empty()) return READ_INDEX(v, k);
  return k;
}

// Looks up the node's FUNC code in PART_INFO, so the name shown is whatever that table holds for
// the node kind.
std::string NODE_KIND_NAME(const FUNC_REC* node) { return PART_INFO[node->FUNC].NAME; }

bool IS_CONSTANT(const SYM_ENTRY_TYPE* v) { return MATCH_SPECIAL(v, SP_CONST); }

// Each procedure code goes to its own handler. The LN forms differ from the plain forms only in
// the newline flag, and codes with no case, such as IPR_UNDEF and IPR_END, do nothing.
void CALL_INTRINSIC_PROC(const STATEMENT_TYPE* statement) {
  IPR_TYPE procedure = statement->PROC;
  const FUNC_REC* arguments = statement->PROCARGS;
  if (DEBUG_EXEC)
    std::printf("%d: Call proc %s()\n", statement->LINENO, IPR_INFO[procedure].NAME);
  switch (procedure) {
    // WRITE and WRITELN start on standard output, PRINT on FOUTFILE and WRITEPLOT on FPLOT. In
    // each case a FILE argument can still redirect the rest of the values.
    case IPR_WRITE_: DO_WRITE(&STANDARD_OUTPUT, arguments, false); break;
    case IPR_WRITELN: DO_WRITE(&STANDARD_OUTPUT, arguments, true); break;
    case IPR_PRINT: DO_WRITE(&FOUTFILE, arguments, false); break;
    case IPR_PRINTLN: DO_WRITE(&FOUTFILE, arguments, true); break;
    case IPR_WRITEPLOT: DO_WRITE(&FPLOT, arguments, false); break;
    case IPR_WRITEPLOTLN: DO_WRITE(&FPLOT, arguments, true); break;
    case IPR_READ: DO_READ(&STANDARD_INPUT, arguments, false); break;
    case IPR_READLN: DO_READ(&STANDARD_INPUT, arguments, true); break;
    case IPR_CLOSE:
    case IPR_FLUSH_:
    case IPR_OPENAPPND:
    case IPR_OPENREAD:
    // These five share one handler, which tells closing and flushing apart from opening by this
    // procedure code.
    case IPR_OPENWRITE: FILE_PROCEDURE(procedure, arguments); break;
    case IPR_OUTFILE: DO_OPEN_OUTFILE(SFUNC(FIRST(arguments)).VIEW(), false); break;
    case IPR_DATAFILE: DATAFILE_PROCEDURE(arguments); break;
    // OPEN_PLOTFILE closes any previous plot file first and restarts the data file numbering.
    case IPR_PLOTFILE: OPEN_PLOTFILE(SFUNC(FIRST(arguments)).STR()); break;
    case IPR_FINISHPLOT: DO_FINISHPLOT(BFUNC(FIRST(arguments))); break;
    case IPR_CHDIR: CHDIR_PROCEDURE(arguments); break;
    case IPR_RMDIR: RMDIR_PROCEDURE(arguments); break;
    case IPR_MKDIR: MKDIR_PROCEDURE(arguments); break;
    case IPR_ERASE_: ERASE_PROCEDURE(arguments); break;
    case IPR_RENAME: RENAME_PROCEDURE(arguments); break;
    case IPR_EXEC: EXEC_PROCEDURE(arguments); break;
    // The keyword is passed in only so that error messages name the right procedure.
    case IPR_INC: STEP_PROCEDURE(arguments, 1, "INC"); break;
    case IPR_DEC: STEP_PROCEDURE(arguments, -1, "DEC"); break;
    case IPR_GETDATE: GETDATE_PROCEDURE(arguments); break;
    case IPR_GETTIME: GETTIME_PROCEDURE(arguments); break;
    case IPR_FILETIME: FILETIME_PROCEDURE(arguments); break;
    case IPR_DUMPSYM: DUMPSYMBOL_PROCEDURE(arguments); break;
    case IPR_DUMPTAB: DUMPTABLE_PROCEDURE(); break;
    case IPR_SEED: SEED_PROCEDURE(arguments); break;
    case IPR_SLEEP: SLEEP_PROCEDURE(arguments); break;
    // HALT_PROCEDURE is declared [[noreturn]], so control never reaches the FINDQUIT case below
    // despite the missing break.
    case IPR_HALT: HALT_PROCEDURE();
    case IPR_FINDQUIT: TAV_FINDQUIT(); break;
    case IPR_PTRANSFORM: MODEL_HOOKS.PTRANSFORM(arguments); break;
    case IPR_VSORT: DO_VSORT(arguments); break;
    case IPR_ARRAY2DATA: DO_ARRAYTODATA(arguments); break;
    case IPR_DATA2ARRAY: DO_DATATOARRAY(arguments); break;
    case IPR_BOOTSTRAP_: DO_BOOTSTRAP(arguments); break;
    case IPR_DRAWDOWN: DO_DRAWDOWN(arguments); break;
    case IPR_COPYDATAVAR: DO_COPYDATAVAR(arguments); break;
    default: break;  // IPR_UNDEF and IPR_END name no procedure
  }
}

}  // namespace tav
