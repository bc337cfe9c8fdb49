// Intrinsic functions with a boolean value, selected first by the type in
// which the node combines its arguments (ATYPE) and then by the function:
// the logical operators (AND and OR short-circuit), the comparisons, and the
// tests of numbers, files and names.
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>

#include "base/fatal.h"
#include "interp/ifn.h"
#include "numlib/dates.h"
#include "platform/os.h"

namespace tav {

namespace {

// Returns argument k of the node from its slot; the dispatchers below number arguments from 1.
const FUNC_REC* A(const FUNC_REC* node, int k) { return node->SLOT(k); }

// Stops the run when the function code has no meaning for this argument type. The group text is
// appended to the message that names the function, so an unknown code with integer arguments
// reports "Calling boolean func <keyword> with integer args".
[[noreturn]] void NOT_IN_GROUP(const FUNC_REC* node, const char* group) {
  FATALERROR(E_RUN, std::string("Calling boolean func ") + IFN_KEYWORD(node) + group);
}

// AND and OR use C++ && and ||, so the second argument is not evaluated when the first decides the
// result. XOR and the relations store the first argument in a local first, because the order in
// which the two operands of != are evaluated is unspecified; side effects therefore happen left to
// right.
bool BOOL_ARGS(const FUNC_REC* node) {
  IFN_TYPE f = IFN_OF(node);
  switch (f) {
    case IFN_AND: return BFUNC(A(node, 1)) && BFUNC(A(node, 2));
    case IFN_OR: return BFUNC(A(node, 1)) || BFUNC(A(node, 2));
    case IFN_XOR: {
      bool a = BFUNC(A(node, 1));
      return a != BFUNC(A(node, 2));
    }
    case IFN_NOT: return !BFUNC(A(node, 1));
    // PUT prints the value and also returns it, so it can sit inside a larger expression.
    case IFN_PUT: {
      bool value = BFUNC(A(node, 1));
      PUT_TEXT(BOOLEAN_TEXT(value));
      return value;
    }
    default:
      if (!IS_RELATION(f)) NOT_IN_GROUP(node, " with bool args");
      // Booleans compare with false below true, so ISLT(FALSE, TRUE) is TRUE.
      bool a = BFUNC(A(node, 1));
      return RELATION(f, a, BFUNC(A(node, 2)));
  }
}

bool INTEGER_ARGS(const FUNC_REC* node) {
  IFN_TYPE f = IFN_OF(node);
  switch (f) {
    // Testing the low bit works for negative values in two's complement: -3 & 1 is 1, so -3 is
    // odd.
    case IFN_ISEVEN: return (IFUNC(A(node, 1)) & 1) == 0;
    case IFN_ISODD: return (IFUNC(A(node, 1)) & 1) != 0;
    case IFN_LEAPYEAR: return LEAPYEAR(IFUNC(A(node, 1)));
    default:
      if (!IS_RELATION(f)) NOT_IN_GROUP(node, " with integer args");
      int32_t a = IFUNC(A(node, 1));
      return RELATION(f, a, IFUNC(A(node, 2)));
  }
}

// Trial division by 2, 3 and the numbers 6k +- 1.  Only whole numbers from 2
// up to 2^53 (where doubles stop being exact integers) can be prime.
bool IS_PRIME(double x) {
  constexpr double LARGEST_EXACT = 9007199254740992.0;  // 2^53
  // The negated range test also rejects NaN, since every comparison with NaN is false. The trunc
  // test rejects fractions such as 7.5.
  if (!(x >= 2 && x <= LARGEST_EXACT) || std::trunc(x) != x) return false;
  uint64_t n = static_cast<uint64_t>(x);
  // Only 2 and 3 reach this point below 4.
  if (n < 4) return true;
  if (n % 2 == 0 || n % 3 == 0) return false;
  // Checks k and k+2 for k = 5, 11, 17, and so on. For 25, k = 5 divides it. For 49, 5 fails and 7
  // divides it. Since n is at most 2^53, k*k cannot overflow.
  for (uint64_t k = 5; k * k <= n; k += 6)
    if (n % k == 0 || n % (k + 2) == 0) return false;
  return true;
}

bool REAL_ARGS(const FUNC_REC* node) {
  IFN_TYPE f = IFN_OF(node);
  switch (f) {
    case IFN_ISNAN: return ISNAN(RFUNC(A(node, 1)));
    case IFN_ISINFIN: return ISINF(RFUNC(A(node, 1)));
    case IFN_ISNEGINF: return ISNEGINF(RFUNC(A(node, 1)));
    case IFN_ISANINFIN: return ISANINF(RFUNC(A(node, 1)));
    case IFN_ISPRIME: return IS_PRIME(RFUNC(A(node, 1)));
    case IFN_ISNEAR: {
      double x = RFUNC(A(node, 1));
      double centre = RFUNC(A(node, 2));
      double tolerance = RFUNC(A(node, 3));
      // The interval is closed: x = 1.5, centre 1 and tolerance 0.5 give 0.5 <= 1.5 <= 1.5, so
      // TRUE. A negative tolerance or a NaN gives FALSE.
      return centre - tolerance <= x && x <= centre + tolerance;
    }
    // The argument node itself is passed, not its value; ISFREEPARAM looks at the variable the
    // node names.
    case IFN_FREEPARAM: return ISFREEPARAM(A(node, 1));
    default:
      if (!IS_RELATION(f)) NOT_IN_GROUP(node, " with real args");
      double a = RFUNC(A(node, 1));
      return RELATION(f, a, RFUNC(A(node, 2)));
  }
}

// Complex values are equal when both parts are identical bit for bit.
bool COMPLEX_ARGS(const FUNC_REC* node) {
  IFN_TYPE f = IFN_OF(node);
  // Only equality and inequality are defined for complex numbers. Because the comparison is
  // bitwise, +0.0 and -0.0 differ, and two NaNs with equal bits are equal.
  if (f != IFN_ISEQ && f != IFN_ISNE) NOT_IN_GROUP(node, " with complex args");
  COMPLEX a = CXFUNC(A(node, 1));
  COMPLEX b = CXFUNC(A(node, 2));
  bool equal = std::memcmp(&a.RE, &b.RE, sizeof(double)) == 0 &&
               std::memcmp(&a.IM, &b.IM, sizeof(double)) == 0;
  return f == IFN_ISEQ ? equal : !equal;
}

bool FILE_ARGS(const FUNC_REC* node) {
  switch (IFN_OF(node)) {
    case IFN_EOF: return EOF_VALUE(FFUNC(A(node, 1)));
    case IFN_EOLN: return EOLN_VALUE(FFUNC(A(node, 1)));
    // Any other code reaches the noreturn call, so no return is needed after the switch.
    default: NOT_IN_GROUP(node, " with file args");
  }
}

bool STRING_ARGS(const FUNC_REC* node) {
  IFN_TYPE f = IFN_OF(node);
  switch (f) {
    case IFN_EXISTS: return EXISTS(SFUNC(A(node, 1)).STR());
    case IFN_DIREXISTS: return DIREXISTS(SFUNC(A(node, 1)).STR());
    default: {
      if (!IS_RELATION(f)) NOT_IN_GROUP(node, " with string/char args");
      SHORTSTRING a = SFUNC(A(node, 1));
      // Both strings are compared once, and the sign of the result is then compared with 0.
      // ISLT("AB", "ABC") gives -1 < 0, which is TRUE.
      return RELATION(f, COMPARE_STRINGS(a.VIEW(), SFUNC(A(node, 2)).VIEW()), 0);
    }
  }
}

}  // namespace

bool BOOLEAN_FUNCTION(const FUNC_REC* node) {
  switch (node->ATYPE) {
    case S_BOOL: return BOOL_ARGS(node);
    case S_INTEGER: return INTEGER_ARGS(node);
    case S_REAL_: return REAL_ARGS(node);
    case S_COMPLEX: return COMPLEX_ARGS(node);
    case S_FILE: return FILE_ARGS(node);
    case S_CHAR:
    // Char arguments are read through SFUNC, so they follow the same path as strings.
    case S_STRING: return STRING_ARGS(node);
    default: FATALERROR(E_RUN, std::string("Calling boolean func ") + IFN_KEYWORD(node));
  }
}

}  // namespace tav
