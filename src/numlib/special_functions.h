// Special functions of the numerical library: gamma and factorials, the
// incomplete gamma and beta functions and their inverses, zeta, the normal,
// Student, F and chi-square distribution functions, the bivariate normal, the
// von Mises distribution function and Bessel functions of integer order.
// Each function follows a fixed published recipe with fixed constants and
// iteration limits; the comments at each routine name the recipe.
// Calls: numlib/mathrules (argument checks, PWR, constants, complex
// arithmetic), numlib/numtext (numbers in messages).
// State: the factorial and zeta tables below, built once by INIT_SPECIAL_FUNCTIONS and
// read-only afterwards; every function is otherwise pure.
#pragma once

#include <cstdint>

#include "numlib/mathrules.h"

namespace tav {

constexpr int32_t FACT_TABLE_MAX = 120;  // largest n whose n! is tabulated
constexpr int32_t ZETA_N = 30;           // terms of the zeta series

// FACT_TABLE[i] = i!; LOG_FACT_TABLE[i] = ln i! (LOG_FACT_TABLE[0] = 0).
extern double FACT_TABLE[FACT_TABLE_MAX + 1];
extern double LOG_FACT_TABLE[FACT_TABLE_MAX + 1];
// Partial sums of the zeta series coefficients (ZETAINIT).
extern double ZC[ZETA_N + 1];

// Builds the factorial tables and runs ZETAINIT; called once after INIT_MATH.
void INIT_SPECIAL_FUNCTIONS();
void ZETAINIT();

// Gamma function and factorials.
double LNGAMMA(double x);  // ln |gamma(x)|
double GAMMA(double x);
double LNFACT(int32_t n);
double FACT(int32_t n);
double LNBINOMIAL(int32_t n, int32_t k);
double COMB(int32_t n, int32_t k);
double PERMUTE(int32_t n, int32_t k);

// Incomplete gamma: series and continued-fraction parts, the regularized
// lower function P(a, x), its complement Q(a, x), and x^-a * P(a, x).
double GSER(double a, double x);
double GAMCF(double a, double x);
double IGAMMA(double a, double x);
double IGAMMAC(double a, double x);
double IGAMMAE(double a, double x);

// Beta function, the regularized incomplete beta I_x(a, b), its complement
// and inverse, and the inverse F and Student distributions (upper-tail area p).
double BETA(double a, double b);
double BETACF(double a, double b, double x);
double IBETA(double x, double a, double b);
double IBETAC(double x, double a, double b);
double BETAINV(double p, double a, double b);
double FINV(double p, double d1, double d2);
double STUDENTTINV(double p, double df);

// Riemann zeta.
double ZETA(double s);
COMPLEX CXZETA(COMPLEX s);

// Normal distribution and error functions.
double NORMAL_CDF(double x);
double ERF(double x);
double ERFC(double x);
double INV_NORMAL(double p);

// Upper-tail areas of Student's t, F and chi-square; the chi-square quantile
// of lower-tail area p.
double STUDENTT(double t, double df);
double FDIST(double f, double d1, double d2);
double CHISQ(double x, double df);
double INVCHISQ(double p, double df);

// Bivariate normal: standard density, standard lower-orthant probability and
// the probability (or density) of a rectangle with location and scale.
double BI_VAR_PDF(double x, double y, double r);
double BI_VAR_ZNORMAL(double h, double k, double r);
double BIV_NORMAL_RECT(double x1, double y1, double x2, double y2, double ux, double sx, double uy,
                       double sy, double r);

// Von Mises distribution function at angle t in [0, 2 pi], mean pi.
double VONMISESCDF(double t, double kappa);

// Bessel functions of orders 0 and 1, and of integer order n.
double BESSI0(double x);
double BESSI1(double x);
double BESSJ0(double x);
double BESSJ1(double x);
double BESSK0(double x);
double BESSK1(double x);
double BESSY0(double x);
double BESSY1(double x);
double BESSI(int32_t n, double x);
double BESSJ(int32_t n, double x);
double BESSK(int32_t n, double x);
double BESSY(int32_t n, double x);

}  // namespace tav
