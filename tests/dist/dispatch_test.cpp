// The four-time-point likelihood of one observation (exact, interval-censored,
// left-, right- and doubly truncated) for a continuous and a discrete law,
// against values worked out by hand; the zero-probability window; the route
// of the special-purpose laws; the debugging lines.
#include <unistd.h>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <limits>
#include <string>
#include <gtest/gtest.h>

#include "base/settings.h"
#include "dist/dispatch.h"
#include "numlib/math_fixture.h"
#include "numlib/mathrules.h"
#include "numlib/special_functions.h"

namespace tav {
namespace {

class DistDispatch : public ::testing::Test {
 protected:
  void SetUp() override {
    INIT_MATH();
    INIT_SPECIAL_FUNCTIONS();
    DEBUG = 0;
  }
  void TearDown() override { DEBUG = 0; }

  // The term's likelihood from its given times, as a distribution node
  // computes it.
  static double LIK(DF_TYPE df, std::initializer_list<double> times, std::initializer_list<double> params,
                    double h = 1) {
    double t[MAX_DF_VARS] = {};
    double p[MAX_DF_PARAMS] = {};
    int n = 0;
    for (double x : times) t[n++] = x;
    int k = 0;
    for (double x : params) p[k++] = x;
    return DF_LIKELIHOOD(df, n, t, p, h);
  }
};

const double E = std::exp(1.0);

// EXPONENTIAL(1): f(t) = e^-t, S(t) = e^-t on t >= 0.
TEST_F(DistDispatch, ContinuousFourTimePoints) {
  const double oo = NUMERICINFIN;
  struct ROW {
    std::initializer_list<double> times;
    double expected;
  } rows[] = {
      {{2}, std::exp(-2.0)},                                          // exact
      {{2, 2}, std::exp(-2.0)},                                       // exact, two times
      {{-1}, 0},                                                      // exact below the support
      {{1, 2}, std::exp(-1.0) - std::exp(-2.0)},                      // interval
      {{1, oo}, std::exp(-1.0)},                                      // right-censored
      {{-3, 2}, 1 - std::exp(-2.0)},                                  // open below the support
      {{3, 1}, std::exp(-3.0)},                                       // close before open: censored at 3
      {{2, 2, 1}, std::exp(-2.0) / std::exp(-1.0)},                   // exact, left-truncated
      {{0.5, 2, 1}, (std::exp(-1.0) - std::exp(-2.0)) / std::exp(-1.0)},  // interval opening before t3
      {{2, 2, 1, 3}, std::exp(-2.0) / (std::exp(-1.0) - std::exp(-3.0))},  // doubly truncated
      {{1.5, 5, 1, 3}, (std::exp(-1.5) - std::exp(-3.0)) / (std::exp(-1.0) - std::exp(-3.0))},
      {{4, 4, 1, 3}, 0},                                              // exact beyond t4
      {{3.5, 5, 1, 3}, 0},                                            // interval wholly beyond t4
      {{2, 2, 0, 3}, std::exp(-2.0) / (1 - std::exp(-3.0))},          // right truncation only
      {{2, 2, -oo, oo}, std::exp(-2.0)},                              // infinite window
  };
  for (const ROW& r : rows) {
    double got = LIK(DF_EXPO, r.times, {1});
    std::string label;
    for (double t : r.times) label += std::to_string(t) + " ";
    if (r.expected == 0) {
      EXPECT_EQ(got, 0) << label;
    } else {
      EXPECT_NEAR(got, r.expected, 1e-15 * r.expected) << label;
    }
  }
}

// POISSON(2): f(k) = e^-2 2^k/k!, S(k) = P(T > k).  A discrete window holds
// its left point: left truncation at t3 divides by P(T >= t3) = S(t3 - 1).
TEST_F(DistDispatch, DiscreteFourTimePoints) {
  auto f = [](int k) { return std::exp(-2.0) * std::pow(2.0, k) / std::tgamma(k + 1.0); };
  auto S = [&](int k) {
    double s = 1;
    for (int j = 0; j <= k; ++j) s -= f(j);
    return s;
  };
  struct ROW {
    std::initializer_list<double> times;
    double expected;
  } rows[] = {
      {{3}, f(3)},
      {{3, 3}, f(3)},
      {{-1}, 0},
      {{3.4}, f(3)},                                   // times are rounded to whole numbers
      {{1, 4}, S(1) - S(4)},                           // P(1 < T <= 4)
      {{3, 3, 1}, f(3) / S(0)},                        // exact, left-truncated at 1
      {{2, 4, 1}, (S(2) - S(4)) / S(0)},
      {{3, 3, 1, 5}, f(3) / (S(0) - S(5))},            // doubly truncated
      {{3, 3, 0, 5}, f(3) / (1 - S(5))},               // right truncation only
      {{0, 3, 2, 5}, (S(2) - S(3)) / (S(1) - S(5))},   // open before t3
      {{6, 6, 1, 5}, 0},
  };
  for (const ROW& r : rows) {
    double got = LIK(DF_POISSON, r.times, {2});
    std::string label;
    for (double t : r.times) label += std::to_string(t) + " ";
    if (r.expected == 0) {
      EXPECT_EQ(got, 0) << label;
    } else {
      EXPECT_NEAR(got, r.expected, 1e-13 * r.expected) << label;
    }
  }
  // The same observation left-truncated at 1 as a continuous law would be
  // divided by S(1): the discrete form is not that.
  EXPECT_GT(std::fabs(LIK(DF_POISSON, {3, 3, 1}, {2}) - f(3) / S(1)), 1e-3);
}

// A window holding no probability gives likelihood 0, which the data node
// turns into SMALLEST_LLIKELIHOOD, never +oo.
TEST_F(DistDispatch, ZeroProbabilityWindowGivesZero) {
  EXPECT_EQ(LIK(DF_NORMAL, {25, 25, 20}, {0, 1}), 0);
  EXPECT_EQ(LIK(DF_NORMAL, {21, 30, 20}, {0, 1}), 0);
  EXPECT_EQ(LIK(DF_POWERFUNCTION, {1.5, 1.5, 1.2, 3}, {0, 1, 2}), 0);
  EXPECT_EQ(LIK(DF_BINOMIAL, {7, 7, 6}, {0.5, 5}), 0);
}

TEST_F(DistDispatch, HazardMultiplierInTheLikelihood) {
  double s1 = std::exp(-1.0), s2 = std::exp(-2.0);
  EXPECT_NEAR(LIK(DF_EXPO, {1, 2}, {1}, 3), std::pow(s1, 3) - std::pow(s2, 3), 1e-16);
  EXPECT_NEAR(LIK(DF_EXPO, {2}, {1}, 3), 3 * s2 * std::pow(s2, 2), 1e-16);
  EXPECT_NEAR(LIK(DF_EXPO, {2, 2, 1}, {1}, 3), 3 * std::pow(s2, 3) / std::pow(s1, 3), 1e-15);
}

TEST_F(DistDispatch, ExactIntervalAndTruncatedEdgeCases) {
  EXPECT_NEAR(LIK(DF_NORMAL, {0}, {0, 1}), 0.3989422804014327, 1e-16);
  EXPECT_EQ(LIK(DF_NORMAL, {9}, {0, 1}), 0);
  EXPECT_NEAR(LIK(DF_EXPO, {1, 2}, {1}), 1 / E - 1 / (E * E), 1e-16);
  EXPECT_NEAR(LIK(DF_EXPO, {2, 2, 1, 3}, {1}), std::exp(-2.0) / (std::exp(-1.0) - std::exp(-3.0)), 1e-15);
  // UNIFORM takes its bounds from the truncation points.
  EXPECT_DOUBLE_EQ(LIK(DF_UNIFORM, {2, 2, 1, 5}, {}), 0.25);
  EXPECT_DOUBLE_EQ(LIK(DF_RECTANGULAR, {2.5, 2.5, 2}, {}), 1);   // (2, 3)
  EXPECT_DOUBLE_EQ(LIK(DF_UNIFORM, {0.3}, {}), 1);                // (0, 1)
  EXPECT_DOUBLE_EQ(LIK(DF_UNIFORM, {1.5, 4, 1, 5}, {}), 0.625);
}

// LN_LIK_4TNP with the admissible interval of the parameters, as a prepared
// term calls it.
bool LN_LIK(DF_TYPE df, std::initializer_list<double> times, std::initializer_list<double> params,
            double h, double& ln) {
  double t[2] = {};
  double p[MAX_DF_PARAMS] = {};
  int n = 0;
  for (double x : times) {
    if (n < 2) t[n] = x;
    ++n;
  }
  int k = 0;
  for (double x : params) p[k++] = x;
  double tmin, tmax;
  DF_TIME_INTERVAL(df, p, tmin, tmax);
  return LN_LIK_4TNP(df, tmin, tmax, n, t[0], t[1], p, h, ln);
}

// Exact and right-censored Weibull and exponential observations without a
// multiplier or under a fractional one: the log of the likelihood's value to rounding (a
// few units in the last place of the larger of ln(h g) and h z, bounded by
// |ln L| + 2 h z), across the survival's range and both sides of the short
// forms' edges.  A likelihood below the normal range has a log below ln
// DBL_MIN.
TEST_F(DistDispatch, LogLikelihoodInLogSpace) {
  const double scales[] = {0.5, 10, 1e3};
  const double shapes[] = {0.3, 1, 1.5, 4.7};
  const double hs[] = {1e-3, 0.37, 1, 1.6487212707001282, 9.3, 150.5};
  const double zs[] = {1e-15, 1e-8, 0.03, 1, 17, 70.9, 299.9, 300.1, 699.99, 740};
  const double eps = std::numeric_limits<double>::epsilon();
  int compared = 0, below = 0;
  for (double a : scales) {
    for (double b : shapes) {
      for (double z : zs) {
        double t = a * std::pow(z, 1 / b);
        for (double h : hs) {
          for (bool exact : {true, false}) {
            SCOPED_TRACE(testing::Message() << "a " << a << " b " << b << " t " << t << " h " << h
                                            << (exact ? " exact" : " censored"));
            double close = exact ? t : NUMERICINFIN;
            struct LAW {
              DF_TYPE df;
              std::initializer_list<double> params;
            };
            for (const LAW& law : {LAW{DF_WEIBULL, {a, b}}, LAW{DF_EXPO, {1 / a}}}) {
              if (law.df == DF_EXPO && b != 1) continue;
              double ln = NAN;
              if (!LN_LIK(law.df, {t, close}, law.params, h, ln)) continue;
              double lik = LIK(law.df, {t, close}, law.params, h);
              if (lik >= DBL_MIN) {
                EXPECT_NEAR(ln, std::log(lik), 4 * eps * (1 + std::fabs(ln) + 2 * h * z));
                ++compared;
              } else {
                EXPECT_LT(ln, std::log(DBL_MIN) + 1e-9);
                ++below;
              }
            }
          }
        }
      }
    }
  }
  EXPECT_GT(compared, 400);
  EXPECT_GT(below, 0);
}

// Every other observation, law, multiplier or trace goes the ordinary way.
TEST_F(DistDispatch, LogSpaceOnlyForPlainObservations) {
  double ln = 0;
  EXPECT_TRUE(LN_LIK(DF_WEIBULL, {2, 2}, {3, 1.5}, 0.5, ln));
  EXPECT_TRUE(LN_LIK(DF_WEIBULL, {2, NUMERICINFIN}, {3, 1.5}, 0.5, ln));
  EXPECT_TRUE(LN_LIK(DF_WEIBULL, {2}, {3, 1.5}, 0.5, ln));
  EXPECT_TRUE(LN_LIK(DF_EXPO, {2, NUMERICINFIN}, {0.3}, 0.5, ln));
  EXPECT_TRUE(LN_LIK(DF_WEIBULL, {2, 2}, {3, 1.5}, 1, ln));    // no multiplier
  EXPECT_TRUE(LN_LIK(DF_EXPO, {2, 2}, {0.3}, 1, ln));
  struct CASE {
    DF_TYPE df;
    std::initializer_list<double> times;
    std::initializer_list<double> params;
    double h;
  };
  const CASE cases[] = {
      {DF_WEIBULL, {2, 2, 1}, {3, 1.5}, 0.5},                      // left-truncated
      {DF_WEIBULL, {2, NUMERICINFIN, 0, 9}, {3, 1.5}, 0.5},        // right-truncated
      {DF_WEIBULL, {2, 4}, {3, 1.5}, 0.5},                         // interval
      {DF_WEIBULL, {4, 2}, {3, 1.5}, 0.5},                         // interval the wrong way
      {DF_WEIBULL, {0, 0}, {3, 1.5}, 0.5},                         // f at 0
      {DF_WEIBULL, {0, NUMERICINFIN}, {3, 1.5}, 0.5},              // S = 1
      {DF_WEIBULL, {-1, -1}, {3, 1.5}, 0.5},                       // below the support
      {DF_WEIBULL, {NUMERICINFIN, NUMERICINFIN}, {3, 1.5}, 0.5},   // at +oo
      {DF_WEIBULL, {NAN, NUMERICINFIN}, {3, 1.5}, 0.5},            // not a number
      {DF_WEIBULL, {2, NUMERICINFIN}, {3, 1.5}, 2},                // a whole one
      {DF_WEIBULL, {2, NUMERICINFIN}, {3, 1.5}, 0},
      {DF_EXPO, {2, 2}, {0.3}, 3},
      {DF_GAMMA, {2, 2}, {1, 2.5}, 0.5},                           // other laws
      {DF_LOGNORMAL, {2, NUMERICINFIN}, {0, 1}, 0.5},
  };
  for (const CASE& c : cases) EXPECT_FALSE(LN_LIK(c.df, c.times, c.params, c.h, ln)) << DF_INFO[c.df].NAME;
  // The debugging lines of the ordinary way are kept.
  DEBUG = 26;
  EXPECT_FALSE(LN_LIK(DF_WEIBULL, {2, 2}, {3, 1.5}, 0.5, ln));
}

// Without a multiplier the log forms hold far into the tail, where the
// likelihood itself underflows to 0: ln f = ln(b/a) + (b-1) ln(t/a) - (t/a)^b
// and ln S = -(t/a)^b for the Weibull, ln a - a t and -a t for the
// exponential, written out here term by term.
TEST_F(DistDispatch, LogFormsWithoutMultiplierReachPastUnderflow) {
  struct CASE {
    DF_TYPE df;
    double t, close;
    std::initializer_list<double> params;
    double expected;
  };
  const double inf = NUMERICINFIN;
  const CASE cases[] = {
      {DF_WEIBULL, 90, 90, {3, 3}, std::log(1.0) + 2 * std::log(30.0) - 27000},
      {DF_WEIBULL, 90, inf, {3, 3}, -27000},
      {DF_WEIBULL, 5e4, 5e4, {2, 0.5}, std::log(0.25) - 0.5 * std::log(2.5e4) - std::sqrt(2.5e4)},
      {DF_EXPO, 600, 600, {2}, std::log(2.0) - 1200},
      {DF_EXPO, 600, inf, {2}, -1200},
  };
  for (const CASE& c : cases) {
    SCOPED_TRACE(testing::Message() << DF_INFO[c.df].NAME << " t " << c.t);
    double ln = 0;
    ASSERT_TRUE(LN_LIK(c.df, {c.t, c.close}, c.params, 1, ln));
    EXPECT_NEAR(ln, c.expected, 1e-13 * std::fabs(c.expected));
    if (c.expected < -746) {
      EXPECT_EQ(LIK(c.df, {c.t, c.close}, c.params, 1), 0);  // underflowed
    }
  }
}

// The other common laws' log forms (no multiplier) agree with the log of the
// likelihood to a few units in the last place of the larger terms, over a
// grid of times and parameters; far in the gamma's and the Gompertz's tails,
// where the likelihood underflows to 0, they keep the closed form written
// out here.  Observations outside a form's range go the ordinary way.
TEST_F(DistDispatch, LogFormsOfOtherCommonLaws) {
  struct LAW {
    DF_TYPE df;
    std::vector<std::vector<double>> params;
    std::vector<double> times;
    bool censored;  // the survival has a log form too
  };
  const LAW laws[] = {
      {DF_NORMAL, {{0, 1}, {-3, 0.25}, {100, 40}}, {-50, -3.1, -0.2, 0, 0.7, 2.9, 120}, false},
      {DF_GAUSSIAN, {{1, 2}}, {-4, 1, 6.5}, false},
      {DF_LOGNORMAL, {{0, 1}, {3.4, 0.5}, {-2, 3}}, {1e-3, 0.2, 1, 29.6, 400}, false},
      {DF_LNNORMAL, {{1, 0.7}}, {0.5, 3, 20}, false},
      {DF_LOGISTIC, {{0, 1}, {10, 0.3}, {-5, 20}}, {-300, -12, -1, 0, 0.4, 9.9, 40, 350}, true},
      {DF_GAMMA, {{1, 0.5}, {2, 3.7}, {0.01, 40}}, {1e-4, 0.3, 1, 7, 60, 2000}, false},
      {DF_GOMPERTZ, {{0.01, 0.1}, {2, 0}, {0.5, 1e-6}}, {1e-3, 0.5, 3, 40}, true},
  };
  const double eps = std::numeric_limits<double>::epsilon();
  int compared = 0;
  for (const LAW& law : laws) {
    for (const auto& p : law.params) {
      for (double t : law.times) {
        for (bool exact : {true, false}) {
          if (!exact && !law.censored) continue;
          SCOPED_TRACE(testing::Message() << DF_INFO[law.df].NAME << " p " << p[0] << ", " << p[1]
                                          << " t " << t << (exact ? " exact" : " censored"));
          std::initializer_list<double> params = {p[0], p[1]};
          double close = exact ? t : NUMERICINFIN;
          double ln = NAN;
          double lik = LIK(law.df, {t, close}, params, 1);
          if (!LN_LIK(law.df, {t, close}, params, 1, ln)) continue;  // beyond a cut-off
          if (lik < DBL_MIN) {
            EXPECT_LT(ln, std::log(DBL_MIN) + 1e-9);  // the likelihood underflowed
            continue;
          }
          EXPECT_NEAR(ln, std::log(lik), 8 * eps * (1 + std::fabs(ln) + std::fabs(t)));
          ++compared;
        }
      }
    }
  }
  EXPECT_GT(compared, 100);
  struct TAIL {
    DF_TYPE df;
    double t, close;
    std::initializer_list<double> params;
    double expected;
  };
  const double inf = NUMERICINFIN;
  const TAIL tails[] = {
      {DF_GAMMA, 1000, 1000, {1, 2}, std::log(1000.0) - 1000},
      {DF_GOMPERTZ, 100, inf, {0.01, 0.1}, -0.01 * (std::exp(10.0) - 1) / 0.1},
      {DF_GOMPERTZ, 100, 100, {0.01, 0.1}, std::log(0.01) + 10 - 0.01 * (std::exp(10.0) - 1) / 0.1},
  };
  for (const TAIL& c : tails) {
    double ln = 0;
    ASSERT_TRUE(LN_LIK(c.df, {c.t, c.close}, c.params, 1, ln)) << DF_INFO[c.df].NAME;
    EXPECT_NEAR(ln, c.expected, 1e-13 * std::fabs(c.expected)) << DF_INFO[c.df].NAME;
    EXPECT_EQ(LIK(c.df, {c.t, c.close}, c.params, 1), 0) << DF_INFO[c.df].NAME;
  }
}

TEST_F(DistDispatch, SpecialPurposeLawsAreThoseWithoutADensityRow) {
  for (int d = DF_ALPHA; d < DF_END; ++d) {
    DF_TYPE df = static_cast<DF_TYPE>(d);
    bool listed = df == DF_ATRESIA || df == DF_BIVNORMAL || df == DF_FDEPLETE || df == DF_FAILED ||
                  df == DF_IMMUNE || df == DF_STERILE;
    EXPECT_EQ(IS_SPECIAL_DF(df), listed) << DF_INFO[df].NAME;
  }
  EXPECT_FALSE(IS_SPECIAL_DF(DF_UNDEF));
}

TEST_F(DistDispatch, TimeIntervalFollowsTheCatalogue) {
  double tmin, tmax;
  double p[MAX_DF_PARAMS] = {2, 3, 0.5};
  DF_TIME_INTERVAL(DF_POWERFUNCTION, p, tmin, tmax);
  EXPECT_EQ(tmin, 2);
  EXPECT_EQ(tmax, 5);
  DF_TIME_INTERVAL(DF_NORMAL, p, tmin, tmax);
  EXPECT_TRUE(ISNEGINF(tmin));
  EXPECT_TRUE(ISINF(tmax));
}

TEST_F(DistDispatch, SpecialLawsTakeTheirOwnRoute) {
  EXPECT_NEAR(LIK(DF_BIVNORMAL, {0, 0}, {0, 1, 0, 1, 0}), 1 / (2 * PI), 1e-15);
  EXPECT_EQ(LIK(DF_STERILE, {5, 5}, {}), 0);
  EXPECT_EQ(LIK(DF_FAILED, {5, 5}, {}), 1);
  EXPECT_NEAR(LIK(DF_ATRESIA, {0, 1}, {0.1, 10}), std::exp(-1.0), 1e-15);
  EXPECT_NEAR(LIK(DF_FDEPLETE, {1, 4, 0}, {10, 3, std::log(2.0)}),
              LNBINOMIAL(10, 4) + 10 * std::log(0.5), 1e-12);
}

TEST_F(DistDispatch, SpecialLawsHaveNoDensity) {
  double p[MAX_DF_PARAMS] = {};
  EXPECT_EXIT(
      {
        STDOUT_TO_STDERR();
        STD_PDF(DF_ATRESIA, 1, p, 1);
      },
      ::testing::ExitedWithCode(1), "Error \\(funct\\):  couldn't call PDF ATRESIA");
  EXPECT_EXIT(
      {
        STDOUT_TO_STDERR();
        STD_SDF(DF_STERILE, 1, p, 1);
      },
      ::testing::ExitedWithCode(1), "Error \\(funct\\):  couldn't call SDF STERILE");
}

TEST_F(DistDispatch, DebuggingLines) {
  DEBUG = 50;
  ::testing::internal::CaptureStdout();
  LIK(DF_EXPO, {1, 2}, {1});
  std::fflush(stdout);
  std::string out = ::testing::internal::GetCapturedStdout();
  EXPECT_EQ(out,
            "EXPONENTIAL ( 1.00000000 2.00000000|  1.00000000)\n"
            "EXPONENTIAL=0.2325 leftt=1.0000 rightt=0.0000 ");
  DEBUG = 26;
  ::testing::internal::CaptureStdout();
  LIK(DF_EXPO, {1, 2}, {1});
  std::fflush(stdout);
  EXPECT_EQ(::testing::internal::GetCapturedStdout(), "EXPONENTIAL=0.2325 leftt=1.0000 rightt=0.0000 ");
}

}  // namespace
}  // namespace tav
