// The DATA statement: the data variables with their fields, lines,
// transformations and KEEPIF/DROPIF tests, their statistics variables, and
// the INPUT_NAME, INPUT_FIELD and INPUT_LINE built-ins that show the DATA
// statement parsed last.
#include <cstdlib>
#include <string>

#include "base/fatal.h"
#include "base/permanent.h"
#include "base/settings.h"
#include "catalog/catalog.h"
#include "lang/exprparse.h"
#include "lang/modelparse.h"
#include "lang/parse_hooks.h"
#include "lang/scanner.h"
#include "lang/stmtparse.h"
#include "lang/symbols/symtab.h"
#include "numlib/mathrules.h"

namespace tav {

namespace {

constexpr SPECIAL_TYPE STATIC_BIT = SPECIAL_BIT(SP_STATIC);

std::string quoted(const std::string& name) { return "\"" + name + "\""; }

// A variable of the expression whose value does not exist while parsing (a
// slot of a scope that is not running yet).
const SYM_ENTRY_TYPE* unknown_at_parse_time(const FUNC_REC* node) {
  if (node == nullptr) return nullptr;
  CHECK_STACK();
  if ((node->FUNC == P_IDENT || node->FUNC == P_ARRAY) && node->V != nullptr &&
      HAS_SLOT(node->V) && GIVE_SYM_PTR(node->V) == nullptr)
    return node->V;
  for (const NODE_SLOT& slot : node->ARG)
    if (const SYM_ENTRY_TYPE* v = unknown_at_parse_time(slot.EXPR)) return v;
  return nullptr;
}

// A FIELD or LINE number: a simple integer expression evaluated now.
int32_t POSINTCONSTANT() {
  FUNC_PTR e = nullptr;
  PARSE_SIMPLE_EXPR(e);
  if (e->FTYPE != S_INTEGER)
    SYNTAXERROR(std::string("FIELD and LINE numbers must be INTEGER.  Found ") +
                SYM_TYPE_STR[e->FTYPE]);
  if (const SYM_ENTRY_TYPE* v = unknown_at_parse_time(e))
    SYNTAXERROR("FIELD or LINE number uses " + SYMNAME(v) + ", which has no value while parsing");
  int32_t value = PARSE_HOOKS.INTEGER_NOW(e);
  if (value < 1) SYNTAXERROR("Expected a positive constant instead of " + std::to_string(value));
  return value;
}

// [ LINE l ]
int32_t LINE_CLAUSE() {
  if (NEXT() != _LINE) return 1;
  EATTOK();
  return POSINTCONSTANT();
}

// { KEEPIF b | DROPIF b }
KEEP_TYPE* KEEP_CLAUSE() {
  KEEP_TYPE* first = nullptr;
  KEEP_TYPE* last = nullptr;
  for (STATE_TYPE t; (t = NEXT()) == _KEEP || t == _DROP;) {
    EATTOK();
    KEEP_TYPE* k = NEW_PERMANENT<KEEP_TYPE>();
    k->KEEP = t == _KEEP ? KEEP_IF : DROP_IF;
    PARSE_BEXPR(k->EXPR);
    if (last == nullptr) {
      first = k;
    } else {
      last->NEXT = k;
    }
    last = k;
  }
  return first;
}

// Points one of the INPUT_* built-ins at an array of the description.  The
// built-in is created (a static constant array) when no symbol of that name
// is visible; a program's own variable of that name is left alone.
void bind_input_builtin(const char* name, SYM_TYPE type, void* storage, int32_t n) {
  SYM_ENTRY_TYPE* sym = FIND_SYM_P(name);
  if (sym == nullptr) {
    SUBDEF_TYPE* d = NEW_SUBDEF(1);
    d->LOW[0] = 1;
    sym = DIMENSIONP(name, type, d, SPECIAL_BIT(SP_CONST) | STATIC_BIT);
    std::free(sym->TP);
  } else if (HAS_SLOT(sym) || !MATCH_SPECIAL(sym, SP_CONST) || sym->STYPE != type ||
             SYMDIMS(sym) != 1) {
    return;
  }
  sym->TP = storage;
  sym->SIZE = n;
  sym->SUBDEF->HI[0] = n;
}

void GROW_DATA_ARRAY(int32_t n, DATA_VARS_TYPE* desc) {
  size_t size = static_cast<size_t>(n);
  desc->NAME.resize(size, nullptr);
  desc->IN_FIELD.resize(size, 0);
  desc->ON_LINE.resize(size, 0);
  desc->KEEPL.resize(size, nullptr);
  desc->XFORM.resize(size, nullptr);
  desc->STATS.resize(size, {});
  bind_input_builtin("INPUT_NAME", S_POINTER, desc->NAME.data(), n);
  bind_input_builtin("INPUT_FIELD", S_INTEGER, desc->IN_FIELD.data(), n);
  bind_input_builtin("INPUT_LINE", S_INTEGER, desc->ON_LINE.data(), n);
}

bool already_in(const DATA_VARS_TYPE* desc, const SYM_ENTRY_TYPE* sym) {
  for (const SYM_ENTRY_TYPE* s : desc->NAME)
    if (s == sym) return true;
  return false;
}

// A new data variable: a static REAL holding its index until the data are
// read.  An existing data variable written FREQUENCY or FREQ is bound
// instead, so one frequency variable serves every data space; returns
// whether it was.
bool ADDDATAVAR(const std::string& name, DATA_VARS_TYPE* desc) {
  SYM_ENTRY_TYPE* existing = FIND_SYM_P(name);
  bool frequency = name == "FREQUENCY" || name == "FREQ";
  if (existing != nullptr &&
      (!frequency || !MATCH_SPECIAL(existing, SP_ISDATA) || already_in(desc, existing)))
    SYNTAXERROR(quoted(name) + " already exists.  It cannot be a DATA variable.");
  if (desc->NUMBV_P == INT32_MAX) SYNTAXERROR("Too many DATA variables");
  int32_t n = ++desc->NUMBV_P;
  desc->COLS = n;
  GROW_DATA_ARRAY(n, desc);
  std::string index = std::to_string(n);
  if (existing != nullptr) {
    desc->NAME[static_cast<size_t>(n - 1)] = existing;
    MODEL_TRACE("var # " + index + " " + quoted(name));
    return true;
  }
  SYM_ENTRY_TYPE* sym = DIMENSIONP(name, S_REAL_, nullptr, SPECIAL_BIT(SP_ISDATA) | STATIC_BIT);
  PUT_R_VALUE(sym, 1, n);
  // The reader re-points the variable at its rows and columns; this first
  // cell stays allocated for the rest of the run.
  KEEP_FOREVER(sym->TP);
  desc->NAME[static_cast<size_t>(n - 1)] = sym;
  MODEL_TRACE("created data var # " + index + " " + quoted(name));
  return false;
}

// x.SUM ... x.MAX: private cells holding +oo until the data are read.  A
// bound frequency variable keeps the ones it has.
void statistics_variables(DATA_VARS_TYPE* desc, size_t j, bool bound) {
  const std::string name = SYMNAME(desc->NAME[j]);
  for (int k = DSUM; k < DSTAT_END; ++k) {
    const std::string stat = name + "." + DSTATS_STR[k];
    SYM_ENTRY_TYPE* sym = bound ? FIND_SYM_P(stat) : nullptr;
    if (sym == nullptr || sym->STYPE != S_REAL_ || HAS_SLOT(sym)) {
      sym = DIMENSIONP(stat, S_REAL_, nullptr, STATIC_BIT);
      PUT_R_VALUE(sym, 1, NUMERICINFIN);
      KEEP_FOREVER(sym->TP);  // kept when the reader binds the cell to its column
    }
    desc->STATS[j][static_cast<size_t>(k)] = sym;
  }
}

void ADD_DATA_FIELD(int32_t field, int32_t line, FUNC_PTR transform, KEEP_TYPE* keep,
                 DATA_VARS_TYPE* desc, bool bound) {
  size_t j = static_cast<size_t>(desc->NUMBV_P - 1);
  desc->IN_FIELD[j] = field;
  desc->ON_LINE[j] = line;
  desc->KEEPL[j] = keep;
  desc->XFORM[j] = transform;
  if (line > desc->LINESPEROBS) desc->LINESPEROBS = line;
  statistics_variables(desc, j, bound);
  MODEL_TRACE("Setup " + SYMNAME(desc->NAME[j]) + " field " + std::to_string(field) + " line " +
              std::to_string(line));
  if (transform != nullptr)
    MODEL_TRACE(std::string("Added transform that begins ") + PART_INFO[transform->FUNC].NAME);
}

// name FIELD f [ LINE l ] [ = transform ] { KEEPIF b | DROPIF b }
// name = expression { KEEPIF b | DROPIF b }
void DATAVARLIST(DATA_VARS_TYPE* desc) {
  while (NEXT() == _IDENT) {
    EATTOK();
    const std::string name = CURTOK.TEXT;
    int32_t field = 0;
    int32_t line = 1;
    FUNC_PTR transform = nullptr;
    bool bound = false;
    if (NEXT() == _EQUAL) {
      EATTOK();
      PARSE_EXPR(transform);
      bound = ADDDATAVAR(name, desc);
    } else {
      MATCH(_FIELD);
      bound = ADDDATAVAR(name, desc);
      field = POSINTCONSTANT();
      line = LINE_CLAUSE();
      if (NEXT() == _EQUAL) {
        EATTOK();
        PARSE_EXPR(transform);
      }
    }
    KEEP_TYPE* keep = KEEP_CLAUSE();
    ADD_DATA_FIELD(field, line, transform, keep, desc, bound);
    OPTCOMMA();
  }
}

}  // namespace

// DATA { variable } END
void PARSE_DATA_STATEMENT(STATEMENT_PTR& first, STATEMENT_PTR& last) {
  MODEL_TRACE("== Begin DATA stmt");
  MATCH(_DATA);
  DATA_VARS_TYPE* desc = NEW_PERMANENT<DATA_VARS_TYPE>();
  DATAVARLIST(desc);
  MATCH(_END);
  STATEMENT_PTR s = NEW_STATEMENT_NODE(first, last, ST_DATA, CURTOK.LINENUM, CURTOK.COLUMN);
  s->D = desc;
  MODEL_TRACE("== End DATA stmt");
}

}  // namespace tav
