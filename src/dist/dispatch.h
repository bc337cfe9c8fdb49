// Distribution dispatch: the evaluation of a named catalogue distribution
// (`STD_PDF`, `STD_SDF`, `STD_Q`) with the argument conversions of discrete
// laws, the admissible time interval, the four-time-point likelihood of one
// observation (exact, interval-censored, left- and right-truncated) with
// its log where that is taken without the value, and the
// likelihood of a distribution term once its arguments are evaluated
// (`DF_LIKELIHOOD`, special-purpose laws included).
// Calls: dist/formulas, dist/special_likelihoods, catalog/catalog (shape facts,
// SET_MIN_MAX_T), base/settings (DEBUG), numlib/numtext (debugging
// lines), base/fatal.
// State: none; debugging lines go to standard output when DEBUG asks.
#pragma once

#include <cstdint>

#include "catalog/catalog.h"
#include "dist/rules.h"

namespace tav {

// The six laws with likelihoods of their own and no density here.
bool IS_SPECIAL_DF(DF_TYPE df);

// The density (mass) and survival of distribution df at t with the
// parameters p[0..MAX_DF_PARAMS-1] in catalogue order, under hazard
// multiplier h.  A special-purpose law is the fatal error " couldn't call PDF "
// (or SDF) followed by its keyword.
double STD_PDF(DF_TYPE df, double t, const double* p, double h);
double STD_SDF(DF_TYPE df, double t, const double* p, double h);

// Whether df has a closed-form quantile function, and its value at the
// lower-tail probability q (without hazard multiplier).
bool HAS_STD_Q(DF_TYPE df);
double STD_Q(DF_TYPE df, double q, const double* p);

// The admissible time interval [tmin, tmax] of df at the parameters p.
void DF_TIME_INTERVAL(DF_TYPE df, const double* p, double& tmin, double& tmax);

// The four-time-point likelihood of one observation: t1 (open), t2 (close),
// t3 (left truncation), t4 (right truncation), of which the first ntimes
// were given.  The discrete form counts the left truncation point itself in
// the window.  A window without probability gives 0.
double LIK_4TNP(DF_TYPE df, double tmin, double tmax, int ntimes, double t1, double t2, double t3,
                double t4, const double* p, double h);
double LIK_DISC4TNP(DF_TYPE df, double tmin, double tmax, int ntimes, double t1, double t2,
                    double t3, double t4, const double* p, double h);

// The natural log of LIK_4TNP's value, taken without forming that value,
// where the law's row has a log form for the observation (an exact time or
// one censored to +oo, without truncation: the exponential and Weibull with
// or without a hazard multiplier, the normal, log-normal, logistic, gamma
// and Gompertz without one); false elsewhere.  Where it holds, it differs
// from the log of LIK_4TNP's value by rounding alone, or stays exact where
// that value underflows.
bool LN_LIK_4TNP(DF_TYPE df, double tmin, double tmax, int ntimes, double t1, double t2,
                 const double* p, double h, double& ln);

// The likelihood of a distribution term from its evaluated time values
// t[0..MAX_DF_VARS-1] (ntimes of them given), parameters and hazard
// multiplier: the special-purpose laws take their own route (FDEPLETE's
// value is a log-likelihood), every other law the four-time-point form.
double DF_LIKELIHOOD(DF_TYPE df, int ntimes, const double* t, const double* p, double h);

// The debugging line of one evaluation: keyword, the given time values and
// the parameters.
void DF_DEBUG1(DF_TYPE df, int ntimes, const double* t, const double* p);

}  // namespace tav
