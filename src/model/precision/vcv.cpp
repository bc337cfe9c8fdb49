// The variance-covariance matrix (see vcv.h).
#include "model/precision/vcv.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <utility>

#include "base/settings.h"
#include "interp/datareader.h"
#include "model/optim/common.h"
#include "numlib/mathrules.h"
#include "numlib/numtext.h"

namespace tav {

namespace {

// Factor that reflects a step lying outside the bounds and shrinks it.
constexpr double REFLECT = -0.9;

// The second differences move each parameter by this fraction of
// max(0.1, value): the fourth root of the machine epsilon.
double GRAD2_STEP() { return ROOT(MACHINEEPSILON, 4); }

// Elements are 1-based and stored row by row; in a 3 x 3 matrix, element (2, 3) is cell 5.
double& AT(std::vector<double>& m, uint16_t N, uint16_t i, uint16_t j) {
  return m[static_cast<size_t>(i - 1) * N + (j - 1)];
}

// With no data space there are no rows, so the per-observation vectors are empty and COMPUTE_VAR
// sums nothing.
int32_t OBSERVATIONS() { return CUR_VARS != nullptr ? CUR_VARS->ROWS : 0; }

// Attaches per-observation arrays to the current data space (null detaches).
void ATTACH(double* ilik, double* freq) {
  if (CUR_VARS == nullptr) return;
  // COMPUTE_V_COV reads the arrays attached here as per-observation values, after the objective
  // calls made while they were attached.
  CUR_VARS->ILIK = ilik;
  CUR_VARS->FREQ = freq;
}

void TRACE_STEP(uint16_t i, int32_t its, double dx, double d) {
  std::printf("DX: param=%s its=%s dx=%s d_llik=%s\n", INT2STR(i, 3).c_str(),
              INT2STR(its, 3).c_str(), REALSTRING(dx, 10, -9).c_str(),
              REALSTRING(d, 10, -9).c_str());
}

void TRACE_MATRIX(std::vector<double>& V, uint16_t N) {
  for (uint16_t i = 1; i <= N; ++i) {
    std::string line;
    for (uint16_t j = 1; j <= N; ++j) line += REALSTRING(AT(V, N, i, j), 10, 5) + " ";
    std::printf("%s\n", line.c_str());
  }
}

// The step of one parameter.
double SEARCH_STEP(double LOGLIK, uint16_t i, const REAL_REFS& P, double MIN, double MAX,
                   uint16_t N, int32_t& EVALS, MODEL_TYPE* M) {
  // The step starts at DX_START and is adjusted until the change in the objective lies between
  // DX_TOOSMALL and DX_TOOBIG.
  double dx = DX_START;
  int32_t its = 0;
  double d = 0;
  bool done = false;
  while (!done) {
    its += 1;
    double t = *P[i - 1] + dx;
    // A trial outside [MIN, MAX] reverses and shrinks the step. For example, at 0.95 with MAX 1, a
    // step of 0.1 becomes -0.09 and the trial becomes 0.86.
    while (!(t >= MIN && t <= MAX) && dx != 0) {
      // The smallest subnormal step rounds back to itself when shrunk, so it
      // would never reach 0: a step that no longer shrinks ends as 0.
      double reflected = REFLECT * dx;
      dx = std::fabs(reflected) < std::fabs(dx) ? reflected : 0;
      t = *P[i - 1] + dx;
    }
    d = LOGLIK - TESTLIK(t, i, N, P, EVALS, M);
    // A change that is too large halves the step; once the step falls to SQRTEPSILON or below, the
    // search stops there.
    if (std::fabs(d) > DX_TOOBIG) {
      dx = dx - 0.5 * dx;
      if (!(dx > SQRTEPSILON)) {
        dx = SQRTEPSILON;
        done = true;
      }
    } else if (std::fabs(d) < DX_TOOSMALL) {
      dx = dx + 0.5 * dx;
    } else {
      done = true;
    }
    // After DX_MAXITS rounds, the last adjusted step is returned whatever its change.
    if (its > DX_MAXITS) done = true;
    if (DEBUG >= TRACE_VCV_STEP_DETAIL) TRACE_STEP(i, its, dx, d);
  }
  if (DEBUG >= TRACE_VCV_STEPS) TRACE_STEP(i, its, dx, d);
  return dx;
}

void REPORT_SINGULAR() { std::printf("Warning: the matrix is singular\n"); }

// Gauss-Jordan reduction with full pivoting.  used[k] is 0 while row and
// column k (1-based) have not served as pivot, afterwards the row the pivot
// was found in; swaps[c] is the column of the c-th row interchange.
bool REDUCE(std::vector<double>& A, uint16_t N, std::vector<uint16_t>& used,
            std::vector<uint16_t>& swaps, int32_t& interchanges) {
  for (;;) {
    // amax starts at -1 and stays there only when no element was compared; NaN elements never win,
    // because comparisons with NaN fail.
    double amax = -1;
    uint16_t irow = 0, icol = 0;
    for (uint16_t r = 1; r <= N; ++r) {
      if (used[r] != 0) continue;
      for (uint16_t c = 1; c <= N; ++c) {
        if (used[c] != 0) continue;
        double a = std::fabs(AT(A, N, r, c));
        if (a > amax) {
          irow = r;
          icol = c;
          amax = a;
        }
      }
    }
    // Every remaining element is zero, so the matrix is singular.
    if (amax == 0) return false;
    // No candidate is left: either every pivot is done, or only NaN elements remain, which
    // EVERY_ROW_USED then catches.
    if (amax == -1) return true;
    used[icol] = irow;
    // The pivot row is moved onto the diagonal, and the swap is recorded so that its column can be
    // swapped back afterwards.
    if (irow != icol) {
      for (uint16_t c = 1; c <= N; ++c) std::swap(AT(A, N, irow, c), AT(A, N, icol, c));
      interchanges += 1;
      swaps[interchanges] = icol;
    }
    double pivinv = 1 / AT(A, N, icol, icol);
    // The pivot is set to 1 before scaling, and each column entry to 0 before elimination, so the
    // row operations build the inverse in the same array.
    AT(A, N, icol, icol) = 1;
    for (uint16_t c = 1; c <= N; ++c) AT(A, N, icol, c) *= pivinv;
    for (uint16_t r = 1; r <= N; ++r) {
      if (r == icol) continue;
      double t = AT(A, N, r, icol);
      AT(A, N, r, icol) = 0;
      for (uint16_t c = 1; c <= N; ++c) AT(A, N, r, c) -= AT(A, N, icol, c) * t;
    }
  }
}

// Pivoting that ends with an unused row met elements that are not numbers.
bool EVERY_ROW_USED(uint16_t N, const std::vector<uint16_t>& used) {
  for (uint16_t k = 1; k <= N; ++k)
    if (used[k] == 0) return false;
  return true;
}

// A diagonal element that is not a number would be a not-a-number standard
// error.
bool DIAGONAL_DEFINED(std::vector<double>& A, uint16_t N) {
  for (uint16_t k = 1; k <= N; ++k)
    if (std::isnan(AT(A, N, k, k))) return false;
  return true;
}

}  // namespace

uint16_t ARRAY_DIMENSION(uint16_t N, size_t REFS, size_t CELLS) {
  // For example, N 3 with 3 references and 9 cells gives 3, N 5 with the same gives 3, and 3
  // references with 10 cells give 0.
  if (N <= REFS && CELLS == static_cast<size_t>(N) * N) return N;
  if (REFS <= UINT16_MAX && CELLS == REFS * REFS) return static_cast<uint16_t>(REFS);
  return 0;
}

double TESTLIK(double NEWP, uint16_t DIM, uint16_t NDIM, const REAL_REFS& PR, int32_t& EVALS,
               MODEL_TYPE* M) {
  // Only parameter DIM moves, and it is put back, so each trial leaves the estimates as they were.
  double saved = *PR[DIM - 1];
  *PR[DIM - 1] = NEWP;
  double value = OBJECTIVE(NDIM, PR, EVALS, M);
  *PR[DIM - 1] = saved;
  return value;
}

void COMPUTE_DX_ARRAY(double LOGLIK, std::vector<double>& DX, const REAL_REFS& P,
                      const REAL_REFS& MINV, const REAL_REFS& MAXV, uint16_t N_PARS,
                      int32_t& EVALS, MODEL_TYPE* M) {
  for (uint16_t i = 1; i <= N_PARS; ++i)
    DX[i - 1] = SEARCH_STEP(LOGLIK, i, P, *MINV[i - 1], *MAXV[i - 1], N_PARS, EVALS, M);
}

double COMPUTE_VAR(double DX, double DY, int32_t LAST, const std::vector<double>& FREQS,
                   const std::vector<double>& LIST, const std::vector<double>& LISTA,
                   const std::vector<double>& LISTB) {
  // For example, one observation with frequency 2, value 1 at the estimates, 1.2 and 0.9 after the
  // two moves, and steps of 0.1 gives 2 x 2 x (-1) = -4. Zero, negative and NaN frequencies are
  // skipped.
  double sum = 0;
  for (int32_t k = 0; k < LAST; ++k) {
    if (!(FREQS[k] > 0)) continue;
    sum += FREQS[k] * ((LISTA[k] - LIST[k]) / DX) * ((LISTB[k] - LIST[k]) / DY);
  }
  return sum;
}

bool COMPUTE_V_COV(uint16_t N_PARS, std::vector<double>& V_CV_MAT, const REAL_REFS& P_OUT,
                   const REAL_REFS& MINV, const REAL_REFS& MAXV, int32_t& EVALS, MODEL_TYPE* M) {
  // Output buffered so far is written out before the evaluations and their trace lines.
  std::fflush(stdout);
  EVALS = 0;
  N_PARS = ARRAY_DIMENSION(N_PARS, std::min({P_OUT.size(), MINV.size(), MAXV.size()}),
                           V_CV_MAT.size());
  if (N_PARS == 0) return true;  // an empty matrix
  int32_t rows = OBSERVATIONS();
  std::vector<double> FREQS(rows), LIST(rows), LISTA(rows), LISTB(rows);
  ATTACH(LIST.data(), FREQS.data());
  // This is the baseline: per-observation values at the estimates go to LIST and frequencies go to
  // FREQS.
  double LLIK = OBJECTIVE(N_PARS, P_OUT, EVALS, M);
  // The arrays are detached before the step search so that its trials do not overwrite the
  // baseline.
  ATTACH(nullptr, nullptr);
  std::vector<double> DX(N_PARS);
  COMPUTE_DX_ARRAY(LLIK, DX, P_OUT, MINV, MAXV, N_PARS, EVALS, M);
  for (uint16_t i = 1; i <= N_PARS; ++i) {
    // LISTA holds the values with parameter i moved by its step, and each j < i is moved again
    // into LISTB. After the step search the loop therefore makes N + N(N-1)/2 trial evaluations.
    ATTACH(LISTA.data(), nullptr);
    TESTLIK(*P_OUT[i - 1] + DX[i - 1], i, N_PARS, P_OUT, EVALS, M);
    for (uint16_t j = 1; j <= i; ++j) {
      if (j == i) {
        AT(V_CV_MAT, N_PARS, i, i) = COMPUTE_VAR(DX[i - 1], DX[i - 1], rows, FREQS, LIST, LISTA, LISTA);
        continue;
      }
      ATTACH(LISTB.data(), nullptr);
      TESTLIK(*P_OUT[j - 1] + DX[j - 1], j, N_PARS, P_OUT, EVALS, M);
      double v = COMPUTE_VAR(DX[i - 1], DX[j - 1], rows, FREQS, LIST, LISTA, LISTB);
      AT(V_CV_MAT, N_PARS, i, j) = v;
      AT(V_CV_MAT, N_PARS, j, i) = v;
    }
  }
  ATTACH(nullptr, nullptr);
  // The matrix of sums is inverted in place; false means it was singular.
  bool ok = INVERT(V_CV_MAT, N_PARS);
  if (DEBUG >= TRACE_VCV_STEP_DETAIL) TRACE_MATRIX(V_CV_MAT, N_PARS);
  return ok;
}

// This is a second difference over both parameters. With h = 1e-4, a value of 5 gets a step of
// 5e-4 and a value of -3 gets 1e-5, because the 0.1 floor applies to small and negative values.
double CALCGRAD2(uint16_t I, uint16_t J, uint16_t N_PARS, const REAL_REFS& P, int32_t& EVALS,
                 MODEL_TYPE* M) {
  double h = GRAD2_STEP();
  double& pi = *P[I - 1];
  double& pj = *P[J - 1];
  double DXI = std::fmax(0.1, pi) * h;
  double DXJ = std::fmax(0.1, pj) * h;
  // The moves below do not cancel exactly in floating point; the estimates
  // themselves are put back afterwards.
  double saved_i = pi, saved_j = pj;
  // The four points are (+,+), (-,+), (-,-) and (+,-). When I = J both references name one
  // parameter, so the points become +2d, 0, -2d and 0, and the formula is the plain second
  // difference with step 2d.
  pi += DXI;
  pj += DXJ;
  double F1 = OBJECTIVE(N_PARS, P, EVALS, M);
  pi -= 2 * DXI;
  double F2 = OBJECTIVE(N_PARS, P, EVALS, M);
  pj -= 2 * DXJ;
  double F3 = OBJECTIVE(N_PARS, P, EVALS, M);
  pi += 2 * DXI;
  double F4 = OBJECTIVE(N_PARS, P, EVALS, M);
  pj = saved_j;
  pi = saved_i;
  return (F1 - F2 + F3 - F4) / (4 * DXI * DXJ);
}

bool COMPUTE_V_COV2(uint16_t N_PARS, std::vector<double>& V_CV_MAT, const REAL_REFS& P_OUT,
                    int32_t& EVALS, MODEL_TYPE* M) {
  EVALS = 0;
  N_PARS = ARRAY_DIMENSION(N_PARS, P_OUT.size(), V_CV_MAT.size());
  if (N_PARS == 0) return true;  // an empty matrix
  // Only the lower triangle is computed, and each value is mirrored.
  for (uint16_t i = 1; i <= N_PARS; ++i) {
    for (uint16_t j = 1; j <= i; ++j) {
      double v = CALCGRAD2(i, j, N_PARS, P_OUT, EVALS, M);
      AT(V_CV_MAT, N_PARS, i, j) = v;
      AT(V_CV_MAT, N_PARS, j, i) = v;
      if (DEBUG >= TRACE_VCV_SECOND_DIFFERENCES)
        std::printf("i=%d j=%d = %s\n", i, j, REALSTRING(v, 10, -10).c_str());
    }
  }
  // The matrix of second differences is inverted in place; false means it was singular.
  return INVERT(V_CV_MAT, N_PARS);
}

bool INVERT(std::vector<double>& VCV, uint16_t N) {
  // Both arrays have N + 1 entries so that they can be indexed from 1.
  std::vector<uint16_t> used(static_cast<size_t>(N) + 1, 0);
  std::vector<uint16_t> swaps(static_cast<size_t>(N) + 1, 0);
  int32_t interchanges = 0;
  if (!REDUCE(VCV, N, used, swaps, interchanges) || !EVERY_ROW_USED(N, used)) {
    REPORT_SINGULAR();
    return false;
  }
  // Row interchanges are undone as column swaps, last first.
  for (; interchanges > 0; --interchanges) {
    uint16_t icol = swaps[interchanges];
    uint16_t irow = used[icol];
    for (uint16_t r = 1; r <= N; ++r) std::swap(AT(VCV, N, r, irow), AT(VCV, N, r, icol));
  }
  // A NaN on the diagonal also counts as singular.
  if (!DIAGONAL_DEFINED(VCV, N)) {
    REPORT_SINGULAR();
    return false;
  }
  return true;
}

}  // namespace tav
