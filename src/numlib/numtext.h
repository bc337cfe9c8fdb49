// Number to text: every number tav prints goes through these functions.
// Calls: numlib/mathrules (infinity tests and constants), driver/fatal.
#pragma once

#include <cstdint>
#include <string>

#include "numlib/mathrules.h"

namespace tav {

// w <= 0: fixed, left-justified; d <= 0: fixed, right-justified with -d
// decimals; otherwise automatic notation with at least d significant digits
// below 1, filling the width.
std::string REALSTRING(double x, int32_t w, int32_t d);
std::string CXSTRING(COMPLEX z, int32_t w, int32_t d);
std::string CXGNUSTRING(COMPLEX z, int32_t w, int32_t d);
std::string INT2STR(int32_t n, int32_t w);
std::string PADINT(int32_t n, int32_t w, char c);
// A base outside 2..36 prints its message and ends the run.
std::string TOBASE(int32_t n, int32_t base);
std::string SECONDS2TIMESTR(int32_t s);

}  // namespace tav
