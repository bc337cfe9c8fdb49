// The formulas of every catalogue distribution that has a density: for each,
// a density (or mass) `<KEY>_PDF`, a survival function `<KEY>_SDF` and, where
// a closed form exists, a quantile function `<KEY>_Q`.  Densities and
// survivals take the time, the intrinsic parameters in catalogue order and the
// hazard multiplier h; quantiles take the lower-tail probability q and the
// parameters.  Discrete distributions take their time and count arguments as
// whole numbers.  Aliases share these functions (the dispatch table maps
// GAUSSIAN to NORMAL, GUMBEL to LARGEEXTREME1, LNNORMAL to LOGNORMAL, PASCAL to
// NEGBINOMIAL, RECTANGULAR to UNIFORM, HYPER2EXP to FL2PT).
// The formulas live in one file per family, in this header's order:
// formulas_line.cpp, formulas_positive.cpp, formulas_bounded.cpp,
// formulas_shifted.cpp, formulas_hazard.cpp, formulas_discrete.cpp.
// Calls: numlib/special_functions, numlib/mathrules (through dist/rules.h).
// State: none; every function is pure and allocates nothing.
#pragma once

#include <cstdint>

#include "dist/rules.h"

namespace tav {

// ------------------------------------------------- the whole line (a, b, ...)

double NORMAL_PDF(double t, double a, double b, double h);
double NORMAL_SDF(double t, double a, double b, double h);
double NORMAL_Q(double q, double a, double b);
double LOGISTIC_PDF(double t, double a, double b, double h);
double LOGISTIC_SDF(double t, double a, double b, double h);
double LOGISTIC_Q(double q, double a, double b);
double CAUCHY_PDF(double t, double a, double b, double h);
double CAUCHY_SDF(double t, double a, double b, double h);
double CAUCHY_Q(double q, double a, double b);
double LAPLACE_PDF(double t, double a, double b, double h);
double LAPLACE_SDF(double t, double a, double b, double h);
double LAPLACE_Q(double q, double a, double b);
double LARGEEXTREME1_PDF(double t, double a, double b, double h);
double LARGEEXTREME1_SDF(double t, double a, double b, double h);
double LARGEEXTREME1_Q(double q, double a, double b);
double SMALLEXTREME1_PDF(double t, double a, double b, double h);
double SMALLEXTREME1_SDF(double t, double a, double b, double h);
double SMALLEXTREME1_Q(double q, double a, double b);
double HYPERBOLICSECANT_PDF(double t, double a, double b, double h);
double HYPERBOLICSECANT_SDF(double t, double a, double b, double h);
double HYPERBOLICSECANT_Q(double q, double a, double b);
double ASYMPTOTICRANGE_PDF(double t, double a, double b, double h);
// No quantile function is declared for ASYMPTOTICRANGE or FOLDEDNORMAL, nor below for
// COMPOUNDEXTREME; SUBBOTIN, the next one, has three parameters and a quantile.
double ASYMPTOTICRANGE_SDF(double t, double a, double b, double h);
double FOLDEDNORMAL_PDF(double t, double a, double b, double h);
double FOLDEDNORMAL_SDF(double t, double a, double b, double h);
double SUBBOTIN_PDF(double t, double a, double b, double c, double h);
double SUBBOTIN_SDF(double t, double a, double b, double c, double h);
double SUBBOTIN_Q(double q, double a, double b, double c);
// STUDENTT takes a single parameter a besides the time and h.
double STUDENTT_PDF(double t, double a, double h);
double STUDENTT_SDF(double t, double a, double h);
double STUDENTT_Q(double q, double a);
double COMPOUNDEXTREME_PDF(double t, double a, double b, double c, double h);
double COMPOUNDEXTREME_SDF(double t, double a, double b, double c, double h);
double GENGUMBEL_PDF(double t, double a, double b, double c, double h);
double GENGUMBEL_SDF(double t, double a, double b, double c, double h);
double GENGUMBEL_Q(double q, double a, double b, double c);

// ----------------------------------------------------- the positive half-line

double EXPONENTIAL_PDF(double t, double a, double h);
double EXPONENTIAL_SDF(double t, double a, double h);
double EXPONENTIAL_Q(double q, double a);
double WEIBULL_PDF(double t, double a, double b, double h);
double WEIBULL_SDF(double t, double a, double b, double h);
double WEIBULL_Q(double q, double a, double b);

// The logarithms of the four above where their short forms under a hazard
// multiplier are taken (see rules.h); false elsewhere.
bool EXPONENTIAL_LN_PDF(double t, double a, double h, double& ln);
bool EXPONENTIAL_LN_SDF(double t, double a, double h, double& ln);
bool WEIBULL_LN_PDF(double t, double a, double b, double h, double& ln);
bool WEIBULL_LN_SDF(double t, double a, double b, double h, double& ln);
// ln f (and ln S where it saves work) of other common laws without a hazard
// multiplier (h = 1 only), inside the ranges where the formulas above give
// a positive value by the same expression; false elsewhere, so the formulas'
// own cut-offs (the normal density's 0 beyond 8 standard units, the
// logistic's beyond 400) keep their meaning.
bool NORMAL_LN_PDF(double t, double a, double b, double h, double& ln);
bool LOGNORMAL_LN_PDF(double t, double a, double b, double h, double& ln);
bool LOGISTIC_LN_PDF(double t, double a, double b, double h, double& ln);
bool LOGISTIC_LN_SDF(double t, double a, double b, double h, double& ln);
bool GAMMA_LN_PDF(double t, double rate, double c, double h, double& ln);
bool GOMPERTZ_LN_PDF(double t, double a1, double b1, double h, double& ln);
bool GOMPERTZ_LN_SDF(double t, double a1, double b1, double h, double& ln);

double GAMMA_PDF(double t, double rate, double c, double h);
double GAMMA_SDF(double t, double rate, double c, double h);
double GAMMA_Q(double q, double rate, double c);
double LOGNORMAL_PDF(double t, double a, double b, double h);
double LOGNORMAL_SDF(double t, double a, double b, double h);
double LOGNORMAL_Q(double q, double a, double b);
double ALPHA_PDF(double t, double a, double b, double h);
double ALPHA_SDF(double t, double a, double b, double h);
double ALPHA_Q(double q, double a, double b);
double BIRNBAUMSAUNDERS_PDF(double t, double a, double b, double h);
double BIRNBAUMSAUNDERS_SDF(double t, double a, double b, double h);
double CHISQUARED_PDF(double t, double a, double b, double h);
double CHISQUARED_SDF(double t, double a, double b, double h);
double CHISQUARED_Q(double q, double a, double b);
// DANIELS takes no parameters: the density and survival see only the time and h, and the quantile
// only q.
double DANIELS_PDF(double t, double h);
double DANIELS_SDF(double t, double h);
double DANIELS_Q(double q);
double F_PDF(double t, double a, double b, double h);
double F_SDF(double t, double a, double b, double h);
double F_Q(double q, double a, double b);
double GAMMAFRAIL_PDF(double t, double rate, double c, double h);
double GAMMAFRAIL_SDF(double t, double rate, double c, double h);
double GENGAMMA_PDF(double t, double a, double b, double c, double h);
double GENGAMMA_SDF(double t, double a, double b, double c, double h);
double GENGAMMA_Q(double q, double a, double b, double c);
double INVBETA2_PDF(double t, double a, double b, double c, double h);
double INVBETA2_SDF(double t, double a, double b, double c, double h);
double INVCHI_PDF(double t, double a, double b, double h);
double INVCHI_SDF(double t, double a, double b, double h);
double INVCHI_Q(double q, double a, double b);
double INVGAMMA_PDF(double t, double a, double b, double h);
double INVGAMMA_SDF(double t, double a, double b, double h);
double INVGAMMA_Q(double q, double a, double b);
double INVGAUSSIAN_PDF(double t, double a, double b, double h);
double INVGAUSSIAN_SDF(double t, double a, double b, double h);
double LNGAMMA_PDF(double t, double a, double b, double c, double h);
double LNGAMMA_SDF(double t, double a, double b, double c, double h);
double PARETO_PDF(double t, double a, double b, double h);
double PARETO_SDF(double t, double a, double b, double h);
double PARETO_Q(double q, double a, double b);
double RANDOMWALK_PDF(double t, double a, double b, double h);
double RANDOMWALK_SDF(double t, double a, double b, double h);
double RAYLEIGH_PDF(double t, double a, double h);
double RAYLEIGH_SDF(double t, double a, double h);
double RAYLEIGH_Q(double q, double a);

// ------------------------------------------------------- a bounded range

double ARCSINE_PDF(double t, double h);
// Below 0 the survival is 1 and from 1 on it is 0, both before h is applied by SDF. For t = 0.25:
// asin(0.5) = pi/6, so the survival is 1 - (2/pi)(pi/6) = 2/3.
double ARCSINE_SDF(double t, double h);
// Inverts the distribution function as sin^2(q*pi/2); q = 0.5 gives sin^2(pi/4) = 0.5, the median.
// q is not checked against [0, 1].
double ARCSINE_Q(double q);
// Outside [0, 1] the density is 0. At an end where that end's shape is below 1 it is NUMERICINFIN,
// so no infinite exponential is formed. Elsewhere it is exp(XLOGY terms - ln B(a, b)), with ln B
// built from LNGAMMA. For a = b = 1 every term is 0, so the density is 1.
double BETA_PDF(double t, double a, double b, double h);
// Inside [0, 1] the survival is IBETAC(t, a, b); below 0 it is 1 and above 1 it is 0.
double BETA_SDF(double t, double a, double b, double h);
// With z = (t - a)/b: at z = 0 the density is 1/b, and at z = 4 it is (1 - 0 - (2/pi)(pi/2))/b =
// 0, so it falls to zero at the upper end.
double DISK_PDF(double t, double a, double b, double h);
// At or below a the survival is 1 and at or above a + 4b it is 0, so the closed-form distribution
// function is only evaluated for 0 < z < 4.
double DISK_SDF(double t, double a, double b, double h);
// The density is (c + 1) * DPWR(|z|, c) / (2b) on [a - b, a + b], symmetric about a.
double HORSESHOE_PDF(double t, double a, double b, double c, double h);
// Each side of a holds half the probability. Left of a the distribution function is (1 - DPWR(-z,
// c+1))/2; from a on it is (DPWR(z, c+1) + 1)/2.
double HORSESHOE_SDF(double t, double a, double b, double c, double h);
// The quantile splits at q = 0.5, mirroring the two halves of the survival: below it the point is
// left of a, otherwise right of a.
double HORSESHOE_Q(double q, double a, double b, double c);
// The density is c/b * DPWR((t - a)/b, c - 1) on [a, a + b] and 0 outside that range.
double POWERFUNCTION_PDF(double t, double a, double b, double c, double h);
double POWERFUNCTION_SDF(double t, double a, double b, double c, double h);
// This quantile inverts the survival 1 - DPWR(z, c) as a + b * DPWR(q, 1/c).
double POWERFUNCTION_Q(double q, double a, double b, double c);
// The mirror of POWERFUNCTION: the power is measured back from the upper end a + b, so the
// survival is DPWR(1 - z, c).
double REVPOWERFUNCTION_PDF(double t, double a, double b, double c, double h);
double REVPOWERFUNCTION_SDF(double t, double a, double b, double c, double h);
double REVPOWERFUNCTION_Q(double q, double a, double b, double c);
// With z = (t - a)/b the density is 0 for |z| >= pi. At z = 0 it peaks at 2/(2*pi*b) = 1/(pi*b).
double RAISEDCOSINE_PDF(double t, double a, double b, double h);
// At z = 0 the survival is 1 - (0 + 0 + 1)/2 = 0.5, as symmetry about a requires.
double RAISEDCOSINE_SDF(double t, double a, double b, double h);
// Bounds that uniform_bounds rejects, such as b <= a, are replaced by 0 and 1 before use. For
// example a = 3, b = 1 gives density 1 on [0, 1].
double UNIFORM_PDF(double t, double a, double b, double h);
double UNIFORM_SDF(double t, double a, double b, double h);
// The quantile is a + (b - a)q, after the same replacement of the bounds.
double UNIFORM_Q(double q, double a, double b);
// The density is nonzero only strictly inside (0, 2*pi). Dividing by BESSI0(b)*exp(-b) keeps the
// value finite for a large b.
double VONMISES_PDF(double t, double a, double b, double h);
// The law is shifted by pi - a onto the law centred at pi. The periodic continuation in
// vonmises_centred_integral lets t + shift fall outside [0, 2*pi].
double VONMISES_SDF(double t, double a, double b, double h);

// ------------------------------------------ shifted (threshold a, scale b)

double CHI_PDF(double t, double a, double b, double c, double h);
double CHI_SDF(double t, double a, double b, double c, double h);
double CHI_Q(double q, double a, double b, double c);
double INVBETA1_PDF(double t, double a, double b, double c, double h);
double INVBETA1_SDF(double t, double a, double b, double c, double h);
double LARGEEXTREME2_PDF(double t, double a, double b, double c, double h);
double LARGEEXTREME2_SDF(double t, double a, double b, double c, double h);
double LARGEEXTREME2_Q(double q, double a, double b, double c);
double SMALLEXTREME2_PDF(double t, double a, double b, double c, double h);
double SMALLEXTREME2_SDF(double t, double a, double b, double c, double h);
double SMALLEXTREME2_Q(double q, double a, double b, double c);
double LNLOGISTIC_PDF(double t, double a, double b, double c, double h);
double LNLOGISTIC_SDF(double t, double a, double b, double c, double h);
double LNLOGISTIC_Q(double q, double a, double b, double c);
double LOWMAX_PDF(double t, double a, double b, double c, double h);
double LOWMAX_SDF(double t, double a, double b, double c, double h);
double LOWMAX_Q(double q, double a, double b, double c);
double MAXWELL_PDF(double t, double a, double b, double h);
double MAXWELL_SDF(double t, double a, double b, double h);
double MAXWELL_Q(double q, double a, double b);
double RINGINGEXP0_PDF(double t, double a, double b, double c, double h);
double RINGINGEXP0_SDF(double t, double a, double b, double c, double h);
double RINGINGEXP180_PDF(double t, double a, double b, double c, double h);
double RINGINGEXP180_SDF(double t, double a, double b, double c, double h);
double SHIFTEXP_PDF(double t, double a, double b, double h);
double SHIFTEXP_SDF(double t, double a, double b, double h);
double SHIFTEXP_Q(double q, double a, double b);
double SHIFTGAMMA_PDF(double t, double a, double b, double c, double h);
double SHIFTGAMMA_SDF(double t, double a, double b, double c, double h);
double SHIFTGAMMA_Q(double q, double a, double b, double c);
double SHIFTLOGNORMAL_PDF(double t, double a, double b, double c, double h);
double SHIFTLOGNORMAL_SDF(double t, double a, double b, double c, double h);
double SHIFTLOGNORMAL_Q(double q, double a, double b, double c);
double SHIFTWEIBULL_PDF(double t, double a, double b, double c, double h);
double SHIFTWEIBULL_SDF(double t, double a, double b, double c, double h);
double SHIFTWEIBULL_Q(double q, double a, double b, double c);

// ------------------------------------------- hazard-defined lifetime models

double GOMPERTZ_PDF(double t, double a1, double b1, double h);
double GOMPERTZ_SDF(double t, double a1, double b1, double h);
double GOMPERTZ_Q(double q, double a1, double b1);
double LINEARHAZ_PDF(double t, double a, double b, double h);
double LINEARHAZ_SDF(double t, double a, double b, double h);
double MAKEHAM_PDF(double t, double a1, double a2, double b2, double h);
double MAKEHAM_SDF(double t, double a1, double a2, double b2, double h);
double SILER_PDF(double t, double a1, double b1, double a2, double a3, double b3, double h);
double SILER_SDF(double t, double a1, double b1, double a2, double a3, double b3, double h);
double MIXMAKEHAM_PDF(double t, double p, double a1, double a2, double a3, double b3, double h);
double MIXMAKEHAM_SDF(double t, double p, double a1, double a2, double a3, double b3, double h);
double FL2PT_PDF(double t, double p, double h1, double h2, double h);
double FL2PT_SDF(double t, double p, double h1, double h2, double h);
double HYPO2EXP_PDF(double t, double a, double b, double h);
double HYPO2EXP_SDF(double t, double a, double b, double h);

// ------------------------------------------- discrete (survival P(T > k))

double POISSON_PDF(int32_t k, double a, double h);
// For k >= 0 the survival is IGAMMA(k + 1, a); below 0 it is 1.
double POISSON_SDF(int32_t k, double a, double h);
// The support is 0..n. When k == n the (n - k)*log1p(-p) term is skipped, so p = 1 gives mass 1
// instead of 0 times minus infinity. Like every mass below, it hands PH_MASS the plain mass and a
// survival callback fixed at h = 1.
double BINOMIAL_PDF(int32_t k, double p, int32_t n, double h);
// For k >= n, or for p == 0, the survival is 0. Otherwise it is IBETA(p, k + 1, n - k).
double BINOMIAL_SDF(int32_t k, double p, int32_t n, double h);
// This law takes no hazard multiplier: the mass is 1 - p at 0, p at 1 and 0 at any other k.
double BERNOULLI_PDF(int32_t k, double p);
double BERNOULLI_SDF(int32_t k, double p);
// For example, with p = 0.3 a q of 0.7 gives 0 and a q of 0.71 gives 1.
double BERNOULLI_Q(double q, double p);
// The support starts at 1. The mass is p(1 - p)^(k-1); for p = 0.5 and k = 3 it is 0.125.
double GEOMETRIC_PDF(int32_t k, double p, double h);
double GEOMETRIC_SDF(int32_t k, double p, double h);
// k counts failures from 0, giving C(n+k-1, n-1)(1-p)^k p^n. The log1p term is skipped at k = 0 so
// that p = 1 leaves mass 1 there.
double NEGBINOMIAL_PDF(int32_t k, double p, int32_t n, double h);
// The survival is IBETAC(p, n, k + 1).
double NEGBINOMIAL_SDF(int32_t k, double p, int32_t n, double h);
// For example n = 10 and p = 0.5 give K = 5 successes; with m = 4 draws the support is max(0,
// -1)..min(4, 5) = 0..4.
double HYPERGEOMETRIC_PDF(int32_t k, double p, int32_t m, int32_t n, double h);
// Below the mean m*K/n the survival is 1 - CDF; otherwise it sums the masses from k + 1 to HI. In
// the example above the mean is 2: k = 1 takes the complement, while k = 2 adds the masses at 3
// and 4.
double HYPERGEOMETRIC_SDF(int32_t k, double p, int32_t m, int32_t n, double h);
// The CDF sums the masses from LO up to k, with no hazard multiplier. It is 0 below the support
// and 1 above it.
double HYPERGEOMETRIC_CDF(int32_t k, double p, int32_t m, int32_t n);
double NEGHYPERGEOMETRIC_PDF(int32_t k, double p, int32_t m, int32_t n, double h);
// The survival switches from 1 - CDF to the direct tail sum at the mean m(n+1)/(K+1); the support
// ends at m + n - K.
double NEGHYPERGEOMETRIC_SDF(int32_t k, double p, int32_t m, int32_t n, double h);
double NEGHYPERGEOMETRIC_CDF(int32_t k, double p, int32_t m, int32_t n);
// The support is 0..n. With c = 0 each rising product becomes a plain power and ln_rising(1, 0, n)
// is 0, so the mass reduces to the binomial mass.
double POLYAEGGENBERGER_PDF(int32_t k, double p, int32_t n, double c, double h);
// The survival switches from 1 - CDF to the direct tail sum at k = n*p.
double POLYAEGGENBERGER_SDF(int32_t k, double p, int32_t n, double c, double h);
double POLYAEGGENBERGER_CDF(int32_t k, double p, int32_t n, double c);
// The mass at k = 0 is exp(-a): no clusters at all.
double THOMAS_PDF(int32_t k, double a, double b, double h);
// Above the mean a(1 + b) the tail loop runs at most up to DISC_ARG_LIMIT.
double THOMAS_SDF(int32_t k, double a, double b, double h);
double THOMAS_CDF(int32_t k, double a, double b);
// The mass is -p^k / (k ln(1 - p)); for p = 0.5 and k = 1 that is 0.5/ln 2, about 0.721.
double LOGSERIES_PDF(int32_t k, double p, double h);
// For p = 0.5 and k = 1 the bound is 0.25/(2 * 0.5 * 0.693), about 0.361. That is below 0.5, so
// the tail sum is taken, giving about 1 - 0.721 = 0.279.
double LOGSERIES_SDF(int32_t k, double p, double h);
// The support starts at 1. The mass is k^-(a+1) divided by ZETA(a + 1).
double ZIPF_PDF(int32_t k, double a, double h);
// The survival sums j^-(a+1) for j >= k + 1 through zipf_tail and divides by the same ZETA(a + 1)
// as the mass.
double ZIPF_SDF(int32_t k, double a, double h);

}  // namespace tav
