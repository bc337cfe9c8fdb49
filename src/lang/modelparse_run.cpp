// The run list of a MODEL statement: FULL, REDUCE and WITH items, the runs a
// WITH list generates, SURFACE and THEN clauses, and the result variables
// declared for every run.
#include <cstdio>
#include <string>
#include <vector>

#include "base/limits.h"
#include "base/permanent.h"
#include "base/settings.h"
#include "lang/exprparse.h"
#include "lang/modelparse.h"
#include "lang/run_results.h"
#include "lang/scanner.h"
#include "lang/symbols/symtab.h"

namespace tav {

namespace {

// One model parameter while a WITH item is parsed, in declaration order.
struct WITH_REC {
  bool EBIT = false;      // reduced in the combination being generated
  bool REDUCE = true;     // not named in the list: reduced in every run of the item
  bool INCOMB = false;    // named inside a group
  bool BRACKET = false;   // the group was bracketed
  int32_t GROUP = 0;      // which bracketed group (bracketed members only)
  std::string NAME;       // the parameter's name as declared
  SYM_ENTRY_TYPE* P = nullptr;
  SYM_ENTRY_TYPE* WREDUCE = nullptr;  // the parameter's TEST value
};

using WITH_LIST = std::vector<WITH_REC>;

// The members of one binary digit of the WITH counter: a parenthesized
// parameter alone, or every member of one bracketed group together.
using WITH_UNITS = std::vector<std::vector<size_t>>;

const STATE_SET& identifier_set() {
  static const STATE_SET set = MAKE_STATE_SET({_IDENT});
  return set;
}

bool is_parameter_of(const MODEL_TYPE* model, const SYM_ENTRY_TYPE* sym) {
  for (const MODEL_PARAM_TYPE* p : model->PARAMS)
    if (p->P == sym) return true;
  return false;
}

RUNLIST_TYPE* MAKERUNLIST(MODEL_TYPE* model, RUNLIST_TYPE*& last) {
  if (RUNNUMBER == INT32_MAX) SYNTAXERROR("Too many runs in one model");
  RUNLIST_TYPE* run = NEW_PERMANENT<RUNLIST_TYPE>();
  run->NUMB = ++RUNNUMBER;
  if (last == nullptr) {
    model->RUNLIST = run;
  } else {
    last->NEXT = run;
  }
  last = run;
  return run;
}

void append_reduction(REDUCE_TYPE*& first, REDUCE_TYPE*& last, SYM_ENTRY_TYPE* param,
                      SYM_ENTRY_TYPE* value) {
  REDUCE_TYPE* r = NEW_PERMANENT<REDUCE_TYPE>();
  r->REDUCEEE = param;
  r->REDUCORR = value;
  if (last == nullptr) {
    first = r;
  } else {
    last->NEXT = r;
  }
  last = r;
}

// A parameter named in a REDUCE or WITH list: visible, a model parameter,
// and one of this model's.
SYM_ENTRY_TYPE* reduced_parameter(const MODEL_TYPE* model, const std::string& name,
                                  const char* not_a_parameter) {
  SYM_ENTRY_TYPE* sym = FIND_SYM_P(name);
  if (sym == nullptr) SYNTAXERROR(name + " doesn't exists, so it can't be reduced");
  if (!MATCH_SPECIAL(sym, SP_MODELPARAM))
    SYNTAXERROR(name + " isn't a model parameter. " + not_a_parameter);
  if (!is_parameter_of(model, sym)) SYNTAXERROR(name + " doesn't exists, so it can't be reduced");
  return sym;
}

// REDUCE { name = value [,] }
REDUCE_TYPE* REDUCELIST(const MODEL_TYPE* model) {
  REDUCE_TYPE* first = nullptr;
  REDUCE_TYPE* last = nullptr;
  while (NEXT() == _IDENT) {
    MATCH(_IDENT, identifier_set());
    SYM_ENTRY_TYPE* param = reduced_parameter(model, CURTOK.TEXT, " Cannot REDUCE it");
    MATCH(_EQUAL);
    append_reduction(first, last, param, PARSE_SCALAR_SYM());
    OPTCOMMA();
  }
  return first;
}

WITH_LIST GENERATE_WITH_LIST(const MODEL_TYPE* model) {
  WITH_LIST with(model->PARAMS.size());
  for (size_t i = 0; i < with.size(); ++i) {
    const MODEL_PARAM_TYPE* p = model->PARAMS[i];
    with[i].NAME = SYMNAME(p->P);
    with[i].P = p->P;
    with[i].WREDUCE = p->TESTS;
  }
  return with;
}

void UPDATE_PARAM_IN_WITH(WITH_LIST& with, const std::string& name, bool in_group, bool bracket,
                          int32_t group) {
  for (WITH_REC& w : with) {
    if (!NAMES_EQUAL(w.NAME, name)) continue;
    w.REDUCE = false;
    w.INCOMB = in_group;
    w.BRACKET = bracket;
    w.GROUP = group;
    return;
  }
  SYNTAXERROR(name + " doesn't exists, so it can't be reduced");
}

// One reduce record per element held fixed: those not named in the list,
// and with include_selected those the current combination reduces.
REDUCE_TYPE* WITH_TO_REDUCE(const WITH_LIST& with, bool include_selected) {
  REDUCE_TYPE* first = nullptr;
  REDUCE_TYPE* last = nullptr;
  for (const WITH_REC& w : with)
    if (w.REDUCE || (include_selected && w.EBIT)) append_reduction(first, last, w.P, w.WREDUCE);
  return first;
}

// WITH { name | ( names ) | [ names ] }, optional commas throughout.
// Returns whether a group was opened.
bool WITHLIST(const MODEL_TYPE* model, WITH_LIST& with, RUNLIST_TYPE* run) {
  with = GENERATE_WITH_LIST(model);
  bool any_group = false;
  bool seen_bracket = false;
  int32_t groups = 0;
  for (;;) {
    STATE_TYPE t = NEXT();
    if (t != _OPAREN && t != _OBRACKET && t != _IDENT) break;
    bool in_group = t != _IDENT;
    bool bracket = t == _OBRACKET;
    if (in_group) {
      EATTOK();
      if (!bracket && seen_bracket) SYNTAXERROR("Cannot mix () and [] in WITH lists");
      seen_bracket = seen_bracket || bracket;
      any_group = true;
      ++groups;
    }
    for (;;) {
      MATCH(_IDENT, identifier_set());
      std::string name = CURTOK.TEXT;
      reduced_parameter(model, name, " cannot include it in a WITH list");
      UPDATE_PARAM_IN_WITH(with, name, in_group, bracket, bracket ? groups : 0);
      OPTCOMMA();
      if (!in_group) break;
      STATE_TYPE next = NEXT();
      if (next == _OPAREN || next == _OBRACKET) {
        EATTOK();
        SYNTAXERROR("Cannot nest ( or [ in WITH lists");
      }
      if (next == _CPAREN || next == _CBRACKET) {
        EATTOK();
        if ((next == _CBRACKET) != bracket) SYNTAXERROR("Cannot mix () and [] in WITH lists");
        OPTCOMMA();
        break;
      }
    }
  }
  run->REDUC = WITH_TO_REDUCE(with, false);
  return any_group;
}

// The binary digits of the counter, least significant first: grouped
// parameters in declaration order, a bracketed group taking the digit of its
// first member for all of its members.
WITH_UNITS with_units(const WITH_LIST& with) {
  WITH_UNITS units;
  std::vector<int32_t> unit_of_group;
  for (size_t i = 0; i < with.size(); ++i) {
    const WITH_REC& w = with[i];
    if (!w.INCOMB) continue;
    if (!w.BRACKET) {
      units.push_back({i});
      continue;
    }
    if (static_cast<size_t>(w.GROUP) >= unit_of_group.size())
      unit_of_group.resize(static_cast<size_t>(w.GROUP) + 1, -1);
    int32_t& u = unit_of_group[static_cast<size_t>(w.GROUP)];
    if (u < 0) {
      u = static_cast<int32_t>(units.size());
      units.emplace_back();
    }
    units[static_cast<size_t>(u)].push_back(i);
  }
  return units;
}

// Adds one to the counter; false when it wraps around to all zeros.
bool MAKESELECTION(WITH_LIST& with, const WITH_UNITS& units) {
  for (const std::vector<size_t>& unit : units) {
    bool was_set = with[unit.front()].EBIT;
    for (size_t i : unit) with[i].EBIT = !was_set;
    if (!was_set) return true;
  }
  return false;
}

// The runs a WITH item with groups generates after its own run: one per
// combination of reduced grouped parameters, each with the item's SURFACE
// clause and THEN statements.
void EXPANDRUNLIST(MODEL_TYPE* model, const RUNLIST_TYPE* item, RUNLIST_TYPE*& last,
                   WITH_LIST& with) {
  WITH_UNITS units = with_units(with);
  if (units.size() > static_cast<size_t>(MAX_WITH_GROUPED))
    SYNTAXERROR("Too many grouped parameters in a WITH list: " + std::to_string(units.size()) +
                ", at most " + std::to_string(MAX_WITH_GROUPED));
  while (MAKESELECTION(with, units)) {
    RUNLIST_TYPE* run = MAKERUNLIST(model, last);
    run->SURX = item->SURX;
    run->SURY = item->SURY;
    run->SLINE = item->SLINE;
    run->STAT = item->STAT;
    run->REDUC = WITH_TO_REDUCE(with, true);
  }
}

SYM_ENTRY_TYPE* surface_parameter() {
  MATCH(_IDENT, identifier_set());
  const std::string name = CURTOK.TEXT;
  SYM_ENTRY_TYPE* sym = FIND_SYM_P(name);
  if (sym == nullptr) SYNTAXERROR(name + " doesn't exist. " + "It can't be a surface variable.");
  if (!MATCH_SPECIAL(sym, SP_MODELPARAM))
    SYNTAXERROR(name + " isn't a model parameter. " + "It can't be a surface variable.");
  return sym;
}

// SURFACE ( x [ [,] y ] )
void SURFACE_LIST(RUNLIST_TYPE* run) {
  if (NEXT() != _SURFACE) return;
  EATTOK();
  run->SLINE = CURTOK.LINENUM;
  MATCH(_OPAREN);
  run->SURX = surface_parameter();
  if (NEXT() != _CPAREN) {
    OPTCOMMA();
    run->SURY = surface_parameter();
  }
  MATCH(_CPAREN);
}

// A result variable: a slot of the current table, static while the -e runner
// keeps its variables for later programs.
void declare_result(const std::string& name, SYM_TYPE type) {
  if (GLOBALSTATIC) {
    DIMENSIONP(name, type, nullptr, SPECIAL_BIT(SP_STATIC));
  } else {
    DIMENSIONP_VAR(name, type, nullptr, 0, false);
  }
}

void declare_result_matrix(const std::string& name, int32_t n) {
  if (!GLOBALSTATIC) {
    MAKE_R_MAT(name, n, n);
    return;
  }
  SUBDEF_TYPE* d = NEW_SUBDEF(2);
  d->LOW[0] = d->LOW[1] = 1;
  d->HI[0] = d->HI[1] = n;
  DIMENSIONP(name, S_REAL_, d, SPECIAL_BIT(SP_STATIC));
}

void declare_run_variables(MODEL_TYPE* model, RUNLIST_TYPE* run) {
  const std::string s = RUN_SUFFIX(model->NUMB, run->NUMB);
  SEMI_REDUCE_PARAMS(model, run->REDUC);
  int32_t free_params = 0;
  for (const MODEL_PARAM_TYPE* p : model->PARAMS) {
    if (p->CLASS == PARAM_REDUCED) continue;
    const std::string name = SYMNAME(p->P);
    for (const char* suffix : PARAM_RESULT_SUFFIX) declare_result(name + suffix + s, S_REAL_);
    ++free_params;
  }
  run->FREEP = free_params;
  for (const RUN_RESULT_ROW& r : RUN_RESULT_INFO) declare_result(r.NAME + s, r.TYPE);
  declare_result_matrix(VCV_RESULT + s, free_params);
  SEMI_RESET_PARAMS(model);
}

}  // namespace

// { FULL | REDUCE list | WITH list } [ SURFACE ( x [,] y ) ] [ THEN ... END ]
void RUNLIST(MODEL_TYPE* model) {
  model->RUNLIST = nullptr;
  RUNLIST_TYPE* last = nullptr;
  for (;;) {
    STATE_TYPE item = NEXT();
    if (item != _FULL && item != _REDUCE && item != _WITH) return;
    EATTOK();
    RUNLIST_TYPE* run = MAKERUNLIST(model, last);
    WITH_LIST with;
    bool expand = false;
    if (item == _REDUCE) run->REDUC = REDUCELIST(model);
    if (item == _WITH) expand = WITHLIST(model, with, run);
    SURFACE_LIST(run);
    if (NEXT() == _THEN) {
      EATTOK();
      run->STAT = PARSE_LIST_TO_END();
    }
    if (expand) EXPANDRUNLIST(model, run, last, with);
  }
}

void SEMI_REDUCE_PARAMS(MODEL_TYPE* model, const REDUCE_TYPE* reductions) {
  for (const REDUCE_TYPE* r = reductions; r != nullptr; r = r->NEXT)
    for (MODEL_PARAM_TYPE* p : model->PARAMS)
      if (p->P == r->REDUCEEE) p->CLASS = PARAM_REDUCED;
}

void SEMI_RESET_PARAMS(MODEL_TYPE* model) {
  for (MODEL_PARAM_TYPE* p : model->PARAMS)
    if (p->CLASS == PARAM_REDUCED) p->CLASS = PARAM_FREE;
}

void MAKE_MODEL_VARS(MODEL_TYPE* model) {
  MODEL_TRACE("Creating model variables");
  for (RUNLIST_TYPE* run = model->RUNLIST; run != nullptr; run = run->NEXT)
    declare_run_variables(model, run);
  MODEL_TRACE("Created model variables");
}

}  // namespace tav
