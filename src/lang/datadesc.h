// Parsed DATA statements and the data spaces the reader fills: which field
// of which line feeds each data variable, its transformation and its
// KEEPIF/DROPIF tests, and after reading the observation counts.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "lang/nodes.h"

namespace tav {

struct SYM_ENTRY_TYPE;

enum XFORM_CLASS : uint8_t { KEEP_NONE = 0, KEEP_IF = 1, DROP_IF = 2 };

struct KEEP_TYPE {
  XFORM_CLASS KEEP = KEEP_NONE;
  FUNC_PTR EXPR = nullptr;  // boolean expression
  KEEP_TYPE* NEXT = nullptr;
};

// One observation row while reading: one value per variable in NAME order.
struct DATA_TYPE {
  std::vector<double> D;
  DATA_TYPE* NEXT = nullptr;
};

// Per-variable arrays are indexed 1..NUMBV_P, stored at 0..NUMBV_P-1.
struct DATA_VARS_TYPE {
  int32_t TOTAL_OBS = 0;
  int32_t NUMBV_P = 0;
  int32_t LINE = 0;
  int32_t N_OBS = 0;
  int32_t D_OBS = 0;
  DATA_TYPE* IDATA = nullptr;
  std::vector<SYM_ENTRY_TYPE*> NAME;
  int32_t ROWS = 0;
  int32_t COLS = 0;
  int32_t LINESPEROBS = 1;
  std::vector<int32_t> IN_FIELD;
  std::vector<int32_t> ON_LINE;
  std::vector<KEEP_TYPE*> KEEPL;
  std::vector<FUNC_PTR> XFORM;
  // The statistics variables of each variable (x.SUM ... x.MAX), indexed by
  // DSTATS_TYPE; the reader binds them to the column's statistics.
  std::vector<std::array<SYM_ENTRY_TYPE*, DSTAT_END>> STATS;
  double* ILIK = nullptr;  // per-observation likelihood terms, when attached
  double* FREQ = nullptr;  // per-observation frequencies, when attached
  SYM_ENTRY_TYPE* FREQDAT = nullptr;
  DATA_VARS_TYPE* NEXT = nullptr;
};

}  // namespace tav
