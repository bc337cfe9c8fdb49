// System, file and date functions: program arguments and the environment,
// processes, file and directory queries, file-name pieces, open text files,
// the clock and the calendar.  Each is a thin call of the platform layer,
// which alone talks to the operating system; this module only turns its
// answers into language values.  None stops the run when the operating
// system fails; each returns its plain failure value.
// Calls: platform/env, platform/files, platform/os, platform/paths,
// platform/process, interp/textfiles (the end-of-file test of a file record),
// driver/commandline (the program arguments), lang/symbols (TAVFILE).
// State: none; the directory search of FINDFIRST and FINDNEXT is the
// platform's one search record, FINDREC, which FINDQUIT also reaches.
#include <cstdio>
#include <string>

#include "base/cmdargs.h"
#include "interp/ifn.h"
#include "interp/textfiles.h"
#include "lang/symbols/symtab.h"
#include "numlib/dates.h"
#include "platform/env.h"
#include "platform/files.h"
#include "platform/os.h"
#include "platform/paths.h"
#include "platform/process.h"

namespace tav {

int32_t ARGCOUNT_VALUE() { return ARGCOUNT; }

SHORTSTRING ARGSTRING_VALUE(int32_t k) { return MAKE_SHORTSTRING(ARGSTRING(k)); }

int32_t ENVCOUNT_VALUE() { return ENVCOUNTTAV(); }

SHORTSTRING ENVSTRING_VALUE(int32_t i) { return MAKE_SHORTSTRING(ENVSTRTAV(i)); }

SHORTSTRING GETENV_VALUE(std::string_view name) {
  return MAKE_SHORTSTRING(GETENVTAV(std::string(name)));
}

int32_t FILESIZE_VALUE(std::string_view name) { return FILESIZETAV(std::string(name)); }

int32_t GETFILEATTR_VALUE(std::string_view name) { return GETFILEATTR(std::string(name)); }

// The name pieces below call the platform's overloads, which take the name
// as a std::string and return one.
SHORTSTRING GETFILEBNAME(std::string_view name) {
  return MAKE_SHORTSTRING(GETFILEBNAME(std::string(name)));
}

SHORTSTRING GETFILEDRIVE(std::string_view name) {
  return MAKE_SHORTSTRING(GETFILEDRIVE(std::string(name)));
}

SHORTSTRING GETFILEEXT(std::string_view name) {
  return MAKE_SHORTSTRING(GETFILEEXT(std::string(name)));
}

SHORTSTRING GETFILEPATH(std::string_view name) {
  return MAKE_SHORTSTRING(GETFILEPATH(std::string(name)));
}

SHORTSTRING GETDIR_VALUE() { return MAKE_SHORTSTRING(GETDIRTAV()); }

std::string PROGRAM_FILE_NAME() {
  const SYM_ENTRY_TYPE* program = FIND_SYM_P("TAVFILE");
  return program != nullptr && program->STYPE == S_STRING ? GET_PS_VALUE(program, 1) : "";
}

// The program file name with its extension changed; empty without one.
SHORTSTRING DEFAULT_NAME(std::string_view ext) {
  std::string program = PROGRAM_FILE_NAME();
  if (program.empty()) return SHORTSTRING{};
  return MAKE_SHORTSTRING(CHANGEEXTENSION(program, ext));
}

// A file that cannot be read counts as ended.
bool EOF_VALUE(TAV_FILE* file) { return AT_END_OF_FILE(file); }

bool EOLN_VALUE(TAV_FILE* file) {
  if (AT_END_OF_FILE(file)) return true;
  int c = std::getc(file->FP);
  std::ungetc(c, file->FP);
  return c == '\n' || c == '\r';
}

int32_t TODAY_VALUE() { return TAV_TODAY(); }

double NOW_VALUE() { return NOW(); }

// Through the platform layer, so that the child lets go of the terminal.
int32_t FORK_VALUE() { return TAV_FORK(); }

int32_t WAITPID_VALUE(int32_t pid) { return TAV_WAITPID(pid, nullptr, 0); }

SHORTSTRING FSEARCH_VALUE(std::string_view name, std::string_view dirlist) {
  return MAKE_SHORTSTRING(TAV_FSEARCH(std::string(name), std::string(dirlist)));
}

SHORTSTRING FINDFIRST_VALUE(std::string_view pattern, int32_t attr) {
  return MAKE_SHORTSTRING(TAV_FINDFIRST(std::string(pattern), attr));
}

SHORTSTRING FINDNEXT_VALUE() { return MAKE_SHORTSTRING(TAV_FINDNEXT()); }

int32_t GETPID_VALUE() { return TAV_GETPID(); }
int32_t GETPPID_VALUE() { return TAV_GETPPID(); }

}  // namespace tav
