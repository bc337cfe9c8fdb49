// Number to text: every number tav prints goes through these functions.
// Calls: numlib/mathrules (infinity tests and constants), base/fatal.
#pragma once

#include <cstdint>
#include <string>

#include "numlib/mathrules.h"

namespace tav {

// w <= 0: fixed, left-justified; d <= 0: fixed, right-justified with -d
// decimals; otherwise automatic notation with at least d significant digits
// below 1, filling the width.
std::string REALSTRING(double x, int32_t w, int32_t d);
// The default real text form of the files tav writes for itself to read back
// (restart and result files): scientific notation in 22 characters with 15
// significant digits, " 3.14159265358979E+000".  Infinities are written as
// the finite numeric infinity, so the text always reads back as a number.
std::string DEFAULTREALSTRING(double x);
// The shortest decimal text that reads back as exactly x ("0.1", "1e+300",
// "-2.5"), for files other programs read; "NaN", "Inf" and "-Inf" for the
// IEEE specials.
std::string EXACTREALSTRING(double x);
std::string CXSTRING(COMPLEX z, int32_t w, int32_t d);
std::string CXGNUSTRING(COMPLEX z, int32_t w, int32_t d);
std::string INT2STR(int32_t n, int32_t w);
std::string PADINT(int32_t n, int32_t w, char c);
// A base outside 2..36 prints its message and ends the run.
std::string TOBASE(int32_t n, int32_t base);
std::string SECONDS2TIMESTR(int32_t s);

}  // namespace tav
