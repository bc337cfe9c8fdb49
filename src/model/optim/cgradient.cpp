// The conjugate-gradient search (see cgradient.h).
#include "model/optim/cgradient.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <utility>

#include "base/settings.h"
#include "catalog/catalog.h"
#include "lang/symbols/symtab.h"
#include "model/optim/common.h"
#include "numlib/mathrules.h"
#include "numlib/numtext.h"

namespace tav {

namespace {

// A finite-difference step is SQRT_EPSILON times the parameter's magnitude,
// which counts as at least this.
constexpr double SMALLEST_DX_SCALE = 1.0;
// A search direction moves the parameters by at most this share of their
// local steps (LOCAL_STEP) on its first trial step.
constexpr double FIRST_MOVE_SHARE = 1.0;
// The second difference of CURVATURE_SCALES steps by this share of the
// local step.
constexpr double CURVATURE_STEP_SHARE = 0.01;
// A parameter this close to a bound, relative to the bound's magnitude (at
// least 1), is on it.
constexpr double BOUND_CONTACT = 1e-12;
// Successive line minimizations within EPSILON that end the search.
constexpr int32_t SMALL_CHANGES_TO_CONVERGE = 2;

const char* KIND_LETTER[] = {"F", "B", "C"};

void TRACE_COMPONENT(int32_t i, double LOGLIK, DIFF_METHOD kind, double up, double down,
                     double DX, double g) {
  std::string line = std::to_string(i) + ": f(x): " + REALSTRING(LOGLIK, 8, 3);
  if (kind != DIFF_BACKWARD) line += " f(x+dx)= " + REALSTRING(up, 8, 4);
  if (kind != DIFF_FORWARD) line += " f(x-dx)= " + REALSTRING(down, 8, 4);
  line += " dx: " + REALSTRING(DX, 8, 4) + " f'(x)=" + REALSTRING(g, 8, 4);
  std::printf("%s\n", line.c_str());
}

// Scales that give the objective a curvature near 1 along every parameter,
// 1/sqrt(d2f/dp2) from a second difference at the start with a local step:
// parameters of very different sizes (a Weibull scale near 400 beside a
// hazard coefficient near 0.01, a rate near 0.02 beside a coefficient near
// 1) give curvatures that differ by 1e4 to 1e7, and conjugate gradients
// crawl along such a valley, each line gaining less than EPSILON far from
// the optimum.  Where the second difference has no room in the box or is
// not positive, the parameter's magnitude (at least 1) serves.
std::vector<double> CURVATURE_SCALES(uint16_t NP, const REAL_REFS& P, const REAL_REFS& MINV,
                                     const REAL_REFS& MAXV, double F0, int32_t& EVALS,
                                     MODEL_TYPE* M) {
  std::vector<double> scale(NP);
  for (uint16_t j = 0; j < NP; ++j) {
    double& x = *P[j];
    double saved = x;
    scale[j] = std::max(std::fabs(x), SMALLEST_DX_SCALE);
    double h = CURVATURE_STEP_SHARE * LOCAL_STEP(x);
    if (!(saved - h >= *MINV[j] && saved + h <= *MAXV[j])) continue;
    x = saved + h;
    double up = OBJECTIVE(NP, P, EVALS, M);
    x = saved - h;
    double down = OBJECTIVE(NP, P, EVALS, M);
    x = saved;
    double curvature = (up - 2 * F0 + down) / (h * h);
    if (curvature > 0 && std::isfinite(curvature)) scale[j] = 1 / std::sqrt(curvature);
  }
  return scale;
}

// Whether parameter j sits on LOW (or HIGH), to within rounding.
bool AT_LOW(const REAL_REFS& P, const REAL_REFS& MINV, uint16_t j) {
  return *P[j] - *MINV[j] <= BOUND_CONTACT * std::max(std::fabs(*MINV[j]), 1.0);
}
bool AT_HIGH(const REAL_REFS& P, const REAL_REFS& MAXV, uint16_t j) {
  return *MAXV[j] - *P[j] <= BOUND_CONTACT * std::max(std::fabs(*MAXV[j]), 1.0);
}

// Drops the components of a direction V that would take a parameter on
// one of its bounds out of the box.  Such a component closes the feasible
// segment of the whole direction, and the search stopped there, reporting
// convergence far from an optimum that lies on the bound; without it the
// search slides along the bound.
void PROJECT_ONTO_BOX(std::vector<double>& V, uint16_t NP, const REAL_REFS& P,
                      const REAL_REFS& MINV, const REAL_REFS& MAXV) {
  for (uint16_t j = 0; j < NP; ++j) {
    if ((V[j] < 0 && AT_LOW(P, MINV, j)) || (V[j] > 0 && AT_HIGH(P, MAXV, j))) V[j] = 0;
  }
}

// The step t along XI whose largest move of a parameter is its local step.
double FIRST_STEP(uint16_t NP, const REAL_REFS& P, const std::vector<double>& XI) {
  double largest = 0;
  for (uint16_t j = 0; j < NP; ++j)
    largest = std::max(largest, std::fabs(XI[j]) / LOCAL_STEP(*P[j]));
  return largest > 0 ? FIRST_MOVE_SHARE / largest : 0;
}

}  // namespace

OPT_OUTCOME C_GRADIENT(const OPT_PROBLEM& PROBLEM) {
  const uint16_t NP = PROBLEM.NP;
  std::vector<double> G(NP), H(NP), XT(NP), XI(NP);
  bool METHOD1 = GET_INTERNAL_S("METHOD") == "CGRADIENT1";
  for (uint16_t i = 0; i < NP; ++i) *PROBLEM.P[i] = *PROBLEM.START[i];
  OPT_OUTCOME R{PROBLEM.LLIK, 0, 0, 0, ZSTAT_NOTDONE};
  C_GRAD(NP, PROBLEM.MINV, PROBLEM.MAXV, PROBLEM.P, XT, R.LLIK, R.DELTALL, R.ITER, R.EVALS,
         PROBLEM.STARTTIME, PROBLEM.STARTDATE, R.ZFLAG, METHOD1, G, H, XI, PROBLEM.M);
  return R;
}

void C_GRAD(uint16_t NP, const REAL_REFS& MINV, const REAL_REFS& MAXV, const REAL_REFS& P,
            std::vector<double>& XT, double& LLIK, double& RELX, int32_t& ITER, int32_t& EVALS,
            int32_t STARTTIME, int32_t STARTDAY, int32_t& ZFLAG, bool METHOD1,
            std::vector<double>& G, std::vector<double>& H, std::vector<double>& XI,
            MODEL_TYPE* M) {
  LLIK = 0;
  if (NP == 0) {
    LLIK = OBJECTIVE(NP, P, EVALS, M);
    RELX = 0;
    ZFLAG = ZSTAT_CONVERGED;
    return;
  }
  std::vector<double> starts(NP);
  for (uint16_t j = 0; j < NP; ++j) starts[j] = *P[j];
  double FP = 0;
  CALCFG(NP, P, MINV, MAXV, XI, FP, EVALS, M);
  // The search runs in the parameters divided by SCALE (see CURVATURE_SCALES);
  // G and H hold the rescaled gradient and direction, XI the direction in
  // the parameters themselves.
  std::vector<double> SCALE = CURVATURE_SCALES(NP, P, MINV, MAXV, FP, EVALS, M);
  for (uint16_t j = 0; j < NP; ++j) G[j] = -XI[j] * SCALE[j];
  PROJECT_ONTO_BOX(G, NP, P, MINV, MAXV);
  for (uint16_t j = 0; j < NP; ++j) {
    H[j] = G[j];
    XI[j] = H[j] * SCALE[j];
  }
  // One change within EPSILON may only mean that the conjugate direction
  // has gone stale: the search restarts along the steepest descent, and
  // converges when that line too gains no more than EPSILON.
  int32_t small_changes = 0;
  for (;;) {
    ITER += 1;
    LINEAR_MINIMIZE(P, MINV, MAXV, XT, XI, NP, LLIK, EVALS, MAXEVALS, M, LINE_TOLERANCE(ITER, NP));
    RELX = std::fabs(LLIK - FP);
    if (DOPRINT(ITER)) PARTIALOUTPUT(P, NP, EVALS, ITER, LLIK, RELX);
    small_changes = RELX > EPSILON ? 0 : small_changes + 1;
    if (small_changes >= SMALL_CHANGES_TO_CONVERGE) {
      ZFLAG = CAN_STILL_FALL(NP, starts, P, MINV, MAXV, LLIK, EVALS, M) ? ZSTAT_NOTCONVERGED
                                                                        : ZSTAT_CONVERGED;
      return;
    }
    CALCFG(NP, P, MINV, MAXV, XI, FP, EVALS, M);
    // XI: the new gradient, rescaled, without components pushing out of the box.
    for (uint16_t j = 0; j < NP; ++j) XI[j] *= -SCALE[j];
    PROJECT_ONTO_BOX(XI, NP, P, MINV, MAXV);
    double GG = 0;
    double DGG = 0;
    for (uint16_t j = 0; j < NP; ++j) {
      XI[j] = -XI[j];
      GG += G[j] * G[j];
      DGG += METHOD1 ? XI[j] * XI[j] : (XI[j] + G[j]) * XI[j];
    }
    if (GG == 0) {
      ZFLAG = ZSTAT_CONVERGED;
      return;
    }
    double GAM = small_changes > 0 ? 0 : DGG / GG;
    for (uint16_t j = 0; j < NP; ++j) {
      G[j] = -XI[j];
      H[j] = G[j] + GAM * H[j];
    }
    PROJECT_ONTO_BOX(H, NP, P, MINV, MAXV);
    for (uint16_t j = 0; j < NP; ++j) XI[j] = H[j] * SCALE[j];
    IS_DONE(NP, P, ITER, EVALS, STARTTIME, STARTDAY, ZFLAG);
    if (ZFLAG != ZSTAT_NOTDONE) return;
  }
}

void CALCFG(uint16_t N_PARS, const REAL_REFS& P, const REAL_REFS& MINV, const REAL_REFS& MAXV,
            std::vector<double>& G, double& LOGLIK, int32_t& EVALS, MODEL_TYPE* M) {
  LOGLIK = OBJECTIVE(N_PARS, P, EVALS, M);
  for (uint16_t i = 0; i < N_PARS; ++i) {
    double& x = *P[i];
    double saved = x;
    // A central difference where the box allows one: a one-sided difference
    // is off by half the curvature times the step, a slope that misleads the
    // last iterations.  Near a bound the difference looks into the box, with
    // a step no larger than the room.
    double DX = SQRTEPSILON * std::max(std::fabs(x), SMALLEST_DX_SCALE);
    double room_up = *MAXV[i] - x, room_down = x - *MINV[i];
    DIFF_METHOD kind = DIFF_CENTRAL;
    if (!(room_up >= DX && room_down >= DX)) {
      kind = room_up >= room_down ? DIFF_FORWARD : DIFF_BACKWARD;
      DX = std::min(DX, std::max(room_up, room_down));
    }
    double up = LOGLIK, down = LOGLIK;
    if (kind != DIFF_BACKWARD) {
      x = saved + DX;
      up = OBJECTIVE(N_PARS, P, EVALS, M);
    }
    if (kind != DIFF_FORWARD) {
      x = saved - DX;
      down = OBJECTIVE(N_PARS, P, EVALS, M);
    }
    x = saved;
    double span = kind == DIFF_CENTRAL ? 2 * DX : DX;
    // A parameter with no room on either side (LOW = HIGH) has no slope to
    // measure; 0/0 would spread not-a-number through every direction.
    G[i] = DX > 0 ? (up - down) / span : 0;
    if (DEBUG >= TRACE_GRADIENT_KIND) std::fputs(KIND_LETTER[kind], stdout);
    if (DEBUG >= TRACE_GRADIENT) TRACE_COMPONENT(i + 1, LOGLIK, kind, up, down, DX, G[i]);
  }
}

void LINEAR_MINIMIZE(const REAL_REFS& P, const REAL_REFS& MINV, const REAL_REFS& MAXV,
                     std::vector<double>& XT, std::vector<double>& XI, uint16_t NP, double& LLIK,
                     int32_t& EVALS, const int32_t& MAXEVALS, MODEL_TYPE* M, double TOL) {
  double AX = 0, XX = 0, BX = 0;
  BRACKET_MINIMUM(AX, XX, BX, NP, P, MINV, MAXV, XI);
  // The minimum is bracketed near the current point, not searched for over
  // the whole feasible segment (which with an open bound reaches 1e307),
  // then found by Brent to the direction-set search's tolerance.
  double F0 = DIRECTION_FUNC(0, NP, P, XT, XI, EVALS, M);
  LINE_BRACKET bracket = LOCAL_BRACKET(std::min(0.0, BX), 0, F0, std::max(0.0, AX),
                                       FIRST_STEP(NP, P, XI), P, XT, XI, 0, NP, EVALS, MAXEVALS,
                                       M);
  double XMIN = 0;
  LLIK = BRENT_IN(bracket, TOL, XMIN, P, XT, XI, 0, NP, EVALS, MAXEVALS, M);
  for (uint16_t j = 0; j < NP; ++j) {
    XI[j] = XMIN * XI[j];
    // A step to the end of the feasible segment may round an ulp past the
    // bound that ends it.
    *P[j] = std::clamp(*P[j] + XI[j], *MINV[j], *MAXV[j]);
  }
}

void BRACKET_MINIMUM(double& AX, double& BX, double& CX, uint16_t NP, const REAL_REFS& P,
                     const REAL_REFS& MINV, const REAL_REFS& MAXV, const std::vector<double>& XI) {
  AX = NUMERICINFIN;
  CX = -NUMERICINFIN;
  for (uint16_t j = 0; j < NP; ++j) {
    // A coordinate the direction does not move cannot leave the box, even
    // from a bound (LARGE_ZERO standing in for it would close the segment).
    if (XI[j] == 0) continue;
    // A component too small to divide by stands in as LARGE_ZERO with its sign.
    double step = std::fabs(XI[j]) >= LARGE_ZERO ? XI[j] : (XI[j] < 0 ? -LARGE_ZERO : LARGE_ZERO);
    double TMPA = (*MAXV[j] - *P[j]) / step;
    double TMPC = (*MINV[j] - *P[j]) / step;
    if (!(TMPA >= TMPC)) std::swap(TMPA, TMPC);
    if (TMPA < AX) AX = TMPA;
    if (TMPC > CX) CX = TMPC;
  }
  BX = (AX + CX) / 2;
}

}  // namespace tav
