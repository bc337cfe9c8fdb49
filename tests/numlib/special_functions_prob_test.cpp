#include <boost/math/distributions/chi_squared.hpp>
#include <boost/math/distributions/normal.hpp>
#include <boost/math/quadrature/gauss_kronrod.hpp>
#include <boost/math/special_functions/bessel.hpp>
#include <boost/math/special_functions/erf.hpp>
#include <boost/math/special_functions/gamma.hpp>
#include <boost/math/special_functions/ulp.hpp>

#include "numlib/special_functions_fixture.h"

namespace tav {
namespace special_functions_test {
namespace {

namespace bm = boost::math;
using LD = long double;
using bm::quadrature::gauss_kronrod;

constexpr LD PI_L = 3.141592653589793238462643383279502884L;

class SpecialFunctionProb : public SpecialFunctionTest {};

// Lower tail Q(a) = P(Z > a) of the standard normal.
LD UPPER_TAIL(LD a) { return bm::erfc(a / std::sqrt(2.0L)) / 2; }

// Accuracy of NORMAL_CDF's tail value t at |x| = a, as the recipe reaches
// it: Hart's rational approximation holds 2e-14 of t up to 3 and loses
// digits towards its switch at 7.071 (3e-9 there); the five-term continued
// fraction beyond is good to 1e-8 near the switch and improves outwards.
double NORMAL_BAND(double a) {
  if (a <= 3) return 2e-14;
  if (a <= 5) return 6e-11;
  if (a <= 6) return 6e-10;
  if (a < 7.071) return 3e-9;
  if (a <= 10) return 1e-8;
  if (a <= 20) return 4e-9;
  if (a <= 30) return 2e-11;
  return 1e-12;
}

TEST_F(SpecialFunctionProb, NormalCdfInEveryRange) {
  const double xs[] = {0.5, 1.96, 2.9, 4, 5.5, 6.5, 7.07, 7.071, 7.8, 15, 25, 36};
  for (double a : xs) {
    LD tail = UPPER_TAIL(a);
    EXPECT_TRUE(REL_NEAR(NORMAL_CDF(-a), tail, NORMAL_BAND(a))) << "x = " << -a;
    EXPECT_NEAR(NORMAL_CDF(a), static_cast<double>(1 - tail),
                static_cast<double>(tail) * NORMAL_BAND(a) + 1.2e-16)
        << "x = " << a;
  }
  EXPECT_EQ(NORMAL_CDF(0), 0.5);
  EXPECT_EQ(NORMAL_CDF(38), 1.0);
  EXPECT_EQ(NORMAL_CDF(-38), 0.0);
  EXPECT_GT(NORMAL_CDF(-37), 0.0);
}

// ERF below 0.5 by its series, good to a few units of erf itself (the
// recipe's 2 NORMAL_CDF - 1 keeps only 1e-16 absolute, so erf(1e-10) would
// have 6 digits).  From 0.5: 2 NORMAL_CDF(x sqrt 2) - 1, absolute error
// twice the tail's.  ERFC is twice the tail, with the tail's relative error.
TEST_F(SpecialFunctionProb, ErrorFunctions) {
  const double small[] = {1e-300, 1e-10, 0.01, 0.3, -0.49};
  for (double x : small) EXPECT_TRUE(REL_NEAR(ERF(x), bm::erf(static_cast<LD>(x)), 1e-15)) << x;
  const double xs[] = {0.5, 0.7, 1, 2, 3, 5, -1.5};
  for (double x : xs) {
    double a = std::fabs(x) * SQRT_2;
    LD tail = UPPER_TAIL(a);
    EXPECT_NEAR(ERF(x), static_cast<double>(bm::erf(static_cast<LD>(x))),
                static_cast<double>(2 * tail) * NORMAL_BAND(a) + 4e-16)
        << x;
    LD erfc = bm::erfc(static_cast<LD>(x));
    EXPECT_TRUE(REL_NEAR(ERFC(x), erfc, x > 0 ? NORMAL_BAND(a) : 4e-16)) << x;
  }
  EXPECT_EQ(ERF(0), 0.0);
  EXPECT_EQ(ERFC(0), 1.0);
}

// INV_NORMAL: AS 70 is published with a largest error of 1.5e-8 (1.501e-8
// at its worst point, p = 0.0328) for tail areas from 1e-18 to 1/2.  Below 1e-18 the quantile is solved to full
// precision (1e-15): about -37.05 at 1e-300, not the old cap of -8.
TEST_F(SpecialFunctionProb, InverseNormal) {
  bm::normal_distribution<LD> n;
  const double central[] = {0.5, 0.975, 0.025, 0.0328315, 0.2, 1e-5, 1e-10, 1e-18, 1 - 1e-16};
  for (double p : central) {
    EXPECT_NEAR(INV_NORMAL(p), static_cast<double>(bm::quantile(n, static_cast<LD>(p))), 1.51e-8) << p;
  }
  const double deep[] = {9.9e-19, 1e-30, 1e-100, 1e-300, 2.2e-308, 4.9e-324};
  for (double p : deep) {
    LD want = bm::quantile(n, static_cast<LD>(p));
    EXPECT_TRUE(REL_NEAR(INV_NORMAL(p), want, 1e-15)) << p;
  }
  EXPECT_NEAR(INV_NORMAL(1e-300), -37.047096299361201, 1e-13);
  EXPECT_NEAR(INV_NORMAL(0.975), 1.95996, 1e-5);
  EXPECT_EQ(INV_NORMAL(0), -NUMERICINFIN);
  EXPECT_EQ(INV_NORMAL(1), NUMERICINFIN);
  EXPECT_CHECK_FAILS(INV_NORMAL(1.5), "INVNORMAL parameter", PROB, 1.5);
  EXPECT_CHECK_FAILS(INV_NORMAL(-0.1), "INVNORMAL parameter", PROB, -0.1);
}

// Relative error of P(a, x) and Q(a, x): the series or fraction converges to
// 1e-14; the common factor carries the rounding of its logarithms.
double IGAMMA_ERROR(double a, double x) {
  return 3e-14 + EXP_OF_LOGS_ERROR(std::fabs(a * std::log(x)) + x + std::fabs(LNGAMMA(a)));
}

// Upper-tail area Q(df/2, x/2), taken directly: the far tail keeps its digits.
TEST_F(SpecialFunctionProb, ChiSquareUpperTail) {
  const double rows[][2] = {{3.84, 1}, {100, 3}, {1000, 10}, {1e-3, 5}, {0, 4}, {2000, 1000}};
  for (const auto& r : rows) {
    double x = r[0], df = r[1];
    bm::chi_squared_distribution<LD> dist(df);
    EXPECT_TRUE(REL_NEAR(CHISQ(x, df), bm::cdf(bm::complement(dist, static_cast<LD>(x))),
                         IGAMMA_ERROR(df / 2, x / 2)))
        << x << " " << df;
  }
  EXPECT_CHECK_FAILS(CHISQ(-1, 3), "X^2 (arg 1) of CHISQ", GE0, -1);
  EXPECT_CHECK_FAILS(CHISQ(1, -3), "df (arg2) in CHISQ", GE0, -3);
}

// INVCHISQ through every start of AS 91: the small-value start (returned
// as it is below 5e-7, where its 10-digit ln 2 leaves 5e-11), the
// Wilson-Hilferty start, its p-near-1 correction, and the iteration for df
// <= 0.32.  After the Taylor refinement the value is the root of
// P(df/2, ch/2) = p to IGAMMA's accuracy over the density, plus what the
// stopping rule leaves: the last step moves ch by at most 5e-7 of itself and
// is scaled by 1 + (df/2)(AA - ln 2) = 1 + 4e-11 df/2.  Lower tails
// below 2e-6 (outside the published range, where the Taylor steps diverged
// to NaN) are first brought near by Newton steps on ln P.
TEST_F(SpecialFunctionProb, InverseChiSquareEveryStart) {
  struct ROW {
    double p, df;
    bool direct;  // the small-value start is returned unrefined
  };
  const ROW rows[] = {
      {0.975, 1, false},   {0.95, 2, false},     {0.5, 0.1, false},    {0.9, 0.2, false},
      {0.99, 0.3, false},  {0.7, 0.05, false},   {1e-10, 1, true},     {1e-10, 3, false},
      {0.3, 5, false},     {0.999, 3, false},    {1 - 1e-15, 1, false}, {1 - 1e-15, 50, false},
      {0.5, 1000, false},  {1e-10, 30, false},   {1e-20, 100, false},  {1e-50, 300, false},
      {1e-100, 50, false}, {1e-300, 1000, false}, {1e-300, 2000, false}, {1e-300, 10, true},
  };
  for (const ROW& r : rows) {
    bm::chi_squared_distribution<LD> dist(r.df);
    LD want = bm::quantile(dist, static_cast<LD>(r.p));
    double got = INVCHISQ(r.p, r.df);
    if (r.direct) {
      EXPECT_TRUE(REL_NEAR(got, want, 5e-11)) << r.p << " " << r.df;
      continue;
    }
    double ch = static_cast<double>(want);
    double dprob = std::fmin(r.p, 1 - r.p) * IGAMMA_ERROR(r.df / 2, ch / 2);
    double last_step = ch * 5e-7 * (r.df / 2) * 4.01e-11;
    double tol = dprob / static_cast<double>(bm::pdf(dist, want)) + last_step + 8 * bm::ulp(ch);
    EXPECT_NEAR(got, ch, tol) << r.p << " " << r.df;
  }
  EXPECT_NEAR(INVCHISQ(0.975, 1), 5.02389, 1e-5);
  EXPECT_EQ(INVCHISQ(0, 3), 0.0);
  EXPECT_EQ(INVCHISQ(1, 3), NUMERICINFIN);
  EXPECT_CHECK_FAILS(INVCHISQ(1.5, 3), "INVCHISQ argument", PROB, 1.5);
}

// Reference bivariate normal P(X <= h, Y <= k): the integral of
// phi(x) Phi((k - r x)/sqrt(1 - r^2)) up to h, by Gauss-Kronrod quadrature.
LD REFERENCE_PHI2(LD h, LD k, LD r) {
  if (h <= -1e300L || k <= -1e300L) return 0;
  if (h >= 1e300L) return 1 - UPPER_TAIL(k);
  if (k >= 1e300L) return 1 - UPPER_TAIL(h);
  LD s = std::sqrt(1 - r * r);
  auto f = [&](LD x) {
    return std::exp(-x * x / 2) / std::sqrt(2 * PI_L) * (1 - UPPER_TAIL((k - r * x) / s));
  };
  return gauss_kronrod<LD, 61>::integrate(f, -40.0L, h, 8, 1e-16L);
}

// The 15-node rule reaches about 3e-7 absolute for |r| <= 0.9 and 5e-6 at
// |r| = 0.99, where the integrand's step defeats it.
TEST_F(SpecialFunctionProb, BivariateNormalLowerOrthant) {
  const double rows[][3] = {{0, 0, 0},      {0, 0, 0.5},    {1, 1, 0.5},   {-1, -1, 0.5},  {-2, 1, -0.7},
                            {1.5, -0.5, 0.9}, {-3, -3, 0.3},  {2, 2, -0.3},  {3, -4, 0.6},   {-6, -6, 0.5},
                            {0.5, 0.5, 0.99}, {-0.5, 0.3, -0.99}};
  for (const auto& r : rows) {
    double tol = std::fabs(r[2]) <= 0.9 ? 3e-7 : 5e-6;
    EXPECT_NEAR(BI_VAR_ZNORMAL(r[0], r[1], r[2]), static_cast<double>(REFERENCE_PHI2(r[0], r[1], r[2])), tol)
        << r[0] << " " << r[1] << " " << r[2];
  }
  // Closed forms: the quadrant probability 1/4 + asin(r)/(2 pi); independence.
  for (double r : {-0.8, -0.3, 0.2, 0.7}) {
    EXPECT_NEAR(BI_VAR_ZNORMAL(0, 0, r), 0.25 + std::asin(r) / (2 * PI), 3e-7) << r;
  }
  EXPECT_NEAR(BI_VAR_ZNORMAL(1.2, -0.4, 0), NORMAL_CDF(1.2) * NORMAL_CDF(-0.4), 3e-7);
  // Perfect correlation: P(X <= h, X <= k) and P(X <= h, -X <= k).
  EXPECT_NEAR(BI_VAR_ZNORMAL(0.5, 0.5, 1), NORMAL_CDF(0.5), 3e-7);
  EXPECT_NEAR(BI_VAR_ZNORMAL(1, 2, -1), NORMAL_CDF(1) - NORMAL_CDF(-2), 3e-7);
  // Far out, node weights below e^-80 are softened: only an absolute 1e-36 remains.
  EXPECT_LT(BI_VAR_ZNORMAL(-15, 0, 0.3), 1e-36);
  EXPECT_CHECK_FAILS(BI_VAR_ZNORMAL(0, 0, -1.5), "BIVNORMAL param r", COR, -1.5);
}

TEST_F(SpecialFunctionProb, BivariateNormalDensity) {
  EXPECT_NEAR(BI_VAR_PDF(0, 0, 0), 1 / (2 * PI), 1e-17);
  const double rows[][3] = {{1, -0.5, 0.6}, {-2, -1, -0.3}, {0.3, 0.4, 0.95}};
  for (const auto& r : rows) {
    LD x = r[0], y = r[1], c = r[2];
    LD want = std::exp(-(x * x - 2 * c * x * y + y * y) / (2 * (1 - c * c))) / (2 * PI_L * std::sqrt(1 - c * c));
    EXPECT_TRUE(REL_NEAR(BI_VAR_PDF(r[0], r[1], r[2]), want, 2e-15)) << r[0] << " " << r[1] << " " << r[2];
  }
  EXPECT_CHECK_FAILS(BI_VAR_PDF(0, 0, 1.5), "BIVNORMAL param r", COR, 1.5);
}

// Every case of the rectangle, each against the reference probability of
// the standardized rectangle (up to four orthant terms: 4 x 3e-7).
TEST_F(SpecialFunctionProb, BivariateRectangleEveryCase) {
  const double ninf = NEGINFPATTERN, pinf = INFPATTERN;
  const double ux = 1, sx = 2, uy = -1, sy = 0.5, r = 0.4;
  struct ROW {
    double x1, y1, x2, y2;
  };
  const ROW rows[] = {
      {ninf, ninf, pinf, pinf}, {ninf, ninf, 2, -0.8},   {ninf, -1.2, 2, pinf},  {0, -1.2, pinf, pinf},
      {0, ninf, pinf, -0.8},    {ninf, -1.2, 2, -0.8},   {0, -1.2, pinf, -0.8},  {0, ninf, 2, -0.8},
      {0, -1.2, 2, pinf},       {0, -1.2, 2, -0.8},      {-100, -1.2, 300, -0.8},
  };
  auto z = [](double v, double u, double s) {
    if (v <= NEGINFPATTERN) return -1e301L;
    if (v >= INFPATTERN) return 1e301L;
    return static_cast<LD>((v - u) / s);
  };
  for (const ROW& w : rows) {
    LD zx1 = z(w.x1, ux, sx), zy1 = z(w.y1, uy, sy), zx2 = z(w.x2, ux, sx), zy2 = z(w.y2, uy, sy);
    LD want = REFERENCE_PHI2(zx2, zy2, r) - REFERENCE_PHI2(zx1, zy2, r) - REFERENCE_PHI2(zx2, zy1, r) +
              REFERENCE_PHI2(zx1, zy1, r);
    EXPECT_NEAR(BIV_NORMAL_RECT(w.x1, w.y1, w.x2, w.y2, ux, sx, uy, sy, r), static_cast<double>(want), 1.2e-6)
        << w.x1 << " " << w.y1 << " " << w.x2 << " " << w.y2;
  }
  EXPECT_EQ(BIV_NORMAL_RECT(ninf, ninf, pinf, pinf, ux, sx, uy, sy, r), 1.0);
  EXPECT_NEAR(BIV_NORMAL_RECT(ninf, ninf, 0, 0, 0, 1, 0, 1, 0), 0.25, 3e-7);
  EXPECT_CHECK_FAILS(BIV_NORMAL_RECT(0, 0, 1, 1, 0, 0, 0, 1, 0), "BIVNORMAL sx", GT0, 0);
  EXPECT_CHECK_FAILS(BIV_NORMAL_RECT(0, 0, 1, 1, 0, 1, 0, -1, 0), "BIVNORMAL sy", GT0, -1);
}

// A point gives the density of the scaled distribution, 1/(sx sy) times the
// standard one; a segment gives the density of the exact coordinate times
// the conditional probability of the other, whose mean is uy + r sy zx and
// spread sy sqrt(1 - r^2).
TEST_F(SpecialFunctionProb, BivariateRectanglePointsAndSegments) {
  EXPECT_NEAR(BIV_NORMAL_RECT(0, 0, 0, 0, 0, 1, 0, 1, 0), 1 / (2 * PI), 1e-17);
  const double ux = 1, sx = 2, uy = -1, sy = 0.5, r = 0.4;
  EXPECT_TRUE(REL_NEAR(BIV_NORMAL_RECT(2, -1.3, 2, -1.3, ux, sx, uy, sy, r),
                       BI_VAR_PDF(0.5, -0.6, r) / static_cast<LD>(sx * sy), 1e-15));
  const LD s = std::sqrt(1 - 0.16L);
  LD zx = (2 - ux) / sx;
  LD m = uy + r * sy * zx;
  LD want = std::exp(-zx * zx / 2) / (std::sqrt(2 * PI_L) * sx) *
            (UPPER_TAIL((-1.5 - m) / (sy * s)) - UPPER_TAIL((-0.7 - m) / (sy * s)));
  double got = BIV_NORMAL_RECT(2, -1.5, 2, -0.7, ux, sx, uy, sy, r);
  EXPECT_NEAR(got, static_cast<double>(want), 1e-14 + 3e-14 * static_cast<double>(want));
  // The segment density is the limit of thin rectangles around it.
  const double h = 0.01;
  double thin = BIV_NORMAL_RECT(2 - h / 2, -1.5, 2 + h / 2, -0.7, ux, sx, uy, sy, r) / h;
  EXPECT_NEAR(thin, got, 1e-3);
  LD zy = (-0.9 - uy) / sy;
  LD mx = ux + r * sx * zy;
  LD want_y = std::exp(-zy * zy / 2) / (std::sqrt(2 * PI_L) * sy) *
              (UPPER_TAIL((-3 - mx) / (sx * s)) - UPPER_TAIL((INFPATTERN - mx) / (sx * s)));
  EXPECT_NEAR(BIV_NORMAL_RECT(-3, -0.9, INFPATTERN, -0.9, ux, sx, uy, sy, r), static_cast<double>(want_y),
              1e-14 + 3e-14 * static_cast<double>(want_y));
  EXPECT_CHECK_FAILS(BIV_NORMAL_RECT(0, 0, 0, 1, 0, 1, 0, 1, 2), "BIVNORMAL param r", COR, 2);
}

// Reference von Mises distribution function: the integral of the density
// exp(k cos(t - pi)) / (2 pi I0(k)) from 0.
LD REFERENCE_VON_MISES(LD t, LD k) {
  LD scaled_i0 = bm::cyl_bessel_i(0, k) * std::exp(-k);
  auto f = [&](LD th) { return std::exp(k * (std::cos(th - PI_L) - 1)) / (2 * PI_L * scaled_i0); };
  return gauss_kronrod<LD, 61>::integrate(f, 0.0L, t, 8, 1e-16L);
}

// Hill's series (kappa <= 50) reaches about 2e-13, the normal-based
// approximation above it 8e-13: tolerance 1e-12.
TEST_F(SpecialFunctionProb, VonMisesBothBranches) {
  const double kappas[] = {0.1, 1, 5, 20, 49.9, 50, 50.1, 100, 500};
  const double ts[] = {0.05, 0.7, 2, 3.1, 3.3, 4.5, 6.2};
  for (double k : kappas) {
    for (double t : ts) {
      EXPECT_NEAR(VONMISESCDF(t, k), static_cast<double>(REFERENCE_VON_MISES(t, k)), 1e-12) << t << " " << k;
    }
  }
  for (double k : {0.0, 0.5, 10.0, 50.0, 50.1, 500.0}) EXPECT_EQ(VONMISESCDF(PI, k), 0.5) << k;
  EXPECT_EQ(VONMISESCDF(1, 0), 1 / (2 * PI));
  EXPECT_EQ(VONMISESCDF(1, -3), 1 / (2 * PI));
  for (double k : {0.3, 30.0, 300.0}) {
    double lo = VONMISESCDF(0, k), hi = VONMISESCDF(2 * PI, k);
    EXPECT_GE(lo, 0.0);
    EXPECT_LE(lo, 1e-15);
    EXPECT_LE(hi, 1.0);
    EXPECT_GE(hi, 1 - 1e-15);
  }
}

}  // namespace
}  // namespace special_functions_test
}  // namespace tav
