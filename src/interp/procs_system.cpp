// System procedures: the file system (CHDIR, RMDIR, MKDIR, ERASE, RENAME),
// the data-file name, running programs, INC and DEC, the clock and file
// times (GETDATE, GETTIME, FILETIME), symbol dumps, seeding, sleeping and
// halting.
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <string>

#include "base/fatal.h"
#include "base/settings.h"
#include "interp/eval.h"
#include "interp/procs.h"
#include "lang/symbols/symtab.h"
#include "platform/files.h"
#include "platform/keyboard.h"
#include "platform/os.h"
#include "platform/process.h"

namespace tav {

namespace {

// Reference codes the directory operations report beyond the errno mapping.
constexpr int32_t CODE_PATH_NOT_FOUND = 3;
constexpr int32_t CODE_ACCESS_DENIED = 5;

std::string NAME_ARGUMENT(const FUNC_REC* arguments, int k) {
  return SFUNC(arguments->SLOT(k)).STR();
}

// A directory operation on a missing name did not find its path; creating
// one that exists is refused access.
int32_t DIRECTORY_ERROR_CODE(int err) {
  if (err == ENOENT) return CODE_PATH_NOT_FOUND;
  if (err == EEXIST) return CODE_ACCESS_DENIED;
  return ERRNO_TO_CODE(err, false);
}

[[noreturn]] void DATA_ERROR(const std::string& message) { FATALERROR(E_DAT, message); }

void CHECK_COUNT(const FUNC_REC* arguments, int low, int high, const char* keyword) {
  int n = ARGUMENT_COUNT(arguments);
  if (n < low || n > high)
    DATA_ERROR("Expected " + std::to_string(low) + " to " + std::to_string(high) +
               " arguments to " + keyword + ", found " + std::to_string(n));
}

// Stores values[0], values[1] ... into the variables that the arguments
// first, first + 1 ... name, each converted to the variable's numeric type.
void STORE_PARTS(const FUNC_REC* arguments, int first, const int32_t* values,
                 const char* keyword) {
  for (int k = first, n = ARGUMENT_COUNT(arguments); k <= n; ++k) {
    const FUNC_REC* argument = arguments->SLOT(k);
    std::string number = std::to_string(k);
    if (argument->FUNC != P_IDENT)
      DATA_ERROR("Argument " + number + " to " + keyword + " was not a variable, it is " +
                 NODE_KIND_NAME(argument));
    const SYM_ENTRY_TYPE* v = argument->V;
    if (IS_CONSTANT(v)) DATA_ERROR("Argument " + number + "to " + keyword + " is a constant");
    int32_t value = values[k - first];
    switch (v->STYPE) {
      case S_INTEGER: PUT_I_VALUE(v, TARGET_ELEMENT(argument), value); break;
      case S_REAL_: PUT_R_VALUE(v, TARGET_ELEMENT(argument), value); break;
      case S_COMPLEX:
        PUT_CX_VALUE(v, TARGET_ELEMENT(argument), COMPLEX{static_cast<double>(value), 0.0});
        break;
      default: DATA_ERROR("Invalid argument " + number + " to " + keyword);
    }
  }
}

}  // namespace

// The words of the errors of CHDIR, RMDIR and RENAME evaluate the name
// expressions once more, whether or not the operation failed.

void CHDIR_PROCEDURE(const FUNC_REC* arguments) {
  bool done = TAV_CHANGEDIR(NAME_ARGUMENT(arguments, 1));
  int err = errno;
  std::string name = NAME_ARGUMENT(arguments, 1);
  IOERRCHECK(done ? 0 : DIRECTORY_ERROR_CODE(err), "changing to directory", name);
}

void RMDIR_PROCEDURE(const FUNC_REC* arguments) {
  bool done = TAV_REMOVEDIR(NAME_ARGUMENT(arguments, 1));
  int err = errno;
  std::string name = NAME_ARGUMENT(arguments, 1);
  IOERRCHECK(done ? 0 : DIRECTORY_ERROR_CODE(err), "deleting directory", name);
}

void RENAME_PROCEDURE(const FUNC_REC* arguments) {
  bool done = TAV_RENAMEFILE(NAME_ARGUMENT(arguments, 1), NAME_ARGUMENT(arguments, 2));
  int err = errno;
  std::string from = NAME_ARGUMENT(arguments, 1);
  std::string to = NAME_ARGUMENT(arguments, 2);
  IOERRCHECK(done ? 0 : PATH_ERROR_CODE(err, from, false), "renaming file " + from + " to", to);
}

void MKDIR_PROCEDURE(const FUNC_REC* arguments) {
  std::string name = NAME_ARGUMENT(arguments, 1);
  bool done = TAV_CREATEDIR(name);
  IOERRCHECK(done ? 0 : DIRECTORY_ERROR_CODE(errno), "creating directory", name);
}

void ERASE_PROCEDURE(const FUNC_REC* arguments) {
  std::string name = NAME_ARGUMENT(arguments, 1);
  bool done = TAV_DELETEFILE(name);
  IOERRCHECK(done ? 0 : PATH_ERROR_CODE(errno, name, false), "erasing file", name);
}

void DATAFILE_PROCEDURE(const FUNC_REC* arguments) {
  std::string name = NAME_ARGUMENT(arguments, 1);
  SET_INTERNAL_S("DATAFILENAME", name);
  if (!EXISTS(name)) FATALERROR(E_RUN, "Can't find DATAFILE " + name);
}

void EXEC_PROCEDURE(const FUNC_REC* arguments) {
  std::string command = NAME_ARGUMENT(arguments, 1);
  std::string parameters = NAME_ARGUMENT(arguments, 2);
  // What tav wrote so far comes before what the program writes.
  std::fflush(nullptr);
  DOCOMMAND(command, parameters);
}

void STEP_PROCEDURE(const FUNC_REC* arguments, int32_t step, const char* keyword) {
  const FUNC_REC* argument = arguments->SLOT(1);
  if (argument->FUNC != P_IDENT)
    FATALERROR(E_RUN, std::string("Argument to ") + keyword + " was not a variable, it was " +
                          NODE_KIND_NAME(argument));
  const SYM_ENTRY_TYPE* v = argument->V;
  if (v->STYPE != S_INTEGER) FATALERROR(E_RUN, "Wrong identifier type, expected an INTEGER");
  if (IS_CONSTANT(v)) FATALERROR(E_RUN, "Can't assign to CONSTANT " + SYMNAME(v));
  int32_t k = TARGET_ELEMENT(argument);
  // Integers wrap.
  uint32_t stepped = static_cast<uint32_t>(GET_I_VALUE(v, k)) + static_cast<uint32_t>(step);
  PUT_I_VALUE(v, k, static_cast<int32_t>(stepped));
}

void GETDATE_PROCEDURE(const FUNC_REC* arguments) {
  CHECK_COUNT(arguments, 1, 3, "GETDATE");
  CLOCK_READING now = READ_CLOCK();
  const int32_t values[] = {now.YEAR, now.MONTH, now.DAY};
  STORE_PARTS(arguments, 1, values, "GETDATE");
}

void GETTIME_PROCEDURE(const FUNC_REC* arguments) {
  CHECK_COUNT(arguments, 1, 4, "GETTIME");
  CLOCK_READING now = READ_CLOCK();
  const int32_t values[] = {now.HOUR, now.MINUTE, now.SECOND, now.HUNDREDTHS};
  STORE_PARTS(arguments, 1, values, "GETTIME");
}

void FILETIME_PROCEDURE(const FUNC_REC* arguments) {
  CHECK_COUNT(arguments, 2, 7, "FILETIME");
  FILE_TIME t = GETFILETIME(NAME_ARGUMENT(arguments, 1));
  const int32_t values[] = {t.YEAR, t.MONTH, t.DAY, t.HOUR, t.MINUTE, t.SECOND};
  STORE_PARTS(arguments, 2, values, "FILETIME");
}

// A string expression searches the names; anything else dumps the symbol
// the argument names.
void DUMPSYMBOL_PROCEDURE(const FUNC_REC* arguments) {
  const FUNC_REC* argument = arguments->SLOT(1);
  if (argument->FTYPE == S_STRING)
    DUMP_SYM_TABLE_SEARCH(SFUNC(argument).VIEW(), TABLE, USERDEBUG);
  else
    DUMP_SYM(argument->V, false);
}

void DUMPTABLE_PROCEDURE() { DUMP_SYM_TABLE_SEARCH("", TABLE, USERDEBUG); }

void SEED_PROCEDURE(const FUNC_REC* arguments) { RANDOMSEED = IFUNC(arguments->SLOT(1)); }

void SLEEP_PROCEDURE(const FUNC_REC* arguments) {
  int32_t ms = IFUNC(arguments->SLOT(1));
  // What was written before the pause is seen during it.
  std::fflush(stdout);
  TAV_SLEEP(ms);
}

void HALT_PROCEDURE() { TAV_EXIT(EXIT_NORMAL); }

}  // namespace tav
