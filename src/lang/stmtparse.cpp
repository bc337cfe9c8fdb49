// The statement parser: one function per statement rule (see stmtparse.h).
#include "lang/stmtparse.h"

#include <cstdio>
#include <vector>

#include "base/fatal.h"
#include "base/permanent.h"
#include "base/settings.h"
#include "catalog/catalog.h"
#include "lang/exprparse.h"
#include "lang/listing.h"
#include "lang/modelparse.h"
#include "lang/parse_hooks.h"

namespace tav {

// Recursive-descent parsing of statements into linked STATEMENT_TYPE lists. GET_STATEMENTS keeps
// reading while the lookahead token is in STATEMENT_SET and hands each statement to
// GET_A_STATEMENT, which picks one rule function by token kind. Each rule reads tokens through
// NEXT, EATTOK and MATCH, builds expression trees through PARSE_EXPR and related calls, and adds
// one node to the caller's first/last pair. Compound constructs parse their bodies through
// nested_statements, which holds a PARSE_NESTING guard while the body is read. INITPARSER must run
// first: it resets the scanner, finds OUTER_TABLE and fills STATEMENT_SET, which PLOT widens for
// its body; routine definitions push a symbol table into TABLE for their body and pop it
// afterwards.
STATE_SET STATEMENT_SET;
bool CALCMODE = false;
// Set to true only by INITPARSER.
bool PARSER_INITIALIZED = false;
// The last table in the NEXT chain that starts at TABLE when INITPARSER runs.
TABLE_TYPE* OUTER_TABLE = nullptr;

namespace {

// The types a bracketed list may hold.
constexpr SYM_TYPE_SET LIST_TYPES =
    TYPESET({S_CHAR, S_BOOL, S_INTEGER, S_REAL_, S_COMPLEX, S_STRING});

// The expected kinds of a closing keyword: the keyword and every token that
// may begin a statement.
STATE_SET with_start(STATE_TYPE kind) {
  // A body stops at the first token that cannot start a statement, so when the closing keyword is
  // missing the error report lists both the keyword and every statement start as acceptable.
  STATE_SET set = STATEMENT_SET;
  set.set(kind);
  return set;
}

// Appends a node at the position of the current token.
STATEMENT_PTR append_here(STATEMENT_PTR& first, STATEMENT_PTR& last, STATEMENTS kind) {
  // Called after a construct's tokens are read, so CURTOK is usually the closing END and the node
  // records where the statement ended, not where it began.
  return NEW_STATEMENT_NODE(first, last, kind, CURTOK.LINENUM, CURTOK.COLUMN);
}

bool is_string_type(SYM_TYPE t) { return t == S_CHAR || t == S_STRING; }

// A bracketed list, or an expression.
void list_or_expression(FUNC_PTR& slot) {
  // One token of lookahead decides: "[" begins a literal list, anything else an expression.
  if (NEXT() == _OBRACKET) {
    PARSE_DATAARRAY(slot);
  } else {
    PARSE_EXPR(slot);
  }
}

// The statement list of a compound construct, one nesting level deeper.
STATEMENT_PTR nested_statements() {
  // The guard stays in place until the body list has been read and returned.
  PARSE_NESTING level;
  return GET_STATEMENTS();
}

// ---------------------------------------------------------------- declarations

// type = INTEGER | REAL | COMPLEX | BOOLEAN | STRING | CHAR | FILE
SYM_TYPE SIMPLE_TYPE() {
  // Consumes exactly one token; any kind not handled below goes to BADSYNTAX, which does not
  // return.
  EATTOK();
  switch (CURTOK.STATE) {
    case _INTEGER: return S_INTEGER;
    case _REAL: return S_REAL_;
    case _COMPLEX: return S_COMPLEX;
    case _BOOLEAN: return S_BOOL;
    case _STRING: return S_STRING;
    case _CHAR: return S_CHAR;
    case _FILE: return S_FILE;
    default:
      BADSYNTAX(CURTOK, MAKE_STATE_SET({_INTEGER, _REAL, _BOOLEAN, _STRING, _CHAR, _FILE}));
  }
}

// Name of the first variable of a bound expression whose value does not exist
// while the program is parsed (a slot of a scope that is not running yet).
const SYM_ENTRY_TYPE* unknown_at_parse_time(const FUNC_REC* node) {
  // A null subtree holds no variable.
  if (node == nullptr) return nullptr;
  CHECK_STACK();
  // A bare name or a whole array whose symbol is not STATIC is reported; STATIC symbols are not
  // reported.
  if ((node->FUNC == P_IDENT || node->FUNC == P_ARRAY) && node->V != nullptr &&
      !MATCH_SPECIAL(node->V, SP_STATIC))
    return node->V;
  // Depth-first over the arguments, so the leftmost such variable is the one reported.
  for (const NODE_SLOT& slot : node->ARG)
    if (const SYM_ENTRY_TYPE* v = unknown_at_parse_time(slot.EXPR)) return v;
  return nullptr;
}

// One array bound, evaluated now.
int32_t array_bound() {
  FUNC_PTR bound = nullptr;
  PARSE_EXPR(bound);
  // A bound must be INTEGER and may use only constants and STATIC variables, because it is
  // evaluated at once; for example "[1 TO n]" with an ordinary variable n is refused.
  if (bound->FTYPE != S_INTEGER)
    SYNTAXERROR(std::string("Array bounds must be INTEGER.  Found ") + SYM_TYPE_STR[bound->FTYPE]);
  if (const SYM_ENTRY_TYPE* v = unknown_at_parse_time(bound))
    SYNTAXERROR("Array bound uses " + SYMNAME(v) + ", which has no value while parsing");
  // The bound's value is worked out now, while parsing, and fixed in the array's descriptor.
  return PARSE_HOOKS.INTEGER_NOW(bound);
}

// bounds = "[" lo TO hi { [,] lo TO hi } "]"
void ARRAY_DEFINITION(SUBDEF_TYPE*& subdef) {
  MATCH(_OBRACKET);
  // Each "lo TO hi" pair adds one dimension; "[0 TO 3, 1 TO 2]" gives two dimensions. At least one
  // pair is read before "]" is tested, and the comma between pairs may be left out.
  for (;;) {
    int32_t lo = array_bound();
    MATCH(_TO);
    int32_t hi = array_bound();
    ADD_FORMAL_ARRAY_SUB(subdef, lo, hi);
    OPTCOMMA();
    if (NEXT() == _CBRACKET) break;
  }
  MATCH(_CBRACKET);
}

// ------------------------------------------------------------- bracketed lists

// The dimensions after the first one must agree with the first item's; a
// nested list of another shape is reported with the measures of the first
// level at which the shapes part.
void check_nested_shape(const FUNC_REC* first, const FUNC_REC* item) {
  const SUBDEF_TYPE* a = first->V->SUBDEF;
  const SUBDEF_TYPE* b = item->V->SUBDEF;
  // Starts at d = 1 because the caller has already compared the first dimension through the item
  // count.
  for (int32_t d = 1; d < a->NDIMS && d < b->NDIMS; ++d) {
    if (a->HI[d] != b->HI[d])
      SYNTAXERROR("Incorrect number of dimensions in DATAARRAY.  Found " +
                  std::to_string(b->HI[d] + 1) + " expected " + std::to_string(a->HI[d] + 1));
  }
  // Runs after the per-dimension test, so a difference in bounds is reported before a difference
  // in dimension count.
  if (a->NDIMS != b->NDIMS)
    SYNTAXERROR("Incorrect number of dimensions in DATAARRAY.  Found " +
                std::to_string(b->NDIMS) + " expected " + std::to_string(a->NDIMS));
}

// list = "[" item { [,] item } "]",  item = list | expr
void PARSE_DATAARRAY_DIMENSION(FUNC_PTR& slot) {
  PARSE_NESTING level;
  MATCH(_OBRACKET);
  // The P_DATAARRAY node keeps each item in slots 1..NARGS and is backed by a temporary symbol
  // whose storage is allocated at the end.
  FUNC_PTR node = INIT_FUNC(0, P_DATAARRAY, 0);
  slot = node;
  node->V = DECLARE_TEMP(S_UNDEF, 0);
  int32_t first_measure = 0;
  do {
    // Commas between items may be left out, and none is read before the first item.
    if (node->NARGS() > 0) OPTCOMMA();
    GROW_ARG_LIST(node, 1);
    // GROW_ARG_LIST has just added a slot, so k is the 1-based index of the new item.
    int32_t k = node->NARGS();
    bool nested = NEXT() == _OBRACKET;
    if (nested) {
      PARSE_DATAARRAY_DIMENSION(node->SLOT(k));
    } else {
      PARSE_EXPR(node->SLOT(k));
    }
    const FUNC_REC* item = node->SLOT(k);
    // A scalar item measures 1 and a nested list of n items measures n+1, so scalars and lists
    // cannot be mixed at one level. For example, in [[1,2],[3,4,5]] the first item measures 3 and
    // the second 4, which is refused with "Found 4 expected 3".
    int32_t measure = nested ? item->NARGS() + 1 : 1;
    // The first item fixes the type and the reference measure; continue in a do-while goes
    // straight to the "]" test.
    if (k == 1) {
      SET_FUNC_TYPE(node, item->FTYPE, item->ATYPE);
      first_measure = measure;
      continue;
    }
    // Later items raise the list's type within LIST_TYPES, and any other type is refused.
    SET_HIGHEST_TYPE(node, item, nullptr, LIST_TYPES);
    if (measure != first_measure)
      SYNTAXERROR("Incorrect number of dimensions in DATAARRAY.  Found " +
                  std::to_string(measure) + " expected " + std::to_string(first_measure));
    // Equal counts are not enough for nested lists: their deeper dimensions must also match those
    // of the first item.
    if (nested) check_nested_shape(node->SLOT(1), item);
  } while (NEXT() != _CBRACKET);
  MATCH(_CBRACKET);
  // Complete the descriptor and type from the first item.
  const FUNC_REC* first = node->SLOT(1);
  SET_HIGHEST_TYPE(node, first, nullptr, LIST_TYPES);
  SUBDEF_TYPE* subdef = nullptr;
  // The outer dimension is 1..item count, followed by the dimensions of the first nested item, so
  // [[1,2],[3,4]] gives dimensions 1..2 and 1..2 with the element type taken from the inner
  // symbol.
  ADD_FORMAL_ARRAY_SUB(subdef, 1, node->NARGS());
  SYM_TYPE element_type = first->FTYPE;
  if (first->FUNC == P_DATAARRAY) {
    const SUBDEF_TYPE* inner = first->V->SUBDEF;
    for (int32_t d = 0; d < inner->NDIMS; ++d) ADD_FORMAL_ARRAY_SUB(subdef, inner->LOW[d], inner->HI[d]);
    element_type = first->V->STYPE;
  }
  // Storage is STATIC, so the list's values exist while parsing.
  ALLOCATE_MEM(node->V, element_type, subdef, SPECIAL_BIT(SP_STATIC));
}

// ------------------------------------------------------------ simple statements

void intrinsic_procedure_call(STATEMENT_PTR& first, STATEMENT_PTR& last, const YY_REC& name) {
  PARSE_TRACE("==== Begin Intrinsic PROCEDURE " + name.TEXT + " Call");
  FUNC_PTR holder = INIT_FUNC(0, P_UNDEF, 0);
  // Minimum and maximum argument counts are both the catalogue count, so the call must pass
  // exactly that many arguments.
  int32_t n = IPR_INFO[name.IPR].N;
  READ_ACTUAL_PARAMS(holder, n, n);
  STATEMENT_PTR s = append_here(first, last, ST_CALLPROC);
  s->PROC = name.IPR;
  s->PROCARGS = holder;
  PARSE_TRACE("==== End Intrinsic PROCEDURE " + name.TEXT + " Call");
}

void user_procedure_call(STATEMENT_PTR& first, STATEMENT_PTR& last, SYM_ENTRY_TYPE* sym,
                         const YY_REC& name) {
  PARSE_TRACE("==== Begin user-defined PROCEDURE call to " + name.TEXT);
  const STATEMENT_TYPE* def = GET_PROC_VALUE(sym);
  FUNC_PTR holder = INIT_FUNC(0, P_UNDEF, 0);
  // The argument count must equal the number of formals of the stored definition, and types are
  // checked against those formals once the node is in place.
  READ_ACTUAL_PARAMS(holder, def->NARGS(), def->NARGS());
  STATEMENT_PTR s = append_here(first, last, ST_CALL_USERPROC);
  s->PROCP = sym;
  s->PROCUARGS = holder;
  USER_ARG_TYPE_CHECK(def, holder);
  PARSE_TRACE("==== End user-defined PROCEDURE call to " + name.TEXT);
}

void mark_whole_array(FUNC_PTR target) {
  // When the target symbol has subscript bounds, the assignment covers the whole array rather than
  // a single element.
  if (target->V->SUBDEF != nullptr) target->FUNC = P_ARRAY;
}

// name ":" declaration, name "[" subscripts "]" "=" expr, or name "=" source.
void PARSE_ASSIGN_STATEMENT(ASS_TYPE* ass, const YY_REC& name, SYM_ENTRY_TYPE* sym) {
  FUNC_PTR target = ass->SYF;
  switch (NEXT()) {
    case _COLON:
      PARSE_TRACE("== def assignment of " + name.TEXT);
      // FORMAL_DEFINE_TAIL reads the colon, an optional STATIC, the type and any bounds, and
      // declares the name; an initialiser after "=" is optional.
      target->V = FORMAL_DEFINE_TAIL(name.TEXT, false, false);
      target->FTYPE = target->V->STYPE;
      if (NEXT() == _EQUAL) {
        EATTOK();
        list_or_expression(ass->FUNC);
        CHECK_ARRAY_ASS_TYPE(target->V, ass->FUNC);
      }
      mark_whole_array(target);
      return;
    case _OBRACKET:
      PARSE_TRACE("== array assignment to " + name.TEXT);
      // Only an existing variable can be subscripted; a new name cannot be created by an element
      // assignment.
      if (sym == nullptr) SYNTAXERROR("Subscripted variable \"" + name.TEXT + "\" doesn't exist");
      target->V = sym;
      target->FTYPE = sym->STYPE;
      EATTOK();
      GET_ACTUAL_SUBSCRIPT_LIST(target);
      MATCH(_EQUAL);
      PARSE_EXPR(ass->FUNC);
      // One element takes one value: a whole array is refused as for a scalar.
      CHECK_SCALAR_ASS_TYPE(sym, ass->FUNC);
      // Even if the types agree, an element cannot take a whole array or array function as its
      // value.
      if (ass->FUNC->FUNC == P_ARRAY)
        SYNTAXERROR("Cannot assign an array variable/function to scalar " + SYMNAME(sym));
      return;
    default:
      PARSE_TRACE("== assignment statement to " + name.TEXT);
      MATCH(_EQUAL);
      list_or_expression(ass->FUNC);
      // A plain "name = source" gives the variable the source's type, after the source has been
      // parsed.
      target->V = MK_SYM(name.TEXT, ass->FUNC->FTYPE, 0);
      target->FTYPE = target->V->STYPE;
      CHECK_ARRAY_ASS_TYPE(target->V, ass->FUNC);
      mark_whole_array(target);
      return;
  }
}

// An assignment, a declaration or a call: the statements that begin with a
// name.  A visible symbol hides an intrinsic procedure of the same name.
void SIMPLE_STATEMENT(STATEMENT_PTR& first, STATEMENT_PTR& last) {
  EATTOK();
  const YY_REC name = CURTOK;
  SYM_ENTRY_TYPE* sym = FIND_SYM_P(name.TEXT);
  // The symbol lookup comes first, so a visible variable or routine that shares a name with an
  // intrinsic procedure wins over it.
  if (sym == nullptr && name.IPR != IPR_UNDEF) return intrinsic_procedure_call(first, last, name);
  if (sym != nullptr && sym->STYPE == S_PROC) return user_procedure_call(first, last, sym, name);
  ASS_TYPE* ass = NEW_PERMANENT<ASS_TYPE>();
  ass->LINE = name.LINENUM;
  ass->SYF = INIT_FUNC(0, P_IDENT, 0);
  PARSE_ASSIGN_STATEMENT(ass, name, sym);
  // Uses the name's position, since CURTOK has by now moved past the whole statement.
  STATEMENT_PTR s = NEW_STATEMENT_NODE(first, last, ST_ASSIGN, name.LINENUM, name.COLUMN);
  s->ASS = ass;
}

// ------------------------------------------------------------ control statements

// IF b THEN statements { ELSEIF b THEN statements } [ ELSE statements ] END
void DO_IF(STATEMENT_PTR& first, STATEMENT_PTR& last) {
  PARSE_TRACE("== Begin IF THEN stmt");
  EATTOK();  // IF, or the ELSEIF that continues an enclosing IF
  FUNC_PTR condition = nullptr;
  PARSE_BEXPR(condition);
  MATCH(_THEN);
  STATEMENT_PTR then_list = nested_statements();
  STATEMENT_PTR else_list = nullptr;
  // Only the ELSE and plain forms read the END here; in the ELSEIF form the inner DO_IF reads the
  // END that closes the whole chain.
  if (NEXT() == _ELSE) {
    EATTOK();
    else_list = nested_statements();
    MATCH(_END, with_start(_END));
  } else if (NEXT() == _ELSEIF) {
    STATEMENT_PTR else_last = nullptr;
    PARSE_NESTING level;
    // The inner DO_IF consumes the ELSEIF as if it were IF and becomes the only statement of the
    // else list. For example, "IF a THEN x ELSEIF b THEN y END" becomes IF a with then x and an
    // else list holding IF b with then y and no else.
    DO_IF(else_list, else_last);
  } else {
    MATCH(_END, MAKE_STATE_SET({_IF, _ELSEIF, _END}));
  }
  STATEMENT_PTR s = append_here(first, last, ST_IF);
  s->IFFUNC = condition;
  s->S_IF = then_list;
  s->S_ELSE = else_list;
  PARSE_TRACE("== End IF THEN stmt");
}

// REPEAT statements UNTIL b
void DO_REPEAT(STATEMENT_PTR& first, STATEMENT_PTR& last) {
  PARSE_TRACE("== Begin REPEAT stmt");
  MATCH(_REPEAT);
  STATEMENT_PTR body = nested_statements();
  MATCH(_UNTIL, with_start(_UNTIL));
  FUNC_PTR condition = nullptr;
  PARSE_BEXPR(condition);
  // By the scanner's contract NEXT makes the following token CURTOK, so the REPEAT node takes that
  // token's position.
  NEXT();
  STATEMENT_PTR s = append_here(first, last, ST_REPEAT);
  s->WR_FUNC = condition;
  s->S_WHILE = body;
  PARSE_TRACE("== End REPEAT stmt");
}

// WHILE b DO statements END
void DO_WHILE(STATEMENT_PTR& first, STATEMENT_PTR& last) {
  PARSE_TRACE("== Begin WHILE stmt");
  MATCH(_WHILE);
  FUNC_PTR condition = nullptr;
  PARSE_BEXPR(condition);
  MATCH(_DO);
  STATEMENT_PTR body = nested_statements();
  MATCH(_END, with_start(_END));
  STATEMENT_PTR s = append_here(first, last, ST_WHILE);
  s->WR_FUNC = condition;
  s->S_WHILE = body;
  PARSE_TRACE("== End WHILE stmt");
}

// REAL if any given part is REAL, INTEGER otherwise, and null parts are skipped; "FOR i = 1 TO
// 2.5" gives a REAL i.
SYM_TYPE loop_type(std::initializer_list<const FUNC_REC*> parts) {
  for (const FUNC_REC* p : parts)
    if (p != nullptr && p->FTYPE == S_REAL_) return S_REAL_;
  return S_INTEGER;
}

// (FOR | PFOR) v = ( list | array | a TO b [ STEP s | STEPS n ] ) DO statements END
void DO_FOR(STATEMENT_PTR& first, STATEMENT_PTR& last) {
  bool parallel = NEXT() == _PFOR;
  PARSE_TRACE(parallel ? "== Begin PFOR stmt" : "== Begin FOR stmt");
  // Both loop keywords are listed so a mismatch report names either.
  MATCH(parallel ? _PFOR : _FOR, MAKE_STATE_SET({_PFOR, _FOR}));
  MATCH(_IDENT, MAKE_STATE_SET({_IDENT}));
  std::string name = CURTOK.TEXT;
  MATCH(_EQUAL);
  FUNC_PTR init = nullptr, end = nullptr, step = nullptr;
  list_or_expression(init);
  SYM_ENTRY_TYPE* x = nullptr;
  FOR_STYLE style;
  // An array or literal list as the first value means the variable takes each element in turn: it
  // gets the element type, and there is no TO part.
  if (init->FUNC == P_ARRAY || init->FUNC == P_DATAARRAY) {
    style = FOR_ARRAY;
    x = MK_SYM(name, init->FTYPE, 0);
    CHECK_SCALAR_ASS_TYPE(x, init);
  } else {
    MATCH(_TO);
    PARSE_EXPR(end);
    if (NEXT() == _STEP) {
      EATTOK();
      PARSE_EXPR(step);
      style = FOR_STEP;
      x = MK_SYM(name, loop_type({init, end, step}), 0);
    } else if (NEXT() == _STEPS) {
      EATTOK();
      PARSE_EXPR(step);
      style = FOR_STEPS;
      // STEPS gives a count of points, so the count must be INTEGER while the loop variable is
      // always REAL, and an existing variable of another type is refused.
      if (step->FTYPE != S_INTEGER) SYNTAXERROR("STEPS variable must be integer");
      const SYM_ENTRY_TYPE* existing = FIND_SYM_P(name);
      if (existing != nullptr && existing->STYPE != S_REAL_)
        SYNTAXERROR("FOR variable (" + SYMNAME(existing) + ") with STEPS must be type REAL");
      x = MK_SYM(name, S_REAL_, 0);
    } else {
      style = FOR_SIMPLE;
      x = MK_SYM(name, loop_type({init, end}), 0);
    }
    CHECK_SCALAR_ASS_TYPE(x, init);
    CHECK_SCALAR_ASS_TYPE(x, end);
    // Only a STEP value is assigned to the variable; a STEPS count is not, so it is not checked
    // against it.
    if (style == FOR_STEP) CHECK_SCALAR_ASS_TYPE(x, step);
  }
  MATCH(_DO);
  STATEMENT_PTR body = nested_statements();
  MATCH(_END, with_start(_END));
  STATEMENT_PTR s = append_here(first, last, ST_FOR);
  s->X = x;
  s->FOR_INIT = init;
  s->STYLE = style;
  s->FOR_END = end;
  s->FOR_STEP_ = step;
  s->SFOR = body;
  s->PFOR = parallel;
  PARSE_TRACE("== End FOR stmt");
}

// BEGIN statements END  /  PBEGIN statements END
void DO_BEGIN_STATEMENT(STATEMENT_PTR& first, STATEMENT_PTR& last) {
  PARSE_TRACE("== Begin BEGIN...END block");
  // PBEGIN opens the same block as BEGIN with PARALLEL set.
  bool parallel = NEXT() == _PBEGIN;
  EATTOK();
  STATEMENT_PTR body = nested_statements();
  MATCH(_END, with_start(_END));
  STATEMENT_PTR s = append_here(first, last, ST_COMPOUND);
  s->S = body;
  s->PARALLEL = parallel;
  PARSE_TRACE("== End BEGIN...END block");
}

// PROFILEBEGIN [ ( n ) ] statements END
void DO_PROFILEBEGIN(STATEMENT_PTR& first, STATEMENT_PTR& last) {
  PARSE_TRACE("== Begin PROFILEBEGIN...END block");
  EATTOK();
  FUNC_PTR size = nullptr;
  // The size is optional and stays null when no "(" follows.
  if (NEXT() == _OPAREN) {
    EATTOK();
    PARSE_EXPR(size);
    if (size->FTYPE != S_INTEGER) SYNTAXERROR("Integer expression was expected for PROFILE size");
    MATCH(_CPAREN);
  }
  STATEMENT_PTR body = nested_statements();
  MATCH(_END, with_start(_END));
  STATEMENT_PTR s = append_here(first, last, ST_PROFILEBEGIN);
  s->SIZE = size;
  s->S2 = body;
  PARSE_TRACE("== End PROFILEBEGIN...END block");
}

void DO_PROFILENEXT(STATEMENT_PTR& first, STATEMENT_PTR& last) {
  PARSE_TRACE("== Begin PROFILENEXT");
  EATTOK();
  append_here(first, last, ST_PROFILENEXT);
  PARSE_TRACE("== End PROFILENEXT");
}

// BREAK | CONTINUE | EXIT
void STRUCTURED_GOTO(STATEMENT_PTR& first, STATEMENT_PTR& last) {
  EATTOK();
  switch (CURTOK.STATE) {
    case _BREAK:
      PARSE_TRACE("== BREAK stmt");
      append_here(first, last, ST_BREAK_);
      return;
    case _CONTINUE:
      PARSE_TRACE("== CONTINUE stmt");
      append_here(first, last, ST_CONTINUE);
      return;
    // GET_A_STATEMENT sends only BREAK, CONTINUE and EXIT here, so the default is EXIT.
    default:
      PARSE_TRACE("== EXIT stmt");
      append_here(first, last, ST_EXIT);
      return;
  }
}

// ------------------------------------------------------------ routine definitions

// formals = [ "(" { [VAR] name declaration-tail [,] } ")" ]
void FORMAL_PARAM_LIST(std::vector<SYM_ENTRY_TYPE*>& formals) {
  // Without "(" the list stays empty; "()" also gives no formals.
  if (NEXT() != _OPAREN) return;
  EATTOK();
  while (NEXT() != _CPAREN) {
    bool is_var = NEXT() == _VARX;
    if (is_var) EATTOK();
    MATCH(_IDENT, MAKE_STATE_SET({_IDENT}));
    // Formals are pushed in source order, which becomes the order of FARGS and of the arguments at
    // call sites.
    formals.push_back(FORMAL_DEFINE_TAIL(CURTOK.TEXT, is_var, true));
    OPTCOMMA();
  }
  MATCH(_CPAREN);
}

// PROCEDURE name [formals] statements END
// FUNCTION name [formals] ":" type statements END
void ROUTINE_DEFINE_STATEMENT(STATEMENT_PTR& first, STATEMENT_PTR& last) {
  bool is_function = NEXT() == _FUNCTION;
  const char* what = is_function ? "FUNCTION" : "PROCEDURE";
  PARSE_TRACE(std::string("== Begin ") + what + " define stmt");
  EATTOK();
  MATCH(_IDENT, MAKE_STATE_SET({_IDENT}));
  // The routine's name is declared in the table that is current before the push, so it stays
  // visible after the body's table is popped.
  SYM_ENTRY_TYPE* sym = DIMENSIONP(CURTOK.TEXT, is_function ? S_FUNC : S_PROC, nullptr, 0);
  // Formals, the RETURN result variable and the body's declarations all go into this new table.
  TABLE = PUSH_T(TABLE);
  std::vector<SYM_ENTRY_TYPE*> formals;
  FORMAL_PARAM_LIST(formals);
  // The result variable RETURN is declared after the formals, in the same table, with the type
  // written after ":".
  SYM_ENTRY_TYPE* result = is_function ? FORMAL_DEFINE_TAIL("RETURN", false, false) : nullptr;
  STATEMENT_PTR def =
      append_here(first, last, is_function ? ST_FUNC_DEFINE : ST_PROC_DEFINE);
  def->STABLE = TABLE;
  def->FARGS = std::move(formals);
  def->RETV = result;
  if (is_function) {
    // The definition is stored with its formals before the body is parsed, so the body can already
    // call the routine and have its arguments checked.
    PUT_FUNC_VALUE(sym, def);
  } else {
    PUT_PROC_VALUE(sym, def);
  }
  def->UPROC = nested_statements();
  MATCH(_END, with_start(_END));
  // Overwrites the position that append_here took after the formals with that of the closing END.
  def->LINENO = CURTOK.LINENUM;
  def->COL = CURTOK.COLUMN;
  // Must match the push above; any error exits the run, so no path leaves the pushed table in
  // place.
  TABLE = POP_T(TABLE);
  PARSE_TRACE(std::string("== End ") + what + " define stmt");
}

// INCLUDE "name"
void DO_INCLUDE_STATEMENT() {
  PARSE_TRACE("== Begin INCLUDE");
  MATCH(_INCLUDE);
  MATCH(_STR, MAKE_STATE_SET({_STR}));
  // No node is made: the file becomes the current source and its tokens follow as if written here.
  PUSHPARSEFILE(CURTOK.TEXT);
  PARSE_TRACE("==== End INCLUDE");
}

// --------------------------------------------------------------- plot statements

// Expressions of type CHAR or STRING until a token of the stop set.
void GET_STRING_LIST(FUNC_PTR holder, const STATE_SET& stop) {
  // Stops only at a token of the stop set; each item in between must be a CHAR or STRING
  // expression.
  while (!stop.test(NEXT())) {
    GROW_ARG_LIST(holder, 1);
    FUNC_PTR& item = holder->SLOT(holder->NARGS());
    PARSE_EXPR(item);
    if (!is_string_type(item->FTYPE)) SYNTAXERROR("Expected a string or string function");
    OPTCOMMA();
  }
}

// PLOT [ ( s1 [,] s2 ... ) ] statements END
void PLOT_STATEMENT(STATEMENT_PTR& first, STATEMENT_PTR& last) {
  PARSE_TRACE("== Begin PLOT stmt");
  MATCH(_PLOT);
  FUNC_PTR strings = nullptr;
  if (NEXT() == _OPAREN) {
    EATTOK();
    strings = INIT_FUNC(0, P_UNDEF, 0);
    GET_STRING_LIST(strings, MAKE_STATE_SET({_CPAREN}));
    MATCH(_CPAREN);
  }
  // CURVE is a statement only inside a PLOT body. It is cleared afterwards only if this PLOT added
  // it, so a PLOT nested in another PLOT leaves the outer body still accepting CURVE.
  bool curve_added = !STATEMENT_SET.test(_CURVE);
  STATEMENT_SET.set(_CURVE);
  STATEMENT_PTR body = nested_statements();
  if (curve_added) STATEMENT_SET.reset(_CURVE);
  MATCH(_END, with_start(_END));
  STATEMENT_PTR s = append_here(first, last, ST_PLOT);
  s->PRESTR = strings;
  s->S_PLOT = body;
  PARSE_TRACE("== End PLOT stmt");
}

// MULTIPLOT ( nx [,] ny ) statements END
void MULTIPLOT_STATEMENT(STATEMENT_PTR& first, STATEMENT_PTR& last) {
  PARSE_TRACE("== Begin MULTIPLOT stmt");
  MATCH(_MULTIPLOT);
  MATCH(_OPAREN);
  FUNC_PTR nx = nullptr, ny = nullptr;
  PARSE_EXPR(nx);
  OPTCOMMA();
  PARSE_EXPR(ny);
  // Both grid sizes must be INTEGER, and the report names both types found.
  if (nx->FTYPE != S_INTEGER || ny->FTYPE != S_INTEGER)
    SYNTAXERROR(std::string("Arguments to MULTIPLOT must integer.  Found ") +
                SYM_TYPE_STR[nx->FTYPE] + " and " + SYM_TYPE_STR[ny->FTYPE]);
  MATCH(_CPAREN);
  STATEMENT_PTR body = nested_statements();
  MATCH(_END, with_start(_END));
  STATEMENT_PTR s = append_here(first, last, ST_MULTIPLOT);
  s->MPX = nx;
  s->MPY = ny;
  s->S_MP = body;
  PARSE_TRACE("== End MULTIPLOT stmt");
}

// A string option of CURVE (KEY, WITH or AXES).
FUNC_PTR GET_PLOT_STR(STATE_TYPE keyword) {
  FUNC_PTR e = nullptr;
  PARSE_EXPR(e);
  // RESERVE gives the keyword's text for the message.
  if (!is_string_type(e->FTYPE)) SYNTAXERROR(std::string("A string must follow ") + RESERVE[keyword]);
  return e;
}

// v = a TO b  (an integer range)
void PARSE_TO_LIST(const std::string& name, bool& is_int, SYM_ENTRY_TYPE*& v, FUNC_PTR& from,
                   FUNC_PTR& to) {
  // "v = a TO b" always gives an INTEGER variable and no point count.
  v = MK_SYM(name, S_INTEGER, 0);
  is_int = true;
  MATCH(_EQUAL);
  PARSE_EXPR(from);
  MATCH(_TO);
  PARSE_EXPR(to);
}

// v ( a [,] b [,] n )  (a real range of n points)
void PARSE_OPAREN_LIST(const std::string& name, bool& is_int, SYM_ENTRY_TYPE*& v,
                       FUNC_PTR& from, FUNC_PTR& to, FUNC_PTR& points) {
  // "v(a, b, n)" always gives a REAL variable; the third expression is the point count.
  v = MK_SYM(name, S_REAL_, 0);
  is_int = false;
  MATCH(_OPAREN);
  PARSE_EXPR(from);
  OPTCOMMA();
  PARSE_EXPR(to);
  OPTCOMMA();
  PARSE_EXPR(points);
  MATCH(_CPAREN);
}

void curve_variable(bool& is_int, SYM_ENTRY_TYPE*& v, FUNC_PTR& from, FUNC_PTR& to,
                    FUNC_PTR& points) {
  MATCH(_IDENT, MAKE_STATE_SET({_IDENT}));
  std::string name = CURTOK.TEXT;
  switch (NEXT()) {
    case _EQUAL: return PARSE_TO_LIST(name, is_int, v, from, to);
    case _OPAREN: return PARSE_OPAREN_LIST(name, is_int, v, from, to, points);
    // The bad token is consumed first so that CURTOK, which the report names, is that token.
    default: EATTOK(); BADSYNTAX(CURTOK, MAKE_STATE_SET({_OPAREN, _EQUAL}));
  }
}

// The plotted expressions: two (three with BY), then any further ones, of
// which those after the first string must be strings as well.
void PARSE_CURVELIST(CURVE_TYPE* cu) {
  FUNC_PTR holder = INIT_FUNC(0, P_UNDEF, 0);
  cu->EXPRS = holder;
  // With a BY range there are three coordinate expressions, otherwise two; they are read with no
  // type check.
  int32_t coordinates = cu->Y != nullptr ? 3 : 2;
  for (int32_t i = 0; i < coordinates; ++i) {
    GROW_ARG_LIST(holder, 1);
    PARSE_EXPR(holder->SLOT(holder->NARGS()));
    OPTCOMMA();
  }
  bool strings_only = false;
  // After the coordinates, more expressions run up to END. Once a string appears only strings may
  // follow, so x, sin(x), "a", "b" is accepted but x, sin(x), "a", 3 is refused.
  while (NEXT() != _END) {
    GROW_ARG_LIST(holder, 1);
    FUNC_PTR& e = holder->SLOT(holder->NARGS());
    PARSE_EXPR(e);
    SYM_TYPE t = e->FTYPE;
    SYM_TYPE_SET allowed = strings_only ? TYPESET({S_CHAR, S_STRING})
                                        : TYPESET({S_CHAR, S_INTEGER, S_REAL_, S_COMPLEX, S_STRING});
    if (!(allowed & TYPE_BIT(t))) SYNTAXERROR(std::string(SYM_TYPE_STR[t]) + " not allowed here in CURVE");
    if (is_string_type(t)) strings_only = true;
    OPTCOMMA();
  }
}

// CURVE { KEY s | WITH s | AXES s } x-range [ BY y-range ] expressions END
void CURVE_STATEMENT(STATEMENT_PTR& first, STATEMENT_PTR& last) {
  PARSE_TRACE("== Begin CURVE stmt");
  MATCH(_CURVE);
  CURVE_TYPE* cu = NEW_PERMANENT<CURVE_TYPE>();
  // Options come in any order before the variable; a repeated option replaces the earlier
  // expression.
  for (STATE_TYPE k; (k = NEXT()) == _KEY || k == _WITH || k == _AXES;) {
    EATTOK();
    FUNC_PTR s = GET_PLOT_STR(k);
    (k == _KEY ? cu->KEYSTR : k == _WITH ? cu->WITHSTR : cu->AXESSTR) = s;
  }
  curve_variable(cu->X_INT, cu->X, cu->XSTART, cu->XEND, cu->X_POINTS);
  if (NEXT() == _BY) {
    EATTOK();
    curve_variable(cu->Y_INT, cu->Y, cu->YSTART, cu->YEND, cu->Y_POINTS);
  }
  PARSE_CURVELIST(cu);
  MATCH(_END);
  STATEMENT_PTR s = append_here(first, last, ST_CURVE);
  s->CU = cu;
  PARSE_TRACE("== End CURVE stmt");
}

}  // namespace

// ------------------------------------------------------------------- interface

void INITPARSER() {
  INIT_SCANNER();
  // Follows the NEXT links from the current table to the last table in the chain.
  OUTER_TABLE = TABLE;
  while (OUTER_TABLE->NEXT != nullptr) OUTER_TABLE = OUTER_TABLE->NEXT;
  // The tokens that can begin a statement; _CURVE is left out and only PLOT_STATEMENT adds it.
  STATEMENT_SET = MAKE_STATE_SET({_DATA, _MODEL, _PMODEL, _PLOT, _MULTIPLOT, _PROCEDURE,
                                  _FUNCTION, _INCLUDE, _PFOR, _FOR, _IF, _REPEAT, _WHILE,
                                  _PBEGIN, _BEGIN, _PROFILEBEGIN, _CONTINUE, _BREAK, _EXIT,
                                  _PROFILENEXT, _IDENT});
  PARSER_INITIALIZED = true;
}

STATEMENT_PTR NEW_STATEMENT_NODE(STATEMENT_PTR& first, STATEMENT_PTR& last, STATEMENTS kind,
                                 int32_t line, int32_t column) {
  // Nodes are permanent allocations and are linked in source order.
  STATEMENT_PTR s = NEW_PERMANENT<STATEMENT_TYPE>();
  s->WHATSTA = kind;
  s->LINENO = line;
  s->COL = column;
  // An empty list gets its head here; otherwise the node is linked after the current tail.
  if (first == nullptr) {
    first = s;
  } else {
    last->NEXT = s;
  }
  last = s;
  return s;
}

STATEMENT_PTR GET_STATEMENTS() {
  STATEMENT_PTR first = nullptr, last = nullptr;
  while (STATEMENT_SET.test(NEXT())) GET_A_STATEMENT(first, last);
  return first;
}

void GET_A_STATEMENT(STATEMENT_PTR& first, STATEMENT_PTR& last) {
  // NEXT also makes the lookahead token CURTOK, so the error below names the token that could not
  // start a statement.
  switch (NEXT()) {
    case _DATA: return PARSE_DATA_STATEMENT(first, last);
    case _MODEL: return PARSE_MODEL_STATEMENT(first, last, false);
    case _PMODEL: return PARSE_MODEL_STATEMENT(first, last, true);
    case _PLOT: return PLOT_STATEMENT(first, last);
    case _CURVE: return CURVE_STATEMENT(first, last);
    case _MULTIPLOT: return MULTIPLOT_STATEMENT(first, last);
    case _PROCEDURE:
    case _FUNCTION: return ROUTINE_DEFINE_STATEMENT(first, last);
    case _INCLUDE: return DO_INCLUDE_STATEMENT();
    case _FOR:
    case _PFOR: return DO_FOR(first, last);
    case _IF: return DO_IF(first, last);
    case _REPEAT: return DO_REPEAT(first, last);
    case _WHILE: return DO_WHILE(first, last);
    case _BEGIN:
    case _PBEGIN: return DO_BEGIN_STATEMENT(first, last);
    case _CONTINUE:
    case _BREAK:
    case _EXIT: return STRUCTURED_GOTO(first, last);
    case _PROFILEBEGIN: return DO_PROFILEBEGIN(first, last);
    case _PROFILENEXT: return DO_PROFILENEXT(first, last);
    case _IDENT: return SIMPLE_STATEMENT(first, last);
    // GET_STATEMENTS never reaches this, since it calls only for tokens in STATEMENT_SET; only a
    // direct call with any other token does.
    default:
      SYNTAXERROR("Unknown statement beginning " +
                  (CURTOK.STATE == _EOF ? std::string(RESERVE[_EOF]) : CURTOK.TEXT));
  }
}

SYM_ENTRY_TYPE* FORMAL_DEFINE_TAIL(std::string name, bool is_var, bool is_formal) {
  PARSE_TRACE(" Parse type for " + name);
  MATCH(_COLON);
  bool is_static = NEXT() == _STATIC;
  if (is_static) EATTOK();
  SPECIAL_TYPE attributes = 0;
  if (is_static) attributes |= SPECIAL_BIT(SP_STATIC);
  if (is_var) attributes |= SPECIAL_BIT(SP_VARPARAM);
  SYM_TYPE type = SIMPLE_TYPE();
  // A FILE formal must be passed by reference; a FILE local is not refused by this check.
  if (is_formal && type == S_FILE && !is_var) SYNTAXERROR("FILE arguments must be VAR parameters");
  SUBDEF_TYPE* subdef = nullptr;
  if (NEXT() == _OBRACKET) ARRAY_DEFINITION(subdef);
  // STATIC declarations go through DIMENSIONP; others go through DIMENSIONP_VAR, which also
  // receives whether the name is a VAR formal.
  if (is_static) return DIMENSIONP(name, type, subdef, attributes);
  return DIMENSIONP_VAR(name, type, subdef, attributes, is_var);
}

// The top-level list is parsed like any nested one, so a literal must begin with "[".
void PARSE_DATAARRAY(FUNC_PTR& slot) { PARSE_DATAARRAY_DIMENSION(slot); }

}  // namespace tav
