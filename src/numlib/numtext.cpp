// Number to text: fixed and scientific notation with half-up decimal
// rounding, the automatic choice between them, complex numbers, and the small
// integer and time formatters.
// Calls: numlib/mathrules (infinity tests, NUMERICINFIN, ABSZERO,
// SYMBOLINFIN), base/fatal (the stop after a bad TOBASE base).
// State: none of its own.
#include "numlib/numtext.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "base/fatal.h"
#include "base/limits.h"

namespace tav {

namespace {

constexpr int32_t MAX_DECIMALS = 15;       // decimals of fixed notation
constexpr int32_t MAX_FIXED_EXPONENT = 35; // larger decimal exponents go scientific
constexpr int32_t MIN_SCI_WIDTH = 9;
constexpr int32_t FULL_SCI_WIDTH = 22;     // from this width on: all 15 digits
constexpr int32_t MAX_SCI_DIGITS = 15;
constexpr int32_t GUARD_DIGITS = 20;       // extra digits that decide the rounding
constexpr int32_t EXACT_DIGITS = 780;      // every double's full decimal expansion fits
constexpr int32_t WORD_FIELD = 27;         // "+oo", "-oo", "NaN" and 24 blanks

std::string CUT(std::string s) {
  if (s.size() > static_cast<size_t>(MAX_STRING_LEN)) s.resize(MAX_STRING_LEN);
  return s;
}

// Blanks in front up to the width; a width beyond the string limit only
// pushes the text out of the kept 255 characters.
std::string PAD_LEFT(const std::string& s, int64_t width, char fill = ' ') {
  int64_t missing = width - static_cast<int64_t>(s.size());
  if (missing <= 0) return s;
  missing = std::min<int64_t>(missing, MAX_STRING_LEN);
  return CUT(std::string(static_cast<size_t>(missing), fill) + s);
}

std::string PAD_RIGHT(const std::string& s, int64_t width) {
  int64_t missing = std::min<int64_t>(width, MAX_STRING_LEN) - static_cast<int64_t>(s.size());
  if (missing <= 0) return s;
  return s + std::string(static_cast<size_t>(missing), ' ');
}

// Decimal digits of a positive value: DIGITS[i] stands at 10^(EXP - i);
// positions outside the string are zeros.
struct DECIMAL {
  std::string DIGITS;
  int32_t EXP = 0;
};

char DIGIT_AT(const DECIMAL& v, int32_t position) {
  int64_t i = static_cast<int64_t>(v.EXP) - position;
  if (i < 0 || i >= static_cast<int64_t>(v.DIGITS.size())) return '0';
  return v.DIGITS[static_cast<size_t>(i)];
}

// The C library's %e conversion is exact for the digits it is asked for
// (it rounds only the last one), so it serves as the source of decimal
// digits; the half-up rule is applied here.
DECIMAL SCIENTIFIC_DIGITS(double a, int32_t significant) {
  char buf[EXACT_DIGITS + 40];
  std::snprintf(buf, sizeof buf, "%.*e", significant - 1, a);
  DECIMAL v;
  const char* p = buf;
  for (; *p != 'e'; ++p) {
    if (*p != '.') v.DIGITS.push_back(*p);
  }
  v.EXP = static_cast<int32_t>(std::strtol(p + 1, nullptr, 10));
  return v;
}

// floor(log10 a), exactly: the nearest double to a power of ten differs from
// it in the 17th digit, so 21 printed digits never carry into the exponent.
int32_t DECIMAL_EXPONENT(double a) { return SCIENTIFIC_DIGITS(a, 21).EXP; }

bool IS_HALF(const std::string& tail) {
  return !tail.empty() && tail[0] == '5' &&
         tail.find_first_not_of('0', 1) == std::string::npos;
}

// a (positive, finite) rounded half up at the decimal position `lowest`:
// the kept digits end at 10^lowest.
DECIMAL ROUND_HALF_UP(double a, int32_t exponent, int32_t lowest) {
  int64_t kept_wanted = static_cast<int64_t>(exponent) - lowest + 1;
  if (kept_wanted < 0) return DECIMAL{"", lowest};  // below a tenth of the last unit
  DECIMAL v = SCIENTIFIC_DIGITS(a, static_cast<int32_t>(kept_wanted) + GUARD_DIGITS);
  auto split = [&]() { return static_cast<size_t>(std::max<int64_t>(0, int64_t{v.EXP} - lowest + 1)); };
  // A printed tail of exactly one half may be a rounded 0.4999...: decide it
  // from the full expansion.
  if (IS_HALF(v.DIGITS.substr(std::min(split(), v.DIGITS.size())))) {
    v = SCIENTIFIC_DIGITS(a, EXACT_DIGITS);
  }
  size_t kept = std::min(split(), v.DIGITS.size());
  bool up = kept < v.DIGITS.size() && v.DIGITS[kept] >= '5';
  v.DIGITS.resize(kept);
  if (up) {
    size_t i = kept;
    while (i > 0 && v.DIGITS[i - 1] == '9') v.DIGITS[--i] = '0';
    if (i > 0) {
      v.DIGITS[i - 1] += 1;
    } else {
      v.DIGITS.insert(v.DIGITS.begin(), '1');
      v.EXP += 1;
    }
  }
  return v;
}

std::string SCIENTIFIC(double x, int32_t width);

// F(x, width, decimals): "-", integer digits, "." and the decimals, rounded
// half up at the last decimal.
std::string FIXED(double x, int32_t width, int32_t decimals) {
  decimals = std::clamp(decimals, 0, MAX_DECIMALS);
  double a = std::fabs(x);
  DECIMAL v;
  if (a != 0) {
    int32_t exponent = DECIMAL_EXPONENT(a);
    if (exponent > MAX_FIXED_EXPONENT) return SCIENTIFIC(x, width);
    v = ROUND_HALF_UP(a, exponent, -decimals);
  }
  std::string text = x < 0 ? "-" : "";
  int32_t top = v.DIGITS.empty() ? 0 : std::max(v.EXP, 0);
  for (int32_t p = top; p >= 0; --p) text.push_back(DIGIT_AT(v, p));
  if (decimals > 0) {
    text.push_back('.');
    for (int32_t p = -1; p >= -decimals; --p) text.push_back(DIGIT_AT(v, p));
  }
  return PAD_LEFT(text, width);
}

// E(x, width): sign position, d.ddd, "E", signed exponent of three digits or
// more; the last significant digit rounded half up.
std::string SCIENTIFIC(double x, int32_t width) {
  width = std::max(width, MIN_SCI_WIDTH);
  int32_t significant = width >= FULL_SCI_WIDTH ? MAX_SCI_DIGITS : width - 7;
  double a = std::fabs(x);
  DECIMAL v;
  if (a == 0) {
    v.DIGITS.assign(static_cast<size_t>(significant), '0');
  } else {
    int32_t exponent = DECIMAL_EXPONENT(a);
    v = ROUND_HALF_UP(a, exponent, exponent - significant + 1);
  }
  std::string text = x < 0 ? "-" : " ";
  text.push_back(v.DIGITS[0]);
  text.push_back('.');
  text.append(v.DIGITS, 1, static_cast<size_t>(significant - 1));
  char exp_text[16];
  std::snprintf(exp_text, sizeof exp_text, "E%c%03d", v.EXP < 0 ? '-' : '+', std::abs(v.EXP));
  return PAD_LEFT(text + exp_text, width);
}

// Automatic notation: fixed when the width holds the integer digits (and, below
// 1, at least d significant digits), scientific otherwise.
std::string AUTOMATIC(double x, int32_t w, int32_t d) {
  double a = std::fabs(x);
  if (a <= ABSZERO) return FIXED(0, w, w - 2);
  int64_t k = int64_t{DECIMAL_EXPONENT(a)} + 1;  // integer digits; minus leading zeros below 1
  int64_t width = w;
  if (a >= 1) {
    int64_t s = x < 0 ? 2 : 1;
    if (k == width) s -= 1;
    if (width - s < k) return SCIENTIFIC(x, w);
    return FIXED(x, w, static_cast<int32_t>(std::min<int64_t>(width - s - k, MAX_DECIMALS)));
  }
  int64_t s = x < 0 ? 3 : 2;
  if (width - s + k < d) return SCIENTIFIC(x, w);
  return FIXED(x, w, static_cast<int32_t>(std::min<int64_t>(width - s, MAX_DECIMALS)));
}

std::string WORD(const char* word, int32_t w) {
  std::string field = std::string(word) + std::string(WORD_FIELD - 3, ' ');
  if (w <= 0) return "";
  return field.substr(0, static_cast<size_t>(std::min(w, WORD_FIELD)));
}

}  // namespace

std::string REALSTRING(double x, int32_t w, int32_t d) {
  if (ISNAN(x)) return WORD("NaN", w);
  if (ISINF(x)) {
    if (SYMBOLINFIN) return WORD("+oo", w);
    x = NUMERICINFIN;
  } else if (ISNEGINF(x)) {
    if (SYMBOLINFIN) return WORD("-oo", w);
    x = -NUMERICINFIN;
  }
  if (w <= 0) {
    // The width still matters when F turns scientific: it sets the digits.
    int64_t width = std::min<int64_t>(-int64_t{w}, MAX_STRING_LEN);
    int32_t decimals = static_cast<int32_t>(std::min<int64_t>(std::llabs(d), MAX_DECIMALS));
    std::string text = FIXED(x, static_cast<int32_t>(width), decimals);
    text.erase(0, text.find_first_not_of(' '));
    return CUT(PAD_RIGHT(text, width));
  }
  if (d <= 0) {
    return CUT(FIXED(x, w, static_cast<int32_t>(std::min<int64_t>(-int64_t{d}, MAX_DECIMALS))));
  }
  return CUT(AUTOMATIC(x, w, d));
}

std::string DEFAULTREALSTRING(double x) {
  if (ISNAN(x)) return "NaN";
  if (ISINF(x)) x = NUMERICINFIN;
  if (ISNEGINF(x)) x = -NUMERICINFIN;
  return SCIENTIFIC(x, FULL_SCI_WIDTH);
}

std::string EXACTREALSTRING(double x) {
  if (std::isnan(x)) return "NaN";
  if (std::isinf(x)) return x > 0 ? "Inf" : "-Inf";
  char text[32];
  auto [end, ec] = std::to_chars(text, text + sizeof text, x);
  return ec == std::errc() ? std::string(text, end) : "NaN";
}

std::string CXSTRING(COMPLEX z, int32_t w, int32_t d) {
  std::string r = REALSTRING(z.RE, w, d);
  if (z.IM >= 0) return CUT(r + "+" + REALSTRING(z.IM, w, d) + "i");
  return CUT(r + "-" + REALSTRING(std::fabs(z.IM), w, d) + "i");
}

std::string CXGNUSTRING(COMPLEX z, int32_t w, int32_t d) {
  return CUT("{" + REALSTRING(z.RE, w, d) + ", " + REALSTRING(z.IM, w, d) + "}");
}

std::string INT2STR(int32_t n, int32_t w) { return PAD_LEFT(std::to_string(n), w); }

std::string PADINT(int32_t n, int32_t w, char c) { return PAD_LEFT(std::to_string(n), w, c); }

std::string TOBASE(int32_t n, int32_t base) {
  static const char DIGITS[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
  if (base < 2 || base > 36)
    STOP_ON_ERROR("Can't convert a number to base " + std::to_string(base) + "\n");
  int64_t m = n;  // |-2^31| needs 64 bits
  std::string sign = m < 0 ? "-" : "";
  if (m < 0) m = -m;
  std::string digits;
  do {
    digits.insert(digits.begin(), DIGITS[m % base]);
    m /= base;
  } while (m != 0);
  return sign + digits;
}

std::string SECONDS2TIMESTR(int32_t s) {
  return PADINT(s / 3600, 2, '0') + ":" + PADINT((s % 3600) / 60, 2, '0') + ":" +
         PADINT(s % 60, 2, '0');
}

}  // namespace tav
