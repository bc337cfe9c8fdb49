/*
 * Tests the DATA statement parser through the shared ParseTest fixture. Each case parses source
 * text into a statement list and requires the whole input to be consumed. It then inspects the
 * resulting DATA_VARS_TYPE, the built-in INPUT_* symbols that each DATA statement refreshes, and
 * the per-variable statistic symbols. Error cases run the parse under EXPECT_EXIT and compare the
 * exact report, since a parse error ends the process with code 1. The trace test switches the
 * global DEBUG_PARSE on only around captured parses and back off, so other tests produce no trace
 * output.
 */
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "lang/modelparse.h"
#include "parse_fixture.h"

namespace tav {
namespace {

class DataParse : public ParseTest {
 protected:
  // Matching _EOF after the statements makes trailing, unparsed text fail the test instead of
  // being silently ignored.
  static STATEMENT_PTR BODY(const std::string& text) {
    STATEMENT_PTR list = STATEMENTS_OF(text);
    MATCH(_EOF);
    return list;
  }

  // The kind check uses EXPECT rather than ASSERT, so the D member is still returned after a
  // failed check.
  static DATA_VARS_TYPE* SPEC(const std::string& text) {
    STATEMENT_PTR s = BODY(text);
    EXPECT_EQ(s->WHATSTA, ST_DATA);
    return s->D;
  }

