/*
 * Tests the help printer by capturing what KEYWORD_HELP and the PRINT_*_INFO printers write to
 * stdout and checking it against literal text, substrings, counts and a golden file kept beside
 * this source. The suite fixture builds the start-up state once: hardware, math, the global table
 * and the built-in variables, with no program read. Each test then asks for pages, either by
 * keyword through HELP or by enum value through OUTPUT. Catalogue loops walk the enum ranges
 * P_IDENT..P_END, DF_ALPHA..DF_END, FORM_ADD..FORM_HAZARD, IFN_ABS..IFN_END and
 * IPR_ARRAY2DATA..IPR_END. Tests that change a global setting put it back themselves.
 */
#include <gtest/gtest.h>
#include <cctype>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "base/settings.h"
#include "driver/help/help.h"
#include "driver/help/help_pages.h"
#include "lang/symbols/builtins.h"
#include "lang/symbols/symtab.h"
#include "numlib/mathrules.h"
#include "platform/os.h"

namespace tav {
namespace {

// The first text line of the overview page; when it is absent from a keyword's output, that
// keyword did not fall through to the overview.
const char* const OVERVIEW_MARK = "Type tav -h <keyword> to match keywords exactly.";

class Help : public testing::Test {
 protected:
  // Help runs at start-up: the built-in variables exist, no program has been
  // read.  The global table lives as long as the process, as it does in a run.
  static void SetUpTestSuite() {
    // The variable is set only while INIT_HARDWARE runs and is removed right after, so nothing
    // later in the process sees it.
    setenv("TAV_TEST_PLATFORM", "1", 1);
    INIT_HARDWARE();
    unsetenv("TAV_TEST_PLATFORM");
    INIT_MATH();
    INIT_GLOBAL_TABLE();
    // SymbolLookup and the symbol table dump in the partial-match test depend on these built-ins
    // being present.
    CREATE_INTERNAL_VARS();
  }
  // Settings are reset once, after the whole suite, not after each test, so a test that changes a
  // setting must restore it itself.
  static void TearDownTestSuite() { RESET_SETTINGS(); }

  // partial asks for the -H style of matching, where the name may be part of a keyword;
  // KEYWORD_HELP's return value is dropped here and is tested on its own in
  // OverviewForAnUnknownOrEmptyName.
  static std::string HELP(const std::string& name, bool partial = false) {
    testing::internal::CaptureStdout();
    KEYWORD_HELP(name, partial);
    return testing::internal::GetCapturedStdout();
  }

