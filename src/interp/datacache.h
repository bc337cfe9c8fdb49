// Values of expressions that depend on the data alone (data columns,
// constants, conditionals and pure operators over them), such as the
// censoring idiom IF status > 0.5 THEN time ELSE INFINITY END in a PDF's time
// slot: kept per observation once computed, so the passes of a fit read
// them like a column instead of evaluating them again at every observation
// of every evaluation.
// Calls: interp/eval (RFUNC, PREPARE_COLUMN_READ), interp/datareader
// (CUR_VARS), lang/symbols (constants).
// State: the cache below and STATEMENT_GENERATION, which the statement
// executor advances: data change only through statements (DATA, assignments,
// procedures), so values kept while no statement ran still hold.
#pragma once

#include <cstdint>
#include <vector>

#include "lang/datadesc.h"
#include "lang/nodes.h"

namespace tav {

// Advanced by every statement executed.
extern uint64_t STATEMENT_GENERATION;

// The kept values of one expression for one data state.  Values are kept in
// observation order as a pass computes them, so the evaluations, and any
// error they raise, happen where and when they did without the cache.
struct DATA_ONLY_VALUES {
  const FUNC_REC* NODE = nullptr;
  uint64_t GENERATION = 0;
  const DATA_VARS_TYPE* VARS = nullptr;
  int32_t ROWS = 0;
  int32_t FILLED = 0;  // observations 1..FILLED are kept
  std::vector<double> VALUES;
};

// Whether node depends on the data alone and is worth keeping (not a plain
// column read, which is as quick).
bool IS_DATA_ONLY_EXPRESSION(const FUNC_REC* node);

// The kept values of node for the current data, or null when node is not a
// data-only expression.  Valid while no statement runs.
DATA_ONLY_VALUES* DATA_ONLY_CACHE(const FUNC_REC* node);

// RFUNC(values.NODE) at the current observation, from the kept values when
// they reach it.
double DATA_ONLY_VALUE(DATA_ONLY_VALUES& values);

}  // namespace tav
