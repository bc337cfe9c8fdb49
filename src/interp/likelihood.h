// The data nodes of likelihood expressions: DATA and PDATA evaluate their
// expression once per observation of the current data space and combine the
// values into one log-likelihood, sum or product; LEVEL and LEVELDELTA do the
// same over a run of consecutive observations.  Also the conversion of one
// value to a clamped log-likelihood, the frequency weights, and the
// per-observation terms left in the data space's ILIK and FREQ arrays while
// the reports and the covariance estimate attach them.
// Calls: interp/eval (expressions), interp/exec (statement lists),
// interp/distnodes (prepared PDF terms), interp/parallel (the pieces of
// PDATA), numlib (PWR, number to text), interp/datareader (CUR_VARS),
// platform/os (PARALLEL_OS).
// State: none of its own; it moves DATA_IDX and writes the attached arrays.
#pragma once

#include "catalog/catalog.h"
#include "lang/nodes.h"
#include "lang/statements.h"

namespace tav {

// The value of a P_DATA, P_PDATA, P_LEV or P_LEVELDELTA node.
double DATA_NODE_VALUE(const FUNC_REC* node);

// The nodes, with their slots unpacked: F the observation's expression, S1
// the level expression, SPRE and SPOST the statement lists around F.
// PDATA_FUNC evaluates each observation in a piece of its own (a child
// process) and combines what the pieces hand back in observation order,
// which is DATA_FUNC's result to the last bit; a failed piece is reported
// and its observation counts as one whose value is not a number.
double DATA_FUNC(const FUNC_REC* F, const STATEMENT_TYPE* SPRE, const STATEMENT_TYPE* SPOST,
                 DATF_TYPES SUBFUNC);
double PDATA_FUNC(const FUNC_REC* F, const STATEMENT_TYPE* SPRE, const STATEMENT_TYPE* SPOST,
                  DATF_TYPES SUBFUNC);
double LEVEL_FUNC(const FUNC_REC* F, const FUNC_REC* S1, const STATEMENT_TYPE* SPRE,
                  const STATEMENT_TYPE* SPOST, DATF_TYPES SUBFUNC);
double DELTA_LEVEL_FUNC(const FUNC_REC* F, const FUNC_REC* S1, const STATEMENT_TYPE* SPRE,
                        const STATEMENT_TYPE* SPOST, DATF_TYPES SUBFUNC);

// The accumulator's start value of a form: 0 for sums, 1 for products.
void INIT_DATF(double& result, DATF_TYPES SF);
// One observation's value converted for combination: its clamped natural
// log under SUMLL, and under PROD while an ILIK array is attached; the value
// itself otherwise.
double GIVE_LOGLIK(double ILIK, DATF_TYPES SF, const double* ILLIKS);
// Adds one observation's converted value LOGLIK (raw value ILIK, frequency
// FREQ) to the accumulator and stores its term in the attached ILIK array at
// DATA_IDX.
void COMBINE_LOGLIK(double LOGLIK, double ILIK, double& TOTALLIK, double FREQ, DATF_TYPES SF,
                    double* ILLIKS);

}  // namespace tav
