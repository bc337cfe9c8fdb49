#include <boost/math/special_functions/bessel.hpp>

#include "numlib/special_functions_fixture.h"

namespace tav {
namespace special_functions_test {
namespace {

namespace bm = boost::math;
using LD = long double;

class SpecialFunctionBessel : public SpecialFunctionTest {};

// Orders 0 and 1 on both sides of each approximation's switch (8 for J and
// Y, 3.75 for I, 2 for K).  The approximations are single-precision grade:
// J0, J1 to 6e-9 and Y0, Y1 to 2e-8 absolute (Hart's rational forms and the
// x >= 8 asymptotic polynomials); I0, I1 to 6e-7 and K0, K1 to 2e-7 of the
// value (the Abramowitz-Stegun polynomials: 1.9e-7 to 2.2e-7 of the scaled
// functions, whose leading terms are 0.399 and 1.253).  A wrong coefficient in any
// leading digits shows far above these.
TEST_F(SpecialFunctionBessel, OrdersZeroAndOne) {
  const double jy[] = {0.5, 3, 7.99, 8, 8.01, 20, 100};
  for (double x : jy) {
    EXPECT_NEAR(BESSJ0(x), static_cast<double>(bm::cyl_bessel_j(0, static_cast<LD>(x))), 6e-9) << x;
    EXPECT_NEAR(BESSJ1(x), static_cast<double>(bm::cyl_bessel_j(1, static_cast<LD>(x))), 6e-9) << x;
    EXPECT_NEAR(BESSY0(x), static_cast<double>(bm::cyl_neumann(0, static_cast<LD>(x))), 2e-8) << x;
    EXPECT_NEAR(BESSY1(x), static_cast<double>(bm::cyl_neumann(1, static_cast<LD>(x))), 2e-8) << x;
  }
  const double ik[] = {0.1, 0.5, 1.99, 2, 2.01, 3.74, 3.75, 10, 100, 600};
  for (double x : ik) {
    EXPECT_TRUE(REL_NEAR(BESSI0(x), bm::cyl_bessel_i(0, static_cast<LD>(x)), 6e-7)) << x;
    EXPECT_TRUE(REL_NEAR(BESSI1(x), bm::cyl_bessel_i(1, static_cast<LD>(x)), 6e-7)) << x;
    EXPECT_TRUE(REL_NEAR(BESSK0(x), bm::cyl_bessel_k(0, static_cast<LD>(x)), 2e-7)) << x;
    EXPECT_TRUE(REL_NEAR(BESSK1(x), bm::cyl_bessel_k(1, static_cast<LD>(x)), 2e-7)) << x;
  }
  // Parity: J0 and I0 even, J1 and I1 odd.
  EXPECT_EQ(BESSJ0(-3), BESSJ0(3));
  EXPECT_EQ(BESSJ1(-9), -BESSJ1(9));
  EXPECT_EQ(BESSI0(-5), BESSI0(5));
  EXPECT_EQ(BESSI1(-5), -BESSI1(5));
  EXPECT_NEAR(BESSJ0(0), 1.0, 6e-9);
  EXPECT_EQ(BESSI0(0), 1.0);
}

// J_n by upward recurrence where |x| > n, carrying J0 and J1's 6e-9 (1e-8
// allowed), and by Miller's downward recurrence where |x| <= n, whose
// start order from IACC = 40 is sized for single precision: up to 5e-7 of
// the value at x = n for small n, far better for x well below n.  Each row
// holds the accuracy the recipe reaches there.
TEST_F(SpecialFunctionBessel, IntegerOrderJ) {
  struct ROW {
    int32_t n;
    double x, tol;
  };
  const ROW rows[] = {
      {2, 0.1, 1e-18},  {2, 1, 1e-10},   {2, 2, 3e-7},     {2, 2.5, 1e-8},   {2, 5, 1e-8},
      {2, 100, 1e-8},   {3, 1, 4e-14},   {3, 2.5, 2.5e-8}, {3, 3, 3e-7},     {3, 3.01, 1e-8},
      {5, 4, 2e-11},    {5, 5, 2e-9},    {5, 20, 1e-8},    {10, 1, 1e-25},   {10, 10, 2e-12},
      {10, 50, 1e-8},   {30, 10, 1e-26}, {30, 30, 1e-15},  {30, 50, 1e-8},
  };
  for (const ROW& r : rows) {
    EXPECT_NEAR(BESSJ(r.n, r.x), static_cast<double>(bm::cyl_bessel_j(r.n, static_cast<LD>(r.x))), r.tol)
        << r.n << " " << r.x;
  }
  EXPECT_NEAR(BESSJ(0, 0), 1.0, 6e-9);
  EXPECT_EQ(BESSJ(1, 0), 0.0);
  EXPECT_EQ(BESSJ(2, 0), 0.0);
  EXPECT_EQ(BESSJ(0, 2.5), BESSJ0(2.5));
  EXPECT_EQ(BESSJ(1, 2.5), BESSJ1(2.5));
  EXPECT_EQ(BESSJ(3, -2.5), -BESSJ(3, 2.5));
  EXPECT_EQ(BESSJ(4, -2.5), BESSJ(4, 2.5));
  EXPECT_CHECK_FAILS(BESSJ(-1, 1), "BESSELJ arg n", GE0, -1);
}

// I_n by Miller's recurrence normalized by I0, so I0's 6e-7 bounds it.  The
// published start order 2(n + sqrt(40 n)) ignores x and gave I_3(300) 16%
// low and I_2(100) 5e-4 off; the start now grows with |x| as well.
TEST_F(SpecialFunctionBessel, IntegerOrderI) {
  const double rows[][2] = {{2, 0.1}, {3, 2.5}, {10, 5}, {2, 20}, {2, 50}, {2, 100},
                            {3, 300}, {5, 300}, {30, 100}, {30, 1}, {2, 650}};
  for (const auto& r : rows) {
    int32_t n = static_cast<int32_t>(r[0]);
    EXPECT_TRUE(REL_NEAR(BESSI(n, r[1]), bm::cyl_bessel_i(n, static_cast<LD>(r[1])), 6e-7)) << n << " " << r[1];
  }
  EXPECT_EQ(BESSI(2, 0), 0.0);
  EXPECT_EQ(BESSI(0, 1.5), BESSI0(1.5));
  EXPECT_EQ(BESSI(1, 1.5), BESSI1(1.5));
  EXPECT_EQ(BESSI(2, -3), BESSI(2, 3));
  EXPECT_EQ(BESSI(3, -3), -BESSI(3, 3));
  EXPECT_CHECK_FAILS(BESSI(-2, 1), "BESSELI arg n", GE0, -2);
}

// Y_n and K_n by upward recurrence (stable for these growing solutions):
// the order-0 and order-1 errors carry through, 5e-8 of Y_n (2e-8 absolute
// near its zeros) and 2e-7 of K_n.
TEST_F(SpecialFunctionBessel, IntegerOrdersYAndK) {
  const double xs[] = {0.1, 1, 5, 10, 50};
  for (int32_t n : {2, 3, 5, 10}) {
    for (double x : xs) {
      LD y = bm::cyl_neumann(n, static_cast<LD>(x));
      EXPECT_NEAR(BESSY(n, x), static_cast<double>(y), 2e-8 + 5e-8 * static_cast<double>(std::fabs(y)))
          << n << " " << x;
      EXPECT_TRUE(REL_NEAR(BESSK(n, x), bm::cyl_bessel_k(n, static_cast<LD>(x)), 2e-7)) << n << " " << x;
    }
  }
  EXPECT_EQ(BESSY(0, 2), BESSY0(2));
  EXPECT_EQ(BESSK(1, 2), BESSK1(2));
  // A negative order fails the "> 0" check, though 0 itself is allowed.
  EXPECT_CHECK_FAILS(BESSY(-2, 1), "BESSELY arg n", GT0, -2);
  EXPECT_CHECK_FAILS(BESSK(-1, 1), "BESSELK arg n", GT0, -1);
}

}  // namespace
}  // namespace special_functions_test
}  // namespace tav
