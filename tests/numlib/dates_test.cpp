/*
 * Checks the calendar, angle, coordinate and date-formatting routines of the numerical library
 * against independent references: std::chrono's proleptic Gregorian calendar for day numbers,
 * weekdays and month lengths, and <cmath> for angles and distances. Every test runs in the Dates
 * fixture, which starts the math library in SetUp before the test body. Day numbers count 1
 * January 4713 BC as day 0 and, as the tests show, follow the Julian rules up to 4 October 1582
 * and the Gregorian rules from 15 October 1582. Calls that stop the program on a math error are
 * checked as death tests, with standard output moved to standard error so the fatal report can be
 * matched.
 */
#include <gtest/gtest.h>
#include <unistd.h>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <string>

#include "numlib/dates.h"
#include "numlib/math_fixture.h"
#include "numlib/mathrules.h"

namespace tav {
namespace {

namespace chr = std::chrono;

// Julian day number of 1 January 1970, the epoch of the standard calendar.
constexpr int64_t UNIX_EPOCH_DAYNUMBER = 2440588;

// Independent reference: the standard library's proleptic Gregorian calendar.
int64_t REFERENCE_DAYNUMBER(int y, unsigned m, unsigned d) {
  // The chrono year/month/day path applies the Gregorian rules to every year, so the reference is
  // valid only after the 1582 switch; the tests call it only for dates from 1583 on.
  chr::sys_days days{chr::year{y} / chr::month{m} / chr::day{d}};
  // Days since 1970-01-01 plus the epoch's day number. For example, 2000-01-01 is 10957 days after
  // the epoch, and 10957 + 2440588 = 2451545, the value the first test expects.
  return days.time_since_epoch().count() + UNIX_EPOCH_DAYNUMBER;
}

// Takes day, month, year in that order, like DMY2NDAYS. A false ok flag becomes a non-fatal
// failure that names the date. The day number is returned either way, so the caller's own
// comparison still runs.
int32_t DAYNUMBER(int32_t d, int32_t m, int32_t y) {
  // Starting false means the check passes only if DMY2NDAYS sets the flag to true.
  bool ok = false;
  int32_t n = DMY2NDAYS(d, m, y, ok);
  EXPECT_TRUE(ok) << d << "." << m << "." << y;
  return n;
}

using Dates = MathTest;

// Runs the statement in a child process and expects exit code 1 with the math error report on
// standard error. message_regex is joined to the prefix by string-literal concatenation, so it
// must be a literal. The parentheses of the prefix are escaped for the regex.
#define EXPECT_MATHERROR(statement, message_regex)         \
  EXPECT_EXIT(                                             \
      {                                                    \
        STDOUT_TO_STDERR();                                \
        statement;                                         \
      },                                                   \
      ::testing::ExitedWithCode(1), "Error \\(math\\): " message_regex "\n")

TEST_F(Dates, KnownDayNumbersAndTheGregorianSwitch) {
  EXPECT_EQ(DAYNUMBER(1, 1, 2000), 2451545);
  // The ten dates dropped by the reform make 4 October 1582 (Julian) and 15 October 1582
  // (Gregorian) consecutive day numbers, 2299160 and 2299161.
  EXPECT_EQ(DAYNUMBER(15, 10, 1582), 2299161);
  EXPECT_EQ(DAYNUMBER(4, 10, 1582), 2299160);  // the Julian day before the reform
  int32_t d, m, y;
  NDAYS2DMY(2299160, d, m, y);
  // Day and month are packed as d*10000 + m*100 so that one comparison checks both: 41000 is 4
  // October and 151000 is 15 October.
  EXPECT_EQ(d * 10000 + m * 100, 41000);
  NDAYS2DMY(2299161, d, m, y);
  EXPECT_EQ(d * 10000 + m * 100, 151000);
  EXPECT_EQ(y, 1582);
  // Julian leap rule before the switch: 1500 had a 29 February.
  EXPECT_EQ(DAYNUMBER(29, 2, 1500) + 1, DAYNUMBER(1, 3, 1500));
}

TEST_F(Dates, EveryDayFrom1583To2400MatchesTheCalendarAndConvertsBack) {
  // Walks every calendar day of 1583..2400 in order and advances expected by one per day. Any
  // drift in DMY2NDAYS therefore shows at the first wrong date. Each day also converts back
  // through NDAYS2DMY.
  int64_t expected = REFERENCE_DAYNUMBER(1583, 1, 1);
  for (int32_t y = 1583; y <= 2400; ++y) {
    for (int32_t m = 1; m <= 12; ++m) {
      // The month's length comes from chrono, so leap Februaries, including 1600 and 2000 but not
      // 1700, 1800 and 1900, are taken from the reference rather than from the code under test.
      unsigned last = static_cast<unsigned>(
          chr::year_month_day_last{chr::year{y} / chr::month{static_cast<unsigned>(m)} / chr::last}
              .day());
      // expected is incremented together with d, so when the loops move on it already holds the
      // day number of the next date.
      for (int32_t d = 1; d <= static_cast<int32_t>(last); ++d, ++expected) {
        bool ok = false;
        int32_t n = DMY2NDAYS(d, m, y, ok);
        // ASSERT rather than EXPECT ends the test at the first mismatch instead of reporting every
        // later day.
        ASSERT_TRUE(ok);
        ASSERT_EQ(n, expected) << d << "." << m << "." << y;
        int32_t bd, bm, by;
        NDAYS2DMY(n, bd, bm, by);
        ASSERT_EQ(bd, d);
        ASSERT_EQ(bm, m);
        ASSERT_EQ(by, y);
      }
    }
  }
  // After the loop, expected is one past the last day. Subtracting one checks that the number of
  // days visited matches chrono's span to 31 December 2400.
  EXPECT_EQ(expected - 1, REFERENCE_DAYNUMBER(2400, 12, 31));
}

TEST_F(Dates, DaysBeforeYearOneConvertBackWithoutAYearZero) {
  int32_t d, m, y;
  // y holds the historical year, which has no year zero. The return value is the astronomical
  // year, where 1 BC is 0, so 4713 BC is -4712.
  EXPECT_EQ(NDAYS2DMY(0, d, m, y), -4712);  // the astronomical year
  EXPECT_EQ(d, 1);
  EXPECT_EQ(m, 1);
  EXPECT_EQ(y, -4713);
  EXPECT_EQ(DAYNUMBER(1, 1, -4713), 0);
  // Year -1 is 1 BC, and its last day is followed directly by 1 January AD 1.
  EXPECT_EQ(DAYNUMBER(31, 12, -1) + 1, DAYNUMBER(1, 1, 1));
  // Every day number from 4713 BC to the reform converts back to itself.
  for (int32_t n = -1000; n < GREGORIAN_DAYNUMBER; ++n) {
    NDAYS2DMY(n, d, m, y);
    // The historical year jumps from -1 to 1, so 0 must never come back.
    ASSERT_NE(y, 0);
    ASSERT_EQ(DAYNUMBER(d, m, y), n);
  }
}

TEST_F(Dates, InvalidDatesAreReported) {
  struct Case {
    int32_t d, m, y;
  } cases[] = {{1, 1, 0},     {1, 13, 2000}, {1, 0, 2000},
               {0, 1, 2000},  {32, 1, 2000}, {1, 1, 6000000}};  // the last beyond 32 bits
  for (const Case& c : cases) {
    // ok starts true, so each check proves that DMY2NDAYS clears the flag for year 0, months 0 and
    // 13, days 0 and 32, and a year too large for the day count.
    bool ok = true;
    DMY2NDAYS(c.d, c.m, c.y, ok);
    EXPECT_FALSE(ok) << c.d << "." << c.m << "." << c.y;
  }
  // The month's length is not checked: 31 February lands in March.
  EXPECT_EQ(DAYNUMBER(31, 2, 2001), DAYNUMBER(3, 3, 2001));
}

TEST_F(Dates, LeapYearsAndMonthLengths) {
  EXPECT_FALSE(LEAPYEAR(1900));
  EXPECT_TRUE(LEAPYEAR(2000));
  EXPECT_TRUE(LEAPYEAR(2024));
  EXPECT_FALSE(LEAPYEAR(2023));
  EXPECT_EQ(MONTHDAYS(2, 2000), 29);
  EXPECT_EQ(MONTHDAYS(2, 1900), 28);
  EXPECT_EQ(MONTHDAYS(12, 2023), 31);
  EXPECT_EQ(MONTHDAYS(4, 2023), 30);
  EXPECT_EQ(MONTHDAYS(2, 1500), 29);  // Julian calendar
  // Compares MONTHDAYS and LEAPYEAR with chrono for every month of 1583..2400. This covers the
  // century rule: 1700, 1800, 1900, 2100, 2200 and 2300 are not leap years, while 1600, 2000 and
  // 2400 are.
  for (int32_t y = 1583; y <= 2400; ++y) {
    for (int32_t m = 1; m <= 12; ++m) {
      unsigned last = static_cast<unsigned>(
          chr::year_month_day_last{chr::year{y} / chr::month{static_cast<unsigned>(m)} / chr::last}
              .day());
      ASSERT_EQ(MONTHDAYS(m, y), static_cast<int32_t>(last)) << m << "/" << y;
    }
    ASSERT_EQ(LEAPYEAR(y), chr::year{y}.is_leap()) << y;
  }
}

TEST_F(Dates, MonthDaysStopsOnABadMonthOrAnInconsistentCalendar) {
  // Month 13 and year 0 give the same message, which names the month/year combination whichever
  // part is wrong.
  EXPECT_MATHERROR(MONTHDAYS(13, 2000), "Invalid month/year combination in MONTHDAYS");
  EXPECT_MATHERROR(MONTHDAYS(1, 0), "Invalid month/year combination in MONTHDAYS");
  // So far back that the single-precision day count and its inverse disagree:
  // the walk through the month must stop instead of cycling.
  EXPECT_MATHERROR(MONTHDAYS(4, -11998), "Invalid month/year combination in MONTHDAYS");
}

TEST_F(Dates, WeekdaysAndDaysOfTheYear) {
  EXPECT_EQ(DAY_OF_WEEK(2451545), 7);  // 1 January 2000 was a Saturday
  EXPECT_EQ(DAY_OF_YEAR(DAYNUMBER(31, 12, 2024)), 366);
  EXPECT_EQ(DAY_OF_YEAR(DAYNUMBER(31, 12, 2023)), 365);
  EXPECT_EQ(DAY_OF_YEAR(DAYNUMBER(1, 3, 2024)), 61);
  int32_t first_of_2000 = DAYNUMBER(1, 1, 2000);
  for (int32_t n = DAYNUMBER(1, 1, 1990); n <= DAYNUMBER(31, 12, 2030); ++n) {
    int64_t epoch_days = n - UNIX_EPOCH_DAYNUMBER;
    chr::weekday wd{chr::sys_days{chr::days{epoch_days}}};
    // c_encoding numbers Sunday 0 to Saturday 6. Adding one gives the library's numbering, Sunday
    // 1 to Saturday 7, which is why 1 January 2000, a Saturday, is 7.
    ASSERT_EQ(DAY_OF_WEEK(n), static_cast<int32_t>(wd.c_encoding()) + 1);
    chr::year_month_day ymd{chr::sys_days{chr::days{epoch_days}}};
    // January 1 of the same year. The day difference plus one is the 1-based day of the year; for
    // example, 1 March 2024 is 31 + 29 + 1 = 61.
    chr::sys_days jan1{ymd.year() / 1 / 1};
    ASSERT_EQ(DAY_OF_YEAR(n), (chr::sys_days{chr::days{epoch_days}} - jan1).count() + 1);
  }
  // Day numbers before day 0 still give weekdays 1..7, continuing the cycle.
  EXPECT_EQ(DAY_OF_WEEK(0), 2);  // day 0 was a Monday
  // Day -7 is a whole week before day 0 and gets the same weekday, 2, while day -1 gets 1. So the
  // result stays in 1..7 for negative numbers instead of dropping to 0 or below.
  EXPECT_EQ(DAY_OF_WEEK(-7), 2);
  EXPECT_EQ(DAY_OF_WEEK(-1), 1);
  // 700000 days is exactly 100000 weeks, so a far-past day number must share the weekday of 1
  // January 2000.
  EXPECT_EQ(DAY_OF_WEEK(first_of_2000 - 7 * 100000), 7);
}

TEST_F(Dates, MoonPhaseFollowsTheSynodicMonth) {
  // New moon (1) where (n + 4.867) is a whole number of synodic months, full
  // moon (0) half a month later.
  for (int32_t n : {0, 2451545, 2460000, -5000, -1}) {
    // Rebuilds the expected value: the fraction f of a synodic month after the reference point,
    // folded by |2f - 1| into 0..1.
    double v = (n + 4.867) / 29.53058;
    double fraction = v - std::floor(v);
    EXPECT_NEAR(MOONPHASE(n), std::fabs(2 * fraction - 1), 1e-15) << n;
    EXPECT_GE(MOONPHASE(n), 0.0);
    EXPECT_LE(MOONPHASE(n), 1.0);
  }
  // For n = 25, v is about 1.011, so v - 1 is its fraction. This pins a point just past one full
  // cycle without using floor.
  EXPECT_NEAR(MOONPHASE(25), std::fabs(2 * ((25 + 4.867) / 29.53058 - 1) - 1), 1e-15);
}

TEST_F(Dates, TimesAndNames) {
  // 1 h 2 min 3 s is 3600 + 120 + 3 = 3723 seconds.
  EXPECT_EQ(TIME2SECONDS(1, 2, 3), 3723);
  EXPECT_EQ(TIME2SECONDS(-1, 0, 0), -3600);
  // 3600000000 exceeds INT32_MAX, so the expected value is its 32-bit wrap, -694967296.
  EXPECT_EQ(TIME2SECONDS(1000000, 0, 0), static_cast<int32_t>(3600000000u));  // wraps
  struct Case {
    int32_t k;
    const char* month;
    const char* weekday;
  } cases[] = {
      {3, "Mar", "Tue"},         {-3, "March", "Tuesday"}, {1, "Jan", "Sun"},
      {-1, "January", "Sunday"}, {12, "Dec", "---"},       {-12, "December", "---"},
      {7, "Jul", "Sat"},         {-7, "July", "Saturday"}, {0, "---", "---"},
      {13, "---", "---"},        {-13, "---", "---"},      {8, "Aug", "---"},
  };
  // Positive k gives three-letter abbreviations and negative k full names. Values out of range
  // give "---". Weekday names exist only for 1..7, so 8 and 12 give a month but no weekday.
  for (const Case& c : cases) {
    EXPECT_EQ(MONTHNAME(c.k), c.month) << c.k;
    EXPECT_EQ(WEEKDAYNAME(c.k), c.weekday) << c.k;
  }
  EXPECT_EQ(LITERAL_MONTH("jan"), 1);
  EXPECT_EQ(LITERAL_MONTH("dec"), 12);
  // Matching is case-sensitive: only lowercase abbreviations are recognized, and an unknown name
  // gives 0.
  EXPECT_EQ(LITERAL_MONTH("Jan"), 0);
  EXPECT_EQ(LITERAL_MONTH("jun"), 6);
}

TEST_F(Dates, DegreesMinutesSeconds) {
  bool ok = true;
  // HMS adds minutes/60 and seconds/3600 to the degrees, e.g. 1 + 30/60 + 36/3600 = 1.51. A minus
  // sign is accepted only on the first non-zero part and then negates the whole value, so 0, 0,
  // -36 gives -0.01.
  EXPECT_EQ(HMS(10, 30, 0, false, ok), 10.5);
  EXPECT_EQ(HMS(-10, 30, 0, false, ok), -10.5);
  EXPECT_EQ(HMS(0, -30, 0, false, ok), -0.5);
  EXPECT_DOUBLE_EQ(HMS(0, 0, -36, false, ok), -0.01);
  EXPECT_DOUBLE_EQ(HMS(1, 30, 36, false, ok), 1.51);
  // With the flag set, the result is converted from degrees to radians, so 45 gives pi/4.
  EXPECT_NEAR(HMS(45, 0, 0, true, ok), PI / 4, 1e-15);
  EXPECT_NEAR(HMS(-90, 30, 0, true, ok), -90.5 * PI / 180, 1e-15);
  EXPECT_TRUE(ok);
  // A negative part after a non-zero one clears ok, and only the degrees, 10, are returned.
  EXPECT_EQ(HMS(10, -30, 0, false, ok), 10);
  EXPECT_FALSE(ok);
  ok = true;
  HMS(10, 0, -1, false, ok);
  EXPECT_FALSE(ok);
  // ok is reset before each bad call; a flag still false from the previous call would hide a call
  // that failed to clear it.
  ok = true;
  HMS(0, 5, -1, false, ok);
  EXPECT_FALSE(ok);
}

TEST_F(Dates, AnglesAreNormalized) {
  // DEGTORAD reduces the angle to (-pi, pi] as well as converting it, so 270 degrees becomes -pi/2
  // and -765 degrees becomes -pi/4.
  EXPECT_NEAR(DEGTORAD(270), -PI / 2, 1e-15);
  EXPECT_NEAR(DEGTORAD(180), PI, 1e-15);
  EXPECT_NEAR(DEGTORAD(-180), PI, 1e-15);  // the range is (-pi, pi]
  EXPECT_NEAR(DEGTORAD(45), PI / 4, 1e-15);
  EXPECT_NEAR(DEGTORAD(-45 - 720), -PI / 4, 1e-14);
  // RADTODEG also reduces the angle: 3 pi is 540 degrees and comes back as 180.
  EXPECT_NEAR(RADTODEG(3 * PI), 180, 1e-12);
  EXPECT_NEAR(RADTODEG(PI / 2), 90, 1e-12);
  EXPECT_NEAR(RADTODEG(-PI / 2 + 4 * PI), -90, 1e-12);
  // NORMALIZEDEGREES keeps the range (-180, 180]: 540 and -180 both map to 180, 181 to -179 and
  // -725 to -5.
  EXPECT_EQ(NORMALIZEDEGREES(540), 180);
  EXPECT_EQ(NORMALIZEDEGREES(-180), 180);
  EXPECT_EQ(NORMALIZEDEGREES(181), -179);
  EXPECT_EQ(NORMALIZEDEGREES(-725), -5);
  EXPECT_NEAR(NORMALIZERADIANS(7 * PI / 2), -PI / 2, 1e-14);
}

TEST_F(Dates, PolarAndSphericalCoordinates) {
  EXPECT_EQ(RECTTOPOLARA(1, 0), 0.0);  // the full-quadrant angle
  EXPECT_NEAR(RECTTOPOLARA(-1, 0), PI, 1e-15);
  EXPECT_NEAR(RECTTOPOLARA(0, 2), PI / 2, 1e-15);
  EXPECT_NEAR(RECTTOPOLARA(0, -2), -PI / 2, 1e-15);
  EXPECT_NEAR(RECTTOPOLARA(1, 1), PI / 4, 1e-15);
  // (-1, -1) lies in the third quadrant, so the angle is -3pi/4, not the pi/4 that the arctangent
  // of y/x alone would give.
  EXPECT_NEAR(RECTTOPOLARA(-1, -1), -3 * PI / 4, 1e-15);
  // The azimuth depends only on x and y, so z has no effect here.
  EXPECT_EQ(RECTTOSPHEREA1(1, 0, 5), 0.0);
  EXPECT_NEAR(RECTTOSPHEREA1(-3, 3, 1), 3 * PI / 4, 1e-15);
  EXPECT_EQ(RECTTOPOLARR(3, 4), 5);
  EXPECT_EQ(RECTTOSPHERER(2, 3, 6), 7);
  EXPECT_NEAR(POLARTORECTX(2, PI / 3), 1, 1e-15);
  EXPECT_NEAR(POLARTORECTY(2, PI / 6), 1, 1e-15);
  EXPECT_NEAR(POLARTORECTY(2, -PI / 2), -2, 1e-15);
  // Polar angle a2 from the z axis, azimuth a1 in the x-y plane.
  EXPECT_NEAR(SPHERETORECTX(2, PI / 3, PI / 2), 1, 1e-15);
  EXPECT_NEAR(SPHERETORECTY(2, PI / 2, PI / 6), 1, 1e-15);
  // The z coordinate is r cos a2 and does not depend on a1, so the arbitrary 123 cannot change it:
  // 2 cos(pi/3) = 1.
  EXPECT_NEAR(SPHERETORECTZ(2, 123, PI / 3), 1, 1e-15);
  EXPECT_NEAR(RECTTOSPHEREA2(0, 0, 5), 0, 1e-15);
  EXPECT_NEAR(RECTTOSPHEREA2(1, 1, 0), PI / 2, 1e-15);
  // The polar angle is measured from the positive z axis. (0, 1, -1) is 45 degrees below the x-y
  // plane, which is 3pi/4 from the axis.
  EXPECT_NEAR(RECTTOSPHEREA2(0, 1, -1), 3 * PI / 4, 1e-15);
  // Round trips through every octant.
  for (double x : {-2.5, 1.5}) {
    for (double y : {-0.5, 3.0}) {
      for (double z : {-1.0, 2.0}) {
        double r = RECTTOSPHERER(x, y, z);
        double a1 = RECTTOSPHEREA1(x, y, z);
        double a2 = RECTTOSPHEREA2(x, y, z);
        EXPECT_NEAR(SPHERETORECTX(r, a1, a2), x, 1e-14);
        EXPECT_NEAR(SPHERETORECTY(r, a1, a2), y, 1e-14);
        EXPECT_NEAR(SPHERETORECTZ(r, a1, a2), z, 1e-14);
      }
      double r = RECTTOPOLARR(x, y);
      double a = RECTTOPOLARA(x, y);
      EXPECT_NEAR(POLARTORECTX(r, a), x, 1e-14);
      EXPECT_NEAR(POLARTORECTY(r, a), y, 1e-14);
    }
  }
}

TEST_F(Dates, SphericalAngleAtTheOriginStops) {
  // The origin has no polar angle, and the call stops with the ARCSIN argument report.
  EXPECT_EXIT(
      {
        STDOUT_TO_STDERR();
        RECTTOSPHEREA2(0, 0, 0);
      },
      ::testing::ExitedWithCode(1), "Error \\(math\\): Bad ARCSIN arg");
}

TEST_F(Dates, EarthDistanceIsFlat) {
  // One degree along either axis at the equator counts as 111.19.
  EXPECT_NEAR(EARTHDIST(0, 0, 1, 0), 111.19, 1e-12);
  EXPECT_NEAR(EARTHDIST(0, 0, 0, 1), 111.19, 1e-12);
  // East-west distances shrink with the cosine of the mean latitude.
  EXPECT_NEAR(EARTHDIST(59, 0, 61, 2), std::hypot(2 * 111.19, 2 * 111.19 * 0.5), 1e-4);
  // Arguments are the latitude and then the longitude of each point. Latitudes 10 and 13 give a
  // 3-degree north-south leg and a mean of 11.5. Longitudes 20 and 24 give a 4-degree east-west
  // leg, scaled by cos 11.5 with the degrees converted to radians. The two legs are combined by
  // Pythagoras.
  EXPECT_NEAR(EARTHDIST(10, 20, 13, 24),
              std::hypot(3 * 111.19, 4 * 111.19 * std::cos(11.5 * 0.017453292)), 1e-12);
}

TEST_F(Dates, FormatDatePatterns) {
  int32_t y2k = 2451545;  // Saturday 1 January 2000
  // 31 December of a leap year is day 366, which the N patterns below check.
  int32_t leap_end = static_cast<int32_t>(REFERENCE_DAYNUMBER(2024, 12, 31));  // a Tuesday
  int32_t may = static_cast<int32_t>(REFERENCE_DAYNUMBER(1961, 5, 9));         // a Tuesday
  struct Case {
    int32_t n;
    const char* pattern;
    const char* text;
  } cases[] = {
      {y2k, "YYYY-MM-DD", "2000-01-01"},
      {y2k, "Wwww, Mmmm D", "Saturday, January 1"},
      {y2k, "NNN", "001"},
      {y2k, "yy", "00"},
      {y2k, "MMMM mmmm Mmm MMM mmm", "JANUARY january Jan JAN jan"},
      {y2k, "WWWW wwww WWW Www www", "SATURDAY saturday SAT Sat sat"},
      {y2k, "WW Ww ww W w", "SA Sa sa S s"},
      {y2k, "Date: D", "1ate: 1"},  // every letter d is a day token
      {y2k, "m/d/y", "1/1/0"},
      {y2k, "NN N", "01 1"},
      {leap_end, "DD.MM.YYY", "31.12.024"},
      {leap_end, "N Y yyyy", "366 4 2024"},
      {leap_end, "Www d mmm", "Tue 31 dec"},
      {may, "Mmmm", "May"},
      {may, "dd.mm.yyyy (www)", "09.05.1961 (tue)"},
      {may, "", ""},
      {may, "--:--", "--:--"},
  };
  // Each letter is a token, and its case sets the output: a leading capital capitalizes the name,
  // all capitals give upper case, lower case gives lower case. The repeat count sets the width, so
  // D is unpadded, DD has two digits, NNN gives the day of the year in three digits and YYY the
  // last three digits of the year. Any other character is copied as it is.
  for (const Case& c : cases) EXPECT_EQ(TAV_FORMATDATE(c.n, c.pattern), c.text) << c.pattern;
}

TEST_F(Dates, FormatterTakesAPartOfThePatternAndCutsLongResults) {
  // The arguments are weekday 7, the date 1.1.2000, the pattern, a start position and a length;
  // only that slice is formatted, so positions 3..6 of "xxYYYYxx" give the year.
  EXPECT_EQ(FDAY(7, 1, 1, 2000, "xxYYYYxx", 3, 4), "2000");
  // The slice is "xxY", and a lone Y gives the last digit of the year, 0.
  EXPECT_EQ(FDAY(7, 1, 1, 2000, "xxYYYYxx", 0, 3), "xx0");  // 0 counts as the first position
  // A start beyond the end of the pattern gives an empty result.
  EXPECT_EQ(FDAY(7, 1, 1, 2000, "Mmmm", 9, 4), "");
  std::string many(200, 'W');
  // 200 W's form fifty WWWW tokens, each written as SATURDAY; the output is capped at 255
  // characters.
  std::string written = FDAY(7, 1, 1, 2000, many, 1, 255);
  EXPECT_EQ(written.size(), 255u);  // 50 SATURDAYs would be 400 characters
  EXPECT_EQ(written.substr(0, 16), "SATURDAYSATURDAY");
}

}  // namespace
}  // namespace tav
