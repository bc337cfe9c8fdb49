// The conjugate-gradient search (METHOD "CGRADIENT1", Fletcher-Reeves, or
// "CGRADIENT2", Polak-Ribiere): central finite-difference gradients that
// never leave the box (one-sided at a bound), each direction minimized with
// Brent's method inside a bracket found near the current point within the
// part of its line inside the box.  It converges when two successive line
// minimizations, the second along the steepest descent, each gain no more
// than EPSILON.
// Calls: model/optim/common, lang/symbols/symtab (the METHOD built-in).
// State: none beyond one call's work arrays.
#pragma once

#include <cstdint>
#include <vector>

#include "model/optim/common.h"

namespace tav {

// Kind of one finite difference.
enum DIFF_METHOD : uint8_t { DIFF_FORWARD, DIFF_BACKWARD, DIFF_CENTRAL };

// The optimizer (see model/optim/common.h); the outcome's DELTALL is the
// change C_GRAD calls RELX.
OPT_OUTCOME C_GRADIENT(const OPT_PROBLEM& PROBLEM);

// The iterations from the start point P.  G, H, XI, XT: NP entries each.
void C_GRAD(uint16_t NP, const REAL_REFS& MINV, const REAL_REFS& MAXV, const REAL_REFS& P,
            std::vector<double>& XT, double& LLIK, double& RELX, int32_t& ITER, int32_t& EVALS,
            int32_t STARTTIME, int32_t STARTDAY, int32_t& ZFLAG, bool METHOD1,
            std::vector<double>& G, std::vector<double>& H, std::vector<double>& XI,
            MODEL_TYPE* M);

// The objective at P into LOGLIK and its finite-difference gradient into G:
// central differences with the step SQRT_EPSILON * max(|p|, 1), one-sided
// into the box where a bound is nearer than that.
void CALCFG(uint16_t N_PARS, const REAL_REFS& P, const REAL_REFS& MINV, const REAL_REFS& MAXV,
            std::vector<double>& G, double& LOGLIK, int32_t& EVALS, MODEL_TYPE* M);

// Minimizes along XI inside the box to the relative tolerance TOL, moves P
// to the minimum, leaves the step taken in XI and the objective there in
// LLIK.
void LINEAR_MINIMIZE(const REAL_REFS& P, const REAL_REFS& MINV, const REAL_REFS& MAXV,
                     std::vector<double>& XT, std::vector<double>& XI, uint16_t NP, double& LLIK,
                     int32_t& EVALS, const int32_t& MAXEVALS, MODEL_TYPE* M, double TOL);

// The steps t for which P + t * XI stays inside the box: AX the largest, CX
// the smallest, BX their midpoint.
void BRACKET_MINIMUM(double& AX, double& BX, double& CX, uint16_t NP, const REAL_REFS& P,
                     const REAL_REFS& MINV, const REAL_REFS& MAXV, const std::vector<double>& XI);

}  // namespace tav
