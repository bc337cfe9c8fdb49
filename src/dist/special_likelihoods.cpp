// The special-purpose likelihoods: BIVNORMAL, FAILED/IMMUNE/STERILE,
// ATRESIA and FDEPLETE.  Each receives the term's raw time values and
// parameters (0 for those not given).
// Calls: numlib/special_functions, numlib/mathrules, dist/rules.h, base/fatal.
// State: none.
#include "dist/special_likelihoods.h"

#include <cmath>

#include "base/fatal.h"
#include "dist/rules.h"

namespace tav {

// ------------------------------------------------------------------ BIVNORMAL

namespace {

// A coordinate that counts as infinite becomes the exact numeric infinity,
// which the rectangle probability compares against.
double exact_infinity(double x) {
  if (ISINF(x)) return NUMERICINFIN;
  if (ISNEGINF(x)) return -NUMERICINFIN;
  return x;
}

}  // namespace

// An odd number of coordinates names no point, rectangle or window: such a
// term is refused rather than read with unset coordinates.
double LIK_BIV_NORMAL(int ntimes, double x1, double y1, double x2, double y2, double x3, double y3,
                      double x4, double y4, double ux, double sx, double uy, double sy, double r) {
  if (ntimes != 2 && ntimes != 4 && ntimes != 6 && ntimes != 8) {
    FATALERROR(E_FUNCT, "BIVNORMAL needs 2, 4, 6 or 8 time values");
  }
  x1 = exact_infinity(x1);
  y1 = exact_infinity(y1);
  if (ntimes >= 4) {
    x2 = exact_infinity(x2);
    y2 = exact_infinity(y2);
  } else {
    x2 = x1;
    y2 = y1;
  }
  if (ntimes >= 6) {
    x3 = exact_infinity(x3);
    y3 = exact_infinity(y3);
  } else {
    x3 = y3 = -NUMERICINFIN;
  }
  if (ntimes == 8) {
    x4 = exact_infinity(x4);
    y4 = exact_infinity(y4);
    if (x4 < x3) x4 = NUMERICINFIN;
    if (y4 < y3) y4 = NUMERICINFIN;
  } else {
    x4 = y4 = NUMERICINFIN;
  }
  double lx = MAX(x1, x3);
  double ly = MAX(y1, y3);
  double hx = MIN(x2, x4);
  double hy = MIN(y2, y4);
  if (hx < lx) hx = NUMERICINFIN;
  if (hy < ly) hy = NUMERICINFIN;
  return BIV_NORMAL_RECT(lx, ly, hx, hy, ux, sx, uy, sy, r) /
         BIV_NORMAL_RECT(x3, y3, x4, y4, ux, sx, uy, sy, r);
}

// ------------------------------------------------ FAILED, IMMUNE, STERILE

double LIK_STERILE(int ntimes, DF_TYPE df, double t1, double t2, double t3, double t4) {
  double tc = ntimes == 1 ? t1 : t2;
  double censored;
  if (t1 == tc) {
    censored = 0;
  } else if (tc < t1 || ISANINF(tc)) {
    censored = 1;
  } else if (ntimes == 4 && t4 > t3 && t4 > 0 && !ISANINF(t4) && tc >= t4) {
    censored = 1;
  } else {
    censored = 0;
  }
  return df == DF_FAILED ? 1 - censored : censored;
}

// -------------------------------------------------------------------- ATRESIA

namespace {

double atresia_hazard(double a, double r, double n) { return r * n * std::exp(-r * a); }

}  // namespace

double ATRESIA_PDF(double t, double a, double r, double n, double h) {
  double lambda = atresia_hazard(a, r, n);
  double f = lambda * std::exp(-t * lambda);
  return PH_DENSITY(f, h, [=](double g) { return ATRESIA_SDF(t, a, r, n, g); });
}

double ATRESIA_SDF(double t, double a, double r, double n, double h) {
  return SDF(std::exp(-t * atresia_hazard(a, r, n)), h);
}

double LIK_ATRESIA(int ntimes, double a, double t1, double t2, double r, double n, double h) {
  double tc = ntimes == 1 ? t1 : t2;
  if (t1 == tc) return ATRESIA_PDF(t1, a, r, n, h);
  if (tc > t1 && !ISANINF(tc)) return ATRESIA_SDF(t1, a, r, n, h) - ATRESIA_SDF(tc, a, r, n, h);
  return ATRESIA_SDF(t1, a, r, n, h);
}

// ------------------------------------------------------------------- FDEPLETE

double FDEPLETE_SDF(double x, double r) { return std::exp(-r * x); }

namespace {

// n * ln(x) with a zero count contributing nothing, so a survival of 1 with
// no failures (or 0 with no survivors) is ln 1 rather than 0 * oo.
double count_log(int32_t count, double x) { return count == 0 ? 0 : count * LOG(x); }

}  // namespace

double LIK_FDEPLETE(int ntimes, int32_t a, int32_t na, int32_t d, int32_t n0, int32_t nm, double r) {
  if (ntimes != 3) FATALERROR(E_FUNCT, "Not enough variables are passed to FDEPLETE.  3 needed");
  double sm = 0;
  if (d != 0) {
    double am = std::log(static_cast<double>(nm) / n0) / -r;
    sm = FDEPLETE_SDF(am, r);
  }
  double s = FDEPLETE_SDF(a, r);
  return LNBINOMIAL(n0, na) + count_log(n0 - na, 1 - s) + count_log(na, (s - sm) / (1 - sm));
}

}  // namespace tav
