// Quantile solving: the truncated, hazard-adjusted target probability, the
// closed forms, Brent's method on the survival function, and the integer
// search for discrete laws.
// Calls: dist/dispatch, dist/formulas, numlib/mathrules, base/fatal.
// State: none.
#include "dist/quantile.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "base/fatal.h"
#include "dist/dispatch.h"
#include "dist/formulas.h"
#include "numlib/brent_root.h"

namespace tav {

namespace {

// Doublings of the starting bracket on each side before the search gives up
// widening it.
constexpr int BRACKET_WIDENINGS = 100;

bool IS_UNIFORM(DF_TYPE df) { return df == DF_UNIFORM || df == DF_RECTANGULAR; }

// Survival at or below the target, allowing the few units in the last
// place by which S(k) and 1 - q may miss each other when q is exactly a
// value of the distribution function.
bool REACHES(double s, double target) { return s - target <= 8 * MACHINEEPSILON * target; }

// The smallest whole k >= start with S(k) <= target.  S(start - 1) above the
// target is the lower end of the bracket; the upper end doubles its distance
// until S falls to the target; bisection on whole numbers closes it.
double SMALLEST_WHOLE(DF_TYPE df, const double* p, double target, double start) {
  auto S = [=](double k) { return STD_SDF(df, k, p, 1); };
  if (target >= 1 || REACHES(S(start - 1), target)) return start;
  double lo = start - 1;
  double hi = start;
  double step = 1;
  while (!REACHES(S(hi), target)) {
    lo = hi;
    if (hi >= DISC_ARG_LIMIT) return hi;
    hi = MIN(hi + step, DISC_ARG_LIMIT);
    step *= 2;
  }
  while (hi - lo > 1) {
    double mid = std::floor((lo + hi) / 2);
    if (REACHES(S(mid), target)) {
      hi = mid;
    } else {
      lo = mid;
    }
  }
  return hi;
}

}  // namespace

void UNIFORM_PARAMS_FROM_WINDOW(int nbounds, double left, double right, double* p) {
  if (nbounds == 0) {
    p[0] = 0;
    p[1] = 1;
  } else if (nbounds == 1) {
    p[0] = left;
    p[1] = FLOOR(left) + 1;
  } else {
    p[0] = left;
    p[1] = right;
  }
}

double SOLVEQUANTILE(double targetp, double left, double right, DF_TYPE df, const double* pa,
                     int32_t maxiter, double tol) {
  auto g = [=](double x) { return targetp - STD_SDF(df, x, pa, 1); };
  double a = left;
  double b = right;
  double fa = g(a);
  double fb = g(b);
  for (int k = 0; fa > 0 && k < BRACKET_WIDENINGS; ++k) {
    a -= std::ldexp(1.0, k);
    fa = g(a);
  }
  for (int k = 0; fb < 0 && k < BRACKET_WIDENINGS; ++k) {
    b += std::ldexp(1.0, k);
    fb = g(b);
  }
  BRENT_ROOT root(a, fa, b, fb);
  for (int32_t iter = 0; iter < maxiter; ++iter) {
    root.ARRANGE();
    if (root.CONVERGED(tol)) return root.B;
    double x = root.NEXT();
    root.TAKE(x, g(x));
  }
  std::fputs("Warning: solvequantile reached max iterations\n", stdout);
  return root.B;
}

double DF_QUANTILE(DF_TYPE df, const QUANTILE_ARGS& args) {
  if (IS_SPECIAL_DF(df)) {
    FATALERROR(E_FUNCT, std::string("Cannot call QUANTILE function for ") + DF_INFO[df].NAME);
  }
  const bool discrete = DF_INFO[df].IS_DISC;
  const double h = args.H;
  double p[MAX_DF_PARAMS];
  for (int i = 0; i < MAX_DF_PARAMS; ++i) p[i] = args.P[i];
  if (IS_UNIFORM(df)) UNIFORM_PARAMS_FROM_WINDOW(args.NBOUNDS, args.LEFT, args.RIGHT, p);

  // The window's survival probabilities under h; a discrete window holds its
  // left point.
  const bool has_left = args.NBOUNDS >= 1 && !ISNEGINF(args.LEFT);
  const bool has_right = args.NBOUNDS == 2 && !ISINF(args.RIGHT);
  double sl = has_left ? STD_SDF(df, discrete ? CEIL(args.LEFT) - 1 : args.LEFT, p, h) : 1;
  double sr = has_right ? STD_SDF(df, args.RIGHT, p, h) : 0;

  // S_h(x) = SL_h - q*(SL_h - SR_h).  Without a left bound the lower-tail
  // probability q*(1 - SR_h) is carried as itself, so small q keep their
  // digits through the hazard root.
  const double q = args.Q;
  double target_h, lower_h;
  if (sl == 1) {
    lower_h = q * (1 - sr);
    target_h = 1 - lower_h;
  } else {
    target_h = sl - q * (sl - sr);
    lower_h = 1 - target_h;
  }
  CHECKPROB(lower_h, "QUANTILE probability");
  double target = h == 1 ? target_h : SDF(target_h, 1 / h);
  double lower = h == 1 ? lower_h : -std::expm1(std::log1p(-lower_h) / h);

  double x;
  if (HAS_STD_Q(df)) {
    x = STD_Q(df, lower, p);
  } else if (discrete) {
    double tmin, tmax;
    DF_TIME_INTERVAL(df, p, tmin, tmax);
    double start = ISNEGINF(tmin) ? 0 : CEIL(tmin);
    if (has_left) start = MAX(start, CEIL(args.LEFT));
    x = SMALLEST_WHOLE(df, p, target, start);
  } else {
    x = SOLVEQUANTILE(target, args.BRACKET_LEFT, args.BRACKET_RIGHT, df, p, args.MAXITER, args.TOL);
  }
  if (has_left && x < args.LEFT) x = discrete ? CEIL(args.LEFT) : args.LEFT;
  if (has_right && x > args.RIGHT) x = discrete ? FLOOR(args.RIGHT) : args.RIGHT;
  return x;
}

}  // namespace tav
