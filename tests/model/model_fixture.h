// Test support for the likelihood models: the interpreter fixture with a
// data space of hand-made columns, parameter nodes and data nodes built the
// way the parser builds them.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "interp/datareader.h"
#include "interp/interp_fixture.h"
#include "lang/model.h"

namespace tav {

class ModelTest : public InterpTest {
 protected:
  DATA_VARS_TYPE space;

  void SetUp() override {
    InterpTest::SetUp();
    space = DATA_VARS_TYPE{};
    CUR_VARS = &space;
    DATA_IDX = 1;
  }
  void TearDown() override { CUR_VARS = nullptr; }

  // A data variable of the current data space holding the given column (and
  // room for the statistic rows the reader keeps after it).
  SYM_ENTRY_TYPE* COLUMN(const std::string& name, const std::vector<double>& values) {
    return COLUMN_OF(space, name, values);
  }
  static SYM_ENTRY_TYPE* COLUMN_OF(DATA_VARS_TYPE& data, const std::string& name,
                                   const std::vector<double>& values) {
    SYM_ENTRY_TYPE* v = ADD_SYM_NODE(name);
    v->SNAME = MKSSTRING(name);
    int32_t n = static_cast<int32_t>(values.size());
    STATIC_ALLOCATE_MEM(v, S_REAL_, n + 7, SPECIAL_BIT(SP_ISDATA));
    for (int32_t k = 0; k < n; ++k) static_cast<double*>(v->TP)[k] = values[k];
    data.ROWS = n;
    data.N_OBS = n;
    return v;
  }

  // The frequency variable of the current data space.
  void FREQUENCIES(const std::vector<double>& values) { space.FREQDAT = COLUMN("FREQ", values); }

  // A P_PARAM node of the given form on a new real variable holding p, with
  // (covariate, coefficient) pairs.
  FUNC_PTR PARAM(const std::string& name, FORM_TYPES form, double p,
                 std::vector<std::pair<FUNC_PTR, FUNC_PTR>> covariates = {}) {
    SYM_ENTRY_TYPE* v = VAR(name, S_REAL_);
    PUT_R_VALUE(v, 1, p);
    FUNC_PTR n = NODE(P_PARAM, S_REAL_, S_REAL_, 0,
                      {I(form), I(static_cast<int32_t>(covariates.size()))});
    n->V = v;
    for (auto [x, b] : covariates) {
      n->ARG.push_back(NODE_SLOT{x, nullptr});
      n->ARG.push_back(NODE_SLOT{b, nullptr});
    }
    return n;
  }

  // A data node (P_DATA, P_PDATA) of the given form over expression e.
  static FUNC_PTR DATA_NODE(PART_TYPE kind, DATF_TYPES form, FUNC_PTR e,
                            STATEMENT_PTR before = nullptr, STATEMENT_PTR after = nullptr) {
    FUNC_PTR n = NODE(kind, S_REAL_, S_REAL_, form, {nullptr, e, nullptr});
    n->STMT_SLOT(1) = before;
    n->STMT_SLOT(3) = after;
    return n;
  }

  // A LEVEL or LEVELDELTA node of the given form: level expression, then e.
  static FUNC_PTR LEVEL_NODE(PART_TYPE kind, DATF_TYPES form, FUNC_PTR level, FUNC_PTR e) {
    return NODE(kind, S_REAL_, S_REAL_, form, {level, nullptr, e, nullptr});
  }

  static FUNC_PTR TIMES(FUNC_PTR a, FUNC_PTR b) {
    return F(IFN_MULTIPLY, S_REAL_, S_REAL_, {a, b});
  }
  static FUNC_PTR PLUS(FUNC_PTR a, FUNC_PTR b) { return F(IFN_ADD, S_REAL_, S_REAL_, {a, b}); }
};

}  // namespace tav
