// Intrinsic functions with a string or char value, and the string library
// behind them: concatenation, substrings, trimming, case, searching and
// replacing, conversions of numbers and dates to text.  Results are cut to
// MAX_STRING_LEN characters; positions are 1-based.
#include <cstdio>
#include <string>

#include "base/fatal.h"
#include "interp/ifn.h"
#include "numlib/dates.h"
#include "numlib/numtext.h"

namespace tav {

namespace {

const FUNC_REC* A(const FUNC_REC* node, int k) { return node->SLOT(k); }
SHORTSTRING S(const FUNC_REC* node, int k) { return SFUNC(node->SLOT(k)); }
int32_t I(const FUNC_REC* node, int k) { return IFUNC(node->SLOT(k)); }

// Only ASCII letters change case; every other byte, including bytes above 127, passes through
// unchanged.
char UPPER(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }
char LOWER(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

// Position (0-based) of find in s at or after from, or npos; nocase compares
// letters regardless of case.
size_t FIND_FROM(std::string_view s, std::string_view find, size_t from, bool nocase) {
  // An empty search text never matches, so POS gives 0 for it and STRINGREPLACE makes no
  // replacement, since an empty match could be found at every position forever.
  if (find.empty() || find.size() > s.size()) return std::string_view::npos;
  // The window p..p+find.size()-1 must lie inside s; a from that is already past the end skips the
  // loop and gives npos.
  for (size_t p = from; p + find.size() <= s.size(); ++p) {
    size_t i = 0;
    while (i < find.size() &&
           (nocase ? UPPER(s[p + i]) == UPPER(find[i]) : s[p + i] == find[i]))
      ++i;
    if (i == find.size()) return p;
  }
  return std::string_view::npos;
}

SHORTSTRING ONE_CHAR(char c) {
  SHORTSTRING s;
  s.S[0] = c;
  s.LEN = 1;
  return s;
}

// MAX returns x2 when the strings are equal; MIN returns x1 only when it is
// strictly smaller.
SHORTSTRING STRING_EXTREME(const FUNC_REC* node, bool maximum) {
  SHORTSTRING a = S(node, 1);
  SHORTSTRING b = S(node, 2);
  // Only the sign of c is used; equal strings give 0.
  int32_t c = COMPARE_STRINGS(a.VIEW(), b.VIEW());
  if (maximum) return c > 0 ? a : b;
  return c < 0 ? a : b;
}

SHORTSTRING PUT_STRING(const FUNC_REC* node) {
  SHORTSTRING value = S(node, 1);
  // PUT writes the text and also returns it, so it can stand inside a larger expression.
  PUT_TEXT(value.STR());
  return value;
}

}  // namespace

// ---- The string library ----

SHORTSTRING CONCAT(std::string_view a, std::string_view b) {
  SHORTSTRING s = MAKE_SHORTSTRING(a);
  s.APPEND(b);
  return s;
}

SHORTSTRING SUBSTRING(std::string_view s, int32_t p, int32_t n) {
  int32_t len = static_cast<int32_t>(s.size());
  // A start below 1 is moved to 1 without shortening n. With "HELLO": p=-2 and n=3 give "HEL"; p=4
  // and n=10 give count=min(10,2)=2, so "LO"; p=6 gives the empty string.
  if (p < 1) p = 1;
  if (p > len || n <= 0) return SHORTSTRING{};
  int32_t count = n < len - p + 1 ? n : len - p + 1;
  return MAKE_SHORTSTRING(s.substr(static_cast<size_t>(p - 1), static_cast<size_t>(count)));
}

SHORTSTRING LEFTSTRING(std::string_view s, int32_t n) { return SUBSTRING(s, 1, n); }

SHORTSTRING RIGHTSTRING(std::string_view s, int32_t n) {
  // Computed in 64 bits, so subtracting a large n cannot overflow. With "HELLO": n=2 gives start 4
  // and "LO"; n=9 gives start -3, which is clamped to 1, so the result is "HELLO".
  int64_t start = static_cast<int64_t>(s.size()) - n + 1;
  return SUBSTRING(s, start > 1 ? static_cast<int32_t>(start) : 1, n);
}

SHORTSTRING TRIML(std::string_view s) {
  size_t i = 0;
  while (i < s.size() && s[i] == ' ') ++i;
  return MAKE_SHORTSTRING(s.substr(i));
}

SHORTSTRING TRIMR(std::string_view s) {
  size_t n = s.size();
  while (n > 0 && s[n - 1] == ' ') --n;
  return MAKE_SHORTSTRING(s.substr(0, n));
}

SHORTSTRING TRIM(std::string_view s) {
  // right is kept as a local because TRIML reads through a view into it.
  SHORTSTRING right = TRIMR(s);
  return TRIML(right.VIEW());
}

SHORTSTRING TOLOWER(std::string_view s) {
  SHORTSTRING r = MAKE_SHORTSTRING(s);
  // Runs over r.LEN, the length after MAKE_SHORTSTRING has cut the text to size.
  for (int32_t i = 0; i < r.LEN; ++i) r.S[i] = LOWER(r.S[i]);
  return r;
}

SHORTSTRING TOUPPER(std::string_view s) {
  SHORTSTRING r = MAKE_SHORTSTRING(s);
  for (int32_t i = 0; i < r.LEN; ++i) r.S[i] = UPPER(r.S[i]);
  return r;
}

int32_t POS(std::string_view s, std::string_view t) {
  size_t p = FIND_FROM(s, t, 0, false);
  // Converts the 0-based find to a 1-based position, with 0 meaning "not found".
  return p == std::string_view::npos ? 0 : static_cast<int32_t>(p) + 1;
}

SHORTSTRING DELETESUBSTR(std::string_view s, int32_t p, int32_t n) {
  int32_t len = static_cast<int32_t>(s.size());
  // Unlike SUBSTRING, an out-of-range start is not clamped; s comes back unchanged.
  // DELETESUBSTR("HELLO",2,2) keeps "H" and "LO", giving "HLO".
  if (p < 1 || p > len || n < 1) return MAKE_SHORTSTRING(s);
  int32_t count = n < len - p + 1 ? n : len - p + 1;
  SHORTSTRING r = MAKE_SHORTSTRING(s.substr(0, static_cast<size_t>(p - 1)));
  r.APPEND(s.substr(static_cast<size_t>(p - 1 + count)));
  return r;
}

SHORTSTRING INSERTSTR(std::string_view s, std::string_view t, int32_t p) {
  int32_t len = static_cast<int32_t>(s.size());
  if (p < 1) p = 1;
  // p is clamped to 1..len+1, and len+1 appends t. INSERTSTR("AC","B",2) gives "ABC".
  if (p > len + 1) p = len + 1;
  SHORTSTRING r = MAKE_SHORTSTRING(s.substr(0, static_cast<size_t>(p - 1)));
  r.APPEND(t);
  r.APPEND(s.substr(static_cast<size_t>(p - 1)));
  return r;
}

// After each replacement the search starts again at the beginning, except
// when the replacement itself contains the searched text: then it goes on
// after the inserted text, so the replacing always ends.  At most
// MAX_STRING_LEN replacements are made.
SHORTSTRING STRINGREPLACE(std::string_view s, std::string_view find, std::string_view repl,
                          bool firstonly, bool nocase) {
  SHORTSTRING r = MAKE_SHORTSTRING(s);
  // Decided once, under the same case rule. With s="aa", find="a" and repl="ba", the first pass
  // gives "baa" and continues from 2. The second gives "baba" and continues from 4, where nothing
  // is found. Restarting at 0 would keep finding the inserted "a".
  bool continue_after = FIND_FROM(repl, find, 0, nocase) != std::string_view::npos;
  size_t from = 0;
  for (int count = 0; count < MAX_STRING_LEN; ++count) {
    size_t p = FIND_FROM(r.VIEW(), find, from, nocase);
    if (p == std::string_view::npos) break;
    // The result is built in next because its pieces are views into r, which must not change while
    // they are read.
    SHORTSTRING next = MAKE_SHORTSTRING(r.VIEW().substr(0, p));
    next.APPEND(repl);
    next.APPEND(r.VIEW().substr(p + find.size()));
    r = next;
    if (firstonly) break;
    from = continue_after ? p + repl.size() : 0;
  }
  return r;
}

const char* BOOLTOSTR(bool b) { return b ? "TRUE" : "FALSE"; }

char I2CH(int32_t n) {
  // Only values 0..255 are accepted as a character code.
  if (n < 0 || n > 255) STR_ERROR("value out of range for conversion to a character");
  return static_cast<char>(n);
}

std::string CHANGEEXTENSION(std::string_view name, std::string_view ext) {
  // The extension is accepted with or without its dot. A dot before the last '/' or '\' is part of
  // a directory name and is not an extension: ("dir.v/prog","out") gives "dir.v/prog.out", while
  // "a/prog.tav" gives "a/prog.out".
  std::string extension = (!ext.empty() && ext[0] == '.') ? std::string(ext) : "." + std::string(ext);
  size_t component = name.find_last_of("/\\");
  size_t first = component == std::string_view::npos ? 0 : component + 1;
  size_t dot = name.find_last_of('.');
  if (dot == std::string_view::npos || dot < first) return std::string(name) + extension;
  return std::string(name.substr(0, dot)) + extension;
}

std::string I_NAME(std::string_view s, int32_t i) {
  // ("x",3) gives "x.3".
  return std::string(s) + "." + std::to_string(i);
}

bool TEXTMATCH(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if ((a[i] | 0x20) != (b[i] | 0x20)) return false;
  return true;
}

bool MATCH_STRING(std::string_view pattern, std::string_view text, bool contains) {
  if (!contains) return TEXTMATCH(pattern, text);
  // In contains mode the pattern is searched for anywhere in the text, regardless of case. An
  // empty pattern matches any text, because FIND_FROM rejects an empty search text.
  return FIND_FROM(text, pattern, 0, true) != std::string_view::npos || pattern.empty();
}

void STR_ERROR(const std::string& message) { STOP_ON_ERROR("Error (string lib): " + message + "\n"); }

// ---- The dispatchers ----

SHORTSTRING STRING_FUNCTION(const FUNC_REC* node) {
  // IFN_ADD on strings is concatenation; its result is cut like every other string result.
  switch (IFN_OF(node)) {
    case IFN_ADD:
    case IFN_CONCAT: {
      SHORTSTRING a = S(node, 1);
      a.APPEND(S(node, 2).VIEW());
      return a;
    }
    case IFN_MAX: return STRING_EXTREME(node, true);
    case IFN_MIN: return STRING_EXTREME(node, false);
    case IFN_PUT: return PUT_STRING(node);
    case IFN_CHR: return ONE_CHAR(I2CH(I(node, 1)));
    case IFN_BOOL2STR: return MAKE_SHORTSTRING(BOOLTOSTR(BFUNC(A(node, 1))));
    case IFN_TOLOWER: return TOLOWER(S(node, 1).VIEW());
    case IFN_TOUPPER: return TOUPPER(S(node, 1).VIEW());
    case IFN_TRIM: return TRIM(S(node, 1).VIEW());
    case IFN_TRIML: return TRIML(S(node, 1).VIEW());
    case IFN_TRIMR: return TRIMR(S(node, 1).VIEW());
    case IFN_LEFTSTR: {
      SHORTSTRING s = S(node, 1);
      return LEFTSTRING(s.VIEW(), I(node, 2));
    }
    case IFN_RIGHTSTR: {
      SHORTSTRING s = S(node, 1);
      return RIGHTSTRING(s.VIEW(), I(node, 2));
    }
    case IFN_SUBSTR: {
      SHORTSTRING s = S(node, 1);
      // Each argument is read into a local before the call. The order in which C++ evaluates
      // function arguments is unspecified, so this fixes the order in which the argument
      // expressions run. The SHORTSTRING local also stays alive while the function reads its view.
      int32_t p = I(node, 2);
      return SUBSTRING(s.VIEW(), p, I(node, 3));
    }
    case IFN_DELETESUBSTR: {
      SHORTSTRING s = S(node, 1);
      int32_t p = I(node, 2);
      return DELETESUBSTR(s.VIEW(), p, I(node, 3));
    }
    case IFN_INSERTSTR: {
      SHORTSTRING s = S(node, 1);
      SHORTSTRING t = S(node, 2);
      return INSERTSTR(s.VIEW(), t.VIEW(), I(node, 3));
    }
    case IFN_STRINGREPLACE: {
      SHORTSTRING s = S(node, 1);
      SHORTSTRING find = S(node, 2);
      SHORTSTRING repl = S(node, 3);
      bool firstonly = BFUNC(A(node, 4));
      return STRINGREPLACE(s.VIEW(), find.VIEW(), repl.VIEW(), firstonly, BFUNC(A(node, 5)));
    }
    case IFN_INT2STR: return MAKE_SHORTSTRING(INT2STR(I(node, 1), 1));
    case IFN_REAL2STR: {
      double x = RFUNC(A(node, 1));
      int32_t w = I(node, 2);
      return MAKE_SHORTSTRING(REALSTRING(x, w, I(node, 3)));
    }
    case IFN_PADINT: {
      int32_t n = I(node, 1);
      int32_t w = I(node, 2);
      return MAKE_SHORTSTRING(PADINT(n, w, CFUNC(A(node, 3))));
    }
    case IFN_TOBASE: {
      int32_t n = I(node, 1);
      return MAKE_SHORTSTRING(TOBASE(n, I(node, 2)));
    }
    case IFN_MONTHNAME: return MAKE_SHORTSTRING(MONTHNAME(I(node, 1)));
    case IFN_WEEKDAYNAME: return MAKE_SHORTSTRING(WEEKDAYNAME(I(node, 1)));
    case IFN_FORMATDATE: {
      int32_t n = I(node, 1);
      return MAKE_SHORTSTRING(TAV_FORMATDATE(n, S(node, 2).STR()));
    }
    case IFN_GETENV: return GETENV_VALUE(S(node, 1).VIEW());
    case IFN_GETFILEBNAME: return GETFILEBNAME(S(node, 1).VIEW());
    case IFN_GETFILEDRIVE: return GETFILEDRIVE(S(node, 1).VIEW());
    case IFN_GETFILEEXT: return GETFILEEXT(S(node, 1).VIEW());
    case IFN_GETFILEPATH: return GETFILEPATH(S(node, 1).VIEW());
    case IFN_GETDIR: return GETDIR_VALUE();
    // Empty when the program file name is empty; otherwise CHANGEEXTENSION gives, for example,
    // "a/prog.tav" becoming "a/prog.out".
    case IFN_DEFAULTOUT: return DEFAULT_NAME("out");
    case IFN_DEFAULTPLOT: return DEFAULT_NAME("plt");
    case IFN_ARGSTRING: return ARGSTRING_VALUE(I(node, 1));
    case IFN_ENVSTRING: return ENVSTRING_VALUE(I(node, 1));
    case IFN_FSEARCH: {
      SHORTSTRING name = S(node, 1);
      return FSEARCH_VALUE(name.VIEW(), S(node, 2).VIEW());
    }
    case IFN_FINDFIRST: {
      SHORTSTRING pattern = S(node, 1);
      return FINDFIRST_VALUE(pattern.VIEW(), I(node, 2));
    }
    case IFN_FINDNEXT: return FINDNEXT_VALUE();
    case IFN_VMAX:
    case IFN_VMIN: return VECTOR_STRING(node);
    // Every function not listed here is a run-time error.
    default: FATALERROR(E_RUN, std::string("Calling STRING func ") + IFN_KEYWORD(node));
  }
}

// CHR and the two-char forms of MAX, MIN and PUT are answered directly. Every other case,
// including MAX of a char and a string, goes through STRING_FUNCTION and must yield exactly one
// character.
char CHAR_FUNCTION(const FUNC_REC* node) {
  switch (IFN_OF(node)) {
    case IFN_CHR: return I2CH(I(node, 1));
    case IFN_MAX:
    case IFN_MIN:
      if (A(node, 1)->FTYPE == S_CHAR && A(node, 2)->FTYPE == S_CHAR) {
        unsigned char a = static_cast<unsigned char>(CFUNC(A(node, 1)));
        unsigned char b = static_cast<unsigned char>(CFUNC(A(node, 2)));
        // Bytes are compared unsigned, so bytes above 127 sort after ASCII. On a tie take_a is
        // false and b is returned.
        bool take_a = IFN_OF(node) == IFN_MAX ? a > b : a < b;
        return static_cast<char>(take_a ? a : b);
      }
      break;
    case IFN_PUT: {
      char value = CFUNC(A(node, 1));
      PUT_TEXT(std::string(1, value));
      return value;
    }
    default: break;
  }
  SHORTSTRING s = STRING_FUNCTION(node);
  // For example, TRIM of "  " yields an empty string and stops the run here.
  if (s.LEN != 1) FATALERROR(E_RUN, "CHAR function got a string of length <> 1 ");
  return s.S[0];
}

}  // namespace tav
