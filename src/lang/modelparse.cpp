// The MODEL statement and the PARAM and HAZARD clauses: the model record,
// its own scope table, the parameters with their options, defaults and
// companion variables, and the covariate lists of parameter forms.
#include "lang/modelparse.h"

#include <cstdio>

#include "base/permanent.h"
#include "base/settings.h"
#include "catalog/catalog.h"
#include "lang/exprparse.h"
#include "lang/scanner.h"
#include "lang/stmtparse.h"
#include "lang/symbols/symtab.h"
#include "numlib/mathrules.h"

namespace tav {

MODEL_TYPE* PARSING_MODEL = nullptr;
int32_t MODELNUMBER = 0;
int32_t RUNNUMBER = 0;

namespace {

constexpr SPECIAL_TYPE MODELPARAM_BIT = SPECIAL_BIT(SP_MODELPARAM);

// What PARAM options set; null fields were not given.
struct PARAM_OPTIONS {
  FUNC_PTR LOW = nullptr;
  FUNC_PTR HIGH = nullptr;
  FUNC_PTR START = nullptr;
  SYM_ENTRY_TYPE* TEST = nullptr;
  FORM_TYPES FORM = FORM_UDF;
};

FUNC_PTR integer_temp_node(int32_t value) {
  FUNC_PTR node = INIT_FUNC(0, P_IDENT, 0);
  node->V = ASSIGN_INT_TEMP(value, 0);
  SET_FUNC_TYPE(node, S_INTEGER, S_UNDEF);
  return node;
}

// Slots 1 and 2: the form code and the covariate-pair count.
void INITIALIZE_PARAM_INFO(FUNC_PTR node) {
  RESIZE_FUNC(node, 2);
  node->SLOT(1) = integer_temp_node(0);
  node->SLOT(2) = integer_temp_node(0);
}

// The identifier node of a default bound or start value: a range code of the
// form table turned into a real constant.
FUNC_PTR CONVERT_FORM_VALUE(int8_t code) {
  FUNC_PTR node = INIT_FUNC(0, P_IDENT, 0);
  node->V = ASSIGN_REAL_TEMP(FORM_RANGE_VALUE(code), SPECIAL_BIT(SP_CONST));
  SET_FUNC_TYPE(node, S_REAL_, S_UNDEF);
  return node;
}

// A repeated option replaces the earlier one.
void replace_expression(FUNC_PTR& slot) {
  slot = nullptr;
  PARSE_EXPR(slot);
}

// { LOW = e | HIGH = e | START = e | TEST = r | FORM = form }
void GET_PARAM_OPTIONS(PARAM_OPTIONS& options) {
  for (;;) {
    STATE_TYPE option = NEXT();
    if (option != _LOW && option != _HIGH && option != _START && option != _TEST &&
        option != _FORM)
      return;
    EATTOK();
    MATCH(_EQUAL);
    switch (option) {
      case _LOW: replace_expression(options.LOW); break;
      case _HIGH: replace_expression(options.HIGH); break;
      case _START: replace_expression(options.START); break;
      case _TEST: options.TEST = PARSE_SCALAR_SYM(); break;
      default: options.FORM = static_cast<FORM_TYPES>(MATCH(_FORMS)); break;
    }
  }
}

void SET_PARAM_DEFAULTS(PARAM_OPTIONS& options) {
  if (options.FORM == FORM_UDF) options.FORM = NEXT() == _COVAR ? FORM_LOGLIN : FORM_REAL;
  const FORM_INFO_REC& form = FORM_INFO[options.FORM];
  if (options.LOW == nullptr) options.LOW = CONVERT_FORM_VALUE(form.MINV);
  if (options.HIGH == nullptr) options.HIGH = CONVERT_FORM_VALUE(form.MAXV);
  if (options.START == nullptr) options.START = CONVERT_FORM_VALUE(FORM_START_CODE(options.FORM));
  if (options.TEST == nullptr) options.TEST = FIND_SYM_P("TEST_DEFAULT");
}

SYM_ENTRY_TYPE* companion(const std::string& name, const char* suffix) {
  return DIMENSIONP_VAR(name + suffix, S_REAL_, nullptr, 0, false);
}

void GROW_MODEL_PARAM_ARRAY(MODEL_TYPE* model, MODEL_PARAM_TYPE* param) {
  if (model->PARAMS.size() >= UINT16_MAX)
    SYNTAXERROR("Too many parameters in one model (at most " + std::to_string(UINT16_MAX) + ")");
  model->PARAMS.push_back(param);
}

// Declares the parameter in the current table and, inside a model, its
// record and companion variables.
void SET_MODEL_PARAM(FUNC_PTR node, const std::string& name, const PARAM_OPTIONS& options,
                     MODEL_TYPE* model) {
  if (FIND_SYM_P(name) != nullptr)
    SYNTAXERROR("\"" + name + "\" exists and cannot be declared as a PARAM");
  PUT_I_VALUE(node->SLOT(1)->V, 1, options.FORM);
  PUT_I_VALUE(node->SLOT(2)->V, 1, 0);
  node->V = DIMENSIONP_VAR(name, S_REAL_, nullptr, MODELPARAM_BIT, false);
  if (model == nullptr) return;
  MODEL_PARAM_TYPE* param = NEW_PERMANENT<MODEL_PARAM_TYPE>();
  param->P = node->V;
  param->PARAMF = node;
  param->START_F = options.START;
  param->MIN_F = options.LOW;
  param->MAX_F = options.HIGH;
  param->TESTS = options.TEST;
  std::string dot = name + ".";
  param->START = companion(dot, RESERVE[_START]);
  param->MIN = companion(dot, RESERVE[_LOW]);
  param->MAX = companion(dot, RESERVE[_HIGH]);
  param->CI_UP = companion(name, ".UCI");
  param->CI_LO = companion(name, ".LCI");
  param->SESQ = companion(name, ".VAR");
  param->CLASS = 1;
  param->FORM = options.FORM;
  GROW_MODEL_PARAM_ARRAY(model, param);
}

// { COVAR covariate [,] coefficient }: each pair appended after the slots
// already there, the count kept in slot 2's temporary.
void CV_PARAMLIST(FUNC_PTR node) {
  SYM_ENTRY_TYPE* count = node->SLOT(2)->V;
  while (NEXT() == _COVAR) {
    EATTOK();
    GROW_ARG_LIST(node, 2);
    int32_t k = node->NARGS() - 1;
    PARSE_EXPR(node->SLOT(k));
    OPTCOMMA();
    PARSE_EXPR(node->SLOT(k + 1));
    PUT_I_VALUE(count, 1, GET_I_VALUE(count, 1) + 1);
  }
}

// MODEL [ BEGIN ... END [,] ] likelihood [ , BEGIN ... END ] RUN [ THEN ... END ]
//   { run item } END
MODEL_TYPE* MODELLIST(bool parallel) {
  MODEL_TYPE* saved = PARSING_MODEL;
  MODEL_TYPE* model = NEW_PERMANENT<MODEL_TYPE>();
  model->NUMB = ++MODELNUMBER;
  RUNNUMBER = 0;
  TABLE = PUSH_T(TABLE);
  model->TABLE = TABLE;
  PARSING_MODEL = model;
  if (NEXT() == _BEGIN) {
    model->PREITER = PARSE_BEGIN_LIST();
    OPTCOMMA();
  }
  PARSE_EXPR(model->FUNC);
  if (NEXT() == _COMMA) {
    EATTOK();
    model->POSTITER = PARSE_BEGIN_LIST();
  }
  MATCH(_RUN);
  if (NEXT() == _THEN) {
    EATTOK();
    model->POST_RUN = PARSE_LIST_TO_END();
  }
  RUNLIST(model);
  MATCH(_END, MAKE_STATE_SET({_END, _IDENT}));
  model->PMODEL = parallel;
  TABLE = POP_T(TABLE);
  MAKE_MODEL_VARS(model);
  PARSING_MODEL = saved;
  return model;
}

}  // namespace

void RESET_MODEL_PARSER() {
  PARSING_MODEL = nullptr;
  MODELNUMBER = 0;
  RUNNUMBER = 0;
}

void MODEL_TRACE(const std::string& line) {
  if (!DEBUG_PARSE) return;
  std::fwrite(line.data(), 1, line.size(), stdout);
  std::putchar('\n');
}

STATEMENT_PTR PARSE_BEGIN_LIST() {
  MATCH(_BEGIN);
  return PARSE_LIST_TO_END();
}

STATEMENT_PTR PARSE_LIST_TO_END() {
  PARSE_NESTING level;
  STATEMENT_PTR list = GET_STATEMENTS();
  MATCH(_END);
  return list;
}

void PARSE_MODEL_STATEMENT(STATEMENT_PTR& first, STATEMENT_PTR& last, bool parallel) {
  MODEL_TRACE("== Begin MODEL stmt");
  EATTOK();
  PARSE_NESTING level;
  MODEL_TYPE* model = MODELLIST(parallel);
  STATEMENT_PTR s = NEW_STATEMENT_NODE(first, last, ST_MODEL, CURTOK.LINENUM, CURTOK.COLUMN);
  s->M = model;
  MODEL_TRACE("== End MODEL stmt");
}

// PARAM name { option } { COVAR covariate [,] coefficient } END [,]
void INTR_PARAM(FUNC_PTR node) {
  MATCH(_IDENT, MAKE_STATE_SET({_IDENT}));
  std::string name = CURTOK.TEXT;
  INITIALIZE_PARAM_INFO(node);
  PARAM_OPTIONS options;
  GET_PARAM_OPTIONS(options);
  SET_PARAM_DEFAULTS(options);
  SET_MODEL_PARAM(node, name, options, PARSING_MODEL);
  CV_PARAMLIST(node);
  MATCH(_END, MAKE_STATE_SET({_COVAR, _END}));
  OPTCOMMA();
}

// HAZARD { COVAR covariate [,] coefficient }
void INTR_HAZPARAM(FUNC_PTR node) {
  MATCH(_HAZARD);
  INITIALIZE_PARAM_INFO(node);
  PUT_I_VALUE(node->SLOT(1)->V, 1, FORM_HAZARD);
  // The full temporary name: a shortened one could repeat the name of an
  // earlier literal constant.
  node->V = DECLARE_TEMP(S_REAL_, MODELPARAM_BIT);
  PUT_R_VALUE(node->V, 1, 1.0);
  CV_PARAMLIST(node);
}

}  // namespace tav
