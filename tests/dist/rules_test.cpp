// The short forms of the proportional-hazards rule for laws whose survival
// is e^(-z): S^h as e^(-h z) and the density as h g e^(-h z).  Inside their
// boxes they agree with the rule written out (s = e^(-z), then the power rule
// through ln s) to rounding, and with a long-double reference to the
// conditioning of the exponential; outside them they are the rule itself,
// bit for bit.  Checked on the rule helpers and through the EXPONENTIAL and
// WEIBULL formulas, with z swept across both ends of each box.
#include <cfloat>
#include <cmath>
#include <vector>
#include <gtest/gtest.h>

#include "dist/formulas.h"
#include "dist/rules.h"
#include "numlib/mathrules.h"
#include "numlib/special_functions.h"

namespace tav {
namespace {

constexpr double EPS = DBL_EPSILON;

// Values of z on both sides of every edge of the boxes: 0, the survival
// rounding to 1, the low end, the density's high end, the survival's high
// end, the survival underflowing.
const std::vector<double>& ZS() {
  static const std::vector<double> zs = {
      0,     1e-17, 5e-16, 9.99e-16, 1e-15, 1.01e-15, 3e-15, 1e-12, 1e-8, 1e-4, 0.03, 0.5,  1,
      2.75,  17,    120,   299.9,    300,   300.1,    450,   699.99, 700,  700.01, 740, 746, 800};
  return zs;
}

// Fractional multipliers (the short forms' ground), and whole ones, 1, 0 and
// non-finite values (where the rule must be left alone).
const std::vector<double>& HS() {
  static const std::vector<double> hs = {1e-60, 1e-50, 1e-3, 0.37,  0.9999999, 1.0000001, 1.6487212707001282,
                                         2.5,   3.7,   9.3,  150.5, 1,         0,         2,
                                         3,     -0.5,  INFINITY, NAN};
  return hs;
}

// The rule written out, as the formulas took it before the short forms.
double RULE_SDF(double z, double h) { return SDF(std::exp(-z), h); }
double RULE_DENSITY(double g, double z, double h) {
  double s = std::exp(-z);
  return PH_DENSITY_FROM(g * s, h, s);
}

// Agreement to rounding: the rule's ln of a rounded e^(-z) carries an error
// of about one unit in the last place of 1, which the power multiplies by
// h; each exponential turns the rounding of its argument (z, h z, (h-1) z)
// into that much relative error.
double RULE_TOL(double h, double z) { return 4 * EPS * (1 + std::fabs(h) + (std::fabs(h) + 1) * z); }
double REF_TOL(double h, double z) { return 2 * EPS * (1 + std::fabs(h * z)); }

void EXPECT_SAME_DOUBLE(double got, double want) {
  if (std::isnan(want)) {
    EXPECT_TRUE(std::isnan(got));
  } else {
    EXPECT_EQ(got, want);
  }
}

void EXPECT_REL(double got, double want, double tol) {
  if (got == want) return;  // infinities included
  EXPECT_NEAR(got, want, tol * std::fabs(want)) << "relative " << (got - want) / want;
}

class DistRules : public ::testing::Test {
 protected:
  void SetUp() override {
    INIT_MATH();
    INIT_SPECIAL_FUNCTIONS();
  }
};

TEST_F(DistRules, ShortSurvivalIsThePowerRule) {
  int inside = 0;
  for (double z : ZS()) {
    for (double h : HS()) {
      SCOPED_TRACE(testing::Message() << "z " << z << " h " << h);
      double got = SDF_OF_EXP(z, h);
      bool shortened = h != 1 && z >= 1e-15 && z <= 700 && std::isfinite(h) && h != std::trunc(h);
      if (!shortened) {
        EXPECT_SAME_DOUBLE(got, RULE_SDF(z, h));
        continue;
      }
      ++inside;
      double ref = static_cast<double>(std::exp(-static_cast<long double>(h) * z));
      if (ref < DBL_MIN || ref > DBL_MAX) {
        // Underflow or overflow of e^(-h z) in both ways alike.
        EXPECT_NEAR(got, RULE_SDF(z, h), 1e-300);
        continue;
      }
      EXPECT_REL(got, RULE_SDF(z, h), RULE_TOL(h, z));
      EXPECT_REL(got, ref, REF_TOL(h, z));
    }
  }
  EXPECT_GT(inside, 150);
}

TEST_F(DistRules, ShortDensityIsTheHazardRule) {
  const double gs[] = {1e-101, 1e-100, 3e-7, 0.25, 1, 4.5, 2e40, 1e100, 1.01e100};
  int inside = 0, outside = 0;
  for (double z : ZS()) {
    for (double h : HS()) {
      for (double g : gs) {
        SCOPED_TRACE(testing::Message() << "z " << z << " h " << h << " g " << g);
        double got = 0;
        bool taken = PH_DENSITY_OF_EXP(g, z, h, got);
        bool ground = h >= 1e-50 && h * z <= 300 && g >= 1e-100 && g <= 1e100 &&
                      std::isfinite(h) && h - 1 != std::trunc(h - 1);
        bool box = ground && z >= 1e-15 && z <= 300;
        bool far_tail = ground && z > 300 && h < 1;
        EXPECT_EQ(taken, box || far_tail);
        if (!taken) {
          ++outside;
          continue;
        }
        ++inside;
        long double ref = static_cast<long double>(h) * g * std::exp(-static_cast<long double>(h) * z);
        ASSERT_GE(got, DBL_MIN);
        if (box) EXPECT_REL(got, RULE_DENSITY(g, z, h), RULE_TOL(h, z));
        EXPECT_REL(got, static_cast<double>(ref), REF_TOL(h, z) + 2 * EPS);
      }
    }
  }
  EXPECT_GT(inside, 300);
  EXPECT_GT(outside, 1000);
}

// Through the formulas: t is placed so that (t/a)^b lands on each z above,
// and the values are held against the general formula with the same powers
// of t/a the formulas take.
TEST_F(DistRules, WeibullAndExponentialKeepTheirValues) {
  const double scales[] = {0.5, 10, 1e3};
  const double shapes[] = {0.3, 1, 1.5, 2, 4.7};
  const double hs[] = {0.01, 0.5, 1.0000001, 1.6487212707001282, 2.5, 9.3, 2, 1};
  int compared = 0;
  for (double a : scales) {
    for (double b : shapes) {
      for (double z0 : ZS()) {
        double t = a * std::pow(z0, 1 / b);
        POSITIVE_BASE x{t / a};
        if (!(t > 0 && POSITIVE_BASE::APPLIES(x.X, b))) continue;
        double z = x.POW(b);
        double power = x.POW(b - 1);
        // The conditioning of the powers themselves: exp of b ln x and of
        // (b - 1) ln x.
        double power_tol = 4 * EPS * (std::fabs(std::log(z)) + std::fabs(std::log(power)));
        for (double h : hs) {
          SCOPED_TRACE(testing::Message() << "a " << a << " b " << b << " t " << t << " h " << h);
          double rule_s = RULE_SDF(z, h);
          double s1 = std::exp(-z);
          double rule_f = PH_DENSITY_FROM(s1 * power * b / a, h, s1);
          double s = WEIBULL_SDF(t, a, b, h), f = WEIBULL_PDF(t, a, b, h);
          // Below the normal range the short forms are not taken.
          if (rule_s >= DBL_MIN) {
            EXPECT_REL(s, rule_s, RULE_TOL(h, z));
          } else {
            EXPECT_SAME_DOUBLE(s, rule_s);
          }
          if (z > 300 && h < 1 && h * z <= 300) {
            // The far tail, where the rule's own route has no digits left:
            // held against h g e^(-h z) in long double.
            long double g = static_cast<long double>(power) * b / a;
            long double ref = h * g * std::exp(-static_cast<long double>(h) * z);
            EXPECT_REL(f, static_cast<double>(ref), REF_TOL(h, z) + power_tol + 4 * EPS);
          } else if (rule_f >= DBL_MIN) {
            EXPECT_REL(f, rule_f, RULE_TOL(h, z) + power_tol);
          } else {
            EXPECT_SAME_DOUBLE(f, rule_f);
          }
          if (b == 1) {
            // EXPONENTIAL with rate 1/a at the same t: z = t/a, g = 1/a.
            double rate = 1 / a, ze = rate * t;
            EXPECT_REL(EXPONENTIAL_SDF(t, rate, h), RULE_SDF(ze, h), RULE_TOL(h, ze) + 1e-300);
            if (ze > 300 && h < 1 && h * ze <= 300) {
              double fe = h * rate * std::exp(-h * ze);
              EXPECT_REL(EXPONENTIAL_PDF(t, rate, h), fe, REF_TOL(h, ze) + 4 * EPS);
            } else {
              double fe = RULE_DENSITY(rate, ze, h);
              if (fe >= DBL_MIN) EXPECT_REL(EXPONENTIAL_PDF(t, rate, h), fe, RULE_TOL(h, ze));
            }
          }
          ++compared;
        }
      }
    }
  }
  EXPECT_GT(compared, 600);
}

// The logs of the short forms are taken exactly where the short forms are,
// and equal the logs of their values to rounding: a few units in the last
// place of the larger of the log's parts (ln(h g) and h z), as both ways
// round those parts.  Where a short form's value is below the normal range,
// its log lies below ln DBL_MIN, so no log-likelihood band admits it.
double LOG_TOL(double ln_hg, double hz) { return 4 * EPS * (1 + std::fabs(ln_hg) + std::fabs(hz)); }

TEST_F(DistRules, ShortFormsInLogSpace) {
  const double gs[] = {1e-101, 1e-100, 3e-7, 0.25, 1, 4.5, 2e40, 1e100, 1.01e100};
  const double ln_tiny = std::log(DBL_MIN);
  int compared = 0, below = 0;
  for (double z : ZS()) {
    for (double h : HS()) {
      SCOPED_TRACE(testing::Message() << "z " << z << " h " << h);
      double ln = NAN;
      bool shortened = h != 1 && z >= 1e-15 && z <= 700 && std::isfinite(h) && h != std::trunc(h);
      ASSERT_EQ(LN_SDF_OF_EXP(z, h, ln), shortened);
      if (shortened) {
        double s = SDF_OF_EXP(z, h);
        long double ref = -static_cast<long double>(h) * z;
        EXPECT_REL(ln, static_cast<double>(ref), EPS);
        if (s >= DBL_MIN) {
          EXPECT_NEAR(ln, std::log(s), LOG_TOL(0, h * z));
          ++compared;
        } else {
          EXPECT_LT(ln, ln_tiny + 1e-9);
          ++below;
        }
      }
      for (double g : gs) {
        SCOPED_TRACE(testing::Message() << "g " << g);
        double f = 0;
        bool taken = PH_DENSITY_OF_EXP(g, z, h, f);
        ASSERT_EQ(LN_PH_DENSITY_OF_EXP(g, z, h, ln), taken);
        if (!taken) continue;
        long double ln_hg = std::log(static_cast<long double>(h) * g);
        long double ref = ln_hg - static_cast<long double>(h) * z;
        EXPECT_NEAR(ln, static_cast<double>(ref), LOG_TOL(static_cast<double>(ln_hg), 0) / 2 + EPS * h * z);
        if (f >= DBL_MIN) {
          EXPECT_NEAR(ln, std::log(f), LOG_TOL(static_cast<double>(ln_hg), h * z));
          ++compared;
        } else {
          EXPECT_LT(ln, ln_tiny + 1e-9);
          ++below;
        }
      }
    }
  }
  EXPECT_GT(compared, 400);
  EXPECT_GT(below, 0);
}

// Where a rule's boundary decides the value, the short forms stay out of it.
TEST_F(DistRules, BoundariesStayTheRules) {
  EXPECT_EQ(WEIBULL_SDF(0, 2, 1.5, 0.5), 1);         // s = 1
  EXPECT_EQ(WEIBULL_SDF(1e3, 1, 1.5, 0.5), 0);       // s = 0
  EXPECT_EQ(WEIBULL_SDF(5, 2, 1.5, 0), 1);           // h = 0
  EXPECT_EQ(EXPONENTIAL_SDF(1e-20, 1, 0.5), 1);      // e^(-z) rounds to 1
  EXPECT_EQ(WEIBULL_PDF(0, 2, 1.5, 2.5), 0);         // f = 0
  EXPECT_EQ(WEIBULL_PDF(-1, 2, 1.5, 2.5), 0);        // below the support
  EXPECT_EQ(EXPONENTIAL_PDF(1e3, 1, 0.5), 0);        // s underflows
  EXPECT_EQ(WEIBULL_PDF(0, 2, 0.5, 2.5), 2.5 * (INFPATTERN * 0.5 / 2));  // 0^(b-1), b < 1
  EXPECT_TRUE(std::isnan(WEIBULL_SDF(1, 2, 1.5, NAN)));
}

// Far in a tail under a multiplier below 1, S^(h-1) overflows while h f
// underflows; the density is still an ordinary number, h g e^(-h z) for the
// exponential family and h f S^(h-1) taken through logarithms for the rest.
TEST_F(DistRules, FarTailDensityUnderASmallMultiplierIsANumber) {
  // Exponential rate 0.1 at t = 7400: z = 740, h z = 7.4.
  EXPECT_REL(WEIBULL_PDF(7400, 10, 1, 0.01), 0.01 * 0.1 * std::exp(-7.4), 8 * EPS);
  EXPECT_REL(EXPONENTIAL_PDF(7400, 0.1, 0.01), 0.01 * 0.1 * std::exp(-7.4), 8 * EPS);
  // Gamma, rate 1, shape 2.5, at t = 735: f and S are subnormal, so the
  // logarithms carry only the few bits those keep.  Reference: ln f and ln S
  // from their asymptotic forms, ln f = 1.5 ln t - t - ln GAMMA(2.5) and
  // S = f (1 + 1.5/t + 0.75/t^2 ...).
  double t = 735, h = 0.01;
  double ln_f = 1.5 * std::log(t) - t - std::lgamma(2.5);
  double ln_s = ln_f + std::log1p(1.5 / t + 0.75 / (t * t));
  double want = std::exp(std::log(h) + ln_f + (h - 1) * ln_s);
  double got = GAMMA_PDF(t, 1, 2.5, h);
  ASSERT_TRUE(std::isfinite(got));
  EXPECT_NEAR(got, want, 1e-2 * want);
}

}  // namespace
}  // namespace tav
