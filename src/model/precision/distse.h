// Survival S(t), density f(t) and hazard h(t) of one PDF term of a fitted
// model at the data's mean covariate values, with their delta-method
// standard errors: the central-difference gradient of each function over
// the free parameters, with steps scaled by the parameters' standard
// errors, against the covariance matrix (see model/precision/delta.h for
// why central).
// Calls: interp/distnodes (CALLPDF), lang/symbols (DFTIMEO, DFTIMEC, the settings
// DIST_DX_SCALE and DIST_ERR_C), interp/datareader (the mean row of the
// current data space), model/precision/vcv (the run's matrix size),
// numlib/mathrules.
// State: none; the term's time slots, DFTIMEO, DFTIMEC and the parameters
// are restored before every return (DATA_IDX is left at the mean row).
#pragma once

#include <cstdint>
#include <vector>

#include "lang/model.h"
#include "lang/nodes.h"

namespace tav {

// The PDF term F evaluated at TIME: S(t) (FXFLAG false), f(t) (FXFLAG true,
// SXFLAG false) or h(t) (both true).
double SXORFX(double TIME, FUNC_REC* F, bool FXFLAG, bool SXFLAG);

// S, f and h of PDF term FUNC at time T with their standard errors under
// the N x N matrix V_CV_MAT (row by row) of the free parameters P; every
// standard error is numeric infinity when INVERTOK is false.
void GIVEDISTINFO(double T, FUNC_REC* FUNC, const std::vector<double>& V_CV_MAT,
                  const REAL_REFS& P, uint16_t N, bool INVERTOK, double& ST, double& SEST,
                  double& FT, double& SEFT, double& HT, double& SEHT);

}  // namespace tav
