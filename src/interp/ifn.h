// Intrinsic functions: the per-result-type dispatchers the evaluators call
// for P_IFN nodes, and the pieces they share (random seeding, the model
// parameter test, integer conversion of reals, the string library and the
// system functions).
// Calls: interp/eval (arguments), numlib/* (the routines behind each
// function), platform/* (the system functions), base/fatal.
// State: the last random seed applied (LASTSEED, ifn_common.cpp); the
// directory search of FINDFIRST/FINDNEXT is the platform's one search.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "catalog/catalog.h"
#include "interp/eval.h"
#include "lang/nodes.h"

namespace tav {

// One dispatcher per result type; each computes the functions whose value
// has its type and stops the run with the evaluator's message otherwise.
bool BOOLEAN_FUNCTION(const FUNC_REC* node);
char CHAR_FUNCTION(const FUNC_REC* node);
int32_t INTEGER_FUNCTION(const FUNC_REC* node);
double REAL_FUNCTION(const FUNC_REC* node);
COMPLEX COMPLEX_FUNCTION(const FUNC_REC* node);
SHORTSTRING STRING_FUNCTION(const FUNC_REC* node);

// The function code of a P_IFN node and its keyword.
inline IFN_TYPE IFN_OF(const FUNC_REC* node) { return static_cast<IFN_TYPE>(node->SUBFUNC); }

// The six comparisons, and a comparison made on two values of one type.
inline bool IS_RELATION(IFN_TYPE f) {
  switch (f) {
    case IFN_ISEQ:
    case IFN_ISNE:
    case IFN_ISLT:
    case IFN_ISLE:
    case IFN_ISGT:
    case IFN_ISGE: return true;
    default: return false;
  }
}

template <typename T>
bool RELATION(IFN_TYPE f, T a, T b) {
  switch (f) {
    case IFN_ISEQ: return a == b;
    case IFN_ISNE: return a != b;
    case IFN_ISLT: return a < b;
    case IFN_ISLE: return a <= b;
    case IFN_ISGT: return a > b;
    default: return a >= b;
  }
}
inline const char* IFN_KEYWORD(const FUNC_REC* node) { return IFN_INFO[node->SUBFUNC].NAME; }

// Reseeds the generator when RANDOMSEED differs from the seed last applied.
void CHECKSEED();

// TRUE when a model is running and the node's variable is one of its free
// parameters.
bool ISFREEPARAM(const FUNC_REC* node);

// Integer conversions of reals.  ROUND goes to the even neighbour on halves,
// TRUNC toward zero; a value beyond the integer range (or not a number) stops
// the run naming the function.
int32_t ROUND_TO_INT(double x);
int32_t TRUNC_TO_INT(double x);
// An argument taken as an integer: integer expressions as they are, real
// ones truncated toward zero.
int32_t INTEGER_ARG(const FUNC_REC* node);

// Byte-wise comparison of strings: negative, zero or positive.
int32_t COMPARE_STRINGS(std::string_view a, std::string_view b);

// Writes a blank, the text and an end of line to standard output (PUT).
void PUT_TEXT(const std::string& text);

// ---- Vector functions over a whole array or data variable ----
double VECTOR_REAL(const FUNC_REC* node);
COMPLEX VECTOR_COMPLEX(const FUNC_REC* node);
int32_t VECTOR_INT(const FUNC_REC* node);
SHORTSTRING VECTOR_STRING(const FUNC_REC* node);

// ---- The string library ----
SHORTSTRING CONCAT(std::string_view a, std::string_view b);
SHORTSTRING SUBSTRING(std::string_view s, int32_t p, int32_t n);
SHORTSTRING LEFTSTRING(std::string_view s, int32_t n);
SHORTSTRING RIGHTSTRING(std::string_view s, int32_t n);
SHORTSTRING TRIML(std::string_view s);
SHORTSTRING TRIMR(std::string_view s);
SHORTSTRING TRIM(std::string_view s);
SHORTSTRING TOLOWER(std::string_view s);
SHORTSTRING TOUPPER(std::string_view s);
int32_t POS(std::string_view s, std::string_view t);
SHORTSTRING DELETESUBSTR(std::string_view s, int32_t p, int32_t n);
SHORTSTRING INSERTSTR(std::string_view s, std::string_view t, int32_t p);
SHORTSTRING STRINGREPLACE(std::string_view s, std::string_view find, std::string_view repl,
                          bool firstonly, bool nocase);
const char* BOOLTOSTR(bool b);
char I2CH(int32_t n);
std::string CHANGEEXTENSION(std::string_view name, std::string_view ext);
// s + "." + i in decimal (model and parameter variable names such as X.3).
std::string I_NAME(std::string_view s, int32_t i);
// Same length and equal bytes once bit 5 of each is set.
bool TEXTMATCH(std::string_view a, std::string_view b);
// contains: the upper-cased pattern occurs in the upper-cased text (always
// for an empty pattern); otherwise TEXTMATCH.
bool MATCH_STRING(std::string_view pattern, std::string_view text, bool contains);
// Writes the string library's error line, the error-position file, and stops.
[[noreturn]] void STR_ERROR(const std::string& message);

// ---- System, file and date functions ----
int32_t ARGCOUNT_VALUE();
SHORTSTRING ARGSTRING_VALUE(int32_t k);
int32_t ENVCOUNT_VALUE();
SHORTSTRING ENVSTRING_VALUE(int32_t i);
SHORTSTRING GETENV_VALUE(std::string_view name);
int32_t FILESIZE_VALUE(std::string_view name);
int32_t GETFILEATTR_VALUE(std::string_view name);
SHORTSTRING GETFILEBNAME(std::string_view name);
SHORTSTRING GETFILEDRIVE(std::string_view name);
SHORTSTRING GETFILEEXT(std::string_view name);
SHORTSTRING GETFILEPATH(std::string_view name);
SHORTSTRING GETDIR_VALUE();
// The program file's name; "" when none was named: statements given with -e
// or -ex run before any program file, and TAVFILE does not exist yet.
std::string PROGRAM_FILE_NAME();
SHORTSTRING DEFAULT_NAME(std::string_view ext);
bool EOF_VALUE(TAV_FILE* file);
bool EOLN_VALUE(TAV_FILE* file);
int32_t TODAY_VALUE();
double NOW_VALUE();
int32_t GETPID_VALUE();
int32_t FORK_VALUE();
int32_t WAITPID_VALUE(int32_t pid);
SHORTSTRING FSEARCH_VALUE(std::string_view name, std::string_view dirlist);
SHORTSTRING FINDFIRST_VALUE(std::string_view pattern, int32_t attr);
SHORTSTRING FINDNEXT_VALUE();
int32_t GETPPID_VALUE();

}  // namespace tav
