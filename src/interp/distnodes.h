// The distribution nodes of expressions: PDF (the likelihood of one
// observation), QUANTILE, PPDF (density at a quantile), QDF (quantile
// density) and PHAZARD (hazard at a quantile).  Each evaluates its node's
// time or probability slots, parameter slots and hazard slot with the real
// evaluator, then asks the distribution dispatch.
// Calls: interp/eval (RFUNC), dist/dispatch, dist/quantile,
// base/settings (FIND_EPS, FIND_MAXITS).
// State: none; every use re-evaluates the node's argument expressions, but
// a prepared term reads data-only times from interp/datacache.
#pragma once

#include "interp/datacache.h"
#include "interp/forms.h"
#include "lang/nodes.h"

namespace tav {

// A P_PDF node: the observation's likelihood (FDEPLETE: its log-likelihood).
double CALLPDF(const FUNC_REC* F);

// A PDF term prepared for one pass of a data node over the observations,
// during which nothing changes a variable: its layout is read once, and so
// are the parameters that cannot follow the observation and the admissible
// time interval when it rests on those alone.
struct PDF_TERM {
  // How one parameter or hazard slot gets its value at an observation.
  enum SOURCE_KIND : uint8_t { FIXED, PREPARED, EXPRESSION };
  struct SOURCE {
    SOURCE_KIND KIND = FIXED;
    double VALUE = 0;                  // FIXED
    PARAM_PLAN PLAN;                   // PREPARED
    const FUNC_REC* NODE = nullptr;    // EXPRESSION
  };

  DF_TYPE DF = DF_UNDEF;
  int NTIME = 0;                                 // filled time slots
  int TIME_POS[MAX_DF_VARS] = {};                // their positions, 0-based
  const FUNC_REC* TIME[MAX_DF_VARS] = {};
  DATA_ONLY_VALUES* TIME_KEPT[MAX_DF_VARS] = {};  // kept values of a data-only time, or null
  int NSOURCES = 0;                              // parameters, then the hazard
  SOURCE SOURCES[MAX_DF_PARAMS + 1];
  int NVARYING = 0;                              // sources that are not FIXED
  int VARYING[MAX_DF_PARAMS + 1] = {};           // their indices, in slot order
  bool HAS_HAZARD = false;
  bool INTERVAL_FIXED = false;  // every parameter FIXED: tmin and tmax once
  bool INTERVAL_KNOWN = false;
  double TMIN = 0;
  double TMAX = 0;
};

// Prepares the node F for such a pass; false when F has to be evaluated by
// CALLPDF at every observation (not a PDF node of a law with a density,
// arguments that may change something, DEBUG tracing nodes).
bool PREPARE_PDF_TERM(const FUNC_REC* F, PDF_TERM& term);

// The prepared term's value at the current observation: CALLPDF's, to the
// last bit, with its arguments evaluated and its errors raised in the same
// order.
double PDF_TERM_VALUE(PDF_TERM& term);

// The same in two steps, for a caller that may want the value's log alone:
// the arguments at the current observation (the time interval with them),
// then the likelihood from those arguments, or its log where LN_LIK_4TNP
// takes it without forming the likelihood (false elsewhere).
struct PDF_TERM_ARGS {
  double T[MAX_DF_VARS] = {};
  double P[MAX_DF_PARAMS] = {};
  double H = 1;
};
void PDF_TERM_ARGUMENTS(PDF_TERM& term, PDF_TERM_ARGS& args);
// PDF_TERM_ARGUMENTS in two parts, for a pass that keeps one PDF_TERM_ARGS
// over its observations: the FIXED parameter values once, then at every
// observation the times and the other sources (evaluated in slot order, as
// PDF_TERM_ARGUMENTS evaluates them).
void PDF_TERM_FIXED_ARGUMENTS(const PDF_TERM& term, PDF_TERM_ARGS& args);
void PDF_TERM_ROW_ARGUMENTS(PDF_TERM& term, PDF_TERM_ARGS& args);
double PDF_TERM_LIKELIHOOD(const PDF_TERM& term, const PDF_TERM_ARGS& args);
bool PDF_TERM_LN_LIKELIHOOD(const PDF_TERM& term, const PDF_TERM_ARGS& args, double& ln);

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
