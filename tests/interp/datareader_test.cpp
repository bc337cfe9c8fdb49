/*
 * Tests how DATA statements read a data file into columns of numbers, with their statistics,
 * counts and printed listings. Each test writes a small file into a fresh temporary directory and
 * points DATAFILENAME at it. It then parses a DATA statement and runs READDATA on it, and inspects
 * the globals and symbols the reader leaves behind. Failing reads run in a death test that needs
 * exit code 1 and the exact message. Settings a test changes, such as INPUT_SKIP, CREATE_OBS,
 * DEBUG or VERBOSE, are put back before any later read that must not see them.
 */
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "interp/datareader.h"
#include "lang/parse_fixture.h"
#include "lang/stmtparse.h"
#include "numlib/numtext.h"

namespace tav {
namespace {

// Fixture that gives each test its own scratch directory and wraps the parse, run and inspect
// steps shared by every test.
class DataRead : public ParseTest {
 protected:
  void SetUp() override {
    ParseTest::SetUp();
    // mkdtemp rewrites the X's in place, so the template must be a writable array rather than a
    // pointer to a literal.
    char dir[] = "/tmp/tav-data-XXXXXX";
    // ASSERT ends the test at once, so no later step writes into an unfilled template path.
    ASSERT_NE(mkdtemp(dir), nullptr);
    DIR = dir;
    // These listings are off by default so that captured output holds only what a test switches on
    // itself.
    SET_INTERNAL_B("PRINT_COUNTS", false);
    SET_INTERNAL_B("PRINT_DATA_STATS", false);
    SET_INTERNAL_B("PRINT_BASIC", false);
  }

  void TearDown() override {
    // The quotes keep the shell from splitting the path; a failed removal is only recorded, so the
    // base TearDown still runs.
    std::string cleanup = "rm -rf '" + DIR + "'";
    EXPECT_EQ(std::system(cleanup.c_str()), 0);
    ParseTest::TearDown();
  }

  // Writes a data file and makes it the one DATA statements read.
  std::string DATAFILE(const std::string& contents, const std::string& name = "d.dat") {
    std::string path = DIR + "/" + name;
    // The unnamed stream closes at the end of this statement, so the file is complete before any
    // read; binary mode keeps \r line ends exactly as written.
    std::ofstream(path, std::ios::binary) << contents;
    SET_INTERNAL_S("DATAFILENAME", path);
    return path;
  }

  // Parses one DATA statement (and anything before it) and runs it.
  static const DATA_VARS_TYPE* READ(const std::string& text) {
    // The statement list is walked to its last entry, which must be the DATA statement; only that
    // one is passed to READDATA.
    STATEMENT_PTR s = STATEMENTS_OF(text);
    while (s->NEXT != nullptr) s = s->NEXT;
    // EXPECT rather than ASSERT, so a wrong statement kind is reported and READDATA still runs on
    // it.
    EXPECT_EQ(s->WHATSTA, ST_DATA);
    READDATA(s->D);
    // READDATA makes the data space it fills the current one, so this points at the result of this
    // read.
    return CUR_VARS;
  }

  // The observations of a data variable.
  static std::vector<double> COLUMN(const std::string& name) {
    // A data variable's storage starts with its N_OBS observations; the statistics stored after
    // them are left out of the vector.
    const SYM_ENTRY_TYPE* v = FIND_SYM_P(name);
    const double* col = static_cast<const double*>(v->TP);
    return std::vector<double>(col, col + N_OBS);
  }

  // Reads element 1 of a statistic symbol such as "a.MEAN", which holds that one value.
  static double STAT(const std::string& name) { return GET_R_VALUE(FIND_SYM_P(name), 1); }

