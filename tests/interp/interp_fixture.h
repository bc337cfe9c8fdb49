// Test support for the interpreter: a fresh global scope with the built-in
// variables, builders of expression and statement nodes by hand, typed the
// way the parser types them, and a private scratch directory for the tests
// that read and write files.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <sstream>
#include <string>
#include <vector>

#include "base/fatal.h"
#include "base/settings.h"
#include "catalog/catalog.h"
#include "interp/eval.h"
#include "interp/exec.h"
#include "lang/symbols/builtins.h"
#include "lang/symbols/symtab.h"
#include "numlib/mathrules.h"
#include "numlib/numtext.h"
#include "numlib/special_functions.h"

namespace tav {

// Fatal reports go to standard output; death tests match standard error.
#define DIE_REPORTING(...) \
  do {                     \
    dup2(2, 1);            \
    __VA_ARGS__;           \
  } while (0)

// A regular expression matching a fatal report's first line with the kind
// and message given literally.
inline std::string REPORT(const std::string& kind, const std::string& message) {
  std::string escaped;
  for (char c : message) {
    if (std::strchr(".[]{}()*+?^$|\\", c) != nullptr) escaped += '\\';
    escaped += c;
  }
  return "Error \\(" + kind + "\\): " + escaped + "\n";
}

class InterpTest : public testing::Test {
 protected:
  // Everything built for a test stays reachable for the rest of the process,
  // as parsed trees and scope tables do in a run, so the leak checker sees no
  // lost blocks.
  template <typename T>
  static T* KEEP(T* p) {
    static auto* kept = new std::vector<void*>;
    kept->push_back(p);
    return p;
  }

  void SetUp() override {
    static bool math_ready = false;
    if (!math_ready) {
      INIT_MATH();
      INIT_SPECIAL_FUNCTIONS();
      math_ready = true;
    }
    ERR = ERR_TYPE{};
    INIT_GLOBAL_TABLE();
    KEEP(TABLE);
    CREATE_INTERNAL_VARS();
    ACTIVATE(TABLE);
    CALL_DEPTH = 0;
    MAX_RECURSION = DEFAULT_MAX_RECURSION;
  }

  // ---- expression nodes ----

  static FUNC_PTR NODE(PART_TYPE kind, SYM_TYPE ftype, SYM_TYPE atype, uint16_t sub,
                       std::initializer_list<FUNC_PTR> args) {
    FUNC_PTR n = KEEP(new FUNC_REC);
    n->FUNC = kind;
    n->FTYPE = ftype;
    n->ATYPE = atype;
    n->SUBFUNC = sub;
    for (FUNC_PTR a : args) n->ARG.push_back(NODE_SLOT{a, nullptr});
    return n;
  }

  static FUNC_PTR IDENT(SYM_ENTRY_TYPE* v, std::initializer_list<FUNC_PTR> subscripts = {}) {
    FUNC_PTR n = NODE(P_IDENT, v->STYPE, S_UNDEF, 0, subscripts);
    n->V = v;
    return n;
  }

  static FUNC_PTR WHOLE(SYM_ENTRY_TYPE* v) {
    FUNC_PTR n = NODE(P_ARRAY, v->STYPE, S_UNDEF, 0, {});
    n->V = v;
    return n;
  }

  static std::string NEXT_NAME() {
    static int counter = 0;
    return "%X" + std::to_string(++counter);
  }

  static SYM_ENTRY_TYPE* CONSTANT(SYM_TYPE type) {
    return DIMENSIONP(NEXT_NAME(), type, nullptr, SPECIAL_BIT(SP_CONST));
  }

  static FUNC_PTR I(int32_t v) {
    SYM_ENTRY_TYPE* s = CONSTANT(S_INTEGER);
    PUT_I_VALUE(s, 1, v);
    return IDENT(s);
  }
  static FUNC_PTR R(double v) {
    SYM_ENTRY_TYPE* s = CONSTANT(S_REAL_);
    PUT_R_VALUE(s, 1, v);
    return IDENT(s);
  }
  static FUNC_PTR CX(double re, double im) {
    SYM_ENTRY_TYPE* s = CONSTANT(S_COMPLEX);
    PUT_CX_VALUE(s, 1, COMPLEX{re, im});
    return IDENT(s);
  }
  static FUNC_PTR B(bool v) {
    SYM_ENTRY_TYPE* s = CONSTANT(S_BOOL);
    PUT_B_VALUE(s, 1, v);
    return IDENT(s);
  }
  static FUNC_PTR CH(char v) {
    SYM_ENTRY_TYPE* s = CONSTANT(S_CHAR);
    PUT_C_VALUE(s, 1, v);
    return IDENT(s);
  }
  static FUNC_PTR S(const std::string& v) {
    SYM_ENTRY_TYPE* s = CONSTANT(S_STRING);
    PUT_PS_VALUE(s, 1, v);
    return IDENT(s);
  }

