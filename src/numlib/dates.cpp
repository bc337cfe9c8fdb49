// Calendar, time-of-day, angle and coordinate conversions and the date
// formatter.  The calendar arithmetic deliberately keeps the 32-bit float
// steps of the published julday/caldat methods so that day numbers match the
// reference build exactly.
#include "numlib/dates.h"

#include <cmath>
#include <cstring>

#include "base/limits.h"
#include "numlib/mathrules.h"
#include "numlib/numtext.h"
#include "platform/os.h"

namespace tav {

namespace {

// Indexed by |k|: entry 0 is the placeholder for an index out of range.
const char* const MONTH_ABBREVS[13] = {"---", "Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                       "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
const char* const MONTH_NAMES[13] = {"---",  "January",   "February", "March",
                                     "April", "May",      "June",     "July",
                                     "August", "September", "October",  "November",
                                     "December"};
const char* const WEEKDAY_ABBREVS[8] = {"---", "Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
const char* const WEEKDAY_NAMES[8] = {"---",      "Sunday", "Monday",   "Tuesday",
                                      "Wednesday", "Thursday", "Friday", "Saturday"};
const char* const LITERAL_MONTHS[12] = {"jan", "feb", "mar", "apr", "may", "jun",
                                        "jul", "aug", "sep", "oct", "nov", "dec"};

constexpr double SYNODIC_MONTH = 29.53058;
constexpr double MOON_OFFSET = 4.867;
constexpr double KM_PER_DEGREE = 111.19;
constexpr double EARTH_R_PER_D = 0.017453292;

std::string ascii_upper(std::string s) {
  for (char& c : s)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return s;
}

std::string ascii_lower(std::string s) {
  for (char& c : s)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return s;
}

std::string cut_to_max(std::string s) {
  if (s.size() > static_cast<size_t>(MAX_STRING_LEN)) s.resize(MAX_STRING_LEN);
  return s;
}

// The language's SUBSTRING: a start before 1 keeps the count, a start past
// the end or a count below 1 gives the empty text.
std::string substring(const std::string& s, int32_t from, int32_t len) {
  if (from < 1) from = 1;
  if (len <= 0 || from > static_cast<int32_t>(s.size())) return "";
  return s.substr(static_cast<size_t>(from - 1), static_cast<size_t>(len));
}

// Word search of the date formatter: pos is the 1-based position of word in
// text, 0 when it does not occur.
bool BPOS(const std::string& word, const std::string& text, int32_t& pos) {
  size_t at = text.find(word);
  pos = at == std::string::npos ? 0 : static_cast<int32_t>(at) + 1;
  return pos > 0;
}

// What a pattern token stands for, and how its letters are cased.
enum DATE_FIELD : uint8_t {
  DF_MONTH_NAME,
  DF_MONTH_ABBREV,
  DF_MONTH_2,
  DF_MONTH,
  DF_YEAR_4,
  DF_YEAR_3,
  DF_YEAR_2,
  DF_YEAR_1,
  DF_DAY_2,
  DF_DAY,
  DF_YEARDAY_3,
  DF_YEARDAY_2,
  DF_YEARDAY,
  DF_WEEKDAY_NAME,
  DF_WEEKDAY_ABBREV,
  DF_WEEKDAY_2,
  DF_WEEKDAY_1
};
enum LETTER_CASE : uint8_t { LC_STORED, LC_UPPER, LC_LOWER };

struct DATE_TOKEN {
  const char* text;
  bool ignore_case;
  DATE_FIELD field;
  LETTER_CASE letters;
};

// Searched in this order; the first token found anywhere decides the split.
const DATE_TOKEN DATE_TOKENS[] = {
    {"MMMM", false, DF_MONTH_NAME, LC_UPPER},      {"Mmmm", false, DF_MONTH_NAME, LC_STORED},
    {"mmmm", false, DF_MONTH_NAME, LC_LOWER},      {"MMM", false, DF_MONTH_ABBREV, LC_UPPER},
    {"Mmm", false, DF_MONTH_ABBREV, LC_STORED},    {"mmm", false, DF_MONTH_ABBREV, LC_LOWER},
    {"MM", true, DF_MONTH_2, LC_STORED},           {"M", true, DF_MONTH, LC_STORED},
    {"YYYY", true, DF_YEAR_4, LC_STORED},          {"YYY", true, DF_YEAR_3, LC_STORED},
    {"YY", true, DF_YEAR_2, LC_STORED},            {"Y", true, DF_YEAR_1, LC_STORED},
    {"DD", true, DF_DAY_2, LC_STORED},             {"D", true, DF_DAY, LC_STORED},
    {"NNN", true, DF_YEARDAY_3, LC_STORED},        {"NN", true, DF_YEARDAY_2, LC_STORED},
    {"N", true, DF_YEARDAY, LC_STORED},            {"WWWW", false, DF_WEEKDAY_NAME, LC_UPPER},
    {"Wwww", false, DF_WEEKDAY_NAME, LC_STORED},   {"wwww", false, DF_WEEKDAY_NAME, LC_LOWER},
    {"WWW", false, DF_WEEKDAY_ABBREV, LC_UPPER},   {"Www", false, DF_WEEKDAY_ABBREV, LC_STORED},
    {"www", false, DF_WEEKDAY_ABBREV, LC_LOWER},   {"WW", false, DF_WEEKDAY_2, LC_UPPER},
    {"Ww", false, DF_WEEKDAY_2, LC_STORED},        {"ww", false, DF_WEEKDAY_2, LC_LOWER},
    {"W", false, DF_WEEKDAY_1, LC_STORED},         {"w", false, DF_WEEKDAY_1, LC_LOWER},
};

bool find_token(const DATE_TOKEN& token, const std::string& text, int32_t& pos) {
  if (token.ignore_case) return BPOS(ascii_upper(token.text), ascii_upper(text), pos);
  return BPOS(token.text, text, pos);
}

std::string last_chars(const std::string& s, size_t count) {
  return s.size() <= count ? s : s.substr(s.size() - count);
}

std::string day_of_year_text(int32_t d, int32_t m, int32_t y, int32_t width) {
  bool ok = true;
  return PADINT(DAY_OF_YEAR(DMY2NDAYS(d, m, y, ok)), width, '0');
}

std::string token_text(const DATE_TOKEN& token, int32_t w, int32_t d, int32_t m, int32_t y) {
  std::string text;
  switch (token.field) {
    case DF_MONTH_NAME: text = MONTHNAME(-m); break;
    case DF_MONTH_ABBREV: text = MONTHNAME(m); break;
    case DF_MONTH_2: return PADINT(m, 2, '0');
    case DF_MONTH: return INT2STR(m, 1);
    case DF_YEAR_4: return PADINT(y, 4, '0');
    case DF_YEAR_3: return last_chars(PADINT(y, 3, '0'), 3);
    case DF_YEAR_2: return last_chars(PADINT(y, 2, '0'), 2);
    case DF_YEAR_1: return last_chars(INT2STR(y, 1), 1);
    case DF_DAY_2: return PADINT(d, 2, '0');
    case DF_DAY: return INT2STR(d, 1);
    case DF_YEARDAY_3: return day_of_year_text(d, m, y, 3);
    case DF_YEARDAY_2: return day_of_year_text(d, m, y, 2);
    case DF_YEARDAY: return day_of_year_text(d, m, y, 1);
    case DF_WEEKDAY_NAME: text = WEEKDAYNAME(-w); break;
    case DF_WEEKDAY_ABBREV: text = WEEKDAYNAME(w); break;
    case DF_WEEKDAY_2: text = WEEKDAYNAME(w).substr(0, 2); break;
    case DF_WEEKDAY_1: text = WEEKDAYNAME(w).substr(0, 1); break;
  }
  switch (token.letters) {
    case LC_UPPER: return ascii_upper(text);
    case LC_LOWER: return ascii_lower(text);
    case LC_STORED: break;
  }
  return text;
}

int64_t floor_mod(int64_t a, int64_t b) {
  int64_t r = a % b;
  return r < 0 ? r + b : r;
}

}  // namespace

// Years before 1 are counted from an astronomical year 0 and the products are
// floored, as in the full published method, so that every day number from
// 4713 BC on converts back to its date.
int32_t DMY2NDAYS(int32_t day, int32_t month, int32_t year, bool& ok) {
  ok = false;
  if (year == 0 || month < 1 || month > 12 || day < 1 || day > 31) return 0;
  int64_t y = year < 0 ? int64_t{year} + 1 : int64_t{year};
  int64_t jy = month > 2 ? y : y - 1;
  int64_t jm = month > 2 ? month + 1 : month + 13;
  float year_days = 365.25f * static_cast<float>(jy);
  int64_t n = static_cast<int64_t>(std::floor(year_days)) +
              static_cast<int64_t>(std::floor(30.6001 * static_cast<double>(jm))) + day + 1720995;
  if ((int64_t{year} * 12 + month) * 31 + day >= GREGORIAN_DMY_KEY) {
    int64_t ja = static_cast<int64_t>(0.01 * static_cast<double>(jy));
    n += 2 - ja + static_cast<int64_t>(0.25f * static_cast<float>(ja));
  }
  if (n < INT32_MIN || n > INT32_MAX) return 0;
  ok = true;
  return static_cast<int32_t>(n);
}

int32_t NDAYS2DMY(int32_t n, int32_t& day, int32_t& month, int32_t& year) {
  int64_t a = n;
  if (n >= GREGORIAN_DAYNUMBER) {
    float centuries = (static_cast<float>(n - 1867216) - 0.25f) / 36524.25f;
    int64_t alpha = static_cast<int64_t>(centuries);
    a = int64_t{n} + 1 + alpha - static_cast<int64_t>(0.25f * static_cast<float>(alpha));
  }
  int64_t b = a + 1524;
  // Floored rather than truncated so that day numbers before 4713 BC convert too.
  int64_t c = static_cast<int64_t>(
      std::floor(6680.0 + (static_cast<double>(b - 2439870) - 122.1) / 365.25));
  int64_t e0 = 365 * c + static_cast<int64_t>(std::floor(0.25f * static_cast<float>(c)));
  int64_t e = static_cast<int64_t>(static_cast<double>(b - e0) / 30.6001);
  day = static_cast<int32_t>(b - e0 - static_cast<int64_t>(30.6001 * static_cast<double>(e)));
  month = static_cast<int32_t>(e - 1);
  if (month > 12) month -= 12;
  int64_t astronomical = c - 4715;
  if (month > 2) --astronomical;
  year = static_cast<int32_t>(astronomical <= 0 ? astronomical - 1 : astronomical);
  return static_cast<int32_t>(astronomical);
}

bool LEAPYEAR(int32_t year) {
  if (year % 4 != 0) return false;
  if (year % 100 != 0) return true;
  return year % 400 == 0;
}

// Steps through the days from the 28th until the next day is a 1st, so that
// the answer follows the calendar rule itself (October 1582 included).
int32_t MONTHDAYS(int32_t month, int32_t year) {
  int32_t d = 28;
  for (;;) {
    bool ok = false;
    int32_t n = DMY2NDAYS(d, month, year, ok);
    // The next day must be representable to tell whether this one ends the month.
    if (!ok || n == INT32_MAX) MATHERROR("Invalid month/year combination in MONTHDAYS");
    int32_t next_d, next_m, next_y;
    NDAYS2DMY(n + 1, next_d, next_m, next_y);
    if (next_d == 1) {
      int32_t m, y;
      NDAYS2DMY(n, d, m, y);
      return d;
    }
    // Far from the present the single-precision day count loses its quarter
    // days and the two conversions disagree; the walk would then cycle.
    if (next_d <= d) MATHERROR("Invalid month/year combination in MONTHDAYS");
    d = next_d;
  }
}

int32_t DAY_OF_WEEK(int32_t n) { return static_cast<int32_t>(floor_mod(int64_t{n} + 1, 7)) + 1; }

int32_t DAY_OF_YEAR(int32_t n) {
  int32_t d, m, y;
  NDAYS2DMY(n, d, m, y);
  bool ok = false;
  int32_t first = DMY2NDAYS(1, 1, y, ok);
  int64_t r = int64_t{n} + 1 - first;
  if (!ok || r < 1 || r > 366)
    MATHERROR("Bad result in YEARDAY for " + INT2STR(n, 1) + " returned " +
              INT2STR(static_cast<int32_t>(r), 1));
  return static_cast<int32_t>(r);
}

// Floored so that day numbers before day 0 also give a phase in 0..1.
double MOONPHASE(int32_t n) {
  double v = (n + MOON_OFFSET) / SYNODIC_MONTH;
  return std::fabs(2 * (v - std::floor(v)) - 1);
}

int32_t TIME2SECONDS(int32_t hours, int32_t minutes, int32_t seconds) {
  int64_t total = (int64_t{hours} * 60 + minutes) * 60 + seconds;
  return static_cast<int32_t>(static_cast<uint32_t>(total));  // 32-bit integers wrap
}

std::string MONTHNAME(int32_t k) {
  if (k < -12 || k > 12) return MONTH_ABBREVS[0];
  return k < 0 ? MONTH_NAMES[-k] : MONTH_ABBREVS[k];
}

std::string WEEKDAYNAME(int32_t k) {
  if (k < -7 || k > 7) return WEEKDAY_ABBREVS[0];
  return k < 0 ? WEEKDAY_NAMES[-k] : WEEKDAY_ABBREVS[k];
}

int32_t LITERAL_MONTH(std::string_view abbreviation) {
  for (int32_t m = 1; m <= 12; ++m)
    if (abbreviation == LITERAL_MONTHS[m - 1]) return m;
  return 0;
}

double HMS(double a, double b, double c, bool radians, bool& ok) {
  // A sign belongs on the leading nonzero part only.
  if (a != 0 && (b < 0 || c < 0)) {
    ok = false;
    return a;
  }
  if (a == 0 && b != 0 && c < 0) {
    ok = false;
    return a;
  }
  double v = (std::fabs(a) + (std::fabs(b) + std::fabs(c) / 60) / 60) * (radians ? R_PER_D : 1.0);
  return a >= 0 && b >= 0 && c >= 0 ? v : -v;
}

double NORMALIZERADIANS(double x) {
  double m = MODULO(x, TWOPI);
  return m > PI ? m - TWOPI : m;
}

double NORMALIZEDEGREES(double x) {
  double m = MODULO(x, 360);
  return m > 180 ? m - 360 : m;
}

double DEGTORAD(double x) { return NORMALIZERADIANS(x * PI / 180); }
double RADTODEG(double x) { return NORMALIZEDEGREES(x * 180 / PI); }

double POLARTORECTX(double r, double a) { return r * std::cos(a); }
double POLARTORECTY(double r, double a) { return r * std::sin(a); }
double RECTTOPOLARR(double x, double y) { return std::sqrt(x * x + y * y); }
// The full-quadrant arctangent: the angle of (1, 0) is 0 and of (-1, 0) is pi.
double RECTTOPOLARA(double x, double y) { return std::atan2(y, x); }

double SPHERETORECTX(double r, double a1, double a2) { return r * std::cos(a1) * std::sin(a2); }
double SPHERETORECTY(double r, double a1, double a2) { return r * std::sin(a1) * std::sin(a2); }
double SPHERETORECTZ(double r, double, double a2) { return r * std::cos(a2); }
double RECTTOSPHERER(double x, double y, double z) { return std::sqrt(x * x + y * y + z * z); }
double RECTTOSPHEREA1(double x, double y, double) { return std::atan2(y, x); }
// At the origin the quotient is not a number and ARCSIN's check stops the run.
double RECTTOSPHEREA2(double x, double y, double z) {
  return PIDIV2 - ARCSIN(z / std::sqrt(x * x + y * y + z * z));
}

double EARTHDIST(double lat1, double long1, double lat2, double long2) {
  double k = std::cos(((lat1 + lat2) / 2) * EARTH_R_PER_D);
  double dy = (lat2 - lat1) * KM_PER_DEGREE;
  double dx = (long2 - long1) * KM_PER_DEGREE * k;
  return std::sqrt(dx * dx + dy * dy);
}

std::string TAV_FORMATDATE(int32_t n, const std::string& pattern) {
  int32_t d, m, y;
  NDAYS2DMY(n, d, m, y);
  return FDAY(DAY_OF_WEEK(n), d, m, y, pattern, 1, MAX_STRING_LEN);
}

std::string FDAY(int32_t w, int32_t d, int32_t m, int32_t y, const std::string& pattern,
                 int32_t from, int32_t len) {
  std::string s = substring(pattern, from, len);
  for (const DATE_TOKEN& token : DATE_TOKENS) {
    int32_t p = 0;
    if (!find_token(token, s, p)) continue;
    int32_t after = p + static_cast<int32_t>(std::strlen(token.text));
    return cut_to_max(FDAY(w, d, m, y, s, 1, p - 1) + token_text(token, w, d, m, y) +
                      FDAY(w, d, m, y, s, after, MAX_STRING_LEN));
  }
  return s;
}

namespace {

// The Julian day number of 1 January 1970.
constexpr int32_t UNIX_EPOCH_DAY = 2440588;

int32_t DAY_NUMBER(const CLOCK_READING& clock) {
  bool ok = true;
  return DMY2NDAYS(clock.DAY, clock.MONTH, clock.YEAR, ok);
}

}  // namespace

int32_t TAV_TODAY() { return DAY_NUMBER(READ_CLOCK()); }

double NOW() {
  CLOCK_READING now = READ_CLOCK();
  double days = static_cast<double>(DAY_NUMBER(now)) - UNIX_EPOCH_DAY;
  return ((days * 24 + now.HOUR) * 60 + now.MINUTE) * 60 + now.SECOND + now.HUNDREDTHS / 100.0;
}

}  // namespace tav
