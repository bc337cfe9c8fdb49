// Statement nodes: the linked statement lists the parser builds and the
// executor runs.  One record carries the fields of every kind; WHATSTA says
// which of them are in use.
#pragma once

#include <cstdint>
#include <vector>

#include "lang/nodes.h"

namespace tav {

struct TABLE_TYPE;
struct MODEL_TYPE;      // a parsed MODEL statement
struct DATA_VARS_TYPE;  // a parsed DATA statement

enum STATEMENTS : uint8_t {
  ST_UNDEF,
  ST_ASSIGN,
  ST_VAR_DEF,
  ST_CALLPROC,
  ST_IF,
  ST_REPEAT,
  ST_WHILE,
  ST_FOR,
  ST_COMPOUND,
  ST_PROFILEBEGIN,
  ST_PROFILENEXT,
  ST_BREAK_,
  ST_CONTINUE,
  ST_EXIT,
  ST_DATA,
  ST_MODEL,
  ST_PLOT,
  ST_MULTIPLOT,
  ST_CURVE,
  ST_PROC_DEFINE,
  ST_FUNC_DEFINE,
  ST_CALL_USERPROC,
  ST_LAST
};

enum FOR_STYLE : uint8_t { FOR_SIMPLE, FOR_ARRAY, FOR_STEP, FOR_STEPS };

// An assignment or declaration: the target (P_IDENT with its subscripts, or
// P_ARRAY for a whole array) and the source (none for a bare declaration).
struct ASS_TYPE {
  int32_t LINE = 0;
  FUNC_PTR SYF = nullptr;
  FUNC_PTR FUNC = nullptr;
};

struct CURVE_TYPE {
  FUNC_PTR KEYSTR = nullptr, WITHSTR = nullptr, AXESSTR = nullptr;
  bool X_INT = false;
  SYM_ENTRY_TYPE* X = nullptr;
  FUNC_PTR XSTART = nullptr, XEND = nullptr, X_POINTS = nullptr;
  bool Y_INT = false;
  SYM_ENTRY_TYPE* Y = nullptr;
  FUNC_PTR YSTART = nullptr, YEND = nullptr, Y_POINTS = nullptr;
  FUNC_PTR EXPRS = nullptr;  // holder of the plotted expressions
};

struct STATEMENT_TYPE {
  int32_t LINENO = 0;
  int32_t COL = 0;
  STATEMENT_PTR NEXT = nullptr;
  STATEMENTS WHATSTA = ST_UNDEF;

  // ST_ASSIGN
  ASS_TYPE* ASS = nullptr;
  // ST_PROC_DEFINE, ST_FUNC_DEFINE
  TABLE_TYPE* STABLE = nullptr;
  std::vector<SYM_ENTRY_TYPE*> FARGS;  // formal parameters 1..NARGS at 0..NARGS-1
  SYM_ENTRY_TYPE* RETV = nullptr;      // the function's result variable
  STATEMENT_PTR UPROC = nullptr;       // the body
  // ST_CALL_USERPROC
  SYM_ENTRY_TYPE* PROCP = nullptr;
  FUNC_PTR PROCUARGS = nullptr;
  // ST_CALLPROC
  IPR_TYPE PROC = IPR_TYPE{};
  FUNC_PTR PROCARGS = nullptr;
  // ST_IF
  FUNC_PTR IFFUNC = nullptr;
  STATEMENT_PTR S_IF = nullptr;
  STATEMENT_PTR S_ELSE = nullptr;
  // ST_REPEAT, ST_WHILE
  FUNC_PTR WR_FUNC = nullptr;
  STATEMENT_PTR S_WHILE = nullptr;
  // ST_FOR
  SYM_ENTRY_TYPE* X = nullptr;
  FUNC_PTR FOR_INIT = nullptr;
  FOR_STYLE STYLE = FOR_SIMPLE;
  FUNC_PTR FOR_END = nullptr;
  FUNC_PTR FOR_STEP_ = nullptr;
  STATEMENT_PTR SFOR = nullptr;
  bool PFOR = false;
  // ST_PROFILEBEGIN
  FUNC_PTR SIZE = nullptr;
  STATEMENT_PTR S2 = nullptr;
  // ST_COMPOUND
  STATEMENT_PTR S = nullptr;
  bool PARALLEL = false;
  // ST_DATA, ST_MODEL
  DATA_VARS_TYPE* D = nullptr;
  MODEL_TYPE* M = nullptr;
  // ST_MULTIPLOT
  FUNC_PTR MPX = nullptr, MPY = nullptr;
  STATEMENT_PTR S_MP = nullptr;
  // ST_PLOT
  FUNC_PTR PRESTR = nullptr;
  STATEMENT_PTR S_PLOT = nullptr;
  // ST_CURVE
  CURVE_TYPE* CU = nullptr;

  uint16_t NARGS() const { return static_cast<uint16_t>(FARGS.size()); }
};

}  // namespace tav
