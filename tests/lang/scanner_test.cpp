/*
 * Exercises the scanner through the ParseTest fixture: each test loads a fresh in-memory source,
 * or a temporary file, and pulls tokens with NEXT and EATTOK. It then checks each token's kind,
 * text, value and position, or runs a death test whose standard error must match the report. NEXT
 * returns the kind of the pending token and leaves it in CURTOK, while EATTOK moves past it, after
 * which CURTOK holds the consumed token. Tests that loop over cases call SetUp again so each case
 * scans with freshly initialized state. The global debug flags and INCLUDEPATH are cleared inside
 * the test that sets them, before its checks.
 */
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "driver/commandline.h"
#include "lang/scanner.h"
#include "parse_fixture.h"

namespace tav {
namespace {

// Adds token-collecting helpers to ParseTest; each helper replaces the source, so every call
// starts a new scan.
class Scanner : public ParseTest {
 protected:
  // Every token of the text up to (not including) the end of input.
  static std::vector<YY_REC> TOKENS(const std::string& text) {
    SOURCE(text);
    std::vector<YY_REC> tokens;
    // The loop stops at _EOF without storing it, so empty or comment-only text gives an empty
    // vector; CURTOK is copied after EATTOK, when it holds the token just consumed.
    while (NEXT() != _EOF) {
      EATTOK();
      tokens.push_back(CURTOK);
    }
    return tokens;
  }

