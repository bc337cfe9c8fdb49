// The statement executor: statement lists with their error positions and
// outcomes, assignments with conversions, IF, REPEAT, WHILE, FOR in every
// style, compound and timing blocks, user-procedure calls, and the printing
// of one expression for the calculator modes.  DATA statements go to the
// data reader, MODEL statements to the model driver, the plot statements to
// the plot module; each statement of a parallel block and each iteration of
// a parallel loop is a piece of its own for the parallel runtime.  A pending
// stop signal ends the run before the next statement.
#include "interp/exec.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "base/checkpoint.h"
#include "base/fatal.h"
#include "base/limits.h"
#include "base/settings.h"
#include "catalog/catalog.h"
#include "interp/datacache.h"
#include "interp/datareader.h"
#include "interp/eval.h"
#include "interp/ifn.h"
#include "interp/model_hooks.h"
#include "interp/parallel.h"
#include "interp/plotexec.h"
#include "interp/plotfiles.h"
#include "interp/procs.h"
#include "platform/os.h"
#include "platform/stack.h"

namespace tav {

int32_t MAX_RECURSION = DEFAULT_MAX_RECURSION;
int32_t CALL_DEPTH = 0;

namespace {

[[noreturn]] void RUN_ERROR(const std::string& message) { FATALERROR(E_RUN, message); }

[[noreturn]] void RECURSION_TOO_DEEP(int32_t calls) {
  RUN_ERROR("Recursion too deep: more than " + std::to_string(calls) +
            " nested calls of user procedures and functions");
}

void TRACE(int32_t line, const std::string& text) {
  if (DEBUG_EXEC) std::printf("%d%s\n", line, text.c_str());
}

bool IS_CONST(const SYM_ENTRY_TYPE* v) { return (v->SPCL & SPECIAL_BIT(SP_CONST)) != 0; }
bool IS_DATA(const SYM_ENTRY_TYPE* v) { return (v->SPCL & SPECIAL_BIT(SP_ISDATA)) != 0; }

// ---- Loops ----

XRESULT EXECUTE_IF(const STATEMENT_TYPE* st) {
  TRACE(st->LINENO, ": IF");
  if (BFUNC(st->IFFUNC)) {
    TRACE(st->LINENO, ": THEN");
    return RUN_STATEMENTS(st->S_IF, false);
  }
  if (st->S_ELSE == nullptr) return X_OK_;
  TRACE(st->LINENO, ": ELSE");
  return RUN_STATEMENTS(st->S_ELSE, false);
}

XRESULT EXECUTE_WHILE(const STATEMENT_TYPE* st) {
  TRACE(st->LINENO, ": WHILE");
  while (BFUNC(st->WR_FUNC)) {
    XRESULT r = RUN_STATEMENTS(st->S_WHILE, false);
    if (r == X_BREAK) return X_OK_;
    if (r == X_EXIT) return X_EXIT;
  }
  return X_OK_;
}

XRESULT EXECUTE_REPEAT(const STATEMENT_TYPE* st) {
  TRACE(st->LINENO, ": REPEAT");
  for (;;) {
    XRESULT r = RUN_STATEMENTS(st->S_WHILE, false);
    if (r == X_BREAK) return X_OK_;
    if (r == X_EXIT) return X_EXIT;
    if (BFUNC(st->WR_FUNC)) return X_OK_;
  }
}

// The FOR body once.  The loop variable carries the static mark while the
// body runs (only dumps show it).
XRESULT RUN_FOR_BODY(const STATEMENT_TYPE* st) {
  bool marked = MATCH_SPECIAL(st->X, SP_STATIC);
  ADD_SPECIAL(st->X, SP_STATIC);
  XRESULT r = RUN_STATEMENTS(st->SFOR, false);
  if (!marked) RM_SPECIAL(st->X, SP_STATIC);
  return r;
}

// One pass through a FOR body; true when the loop must end, with the loop's
// outcome in result.  A pass of a parallel loop (kids given) is a piece of
// its own: whatever its outcome, BREAK and EXIT included, it ends only that
// piece, and the loop goes on.
bool FOR_BODY_ENDS_LOOP(const STATEMENT_TYPE* st, XRESULT& result, CHILD_LIST* kids) {
  if (kids != nullptr) {
    RUN_PIECE(*kids, [st](PID_TYPE&) { RUN_FOR_BODY(st); });
    return false;
  }
  XRESULT r = RUN_FOR_BODY(st);
  if (r == X_BREAK) {
    result = X_OK_;
    return true;
  }
  if (r == X_EXIT) {
    result = X_EXIT;
    return true;
  }
  return false;
}

XRESULT FOR_OVER_LIST(const STATEMENT_TYPE* st, CHILD_LIST* kids) {
  SYM_ENTRY_TYPE* x = st->X;
  const FUNC_REC* init = st->FOR_INIT;
  XRESULT result = X_OK_;
  if (init->FUNC == P_ARRAY) {
    const SYM_ENTRY_TYPE* array = init->V;
    for (int32_t k = 1, n = ELEMENT_COUNT(array); k <= n; ++k) {
      DO_ASSIGN_S(x, 1, array, k);
      if (FOR_BODY_ENDS_LOOP(st, result, kids)) return result;
    }
    return X_OK_;
  }
  for (int k = 1; k <= init->NARGS(); ++k) {
    DO_ASSIGN(x, 1, 1, init->SLOT(k));
    if (FOR_BODY_ENDS_LOOP(st, result, kids)) return result;
  }
  return X_OK_;
}

XRESULT FOR_INTEGER(const STATEMENT_TYPE* st, CHILD_LIST* kids) {
  SYM_ENTRY_TYPE* x = st->X;
  int32_t from = IFUNC(st->FOR_INIT);
  int32_t to = IFUNC(st->FOR_END);
  int32_t step = 1;
  if (st->STYLE == FOR_STEP) {
    step = IFUNC(st->FOR_STEP_);
    CHECKSTEP(step);
  }
  int64_t count = (static_cast<int64_t>(to) - from) / step + 1;
  PUT_I_VALUE(x, 1, from);
  XRESULT result = X_OK_;
  for (int64_t i = 0; i < count; ++i) {
    if (FOR_BODY_ENDS_LOOP(st, result, kids)) return result;
    uint32_t next = static_cast<uint32_t>(GET_I_VALUE(x, 1)) + static_cast<uint32_t>(step);
    PUT_I_VALUE(x, 1, static_cast<int32_t>(next));
  }
  return X_OK_;
}

XRESULT FOR_REAL(const STATEMENT_TYPE* st, CHILD_LIST* kids) {
  SYM_ENTRY_TYPE* x = st->X;
  double from = RFUNC(st->FOR_INIT);
  double to = RFUNC(st->FOR_END);
  double step = 1;
  int64_t count;
  if (st->STYLE == FOR_STEPS) {
    // STEPS n gives exactly n values from the first bound to the second.
    int32_t n = IFUNC(st->FOR_STEP_);
    CHECKSTEP(static_cast<double>(n) - 1);
    step = (to - from) / (static_cast<double>(n) - 1);
    count = n;
  } else {
    if (st->STYLE == FOR_STEP) {
      step = RFUNC(st->FOR_STEP_);
      CHECKSTEP(step);
    }
    double c = std::trunc((to - from) / step + 1.0);
    count = c >= 1 ? (c < 9e18 ? static_cast<int64_t>(c) : INT64_MAX) : 0;
  }
  PUT_R_VALUE(x, 1, from);
  XRESULT result = X_OK_;
  for (int64_t i = 0; i < count; ++i) {
    if (FOR_BODY_ENDS_LOOP(st, result, kids)) return result;
    PUT_R_VALUE(x, 1, GET_R_VALUE(x, 1) + step);
  }
  return X_OK_;
}

XRESULT FOR_OF_ITS_STYLE(const STATEMENT_TYPE* st, CHILD_LIST* kids) {
  SYM_ENTRY_TYPE* x = st->X;
  if (st->STYLE == FOR_ARRAY) return FOR_OVER_LIST(st, kids);
  switch (x->STYPE) {
    case S_INTEGER: return FOR_INTEGER(st, kids);
    case S_REAL_: return FOR_REAL(st, kids);
    default:
      RUN_ERROR(SYMNAME(x) + " is wrong type [" + SYMTYPESTR(x) +
                "] for FOR loop variable");
  }
}

XRESULT EXECUTE_FOR(const STATEMENT_TYPE* st) {
  SYM_ENTRY_TYPE* x = st->X;
  TRACE(st->LINENO, ": FOR " + SYMNAME(x) + " = ...");
  if (IS_CONST(x)) RUN_ERROR("Can't use " + SYMNAME(x) + " as a FOR variable");
  if (!st->PFOR || !PARALLEL_OS) return FOR_OF_ITS_STYLE(st, nullptr);
  CHILD_LIST kids(ST_FOR);
  XRESULT r = FOR_OF_ITS_STYLE(st, &kids);
  POST_PROCESS_KIDS(kids);
  return r;
}

// ---- Timing blocks ----

// The built-in PROFILE array, looked up in the outermost scope so that a
// program variable of that name cannot stand in for it.
SYM_ENTRY_TYPE* PROFILE_SYMBOL() {
  const TABLE_TYPE* global = TABLE;
  while (global->NEXT != nullptr) global = global->NEXT;
  return FIND_SYMBOL_IN("PROFILE", HASH_VALUE("PROFILE"), global);
}

XRESULT EXECUTE_PROFILEBEGIN(const STATEMENT_TYPE* st) {
  TRACE(st->LINENO, ": PROFILEBEGIN");
  if (st->S2 == nullptr) return X_OK_;
  SYM_ENTRY_TYPE* profile = PROFILE_SYMBOL();
  void* saved_storage = profile->TP;
  int32_t saved_size = profile->SIZE;
  int32_t saved_high = profile->SUBDEF->HI[0];
  int32_t saved_index = PROFILE_INDEX;
  double saved_time = PROFILE_TIME;
  // A block needs at least one slot to write its timings into.
  int32_t n = st->SIZE != nullptr ? IFUNC(st->SIZE) : 1;
  if (n < 1) n = 1;
  profile->TP = CREATE_V_PTR(n, S_REAL_);
  profile->SIZE = n;
  profile->SUBDEF->HI[0] = n;
  PROFILE_INDEX = 0;
  PROFILE_TIME = NOW_VALUE();
  XRESULT r = RUN_STATEMENTS(st->S2, false);
  FREEM(profile->TP, n * ELEMENT_SIZE[S_REAL_]);
  profile->TP = saved_storage;
  profile->SIZE = saved_size;
  profile->SUBDEF->HI[0] = saved_high;
  PROFILE_INDEX = saved_index;
  PROFILE_TIME = saved_time;
  return r;
}

XRESULT EXECUTE_PROFILENEXT(const STATEMENT_TYPE* st) {
  TRACE(st->LINENO, ": PROFILENEXT");
  SYM_ENTRY_TYPE* profile = PROFILE_SYMBOL();
  // The program may have set PROFILE_INDEX to anything, the largest integer
  // included, so the bounds are tested before the step.
  if (PROFILE_INDEX >= profile->SIZE || PROFILE_INDEX < 0)
    PROFILE_INDEX = 1;
  else
    ++PROFILE_INDEX;
  double t = NOW_VALUE();
  PUT_R_VALUE(profile, PROFILE_INDEX, t - PROFILE_TIME);
  PROFILE_TIME = t;
  return X_OK_;
}

XRESULT EXECUTE_STATEMENT(const STATEMENT_TYPE* st) {
  ++STATEMENT_GENERATION;  // whatever it does, values kept from the data may no longer hold
  switch (st->WHATSTA) {
    case ST_ASSIGN: return EXECUTE_ASSIGNMENT(st->ASS, st->LINENO);
    case ST_CALLPROC: CALL_INTRINSIC_PROC(st); return X_OK_;
    case ST_IF: return EXECUTE_IF(st);
    case ST_REPEAT: return EXECUTE_REPEAT(st);
    case ST_WHILE: return EXECUTE_WHILE(st);
    case ST_FOR: return EXECUTE_FOR(st);
    case ST_COMPOUND: return RUN_STATEMENTS(st->S, st->PARALLEL);
    case ST_PROFILEBEGIN: return EXECUTE_PROFILEBEGIN(st);
    case ST_PROFILENEXT: return EXECUTE_PROFILENEXT(st);
    case ST_BREAK_: TRACE(st->LINENO, ": BREAK"); return X_BREAK;
    case ST_CONTINUE: TRACE(st->LINENO, ": CONTINUE"); return X_CONTINUE;
    case ST_EXIT: TRACE(st->LINENO, ": EXIT"); return X_EXIT;
    case ST_CALL_USERPROC: return EXECUTE_CALLUPROC(st);
    case ST_DATA: READDATA(st->D); return X_OK_;
    case ST_MODEL: MODEL_HOOKS.RUN_MODEL(st->M); return X_OK_;
    case ST_PLOT: return EXECUTE_PLOT(st->PRESTR, st->S_PLOT, st->LINENO);
    case ST_MULTIPLOT: return EXECUTE_MULTIPLOT(st->MPX, st->MPY, st->S_MP, st->LINENO);
    case ST_CURVE: return EXECUTE_CURVE(st->CU, st->LINENO);
    default: return X_OK_;  // declarations and definitions act while parsing
  }
}

// Declarations and definitions do their work while the program is parsed.
bool ACTS_WHILE_PARSING(const STATEMENT_TYPE* st) {
  return st->WHATSTA == ST_VAR_DEF || st->WHATSTA == ST_PROC_DEFINE ||
         st->WHATSTA == ST_FUNC_DEFINE;
}

// Each statement of a parallel block is a piece of its own; whatever its
// outcome, BREAK, CONTINUE and EXIT included, it ends only that piece.
XRESULT RUN_PARALLEL_STATEMENTS(const STATEMENT_TYPE* list) {
  CHILD_LIST kids(ST_COMPOUND);
  for (const STATEMENT_TYPE* st = list; st != nullptr; st = st->NEXT) {
    ERR.LINE = st->LINENO;
    ERR.COL = st->COL;
    if (PARSE_ONLY || ACTS_WHILE_PARSING(st)) continue;
    RUN_PIECE(kids, [st](PID_TYPE&) { EXECUTE_STATEMENT(st); });
  }
  POST_PROCESS_KIDS(kids);
  return X_OK_;
}

}  // namespace

// The call is only counted once it is entered, so that the count is right
// again after the error has unwound the calls already entered.
void ENTER_USER_ROUTINE() {
  if (CALL_DEPTH >= MAX_RECURSION) RECURSION_TOO_DEEP(MAX_RECURSION);
  if (STACK_LOW()) RECURSION_TOO_DEEP(CALL_DEPTH);
  ++CALL_DEPTH;
}

XRESULT RUN_STATEMENTS(const STATEMENT_TYPE* list, bool parallel) {
  CHECK_STACK();
  STOP_IF_SIGNALLED();  // also once per pass of a loop with an empty body
  if (list != nullptr) TRACE(list->LINENO, ": statement block");
  if (parallel && PARALLEL_OS) return RUN_PARALLEL_STATEMENTS(list);
  for (const STATEMENT_TYPE* st = list; st != nullptr; st = st->NEXT) {
    ERR.LINE = st->LINENO;
    ERR.COL = st->COL;
    if (PARSE_ONLY) continue;
    STOP_IF_SIGNALLED();
    XRESULT r = EXECUTE_STATEMENT(st);
    if (r != X_OK_) return r;
  }
  return X_OK_;
}

// ---- Assignments ----

XRESULT EXECUTE_ASSIGNMENT(const ASS_TYPE* ass, int32_t line) {
  const FUNC_REC* target = ass->SYF;
  const FUNC_REC* source = ass->FUNC;
  if (source == nullptr || target == nullptr || target->FUNC == P_UNDEF) return X_OK_;
  SYM_ENTRY_TYPE* v = target->V;
  // ARRAYTODATA may have taken the dimensions away since the parse.
  if (target->FUNC == P_ARRAY && v->SUBDEF != nullptr) {
    TRACE(line, ": Assign " + SYMNAME(v) + "[] = ...");
    if (source->FUNC == P_ARRAY) {
      // The shapes agreed at the parse, but PROFILEBEGIN and ARRAYTODATA
      // change an array's size while the program runs.
      int32_t n = std::min(ELEMENT_COUNT(v), ELEMENT_COUNT(source->V));
      for (int32_t i = 1; i <= n; ++i) DO_ASSIGN_S(v, i, source->V, i);
    } else if (source->FUNC == P_DATAARRAY) {
      ASSIGN_DATAARRAY(v, v->SUBDEF, source, 1, 1, 0);
    } else {
      DO_ASSIGN(v, 1, ELEMENT_COUNT(v), source);
    }
    return X_OK_;
  }
  TRACE(line, ": Assign " + SYMNAME(v) + " = ...");
  int32_t k = GET_IDX(target);
  if (IS_DATA(v) && v->SUBDEF == nullptr && !target->ARG.empty() && v->STYPE == S_REAL_) {
    // An observation named by its number, not the current one.
    if (IS_CONST(v)) RUN_ERROR("Can't assign to CONSTANT " + SYMNAME(v));
    PUT_R_VALUE(v, k, RFUNC(source));
    return X_OK_;
  }
  DO_ASSIGN(v, k, k, source);
  return X_OK_;
}

void DO_ASSIGN(SYM_ENTRY_TYPE* sym, int32_t from, int32_t to, const FUNC_REC* expr) {
  if (DEBUG_EXEC)
    std::printf("In do_assign: sym %s[%d..%d] is type %s func is type %s\n",
                SYMNAME(sym).c_str(), from, to, SYMTYPESTR(sym).c_str(),
                SYM_TYPE_STR[expr->FTYPE]);
  if (IS_CONST(sym)) RUN_ERROR("Can't assign to CONSTANT " + SYMNAME(sym));
  if (sym->STYPE == S_REAL_ && IS_DATA(sym)) {
    // The element written is the one readers see, so it must be stored.
    from = to = READ_INDEX(sym, from);
  }
  switch (sym->STYPE) {
    case S_CHAR:
      for (int32_t k = from; k <= to; ++k) PUT_C_VALUE(sym, k, CFUNC(expr));
      break;
    case S_BOOL:
      for (int32_t k = from; k <= to; ++k) PUT_B_VALUE(sym, k, BFUNC(expr));
      break;
    case S_INTEGER:
      for (int32_t k = from; k <= to; ++k) PUT_I_VALUE(sym, k, IFUNC(expr));
      break;
    case S_REAL_:
      for (int32_t k = from; k <= to; ++k) PUT_R_VALUE(sym, k, RFUNC(expr));
      break;
    case S_COMPLEX:
      for (int32_t k = from; k <= to; ++k) PUT_CX_VALUE(sym, k, CXFUNC(expr));
      break;
    case S_STRING:
      for (int32_t k = from; k <= to; ++k) PUT_PS_VALUE(sym, k, SFUNC(expr).VIEW());
      break;
    case S_FILE: RUN_ERROR("Can't assign a file type: " + SYMNAME(sym));
    default: RUN_ERROR("Couldn't determine the type when assigning " + SYMNAME(sym));
  }
}

void DO_ASSIGN_S(SYM_ENTRY_TYPE* target, int32_t i, const SYM_ENTRY_TYPE* source, int32_t j) {
  if (DEBUG_EXEC)
    std::printf("In do_assign_s: %s[%d] is type %s %s[%d] is type %s\n", SYMNAME(target).c_str(),
                i, SYMTYPESTR(target).c_str(), SYMNAME(source).c_str(), j,
                SYMTYPESTR(source).c_str());
  if (IS_CONST(target)) RUN_ERROR("Can't assign to this variable");
  if (target->STYPE == S_FILE) RUN_ERROR("Can't assign to a file type: " + SYMNAME(target));
  COPY_ELEMENT(SYM_STORAGE(target), target->STYPE, i, source, j);
}

void ASSIGN_DATAARRAY(SYM_ENTRY_TYPE* target, const SUBDEF_TYPE* subdef, const FUNC_REC* list,
                      int32_t base, int32_t level, int32_t stride) {
  if (DEBUG_EXEC)
    std::printf("In assign_dataarray: %s i= %d func is %s args is %d\n", SYMNAME(target).c_str(),
                level, PART_INFO[list->FUNC].NAME, list->NARGS());
  int32_t len = subdef->HI[level - 1] - subdef->LOW[level - 1] + 1;
  int32_t next_stride = level == 1 ? len : len * stride;
  int32_t step = level == 1 ? 1 : stride;
  // Item k fills the k-th subscript of its dimension counted from the low
  // bound, whatever the bound is.
  int32_t items = list->NARGS() < len ? list->NARGS() : len;
  for (int32_t k = 1; k <= items; ++k) {
    int32_t index = base + (k - 1) * step;
    const FUNC_REC* item = list->SLOT(k);
    if (item->FUNC == P_DATAARRAY && level < subdef->NDIMS)
      ASSIGN_DATAARRAY(target, subdef, item, index, level + 1, next_stride);
    else
      DO_ASSIGN(target, index, index, item);
  }
}

void CHECKSTEP(double step) {
  if (step == 0) RUN_ERROR("FOR loop step size is zero");
}

// ---- User procedures ----

XRESULT EXECUTE_CALLUPROC(const STATEMENT_TYPE* statement) {
  TRACE(statement->LINENO, ": Call user procedure " + SYMNAME(statement->PROCP) + "()");
  const STATEMENT_TYPE* definition = GET_PROC_VALUE(statement->PROCP);
  SAVED_POSITION position;
  ENTER_USER_ROUTINE();
  ACTIVATE(definition->STABLE);
  PASS_U_ARGUMENTS(definition, statement->PROCUARGS);
  RUN_STATEMENTS(definition->UPROC, false);
  DEACTIVATE(definition->STABLE);
  LEAVE_USER_ROUTINE();
  return X_OK_;
}

// ---- Calculator output ----

void EXECUTE_AN_EXPRESSION(const FUNC_REC* expr) {
  std::string text;
  if (!VALUE_TEXT(expr, text)) return;
  WRITELN_FILE(&FOUTFILE, text);
  FLUSH_FILE(&FOUTFILE);
}

}  // namespace tav
