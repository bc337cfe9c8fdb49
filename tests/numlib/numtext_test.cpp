#include "numlib/numtext.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <climits>
#include <cmath>
#include <cstdio>
#include <limits>

#include "numlib/mathrules.h"

namespace tav {
namespace {

const double NaN = std::numeric_limits<double>::quiet_NaN();
const double IEEE_INF = std::numeric_limits<double>::infinity();

class NumText : public ::testing::Test {
 protected:
  void SetUp() override { INIT_MATH(); }
  void TearDown() override { SYMBOLINFIN = true; }
};

struct REAL_CASE {
  double x;
  int32_t w, d;
  const char* text;
};

TEST_F(NumText, RealStringCases) {
  const REAL_CASE cases[] = {
      // automatic notation
      {1.5, 10, 4, "1.50000000"},
      {-1.5, 10, 4, "-1.5000000"},
      {0.0123, 10, 4, "0.01230000"},
      {0.0123, 10, 8, " 1.23E-002"},
      {-0.0123, 10, 4, "-0.0123000"},
      {123456789012.0, 10, 4, " 1.23E+011"},
      {1234567890.0, 10, 4, "1234567890"},
      {1.5, 2, 8, " 2"},
      {1.5, 1, 1, "2"},
      {0.5, 2, 8, " 5.0E-001"},
      {0.0, 10, 4, "0.00000000"},
      {-1e-310, 10, 4, "0.00000000"},
      {12345.678, 8, 3, "12345.68"},
      {0.1, 10, 4, "0.10000000"},
      {0.01, 10, 8, " 1.00E-002"},
      {2.0 / 3, 30, 4, "             0.666666666666667"},
      {0.99996, 9, 8, " 1.0E+000"},
      {0.3141592653589793, 22, 21, " 3.14159265358979E-001"},
      {-1000.0, 5, 4, "-1.0E+003"},
      // integer digits counted exactly where ln/ln 10 misrounds
      {1000.0, 5, 4, " 1000"},
      {1000.0, 4, 4, "1000"},
      {1e6, 8, 4, " 1000000"},
      {1e9, 11, 4, " 1000000000"},
      {1e12, 14, 4, " 1000000000000"},
      {1e12, 13, 4, "1000000000000"},
      // fixed notation, left- and right-justified
      {3.14159, -10, 2, "3.14      "},
      {3.14159, -2, 2, "3.14"},
      {3.14159, 10, -2, "      3.14"},
      {6.01, 1, -2, "6.01"},
      {2.5, 5, 0, "    3"},
      {-2.5, 5, 0, "   -3"},
      {-0.001, 8, -2, "   -0.00"},
      {0.125, 10, -2, "      0.13"},
      {1.005, 6, -2, "  1.00"},  // the double lies below 1.005
      {2.675, 6, -2, "  2.67"},
      {9.9999, 4, -2, "10.00"},
      {1.0, 4, -20, "1.000000000000000"},
      {1e35, 1, 0, "99999999999999996863366107917975552"},
      {1e36, 10, -2, " 1.00E+036"},
      {3.141592653589793e40, 22, 0, " 3.14159265358979E+040"},
      {1e40, -12, 2, "1.0000E+040 "},
      // scientific notation rounds half up
      {1.23465e12, 12, 4, " 1.2347E+012"},
      {1.23456e12, 12, 4, " 1.2346E+012"},
      {-1.23465e12, 12, 4, "-1.2347E+012"},
      // infinities and not-a-number
      {NaN, 5, 2, "NaN  "},
      {NaN, 2, 2, "Na"},
      {INFPATTERN, 5, 2, "+oo  "},
      {INFPATTERN, 0, 2, ""},
      {IEEE_INF, 3, 2, "+oo"},
      {NEGINFPATTERN, 4, 2, "-oo "},
      {-IEEE_INF, 30, 2, "-oo                        "},
  };
  for (const REAL_CASE& c : cases) {
    EXPECT_EQ(REALSTRING(c.x, c.w, c.d), c.text) << "x=" << c.x << " w=" << c.w << " d=" << c.d;
  }
}

TEST_F(NumText, NumericInfinityWhenSymbolsOff) {
  SYMBOLINFIN = false;
  EXPECT_EQ(REALSTRING(INFPATTERN, 10, 4), " 8.99E+307");
  EXPECT_EQ(REALSTRING(IEEE_INF, 22, 4), " 8.98846567431186E+307");
  EXPECT_EQ(REALSTRING(-IEEE_INF, 10, 4), "-8.99E+307");
  EXPECT_EQ(REALSTRING(NaN, 4, 2), "NaN ");
}

TEST_F(NumText, TextsAreCutAt255) {
  std::string right = REALSTRING(1.0, 300, -2);
  EXPECT_EQ(right, std::string(255, ' '));
  std::string left = REALSTRING(1.0, -300, 2);
  EXPECT_EQ(left.size(), 255u);
  EXPECT_EQ(left.substr(0, 5), "1.00 ");
  EXPECT_EQ(REALSTRING(1.0, INT_MIN, INT_MIN).size(), 255u);
  EXPECT_EQ(REALSTRING(0.5, INT_MAX, INT_MAX).size(), 255u);
}

struct COMPLEX_CASE {
  COMPLEX z;
  int32_t w, d;
  const char* text;
  const char* gnu;
};

TEST_F(NumText, ComplexStrings) {
  const COMPLEX_CASE cases[] = {
      {{1, -2}, 6, 2, "1.0000-2.0000i", "{1.0000, -2.000}"},
      {{1, 2}, 6, 2, "1.0000+2.0000i", "{1.0000, 2.0000}"},
      {{0, 0}, 4, -1, " 0.0+ 0.0i", "{ 0.0,  0.0}"},
      {{-0.5, 0.25}, -5, 2, "-0.50+0.25 i", "{-0.50, 0.25 }"},
  };
  for (const COMPLEX_CASE& c : cases) {
    EXPECT_EQ(CXSTRING(c.z, c.w, c.d), c.text);
    EXPECT_EQ(CXGNUSTRING(c.z, c.w, c.d), c.gnu);
  }
}

TEST_F(NumText, IntegerAndTimeFormatters) {
  struct CASE {
    std::string got, want;
  };
  const CASE cases[] = {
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
  for (const CASE& c : cases) EXPECT_EQ(c.got, c.want);
}

TEST_F(NumText, BadBaseStopsInOrder) {
  EXPECT_EXIT(
      {
        std::fflush(stdout);
        dup2(2, 1);
        TOBASE(5, 1);
      },
      ::testing::ExitedWithCode(0), "^Can't convert a number to base 1\n$");
  EXPECT_EXIT(
      {
        std::fflush(stdout);
        dup2(2, 1);
        TOBASE(5, 37);
      },
      ::testing::ExitedWithCode(0), "Can't convert a number to base 37\n");
}

}  // namespace
}  // namespace tav