  // Keeps only each token's STATE, for tests that check kinds but not text or position.
  static std::vector<STATE_TYPE> KINDS(const std::string& text) {
    std::vector<STATE_TYPE> kinds;
    for (const YY_REC& t : TOKENS(text)) kinds.push_back(t.STATE);
    return kinds;
  }
};

// Reserved words match in any case; keepif scans as _KEEP.
TEST_F(Scanner, ReservedWordsIgnoreCase) {
  EXPECT_EQ(KINDS("BEGIN begin Begin"), (std::vector<STATE_TYPE>{_BEGIN, _BEGIN, _BEGIN}));
  EXPECT_EQ(KINDS("form data Tav keepif"), (std::vector<STATE_TYPE>{_FORM, _DATA, _TAV, _KEEP}));
}

TEST_F(Scanner, IdentifiersTakePeriodsAndUnderscores) {
  std::vector<YY_REC> t = TOKENS("p.SE x_1 a.b_c9");
  ASSERT_EQ(t.size(), 3u);
  EXPECT_EQ(t[0].TEXT, "p.SE");
  EXPECT_EQ(t[1].TEXT, "x_1");
  EXPECT_EQ(t[2].TEXT, "a.b_c9");
  for (const YY_REC& tok : t) EXPECT_EQ(tok.STATE, _IDENT);
}

TEST_F(Scanner, KindDescriptionsAreNotWords) {
  // Only the reserved words proper become keyword tokens.
  EXPECT_EQ(KINDS("Character IDENTIFIER"), (std::vector<STATE_TYPE>{_IDENT, _IDENT}));
}

// Both brace comments and # line comments separate tokens; z on LINENUM 2 shows the line end
// closing the # comment is still counted.
TEST_F(Scanner, CommentsSeparateTokens) {
  std::vector<YY_REC> t = TOKENS("x{comment}y # to the end of the line\nz");
  ASSERT_EQ(t.size(), 3u);
  EXPECT_EQ(t[0].TEXT, "x");
  EXPECT_EQ(t[1].TEXT, "y");
  EXPECT_EQ(t[2].TEXT, "z");
  EXPECT_EQ(t[2].LINENUM, 2);
}

TEST_F(Scanner, LineCommentOnLastLineWithoutLineEnd) {
  EXPECT_EQ(KINDS("x # no line end"), (std::vector<STATE_TYPE>{_IDENT}));
}

// A single-quoted text of exactly one character is _CH, while longer or empty single-quoted text
// is _STR like double-quoted text; TEXT excludes the quotes and keeps a quote of the other kind.
TEST_F(Scanner, QuotedTexts) {
  std::vector<YY_REC> t = TOKENS("'a' 'ab' '' \"a\" \"it's\"");
  ASSERT_EQ(t.size(), 5u);
  EXPECT_EQ(t[0].STATE, _CH);
  EXPECT_EQ(t[0].TEXT, "a");
  EXPECT_EQ(t[1].STATE, _STR);
  EXPECT_EQ(t[1].TEXT, "ab");
  EXPECT_EQ(t[2].STATE, _STR);
  EXPECT_EQ(t[2].TEXT, "");
  EXPECT_EQ(t[3].STATE, _STR);
  EXPECT_EQ(t[3].TEXT, "a");
  EXPECT_EQ(t[4].TEXT, "it's");
}

TEST_F(Scanner, SymbolsAndOperators) {
  EXPECT_EQ(KINDS("<> <= >= == = < > , ; [ ] ( ) - ^ * / + :"),
            (std::vector<STATE_TYPE>{_NE, _LE, _GE, _ISEQ, _EQUAL, _LT, _GT, _COMMA, _SEMICOLON,
                                     _OBRACKET, _CBRACKET, _OPAREN, _CPAREN, _MINUS, _CAROT,
                                     _TIMES, _DIVIDE, _PLUS, _COLON}));
  // Unknown symbols are bad tokens that no rule accepts; spelling is exact.
  EXPECT_EQ(KINDS("=> ! . ~"), (std::vector<STATE_TYPE>{_BAD, _BAD, _BAD, _BAD}));
}

TEST_F(Scanner, BlanksTabsBackslashesAndSubstituteAreSkipped) {
  EXPECT_EQ(KINDS(" \tx\\ \x1Ay"), (std::vector<STATE_TYPE>{_IDENT, _IDENT}));
}

// Each case calls SetUp again. Letters, colons, underscores, slashes and signs inside a number
// stay in the one token, and the kind follows the form: 30jun1961 is _NUMB while 12:30pm is
// _RNUMB.
TEST_F(Scanner, NumbersAreSingleTokens) {
  struct Case {
    const char* text;
    STATE_TYPE kind;
  } cases[] = {{"12", _NUMB},         {"1.5", _RNUMB},      {"12:30pm", _RNUMB},
               {"1_3/4", _RNUMB},     {"30jun1961", _NUMB}, {"16XFF", _NUMB},
               {"2.5k", _RNUMB},      {"1E5", _RNUMB},      {"1E-5", _RNUMB},
               {"5i", _CXNUMB}};
  for (const Case& c : cases) {
    SetUp();
    std::vector<YY_REC> t = TOKENS(c.text);
    ASSERT_EQ(t.size(), 1u) << c.text;
    EXPECT_EQ(t[0].TEXT, c.text);
    EXPECT_EQ(t[0].STATE, c.kind) << c.text;
  }
}

// An integer token carries its value in both II and RR, so 42 gives II 42 and RR 42.0.
TEST_F(Scanner, NumberValues) {
  std::vector<YY_REC> t = TOKENS("42 2.5");
  ASSERT_EQ(t.size(), 2u);
  EXPECT_EQ(t[0].II, 42);
  EXPECT_EQ(t[0].RR, 42.0);
  EXPECT_EQ(t[1].RR, 2.5);
}

TEST_F(Scanner, MicroAndDegreeSignsStayInTheNumber) {
  // Each text is a number followed by one or two trailing bytes; the whole text must remain one
  // token that is not _BAD.
  const char* texts[] = {"5\xE6", "5\xB5", "5\xC2\xB5", "45\xF8", "45\xB0", "45\xC2\xB0"};
  for (const char* text : texts) {
    SetUp();
    SOURCE(text);
    NEXT();
    EXPECT_EQ(CURTOK.TEXT, text);
    EXPECT_NE(CURTOK.STATE, _BAD);
  }
}

// Without an underscore, 3/4 is three tokens; only the form 1_3/4 joins a fraction into one
// number.
TEST_F(Scanner, DivisionNeedsNoUnderscore) {
  std::vector<YY_REC> t = TOKENS("3/4");
  ASSERT_EQ(t.size(), 3u);
  EXPECT_EQ(t[1].STATE, _DIVIDE);
}

TEST_F(Scanner, LowerCaseExponentIsNotTaken) {
  // 1e-5 is the token 1e, which is no number.
  EXPECT_EXIT(DIES_REPORTING(TOKENS("1e-5")), testing::ExitedWithCode(1),
              LITERALLY("Bad number format found while scanning \"1e\"\n"
                        "t.tav(1,1) Error while parsing line 1 col 1 in t.tav"));
}

TEST_F(Scanner, BadNumberIsReportedAtItsOwnPosition) {
  EXPECT_EXIT(DIES_REPORTING(TOKENS("x = \n  y + 2x")), testing::ExitedWithCode(1),
              LITERALLY("Bad number format found while scanning \"2x\"\n"
                        "t.tav(2,7) Error while parsing line 2 col 7 in t.tav\n"));
}

TEST_F(Scanner, UnclosedQuotes) {
  EXPECT_EXIT(DIES_REPORTING(TOKENS("x = 'abc\ny")), testing::ExitedWithCode(1),
              LITERALLY("Unclosed ' at end of a line or file\n"
                        "t.tav(1,5) Error while parsing line 1 col 5 in t.tav\n"));
  EXPECT_EXIT(DIES_REPORTING(TOKENS("x\n  \"abc")), testing::ExitedWithCode(1),
              LITERALLY("Unclosed \" at the end of a line or file\n"
                        "t.tav(2,3) Error while parsing line 2 col 3 in t.tav\n"));
}

TEST_F(Scanner, UnclosedCommentIsReportedWhereItOpens) {
  EXPECT_EXIT(DIES_REPORTING(TOKENS("x\n y {never\nclosed")), testing::ExitedWithCode(1),
              LITERALLY("Unclosed comment at end of file\n"
                        "t.tav(2,4) Error while parsing line 2 col 4 in t.tav\n"));
}

TEST_F(Scanner, LineEndsOfEveryKind) {
  std::vector<YY_REC> t = TOKENS("a\r\nb\rc\nd");
  ASSERT_EQ(t.size(), 4u);
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(t[i].LINENUM, i + 1);
    EXPECT_EQ(t[i].TEXT.size(), 1u);  // no CR reaches a token
  }
}

// Columns are 1-based and a tab counts as one column, so beta is at column 2; 'x' is placed at its
// opening quote, column 12.
TEST_F(Scanner, PositionsAreStartColumnAndLine) {
  std::vector<YY_REC> t = TOKENS("  alpha  = 'x'\n\tbeta");
  ASSERT_EQ(t.size(), 4u);
  EXPECT_EQ(t[0].COLUMN, 3);
  EXPECT_EQ(t[1].COLUMN, 10);
  EXPECT_EQ(t[2].COLUMN, 12);
  EXPECT_EQ(t[3].COLUMN, 2);
  EXPECT_EQ(t[3].LINENUM, 2);
  EXPECT_EQ(t[3].FNAME, "t.tav");
}

TEST_F(Scanner, LongLinesAreReadWhole) {
  std::string line = std::string(300, ' ') + "far";
  std::vector<YY_REC> t = TOKENS(line);
  ASSERT_EQ(t.size(), 1u);
  EXPECT_EQ(t[0].TEXT, "far");
  EXPECT_EQ(t[0].COLUMN, 301);
}

// The 400-character string is cut to 255 characters, and scanning resumes after its closing quote,
// so z is the next token.
TEST_F(Scanner, LongStringsAreCut) {
  std::vector<YY_REC> t = TOKENS("\"" + std::string(400, 'a') + "\" z");
  ASSERT_EQ(t.size(), 2u);
  EXPECT_EQ(t[0].TEXT.size(), 255u);
  EXPECT_EQ(t[1].TEXT, "z");
}

TEST_F(Scanner, NumberAtEndWithoutLineEnd) {
  std::vector<YY_REC> t = TOKENS("x = 5");
  ASSERT_EQ(t.size(), 3u);
  EXPECT_EQ(t[2].II, 5);
}

// Once input is exhausted, NEXT keeps giving _EOF, and the end token keeps the file name and the
// last line.
TEST_F(Scanner, EndOfInputRepeats) {
  SOURCE("x");
  EATTOK();
  EXPECT_EQ(NEXT(), _EOF);
  EATTOK();
  EXPECT_EQ(NEXT(), _EOF);
  EXPECT_EQ(CURTOK.FNAME, "t.tav");
  EXPECT_EQ(CURTOK.LINENUM, 1);
}

// Each NEXT_ lookup checks the pending token against one catalogue without consuming it, so NORMAL
// is tested twice before EATTOK. A word missing from a catalogue gives that catalogue's undefined
// code, as exp gives DF_UNDEF.
TEST_F(Scanner, CatalogueCodes) {
  SOURCE("NORMAL level SUMLL exp PRINTLN ADD");
  EXPECT_EQ(NEXT_DF(), DF_NORMAL);
  EXPECT_EQ(NEXT_IFN(), IFN_NORMAL);
  EATTOK();
  EXPECT_EQ(NEXT_PART(), P_LEV);
  EATTOK();
  EXPECT_EQ(NEXT_DATF(), DATF_SUMLL);
  EATTOK();
  EXPECT_EQ(NEXT_IFN(), IFN_EXP);
  EXPECT_EQ(NEXT_DF(), DF_UNDEF);
  EATTOK();
  EXPECT_EQ(NEXT_IPR(), IPR_PRINTLN);
  EATTOK();
  EXPECT_EQ(NEXT_FORM(), FORM_ADD);
}

// For a catalogue kind such as _DFS, MATCH returns the matched word's catalogue code; for a plain
// kind it returns the kind itself.
TEST_F(Scanner, MatchOfCatalogueKindsReturnsTheCode) {
  SOURCE("WEIBULL (");
  EXPECT_EQ(MATCH(_DFS), DF_WEIBULL);
  EXPECT_EQ(MATCH(_OPAREN), _OPAREN);
}

// The report gives the bad token's position and text, then lists the expected set one entry per
// line.
TEST_F(Scanner, BadSyntaxReport) {
  EXPECT_EXIT(DIES_REPORTING(SOURCE("\n  x y"); EATTOK(); MATCH(_END, MAKE_STATE_SET({_END, _COMMA}))),
              testing::ExitedWithCode(1),
              LITERALLY("t.tav(2,5) Bad syntax, line 2 column 5 of t.tav\n"
                        "The bad token is: y\n"
                        "One of the following was expected: \n"
                        "    ,\n"
                        "    END\n"));
}

// At end of input, the pattern leaves the column open, and the bad-token line is replaced by the
// end-of-file message.
TEST_F(Scanner, BadSyntaxAtEndOfInputNamesTheSourceThatEnded) {
  EXPECT_EXIT(DIES_REPORTING(SOURCE("x\ny\n"); EATTOK(); EATTOK(); MATCH(_END)),
              testing::ExitedWithCode(1),
              LITERALLY("t.tav(2,") + "[0-9]+" +
                  LITERALLY(") Bad syntax, line 2 column ") + "[0-9]+" +
                  LITERALLY(" of t.tav\nUnexpectedly came to end of file\n"));
}

// An expected _FORMS is listed as FORM followed by the indented form names; only the first two are
// matched.
TEST_F(Scanner, BadSyntaxListsTheFormsAfterFORM) {
  EXPECT_EXIT(DIES_REPORTING(SOURCE("x"); MATCH(_FORMS, MAKE_STATE_SET({_FORMS}))),
              testing::ExitedWithCode(1),
              LITERALLY("One of the following was expected: \n    FORM\n       ADD\n"
                        "       DIVIDE\n"));
}

// SYNTAXERROR prints its message first, then a position line that says end of file once NEXT has
// reached it.
TEST_F(Scanner, SyntaxErrorAtEndOfFile) {
  EXPECT_EXIT(DIES_REPORTING(SOURCE("x"); EATTOK(); NEXT(); SYNTAXERROR("message")),
              testing::ExitedWithCode(1), LITERALLY("message\nt.tav(1,") + "[0-9]+" +
                                              LITERALLY(") Error at end of file in t.tav\n"));
}

TEST_F(Scanner, TokenTrace) {
  // With DEBUG_PARSE set, NEXT prints each token it reads: kind name, line, column and text.
  DEBUG_PARSE = true;
  std::string out = CAPTURED([] {
    SOURCE("  abc");
    NEXT();
  });
  DEBUG_PARSE = false;
  EXPECT_EQ(out, "Token IDENTIFIER l:1 c:3 ->abc<-\n");
}

TEST_F(Scanner, EchoReproducesTheSource) {
  // DEBUG_ECHO copies each source line to standard output as it is read, adding a line end to the
  // final line that had none.
  DEBUG_ECHO = true;
  std::string out = CAPTURED([] { TOKENS("a = 1\nb"); });
  DEBUG_ECHO = false;
  EXPECT_EQ(out, "a = 1\nb\n");
}

// The file pushed mid-line is read only after the rest of the current line, so second comes before
// inner and third after it. FNAME follows the source each token came from.
TEST_F(Scanner, IncludedTextFollowsTheRestOfTheLine) {
  char name[] = "/tmp/tav-scan-XXXXXX";
  int fd = mkstemp(name);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(write(fd, "inner\n", 6), 6);
  close(fd);
  SOURCE("first second\nthird");
  EATTOK();
  PUSHPARSEFILE(name);
  std::vector<std::string> texts;
  std::vector<std::string> names;
  while (NEXT() != _EOF) {
    EATTOK();
    texts.push_back(CURTOK.TEXT);
    names.push_back(CURTOK.FNAME);
  }
  unlink(name);
  EXPECT_EQ(texts, (std::vector<std::string>{"second", "inner", "third"}));
  EXPECT_EQ(names[1], name);
  EXPECT_EQ(names[2], "t.tav");
}

// Only the start of the message is matched, because the system's error text follows it.
TEST_F(Scanner, MissingSourceFileIsFatal) {
  EXPECT_EXIT(DIES_REPORTING(PUSHPARSEFILE("no-such-file.tav")), testing::ExitedWithCode(1),
              LITERALLY("Error (run time): opening for reading FILE no-such-file.tav : "));
}

TEST_F(Scanner, IncludeSearchesTheIncludePath) {
  char dir[] = "/tmp/tav-incdir-XXXXXX";
  ASSERT_NE(mkdtemp(dir), nullptr);
  std::string file = std::string(dir) + "/lib.tav";
  FILE* f = std::fopen(file.c_str(), "w");
  std::fputs("found", f);
  std::fclose(f);
  // INCLUDEPATH is a colon-separated list; the nonexistent and empty entries are passed over, and
  // FNAME becomes the full path found.
  INCLUDEPATH = std::string("/nonexistent::") + dir;
  SOURCE("x");
  EATTOK();
  PUSHPARSEFILE("lib.tav");
  NEXT();
  INCLUDEPATH.clear();
  EXPECT_EQ(CURTOK.TEXT, "found");
  EXPECT_EQ(CURTOK.FNAME, file);
  unlink(file.c_str());
  rmdir(dir);
}

}  // namespace
}  // namespace tav
