// Discrete distributions: the time k is a whole number, the survival is
// P(T > k), and the mass under a hazard multiplier h is S_h(k-1) - S_h(k)
// (PH_MASS).  Each distribution: its catalogue row, then mass, survival and,
// for the finite and summed laws, the distribution function.  Survivals of
// the summed laws add the upper tail directly when k lies above the mean, so
// small tail probabilities keep their digits.
// Calls: dist/rules.h, numlib/special_functions, numlib/mathrules.
// State: none.
#include <cmath>

#include "dist/formulas.h"

namespace tav {

namespace {

// (1 - p)^n for a whole n >= 0, through log1p so a small p keeps its digits.
double pow_one_minus(double p, int32_t n) {
  if (n == 0) return 1;
  return std::exp(n * std::log1p(-p));
}

// 1 - cdf, clamped at 0 against rounding.
double complement(double cdf) { return cdf >= 1 ? 0 : 1 - cdf; }

// Most terms the log-series tail adds; p within 1e-6 of 1 needs about
// 4e7 for full precision, and such a law has no finite mean anyway.
constexpr int64_t LOGSERIES_MAX_TERMS = 10'000'000;

}  // namespace

// ---- POISSON (a mean)

double POISSON_PDF(int32_t k, double a, double h) {
  if (k < 0) return 0;
  double f = std::exp(-a + XLOGY(k, a) - (k == 0 ? 0 : LNFACT(k)));
  return PH_MASS(f, h, k, [=](int32_t j) { return POISSON_SDF(j, a, 1); });
}

double POISSON_SDF(int32_t k, double a, double h) {
  if (k < 0) return SDF(1, h);
  return SDF(IGAMMA(k + 1.0, a), h);
}

// ---- BINOMIAL (p success probability, n trials)

double BINOMIAL_PDF(int32_t k, double p, int32_t n, double h) {
  if (k < 0 || k > n) return 0;
  double lf = LNBINOMIAL(n, k) + XLOGY(k, p) + (k == n ? 0 : (n - k) * std::log1p(-p));
  return PH_MASS(std::exp(lf), h, k, [=](int32_t j) { return BINOMIAL_SDF(j, p, n, 1); });
}

double BINOMIAL_SDF(int32_t k, double p, int32_t n, double h) {
  if (k < 0) return SDF(1, h);
  if (k >= n || p == 0) return SDF(0, h);
  return SDF(IBETA(p, k + 1.0, static_cast<double>(n - k)), h);
}

// ---- BERNOULLITRIAL (p success probability; no hazard multiplier)

double BERNOULLI_PDF(int32_t k, double p) {
  if (k == 0) return 1 - p;
  if (k == 1) return p;
  return 0;
}

double BERNOULLI_SDF(int32_t k, double p) {
  if (k < 0) return 1;
  if (k == 0) return p;
  return 0;
}

// The smallest k with P(T <= k) >= q: 0 up to and including q = 1 - p.
double BERNOULLI_Q(double q, double p) { return q <= 1 - p ? 0 : 1; }

// ---- GEOMETRIC (p success probability; trials up to the first success)

double GEOMETRIC_PDF(int32_t k, double p, double h) {
  if (k <= 0) return 0;
  double f = p * pow_one_minus(p, k - 1);
  return PH_MASS(f, h, k, [=](int32_t j) { return GEOMETRIC_SDF(j, p, 1); });
}

double GEOMETRIC_SDF(int32_t k, double p, double h) {
  if (k <= 0) return SDF(1, h);
  return SDF(pow_one_minus(p, k), h);
}

// ---- NEGBINOMIAL, PASCAL (p success probability, n successes; failures
// before the n-th success)

double NEGBINOMIAL_PDF(int32_t k, double p, int32_t n, double h) {
  if (k < 0) return 0;
  double lf = LNBINOMIAL(n + k - 1, n - 1) + (k == 0 ? 0 : k * std::log1p(-p)) + XLOGY(n, p);
  return PH_MASS(std::exp(lf), h, k, [=](int32_t j) { return NEGBINOMIAL_SDF(j, p, n, 1); });
}

double NEGBINOMIAL_SDF(int32_t k, double p, int32_t n, double h) {
  if (k < 0) return SDF(1, h);
  return SDF(IBETAC(p, n, k + 1.0), h);
}

// ---- HYPERGEOMETRIC (p share of successes, m draws, n population):
// K = round(n*p) successes, support max(0, m-n+K) .. min(m, K)

namespace {

struct HGEO_SUPPORT {
  int32_t K, LO, HI;
};

HGEO_SUPPORT hgeo_support(double p, int32_t m, int32_t n) {
  int32_t K = ROUND_EVEN(n * p);
  return {K, IMAX(0, m - n + K), IMIN(m, K)};
}

double hgeo_mass(int32_t k, int32_t K, int32_t m, int32_t n) {
  return std::exp(LNBINOMIAL(K, k) + LNBINOMIAL(n - K, m - k) - LNBINOMIAL(n, m));
}

}  // namespace

double HYPERGEOMETRIC_PDF(int32_t k, double p, int32_t m, int32_t n, double h) {
  HGEO_SUPPORT s = hgeo_support(p, m, n);
  if (k < s.LO || k > s.HI) return 0;
  return PH_MASS(hgeo_mass(k, s.K, m, n), h, k,
                 [=](int32_t j) { return HYPERGEOMETRIC_SDF(j, p, m, n, 1); });
}

double HYPERGEOMETRIC_CDF(int32_t k, double p, int32_t m, int32_t n) {
  HGEO_SUPPORT s = hgeo_support(p, m, n);
  if (k < s.LO) return 0;
  if (k > s.HI) return 1;
  double sum = 0;
  for (int32_t j = s.LO; j <= k; ++j) sum += hgeo_mass(j, s.K, m, n);
  return sum;
}

double HYPERGEOMETRIC_SDF(int32_t k, double p, int32_t m, int32_t n, double h) {
  HGEO_SUPPORT s = hgeo_support(p, m, n);
  if (k < s.LO) return SDF(1, h);
  if (k > s.HI) return SDF(0, h);
  if (k < static_cast<double>(m) * s.K / n) return SDF(complement(HYPERGEOMETRIC_CDF(k, p, m, n)), h);
  double tail = 0;
  for (int32_t j = k + 1; j <= s.HI; ++j) tail += hgeo_mass(j, s.K, m, n);
  return SDF(tail, h);
}

// ---- NEGHYPERGEOMETRIC (p share of successes, m successes wanted,
// n population): draws until the m-th success, support m .. m+n-K

namespace {

double nhgeo_mass(int32_t k, int32_t K, int32_t m, int32_t n) {
  return std::exp(LNBINOMIAL(K, m - 1) + LNBINOMIAL(n - K, k - m) - LNBINOMIAL(n, k - 1) +
                  std::log(static_cast<double>(K - m + 1)) - std::log(static_cast<double>(n - k + 1)));
}

}  // namespace

double NEGHYPERGEOMETRIC_PDF(int32_t k, double p, int32_t m, int32_t n, double h) {
  int32_t K = ROUND_EVEN(n * p);
  if (k < m || k > m + n - K) return 0;
  return PH_MASS(nhgeo_mass(k, K, m, n), h, k,
                 [=](int32_t j) { return NEGHYPERGEOMETRIC_SDF(j, p, m, n, 1); });
}

double NEGHYPERGEOMETRIC_CDF(int32_t k, double p, int32_t m, int32_t n) {
  int32_t K = ROUND_EVEN(n * p);
  if (k < m) return 0;
  if (k > m + n - K) return 1;
  double sum = 0;
  for (int32_t j = m; j <= k; ++j) sum += nhgeo_mass(j, K, m, n);
  return sum;
}

double NEGHYPERGEOMETRIC_SDF(int32_t k, double p, int32_t m, int32_t n, double h) {
  int32_t K = ROUND_EVEN(n * p);
  int32_t hi = m + n - K;
  if (k < m) return SDF(1, h);
  if (k > hi) return SDF(0, h);
  double mean = static_cast<double>(m) * (n + 1) / (K + 1);
  if (k < mean) return SDF(complement(NEGHYPERGEOMETRIC_CDF(k, p, m, n)), h);
  double tail = 0;
  for (int32_t j = k + 1; j <= hi; ++j) tail += nhgeo_mass(j, K, m, n);
  return SDF(tail, h);
}

// ---- POLYAEGGENBERGER (p initial share, n draws, c added per draw)

namespace {

// ln of the product of (x + i*c) for i = 0 .. count-1 (an empty product is 1).
double ln_rising(double x, double c, int32_t count) {
  double sum = 0;
  for (int32_t i = 0; i < count; ++i) sum += std::log(x + i * c);
  return sum;
}

double polya_mass(int32_t k, double p, int32_t n, double c) {
  return std::exp(LNBINOMIAL(n, k) + ln_rising(p, c, k) + ln_rising(1 - p, c, n - k) -
                  ln_rising(1, c, n));
}

}  // namespace

double POLYAEGGENBERGER_PDF(int32_t k, double p, int32_t n, double c, double h) {
  if (k < 0 || k > n) return 0;
  return PH_MASS(polya_mass(k, p, n, c), h, k,
                 [=](int32_t j) { return POLYAEGGENBERGER_SDF(j, p, n, c, 1); });
}

double POLYAEGGENBERGER_CDF(int32_t k, double p, int32_t n, double c) {
  if (k < 0) return 0;
  if (k > n) return 1;
  double sum = 0;
  for (int32_t j = 0; j <= k; ++j) sum += polya_mass(j, p, n, c);
  return sum;
}

double POLYAEGGENBERGER_SDF(int32_t k, double p, int32_t n, double c, double h) {
  if (k < 0) return SDF(1, h);
  if (k > n) return SDF(0, h);
  if (k < n * p) return SDF(complement(POLYAEGGENBERGER_CDF(k, p, n, c)), h);
  double tail = 0;
  for (int32_t j = k + 1; j <= n; ++j) tail += polya_mass(j, p, n, c);
  return SDF(tail, h);
}

// ---- THOMAS (a mean number of clusters, b mean of each cluster's extra
// count): a Poisson(a) number of clusters of 1 + Poisson(b) members

namespace {

// e^-a * sum over j of (a^j/j!) e^(-j b) (j b)^(k-j)/(k-j)!, each term in
// logs so large k neither overflows nor underflows early.
double thomas_mass(int32_t k, double a, double b) {
  if (k == 0) return std::exp(-a);
  double sum = 0;
  for (int32_t j = 1; j <= k; ++j) {
    double lt = XLOGY(j, a) - LNFACT(j) - j * b + XLOGY(k - j, j * b) -
                (k == j ? 0 : LNFACT(k - j));
    sum += std::exp(lt - a);
    if (std::isnan(sum)) break;  // a parameter outside the law's range: no later term mends it
  }
  return sum;
}

}  // namespace

double THOMAS_PDF(int32_t k, double a, double b, double h) {
  if (k < 0) return 0;
  return PH_MASS(thomas_mass(k, a, b), h, k, [=](int32_t j) { return THOMAS_SDF(j, a, b, 1); });
}

// Past the mean a mass that underflows to 0 ends the sum: every later one is
// smaller still.
double THOMAS_CDF(int32_t k, double a, double b) {
  if (k < 0) return 0;
  double mean = a * (1 + b);
  double sum = 0;
  for (int32_t j = 0; j <= k; ++j) {
    double f = thomas_mass(j, a, b);
    sum += f;
    if (f == 0 && j > mean) break;
  }
  return sum;
}

// Above the mean the upper tail is summed itself until its terms no longer
// count; 1 - CDF would leave only rounding there.
double THOMAS_SDF(int32_t k, double a, double b, double h) {
  if (k < 0) return SDF(1, h);
  if (k < a * (1 + b)) return SDF(complement(THOMAS_CDF(k, a, b)), h);
  double tail = 0;
  for (int64_t j = static_cast<int64_t>(k) + 1; j <= DISC_ARG_LIMIT; ++j) {
    double f = thomas_mass(static_cast<int32_t>(j), a, b);
    tail += f;
    // Written so that a mass that is not a number (a parameter outside the
    // law's range) ends the sum too, instead of running to the argument limit.
    if (!(f > tail * 1e-17)) break;
  }
  return SDF(tail, h);
}

// ---- LOGSERIES (p; support 1, 2, ...)

double LOGSERIES_PDF(int32_t k, double p, double h) {
  if (k <= 0) return 0;
  double f = -std::exp(k * std::log(p)) / (k * std::log1p(-p));
  return PH_MASS(f, h, k, [=](int32_t j) { return LOGSERIES_SDF(j, p, 1); });
}

// 1 + (sum of p^j/j for j <= k)/ln(1-p) near the start; once the survival
// is small (bounded by p^(k+1)/((k+1)(1-p)|ln(1-p)|)) the tail sum itself,
// whose terms shrink at least by p each.
double LOGSERIES_SDF(int32_t k, double p, double h) {
  if (k <= 0) return SDF(1, h);
  double ln1mp = std::log1p(-p);
  double bound = std::exp((k + 1.0) * std::log(p)) / ((k + 1.0) * (1 - p) * -ln1mp);
  if (bound >= 0.5) {
    double sum = 0;
    double power = 1;
    for (int32_t j = 1; j <= k; ++j) {
      power *= p;
      sum += power / j;
    }
    return SDF(1 + sum / ln1mp, h);
  }
  double tail = 0;
  double power = std::exp(k * std::log(p));
  for (int64_t j = k + 1; j <= k + LOGSERIES_MAX_TERMS; ++j) {
    power *= p;
    double term = power / static_cast<double>(j);
    tail += term;
    if (term <= tail * 1e-17) break;
  }
  return SDF(-tail / ln1mp, h);
}

// ---- ZIPF (a; mass k^-(a+1)/zeta(a+1) on 1, 2, ...)

namespace {

// The sum of j^-s for j >= first: direct terms until j is large against s,
// then the Euler-Maclaurin remainder with four correction terms.  For a
// large s the direct terms fall so fast that they stop counting long before
// j reaches 8 s: the sum ends there, since with j below 8 s + 30 the rest is
// at most about nine times the last term, below the sum's rounding.
double zipf_tail(int32_t first, double s) {
  double start = MAX(first, 8 * s + 30);
  double sum = 0;
  double j = first;
  for (; j < start; j += 1) {
    double term = std::exp(-s * std::log(j));
    if (!(term > sum * 1e-17)) return sum + term;
    sum += term;
  }
  double ln = std::log(j);
  double p0 = std::exp(-s * ln);
  double inv = 1 / j;
  sum += p0 * j / (s - 1) + p0 / 2 + s * p0 * inv / 12 -
         s * (s + 1) * (s + 2) * p0 * inv * inv * inv / 720 +
         s * (s + 1) * (s + 2) * (s + 3) * (s + 4) * p0 * std::pow(inv, 5) / 30240;
  return sum;
}

}  // namespace

double ZIPF_PDF(int32_t k, double a, double h) {
  if (k < 1) return 0;
  double f = std::exp(-(a + 1) * std::log(static_cast<double>(k))) / ZETA(a + 1);
  return PH_MASS(f, h, k, [=](int32_t j) { return ZIPF_SDF(j, a, 1); });
}

double ZIPF_SDF(int32_t k, double a, double h) {
  if (k <= 0) return SDF(1, h);
  return SDF(zipf_tail(k + 1, a + 1) / ZETA(a + 1), h);
}

}  // namespace tav
