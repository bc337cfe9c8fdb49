// The scanner: sources, characters, tokens, lookahead (see scanner.h).
#include "lang/scanner.h"

#include <sys/stat.h>
#include <cerrno>
#include <cstdio>
#include <vector>

#include "base/checkpoint.h"
#include "base/cmdargs.h"
#include "base/fatal.h"
#include "base/limits.h"
#include "base/settings.h"
#include "lang/valnum.h"
#include "platform/os.h"

namespace tav {

// Spelling of each token kind, indexed by STATE_TYPE, so its order must follow that enum. Three
// uses read it: entries _COMMA.._NUMB feed the reserved-word table, _COMMA.._COLON are matched
// against operator text, and every entry may be printed in traces and in BADSYNTAX's list of
// expected tokens.
const char* const RESERVE[_STATE_END] = {
    "",
    ",", ";", "[", "]", "(", ")", "-", "=", "==", ">",
    "<", ">=", "<=", "<>", "^", "*", "/", "+", ":", "STATIC",
    "INTEGER", "REAL", "COMPLEX", "BOOLEAN", "STRING", "CHAR", "FILE", "DATA", "FIELD", "LINE",
    "MODEL", "PMODEL", "PLOT", "CURVE", "MULTIPLOT", "SURFACE", "KEY", "WITH", "AXES", "BY",
    "PROCEDURE", "FUNCTION", "INCLUDE", "NFUNCTION", "BFUNCTION", "IFUNCTION", "SFUNCTION",
    "CMPLX FUNCTION", "DIST FUNCTION", "INTRINSIC PROC",
    "PFOR", "FOR", "STEP", "STEPS", "TO", "IF", "REPEAT", "UNTIL", "WHILE", "DO",
    "VAR", "PBEGIN", "BEGIN", "CONTINUE", "BREAK", "EXIT", "PROFILEBEGIN", "PROFILENEXT", "FORM",
    "DATA FORM", "THEN", "ELSE", "ELSEIF", "PARAM", "COVAR", "HAZARD", "RUN", "LOW", "HIGH",
    "START", "TEST", "FORM", "FULL", "REDUCE", "END", "DIV", "MOD", "SHL", "SHR",
    "AND", "OR", "XOR", "NOT", "TRUE", "FALSE", "TAV", "KEEPIF", "DROPIF", "_START ",
    "END OF FILE", "MATCH '", "MATCH \"", " COMMENT", "# END LINE", "QUOTED STR", "Character",
    "IN IDENT", "IDENTIFIER", "END OF LINE", " SYMBOL", " OPERATOR ", " BAD", "BOOLEAN const",
    "REAL number", "COMPLEX number", "INT number", " number "};

// The token last consumed by EATTOK, or last peeked, since peek copies the lookahead here too;
// SYNTAXERROR reports the position of this token.
YY_REC CURTOK;

// A bitset with one bit per token kind. MATCH and BADSYNTAX take it to say which tokens were
// acceptable.
STATE_SET MAKE_STATE_SET(std::initializer_list<STATE_TYPE> kinds) {
  STATE_SET set;
  for (STATE_TYPE k : kinds) set.set(k);
  return set;
}

namespace {

// Characters with a meaning of their own to the scanner.
constexpr unsigned char END_OF_INPUT = 4;
// fetch_line appends this to every line, and GETCH fetches the next line when CH reaches it, so
// the scanner never sees the source's own line terminators.
constexpr unsigned char END_OF_LINE = 13;   // marker appended to every line read
constexpr unsigned char SUBSTITUTE = 26;    // an old end-of-file mark, skipped
// These bytes, and the Latin-1 ones below, are accepted inside number tokens by number_char.
constexpr unsigned char CP_MICRO = 230, CP_DEGREE = 248;      // code page 437
constexpr unsigned char LATIN_MICRO = 0xB5, LATIN_DEGREE = 0xB0;
// Accepted in a number only when NEXTCH is the Latin micro or degree byte, so the two-byte UTF-8
// forms stay inside one token.
constexpr unsigned char UTF8_LEAD = 0xC2;  // lead byte of UTF-8 micro and degree

// One open source.  A file or standard input is read line by line; in-memory
// text (the -e argument, test sources) is split into lines when pushed.
struct SOURCE_REC {
  // Null for in-memory text, which is read from LINES by NEXT_LINE instead.
  FILE* F = nullptr;
  bool IS_STDIN = false;
  bool IS_COMMANDLINE = false;
  std::vector<std::string> LINES;
  size_t NEXT_LINE = 0;
  std::string NAME;
  // Lines fetched so far, which is the line number of the current line.
  int32_t LINE = 0;
  int32_t COL = 0;
  // read_line stops the run once this passes MAX_SOURCE_BYTES; line terminators count too.
  int64_t BYTES = 0;  // read from F so far
};

// The source stack, innermost last.
std::vector<SOURCE_REC> FSTACK;
// Name and line count of the last source that ended, for tokens delivered
// after every source has ended.
std::string LAST_NAME;
// Once every source has been popped, stamp_position uses this and LAST_NAME.
int32_t LAST_LINE = 0;

// The current line (with its end-of-line marker), the position of the current
// character in it, the column counter, the current and next characters.
std::string LINEBUF;
// Index of CH in LINEBUF; COLUMN is the 1-based column reported in tokens.
size_t POS = 0;
int32_t COLUMN = 0;
// NEXTCH is a one-character lookahead; SCAN needs it to decide on an exponent sign and on the
// UTF-8 micro and degree bytes.
unsigned char CH = ' ', NEXTCH = ' ';
// Makes the first GETCH fetch a line even though CH is not yet an end-of-line marker.
bool FIRSTREAD = true;
// Every source has ended: only the end-of-input character remains.
bool EXHAUSTED = false;
// The -e argument has been announced with "Doing: ".
bool ANNOUNCED = false;

// One token of lookahead.
bool HAVE_LOOKAHEAD = false;
// Valid only while HAVE_LOOKAHEAD is set; EATTOK moves it into CURTOK and clears the flag.
YY_REC LOOKAHEAD;

// The text of the -e argument being read (empty when there is none).
std::string commandline_text() {
  // COMMANDLINEEXE is an index into ARGV; zero or an out-of-range value gives empty text.
  return COMMANDLINEEXE > 0 && COMMANDLINEEXE < static_cast<int32_t>(ARGV.size())
             ? ARGV[COMMANDLINEEXE]
             : std::string();
}

bool is_letter(unsigned char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool is_digit(unsigned char c) { return c >= '0' && c <= '9'; }

// Built on first use and kept; maps each spelling to its STATE_TYPE code for GET_PARSE_I.
const PARSE_TABLE& reserved_words() {
  static const PARSE_TABLE table = [] {
    PARSE_TABLE t;
    for (int k = _COMMA; k <= _NUMB; ++k) SET_PARSE_I(RESERVE[k], k, t);
    return t;
  }();
  return table;
}

// Splits text at LF, CR LF and lone CR.
std::vector<std::string> split_lines(const std::string& text) {
  std::vector<std::string> lines;
  std::string line;
  for (size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (c == '\n' || c == '\r') {
      if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
      lines.push_back(line);
      line.clear();
    } else {
      line += c;
    }
  }
  // Text after the last terminator is kept, and empty text still gives one empty line. Example:
  // "a\nb" gives ["a","b"], "a\n" gives ["a"], and "" gives [""].
  if (!line.empty() || lines.empty()) lines.push_back(line);
  return lines;
}

bool source_at_end(SOURCE_REC& s) {
  // For a file, one byte is read and pushed back, so the test consumes nothing.
  if (s.F == nullptr) return s.NEXT_LINE >= s.LINES.size();
  int c = std::getc(s.F);
  if (c == EOF) {
    STOP_IF_SIGNALLED();  // not the end of the program: a stop signal broke the read
    return true;
  }
  std::ungetc(c, s.F);
  return false;
}

[[noreturn]] void source_too_long() {
  FATALERROR(E_PARSER, "Source is longer than " + std::to_string(MAX_SOURCE_BYTES) + " bytes");
}

// Reads one line of any length; LF, CR LF and lone CR end it.
std::string read_line(SOURCE_REC& s) {
  // The caller has checked source_at_end first, so NEXT_LINE is in range here.
  if (s.F == nullptr) return s.LINES[s.NEXT_LINE++];
  std::string line;
  for (;;) {
    int c = std::getc(s.F);
    if (c == EOF) STOP_IF_SIGNALLED();
    if (c == EOF) break;
    if (++s.BYTES > MAX_SOURCE_BYTES) source_too_long();
    if (c == '\n') break;
    if (c == '\r') {
      // A CR followed by LF is one terminator; any other byte after the CR is pushed back for the
      // next line.
      int d = std::getc(s.F);
      if (d != '\n' && d != EOF) std::ungetc(d, s.F);
      break;
    }
    line += static_cast<char>(c);
  }
  return line;
}

void close_source(SOURCE_REC& s) {
  if (s.F != nullptr && !s.IS_STDIN) std::fclose(s.F);
  s.F = nullptr;
}

// First existing file dir/name over the directories of a list separated by
// ':' or ';' (empty entries ignored); name itself when none exists.
std::string find_by_path(const std::string& name, const std::string& list) {
  size_t start = 0;
  while (start <= list.size()) {
    size_t end = list.find_first_of(":;", start);
    if (end == std::string::npos) end = list.size();
    std::string dir = list.substr(start, end - start);
    if (!dir.empty()) {
      // A '/' is added only when the directory lacks one, e.g. "lib" and "x" give "lib/x", and
      // "lib/" gives the same.
      std::string candidate = dir + (dir.back() == '/' ? "" : "/") + name;
      if (EXISTS(candidate)) return candidate;
    }
    // When the list ends in a separator, start reaches list.size(), the empty last entry is
    // skipped, and start then passes the end to stop the loop.
    start = end + 1;
  }
  return name;
}

std::string resolve_source_name(const std::string& name) {
  // An empty name stands for standard input. A name that exists is used as it stands; otherwise
  // INCLUDEPATH is searched, then TAVLIBS, and failing both the unchanged name goes on to fopen
  // and its error.
  if (name.empty() || EXISTS(name)) return name;
  std::string found = find_by_path(name, INCLUDEPATH);
  if (EXISTS(found)) return found;
  return find_by_path(name, GETENVTAV("TAVLIBS"));
}

void announce_reading(const std::string& name) {
  if (DEBUG_PARSE || PARSE_ONLY) std::printf("Reading from %s\n", FEXPANDTAV(name).c_str());
}

// Error positions move to the start of the new source before any of it is read.
void push_record(SOURCE_REC rec) {
  rec.LINE = 0;
  rec.COL = 0;
  ERR.NAME = rec.NAME;
  ERR.LINE = 1;
  ERR.COL = 1;
  FSTACK.push_back(std::move(rec));
}

void echo(unsigned char c) {
  if (!DEBUG_ECHO || c == END_OF_INPUT) return;
  if (c == END_OF_LINE) {
    std::putchar('\n');
  } else {
    std::putchar(c);
  }
}

// Past the end of the line NEXTCH reads as a space.
void set_next_char() { NEXTCH = POS + 1 < LINEBUF.size() ? LINEBUF[POS + 1] : ' '; }

void fetch_line() {
  SOURCE_REC& s = FSTACK.back();
  if (s.IS_COMMANDLINE && !ANNOUNCED && VERBOSE) {
    std::printf("Doing: %s\n", commandline_text().c_str());
  }
  ANNOUNCED = true;
  // After its last line a -e source yields the end-of-input character, so
  // that files it includes are read before it ends.
  bool finished = s.IS_COMMANDLINE && s.NEXT_LINE >= s.LINES.size();
  // A finished -e source becomes the END_OF_INPUT character plus the marker, and its line and
  // column counters are left as they were.
  LINEBUF = finished ? std::string(1, static_cast<char>(END_OF_INPUT)) : read_line(s);
  LINEBUF += static_cast<char>(END_OF_LINE);
  POS = 0;
  if (!finished) {
    ++s.LINE;
    COLUMN = 1;
  }
  ERR.LINE = s.LINE;
  ERR.COL = 1;
  CH = LINEBUF[0];
  set_next_char();
}

// Moves CH one character on. After an end-of-line marker it first pops ended sources through
// EOFPARSEFILE, then reads the next line.
void GETCH() {
  if (!EXHAUSTED && (FIRSTREAD || CH == END_OF_LINE)) {
    FIRSTREAD = false;
    EXHAUSTED = EOFPARSEFILE();
    if (!EXHAUSTED) {
      fetch_line();
      echo(CH);
      return;
    }
  }
  // With no source left, CH takes NEXTCH and NEXTCH becomes END_OF_INPUT, so within two calls CH
  // is END_OF_INPUT and stays so.
  if (EXHAUSTED) {
    // Nothing is left to read: what remains is the end of input.
    CH = NEXTCH;
    NEXTCH = END_OF_INPUT;
    return;
  }
  ++COLUMN;
  ++POS;
  CH = LINEBUF[POS];
  set_next_char();
  echo(CH);
}

// Position fields of a token delivered now.
void stamp_position(YY_REC& t) {
  // Tokens delivered after the last source ended keep the name and line count of that source.
  if (FSTACK.empty()) {
    t.FNAME = LAST_NAME;
    t.LINENUM = LAST_LINE;
  } else {
    t.FNAME = FSTACK.back().NAME;
    t.LINENUM = FSTACK.back().LINE;
  }
}

// An error found while a token is being built is reported where that token
// began.
[[noreturn]] void scan_error(const std::string& message, const std::string& text,
                             int32_t column, int32_t line) {
  // A _BAD token at the token's start column becomes CURTOK, so SYNTAXERROR reports that spot
  // rather than the scan position; a line of 0 keeps the current line.
  YY_REC t;
  stamp_position(t);
  t.TEXT = text;
  t.COLUMN = column;
  if (line > 0) t.LINENUM = line;
  t.STATE = _BAD;
  CURTOK = t;
  SYNTAXERROR(message);
}

// Text stops growing at MAX_STRING_LEN and sets the flag. Only number tokens turn the flag into an
// error; other tokens keep their first MAX_STRING_LEN characters.
void append(std::string& text, bool& overflow, unsigned char c) {
  if (text.size() < static_cast<size_t>(MAX_STRING_LEN)) {
    text += static_cast<char>(c);
  } else {
    overflow = true;
  }
}

// Kind of a symbol or operator text: exact spelling among codes 1..19.
STATE_TYPE symbol_kind(const std::string& text) {
  // A single character that spells none of these kinds yields _BAD.
  for (int k = _COMMA; k <= _COLON; ++k)
    if (text == RESERVE[k]) return static_cast<STATE_TYPE>(k);
  return _BAD;
}

enum SCAN_STATE { SC_START, SC_SQUOTE, SC_DQUOTE, SC_BLOCK, SC_LINECOMMENT, SC_IDENT, SC_OPER,
                  SC_NUMBER };

// 'E' is left out because SC_NUMBER handles it first as a possible exponent.
bool number_char(unsigned char c) {
  return is_digit(c) || (is_letter(c) && c != 'E') || c == '\'' || c == '"' || c == '.' ||
         c == ':' || c == '`' || c == CP_MICRO || c == CP_DEGREE || c == LATIN_MICRO ||
         c == LATIN_DEGREE;
}

// Builds the next raw token (end-of-line tokens included) into t.
void SCAN(YY_REC& t) {
  SCAN_STATE state = SC_START;
  std::string text;
  bool overflow = false;
  int32_t start_col = COLUMN;
  int32_t comment_line = 0, comment_col = 0;
  bool exponent_allowed = true, slash_allowed = false;
  STATE_TYPE kind = _NOTOKEN;
  while (kind == _NOTOKEN) {
    unsigned char c = CH;
    switch (state) {
      case SC_START:
        start_col = COLUMN;
        // A backslash is skipped like blank space.
        if (c == ' ' || c == '\t' || c == SUBSTITUTE || c == '\\') break;
        if (c == END_OF_INPUT) {
          text.assign(1, static_cast<char>(END_OF_INPUT));
          kind = _EOF;
          continue;  // not consumed: every later token is the end as well
        }
        if (c == '\n' || c == END_OF_LINE) {
          text += static_cast<char>(c);
          kind = _EOL;
        } else if (c == '\'') {
          state = SC_SQUOTE;
        } else if (c == '"') {
          state = SC_DQUOTE;
        } else if (is_digit(c)) {
          append(text, overflow, c);
          state = SC_NUMBER;
        } else if (is_letter(c)) {
          append(text, overflow, c);
          state = SC_IDENT;
        } else if (c == '{') {
          comment_col = COLUMN;
          // Saved so that an unclosed comment is reported at its opening brace rather than at the
          // end of the file.
          comment_line = FSTACK.empty() ? 0 : FSTACK.back().LINE;
          state = SC_BLOCK;
        } else if (c == '#') {
          state = SC_LINECOMMENT;
        } else if (c == '<' || c == '=' || c == '>') {
          // A '<', '=' or '>' may be followed by further '=' or '>' characters. "<=" is one token;
          // a pair with no entry in RESERVE, such as "=>", gives _BAD.
          append(text, overflow, c);
          state = SC_OPER;
        } else {
          append(text, overflow, c);
          kind = symbol_kind(text);
        }
        break;
      case SC_SQUOTE:
      case SC_DQUOTE: {
        char quote = state == SC_SQUOTE ? '\'' : '"';
        if (c == static_cast<unsigned char>(quote)) {
          // Quotes are not kept in the text. A single-quoted text of exactly one character is a
          // _CH token; anything else, including '', is a _STR.
          kind = (state == SC_SQUOTE && text.size() == 1) ? _CH : _STR;
        } else if (c == END_OF_INPUT || c == '\n' || c == END_OF_LINE) {
          scan_error(state == SC_SQUOTE ? "Unclosed ' at end of a line or file"
                                        : "Unclosed \" at the end of a line or file",
                     std::string(1, quote) + text, start_col, 0);
        } else {
          append(text, overflow, c);
        }
        break;
      }
      case SC_BLOCK:
        // Block comments do not nest: the first '}' ends the comment.
        if (c == '}') state = SC_START;
        if (c == END_OF_INPUT)
          scan_error("Unclosed comment at end of file", "{", comment_col, comment_line);
        break;
      case SC_LINECOMMENT:
        // The end of input ends the comment without being consumed, so the start state then
        // returns _EOF.
        if (c == END_OF_INPUT) {
          state = SC_START;
          continue;
        }
        if (c == '\n' || c == END_OF_LINE) state = SC_START;
        break;
      case SC_IDENT:
        // Dots and underscores stay inside the identifier, so a name such as x.SUM is one token.
        if (is_letter(c) || is_digit(c) || c == '_' || c == '.') {
          append(text, overflow, c);
        } else {
          kind = _IDENT;
          continue;
        }
        break;
      case SC_OPER:
        if (c == '=' || c == '>') {
          append(text, overflow, c);
        } else {
          kind = symbol_kind(text);
          continue;
        }
        break;
      case SC_NUMBER:
        // 'E' always joins the number, and only the first E with '-' or a digit after it takes
        // that character too. Example: "1E-5" appends '1', 'E' and then '-' through the extra
        // GETCH, and '5' follows as a number character.
        if (c == 'E') {
          append(text, overflow, c);
          if (exponent_allowed && (NEXTCH == '-' || is_digit(NEXTCH))) {
            GETCH();
            append(text, overflow, CH);
            exponent_allowed = false;
          }
        } else if (number_char(c) || (c == UTF8_LEAD && (NEXTCH == LATIN_MICRO ||
                                                         NEXTCH == LATIN_DEGREE))) {
          append(text, overflow, c);
        } else if (c == '_') {
          // An underscore allows one later '/' in the same number, so "1_2/3" stays one token.
          append(text, overflow, c);
          slash_allowed = true;
        } else if (c == '/' && slash_allowed) {
          append(text, overflow, c);
          slash_allowed = false;
        } else {
          kind = _NUMB;
          continue;
        }
        break;
    }
    GETCH();
  }
  t = YY_REC{};
  t.STATE = kind;
  t.TEXT = text;
  t.COLUMN = start_col;
  if (kind == _IDENT) {
    // Identifiers carry their catalog codes for the NEXT_* queries.
    CATALOG_CODES codes = CLASSIFY_WORD(text);
    t.DFN = codes.DFN;
    t.PART = codes.PART;
    t.IFN = codes.IFN;
    t.IPR = codes.IPR;
    t.FORM = codes.FORM;
    t.DATF = codes.DATF;
    int32_t reserved = GET_PARSE_I(text, reserved_words());
    // Only words whose code lies in _STATIC.._DROP change the token's kind; every other word stays
    // _IDENT.
    if (reserved >= _STATIC && reserved <= _DROP) t.STATE = static_cast<STATE_TYPE>(reserved);
  }
  // This is the only place the length overflow is reported.
  if (kind == _NUMB && overflow)
    scan_error("Bad number format found while scanning \"" + text + "\"", text, start_col, 0);
}

void convert_number(YY_REC& t) {
  // A valid number stays _NUMB unless VALNUM reports it as real or complex.
  VALNUM_RESULT v = VALNUM(t.TEXT);
  if (!v.VALID) {
    CURTOK = t;
    SYNTAXERROR("Bad number format found while scanning \"" + t.TEXT + "\"");
  }
  t.II = v.IVAL;
  t.RR = v.RVAL;
  t.CX = v.CVAL;
  if (v.KIND == IS_REAL) t.STATE = _RNUMB;
  if (v.KIND == IS_COMPLEX) t.STATE = _CXNUMB;
}

void trace_token(const YY_REC& t) {
  if (!DEBUG_PARSE || FSTACK.empty()) return;
  std::printf("Token %s l:%d c:%d ->%s<-\n", RESERVE[t.STATE], t.LINENUM, t.COLUMN,
              t.TEXT.c_str());
}

// Reads the next token other than an end of line into the lookahead.
void GETTOKEN() {
  // End-of-line tokens are scanned and dropped, so the parser never sees line breaks.
  YY_REC t;
  do {
    SCAN(t);
  } while (t.STATE == _EOL);
  stamp_position(t);
  if (t.STATE == _NUMB) convert_number(t);
  trace_token(t);
  LOOKAHEAD = std::move(t);
  HAVE_LOOKAHEAD = true;
}

// CURTOK is set even though nothing is consumed, so an error raised while looking ahead points at
// the peeked token.
const YY_REC& peek() {
  if (!HAVE_LOOKAHEAD) GETTOKEN();
  CURTOK = LOOKAHEAD;
  return LOOKAHEAD;
}

// The peeked token's code for catalog kinds, and -1 for ordinary kinds, which MATCH checks by
// STATE instead.
int32_t catalog_code(STATE_TYPE expected, const YY_REC& t) {
  switch (expected) {
    case _IFNS: return t.IFN;
    case _PARTS: return t.PART;
    case _DFS: return t.DFN;
    case _IPR: return t.IPR;
    case _FORMS: return t.FORM;
    case _DATF: return t.DATF;
    default: return -1;
  }
}

// Closes the sources and records the error position, then stops the run with
// the report.
[[noreturn]] void stop_on_syntax_error(const YY_REC& token, const std::string& report) {
  // An error inside the -e text leaves the sources open.
  if (!SOURCE_IS_COMMANDLINE()) CLOSEPARSEFILES();
  ERR.NAME = token.FNAME;
  ERR.LINE = token.LINENUM;
  ERR.COL = token.COLUMN;
  STOP_ON_ERROR(report);
}

std::string position_text(const YY_REC& token) {
  return token.FNAME + "(" + std::to_string(token.LINENUM) + "," + std::to_string(token.COLUMN) + ")";
}

}  // namespace

void INIT_SCANNER() {
  HAVE_LOOKAHEAD = false;
  FIRSTREAD = true;
  CH = ' ';
  NEXTCH = ' ';
  COLUMN = 0;
  LINEBUF.clear();
  POS = 0;
  ANNOUNCED = false;
  EXHAUSTED = false;
}

void PUSHPARSEFILE(const std::string& name) {
  SOURCE_REC rec;
  // The -e text is the outermost source; INCLUDE inside it opens files.
  if (COMMANDLINEEXE != 0 && FSTACK.empty()) {
    rec.IS_COMMANDLINE = true;
    rec.LINES = split_lines(commandline_text());
    rec.NAME = name;
    push_record(std::move(rec));
    return;
  }
  // The stack may hold MAX_INCLUDE_DEPTH + 1 sources before this push is refused.
  if (FSTACK.size() > static_cast<size_t>(MAX_INCLUDE_DEPTH))
    SYNTAXERROR("INCLUDE files are nested more than " + std::to_string(MAX_INCLUDE_DEPTH) +
                " levels deep");
  rec.NAME = resolve_source_name(name);
  announce_reading(rec.NAME);
  if (rec.NAME.empty()) {
    rec.F = stdin;
    rec.IS_STDIN = true;
  } else {
    // The 'e' mode flag asks the C library to open the file close-on-exec where it supports that.
    rec.F = std::fopen(rec.NAME.c_str(), "re");
    if (rec.F == nullptr) IOERROR(ERRNO_TO_CODE(errno, true), "opening for reading FILE", rec.NAME);
    // A directory opens for reading on this platform but holds no text.
    struct stat st {};
    if (fstat(fileno(rec.F), &st) == 0 && S_ISDIR(st.st_mode)) {
      std::fclose(rec.F);
      IOERROR(ERRNO_TO_CODE(EISDIR, true), "opening for reading FILE", rec.NAME);
    }
  }
  push_record(std::move(rec));
}

void PUSHPARSETEXT(const std::string& name, const std::string& text) {
  SOURCE_REC rec;
  rec.NAME = name;
  rec.LINES = split_lines(text);
  // Empty text gets no lines at all, unlike split_lines' single empty line, so the source ends at
  // once.
  if (text.empty()) rec.LINES.clear();
  push_record(std::move(rec));
}

// Reports whether every source has ended. A -e source on top never counts as ended here; it ends
// through its END_OF_INPUT line. Files at their end are popped one after another, so reading
// resumes in the nearest source that still has text.
bool EOFPARSEFILE() {
  if (FSTACK.empty()) return true;
  if (FSTACK.back().IS_COMMANDLINE) return false;
  while (!FSTACK.empty() && !FSTACK.back().IS_COMMANDLINE && source_at_end(FSTACK.back())) {
    LAST_NAME = FSTACK.back().NAME;
    LAST_LINE = FSTACK.back().LINE;
    close_source(FSTACK.back());
    FSTACK.pop_back();
    if (!FSTACK.empty()) ERR.NAME = FSTACK.back().NAME;
  }
  return FSTACK.empty();
}

void CLOSEPARSEFILES() {
  for (SOURCE_REC& s : FSTACK) close_source(s);
  if (!FSTACK.empty()) {
    // The outermost source's name and line serve any tokens delivered afterwards.
    LAST_NAME = FSTACK.front().NAME;
    LAST_LINE = FSTACK.front().LINE;
  }
  FSTACK.clear();
}

bool SOURCE_IS_COMMANDLINE() { return !FSTACK.empty() && FSTACK.back().IS_COMMANDLINE; }

STATE_TYPE NEXT() { return peek().STATE; }
DF_TYPE NEXT_DF() { return peek().DFN; }
PART_TYPE NEXT_PART() { return peek().PART; }
IFN_TYPE NEXT_IFN() { return peek().IFN; }
IPR_TYPE NEXT_IPR() { return peek().IPR; }
FORM_TYPES NEXT_FORM() { return peek().FORM; }
DATF_TYPES NEXT_DATF() { return peek().DATF; }

// Takes the lookahead if one is held, otherwise scans a token, and leaves no lookahead.
void EATTOK() {
  if (!HAVE_LOOKAHEAD) GETTOKEN();
  CURTOK = std::move(LOOKAHEAD);
  HAVE_LOOKAHEAD = false;
}

// Consumes the token before checking it. A catalog kind accepts any positive code, so code 0 is a
// word outside that catalog; an ordinary kind needs an exact STATE. Either failure goes to
// BADSYNTAX, which does not return.
int32_t MATCH(STATE_TYPE expected, const STATE_SET& expected_set) {
  EATTOK();
  int32_t code = catalog_code(expected, CURTOK);
  if (code > 0) return code;
  if (code < 0 && CURTOK.STATE == expected) return expected;
  BADSYNTAX(CURTOK, expected_set);
}

int32_t MATCH(STATE_TYPE expected) { return MATCH(expected, MAKE_STATE_SET({expected})); }

// Lists every kind in expected_set, and under _FORMS also the names of forms FORM_ADD up to but
// not including FORM_HAZARD, then stops the run.
void BADSYNTAX(const YY_REC& token, const STATE_SET& expected_set) {
  const std::string line = std::to_string(token.LINENUM);
  const std::string column = std::to_string(token.COLUMN);
  std::string report = position_text(token) + " Bad syntax, line " + line + " column " + column +
                       " of " + token.FNAME + "\n";
  if (token.STATE == _EOF) {
    report += "Unexpectedly came to end of file\n";
  } else {
    report += "The bad token is: " + token.TEXT + "\n";
  }
  report += "One of the following was expected: \n";
  for (int k = 1; k < _STATE_END; ++k) {
    if (!expected_set.test(k)) continue;
    report += std::string("    ") + RESERVE[k] + "\n";
    if (k == _FORMS)
      for (int f = FORM_ADD; f < FORM_HAZARD; ++f)
        report += std::string("       ") + FORM_INFO[f].NAME + "\n";
  }
  stop_on_syntax_error(token, report);
}

// Reports at CURTOK, so the message refers to the token last consumed or peeked.
void SYNTAXERROR(const std::string& message) {
  std::string report = message + "\n" + position_text(CURTOK);
  if (CURTOK.STATE == _EOF) {
    report += " Error at end of file";
  } else {
    report += " Error while parsing line " + std::to_string(CURTOK.LINENUM) + " col " +
              std::to_string(CURTOK.COLUMN);
  }
  report += " in " + CURTOK.FNAME + "\n";
  stop_on_syntax_error(CURTOK, report);
}

}  // namespace tav
