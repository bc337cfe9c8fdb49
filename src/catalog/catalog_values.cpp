// The catalogue facts that are numbers rather than words: admissible time
// intervals of the constraint kinds and the values of the form range codes.
// Calls: numlib/mathrules (numeric infinity), base/fatal.
#include "base/fatal.h"
#include "catalog/catalog.h"
#include "numlib/mathrules.h"

namespace tav {

namespace {

double BOUND_VALUE(BOUND_FORM form, double a, double b, double c) {
  switch (form) {
    case BF_NEGINF: return -NUMERICINFIN;
    case BF_POSINF: return NUMERICINFIN;
    case BF_ZERO: return 0.0;
    case BF_ONE: return 1.0;
    case BF_MINUS_ONE: return -1.0;
    case BF_A: return a;
    case BF_B: return b;
    case BF_C: return c;
    case BF_A_PLUS_B: return a + b;
    case BF_A_PLUS_4B: return a + 4.0 * b;
    case BF_A_MINUS_PIB: return a - PI * b;
    case BF_A_PLUS_PIB: return a + PI * b;
    case BF_A_MINUS_B: return a - b;
    case BF_HGEO_LOW: return MAX(0.0, b - c + c * a);
    case BF_HGEO_HIGH: return MIN(b, c * a);
    case BF_NHGEO_HIGH: return c * a + b + c;
    case BF_A_TIMES_C: return a * c;
    case BF_POLYA_LOW: return -1.0 / (b - 1.0);
    case BF_NO_INTERVAL: break;
  }
  FATALERROR(E_FUNCT, "Internal error finding constraints");
}

}  // namespace

void SET_MIN_MAX_T(CONSTRAINT_TYPE kind, double a, double b, double c, double& tmin,
                   double& tmax) {
  if (kind >= N_CONSTRAINT_KINDS) FATALERROR(E_FUNCT, "Internal error finding constraints");
  tmin = BOUND_VALUE(CONSTRAINT_INFO[kind].TMIN, a, b, c);
  tmax = BOUND_VALUE(CONSTRAINT_INFO[kind].TMAX, a, b, c);
}

double FORM_RANGE_VALUE(int8_t code) {
  switch (code) {
    case -2: return NEGINFPATTERN;
    case -1: return -1.0;
    case 0: return 0.0;
    case 1: return 1.0;
    default: return INFPATTERN;
  }
}

}  // namespace tav
