// The numeric literal reader.  A literal is a plain number optionally
// followed by one of several tails (a multiplier suffix, an exponent, a base,
// a Roman numeral, a date, a clock time, a mixed fraction or a sexagesimal
// angle); the tail is chosen by the characters that follow the number.
#include "lang/valnum.h"

#include <charconv>
#include <cstdlib>
#include <string>

#include "numlib/dates.h"

namespace tav {

namespace {

// Console code-page bytes of the micro and degree signs; the Latin-1 and
// UTF-8 forms are mapped onto them first.
constexpr char MICRO_SIGN = '\xE6';
constexpr char DEGREE_SIGN = '\xF8';

constexpr double KIBI = 1024.0;
constexpr double MEBI = 1048576.0;
constexpr double GIBI = 1073741824.0;
constexpr double TEBI = 1099511627776.0;
constexpr double PEBI = 1125899906842624.0;
constexpr double EXBI = 1152921504606846976.0;

struct TWO_CHAR_SUFFIX {
  const char* text;
  double factor;
};
const TWO_CHAR_SUFFIX TWO_CHAR_SUFFIXES[] = {
    {"da", 10.0}, {"Ki", KIBI}, {"Mi", MEBI}, {"Gi", GIBI},
    {"Ti", TEBI}, {"Pi", PEBI}, {"Ei", EXBI},
};

enum SUFFIX_ACTION : uint8_t {
  SA_MULTIPLY,
  SA_DIVIDE,
  SA_IMAGINARY,
  SA_DEGREES,
  SA_ARCMINUTES,
  SA_ARCSECONDS
};
struct ONE_CHAR_SUFFIX {
  char c;
  SUFFIX_ACTION action;
  double factor;
};
const ONE_CHAR_SUFFIX ONE_CHAR_SUFFIXES[] = {
    {'h', SA_MULTIPLY, 1e2},   {'d', SA_DIVIDE, 1e1},
    {'k', SA_MULTIPLY, 1e3},   {'c', SA_DIVIDE, 1e2},
    {'M', SA_MULTIPLY, 1e6},   {'%', SA_DIVIDE, 1e2},
    {'G', SA_MULTIPLY, 1e9},   {'m', SA_DIVIDE, 1e3},
    {'T', SA_MULTIPLY, 1e12},  {'u', SA_DIVIDE, 1e6},
    {'P', SA_MULTIPLY, 1e15},  {MICRO_SIGN, SA_DIVIDE, 1e6},
    {'E', SA_MULTIPLY, 1e18},  {'n', SA_DIVIDE, 1e9},
    {'Z', SA_MULTIPLY, 1e21},  {'p', SA_DIVIDE, 1e12},
    {'Y', SA_MULTIPLY, 1e24},  {'f', SA_DIVIDE, 1e15},
    {'i', SA_IMAGINARY, 0},    {'a', SA_DIVIDE, 1e18},
    {'`', SA_DEGREES, 0},      {'z', SA_DIVIDE, 1e21},
    {DEGREE_SIGN, SA_DEGREES, 0}, {'y', SA_DIVIDE, 1e24},
    {'\'', SA_ARCMINUTES, 0}, {'"', SA_ARCSECONDS, 0},
};

// The literal being read: the text, the current position (0-based) and the
// outputs built so far.
struct LITERAL {
  std::string s;
  size_t p = 0;
  bool negative = false;
  VALNUM_RESULT out{};

  size_t remaining() const { return s.size() - p; }
  bool at_end() const { return p >= s.size(); }
};

// A scanned number: its text, whether it had no '.', and its values.
struct SCANNED {
  bool ok = false;
  bool integral = true;
  int32_t ival = 0;
  double rval = 0;
  std::string text;
};

bool is_digit(char c) { return c >= '0' && c <= '9'; }

char lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }
char upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

std::string normalize_signs(std::string_view text) {
  std::string s;
  s.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    bool utf8_sign = c == '\xC2' && i + 1 < text.size() &&
                     (text[i + 1] == '\xB5' || text[i + 1] == '\xB0');
    if (utf8_sign) c = text[++i];
    if (c == '\xB5') c = MICRO_SIGN;
    if (c == '\xB0') c = DEGREE_SIGN;
    s += c;
  }
  return s;
}

// Integers outside 32 bits do not convert, so they make the literal invalid
// instead of wrapping.
bool to_int32(const std::string& text, int32_t& value) {
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, value);
  return ec == std::errc() && ptr == end && !text.empty();
}

// Decimal text to the nearest double; overflow gives an infinity.
bool to_double(const std::string& text, double& value) {
  if (text.empty()) return false;
  char* end = nullptr;
  value = std::strtod(text.c_str(), &end);
  return end == text.c_str() + text.size();
}

