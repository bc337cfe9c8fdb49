/*
 * Drives the interpreter's intrinsic procedures through CALL_INTRINSIC_PROC: each test builds an
 * ST_CALLPROC statement whose PROCARGS node holds the argument expressions, runs it, then checks
 * console output, file contents, variable values or the exit status and message of a fatal error.
 * The Procs fixture adds a FILE variable f to the file helpers of InterpFilesTest, and
 * ProcsFrozenClock also pins the clock through SOURCE_DATE_EPOCH. Failure cases run inside
 * EXPECT_EXIT, so they run in a child process and what they change never reaches the next case.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <unistd.h>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "interp/interp_fixture.h"
#include "interp/procs.h"
#include "platform/os.h"

namespace tav {
namespace {

class Procs : public InterpFilesTest {
 protected:
  // Made anew by SetUp, so in every test f is not open until a procedure opens it.
  SYM_ENTRY_TYPE* f = nullptr;  // a FILE variable of the program

  void SetUp() override {
    InterpFilesTest::SetUp();
    // Passed as IDENT(f) in first position, it sends a write to this file or makes a read take its
    // values from it.
    f = VAR("f", S_FILE);
  }

  // Runs the intrinsic procedure with the argument nodes given.
  static void CALL(IPR_TYPE procedure, std::initializer_list<FUNC_PTR> arguments, int line = 1) {
    // The line number given here is the one the execution trace prints, as in "7: Call proc
    // SEED()".
    STATEMENT_PTR s = ST(ST_CALLPROC, line);
    s->PROC = procedure;
    s->PROCARGS = NODE(P_UNDEF, S_UNDEF, S_UNDEF, 0, arguments);
    CALL_INTRINSIC_PROC(s);
  }

  // Looks up a predeclared symbol such as FOUTFILE, PI or MAXINT, so built-in files and constants
  // can be passed as arguments.
  static FUNC_PTR BUILTIN(const char* name) { return IDENT(FIND_SYM_P(name)); }

  // The program's file variable opened for reading on a file holding text.
  void READING(const std::string& text) {
    // Each call rewrites in.txt and opens it again, so the failure table below gives every case a
    // fresh file.
    PUT(PATH("in.txt"), text);
    CALL(IPR_OPENREAD, {IDENT(f), S(PATH("in.txt"))});
  }

  // An integer expression that is not a variable: m + 1.
  static FUNC_PTR SUM(SYM_ENTRY_TYPE* m) {
    // An expression node rather than an identifier: procedures that need a variable report it as
    // "FUNCTION".
    return F(IFN_ADD, S_INTEGER, S_INTEGER, {IDENT(m), I(1)});
  }
};

// ---- Writing ----

TEST_F(Procs, EveryValueIsFollowedByTheWriteDelimiter) {
  // The delimiter follows every value, the last one too, so three values give "1,2,3," and not
  // "1,2,3".
  SET_INTERNAL_S("WRITEDELIMITER", ",");
  EXPECT_EQ(CAPTURED([] { CALL(IPR_WRITE_, {I(1), I(2), I(3)}); }), "1,2,3,");
  SET_INTERNAL_S("WRITEDELIMITER", "");
  // With an empty delimiter, WRITELN with no arguments writes only the line end.
  EXPECT_EQ(CAPTURED([] { CALL(IPR_WRITELN, {}); }), "\n");
}

TEST_F(Procs, ValuesAreWrittenByTheirType) {
  // Booleans come out as TRUE and FALSE, and reals here take ten decimals, so 1.5 is
  // "1.5000000000".
  EXPECT_EQ(CAPTURED([] {
              CALL(IPR_WRITELN, {B(true), CH('c'), I(-5), R(1.5), S("text"), B(false)});
            }),
            "TRUEc-51.5000000000textFALSE\n");
  COMPLEXWIDTH = 9;
  COMPLEXDECIMALS = 3;
  // The expectation is built with CXSTRING under the same width and decimals, so it follows that
  // function's layout rather than a fixed text.
  EXPECT_EQ(CAPTURED([] { CALL(IPR_WRITE_, {CX(1.25, -2)}); }), CXSTRING(COMPLEX{1.25, -2}, 9, 3));
}

TEST_F(Procs, AFileArgumentRedirectsOnlyTheRestOfItsCall) {
  std::string out = PATH("report.out");
  DO_OPEN_OUTFILE(out, false);
  std::string screen = CAPTURED([] {
    // FOUTFILE in the middle sends only the 7 after it to the file; the 1 before it still goes to
    // the screen.
    CALL(IPR_WRITE_, {I(1), BUILTIN("FOUTFILE"), I(7)});
    CALL(IPR_WRITELN, {I(8)});
    CALL(IPR_PRINTLN, {S("printed")});
  });
  // The screen got "1" from the first call and "8\n" from the WRITELN; PRINTLN's text went to the
  // file after the 7.
  EXPECT_EQ(screen, "18\n");
  // Flushed first, because the file's text stays buffered until then and CONTENT would read less.
  FLUSH_FILE(&FOUTFILE);
  EXPECT_EQ(CONTENT(out), "7printed\n");
}

TEST_F(Procs, WritingToAClosedFileStops) {
  // No plot file was opened and f was never opened, so both writes fail the same way.
  EXPECT_EXIT(DIE_REPORTING(CALL(IPR_WRITEPLOTLN, {I(1)})), testing::ExitedWithCode(EXIT_ERROR),
              REPORT("run time", "writing to a file  : File is not open"));
  EXPECT_EXIT(DIE_REPORTING(CALL(IPR_WRITELN, {IDENT(f), I(1)})),
              testing::ExitedWithCode(EXIT_ERROR),
              REPORT("run time", "writing to a file  : File is not open"));
}

TEST_F(Procs, OpenWriteAppendCloseAndFlushThroughTheProcedures) {
  std::string out = PATH("data.txt");
  CALL(IPR_OPENWRITE, {IDENT(f), S(out)});
  CALL(IPR_WRITELN, {IDENT(f), I(1)});
  // The flush makes "1\n" readable while f is still open.
  CALL(IPR_FLUSH_, {IDENT(f)});
  EXPECT_EQ(CONTENT(out), "1\n");
  CALL(IPR_CLOSE, {IDENT(f)});
  // OPENAPPND keeps the earlier "1\n", so after the second write the file holds both lines.
  CALL(IPR_OPENAPPND, {IDENT(f), S(out)});
  CALL(IPR_WRITELN, {IDENT(f), I(2)});
  CALL(IPR_CLOSE, {IDENT(f)});
  EXPECT_EQ(CONTENT(out), "1\n2\n");
  // The record still names the file it was bound to, and the error says so.
  EXPECT_EXIT(DIE_REPORTING(CALL(IPR_CLOSE, {IDENT(f)})), testing::ExitedWithCode(EXIT_ERROR),
              REPORT("run time", "closing FILE " + out + " : File is not open"));
  std::string nowhere = PATH("nodir/x.txt");
  // Opening under a directory that does not exist fails, and the check after it shows the
  // directory is not made on the way.
  EXPECT_EXIT(DIE_REPORTING(CALL(IPR_OPENWRITE, {IDENT(f), S(nowhere)})),
              testing::ExitedWithCode(EXIT_ERROR),
              REPORT("run time", "opening for writing FILE " + nowhere + " : Path was not found"));
  EXPECT_FALSE(std::filesystem::exists(PATH("nodir")));
}

// ---- Reading ----

TEST_F(Procs, ReadTakesOneDelimitedValueAndReadlnTheRestOfTheLine) {
  SYM_ENTRY_TYPE* a = VAR("a", S_INTEGER);
  SYM_ENTRY_TYPE* b = VAR("b", S_INTEGER);
  SYM_ENTRY_TYPE* c = VAR("c", S_INTEGER);
  READING("12, 34\n1 2 3\n4\n");
  // The comma ends 12; the space after it is skipped, so b gets 34.
  CALL(IPR_READ, {IDENT(f), IDENT(a)});
  CALL(IPR_READ, {IDENT(f), IDENT(b)});
  EXPECT_EQ(GET_I_VALUE(a, 1), 12);
  EXPECT_EQ(GET_I_VALUE(b, 1), 34);
  // With no variables, READLN only consumes the rest of the line; without it the next READLN would
  // start at the old line end.
  CALL(IPR_READLN, {IDENT(f)});  // the line end after 34
  // a takes 1 and READLN drops "2 3", so the following READ gives c the 4 from the third line.
  CALL(IPR_READLN, {IDENT(f), IDENT(a)});
  CALL(IPR_READ, {IDENT(f), IDENT(c)});
  EXPECT_EQ(GET_I_VALUE(a, 1), 1);
  EXPECT_EQ(GET_I_VALUE(c, 1), 4);
}

TEST_F(Procs, NumbersAreReadInTheRichLiteralNotation) {
  SYM_ENTRY_TYPE* hex = VAR("hex", S_INTEGER);
  SYM_ENTRY_TYPE* roman = VAR("roman", S_INTEGER);
  SYM_ENTRY_TYPE* kilo = VAR("kilo", S_REAL_);
  SYM_ENTRY_TYPE* clock = VAR("clock", S_REAL_);
  SYM_ENTRY_TYPE* fraction = VAR("fraction", S_REAL_);
  SYM_ENTRY_TYPE* whole = VAR("whole", S_REAL_);
  SYM_ENTRY_TYPE* imaginary = VAR("imaginary", S_COMPLEX);
  SYM_ENTRY_TYPE* plain = VAR("plain", S_COMPLEX);
  SYM_ENTRY_TYPE* day = VAR("day", S_INTEGER);
  // Worked values: 16XFF is base 16 FF, 255; 0RXIV is roman 14; 5k is 5 × 1000; 13:45 is 13 +
  // 45/60 = 13.75; 1_3/4 is 1 + 3/4 = 1.75; "3" fills a real; 2.5i is purely imaginary and -2.5 is
  // a complex with a zero imaginary part.
  READING("16XFF 0RXIV 5k 13:45 1_3/4 3 2.5i -2.5 1jan1970\n");
  CALL(IPR_READ, {IDENT(f), IDENT(hex), IDENT(roman), IDENT(kilo), IDENT(clock), IDENT(fraction),
                  IDENT(whole), IDENT(imaginary), IDENT(plain), IDENT(day)});
  EXPECT_EQ(GET_I_VALUE(hex, 1), 255);
  EXPECT_EQ(GET_I_VALUE(roman, 1), 14);
  EXPECT_EQ(GET_R_VALUE(kilo, 1), 5000.0);
  EXPECT_EQ(GET_R_VALUE(clock, 1), 13.75);
  EXPECT_EQ(GET_R_VALUE(fraction, 1), 1.75);
  EXPECT_EQ(GET_R_VALUE(whole, 1), 3.0);
  EXPECT_EQ(GET_CX_VALUE(imaginary, 1).RE, 0.0);
  EXPECT_EQ(GET_CX_VALUE(imaginary, 1).IM, 2.5);
  EXPECT_EQ(GET_CX_VALUE(plain, 1).RE, -2.5);
  EXPECT_EQ(GET_CX_VALUE(plain, 1).IM, 0.0);
  EXPECT_EQ(GET_I_VALUE(day, 1), 2440588);  // the Julian day number of 1 January 1970
}

TEST_F(Procs, ACharacterIsTheNextCharacterWhateverItIs) {
  SYM_ENTRY_TYPE* n = VAR("n", S_INTEGER);
  SYM_ENTRY_TYPE* c = VAR("c", S_CHAR);
  READING("5 x\n5\r\n");
  // The space after 5 is taken along with the number, so c gets 'x', not the space.
  CALL(IPR_READLN, {IDENT(f), IDENT(n), IDENT(c)});
  EXPECT_EQ(GET_C_VALUE(c, 1), 'x');
  // On the second line only the line end follows 5, and c receives it as a single '\n'.
  CALL(IPR_READ, {IDENT(f), IDENT(n), IDENT(c)});
  EXPECT_EQ(GET_I_VALUE(n, 1), 5);
  EXPECT_EQ(GET_C_VALUE(c, 1), '\n');  // the whole CR LF, as one line end
}

TEST_F(Procs, StringsAreOneWordAndSubscriptsSelectTheElement) {
  SYM_ENTRY_TYPE* words = VAR("words", S_STRING, {{1, 3}});
  SYM_ENTRY_TYPE* k = VAR("k", S_INTEGER);
  PUT_I_VALUE(k, 1, 3);
  READING("alpha beta\n");
  // Subscripts are evaluated per target: the constant 2 and the variable k holding 3 pick elements
  // 2 and 3, and element 1 stays empty.
  CALL(IPR_READ, {IDENT(f), IDENT(words, {I(2)}), IDENT(words, {IDENT(k)})});
  EXPECT_EQ(GET_PS_VALUE(words, 1), "");
  EXPECT_EQ(GET_PS_VALUE(words, 2), "alpha");
  EXPECT_EQ(GET_PS_VALUE(words, 3), "beta");
}

TEST_F(Procs, ReadDelimitersAreReadAtEveryCall) {
  SYM_ENTRY_TYPE* s = VAR("s", S_STRING);
  READING("a b;c\n");
  // Changed after the file was opened and still obeyed: with only ";" as delimiter the space
  // belongs to the string, giving "a b".
  SET_INTERNAL_S("READDELIMITERS", ";");
  CALL(IPR_READ, {IDENT(f), IDENT(s)});
  EXPECT_EQ(GET_PS_VALUE(s, 1), "a b");
  // Set back so later reads in this process see the usual delimiters again.
  SET_INTERNAL_S("READDELIMITERS", " \t,\n\r");
}

TEST_F(Procs, ReadFailuresStopWithTheirMessages) {
  SYM_ENTRY_TYPE* i = VAR("i", S_INTEGER);
  SYM_ENTRY_TYPE* r = VAR("r", S_REAL_);
  SYM_ENTRY_TYPE* z = VAR("z", S_COMPLEX);
  SYM_ENTRY_TYPE* flag = VAR("flag", S_BOOL);
  struct Case {
    std::string input;
    FUNC_PTR target;
    std::string message;
  };
  const Case cases[] = {
      {"1.5\n", IDENT(i), "Bad INTEGER format: \"1.5\""},
      {"5k\n", IDENT(i), "Bad INTEGER format: \"5k\""},
      {"12:61\n", IDENT(r), "Bad REAL number format: \"12:61\""},
      {"3i\n", IDENT(r), "Bad REAL number format: \"3i\""},
      {"two\n", IDENT(z), "Bad COMPLEX number format: \"two\""},
      {"1\n", IDENT(flag), "Cannot READ/READLN BOOLEAN variables"},
      {"1\n", I(5), "Argument to READ/READLN was a constant"},
      {"1\n", BUILTIN("PI"), "Argument to READ/READLN was a constant"},
      {"1\n", SUM(i), "Argument to READ/READLN was not a variable, it was FUNCTION"},
      {"1\n", WHOLE(VAR("arr", S_INTEGER, {{1, 2}})),
       "Argument to READ/READLN was not a variable, it was ARRAY"},
      {"", IDENT(i), "Unexpected end of file in READ/READLN statement"},
  };
  // Each case opens a new input and runs in its own child, so one failure cannot disturb the next
  // case.
  for (const Case& c : cases) {
    READING(c.input);
    FUNC_PTR target = c.target;
    EXPECT_EXIT(DIE_REPORTING(CALL(IPR_READ, {IDENT(f), target})),
                testing::ExitedWithCode(EXIT_ERROR), REPORT("data", c.message))
        << c.input;
  }
  // Past the last value, only the line end remains: the next value is missing.
  READING("7\n");
  // Takes the 7; the second read below finds only the line end and stops.
  CALL(IPR_READ, {IDENT(f), IDENT(i)});
  EXPECT_EXIT(DIE_REPORTING(CALL(IPR_READ, {IDENT(f), IDENT(i)})),
              testing::ExitedWithCode(EXIT_ERROR),
              REPORT("data", "Unexpected end of file in READ/READLN statement"));
}

// ---- INC, DEC, SEED, DATAFILE ----

TEST_F(Procs, IncAndDecStepTheNamedElementAndWrap) {
  SYM_ENTRY_TYPE* i = VAR("i", S_INTEGER);
  SYM_ENTRY_TYPE* counts = VAR("counts", S_INTEGER, {{0, 2}});
  // The largest 32-bit integer: INC wraps it round to INT32_MIN and DEC brings it back.
  PUT_I_VALUE(i, 1, 2147483647);
  CALL(IPR_INC, {IDENT(i)});
  EXPECT_EQ(GET_I_VALUE(i, 1), INT32_MIN);
  CALL(IPR_DEC, {IDENT(i)});
  EXPECT_EQ(GET_I_VALUE(i, 1), INT32_MAX);
  // counts is declared 0..2, so subscript 1 is its second stored element; GET_I_VALUE counts
  // positions from 1, hence index 2 holds -1.
  CALL(IPR_DEC, {IDENT(counts, {I(1)})});
  EXPECT_EQ(GET_I_VALUE(counts, 1), 0);
  EXPECT_EQ(GET_I_VALUE(counts, 2), -1);
  EXPECT_EXIT(DIE_REPORTING(CALL(IPR_INC, {BUILTIN("MAXINT")})),
              testing::ExitedWithCode(EXIT_ERROR),
              REPORT("run time", "Can't assign to CONSTANT MAXINT"));
  EXPECT_EXIT(DIE_REPORTING(CALL(IPR_INC, {SUM(i)})), testing::ExitedWithCode(EXIT_ERROR),
              REPORT("run time", "Argument to INC was not a variable, it was FUNCTION"));
  // INC and DEC accept only INTEGER variables; a REAL one is refused by type.
  EXPECT_EXIT(DIE_REPORTING(CALL(IPR_DEC, {IDENT(VAR("x", S_REAL_))})),
              testing::ExitedWithCode(EXIT_ERROR),
              REPORT("run time", "Wrong identifier type, expected an INTEGER"));
}

TEST_F(Procs, SeedSetsTheRandomSeed) {
  CALL(IPR_SEED, {I(1234)});
  EXPECT_EQ(RANDOMSEED, 1234);
}

TEST_F(Procs, DatafileNamesAnExistingFileOnly) {
  std::string data = PATH("obs.dat");
  PUT(data, "1 2\n");
  // The file exists, so its name is stored as DATAFILENAME; a missing file stops the run instead.
  CALL(IPR_DATAFILE, {S(data)});
  EXPECT_EQ(GET_INTERNAL_S("DATAFILENAME"), data);
  std::string missing = PATH("none.dat");
  EXPECT_EXIT(DIE_REPORTING(CALL(IPR_DATAFILE, {S(missing)})),
              testing::ExitedWithCode(EXIT_ERROR),
              REPORT("run time", "Can't find DATAFILE " + missing));
}

// ---- Dates and times ----

class ProcsFrozenClock : public Procs {
 protected:
  void SetUp() override {
    Procs::SetUp();
    setenv("SOURCE_DATE_EPOCH", "1800003723.25", 1);  // 2027-01-15 09:02:03.25 UTC
    // INIT_HARDWARE runs after setenv so the pinned time is the one the date and time procedures
    // see.
    INIT_HARDWARE();
  }
  void TearDown() override {
    // Unset and initialized again so tests after this fixture see the real clock.
    unsetenv("SOURCE_DATE_EPOCH");
    INIT_HARDWARE();
    Procs::TearDown();
  }
};

TEST_F(ProcsFrozenClock, GetdateAndGettimeFillTheVariablesGiven) {
  SYM_ENTRY_TYPE* y = VAR("y", S_INTEGER);
  SYM_ENTRY_TYPE* m = VAR("m", S_REAL_);
  SYM_ENTRY_TYPE* d = VAR("d", S_COMPLEX);
  // Variables of INTEGER, REAL and COMPLEX type all accept the parts; a complex gets the value in
  // its real part.
  CALL(IPR_GETDATE, {IDENT(y), IDENT(m), IDENT(d)});
  EXPECT_EQ(GET_I_VALUE(y, 1), 2027);
  EXPECT_EQ(GET_R_VALUE(m, 1), 1.0);
  EXPECT_EQ(GET_CX_VALUE(d, 1).RE, 15.0);
  EXPECT_EQ(GET_CX_VALUE(d, 1).IM, 0.0);
  SYM_ENTRY_TYPE* t = VAR("t", S_INTEGER, {{1, 4}});
  CALL(IPR_GETTIME, {IDENT(t, {I(1)}), IDENT(t, {I(2)}), IDENT(t, {I(3)}), IDENT(t, {I(4)})});
  EXPECT_EQ(GET_I_VALUE(t, 1), 9);
  EXPECT_EQ(GET_I_VALUE(t, 2), 2);
  EXPECT_EQ(GET_I_VALUE(t, 3), 3);
  // The fourth part is the fraction of a second in hundredths: 0.25 s gives 25.
  EXPECT_EQ(GET_I_VALUE(t, 4), 25);
  // Fewer variables fill only the first parts.
  PUT_I_VALUE(y, 1, 0);
  // Given only one variable, GETDATE fills the year and needs no month or day.
  CALL(IPR_GETDATE, {IDENT(y)});
  EXPECT_EQ(GET_I_VALUE(y, 1), 2027);
}

TEST_F(ProcsFrozenClock, DateArgumentFailuresStopWithTheirMessages) {
  SYM_ENTRY_TYPE* y = VAR("y", S_INTEGER);
  SYM_ENTRY_TYPE* m = VAR("m", S_INTEGER);
  SYM_ENTRY_TYPE* s = VAR("s", S_STRING);
  struct Case {
    IPR_TYPE procedure;
    std::vector<FUNC_PTR> arguments;
    std::string message;
  };
  const Case cases[] = {
      {IPR_GETDATE, {IDENT(y), I(5)}, "Argument 2to GETDATE is a constant"},
      {IPR_GETDATE, {IDENT(y), SUM(m)}, "Argument 2 to GETDATE was not a variable, it is FUNCTION"},
      {IPR_GETTIME, {IDENT(s)}, "Invalid argument 1 to GETTIME"},
      {IPR_GETDATE, {}, "Expected 1 to 3 arguments to GETDATE, found 0"},
      {IPR_GETTIME, {IDENT(y), IDENT(y), IDENT(y), IDENT(y), IDENT(y)},
       "Expected 1 to 4 arguments to GETTIME, found 5"},
      {IPR_FILETIME, {S("x")}, "Expected 2 to 7 arguments to FILETIME, found 1"},
      {IPR_FILETIME, {S("x"), IDENT(y), BUILTIN("PI")}, "Argument 3to FILETIME is a constant"},
      {IPR_FILETIME, {S("x"), IDENT(s)}, "Invalid argument 2 to FILETIME"},
  };
  for (const Case& c : cases) {
    STATEMENT_PTR st = ST(ST_CALLPROC);
    st->PROC = c.procedure;
    // Built by hand because the arguments sit in a vector, which CALL's initializer_list cannot
    // take; the empty case yields zero arguments.
    st->PROCARGS = NODE(P_UNDEF, S_UNDEF, S_UNDEF, 0, {});
    for (FUNC_PTR a : c.arguments) st->PROCARGS->ARG.push_back(NODE_SLOT{a, nullptr});
    EXPECT_EXIT(DIE_REPORTING(CALL_INTRINSIC_PROC(st)), testing::ExitedWithCode(EXIT_ERROR),
                REPORT("data", c.message))
        << c.message;
  }
}

TEST_F(Procs, FiletimeGivesTheModificationTimeOrZeros) {
  // UTC makes the parts of the file time independent of the machine's time zone.
  setenv("TZ", "UTC", 1);
  tzset();
  std::string file = PATH("stamped.txt");
  PUT(file, "x");
  timeval times[2] = {{1800003661, 0}, {1800003661, 0}};  // 2027-01-15 09:01:01 UTC
  // Sets both access and modification time to the same instant, so either one read back gives the
  // same parts.
  ASSERT_EQ(utimes(file.c_str(), times), 0);
  SYM_ENTRY_TYPE* parts = VAR("parts", S_INTEGER, {{1, 6}});
  auto call = [&](const std::string& name) {
    CALL(IPR_FILETIME, {S(name), IDENT(parts, {I(1)}), IDENT(parts, {I(2)}), IDENT(parts, {I(3)}),
                        IDENT(parts, {I(4)}), IDENT(parts, {I(5)}), IDENT(parts, {I(6)})});
  };
  call(file);
  const int32_t expected[] = {2027, 1, 15, 9, 1, 1};
  for (int k = 1; k <= 6; ++k) EXPECT_EQ(GET_I_VALUE(parts, k), expected[k - 1]) << k;
  // A missing file gives zeros in all six parts rather than stopping the run.
  call(PATH("missing.txt"));
  for (int k = 1; k <= 6; ++k) EXPECT_EQ(GET_I_VALUE(parts, k), 0) << k;
}

// ---- The file system ----

TEST_F(Procs, DirectoriesAndFilesAreCreatedRenamedAndRemoved) {
  std::string sub = PATH("sub");
  CALL(IPR_MKDIR, {S(sub)});
  EXPECT_TRUE(DIREXISTS(sub));
  PUT(sub + "/a.txt", "a");
  CALL(IPR_RENAME, {S(sub + "/a.txt"), S(sub + "/b.txt")});
  EXPECT_EQ(CONTENT(sub + "/b.txt"), "a");
  EXPECT_FALSE(EXISTS(sub + "/a.txt"));
  std::string before = GETDIRTAV();
  CALL(IPR_CHDIR, {S(sub)});
  // GETDIRTAV is expected to equal the canonical form of sub, not sub as written.
  EXPECT_EQ(GETDIRTAV(), std::filesystem::canonical(sub).string());
  // A relative name, resolved against the new working directory.
  CALL(IPR_ERASE_, {S("b.txt")});
  EXPECT_FALSE(EXISTS(sub + "/b.txt"));
  // Back to the old directory before RMDIR, so the directory is removed while no longer the
  // current one.
  CALL(IPR_CHDIR, {S(before)});
  CALL(IPR_RMDIR, {S(sub)});
  EXPECT_FALSE(DIREXISTS(sub));
}

TEST_F(Procs, FileSystemFailuresNameWhatFailed) {
  std::string missing = PATH("missing");
  std::string file = PATH("file.txt");
  PUT(file, "x");
  struct Case {
    IPR_TYPE procedure;
    std::vector<std::string> names;
    std::string message;
  };
  const Case cases[] = {
      {IPR_CHDIR, {missing}, "changing to directory " + missing + " : Path was not found"},
      {IPR_RMDIR, {missing}, "deleting directory " + missing + " : Path was not found"},
      {IPR_MKDIR, {dir}, "creating directory " + dir + " : File access denied"},
      {IPR_MKDIR, {missing + "/deeper"}, "creating directory " + missing + "/deeper : Path was not found"},
      {IPR_ERASE_, {missing}, "erasing file " + missing + " : File was not found"},
      {IPR_ERASE_, {dir}, "erasing file " + dir + " : File access denied"},
      {IPR_RENAME, {missing, file}, "renaming file " + missing + " to " + file + " : File was not found"},
  };
  for (const Case& c : cases) {
    STATEMENT_PTR st = ST(ST_CALLPROC);
    st->PROC = c.procedure;
    st->PROCARGS = NODE(P_UNDEF, S_UNDEF, S_UNDEF, 0, {});
    // Every argument is a string constant; RENAME takes two names, the rest one.
    for (const std::string& name : c.names) st->PROCARGS->ARG.push_back(NODE_SLOT{S(name), nullptr});
    EXPECT_EXIT(DIE_REPORTING(CALL_INTRINSIC_PROC(st)), testing::ExitedWithCode(EXIT_ERROR),
                REPORT("run time", c.message))
        << c.message;
  }
}

// ---- Dumps, tracing, halting, the procedures of other subsystems ----

TEST_F(Procs, DumpsymbolDumpsAVariableOrSearchesByAText) {
  SYM_ENTRY_TYPE* weight = VAR("weight", S_INTEGER);
  PUT_I_VALUE(weight, 1, 42);
  std::string direct = CAPTURED([&] { DUMP_SYM(weight, false); });
  EXPECT_NE(direct.find("42"), std::string::npos);
  // Passed a variable, DUMPSYM prints the same text as DUMP_SYM.
  EXPECT_EQ(CAPTURED([&] { CALL(IPR_DUMPSYM, {IDENT(weight)}); }), direct);
  // A string is matched against part of a name; since the output equals direct, only weight
  // matched here.
  EXPECT_EQ(CAPTURED([] { CALL(IPR_DUMPSYM, {S("eigh")}); }), direct);
  std::string table = CAPTURED([] { CALL(IPR_DUMPTAB, {}); });
  // rfind from position 0 returning 0 tests that the table dump starts with this header.
  EXPECT_EQ(table.rfind("-------- BEGIN TABLE ------------\n", 0), 0u);
  EXPECT_NE(table.find(direct), std::string::npos);
}

TEST_F(Procs, TheExecutionTraceNamesTheProcedure) {
  DEBUG_EXEC = true;
  // Tracing is on only for this call and turned off right after, so no later output carries trace
  // lines.
  std::string trace = CAPTURED([] { CALL(IPR_SEED, {I(1)}, 7); });
  DEBUG_EXEC = false;
  EXPECT_EQ(trace, "7: Call proc SEED()\n");
}

TEST_F(Procs, HaltEndsTheRunWithStatusZeroAndWritesOutOpenFiles) {
  std::string out = PATH("halted.txt");
  // The whole block runs in the child; HALT ends it with EXIT_NORMAL and the text reaches the file
  // before the exit.
  EXPECT_EXIT(
      {
        CALL(IPR_OPENWRITE, {IDENT(f), S(out)});
        CALL(IPR_WRITE_, {IDENT(f), S("written before HALT")});
        CALL(IPR_HALT, {});
      },
      testing::ExitedWithCode(EXIT_NORMAL), "");
  // Read in the parent, which sees only what the child left on disk.
  EXPECT_EQ(CONTENT(out), "written before HALT");
}

// FINISHPLOT reaches the plot module, which needs a named plot file.
TEST_F(Procs, FinishplotWithoutPlotFileStops) {
  // The argument is ignored here: with no plot file named, FINISHPLOT stops before using it.
  EXPECT_EXIT(DIE_REPORTING(CALL(IPR_FINISHPLOT, {B(false)})),
              testing::ExitedWithCode(EXIT_ERROR),
              REPORT("run time", "FINISHPLOT: plotfile is not defined"));
}

}  // namespace
}  // namespace tav
