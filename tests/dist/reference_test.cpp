// Densities and survivals against independent references: Boost.Math's
// distributions where it has the law (mapped to this system's
// parameterization), and closed forms where it does not.  Points include
// both tails and the support's ends; tolerances are relative and tight
// enough that any slip in a formula (a wrong power, a missing scale, a swapped
// parameter) fails.
#include <boost/math/distributions.hpp>
#include <boost/math/special_functions/gamma.hpp>
#include <array>
#include <cmath>
#include <functional>
#include <string>
#include <vector>
#include <gtest/gtest.h>

#include "dist/dispatch.h"
#include "numlib/mathrules.h"
#include "numlib/special_functions.h"

namespace tav {
namespace {

namespace bm = boost::math;

// Each case pairs one catalogue law and its parameter array with reference functions for density
// and survival. DensityAndSurvivalMatch evaluates STD_PDF and STD_SDF at every point in ts and
// holds both to within tol times the reference.
struct REF_CASE {
  DF_TYPE df;
  // The array has a fixed length of MAX_DF_PARAMS. A brace list with fewer values leaves the
  // remaining entries zero. The array is handed on as a plain pointer through data().
  std::array<double, MAX_DF_PARAMS> p;
  std::vector<double> ts;
  std::function<double(double)> pdf;  // reference density (mass)
  std::function<double(double)> sf;   // reference P(T > t)
  // The bound in the test is tol * reference + 1e-300, so it scales with the size of the reference
  // value at each point.
  double tol;                         // relative tolerance
};

// This maps a location-scale law onto Boost's standard law: the density is f((t - shift) / scale)
// / scale and the survival is the upper tail at the same z. For example, SHIFTEXP {1, 2} at t = 3
// gives z = 1, a density of e^-1 / 2 and a survival of e^-1.
template <typename D>
REF_CASE FROM_BOOST(DF_TYPE df, std::array<double, MAX_DF_PARAMS> p, std::vector<double> ts, D d,
                    double tol, double shift = 0, double scale = 1) {
  // The lambdas capture d by copy, so the returned case outlives this call. The survival is read
  // through complement, which takes the upper tail directly; 1 - cdf would lose its digits far out
  // at points such as 900 or 1e9.
  return {df, p, ts, [=](double t) { return bm::pdf(d, (t - shift) / scale) / scale; },
          [=](double t) { return bm::cdf(bm::complement(d, (t - shift) / scale)); }, tol};
}

// Discrete laws: Boost's support starts at 0; offset moves it.
template <typename D>
REF_CASE FROM_BOOST_DISCRETE(DF_TYPE df, std::array<double, MAX_DF_PARAMS> p, int lo, int hi, D d,
                             double tol, int offset = 0) {
  // Every integer from lo to hi inclusive becomes a test point. If lo > hi, the list is empty and
  // the case checks nothing.
  std::vector<double> ks;
  for (int k = lo; k <= hi; ++k) ks.push_back(k);
  // offset is subtracted before Boost is asked. GEOMETRIC with offset 1 evaluates Boost's
  // geometric at k - 1, so this law's mass at k = 1 is Boost's mass at 0, which is 0.2.
  return {df, p, ks, [=](double k) { return bm::pdf(d, k - offset); },
          [=](double k) { return bm::cdf(bm::complement(d, k - offset)); }, tol};
}

// A fresh vector is built on each call. Order matters only for how failures read.
std::vector<REF_CASE> CASES() {
  std::vector<REF_CASE> c;
  // Normal tails beyond 7.07 standard units use NORMAL_CDF's short continued
  // fraction, good to about 1e-8; inside it the rational form is exact.
  // Beyond 5 standard units the survival uses the full Mills-ratio fraction;
  // the lower tail there is NORMAL_CDF's, good to about 8 digits.
  c.push_back(FROM_BOOST(DF_NORMAL, {1, 2}, {-3, 0, 1, 2.5, 8, 12, 14, 16.8}, bm::normal(1, 2), 1e-13));
  // This case is kept apart from the previous one so that the looser tolerance applies only to
  // these deep lower-tail points.
  c.push_back(FROM_BOOST(DF_NORMAL, {0, 1}, {-7.9, -6}, bm::normal(0, 1), 1e-7));
  c.push_back(FROM_BOOST(DF_GAUSSIAN, {-3, 0.5}, {-5, -3.2, -2}, bm::normal(-3, 0.5), 1e-13));
  c.push_back(FROM_BOOST(DF_LOGNORMAL, {0.5, 0.8}, {0.01, 0.3, 1, 1.65, 5, 40}, bm::lognormal(0.5, 0.8), 1e-12));
  c.push_back(FROM_BOOST(DF_LNNORMAL, {-1, 2}, {1e-4, 0.2, 3, 100}, bm::lognormal(-1, 2), 1e-13));
  c.push_back(FROM_BOOST(DF_EXPO, {0.7}, {0, 0.1, 2, 30, 900}, bm::exponential(0.7), 1e-13));
  // Boost's weibull takes (shape, scale). Here the first parameter is therefore the scale (2) and
  // the second the shape (1.5).
  c.push_back(FROM_BOOST(DF_WEIBULL, {2, 1.5}, {0.01, 0.5, 2, 7, 15}, bm::weibull(1.5, 2), 1e-13));
  c.push_back(FROM_BOOST(DF_WEIBULL, {0.5, 0.7}, {1e-6, 0.3, 4, 300}, bm::weibull(0.7, 0.5), 1e-13));
  // Boost's gamma takes (shape, scale). The first parameter here is a rate: rate 2 becomes scale
  // 0.5, and 0.3 becomes 1 / 0.3 on the next line.
  c.push_back(FROM_BOOST(DF_GAMMA, {2, 3.5}, {0.01, 0.7, 1.75, 4, 15}, bm::gamma_distribution<>(3.5, 0.5), 1e-12));
  c.push_back(FROM_BOOST(DF_GAMMA, {0.3, 0.6}, {1e-5, 0.5, 8, 120}, bm::gamma_distribution<>(0.6, 1 / 0.3), 1e-12));
  c.push_back(FROM_BOOST(DF_LOGISTIC, {1, 0.5}, {-30, -2, 1, 1.3, 6, 100}, bm::logistic(1, 0.5), 1e-13));
  c.push_back(FROM_BOOST(DF_CAUCHY, {-1, 3}, {-1e7, -40, -1, 2, 900, 1e9}, bm::cauchy(-1, 3), 1e-13));
  c.push_back(FROM_BOOST(DF_CHISQUARED, {4, 1}, {0.01, 1, 4, 12, 60}, bm::chi_squared(4), 1e-12));
  // The second CHISQUARED parameter acts as a scale. It is passed as scale 2.5 with no shift,
  // while the case above uses 1 and needs none.
  c.push_back(FROM_BOOST(DF_CHISQUARED, {3, 2.5}, {0.05, 2, 7.5, 40, 200}, bm::chi_squared(3), 1e-12, 0, 2.5));
  c.push_back(FROM_BOOST(DF_F, {4, 9}, {0.01, 0.5, 1, 4, 30, 1e4}, bm::fisher_f(4, 9), 1e-12));
  c.push_back(FROM_BOOST(DF_F, {1, 2}, {1e-6, 0.3, 10, 1e6}, bm::fisher_f(1, 2), 1e-12));
  c.push_back(FROM_BOOST(DF_STUDENTT, {3}, {-1e4, -6, -1, 0, 0.7, 5, 300}, bm::students_t(3), 1e-12));
  // With 400 degrees of freedom the tolerance is one digit looser than for 3.
  c.push_back(FROM_BOOST(DF_STUDENTT, {400}, {-4, 0.5, 3}, bm::students_t(400), 1e-11));
  c.push_back(FROM_BOOST(DF_BETA, {2.5, 0.8}, {1e-5, 0.2, 0.5, 0.9, 0.999}, bm::beta_distribution<>(2.5, 0.8), 1e-12));
  c.push_back(FROM_BOOST(DF_BETA, {0.4, 6}, {1e-8, 0.01, 0.1, 0.6}, bm::beta_distribution<>(0.4, 6), 1e-12));
  // Boost's inverse_gaussian takes (mean, shape). Both cases set the mean to the product of the
  // two parameters: 0.5 * 3 = 1.5 here and 2 * 0.5 = 1 below. Each uses the second parameter as
  // the shape.
  c.push_back(FROM_BOOST(DF_INVGAUSSIAN, {0.5, 3}, {0.05, 0.8, 1.5, 4, 20}, bm::inverse_gaussian(1.5, 3), 1e-12));
  c.push_back(FROM_BOOST(DF_INVGAUSSIAN, {2, 0.5}, {0.01, 0.3, 1, 10, 80}, bm::inverse_gaussian(1, 0.5), 1e-12));
  c.push_back(FROM_BOOST(DF_LAPLACE, {2, 1.5}, {-40, -1, 2, 2.5, 9, 60}, bm::laplace(2, 1.5), 1e-13));
  // Boost's pareto takes (scale, shape). The first point, 1.5, is the left end of the support.
  c.push_back(FROM_BOOST(DF_PARETO, {1.5, 2.5}, {1.5, 2, 10, 1e5}, bm::pareto(1.5, 2.5), 1e-13));
  c.push_back(FROM_BOOST(DF_RAYLEIGH, {1.7}, {0.01, 1, 1.7, 5, 12}, bm::rayleigh(1.7), 1e-13));
  c.push_back(FROM_BOOST(DF_LARGEEXTREME1, {1, 2}, {-6, 0, 1, 4, 30, 70}, bm::extreme_value(1, 2), 1e-13));
  c.push_back(FROM_BOOST(DF_GUMBEL, {-2, 0.5}, {-4, -2, 0, 10}, bm::extreme_value(-2, 0.5), 1e-13));
  c.push_back(FROM_BOOST(DF_INVGAMMA, {2.5, 3}, {0.05, 0.5, 1.2, 8, 500}, bm::inverse_gamma(2.5, 3), 1e-12));
  // The points lie within 1e-9 of both ends, where the density grows without bound, so the
  // tolerance is 1e-7.
  c.push_back(FROM_BOOST(DF_ARCSINE, {}, {1e-9, 0.05, 0.5, 0.93, 1 - 1e-9}, bm::arcsine_distribution<>(0, 1), 1e-7));
  c.push_back(FROM_BOOST(DF_UNIFORM, {2, 5}, {2, 3, 4.9}, bm::uniform_distribution<>(2, 5), 1e-14));
  // The weights are 0.3 on rate 2 and the complement 0.7 on rate 0.4. FL2PT on the next line uses
  // the same layout: 0.8 on rate 1 and 0.2 on rate 5.
  c.push_back(FROM_BOOST(DF_HYPER2EXP, {0.3, 2, 0.4}, {0.01, 1, 5, 30}, bm::hyperexponential({0.3, 0.7}, {2.0, 0.4}), 1e-13));
  c.push_back(FROM_BOOST(DF_FL2PT, {0.8, 1, 5}, {0.01, 1, 5}, bm::hyperexponential({0.8, 0.2}, {1.0, 5.0}), 1e-13));
  // Shifted laws: Boost's law of (t - a)/b.
  c.push_back(FROM_BOOST(DF_SHIFTEXP, {1, 2}, {1.01, 3, 20}, bm::exponential(1), 1e-13, 1, 2));
  // The parameters read as location 1, scale 2 and shape 3. Boost sees the standard gamma with
  // shape 3 at (t - 1) / 2.
  c.push_back(FROM_BOOST(DF_SHIFTGAMMA, {1, 2, 3}, {1.1, 4, 9, 40}, bm::gamma_distribution<>(3, 1), 1e-12, 1, 2));
  c.push_back(FROM_BOOST(DF_SHIFTWEIBULL, {-1, 2, 1.5}, {-0.9, 1, 4}, bm::weibull(1.5, 1), 1e-13, -1, 2));
  c.push_back(FROM_BOOST(DF_SHIFTLOGNORMAL, {1, 2, 0.5}, {1.2, 3, 8}, bm::lognormal(0, 0.5), 1e-13, 1, 2));
  c.push_back(FROM_BOOST(DF_SHIFTLOGNORMAL, {1, 2, 0.5}, {1.2, 3, 8}, bm::lognormal(0, 0.5), 1e-13, 1, 2));
  // SMALLEXTREME1: -T has the largest-extreme law at -a.
  c.push_back({DF_SMALLEXTREME1, {1, 2}, {-30, -1, 1, 3, 6},
               [](double t) { return bm::pdf(bm::extreme_value(-1, 2), -t); },
               [](double t) { return bm::cdf(bm::extreme_value(-1, 2), -t); }, 1e-13});
  // CHI and MAXWELL: z^2 (CHI) and 2 z^2 (MAXWELL) are chi-square.
  c.push_back({DF_CHI, {1, 2, 3}, {1.1, 2, 4, 9},
               [](double t) { double z = (t - 1) / 2; return bm::pdf(bm::chi_squared(3), z * z) * 2 * z / 2; },
               [](double t) { double z = (t - 1) / 2; return bm::cdf(bm::complement(bm::chi_squared(3), z * z)); }, 1e-12});
  // 2z^2 is chi-square with 3 degrees of freedom. Its derivative with respect to t is 4z / 1.5,
  // which supplies the Jacobian on the density.
  c.push_back({DF_MAXWELL, {0.5, 1.5}, {0.6, 1.5, 3, 7},
               [](double t) { double z = (t - 0.5) / 1.5; return bm::pdf(bm::chi_squared(3), 2 * z * z) * 4 * z / 1.5; },
               [](double t) { double z = (t - 0.5) / 1.5; return bm::cdf(bm::complement(bm::chi_squared(3), 2 * z * z)); }, 1e-12});
  // GENGAMMA: (t/b)^c is gamma(a).
  c.push_back({DF_GENGAMMA, {2, 1.5, 0.8}, {0.01, 1, 3, 20},
               [](double t) { double u = std::pow(t / 1.5, 0.8); return bm::pdf(bm::gamma_distribution<>(2.0), u) * 0.8 * u / t; },
               [](double t) { return bm::gamma_q(2.0, std::pow(t / 1.5, 0.8)); }, 1e-12});
  // SUBBOTIN with shape 2 is the normal law.
  c.push_back(FROM_BOOST(DF_SUBBOTIN, {1, 2, 2}, {-5, 0, 1, 3, 7}, bm::normal(1, 2), 1e-12));
  // Closed forms.
  c.push_back({DF_LNLOGISTIC, {1, 2, 1.5}, {1.01, 2, 5, 100},
               [](double t) { double z = (t - 1) / 2; double zc = std::pow(z, 1.5); return 1.5 / 2 * std::pow(z, 0.5) / ((1 + zc) * (1 + zc)); },
               [](double t) { return 1 / (1 + std::pow((t - 1) / 2, 1.5)); }, 1e-13});
  // This law has no parameters. The survival is 1 / (1 + t), and the density is its negative
  // derivative.
  c.push_back({DF_DANIELS, {}, {0, 0.5, 40},
               [](double t) { return 1 / ((1 + t) * (1 + t)); },
               [](double t) { return 1 / (1 + t); }, 1e-14});
  // These are sums of two exponentials with rates 0.5 and 2. The density is λ1λ2(e^{-λ1 t} -
  // e^{-λ2 t}) / (λ2 - λ1), and 1.5 is 2 - 0.5.
  c.push_back({DF_HYPO2EXP, {0.5, 2}, {0.01, 1, 6, 40},
               [](double t) { return 0.5 * 2 * (std::exp(-0.5 * t) - std::exp(-2 * t)) / 1.5; },
               [](double t) { return (2 * std::exp(-0.5 * t) - 0.5 * std::exp(-2 * t)) / 1.5; }, 1e-13});
  // With equal rates the difference formula divides by zero. The reference instead takes the
  // limit, the order-2 Erlang law with rate 1.5.
  c.push_back({DF_HYPO2EXP, {1.5, 1.5}, {0.01, 1, 6, 40},
               [](double t) { return 1.5 * 1.5 * t * std::exp(-1.5 * t); },
               [](double t) { return (1 + 1.5 * t) * std::exp(-1.5 * t); }, 1e-13});
  // The hazard is 0.02 e^{0.08t}. Its integral, 0.02 / 0.08 (e^{0.08t} - 1), is the exponent of
  // the survival.
  c.push_back({DF_GOMPERTZ, {0.02, 0.08}, {0.5, 20, 60, 100},
               [](double t) { return 0.02 * std::exp(0.08 * t) * std::exp(-0.02 / 0.08 * (std::exp(0.08 * t) - 1)); },
               [](double t) { return std::exp(-0.02 / 0.08 * (std::exp(0.08 * t) - 1)); }, 1e-12});
  // Discrete laws.
  c.push_back(FROM_BOOST_DISCRETE(DF_POISSON, {4.5}, 0, 30, bm::poisson(4.5), 1e-12));
  // This checks a large mean over 150..400 around 250, with a tolerance one digit looser than the
  // case above.
  c.push_back(FROM_BOOST_DISCRETE(DF_POISSON, {250}, 150, 400, bm::poisson(250), 1e-11));
  // Boost's binomial takes (n, p), so this law lists the probability first and the count second.
  c.push_back(FROM_BOOST_DISCRETE(DF_BINOMIAL, {0.35, 20}, 0, 19, bm::binomial(20, 0.35), 1e-12));
  // Boost's negative_binomial takes (r, p). Here and for PASCAL, the first parameter is p and the
  // second r.
  c.push_back(FROM_BOOST_DISCRETE(DF_NEGBINOMIAL, {0.3, 4}, 0, 60, bm::negative_binomial(4, 0.3), 1e-12));
  c.push_back(FROM_BOOST_DISCRETE(DF_PASCAL, {0.6, 2}, 0, 30, bm::negative_binomial(2, 0.6), 1e-12));
  c.push_back(FROM_BOOST_DISCRETE(DF_GEOMETRIC, {0.2}, 1, 90, bm::geometric(0.2), 1e-12, 1));
  c.push_back(FROM_BOOST_DISCRETE(DF_BERNOULLITRIAL, {0.35}, 0, 1, bm::bernoulli(0.35), 1e-15));
  // HYPERGEOMETRIC (p, m, n): K = round(n p) successes among n, m drawn.
  c.push_back(FROM_BOOST_DISCRETE(DF_HYPERGEOMETRIC, {0.3, 12, 40}, 0, 11, bm::hypergeometric(12, 12, 40), 1e-12));
  // K = round(10 * 0.25) = round(2.5) = 2, as in DocumentedValues. Boost receives (K, drawn,
  // total) = (2, 6, 10).
  c.push_back(FROM_BOOST_DISCRETE(DF_HYPERGEOMETRIC, {0.25, 6, 10}, 1, 2, bm::hypergeometric(2, 6, 10), 1e-12));
  return c;
}

// SetUp calls INIT_MATH and then INIT_SPECIAL_FUNCTIONS before every test, so each STD_ call in
// the tests below runs after both.
class DistReference : public ::testing::Test {
 protected:
  void SetUp() override {
    INIT_MATH();
    INIT_SPECIAL_FUNCTIONS();
  }
};

TEST_F(DistReference, DensityAndSurvivalMatch) {
  for (const REF_CASE& c : CASES()) {
    SCOPED_TRACE(DF_INFO[c.df].NAME);
    for (double t : c.ts) {
      // The last argument 1 is the hazard multiplier, so the plain law with S^1 is being compared.
      double f = STD_PDF(c.df, t, c.p.data(), 1);
      double s = STD_SDF(c.df, t, c.p.data(), 1);
      double rf = c.pdf(t), rs = c.sf(t);
      // The 1e-300 added to the bound keeps it from being exactly zero when the reference is zero,
      // for instance at a support end.
      EXPECT_NEAR(f, rf, c.tol * rf + 1e-300) << "density at " << t;
      EXPECT_NEAR(s, rs, c.tol * rs + 1e-300) << "survival at " << t;
    }
  }
}

// The quantile closed forms against Boost's quantiles at both tails.
TEST_F(DistReference, QuantilesMatch) {
  struct Q_CASE {
    DF_TYPE df;
    std::array<double, MAX_DF_PARAMS> p;
    std::function<double(double)> ref;
    double tol;
  };
  // Tolerances run from 1e-14 down to 1e-6 by law. GAMMA, CHISQUARED and INVGAMMA are held only to
  // 1e-6.
  const std::vector<Q_CASE> cases = {
      {DF_NORMAL, {1, 2}, [](double q) { return bm::quantile(bm::normal(1, 2), q); }, 1e-7},
      {DF_LOGNORMAL, {0.5, 0.8}, [](double q) { return bm::quantile(bm::lognormal(0.5, 0.8), q); }, 1e-7},
      {DF_EXPO, {0.7}, [](double q) { return bm::quantile(bm::exponential(0.7), q); }, 1e-14},
      {DF_WEIBULL, {2, 1.5}, [](double q) { return bm::quantile(bm::weibull(1.5, 2), q); }, 1e-13},
      {DF_GAMMA, {2, 3.5}, [](double q) { return bm::quantile(bm::gamma_distribution<>(3.5, 0.5), q); }, 1e-6},
      {DF_LOGISTIC, {1, 0.5}, [](double q) { return bm::quantile(bm::logistic(1, 0.5), q); }, 1e-13},
      {DF_CAUCHY, {-1, 3}, [](double q) { return bm::quantile(bm::cauchy(-1, 3), q); }, 1e-9},
      {DF_CHISQUARED, {4, 1}, [](double q) { return bm::quantile(bm::chi_squared(4), q); }, 1e-6},
      {DF_F, {4, 9}, [](double q) { return bm::quantile(bm::fisher_f(4, 9), q); }, 1e-9},
      {DF_STUDENTT, {3}, [](double q) { return bm::quantile(bm::students_t(3), q); }, 1e-8},
      {DF_LAPLACE, {2, 1.5}, [](double q) { return bm::quantile(bm::laplace(2, 1.5), q); }, 1e-13},
      {DF_PARETO, {1.5, 2.5}, [](double q) { return bm::quantile(bm::pareto(1.5, 2.5), q); }, 1e-13},
      {DF_RAYLEIGH, {1.7}, [](double q) { return bm::quantile(bm::rayleigh(1.7), q); }, 1e-13},
      {DF_LARGEEXTREME1, {1, 2}, [](double q) { return bm::quantile(bm::extreme_value(1, 2), q); }, 1e-13},
      {DF_INVGAMMA, {2.5, 3}, [](double q) { return bm::quantile(bm::inverse_gamma(2.5, 3), q); }, 1e-6},
      {DF_ARCSINE, {}, [](double q) { return bm::quantile(bm::arcsine_distribution<>(0, 1), q); }, 1e-13},
  };
  for (const Q_CASE& c : cases) {
    SCOPED_TRACE(DF_INFO[c.df].NAME);
    // These probabilities reach 1e-8 into the lower tail and 1e-7 into the upper tail.
    for (double q : {1e-8, 0.02, 0.5, 0.9, 1 - 1e-7}) {
      double r = c.ref(q);
      // The absolute 1e-15 matters where the reference quantile is 0. An example is Student t at q
      // = 0.5, where the relative term vanishes.
      EXPECT_NEAR(STD_Q(c.df, q, c.p.data()), r, c.tol * std::fabs(r) + 1e-15) << "q = " << q;
    }
  }
}

// Values the system's own documentation pins.
TEST_F(DistReference, DocumentedValues) {
  double p01[MAX_DF_PARAMS] = {0, 1};
  // This is 1 / sqrt(2π), the standard normal density at its mean.
  EXPECT_NEAR(STD_PDF(DF_NORMAL, 0, p01, 1), 0.3989422804014327, 1e-16);
  // Nine standard units out, the density comes back as exactly zero.
  EXPECT_EQ(STD_PDF(DF_NORMAL, 9, p01, 1), 0);
  // With h = 2 the survival is squared: 0.5^2 = 0.25.
  EXPECT_DOUBLE_EQ(STD_SDF(DF_NORMAL, 0, p01, 2), 0.25);
  // Under multiplier h the density is h f S^{h-1}. Here that is 2 * 0.3989 * 0.5.
  EXPECT_DOUBLE_EQ(STD_PDF(DF_NORMAL, 0, p01, 2), 2 * 0.3989422804014327 * 0.5);
  double shiftexp[MAX_DF_PARAMS] = {2, 4};
  // At the left end t = 2, the density 1/4 shows that the second parameter, 4, is the scale.
  EXPECT_DOUBLE_EQ(STD_PDF(DF_SHIFTEXP, 2, shiftexp, 1), 0.25);
  EXPECT_EQ(STD_SDF(DF_SHIFTEXP, 2, shiftexp, 1), 1);
  double beta[MAX_DF_PARAMS] = {0.5, 2};
  // With a first shape of 0.5, below 1, the density at 0 is infinite.
  EXPECT_TRUE(ISINF(STD_PDF(DF_BETA, 0, beta, 1)));
  double beta11[MAX_DF_PARAMS] = {1, 1};
  // Beta(1, 1) is flat at 1, including both ends of [0, 1].
  for (double t : {0.0, 0.3, 1.0}) EXPECT_DOUBLE_EQ(STD_PDF(DF_BETA, t, beta11, 1), 1);
  double folded[MAX_DF_PARAMS] = {1, 2};
  EXPECT_EQ(STD_PDF(DF_FOLDEDNORMAL, -1.5, folded, 1), STD_PDF(DF_FOLDEDNORMAL, 1.5, folded, 1));
  EXPECT_EQ(STD_SDF(DF_FOLDEDNORMAL, -1.5, folded, 1), STD_SDF(DF_FOLDEDNORMAL, 1.5, folded, 1));
  double laplace[MAX_DF_PARAMS] = {3, 2};
  // At the location, Laplace splits its mass exactly in half both ways: the survival is 0.5 and
  // the quantile of 0.5 is 3.
  EXPECT_EQ(STD_SDF(DF_LAPLACE, 3, laplace, 1), 0.5);
  EXPECT_EQ(STD_Q(DF_LAPLACE, 0.5, laplace), 3);
  double cauchy[MAX_DF_PARAMS] = {3, 2};
  // STD_Q accepts q = 0 here and returns negative infinity.
  EXPECT_TRUE(ISNEGINF(STD_Q(DF_CAUCHY, 0, cauchy)));
  EXPECT_EQ(STD_Q(DF_CAUCHY, 0.5, cauchy), 3);
  double t10[MAX_DF_PARAMS] = {10};
  EXPECT_NEAR(STD_Q(DF_STUDENTT, 0.975, t10), 2.228138851986, 1e-8);
  double gomp0[MAX_DF_PARAMS] = {0.4, 0};
  // With the second parameter 0, the law reduces to an exponential with rate 0.4. The quantile is
  // then -log(1 - 0.3) / 0.4.
  EXPECT_NEAR(STD_Q(DF_GOMPERTZ, 0.3, gomp0), -std::log(0.7) / 0.4, 1e-15);
  double se2[MAX_DF_PARAMS] = {5, 1, 2};
  // At t = 4 the survival is e^-1. Past the first parameter, 5, it is exactly 0.
  EXPECT_NEAR(STD_SDF(DF_SMALLEXTREME2, 4, se2, 1), std::exp(-1.0), 1e-16);
  EXPECT_EQ(STD_SDF(DF_SMALLEXTREME2, 5.5, se2, 1), 0);
  // With a second parameter of 0, THOMAS must match POISSON with the same mean for k = 0..7.
  double thomas0[MAX_DF_PARAMS] = {2.5, 0}, poisson[MAX_DF_PARAMS] = {2.5};
  for (int k = 0; k < 8; ++k) {
    EXPECT_NEAR(STD_PDF(DF_THOMAS, k, thomas0, 1), STD_PDF(DF_POISSON, k, poisson, 1), 1e-15);
  }
  double ray[MAX_DF_PARAMS] = {1.5};
  // This checks the same h f S^{h-1} rule for Rayleigh with h = 2.
  EXPECT_DOUBLE_EQ(STD_PDF(DF_RAYLEIGH, 2, ray, 2),
                   2 * STD_PDF(DF_RAYLEIGH, 2, ray, 1) * STD_SDF(DF_RAYLEIGH, 2, ray, 1));
  // With the first parameter 1, the test expects the value at position three to play no part. The
  // results should equal MAKEHAM built from the second, fourth and fifth values.
  double mix[MAX_DF_PARAMS] = {1, 0.02, 0.3, 0.001, 0.09}, mk[MAX_DF_PARAMS] = {0.02, 0.001, 0.09};
  EXPECT_DOUBLE_EQ(STD_PDF(DF_MIXMAKEHAM, 30, mix, 1), STD_PDF(DF_MAKEHAM, 30, mk, 1));
  EXPECT_DOUBLE_EQ(STD_SDF(DF_MIXMAKEHAM, 30, mix, 1), STD_SDF(DF_MAKEHAM, 30, mk, 1));
  // K = round(10 * 0.25) = 2 (half to even), not 3.
  double hg[MAX_DF_PARAMS] = {0.25, 4, 10};
  // With K = 2 successes among 10, three successes cannot occur, so the mass is exactly 0. Two
  // successes keep a positive mass.
  EXPECT_EQ(STD_PDF(DF_HYPERGEOMETRIC, 3, hg, 1), 0);
  EXPECT_GT(STD_PDF(DF_HYPERGEOMETRIC, 2, hg, 1), 0);
  // 0^0 = 1 inside the formulas: WEIBULL and GAMMA at 0 with shape 1.
  double w1[MAX_DF_PARAMS] = {2, 1}, g1[MAX_DF_PARAMS] = {3, 1};
  // Scale 2 and shape 1 give 1/2 at zero. Gamma at rate 3 and shape 1 gives 3.
  EXPECT_DOUBLE_EQ(STD_PDF(DF_WEIBULL, 0, w1, 1), 0.5);
  EXPECT_DOUBLE_EQ(STD_PDF(DF_GAMMA, 0, g1, 1), 3);
}

// Aliases evaluate the very same functions as their targets.
TEST_F(DistReference, AliasesAgree) {
  const std::pair<DF_TYPE, DF_TYPE> aliases[] = {
      {DF_GAUSSIAN, DF_NORMAL},      {DF_GUMBEL, DF_LARGEEXTREME1}, {DF_LNNORMAL, DF_LOGNORMAL},
      {DF_PASCAL, DF_NEGBINOMIAL},   {DF_RECTANGULAR, DF_UNIFORM},  {DF_HYPER2EXP, DF_FL2PT}};
  // A single parameter array serves every pair, since each alias and its target read the same
  // positions.
  double p[MAX_DF_PARAMS] = {0.4, 2, 0.7};
  for (auto [alias, target] : aliases) {
    for (double t : {0.0, 0.5, 1.0, 2.0, 3.0}) {
      // Equality is exact, and h = 1.5 brings the multiplier path into the comparison as well.
      EXPECT_EQ(STD_PDF(alias, t, p, 1.5), STD_PDF(target, t, p, 1.5)) << DF_INFO[alias].NAME;
      EXPECT_EQ(STD_SDF(alias, t, p, 1.5), STD_SDF(target, t, p, 1.5)) << DF_INFO[alias].NAME;
    }
  }
}

}  // namespace
}  // namespace tav
