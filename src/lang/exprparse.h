// The expression parser: builds typed expression trees by recursive descent,
// fixes every node's result and argument type as it is built (the type rules
// live in typerules.cpp), resolves every name to its symbol at parse time,
// makes the literal constants, and reads the special expression forms
// (conditional expressions, embedded statements, numerical operators,
// likelihood terms).  Also the compatibility rules that the statement parser
// applies to assignments and to the arguments of user routines.
// Calls: lang/scanner, lang/stmtparse (statement lists inside expressions),
// lang/modelparse (PARAM clauses), lang/symbols/symtab, catalog,
// driver/help/help (the function page before an argument-type error).
// State: the literal counter UNIQ_TEMP, the shared time nodes DF_TIMEO and
// DF_TIMEC, and the nesting depth of the parse and its limit (below).
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>

#include "lang/nodes.h"
#include "lang/statements.h"
#include "lang/symbols/symtab.h"

namespace tav {

// A set of value types, one bit per SYM_TYPE.
using SYM_TYPE_SET = uint16_t;
constexpr SYM_TYPE_SET TYPE_BIT(SYM_TYPE t) { return static_cast<SYM_TYPE_SET>(1u << t); }
constexpr SYM_TYPE_SET TYPESET(std::initializer_list<SYM_TYPE> types) {
  SYM_TYPE_SET s = 0;
  for (SYM_TYPE t : types) s = static_cast<SYM_TYPE_SET>(s | TYPE_BIT(t));
  return s;
}

// Counter behind the names of literal constants ("%T1", "%T2", ...); 0 at
// start-up and never reset, so the names stay unique for the whole run.
extern int32_t UNIQ_TEMP;

// Time nodes of the distribution standard errors (P_IDENT of the built-ins
// DFTIMEO and DFTIMEC); present between INIT_DF_DUMMIES and
// DE_INIT_DF_DUMMIES.
extern FUNC_PTR DF_TIMEO;
extern FUNC_PTR DF_TIMEC;
void INIT_DF_DUMMIES();
void DE_INIT_DF_DUMMIES();

// Nesting of the constructs being parsed; past PARSE_DEPTH_LIMIT, or when
// the stack runs low, the parse stops with a syntax error rather than
// exhausting the stack.  The operators of a left-associative chain are
// counted the same way (evaluation recurses once per operator).
extern int32_t PARSE_DEPTH_LIMIT;  // MAX_PARSE_DEPTH, or less on a smaller stack
void ENTER_PARSE_LEVEL();
void LEAVE_PARSE_LEVEL();

// Scoped count of one nesting level, so that every way out of a construct
// (including a fatal error's unwinding in tests) gives the level back.
struct PARSE_NESTING {
  PARSE_NESTING() { ENTER_PARSE_LEVEL(); }
  ~PARSE_NESTING() { LEAVE_PARSE_LEVEL(); }
  PARSE_NESTING(const PARSE_NESTING&) = delete;
  PARSE_NESTING& operator=(const PARSE_NESTING&) = delete;
};

// One line of the parse trace, printed while DEBUG_PARSE is on.
void PARSE_TRACE(const std::string& line);

// Node construction.
FUNC_PTR INIT_FUNC(uint16_t selector, PART_TYPE kind, int32_t slots);
void RESIZE_FUNC(FUNC_PTR node, int32_t slots);
void GROW_ARG_LIST(FUNC_PTR node, int32_t k);
void SET_FUNC_TYPE(FUNC_PTR node, SYM_TYPE ftype, SYM_TYPE atype);

// Expressions.
void PARSE_EXPR(FUNC_PTR& slot);
void PARSE_BEXPR(FUNC_PTR& slot);
// A simple expression: no comparison, so that an "=" after it is left alone
// (the FIELD and LINE numbers of a DATA statement).
void PARSE_SIMPLE_EXPR(FUNC_PTR& slot);
// An expression naming a REAL scalar symbol (a REAL variable, a real
// literal, or a REAL array named whole); returns the symbol.
SYM_ENTRY_TYPE* PARSE_SCALAR_SYM();
void OPTCOMMA();
// A parenthesized argument list appended to the node's slots; min = -1
// skips the count check.
void READ_ACTUAL_PARAMS(FUNC_PTR node, int32_t min, int32_t max);
// The subscripts of a variable, after its "[".
void GET_ACTUAL_SUBSCRIPT_LIST(FUNC_PTR node);

// Type rules.
void SET_IFN_TYPE(FUNC_PTR node);
// Whether the function code has a type rule (every catalogue entry has one).
bool HAS_IFN_TYPE_RULE(IFN_TYPE f);
void SET_HIGHEST_TYPE(FUNC_PTR node, const FUNC_REC* a, const FUNC_REC* b, SYM_TYPE_SET allowed);
void SET_HIGHEST_BETYPE(FUNC_PTR node);
void SET_HIGHEST_BTYPE(FUNC_PTR node);
void SET_HIGHEST_3TYPE(FUNC_PTR node, SYM_TYPE_SET allowed);
void SET_HIGHEST_4TYPE(FUNC_PTR node, SYM_TYPE_SET allowed);
// " INTEGER REAL " for {INTEGER, REAL}.
std::string MKTYPESTR(SYM_TYPE_SET types);
[[noreturn]] void BADARGTYPE(const FUNC_REC* node, SYM_TYPE_SET found, SYM_TYPE_SET expected);
[[noreturn]] void ASSERR(SYM_TYPE found, SYM_TYPE expected);

// Compatibility of assignments, FOR variables and user-routine arguments.
void CHECK_SCALAR_ASS_TYPE(const SYM_ENTRY_TYPE* target, const FUNC_REC* source);
void CHECK_ARRAY_ASS_TYPE(const SYM_ENTRY_TYPE* target, const FUNC_REC* source);
void CHECK_SUBSCRIPTS(const std::string& context, const SYM_ENTRY_TYPE* target,
                      const SYM_ENTRY_TYPE* source);
void CHECK_ARG_SIZE(const SYM_ENTRY_TYPE* formal, const SYM_ENTRY_TYPE* actual);
void USER_ARG_TYPE_CHECK(const STATEMENT_TYPE* definition, const FUNC_REC* call);

// Named constants and temporaries ("%T" + counter) in the current table.
std::string MAKE_NEXT_TEMP_NAME();
SYM_ENTRY_TYPE* ASSIGN_INT_TEMP(int32_t value, SPECIAL_TYPE attributes);
SYM_ENTRY_TYPE* ASSIGN_REAL_TEMP(double value, SPECIAL_TYPE attributes);
SYM_ENTRY_TYPE* ASSIGN_COMPLEX_TEMP(COMPLEX value, SPECIAL_TYPE attributes);
SYM_ENTRY_TYPE* ASSIGN_CHAR_TEMP(char value, SPECIAL_TYPE attributes);
SYM_ENTRY_TYPE* ASSIGN_STRING_TEMP(const std::string& value, SPECIAL_TYPE attributes);
// A static entry of the next temporary name with no value yet (bracketed
// lists complete it when their shape is known).
SYM_ENTRY_TYPE* DECLARE_TEMP(SYM_TYPE type, SPECIAL_TYPE attributes);

// Pieces of the likelihood forms.
DATF_TYPES LEVEL_FORM(DATF_TYPES default_form);
DF_TYPE PDFID();
void DATA_FUNC_GUTS(FUNC_PTR node, int32_t first_slot);

}  // namespace tav
