// The variance-covariance matrix of a run's free parameters at the
// estimates: the inverse of the outer product of numerically differentiated
// per-observation scores (INFO_METHOD1), or of the objective's second
// differences (INFO_METHOD2), with the step-size search of the first and the
// in-place Gauss-Jordan inversion both share.
// Calls: model/optim/common (OBJECTIVE), interp/datareader (the current data
// space, whose ILIK and FREQ arrays it attaches), base/settings,
// numlib (roots, number to text), base/checkpoint (one per step trial and
// per element).
// State: none between calls; the parameters are restored after every trial.
//
// The matrix is a vector of N * N reals, element (i, j) (1-based) at
// (i - 1) * N + (j - 1).  P, MINV and MAXV refer to the free parameters and
// their bounds; EVALS is the run's VCV_EVALS counter.
#pragma once

#include <cstdint>
#include <vector>

#include "lang/model.h"

namespace tav {

// First estimator; true when the inversion succeeded.
bool COMPUTE_V_COV(uint16_t N_PARS, std::vector<double>& V_CV_MAT, const REAL_REFS& P_OUT,
                   const REAL_REFS& MINV, const REAL_REFS& MAXV, int32_t& EVALS, MODEL_TYPE* M);
// Second estimator; true when the inversion succeeded.
bool COMPUTE_V_COV2(uint16_t N_PARS, std::vector<double>& V_CV_MAT, const REAL_REFS& P_OUT,
                    int32_t& EVALS, MODEL_TYPE* M);

// Step of each free parameter (DX, N_PARS entries) whose move changes the
// objective LOGLIK by between DX_TOOSMALL and DX_TOOBIG, kept inside the
// bounds.
void COMPUTE_DX_ARRAY(double LOGLIK, std::vector<double>& DX, const REAL_REFS& P,
                      const REAL_REFS& MINV, const REAL_REFS& MAXV, uint16_t N_PARS,
                      int32_t& EVALS, MODEL_TYPE* M);
// The objective with free parameter DIM (1-based) at NEWP, then restored.
double TESTLIK(double NEWP, uint16_t DIM, uint16_t NDIM, const REAL_REFS& PR, int32_t& EVALS,
               MODEL_TYPE* M);
// One element of the information matrix: the frequency-weighted sum of the
// products of the two score differences over observations 1..LAST.
double COMPUTE_VAR(double DX, double DY, int32_t LAST, const std::vector<double>& FREQS,
                   const std::vector<double>& LIST, const std::vector<double>& LISTA,
                   const std::vector<double>& LISTB);
// Second derivative of the objective in parameters I and J (1-based) by the
// four-point central difference.
double CALCGRAD2(uint16_t I, uint16_t J, uint16_t N_PARS, const REAL_REFS& P, int32_t& EVALS,
                 MODEL_TYPE* M);
// The number of free parameters a run's arrays describe: N when REFS
// parameter references and a matrix of CELLS elements agree with it.  N
// comes from FREE_PARAMS, which a program may assign while a run is under
// way, so when it disagrees the arrays' own size is taken (0 when they
// disagree with each other too), and no element beyond them is touched.
uint16_t ARRAY_DIMENSION(uint16_t N, size_t REFS, size_t CELLS);

// Inverts the N x N matrix VCV in place; false, with the warning line, when
// it is singular or pivoting could not use every row.
bool INVERT(std::vector<double>& VCV, uint16_t N);

}  // namespace tav
