// The seven evaluators: node-kind dispatch, coercion on entry, variables and
// subscripts, conditional expressions, expressions carrying statements, and
// user-function calls with their argument binding.  Intrinsic functions go to
// the per-type dispatchers of ifn_*.cpp, the distribution kinds to
// interp/distnodes, the numerical operators to interp/numops.
#include "interp/eval.h"

#include <cstdio>
#include <string>

#include "base/fatal.h"
#include "base/settings.h"
#include "catalog/catalog.h"
#include "interp/distnodes.h"
#include "interp/exec.h"
#include "interp/forms.h"
#include "interp/ifn.h"
#include "interp/likelihood.h"
#include "interp/numops.h"
#include "numlib/numtext.h"

namespace tav {

namespace {

// Never returns: every failure in the evaluators ends here through FATALERROR with E_RUN, so no
// evaluator goes on after raising an error.
[[noreturn]] void RUN_ERROR(const std::string& message) { FATALERROR(E_RUN, message); }

// The display name of the node's kind, looked up in PART_INFO by node->FUNC. Used in error
// messages and in the node trace.
const char* KIND_NAME(const FUNC_REC* node) { return PART_INFO[node->FUNC].NAME; }

// A variable is data when the SP_ISDATA bit of its SPCL is set. A scalar data variable may then
// take one subscript, its observation number.
bool IS_DATA(const SYM_ENTRY_TYPE* v) { return (v->SPCL & SPECIAL_BIT(SP_ISDATA)) != 0; }

// ---- Reading one element of a variable, by the type the reader needs ----

bool READ_BOOL(const SYM_ENTRY_TYPE* v, int32_t k) {
  // Only a BOOL variable reads as boolean. No other type converts.
  if (v->STYPE != S_BOOL) RUN_ERROR(std::string("Calling boolean func ") + PART_INFO[P_IDENT].NAME);
  return GET_B_VALUE(v, k);
}

// A CHAR reader also accepts a STRING element, found through READ_INDEX, but only one of length
// exactly 1. An empty or longer string is an error.
char READ_CHAR(const SYM_ENTRY_TYPE* v, int32_t k) {
  switch (v->STYPE) {
    case S_CHAR: return GET_C_VALUE(v, k);
    case S_STRING: {
      const STRING_TYPE& s = *ELEMENT_AT<STRING_TYPE>(v, READ_INDEX(v, k));
      if (s.LEN != 1) RUN_ERROR("assigning a STRING with length <> 1 to a CHAR");
      return s.S[0];
    }
    default: RUN_ERROR("Bad CHAR identifier type found");
  }
}

// Strict: a REAL variable is not narrowed to an integer. It is an error.
int32_t READ_INT(const SYM_ENTRY_TYPE* v, int32_t k) {
  if (v->STYPE != S_INTEGER) RUN_ERROR("Wrong identifier type, expected an INTEGER");
  return GET_I_VALUE(v, k);
}

// Kept out of line and marked cold, so that building the message stays off READ_REAL's path.
[[noreturn, gnu::cold]] void NOT_A_REAL(const SYM_ENTRY_TYPE* v) {
  RUN_ERROR("Bad ident " + SYMNAME(v) + ". Expected REAL type, found " + SYMTYPESTR(v));
}

// The message is built out of line, so that this read inlines where
// likelihood expressions read their data.
double READ_REAL(const SYM_ENTRY_TYPE* v, int32_t k) {
  // INTEGER variables pass this check too and are read through GET_R_VALUE, so integer data can
  // feed a real expression.
  if (v->STYPE != S_REAL_ && v->STYPE != S_INTEGER) [[unlikely]] NOT_A_REAL(v);
  return GET_R_VALUE(v, k);
}

// Integer and real variables widen to complex with a zero imaginary part.
COMPLEX READ_COMPLEX(const SYM_ENTRY_TYPE* v, int32_t k) {
  switch (v->STYPE) {
    case S_INTEGER:
    case S_REAL_: return COMPLEX{GET_R_VALUE(v, k), 0.0};
    case S_COMPLEX: return GET_CX_VALUE(v, k);
    default: RUN_ERROR("Bad real ident. " + SYMNAME(v) + " is type " + SYMTYPESTR(v));
  }
}

// A CHAR reads as a one-byte string. A STRING element is copied through SET, which cuts it to
// MAX_STRING_LEN.
SHORTSTRING READ_STRING(const SYM_ENTRY_TYPE* v, int32_t k) {
  SHORTSTRING result;
  switch (v->STYPE) {
    case S_CHAR:
      result.S[0] = GET_C_VALUE(v, k);
      result.LEN = 1;
      return result;
    case S_STRING: {
      const STRING_TYPE& s = *ELEMENT_AT<STRING_TYPE>(v, READ_INDEX(v, k));
      result.SET(std::string_view(s.S, static_cast<size_t>(s.LEN)));
      return result;
    }
    default: RUN_ERROR("Bad string identifier type found");
  }
}

// Only FILE variables read as files.
TAV_FILE* READ_FILE(const SYM_ENTRY_TYPE* v, int32_t k) {
  if (v->STYPE != S_FILE) RUN_ERROR("Bad file identifier type found");
  return GET_F_VALUE(v, k);
}

// Reads the element a P_IDENT node names.  A data variable named with its
// observation number reads that observation instead of the current one.
template <typename READER>
auto READ_VARIABLE(const FUNC_REC* node, READER read) {
  // Fast path: an unsubscripted scalar always reads element 1, without GET_IDX.
  const SYM_ENTRY_TYPE* v = node->V;
  if (node->ARG.empty() && v->SUBDEF == nullptr) [[likely]]
    return read(v, 1);
  // GET_IDX checks every subscript against its bounds before any read.
  int32_t k = GET_IDX(node);
  // For a scalar data variable, k is an observation number. DATA_IDX is set to it for the read,
  // then put back. For example, x[3] read while at observation 7 reads observation 3 and leaves
  // DATA_IDX at 7. This is why a subscripted data read still counts as changing nothing.
  if (v->SUBDEF == nullptr && IS_DATA(v)) {
    int32_t saved = DATA_IDX;
    DATA_IDX = k;
    auto value = read(v, k);
    DATA_IDX = saved;
    return value;
  }
  return read(v, k);
}

// A comparison of two reals: the condition of most conditional likelihood
// expressions, decided at every observation, so it is made here rather than
// through the boolean function dispatch (which computes it the same way,
// left operand first).
bool IS_REAL_RELATION(const FUNC_REC* node) {
  // The relation test uses the arguments' type (ATYPE), not the node's result type, which is
  // boolean.
  return node->ATYPE == S_REAL_ && IS_RELATION(IFN_OF(node));
}

bool REAL_RELATION(const FUNC_REC* node) {
  // The left operand is evaluated into a before the right one. Operands may carry embedded
  // statements, so the order of their effects matches the boolean dispatch.
  double a = RFUNC(node->SLOT(1));
  return RELATION(IFN_OF(node), a, RFUNC(node->SLOT(2)));
}

// A condition of a conditional expression: BFUNC's value, a comparison of
// reals taken directly.
bool CONDITION(const FUNC_REC* node) {
  // Only P_IFN real relations take the direct route. Every other condition goes through BFUNC.
  if (node->FUNC == P_IFN && IS_REAL_RELATION(node)) return REAL_RELATION(node);
  return BFUNC(node);
}

// The value slot of a conditional expression: conditions in order up to the
// first TRUE one, the else-value when none is.
const FUNC_REC* CHOSEN_VALUE(const FUNC_REC* node) {
  // The slots come as condition and value pairs, with the else-value last. With n = 5: slot 1 is
  // tested, then slot 3. If slot 3 is TRUE the result is slot 4, and if neither holds i reaches 5
  // and slot 5 is chosen. Conditions after the first TRUE one are never evaluated.
  int n = node->NARGS();
  int i = 1;
  while (i < n && !CONDITION(node->SLOT(i))) i += 2;
  return i >= n ? node->SLOT(n) : node->SLOT(i + 1);
}

void RUN_EMBEDDED(const STATEMENT_TYPE* list) { RUN_STATEMENTS(list, false); }

// The trace of TRACE_NODES: the kind of each node the real and complex
// evaluators computed, and the function or distribution it names.
void TRACE_NODE(const FUNC_REC* node) {
  std::printf("%s\n", KIND_NAME(node));
  if (node->FUNC == P_IFN) std::printf(" %s\n", IFN_KEYWORD(node));
  if (node->FUNC == P_PDF) std::printf(" %s\n", DF_INFO[node->SUBFUNC].NAME);
}

double RFUNC_NODE(const FUNC_REC* node) {
  // A node of integer result type is computed by IFUNC and widened. Its integer arithmetic is not
  // redone in reals.
  if (node->FTYPE == S_INTEGER) return static_cast<double>(IFUNC(node));
  switch (node->FUNC) {
    case P_IDENT: return READ_VARIABLE(node, READ_REAL);
    case P_IFN: return REAL_FUNCTION(node);
    case P_UFUNCTION: {
      double value;
      // USERFUNC writes through the pointer. S_REAL_ makes it read the result variable as a
      // double.
      USERFUNC(node, &value, S_REAL_);
      return value;
    }
    case P_IF: return RFUNC(CHOSEN_VALUE(node));
    case P_POSTASSIGN: {
      // Post-assignment: the value is taken before the statements run, so their changes do not
      // reach it. P_PREASSIGN below runs them first.
      double value = RFUNC(node->SLOT(1));
      RUN_EMBEDDED(node->STMT_SLOT(2));
      return value;
    }
    case P_PREASSIGN:
      RUN_EMBEDDED(node->STMT_SLOT(1));
      return RFUNC(node->SLOT(2));
    case P_DERIVATIVE:
    case P_FINDMIN:
    case P_FINDZERO:
    case P_INTEGRATE:
    case P_PRODUCT:
    case P_SUMMATION: return NUMERICAL_OPERATOR_VALUE(node);
    case P_DATA:
    case P_PDATA:
    case P_LEV:
    case P_LEVELDELTA: return DATA_NODE_VALUE(node);
    case P_PARAM: return XFORM_PARAM(node);
    case P_PDF:
    case P_PHAZARD:
    case P_PPDF:
    case P_QUANT:
    case P_QDF: return DF_NODE_VALUE(node);
    default: RUN_ERROR(std::string("Calling real func ") + KIND_NAME(node));
  }
}

COMPLEX CXFUNC_NODE(const FUNC_REC* node) {
  // Integer and real nodes go through RFUNC and gain a zero imaginary part. Of the distribution
  // kinds, only P_PDF has a complex route here; the others fall to the error.
  if (node->FTYPE == S_INTEGER || node->FTYPE == S_REAL_) return COMPLEX{RFUNC(node), 0.0};
  switch (node->FUNC) {
    case P_IDENT: return READ_VARIABLE(node, READ_COMPLEX);
    case P_IFN: return COMPLEX_FUNCTION(node);
    case P_UFUNCTION: {
      COMPLEX value;
      USERFUNC(node, &value, S_COMPLEX);
      return value;
    }
    case P_IF: return CXFUNC(CHOSEN_VALUE(node));
    case P_POSTASSIGN: {
      COMPLEX value = CXFUNC(node->SLOT(1));
      RUN_EMBEDDED(node->STMT_SLOT(2));
      return value;
    }
    case P_PREASSIGN:
      RUN_EMBEDDED(node->STMT_SLOT(1));
      return CXFUNC(node->SLOT(2));
    case P_PDF: return COMPLEX{CALLPDF(node), 0.0};
    default: RUN_ERROR(std::string("Calling complex func ") + KIND_NAME(node));
  }
}

// Reads element 1 of a function's result variable as the requested type.
void READ_RESULT(const SYM_ENTRY_TYPE* result_var, void* result, SYM_TYPE type) {
  switch (type) {
    case S_CHAR: *static_cast<char*>(result) = READ_CHAR(result_var, 1); break;
    case S_BOOL: *static_cast<bool*>(result) = READ_BOOL(result_var, 1); break;
    case S_INTEGER: *static_cast<int32_t*>(result) = READ_INT(result_var, 1); break;
    case S_REAL_: *static_cast<double*>(result) = READ_REAL(result_var, 1); break;
    case S_COMPLEX: *static_cast<COMPLEX*>(result) = READ_COMPLEX(result_var, 1); break;
    case S_STRING: *static_cast<SHORTSTRING*>(result) = READ_STRING(result_var, 1); break;
    case S_FILE: *static_cast<TAV_FILE**>(result) = READ_FILE(result_var, 1); break;
    default: RUN_ERROR("Couldn't determine the type when assigning " + SYMNAME(result_var));
  }
}

// ---- Argument binding ----

}  // namespace

// k and j are 1-based. Element k lands at storage index k - 1.
void COPY_ELEMENT(void* storage, SYM_TYPE type, int32_t k, const SYM_ENTRY_TYPE* source,
                  int32_t j) {
  switch (type) {
    case S_CHAR: static_cast<char*>(storage)[k - 1] = READ_CHAR(source, j); break;
    case S_BOOL: static_cast<bool*>(storage)[k - 1] = READ_BOOL(source, j); break;
    case S_INTEGER: static_cast<int32_t*>(storage)[k - 1] = READ_INT(source, j); break;
    case S_REAL_: static_cast<double*>(storage)[k - 1] = READ_REAL(source, j); break;
    case S_COMPLEX: static_cast<COMPLEX*>(storage)[k - 1] = READ_COMPLEX(source, j); break;
    case S_STRING: {
      STRING_TYPE& slot = static_cast<STRING_TYPE*>(storage)[k - 1];
      // The slot's previous string is released before MKSSTRING builds the new one, so the old
      // contents are not left behind.
      FREE_STRING(slot);
      slot = MKSSTRING(READ_STRING(source, j).VIEW());
      break;
    }
    default: RUN_ERROR("Couldn't determine the type when assigning " + SYMNAME(source));
  }
}

namespace {

// A value formal receives the actual's value in its fresh storage.
void BIND_VALUE(const SYM_ENTRY_TYPE* formal, void* storage, const FUNC_REC* actual) {
  // An array passed by value copies as many elements as the smaller of the two holds. For example,
  // a formal of 10 and an actual of 4 copy elements 1 to 4, and elements 5 to 10 keep what the
  // fresh storage had.
  if (actual->FUNC == P_ARRAY && formal->SUBDEF != nullptr) {
    // An array passed by value: the formal gets a copy of every element.
    int32_t n = ELEMENT_COUNT(formal);
    if (ELEMENT_COUNT(actual->V) < n) n = ELEMENT_COUNT(actual->V);
    for (int32_t k = 1; k <= n; ++k) COPY_ELEMENT(storage, formal->STYPE, k, actual->V, k);
    return;
  }
  switch (formal->STYPE) {
    // A scalar actual is evaluated by the formal's own type, so it is coerced as that evaluator
    // coerces. For example, an integer actual into a REAL formal goes through RFUNC.
    case S_CHAR: *static_cast<char*>(storage) = CFUNC(actual); break;
    case S_BOOL: *static_cast<bool*>(storage) = BFUNC(actual); break;
    case S_INTEGER: *static_cast<int32_t*>(storage) = IFUNC(actual); break;
    case S_REAL_: *static_cast<double*>(storage) = RFUNC(actual); break;
    case S_COMPLEX: *static_cast<COMPLEX*>(storage) = CXFUNC(actual); break;
    case S_STRING: {
      // The actual is evaluated before the slot is freed and replaced.
      SHORTSTRING s = SFUNC(actual);
      STRING_TYPE& slot = *static_cast<STRING_TYPE*>(storage);
      FREE_STRING(slot);
      slot = MKSSTRING(s.VIEW());
      break;
    }
    default: RUN_ERROR("Couldn't determine the type when assigning " + SYMNAME(formal));
  }
}

// A VAR formal shares the storage of the whole variable the actual names.
// Sharing storage of another type would read and write it as the wrong
// representation, so the element types must agree exactly.
void BIND_REFERENCE(SYM_ENTRY_TYPE* formal, AR_RECORD& fresh, const FUNC_REC* actual) {
  const SYM_ENTRY_TYPE* v = actual->V;
  // Type equality is exact: an INTEGER variable passed to a REAL VAR formal is an error, though a
  // value formal would accept it.
  if (v->STYPE != formal->STYPE)
    RUN_ERROR("Arg " + SYMNAME(v) + " passed to VAR parameter " + SYMNAME(formal) +
              " is the wrong type.  It must be " + SYMTYPESTR(formal));
  void* storage = SYM_STORAGE(v);
  // A formal with a slot in the activation record gets the pointer in the fresh record. Otherwise
  // the pointer is assigned on the symbol itself.
  if (HAS_SLOT(formal))
    ASSIGN_PTR_IN(formal, fresh, storage);
  else
    ASSIGN_PTR(formal, storage);
}

}  // namespace

// ---- Subscripts ----

int32_t GET_IDX(const FUNC_REC* node) {
  const SYM_ENTRY_TYPE* v = node->V;
  const SUBDEF_TYPE* sub = v->SUBDEF;
  // Without a subscript definition, a non-data variable takes no subscript. A data variable takes
  // one, checked against 1..SIZE.
  if (sub == nullptr) {
    if (node->ARG.empty()) return 1;
    if (!IS_DATA(v)) RUN_ERROR(SYMNAME(v) + " can't be called with subscripts");
    // A data variable's one subscript is its observation number.
    int32_t s = IFUNC(node->SLOT(1));
    if (s < 1 || s > v->SIZE)
      RUN_ERROR("Subscript out of range for " + SYMNAME(v) + ". Found " + std::to_string(s) +
                ".  Valid range is [1 to " + std::to_string(v->SIZE) + "]");
    return s;
  }
  // The flat index is built first subscript fastest, in 64 bits. For dimensions [1..3, 0..4] and
  // subscripts (2,3): index = 1 + (2-1)*1 = 2, the stride becomes 3, then index = 2 + (3-0)*3 =
  // 11.
  int64_t index = 1;
  int64_t stride = 1;
  for (int32_t d = 1; d <= sub->NDIMS; ++d) {
    // An array named with no subscripts at all is an error at its first dimension.
    if (node->ARG.empty())
      RUN_ERROR("Missing subscript, dimension " + std::to_string(d) + " for, " + SYMNAME(v));
    int32_t low = sub->LOW[d - 1];
    int32_t high = sub->HI[d - 1];
    int32_t s = IFUNC(node->SLOT(d));
    if (s < low || s > high)
      RUN_ERROR("Subscript out of range for " + SYMNAME(v) + ". Found " + std::to_string(s) +
                ".  Valid range is [" + std::to_string(low) + " to " + std::to_string(high) + "]");
    index += (static_cast<int64_t>(s) - low) * stride;
    stride *= static_cast<int64_t>(high) - low + 1;
  }
  return static_cast<int32_t>(index);
}

// ---- User functions ----

void PASS_U_ARGUMENTS(const STATEMENT_TYPE* definition, const FUNC_REC* call) {
  TABLE_TYPE* table = definition->STABLE;
  // The fresh record is filled while the caller's is still the one in force. It is pushed only
  // after every actual has been evaluated and bound, left to right.
  AR_RECORD fresh = POP_AR(table);
  int n = definition->NARGS();
  for (int i = 1; i <= n; ++i) {
    SYM_ENTRY_TYPE* formal = definition->FARGS[i - 1];
    const FUNC_REC* actual = call->SLOT(i);
    // SP_VARPARAM formals share the caller's storage. All others receive the actual's value in
    // their own storage in the fresh record.
    if (formal->SPCL & SPECIAL_BIT(SP_VARPARAM))
      BIND_REFERENCE(formal, fresh, actual);
    else
      BIND_VALUE(formal, GIVE_SYM_PTR_IN(formal, fresh), actual);
  }
  PUSH_AR(table, fresh);
}

void USERFUNC(const FUNC_REC* node, void* result, SYM_TYPE type) {
  const STATEMENT_TYPE* definition = GET_FUNC_VALUE(node->V);
  if (DEBUG_EXEC)
    std::printf("Call user-defined FUNCTION %s() type %s\n", SYMNAME(node->V).c_str(),
                SYM_TYPE_STR[type]);
  SAVED_POSITION position;
  // The order matters. The routine is entered and its table activated before binding, and the
  // statements run before the result is read. READ_RESULT must come before DEACTIVATE, since
  // RETV's storage belongs to this activation.
  ENTER_USER_ROUTINE();
  ACTIVATE(definition->STABLE);
  PASS_U_ARGUMENTS(definition, node);
  RUN_STATEMENTS(definition->UPROC, false);
  READ_RESULT(definition->RETV, result, type);
  DEACTIVATE(definition->STABLE);
  LEAVE_USER_ROUTINE();
  if (DEBUG_EXEC)
    std::printf("Exit user-defined FUNCTION %s() type %s\n", SYMNAME(node->V).c_str(),
                SYM_TYPE_STR[type]);
}

// ---- The evaluators ----

bool BFUNC(const FUNC_REC* node) {
  // Every evaluator checks the stack on entry, so deeply nested or recursive expressions stop with
  // an error instead of overflowing.
  CHECK_STACK();
  switch (node->FUNC) {
    case P_IDENT: return READ_VARIABLE(node, READ_BOOL);
    // Real comparisons are made directly, the same way the boolean dispatch would make them.
    case P_IFN: return IS_REAL_RELATION(node) ? REAL_RELATION(node) : BOOLEAN_FUNCTION(node);
    case P_UFUNCTION: {
      bool value;
      USERFUNC(node, &value, S_BOOL);
      return value;
    }
    case P_IF: return BFUNC(CHOSEN_VALUE(node));
    case P_POSTASSIGN: {
      bool value = BFUNC(node->SLOT(1));
      RUN_EMBEDDED(node->STMT_SLOT(2));
      return value;
    }
    case P_PREASSIGN:
      RUN_EMBEDDED(node->STMT_SLOT(1));
      return BFUNC(node->SLOT(2));
    default: RUN_ERROR(std::string("Calling boolean func ") + KIND_NAME(node));
  }
}

char CFUNC(const FUNC_REC* node) {
  CHECK_STACK();
  switch (node->FUNC) {
    case P_IDENT: return READ_VARIABLE(node, READ_CHAR);
    case P_IFN: return CHAR_FUNCTION(node);
    case P_UFUNCTION: {
      char value;
      USERFUNC(node, &value, S_CHAR);
      return value;
    }
    case P_IF: return CFUNC(CHOSEN_VALUE(node));
    case P_POSTASSIGN: {
      char value = CFUNC(node->SLOT(1));
      RUN_EMBEDDED(node->STMT_SLOT(2));
      return value;
    }
    case P_PREASSIGN:
      RUN_EMBEDDED(node->STMT_SLOT(1));
      return CFUNC(node->SLOT(2));
    default: RUN_ERROR("Bad CHAR identifier type found");
  }
}

int32_t IFUNC(const FUNC_REC* node) {
  CHECK_STACK();
  switch (node->FUNC) {
    case P_IDENT: return READ_VARIABLE(node, READ_INT);
    case P_IFN: return INTEGER_FUNCTION(node);
    case P_UFUNCTION: {
      int32_t value;
      USERFUNC(node, &value, S_INTEGER);
      return value;
    }
    case P_IF: return IFUNC(CHOSEN_VALUE(node));
    case P_POSTASSIGN: {
      int32_t value = IFUNC(node->SLOT(1));
      RUN_EMBEDDED(node->STMT_SLOT(2));
      return value;
    }
    case P_PREASSIGN:
      RUN_EMBEDDED(node->STMT_SLOT(1));
      return IFUNC(node->SLOT(2));
    default: RUN_ERROR("Wrong identifier type, expected an INTEGER");
  }
}

// Without the node trace the node's evaluation is the last thing done, so
// the likelihood's nodes chain through tail calls.
double RFUNC_DISPATCH(const FUNC_REC* node) {
  CHECK_STACK();
  // While tracing, the node's value is computed before its trace line is printed. Inner nodes
  // therefore print before the nodes that contain them.
  if (DEBUG >= TRACE_NODES) [[unlikely]] {
    double value = RFUNC_NODE(node);
    TRACE_NODE(node);
    return value;
  }
  // A real conditional, the other frequent node of likelihood arguments,
  // goes straight to its chosen value.
  if (node->FUNC == P_IF && node->FTYPE == S_REAL_) return RFUNC(CHOSEN_VALUE(node));
  return RFUNC_NODE(node);
}

bool PREPARE_COLUMN_READ(const FUNC_REC* node, COLUMN_READ& column) {
  // Only an unsubscripted REAL identifier of a REAL scalar data variable qualifies. It must also
  // not be under DATA_SQUASH or node tracing, and its storage must exist. Anything else is left to
  // RFUNC.
  if (node->FUNC != P_IDENT || node->FTYPE != S_REAL_ || !node->ARG.empty() || DEBUG >= TRACE_NODES)
    return false;
  const SYM_ENTRY_TYPE* v = node->V;
  if (v->STYPE != S_REAL_ || v->SUBDEF != nullptr || !IS_DATA(v) || DATA_SQUASH) return false;
  const void* storage = GIVE_SYM_PTR(v);
  if (storage == nullptr) return false;
  column.V = v;
  column.VALUES = static_cast<const double*>(storage);
  return true;
}

COMPLEX CXFUNC(const FUNC_REC* node) {
  CHECK_STACK();
  // As in RFUNC_DISPATCH, the trace line follows the computation.
  COMPLEX value = CXFUNC_NODE(node);
  if (DEBUG >= TRACE_NODES) [[unlikely]]
    TRACE_NODE(node);
  return value;
}

SHORTSTRING SFUNC(const FUNC_REC* node) {
  CHECK_STACK();
  switch (node->FUNC) {
    case P_IDENT: return READ_VARIABLE(node, READ_STRING);
    case P_IFN: return STRING_FUNCTION(node);
    case P_UFUNCTION: {
      SHORTSTRING value;
      USERFUNC(node, &value, S_STRING);
      return value;
    }
    case P_IF: return SFUNC(CHOSEN_VALUE(node));
    case P_POSTASSIGN: {
      SHORTSTRING value = SFUNC(node->SLOT(1));
      RUN_EMBEDDED(node->STMT_SLOT(2));
      return value;
    }
    case P_PREASSIGN:
      RUN_EMBEDDED(node->STMT_SLOT(1));
      return SFUNC(node->SLOT(2));
    default: RUN_ERROR("Bad string identifier type found");
  }
}

// Files come only from variables, conditionals and nodes carrying statements. No intrinsic or
// user-function case exists here.
TAV_FILE* FFUNC(const FUNC_REC* node) {
  CHECK_STACK();
  switch (node->FUNC) {
    case P_IDENT: return READ_VARIABLE(node, READ_FILE);
    case P_IF: return FFUNC(CHOSEN_VALUE(node));
    case P_POSTASSIGN: {
      TAV_FILE* value = FFUNC(node->SLOT(1));
      RUN_EMBEDDED(node->STMT_SLOT(2));
      return value;
    }
    case P_PREASSIGN:
      RUN_EMBEDDED(node->STMT_SLOT(1));
      return FFUNC(node->SLOT(2));
    default: RUN_ERROR("Bad file identifier type found");
  }
}

// ---- Expressions without side effects ----

namespace {

// Intrinsic functions that compute a value from their arguments and touch
// nothing else.
bool IS_PURE_IFN(uint16_t ifn) {
  // These only combine their argument values. Any intrinsic missing from this list makes
  // CHANGES_NOTHING false.
  switch (ifn) {
    case IFN_ABS: case IFN_ADD: case IFN_AND: case IFN_DIVIDE: case IFN_EXP: case IFN_ISEQ:
    case IFN_ISGE: case IFN_ISGT: case IFN_ISLE: case IFN_ISLT: case IFN_ISNE: case IFN_LN:
    case IFN_LOG: case IFN_LOG10: case IFN_MAX: case IFN_MIN: case IFN_MULTIPLY: case IFN_NEGATE:
    case IFN_NOT: case IFN_OR: case IFN_POWER: case IFN_SQR: case IFN_SQRT: case IFN_SUBTRACT:
    case IFN_XOR: case IFN_ISNAN: case IFN_ISINFIN: case IFN_ISNEGINF: case IFN_ISANINFIN:
      return true;
    default: return false;
  }
}

}  // namespace

// The test recurses through every argument, so a pure operator over a user-function call still
// counts as a change.
bool CHANGES_NOTHING(const FUNC_REC* node) {
  CHECK_STACK();
  switch (node->FUNC) {
    case P_IDENT:
    case P_IF:
    case P_PARAM: break;
    case P_IFN:
      if (!IS_PURE_IFN(node->SUBFUNC)) return false;
      break;
    default: return false;
  }
  return ARGUMENTS_CHANGE_NOTHING(node);
}

bool ARGUMENTS_CHANGE_NOTHING(const FUNC_REC* node) {
  for (const NODE_SLOT& slot : node->ARG) {
    // A slot holding statements is an embedded statement list and always counts as a change.
    if (slot.STMTS != nullptr) return false;
    if (slot.EXPR != nullptr && !CHANGES_NOTHING(slot.EXPR)) return false;
  }
  return true;
}

// ---- Values as text ----

std::string INTEGER_TEXT(int32_t value) { return std::to_string(value); }
// REAL_TEXT and COMPLEX_TEXT take their width and decimals from the settings in force at the call.
std::string REAL_TEXT(double value) { return REALSTRING(value, REALWIDTH, REALDECIMALS); }
std::string COMPLEX_TEXT(COMPLEX value) {
  return CXSTRING(value, COMPLEXWIDTH, COMPLEXDECIMALS);
}
// Booleans always print in capitals, as the language writes them.
const char* BOOLEAN_TEXT(bool value) { return value ? "TRUE" : "FALSE"; }

bool VALUE_TEXT(const FUNC_REC* node, std::string& text) {
  // The evaluator is chosen by the node's own result type. FILE and any other type give false and
  // leave text as it was.
  switch (node->FTYPE) {
    case S_CHAR: text.assign(1, CFUNC(node)); return true;
    case S_BOOL: text = BOOLEAN_TEXT(BFUNC(node)); return true;
    case S_INTEGER: text = INTEGER_TEXT(IFUNC(node)); return true;
    case S_REAL_: text = REAL_TEXT(RFUNC(node)); return true;
    case S_COMPLEX: text = COMPLEX_TEXT(CXFUNC(node)); return true;
    case S_STRING: text = SFUNC(node).STR(); return true;
    default: return false;
  }
}

}  // namespace tav
