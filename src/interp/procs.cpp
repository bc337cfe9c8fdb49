// The intrinsic procedures of this build: WRITE, WRITELN, PRINT and PRINTLN
// with the language's value formatting, and the file writers every report
// goes through.  Every other procedure stops in one place.
#include "interp/procs.h"

#include <cerrno>
#include <cstdio>
#include <string>

#include "driver/fatal.h"
#include "interp/eval.h"
#include "lang/symbols/catalog.h"
#include "lang/symbols/settings.h"
#include "platform/os.h"

namespace tav {

namespace {

// Standard output as WRITE and WRITELN start with, whatever the program has
// done with the FOUTPUT variable.
TAV_FILE STANDARD_OUTPUT{stdout, FM_WRITE, true, 0, {}};

[[noreturn]] void WRITE_FAILED(int err) {
  IOERRCHECK(ERRNO_TO_CODE(err != 0 ? err : EIO, false), "writing to a file", "");
  TAV_EXIT(EXIT_ERROR);  // not reached: IOERRCHECK stops on every error code
}

[[noreturn]] void UNAVAILABLE_PROCEDURE(IPR_TYPE procedure) {
  FATALERROR(E_RUN, std::string(IPR_INFO[procedure].NAME) + " is not available in this build");
}

std::string_view WRITE_DELIMITER() {
  return std::string_view(WRITEDELIMITER.S, static_cast<size_t>(WRITEDELIMITER.LEN));
}

}  // namespace

void WRITE_FILE(TAV_FILE* file, std::string_view text) {
  if (file->FP == nullptr || file->MODE != FM_WRITE) WRITE_FAILED(EBADF);
  if (text.empty()) return;
  if (std::fwrite(text.data(), 1, text.size(), file->FP) != text.size()) WRITE_FAILED(errno);
}

void WRITELN_FILE(TAV_FILE* file, std::string_view text) {
  WRITE_FILE(file, text);
  WRITE_FILE(file, "\n");
}

void FLUSH_FILE(TAV_FILE* file) {
  if (file->FP != nullptr && std::fflush(file->FP) != 0) WRITE_FAILED(errno);
}

void DO_WRITE(TAV_FILE* file, const FUNC_REC* arguments, bool newline) {
  std::string text;
  int n = arguments == nullptr ? 0 : arguments->NARGS();
  for (int k = 1; k <= n; ++k) {
    const FUNC_REC* argument = arguments->SLOT(k);
    if (argument->FTYPE == S_FILE) {
      file = FFUNC(argument);
      continue;
    }
    if (!VALUE_TEXT(argument, text)) continue;
    text += WRITE_DELIMITER();
    WRITE_FILE(file, text);
  }
  if (newline) WRITELN_FILE(file, "");
}

void CALL_INTRINSIC_PROC(const STATEMENT_TYPE* statement) {
  IPR_TYPE procedure = statement->PROC;
  if (DEBUG_EXEC)
    std::printf("%d: Call proc %s()\n", statement->LINENO, IPR_INFO[procedure].NAME);
  switch (procedure) {
    case IPR_WRITE_: DO_WRITE(&STANDARD_OUTPUT, statement->PROCARGS, false); break;
    case IPR_WRITELN: DO_WRITE(&STANDARD_OUTPUT, statement->PROCARGS, true); break;
    case IPR_PRINT: DO_WRITE(&FOUTFILE, statement->PROCARGS, false); break;
    case IPR_PRINTLN: DO_WRITE(&FOUTFILE, statement->PROCARGS, true); break;
    default: UNAVAILABLE_PROCEDURE(procedure);
  }
}

}  // namespace tav