  template <typename PRINT>
  static std::string OUTPUT(PRINT print) {
    testing::internal::CaptureStdout();
    print();
    // Flushing stdout before the capture ends makes sure text buffered by C stdio is inside the
    // captured string.
    std::fflush(stdout);
    return testing::internal::GetCapturedStdout();
  }
};

std::string LOWER(std::string s) {
  // The cast to unsigned char keeps std::tolower defined for bytes above 127, which would
  // otherwise be negative chars.
  for (char& ch : s) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
  return s;
}

int COUNT(const std::string& text, const std::string& piece) {
  int n = 0;
  // Each search restarts one character past the last hit, so overlapping matches count: "aa" in
  // "aaa" gives 2.
  for (size_t at = text.find(piece); at != std::string::npos; at = text.find(piece, at + 1)) ++n;
  return n;
}

std::vector<std::string> LINES(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  // getline drops each newline, and a final newline does not yield an empty last line.
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// The first line of a page text.
std::string FIRST_LINE(const char* text) {
  std::string s = text;
  // With no newline, find returns npos and substr keeps the whole text.
  return s.substr(0, s.find('\n'));
}

// Every keyword of every catalogue, asked for exactly (in lower case, since
// matching ignores case), prints its own page and never the overview.
TEST_F(Help, EveryCatalogueKeywordHasItsOwnPage) {
  // page_mark is a piece of text that only this keyword's own page is expected to contain.
  struct KEYWORD {
    std::string name;
    std::string page_mark;
  };
  std::vector<KEYWORD> all;
  for (int k = P_IDENT; k < P_END; ++k) {
    const char* text = PART_HELP[k].TEXT;
    // Parts with no help text expect the fallback line, as P_ARRAY does in
    // FormAndExpressionFormPages.
    all.push_back({PART_INFO[k].NAME, text != nullptr
                                          ? FIRST_LINE(text)
                                          : std::string("Information unavailable for ") +
                                                PART_INFO[k].NAME});
  }
  for (int d = DF_ALPHA; d < DF_END; ++d)
    all.push_back({DF_INFO[d].NAME, "\n" + std::string(DF_INFO[d].NAME) + " Distribution\n"});
  for (int f = FORM_ADD; f < FORM_HAZARD; ++f)
    all.push_back({FORM_INFO[f].NAME, std::string(FORM_INFO[f].NAME) + " transforms parameter p"});
  for (int f = IFN_ABS; f < IFN_END; ++f)
    all.push_back({IFN_INFO[f].NAME, "Function " + std::string(IFN_INFO[f].NAME)});
  for (int p = IPR_ARRAY2DATA; p < IPR_END; ++p)
    all.push_back({IPR_INFO[p].NAME, "Procedure " + std::string(IPR_INFO[p].NAME)});
  // Parts 24, distributions 84, forms 17, functions 213, procedures 41, 379 in all; the counts in
  // ListPages and the partial-match test use the same figures.
  ASSERT_EQ(all.size(), 24u + 84u + 17u + 213u + 41u);
  for (const KEYWORD& k : all) {
    std::string out = HELP(LOWER(k.name));
    EXPECT_NE(out.find(k.page_mark), std::string::npos) << k.name << ":\n" << out;
    // Each keyword is also expected not to fall through to the overview.
    EXPECT_EQ(out.find(OVERVIEW_MARK), std::string::npos) << k.name;
  }
}

TEST_F(Help, EveryDistributionHasAFormulaText) {
  for (int d = DF_ALPHA; d < DF_END; ++d) {
    ASSERT_NE(DF_HELP[d].TEXT, nullptr) << DF_INFO[d].NAME;
    // Every formula text is expected to span at least two lines.
    EXPECT_NE(std::string(DF_HELP[d].TEXT->FORMULA).find('\n'), std::string::npos);
  }
  // The aliases print their twin's text.
  EXPECT_EQ(DF_HELP[DF_GAUSSIAN].TEXT, DF_HELP[DF_NORMAL].TEXT);
  // These compare pointers, so each alias is expected to share its twin's text object, not merely
  // hold equal text.
  EXPECT_EQ(DF_HELP[DF_GUMBEL].TEXT, DF_HELP[DF_LARGEEXTREME1].TEXT);
  EXPECT_EQ(DF_HELP[DF_LNNORMAL].TEXT, DF_HELP[DF_LOGNORMAL].TEXT);
  EXPECT_EQ(DF_HELP[DF_PASCAL].TEXT, DF_HELP[DF_NEGBINOMIAL].TEXT);
  EXPECT_EQ(DF_HELP[DF_RECTANGULAR].TEXT, DF_HELP[DF_UNIFORM].TEXT);
  EXPECT_EQ(DF_HELP[DF_HYPER2EXP].TEXT, DF_HELP[DF_FL2PT].TEXT);
  EXPECT_EQ(DF_HELP[DF_IMMUNE].TEXT, DF_HELP[DF_STERILE].TEXT);
}

TEST_F(Help, NormalPageExactly) {
  // Asking by keyword prints the distribution page followed by the function page of the same name,
  // which is where the last two lines come from.
  EXPECT_EQ(HELP("normal"),
            "\n"
            "NORMAL Distribution\n"
            "4 continuous variables: t(open), t(close), t(left trunc), t(right trunc)\n"
            "Exact failure when t(open)=t(close)\n"
            "Range:   t: (Time)  -oo < t < +oo\n"
            "2 intrinsic parameters:\n"
            "  a: (Location)  -oo < a < +oo\n"
            "  b: (Scale)  0 < b < +oo\n"
            "f(t)=exp[-(z^2)/2]/sqrt(b*2*pi) = phi(z); S(t) = 1 - Phi(z)\n"
            "mean=median=mode=m; var=b^2\n"
            "\n"
            "   where z = (t - a)/b\n"
            "Covariate effects may be modeled on the hazard\n"
            "Function NORMAL(x)\n"
            " returns normal pdf at x\n");
}

TEST_F(Help, DiscretePageWithRoundedCountsAndNoHazard) {
  // A single parameter is written "1 intrinsic parameter", and this page has no "where" block
  // after the formula.
  EXPECT_EQ(OUTPUT([] { PRINT_PDF_INFO(DF_GEOMETRIC); }),
            "\n"
            "GEOMETRIC Distribution\n"
            "4 discrete variables: t(open), t(close), t(left trunc), t(right trunc)\n"
            "Exact failure when t(open)=t(close)\n"
            "Range:   t: (Time)  0 <= t < +oo\n"
            "1 intrinsic parameter:\n"
            "  p: (Proportion)  0 <= p <= 1\n"
            "f(t) = p(1 - p)^(t - 1);  S(t) = (1 - p)^t\n"
            "mean = 1/p; mode = 1; variance = (1 - p)/p^2\n"
            "Covariate effects may be modeled on the hazard\n");
  std::string hgeo = OUTPUT([] { PRINT_PDF_INFO(DF_HYPERGEOMETRIC); });
  // The hypergeometric range is written in terms of its parameters, and both count parameters
  // carry a rounding note.
  EXPECT_NE(hgeo.find("Range:   t: (Time)  max(0, m-n+n*p) <= t <= min(m, n*p)\n"),
            std::string::npos);
  EXPECT_NE(hgeo.find("  m: (Count)  1 <= m <= n\n  n: (Count)  1 <= n < +oo\n"),
            std::string::npos);
  EXPECT_NE(hgeo.find("m is rounded to an integer\nn is rounded to an integer\n"),
            std::string::npos);
  std::string bernoulli = OUTPUT([] { PRINT_PDF_INFO(DF_BERNOULLITRIAL); });
  // The Bernoulli page states that covariates cannot act on the hazard, unlike the other pages
  // checked here.
  EXPECT_NE(bernoulli.find("\nCovariates effects cannot be modeled on the hazard\n"),
            std::string::npos);
}

TEST_F(Help, SpecialPurposePagesShowNoOrOtherTimeLines) {
  std::string atresia = HELP("ATRESIA");
  EXPECT_EQ(atresia.find("variables: t(open)"), std::string::npos);
  EXPECT_EQ(atresia.find("Range:"), std::string::npos);
  // rfind with position 0 can only match at the start, so comparing its result with 0 tests for a
  // prefix; here the page has no variable or range lines and goes straight to its parameters.
  EXPECT_EQ(atresia.rfind("\nATRESIA Distribution\n2 intrinsic parameters:\n"
                          "  r: (Rate)  0 < r < +oo\n  n: (Count)  0 < n < +oo\n",
                          0),
            0u);
  std::string biv = OUTPUT([] { PRINT_PDF_INFO(DF_BIVNORMAL); });
  // The bivariate normal lists its eight variables over two aligned rows.
  EXPECT_NE(biv.find("8 continuous variables: tx(open),   ty(open),   tx(close),  ty(close)\n"
                     "                        tx(ltrunc), ty(ltrunc), tx(rtrunc), ty(rtrunc)\n"
                     "Range:   t: (Time)  -oo < t < +oo\n5 intrinsic parameters:\n"),
            std::string::npos);
  std::string arcsine = OUTPUT([] { PRINT_PDF_INFO(DF_ARCSINE); });
  // The arcsine page has a fixed range and says it has no parameters.
  EXPECT_NE(arcsine.find("Range:   t: (Time)  0 <= t <= 1\nNo intrinsic parameters\n"),
            std::string::npos);
}

TEST_F(Help, FunctionAndProcedurePagesAndListLines) {
  EXPECT_EQ(HELP("SIN"), "Function SIN(x)\n returns the sine of x\n");
  EXPECT_EQ(HELP("WRITELN"),
            "Procedure WRITELN(x1, x2, ...)\n Writes arg(s) to standard output or file w/newline\n");
  // A function without arguments is printed without parentheses.
  EXPECT_EQ(HELP("today"), "Function TODAY\n returns today's date\n");
  struct {
    IFN_TYPE f;
    const char* line;
  } const functions[] = {
      {IFN_ABS, "ABS(x) returns  |x|, the absolute value of x\n"},
      {IFN_ADD, "ADD(x1, x2) returns x1 + x2\n"},
      {IFN_STRINGREPLACE,
       "STRINGREPLACE(x1, x2, x3, x4, x5) returns x1 with x3 replacing x2; x4=first only; "
       "x5=case sensitive\n"},
      {IFN_RAND_, "RAND returns random number from 0 to 1\n"},
  };
  // With true the printers write the one-line list form; with false, as for CLOSE below, they
  // write the two-line page form.
  for (const auto& c : functions) EXPECT_EQ(OUTPUT([&] { PRINT_IFN_INFO(c.f, true); }), c.line);
  EXPECT_EQ(OUTPUT([] { PRINT_IPR_INFO(IPR_HALT, true); }),
            "HALT Halts execution of the program\n");
  EXPECT_EQ(OUTPUT([] { PRINT_IPR_INFO(IPR_RENAME, true); }),
            "RENAME(x1, x2) Changes a file's name\n");
  EXPECT_EQ(OUTPUT([] { PRINT_IPR_INFO(IPR_CLOSE, false); }), "Procedure CLOSE(x)\n Closes a file\n");
}

TEST_F(Help, ListPages) {
  std::string functions = HELP("FUNCTIONS");
  EXPECT_EQ(functions.rfind("\nThe following simple functions are available:\n\nABS(x) returns", 0),
            0u);
  // One " returns " per function, matching the 213 functions of the catalogue.
  EXPECT_EQ(COUNT(functions, " returns "), 213);
  std::string procedures = HELP("procedures");
  EXPECT_EQ(procedures.rfind("\nHelp is available on the following procedures:\n\n"
                             "ARRAYTODATA(x1, x2, ...) Converts array variable(s) to DATA "
                             "variables(s)\n",
                             0),
            0u);
  // Three header newlines (leading blank, heading, blank) and one line per each of the 41
  // procedures.
  EXPECT_EQ(COUNT(procedures, "\n"), 3 + 41);
  // Names are padded to 15 columns, five to a row, trailing spaces included; 17 forms make three
  // full rows and one row of two.
  EXPECT_EQ(HELP("FORMS"),
            "\n"
            "Help is available on the following parameter forms:\n"
            "\n"
            "ADD            DIVIDE         EXCESS         EXPADD         FISHER         \n"
            "FISHERINV      INVADD         INVERT         INVLOGLIN      INVMULTIPLY    \n"
            "LOGISTIC       LOGIT          LOGLIN         MULTIPLY       NUMBER         \n"
            "POWER          POWEREXP       \n");
  std::string pdfs = HELP("PDFS");
  EXPECT_EQ(pdfs.rfind("Help is available on the following PDF types:\n"
                       "ALPHA             ARCSINE           ASYMPTOTICRANGE   BERNOULLITRIAL    \n"
                       "BETA              BINOMIAL          BIRNBAUMSAUNDERS  BIVNORMAL         \n",
                       0),
            0u);
  EXPECT_NE(pdfs.find("NEGHYPERGEOMETRIC NORMAL            PARETO            PASCAL            \n"),
            std::string::npos);
  // The last row holds only ZIPF, padded to 18 columns, plus its newline: 19 characters.
  EXPECT_EQ(pdfs.substr(pdfs.size() - 19), "ZIPF              \n");
  // These distributions have pages of their own but are left out of the list.
  for (const char* hidden : {"ATRESIA", "FDEPLETE", "FL2PT"})
    EXPECT_EQ(pdfs.find(hidden), std::string::npos) << hidden;
  // 84 distributions less the three hidden ones leave 81 names: 20 full rows and one row with a
  // single name, after one heading line.
  EXPECT_EQ(COUNT(pdfs, "\n"), 1 + 21);  // 81 names, four to a line
}

TEST_F(Help, OverviewForAnUnknownOrEmptyName) {
  const std::string overview =
      "\n"
      "Type tav -h <keyword> to match keywords exactly.\n"
      "Type tav -H <keyword> to match partial keywords.\n"
      " tav -h TAV gives a program outline.\n"
      " tav -h PROCEDURES lists procedures.\n"
      " tav -h PDFS lists PDF types.\n"
      " tav -h FORMS lists parameter forms.\n"
      " tav -h HAZARD gives an example of a hazard specification.\n"
      " tav -h SYMBOLS lists pre-defined variables.\n"
      " tav -h NUMBERS lists number formats.\n"
      " tav -h FUNCTIONS lists simple functions,\n"
      "Help is available for the following types of functions/expressions:\n"
      "IDENTIFIER     FUNCTION       ARRAY          DATA           DATAARRAY      \n"
      "DERIVATIVE     FINDMIN        FINDZERO       FUNCTION       IF             \n"
      "INTEGRATE      LEVEL          LEVELDELTA     PARAM          PDATA          \n"
      "PDF            PHAZARD        PPDF           POSTASSIGN     PREASSIGN      \n"
      "PRODUCT        QUANTILE       QDF            SUMMATION      \n"
      "Help is available for the following statements:\n"
      "ASSIGNMENT BEGIN BREAK CONTINUE CURVE DATA EXIT\n"
      "FOR FUNCTION IF INCLUDE MODEL MULTIPLOT PLOT\n"
      "PROCEDURE PROFILEBEGIN PROFILENEXT REPEAT WHILE\n";
  // An empty name prints the overview alone, without the "No help found" line.
  EXPECT_EQ(HELP(""), overview);
  // A name that matches nothing is said to, before the overview; -h needs
  // the whole word.
  EXPECT_EQ(HELP("NORM"), "No help found for \"NORM\"\n" + overview);
  EXPECT_EQ(HELP("SINX"), "No help found for \"SINX\"\n" + overview);
  // The output is captured only to keep it out of the test log: true is expected when a page was
  // found or the name was empty, false when an exact name matched nothing.
  testing::internal::CaptureStdout();
  EXPECT_TRUE(KEYWORD_HELP("", false));
  EXPECT_TRUE(KEYWORD_HELP("normal", false));
  EXPECT_FALSE(KEYWORD_HELP("SINX", false));
  EXPECT_TRUE(KEYWORD_HELP("NORM", true));
  testing::internal::GetCapturedStdout();
}

TEST_F(Help, PartialMatchingFindsEveryPageContainingTheName) {
  std::string norm = HELP("NORM", true);
  for (const char* page : {"\nBIVNORMAL Distribution\n", "\nFOLDEDNORMAL Distribution\n",
                           "\nLNNORMAL Distribution\n", "\nLOGNORMAL Distribution\n",
                           "\nNORMAL Distribution\n", "\nSHIFTLOGNORMAL Distribution\n",
                           "Function INVNORMAL(x)\n", "Function NORMAL(x)\n",
                           "Function NORMALCDF(x)\n"})
    EXPECT_EQ(COUNT(norm, page), 1) << page;
  // When a partial match finds pages, the overview is not printed.
  EXPECT_EQ(norm.find(OVERVIEW_MARK), std::string::npos);
  // Upper-cased on both sides.
  EXPECT_EQ(HELP("norm", true), norm);
  // Every page, and every symbol, for the empty name.
  std::string all = HELP("", true);
  // The empty partial name prints all 84 distribution pages, the three hidden from the PDFS list
  // included.
  EXPECT_EQ(COUNT(all, " Distribution\n"), 84);
  EXPECT_EQ(COUNT(all, "Function "), 213);
  EXPECT_EQ(COUNT(all, "Procedure "), 41);
  EXPECT_EQ(COUNT(all, " transforms parameter p into"), 17);
  // The symbol table dump is part of the empty-name output as well.
  EXPECT_NE(all.find("-------- BEGIN TABLE ------------\n"), std::string::npos);
  EXPECT_NE(all.find("\nPI{REAL Const Static}"), std::string::npos);
}

TEST_F(Help, PagesThatShareAKeywordPrintOnce) {
  EXPECT_EQ(COUNT(HELP("PLOT"), "PLOT sets up a single 2d or 3d plot"), 1);
  std::string profile = HELP("PROFILE", true);
  EXPECT_EQ(COUNT(profile, "PROFILEBEGIN(iexpr) <statements> END\n"), 1);
  // Both keywords lead to one shared page.
  EXPECT_EQ(HELP("PROFILENEXT"), HELP("profilebegin"));
  // NUMBER is also a parameter form; NUMBERS is only the topic.
  EXPECT_EQ(HELP("NUMBER"), HELP("numbers") + OUTPUT([] { PRINT_FORM_INFO(FORM_REAL); }));
  EXPECT_EQ(COUNT(HELP("SYMBOL"), "-------- BEGIN TABLE ------------\n"), 1);
  // One word, several catalogues: distribution, form and function pages.
  std::string logistic = HELP("LOGISTIC");
  size_t d = logistic.find("\nLOGISTIC Distribution\n");
  size_t f = logistic.find("LOGISTIC transforms parameter p into a new parameter p' as \n");
  size_t i = logistic.find("Function LOGISTIC(x)\n");
  // Catalogues print in a fixed order: distribution, then form, then function.
  EXPECT_TRUE(d < f && f < i) << logistic;
  // FUNCTION: the topic page, then both expression forms of that name.
  std::string function = HELP("FUNCTION");
  // The topic page comes first, then the two expression forms named FUNCTION.
  EXPECT_EQ(function.rfind("function/expressions that return a value are\n\nIDENTIFIER ", 0), 0u);
  EXPECT_NE(function.find("calls a user defined function"), std::string::npos);
  EXPECT_NE(function.find("calls an intrinsic function"), std::string::npos);
}

TEST_F(Help, ParallelTopicsMatchPartlyOnlyWherePossible) {
  // PARALLEL_OS is global, so its value is saved here and restored at the end of the test.
  bool saved = PARALLEL_OS;
  PARALLEL_OS = true;
  EXPECT_NE(HELP("PFO", true).find("PFOR is a parallelized FOR statement."), std::string::npos);
  PARALLEL_OS = false;
  // With PARALLEL_OS off, partial matching no longer reaches the PFOR topic, yet the exact name
  // below still prints it.
  EXPECT_EQ(HELP("PFO", true).find("PFOR is a parallelized FOR statement."), std::string::npos);
  EXPECT_NE(HELP("pfor").find("PFOR is a parallelized FOR statement."), std::string::npos);
  PARALLEL_OS = saved;
}

TEST_F(Help, SymbolLookup) {
  std::string pi = HELP("pi");
  EXPECT_EQ(pi.rfind("Symbol: PI{REAL Const Static}", 0), 0u) << pi;
  EXPECT_EQ(pi.find(OVERVIEW_MARK), std::string::npos);
  std::string maxiter = HELP("MAXITER");
  // MAXITER shows its start-up value, since no program has been read to change it.
  EXPECT_EQ(maxiter.rfind("Symbol: MAXITER{INTEGER Static} = 100\n", 0), 0u) << maxiter;
}

TEST_F(Help, FormAndExpressionFormPages) {
  EXPECT_EQ(HELP("loglin"),
            "LOGLIN transforms parameter p into a new parameter p' as \n"
            "p' = p*exp(XB)\n"
            "where XB is a vector of covariates and parameters.\n");
  EXPECT_EQ(OUTPUT([] { PRINT_FORM_INFO(FORM_ADD); }),
            "ADD transforms parameter p into a new parameter p' as \n"
            "p' =  p + XB\n"
            "where XB is a vector of covariates and parameters.\n");
  std::string data = OUTPUT([] { PRINT_PART_INFO(P_DATA); });
  // The tail is taken from the clause onward; if the clause were absent, find would give npos and
  // substr would throw std::out_of_range, failing the test.
  EXPECT_EQ(data.substr(data.find("where optional_form")),
            "where optional_form is: FORM = <formtype>\n"
            "<formtype> is one of\n"
            "SUMLL -- Takes the log of the likelihood and sums over the data\n"
            "SUM or SUMMATION -- Sums loglikelihoods over the data\n"
            "PROD or PRODUCT -- Takes the product of likelihoods over the data\n"
            "The default is FORM = SUMLL\n");
  std::string level = OUTPUT([] { PRINT_PART_INFO(P_LEV); });
  // 27 characters are exactly "The default is FORM = PROD" and its newline, so this checks the
  // last line of the LEVEL page.
  EXPECT_EQ(level.substr(level.size() - 27), "The default is FORM = PROD\n");
  EXPECT_EQ(OUTPUT([] { PRINT_PART_INFO(P_ARRAY); }), "Information unavailable for ARRAY\n");
  // The integration page shows the settings as they are now.
  int32_t saved_n = INTEGRATE_N;
  INTEGRATE_N = 250;
  std::string integrate = OUTPUT([] { PRINT_PART_INFO(P_INTEGRATE); });
  // The setting is restored as soon as the page is printed, so later tests see the original value
  // whatever the check below finds.
  INTEGRATE_N = saved_n;
  EXPECT_NE(integrate.find("  current values: INTEGRATE_N = 250, INTEGRATE_TOL ="),
            std::string::npos);
}

TEST_F(Help, WithPageListsEveryPlotStyle) {
  std::string with = HELP("WITH");
  EXPECT_EQ(with.rfind("WITH <string>  is an optional clause to the CURVE command\n", 0), 0u);
  EXPECT_NE(with.find("\"boxerrorbars\"    Uses 4 to 6 CURVE exprs (2d only)\n"), std::string::npos);
  EXPECT_NE(with.find("\"candlesticks\"    Uses 7 CURVE exprs (2d only)\n"), std::string::npos);
  EXPECT_NE(with.find("\"lines\"           Uses 2 (2d) or 3 (3d) CURVE exprs\n"), std::string::npos);
  EXPECT_NE(with.find("\"vector\"          Uses 4 (2d) or 5 (3d) CURVE exprs\n"), std::string::npos);
  // One " CURVE exprs" per plot style, 18 styles.
  EXPECT_EQ(COUNT(with, " CURVE exprs"), 18);
}

// Every fixed and generated page, pinned as a whole: the topic pages, the
// overview, and every distribution, form and expression-form page.
TEST_F(Help, EveryPageMatchesItsPinnedText) {
  std::string all;
  // The empty topic at the end adds the overview to the pinned text.
  for (const char* topic :
       {"TAV", "MODEL", "DATA", "IF", "BEGIN", "STATEMENTS", "REPEAT", "WHILE", "FOR", "PFOR",
        "PBEGIN", "PMODEL", "PROCEDURE", "ASSIGNMENT", "FUNCTION", "INCLUDE", "BREAK", "CONTINUE",
        "CURVE", "PLOT", "PROFILEBEGIN", "WITH", "MULTIPLOT", "EXIT", "FUNCTIONS", "PROCEDURES",
        "FORMS", "HAZARD", "PDFS", "NUMBERS", ""})
    all += HELP(topic);
  for (int d = DF_ALPHA; d < DF_END; ++d)
    all += OUTPUT([d] { PRINT_PDF_INFO(static_cast<DF_TYPE>(d)); });
  for (int f = FORM_ADD; f < FORM_HAZARD; ++f)
    all += OUTPUT([f] { PRINT_FORM_INFO(static_cast<FORM_TYPES>(f)); });
  for (int k = P_IDENT; k < P_END; ++k)
    all += OUTPUT([k] { PRINT_PART_INFO(static_cast<PART_TYPE>(k)); });

  std::string path = std::string(__FILE__);
  // The golden file is looked up in this source file's directory; if __FILE__ held no '/', rfind
  // would give npos and the whole path would be kept as the prefix.
  path = path.substr(0, path.rfind('/')) + "/help_pages.golden";
  // Binary mode reads the file's bytes unchanged, so line endings are compared exactly as they are
  // stored.
  std::ifstream in(path, std::ios::binary);
  ASSERT_TRUE(in) << "cannot read " << path;
  std::stringstream pinned;
  pinned << in.rdbuf();
  // Report the first line that differs, which says more than the whole text.
  std::vector<std::string> want = LINES(pinned.str()), got = LINES(all);
  for (size_t i = 0; i < want.size() && i < got.size(); ++i)
    ASSERT_EQ(got[i], want[i]) << "first difference at line " << i + 1;
  EXPECT_EQ(all, pinned.str());
}

}  // namespace
}  // namespace tav
