// The special-purpose likelihoods that do not fit the four-time-point form:
// the bivariate normal rectangle, the censoring-status indicators FAILED,
// IMMUNE and STERILE, the atresia component-depletion hazard and the FDEPLETE
// binomial depletion count.
// Calls: numlib/special_functions (BIV_NORMAL_RECT, LNBINOMIAL), numlib/mathrules,
// dist/rules.h, base/fatal.
// State: none.
#pragma once

#include <cstdint>

#include "catalog/catalog.h"

namespace tav {

// The probability (or density) of the observed rectangle of a bivariate
// normal, given by 2, 4, 6 or 8 coordinates, divided by that of the
// truncation window.
double LIK_BIV_NORMAL(int ntimes, double x1, double y1, double x2, double y2, double x3, double y3,
                      double x4, double y4, double ux, double sx, double uy, double sy, double r);

// 1 or 0 by the observation's censoring status: STERILE and IMMUNE give 1 for
// a censored observation, FAILED for a failure.
double LIK_STERILE(int ntimes, DF_TYPE df, double t1, double t2, double t3, double t4);

// Atresia: hazard r*n*e^(-r*a) at age a, observed exactly at t1, in
// (t1, t2], or right-censored at t1.
double ATRESIA_PDF(double t, double a, double r, double n, double h);
double ATRESIA_SDF(double t, double a, double r, double n, double h);
double LIK_ATRESIA(int ntimes, double a, double t1, double t2, double r, double n, double h);

// Component depletion: the log-likelihood of na of n0 components surviving
// to age a at rate r, with right truncation at the failure count nm when d
// is not 0.
double FDEPLETE_SDF(double x, double r);
double LIK_FDEPLETE(int ntimes, int32_t a, int32_t na, int32_t d, int32_t n0, int32_t nm, double r);

}  // namespace tav
