// Text input and output procedures: WRITE and its relatives, READ and
// READLN with the rich numeric literal notation, and the file procedures
// (OPENREAD, OPENWRITE, OPENAPPEND, CLOSE, FLUSH).
#include <string>
#include <string_view>

#include "base/fatal.h"
#include "base/settings.h"
#include "interp/eval.h"
#include "interp/procs.h"
#include "lang/valnum.h"

namespace tav {

namespace {

// Wraps the first LEN characters of S without copying them, so the view is valid only while s
// lives.
std::string_view VIEW(const STRING_TYPE& s) {
  return std::string_view(s.S, static_cast<size_t>(s.LEN));
}

// Read failures are reported in the data error category E_DAT, not E_RUN.
[[noreturn]] void READ_ERROR(const std::string& message) { FATALERROR(E_DAT, message); }

std::string QUOTED(std::string_view token) { return "\"" + std::string(token) + "\""; }

// One number or word read into element k of v, by v's type.
void READ_VALUE(TAV_FILE* file, const SYM_ENTRY_TYPE* v, int32_t k, std::string_view delimiters) {
  // CHAR takes the next single character without tokenising, so a delimiter can itself be read.
  // The numeric types take one token bounded by delimiters and parse it with VALNUM.
  switch (v->STYPE) {
    case S_CHAR:
      TESTREADEOF(file);
      PUT_C_VALUE(v, k, static_cast<char>(READ_CHAR(file)));
      return;
    case S_INTEGER: {
      std::string token = GET_READ_TOKEN(file, delimiters);
      VALNUM_RESULT n = VALNUM(token);
      // Only a token that VALNUM reports as an integer is accepted, so "1.5" is rejected here even
      // though it is a valid number.
      if (!n.VALID || n.KIND != IS_INT) READ_ERROR("Bad INTEGER format: " + QUOTED(token));
      PUT_I_VALUE(v, k, n.IVAL);
      return;
    }
    case S_REAL_: {
      std::string token = GET_READ_TOKEN(file, delimiters);
      VALNUM_RESULT n = VALNUM(token);
      if (!n.VALID || n.KIND == IS_COMPLEX) READ_ERROR("Bad REAL number format: " + QUOTED(token));
      PUT_R_VALUE(v, k, n.RVAL);
      return;
    }
    case S_COMPLEX: {
      std::string token = GET_READ_TOKEN(file, delimiters);
      VALNUM_RESULT n = VALNUM(token);
      if (!n.VALID) READ_ERROR("Bad COMPLEX number format: " + QUOTED(token));
      // A number without the imaginary suffix is the complex number on the
      // real axis, as assignment converts it.
      PUT_CX_VALUE(v, k, n.KIND == IS_COMPLEX ? n.CVAL : COMPLEX{n.RVAL, 0.0});
      return;
    }
    case S_STRING: PUT_PS_VALUE(v, k, GET_READ_TOKEN(file, delimiters)); return;
    // Types with no case, such as FILE and BOOLEAN, are screened out by DO_READ before this point.
    default: return;
  }
}

}  // namespace

// Each value is followed by WRITEDELIMITER, the last one included. For example, WRITELN(1, 2) with
// delimiter " " writes "1 2 " and then the end of line.
void DO_WRITE(TAV_FILE* file, const FUNC_REC* arguments, bool newline) {
  std::string_view delimiter = VIEW(WRITEDELIMITER);
  std::string text;
  for (int k = 1, n = ARGUMENT_COUNT(arguments); k <= n; ++k) {
    const FUNC_REC* argument = arguments->SLOT(k);
    // A FILE argument only switches the destination, so values before it stay with the previous
    // file.
    if (argument->FTYPE == S_FILE) {
      file = FFUNC(argument);
      continue;
    }
    // When VALUE_TEXT reports false, the argument is skipped and no delimiter is written for it.
    if (!VALUE_TEXT(argument, text)) continue;
    text += delimiter;
    WRITE_FILE(file, text);
  }
  if (newline) WRITELN_FILE(file, "");
}

void DO_READ(TAV_FILE* file, const FUNC_REC* arguments, bool newline) {
  std::string delimiters(VIEW(READDELIMITERS));
  for (int k = 1, n = ARGUMENT_COUNT(arguments); k <= n; ++k) {
    const FUNC_REC* argument = arguments->SLOT(k);
    // The checks run in order: not a variable, then constant, then FILE. A FILE variable only
    // switches the source and stores nothing.
    if (argument->FUNC != P_IDENT)
      READ_ERROR("Argument to READ/READLN was not a variable, it was " + NODE_KIND_NAME(argument));
    const SYM_ENTRY_TYPE* v = argument->V;
    if (IS_CONSTANT(v)) READ_ERROR("Argument to READ/READLN was a constant");
    if (v->STYPE == S_FILE) {
      file = FFUNC(argument);
      continue;
    }
    if (v->STYPE == S_BOOL) READ_ERROR("Cannot READ/READLN BOOLEAN variables");
    READ_VALUE(file, v, TARGET_ELEMENT(argument), delimiters);
  }
  // READLN skips the rest of the line on the file that was selected last.
  if (newline) SKIP_LINE(file);
}

void FILE_PROCEDURE(IPR_TYPE procedure, const FUNC_REC* arguments) {
  TAV_FILE* file = FFUNC(arguments->SLOT(1));
  // CLOSE and FLUSH need no name and pass an empty one. The opening procedures take the file name
  // from the second argument.
  if (procedure == IPR_CLOSE || procedure == IPR_FLUSH_) {
    FILE_STUFF(file, "", procedure, true);
    return;
  }
  SHORTSTRING name = SFUNC(arguments->SLOT(2));
  FILE_STUFF(file, name.VIEW(), procedure, true);
}

}  // namespace tav
