// The scanner: the stack of program sources (files, standard input, a
// command-line argument), characters, tokens with one token of lookahead,
// classification of words against the reserved words and the keyword
// catalogues, and the two syntax-error reports that stop the run.
// Calls: lang/valnum (number tokens), catalog/catalog (keyword codes),
// base/fatal (error position, exit), driver/commandline (-e source text,
// include path), platform/os (file tests, environment), base/checkpoint (a
// read of standard input that a stop signal broke is no end of the program).
// State: the source stack, the current line and character, the lookahead
// token and CURTOK (below), all process-wide.
#pragma once

#include <bitset>
#include <cstdint>
#include <initializer_list>
#include <string>

#include "catalog/catalog.h"
#include "numlib/mathrules.h"

namespace tav {

// Token kinds; codes 99..117 double as the scanner's internal states.  The
// text of each kind is RESERVE[kind].
enum STATE_TYPE : uint8_t {
  _NOTOKEN,
  _COMMA, _SEMICOLON, _OBRACKET, _CBRACKET, _OPAREN, _CPAREN, _MINUS, _EQUAL, _ISEQ, _GT,
  _LT, _GE, _LE, _NE, _CAROT, _TIMES, _DIVIDE, _PLUS, _COLON, _STATIC, _INTEGER, _REAL,
  _COMPLEX, _BOOLEAN, _STRING, _CHAR, _FILE, _DATA, _FIELD, _LINE, _MODEL, _PMODEL, _PLOT,
  _CURVE, _MULTIPLOT, _SURFACE, _KEY, _WITH, _AXES, _BY, _PROCEDURE, _FUNCTION, _INCLUDE,
  _IFNS, _IFNBS, _IFNIS, _IFNSS, _PARTS, _DFS, _IPR, _PFOR, _FOR, _STEP, _STEPS, _TO, _IF,
  _REPEAT, _UNTIL, _WHILE, _DO, _VARX, _PBEGIN, _BEGIN, _CONTINUE, _BREAK, _EXIT,
  _PROFILEBEGIN, _PROFILENEXT, _FORMS, _DATF, _THEN, _ELSE, _ELSEIF, _PARAM, _COVAR, _HAZARD,
  _RUN, _LOW, _HIGH, _START, _TEST, _FORM, _FULL, _REDUCE, _END, _DIV, _MOD, _SHL, _SHR, _AND,
  _OR, _XOR, _NOT, _TRUE, _FALSE, _TAV, _KEEP, _DROP, _START_, _EOF, _INSQUOTE, _INDQUOTE,
  _INCOMMENT, _INLCOMMENT, _STR, _CH, _INIDENT, _IDENT, _EOL, _OTHER, _OPER, _BAD, _BOOLC,
  _RNUMB, _CXNUMB, _NUMB, _INNUMB,
  _STATE_END
};

// Text of every token kind, indexed by STATE_TYPE.
extern const char* const RESERVE[_STATE_END];

// A set of token kinds.
using STATE_SET = std::bitset<256>;
STATE_SET MAKE_STATE_SET(std::initializer_list<STATE_TYPE> kinds);

// One token.  TEXT holds at most MAX_STRING_LEN characters (strings without
// their quotes); LINENUM is the line on which the token ended.
struct YY_REC {
  std::string TEXT;
  int32_t COLUMN = 0;
  int32_t LINENUM = 0;
  std::string FNAME;
  STATE_TYPE STATE = _NOTOKEN;
  DF_TYPE DFN = DF_UNDEF;
  PART_TYPE PART = P_UNDEF;
  IFN_TYPE IFN = IFN_UNDEF;
  IPR_TYPE IPR = IPR_UNDEF;
  FORM_TYPES FORM = FORM_UDF;
  DATF_TYPES DATF = DATF_UDF;
  int32_t II = 0;
  double RR = 0.0;
  COMPLEX CX{};
};

// The most recent token looked at or consumed.
extern YY_REC CURTOK;

// Resets the scanner: no lookahead, the next character read starts a new
// line, current and next character blank, column 0.  The source stack is
// left alone.
void INIT_SCANNER();

// Opens a source and makes it current: a file (searched along INCLUDEPATH
// and TAVLIBS when not found as named), standard input for the empty name,
// or the -e argument while COMMANDLINEEXE is set.
void PUSHPARSEFILE(const std::string& name);
// Opens in-memory text as a source named name (read like a file).
void PUSHPARSETEXT(const std::string& name, const std::string& text);
// True when no source is left; pops every source that has been read to its
// end.  A command-line source is never at its end.
bool EOFPARSEFILE();
void CLOSEPARSEFILES();
// True while the current source is a -e/-ex argument.
bool SOURCE_IS_COMMANDLINE();

// Lookahead: the kind of the next token (not consumed), which also becomes
// CURTOK; the NEXT_* forms return its catalogue codes.
STATE_TYPE NEXT();
DF_TYPE NEXT_DF();
PART_TYPE NEXT_PART();
IFN_TYPE NEXT_IFN();
IPR_TYPE NEXT_IPR();
FORM_TYPES NEXT_FORM();
DATF_TYPES NEXT_DATF();

// Consumes the next token into CURTOK.
void EATTOK();

// Consumes the next token and checks it: for the catalogue kinds (_IFNS,
// _PARTS, _DFS, _IPR, _FORMS, _DATF) its text must name an entry of that
// catalogue, whose code is returned; for any other kind the token must be of
// that kind, which is returned.  A mismatch is BADSYNTAX with the set.
int32_t MATCH(STATE_TYPE expected, const STATE_SET& expected_set);
int32_t MATCH(STATE_TYPE expected);

// The two syntax-error reports; both stop the run.
[[noreturn]] void BADSYNTAX(const YY_REC& token, const STATE_SET& expected_set);
[[noreturn]] void SYNTAXERROR(const std::string& message);

}  // namespace tav
