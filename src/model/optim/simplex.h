// The downhill simplex search (METHOD "SIMPLEX") of Nelder and Mead: NP + 1
// vertices moved by reflection, extrapolation, contraction and shrinking;
// trial points are evaluated through the bounded objective, so a point
// outside the box is never taken over a vertex inside it.
// Calls: model/optim/common, interp/procs (the report output, for the final
// vertices under DEBUG).
// State: none beyond one call's work arrays.
#pragma once

#include <cstdint>
#include <vector>

#include "model/optim/common.h"

namespace tav {

// The vertices: coordinate j (1..NDIM) of vertex i (1..NDIM + 1).
struct SIMPLEX_MATRIX {
  uint16_t NDIM = 0;
  std::vector<double> X;  // (j - 1) * (NDIM + 1) + i - 1

  explicit SIMPLEX_MATRIX(uint16_t n)
      : NDIM(n), X(static_cast<size_t>(n) * (static_cast<size_t>(n) + 1)) {}
  double& operator()(int32_t j, int32_t i) {
    return X[static_cast<size_t>(j - 1) * (NDIM + 1u) + static_cast<size_t>(i - 1)];
  }
};

// The optimizer; arguments as described in model/optim/common.h.
OPT_OUTCOME DO_SIMPLEX(const OPT_PROBLEM& PROBLEM);

// The iterations on a prepared simplex PX with vertex values Y (1-based at
// Y[i - 1]).
void SIMPLEX(const REAL_REFS& P, const REAL_REFS& MINV, const REAL_REFS& MAXV, SIMPLEX_MATRIX& PX,
             std::vector<double>& Y, uint16_t NDIM, double& DELTALL, int32_t& ITER,
             int32_t& EVALS, int32_t STARTTIME, int32_t STARTDATE, int32_t& ZFLAG,
             MODEL_TYPE* M);

// One trial point at factor FAC along the line from vertex IHI through the
// centroid of the others; it replaces vertex IHI when better.  Returns its
// value.
double AMOTRY(std::vector<double>& PTRY, const REAL_REFS& MINV, const REAL_REFS& MAXV,
              const REAL_REFS& P, SIMPLEX_MATRIX& PX, std::vector<double>& Y,
              std::vector<double>& SUM, uint16_t NDIM, int32_t IHI, int32_t& EVALS, double FAC,
              MODEL_TYPE* M);

// PSUM[j - 1] := the sum of coordinate j over all vertices.
void COMPUTE_PSUM(SIMPLEX_MATRIX& PX, std::vector<double>& PSUM, uint16_t NDIM);

}  // namespace tav
