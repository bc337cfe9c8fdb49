// The quasi-Newton search (see bfgs.h).
#include "model/optim/bfgs.h"

#include <algorithm>
#include <cmath>

#include "base/settings.h"
#include "catalog/catalog.h"
#include "model/optim/common.h"
#include "numlib/mathrules.h"

namespace tav {

namespace {

// The line search's sufficient-decrease and curvature shares (the usual weak
// Wolfe pair: nearly any decrease is enough, and the slope along the
// direction must have risen to 0.9 of its start, which keeps the update's
// curvature positive).
constexpr double DECREASE_SHARE = 1e-4;
constexpr double CURVATURE_SHARE = 0.9;
// Trial steps of one line search before it gives up.
constexpr int32_t LINE_SEARCH_TRIALS = 40;
// Growth of the step while the curvature test asks for a longer one.
constexpr double STEP_GROWTH = 4.0;
// A shortened step keeps at least this share of the bracket from its ends,
// so a poor interpolation cannot stall the search at one end.
constexpr double INTERPOLATION_GUARD = 0.1;
// Without usable curvature at the start, the first step moves a parameter by
// at most this share of max(|p|, 1).
constexpr double FALLBACK_MOVE = 0.1;
// An update whose curvature s'y is below this share of |s| |y| is skipped:
// it would make the approximation nearly singular.
constexpr double UPDATE_GUARD = 1e-10;

double MAGNITUDE(double x) { return std::max(std::fabs(x), 1.0); }

bool FIXED(double low, double high) { return !(high > low); }

// The search's point, gradient and inverse-Hessian approximation.
struct BFGS_WORK {
  uint16_t n;
  std::vector<double> x, g, curv, d, H;  // H: n x n, row i at i * n
  std::vector<bool> held;
  double f = 0;
  bool fresh = true;  // H is the diagonal start: a reset would not change it

