// The vector functions: sums, means, variances, extremes and quantiles over a
// whole array or a whole data variable, with optional weights.  A data
// variable is stepped through by setting DATA_IDX, which is restored before
// returning, so these functions may stand inside likelihood terms.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "base/fatal.h"
#include "base/settings.h"
#include "interp/dataprocs.h"
#include "interp/ifn.h"
#include "numlib/special_functions.h"

namespace tav {

namespace {

const FUNC_REC* A(const FUNC_REC* node, int k) { return node->SLOT(k); }

// The element count of the first argument (CHECKVARG): the observations of a
// data variable, the elements of an array named whole.  N_OBS is a setting a
// program may assign, so a data variable counts no more observations than it
// holds (beyond them lie its statistics) and never fewer than none.
int32_t ELEMENTS(const FUNC_REC* node) {
  const FUNC_REC* x = A(node, 1);
  if (IS_DATA_ARGUMENT(x)) return std::max(0, std::min(N_OBS, DATA_OBSERVATIONS(x->V)));
  if (IS_WHOLE_ARRAY(x)) return ELEMENT_COUNT(x->V);
  FATALERROR(E_DAT, std::string("Argument 1 to ") + IFN_KEYWORD(node) +
                        " was not an array or data variable, it was " + PART_INFO[x->FUNC].NAME);
}

// Element i of x (DATA_IDX is already i).
double X_REAL(const FUNC_REC* x, int32_t i) {
  return GET_R_VALUE(x->V, IS_DATA_ARGUMENT(x) ? 1 : i);
}
COMPLEX X_COMPLEX(const FUNC_REC* x, int32_t i) {
  if (IS_DATA_ARGUMENT(x) || x->V->STYPE != S_COMPLEX) return COMPLEX{X_REAL(x, i), 0.0};
  return GET_CX_VALUE(x->V, i);
}

// Weight i (DATA_IDX is already i): element i of a weight array of n
// elements, otherwise the weight expression evaluated afresh.  A data
// variable is read directly, since a node parsed as a whole array may name
// one that ARRAYTODATA made since.
bool IS_WEIGHT_ARRAY(const FUNC_REC* w, int32_t n) {
  return IS_WHOLE_ARRAY(w) && ELEMENT_COUNT(w->V) == n;
}
double W_REAL(const FUNC_REC* w, int32_t n, int32_t i) {
  if (IS_WEIGHT_ARRAY(w, n)) return GET_R_VALUE(w->V, i);
  return IS_DATA_ARGUMENT(w) ? GET_R_VALUE(w->V, 1) : RFUNC(w);
}
COMPLEX W_COMPLEX(const FUNC_REC* w, int32_t n, int32_t i) {
  if (IS_DATA_ARGUMENT(w)) return COMPLEX{GET_R_VALUE(w->V, 1), 0.0};
  if (!IS_WEIGHT_ARRAY(w, n)) return CXFUNC(w);
  if (w->V->STYPE == S_COMPLEX) return GET_CX_VALUE(w->V, i);
  return COMPLEX{GET_R_VALUE(w->V, i), 0.0};
}

struct REAL_SUMS {
  double W = 0, WX = 0, WXX = 0;
};

REAL_SUMS SUMS(const FUNC_REC* node) {
  int32_t n = ELEMENTS(node);
  SAVED_DATA_IDX saved;
  REAL_SUMS s;
  for (int32_t i = 1; i <= n; ++i) {
    DATA_IDX = i;
    double x = X_REAL(A(node, 1), i);
    double w = W_REAL(A(node, 2), n, i);
    s.W += w;
    s.WX += w * x;
    s.WXX += w * (x * x);
  }
  return s;
}

// The elements and their weights, each weight expression evaluated once.
struct REAL_SAMPLE {
  std::vector<double> X, W;
};

REAL_SAMPLE SAMPLE(const FUNC_REC* node) {
  int32_t n = ELEMENTS(node);
  SAVED_DATA_IDX saved;
  REAL_SAMPLE s;
  s.X.reserve(static_cast<size_t>(n));
  s.W.reserve(static_cast<size_t>(n));
  for (int32_t i = 1; i <= n; ++i) {
    DATA_IDX = i;
    s.X.push_back(X_REAL(A(node, 1), i));
    s.W.push_back(W_REAL(A(node, 2), n, i));
  }
  return s;
}

// (sum of w (x - mean)^2) / (sum of w - 1), the deviations taken from the
// weighted mean in a second pass: the one-pass form sum w x^2 - (sum w x)^2
// / sum w cancels catastrophically once the mean is large beside the spread
// (values near 1e9 gave -1170).  The second sum corrects the rounding of
// the mean; rounding cannot make the sum of squares negative.
double VARIANCE(const REAL_SAMPLE& s) {
  double W = 0, WX = 0;
  for (size_t i = 0; i < s.X.size(); ++i) {
    W += s.W[i];
    WX += s.W[i] * s.X[i];
  }
  double mean = WX / W;
  double WD = 0, WDD = 0;
  for (size_t i = 0; i < s.X.size(); ++i) {
    double d = s.X[i] - mean;
    WD += s.W[i] * d;
    WDD += s.W[i] * (d * d);
  }
  double squares = WDD - WD * WD / W;
  if (squares < 0) squares = 0;
  return squares / (W - 1);
}

struct COMPLEX_SUMS {
  COMPLEX W = C_0, WX = C_0, WXX = C_0;
};

COMPLEX_SUMS SUMS_CX(const FUNC_REC* node) {
  int32_t n = ELEMENTS(node);
  SAVED_DATA_IDX saved;
  COMPLEX_SUMS s;
  for (int32_t i = 1; i <= n; ++i) {
    DATA_IDX = i;
    COMPLEX x = X_COMPLEX(A(node, 1), i);
    COMPLEX w = W_COMPLEX(A(node, 2), n, i);
    s.W = CADD(s.W, w);
    s.WX = CADD(s.WX, CMUL(w, x));
    s.WXX = CADD(s.WXX, CMUL(w, CMUL(x, x)));
  }
  return s;
}

// The complex form in the same two passes: (sum of w (x - m)^2) / (sum of
// w - 1) with m the weighted mean, which is the one-pass formula without
// its cancellation.
COMPLEX VARIANCE_CX(const FUNC_REC* node) {
  int32_t n = ELEMENTS(node);
  std::vector<COMPLEX> x, w;
  {
    SAVED_DATA_IDX saved;
    for (int32_t i = 1; i <= n; ++i) {
      DATA_IDX = i;
      x.push_back(X_COMPLEX(A(node, 1), i));
      w.push_back(W_COMPLEX(A(node, 2), n, i));
    }
  }
  COMPLEX W = C_0, WX = C_0;
  for (size_t i = 0; i < x.size(); ++i) {
    W = CADD(W, w[i]);
    WX = CADD(WX, CMUL(w[i], x[i]));
  }
  COMPLEX mean = CDIV(WX, W);
  COMPLEX WD = C_0, WDD = C_0;
  for (size_t i = 0; i < x.size(); ++i) {
    COMPLEX d = CSUB(x[i], mean);
    WD = CADD(WD, CMUL(w[i], d));
    WDD = CADD(WDD, CMUL(w[i], CMUL(d, d)));
  }
  return CDIV(CSUB(WDD, CDIV(CMUL(WD, WD), W)), CSUB(W, C_1));
}

// ---- quantiles ----

// The k-th weighted order statistic of sorted values: the first value at
// which the running weight reaches k; past the end, the last value (x is
// never empty here).
double ORDER_STATISTIC(const std::vector<double>& x, const std::vector<double>& w, double k) {
  double sum = 0;
  for (size_t i = 0; i < x.size(); ++i) {
    sum += w[i];
    if (sum >= k) return x[i];
  }
  return x.back();
}

// Sorts the values ascending with VSORT's heap sort.  The weights were taken
// before sorting and travel with their values, so per-observation weights
// stay with their observations.
void SORT_WITH_WEIGHTS(std::vector<double>& x, std::vector<double>& w) {
  auto less = [&](int32_t a, int32_t b) {
    return x[static_cast<size_t>(a - 1)] < x[static_cast<size_t>(b - 1)];
  };
  std::vector<int32_t> order = HEAP_SORT_ORDER(static_cast<int32_t>(x.size()), less);
  std::vector<double> sorted_x(x.size());
  std::vector<double> sorted_w(w.size());
  for (size_t p = 0; p < order.size(); ++p) {
    sorted_x[p] = x[static_cast<size_t>(order[p] - 1)];
    sorted_w[p] = w[static_cast<size_t>(order[p] - 1)];
  }
  x.swap(sorted_x);
  w.swap(sorted_w);
}

double QUANTILE(const FUNC_REC* node, double q) {
  CHECKPROB(q, std::string("quantile argument to ") + IFN_KEYWORD(node));
  REAL_SAMPLE sample = SAMPLE(node);
  std::vector<double>& x = sample.X;
  std::vector<double>& w = sample.W;
  // Empty data have no quantile; a value or weight that is not a number
  // makes every order statistic unknown (it has no place in the order), as
  // it makes the mean.
  if (x.empty()) return std::nan("");
  double total = 0;
  for (size_t i = 0; i < x.size(); ++i) {
    if (std::isnan(x[i]) || std::isnan(w[i])) return std::nan("");
    total += w[i];
  }
  // One element is every quantile of itself, whatever its weight.
  if (x.size() == 1) return x.front();
  SORT_WITH_WEIGHTS(x, w);
  if (ALT_VQUANTILE) {
    // Harrell-Davis: a weighted sum of all order statistics.  At q = 0 and
    // 1 one beta parameter is 0 and the weights degenerate onto the ends.
    if (q == 0) return x.front();
    if (q == 1) return x.back();
    double a = (total + 1) * q;
    double b = (total + 1) * (1 - q);
    double result = 0;
    double m = total > 0 ? std::trunc(total) : 0;
    for (double i = 1; i <= m; ++i)
      result += (IBETA(i / total, a, b) - IBETA((i - 1) / total, a, b)) * ORDER_STATISTIC(x, w, i);
    return result;
  }
  double h = (total + 1) * q;
  double k = std::trunc(h);
  double f = h - k;
  return (1 - f) * ORDER_STATISTIC(x, w, k) + f * ORDER_STATISTIC(x, w, k + 1);
}

// ---- extremes ----

double EXTREME_REAL(const FUNC_REC* node, bool maximum) {
  int32_t n = ELEMENTS(node);
  SAVED_DATA_IDX saved;
  double best = maximum ? -NUMERICINFIN : NUMERICINFIN;
  for (int32_t i = 1; i <= n; ++i) {
    DATA_IDX = i;
    double x = X_REAL(A(node, 1), i);
    // VMIN takes any value that is not >= the current one, so NaN is taken.
    if (maximum ? x > best : !(x >= best)) best = x;
  }
  return best;
}

}  // namespace

double VECTOR_REAL(const FUNC_REC* node) {
  switch (IFN_OF(node)) {
    case IFN_VSUM: return SUMS(node).WX;
    case IFN_VSUMSQ: return SUMS(node).WXX;
    case IFN_VMEAN: {
      REAL_SUMS s = SUMS(node);
      return s.WX / s.W;
    }
    case IFN_VVARIANCE: return VARIANCE(SAMPLE(node));
    case IFN_VSTDEV: return ESQRT(VARIANCE(SAMPLE(node)));
    case IFN_VMAX: return EXTREME_REAL(node, true);
    case IFN_VMIN: return EXTREME_REAL(node, false);
    case IFN_VMEDIAN: return QUANTILE(node, 0.5);
    default: return QUANTILE(node, RFUNC(A(node, 3)));  // VQUANTILE
  }
}

COMPLEX VECTOR_COMPLEX(const FUNC_REC* node) {
  switch (IFN_OF(node)) {
    case IFN_VSUM: return SUMS_CX(node).WX;
    case IFN_VSUMSQ: return SUMS_CX(node).WXX;
    case IFN_VMEAN: {
      COMPLEX_SUMS s = SUMS_CX(node);
      return CDIV(s.WX, s.W);
    }
    case IFN_VVARIANCE: return VARIANCE_CX(node);
    default: return CSQRT(VARIANCE_CX(node));  // VSTDEV
  }
}

// Integer extremes start from +-2147483647 and take strictly better values.
int32_t VECTOR_INT(const FUNC_REC* node) {
  bool maximum = IFN_OF(node) == IFN_VMAX;
  const SYM_ENTRY_TYPE* v = A(node, 1)->V;
  int32_t n = ELEMENTS(node);
  int32_t best = maximum ? -2147483647 : 2147483647;
  for (int32_t i = 1; i <= n; ++i) {
    int32_t x = GET_I_VALUE(v, i);
    if (maximum ? x > best : x < best) best = x;
  }
  return best;
}

// String and char extremes: an empty current value counts as none yet.
SHORTSTRING VECTOR_STRING(const FUNC_REC* node) {
  bool maximum = IFN_OF(node) == IFN_VMAX;
  const SYM_ENTRY_TYPE* v = A(node, 1)->V;
  int32_t n = ELEMENTS(node);
  SHORTSTRING best;
  for (int32_t i = 1; i <= n; ++i) {
    SHORTSTRING x;
    if (v->STYPE == S_CHAR) {
      x.S[0] = GET_C_VALUE(v, i);
      x.LEN = 1;
    } else {
      const STRING_TYPE& s = *ELEMENT_AT<STRING_TYPE>(v, i);
      x.SET(std::string_view(s.S, static_cast<size_t>(s.LEN)));
    }
    int32_t c = COMPARE_STRINGS(x.VIEW(), best.VIEW());
    if (best.LEN == 0 || (maximum ? c > 0 : c < 0)) best = x;
  }
  return best;
}

}  // namespace tav