// [-]digits[.digits]; a leading '.' is refused but "-.5" and "2." convert.
SCANNED scan_number(LITERAL& lit, bool minus_allowed) {
  SCANNED r;
  const std::string& s = lit.s;
  size_t q = lit.p;
  if (q >= s.size()) return r;
  bool minus = minus_allowed && s[q] == '-' && q + 1 < s.size();
  if (!minus && !is_digit(s[q])) return r;
  if (minus) ++q;
  while (q < s.size() && is_digit(s[q])) ++q;
  if (q < s.size() && s[q] == '.') {
    r.integral = false;
    ++q;
    while (q < s.size() && is_digit(s[q])) ++q;
  }
  r.text = s.substr(lit.p, q - lit.p);
  lit.p = q;
  if (r.integral) {
    r.ok = to_int32(r.text, r.ival);
    r.rval = r.ival;
  } else {
    r.ok = to_double(r.text, r.rval);
  }
  return r;
}

// [-]digits, at least one digit.
bool scan_integer(LITERAL& lit, bool minus_allowed, int32_t& value, std::string* text = nullptr) {
  const std::string& s = lit.s;
  size_t q = lit.p;
  if (minus_allowed && q + 1 < s.size() && s[q] == '-') ++q;
  size_t digits = q;
  while (q < s.size() && is_digit(s[q])) ++q;
  if (q == digits) return false;
  std::string t = s.substr(lit.p, q - lit.p);
  lit.p = q;
  if (text != nullptr) *text = t;
  return to_int32(t, value);
}

void make_complex(VALNUM_RESULT& out) {
  out.KIND = IS_COMPLEX;
  out.CVAL = COMPLEX{0.0, out.RVAL};
}

bool apply_one_char_suffix(VALNUM_RESULT& out, char c) {
  out.KIND = IS_REAL;
  bool ok = true;
  for (const ONE_CHAR_SUFFIX& suffix : ONE_CHAR_SUFFIXES) {
    if (suffix.c != c) continue;
    switch (suffix.action) {
      case SA_MULTIPLY: out.RVAL *= suffix.factor; break;
      case SA_DIVIDE: out.RVAL /= suffix.factor; break;
      case SA_IMAGINARY: make_complex(out); break;
      case SA_DEGREES: out.RVAL = HMS(out.RVAL, 0, 0, true, ok); break;
      case SA_ARCMINUTES: out.RVAL = HMS(0, out.RVAL, 0, true, ok); break;
      case SA_ARCSECONDS: out.RVAL = HMS(0, 0, out.RVAL, true, ok); break;
    }
    return ok;
  }
  return false;
}

// mantissa E [-]digits [i]; the value is the decimal number as written, so
// 1.5E-3 is the double nearest 0.0015.
bool read_exponent(LITERAL& lit, const SCANNED& mantissa) {
  lit.out.KIND = IS_REAL;
  ++lit.p;
  int32_t exponent = 0;
  std::string exponent_text;
  if (!scan_integer(lit, true, exponent, &exponent_text)) return false;
  if (!to_double(mantissa.text + "e" + exponent_text, lit.out.RVAL)) return false;
  if (!lit.at_end() && lit.s[lit.p] == 'i') {
    make_complex(lit.out);
    ++lit.p;
  }
  return lit.at_end();
}

// base X digits: the base is the magnitude of the number before the X.
bool read_base(LITERAL& lit) {
  int64_t base = lit.out.IVAL < 0 ? -int64_t{lit.out.IVAL} : int64_t{lit.out.IVAL};
  if (base < 2 || base > 36) return false;
  // A negative literal may reach -2^31; a positive one stops at 2^31 - 1.
  const int64_t limit = lit.negative ? int64_t{INT32_MAX} + 1 : int64_t{INT32_MAX};
  int64_t value = 0;
  for (size_t i = lit.p + 1; i < lit.s.size(); ++i) {
    char c = upper(lit.s[i]);
    int64_t digit;
    if (is_digit(c)) {
      digit = c - '0';
    } else if (c >= 'A' && c <= 'Z') {
      digit = c - 'A' + 10;
    } else {
      return false;
    }
    if (digit >= base) return false;
    value = value * base + digit;
    if (value > limit) return false;
  }
  lit.out.IVAL = static_cast<int32_t>(lit.negative ? -value : value);
  lit.out.RVAL = lit.out.IVAL;
  return true;
}

int32_t roman_value(char c) {
  switch (upper(c)) {
    case 'I': return 1;
    case 'V': return 5;
    case 'X': return 10;
    case 'L': return 50;
    case 'C': return 100;
    case 'D': return 500;
    case 'M': return 1000;
    default: return 0;
  }
}

