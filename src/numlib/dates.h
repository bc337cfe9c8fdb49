// Calendar dates as Julian day numbers, times of day, degrees-minutes-seconds,
// angle normalization, polar and spherical coordinates, earth distances and
// the date-formatting pattern language.
// Calls: numlib/mathrules (constants, MODULO, ARCSIN, MATHERROR),
// numlib/numtext (PADINT, INT2STR), platform/os (the clock of TAV_TODAY and NOW).
// State: none; every function is pure (the calendar errors stop the run).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace tav {

// Day numbers: day 0 is 1 January 4713 BC (Julian calendar); the calendar is
// Julian up to 4 October 1582 and Gregorian from 15 October 1582.  Years
// before year 1 are negative (no year 0).
constexpr int32_t GREGORIAN_DMY_KEY = 588829;   // (12 * year + month) * 31 + day of 15 Oct 1582
constexpr int32_t GREGORIAN_DAYNUMBER = 2299161;

// ok is false for year 0, a month outside 1..12, a day outside 1..31 (the
// month's length is not checked) or a day number outside 32 bits.
int32_t DMY2NDAYS(int32_t day, int32_t month, int32_t year, bool& ok);

// The Julian day number of the current local date (1 January 1970 is 2440588),
// from one reading of the platform clock.
int32_t TAV_TODAY();
// Seconds since 1 January 1970, 00:00 local time, to the hundredth.
double NOW();
// Returns the year counted with a year 0 (astronomical); the out year has no
// year 0.
int32_t NDAYS2DMY(int32_t n, int32_t& day, int32_t& month, int32_t& year);

bool LEAPYEAR(int32_t year);
int32_t MONTHDAYS(int32_t month, int32_t year);
int32_t DAY_OF_WEEK(int32_t n);  // 1 = Sunday .. 7 = Saturday
int32_t DAY_OF_YEAR(int32_t n);  // 1 .. 366
double MOONPHASE(int32_t n);     // 1 at new moon, 0 at full moon
int32_t TIME2SECONDS(int32_t hours, int32_t minutes, int32_t seconds);

// k = 1..12 abbreviations, -1..-12 full names, anything else "---".
std::string MONTHNAME(int32_t k);
// k = 1..7 abbreviations (1 = Sunday), -1..-7 full names, else "---".
std::string WEEKDAYNAME(int32_t k);
// Month 1..12 of a lower-case three-letter abbreviation as written in date
// literals ("jan" .. "dec"), 0 when it is none.
int32_t LITERAL_MONTH(std::string_view abbreviation);

// Degrees (or hours), minutes and seconds combined; the result is negative
// when any part is.  ok is cleared on a misplaced sign and left alone
// otherwise, so callers set it beforehand.
double HMS(double a, double b, double c, bool radians, bool& ok);

double NORMALIZERADIANS(double x);  // into (-pi, pi]
double NORMALIZEDEGREES(double x);  // into (-180, 180]
double DEGTORAD(double x);
double RADTODEG(double x);

double POLARTORECTX(double r, double a);
double POLARTORECTY(double r, double a);
double RECTTOPOLARR(double x, double y);
double RECTTOPOLARA(double x, double y);
double SPHERETORECTX(double r, double a1, double a2);
double SPHERETORECTY(double r, double a1, double a2);
double SPHERETORECTZ(double r, double a1, double a2);
double RECTTOSPHERER(double x, double y, double z);
double RECTTOSPHEREA1(double x, double y, double z);
double RECTTOSPHEREA2(double x, double y, double z);

// Flat-earth distance in kilometres between two points given in degrees.
double EARTHDIST(double lat1, double long1, double lat2, double long2);

// The date n written by a pattern of month, year, day, day-of-year and
// weekday tokens (MMMM, YYYY, DD, NNN, Wwww, ...).
std::string TAV_FORMATDATE(int32_t n, const std::string& pattern);
// The pattern expander: up to len characters of pattern from position from
// (1-based) for weekday w and the date d.m.y.
std::string FDAY(int32_t w, int32_t d, int32_t m, int32_t y, const std::string& pattern,
                 int32_t from, int32_t len);

}  // namespace tav
