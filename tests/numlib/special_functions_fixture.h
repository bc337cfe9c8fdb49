// Shared set-up for the special-function tests: library start-up, the
// math-error death test, captured warnings and the error bounds that the
// tables use.  Boost.Math serves only as the independent reference.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>
#include <cmath>
#include <cstdio>
#include <functional>
#include <string>

#include "base/fatal.h"
#include "numlib/math_fixture.h"
#include "numlib/mathrules.h"
#include "numlib/numtext.h"
#include "numlib/special_functions.h"

namespace tav {
namespace special_functions_test {

class SpecialFunctionTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    INIT_MATH();
    INIT_SPECIAL_FUNCTIONS();
  }
};

using tav::STDOUT_TO_STDERR;

inline std::string LITERAL_REGEX(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (std::string("\\^$.|?*+()[]{}").find(c) != std::string::npos) out.push_back('\\');
    out.push_back(c);
  }
  return out;
}

// The report line of a failed argument check at the empty source position:
// "Bad " + label + the check's text + the value in REALSTRING(x, 2, 8).
inline std::string CHECK_REPORT(const std::string& label, const std::string& text, double x) {
  return "^" + LITERAL_REGEX("(0,0) Error (math): Bad " + label + text + REALSTRING(x, 2, 8)) + "\n$";
}

inline const std::string GT0 = " should be > 0 but = ";
inline const std::string GE0 = " should be >= 0 but = ";
inline const std::string PROB = " should be > 0 and < 1 but = ";
inline const std::string COR = " should be >= -1 and =< 1 but = ";

#define EXPECT_CHECK_FAILS(statement, label, text, value)                     \
  EXPECT_EXIT(                                                                \
      {                                                                       \
        STDOUT_TO_STDERR();                                                   \
        statement;                                                            \
      },                                                                      \
      ::testing::ExitedWithCode(1), CHECK_REPORT(label, text, value))

// Everything a computation writes to standard output.
inline std::string STDOUT_OF(const std::function<void()>& work) {
  ::testing::internal::CaptureStdout();
  work();
  std::fflush(stdout);
  return ::testing::internal::GetCapturedStdout();
}

// |got - want| <= tol * |want|.
inline ::testing::AssertionResult REL_NEAR(double got, long double want, double tol) {
  long double err = std::fabs(static_cast<long double>(got) - want);
  if (err <= tol * std::fabs(want)) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "got " << got << ", want " << static_cast<double>(want)
                                       << ", relative error " << static_cast<double>(err / std::fabs(want))
                                       << " > " << tol;
}

// Relative rounding error of exp(L) when L is a sum of logarithms of total
// size `size`: each term carries about one unit of 1.1e-16 of itself, and
// the exponential turns that absolute error of L into a relative one.
inline double EXP_OF_LOGS_ERROR(double size) { return 2.5e-16 * size; }

}  // namespace special_functions_test
}  // namespace tav
