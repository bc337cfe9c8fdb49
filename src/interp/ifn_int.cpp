// Intrinsic functions with an integer value: the integer operators (32-bit,
// wrapping), rounding of reals, integer rules of the numerical library, and
// the string, system and calendar functions that yield integers.
#include <cmath>
#include <cstdint>
#include <string>

#include "base/fatal.h"
#include "interp/ifn.h"
#include "lang/valnum.h"
#include "numlib/dates.h"
#include "numlib/random.h"
#include "platform/process.h"

namespace tav {

namespace {

// Returns argument k of the node from its slot; the cases below number arguments from 1.
const FUNC_REC* A(const FUNC_REC* node, int k) { return node->SLOT(k); }

// Integer arithmetic wraps modulo 2^32.
int32_t WRAP(uint32_t x) { return static_cast<int32_t>(x); }
// The sum is computed in unsigned arithmetic, which wraps instead of overflowing, and WRAP reads
// it back as signed. For example, 2147483647 + 1 gives 0x80000000, which is -2147483648.
int32_t I_ADD(int32_t a, int32_t b) { return WRAP(static_cast<uint32_t>(a) + static_cast<uint32_t>(b)); }
int32_t I_SUB(int32_t a, int32_t b) { return WRAP(static_cast<uint32_t>(a) - static_cast<uint32_t>(b)); }
// For example, 65536 * 65536 is 2^32, which wraps to 0.
int32_t I_MUL(int32_t a, int32_t b) { return WRAP(static_cast<uint32_t>(a) * static_cast<uint32_t>(b)); }
// Negating -2^31 gives -2^31 again.
int32_t I_NEG(int32_t a) { return WRAP(0u - static_cast<uint32_t>(a)); }

[[noreturn]] void DIVISION_BY_ZERO() { FATALERROR(E_RUN, "Integer division by zero"); }

int32_t I_DIV(int32_t a, int32_t b) {
  if (b == 0) DIVISION_BY_ZERO();
  // In C++, -2^31 / -1 overflows, so a divisor of -1 is handled as a negation instead.
  if (b == -1) return I_NEG(a);  // -2^31 DIV -1 wraps to -2^31
  // C++ division truncates toward zero, so -7 DIV 2 is -3.
  return a / b;
}

int32_t I_MOD(int32_t a, int32_t b) {
  if (b == 0) DIVISION_BY_ZERO();
  return IMOD(a, b);
}

// The shift count is taken modulo 32; SHR fills with zeros.
int32_t I_SHL(int32_t a, int32_t n) { return WRAP(static_cast<uint32_t>(a) << (n & 31)); }
// The count is masked, so 1 SHL 33 shifts by 1 and gives 2. The value is shifted as unsigned, so
// -1 SHR 28 gives 15.
int32_t I_SHR(int32_t a, int32_t n) { return WRAP(static_cast<uint32_t>(a) >> (n & 31)); }

// SIGN of an integer takes its sign from x2, a real x2 truncated toward zero.
int32_t INTEGER_SIGN(const FUNC_REC* node) {
  int32_t x = IFUNC(A(node, 1));
  const FUNC_REC* s = A(node, 2);
  if (s->FTYPE == S_INTEGER) return ISIGN(x, IFUNC(s));
  // A real sign argument is truncated before its sign is taken, so -0.7 and 0.4 both pass 0 to
  // ISIGN.
  double t = std::trunc(RFUNC(s));
  return ISIGN(x, t > 0 ? 1 : (t < 0 ? -1 : 0));
}

// DELTA: 1 when the arguments are equal in the argument type.
int32_t DELTA_OF(const FUNC_REC* node) {
  const FUNC_REC* a = A(node, 1);
  const FUNC_REC* b = A(node, 2);
  switch (node->ATYPE) {
    // Each comparison yields a bool, which becomes 1 or 0. For reals, a NaN is never equal to
    // anything. Char and string arguments fall to the default case.
    case S_BOOL: return BFUNC(a) == BFUNC(b);
    case S_INTEGER: return IFUNC(a) == IFUNC(b);
    case S_REAL_: return RFUNC(a) == RFUNC(b);
    case S_COMPLEX: return CEQUAL(CXFUNC(a), CXFUNC(b));
    default: return COMPARE_STRINGS(SFUNC(a).VIEW(), SFUNC(b).VIEW()) == 0;
  }
}

int32_t DAY_PART(const FUNC_REC* node, int part) {
  int32_t day, month, year;
  // NDAYS2DMY writes the day, month and year into the three locals; part 0, 1 or 2 selects which
  // one is returned.
  NDAYS2DMY(IFUNC(A(node, 1)), day, month, year);
  return part == 0 ? day : (part == 1 ? month : year);
}

int32_t DMY_TO_DAYNUMBER(const FUNC_REC* node) {
  bool ok = true;
  // Day, month and year are evaluated in that order before the conversion.
  int32_t d = IFUNC(A(node, 1));
  int32_t m = IFUNC(A(node, 2));
  int32_t y = IFUNC(A(node, 3));
  return DMY2NDAYS(d, m, y, ok);
}

// STRING2INT accepts integer literals only.
int32_t STRING_TO_INTEGER(const FUNC_REC* node) {
  SHORTSTRING text = SFUNC(A(node, 1));
  VALNUM_RESULT r = VALNUM(text.VIEW());
  // An invalid text, or a valid real or complex literal, is rejected because its kind is not
  // IS_INT.
  if (!r.VALID || r.KIND != IS_INT)
    FATALERROR(E_RUN, "Bad string \"" + text.STR() + "\" in STRING2INT");
  return r.IVAL;
}

}  // namespace

int32_t INTEGER_FUNCTION(const FUNC_REC* node) {
  switch (IFN_OF(node)) {
    case IFN_ADD: return I_ADD(IFUNC(A(node, 1)), IFUNC(A(node, 2)));
    case IFN_SUBTRACT: return I_SUB(IFUNC(A(node, 1)), IFUNC(A(node, 2)));
    case IFN_MULTIPLY: return I_MUL(IFUNC(A(node, 1)), IFUNC(A(node, 2)));
    case IFN_NEGATE: return I_NEG(IFUNC(A(node, 1)));
    // Wherever two arguments are involved, the first is stored in a local before the second is
    // evaluated, so argument side effects happen left to right.
    case IFN_IDIV: {
      int32_t a = IFUNC(A(node, 1));
      return I_DIV(a, IFUNC(A(node, 2)));
    }
    case IFN_MODF: {
      int32_t a = IFUNC(A(node, 1));
      return I_MOD(a, IFUNC(A(node, 2)));
    }
    case IFN_SHL: {
      int32_t a = IFUNC(A(node, 1));
      return I_SHL(a, IFUNC(A(node, 2)));
    }
    case IFN_SHR: {
      int32_t a = IFUNC(A(node, 1));
      return I_SHR(a, IFUNC(A(node, 2)));
    }
    case IFN_AND: {
      int32_t a = IFUNC(A(node, 1));
      return a & IFUNC(A(node, 2));
    }
    case IFN_OR: {
      int32_t a = IFUNC(A(node, 1));
      return a | IFUNC(A(node, 2));
    }
    case IFN_XOR: {
      int32_t a = IFUNC(A(node, 1));
      return a ^ IFUNC(A(node, 2));
    }
    // NOT is bitwise here: NOT 0 is -1.
    case IFN_NOT: return ~IFUNC(A(node, 1));
    case IFN_ABS: {
      int32_t a = IFUNC(A(node, 1));
      // ABS of -2^31 wraps to -2^31 through I_NEG.
      return a < 0 ? I_NEG(a) : a;
    }
    // DEC and INC wrap at the ends of the range: INC(2147483647) is -2147483648.
    case IFN_DEC: return I_SUB(IFUNC(A(node, 1)), 1);
    case IFN_INC: return I_ADD(IFUNC(A(node, 1)), 1);
    case IFN_SGN:
      // Integer arguments use ISGN; any other argument type is read as a real and passed to SGN.
      if (node->ATYPE == S_INTEGER) return ISGN(IFUNC(A(node, 1)));
      return SGN(RFUNC(A(node, 1)));
    case IFN_SIGN: return INTEGER_SIGN(node);
    // Only strictly positive values give 1; 0, negative values and NaN give 0.
    case IFN_HEAVISIDE: return RFUNC(A(node, 1)) > 0 ? 1 : 0;
    case IFN_DELTA: return DELTA_OF(node);
    case IFN_MAX: {
      int32_t a = IFUNC(A(node, 1));
      return IMAX(a, IFUNC(A(node, 2)));
    }
    case IFN_MIN: {
      int32_t a = IFUNC(A(node, 1));
      return IMIN(a, IFUNC(A(node, 2)));
    }
    case IFN_GCD: {
      int32_t a = IFUNC(A(node, 1));
      return GCD(a, IFUNC(A(node, 2)));
    }
    case IFN_LCM: {
      int32_t a = IFUNC(A(node, 1));
      return LCM(a, IFUNC(A(node, 2)));
    }
    case IFN_IRAND: {
      int32_t a = IFUNC(A(node, 1));
      int32_t b = IFUNC(A(node, 2));
      // Both bounds are evaluated first, and then any new RANDOMSEED is applied before the draw.
      CHECKSEED();
      return IRAND(a, b);
    }
    // With the usual rounding mode, halves go to the even neighbour, so 2.5 gives 2 and 3.5 gives
    // 4. A value outside the integer range stops the run.
    case IFN_ROUND: return ROUND_TO_INT(RFUNC(A(node, 1)));
    case IFN_TRUNC: return TRUNC_TO_INT(RFUNC(A(node, 1)));
    case IFN_CLOCKSEED: return CLOCKSEED();
    case IFN_PUT: {
      int32_t value = IFUNC(A(node, 1));
      PUT_TEXT(INTEGER_TEXT(value));
      return value;
    }
    // The char is cast through unsigned char, so bytes above 127 give 128 to 255 rather than
    // negative values.
    case IFN_ORD: return static_cast<unsigned char>(CFUNC(A(node, 1)));
    case IFN_STRINGLEN_: return SFUNC(A(node, 1)).LEN;
    case IFN_STRING2INT: return STRING_TO_INTEGER(node);
    case IFN_POS: {
      SHORTSTRING s = SFUNC(A(node, 1));
      return POS(s.VIEW(), SFUNC(A(node, 2)).VIEW());
    }
    case IFN_FILESIZE: return FILESIZE_VALUE(SFUNC(A(node, 1)).VIEW());
    case IFN_GETFILEATTR: return GETFILEATTR_VALUE(SFUNC(A(node, 1)).VIEW());
    case IFN_ARGCOUNT_: return ARGCOUNT_VALUE();
    case IFN_ENVCOUNT: return ENVCOUNT_VALUE();
    case IFN_GETPID: return GETPID_VALUE();
    case IFN_GETPPID: return GETPPID_VALUE();
    case IFN_TODAY: return TODAY_VALUE();
    case IFN_JULIAND: return DAY_PART(node, 0);
    case IFN_JULIANM: return DAY_PART(node, 1);
    case IFN_JULIANY: return DAY_PART(node, 2);
    case IFN_WEEKDAY: return DAY_OF_WEEK(IFUNC(A(node, 1)));
    case IFN_YEARDAY: return DAY_OF_YEAR(IFUNC(A(node, 1)));
    case IFN_MONTHDAYS: {
      int32_t m = IFUNC(A(node, 1));
      return MONTHDAYS(m, IFUNC(A(node, 2)));
    }
    case IFN_DMY2JULIAN: return DMY_TO_DAYNUMBER(node);
    case IFN_EXEC: {
      SHORTSTRING command = SFUNC(A(node, 1));
      // The command is evaluated before the second argument.
      return DOCOMMAND(command.STR(), SFUNC(A(node, 2)).STR());
    }
    case IFN_FORK: return FORK_VALUE();
    case IFN_WAITPID: return WAITPID_VALUE(IFUNC(A(node, 1)));
    case IFN_VMAX:
    case IFN_VMIN: return VECTOR_INT(node);
    // Any code not listed here stops the run, naming the function.
    default: FATALERROR(E_RUN, std::string("Calling integer func ") + IFN_KEYWORD(node));
  }
}

}  // namespace tav
