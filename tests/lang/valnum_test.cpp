/*
 * Tests VALNUM, which turns one text token into a validity flag, a kind (integer, real, or complex
 * with only an imaginary part) and a value. Every test feeds a table of Case rows through the
 * shared check helper. SetUp calls INIT_MATH, so each VALNUM call runs after it. The rows cover
 * suffixes, exponents, bases, Roman numerals, clock times, dates given as Julian day numbers,
 * mixed fractions, hour and angle forms, 32-bit integer limits, and byte encodings of the micro
 * and degree signs.
 */
#include <gtest/gtest.h>
#include <climits>
#include <cmath>
#include <limits>
#include <string>

#include "lang/valnum.h"

namespace tav {
namespace {

// Expected where overflow or division gives infinity instead of a refusal, as in "1E400" and
// "1_1/0".
const double INF = std::numeric_limits<double>::infinity();
// Angle forms are expected in radians, so a row such as "45`" is compared with 45 * DEG.
const double DEG = 3.141592653589793 / 180;  // radians per degree

// Julian day numbers of the dates used below (independently known).
constexpr double JUN_30_1961 = 2437481;
constexpr double JAN_1_2000 = 2451545;
constexpr double FEB_29_2000 = 2451604;
constexpr double MAR_3_2001 = 2451972;

constexpr bool OK = true;
constexpr bool BAD = false;

// One expected parse outcome. For BAD rows the kind and value are placeholders that check never
// compares.
struct Case {
  const char* text;
  bool valid;
  NUM_TYPE kind;
  double value;  // the integer, the real, or the imaginary part
};

class Valnum : public ::testing::Test {
 protected:
  // Runs before each test, so every VALNUM call in the case tables follows INIT_MATH.
  void SetUp() override { INIT_MATH(); }

