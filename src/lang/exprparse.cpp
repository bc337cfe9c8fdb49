// The expression parser: one function per grammar rule (see exprparse.h).
#include "lang/exprparse.h"

#include <cstdio>

#include "base/fatal.h"
#include "base/limits.h"
#include "base/permanent.h"
#include "base/settings.h"
#include "catalog/catalog.h"
#include "lang/modelparse.h"
#include "lang/scanner.h"
#include "lang/stmtparse.h"
#include "platform/stack.h"

namespace tav {

int32_t UNIQ_TEMP = 0;
int32_t PARSE_DEPTH_LIMIT = MAX_PARSE_DEPTH;
FUNC_PTR DF_TIMEO = nullptr;
FUNC_PTR DF_TIMEC = nullptr;

namespace {

// Current nesting of parenthesized, unary and special-form operands and of
// statements.
int32_t PARSE_DEPTH = 0;
// Operators of the left-associative chains being read (OPERATOR_CHAIN).
int32_t CHAIN_DEPTH = 0;

[[noreturn]] void NESTED_TOO_DEEPLY(int32_t levels) {
  SYNTAXERROR("Expressions or statements are nested more than " + std::to_string(levels) +
              " levels deep");
}

// The types a conditional expression may take.
constexpr SYM_TYPE_SET IF_TYPES = TYPESET({S_BOOL, S_INTEGER, S_REAL_, S_COMPLEX, S_STRING});

// What an operand may begin with, reported when none is found.
const STATE_SET& operand_start() {
  static const STATE_SET set =
      MAKE_STATE_SET({_MINUS, _IFNS, _IFNBS, _PARTS, _TRUE, _FALSE, _IDENT});
  return set;
}

const STATE_SET& end_of_form() {
  static const STATE_SET set = MAKE_STATE_SET({_PARAM, _END});
  return set;
}

// The operators of one left-associative chain (a + b - c ...).  Each is a
// node above the operand before it, so evaluating a chain of n operators
// recurses n deep although parsing it does not (a loop reads the chain).
// The operators of the chains still open are counted apart from the
// parser's own nesting, against the same limit.
struct OPERATOR_CHAIN {
  int32_t LEVELS = 0;
  OPERATOR_CHAIN() = default;
  OPERATOR_CHAIN(const OPERATOR_CHAIN&) = delete;
  OPERATOR_CHAIN& operator=(const OPERATOR_CHAIN&) = delete;
  ~OPERATOR_CHAIN() { CHAIN_DEPTH -= LEVELS; }
  void ADD() {
    if (CHAIN_DEPTH >= PARSE_DEPTH_LIMIT) NESTED_TOO_DEEPLY(PARSE_DEPTH_LIMIT);
    ++CHAIN_DEPTH;
    ++LEVELS;
  }
};

// A binary operator: builds fn(left, right) in slot, right read by next.
void binary_node(FUNC_PTR& slot, IFN_TYPE fn, void (*next)(FUNC_PTR&), OPERATOR_CHAIN& chain) {
  chain.ADD();
  EATTOK();
  FUNC_PTR node = INIT_FUNC(fn, P_IFN, 2);
  node->SLOT(1) = slot;
  slot = node;
  next(node->SLOT(2));
  SET_IFN_TYPE(node);
}

IFN_TYPE relation_function(STATE_TYPE t) {
  switch (t) {
    case _EQUAL:
    case _ISEQ: return IFN_ISEQ;
    case _NE: return IFN_ISNE;
    case _GT: return IFN_ISGT;
    case _LT: return IFN_ISLT;
    case _GE: return IFN_ISGE;
    case _LE: return IFN_ISLE;
    default: return IFN_UNDEF;
  }
}

IFN_TYPE adding_function(STATE_TYPE t) {
  switch (t) {
    case _PLUS: return IFN_ADD;
    case _MINUS: return IFN_SUBTRACT;
    case _OR: return IFN_OR;
    case _XOR: return IFN_XOR;
    default: return IFN_UNDEF;
  }
}

IFN_TYPE multiplying_function(STATE_TYPE t) {
  switch (t) {
    case _TIMES: return IFN_MULTIPLY;
    case _DIVIDE: return IFN_DIVIDE;
    case _DIV: return IFN_IDIV;
    case _MOD: return IFN_MODF;
    case _SHL: return IFN_SHL;
    case _SHR: return IFN_SHR;
    case _AND: return IFN_AND;
    default: return IFN_UNDEF;
  }
}

void SUBFACTOR(FUNC_PTR& slot);

// factor = subfactor { "^" subfactor }
void FACTOR(FUNC_PTR& slot) {
  SUBFACTOR(slot);
  OPERATOR_CHAIN chain;
  while (NEXT() == _CAROT) binary_node(slot, IFN_POWER, SUBFACTOR, chain);
}

// term = factor { ("*" | "/" | DIV | MOD | SHL | SHR | AND) factor }
void TERM(FUNC_PTR& slot) {
  FACTOR(slot);
  OPERATOR_CHAIN chain;
  for (IFN_TYPE fn; (fn = multiplying_function(NEXT())) != IFN_UNDEF;)
    binary_node(slot, fn, FACTOR, chain);
}

// simple = term { ("+" | "-" | OR | XOR) term }
void SIMPLE_EXPRESSION(FUNC_PTR& slot) {
  TERM(slot);
  OPERATOR_CHAIN chain;
  for (IFN_TYPE fn; (fn = adding_function(NEXT())) != IFN_UNDEF;)
    binary_node(slot, fn, TERM, chain);
}

const SYM_ENTRY_TYPE* builtin_constant(const char* name) {
  const SYM_ENTRY_TYPE* sym = FIND_SYM_P(name);
  if (sym == nullptr) SYNTAXERROR(std::string("\"") + name + "\" must be previously declared for use here");
  return sym;
}

// A literal: TRUE, FALSE, a string, a character or a number.
void UNSIGNED_CONSTANT(FUNC_PTR& slot) {
  STATE_TYPE kind = NEXT();
  const std::string& text = CURTOK.TEXT;
  FUNC_PTR node = INIT_FUNC(0, P_IDENT, 0);
  switch (kind) {
    case _TRUE:
    case _FALSE:
      PARSE_TRACE("B const " + text);
      node->V = const_cast<SYM_ENTRY_TYPE*>(builtin_constant(kind == _TRUE ? "TRUE" : "FALSE"));
      node->FTYPE = S_BOOL;
      break;
    case _STR:
      PARSE_TRACE("S const " + text);
      node->V = ASSIGN_STRING_TEMP(text, SPECIAL_BIT(SP_CONST));
      node->FTYPE = S_STRING;
      break;
    case _CH:
      PARSE_TRACE("C const " + text);
      node->V = ASSIGN_CHAR_TEMP(text[0], SPECIAL_BIT(SP_CONST));
      node->FTYPE = S_CHAR;
      break;
    case _RNUMB:
      PARSE_TRACE("R const: " + text);
      node->V = ASSIGN_REAL_TEMP(CURTOK.RR, SPECIAL_BIT(SP_CONST));
      node->FTYPE = S_REAL_;
      break;
    case _CXNUMB:
      PARSE_TRACE("Cmplx const: " + text);
      node->V = ASSIGN_COMPLEX_TEMP(CURTOK.CX, SPECIAL_BIT(SP_CONST));
      node->FTYPE = S_COMPLEX;
      break;
    default:
      PARSE_TRACE("I const: " + text);
      node->V = ASSIGN_INT_TEMP(CURTOK.II, SPECIAL_BIT(SP_CONST));
      node->FTYPE = S_INTEGER;
      break;
  }
  EATTOK();
  slot = node;
}

// PDF d (t1 [t2 ...]) p1 [,] ... pN [,] [HAZARD ...] END and the forms
// PHAZARD, PPDF, QUANTILE, QDF with up to five values in parentheses.
void distribution_form(FUNC_PTR& slot, PART_TYPE kind) {
  DF_TYPE d = PDFID();
  const DF_INFO_REC& info = DF_INFO[d];
  FUNC_PTR node = INIT_FUNC(d, kind, 0);
  slot = node;
  int32_t lead = kind == P_PDF ? info.N_TIME : 5;
  READ_ACTUAL_PARAMS(node, 1, lead);
  int32_t total = lead + info.N + (info.HASHAZ ? 1 : 0);
  GROW_ARG_LIST(node, total - node->NARGS());
  for (int32_t i = 1; i <= info.N; ++i) {
    PARSE_TRACE("Reading arg " + std::to_string(i) + " of " + std::to_string(info.N) + " for " +
          info.NAME);
    PARSE_EXPR(node->SLOT(lead + i));
    OPTCOMMA();
  }
  if (info.HASHAZ) {
    OPTCOMMA();
    if (NEXT() == _HAZARD) {
      FUNC_PTR hazard = INIT_FUNC(0, P_PARAM, 2);
      SET_FUNC_TYPE(hazard, S_REAL_, S_REAL_);
      node->SLOT(total) = hazard;
      INTR_HAZPARAM(hazard);
    }
  }
  MATCH(_END);
  SET_FUNC_TYPE(node, S_REAL_, S_REAL_);
}

// IF b1 THEN e1 { ELSEIF b THEN e } ELSE e0 END
void if_form(FUNC_PTR& slot) {
  FUNC_PTR node = INIT_FUNC(0, P_IF, 3);
  slot = node;
  PARSE_BEXPR(node->SLOT(1));
  MATCH(_THEN);
  PARSE_EXPR(node->SLOT(2));
  node->FTYPE = node->SLOT(2)->FTYPE;
  while (NEXT() == _ELSEIF) {
    EATTOK();
    GROW_ARG_LIST(node, 2);
    int32_t n = node->NARGS();
    PARSE_BEXPR(node->SLOT(n - 2));
    MATCH(_THEN);
    PARSE_EXPR(node->SLOT(n - 1));
    SET_HIGHEST_TYPE(node, node->SLOT(n - 1), nullptr, IF_TYPES);
  }
  MATCH(_ELSE);
  int32_t last = node->NARGS();
  PARSE_EXPR(node->SLOT(last));
  MATCH(_END, end_of_form());
  SET_HIGHEST_TYPE(node, node->SLOT(last), nullptr, IF_TYPES);
  node->ATYPE = node->FTYPE;
}

STATEMENT_PTR one_statement() {
  STATEMENT_PTR first = nullptr, last = nullptr;
  GET_A_STATEMENT(first, last);
  return first;
}

// PREASSIGN statement [,] e END  /  POSTASSIGN e [,] statement END
void assign_form(FUNC_PTR& slot, PART_TYPE kind) {
  FUNC_PTR node = INIT_FUNC(0, kind, 2);
  slot = node;
  int32_t expr_slot = kind == P_PREASSIGN ? 2 : 1;
  if (kind == P_PREASSIGN) {
    node->STMT_SLOT(1) = one_statement();
    OPTCOMMA();
    PARSE_EXPR(node->SLOT(2));
  } else {
    PARSE_EXPR(node->SLOT(1));
    OPTCOMMA();
    node->STMT_SLOT(2) = one_statement();
  }
  MATCH(_END, end_of_form());
  SYM_TYPE t = node->SLOT(expr_slot)->FTYPE;
  SET_FUNC_TYPE(node, t, t);
}

// The bound variable of a numerical operator: the visible one, else a new
// variable of the given type.
SYM_ENTRY_TYPE* bound_variable(SYM_TYPE type) {
  MATCH(_IDENT, MAKE_STATE_SET({_IDENT}));
  return MK_SYM(CURTOK.TEXT, type, 0);
}

// DERIVATIVE [ ( e4 ) ] v = e1 [,] e2 [ [,] e3 ] END
void derivative_form(FUNC_PTR& slot) {
  FUNC_PTR node = INIT_FUNC(0, P_DERIVATIVE, 4);
  slot = node;
  if (NEXT() == _OPAREN) {
    EATTOK();
    PARSE_EXPR(node->SLOT(4));
    MATCH(_CPAREN);
  }
  node->V = bound_variable(S_REAL_);
  MATCH(_EQUAL);
  PARSE_EXPR(node->SLOT(1));
  OPTCOMMA();
  PARSE_EXPR(node->SLOT(2));
  if (NEXT() != _END) {
    OPTCOMMA();
    PARSE_EXPR(node->SLOT(3));
  }
  MATCH(_END, end_of_form());
  SET_FUNC_TYPE(node, S_REAL_, S_REAL_);
}

// keyword v ( e1, e2 [, ...] ) e END for FINDMIN, FINDZERO, INTEGRATE,
// SUMMATION and PRODUCT.
void operator_form(FUNC_PTR& slot, PART_TYPE kind) {
  FUNC_PTR node = INIT_FUNC(0, kind, 0);
  slot = node;
  bool counting = kind == P_SUMMATION || kind == P_PRODUCT;
  node->V = bound_variable(counting ? S_INTEGER : S_REAL_);
  int32_t max = kind == P_FINDMIN ? 5 : kind == P_FINDZERO ? 4 : 3;
  READ_ACTUAL_PARAMS(node, 2, max);
  GROW_ARG_LIST(node, 1);
  PARSE_EXPR(node->SLOT(node->NARGS()));
  MATCH(_END, end_of_form());
  SET_FUNC_TYPE(node, S_REAL_, S_REAL_);
}

// DATA / PDATA [ BEGIN ... END [,] ] [ FORM = f ] e [ [,] BEGIN ... END ] END
void data_form(FUNC_PTR& slot, PART_TYPE kind) {
  FUNC_PTR node = INIT_FUNC(DATF_SUMLL, kind, 3);
  slot = node;
  DATA_FUNC_GUTS(node, 1);
  MATCH(_END, end_of_form());
  SET_FUNC_TYPE(node, S_REAL_, S_REAL_);
}

// LEVEL / LEVELDELTA [ FORM = f ] e1 THEN <DATA guts> END
void level_form(FUNC_PTR& slot, PART_TYPE kind) {
  FUNC_PTR node = INIT_FUNC(0, kind, 4);
  slot = node;
  node->SUBFUNC = LEVEL_FORM(DATF_PROD);
  if (kind == P_LEV) {
    PARSE_BEXPR(node->SLOT(1));
  } else {
    PARSE_EXPR(node->SLOT(1));
  }
  MATCH(_THEN);
  DATA_FUNC_GUTS(node, 2);
  MATCH(_END, end_of_form());
  SET_FUNC_TYPE(node, S_REAL_, S_REAL_);
}

void param_form(FUNC_PTR& slot) {
  FUNC_PTR node = INIT_FUNC(0, P_PARAM, 2);
  SET_FUNC_TYPE(node, S_REAL_, S_REAL_);
  slot = node;
  INTR_PARAM(node);
}

// An operand that starts with the name of an expression-node kind.
void special_form(FUNC_PTR& slot, PART_TYPE kind) {
  PARSE_NESTING level;
  PARSE_TRACE(std::string("New func: ") + PART_INFO[kind].NAME);
  EATTOK();
  switch (kind) {
    case P_IF: return if_form(slot);
    case P_PREASSIGN:
    case P_POSTASSIGN: return assign_form(slot, kind);
    case P_DERIVATIVE: return derivative_form(slot);
    case P_FINDMIN:
    case P_FINDZERO:
    case P_INTEGRATE:
    case P_SUMMATION:
    case P_PRODUCT: return operator_form(slot, kind);
    case P_DATA:
    case P_PDATA: return data_form(slot, kind);
    case P_LEV:
    case P_LEVELDELTA: return level_form(slot, kind);
    case P_PARAM: return param_form(slot);
    case P_PDF:
    case P_PHAZARD:
    case P_PPDF:
    case P_QUANT:
    case P_QDF: return distribution_form(slot, kind);
    default:
      // IDENTIFIER, FUNCTION, ARRAY and DATAARRAY name kinds without a form.
      BADSYNTAX(CURTOK, operand_start());
  }
}

// A call of an intrinsic function: name ( args ).
void intrinsic_call(FUNC_PTR& slot, IFN_TYPE fn) {
  PARSE_TRACE(std::string("func: ") + IFN_INFO[fn].NAME);
  EATTOK();
  FUNC_PTR node = INIT_FUNC(fn, P_IFN, 0);
  slot = node;
  PARSE_NESTING level;
  READ_ACTUAL_PARAMS(node, IFN_INFO[fn].N, IFN_INFO[fn].N);
  SET_IFN_TYPE(node);
}

void user_function_call(FUNC_PTR& slot, SYM_ENTRY_TYPE* sym) {
  const STATEMENT_TYPE* def = GET_FUNC_VALUE(sym);
  int32_t n = def->NARGS();
  PARSE_TRACE("Call user def function " + CURTOK.TEXT + " with " + std::to_string(n) + " argument");
  FUNC_PTR node = INIT_FUNC(0, P_UFUNCTION, 0);
  node->V = sym;
  node->FTYPE = SYMTYPE(def->RETV);
  slot = node;
  EATTOK();
  PARSE_NESTING level;
  READ_ACTUAL_PARAMS(node, n, n);
  USER_ARG_TYPE_CHECK(def, node);
}

void variable_reference(FUNC_PTR& slot, SYM_ENTRY_TYPE* sym) {
  PARSE_TRACE("Identifier " + CURTOK.TEXT);
  if (sym->STYPE == S_UNDEF) SYNTAXERROR("Couldn't determine the type for symbol " + SYMNAME(sym));
  FUNC_PTR node = INIT_FUNC(0, P_IDENT, 0);
  node->V = sym;
  node->FTYPE = sym->STYPE;
  slot = node;
  EATTOK();
  if (NEXT() == _OBRACKET) {
    PARSE_NESTING level;
    EATTOK();
    GET_ACTUAL_SUBSCRIPT_LIST(node);
  } else if (sym->SUBDEF != nullptr) {
    node->FUNC = P_ARRAY;
  }
}

// An operand that starts with a name: a special form, an intrinsic function,
// a user function or a variable.  Declared names hide intrinsic functions.
void IDENT_FACTOR(FUNC_PTR& slot) {
  STATE_TYPE kind = NEXT();
  if (kind != _IDENT && CURTOK.PART == P_UNDEF && CURTOK.IFN == IFN_UNDEF) {
    MATCH(_RNUMB, operand_start());
  }
  if (CURTOK.PART != P_UNDEF) return special_form(slot, CURTOK.PART);
  SYM_ENTRY_TYPE* sym = FIND_SYM_P(CURTOK.TEXT);
  if (sym == nullptr) {
    if (CURTOK.IFN != IFN_UNDEF) return intrinsic_call(slot, CURTOK.IFN);
    SYNTAXERROR("\"" + CURTOK.TEXT + "\" must be previously declared for use here");
  }
  if (sym->STYPE == S_FUNC) return user_function_call(slot, sym);
  variable_reference(slot, sym);
}

// subfactor = literal | "(" expr ")" | ("-" | "+" | NOT) subfactor | name-operand
void SUBFACTOR(FUNC_PTR& slot) {
  switch (NEXT()) {
    case _TRUE:
    case _FALSE:
    case _STR:
    case _CH:
    case _NUMB:
    case _RNUMB:
    case _CXNUMB: return UNSIGNED_CONSTANT(slot);
    case _OPAREN: {
      PARSE_NESTING level;
      EATTOK();
      PARSE_EXPR(slot);
      MATCH(_CPAREN);
      return;
    }
    case _MINUS:
    case _NOT: {
      PARSE_NESTING level;
      IFN_TYPE fn = CURTOK.STATE == _MINUS ? IFN_NEGATE : IFN_NOT;
      EATTOK();
      FUNC_PTR node = INIT_FUNC(fn, P_IFN, 1);
      slot = node;
      SUBFACTOR(node->SLOT(1));
      SET_IFN_TYPE(node);
      return;
    }
    case _PLUS: {
      PARSE_NESTING level;
      EATTOK();
      SUBFACTOR(slot);
      return;
    }
    default: return IDENT_FACTOR(slot);
  }
}

}  // namespace

void PARSE_TRACE(const std::string& line) {
  if (!DEBUG_PARSE) return;
  std::fwrite(line.data(), 1, line.size(), stdout);
  std::putchar('\n');
}

// The level is only counted once it is entered, so that the count is right
// again after the error has unwound the levels already entered.
void ENTER_PARSE_LEVEL() {
  if (PARSE_DEPTH >= PARSE_DEPTH_LIMIT) NESTED_TOO_DEEPLY(PARSE_DEPTH_LIMIT);
  if (STACK_LOW()) NESTED_TOO_DEEPLY(PARSE_DEPTH);
  ++PARSE_DEPTH;
}

void LEAVE_PARSE_LEVEL() { --PARSE_DEPTH; }

void INIT_DF_DUMMIES() {
  // Made and deleted in pairs, so never kept forever like the parsed trees.
  auto make = [](const char* name) {
    FUNC_PTR node = new FUNC_REC{};
    node->FUNC = P_IDENT;
    node->V = FIND_SYM_P(name);
    SET_FUNC_TYPE(node, S_REAL_, S_UNDEF);
    return node;
  };
  DE_INIT_DF_DUMMIES();
  DF_TIMEO = make("DFTIMEO");
  DF_TIMEC = make("DFTIMEC");
}

void DE_INIT_DF_DUMMIES() {
  delete DF_TIMEO;
  delete DF_TIMEC;
  DF_TIMEO = nullptr;
  DF_TIMEC = nullptr;
}

FUNC_PTR INIT_FUNC(uint16_t selector, PART_TYPE kind, int32_t slots) {
  FUNC_PTR node = NEW_PERMANENT<FUNC_REC>();
  node->FUNC = kind;
  node->SUBFUNC = selector;
  node->ARG.resize(static_cast<size_t>(slots));
  return node;
}

void RESIZE_FUNC(FUNC_PTR node, int32_t slots) {
  node->ARG.assign(static_cast<size_t>(slots), NODE_SLOT{});
}

void GROW_ARG_LIST(FUNC_PTR node, int32_t k) {
  if (k > 0) node->ARG.resize(node->ARG.size() + static_cast<size_t>(k));
}

void SET_FUNC_TYPE(FUNC_PTR node, SYM_TYPE ftype, SYM_TYPE atype) {
  node->FTYPE = ftype;
  node->ATYPE = atype;
}

// expr = simple { relation simple }
void PARSE_EXPR(FUNC_PTR& slot) {
  SIMPLE_EXPRESSION(slot);
  OPERATOR_CHAIN chain;
  for (IFN_TYPE fn; (fn = relation_function(NEXT())) != IFN_UNDEF;)
    binary_node(slot, fn, SIMPLE_EXPRESSION, chain);
}

void PARSE_SIMPLE_EXPR(FUNC_PTR& slot) { SIMPLE_EXPRESSION(slot); }

void PARSE_BEXPR(FUNC_PTR& slot) {
  PARSE_EXPR(slot);
  if (slot->FTYPE != S_BOOL) SYNTAXERROR("Boolean expression was expected ");
}

SYM_ENTRY_TYPE* PARSE_SCALAR_SYM() {
  FUNC_PTR node = nullptr;
  PARSE_EXPR(node);
  if (node->V == nullptr || node->NARGS() != 0 || SYMTYPE(node->V) != S_REAL_)
    SYNTAXERROR("Expected a number or scalar of type REAL");
  return node->V;
}

void OPTCOMMA() {
  if (NEXT() == _COMMA) EATTOK();
}

void READ_ACTUAL_PARAMS(FUNC_PTR node, int32_t min, int32_t max) {
  int32_t before = node->NARGS();
  if (NEXT() == _OPAREN) {
    EATTOK();
    while (NEXT() != _CPAREN) {
      GROW_ARG_LIST(node, 1);
      PARSE_EXPR(node->SLOT(node->NARGS()));
      if (NEXT() == _COMMA) EATTOK();
    }
    MATCH(_CPAREN);
  }
  int32_t count = node->NARGS() - before;
  if (min == -1) return;
  std::string called = "Wrong number of parameters. Called with " + std::to_string(count);
  if (min == max && count != min) SYNTAXERROR(called + ", expected " + std::to_string(min));
  if (count < min || count > max)
    SYNTAXERROR(called + ", expected from " + std::to_string(min) + " to " + std::to_string(max));
}

void GET_ACTUAL_SUBSCRIPT_LIST(FUNC_PTR node) {
  const SYM_ENTRY_TYPE* sym = node->V;
  int32_t n = SYMDIMS(sym);
  if (sym->SUBDEF == nullptr) {
    if (!MATCH_SPECIAL(sym, SP_ISDATA))
      SYNTAXERROR("\"" + SYMNAME(sym) + "\" is not an array and cannot be subscripted");
    n = 1;
  }
  RESIZE_FUNC(node, n);
  for (int32_t i = 1; i <= n; ++i) {
    PARSE_EXPR(node->SLOT(i));
    SYM_TYPE t = node->SLOT(i)->FTYPE;
    if (t != S_INTEGER)
      SYNTAXERROR("Non-integer subscripts found for variable " + SYMNAME(sym) + ". Type was " +
                  SYM_TYPE_STR[t]);
    if (i < n) OPTCOMMA();
  }
  MATCH(_CBRACKET);
}

std::string MAKE_NEXT_TEMP_NAME() {
  if (UNIQ_TEMP == INT32_MAX) SYNTAXERROR("Too many literal constants in one run");
  return "%T" + std::to_string(++UNIQ_TEMP);
}

SYM_ENTRY_TYPE* DECLARE_TEMP(SYM_TYPE type, SPECIAL_TYPE attributes) {
  // The name is new by construction, so the existence check of DIMENSIONP
  // (a walk of a long hash chain per literal) is not needed.
  std::string name = MAKE_NEXT_TEMP_NAME();
  SYM_ENTRY_TYPE* e = ADD_SYM_NODE(name);
  e->SNAME = MKSSTRING(name);
  ALLOCATE_MEM(e, type, nullptr, attributes);
  return e;
}

SYM_ENTRY_TYPE* ASSIGN_INT_TEMP(int32_t value, SPECIAL_TYPE attributes) {
  SYM_ENTRY_TYPE* e = DECLARE_TEMP(S_INTEGER, attributes);
  PUT_I_VALUE(e, 1, value);
  return e;
}

SYM_ENTRY_TYPE* ASSIGN_REAL_TEMP(double value, SPECIAL_TYPE attributes) {
  SYM_ENTRY_TYPE* e = DECLARE_TEMP(S_REAL_, attributes);
  PUT_R_VALUE(e, 1, value);
  return e;
}

SYM_ENTRY_TYPE* ASSIGN_COMPLEX_TEMP(COMPLEX value, SPECIAL_TYPE attributes) {
  SYM_ENTRY_TYPE* e = DECLARE_TEMP(S_COMPLEX, attributes);
  PUT_CX_VALUE(e, 1, value);
  return e;
}

SYM_ENTRY_TYPE* ASSIGN_CHAR_TEMP(char value, SPECIAL_TYPE attributes) {
  SYM_ENTRY_TYPE* e = DECLARE_TEMP(S_CHAR, attributes);
  PUT_C_VALUE(e, 1, value);
  return e;
}

SYM_ENTRY_TYPE* ASSIGN_STRING_TEMP(const std::string& value, SPECIAL_TYPE attributes) {
  SYM_ENTRY_TYPE* e = DECLARE_TEMP(S_STRING, attributes);
  PUT_PS_VALUE(e, 1, value);
  return e;
}

DATF_TYPES LEVEL_FORM(DATF_TYPES default_form) {
  if (NEXT() != _FORM) return default_form;
  EATTOK();
  MATCH(_EQUAL);
  return static_cast<DATF_TYPES>(MATCH(_DATF));
}

DF_TYPE PDFID() {
  if (NEXT_DF() != DF_UNDEF) {
    EATTOK();
    return CURTOK.DFN;
  }
  return static_cast<DF_TYPE>(MATCH(_DFS));
}

void DATA_FUNC_GUTS(FUNC_PTR node, int32_t first_slot) {
  if (NEXT() == _BEGIN) {
    node->STMT_SLOT(first_slot) = one_statement();
    OPTCOMMA();
  }
  node->SUBFUNC = LEVEL_FORM(static_cast<DATF_TYPES>(node->SUBFUNC));
  PARSE_EXPR(node->SLOT(first_slot + 1));
  STATE_TYPE next = NEXT();
  if (next == _BEGIN || next == _COMMA) {
    OPTCOMMA();
    if (NEXT() != _BEGIN) MATCH(_BEGIN);
    node->STMT_SLOT(first_slot + 2) = one_statement();
  }
}

}  // namespace tav