// 0R numeral.  Read from the right; a smaller letter subtracts, but only I,
// X or C and only from a letter at most ten times its value.  Not a full
// validation: IIV reads as 3.
bool read_roman(LITERAL& lit) {
  if (lit.out.IVAL != 0) return false;
  std::string_view numeral = std::string_view(lit.s).substr(lit.p + 1);
  if (numeral.empty()) return false;
  int32_t largest = roman_value(numeral.back());
  int32_t total = 0;
  for (size_t i = numeral.size(); i-- > 0;) {
    int32_t v = roman_value(numeral[i]);
    if (v == 0) return false;
    if (v >= largest) {
      total += v;
      largest = v;
    } else {
      char u = upper(numeral[i]);
      if (u == 'V' || u == 'L' || u == 'D' || largest / v > 10) return false;
      total -= v;
    }
  }
  lit.out.IVAL = lit.negative ? -total : total;
  lit.out.RVAL = lit.out.IVAL;
  return true;
}

bool looks_like_month_name(const LITERAL& lit) {
  static constexpr std::string_view FIRST = "adfjmnos";
  static constexpr std::string_view SECOND = "aceopu";
  return lit.remaining() >= 4 && !lit.negative &&
         FIRST.find(lower(lit.s[lit.p])) != std::string_view::npos &&
         SECOND.find(lower(lit.s[lit.p + 1])) != std::string_view::npos;
}

bool set_date(VALNUM_RESULT& out, int32_t day, int32_t month, int32_t year) {
  bool ok = false;
  out.IVAL = DMY2NDAYS(day, month, year, ok);
  out.RVAL = out.IVAL;
  return ok;
}

// day mon year, e.g. 30jun1961.
bool read_month_name_date(LITERAL& lit) {
  std::string abbreviation;
  for (size_t i = 0; i < 3; ++i) abbreviation += lower(lit.s[lit.p + i]);
  int32_t month = LITERAL_MONTH(abbreviation);
  if (month == 0) return false;
  lit.p += 3;
  int32_t year = 0;
  if (!scan_integer(lit, false, year) || !lit.at_end()) return false;
  return set_date(lit.out, lit.out.IVAL, month, year);
}

// hour:minutes[:seconds][am|pm]
bool read_clock_time(LITERAL& lit) {
  int32_t hour = lit.out.IVAL;
  ++lit.p;
  if (lit.remaining() < 2) return false;  // 12:5 is refused, 12:05 read
  SCANNED minutes = scan_number(lit, false);
  if (!minutes.ok) return false;
  double seconds = 0;
  if (!lit.at_end() && lit.s[lit.p] == ':' && minutes.integral) {
    ++lit.p;
    SCANNED s = scan_number(lit, false);
    if (!s.ok) return false;
    seconds = s.rval;
  }
  if (lit.remaining() == 2) {
    if (hour > 12) return false;
    if (hour == 12) hour = 0;
    std::string half{lower(lit.s[lit.p]), lower(lit.s[lit.p + 1])};
    if (half == "pm") {
      hour += 12;
    } else if (half != "am") {
      return false;
    }
    lit.p = lit.s.size();
  } else if (!lit.at_end()) {
    return false;
  }
  if (hour < 0 || hour > 24 || minutes.rval < 0 || minutes.rval > 60 || seconds < 0 || seconds > 60)
    return false;
  if (hour == 24) hour = 0;
  lit.out.KIND = IS_REAL;
  bool ok = true;
  lit.out.RVAL = HMS(hour, minutes.rval, seconds, false, ok);
  return ok;
}

// xDyMzY, xMyDzY or xYyMzD: the letters give the order of the fields.
bool read_lettered_date(LITERAL& lit, char first) {
  char second_letter = first == 'y' ? 'm' : (first == 'd' ? 'm' : 'd');
  char last_letter = first == 'y' ? 'd' : 'y';
  ++lit.p;
  if (lit.remaining() < 4) return false;
  int32_t second = 0;
  if (!scan_integer(lit, false, second)) return false;
  if (lit.remaining() < 3 || lower(lit.s[lit.p]) != second_letter) return false;
  ++lit.p;
  int32_t third = 0;
  if (!scan_integer(lit, false, third)) return false;
  if (lit.remaining() != 1 || lower(lit.s[lit.p]) != last_letter) return false;
  lit.p = lit.s.size();
  int32_t x = lit.out.IVAL;
  switch (first) {
    case 'd': return set_date(lit.out, x, second, third);
    case 'm': return set_date(lit.out, second, x, third);
    default: return set_date(lit.out, third, second, x);
  }
}

// whole_numerator/denominator; the sign of the text applies to the fraction
// too, so -1_1/2 is -1.5.
bool read_mixed_fraction(LITERAL& lit) {
  ++lit.p;
  int32_t numerator = 0;
  int32_t denominator = 0;
  if (!scan_integer(lit, false, numerator)) return false;
  if (lit.at_end() || lit.s[lit.p] != '/') return false;
  ++lit.p;
  if (lit.at_end() || !scan_integer(lit, false, denominator)) return false;
  double fraction = static_cast<double>(numerator) / denominator;
  lit.out.RVAL = lit.negative ? lit.out.RVAL - fraction : lit.out.RVAL + fraction;
  lit.out.KIND = IS_REAL;
  return true;
}

