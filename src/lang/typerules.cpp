// The type rules of the expression parser: the result and argument type of
// every intrinsic function and operator, the common type of operands, and
// the compatibility of assignments and of user-routine arguments.  Every
// rule stops the run with its message at the first mismatch.
// Calls: lang/scanner (SYNTAXERROR), catalog/catalog_text (the function's page),
// lang/symbols/symtab, catalog.
// State: none (the rule table is constant).
#include <algorithm>
#include <array>
#include <cstdio>
#include <vector>

#include "catalog/catalog.h"
#include "catalog/catalog_text.h"
#include "lang/exprparse.h"
#include "lang/scanner.h"

namespace tav {

namespace {

// Single-bit type sets, one per type, so the rule table below can combine accepted types with `|`.
constexpr SYM_TYPE_SET C = TYPE_BIT(S_CHAR), B = TYPE_BIT(S_BOOL), I = TYPE_BIT(S_INTEGER),
                       R = TYPE_BIT(S_REAL_), X = TYPE_BIT(S_COMPLEX), S = TYPE_BIT(S_STRING),
                       F = TYPE_BIT(S_FILE);
// Common unions: IR is any non-complex number, IRX is any number and CS is either text type.
constexpr SYM_TYPE_SET IR = I | R, IRX = I | R | X, CS = C | S;

// How a rule derives the result type: a fixed type, the type t of argument 1,
// COMPLEX for a complex t and else REAL (or INTEGER), INTEGER for an integer t
// and else REAL, or the common type of the operands.
enum RESULT_RULE : uint8_t { RR_FIXED, RR_T, RR_CX_ELSE_REAL, RR_CX_ELSE_INT, RR_INT_ELSE_REAL,
                             // RR_COMMON copies the result or argument type that the common-type
                             // step (COMMON below) has just left on the node. With CM_NONE it
                             // copies whatever the node already held.
                             RR_COMMON };
// How a rule reads its operands together: not at all, as the pair (1, 2), or
// as the overlapping pairs of three or four operands.
enum COMMON_RULE : uint8_t { CM_NONE, CM_PAIR, CM_THREE, CM_FOUR };

// One argument checked on its own: the accepted types and the set the
// message names (the accepted set when zero).
struct ARG_CHECK {
  // A found argument type whose bit is not in ACCEPTED stops the run.
  SYM_TYPE_SET ACCEPTED = 0;
  // Used only in the failure message. For ORD, {CS, C} lets a string pass, but an integer argument
  // is reported as expecting CHAR only.
  SYM_TYPE_SET MESSAGE = 0;
};

// One row serves every function code in FUNCTIONS. FT and FTYPE decide the node's result type, AT
// and ATYPE its argument type. A row may both check single arguments and compute a common type, as
// MIX does.
struct IFN_TYPE_RULE {
  std::vector<IFN_TYPE> FUNCTIONS;
  // Only the first min(CHECKS.size(), argument count) arguments are checked. Any further arguments
  // pass unchecked here.
  std::vector<ARG_CHECK> CHECKS;  // arguments 1, 2, ... in order
  COMMON_RULE COMMON;
  // Read only when COMMON is not CM_NONE. It is passed to SET_HIGHEST_TYPE as the set of types the
  // common type may take.
  SYM_TYPE_SET ALLOWED;           // for the common type
  RESULT_RULE FT;
  SYM_TYPE FTYPE;                 // for RR_FIXED
  RESULT_RULE AT;                 // RR_FIXED, RR_T or RR_COMMON
  SYM_TYPE ATYPE;                 // for RR_FIXED
};

// clang-format off
const std::vector<IFN_TYPE_RULE>& type_rules() {
  // Built on the first call and never changed afterwards. This keeps the row addresses that
  // rule_index stores valid for the rest of the run.
  static const std::vector<IFN_TYPE_RULE> rules = {
    {{IFN_NOW, IFN_RAND_}, {}, CM_NONE, 0, RR_FIXED, S_REAL_, RR_FIXED, S_UNDEF},
    {{IFN_ARGCOUNT_, IFN_CLOCKSEED, IFN_ENVCOUNT, IFN_FORK, IFN_GETPID, IFN_GETPPID, IFN_TODAY},
     {}, CM_NONE, 0, RR_FIXED, S_INTEGER, RR_FIXED, S_UNDEF},
    {{IFN_DEFAULTOUT, IFN_DEFAULTPLOT, IFN_FINDNEXT, IFN_GETDIR},
     {}, CM_NONE, 0, RR_FIXED, S_STRING, RR_FIXED, S_UNDEF},
    {{IFN_COMPLEMENT, IFN_DTOR, IFN_ERF, IFN_ERFC, IFN_FACT, IFN_GAMMA, IFN_INVNORMAL, IFN_LNFACT,
      IFN_LNGAMMA, IFN_NORMAL, IFN_NORMALCDF, IFN_RTOD, IFN_SETRANSFORM},
     {{IR}}, CM_NONE, 0, RR_FIXED, S_REAL_, RR_T, S_UNDEF},
    {{IFN_ARCCOS, IFN_ARCCOSH, IFN_ARCCOT, IFN_ARCCOTH, IFN_ARCCSC, IFN_ARCCSCH, IFN_ARCSEC,
      IFN_ARCSECH, IFN_ARCSIN, IFN_ARCSINH, IFN_ARCTAN, IFN_ARCTANH, IFN_CEIL, IFN_COS, IFN_COSH,
      IFN_COT, IFN_COTH, IFN_CSC, IFN_CSCH, IFN_EXP, IFN_FISHER, IFN_FISHERINV, IFN_FLOOR,
      IFN_FRAC, IFN_INT, IFN_INVERT, IFN_LN, IFN_LOG, IFN_LOG10, IFN_LOGIST, IFN_LOGIT,
      IFN_REMAINDER, IFN_SEC, IFN_SECH, IFN_SIN, IFN_SINH, IFN_SQR, IFN_SQRT, IFN_TAN, IFN_TANH,
      IFN_ZETA},
     {{IRX, IR}}, CM_NONE, 0, RR_CX_ELSE_REAL, S_UNDEF, RR_T, S_UNDEF},
    {{IFN_ISEVEN, IFN_ISODD, IFN_LEAPYEAR}, {{I}}, CM_NONE, 0, RR_FIXED, S_BOOL, RR_FIXED, S_INTEGER},
    {{IFN_FREEPARAM}, {{R}}, CM_NONE, 0, RR_FIXED, S_BOOL, RR_FIXED, S_REAL_},
    {{IFN_ISANINFIN, IFN_ISINFIN, IFN_ISNAN, IFN_ISNEGINF, IFN_ISPRIME},
     {{IR}}, CM_NONE, 0, RR_FIXED, S_BOOL, RR_FIXED, S_REAL_},
    {{IFN_CHR}, {{I}}, CM_NONE, 0, RR_FIXED, S_CHAR, RR_FIXED, S_INTEGER},
    {{IFN_EOF, IFN_EOLN}, {{F}}, CM_NONE, 0, RR_FIXED, S_BOOL, RR_FIXED, S_FILE},
    {{IFN_ORD}, {{CS, C}}, CM_NONE, 0, RR_FIXED, S_INTEGER, RR_FIXED, S_CHAR},
    {{IFN_LUNARPHASE}, {{I}}, CM_NONE, 0, RR_FIXED, S_REAL_, RR_FIXED, S_INTEGER},
    {{IFN_STRING2REAL}, {{CS}}, CM_NONE, 0, RR_FIXED, S_REAL_, RR_FIXED, S_STRING},
    {{IFN_FILESIZE, IFN_GETFILEATTR, IFN_STRINGLEN_, IFN_STRING2INT},
     {{CS, S}}, CM_NONE, 0, RR_FIXED, S_INTEGER, RR_FIXED, S_STRING},
    {{IFN_DIREXISTS, IFN_EXISTS}, {{CS, S}}, CM_NONE, 0, RR_FIXED, S_BOOL, RR_FIXED, S_STRING},
    {{IFN_EXEC}, {{CS, S}, {CS, S}}, CM_NONE, 0, RR_FIXED, S_INTEGER, RR_FIXED, S_STRING},
    {{IFN_VMAX, IFN_VMIN}, {{C | I | R | S}}, CM_NONE, 0, RR_T, S_UNDEF, RR_T, S_UNDEF},
    {{IFN_HEAVISIDE}, {{IR}}, CM_NONE, 0, RR_FIXED, S_INTEGER, RR_T, S_UNDEF},
    {{IFN_SGN}, {{IRX}}, CM_NONE, 0, RR_CX_ELSE_INT, S_UNDEF, RR_T, S_UNDEF},
    {{IFN_ABS}, {{IRX}}, CM_NONE, 0, RR_INT_ELSE_REAL, S_UNDEF, RR_T, S_UNDEF},
    {{IFN_DEC, IFN_INC, IFN_NEGATE}, {{IRX}}, CM_NONE, 0, RR_T, S_UNDEF, RR_T, S_UNDEF},
    {{IFN_JULIAND, IFN_JULIANM, IFN_JULIANY, IFN_WAITPID, IFN_WEEKDAY, IFN_YEARDAY},
     {{I}}, CM_NONE, 0, RR_FIXED, S_INTEGER, RR_FIXED, S_INTEGER},
    {{IFN_NOT}, {{B | I, B}}, CM_NONE, 0, RR_T, S_UNDEF, RR_T, S_UNDEF},
    {{IFN_PUT}, {}, CM_NONE, 0, RR_T, S_UNDEF, RR_T, S_UNDEF},
    {{IFN_ROUND, IFN_TRUNC}, {{R | X}}, CM_NONE, 0, RR_FIXED, S_INTEGER, RR_T, S_UNDEF},
    {{IFN_GETENV, IFN_GETFILEBNAME, IFN_GETFILEDRIVE, IFN_GETFILEEXT, IFN_GETFILEPATH,
      IFN_TOLOWER, IFN_TOUPPER, IFN_TRIM, IFN_TRIML, IFN_TRIMR},
     {{CS}}, CM_NONE, 0, RR_FIXED, S_STRING, RR_T, S_UNDEF},
    {{IFN_TOBASE}, {{I}, {I}}, CM_NONE, 0, RR_FIXED, S_STRING, RR_FIXED, S_INTEGER},
    {{IFN_ARGSTRING, IFN_ENVSTRING, IFN_INT2STR, IFN_MONTHNAME, IFN_WEEKDAYNAME},
     {{I}}, CM_NONE, 0, RR_FIXED, S_STRING, RR_FIXED, S_INTEGER},
    {{IFN_BOOL2STR}, {{B}}, CM_NONE, 0, RR_FIXED, S_STRING, RR_FIXED, S_BOOL},
    {{IFN_ARG, IFN_IM, IFN_RE}, {{IRX}}, CM_NONE, 0, RR_FIXED, S_REAL_, RR_T, S_UNDEF},
    {{IFN_MAX, IFN_MIN}, {}, CM_PAIR, B | I | R | S, RR_COMMON, S_UNDEF, RR_COMMON, S_UNDEF},
    {{IFN_ADD}, {}, CM_PAIR, B | I | R | X | S, RR_COMMON, S_UNDEF, RR_COMMON, S_UNDEF},
    {{IFN_MULTIPLY, IFN_SUBTRACT}, {}, CM_PAIR, IRX, RR_COMMON, S_UNDEF, RR_COMMON, S_UNDEF},
    {{IFN_AND, IFN_OR, IFN_XOR}, {}, CM_PAIR, B | I, RR_COMMON, S_UNDEF, RR_COMMON, S_UNDEF},
    {{IFN_CONCAT, IFN_FSEARCH}, {}, CM_PAIR, S, RR_COMMON, S_UNDEF, RR_COMMON, S_UNDEF},
    {{IFN_GCD, IFN_IDIV, IFN_IRAND, IFN_LCM, IFN_MODF, IFN_MONTHDAYS, IFN_SHL, IFN_SHR},
     {}, CM_PAIR, I, RR_COMMON, S_UNDEF, RR_COMMON, S_UNDEF},
    {{IFN_VMEAN, IFN_VSTDEV, IFN_VSUM, IFN_VSUMSQ, IFN_VVARIANCE},
     {}, CM_PAIR, R | X, RR_COMMON, S_UNDEF, RR_COMMON, S_UNDEF},
    {{IFN_VMEDIAN}, {}, CM_PAIR, R, RR_COMMON, S_UNDEF, RR_COMMON, S_UNDEF},
    {{IFN_BESSELI, IFN_BESSELJ, IFN_BESSELK, IFN_BESSELY, IFN_BETA, IFN_COMPLEMENTN, IFN_DIVIDE,
      IFN_LOGBASE, IFN_P2RX, IFN_P2RY, IFN_POWER, IFN_R2PA, IFN_R2PR, IFN_ROOT, IFN_RRAND},
     {}, CM_PAIR, R | X, RR_COMMON, S_UNDEF, RR_COMMON, S_UNDEF},
    {{IFN_DELTA}, {}, CM_PAIR, C | B | I | R | X | S, RR_FIXED, S_INTEGER, RR_COMMON, S_UNDEF},
    {{IFN_SIGN}, {}, CM_PAIR, IR, RR_T, S_UNDEF, RR_COMMON, S_UNDEF},
    {{IFN_ISEQ, IFN_ISNE}, {}, CM_PAIR, B | I | R | X | S, RR_FIXED, S_BOOL, RR_COMMON, S_UNDEF},
    {{IFN_ISGE, IFN_ISGT, IFN_ISLE, IFN_ISLT},
     {}, CM_PAIR, B | I | R | S, RR_FIXED, S_BOOL, RR_COMMON, S_UNDEF},
    {{IFN_CHISQ, IFN_IGAMMA, IFN_IGAMMAC, IFN_IGAMMAE, IFN_INVCHISQ, IFN_INVSTUDENTT,
      IFN_STUDENTT},
     {{IR}, {IR}}, CM_NONE, 0, RR_FIXED, S_REAL_, RR_FIXED, S_REAL_},
    {{IFN_COMB, IFN_PERMUTE}, {{I}, {I}}, CM_NONE, 0, RR_FIXED, S_REAL_, RR_FIXED, S_INTEGER},
    {{IFN_FINDFIRST, IFN_LEFTSTR, IFN_RIGHTSTR},
     {{S}, {I}}, CM_NONE, 0, RR_FIXED, S_STRING, RR_FIXED, S_INTEGER},
    {{IFN_POS}, {{S}, {S}}, CM_NONE, 0, RR_FIXED, S_INTEGER, RR_FIXED, S_INTEGER},
    {{IFN_FORMATDATE}, {{I}, {S}}, CM_NONE, 0, RR_FIXED, S_STRING, RR_FIXED, S_INTEGER},
    {{IFN_PADINT}, {{I}, {I}, {C}}, CM_NONE, 0, RR_FIXED, S_STRING, RR_FIXED, S_INTEGER},
    {{IFN_REAL2STR}, {{R}, {I}, {I}}, CM_NONE, 0, RR_FIXED, S_STRING, RR_FIXED, S_INTEGER},
    {{IFN_SUBSTR}, {{S}, {I}, {I}}, CM_NONE, 0, RR_FIXED, S_STRING, RR_FIXED, S_INTEGER},
    {{IFN_INSERTSTR}, {{S}, {S}, {I}}, CM_NONE, 0, RR_FIXED, S_STRING, RR_FIXED, S_STRING},
    {{IFN_DELETESUBSTR}, {{S}, {I}, {I}}, CM_NONE, 0, RR_FIXED, S_STRING, RR_FIXED, S_STRING},
    {{IFN_STRINGREPLACE}, {{S}, {S}, {S}, {B}, {B}},
     CM_NONE, 0, RR_FIXED, S_STRING, RR_FIXED, S_STRING},
    {{IFN_DMY2JULIAN}, {}, CM_THREE, I, RR_FIXED, S_INTEGER, RR_COMMON, S_UNDEF},
    {{IFN_DMS2D, IFN_DMS2R, IFN_IBETA, IFN_IBETAC, IFN_R2SA1, IFN_R2SA2, IFN_R2SR, IFN_S2RX,
      IFN_S2RY, IFN_S2RZ, IFN_STANDARDIZE},
     {}, CM_THREE, R | X, RR_COMMON, S_UNDEF, RR_COMMON, S_UNDEF},
    {{IFN_FDIST, IFN_INVBETA, IFN_INVFDIST, IFN_VQUANTILE},
     {}, CM_THREE, IR, RR_FIXED, S_REAL_, RR_COMMON, S_UNDEF},
    {{IFN_ISNEAR}, {}, CM_THREE, R, RR_FIXED, S_BOOL, RR_FIXED, S_REAL_},
    {{IFN_MIX}, {{IR, I}}, CM_THREE, R | X, RR_COMMON, S_UNDEF, RR_COMMON, S_UNDEF},
    {{IFN_EARTHDIST}, {}, CM_FOUR, IRX, RR_FIXED, S_REAL_, RR_COMMON, S_UNDEF},
  };
  // Rows are matched by function code through rule_index, not by position. If a code appeared in
  // two rows, the later row would win there.
  return rules;
}
// clang-format on

// The rule of each function code, null where none exists.
const std::array<const IFN_TYPE_RULE*, IFN_END>& rule_index() {
  // Maps each function code directly to its row, so SET_IFN_TYPE finds a rule without scanning the
  // table. The lambda runs once, on first use.
  static const std::array<const IFN_TYPE_RULE*, IFN_END> index = [] {
    // Value-initialised, so every code that no row lists stays null. HAS_IFN_TYPE_RULE tests for
    // exactly that.
    std::array<const IFN_TYPE_RULE*, IFN_END> a{};
    // Each FUNCTIONS entry is used as an index, so every code in the table must be below IFN_END.
    for (const IFN_TYPE_RULE& rule : type_rules())
      for (IFN_TYPE f : rule.FUNCTIONS) a[f] = &rule;
    return a;
  }();
  return index;
}

// Example with t = INTEGER: RR_CX_ELSE_REAL gives REAL, RR_CX_ELSE_INT gives INTEGER and
// RR_INT_ELSE_REAL gives INTEGER. With t = COMPLEX, RR_INT_ELSE_REAL gives REAL, so ABS of a
// complex value is real.
SYM_TYPE derived_type(RESULT_RULE rule, SYM_TYPE fixed, SYM_TYPE t, SYM_TYPE common) {
  switch (rule) {
    case RR_FIXED: return fixed;
    case RR_T: return t;
    case RR_CX_ELSE_REAL: return t == S_COMPLEX ? S_COMPLEX : S_REAL_;
    case RR_CX_ELSE_INT: return t == S_COMPLEX ? S_COMPLEX : S_INTEGER;
    case RR_INT_ELSE_REAL: return t == S_INTEGER ? S_INTEGER : S_REAL_;
    case RR_COMMON: return common;
  }
  // Reached only for a value outside RESULT_RULE. It falls back to the common type.
  return common;
}

// True when t is a subset of members. only(I|R, IRX) is true; only(I|S, IRX) is false.
bool only(SYM_TYPE_SET t, SYM_TYPE_SET members) { return (t & ~members) == 0; }

// Declared noreturn, so callers may leave a value unset on the error path. CHECK_SCALAR_ASS_TYPE's
// default case does this with accepted.
[[noreturn]] void error(const std::string& message) { SYNTAXERROR(message); }

}  // namespace

// Bounds are tested before indexing, so an out-of-range code gives false instead of reading past
// the array. IFN_UNDEF never has a rule.
bool HAS_IFN_TYPE_RULE(IFN_TYPE f) { return f > IFN_UNDEF && f < IFN_END && rule_index()[f]; }

// Walks the enum in order. Each set bit adds a space and its SYM_TYPE_STR name, and a trailing
// space closes the text. An empty set yields a single space.
std::string MKTYPESTR(SYM_TYPE_SET types) {
  std::string text;
  for (int t = S_UNDEF; t < S_END; ++t)
    if (types & TYPE_BIT(static_cast<SYM_TYPE>(t))) text += std::string(" ") + SYM_TYPE_STR[t];
  return text + " ";
}

// For an intrinsic call, the function's description is printed to stdout before the error,
// followed by the message naming the function. Any other node is named through PART_INFO.
void BADARGTYPE(const FUNC_REC* node, SYM_TYPE_SET found, SYM_TYPE_SET expected) {
  std::string tail = ". Found: " + MKTYPESTR(found) + ". Expected: " + MKTYPESTR(expected);
  if (node->FUNC == P_IFN) {
    IFN_TYPE f = static_cast<IFN_TYPE>(node->SUBFUNC);
    std::fputs(IFN_DESCRIPTION(f, false).c_str(), stdout);
    error(std::string("Bad argument type to function ") + IFN_INFO[f].NAME + tail);
  }
  error(std::string("Bad argument type to ") + PART_INFO[node->FUNC].NAME + tail);
}

void ASSERR(SYM_TYPE found, SYM_TYPE expected) {
  error(std::string("Can't assign value of type ") + SYM_TYPE_STR[found] +
        " to variable of type " + SYM_TYPE_STR[expected]);
}

// Finds the type two operands share and records it through SET_FUNC_TYPE as (result, argument).
// When b is null, a is paired with the node's current FTYPE. The first matching test wins, so the
// order of the tests below is the widening order.
void SET_HIGHEST_TYPE(FUNC_PTR node, const FUNC_REC* a, const FUNC_REC* b, SYM_TYPE_SET allowed) {
  SYM_TYPE_SET t = static_cast<SYM_TYPE_SET>(TYPE_BIT(a->FTYPE) |
                                             TYPE_BIT(b != nullptr ? b->FTYPE : node->FTYPE));
  auto set = [node](SYM_TYPE ftype, SYM_TYPE atype) { SET_FUNC_TYPE(node, ftype, atype); };
  if ((allowed & I) && t == I) return set(S_INTEGER, S_INTEGER);
  if ((allowed & R) && t == I) return set(S_REAL_, S_INTEGER);
  if ((allowed & R) && (t == R || t == IR)) return set(S_REAL_, S_REAL_);
  // Any complex operand with only numbers makes both types COMPLEX, e.g. INTEGER with COMPLEX.
  if ((allowed & X) && (t & X) && only(t, IRX)) return set(S_COMPLEX, S_COMPLEX);
  if ((allowed & X) && (t & R) && only(t, IR)) return set(S_COMPLEX, S_REAL_);
  if ((allowed & X) && t == I) return set(S_COMPLEX, S_INTEGER);
  if ((allowed & B) && t == B) return set(S_BOOL, S_BOOL);
  if ((allowed & C) && t == C) return set(S_STRING, S_STRING);
  if ((allowed & S) && t == C) return set(S_STRING, S_CHAR);
  // A string, or a char with a string, gives a STRING result with CHAR as the argument type.
  if ((allowed & S) && (t == S || t == CS)) return set(S_STRING, S_CHAR);
  // Reached for any pair not matched above, such as BOOL with INTEGER or a type outside allowed.
  // It reports the combined found set against allowed.
  BADARGTYPE(node, t, allowed);
}

// The equality form accepts COMPLEX. The common argument type is kept, but the result is forced to
// BOOL afterwards.
void SET_HIGHEST_BETYPE(FUNC_PTR node) {
  SET_HIGHEST_TYPE(node, node->SLOT(1), node->SLOT(2), B | I | R | X | S);
  node->FTYPE = S_BOOL;
}

// The ordering form: as above but without COMPLEX in the allowed set.
void SET_HIGHEST_BTYPE(FUNC_PTR node) {
  SET_HIGHEST_TYPE(node, node->SLOT(1), node->SLOT(2), B | I | R | S);
  node->FTYPE = S_BOOL;
}

// Pairs (1,2) and then (2,3); the second call's types are what remain on the node. With R|X and
// slots INTEGER, INTEGER, REAL: the first pair gives REAL/INTEGER, the second gives REAL/REAL,
// which is kept.
void SET_HIGHEST_3TYPE(FUNC_PTR node, SYM_TYPE_SET allowed) {
  SET_HIGHEST_TYPE(node, node->SLOT(1), node->SLOT(2), allowed);
  SET_HIGHEST_TYPE(node, node->SLOT(2), node->SLOT(3), allowed);
}

// Adds the pair (3,4) after the three-operand pass, so the types from the last pair remain.
void SET_HIGHEST_4TYPE(FUNC_PTR node, SYM_TYPE_SET allowed) {
  SET_HIGHEST_3TYPE(node, allowed);
  SET_HIGHEST_TYPE(node, node->SLOT(3), node->SLOT(4), allowed);
}

// Order matters: per-argument checks run first, then the common-type step writes FTYPE/ATYPE, then
// the row's rules derive the final pair. Example, ROUND(REAL): the R|X check passes, CM_NONE is a
// no-op, the result is the fixed INTEGER and the argument type is t = REAL.
void SET_IFN_TYPE(FUNC_PTR node) {
  IFN_TYPE f = static_cast<IFN_TYPE>(node->SUBFUNC);
  if (!HAS_IFN_TYPE_RULE(f)) error("Undefined function called ");
  const IFN_TYPE_RULE& rule = *rule_index()[f];
  int32_t n = node->NARGS();
  // t is argument 1's type, or UNDEF for a call without arguments (as NOW has). RR_T rows
  // therefore copy UNDEF when there is no argument.
  SYM_TYPE t = n >= 1 ? node->SLOT(1)->FTYPE : S_UNDEF;
  for (size_t i = 0; i < rule.CHECKS.size() && static_cast<int32_t>(i) < n; ++i) {
    const ARG_CHECK& check = rule.CHECKS[i];
    SYM_TYPE found = node->SLOT(static_cast<int32_t>(i) + 1)->FTYPE;
    if (!(check.ACCEPTED & TYPE_BIT(found)))
      BADARGTYPE(node, TYPE_BIT(found), check.MESSAGE != 0 ? check.MESSAGE : check.ACCEPTED);
  }
  switch (rule.COMMON) {
    case CM_NONE: break;
    case CM_PAIR: SET_HIGHEST_TYPE(node, node->SLOT(1), node->SLOT(2), rule.ALLOWED); break;
    case CM_THREE: SET_HIGHEST_3TYPE(node, rule.ALLOWED); break;
    case CM_FOUR: SET_HIGHEST_4TYPE(node, rule.ALLOWED); break;
  }
  // Saved before the two assignments, so deriving ATYPE still sees the common argument type, not
  // the freshly written FTYPE.
  SYM_TYPE common_f = node->FTYPE, common_a = node->ATYPE;
  node->FTYPE = derived_type(rule.FT, rule.FTYPE, t, common_f);
  node->ATYPE = derived_type(rule.AT, rule.ATYPE, t, common_a);
}

// Widening is one-way. REAL accepts INTEGER, COMPLEX accepts INTEGER and REAL, and CHAR and STRING
// accept each other. The type is checked before constness, so a wrongly typed assignment to a
// constant reports the type.
void CHECK_SCALAR_ASS_TYPE(const SYM_ENTRY_TYPE* target, const FUNC_REC* source) {
  SYM_TYPE_SET accepted;
  switch (target->STYPE) {
    case S_CHAR: accepted = CS; break;
    case S_BOOL: accepted = B; break;
    case S_INTEGER: accepted = I; break;
    case S_REAL_: accepted = IR; break;
    case S_COMPLEX: accepted = IRX; break;
    case S_STRING: accepted = CS; break;
    case S_FILE: accepted = F; break;
    // POINTER, PROC, FUNC and UNDEF targets end here.
    default: error("Bad type assigned in statement");
  }
  if (!(accepted & TYPE_BIT(source->FTYPE))) ASSERR(source->FTYPE, target->STYPE);
  if (MATCH_SPECIAL(target, SP_CONST)) error("Can't assign to constant " + SYMNAME(target));
}

// Element types are checked as for a scalar. Only a whole-array source (P_ARRAY or P_DATAARRAY)
// also needs an array target (non-null SUBDEF) of the same shape; an indexed element stops after
// the scalar check.
void CHECK_ARRAY_ASS_TYPE(const SYM_ENTRY_TYPE* target, const FUNC_REC* source) {
  CHECK_SCALAR_ASS_TYPE(target, source);
  bool whole_array = source->FUNC == P_ARRAY || source->FUNC == P_DATAARRAY;
  if (!whole_array) return;
  if (target->SUBDEF == nullptr)
    error("Cannot assign an array variable/function to scalar " + SYMNAME(target));
  CHECK_SUBSCRIPTS(" an array variable/function ", target, source->V);
}

// Requires the same number of dimensions and identical bounds in each. 1..10 against 0..9 is
// refused even though the sizes match.
void CHECK_SUBSCRIPTS(const std::string& context, const SYM_ENTRY_TYPE* target,
                      const SYM_ENTRY_TYPE* source) {
  std::string name = SYMNAME(target);
  int32_t dims = SYMDIMS(target);
  if (dims != SYMDIMS(source))
    error("Wrong number of dimensions assigning " + name + context + ". Expected " +
          std::to_string(dims) + ", found " + std::to_string(SYMDIMS(source)));
  for (int32_t d = 1; d <= dims; ++d) {
    int32_t lo = SYMDIMLOW(target, d), hi = SYMDIMHI(target, d);
    int32_t slo = SYMDIMLOW(source, d), shi = SYMDIMHI(source, d);
    if (lo != slo || hi != shi)
      error("Bad subscripts assigning " + name + context + ". dimension " + std::to_string(d) +
            "  " + name + " range: " + std::to_string(lo) + " to " + std::to_string(hi) +
            ". Found: " + std::to_string(slo) + " to " + std::to_string(shi) + ".");
  }
}

// A VAR parameter demands exactly the same symbol type, with no INTEGER-to-REAL widening. The
// shape is then checked as for array assignment.
void CHECK_ARG_SIZE(const SYM_ENTRY_TYPE* formal, const SYM_ENTRY_TYPE* actual) {
  if (formal->STYPE == actual->STYPE) {
    CHECK_SUBSCRIPTS(" passed as a VAR parameter to " + SYMNAME(actual), formal, actual);
    return;
  }
  error("Arg " + SYMNAME(actual) + " passed to VAR parameter " + SYMNAME(formal) +
        " is the wrong type.  It must be " + SYMTYPESTR(formal));
}

// Compares only the first min(defined, passed) arguments; a count mismatch is not reported here.
// VAR checks run first, then every argument, VAR or not, gets the value-compatibility test.
void USER_ARG_TYPE_CHECK(const STATEMENT_TYPE* definition, const FUNC_REC* call) {
  int32_t n = std::min<int32_t>(definition->NARGS(), call->NARGS());
  for (int32_t i = 1; i <= n; ++i) {
    const SYM_ENTRY_TYPE* formal = definition->FARGS[static_cast<size_t>(i - 1)];
    const FUNC_REC* actual = call->SLOT(i);
    if (MATCH_SPECIAL(formal, SP_VARPARAM)) {
      std::string prefix = "Arg passed to VAR parameter " + SYMNAME(formal);
      // A VAR argument must be a plain identifier or a whole array, so that actual->V names a
      // symbol to bind.
      if (actual->FUNC != P_IDENT && actual->FUNC != P_ARRAY)
        error(prefix + " is not an identifier");
      if (MATCH_SPECIAL(actual->V, SP_CONST)) error(prefix + " is a constant");
      CHECK_ARG_SIZE(formal, actual->V);
    }
    SYM_TYPE ft = formal->STYPE, at = actual->FTYPE;
    // Looser than assignment for CHAR/STRING but one-way for numbers. A REAL formal takes an
    // INTEGER, but an INTEGER formal refuses a REAL, and a BOOL never matches a number.
    bool compatible = ft == at || (ft == S_REAL_ && at == S_INTEGER) ||
                      (ft == S_COMPLEX && (at == S_INTEGER || at == S_REAL_)) ||
                      (ft == S_STRING && at == S_CHAR) || (ft == S_CHAR && at == S_STRING);
    if (!compatible)
      error(std::string("Incompatable arg (type ") + SYM_TYPE_STR[at] +
            ") passed for arg number " + std::to_string(i) + ".  Type " + SYM_TYPE_STR[ft] +
            " was expected");
  }
}

}  // namespace tav
