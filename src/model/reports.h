// Reports of model runs, written to the report output FOUT: the settings
// before each optimizer, the outcome after it, the tables of estimates
// (alone, with standard errors and t values, or with likelihood confidence
// limits; long or one-line), the covariance matrix, the dump of the working
// arrays, the per-observation likelihood listing with information criteria,
// the model-selection report after the last run (reports.cpp); the
// distribution tables and plots of the fitted PDF terms and the likelihood
// surface (reports_dists.cpp).
// Calls: interp/textfiles (FOUT), interp/plotfiles (plot command and data
// files, CURVE), model/objective (the listing's evaluation),
// model/optim/common (the running time), model/precision/distse (S, f and h
// with standard errors), lang/symbols (settings, result variables by name),
// numlib/numtext.
// State: none.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "lang/model.h"

namespace tav {

// The settings block.
void PRINT_BASIC_INFO();
// The outcome block; LLIK is the objective (minus the log-likelihood).
void PRINT_LIKELIHOOD_REPORT(double LLIK, double DELTALL, uint16_t NP, int32_t ITERS,
                             int32_t EVALS, int32_t STARTTIME, int32_t STARTDATE, int32_t ZFLAG);
// "Solution with n free parameter(s)".
void WRITE_FUNC_INFO(uint16_t NP);
// The table of estimates.
void PRINT_BLANK_REPORT(uint16_t NP, double LLIK, int32_t ITERS, int32_t EVALS, MODEL_TYPE* M);
// The table of estimates with standard errors and t values.
void PRINT_SE_REPORT(uint16_t NP, double LLIK, int32_t ITERS, int32_t EVALS, int32_t VCVEVALS,
                     const REAL_REFS& SESQ, bool INVERTOK, MODEL_TYPE* M);
// The table of estimates with likelihood confidence limits.
void PRINT_CI_REPORT(uint16_t NP, double LLIK, int32_t ITERS, int32_t EVALS, int32_t CIEVALS,
                     MODEL_TYPE* M);
// The N x N matrix, VCV_WIDTH elements per line.
void PRINT_VAR_COVAR(const std::vector<double>& VCV, uint16_t N, bool INVERTOK);
// The working arrays of the run, one line per free parameter.
void PRINT_FREEPARARRAYS(uint16_t NP, const REAL_REFS& START, const REAL_REFS& MIN,
                         const REAL_REFS& MAX, const REAL_REFS& P, const REAL_REFS& CI_UP,
                         const REAL_REFS& CI_LO, const REAL_REFS& SESQ);
// The per-observation likelihood listing with the information criteria.
void PRINTLLIK(uint16_t N, const REAL_REFS& P, MODEL_TYPE* M);
// Tables of S(t), f(t) and h(t) with standard errors over the grid
// DIST_T_START .. DIST_T_END for every PDF term of the likelihood
// expression FUNC, at the mean covariate values.
void PRINT_DISTRIBUTIONS(FUNC_REC* FUNC, const std::vector<double>& V_CV_MAT, const REAL_REFS& P,
                         uint16_t N_PARS, bool INVERTOK);
// The same functions written as gnuplot commands to the plot file and one
// plot data file per PDF term.
void PLOT_DISTRIBUTIONS(FUNC_REC* FUNC, const std::vector<double>& V_CV_MAT, const REAL_REFS& P,
                        uint16_t N_PARS, bool INVERTOK);
// The log-likelihood over the bounds of the parameter at position XSURF of
// the model's list (and of the one at YSURF when it is positive) as a CURVE
// of the enclosing PLOT; the other parameters stay at their estimates and
// the surface parameters are put back at theirs.
void PLOTSURF(uint16_t N, const REAL_REFS& P, MODEL_TYPE* M, int32_t XSURF, int32_t YSURF,
              int32_t LINENO);
// The model-selection reports of model MAXMODEL, runs 1..MAXREDUCE, one per
// criterion switched on.
void IC_REPORTS(int32_t MAXMODEL, int32_t MAXREDUCE);

// The label that starts a parameter's line in the long tables: the name
// right-aligned in 13, the form keyword in 8.
std::string PARAM_LABEL(const MODEL_PARAM_TYPE* param);

}  // namespace tav
