// Parsing of DATA and MODEL statements and of PARAM clauses.  These constructs
// are not implemented by this build: each stops with a syntax error at the
// keyword that opens it.
#include "lang/modelparse.h"

#include "lang/scanner.h"

namespace tav {

namespace {

[[noreturn]] void not_supported(const char* what) {
  NEXT();
  SYNTAXERROR(what);
}

}  // namespace

void PARSE_DATA_STATEMENT(STATEMENT_PTR&, STATEMENT_PTR&) {
  not_supported("DATA and MODEL statements are not supported yet");
}

void PARSE_MODEL_STATEMENT(STATEMENT_PTR&, STATEMENT_PTR&, bool) {
  not_supported("DATA and MODEL statements are not supported yet");
}

void INTR_PARAM(FUNC_PTR) { SYNTAXERROR("PARAM clauses are not supported yet"); }

void INTR_HAZPARAM(FUNC_PTR) { not_supported("PARAM clauses are not supported yet"); }

}  // namespace tav
