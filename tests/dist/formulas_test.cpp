// Properties every distribution formula must have, checked over a table of
// parameter sets covering every catalogue distribution with a density: the
// density integrates (or the mass sums) to the drop in survival between grid
// points spanning the support and its tails, the survival runs from 1 down to
// 0 without rising, the hazard multiplier acts as S_h = S^h and
// f_h = h f S^(h-1) (discrete: S_h(k-1) - S_h(k)), and closed-form quantiles
// invert the survival.
#include <array>
#include <cmath>
#include <string>
#include <vector>
#include <gtest/gtest.h>

#include "dist/dispatch.h"
#include "dist/formulas.h"
#include "numlib/mathrules.h"
#include "numlib/special_functions.h"

namespace tav {
namespace {

struct DIST_CASE {
  DF_TYPE df;
  // Parameters beyond those listed in a table row are zero, because aggregate initialisation
  // zero-fills the rest of the array; data() hands the whole array to STD_PDF and STD_SDF.
  std::array<double, MAX_DF_PARAMS> p;
  std::vector<double> grid;  // increasing; first at or below the support, last far in its tail
  double itol;               // absolute tolerance of integral against survival drop
  // A zero here also asserts that the law has no closed-form quantile, since
  // ClosedFormQuantilesInvertSurvival then expects HAS_STD_Q to be false.
  double qtol;               // relative tolerance of the quantile round trip (0: no closed form)
};

// clang-format off
const std::vector<DIST_CASE>& CONTINUOUS_CASES() {
  // Built once on first call and returned by reference, so every test walks the same rows. Each
  // grid must start where S is 1 to within 1e-9 and end where S is below 1e-6. The few looser itol
  // values (2e-8, 2e-6, 1e-10) are the absolute slack those rows' integrals are allowed.
  static const std::vector<DIST_CASE> cases = {
      // the whole line
      {DF_NORMAL, {0, 1}, {-9, -8, -5, -2, -1, 0, 0.5, 1, 2, 4, 8, 9}, 1e-12, 1e-6},
      {DF_NORMAL, {3, 0.5}, {-2, 0, 2, 2.9, 3, 3.6, 5, 7.5}, 1e-12, 1e-6},
      {DF_GAUSSIAN, {-2, 4}, {-40, -20, -5, 0, 3, 10, 40}, 1e-12, 1e-6},
      {DF_LOGISTIC, {0, 1}, {-45, -20, -3, 0, 1, 4, 20, 45}, 1e-12, 1e-12},
      {DF_LOGISTIC, {2, 0.3}, {-20, 0, 1.5, 2, 3, 20}, 1e-12, 1e-12},
      {DF_CAUCHY, {0, 1}, {-1e12, -1e6, -1e3, -30, -3, 0, 1, 5, 100, 1e4, 1e8, 1e12}, 1e-12, 1e-12},
      {DF_CAUCHY, {5, 0.2}, {-1e9, -10, 4, 5, 5.5, 20, 1e9}, 1e-12, 1e-12},
      {DF_LAPLACE, {0, 1}, {-40, -5, -1, 0, 0.5, 3, 40}, 1e-12, 1e-12},
      {DF_LAPLACE, {1, 3}, {-120, -4, 1, 2, 9, 120}, 1e-12, 1e-12},
      {DF_LARGEEXTREME1, {0, 1}, {-5, -3, -1, 0, 1, 3, 10, 40}, 1e-12, 1e-12},
      {DF_LARGEEXTREME1, {2, 0.5}, {-1, 1, 2, 3, 8, 25}, 1e-12, 1e-12},
      {DF_GUMBEL, {1, 2}, {-10, -2, 1, 4, 20, 80}, 1e-12, 1e-12},
      {DF_SMALLEXTREME1, {0, 1}, {-40, -10, -3, 0, 1, 2, 4}, 1e-12, 1e-12},
      {DF_SMALLEXTREME1, {-1, 2}, {-80, -10, -1, 1, 3, 6}, 1e-12, 1e-12},
      {DF_HYPERBOLICSECANT, {0, 1}, {-45, -10, -1, 0, 2, 10, 45}, 1e-12, 1e-12},
      {DF_HYPERBOLICSECANT, {1, 0.5}, {-25, 0, 1, 1.5, 25}, 1e-12, 1e-12},
      {DF_ASYMPTOTICRANGE, {0, 1}, {-7, -4, -2, 0, 2, 5, 10, 30, 60}, 2e-6, 0},
      {DF_ASYMPTOTICRANGE, {1, 0.5}, {-3, -1, 0, 1, 3, 10, 30}, 2e-6, 0},
      {DF_FOLDEDNORMAL, {1, 2}, {0, 0.5, 1, 3, 6, 12, 20}, 1e-12, 0},
      {DF_FOLDEDNORMAL, {-2, 0.5}, {0, 1, 2, 2.5, 4, 7}, 1e-12, 0},
      {DF_SUBBOTIN, {0, 1, 2}, {-12, -3, -1, 0, 0.5, 2, 12}, 1e-12, 1e-5},
      {DF_SUBBOTIN, {1, 2, 0.7}, {-4000, -400, -50, -5, 0, 1, 3, 20, 400, 4000}, 1e-12, 1e-5},
      {DF_SUBBOTIN, {0, 1, 5}, {-3, -1, 0, 0.5, 1, 3}, 1e-12, 1e-5},
      {DF_STUDENTT, {5}, {-1e6, -100, -5, -1, 0, 1, 3, 50, 1e6}, 1e-12, 1e-8},
      {DF_STUDENTT, {1}, {-1e9, -1e3, -10, 0, 1, 10, 1e3, 1e9}, 1e-12, 1e-8},
      {DF_STUDENTT, {30}, {-60, -5, -1, 0, 2, 6, 60}, 1e-12, 1e-8},
      {DF_COMPOUNDEXTREME, {1, 1, 2}, {-45, -10, -1, 0, 1, 3, 10, 45}, 1e-12, 0},
      {DF_COMPOUNDEXTREME, {2, 0.5, 0.7}, {-30, -5, 0, 1, 5, 30}, 1e-12, 0},
      {DF_GENGUMBEL, {1, 1, 2}, {-4, -2, 0, 1, 3, 10, 45}, 1e-12, 1e-5},
      {DF_GENGUMBEL, {2, 0.5, 0.5}, {-3, -1, 0, 1, 5, 30}, 1e-12, 1e-5},
      // the positive half-line
      {DF_EXPO, {0.5}, {0, 0.1, 1, 5, 20, 100}, 1e-12, 1e-12},
      {DF_EXPO, {3}, {0, 0.01, 0.5, 3, 15}, 1e-12, 1e-12},
      {DF_WEIBULL, {2, 1.5}, {0, 0.1, 1, 2, 4, 10, 25}, 1e-12, 1e-12},
      {DF_WEIBULL, {1, 0.6}, {0, 1e-6, 0.1, 1, 10, 200, 2000}, 1e-12, 1e-12},
      {DF_WEIBULL, {3, 1}, {0, 1, 3, 10, 150}, 1e-12, 1e-12},
      {DF_GAMMA, {2, 3}, {0, 0.2, 1, 2, 5, 40}, 1e-12, 1e-5},
      {DF_GAMMA, {0.5, 0.7}, {0, 1e-6, 0.1, 1, 5, 30, 200}, 1e-12, 1e-5},
      {DF_GAMMA, {1, 1}, {0, 1, 5, 60}, 1e-12, 1e-5},
      {DF_LOGNORMAL, {0, 1}, {0, 0.01, 0.1, 1, 5, 50, 3000}, 1e-12, 1e-6},
      {DF_LOGNORMAL, {1, 0.5}, {0, 0.5, 1, 2.7, 5, 20, 200}, 1e-12, 1e-6},
      {DF_LNNORMAL, {-1, 2}, {0, 1e-6, 0.01, 0.4, 3, 100, 1e6}, 1e-12, 1e-6},
      {DF_ALPHA, {2, 1}, {0, 0.05, 0.2, 0.5, 2, 100, 1e6, 1e10}, 1e-12, 1e-6},
      {DF_ALPHA, {0.5, 3}, {0, 0.3, 1, 5, 50, 1e5, 1e10}, 1e-12, 1e-6},
      {DF_BIRNBAUMSAUNDERS, {1, 0.5}, {0, 0.2, 0.8, 1, 2, 5, 40}, 1e-12, 0},
      {DF_BIRNBAUMSAUNDERS, {2, 1}, {0, 0.1, 1, 2, 5, 20, 400}, 1e-12, 0},
      {DF_CHISQUARED, {3, 1}, {0, 0.1, 1, 3, 10, 80}, 1e-12, 1e-5},
      {DF_CHISQUARED, {1, 2}, {0, 1e-6, 0.1, 2, 10, 150}, 1e-12, 1e-5},
      {DF_CHISQUARED, {2, 1}, {0, 1, 4, 80}, 1e-12, 1e-5},
      {DF_DANIELS, {}, {0, 0.1, 1, 10, 1e4, 1e8, 1e13}, 1e-12, 1e-12},
      {DF_F, {5, 10}, {0, 0.1, 1, 3, 20, 1e4}, 1e-12, 1e-8},
      {DF_F, {1, 3}, {0, 1e-6, 0.1, 1, 10, 1e4, 1e9}, 1e-12, 1e-8},
      {DF_F, {2, 7}, {0, 0.5, 2, 30, 1e5}, 1e-12, 1e-8},
      {DF_GAMMAFRAIL, {1, 2}, {0, 0.1, 1, 5, 100, 1e6}, 1e-12, 0},
      {DF_GAMMAFRAIL, {0.5, 0.3}, {0, 1, 10, 1e5, 1e12, 1e40}, 1e-12, 0},
      {DF_GENGAMMA, {2, 1, 1.5}, {0, 0.2, 1, 2, 5, 12}, 1e-12, 1e-5},
      {DF_GENGAMMA, {0.5, 2, 3}, {0, 1e-4, 0.5, 2, 4, 8}, 1e-12, 1e-5},
      {DF_INVBETA2, {2, 3, 1}, {0, 0.1, 0.5, 2, 20, 1e4}, 1e-12, 0},
      {DF_INVBETA2, {0.7, 1.5, 2}, {0, 1e-5, 0.1, 2, 100, 1e6, 1e12}, 1e-12, 0},
      {DF_INVCHI, {3, 1}, {0, 0.1, 0.5, 1, 5, 1e3, 1e8}, 1e-12, 1e-5},
      {DF_INVCHI, {1, 2}, {0, 0.3, 2, 20, 1e4, 1e10, 1e16}, 1e-12, 1e-5},
      {DF_INVGAMMA, {2, 1}, {0, 0.05, 0.3, 1, 10, 1e4, 1e8}, 1e-12, 1e-5},
      {DF_INVGAMMA, {0.8, 3}, {0, 0.2, 3, 100, 1e6, 1e12, 1e18}, 1e-12, 1e-5},
      {DF_INVGAUSSIAN, {1, 1}, {0, 0.05, 0.3, 1, 3, 10, 60}, 1e-12, 0},
      {DF_INVGAUSSIAN, {0.5, 4}, {0, 0.5, 1.5, 2, 4, 10, 40}, 1e-12, 0},
      {DF_INVGAUSSIAN, {0.05, 1}, {0, 0.02, 0.045, 0.05, 0.06, 0.1, 0.3}, 1e-12, 0},
      {DF_LNGAMMA, {0, 1, 2}, {0, 1, 1.5, 3, 10, 1e4, 1e12}, 1e-12, 0},
      {DF_LNGAMMA, {1, 0.5, 0.7}, {0, 2.718281828459045, 3, 5, 20, 1e5}, 1e-10, 0},
      {DF_PARETO, {1, 2}, {0, 1, 1.5, 3, 100, 1e6}, 1e-12, 1e-12},
      {DF_PARETO, {2, 0.5}, {0, 2, 3, 50, 1e6, 1e12, 1e24}, 1e-12, 1e-12},
      {DF_RANDOMWALK, {1, 1}, {0, 0.05, 0.5, 1, 3, 10, 60}, 1e-12, 0},
      {DF_RANDOMWALK, {2, 0.5}, {0, 0.1, 0.5, 1, 3, 10, 40}, 1e-12, 0},
      {DF_RAYLEIGH, {1}, {0, 0.1, 1, 2, 5, 10}, 1e-12, 1e-12},
      {DF_RAYLEIGH, {3}, {0, 2, 3, 9, 30}, 1e-12, 1e-12},
      // bounded ranges
      {DF_ARCSINE, {}, {0, 1e-6, 0.1, 0.5, 0.9, 1 - 1e-6, 1}, 2e-8, 1e-4},
      {DF_BETA, {2, 3}, {0, 0.1, 0.4, 0.8, 1}, 1e-12, 0},
      {DF_BETA, {0.5, 0.5}, {0, 1e-4, 0.3, 0.7, 1}, 2e-8, 0},
      {DF_BETA, {1, 1}, {0, 0.25, 1}, 1e-12, 0},
      {DF_BETA, {0.3, 4}, {0, 1e-8, 0.01, 0.2, 0.6, 1}, 1e-12, 0},
      {DF_DISK, {0, 1}, {0, 0.1, 1, 2, 3, 3.9, 4}, 1e-12, 0},
      {DF_DISK, {2, 0.5}, {2, 2.5, 3, 4}, 1e-12, 0},
      {DF_HORSESHOE, {0, 1, 2}, {-1, -0.5, 0, 0.3, 1}, 1e-12, 1e-12},
      {DF_HORSESHOE, {1, 2, 0.5}, {-1, 0, 1, 2.5, 3}, 1e-12, 1e-12},
      {DF_POWERFUNCTION, {0, 1, 2}, {0, 0.3, 0.8, 1}, 1e-12, 1e-12},
      {DF_POWERFUNCTION, {1, 3, 0.5}, {1, 1.001, 2, 4}, 2e-8, 1e-4},
      {DF_REVPOWERFUNCTION, {0, 1, 2}, {0, 0.3, 0.8, 1}, 1e-12, 1e-12},
      {DF_REVPOWERFUNCTION, {1, 3, 0.5}, {1, 2, 3.999, 4}, 2e-8, 1e-4},
      {DF_RAISEDCOSINE, {0, 1}, {-PI, -1, 0, 2, PI}, 1e-12, 0},
      {DF_RAISEDCOSINE, {2, 0.5}, {2 - PI / 2, 1.5, 2, 3, 2 + PI / 2}, 1e-12, 0},
      {DF_UNIFORM, {1, 3}, {1, 1.5, 2.2, 3}, 1e-12, 1e-12},
      {DF_RECTANGULAR, {-2, 5}, {-2, 0, 4, 5}, 1e-12, 1e-12},
      {DF_VONMISES, {1, 2}, {0, 0.5, 1, 2, 4, 6, TWOPI}, 2e-8, 0},
      {DF_VONMISES, {4, 0.5}, {0, 1, 3, 4, 5, TWOPI}, 2e-8, 0},
      {DF_VONMISES, {0.5, 5}, {0, 0.2, 0.5, 1, 3, TWOPI}, 2e-8, 0},
      {DF_VONMISES, {3, 60}, {0, 2, 2.8, 3, 3.2, 4, TWOPI}, 1e-6, 0},
      // shifted
      {DF_CHI, {0, 1, 3}, {0, 0.2, 1, 2, 5, 12}, 1e-12, 1e-5},
      {DF_CHI, {1, 2, 1}, {1, 1.5, 3, 8, 30}, 1e-12, 1e-5},
      {DF_CHI, {0, 1, 0.5}, {0, 1e-8, 0.1, 1, 3, 10}, 1e-12, 1e-5},
      {DF_INVBETA1, {2, 3, 1}, {1, 1.1, 2, 5, 100, 1e6}, 1e-12, 0},
      {DF_INVBETA1, {0.5, 0.8, 2}, {2, 2.001, 3, 20, 1e6, 1e20, 1e40}, 1e-12, 0},
      {DF_LARGEEXTREME2, {0, 1, 2}, {0, 0.1, 0.5, 1, 3, 100, 1e6}, 1e-12, 1e-12},
      {DF_LARGEEXTREME2, {1, 2, 0.7}, {1, 1.5, 3, 10, 1e4, 1e12, 1e20}, 1e-12, 1e-12},
      {DF_SMALLEXTREME2, {5, 1, 2}, {-1e6, -100, 0, 4, 4.8, 5}, 1e-12, 1e-12},
      {DF_SMALLEXTREME2, {0, 2, 0.8}, {-1e20, -1e9, -100, -2, -0.5, 0}, 1e-12, 1e-12},
      {DF_LNLOGISTIC, {0, 1, 2}, {0, 0.1, 1, 3, 100, 1e6}, 1e-12, 1e-12},
      {DF_LNLOGISTIC, {1, 2, 0.8}, {1, 1.01, 2, 5, 100, 1e8, 1e16}, 1e-12, 1e-8},
      {DF_LOWMAX, {0, 1, 2}, {0, 1, 1.5, 10, 1e4, 1e8}, 1e-12, 1e-12},
      {DF_LOWMAX, {1, 2, 3}, {1, 3, 4, 10, 1e3, 1e6}, 1e-12, 1e-12},
      {DF_MAXWELL, {0, 1}, {0, 0.3, 1, 2, 4, 8}, 1e-12, 1e-5},
      {DF_MAXWELL, {2, 0.5}, {2, 2.2, 2.5, 3, 5}, 1e-12, 1e-5},
      {DF_RINGINGEXP0, {0, 1, 2}, {0, 0.5, 1, 2, 5, 20, 50}, 1e-12, 0},
      {DF_RINGINGEXP0, {1, 2, 0.3}, {1, 2, 4, 10, 40, 100}, 1e-12, 0},
      {DF_RINGINGEXP180, {0, 1, 2}, {0, 0.5, 1, 2, 5, 20, 50}, 1e-12, 0},
      {DF_RINGINGEXP180, {1, 2, 5}, {1, 2, 3, 4, 10, 40, 100}, 1e-12, 0},
      {DF_SHIFTEXP, {1, 2}, {1, 1.5, 3, 10, 90}, 1e-12, 1e-12},
      {DF_SHIFTEXP, {-3, 0.5}, {-3, -2.9, -1, 20}, 1e-12, 1e-12},
      {DF_SHIFTGAMMA, {1, 2, 3}, {1, 1.5, 3, 8, 20, 120}, 1e-12, 1e-5},
      {DF_SHIFTGAMMA, {0, 1, 0.5}, {0, 1e-8, 0.1, 1, 5, 60}, 1e-12, 1e-5},
      {DF_SHIFTLOGNORMAL, {1, 2, 0.5}, {1, 1.5, 3, 5, 20, 500}, 1e-12, 1e-6},
      {DF_SHIFTLOGNORMAL, {0, 1, 1}, {0, 1e-4, 0.1, 1, 10, 1e3, 1e5}, 1e-12, 1e-6},
      {DF_SHIFTWEIBULL, {1, 2, 1.5}, {1, 1.1, 2, 3, 6, 20}, 1e-12, 1e-12},
      {DF_SHIFTWEIBULL, {0, 1, 0.5}, {0, 1e-8, 0.1, 1, 10, 100, 2000}, 1e-12, 1e-12},
      // hazard-defined
      {DF_GOMPERTZ, {0.01, 0.1}, {0, 1, 10, 30, 50, 80, 150}, 1e-12, 1e-12},
      {DF_GOMPERTZ, {0.5, -0.2}, {0, 0.5, 2, 5, 20, 60, 400}, 1e-12, 1e-12},
      {DF_GOMPERTZ, {0.3, 0}, {0, 1, 5, 20, 150}, 1e-12, 1e-12},
      {DF_LINEARHAZ, {0.1, 0.05}, {0, 1, 5, 10, 30}, 1e-12, 0},
      {DF_LINEARHAZ, {1, 0}, {0, 0.5, 3, 50}, 1e-12, 0},
      {DF_MAKEHAM, {0.01, 0.001, 0.1}, {0, 5, 30, 60, 90, 150}, 1e-12, 0},
      {DF_MAKEHAM, {0.1, 0.5, -0.3}, {0, 1, 5, 20, 100, 500}, 1e-12, 0},
      {DF_SILER, {0.1, 1, 0.01, 0.001, 0.1}, {0, 0.5, 2, 20, 60, 100, 160}, 1e-12, 0},
      {DF_MIXMAKEHAM, {0.3, 0.01, 0.1, 0.001, 0.1}, {0, 2, 10, 40, 80, 150}, 1e-12, 0},
      {DF_MIXMAKEHAM, {1, 0.02, 0.1, 0.001, 0.1}, {0, 10, 50, 90, 150}, 1e-12, 0},
      {DF_FL2PT, {0.3, 1, 0.1}, {0, 0.5, 2, 10, 50, 400}, 1e-12, 0},
      {DF_HYPER2EXP, {0.7, 2, 0.5}, {0, 0.3, 1, 5, 20, 100}, 1e-12, 0},
      {DF_HYPO2EXP, {1, 2}, {0, 0.2, 1, 3, 10, 60}, 1e-12, 0},
      {DF_HYPO2EXP, {1, 1}, {0, 0.2, 1, 3, 10, 60}, 1e-12, 0},
      {DF_HYPO2EXP, {1, 1 + 1e-9}, {0, 0.2, 1, 3, 10, 60}, 1e-12, 0},
      {DF_HYPO2EXP, {2, 0.5}, {0, 0.2, 1, 3, 10, 120}, 1e-12, 0},
  };
  return cases;
}

// Here the grid holds just two whole numbers, the first and last k of the sum. S(first - 1) must
// be exactly 1, and S(last) must be below 0.1. qtol is 0 throughout and is never read for these
// rows.
const std::vector<DIST_CASE>& DISCRETE_CASES() {
  static const std::vector<DIST_CASE> cases = {
      {DF_POISSON, {3.5}, {0, 40}, 1e-13, 0},
      {DF_POISSON, {0.2}, {0, 25}, 1e-13, 0},
      {DF_POISSON, {40}, {0, 160}, 1e-13, 0},
      {DF_BINOMIAL, {0.3, 10}, {0, 10}, 1e-13, 0},
      {DF_BINOMIAL, {0.9, 25}, {0, 25}, 1e-13, 0},
      {DF_BERNOULLITRIAL, {0.3}, {0, 1}, 1e-15, 0},
      {DF_GEOMETRIC, {0.3}, {1, 120}, 1e-13, 0},
      {DF_GEOMETRIC, {0.01}, {1, 4000}, 1e-13, 0},
      {DF_GEOMETRIC, {1}, {1, 5}, 1e-15, 0},
      {DF_NEGBINOMIAL, {0.4, 3}, {0, 120}, 1e-13, 0},
      {DF_PASCAL, {0.8, 1}, {0, 40}, 1e-13, 0},
      {DF_HYPERGEOMETRIC, {0.4, 5, 20}, {0, 5}, 1e-13, 0},
      {DF_HYPERGEOMETRIC, {0.5, 10, 30}, {0, 10}, 1e-13, 0},
      {DF_HYPERGEOMETRIC, {0.9, 8, 10}, {7, 8}, 1e-13, 0},
      {DF_NEGHYPERGEOMETRIC, {0.4, 3, 20}, {3, 15}, 1e-13, 0},
      {DF_NEGHYPERGEOMETRIC, {0.5, 2, 10}, {2, 7}, 1e-13, 0},
      {DF_POLYAEGGENBERGER, {0.3, 10, 0.5}, {0, 10}, 1e-13, 0},
      {DF_POLYAEGGENBERGER, {0.5, 8, 0}, {0, 8}, 1e-13, 0},
      {DF_POLYAEGGENBERGER, {0.4, 6, -0.05}, {0, 6}, 1e-13, 0},
      {DF_THOMAS, {2, 0.5}, {0, 80}, 1e-13, 0},
      {DF_THOMAS, {1, 0}, {0, 30}, 1e-13, 0},
      {DF_THOMAS, {0.5, 3}, {0, 200}, 1e-13, 0},
      {DF_LOGSERIES_, {0.5}, {1, 80}, 1e-13, 0},
      {DF_LOGSERIES_, {0.95}, {1, 1500}, 1e-13, 0},
      {DF_ZIPF, {1}, {1, 3000}, 1e-13, 0},
      {DF_ZIPF, {2.5}, {1, 400}, 1e-13, 0},
      {DF_ZIPF, {0.3}, {1, 2000}, 1e-13, 0},
      {DF_ZIPF, {1.2}, {1, 3000}, 1e-13, 0},
  };
  return cases;
}
// clang-format on

std::string NAME_OF(const DIST_CASE& c) {
  // Prints only DF_INFO[c.df].N parameters, each with std::to_string's six decimals: parameters 2
  // and 1.5 give "(2.000000, 1.500000)" after the name.
  std::string name = DF_INFO[c.df].NAME;
  name += "(";
  // The ternary puts ", " before every parameter except the first.
  for (int i = 0; i < DF_INFO[c.df].N; ++i) name += (i ? ", " : "") + std::to_string(c.p[i]);
  return name + ")";
}

// Double-exponential (tanh-sinh) quadrature of f over the finite [lo, hi]:
// the nodes crowd towards both ends with their distance to the end computed
// directly, so integrable end singularities (t^-0.7 at 0, arcsine's ends)
// are integrated to full precision; the node spacing halves until two
// estimates agree.
template <typename FN>
double DE_QUADRATURE(FN f, double lo, double hi) {
  // Nodes are mid ± half·tanh(π/2·sinh s), so the whole of [lo, hi] is reached as s runs from 0 to
  // +∞ on both sides.
  const double half = (hi - lo) / 2;
  const double mid = lo + half;
  // With odd_only set, only the odd multiples of step are added. The even ones were already summed
  // at the coarser level, so each halving reuses the earlier sum.
  auto sum_at = [&](double step, bool odd_only) {
    double sum = 0;
    // The series in s is cut off at 5.
    for (int i = odd_only ? 1 : 0; i * step <= 5; i += odd_only ? 2 : 1) {
      double s = i * step;
      double u = PI / 2 * std::sinh(s);
      double e = std::exp(-2 * u);
      // tanh u = (1 - e)/(1 + e), so 1 - tanh u = 2e/(1 + e). Writing the offset this way keeps
      // the digits that mid + half·tanh(u) would lose once tanh rounds to 1.
      double dist = half * 2 * e / (1 + e);  // distance of the node from the nearer end
      // This is half·(π/2)·cosh s·sech²u, with sech²u written as 4e/(1 + e)², the derivative of
      // the node position with respect to s.
      double weight = half * (PI / 2) * std::cosh(s) * 4 * e / ((1 + e) * (1 + e));
      // s = 0 gives the single node at the midpoint, weighted once rather than twice.
      if (i == 0) {
        sum += weight * f(mid);
        continue;
      }
      // A node whose offset is lost in rounding is skipped, so f is never evaluated exactly at an
      // end, where a singularity may be infinite. For example, 1 + 1e-20 == 1, so that node is
      // dropped.
      if (lo + dist > lo) sum += weight * f(lo + dist);
      if (hi - dist < hi) sum += weight * f(hi - dist);
    }
    return sum;
  };
  // Starting at step 0.5 gives s = 0, 0.5, …, 5: eleven offsets, each used on both sides except 0.
  double step = 0.5;
  double sum = sum_at(step, false);
  // Trapezoid rule in s: the weighted sum times the spacing.
  double estimate = sum * step;
  // At most ten halvings, down to step 0.5/1024. sum always stays the full sum at the current
  // spacing.
  for (int level = 0; level < 10; ++level) {
    step /= 2;
    sum += sum_at(step, true);
    double next = sum * step;
    // Two successive estimates must agree to 1e-15, relative to 1 + |next|. Returning is allowed
    // only from the third halving on, so an early chance agreement is not taken.
    if (std::fabs(next - estimate) <= 1e-15 * (1 + std::fabs(next)) && level >= 2) return next;
    estimate = next;
  }
  // Without convergence the finest estimate is returned as it is; nothing signals the failure.
  return estimate;
}

// The integral of f over [lo, hi]; ranges spanning decades are integrated
// over ln |t|, where the far tails are smooth and of moderate width.
template <typename FN>
double INTEGRAL(FN f, double lo, double hi) {
  // Substituting t = e^u with dt = e^u du turns a positive range wider than a factor of 100 into
  // [ln lo, ln hi]. For example, Cauchy's [1e4, 1e8] becomes about [9.21, 18.42]. lo > 0 keeps the
  // log finite, so grids starting at 0 go straight to the last line.
  if (lo > 0 && hi > 100 * lo) {
    return DE_QUADRATURE([&](double u) { return f(std::exp(u)) * std::exp(u); }, std::log(lo),
                         std::log(hi));
  }
  // Mirror of the above for wholly negative ranges, with t = -e^u. As u runs from ln(-hi) up to
  // ln(-lo), t runs from hi down to lo; the orientation flip cancels the sign of dt = -e^u du. For
  // example, [-1e6, -100] qualifies because -1e6 < -1e4.
  if (hi < 0 && lo < 100 * hi) {
    return DE_QUADRATURE([&](double u) { return f(-std::exp(u)) * std::exp(u); }, std::log(-hi),
                         std::log(-lo));
  }
  // Short ranges and ranges that cross or touch zero are integrated directly in t.
  return DE_QUADRATURE(f, lo, hi);
}

class DistFormulas : public ::testing::Test {
 protected:
  // Initialises the math and special-function tables before each test, ahead of any formula call.
  void SetUp() override {
    INIT_MATH();
    INIT_SPECIAL_FUNCTIONS();
  }
  // h defaults to 1, the plain law without a hazard multiplier.
  static double F(const DIST_CASE& c, double t, double h = 1) { return STD_PDF(c.df, t, c.p.data(), h); }
  static double S(const DIST_CASE& c, double t, double h = 1) { return STD_SDF(c.df, t, c.p.data(), h); }
};

// Between consecutive grid points the integral of f equals S(t_i) - S(t_i+1);
// the grid starts where S is 1 and ends where it is (nearly) 0.
TEST_F(DistFormulas, DensityIntegratesToSurvivalDrop) {
  for (const DIST_CASE& c : CONTINUOUS_CASES()) {
    SCOPED_TRACE(NAME_OF(c));
    // The two end checks make the intervals between them account for essentially all the
    // probability, so each interval's check covers the whole law.
    EXPECT_NEAR(S(c, c.grid.front()), 1, 1e-9);
    EXPECT_LT(S(c, c.grid.back()), 1e-6);
    for (size_t i = 0; i + 1 < c.grid.size(); ++i) {
      double lo = c.grid[i], hi = c.grid[i + 1];
      double integral = INTEGRAL([&](double t) { return F(c, t); }, lo, hi);
      // itol is absolute, so it is compared against the drop itself. A drop deep in a tail is
      // therefore checked only loosely.
      EXPECT_NEAR(integral, S(c, lo) - S(c, hi), c.itol) << "on [" << lo << ", " << hi << "]";
    }
  }
}

TEST_F(DistFormulas, MassSumsToSurvivalDrop) {
  for (const DIST_CASE& c : DISCRETE_CASES()) {
    SCOPED_TRACE(NAME_OF(c));
    // Grid values are whole numbers, so the casts truncate nothing.
    int lo = static_cast<int>(c.grid[0]), hi = static_cast<int>(c.grid[1]);
    // Exact equalities: just below the support there is no mass and no loss of survival.
    EXPECT_EQ(S(c, lo - 1), 1);
    EXPECT_EQ(F(c, lo - 1), 0);
    double sum = 0;
    for (int k = lo; k <= hi; ++k) {
      sum += F(c, k);
      // The running sum of masses from lo must equal 1 - S(k) at every k, not just at the end.
      EXPECT_NEAR(sum, 1 - S(c, k), c.itol) << "at k = " << k;
    }
    // A loose bound that only asks that most of the mass lies within the summed range.
    EXPECT_LT(S(c, hi), 0.1);
  }
}

// S stays within [0, 1] and never rises, on a fine grid through every case.
TEST_F(DistFormulas, SurvivalFallsFromOneToZero) {
  // previous starts at 1, so the first point must also lie at or below 1 + 1e-15; the 1e-15 lets
  // rounding-level rises pass. An ASSERT inside the lambda returns from the lambda only: one bad
  // point ends that case, and the remaining cases still run.
  auto check = [&](const DIST_CASE& c, const std::vector<double>& ts) {
    double previous = 1;
    for (double t : ts) {
      double s = S(c, t);
      ASSERT_GE(s, 0) << "t = " << t;
      ASSERT_LE(s, 1) << "t = " << t;
      ASSERT_LE(s, previous + 1e-15) << "t = " << t;
      previous = s;
    }
  };
  for (const DIST_CASE& c : CONTINUOUS_CASES()) {
    SCOPED_TRACE(NAME_OF(c));
    std::vector<double> ts;
    for (size_t i = 0; i + 1 < c.grid.size(); ++i)
      for (int j = 0; j < 50; ++j) ts.push_back(c.grid[i] + (c.grid[i + 1] - c.grid[i]) * j / 50);
    ts.push_back(c.grid.back());
    check(c, ts);
  }
  for (const DIST_CASE& c : DISCRETE_CASES()) {
    SCOPED_TRACE(NAME_OF(c));
    std::vector<double> ts;
    // Half steps from three below the first k to three above the last, so fractional times and
    // times outside the grid are checked too. Poisson {0, 40} gives 93 points from -3 to 43.
    for (double k = c.grid[0] - 3; k <= c.grid[1] + 3; k += 0.5) ts.push_back(k);
    check(c, ts);
  }
}

// S_h = S^h, f_h = h f S^(h-1) for continuous laws; a discrete mass is the
// drop of S_h, so the masses under h still add up to 1 - S_h.
TEST_F(DistFormulas, HazardMultiplierRule) {
  // One multiplier below 1, one whole, and one fractional above 1.
  const double multipliers[] = {0.5, 2, 3.7};
  for (const DIST_CASE& c : CONTINUOUS_CASES()) {
    SCOPED_TRACE(NAME_OF(c));
    for (size_t i = 0; i + 1 < c.grid.size(); ++i) {
      // The midpoint of each grid interval keeps t off the grid's ends, where the support may
      // begin or end.
      double t = 0.5 * (c.grid[i] + c.grid[i + 1]);
      double f = F(c, t), s = S(c, t);
      for (double h : multipliers) {
        EXPECT_NEAR(S(c, t, h), std::pow(s, h), 1e-14 + 1e-12 * std::pow(s, h)) << t << " h " << h;
        // When f is 0 the expectation is set to 0 directly. Otherwise s = 0 with h = 0.5 would
        // give pow(0, -0.5) = ∞, and 0·∞ would be NaN.
        double fh = f == 0 ? 0 : h * f * std::pow(s, h - 1);
        // The 1e-300 floor keeps the tolerance positive when fh is 0.
        EXPECT_NEAR(F(c, t, h), fh, 1e-12 * fh + 1e-300) << t << " h " << h;
      }
    }
  }
  for (const DIST_CASE& c : DISCRETE_CASES()) {
    // Its multiplier handling is checked separately in BernoulliIgnoresTheMultiplier.
    if (c.df == DF_BERNOULLITRIAL) continue;  // takes no multiplier
    SCOPED_TRACE(NAME_OF(c));
    int lo = static_cast<int>(c.grid[0]), hi = static_cast<int>(c.grid[1]);
    for (double h : multipliers) {
      double sum = 0;
      for (int k = lo; k <= hi; ++k) {
        // The mass under h is the drop of S^h across k. At k = lo, S(lo - 1) is 1, so the mass is
        // 1 - S(lo)^h.
        double drop = std::pow(S(c, k - 1), h) - std::pow(S(c, k), h);
        EXPECT_NEAR(F(c, k, h), drop, 1e-11 * drop + 1e-15) << "k " << k << " h " << h;
        EXPECT_NEAR(S(c, k, h), std::pow(S(c, k), h), 1e-14) << "k " << k << " h " << h;
        sum += F(c, k, h);
      }
      // The drops telescope: their sum from lo to hi is S(lo - 1)^h - S(hi)^h = 1 - S_h(hi).
      EXPECT_NEAR(sum, 1 - S(c, hi, h), 1e-12) << "h " << h;
    }
  }
}

TEST_F(DistFormulas, BernoulliIgnoresTheMultiplier) {
  double p[MAX_DF_PARAMS] = {0.3};
  // With h = 2 the values stay those of h = 1: the mass at 1 is 0.3, and S(0) = P(T > 0) is that
  // same 0.3. Both are compared exactly.
  EXPECT_EQ(STD_PDF(DF_BERNOULLITRIAL, 1, p, 2), 0.3);
  EXPECT_EQ(STD_SDF(DF_BERNOULLITRIAL, 0, p, 2), 0.3);
}

// Q(q) is where the lower-tail probability reaches q: S(Q(q)) = 1 - q.
TEST_F(DistFormulas, ClosedFormQuantilesInvertSurvival) {
  // Probabilities from 1e-6 up to 1 - 1e-6, so both extreme tails are inverted.
  const double qs[] = {1e-6, 0.01, 0.3, 0.5, 0.77, 0.99, 0.999999};
  int checked = 0;
  for (const DIST_CASE& c : CONTINUOUS_CASES()) {
    // qtol = 0 must mean no closed form, and qtol > 0 must mean one exists. The table and
    // HAS_STD_Q therefore have to agree in both directions.
    if (c.qtol == 0) {
      EXPECT_FALSE(HAS_STD_Q(c.df)) << NAME_OF(c);
      continue;
    }
    SCOPED_TRACE(NAME_OF(c));
    ASSERT_TRUE(HAS_STD_Q(c.df));
    for (double q : qs) {
      double x = STD_Q(c.df, q, c.p.data());
      double lower = 1 - S(c, x);
      // The smaller tail is compared against its own probability, so the error is relative to a
      // small number. For q = 0.999999 this means S(x) against 1e-6, not 1 - S(x) against q, where
      // cancellation would hide the error.
      double tail = q < 0.5 ? lower : S(c, x);
      double expected = q < 0.5 ? q : 1 - q;
      EXPECT_NEAR(tail, expected, c.qtol * expected + 2e-16) << "q = " << q << " x = " << x;
    }
    ++checked;
  }
  // Counts table rows with a closed form, not individual quantiles.
  EXPECT_GT(checked, 60);
}

// Every catalogue distribution with a density appears in the tables above.
TEST_F(DistFormulas, TablesCoverTheCatalogue) {
  // Indexed by the DF_TYPE value; a law listed in several rows simply sets its flag again.
  std::vector<bool> seen(DF_END, false);
  for (const DIST_CASE& c : CONTINUOUS_CASES()) seen[c.df] = true;
  for (const DIST_CASE& c : DISCRETE_CASES()) seen[c.df] = true;
  // For every law from DF_ALPHA up to DF_END, a law must appear in a table exactly when
  // IS_SPECIAL_DF is false. A missing ordinary law and a tabulated special law both fail here.
  for (int d = DF_ALPHA; d < DF_END; ++d) {
    DF_TYPE df = static_cast<DF_TYPE>(d);
    EXPECT_EQ(seen[d], !IS_SPECIAL_DF(df)) << DF_INFO[d].NAME;
  }
}

}  // namespace
}  // namespace tav
