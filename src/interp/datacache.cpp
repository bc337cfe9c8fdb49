// Kept values of data-only expressions (see datacache.h).
#include "interp/datacache.h"

#include <memory>
#include <unordered_map>

#include "base/settings.h"
#include "interp/datareader.h"
#include "interp/eval.h"
#include "interp/procs.h"
#include "lang/symbols/symtab.h"

namespace tav {

uint64_t STATEMENT_GENERATION = 0;

namespace {

// A variable read that follows the data alone: a data variable's current
// observation, a constant, or INFINITY (oo), which only an assignment
// changes.  Other variables are left out: the driver writes parameters,
// D_IDX and result variables without a statement.
bool DATA_ONLY_READ(const FUNC_REC* node) {
  if (!node->ARG.empty() || node->V == nullptr) return false;
  const SYM_ENTRY_TYPE* v = node->V;
  if (v->SUBDEF != nullptr) return false;
  if (IS_CONSTANT(v) || (v->SPCL & SPECIAL_BIT(SP_ISDATA)) != 0) return true;
  return v->STYPE == S_REAL_ && GIVE_SYM_PTR(v) == &INFINITY_;
}

bool DATA_ONLY(const FUNC_REC* node) {
  if (node == nullptr) return true;
  switch (node->FUNC) {
    case P_IDENT: return DATA_ONLY_READ(node);
    case P_IF:
    case P_IFN:
      // CHANGES_NOTHING admits only the pure operators and functions.
      if (!CHANGES_NOTHING(node)) return false;
      for (const NODE_SLOT& slot : node->ARG)
        if (!DATA_ONLY(slot.EXPR)) return false;
      return true;
    default: return false;
  }
}

// One record per expression node; nodes live as long as the program.
std::unordered_map<const FUNC_REC*, std::unique_ptr<DATA_ONLY_VALUES>> CACHE;

}  // namespace

bool IS_DATA_ONLY_EXPRESSION(const FUNC_REC* node) {
  COLUMN_READ column;
  return node != nullptr && node->FUNC != P_IDENT && DATA_ONLY(node) &&
         !PREPARE_COLUMN_READ(node, column);
}

DATA_ONLY_VALUES* DATA_ONLY_CACHE(const FUNC_REC* node) {
  if (DEBUG >= TRACE_NODES || CUR_VARS == nullptr || !IS_DATA_ONLY_EXPRESSION(node)) return nullptr;
  std::unique_ptr<DATA_ONLY_VALUES>& slot = CACHE[node];
  if (slot == nullptr) {
    slot = std::make_unique<DATA_ONLY_VALUES>();
    slot->NODE = node;
  }
  DATA_ONLY_VALUES& values = *slot;
  if (values.GENERATION != STATEMENT_GENERATION || values.VARS != CUR_VARS ||
      values.ROWS != CUR_VARS->ROWS) {
    values.GENERATION = STATEMENT_GENERATION;
    values.VARS = CUR_VARS;
    values.ROWS = CUR_VARS->ROWS;
    values.FILLED = 0;
    values.VALUES.assign(static_cast<size_t>(values.ROWS > 0 ? values.ROWS : 0), 0.0);
  }
  return &values;
}

double DATA_ONLY_VALUE(DATA_ONLY_VALUES& values) {
  int32_t i = DATA_IDX;
  if (i >= 1 && i <= values.FILLED) return values.VALUES[i - 1];
  double v = RFUNC(values.NODE);
  if (i == values.FILLED + 1 && i <= values.ROWS) {
    values.VALUES[i - 1] = v;
    values.FILLED = i;
  }
  return v;
}

}  // namespace tav