  explicit BFGS_WORK(uint16_t np)
      : n(np), x(np), g(np), curv(np), d(np), H(static_cast<size_t>(np) * np), held(np) {}
  double& h(int i, int j) { return H[static_cast<size_t>(i) * n + j]; }
};

void MOVE_TO(const REAL_REFS& P, const std::vector<double>& x) {
  for (size_t i = 0; i < x.size(); ++i) *P[i] = x[i];
}

// The diagonal start: the inverse of each second difference where it is
// positive, otherwise a step that moves the parameter by a tenth of its size.
void DIAGONAL_START(BFGS_WORK& w) {
  std::fill(w.H.begin(), w.H.end(), 0.0);
  for (int i = 0; i < w.n; ++i) {
    double c = w.curv[i];
    if (c > 0 && std::isfinite(1 / c)) {
      w.h(i, i) = 1 / c;
    } else {
      double move = FALLBACK_MOVE * MAGNITUDE(w.x[i]);
      double slope = std::fabs(w.g[i]);
      w.h(i, i) = slope > 0 && std::isfinite(move / slope) ? move / slope : 1.0;
    }
  }
  w.fresh = true;
}

// A parameter is held for the iteration when it cannot move: fixed by its
// bounds, or on a bound with the gradient pushing it out of the box.
void HOLD_AT_BOUNDS(BFGS_WORK& w, const REAL_REFS& MINV, const REAL_REFS& MAXV) {
  for (int i = 0; i < w.n; ++i) {
    double lo = *MINV[i], hi = *MAXV[i];
    w.held[i] = FIXED(lo, hi) || (w.x[i] <= lo && w.g[i] > 0) || (w.x[i] >= hi && w.g[i] < 0);
  }
}

// d := -H g over the parameters not held; a parameter the direction would
// push out through the bound it sits on is held too, and d recomputed.
void DIRECTION(BFGS_WORK& w, const REAL_REFS& MINV, const REAL_REFS& MAXV) {
  for (int round = 0; round <= w.n; ++round) {
    for (int i = 0; i < w.n; ++i) {
      double di = 0;
      if (!w.held[i]) {
        for (int j = 0; j < w.n; ++j)
          if (!w.held[j]) di -= w.h(i, j) * w.g[j];
      }
      w.d[i] = di;
    }
    bool changed = false;
    for (int i = 0; i < w.n; ++i) {
      if (w.held[i]) continue;
      if ((w.x[i] <= *MINV[i] && w.d[i] < 0) || (w.x[i] >= *MAXV[i] && w.d[i] > 0)) {
        w.held[i] = true;
        changed = true;
      }
    }
    if (!changed) return;
  }
}

double SLOPE(const BFGS_WORK& w) {
  double s = 0;
  for (int i = 0; i < w.n; ++i) s += w.g[i] * w.d[i];
  return s;
}

// The largest step along d that stays inside the box, and the parameter that
// reaches its bound there (-1: none within reach).
double LONGEST_STEP(const BFGS_WORK& w, const REAL_REFS& MINV, const REAL_REFS& MAXV,
                    int& limiting) {
  double longest = INFINITY;
  limiting = -1;
  for (int i = 0; i < w.n; ++i) {
    double room = 0;
    if (w.d[i] > 0) room = (*MAXV[i] - w.x[i]) / w.d[i];
    else if (w.d[i] < 0) room = (*MINV[i] - w.x[i]) / w.d[i];
    else continue;
    if (room < longest) {
      longest = std::max(room, 0.0);
      limiting = i;
    }
  }
  return longest;
}

// The point x + t d, inside the box; at the longest step the limiting
// parameter lands on its bound exactly rather than an ulp beside it.
void STEP_POINT(const BFGS_WORK& w, double t, double longest, int limiting, const REAL_REFS& MINV,
                const REAL_REFS& MAXV, std::vector<double>& xt) {
  for (int i = 0; i < w.n; ++i) {
    xt[i] = w.d[i] == 0 ? w.x[i] : std::clamp(w.x[i] + t * w.d[i], *MINV[i], *MAXV[i]);
  }
  if (limiting >= 0 && t >= longest) xt[limiting] = w.d[limiting] > 0 ? *MAXV[limiting] : *MINV[limiting];
}

// Largest relative move of any parameter for step t: below rounding, the
// line search has nothing left to try.
double RELATIVE_MOVE(const BFGS_WORK& w, double t) {
  double largest = 0;
  for (int i = 0; i < w.n; ++i) largest = std::max(largest, std::fabs(t * w.d[i]) / MAGNITUDE(w.x[i]));
  return largest;
}

enum LINE_OUTCOME : uint8_t { LINE_ACCEPTED, LINE_FAILED, LINE_STOPPED };

// A point on the line with its objective, gradient and second differences.
struct LINE_POINT {
  double t = 0, f = 0;
  std::vector<double> x, g, curv;
};

// Step along d: the first trial is the full quasi-Newton step (or the box
// edge); a step without sufficient decrease is shortened by a safeguarded
// parabola, one whose slope has not risen enough is lengthened (bisected
// when a longer step already failed).  A step that ends on the box edge is
// taken on sufficient decrease alone: the curvature cannot be asked for
// beyond it.  On success the accepted point is in `best`.
LINE_OUTCOME LINE_SEARCH(BFGS_WORK& w, double slope, const REAL_REFS& P, const REAL_REFS& MINV,
                         const REAL_REFS& MAXV, int32_t& EVALS, MODEL_TYPE* M, LINE_POINT& best) {
  int limiting = -1;
  double longest = LONGEST_STEP(w, MINV, MAXV, limiting);
  double lower = 0, upper = INFINITY;
  double t = std::min(1.0, longest);
  bool have_lower = false;
  // `best` comes in with room for n values; the two swap as trials succeed.
  LINE_POINT trial{0, 0, std::vector<double>(w.n), std::vector<double>(w.n),
                   std::vector<double>(w.n)};
  for (int32_t k = 0; k < LINE_SEARCH_TRIALS && t > 0; ++k) {
    if (EVALS >= MAXEVALS) return have_lower ? LINE_ACCEPTED : LINE_STOPPED;
    STEP_POINT(w, t, longest, limiting, MINV, MAXV, trial.x);
    MOVE_TO(P, trial.x);
    trial.t = t;
    trial.f = OBJECTIVE(w.n, P, EVALS, M);
    if (!(trial.f <= w.f + DECREASE_SHARE * t * slope)) {
      upper = t;
      double span = upper - lower;
      // Minimum of the parabola through f(0), f'(0) and f(t).
      double bend = trial.f - w.f - slope * t;
      double next = std::isfinite(bend) && bend > 0 ? -slope * t * t / (2 * bend) : lower + span / 2;
      t = std::clamp(next, lower + INTERPOLATION_GUARD * span, upper - INTERPOLATION_GUARD * span);
      if (RELATIVE_MOVE(w, t) < MACHINEEPSILON) break;
      continue;
    }
    BFGS_GRADIENT(w.n, P, MINV, MAXV, trial.f, trial.g, trial.curv, EVALS, M);
    MOVE_TO(P, trial.x);
    double new_slope = 0;
    for (int i = 0; i < w.n; ++i) new_slope += trial.g[i] * w.d[i];
    std::swap(best, trial);
    have_lower = true;
    if (new_slope >= CURVATURE_SHARE * slope || best.t >= longest) return LINE_ACCEPTED;
    lower = best.t;
    t = std::isfinite(upper) ? (lower + upper) / 2 : std::min(STEP_GROWTH * lower, longest);
  }
  if (have_lower) return LINE_ACCEPTED;
  MOVE_TO(P, w.x);
  return EVALS >= MAXEVALS ? LINE_STOPPED : LINE_FAILED;
}

// The inverse update H := (I - r s y') H (I - r y s') + r s s', r = 1/(y's).
// On the first update after a start that had no curvature to go by, H is
// first rescaled by y's / y'y so its size matches the objective's.
void UPDATE(BFGS_WORK& w, const std::vector<double>& s, const std::vector<double>& y,
            bool rescale) {
  double sy = 0, yy = 0, ss = 0;
  for (int i = 0; i < w.n; ++i) {
    sy += s[i] * y[i];
    yy += y[i] * y[i];
    ss += s[i] * s[i];
  }
  if (!(sy > UPDATE_GUARD * std::sqrt(ss * yy))) return;
  if (rescale) {
    for (double& e : w.H) e *= sy / yy;
  }
  std::vector<double> Hy(w.n, 0.0);
  for (int i = 0; i < w.n; ++i)
    for (int j = 0; j < w.n; ++j) Hy[i] += w.h(i, j) * y[j];
  double yHy = 0;
  for (int i = 0; i < w.n; ++i) yHy += y[i] * Hy[i];
  double r = 1 / sy;
  for (int i = 0; i < w.n; ++i) {
    for (int j = 0; j < w.n; ++j) {
      w.h(i, j) += (1 + yHy * r) * r * s[i] * s[j] - r * (Hy[i] * s[j] + s[i] * Hy[j]);
    }
  }
  w.fresh = false;
}

// The projected gradient is small when no parameter free to move, shifted by
// its own size max(|p|, 1), would change the objective by more than EPSILON
// relative to it.
bool PROJECTED_GRADIENT_SMALL(const BFGS_WORK& w, const REAL_REFS& MINV, const REAL_REFS& MAXV) {
  double limit = EPSILON * MAGNITUDE(w.f);
  for (int i = 0; i < w.n; ++i) {
    double lo = *MINV[i], hi = *MAXV[i];
    if (FIXED(lo, hi) || (w.x[i] <= lo && w.g[i] > 0) || (w.x[i] >= hi && w.g[i] < 0)) continue;
    if (!(std::fabs(w.g[i]) * MAGNITUDE(w.x[i]) <= limit)) return false;
  }
  return true;
}

bool START_OUTSIDE(uint16_t NP, const REAL_REFS& START, const REAL_REFS& MINV,
                   const REAL_REFS& MAXV) {
  for (uint16_t i = 0; i < NP; ++i) {
    if (!(*START[i] >= *MINV[i]) || *START[i] > *MAXV[i]) return true;
  }
  return false;
}

}  // namespace

void BFGS_GRADIENT(uint16_t NP, const REAL_REFS& P, const REAL_REFS& MINV, const REAL_REFS& MAXV,
                   double F0, std::vector<double>& G, std::vector<double>& CURV, int32_t& EVALS,
                   MODEL_TYPE* M) {
  static const double relative_step = std::cbrt(MACHINEEPSILON);
  G.assign(NP, 0.0);
  CURV.assign(NP, 0.0);
  for (uint16_t i = 0; i < NP; ++i) {
    double x = *P[i], lo = *MINV[i], hi = *MAXV[i];
    if (FIXED(lo, hi)) continue;
    double h = relative_step * MAGNITUDE(x);
    double above = hi - x, below = x - lo;
    auto at = [&](double v) {
      *P[i] = v;
      return OBJECTIVE(NP, P, EVALS, M);
    };
    if (above >= h && below >= h) {
      double xp = std::min(x + h, hi), xm = std::max(x - h, lo);
      double fp = at(xp), fm = at(xm);
      G[i] = (fp - fm) / (xp - xm);
      double half = (xp - xm) / 2;
      CURV[i] = (fp - 2 * F0 + fm) / (half * half);
    } else {
      // Second-order one-sided difference toward the roomier side:
      // f'(x) = (-3 f(x) + 4 f(x + s) - f(x + 2s)) / 2s with s = +-h.
      double room = std::max(above, below);
      double s = std::min(h, room / 2) * (above >= below ? 1 : -1);
      double x1 = x + s, x2 = std::clamp(x + 2 * s, lo, hi);
      double s1 = x1 - x;
      double f1 = at(x1), f2 = at(x2);
      G[i] = (-3 * F0 + 4 * f1 - f2) / (2 * s1);
      CURV[i] = (F0 - 2 * f1 + f2) / (s1 * s1);
    }
    *P[i] = x;
    if (!std::isfinite(G[i])) G[i] = 0;
    if (!std::isfinite(CURV[i])) CURV[i] = 0;
  }
}

OPT_OUTCOME DO_BFGS(const OPT_PROBLEM& PROBLEM) {
  const uint16_t NP = PROBLEM.NP;
  const REAL_REFS &MINV = PROBLEM.MINV, &MAXV = PROBLEM.MAXV, &P = PROBLEM.P;
  MODEL_TYPE* M = PROBLEM.M;
  OPT_OUTCOME R{PROBLEM.LLIK, 0, 0, 0, ZSTAT_NOTDONE};
  int32_t& EVALS = R.EVALS;
  if (START_OUTSIDE(NP, PROBLEM.START, MINV, MAXV)) {
    R.ZFLAG = ZSTAT_OUTOFBOUNDS;
    return R;
  }
  for (uint16_t i = 0; i < NP; ++i) *P[i] = *PROBLEM.START[i];
  if (NP == 0) {
    R.LLIK = OBJECTIVE(NP, P, EVALS, M);
    R.ZFLAG = ZSTAT_CONVERGED;
    return R;
  }
  BFGS_WORK w(NP);
  for (uint16_t i = 0; i < NP; ++i) w.x[i] = *P[i];
  w.f = OBJECTIVE(NP, P, EVALS, M);
  BFGS_GRADIENT(NP, P, MINV, MAXV, w.f, w.g, w.curv, EVALS, M);
  DIAGONAL_START(w);
  bool rescale = false;
  for (uint16_t i = 0; i < NP; ++i) rescale = rescale || !(w.curv[i] > 0);
  bool small_before = false;
  LINE_POINT next{0, 0, std::vector<double>(NP), std::vector<double>(NP),
                  std::vector<double>(NP)};
  std::vector<double> s(NP), y(NP);
  while (R.ZFLAG == ZSTAT_NOTDONE) {
    const int32_t ITER = ++R.ITER;
    double old = w.f;
    LINE_OUTCOME outcome = LINE_FAILED;
    // A direction from an approximation that has gone astray gets one retry
    // from the diagonal start at the current point.
    for (int attempt = 0; attempt < 2; ++attempt) {
      HOLD_AT_BOUNDS(w, MINV, MAXV);
      DIRECTION(w, MINV, MAXV);
      double slope = SLOPE(w);
      outcome = slope < 0 ? LINE_SEARCH(w, slope, P, MINV, MAXV, EVALS, M, next) : LINE_FAILED;
      if (outcome != LINE_FAILED || w.fresh) break;
      DIAGONAL_START(w);
      rescale = false;
    }
    if (outcome == LINE_ACCEPTED) {
      // The curvature learnt is that of the parameters that moved: a held
      // parameter's change of slope would distort theirs.
      for (uint16_t i = 0; i < NP; ++i) {
        s[i] = next.x[i] - w.x[i];
        y[i] = w.held[i] ? 0 : next.g[i] - w.g[i];
      }
      UPDATE(w, s, y, rescale);
      if (!w.fresh) rescale = false;
      w.x = next.x;
      w.f = next.f;
      w.g = next.g;
      w.curv = next.curv;
    }
    MOVE_TO(P, w.x);
    R.DELTALL = std::fabs(old - w.f);
    // Per-iteration progress point: the same call the direction-set search
    // makes after each sweep.
    if (DOPRINT(ITER)) PARTIALOUTPUT(P, NP, EVALS, ITER, w.f, R.DELTALL);
    bool small = R.DELTALL <= EPSILON * MAGNITUDE(w.f);
    if (outcome == LINE_FAILED) {
      // No decrease along the steepest direction the diagonal gives: the
      // point is a minimum to rounding unless the gradient says otherwise.
      R.ZFLAG = PROJECTED_GRADIENT_SMALL(w, MINV, MAXV) || small_before ? ZSTAT_CONVERGED
                                                                       : ZSTAT_ZERONOTBOUND;
    } else if (outcome == LINE_ACCEPTED &&
               (PROJECTED_GRADIENT_SMALL(w, MINV, MAXV) || (small && small_before))) {
      R.ZFLAG = ZSTAT_CONVERGED;
    }
    small_before = small;
    IS_DONE(NP, P, ITER, EVALS, PROBLEM.STARTTIME, PROBLEM.STARTDATE, R.ZFLAG);
  }
  R.LLIK = w.f;
  return R;
}

}  // namespace tav