  // A static variable of the current scope, optionally an array.
  static SYM_ENTRY_TYPE* VAR(const std::string& name, SYM_TYPE type,
                             std::vector<std::pair<int32_t, int32_t>> bounds = {}) {
    SUBDEF_TYPE* sub = nullptr;
    for (auto [lo, hi] : bounds) ADD_FORMAL_ARRAY_SUB(sub, lo, hi);
    return DIMENSIONP(name, type, sub, 0);
  }

  // An intrinsic-function node typed as given.
  static FUNC_PTR F(IFN_TYPE f, SYM_TYPE ftype, SYM_TYPE atype,
                    std::initializer_list<FUNC_PTR> args) {
    return NODE(P_IFN, ftype, atype, f, args);
  }

  // The conditional expression c1 v1 c2 v2 ... else.
  static FUNC_PTR IF(SYM_TYPE ftype, std::initializer_list<FUNC_PTR> slots) {
    return NODE(P_IF, ftype, ftype, 0, slots);
  }

  // ---- statements ----

  static STATEMENT_PTR ST(STATEMENTS kind, int32_t line = 1) {
    STATEMENT_PTR s = KEEP(new STATEMENT_TYPE);
    s->WHATSTA = kind;
    s->LINENO = line;
    s->COL = 1;
    return s;
  }

  static STATEMENT_PTR LIST(std::initializer_list<STATEMENT_PTR> statements) {
    STATEMENT_PTR first = nullptr;
    STATEMENT_PTR last = nullptr;
    for (STATEMENT_PTR s : statements) {
      if (first == nullptr) first = s;
      else last->NEXT = s;
      last = s;
    }
    return first;
  }

  static STATEMENT_PTR ASSIGN(FUNC_PTR target, FUNC_PTR source, int32_t line = 1) {
    STATEMENT_PTR s = ST(ST_ASSIGN, line);
    s->ASS = KEEP(new ASS_TYPE{line, target, source});
    return s;
  }

  static STATEMENT_PTR FOR(SYM_ENTRY_TYPE* x, FOR_STYLE style, FUNC_PTR init, FUNC_PTR end,
                           FUNC_PTR step, STATEMENT_PTR body) {
    STATEMENT_PTR s = ST(ST_FOR);
    s->X = x;
    s->STYLE = style;
    s->FOR_INIT = init;
    s->FOR_END = end;
    s->FOR_STEP_ = step;
    s->SFOR = body;
    return s;
  }

  static STATEMENT_PTR WHILE(FUNC_PTR cond, STATEMENT_PTR body) {
    STATEMENT_PTR s = ST(ST_WHILE);
    s->WR_FUNC = cond;
    s->S_WHILE = body;
    return s;
  }

  static STATEMENT_PTR REPEAT(STATEMENT_PTR body, FUNC_PTR until) {
    STATEMENT_PTR s = ST(ST_REPEAT);
    s->WR_FUNC = until;
    s->S_WHILE = body;
    return s;
  }

  static STATEMENT_PTR IFST(FUNC_PTR cond, STATEMENT_PTR then_list, STATEMENT_PTR else_list) {
    STATEMENT_PTR s = ST(ST_IF);
    s->IFFUNC = cond;
    s->S_IF = then_list;
    s->S_ELSE = else_list;
    return s;
  }

  // Standard output captured while f runs.
  template <typename FN>
  static std::string CAPTURED(FN f) {
    std::fflush(stdout);
    char name[] = "/tmp/tav-interp-XXXXXX";
    int fd = mkstemp(name);
    int saved = dup(1);
    dup2(fd, 1);
    f();
    std::fflush(stdout);
    dup2(saved, 1);
    close(saved);
    std::string text;
    lseek(fd, 0, SEEK_SET);
    char buf[4096];
    ssize_t n;
    while ((n = read(fd, buf, sizeof buf)) > 0) text.append(buf, static_cast<size_t>(n));
    close(fd);
    unlink(name);
    return text;
  }
};

// An interpreter test with a private scratch directory, removed after it.
class InterpFilesTest : public InterpTest {
 protected:
  std::string dir;

  void SetUp() override {
    InterpTest::SetUp();
    char pattern[] = "/tmp/tav-interp-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir = pattern;
  }
  void TearDown() override { std::filesystem::remove_all(dir); }

  std::string PATH(const std::string& name) const { return dir + "/" + name; }

  static void PUT(const std::string& path, const std::string& content) {
    std::ofstream out(path, std::ios::binary);
    out << content;
  }
  static std::string CONTENT(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
};

}  // namespace tav
