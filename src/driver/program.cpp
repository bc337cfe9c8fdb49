// Running a program block by block: see program.h.
#include "driver/program.h"

#include <cstdio>

#include "base/settings.h"
#include "interp/exec.h"
#include "lang/exprparse.h"
#include "lang/listing.h"
#include "lang/scanner.h"
#include "lang/stmtparse.h"
#include "lang/symbols/symtab.h"

namespace tav {

void PARSER(const std::string& name) {
  // Without an initialized parser, any open sources are closed and the parser is set up first;
  // otherwise the new source is pushed over the parser's current state.
  if (!PARSER_INITIALIZED) {
    CLOSEPARSEFILES();
    INITPARSER();
  }
  PUSHPARSEFILE(name);
  RUN_SOURCE();
}

void RUN_SOURCE() {
  // A source whose first token is not TAV is read as expressions up to END or the end of input.
  if (NEXT() != _TAV) {
    GETEXPRESSIONS();
    CLOSEPARSEFILES();
    return;
  }
  INIT_DF_DUMMIES();
  // Each block is parsed whole and run before the next is parsed, so earlier blocks have already
  // run when a later one fails to parse.
  while (NEXT() == _TAV) {
    MATCH(_TAV);
    STATEMENT_PTR block = GET_STATEMENTS();
    MATCH(_END);
    PARSE_TRACE("End Parsing.  Begin execution");
    ACTIVATE(OUTER_TABLE);
    RUN_STATEMENTS(block, false);
    DEACTIVATE(OUTER_TABLE);
  }
  DE_INIT_DF_DUMMIES();
  CLOSEPARSEFILES();
}

void GETEXPRESSIONS() {
  INIT_DF_DUMMIES();
  ACTIVATE(OUTER_TABLE);
  CALCMODE = true;
  for (STATE_TYPE t; (t = NEXT()) != _END && t != _EOF;) {
    FUNC_PTR e = nullptr;
    PARSE_EXPR(e);
    // With PARSE_ONLY each expression is parsed but never evaluated or printed.
    if (PARSE_ONLY) continue;
    if (VERBOSE) {
      DUMPEXPR(e);
      std::fputs(" -> ", stdout);
    }
    ACTIVATE(OUTER_TABLE);
    EXECUTE_AN_EXPRESSION(e);
    DEACTIVATE(OUTER_TABLE);
  }
  // Takes the END or end-of-input token that ended the loop.
  EATTOK();
  CALCMODE = false;
  DEACTIVATE(OUTER_TABLE);
  DE_INIT_DF_DUMMIES();
}

void PARSE_COMMANDLINE_SOURCE(bool as_statements) {
  if (!PARSER_INITIALIZED) {
    CLOSEPARSEFILES();
    INITPARSER();
  }
  PUSHPARSEFILE("");
  if (as_statements) {
    INIT_DF_DUMMIES();
    // GLOBALSTATIC holds for the parse and the run, and is restored after both.
    bool saved = GLOBALSTATIC;
    GLOBALSTATIC = true;
    STATEMENT_PTR list = GET_STATEMENTS();
    // Text that cannot begin a statement would otherwise be dropped unread.
    STATE_SET expected = STATEMENT_SET;
    expected.set(_EOF);
    MATCH(_EOF, expected);
    PARSE_TRACE("End CL, start execution");
    ACTIVATE(OUTER_TABLE);
    RUN_STATEMENTS(list, false);
    DEACTIVATE(OUTER_TABLE);
    GLOBALSTATIC = saved;
    DE_INIT_DF_DUMMIES();
  } else {
    GETEXPRESSIONS();
  }
  CLOSEPARSEFILES();
  INIT_SCANNER();
}

}  // namespace tav