  std::string DIR;
};

// The message must match whole, with the "Error (data): " prefix and the trailing newline; errors
// of other kinds use EXPECT_EXIT directly.
#define EXPECT_DATA_ERROR(statement, message)                                      \
  EXPECT_EXIT(DIES_REPORTING(READ(statement)), testing::ExitedWithCode(1),         \
              LITERALLY(std::string("Error (data): ") + (message) + "\n"))

using VALUES = std::vector<double>;

// Commas, spaces, tabs and mixes such as " , " all act as a single separator, so all four lines
// give the same three fields.
TEST_F(DataRead, RunsOfBlanksAreOneSeparator) {
  DATAFILE("1,2,3\n1 , 2 ,3\n  1  2   3\n 1\t2 ,  3\n");
  const DATA_VARS_TYPE* d = READ("DATA a FIELD 1 b FIELD 2 c FIELD 3 END");
  EXPECT_EQ(d->LINE, 4);
  EXPECT_EQ(d->N_OBS, 4);
  EXPECT_EQ(COLUMN("a"), (VALUES{1, 1, 1, 1}));
  EXPECT_EQ(COLUMN("b"), (VALUES{2, 2, 2, 2}));
  EXPECT_EQ(COLUMN("c"), (VALUES{3, 3, 3, 3}));
  EXPECT_EQ(LINE_NUMB, 4);
  EXPECT_EQ(N_VARS, 3);
}

// An empty field keeps the later fields in their places: one that no
// variable reads is passed over, one that a variable reads stops the run
// naming the record and the file's own line.
TEST_F(DataRead, EmptyFieldsKeepTheColumns) {
  // INPUT_SKIP 1 passes over the header; the empty fields sit in columns 2 and 3, which this
  // statement never reads.
  DATAFILE("# header\n1,,4.31,7\n2,5,,8\n");
  SET_INTERNAL_I("INPUT_SKIP", 1);
  READ("DATA a FIELD 1 d FIELD 4 END");
  EXPECT_EQ(COLUMN("a"), (VALUES{1, 2}));
  EXPECT_EQ(COLUMN("d"), (VALUES{7, 8}));
  std::string path = DATAFILE("# header\n1,,4.31,7\n");
  EXPECT_DATA_ERROR("DATA u1 FIELD 1 v1 FIELD 2 w1 FIELD 3 END",
                    "Empty field for observation #: 1 (line 1, field 2), at line 2 of " + path);
  path = DATAFILE("# header\n1,2,3\n4,5,\n");
  EXPECT_DATA_ERROR("DATA u2 FIELD 1 v2 FIELD 2 w2 FIELD 3 END",
                    "Empty field for observation #: 2 (line 1, field 3), at line 3 of " + path);
}

TEST_F(DataRead, EveryLineEndReadsAlike) {
  // Unix, Windows and bare carriage-return line ends, then a mix of them with no final line end,
  // must all give the same three records.
  const char* const files[] = {"1 2\n3 4\n5 6\n", "1 2\r\n3 4\r\n5 6\r\n", "1 2\r3 4\r5 6\r",
                               "1 2\n3 4\r\n5 6"};
  int n = 0;
  for (const char* contents : files) {
    DATAFILE(contents);
    // A fresh name each round, since a data variable cannot be declared twice.
    std::string x = "x" + std::to_string(++n);
    std::string y = "y" + std::to_string(n);
    READ("DATA " + x + " FIELD 1 " + y + " FIELD 2 END");
    EXPECT_EQ(COLUMN(x), (VALUES{1, 3, 5})) << n;
    EXPECT_EQ(COLUMN(y), (VALUES{2, 4, 6})) << n;
    EXPECT_EQ(LINE_NUMB, 3) << n;
  }
}

TEST_F(DataRead, UnusedFieldsAndTheRestOfTheLineAreSkipped) {
  DATAFILE("9 8 7 6 5\n4 3 2 1 0\n");
  // Fields may be named out of order and the same field twice; fields 1, 3 and 5 are never read.
  READ("DATA a FIELD 4 b FIELD 2 c FIELD 2 END");
  EXPECT_EQ(COLUMN("a"), (VALUES{6, 1}));
  EXPECT_EQ(COLUMN("b"), (VALUES{8, 3}));
  EXPECT_EQ(COLUMN("c"), (VALUES{8, 3}));
}

TEST_F(DataRead, RichLiteralNotationInFields) {
  // One record with a different number notation in each field; each expected value is checked
  // below.
  DATAFILE("5k 16XFF 0RXIV 13:45 1_3/4 2.5m -7 1e2\n");
  READ("DATA a FIELD 1 b FIELD 2 c FIELD 3 d FIELD 4 e2 FIELD 5 f FIELD 6 g FIELD 7 h FIELD 8 END");
  EXPECT_EQ(COLUMN("a"), VALUES{5000});
  EXPECT_EQ(COLUMN("b"), VALUES{255});
  EXPECT_EQ(COLUMN("c"), VALUES{14});
  EXPECT_EQ(COLUMN("d"), VALUES{13.75});
  EXPECT_EQ(COLUMN("e2"), VALUES{1.75});
  EXPECT_EQ(COLUMN("f"), VALUES{0.0025});
  EXPECT_EQ(COLUMN("g"), VALUES{-7});
  EXPECT_EQ(COLUMN("h"), VALUES{100});
}

TEST_F(DataRead, SkippedLinesAndMultiLineRecords) {
  DATAFILE("header one\nheader two\n1 2\n3\n4 5\n6\n");
  SET_INTERNAL_I("INPUT_SKIP", 2);
  const DATA_VARS_TYPE* d = READ("DATA a FIELD 1 b FIELD 2 c FIELD 1 LINE 2 END");
  EXPECT_EQ(d->LINESPEROBS, 2);
  EXPECT_EQ(LINE_NUMB, 2);
  EXPECT_EQ(COLUMN("a"), (VALUES{1, 4}));
  EXPECT_EQ(COLUMN("c"), (VALUES{3, 6}));
  // A line no variable reads is skipped whole, whatever it holds.
  DATAFILE("1\nanything at all\n2\n");
  SET_INTERNAL_I("INPUT_SKIP", 0);
  READ("DATA u FIELD 1 LINE 1 v FIELD 1 LINE 3 END");
  EXPECT_EQ(LINE_NUMB, 1);
  EXPECT_EQ(COLUMN("u"), VALUES{1});
  EXPECT_EQ(COLUMN("v"), VALUES{2});
}

TEST_F(DataRead, TransformsSeeEarlierVariablesTransformed) {
  DATAFILE("1 10\n2 20\n");
  // Row 1 traced: x becomes 1 * 100 = 100, y becomes 100 + 10 = 110, and w = 100 + 110 = 210.
  READ("DATA x FIELD 1 = x * 100, y FIELD 2 = x + y, w = x + y END");
  // x's transformation sees x as read; y's sees x transformed and y as read.
  EXPECT_EQ(COLUMN("x"), (VALUES{100, 200}));
  EXPECT_EQ(COLUMN("y"), (VALUES{110, 220}));
  EXPECT_EQ(COLUMN("w"), (VALUES{210, 420}));
}

TEST_F(DataRead, DroppedRowsStopTheirTransformations) {
  DATAFILE("1\n2\n3\n4\n5\n");
  SET_INTERNAL_B("PRINT_COUNTS", true);
  std::string out = CAPTURED([] {
    // a = 2 hits DROPIF, a = 5 fails KEEPIF a < 5, and a = 3 gives b = 30, which hits the second
    // DROPIF; rows 1 and 4 remain.
    READ("DATA a FIELD 1 DROPIF a = 2 KEEPIF a < 5, b = a * 10 DROPIF b = 30 END");
  });
  EXPECT_EQ(COLUMN("a"), (VALUES{1, 4}));
  EXPECT_EQ(COLUMN("b"), (VALUES{10, 40}));
  EXPECT_EQ(N_OBS, 2);
  EXPECT_EQ(DROPPED_OBS, 3);
  EXPECT_EQ(LINE_NUMB, 5);
  // The count line names five lines read, though only two rows are kept.
  EXPECT_EQ(out, "\n5 lines read from file " + DIR + "/d.dat\n" +
                     "2 Observations kept and 3 observations dropped.\n");
}

TEST_F(DataRead, StatisticsOfEachColumn) {
  DATAFILE("2 0.1 7\n4 0.1 7\n9 0.1 7\n");
  READ("DATA a FIELD 1 b FIELD 2 c FIELD 3 END");
  // Worked values: 2 + 4 + 9 = 15, 4 + 16 + 81 = 101, and 15 / 3 = 5.
  EXPECT_EQ(STAT("a.SUM"), 15);
  EXPECT_EQ(STAT("a.SUMSQ"), 101);
  EXPECT_EQ(STAT("a.MEAN"), 5);
  EXPECT_DOUBLE_EQ(STAT("a.VAR"), 13);  // (101 - 3 * 25) / 2
  EXPECT_DOUBLE_EQ(STAT("a.STDEV"), std::sqrt(13.0));
  EXPECT_EQ(STAT("a.MIN"), 2);
  EXPECT_EQ(STAT("a.MAX"), 9);
  // Rounding leaves this constant column a negative variance: clamped.
  EXPECT_EQ(STAT("b.VAR"), 0);
  EXPECT_EQ(STAT("b.STDEV"), 0);
  EXPECT_EQ(STAT("c.VAR"), 0);
  // The statistics follow the observations in the variable's storage.
  const SYM_ENTRY_TYPE* a = FIND_SYM_P("a");
  // Three observations plus the seven statistics named in OneObservationAndNone: SUM, SUMSQ, MEAN,
  // VAR, STDEV, MIN and MAX.
  EXPECT_EQ(a->SIZE, 3 + 7);
  // DMEAN is a 1-based offset into the statistics block that follows the three observations.
  EXPECT_EQ(static_cast<const double*>(a->TP)[3 + DMEAN - 1], 5);
  EXPECT_EQ(DATA_IDX, 1);
  // With DATA_IDX at 1, reading element 1 of the variable itself gives its first observation, 2.
  EXPECT_EQ(GET_R_VALUE(a, 1), 2);
  // INFINITY was never touched.
  EXPECT_EQ(INFINITY_, NUMERICINFIN);
}

TEST_F(DataRead, StatisticsOfColumnsFarFromZero) {
  // 50 values spread by a few units around 1e9 and 1e15
  // (tests/interp/variance_reference.py): the sample variances are exactly
  // 2080849/156800 and 425/8.  SUMSQ - n MEAN^2 loses every digit there.
  std::string text;
  VALUES near9, near15;
  for (int i = 1; i <= 50; ++i) {
    // Quarter and eighth steps are exact in binary, and "%.3f" prints them exactly, so the file
    // holds these very doubles; the ASSERTs check this.
    near9.push_back(1e9 + (37 * i % 50) / 4.0 + (i % 3) / 8.0);
    // Half steps stay exact near 1e15, and "%.1f" writes them without loss.
    near15.push_back(1e15 + (7 * i % 50) / 2.0);
    char line[80];
    std::snprintf(line, sizeof line, "%.3f %.1f\n", near9.back(), near15.back());
    text += line;
  }
  DATAFILE(text);
  READ("DATA a FIELD 1 b FIELD 2 END");
  ASSERT_EQ(COLUMN("a"), near9);
  ASSERT_EQ(COLUMN("b"), near15);
  // Each tolerance is 1e-12 times a number just above the expected value, a relative bound.
  EXPECT_NEAR(STAT("a.VAR"), 2080849.0 / 156800, 1e-12 * 13.3);
  EXPECT_NEAR(STAT("a.STDEV"), std::sqrt(2080849.0 / 156800), 1e-12 * 3.7);
  EXPECT_NEAR(STAT("b.VAR"), 425.0 / 8, 1e-12 * 53.2);
  EXPECT_NEAR(STAT("b.STDEV"), std::sqrt(425.0 / 8), 1e-12 * 7.3);
}

TEST_F(DataRead, OneObservationAndNone) {
  DATAFILE("4\n");
  READ("DATA a FIELD 1 END");
  // With one observation the test expects VAR and STDEV of 0, and MIN and MAX equal to the single
  // value.
  EXPECT_EQ(STAT("a.MEAN"), 4);
  EXPECT_EQ(STAT("a.VAR"), 0);
  EXPECT_EQ(STAT("a.STDEV"), 0);
  EXPECT_EQ(STAT("a.MIN"), 4);
  EXPECT_EQ(STAT("a.MAX"), 4);
  // KEEPIF FALSE drops the only row, so every statistic must read 0 and TOTAL_OBS must be 0.
  READ("DATA b FIELD 1 KEEPIF FALSE END");
  EXPECT_EQ(N_OBS, 0);
  EXPECT_EQ(TOTAL_OBS, 0);
  for (const char* s : {"b.SUM", "b.SUMSQ", "b.MEAN", "b.VAR", "b.STDEV", "b.MIN", "b.MAX"})
    EXPECT_EQ(STAT(s), 0) << s;
  // An empty file has no records.
  DATAFILE("");
  // The file is empty, so no records are read.
  READ("DATA c FIELD 1 END");
  EXPECT_EQ(LINE_NUMB, 0);
}

TEST_F(DataRead, FrequencyVariableCountsTotalObservations) {
  DATAFILE("1 2\n1 3\n1 5\n");
  // FREQ weights the rows 2, 3 and 5, so three rows stand for 10 observations.
  const DATA_VARS_TYPE* d = READ("DATA x FIELD 1 FREQ FIELD 2 END");
  EXPECT_EQ(d->FREQDAT, FIND_SYM_P("FREQ"));
  EXPECT_EQ(N_OBS, 3);
  EXPECT_EQ(TOTAL_OBS, 10);
  EXPECT_EQ(STAT("FREQ.SUM"), 10);
  // A later DATA statement binds the same FREQ and its statistics.
  DATAFILE("0.5 7\n2 7\n");
  d = READ("DATA z FIELD 2 FREQ FIELD 1 END");
  EXPECT_EQ(d->FREQDAT, FIND_SYM_P("FREQ"));
  EXPECT_EQ(COLUMN("FREQ"), (VALUES{0.5, 2}));
  EXPECT_EQ(STAT("FREQ.SUM"), 2.5);
  EXPECT_EQ(TOTAL_OBS, 2);  // 2.5 rounds to even
  // Without a frequency variable of its own a data space counts its rows.
  DATAFILE("1\n2\n3\n");
  d = READ("DATA plain FIELD 1 END");
  EXPECT_EQ(d->FREQDAT, nullptr);
  EXPECT_EQ(TOTAL_OBS, 3);
}

TEST_F(DataRead, CreatedObservations) {
  // Rows are made without reading the file; CREATE_OBS is reset afterwards so later reads use the
  // file again.
  CREATE_OBS = 5;
  SET_INTERNAL_B("PRINT_COUNTS", true);
  std::string out = CAPTURED([] {
    // n = 3 is dropped, so D_IDX runs 1 to 4 over the kept rows while n keeps the row counts 1, 2,
    // 4, 5.
    READ("DATA i = D_IDX, n = LINE_NUMB, j = i * 2 DROPIF n = 3 END");
  });
  CREATE_OBS = 0;
  EXPECT_EQ(out, "\n5 lines created\n4 Observations kept and 1 observations dropped.\n");
  // While a row is transformed D_IDX is the index it gets when kept, and
  // LINE_NUMB counts the rows made so far.
  EXPECT_EQ(COLUMN("i"), (VALUES{1, 2, 3, 4}));
  EXPECT_EQ(COLUMN("n"), (VALUES{1, 2, 4, 5}));
  EXPECT_EQ(COLUMN("j"), (VALUES{2, 4, 6, 8}));
}

TEST_F(DataRead, ReadingAgainReplacesTheColumns) {
  // Parsed once and run three times, each time on a new file; v.SUM is 1 + 10 = 11 times the
  // round.
  STATEMENT_PTR s = STATEMENTS_OF("DATA v FIELD 1 END");
  for (int round = 1; round <= 3; ++round) {
    DATAFILE(std::to_string(round) + "\n" + std::to_string(10 * round) + "\n");
    READDATA(s->D);
    EXPECT_EQ(COLUMN("v"), (VALUES{1.0 * round, 10.0 * round}));
    EXPECT_EQ(STAT("v.SUM"), 11 * round);
  }
  // Each run appends a data space and makes it current.
  const DATA_VARS_TYPE* last = HEAD_VARS;
  while (last->NEXT != nullptr) last = last->NEXT;
  EXPECT_EQ(last, CUR_VARS);
  EXPECT_EQ(CUR_VARS->N_OBS, 2);
}

TEST_F(DataRead, ListingsInGroupsOfSix) {
  // Seven variables fill more than one listing block of six, so the seventh gets a second block,
  // with its name cut to 10 characters.
  DATAFILE("1 2 3 4 5 6 7\n8 9 10 11 12 13 14\n");
  SET_INTERNAL_B("PRINT_OBS", true);
  SET_INTERNAL_B("PRINT_DATA_STATS", true);
  SET_INTERNAL_B("PRINT_BASIC", true);
  SET_INTERNAL_B("PRINT_FIELDS", true);
  SET_INTERNAL_S("TITLE", "Seven columns");
  SET_INTERNAL_S("TAVFILE", "seven.tav", SPECIAL_BIT(SP_STATIC));
  std::string out = CAPTURED([] {
    READ("DATA a FIELD 1 b FIELD 2 c FIELD 3 d FIELD 4 e2 FIELD 5 f FIELD 6 "
         "a_very_long_name FIELD 7 END");
  });
  // Expected rows use the same REALSTRING format as the listing, so the test does not depend on
  // hand-written number text.
  auto row = [](const std::vector<double>& v) {
    std::string s;
    for (double x : v) s += "  " + REALSTRING(x, 10, 5);
    return s;
  };
  // For the pair 1 and 8 the mean is 4.5 and the variance is (3.5^2 + 3.5^2) / 1 = 24.5; every
  // column moves by the same 7, so all share it.
  std::string expected =
      "\n"
      "NAME            a           b           c           d          e2           f\n"
      "    1" + row({1, 2, 3, 4, 5, 6}) + "\n"
      "    2" + row({8, 9, 10, 11, 12, 13}) + "\n"
      "\n"
      "MEAN " + row({4.5, 5.5, 6.5, 7.5, 8.5, 9.5}) + "\n"
      "VAR  " + row({24.5, 24.5, 24.5, 24.5, 24.5, 24.5}) + "\n"
      "STDEV" + row(std::vector<double>(6, std::sqrt(24.5))) + "\n"
      "MIN  " + row({1, 2, 3, 4, 5, 6}) + "\n"
      "MAX  " + row({8, 9, 10, 11, 12, 13}) + "\n"
      "\n\n"
      "NAME   a_very_lon\n"
      "    1" + row({7}) + "\n"
      "    2" + row({14}) + "\n"
      "\n"
      "MEAN " + row({10.5}) + "\n"
      "VAR  " + row({24.5}) + "\n"
      "STDEV" + row({std::sqrt(24.5)}) + "\n"
      "MIN  " + row({7}) + "\n"
      "MAX  " + row({14}) + "\n"
      "\n\n"
      "\n"
      "Seven columns\n"
      "Program file: seven.tav\n"
      "Input data file name: " + DIR + "/d.dat\n"
      "    7 variables read.\n"
      "    a in field 1 of line 1\n"
      "    b in field 2 of line 1\n"
      "    c in field 3 of line 1\n"
      "    d in field 4 of line 1\n"
      "    e2 in field 5 of line 1\n"
      "    f in field 6 of line 1\n"
      "    a_very_long_name in field 7 of line 1\n";
  EXPECT_EQ(out, expected);
  // The observation listing leaves D_IDX on the last one printed.
  EXPECT_EQ(DATA_IDX, 2);
}

TEST_F(DataRead, DebugTraces) {
  // Field 2 holds "x" but no variable reads it, so it is traced as text and never converted; c
  // reads field 3 a second time.
  DATAFILE("1 x 3\n");
  // Debug output is on only while the read is captured, so later tests see none of it.
  DEBUG_DATA = true;
  std::string out = CAPTURED([] { READ("DATA a FIELD 1 b FIELD 3 c FIELD 3 KEEPIF FALSE END"); });
  DEBUG_DATA = false;
  std::string name = DIR + "/d.dat";
  EXPECT_EQ(out,
            "Reading data from " + name + "...\n"
            "3 fields for line 1\n"
            "Var 1: a in field 1 on line 1\n"
            "Var 2: b in field 3 on line 1\n"
            "Reading obs 1 line 1 field 1-->\"1\"\n"
            "Reading obs 1 line 1 field 2-->\"x\"\n"
            "Reading obs 1 line 1 field 3-->\"3\"\n"
            "Obs 1, var 1, (line 1 col 1):\n"
            "   \"1\" --> " + REALSTRING(1, 13, 7) + "\n"
            "Obs 1, var 2, (line 1 col 3):\n"
            "   \"3\" --> " + REALSTRING(3, 13, 7) + "\n"
            "Obs 1, var 3, (line 1 col 3):\n"
            "   \"3\" --> " + REALSTRING(3, 13, 7) + "\n"
            "Dropping datafile line 1\n");
}

// Below DEBUG_DATA the debugging level picks the traces: dropped records
// from 6, every field read from 30, every conversion from 40; the field plan
// and the progress line only come with DEBUG_DATA or VERBOSE.
TEST_F(DataRead, DebugLevelsChooseTheTraces) {
  const std::string dropped = "Dropping datafile line 1\n";
  const std::string fields = "Reading obs 1 line 1 field 1-->\"2\"\n";
  const std::string conversion =
      "Obs 1, var 1, (line 1 col 1):\n   \"2\" --> " + REALSTRING(2, 13, 7) + "\n";
  // Each trace threshold is tested at the level just below it and at the level itself.
  const struct {
    int32_t level;
    std::string expected;
  } cases[] = {
      {5, ""},
      {6, dropped},
      {29, dropped},
      {30, fields + dropped},
      {39, fields + dropped},
      {40, fields + conversion + dropped},
  };
  DATAFILE("2\n");
  for (const auto& c : cases) {
    // A fresh name each time: a data variable cannot be declared twice.
    const std::string a = "a" + std::to_string(c.level);
    // DEBUG goes back to 0 after each capture, so no trace leaks into the next case.
    DEBUG = c.level;
    std::string out =
        CAPTURED([&] { READ("DATA " + a + " FIELD 1 DROPIF TRUE END"); });
    DEBUG = 0;
    EXPECT_EQ(out, c.expected) << "DEBUG " << c.level;
  }
}

TEST_F(DataRead, CreatingReportsItsProgressWhenVerbose) {
  CREATE_OBS = 3;
  VERBOSE = true;
  // Two variables, i and j, for three created rows.
  std::string out = CAPTURED([] { READ("DATA i = D_IDX, j = 2 * i END"); });
  VERBOSE = false;
  CREATE_OBS = 0;
  EXPECT_EQ(out, "Creating 3 observations with 2 variables each...\n");
}

TEST_F(DataRead, ShortLinesAndBadFieldsStopTheRun) {
  // Each message ends with the file's own line, which counts the lines of
  // every record and any skipped header.
  std::string path = DATAFILE("1 2\n3\n");
  EXPECT_DATA_ERROR("DATA a FIELD 1 b FIELD 2 END",
                    "Unexpected end of line reading obs. 2, line 1 of 1, field 2 of 2, at line 2 "
                    "of " + path);
  // A blank line has no field 1 at all, so it fails there rather than being passed over.
  path = DATAFILE("1 2\n\n3 4\n");
  EXPECT_DATA_ERROR("DATA a FIELD 1 b FIELD 2 END",
                    "Unexpected end of line reading obs. 2, line 1 of 1, field 1 of 2, at line 2 "
                    "of " + path);
  path = DATAFILE("1\n2\n3\n");
  // Records here are two lines long, so the third file line starts record 2, which then lacks its
  // second line.
  EXPECT_DATA_ERROR("DATA a FIELD 1 b FIELD 1 LINE 2 END",
                    "Unexpected end of line reading obs. 2, line 2 of 2, field 1 of 1, at line 3 "
                    "of " + path);
  path = DATAFILE("1 2\n3 abc\n");
  EXPECT_DATA_ERROR("DATA a FIELD 1 b FIELD 2 END",
                    "Bad value for observation #: 2 (line 1, field 2). Can't convert: \"abc\" "
                    "to a number, at line 2 of " + path);
  // A trailing letter makes the field fail; the two skipped lines count toward the file line, 3.
  path = DATAFILE("h\nh\n1 3i\n");
  SET_INTERNAL_I("INPUT_SKIP", 2);
  EXPECT_DATA_ERROR("DATA a FIELD 1 b FIELD 2 END",
                    "Bad value for observation #: 1 (line 1, field 2). Can't convert: \"3i\" "
                    "to a number, at line 3 of " + path);
  SET_INTERNAL_I("INPUT_SKIP", 0);
  // A record of two lines: the bad field's own line is named, not the
  // record's last.
  path = DATAFILE("1\n2\nx\n4\n");
  EXPECT_DATA_ERROR("DATA a FIELD 1 b FIELD 1 LINE 2 END",
                    "Bad value for observation #: 2 (line 1, field 1). Can't convert: \"x\" "
                    "to a number, at line 3 of " + path);
  // Delimiters trailing the last field: the line end starts the wanted field.
  path = DATAFILE("1  \n");
  // The text of field 2 is empty, so the error is a conversion failure, not an end of line.
  EXPECT_DATA_ERROR("DATA a FIELD 1 b FIELD 2 END",
                    "Bad value for observation #: 1 (line 1, field 2). Can't convert: \"\" to a "
                    "number, at line 1 of " + path);
  // Delimiters and then the end of the file.
  path = DATAFILE("1 2\n3  ");
  // No line end follows the trailing blanks, so the end of the file is reached while looking for
  // field 2.
  EXPECT_DATA_ERROR("DATA a FIELD 1 b FIELD 2 END",
                    "Unexpected end of file " + path + " reading observation 2, line 1 of 1, "
                    "field 2 of 2, at line 2 of " + path);
}

TEST_F(DataRead, LongFieldsAreCut) {
  std::string long_field(300, '7');
  DATAFILE(long_field + " 5\n");
  // A 300-character field causes no error when no variable reads it.
  READ("DATA a FIELD 2 END");
  EXPECT_EQ(COLUMN("a"), VALUES{5});
  DATAFILE("x" + long_field + " 5\n");
  // The message shows "x" plus 254 sevens, 255 characters in all, so the text of an over-long
  // field is cut there.
  EXPECT_DATA_ERROR("DATA b FIELD 1 END",
                    "Bad value for observation #: 1 (line 1, field 1). Can't convert: \"x" +
                        long_field.substr(0, 254) + "\" to a number, at line 1 of " + DIR +
                        "/d.dat");
}

TEST_F(DataRead, FileAndSettingErrors) {
  // DATAFILENAME has not been set yet in this test, so the first read fails before any file is
  // opened.
  EXPECT_DATA_ERROR("DATA a FIELD 1 END", "No data file assigned.  Use DATAFILE procedure");
  SET_INTERNAL_S("DATAFILENAME", DIR + "/none.dat");
  // A missing file is a run-time error with its own prefix, so it cannot use EXPECT_DATA_ERROR.
  EXPECT_EXIT(DIES_REPORTING(READ("DATA a FIELD 1 END")), testing::ExitedWithCode(1),
              LITERALLY("Error (run time): opening for reading FILE " + DIR +
                        "/none.dat : File was not found\n"));
  DATAFILE("1\n");
  // One more than the largest allowed record length of 65535 lines.
  EXPECT_DATA_ERROR("DATA a FIELD 1 LINE 65536 END",
                    "Can't have 65536 lines per observation.  Max is 65535");
  // A transformation must give a number; the truth value TRUE is rejected.
  EXPECT_DATA_ERROR("DATA a FIELD 1 = TRUE END", "Data transformation, bad function type");
}

}  // namespace
}  // namespace tav
