// The distribution nodes: argument evaluation in slot order (times or
// probability and window, parameters, hazard multiplier), then the
// likelihood or quantile of the distribution dispatch.
// Calls: interp/eval, interp/ifn (INTEGER_ARG), dist/dispatch, dist/quantile, interp/forms (prepared
// parameters), interp/datacache (data-only times), base/settings.
// State: none.
#include "interp/distnodes.h"

#include <string>

#include "base/fatal.h"
#include "base/settings.h"
#include "dist/dispatch.h"
#include "dist/quantile.h"
#include "interp/eval.h"
#include "interp/ifn.h"
#include "numlib/mathrules.h"

namespace tav {

namespace {

// Slots of the quantile-family nodes.
constexpr int SLOT_Q = 1;
constexpr int SLOT_LEFT = 2;
constexpr int SLOT_RIGHT = 3;
constexpr int SLOT_TOL = 4;
constexpr int SLOT_MAXITER = 5;
constexpr int QUANTILE_LEAD_SLOTS = 5;

bool FILLED(const FUNC_REC* F, int k) { return k <= F->NARGS() && F->SLOT(k) != nullptr; }

double VALUE_OR(const FUNC_REC* F, int k, double absent) {
  return FILLED(F, k) ? RFUNC(F->SLOT(k)) : absent;
}

// The N parameters from slot first on, then the hazard multiplier (1 without
// a HAZARD clause or when the law takes none).
void READ_PARAMETERS(const FUNC_REC* F, DF_TYPE df, int first, double* p, double& h) {
  const DF_INFO_REC& info = DF_INFO[df];
  for (int i = 0; i < MAX_DF_PARAMS; ++i) p[i] = 0;
  for (int i = 0; i < info.N; ++i) p[i] = VALUE_OR(F, first + i, 0);
  h = info.HASHAZ ? VALUE_OR(F, first + info.N, 1) : 1;
}

DF_TYPE DF_OF(const FUNC_REC* F) { return static_cast<DF_TYPE>(F->SUBFUNC); }

// The source of slot k of a prepared term: absent, a value read once, a
// prepared parameter, or an expression.
PDF_TERM::SOURCE SOURCE_OF(const FUNC_REC* F, int k, double absent) {
  PDF_TERM::SOURCE source;
  source.VALUE = absent;
  if (!FILLED(F, k)) return source;
  const FUNC_REC* slot = F->SLOT(k);
  if (IS_STEADY_PARAM(slot)) {
    source.VALUE = XFORM_PARAM(slot);
  } else if (PREPARE_PARAM(slot, source.PLAN)) {
    source.KIND = PDF_TERM::PREPARED;
  } else {
    source.KIND = PDF_TERM::EXPRESSION;
    source.NODE = slot;
  }
  return source;
}

double SOURCE_VALUE(const PDF_TERM::SOURCE& source) {
  switch (source.KIND) {
    case PDF_TERM::FIXED: return source.VALUE;
    case PDF_TERM::PREPARED: return PREPARED_PARAM_VALUE(source.PLAN);
    default: return RFUNC(source.NODE);
  }
}

// Where source i of the term goes: a parameter, or the hazard multiplier
// (the last source of a law that takes one).
double& SOURCE_TARGET(const PDF_TERM& term, PDF_TERM_ARGS& args, int i) {
  return term.HAS_HAZARD && i == term.NSOURCES - 1 ? args.H : args.P[i];
}

}  // namespace

double CALLPDF(const FUNC_REC* F) {
  DF_TYPE df = DF_OF(F);
  const int ntime = DF_INFO[df].N_TIME;
  double t[MAX_DF_VARS] = {};
  int given = 0;
  for (int k = 1; k <= ntime; ++k) {
    if (!FILLED(F, k)) continue;
    t[k - 1] = RFUNC(F->SLOT(k));
    ++given;
  }
  double p[MAX_DF_PARAMS];
  double h;
  READ_PARAMETERS(F, df, ntime + 1, p, h);
  return DF_LIKELIHOOD(df, given, t, p, h);
}

bool PREPARE_PDF_TERM(const FUNC_REC* F, PDF_TERM& term) {
  if (F->FUNC != P_PDF || DEBUG >= TRACE_NODES || !ARGUMENTS_CHANGE_NOTHING(F)) return false;
  DF_TYPE df = DF_OF(F);
  if (IS_SPECIAL_DF(df)) return false;
  const DF_INFO_REC& info = DF_INFO[df];
  term.DF = df;
  term.NTIME = 0;
  for (int k = 1; k <= info.N_TIME; ++k) {
    if (!FILLED(F, k)) continue;
    term.TIME_POS[term.NTIME] = k - 1;
    term.TIME[term.NTIME] = F->SLOT(k);
    term.TIME_KEPT[term.NTIME] = DATA_ONLY_CACHE(F->SLOT(k));
    ++term.NTIME;
  }
  term.NSOURCES = info.N;
  term.INTERVAL_FIXED = true;
  for (int i = 0; i < info.N; ++i) {
    term.SOURCES[i] = SOURCE_OF(F, info.N_TIME + 1 + i, 0);
    if (term.SOURCES[i].KIND != PDF_TERM::FIXED) term.INTERVAL_FIXED = false;
  }
  term.HAS_HAZARD = info.HASHAZ;
  if (info.HASHAZ) term.SOURCES[term.NSOURCES++] = SOURCE_OF(F, info.N_TIME + 1 + info.N, 1);
  term.NVARYING = 0;
  for (int i = 0; i < term.NSOURCES; ++i)
    if (term.SOURCES[i].KIND != PDF_TERM::FIXED) term.VARYING[term.NVARYING++] = i;
  term.INTERVAL_KNOWN = false;
  return true;
}

void PDF_TERM_FIXED_ARGUMENTS(const PDF_TERM& term, PDF_TERM_ARGS& args) {
  args.H = 1;
  for (int i = 0; i < term.NSOURCES; ++i)
    if (term.SOURCES[i].KIND == PDF_TERM::FIXED) SOURCE_TARGET(term, args, i) = term.SOURCES[i].VALUE;
}

void PDF_TERM_ROW_ARGUMENTS(PDF_TERM& term, PDF_TERM_ARGS& args) {
  for (int i = 0; i < term.NTIME; ++i) {
    args.T[term.TIME_POS[i]] =
        term.TIME_KEPT[i] != nullptr ? DATA_ONLY_VALUE(*term.TIME_KEPT[i]) : RFUNC(term.TIME[i]);
  }
  for (int k = 0; k < term.NVARYING; ++k) {
    int i = term.VARYING[k];
    SOURCE_TARGET(term, args, i) = SOURCE_VALUE(term.SOURCES[i]);
  }
  if (!term.INTERVAL_KNOWN) {
    DF_TIME_INTERVAL(term.DF, args.P, term.TMIN, term.TMAX);
    term.INTERVAL_KNOWN = term.INTERVAL_FIXED;
  }
}

void PDF_TERM_ARGUMENTS(PDF_TERM& term, PDF_TERM_ARGS& args) {
  PDF_TERM_FIXED_ARGUMENTS(term, args);
  PDF_TERM_ROW_ARGUMENTS(term, args);
}

double PDF_TERM_LIKELIHOOD(const PDF_TERM& term, const PDF_TERM_ARGS& args) {
  const double* t = args.T;
  if (DF_INFO[term.DF].IS_DISC)
    return LIK_DISC4TNP(term.DF, term.TMIN, term.TMAX, term.NTIME, t[0], t[1], t[2], t[3], args.P,
                        args.H);
  return LIK_4TNP(term.DF, term.TMIN, term.TMAX, term.NTIME, t[0], t[1], t[2], t[3], args.P, args.H);
}

bool PDF_TERM_LN_LIKELIHOOD(const PDF_TERM& term, const PDF_TERM_ARGS& args, double& ln) {
  if (DF_INFO[term.DF].IS_DISC) return false;
  return LN_LIK_4TNP(term.DF, term.TMIN, term.TMAX, term.NTIME, args.T[0], args.T[1], args.P,
                     args.H, ln);
}

double PDF_TERM_VALUE(PDF_TERM& term) {
  PDF_TERM_ARGS args;
  PDF_TERM_ARGUMENTS(term, args);
  return PDF_TERM_LIKELIHOOD(term, args);
}

// The window's points are the truncation times; a discrete law keeps its own
// form, whose window holds its left point as the quantile's does.
double CALLPPDF(const FUNC_REC* F, double Q) {
  DF_TYPE df = DF_OF(F);
  double t[MAX_DF_VARS] = {Q, Q, 0, 0};
  int given = 2;
  if (FILLED(F, SLOT_LEFT)) {
    t[2] = RFUNC(F->SLOT(SLOT_LEFT));
    ++given;
  }
  if (FILLED(F, SLOT_RIGHT)) {
    t[3] = RFUNC(F->SLOT(SLOT_RIGHT));
    ++given;
  }
  double p[MAX_DF_PARAMS];
  double h;
  READ_PARAMETERS(F, df, QUANTILE_LEAD_SLOTS + 1, p, h);
  return DF_LIKELIHOOD(df, given, t, p, h);
}

double CALLQUANTILE(const FUNC_REC* F) {
  DF_TYPE df = DF_OF(F);
  QUANTILE_ARGS args;
  args.Q = RFUNC(F->SLOT(SLOT_Q));
  args.LEFT = -NUMERICINFIN;
  args.RIGHT = NUMERICINFIN;
  if (FILLED(F, SLOT_LEFT)) {
    args.LEFT = args.BRACKET_LEFT = RFUNC(F->SLOT(SLOT_LEFT));
    args.NBOUNDS = 1;
  }
  if (FILLED(F, SLOT_RIGHT)) {
    args.RIGHT = args.BRACKET_RIGHT = RFUNC(F->SLOT(SLOT_RIGHT));
    args.NBOUNDS = 2;
  }
  args.TOL = VALUE_OR(F, SLOT_TOL, MAX(MACHINEEPSILON, FIND_EPS));
  // A real limit is truncated with a range check: a plain conversion of
  // 1e20 or not-a-number has no defined value.
  args.MAXITER = FILLED(F, SLOT_MAXITER) ? INTEGER_ARG(F->SLOT(SLOT_MAXITER)) : FIND_MAXITS;
  READ_PARAMETERS(F, df, QUANTILE_LEAD_SLOTS + 1, args.P, args.H);
  return DF_QUANTILE(df, args);
}

double CALLPPDFFUNC(const FUNC_REC* F) { return CALLPPDF(F, CALLQUANTILE(F)); }

double CALLQDF(const FUNC_REC* F) { return 1 / CALLPPDFFUNC(F); }

double CALLPHAZARD(const FUNC_REC* F) {
  double q = RFUNC(F->SLOT(SLOT_Q));
  if (q == 1) return NUMERICINFIN;
  return CALLPPDFFUNC(F) / (1 - q);
}

double DF_NODE_VALUE(const FUNC_REC* F) {
  switch (F->FUNC) {
    case P_PDF: return CALLPDF(F);
    case P_PPDF: return CALLPPDFFUNC(F);
    case P_QDF: return CALLQDF(F);
    case P_PHAZARD: return CALLPHAZARD(F);
    case P_QUANT: return CALLQUANTILE(F);
    default: FATALERROR(E_RUN, std::string("Calling real func ") + PART_INFO[F->FUNC].NAME);
  }
}

}  // namespace tav