// The fields after a sexagesimal marker: [field1 c1 [field2 c2]].  A form
// without c2 (c2 == 0) takes one field only.
bool read_sexagesimal_fields(LITERAL& lit, char c1, char c2, double& field1, double& field2) {
  ++lit.p;
  field1 = 0;
  field2 = 0;
  if (lit.at_end()) return true;
  SCANNED a = scan_number(lit, false);
  if (!a.ok || lit.at_end() || lit.s[lit.p] != c1) return false;
  ++lit.p;
  field1 = a.rval;
  if (!a.integral && !lit.at_end()) return false;
  if (c2 == 0 && !lit.at_end()) return false;
  if (lit.at_end()) return true;
  SCANNED b = scan_number(lit, false);
  if (!b.ok || lit.remaining() != 1 || lit.s[lit.p] != c2) return false;
  lit.p = lit.s.size();
  field2 = b.rval;
  return true;
}

enum SEXAGESIMAL_FORM : uint8_t { SF_HOURS, SF_DEGREES, SF_ARCMINUTES };

bool read_sexagesimal(LITERAL& lit, SEXAGESIMAL_FORM form) {
  double f1 = 0;
  double f2 = 0;
  char c1 = form == SF_ARCMINUTES ? '"' : '\'';
  char c2 = form == SF_ARCMINUTES ? '\0' : '"';
  if (!read_sexagesimal_fields(lit, c1, c2, f1, f2)) return false;
  double x = lit.out.RVAL;
  bool ok = true;
  switch (form) {
    case SF_HOURS: lit.out.RVAL = HMS(x, f1, f2, false, ok); break;
    case SF_DEGREES: lit.out.RVAL = HMS(x, f1, f2, true, ok); break;
    case SF_ARCMINUTES: lit.out.RVAL = HMS(0, x, f1, true, ok); break;
  }
  lit.out.KIND = IS_REAL;
  return ok;
}

// The tails that follow a whole number and are told apart by their first
// character.
bool read_integer_tail(LITERAL& lit) {
  char c = lit.s[lit.p];
  switch (c) {
    case 'X': case 'x': return read_base(lit);
    case 'R': case 'r': return read_roman(lit);
    default: break;
  }
  if (looks_like_month_name(lit)) return read_month_name_date(lit);
  bool ok = false;
  switch (c) {
    case ':': ok = read_clock_time(lit); break;
    case 'D': case 'd': case 'M': case 'm': case 'Y': case 'y':
      ok = read_lettered_date(lit, lower(c));
      break;
    case '_': ok = read_mixed_fraction(lit); break;
    case 'H': case 'h': ok = read_sexagesimal(lit, SF_HOURS); break;
    case '`': case DEGREE_SIGN: ok = read_sexagesimal(lit, SF_DEGREES); break;
    case '\'': ok = read_sexagesimal(lit, SF_ARCMINUTES); break;
    default: return false;
  }
  return ok && lit.at_end();
}

bool read_literal(LITERAL& lit) {
  if (lit.s.empty()) return false;
  lit.negative = lit.s[0] == '-';
  lit.out.IVAL = -1;
  SCANNED mantissa = scan_number(lit, true);
  // Checked before the end test so that "-." and integers beyond 32 bits are
  // refused rather than read as whatever the failed conversion left.
  if (!mantissa.ok) return false;
  lit.out.RVAL = mantissa.rval;
  if (mantissa.integral) {
    lit.out.IVAL = mantissa.ival;
  } else {
    lit.out.KIND = IS_REAL;
  }
  if (lit.at_end()) return true;
  if (lit.remaining() == 2) {
    std::string_view tail = std::string_view(lit.s).substr(lit.p);
    for (const TWO_CHAR_SUFFIX& suffix : TWO_CHAR_SUFFIXES) {
      if (tail != suffix.text) continue;
      lit.out.RVAL *= suffix.factor;
      lit.out.KIND = IS_REAL;
      return true;
    }
  } else if (lit.remaining() == 1) {
    return apply_one_char_suffix(lit.out, lit.s[lit.p]);
  }
  if (lit.s[lit.p] == 'E' || lit.s[lit.p] == 'e') return read_exponent(lit, mantissa);
  if (!mantissa.integral) return false;
  return read_integer_tail(lit);
}

}  // namespace

VALNUM_RESULT VALNUM(std::string_view text) {
  LITERAL lit;
  lit.s = normalize_signs(text);
  lit.out.KIND = IS_INT;
  lit.out.VALID = read_literal(lit);
  return lit.out;
}

}  // namespace tav
