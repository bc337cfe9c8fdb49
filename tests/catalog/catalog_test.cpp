/*
 * Checks the static catalogues: distributions (DF_), built-in functions (IFN_), procedures (IPR_),
 * forms, node kinds (P_), data functions (DATF_) and plot styles. It also checks the info tables
 * indexed by their ordinals and the name tables that map words back to ordinals. Counts, spot
 * ordinals and name-length bounds pin the tables' layout. Round trips through GET_PARSE_I show
 * that each keyword finds its own entry in either case, with 0 for unknown words. The remaining
 * tests check derived facts: constraint texts and intervals for t, plot-style ranges, form range
 * values and status texts.
 */
#include <gtest/gtest.h>
#include <unistd.h>
#include <cctype>
#include <cstring>
#include <string>

#include "catalog/catalog.h"
#include "numlib/mathrules.h"

namespace tav {
namespace {

// Converts through unsigned char because std::tolower is undefined for negative char values other
// than EOF.
std::string LOWER(const std::string& s) {
  std::string out = s;
  for (char& ch : out) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
  return out;
}

// N is deduced from the array reference, so one template counts the rows with a non-empty NAME in
// any table whose rows have that field.
template <typename REC, size_t N>
int NAMED_ROWS(const REC (&table)[N]) {
  int n = 0;
  for (const REC& r : table) n += r.NAME[0] != '\0';
  return n;
}

// Each _END member lies one past the last real member, so END - 1 is the count: 84 distributions.
// FORM_END is 19, while only 17 form rows are named, because FORM_HAZARD (18) has no keyword.
TEST(Catalog, CountsOfEveryCatalogue) {
  EXPECT_EQ(DF_END - 1, 84);
  EXPECT_EQ(IFN_END - 1, 213);
  EXPECT_EQ(IPR_END - 1, 41);
  EXPECT_EQ(FORM_HAZARD - 1, 17);
  EXPECT_EQ(FORM_END, 19);
  EXPECT_EQ(P_END - 1, 24);
  EXPECT_EQ(DATF_END - 1, 5);
  EXPECT_EQ(N_CONSTRAINT_KINDS, 24);
  EXPECT_EQ(PC_END, 15);
  EXPECT_EQ(MAXWITH, 18);
  // Row 0 is the undefined member and has no name; every other row has one.
  EXPECT_EQ(NAMED_ROWS(DF_INFO), 84);
  EXPECT_EQ(NAMED_ROWS(IFN_INFO), 213);
  EXPECT_EQ(NAMED_ROWS(IPR_INFO), 41);
  EXPECT_EQ(NAMED_ROWS(FORM_INFO), 17);
  EXPECT_EQ(NAMED_ROWS(PART_INFO), 24);
  EXPECT_EQ(NAMED_ROWS(WITH_INFO), 18);
}

// Each case pairs a member with the ordinal it must have. The name column is only a label for a
// failure, and it may differ from the member's spelling: DF_EXPO is "EXPONENTIAL" and IFN_GCD is
// "GCF".
TEST(Catalog, EnumerationOrderSpotChecks) {
  struct {
    int value, ordinal;
    const char* name;
  } const cases[] = {
      {DF_ALPHA, 1, "ALPHA"},                  {DF_ATRESIA, 4, "ATRESIA"},
      {DF_EXPO, 16, "EXPONENTIAL"},             {DF_GAMMA, 22, "GAMMA"},
      {DF_LINEARHAZ, 44, "LINEARHAZARD"},       {DF_LOGISTIC, 48, "LOGISTIC"},
      {DF_LOGSERIES_, 50, "LOGSERIES"},         {DF_NORMAL, 57, "NORMAL"},
      {DF_SHIFTEXP, 70, "SHIFTEXPONENTIAL"},    {DF_ZIPF, 84, "ZIPF"},
      {IFN_ABS, 1, "ABS"},                      {IFN_AND, 3, "ANDF"},
      {IFN_GAMMA, 73, "GAMMA"},                 {IFN_GCD, 74, "GCF"},
      {IFN_ISEQ, 103, "ISEQ"},                  {IFN_INSERTSTR, 104, "INSERTSTR"},
      {IFN_LOGIST, 129, "LOGISTIC"},            {IFN_NOW, 142, "NOW"},
      {IFN_NOT, 143, "NOTF"},                   {IFN_ZETA, 213, "ZETA"},
      {IPR_ARRAY2DATA, 1, "ARRAYTODATA"},       {IPR_DUMPSYM, 10, "DUMPSYMBOL"},
      {IPR_OPENAPPND, 23, "OPENAPPEND"},        {IPR_WRITEPLOTLN, 41, "WRITEPLOTLN"},
      {FORM_ADD, 1, "ADD"},                     {FORM_LOGISTIC, 11, "LOGISTIC"},
      {FORM_REAL, 15, "NUMBER"},                {FORM_POWEREXP, 17, "POWEREXP"},
      {P_IDENT, 1, "IDENTIFIER"},               {P_IFN, 9, "FUNCTION"},
      {P_LEV, 12, "LEVEL"},                     {P_QUANT, 22, "QUANTILE"},
      {P_SUMMATION, 24, "SUMMATION"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.value, c.ordinal) << c.name;
  // The info tables are indexed by the member itself, so a row's NAME must sit at the member's
  // ordinal, not merely in the right order.
  EXPECT_STREQ(DF_INFO[DF_EXPO].NAME, "EXPONENTIAL");
  EXPECT_STREQ(DF_INFO[DF_SHIFTEXP].NAME, "SHIFTEXPONENTIAL");
  EXPECT_STREQ(IFN_INFO[IFN_INSERTSTR].NAME, "INSERTSTR");
  EXPECT_STREQ(IFN_INFO[IFN_LOGIST].NAME, "LOGISTIC");
  EXPECT_STREQ(IPR_INFO[IPR_OPENAPPND].NAME, "OPENAPPEND");
  EXPECT_STREQ(FORM_INFO[FORM_REAL].NAME, "NUMBER");
  EXPECT_STREQ(PART_INFO[P_UFUNCTION].NAME, "FUNCTION");
  EXPECT_STREQ(DATF_STR[DATF_PRODUCT], "PRODUCT");
  // Index 11 of WITH_INFO is "linespoints"; the plot-style lookup test depends on where this row
  // sits.
  EXPECT_STREQ(WITH_INFO[11].NAME, "linespoints");
}

// N is the declared argument count of a function or procedure: 5 for STRINGREPLACE, 0 for TODAY,
// and ANY_COUNT for WRITELN.
TEST(Catalog, EntryFactsOfFunctionsAndProcedures) {
  EXPECT_EQ(IFN_INFO[IFN_STRINGREPLACE].N, 5);
  EXPECT_STREQ(IFN_INFO[IFN_STRINGREPLACE].INFO,
               "x1 with x3 replacing x2; x4=first only; x5=case sensitive");
  EXPECT_EQ(IFN_INFO[IFN_TODAY].N, 0);
  EXPECT_EQ(IFN_INFO[IFN_EARTHDIST].N, 4);
  EXPECT_STREQ(IFN_INFO[IFN_ABS].INFO, " |x|, the absolute value of x");
  EXPECT_EQ(IPR_INFO[IPR_WRITELN].N, ANY_COUNT);
  EXPECT_EQ(IPR_INFO[IPR_PTRANSFORM].N, 3);
  EXPECT_EQ(IPR_INFO[IPR_DUMPTAB].N, 0);
  EXPECT_STREQ(IPR_INFO[IPR_FINISHPLOT].INFO,
               "Closes plotfile, generates (pauses if true) a plot");
}

// A range-for walks each whole array, row 0 included, so the unnamed rows must also meet the
// bounds. Only function rows are also checked for a non-negative N.
TEST(Catalog, FieldWidthsStayWithinTheirLimits) {
  for (const auto& r : DF_INFO) EXPECT_LE(std::strlen(r.NAME), 17u) << r.NAME;
  for (const auto& r : IFN_INFO) {
    EXPECT_LE(std::strlen(r.NAME), 15u) << r.NAME;
    EXPECT_LE(std::strlen(r.INFO), 58u) << r.NAME;
    EXPECT_GE(r.N, 0) << r.NAME;
    EXPECT_LE(r.N, MAX_IFN_PARAMS) << r.NAME;
  }
  for (const auto& r : IPR_INFO) {
    EXPECT_LE(std::strlen(r.NAME), 12u) << r.NAME;
    EXPECT_LE(std::strlen(r.INFO), 52u) << r.NAME;
    EXPECT_LE(r.N, MAX_IPR_PARAMS) << r.NAME;
  }
  for (const auto& r : FORM_INFO) EXPECT_LE(std::strlen(r.NAME), 11u) << r.NAME;
  for (const auto& r : PART_INFO) EXPECT_LE(std::strlen(r.NAME), 14u) << r.NAME;
  for (const char* s : PC_STR) EXPECT_LE(std::strlen(s), 20u) << s;
  for (const char* s : ZSTAT_STR) EXPECT_LE(std::strlen(s), 50u) << s;
}

// Every keyword is found under its own ordinal, in any letter case; the one
// exception is FUNCTION among the node kinds, where the later entry wins.
TEST(Catalog, EveryKeywordRoundTripsThroughItsNameTable) {
  // Distribution and function names are looked up both as stored and in lower case; the later
  // loops try only the lower-case form.
  for (int d = DF_ALPHA; d < DF_END; ++d) {
    EXPECT_EQ(GET_PARSE_I(DF_INFO[d].NAME, DF_NAMES()), d) << DF_INFO[d].NAME;
    EXPECT_EQ(GET_PARSE_I(LOWER(DF_INFO[d].NAME), DF_NAMES()), d) << DF_INFO[d].NAME;
  }
  for (int f = IFN_ABS; f < IFN_END; ++f) {
    EXPECT_EQ(GET_PARSE_I(IFN_INFO[f].NAME, IFN_NAMES()), f) << IFN_INFO[f].NAME;
    EXPECT_EQ(GET_PARSE_I(LOWER(IFN_INFO[f].NAME), IFN_NAMES()), f) << IFN_INFO[f].NAME;
  }
  for (int p = IPR_ARRAY2DATA; p < IPR_END; ++p)
    EXPECT_EQ(GET_PARSE_I(LOWER(IPR_INFO[p].NAME), IPR_NAMES()), p) << IPR_INFO[p].NAME;
  for (int f = FORM_ADD; f < FORM_HAZARD; ++f)
    EXPECT_EQ(GET_PARSE_I(LOWER(FORM_INFO[f].NAME), FORM_NAMES()), f) << FORM_INFO[f].NAME;
  // PART_NAMES has two rows named FUNCTION, so the loop expects P_IFN for both of them.
  for (int k = P_IDENT; k < P_END; ++k) {
    int want = k == P_UFUNCTION ? P_IFN : k;
    EXPECT_EQ(GET_PARSE_I(LOWER(PART_INFO[k].NAME), PART_NAMES()), want) << PART_INFO[k].NAME;
  }
  for (int w = DATF_SUMLL; w < DATF_END; ++w)
    EXPECT_EQ(GET_PARSE_I(LOWER(DATF_STR[w]), DATF_NAMES()), w) << DATF_STR[w];
}

// Only whole words match. "NORM" is a prefix of NORMAL and "SINX" runs past SIN, so both give 0,
// as does the empty word.
TEST(Catalog, UnknownWordsAndNearMissesYieldZero) {
  EXPECT_EQ(GET_PARSE_I("NORM", DF_NAMES()), 0);
  EXPECT_EQ(GET_PARSE_I("", IFN_NAMES()), 0);
  EXPECT_EQ(GET_PARSE_I("SINX", IFN_NAMES()), 0);
  EXPECT_EQ(GET_PARSE_I("HAZARD", FORM_NAMES()), 0);  // FORM_HAZARD has no keyword
  EXPECT_EQ(GET_PARSE_I("EXPO", DF_NAMES()), 0);      // member names are no keywords
  // Case folding is bit 5 only: a word that differs in a non-letter differs.
  EXPECT_EQ(GET_PARSE_I("LOG1O", IFN_NAMES()), 0);
}

// CLASSIFY_WORD looks one word up in every catalogue and returns one code per catalogue, each 0
// where the word is unknown. For example, "gamma" is both a function and a distribution but no
// procedure.
TEST(Catalog, OneWordKnownToSeveralCatalogues) {
  CATALOG_CODES gamma = CLASSIFY_WORD("gamma");
  EXPECT_EQ(gamma.IFN, IFN_GAMMA);
  EXPECT_EQ(gamma.DFN, DF_GAMMA);
  EXPECT_EQ(gamma.IPR, IPR_UNDEF);
  CATALOG_CODES logistic = CLASSIFY_WORD("Logistic");
  EXPECT_EQ(logistic.IFN, 129);
  EXPECT_EQ(logistic.DFN, 48);
  EXPECT_EQ(logistic.FORM, 11);
  EXPECT_EQ(CLASSIFY_WORD("DEC").IFN, IFN_DEC);
  EXPECT_EQ(CLASSIFY_WORD("DEC").IPR, IPR_DEC);
  EXPECT_EQ(CLASSIFY_WORD("EXEC").IPR, IPR_EXEC);
  CATALOG_CODES product = CLASSIFY_WORD("PRODUCT");
  EXPECT_EQ(product.PART, P_PRODUCT);
  EXPECT_EQ(product.DATF, DATF_PRODUCT);
  EXPECT_EQ(CLASSIFY_WORD("FUNCTION").PART, P_IFN);
  CATALOG_CODES none = CLASSIFY_WORD("x1");
  // Adding the six codes checks them together. The first code is converted with int{...}, so the
  // sum is computed as an int.
  EXPECT_EQ(int{none.DFN} + none.PART + none.IFN + none.IPR + none.FORM + none.DATF, 0);
}

// "Form" and "FORM" fold to the same key, so the second SET_PARSE_I replaces 69 with 82. "forms"
// finds nothing, since it is not the whole stored word.
TEST(Catalog, ParseTableOverwritesAndFoldsCase) {
  PARSE_TABLE t;
  SET_PARSE_I("Form", 69, t);
  SET_PARSE_I("FORM", 82, t);
  EXPECT_EQ(GET_PARSE_I("form", t), 82);
  EXPECT_EQ(GET_PARSE_I("forms", t), 0);
}

// P_CNS points to a shared constraint array, and entry N holds C_HAZ when the distribution has a
// hazard term. For normal, N = 2 and entry 2 is C_HAZ; for Siler (CNS_18), N = 5 and entry 5 is
// C_HAZ.
TEST(Catalog, DistributionShapeFacts) {
  const DF_INFO_REC& normal = DF_INFO[DF_NORMAL];
  EXPECT_FALSE(normal.IS_DISC);
  EXPECT_EQ(normal.N, 2);
  EXPECT_EQ(normal.N_TIME, 4);
  EXPECT_TRUE(normal.HASHAZ);
  EXPECT_EQ(normal.T_CNS, C_NONE);
  EXPECT_EQ(normal.P_CNS, &CNS_5);
  EXPECT_EQ((*normal.P_CNS)[1], C_GTZERO);
  EXPECT_EQ((*normal.P_CNS)[2], C_HAZ);  // entry N+1: the hazard term
  EXPECT_EQ((*normal.P_CLASS)[0], PC_LOCATION);

  const DF_INFO_REC& hgeo = DF_INFO[DF_HYPERGEOMETRIC];
  EXPECT_TRUE(hgeo.IS_DISC);
  EXPECT_EQ(hgeo.N, 3);
  EXPECT_EQ(hgeo.T_CNS, C_SP10);
  EXPECT_STREQ((*hgeo.P_NAME)[1], "m");
  EXPECT_EQ((*hgeo.P_CNS)[1], C_SP9);
  EXPECT_EQ((*hgeo.P_CLASS)[2], PC_NUMB);

  const DF_INFO_REC& biv = DF_INFO[DF_BIVNORMAL];
  EXPECT_EQ(biv.N, 5);
  EXPECT_EQ(biv.N_TIME, 8);
  EXPECT_STREQ((*biv.P_NAME)[4], "r");
  EXPECT_EQ((*biv.P_CNS)[4], C_CORR);
  EXPECT_EQ((*biv.P_CLASS)[4], PC_CORR);

  const DF_INFO_REC& atresia = DF_INFO[DF_ATRESIA];
  EXPECT_EQ(atresia.N_TIME, 3);
  EXPECT_TRUE(atresia.SECRET);
  EXPECT_EQ((*atresia.P_CLASS)[2], PC_MHAZ);

  const DF_INFO_REC& siler = DF_INFO[DF_SILER];
  EXPECT_EQ(siler.N, 5);
  EXPECT_EQ(siler.P_CNS, &CNS_18);
  EXPECT_EQ((*siler.P_CNS)[5], C_HAZ);
  EXPECT_STREQ((*siler.P_NAME)[3], "a3");
  EXPECT_EQ((*siler.P_CLASS)[5], PC_RATE);

  EXPECT_FALSE(DF_INFO[DF_BERNOULLITRIAL].HASHAZ);
  EXPECT_FALSE(DF_INFO[DF_UNIFORM].HASHAZ);
  EXPECT_TRUE(DF_INFO[DF_RECTANGULAR].HASHAZ);
  EXPECT_EQ(DF_INFO[DF_FDEPLETE].N_TIME, 3);
  EXPECT_EQ(DF_INFO[DF_ZIPF].T_CNS, C_GEONE);
}

// The names of rows marked SECRET are gathered in ordinal order, each followed by one space, so
// the expected text fixes both the set and the order.
TEST(Catalog, OnlyThreeDistributionsAreHidden) {
  std::string hidden;
  for (int d = DF_ALPHA; d < DF_END; ++d)
    if (DF_INFO[d].SECRET) hidden += std::string(DF_INFO[d].NAME) + " ";
  EXPECT_EQ(hidden, "ATRESIA FDEPLETE FL2PT ");
}

// The parameters plus one slot for a hazard term must fit MAX_DF_PARAMS. Each of the first N
// parameter names has one or two characters.
TEST(Catalog, EveryDistributionStaysWithinTheParameterLimits) {
  for (int d = DF_ALPHA; d < DF_END; ++d) {
    const DF_INFO_REC& r = DF_INFO[d];
    EXPECT_LE(r.N + (r.HASHAZ ? 1 : 0), MAX_DF_PARAMS) << r.NAME;
    EXPECT_LE(r.N_TIME, MAX_DF_VARS) << r.NAME;
    for (int i = 0; i < r.N; ++i) {
      EXPECT_NE((*r.P_NAME)[i][0], '\0') << r.NAME << " parameter " << i + 1;
      EXPECT_LE(std::strlen((*r.P_NAME)[i]), 2u) << r.NAME;
    }
  }
}

// x names the variable that is shown. The other parameters come from the names table, for example
// C_SP9 with PNAME_HGEO gives "1 <= m <= n", and C_NONE uses x on both sides of an unbounded
// range.
TEST(Catalog, ConstraintDisplayTexts) {
  struct {
    CONSTRAINT_TYPE kind;
    const char* x;
    const PNAME_INFO_TYPE* names;
    const char* text;
  } const cases[] = {
      {C_GTZERO, "b", &PNAME_STD, "0 < b < +oo"},
      {C_GEZERO, "t", &PNAME_STD, "0 <= t < +oo"},
      {C_PROB, "p", &PNAME_PN, "0 <= p <= 1"},
      {C_CORR, "r", &PNAME_BIV, "-1 <= r <= 1"},
      {C_HAZ, "c", &PNAME_STD, "-oo < c < +oo"},
      {C_SP1A, "t", &PNAME_HC, "t >= a"},  // the a is literal text
      {C_SP1B, "t", &PNAME_STD, "a >= t"},
      {C_SP3, "t", &PNAME_STD, "ta < t < tw"},
      {C_SP4, "t", &PNAME_STD, "t >= a + b"},
      {C_SP5A, "t", &PNAME_STD, "a <= t <= a + b"},
      {C_SP6, "t", &PNAME_STD, "a <= t <= a + 4*b"},
      {C_SP7, "t", &PNAME_STD, "-pi < (t-a)/b < pi"},
      {C_SP8, "t", &PNAME_STD, "a - b <= t <= a + b"},
      {C_SP9, "m", &PNAME_HGEO, "1 <= m <= n"},
      {C_SP10, "t", &PNAME_HGEO, "max(0, m-n+n*p) <= t <= min(m, n*p)"},
      {C_SP11, "a", &PNAME_STD, "0 < a < 2*pi"},
      {C_SP13, "m", &PNAME_HGEO, "Unknown constraints on m"},
      {C_NONE, "ux", &PNAME_BIV, "-oo < ux < +oo"},
  };
  for (const auto& c : cases) EXPECT_EQ(CONSTRAINT_TEXT(c.kind, c.x, *c.names), c.text);
}

// A style is found when it begins with a table name, compared case-sensitively, and the first such
// row wins. "linespoints linetype 1" therefore stops at lines, and "line" matches nothing.
TEST(Catalog, PlotStyleLookup) {
  struct {
    const char* style;
    bool found;
    int min, max;
    bool three;
  } const cases[] = {
      {"linespoints linetype 1", true, 2, 2, true},  // the lines entry comes first
      {"Linespoints", false, 2, 2, false},           // case-sensitive
      {"errorbars", true, 3, 4, false},
      {"boxxyerrorbars", true, 4, 7, false},
      {"vector", true, 4, 4, true},
      {"line", false, 2, 2, false},  // shorter than every name
      {"", false, 2, 2, false},
  };
  for (const auto& c : cases) {
    // Starting at 2, 2 and false shows that a failed lookup leaves lo, hi and three unchanged.
    int lo = 2, hi = 2;
    bool three = false;
    EXPECT_EQ(GET_WITH_RANGE(c.style, lo, hi, three), c.found) << c.style;
    EXPECT_EQ(lo, c.min) << c.style;
    EXPECT_EQ(hi, c.max) << c.style;
    EXPECT_EQ(three, c.three) << c.style;
  }
}

// MINV and MAXV are range codes: logit runs from 0 to 1 and Fisher from -1. FORM_START_CODE gives
// 1 for EXPADD and 0 for the other forms checked here.
TEST(Catalog, FormRangeCodesAndStartCodes) {
  EXPECT_EQ(FORM_INFO[FORM_LOGIT].MINV, 0);
  EXPECT_EQ(FORM_INFO[FORM_LOGIT].MAXV, 1);
  EXPECT_EQ(FORM_START_CODE(FORM_LOGIT), 0);
  EXPECT_EQ(FORM_START_CODE(FORM_EXPADD), 1);
  EXPECT_EQ(FORM_START_CODE(FORM_FISHER), 0);
  EXPECT_EQ(FORM_START_CODE(FORM_REAL), 0);
  EXPECT_EQ(FORM_INFO[FORM_FISHER].MINV, -1);
}

// SET_MIN_MAX_T bounds t from a, b and c. C_SP6 with a=2, b=3 gives 2..2+4*3=14. C_SP10 with
// p=0.5, m=3, n=10 gives max(0,3-10+5)=0 to min(3,5)=3; with m=8 it gives max(0,1)... wait,
// max(0,8-10+5)=3 to min(8,5)=5.
TEST(Catalog, TimeIntervalsOfTheConstraintKinds) {
  const double oo = NUMERICINFIN;
  struct {
    CONSTRAINT_TYPE kind;
    double a, b, c, tmin, tmax;
  } const cases[] = {
      {C_GTZERO, 5, 5, 5, 0, oo},
      {C_PROB, 5, 5, 5, 0, 1},
      {C_CORR, 5, 5, 5, -1, 1},
      {C_SP1A, 2, 5, 5, 2, oo},
      {C_SP1B, 2, 5, 5, -oo, 2},
      {C_SP4, 2, 3, 5, 5, oo},
      {C_SP6, 2, 3, 5, 2, 14},
      {C_SP7, 1, 2, 5, 1 - 2 * PI, 1 + 2 * PI},
      {C_SP8, 1, 2, 5, -1, 3},
      {C_SP9, 5, 5, 7, 1, 7},
      {C_SP10, 0.5, 3, 10, 0, 3},  // hypergeometric p = 0.5, m = 3, n = 10
      {C_SP10, 0.5, 8, 10, 3, 5},
      {C_SP12, 0.5, 3, 10, 3, 18},
      {C_SP13, 0.5, 3, 10, 0, 5},
      {C_SP16, 5, 3, 5, -0.5, oo},
      {C_NONE, 5, 5, 5, -oo, oo},
  };
  for (const auto& c : cases) {
    double lo = 0, hi = 0;
    SET_MIN_MAX_T(c.kind, c.a, c.b, c.c, lo, hi);
    EXPECT_DOUBLE_EQ(lo, c.tmin) << CONSTRAINT_INFO[c.kind].TEXT;
    EXPECT_DOUBLE_EQ(hi, c.tmax) << CONSTRAINT_INFO[c.kind].TEXT;
  }
}

// C_HAZ has no interval for t, so the call ends the process with status 1 and a funct error.
TEST(CatalogDeathTest, HazardKindHasNoTimeInterval) {
  double lo = 0, hi = 0;
  // The report goes to standard output; death tests read standard error.
  EXPECT_EXIT(
      {
        dup2(2, 1);
        SET_MIN_MAX_T(C_HAZ, 1, 1, 1, lo, hi);
      },
      ::testing::ExitedWithCode(1), "Error \\(funct\\): Internal error finding constraints\n");
}

// Codes -2 and 2 stand for the infinity patterns; -1, 0 and 1 map to their own values.
TEST(Catalog, FormRangeValues) {
  EXPECT_EQ(FORM_RANGE_VALUE(-2), NEGINFPATTERN);
  EXPECT_EQ(FORM_RANGE_VALUE(-1), -1.0);
  EXPECT_EQ(FORM_RANGE_VALUE(0), 0.0);
  EXPECT_EQ(FORM_RANGE_VALUE(1), 1.0);
  EXPECT_EQ(FORM_RANGE_VALUE(2), INFPATTERN);
}

// Spot checks of the status, statistic and parameter-class texts, including "?" for PC_UNDEF.
TEST(Catalog, StatusTexts) {
  EXPECT_STREQ(ZSTAT_STR[ZSTAT_CONVERGED], "Converged normally");
  EXPECT_STREQ(ZSTAT_STR[ZSTAT_NOTCONVERGED], "Did not converge");
  EXPECT_STREQ(ZSTAT_STR[ZSTAT_ZERONOTBOUND], "Trouble converging in one dimension");
  EXPECT_STREQ(DSTATS_STR[DSUMSQ], "SUMSQ");
  EXPECT_STREQ(DSTATS_STR[DMAX], "MAX");
  EXPECT_STREQ(PC_STR[PC_AGE], "Age-dependent hazard");
  EXPECT_STREQ(PC_STR[PC_UNDEF], "?");
  EXPECT_STREQ(PC_STR[PC_DF], "Degrees of freedom");
}

}  // namespace
}  // namespace tav
