/*
 * Checks numlib's text formatters against fixed expected strings. It covers reals in automatic,
 * fixed and scientific notation, complex pairs, integers in other bases, durations and padded
 * integers. The fixture starts the math library before each test and turns symbolic infinity back
 * on afterwards. Further tests cover the 255-character cap, the exit on a bad base, and the
 * shortest text that reads back as the same double.
 */
#include <gtest/gtest.h>
#include <unistd.h>
#include <climits>
#include <cmath>
#include <cstdio>
#include <iterator>
#include <limits>
#include <string>

#include "base/fatal.h"
#include "numlib/mathrules.h"
#include "numlib/numtext.h"

namespace tav {
namespace {

const double NaN = std::numeric_limits<double>::quiet_NaN();
// IEEE infinity is separate from INFPATTERN, and the table expects both to print as "+oo" while
// symbols are on.
const double IEEE_INF = std::numeric_limits<double>::infinity();

class NumText : public ::testing::Test {
 protected:
  void SetUp() override { INIT_MATH(); }
  // NumericInfinityWhenSymbolsOff sets SYMBOLINFIN to false. Restoring it here keeps later tests,
  // which expect "+oo", from getting numeric text instead.
  void TearDown() override { SYMBOLINFIN = true; }
};

// Every formatter's edge cases, one table: the text produced and the text
// wanted.
struct TEXT_CASE {
  // The formatter's output is already built when the table is built, so each row compares finished
  // strings.
  std::string got;
  const char* want;
};

TEST_F(NumText, EdgeCases) {
  // Every call runs while the array is built, before any check. A bad row therefore fails alone
  // instead of stopping the rest. For example, 0.0123 comes out in fixed notation with digits 4
  // but in scientific notation with digits 8.
  const TEXT_CASE cases[] = {
      // automatic notation
      {REALSTRING(1.5, 10, 4), "1.50000000"},
      {REALSTRING(-1.5, 10, 4), "-1.5000000"},
      {REALSTRING(0.0123, 10, 4), "0.01230000"},
      {REALSTRING(0.0123, 10, 8), " 1.23E-002"},
      {REALSTRING(-0.0123, 10, 4), "-0.0123000"},
      {REALSTRING(123456789012.0, 10, 4), " 1.23E+011"},
      {REALSTRING(1234567890.0, 10, 4), "1234567890"},
      {REALSTRING(1.5, 2, 8), " 2"},
      {REALSTRING(1.5, 1, 1), "2"},
      {REALSTRING(0.5, 2, 8), " 5.0E-001"},
      {REALSTRING(0.0, 10, 4), "0.00000000"},
      {REALSTRING(-1e-310, 10, 4), "0.00000000"},
      {REALSTRING(12345.678, 8, 3), "12345.68"},
      {REALSTRING(0.1, 10, 4), "0.10000000"},
      {REALSTRING(0.01, 10, 8), " 1.00E-002"},
      {REALSTRING(2.0 / 3, 30, 4), "             0.666666666666667"},
      {REALSTRING(0.99996, 9, 8), " 1.0E+000"},
      {REALSTRING(0.3141592653589793, 22, 21), " 3.14159265358979E-001"},
      {REALSTRING(-1000.0, 5, 4), "-1.0E+003"},
      // integer digits counted exactly where ln/ln 10 misrounds
      {REALSTRING(1000.0, 5, 4), " 1000"},
      {REALSTRING(1000.0, 4, 4), "1000"},
      {REALSTRING(1e6, 8, 4), " 1000000"},
      {REALSTRING(1e9, 11, 4), " 1000000000"},
      {REALSTRING(1e12, 14, 4), " 1000000000000"},
      {REALSTRING(1e12, 13, 4), "1000000000000"},
      // fixed notation, left- and right-justified
      {REALSTRING(3.14159, -10, 2), "3.14      "},
      {REALSTRING(3.14159, -2, 2), "3.14"},
      {REALSTRING(3.14159, 10, -2), "      3.14"},
      {REALSTRING(6.01, 1, -2), "6.01"},
      {REALSTRING(2.5, 5, 0), "    3"},
      {REALSTRING(-2.5, 5, 0), "   -3"},
      {REALSTRING(-0.001, 8, -2), "   -0.00"},
      {REALSTRING(0.125, 10, -2), "      0.13"},
      {REALSTRING(1.005, 6, -2), "  1.00"},  // the double lies below 1.005
      {REALSTRING(2.675, 6, -2), "  2.67"},
      {REALSTRING(9.9999, 4, -2), "10.00"},
      {REALSTRING(1.0, 4, -20), "1.000000000000000"},
      {REALSTRING(1e35, 1, 0), "99999999999999996863366107917975552"},
      {REALSTRING(1e36, 10, -2), " 1.00E+036"},
      {REALSTRING(3.141592653589793e40, 22, 0), " 3.14159265358979E+040"},
      {REALSTRING(1e40, -12, 2), "1.0000E+040 "},
      // scientific notation rounds half up
      {REALSTRING(1.23465e12, 12, 4), " 1.2347E+012"},
      {REALSTRING(1.23456e12, 12, 4), " 1.2346E+012"},
      {REALSTRING(-1.23465e12, 12, 4), "-1.2347E+012"},
      // infinities and not-a-number
      {REALSTRING(NaN, 5, 2), "NaN  "},
      {REALSTRING(NaN, 2, 2), "Na"},
      {REALSTRING(INFPATTERN, 5, 2), "+oo  "},
      {REALSTRING(INFPATTERN, 0, 2), ""},
      {REALSTRING(IEEE_INF, 3, 2), "+oo"},
      {REALSTRING(NEGINFPATTERN, 4, 2), "-oo "},
      {REALSTRING(-IEEE_INF, 30, 2), "-oo                        "},
      // complex numbers
      {CXSTRING({1, -2}, 6, 2), "1.0000-2.0000i"},
      {CXSTRING({1, 2}, 6, 2), "1.0000+2.0000i"},
      {CXSTRING({0, 0}, 4, -1), " 0.0+ 0.0i"},
      {CXSTRING({-0.5, 0.25}, -5, 2), "-0.50+0.25 i"},
      {CXGNUSTRING({1, -2}, 6, 2), "{1.0000, -2.000}"},
      {CXGNUSTRING({-0.5, 0.25}, -5, 2), "{-0.50, 0.25 }"},
      // integers and times
      {TOBASE(255, 16), "FF"},
      {TOBASE(-5, 2), "-101"},
      {TOBASE(0, 7), "0"},
      {TOBASE(INT_MIN, 16), "-80000000"},
      {TOBASE(INT_MAX, 36), "ZIK0ZJ"},
      {TOBASE(35, 36), "Z"},
      {SECONDS2TIMESTR(3725), "01:02:05"},
      {SECONDS2TIMESTR(90000), "25:00:00"},
      {SECONDS2TIMESTR(0), "00:00:00"},
      {SECONDS2TIMESTR(360000), "100:00:00"},
      {PADINT(7, 3, '0'), "007"},
      {PADINT(1234, 2, '0'), "1234"},
      {PADINT(-7, 4, '0'), "00-7"},
      {PADINT(5, 3, '*'), "**5"},
      {INT2STR(42, 5), "   42"},
      {INT2STR(-42, 1), "-42"},
      {INT2STR(INT_MIN, 0), "-2147483648"},
  };
  // The zero-based index in the message points to the failing row in table order.
  for (size_t i = 0; i < std::size(cases); ++i) EXPECT_EQ(cases[i].got, cases[i].want) << "case " << i;
}

TEST_F(NumText, NumericInfinityWhenSymbolsOff) {
  // With symbols off, infinities print as a large finite number in scientific notation, but NaN
  // still prints as padded "NaN".
  SYMBOLINFIN = false;
  EXPECT_EQ(REALSTRING(INFPATTERN, 10, 4), " 8.99E+307");
  // Width 22 gives more mantissa digits, as with the 0.314 row in the table.
  EXPECT_EQ(REALSTRING(IEEE_INF, 22, 4), " 8.98846567431186E+307");
  EXPECT_EQ(REALSTRING(-IEEE_INF, 10, 4), "-8.99E+307");
  EXPECT_EQ(REALSTRING(NaN, 4, 2), "NaN ");
}

TEST_F(NumText, TextsAreCutAt255) {
  // Right-justified text 300 wide is cut to 255 characters. The expected result shows that only
  // the leading blanks survive, so the digits are lost.
  std::string right = REALSTRING(1.0, 300, -2);
  EXPECT_EQ(right, std::string(255, ' '));
  // Left-justified text keeps its digits at the front and loses trailing padding at the cut.
  std::string left = REALSTRING(1.0, -300, 2);
  EXPECT_EQ(left.size(), 255u);
  EXPECT_EQ(left.substr(0, 5), "1.00 ");
  // Extreme widths and digit counts, including INT_MIN and INT_MAX, still give exactly 255
  // characters.
  EXPECT_EQ(REALSTRING(1.0, INT_MIN, INT_MIN).size(), 255u);
  EXPECT_EQ(REALSTRING(0.5, INT_MAX, INT_MAX).size(), 255u);
}

TEST_F(NumText, BadBaseStopsInOrder) {
  // The error text goes to standard output, so the child flushes it and then points stdout at
  // stderr, where EXPECT_EXIT matches. Flushing first keeps earlier buffered output out of the
  // match. This pattern is anchored at both ends.
  EXPECT_EXIT(
      {
        std::fflush(stdout);
        dup2(2, 1);
        TOBASE(5, 1);
      },
      ::testing::ExitedWithCode(EXIT_ERROR), "^Can't convert a number to base 1\n$");
  // This pattern is unanchored, so it only has to appear somewhere in stderr.
  EXPECT_EXIT(
      {
        std::fflush(stdout);
        dup2(2, 1);
        TOBASE(5, 37);
      },
      ::testing::ExitedWithCode(EXIT_ERROR), "Can't convert a number to base 37\n");
}

// The shortest text that reads back as the very same double.
TEST(ExactRealString, ReadsBackAsTheSameDouble) {
  // The inputs include a value near the top of the double range, and the double just above 1,
  // which differs from 1 only in its last bit.
  for (double x : {0.1, 1.0 / 3, -2.5, 1e-300, 421.335935273226, 4.49423283715579e307,
                   std::nextafter(1.0, 2.0)})
    EXPECT_EQ(std::stod(EXACTREALSTRING(x)), x) << x;
  // Shortest means 0.1 prints as "0.1", not as its longer exact binary value.
  EXPECT_EQ(EXACTREALSTRING(0.1), "0.1");
  EXPECT_EQ(EXACTREALSTRING(-2.5), "-2.5");
  // Special values print as "NaN", "Inf" and "-Inf" here, not as REALSTRING's "+oo" and "-oo".
  EXPECT_EQ(EXACTREALSTRING(std::numeric_limits<double>::quiet_NaN()), "NaN");
  EXPECT_EQ(EXACTREALSTRING(std::numeric_limits<double>::infinity()), "Inf");
  EXPECT_EQ(EXACTREALSTRING(-std::numeric_limits<double>::infinity()), "-Inf");
}

}  // namespace
}  // namespace tav
