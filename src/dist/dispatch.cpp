// Distribution dispatch: the formula table (one row per catalogue
// distribution, aliases sharing their target's functions), the four-time-point
// likelihood and the debugging lines.
// Calls: dist/formulas, dist/special_likelihoods, catalog/catalog,
// base/settings (DEBUG), numlib/numtext, base/fatal.
// State: none.
#include "dist/dispatch.h"

#include <cstdio>
#include <string>

#include "base/fatal.h"
#include "base/settings.h"
#include "dist/formulas.h"
#include "dist/special_likelihoods.h"
#include "numlib/numtext.h"

namespace tav {

namespace {

// ------------------------------------------------------------------ adapters

// Every formula seen through one shape: time, parameter array, multiplier.
using DF_FN = double (*)(double t, const double* p, double h);
using DF_QFN = double (*)(double q, const double* p);

// Continuous laws by number of parameters.
template <double (*F)(double, double)>
double C0(double t, const double*, double h) { return F(t, h); }
// C1, C2, C3 and C5 pass the first one, two, three or five parameters in order and put the
// multiplier last; the adapter reads no entry beyond these.
template <double (*F)(double, double, double)>
double C1(double t, const double* p, double h) { return F(t, p[0], h); }
template <double (*F)(double, double, double, double)>
double C2(double t, const double* p, double h) { return F(t, p[0], p[1], h); }
template <double (*F)(double, double, double, double, double)>
double C3(double t, const double* p, double h) { return F(t, p[0], p[1], p[2], h); }
// C5 reads p[0] to p[4], so the array passed for these rows must hold at least five entries.
template <double (*F)(double, double, double, double, double, double, double)>
double C5(double t, const double* p, double h) { return F(t, p[0], p[1], p[2], p[3], p[4], h); }

// Log-space forms: ln f or ln S, true where the law's form applies.
using DF_LNFN = bool (*)(double t, const double* p, double h, double& ln);
// ln is written only as the law's own form decides; a false result is handed back unchanged by
// LN_LIK_4TNP.
template <bool (*F)(double, double, double, double&)>
bool L1(double t, const double* p, double h, double& ln) { return F(t, p[0], h, ln); }
template <bool (*F)(double, double, double, double, double&)>
bool L2(double t, const double* p, double h, double& ln) { return F(t, p[0], p[1], h, ln); }

// Quantiles by number of parameters.
template <double (*F)(double)>
double Q0(double q, const double*) { return F(q); }
// Quantiles take no hazard multiplier, so these adapters drop it.
template <double (*F)(double, double)>
double Q1(double q, const double* p) { return F(q, p[0]); }
template <double (*F)(double, double, double)>
double Q2(double q, const double* p) { return F(q, p[0], p[1]); }
template <double (*F)(double, double, double, double)>
double Q3(double q, const double* p) { return F(q, p[0], p[1], p[2]); }

// Discrete laws: the time and the count parameters made whole.
template <double (*F)(int32_t, double, double)>
double D1(double t, const double* p, double h) { return F(ROUND_EVEN(t), p[0], h); }
// Each discrete adapter passes the time through ROUND_EVEN, because the discrete formulas take a
// whole-number time.
template <double (*F)(int32_t, double, double, double)>
double D2(double t, const double* p, double h) { return F(ROUND_EVEN(t), p[0], p[1], h); }
// DPN keeps p[0] real and rounds p[1] to a whole count.
template <double (*F)(int32_t, double, int32_t, double)>
double DPN(double t, const double* p, double h) { return F(ROUND_EVEN(t), p[0], ROUND_EVEN(p[1]), h); }
// DPMN rounds both p[1] and p[2] and keeps p[0] real.
template <double (*F)(int32_t, double, int32_t, int32_t, double)>
double DPMN(double t, const double* p, double h) {
  return F(ROUND_EVEN(t), p[0], ROUND_EVEN(p[1]), ROUND_EVEN(p[2]), h);
}
// DPNC rounds only p[1]; p[2] reaches the formula unrounded.
template <double (*F)(int32_t, double, int32_t, double, double)>
double DPNC(double t, const double* p, double h) {
  return F(ROUND_EVEN(t), p[0], ROUND_EVEN(p[1]), p[2], h);
}
// BERNOULLITRIAL takes no hazard multiplier.
template <double (*F)(int32_t, double)>
double DB(double t, const double* p, double) { return F(ROUND_EVEN(t), p[0]); }

// -------------------------------------------------------------------- table

struct DF_FORMULA_REC {
  // ID must equal the row's index in DF_FORMULAS, which ROWS_IN_ORDER checks at compile time.
  DF_TYPE ID;
  // IS_SPECIAL_DF uses a null PDF to mark a special-purpose law, with DF_UNDEF excluded by name.
  DF_FN PDF;  // null for the special-purpose laws
  // In every row SDF is null exactly where PDF is, and STD_SDF fails fatally on a null entry.
  DF_FN SDF;
  // HAS_STD_Q reports this entry, and STD_Q calls it without a null check.
  DF_QFN Q;   // null where the quantile is solved numerically
  // Rows written with four initialisers leave both log forms null, and LN_LIK_4TNP then returns
  // false.
  DF_LNFN LN_PDF = nullptr;  // ln f without forming f, where the law has such a form
  DF_LNFN LN_SDF = nullptr;  // ln S likewise
};

constexpr DF_QFN NO_Q = nullptr;

// clang-format off
constexpr DF_FORMULA_REC DF_FORMULAS[DF_END] = {
    {DF_UNDEF,             nullptr,                        nullptr,                        NO_Q},
    {DF_ALPHA,             C2<ALPHA_PDF>,                  C2<ALPHA_SDF>,                  Q2<ALPHA_Q>},
    {DF_ARCSINE,           C0<ARCSINE_PDF>,                C0<ARCSINE_SDF>,                Q0<ARCSINE_Q>},
    {DF_ASYMPTOTICRANGE,   C2<ASYMPTOTICRANGE_PDF>,        C2<ASYMPTOTICRANGE_SDF>,        NO_Q},
    {DF_ATRESIA,           nullptr,                        nullptr,                        NO_Q},
    {DF_BERNOULLITRIAL,    DB<BERNOULLI_PDF>,              DB<BERNOULLI_SDF>,              Q1<BERNOULLI_Q>},
    {DF_BETA,              C2<BETA_PDF>,                   C2<BETA_SDF>,                   NO_Q},
    {DF_BINOMIAL,          DPN<BINOMIAL_PDF>,              DPN<BINOMIAL_SDF>,              NO_Q},
    {DF_BIRNBAUMSAUNDERS,  C2<BIRNBAUMSAUNDERS_PDF>,       C2<BIRNBAUMSAUNDERS_SDF>,       NO_Q},
    {DF_BIVNORMAL,         nullptr,                        nullptr,                        NO_Q},
    {DF_CAUCHY,            C2<CAUCHY_PDF>,                 C2<CAUCHY_SDF>,                 Q2<CAUCHY_Q>},
    {DF_CHI,               C3<CHI_PDF>,                    C3<CHI_SDF>,                    Q3<CHI_Q>},
    {DF_CHISQUARED,        C2<CHISQUARED_PDF>,             C2<CHISQUARED_SDF>,             Q2<CHISQUARED_Q>},
    {DF_COMPOUNDEXTREME,   C3<COMPOUNDEXTREME_PDF>,        C3<COMPOUNDEXTREME_SDF>,        NO_Q},
    {DF_DANIELS,           C0<DANIELS_PDF>,                C0<DANIELS_SDF>,                Q0<DANIELS_Q>},
    {DF_DISK,              C2<DISK_PDF>,                   C2<DISK_SDF>,                   NO_Q},
    {DF_EXPO,              C1<EXPONENTIAL_PDF>,            C1<EXPONENTIAL_SDF>,            Q1<EXPONENTIAL_Q>,
                           L1<EXPONENTIAL_LN_PDF>,         L1<EXPONENTIAL_LN_SDF>},
    {DF_F,                 C2<F_PDF>,                      C2<F_SDF>,                      Q2<F_Q>},
    {DF_FAILED,            nullptr,                        nullptr,                        NO_Q},
    {DF_FDEPLETE,          nullptr,                        nullptr,                        NO_Q},
    {DF_FL2PT,             C3<FL2PT_PDF>,                  C3<FL2PT_SDF>,                  NO_Q},
    {DF_FOLDEDNORMAL,      C2<FOLDEDNORMAL_PDF>,           C2<FOLDEDNORMAL_SDF>,           NO_Q},
    {DF_GAMMA,             C2<GAMMA_PDF>,                  C2<GAMMA_SDF>,                  Q2<GAMMA_Q>,
                           L2<GAMMA_LN_PDF>,               nullptr},
    {DF_GAMMAFRAIL,        C2<GAMMAFRAIL_PDF>,             C2<GAMMAFRAIL_SDF>,             NO_Q},
    {DF_GAUSSIAN,          C2<NORMAL_PDF>,                 C2<NORMAL_SDF>,                 Q2<NORMAL_Q>,
                           L2<NORMAL_LN_PDF>,              nullptr},
    {DF_GENGAMMA,          C3<GENGAMMA_PDF>,               C3<GENGAMMA_SDF>,               Q3<GENGAMMA_Q>},
    {DF_GENGUMBEL,         C3<GENGUMBEL_PDF>,              C3<GENGUMBEL_SDF>,              Q3<GENGUMBEL_Q>},
    {DF_GEOMETRIC,         D1<GEOMETRIC_PDF>,              D1<GEOMETRIC_SDF>,              NO_Q},
    {DF_GOMPERTZ,          C2<GOMPERTZ_PDF>,               C2<GOMPERTZ_SDF>,               Q2<GOMPERTZ_Q>,
                           L2<GOMPERTZ_LN_PDF>,            L2<GOMPERTZ_LN_SDF>},
    {DF_GUMBEL,            C2<LARGEEXTREME1_PDF>,          C2<LARGEEXTREME1_SDF>,          Q2<LARGEEXTREME1_Q>},
    {DF_HORSESHOE,         C3<HORSESHOE_PDF>,              C3<HORSESHOE_SDF>,              Q3<HORSESHOE_Q>},
    {DF_HYPERBOLICSECANT,  C2<HYPERBOLICSECANT_PDF>,       C2<HYPERBOLICSECANT_SDF>,       Q2<HYPERBOLICSECANT_Q>},
    {DF_HYPERGEOMETRIC,    DPMN<HYPERGEOMETRIC_PDF>,       DPMN<HYPERGEOMETRIC_SDF>,       NO_Q},
    {DF_HYPER2EXP,         C3<FL2PT_PDF>,                  C3<FL2PT_SDF>,                  NO_Q},
    {DF_HYPO2EXP,          C2<HYPO2EXP_PDF>,               C2<HYPO2EXP_SDF>,               NO_Q},
    {DF_IMMUNE,            nullptr,                        nullptr,                        NO_Q},
    {DF_INVBETA1,          C3<INVBETA1_PDF>,               C3<INVBETA1_SDF>,               NO_Q},
    {DF_INVBETA2,          C3<INVBETA2_PDF>,               C3<INVBETA2_SDF>,               NO_Q},
    {DF_INVCHI,            C2<INVCHI_PDF>,                 C2<INVCHI_SDF>,                 Q2<INVCHI_Q>},
    {DF_INVGAMMA,          C2<INVGAMMA_PDF>,               C2<INVGAMMA_SDF>,               Q2<INVGAMMA_Q>},
    {DF_INVGAUSSIAN,       C2<INVGAUSSIAN_PDF>,            C2<INVGAUSSIAN_SDF>,            NO_Q},
    {DF_LAPLACE,           C2<LAPLACE_PDF>,                C2<LAPLACE_SDF>,                Q2<LAPLACE_Q>},
    {DF_LARGEEXTREME1,     C2<LARGEEXTREME1_PDF>,          C2<LARGEEXTREME1_SDF>,          Q2<LARGEEXTREME1_Q>},
    {DF_LARGEEXTREME2,     C3<LARGEEXTREME2_PDF>,          C3<LARGEEXTREME2_SDF>,          Q3<LARGEEXTREME2_Q>},
    {DF_LINEARHAZ,         C2<LINEARHAZ_PDF>,              C2<LINEARHAZ_SDF>,              NO_Q},
    {DF_LNGAMMA,           C3<LNGAMMA_PDF>,                C3<LNGAMMA_SDF>,                NO_Q},
    {DF_LNLOGISTIC,        C3<LNLOGISTIC_PDF>,             C3<LNLOGISTIC_SDF>,             Q3<LNLOGISTIC_Q>},
    {DF_LNNORMAL,          C2<LOGNORMAL_PDF>,              C2<LOGNORMAL_SDF>,              Q2<LOGNORMAL_Q>,
                           L2<LOGNORMAL_LN_PDF>,           nullptr},
    {DF_LOGISTIC,          C2<LOGISTIC_PDF>,               C2<LOGISTIC_SDF>,               Q2<LOGISTIC_Q>,
                           L2<LOGISTIC_LN_PDF>,            L2<LOGISTIC_LN_SDF>},
    {DF_LOGNORMAL,         C2<LOGNORMAL_PDF>,              C2<LOGNORMAL_SDF>,              Q2<LOGNORMAL_Q>,
                           L2<LOGNORMAL_LN_PDF>,           nullptr},
    {DF_LOGSERIES_,        D1<LOGSERIES_PDF>,              D1<LOGSERIES_SDF>,              NO_Q},
    {DF_LOWMAX,            C3<LOWMAX_PDF>,                 C3<LOWMAX_SDF>,                 Q3<LOWMAX_Q>},
    {DF_MAKEHAM,           C3<MAKEHAM_PDF>,                C3<MAKEHAM_SDF>,                NO_Q},
    {DF_MAXWELL,           C2<MAXWELL_PDF>,                C2<MAXWELL_SDF>,                Q2<MAXWELL_Q>},
    {DF_MIXMAKEHAM,        C5<MIXMAKEHAM_PDF>,             C5<MIXMAKEHAM_SDF>,             NO_Q},
    {DF_NEGBINOMIAL,       DPN<NEGBINOMIAL_PDF>,           DPN<NEGBINOMIAL_SDF>,           NO_Q},
    {DF_NEGHYPERGEOMETRIC, DPMN<NEGHYPERGEOMETRIC_PDF>,    DPMN<NEGHYPERGEOMETRIC_SDF>,    NO_Q},
    {DF_NORMAL,            C2<NORMAL_PDF>,                 C2<NORMAL_SDF>,                 Q2<NORMAL_Q>,
                           L2<NORMAL_LN_PDF>,              nullptr},
    {DF_PARETO,            C2<PARETO_PDF>,                 C2<PARETO_SDF>,                 Q2<PARETO_Q>},
    {DF_PASCAL,            DPN<NEGBINOMIAL_PDF>,           DPN<NEGBINOMIAL_SDF>,           NO_Q},
    {DF_POISSON,           D1<POISSON_PDF>,                D1<POISSON_SDF>,                NO_Q},
    {DF_POLYAEGGENBERGER,  DPNC<POLYAEGGENBERGER_PDF>,     DPNC<POLYAEGGENBERGER_SDF>,     NO_Q},
    {DF_POWERFUNCTION,     C3<POWERFUNCTION_PDF>,          C3<POWERFUNCTION_SDF>,          Q3<POWERFUNCTION_Q>},
    {DF_RAISEDCOSINE,      C2<RAISEDCOSINE_PDF>,           C2<RAISEDCOSINE_SDF>,           NO_Q},
    {DF_RANDOMWALK,        C2<RANDOMWALK_PDF>,             C2<RANDOMWALK_SDF>,             NO_Q},
    {DF_RAYLEIGH,          C1<RAYLEIGH_PDF>,               C1<RAYLEIGH_SDF>,               Q1<RAYLEIGH_Q>},
    {DF_RECTANGULAR,       C2<UNIFORM_PDF>,                C2<UNIFORM_SDF>,                Q2<UNIFORM_Q>},
    {DF_REVPOWERFUNCTION,  C3<REVPOWERFUNCTION_PDF>,       C3<REVPOWERFUNCTION_SDF>,       Q3<REVPOWERFUNCTION_Q>},
    {DF_RINGINGEXP0,       C3<RINGINGEXP0_PDF>,            C3<RINGINGEXP0_SDF>,            NO_Q},
    {DF_RINGINGEXP180,     C3<RINGINGEXP180_PDF>,          C3<RINGINGEXP180_SDF>,          NO_Q},
    {DF_SHIFTEXP,          C2<SHIFTEXP_PDF>,               C2<SHIFTEXP_SDF>,               Q2<SHIFTEXP_Q>},
    {DF_SHIFTGAMMA,        C3<SHIFTGAMMA_PDF>,             C3<SHIFTGAMMA_SDF>,             Q3<SHIFTGAMMA_Q>},
    {DF_SHIFTLOGNORMAL,    C3<SHIFTLOGNORMAL_PDF>,         C3<SHIFTLOGNORMAL_SDF>,         Q3<SHIFTLOGNORMAL_Q>},
    {DF_SHIFTWEIBULL,      C3<SHIFTWEIBULL_PDF>,           C3<SHIFTWEIBULL_SDF>,           Q3<SHIFTWEIBULL_Q>},
    {DF_SILER,             C5<SILER_PDF>,                  C5<SILER_SDF>,                  NO_Q},
    {DF_SMALLEXTREME1,     C2<SMALLEXTREME1_PDF>,          C2<SMALLEXTREME1_SDF>,          Q2<SMALLEXTREME1_Q>},
    {DF_SMALLEXTREME2,     C3<SMALLEXTREME2_PDF>,          C3<SMALLEXTREME2_SDF>,          Q3<SMALLEXTREME2_Q>},
    {DF_STERILE,           nullptr,                        nullptr,                        NO_Q},
    {DF_STUDENTT,          C1<STUDENTT_PDF>,               C1<STUDENTT_SDF>,               Q1<STUDENTT_Q>},
    {DF_SUBBOTIN,          C3<SUBBOTIN_PDF>,               C3<SUBBOTIN_SDF>,               Q3<SUBBOTIN_Q>},
    {DF_THOMAS,            D2<THOMAS_PDF>,                 D2<THOMAS_SDF>,                 NO_Q},
    {DF_UNIFORM,           C2<UNIFORM_PDF>,                C2<UNIFORM_SDF>,                Q2<UNIFORM_Q>},
    {DF_VONMISES,          C2<VONMISES_PDF>,               C2<VONMISES_SDF>,               NO_Q},
    {DF_WEIBULL,           C2<WEIBULL_PDF>,                C2<WEIBULL_SDF>,                Q2<WEIBULL_Q>,
                           L2<WEIBULL_LN_PDF>,             L2<WEIBULL_LN_SDF>},
    {DF_ZIPF,              D1<ZIPF_PDF>,                   D1<ZIPF_SDF>,                   NO_Q},
};
// clang-format on

constexpr bool ROWS_IN_ORDER() {
  // Each row's ID is compared with its index. A row out of place, or a trailing row left out
  // (zero-filled, so its ID is 0), makes the static_assert below stop compilation.
  for (int i = 0; i < DF_END; ++i)
    if (DF_FORMULAS[i].ID != i) return false;
  return true;
}
static_assert(ROWS_IN_ORDER());

// Marked [[noreturn]] so that STD_PDF and STD_SDF never go on to call through the null pointer;
// the fatal message names the law from DF_INFO.
[[noreturn]] void NO_FORMULA(const char* what, DF_TYPE df) {
  FATALERROR(E_FUNCT, std::string(" couldn't call ") + what + " " + DF_INFO[df].NAME);
}

// ------------------------------------------------------ four-time likelihood

bool IS_UNIFORM(DF_TYPE df) { return df == DF_UNIFORM || df == DF_RECTANGULAR; }

// The uniform's bounds come from the truncation points.
void UNIFORM_BOUNDS_FROM_TIMES(int ntimes, double t3, double t4, double* p) {
  // With at most two times there is no truncation window, so the bounds are 0 and 1.
  if (ntimes <= 2) {
    p[0] = 0;
    p[1] = 1;
  } else if (ntimes == 3) {
    // With three times only the lower truncation point exists, and the upper bound is the next
    // whole number above it: t3 = 2.4 gives [2.4, 3].
    p[0] = t3;
    p[1] = FLOOR(t3) + 1;
  } else {
    // These writes go to the local copy made in FOUR_TIME_POINT, so the caller's parameters stay
    // unchanged.
    p[0] = t3;
    p[1] = t4;
  }
}

// S(t) with the boundary rules of the interval steps: 1 below the admissible
// interval or at -oo, 0 above it or at +oo.
double BOUNDED_SDF(DF_TYPE df, double t, double tmin, double tmax, const double* p, double h) {
  // The tests come before the formula is called, so the formula never sees infinite or
  // inadmissible times.
  if (t < tmin || ISNEGINF(t)) return 1;
  if (t > tmax || ISINF(t)) return 0;
  return STD_SDF(df, t, p, h);
}

// The line ends in a space rather than a line end, so later output continues on the same line.
void DEBUG_RESULT_LINE(DF_TYPE df, double result, double left, double right) {
  std::string line = std::string(DF_INFO[df].NAME) + "=" + REALSTRING(result, 5, -4) +
                     " leftt=" + REALSTRING(left, 5, -4) + " rightt=" + REALSTRING(right, 5, -4) + " ";
  std::fputs(line.c_str(), stdout);
}

// t1 and t2 bound the observation and t3 and t4 the truncation window; ntimes says how many are
// set. The result is a density for an exact time, or a probability for an interval, divided by the
// window's probability when there is truncation.
double FOUR_TIME_POINT(bool discrete, DF_TYPE df, double tmin, double tmax, int ntimes, double t1,
                       double t2, double t3, double t4, const double* p_in, double h) {
  // The trace is printed before the copy below, so it shows the caller's parameters rather than
  // the uniform bounds made from the times.
  if (DEBUG >= TRACE_DIST_ARGS) {
    const double times[4] = {t1, t2, t3, t4};
    DF_DEBUG1(df, ntimes, times, p_in);
  }
  // A copy is needed because the uniform's bounds overwrite p[0] and p[1]. Every one of the
  // MAX_DF_PARAMS entries is copied, so p_in must be that long.
  double p[MAX_DF_PARAMS];
  for (int i = 0; i < MAX_DF_PARAMS; ++i) p[i] = p_in[i];
  // Only continuous uniforms take their bounds from the times; discrete laws keep their
  // parameters.
  if (!discrete && IS_UNIFORM(df)) UNIFORM_BOUNDS_FROM_TIMES(ntimes, t3, t4, p);

  // Truncation probabilities; a discrete window includes its left point.
  double left = 1;
  // left = 1 and right = 0 stand for no truncation, making left - right equal to 1.
  double right = 0;
  // A t3 at or below tmin, or at -oo, cuts off nothing, so left stays 1. In the discrete case t3 =
  // 5 evaluates S(4).
  if (ntimes >= 3 && t3 > tmin && !ISNEGINF(t3)) left = STD_SDF(df, discrete ? t3 - 1 : t3, p, h);
  // Without a finite t4 below tmax the window is open above, and right stays 0.
  if (ntimes == 4 && t3 < t4 && t4 < tmax && !ISINF(t4)) right = STD_SDF(df, t4, p, h);

  // tc is the end of the observation; with one time it equals t1, which makes the observation
  // exact.
  double tc = ntimes >= 2 ? t2 : t1;
  double result;
  // This case also keeps the divisions by left - right below from dividing by zero.
  if (left == right) {
    result = 0;  // the window holds no probability, so neither does the observation
  } else if (t1 == tc) {
    // Outside the admissible interval, or at an infinite time, the density is taken as 0.
    if (t1 < tmin || t1 > tmax || ISANINF(t1)) {
      result = 0;
    } else if (ntimes < 3) {
      result = STD_PDF(df, t1, p, h);
    } else if (t3 <= t1 && (ntimes != 4 || t1 <= t4)) {
      result = STD_PDF(df, t1, p, h) / (left - right);
    } else {
      // An exact time outside the truncation window has zero likelihood.
      result = 0;
    }
  } else {
    // The observed interval is clipped to the window. For t1 = 1, t2 = 5, t3 = 2 and t4 = 4, open
    // is 2 and close is 4.
    double open = ntimes >= 3 ? MAX(t1, t3) : t1;
    double close = (ntimes == 4 && t4 < t2) ? t4 : t2;
    // An interval that starts at or after the window's upper end holds nothing.
    if (ntimes == 4 && open >= t4) {
      result = 0;
    } else {
      // BOUNDED_SDF gives 1 for an open below tmin or at -oo, so a left-censored interval starts
      // from the whole mass.
      double a = BOUNDED_SDF(df, open, tmin, tmax, p, h);
      // S(close) is subtracted only for a finite close below tmax; otherwise it counts as 0, and a
      // close at +oo leaves the right-censored value S(open).
      if (open < close && close < tmax && !ISINF(close)) a -= STD_SDF(df, close, p, h);
      // Only truncated observations are divided by the window's probability.
      result = ntimes >= 3 ? a / (left - right) : a;
    }
  }
  // The result line is written after the result is computed, so it shows the final value together
  // with left and right.
  if (DEBUG >= TRACE_DIST_RESULTS) DEBUG_RESULT_LINE(df, result, left, right);
  return result;
}

}  // namespace

// ---------------------------------------------------------------- interfaces

// A special-purpose law is one without a density in the table: its
// likelihood has a route of its own.
bool IS_SPECIAL_DF(DF_TYPE df) { return df != DF_UNDEF && DF_FORMULAS[df].PDF == nullptr; }

// df is not bounds-checked, so it must be below DF_END. A law without a density ends in a fatal
// error.
double STD_PDF(DF_TYPE df, double t, const double* p, double h) {
  DF_FN f = DF_FORMULAS[df].PDF;
  if (f == nullptr) NO_FORMULA("PDF", df);
  return f(t, p, h);
}

// df must be below DF_END, and a null SDF is fatal, as with STD_PDF.
double STD_SDF(DF_TYPE df, double t, const double* p, double h) {
  DF_FN f = DF_FORMULAS[df].SDF;
  if (f == nullptr) NO_FORMULA("SDF", df);
  return f(t, p, h);
}

// Callers use this to decide whether STD_Q can be called.
bool HAS_STD_Q(DF_TYPE df) { return DF_FORMULAS[df].Q != nullptr; }

// A row with NO_Q is called as it stands, so HAS_STD_Q must be checked before this call.
double STD_Q(DF_TYPE df, double q, const double* p) { return DF_FORMULAS[df].Q(q, p); }

// The bounds always read p[0], p[1] and p[2], whatever the law's parameter count, so p needs at
// least three entries.
void DF_TIME_INTERVAL(DF_TYPE df, const double* p, double& tmin, double& tmax) {
  SET_MIN_MAX_T(DF_INFO[df].T_CNS, p[0], p[1], p[2], tmin, tmax);
}

// Continuous route: times are used as given, and a uniform's bounds come from the truncation
// times.
double LIK_4TNP(DF_TYPE df, double tmin, double tmax, int ntimes, double t1, double t2, double t3,
                double t4, const double* p, double h) {
  return FOUR_TIME_POINT(false, df, tmin, tmax, ntimes, t1, t2, t3, t4, p, h);
}

// Discrete route: truncation starts one step below t3, so that t3 itself lies inside the window.
double LIK_DISC4TNP(DF_TYPE df, double tmin, double tmax, int ntimes, double t1, double t2,
                    double t3, double t4, const double* p, double h) {
  return FOUR_TIME_POINT(true, df, tmin, tmax, ntimes, t1, t2, t3, t4, p, h);
}

// The two kinds of observation LIK_4TNP gives as one density or one
// survival value: exact (t1 = t2, or t1 alone) and right-censored at +oo, at
// an admissible finite t1, without truncation.  The debugging lines of
// LIK_4TNP have no log-space counterpart.
bool LN_LIK_4TNP(DF_TYPE df, double tmin, double tmax, int ntimes, double t1, double t2,
                 const double* p, double h, double& ln) {
  // Truncated observations decline, since their normalisation has no log form here. So does result
  // tracing, because this route prints no result line.
  if (ntimes > 2 || DEBUG >= TRACE_DIST_RESULTS) return false;
  // These are the cases where FOUR_TIME_POINT gives a density of 0, whose logarithm does not
  // exist.
  if (t1 < tmin || t1 > tmax || ISANINF(t1)) return false;
  bool exact = ntimes < 2 || t2 == t1;
  // A finite t2 would need S(t1) - S(t2), which has no log-space form here; only censoring at +oo
  // qualifies.
  if (!exact && !ISINF(t2)) return false;
  DF_LNFN form = exact ? DF_FORMULAS[df].LN_PDF : DF_FORMULAS[df].LN_SDF;
  // A law with no log form, or one whose form declines for these arguments, returns false, and ln
  // is then meaningless.
  return form != nullptr && form(t1, p, h, ln);
}

// The special-purpose laws go to their own routines with their own argument layouts: BIVNORMAL
// reads eight times and five parameters. All other laws take the four-time route.
double DF_LIKELIHOOD(DF_TYPE df, int ntimes, const double* t, const double* p, double h) {
  switch (df) {
    case DF_ATRESIA:
      return LIK_ATRESIA(ntimes, t[0], t[1], t[2], p[0], p[1], h);
    case DF_BIVNORMAL:
      return LIK_BIV_NORMAL(ntimes, t[0], t[1], t[2], t[3], t[4], t[5], t[6], t[7], p[0], p[1], p[2],
                            p[3], p[4]);
    case DF_FDEPLETE:
      // FDEPLETE treats its three times and its first two parameters as whole numbers.
      return LIK_FDEPLETE(ntimes, ROUND_EVEN(t[0]), ROUND_EVEN(t[1]), ROUND_EVEN(t[2]),
                          ROUND_EVEN(p[0]), ROUND_EVEN(p[1]), p[2]);
    case DF_FAILED:
    case DF_IMMUNE:
    case DF_STERILE:
      // The three laws share one routine, and df tells it which one is meant.
      return LIK_STERILE(ntimes, df, t[0], t[1], t[2], t[3]);
    default:
      break;
  }
  // The admissible interval is derived from the parameters on every call, then IS_DISC chooses
  // between the discrete and continuous routes.
  double tmin, tmax;
  DF_TIME_INTERVAL(df, p, tmin, tmax);
  if (DF_INFO[df].IS_DISC) return LIK_DISC4TNP(df, tmin, tmax, ntimes, t[0], t[1], t[2], t[3], p, h);
  return LIK_4TNP(df, tmin, tmax, ntimes, t[0], t[1], t[2], t[3], p, h);
}

// The trace lists the ntimes times, a bar, then the law's DF_INFO[df].N parameters, and ends in a
// line end.
void DF_DEBUG1(DF_TYPE df, int ntimes, const double* t, const double* p) {
  std::string line = std::string(DF_INFO[df].NAME) + " (";
  for (int i = 0; i < ntimes; ++i) line += " " + REALSTRING(t[i], 10, -8);
  line += "| ";
  for (int i = 0; i < DF_INFO[df].N; ++i) line += " " + REALSTRING(p[i], 10, -8);
  line += ")\n";
  std::fputs(line.c_str(), stdout);
}

}  // namespace tav
