// The expression evaluators: one per result type (BFUNC, CFUNC, IFUNC, RFUNC,
// CXFUNC, SFUNC, FFUNC), chosen by the caller from the type it needs.  They
// own the coercions between types, the operators, variables and subscripts,
// conditional expressions, expressions carrying statements, and calls of user
// functions with their argument binding.  Intrinsic functions are computed
// through the per-family dispatchers of interp/ifn.h.
// Calls: interp/exec (statement lists, recursion depth), interp/ifn*,
// lang/symbols/symtab (values, activations), base/fatal.
// State: none of its own; it changes activation records (around user calls)
// and whatever embedded statements change.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "base/limits.h"
#include "lang/nodes.h"
#include "lang/statements.h"
#include "lang/symbols/symtab.h"
#include "numlib/mathrules.h"

namespace tav {

// A string value during evaluation: at most MAX_STRING_LEN bytes kept in the
// record itself, so evaluating a string node never touches the heap.
struct SHORTSTRING {
  int32_t LEN = 0;
  char S[MAX_STRING_LEN];

  std::string_view VIEW() const { return std::string_view(S, static_cast<size_t>(LEN)); }
  std::string STR() const { return std::string(VIEW()); }
  // Replaces the contents, cut to MAX_STRING_LEN.
  void SET(std::string_view text) {
    LEN = static_cast<int32_t>(text.size() < MAX_STRING_LEN ? text.size() : MAX_STRING_LEN);
    if (LEN > 0) std::memcpy(S, text.data(), static_cast<size_t>(LEN));
  }
  // Appends, cut to MAX_STRING_LEN.
  void APPEND(std::string_view text) {
    size_t room = static_cast<size_t>(MAX_STRING_LEN - LEN);
    size_t n = text.size() < room ? text.size() : room;
    if (n > 0) std::memcpy(S + LEN, text.data(), n);
    LEN += static_cast<int32_t>(n);
  }
};

inline SHORTSTRING MAKE_SHORTSTRING(std::string_view text) {
  SHORTSTRING s;
  s.SET(text);
  return s;
}

// The seven evaluators.
bool BFUNC(const FUNC_REC* node);
char CFUNC(const FUNC_REC* node);
int32_t IFUNC(const FUNC_REC* node);
double RFUNC_DISPATCH(const FUNC_REC* node);
// Plain real scalars (data columns, constants, most leaves of a likelihood
// expression) are read in line, since a fit reads several per observation;
// every other node, and every node while DEBUG traces nodes, goes through
// RFUNC_DISPATCH.
inline double RFUNC(const FUNC_REC* node) {
  if (node->FUNC == P_IDENT && node->FTYPE == S_REAL_ && node->ARG.empty() && DEBUG < TRACE_NODES) {
    const SYM_ENTRY_TYPE* v = node->V;
    if (v->STYPE == S_REAL_ && v->SUBDEF == nullptr) return GET_R_VALUE(v, 1);
  }
  return RFUNC_DISPATCH(node);
}
COMPLEX CXFUNC(const FUNC_REC* node);

// A data column that a pass over the observations reads through a plain
// real node (one RFUNC reads in line), found once for the pass: during a
// pass that changes no variable, setting or activation, its storage and the
// node's route stay as they were.  The observation number is still checked
// at every read, with RFUNC's error.
struct COLUMN_READ {
  const SYM_ENTRY_TYPE* V = nullptr;
  const double* VALUES = nullptr;
};
// Whether node reads such a column, and which; false for any other node,
// which the pass evaluates by RFUNC.
bool PREPARE_COLUMN_READ(const FUNC_REC* node, COLUMN_READ& column);
// RFUNC's value of the node at the current observation.
inline double COLUMN_VALUE(const COLUMN_READ& column) {
  if (DATA_IDX < 1 || DATA_IDX > column.V->SIZE) [[unlikely]]
    NO_SUCH_OBSERVATION(column.V, DATA_IDX);
  return column.VALUES[DATA_IDX - 1];
}

// Whether evaluating node can change nothing another evaluation reads: no
// variable, setting or observation index.  It holds for variables,
// conditional expressions, parameters and the operators and pure
// mathematical functions, whatever their arguments of those kinds; anything
// else (user functions, embedded statements, numerical operators, data
// nodes, other intrinsic functions) counts as a change.
bool CHANGES_NOTHING(const FUNC_REC* node);
// Whether that holds for every argument slot of node.
bool ARGUMENTS_CHANGE_NOTHING(const FUNC_REC* node);

SHORTSTRING SFUNC(const FUNC_REC* node);
TAV_FILE* FFUNC(const FUNC_REC* node);

// The 1-based flat element index the subscripts of a P_IDENT node select
// (first subscript fastest); 1 for a scalar.
int32_t GET_IDX(const FUNC_REC* node);

// Calls the user function of a P_UFUNCTION node and stores its result, read
// as the given type, at result: bool, char, int32_t, double, COMPLEX,
// SHORTSTRING or TAV_FILE* by type.
void USERFUNC(const FUNC_REC* node, void* result, SYM_TYPE type);

// Binds the actual arguments of a call to the formals of a definition whose
// fresh activation was just made: VAR formals to the caller's storage, the
// others to the values of the actuals, evaluated left to right in the
// caller's activation.
void PASS_U_ARGUMENTS(const STATEMENT_TYPE* definition, const FUNC_REC* call);

// Number of elements a variable holds.  A VAR formal records none of its
// own (it has no storage); its shape is its descriptor's.
inline int32_t ELEMENT_COUNT(const SYM_ENTRY_TYPE* v) {
  if (v->SPCL & SPECIAL_BIT(SP_VARPARAM)) return COMPUTE_SIZE(v->STYPE, v->SUBDEF);
  return v->SIZE;
}

// Writes element k of storage holding values of the given type with element
// j of source, converted as assignment converts.
void COPY_ELEMENT(void* storage, SYM_TYPE type, int32_t k, const SYM_ENTRY_TYPE* source,
                  int32_t j);


// Text of a value as every writer of the language shows it: integers in
// plain decimal, reals with REALWIDTH and REALDECIMALS, complex values with
// COMPLEXWIDTH and COMPLEXDECIMALS, booleans as TRUE or FALSE.
std::string INTEGER_TEXT(int32_t value);
std::string REAL_TEXT(double value);
std::string COMPLEX_TEXT(COMPLEX value);
const char* BOOLEAN_TEXT(bool value);

// Evaluates a node by its own type and returns the text a writer shows;
// false for a type that writes nothing (files and the like).
bool VALUE_TEXT(const FUNC_REC* node, std::string& text);

}  // namespace tav
