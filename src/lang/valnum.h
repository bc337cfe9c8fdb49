// The numeric literal reader: every place that reads a number from text
// (source tokens, data fields, READ, string conversion, command-line options,
// the inspector) goes through VALNUM, so the whole literal notation is
// accepted everywhere.
// Calls: numlib/dates (DMY2NDAYS, HMS, month abbreviations), numlib/mathrules
// (COMPLEX, R_PER_D through HMS; INIT_MATH must have run).
// State: none.
#pragma once

#include <cstdint>
#include <string_view>

#include "numlib/mathrules.h"

namespace tav {

enum NUM_TYPE : uint8_t { IS_INT = 0, IS_REAL = 1, IS_COMPLEX = 2 };

// IS_INT: IVAL holds the number and RVAL the same as a double.  IS_REAL:
// RVAL holds it.  IS_COMPLEX: CVAL holds it (its real part is 0) and RVAL its
// imaginary part.  Nothing is meaningful when VALID is false.
struct VALNUM_RESULT {
  int32_t IVAL;
  double RVAL;
  COMPLEX CVAL;
  NUM_TYPE KIND;
  bool VALID;
};

// Converts one blank-free token.  Never reports: an unreadable literal, or an
// integer outside 32 bits, only clears VALID.
VALNUM_RESULT VALNUM(std::string_view text);

}  // namespace tav
