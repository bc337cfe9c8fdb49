// The distribution nodes of expressions: PDF (the likelihood of one
// observation), QUANTILE, PPDF (density at a quantile), QDF (quantile
// density) and PHAZARD (hazard at a quantile).  Each evaluates its node's
// time or probability slots, parameter slots and hazard slot with the real
// evaluator, then asks the distribution dispatch.
// Calls: interp/eval (RFUNC), dist/dispatch, dist/quantile,
// lang/symbols/settings (FIND_EPS, FIND_MAXITS).
// State: none; every use re-evaluates the node's argument expressions.
#pragma once

#include "lang/nodes.h"

namespace tav {

// A P_PDF node: the observation's likelihood (FDEPLETE: its log-likelihood).
double CALLPDF(const FUNC_REC* F);

// A P_PPDF, P_QUANT, P_QDF or P_PHAZARD node (slots 1 probability, 2 and 3
// truncation points, 4 tolerance, 5 iteration limit, then parameters and
// hazard): the term's density at time Q under the node's truncation window.
double CALLPPDF(const FUNC_REC* F, double Q);

double CALLQUANTILE(const FUNC_REC* F);   // the q-quantile
double CALLPPDFFUNC(const FUNC_REC* F);   // the density at the q-quantile
double CALLQDF(const FUNC_REC* F);        // 1 / that density
double CALLPHAZARD(const FUNC_REC* F);    // the hazard at the q-quantile

// The value of any of the five node kinds, by its kind.
double DF_NODE_VALUE(const FUNC_REC* F);

}  // namespace tav
