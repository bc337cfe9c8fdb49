// Test support for the language front end: a fresh global scope with the
// built-in variables and an initialized parser for every test, in-memory
// sources, a compact rendering of expression trees, and death tests that
// match the syntax-error report.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>
#include <cstdio>
#include <cstring>
#include <string>

#include "base/fatal.h"
#include "base/settings.h"
#include "catalog/catalog.h"
#include "lang/exprparse.h"
#include "lang/scanner.h"
#include "lang/stmtparse.h"
#include "lang/symbols/builtins.h"
#include "lang/symbols/symtab.h"
#include "numlib/mathrules.h"
#include "numlib/special_functions.h"

namespace tav {

// Reports go to standard output; death tests match standard error.
#define DIES_REPORTING(...) \
  do {                      \
    dup2(2, 1);             \
    __VA_ARGS__;            \
  } while (0)

// A regular expression matching the text literally.
inline std::string LITERALLY(const std::string& text) {
  std::string escaped;
  for (char c : text) {
    if (std::strchr(".[]{}()*+?^$|\\", c) != nullptr) escaped += '\\';
    escaped += c;
  }
  return escaped;
}

class ParseTest : public testing::Test {
 protected:
  void SetUp() override {
    static bool math_ready = false;
    if (!math_ready) {
      INIT_MATH();
      INIT_SPECIAL_FUNCTIONS();
      math_ready = true;
    }
    ERR = ERR_TYPE{};
    INIT_GLOBAL_TABLE();
    CREATE_INTERNAL_VARS();
    CLOSEPARSEFILES();
    INITPARSER();
  }

  void TearDown() override {
    CLOSEPARSEFILES();
    RESET_SETTINGS();
  }

  // Makes the text the only source, read from its start.
  static void SOURCE(const std::string& text, const std::string& name = "t.tav") {
    CLOSEPARSEFILES();
    INIT_SCANNER();
    PUSHPARSETEXT(name, text);
  }

  static FUNC_PTR EXPR(const std::string& text) {
    SOURCE(text);
    FUNC_PTR e = nullptr;
    PARSE_EXPR(e);
    return e;
  }

  static STATEMENT_PTR STATEMENTS_OF(const std::string& text) {
    SOURCE(text);
    return GET_STATEMENTS();
  }

  // Prefix rendering: function names with their arguments, variables by
  // name, literal constants by value, other kinds by their catalogue name.
  static std::string TREE(const FUNC_REC* n) {
    if (n == nullptr) return "_";
    switch (n->FUNC) {
      case P_IDENT:
      case P_ARRAY: {
        std::string name = SYMNAME(n->V);
        std::string text = name.rfind("%T", 0) == 0 ? VALUE(n->V) : name;
        return text + ARGS(n);
      }
      case P_IFN: return std::string(IFN_INFO[n->SUBFUNC].NAME) + ARGS(n);
      default: return std::string(PART_INFO[n->FUNC].NAME) + ARGS(n);
    }
  }

  static std::string ARGS(const FUNC_REC* n) {
    if (n->NARGS() == 0) return "";
    std::string text = "(";
    for (int32_t k = 1; k <= n->NARGS(); ++k) {
      if (k > 1) text += ", ";
      text += n->STMT_SLOT(k) != nullptr ? "{statements}" : TREE(n->SLOT(k));
    }
    return text + ")";
  }

  static std::string VALUE(const SYM_ENTRY_TYPE* s) {
    char buf[64];
    switch (s->STYPE) {
      case S_INTEGER: return std::to_string(GET_I_VALUE(s, 1));
      case S_REAL_: std::snprintf(buf, sizeof buf, "%g", GET_R_VALUE(s, 1)); return buf;
      case S_COMPLEX: std::snprintf(buf, sizeof buf, "%gi", GET_CX_VALUE(s, 1).IM); return buf;
      case S_CHAR: return std::string("'") + GET_C_VALUE(s, 1) + "'";
      case S_STRING: return "\"" + GET_PS_VALUE(s, 1) + "\"";
      default: return "?";
    }
  }

  // Standard output captured while f runs.
  template <typename FN>
  static std::string CAPTURED(FN f) {
    testing::internal::CaptureStdout();
    f();
    std::fflush(stdout);
    return testing::internal::GetCapturedStdout();
  }
};

}  // namespace tav