  // Values are read 1-based, from 1 through SIZE, so a symbol of SIZE 0 yields an empty vector.
  static std::vector<int32_t> INTEGERS(const char* name) {
    const SYM_ENTRY_TYPE* sym = FIND_SYM_P(name);
    std::vector<int32_t> values;
    for (int32_t k = 1; k <= sym->SIZE; ++k) values.push_back(GET_I_VALUE(sym, k));
    return values;
  }
};

// The expected report is matched literally, with a trailing newline appended to the message.
#define EXPECT_PARSE_ERROR(text, message)                             \
  EXPECT_EXIT(DIES_REPORTING(BODY(text)), testing::ExitedWithCode(1), \
              LITERALLY(std::string(message) + "\n"))

TEST_F(DataParse, FieldsLinesAndComputedVariables) {
  STATEMENT_PTR st = BODY("DATA x FIELD 1 y FIELD 2 LINE 2 z = x + y END");
  ASSERT_EQ(st->WHATSTA, ST_DATA);
  EXPECT_EQ(st->COL, 43);  // at the closing END
  const DATA_VARS_TYPE* d = st->D;
  EXPECT_EQ(d->NUMBV_P, 3);
  EXPECT_EQ(d->COLS, 3);
  EXPECT_EQ(d->LINESPEROBS, 2);
  EXPECT_EQ(d->IN_FIELD, (std::vector<int32_t>{1, 2, 0}));
  EXPECT_EQ(d->ON_LINE, (std::vector<int32_t>{1, 2, 1}));
  // Only a variable written with "= expression" gets a transform; x has none.
  EXPECT_EQ(d->XFORM[0], nullptr);
  EXPECT_EQ(TREE(d->XFORM[2]), "ADD(x, y)");
  // At parse time no observations have been read, so the count is 0 and there is no data buffer.
  EXPECT_EQ(d->N_OBS, 0);
  EXPECT_EQ(d->IDATA, nullptr);
  // The built-ins show the statement parsed last.
  EXPECT_EQ(INTEGERS("INPUT_FIELD"), (std::vector<int32_t>{1, 2, 0}));
  EXPECT_EQ(INTEGERS("INPUT_LINE"), (std::vector<int32_t>{1, 2, 1}));
  const SYM_ENTRY_TYPE* names = FIND_SYM_P("INPUT_NAME");
  ASSERT_EQ(names->SIZE, 3);
  // INPUT_NAME holds symbol pointers rather than text, indexed 1-based, so element 2 is y.
  EXPECT_EQ(GET_P_VALUE(names, 2), FIND_SYM_P("y"));
  EXPECT_TRUE(MATCH_SPECIAL(names, SP_CONST));
  // Each variable is a static REAL data variable holding its index.
  for (int32_t j = 1; j <= 3; ++j) {
    const SYM_ENTRY_TYPE* v = d->NAME[static_cast<size_t>(j - 1)];
    EXPECT_EQ(v->STYPE, S_REAL_);
    EXPECT_TRUE(MATCH_SPECIAL(v, SP_ISDATA));
    EXPECT_TRUE(MATCH_SPECIAL(v, SP_STATIC));
    // The cell holds the variable's 1-based position in the statement: x=1, y=2, z=3.
    EXPECT_EQ(*static_cast<double*>(v->TP), j);
  }
  // A later DATA statement overwrites the built-ins with its own single variable's values.
  SPEC("DATA w FIELD 3 END");
  EXPECT_EQ(INTEGERS("INPUT_FIELD"), (std::vector<int32_t>{3}));
}

TEST_F(DataParse, StatisticsVariablesHoldInfinityOfTheirOwn) {
  const DATA_VARS_TYPE* d = SPEC("DATA age FIELD 1 END");
  const char* const stats[] = {"SUM", "SUMSQ", "MEAN", "VAR", "STDEV", "MIN", "MAX"};
  // STATS is indexed by the statistic code itself, while the name array is offset by one.
  for (int k = DSUM; k < DSTAT_END; ++k) {
    const SYM_ENTRY_TYPE* s = FIND_SYM_P(std::string("age.") + stats[k - 1]);
    ASSERT_NE(s, nullptr) << stats[k - 1];
    EXPECT_EQ(d->STATS[0][static_cast<size_t>(k)], s);
    EXPECT_EQ(GET_R_VALUE(s, 1), NUMERICINFIN);
    // A private cell: not the storage of the built-in INFINITY.
    EXPECT_NE(s->TP, FIND_SYM_P("INFINITY")->TP);
  }
}

TEST_F(DataParse, FieldAndLineNumbersAreConstantsEvaluatedNow) {
  const DATA_VARS_TYPE* d = SPEC("DATA a FIELD 1 + 2 LINE 2 * 2 = a * 2, b FIELD 3 = 7 END");
  EXPECT_EQ(d->IN_FIELD, (std::vector<int32_t>{3, 3}));
  EXPECT_EQ(d->ON_LINE, (std::vector<int32_t>{4, 1}));
  EXPECT_EQ(d->LINESPEROBS, 4);
  EXPECT_EQ(TREE(d->XFORM[0]), "MULTIPLY(a, 2)");
  EXPECT_EQ(TREE(d->XFORM[1]), "7");
  EXPECT_PARSE_ERROR("DATA x FIELD 0 END", "Expected a positive constant instead of 0");
  EXPECT_PARSE_ERROR("DATA x FIELD 1 LINE 1 - 3 END", "Expected a positive constant instead of -2");
  EXPECT_PARSE_ERROR("DATA x FIELD 1.5 END", "FIELD and LINE numbers must be INTEGER.  Found REAL");
  // n is an ordinary assignment, so it has no value while parsing and cannot be folded into a
  // constant.
  EXPECT_PARSE_ERROR("n = 2 DATA x FIELD n END",
                     "FIELD or LINE number uses n, which has no value while parsing");
  // A FIELD number must follow a DATA variable's name, so a bare number there is reported with the
  // list of expected tokens.
  EXPECT_EXIT(DIES_REPORTING(BODY("DATA x 1 END")), testing::ExitedWithCode(1),
              LITERALLY("The bad token is: 1\nOne of the following was expected: \n    FIELD\n"));
  EXPECT_EXIT(DIES_REPORTING(BODY("DATA x FIELD 1 5 END")), testing::ExitedWithCode(1),
              LITERALLY("The bad token is: 5\nOne of the following was expected: \n    END\n"));
}

TEST_F(DataParse, KeepAndDropConditionsInOrder) {
  // x's two conditions are chained through NEXT in source order. The list after the comma belongs
  // to y, which is the second variable.
  const DATA_VARS_TYPE* d = SPEC("DATA x FIELD 1 KEEPIF x > 0 DROPIF x = 5, y = x KEEPIF TRUE END");
  const KEEP_TYPE* k = d->KEEPL[0];
  ASSERT_NE(k, nullptr);
  EXPECT_EQ(k->KEEP, KEEP_IF);
  EXPECT_EQ(TREE(k->EXPR), "ISGT(x, 0)");
  ASSERT_NE(k->NEXT, nullptr);
  EXPECT_EQ(k->NEXT->KEEP, DROP_IF);
  EXPECT_EQ(k->NEXT->NEXT, nullptr);
  EXPECT_EQ(d->KEEPL[1]->KEEP, KEEP_IF);
  // The condition's expression must be Boolean; a plain REAL variable is refused.
  EXPECT_PARSE_ERROR("DATA q FIELD 1 KEEPIF q END", "Boolean expression was expected ");
}

TEST_F(DataParse, ExistingNamesAreRefusedButFrequency) {
  // PI is a predefined symbol, and a name that is already defined cannot become a DATA variable.
  EXPECT_PARSE_ERROR("DATA PI FIELD 1 END",
                     "\"PI\" already exists.  It cannot be a DATA variable.");
  EXPECT_PARSE_ERROR("DATA x FIELD 1 END DATA x FIELD 2 END",
                     "\"x\" already exists.  It cannot be a DATA variable.");
  // A duplicate inside a single statement is refused just as one across statements is.
  EXPECT_PARSE_ERROR("DATA x = 1.0, x = 2.0 END",
                     "\"x\" already exists.  It cannot be a DATA variable.");
  // FREQ written in upper case binds to the data variable that exists.
  const DATA_VARS_TYPE* first = SPEC("DATA FREQ FIELD 1 END");
  SYM_ENTRY_TYPE* freq = FIND_SYM_P("FREQ");
  const DATA_VARS_TYPE* second = SPEC("DATA t FIELD 1 FREQ FIELD 2 END");
  // Reusing FREQ binds the existing symbol rather than creating a new one, and its statistics
  // array is shared with the first statement's.
  EXPECT_EQ(second->NAME[1], freq);
  EXPECT_EQ(second->STATS[1], first->STATS[0]);
  // Lower-case freq is refused because the name already exists, while FREQ in upper case is
  // accepted; both FREQ lines are also refused within a single statement.
  EXPECT_PARSE_ERROR("DATA freq FIELD 1 END",
                     "\"freq\" already exists.  It cannot be a DATA variable.");
  EXPECT_PARSE_ERROR("DATA FREQ FIELD 1 FREQ FIELD 2 END",
                     "\"FREQ\" already exists.  It cannot be a DATA variable.");
  // Only a data variable can serve as one.
  EXPECT_PARSE_ERROR("FREQUENCY = 1.0 DATA FREQUENCY FIELD 1 END",
                     "\"FREQUENCY\" already exists.  It cannot be a DATA variable.");
}

TEST_F(DataParse, ParseTraces) {
  DEBUG_PARSE = true;
  std::string out = CAPTURED([] { BODY("DATA x FIELD 1 z = x + 1 END"); });
  DEBUG_PARSE = false;
  for (const char* line : {"== Begin DATA stmt\n", "created data var # 1 \"x\"\n",
                           "Setup x field 1 line 1\n", "created data var # 2 \"z\"\n",
                           "Setup z field 0 line 1\nAdded transform that begins FUNCTION\n",
                           "== End DATA stmt\n"})
    EXPECT_NE(out.find(line), std::string::npos) << line;
  // FREQ is created first without tracing, so the traced statement below reuses it.
  BODY("DATA FREQ FIELD 1 END");
  DEBUG_PARSE = true;
  out = CAPTURED([] { BODY("DATA FREQ FIELD 2 END"); });
  DEBUG_PARSE = false;
  // Even when reused, FREQ is reported as data variable number 1 of the new statement, because
  // numbering restarts in each statement.
  EXPECT_NE(out.find("var # 1 \"FREQ\"\n"), std::string::npos);
}

}  // namespace
}  // namespace tav