  // Validity is asserted first and BAD rows stop there. ASSERT_* returns only from this helper, so
  // after a failing row the test's loop still goes on to the next row.
  static void check(const Case& c) {
    VALNUM_RESULT r = VALNUM(c.text);
    ASSERT_EQ(r.VALID, c.valid) << "\"" << c.text << "\"";
    if (!c.valid) return;
    ASSERT_EQ(r.KIND, c.kind) << c.text;
    switch (c.kind) {
      case IS_INT:
        // Integers are compared exactly both as IVAL and as RVAL, so an integer result must also
        // carry its value as a double: "42" needs IVAL 42 and RVAL 42.0.
        EXPECT_EQ(r.IVAL, static_cast<int32_t>(c.value)) << c.text;
        EXPECT_EQ(r.RVAL, c.value) << c.text;
        break;
      case IS_REAL:
        // EXPECT_DOUBLE_EQ allows a few units in the last place, because scaled results such as
        // "2.5m" giving 0.0025 need not be exact.
        EXPECT_DOUBLE_EQ(r.RVAL, c.value) << c.text;
        break;
      case IS_COMPLEX:
        // The real part must be exactly zero and RVAL must mirror the imaginary part: "3i" gives
        // IM 3 and RVAL 3.
        EXPECT_EQ(r.CVAL.RE, 0.0) << c.text;
        EXPECT_DOUBLE_EQ(r.CVAL.IM, c.value) << c.text;
        EXPECT_EQ(r.RVAL, r.CVAL.IM) << c.text;
        break;
    }
  }
};

TEST_F(Valnum, EdgeCases) {
  // Worked cases: "5E" is read as a suffix giving 5e18, while "5e" with no digits is refused.
  // "5Ei" is 5 * 2^60. "12:60" rolls over to 13.0 and "24:00" wraps to 0. "31D2M2001Y" runs past
  // the 28 days of February into March 3.
  const Case cases[] = {
      // plain numbers
      {"42", OK, IS_INT, 42},
      {"1.5", OK, IS_REAL, 1.5},
      {"2.", OK, IS_REAL, 2.0},
      {"-.5", OK, IS_REAL, -0.5},
      {".5", BAD, IS_INT, 0},
      {"", BAD, IS_INT, 0},
      // multiplier suffixes always make the kind real
      {"5k", OK, IS_REAL, 5000.0},
      {"2.5m", OK, IS_REAL, 0.0025},
      {"4Ki", OK, IS_REAL, 4096.0},
      {"3da", OK, IS_REAL, 30.0},
      {"5%", OK, IS_REAL, 0.05},
      // exponents, and the suffixes that look like one
      {"5E", OK, IS_REAL, 5e18},
      {"5E3", OK, IS_REAL, 5000.0},
      {"5e", BAD, IS_INT, 0},
      {"5Ei", OK, IS_REAL, 5764607523034234880.0},
      {"1E+3", BAD, IS_INT, 0},
      {"1.5E-3i", OK, IS_COMPLEX, 0.0015},
      {"3i", OK, IS_COMPLEX, 3},
      // bases
      {"16XFF", OK, IS_INT, 255},
      {"16xff", OK, IS_INT, 255},
      {"-16XFF", OK, IS_INT, -255},
      {"2X102", BAD, IS_INT, 0},
      {"16X", BAD, IS_INT, 0},
      {"0X12", BAD, IS_INT, 0},
      // Roman numerals
      {"0RXIV", OK, IS_INT, 14},
      {"0Rxiv", OK, IS_INT, 14},
      {"-0RXIV", OK, IS_INT, -14},
      {"0RIC", BAD, IS_INT, 0},
      {"0RVX", BAD, IS_INT, 0},
      {"0R", BAD, IS_INT, 0},
      {"5RX", BAD, IS_INT, 0},
      // clock times
      {"13:45", OK, IS_REAL, 13.75},
      {"1:30pm", OK, IS_REAL, 13.5},
      {"12:30am", OK, IS_REAL, 0.5},
      {"12:30pm", OK, IS_REAL, 12.5},
      {"13:00pm", BAD, IS_INT, 0},
      {"24:00", OK, IS_REAL, 0.0},
      {"12:60", OK, IS_REAL, 13.0},
      {"12:61", BAD, IS_INT, 0},
      {"12:5", BAD, IS_INT, 0},
      // dates
      {"30jun1961", OK, IS_INT, JUN_30_1961},
      {"30Jun1961", OK, IS_INT, JUN_30_1961},
      {"30D6M1961Y", OK, IS_INT, JUN_30_1961},
      {"6M30D1961Y", OK, IS_INT, JUN_30_1961},
      {"1961Y6M30D", OK, IS_INT, JUN_30_1961},
      {"30D6M1961", BAD, IS_INT, 0},
      {"31D2M2001Y", OK, IS_INT, MAR_3_2001},
      {"30jun1961x", BAD, IS_INT, 0},
      {"-30jun1961", BAD, IS_INT, 0},
      // mixed fractions
      {"1_3/4", OK, IS_REAL, 1.75},
      {"-1_3/4", OK, IS_REAL, -1.75},
      {"1_3/", BAD, IS_INT, 0},
      {"1_3", BAD, IS_INT, 0},
      // hours and angles
      {"2H30'", OK, IS_REAL, 2.5},
      {"45`", OK, IS_REAL, 45 * DEG},
      {"30'30\"", OK, IS_REAL, (30.5 / 60) * DEG},
  };
  // Rows are independent, so a failing row does not hide the rows after it.
  for (const Case& c : cases) check(c);
}

TEST_F(Valnum, MoreOfEachForm) {
  // Worked cases: "1H30'36\"" is 1 + 30/60 + 36/3600 = 1.51. "36XZZ" is 35 * 36 + 35 = 1295.
  // "12:30:15" is 12 + 30.25/60. A decimal minute field such as "45`30.5'" may not be followed by
  // seconds.
  const Case cases[] = {
      {"-", BAD, IS_INT, 0},
      {"-.", BAD, IS_INT, 0},
      {"007", OK, IS_INT, 7},
      {"-0", OK, IS_INT, 0},
      {"2.5e2", OK, IS_REAL, 250},
      {"1e-3", OK, IS_REAL, 0.001},
      {"2E3i", OK, IS_COMPLEX, 2000},
      {"1.5E3x", BAD, IS_INT, 0},
      {"1E400", OK, IS_REAL, INF},  // overflow is an infinity, not an error
      {"1E-400", OK, IS_REAL, 0},
      {"2.5xy", BAD, IS_INT, 0},  // only suffixes and exponents follow a decimal
      {"1.5jan2000", BAD, IS_INT, 0},
      {"1.5X3", BAD, IS_INT, 0},
      {"5u", OK, IS_REAL, 5e-6},
      {"5Y", OK, IS_REAL, 5e24},
      {"5y", OK, IS_REAL, 5e-24},
      {"1h", OK, IS_REAL, 100},
      {"7Gi", OK, IS_REAL, 7 * 1073741824.0},
      {"5q", BAD, IS_INT, 0},
      {"2H", BAD, IS_INT, 0},  // a lone H is no suffix (h is)
      {"2.5H30'", BAD, IS_INT, 0},
      {"36XZZ", OK, IS_INT, 36 * 35 + 35},
      {"37X1", BAD, IS_INT, 0},
      {"1X1", BAD, IS_INT, 0},
      {"16XG0", BAD, IS_INT, 0},
      {"0RIIV", OK, IS_INT, 3},  // no full validation
      {"0RMCMXCIX", OK, IS_INT, 1999},
      {"-0RX", OK, IS_INT, -10},
      {"0RXA", BAD, IS_INT, 0},
      {"0RLC", BAD, IS_INT, 0},
      {"0RXM", BAD, IS_INT, 0},
      {"12:30:15", OK, IS_REAL, 12.0 + 30.25 / 60},
      {"1:30PM", OK, IS_REAL, 13.5},
      {"12:30.5", OK, IS_REAL, 12.0 + 30.5 / 60},
      {"0:00am", OK, IS_REAL, 0},
      {"25:00", BAD, IS_INT, 0},
      {"-1:30", BAD, IS_INT, 0},
      {"12:30:61", BAD, IS_INT, 0},
      {"12:30xm", BAD, IS_INT, 0},
      {"12:30:", BAD, IS_INT, 0},
      {"1D1M2000Y", OK, IS_INT, JAN_1_2000},
      {"1d1m2000y", OK, IS_INT, JAN_1_2000},
      {"2000Y1M1D", OK, IS_INT, JAN_1_2000},
      {"1M1D2000Y", OK, IS_INT, JAN_1_2000},
      {"29feb2000", OK, IS_INT, FEB_29_2000},
      {"1JAN2000", OK, IS_INT, JAN_1_2000},
      {"1jan0", BAD, IS_INT, 0},
      {"1jan-5", BAD, IS_INT, 0},
      {"1mon2000", BAD, IS_INT, 0},
      {"0D1M2000Y", BAD, IS_INT, 0},
      {"1D13M2000Y", BAD, IS_INT, 0},
      {"1D1X2000Y", BAD, IS_INT, 0},
      {"1D1M2000YY", BAD, IS_INT, 0},
      {"1D1M", BAD, IS_INT, 0},
      {"-0_1/2", OK, IS_REAL, -0.5},
      {"1_1/0", OK, IS_REAL, INF},
      {"1_3/4x", BAD, IS_INT, 0},
      {"1_/4", BAD, IS_INT, 0},
      {"-2H30'", OK, IS_REAL, -2.5},
      {"-0H30'", OK, IS_REAL, 0.5},  // the sign of a zero leading field is lost
      {"1H30'36\"", OK, IS_REAL, 1.51},
      {"2H30", BAD, IS_INT, 0},
      {"45`30'", OK, IS_REAL, 45.5 * DEG},
      {"45`30'36\"", OK, IS_REAL, 45.51 * DEG},
      {"45`30.5'", OK, IS_REAL, (45 + 30.5 / 60) * DEG},
      {"45`30.5'10\"", BAD, IS_INT, 0},
      {"45`30'36", BAD, IS_INT, 0},
      {"-30'", OK, IS_REAL, -0.5 * DEG},
      {"36\"", OK, IS_REAL, 0.01 * DEG},
      {"30'30\"x", BAD, IS_INT, 0},
      {"30'30'", BAD, IS_INT, 0},
  };
  for (const Case& c : cases) check(c);
}

// Integer results must fit in int32_t in every base, with multiplier suffixes and with huge
// exponents; values outside are refused. The range is asymmetric: "16X80000000" (2^31) is refused,
// but its negation is accepted as INT32_MIN. Thirty-one binary ones give 2^31 - 1.
TEST_F(Valnum, IntegersBeyond32BitsAreRefusedNotWrapped) {
  const Case cases[] = {
      {"2147483647", OK, IS_INT, 2147483647.0},
      {"-2147483648", OK, IS_INT, -2147483648.0},
      {"2147483648", BAD, IS_INT, 0},
      {"-2147483649", BAD, IS_INT, 0},
      {"4294967296", BAD, IS_INT, 0},
      {"16X7FFFFFFF", OK, IS_INT, 2147483647.0},
      {"-16X80000000", OK, IS_INT, -2147483648.0},
      {"16X80000000", BAD, IS_INT, 0},
      {"-16X80000001", BAD, IS_INT, 0},
      {"16X100000000", BAD, IS_INT, 0},
      {"2X1111111111111111111111111111111", OK, IS_INT, 2147483647.0},
      {"36XZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZ", BAD, IS_INT, 0},
      {"99999999999k", BAD, IS_INT, 0},
      {"1E99999999999", BAD, IS_INT, 0},
      {"2147483648.0", OK, IS_REAL, 2147483648.0},  // a decimal has no such limit
  };
  for (const Case& c : cases) check(c);
  // IVAL is compared directly with INT32_MIN, the one value whose negation has no positive int32_t
  // counterpart.
  EXPECT_EQ(VALNUM("-2147483648").IVAL, INT32_MIN);
}

// Each sign is accepted as a single byte in two single-byte encodings or as a two-byte UTF-8
// sequence. A lone lead byte 0xC2, or 0xC2 followed by any other byte, is refused.
TEST_F(Valnum, MicroAndDegreeSignsInEveryEncoding) {
  const Case cases[] = {
      {"5\xE6", OK, IS_REAL, 5e-6},          // console code page
      {"5\xB5", OK, IS_REAL, 5e-6},          // Latin-1
      {"5\xC2\xB5", OK, IS_REAL, 5e-6},      // UTF-8
      {"45\xF8", OK, IS_REAL, 45 * DEG},
      {"45\xB0", OK, IS_REAL, 45 * DEG},
      {"45\xC2\xB0", OK, IS_REAL, 45 * DEG},
      {"45\xF8" "30'", OK, IS_REAL, 45.5 * DEG},
      {"45\xC2\xB0" "30'36\"", OK, IS_REAL, 45.51 * DEG},
      {"-45\xB0" "30'", OK, IS_REAL, -45.5 * DEG},
      {"5\xC2", BAD, IS_INT, 0},
      {"5\xC2\xB1", BAD, IS_INT, 0},
  };
  for (const Case& c : cases) check(c);
}

}  // namespace
}  // namespace tav
