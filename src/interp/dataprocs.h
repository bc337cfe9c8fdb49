// The data procedures: sorting arrays and data variables together (VSORT),
// turning REAL arrays into data variables and back (ARRAYTODATA,
// DATATOARRAY), drawing bootstrap and draw-down frequencies (BOOTSTRAP,
// DRAWDOWN) and copying one data variable into another (COPYDATAVAR); also
// the classification of whole-array arguments and the heap sort that the
// vector functions share.  A data variable written here gets its seven
// statistics recomputed, and the current data space its frequency total when
// the variable is its frequency variable, so x.SUM ... x.MAX and TOTAL_OBS
// always describe the observations held.
// Calls: interp/eval (arguments), interp/ifn (seeding, rounding, string
// order), numlib/random (draws), interp/datareader (data space, statistics),
// lang/symbols, base/fatal.
// State: none of its own; DATA_IDX is restored before returning.
#pragma once

#include <cstdint>
#include <vector>

#include "base/settings.h"
#include "lang/nodes.h"
#include "lang/symbols/symtab.h"

namespace tav {

// DATA_IDX as it was on entry, put back on every way out.
struct SAVED_DATA_IDX {
  int32_t SAVED = DATA_IDX;
  ~SAVED_DATA_IDX() { DATA_IDX = SAVED; }
};

// An argument naming a data variable whole (no subscripts).  The test reads
// the symbol as it is now, since ARRAYTODATA and DATATOARRAY change a
// variable's shape after the statements naming it were parsed.
bool IS_DATA_ARGUMENT(const FUNC_REC* node);
// An argument naming an array whole, on the same terms.
bool IS_WHOLE_ARRAY(const FUNC_REC* node);
// Observations a data variable holds: its elements less the seven statistics.
int32_t DATA_OBSERVATIONS(const SYM_ENTRY_TYPE* v);

// The heap sort of VSORT over n elements, keyed by less(a, b) on 1-based
// element numbers.  It returns, for each sorted position 1..n (stored at
// 0..n-1), the number of the element that ends there: the same moves on
// every variable sorted together give the same arrangement as moving the
// elements themselves, unstable order of equal keys included.  Fewer than
// two elements stay as they are.
template <typename LESS>
std::vector<int32_t> HEAP_SORT_ORDER(int32_t n, LESS less) {
  std::vector<int32_t> order(static_cast<size_t>(n > 0 ? n : 0));
  for (int32_t k = 0; k < n; ++k) order[static_cast<size_t>(k)] = k + 1;
  if (n < 2) return order;
  auto at = [&](int32_t k) -> int32_t& { return order[static_cast<size_t>(k - 1)]; };
  int32_t l = n / 2 + 1;
  int32_t ir = n;
  for (;;) {
    int32_t t;
    if (l > 1) {
      t = at(--l);
    } else {
      t = at(ir);
      at(ir) = at(1);
      if (--ir == 1) {
        at(1) = t;
        return order;
      }
    }
    int32_t i = l;
    int32_t j = l + l;
    while (j <= ir) {
      if (j < ir && less(at(j), at(j + 1))) ++j;
      if (less(t, at(j))) {
        at(i) = at(j);
        i = j;
        j += j;
      } else {
        j = ir + 1;
      }
    }
    at(i) = t;
  }
}

// VSORT(x1, x2, ...): sorts x1 ascending (not-a-number after every number)
// and applies the same reordering to the others (arrays named whole or data
// variables of equal length).
void DO_VSORT(const FUNC_REC* arguments);
// ARRAYTODATA(x1, ...) and DATATOARRAY(x1, ...), argument by argument.
void DO_ARRAYTODATA(const FUNC_REC* arguments);
void DO_DATATOARRAY(const FUNC_REC* arguments);
void CONVERT_ARRAY_TO_DATA(const FUNC_REC* node);
void CONVERT_DATA_TO_ARRAY(const FUNC_REC* node);
// BOOTSTRAP(x1, x2): x2 := frequencies of a resample, with replacement, of
// the units counted by the frequencies x1.
void DO_BOOTSTRAP(const FUNC_REC* arguments);
// DRAWDOWN(x1, k): removes k units at random from the frequencies x1.
void DO_DRAWDOWN(const FUNC_REC* arguments);
// COPYDATAVAR(x1, x2): x2 := x1, observation by observation.
void DO_COPYDATAVAR(const FUNC_REC* arguments);

}  // namespace tav
