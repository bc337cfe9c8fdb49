// Expression nodes: the typed trees the parser builds and the evaluators walk.
// A node is a fixed record; operators are intrinsic-function nodes (P_IFN).
// Two kinds of slot hold a statement list instead of an expression (the
// likelihood forms and PREASSIGN/POSTASSIGN), so a slot carries either.
// Trees live until the process ends.
#pragma once

#include <cstdint>
#include <vector>

#include "base/symtypes.h"
#include "catalog/catalog.h"

namespace tav {

struct FUNC_REC;
struct STATEMENT_TYPE;
struct SYM_ENTRY_TYPE;

using FUNC_PTR = FUNC_REC*;
using STATEMENT_PTR = STATEMENT_TYPE*;

// One argument slot: an expression, a statement list, or empty.
struct NODE_SLOT {
  FUNC_PTR EXPR = nullptr;
  STATEMENT_PTR STMTS = nullptr;
};

struct FUNC_REC {
  PART_TYPE FUNC = P_UNDEF;      // node kind
  SYM_TYPE FTYPE = S_UNDEF;      // type of the node's value
  SYM_TYPE ATYPE = S_UNDEF;      // type in which the arguments are combined
  uint16_t SUBFUNC = 0;          // IFN_TYPE, DF_TYPE or DATF_TYPES by kind
  SYM_ENTRY_TYPE* V = nullptr;   // variable, user function or bound variable
  std::vector<NODE_SLOT> ARG;    // slots 1..NARGS stored at 0..NARGS-1

  uint16_t NARGS() const { return static_cast<uint16_t>(ARG.size()); }
  // Slot k, counted from 1.
  FUNC_PTR& SLOT(int k) { return ARG[k - 1].EXPR; }
  FUNC_PTR SLOT(int k) const { return ARG[k - 1].EXPR; }
  STATEMENT_PTR& STMT_SLOT(int k) { return ARG[k - 1].STMTS; }
  STATEMENT_PTR STMT_SLOT(int k) const { return ARG[k - 1].STMTS; }
};

}  // namespace tav
