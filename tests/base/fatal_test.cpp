/*
 * Death tests of the fatal-error report. Each dying statement sets the position in ERR, calls
 * FATALERROR or IOERRCHECK, and the test matches standard error and the exit status EXIT_ERROR.
 * The first line of the report is name(line,col), then the kind text from ERR_TYPE_STR and the
 * message. A second line naming the line and the file follows only when the line is not 0. With
 * ISAPP set, a position file holding the source name and then "line col" is written beside the
 * source; the tests check it, its absence without a source name, and the refusal to write it
 * through a symbolic link.
 */
#include <gtest/gtest.h>
#include <unistd.h>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "base/fatal.h"
#include "platform/os.h"

namespace tav {
namespace {

// The report goes to standard output; death tests match standard error, so
// the dying statement sends its standard output there first.
void set_position(const std::string& name, int32_t line, int32_t col) {
  // All three fields are set on every call, so a dying statement never reports a position left by
  // an earlier statement.
  ERR.NAME = name;
  ERR.LINE = line;
  ERR.COL = col;
}

// The do/while(0) lets the macro stand as one statement inside EXPECT_EXIT. dup2 runs before the
// wrapped statement, so every byte the report writes to descriptor 1 already goes to standard
// error.
#define DIE_REPORTING(...) \
  do {                     \
    dup2(2, 1);            \
    __VA_ARGS__;           \
  } while (0)

// The regex is anchored by ^ and $, so nothing else may be written to standard error besides these
// two lines.
TEST(FatalError, TwoLineReportAndStatusOne) {
  EXPECT_EXIT(DIE_REPORTING({
                set_position("prog.tav", 12, 5);
                FATALERROR(E_RUN, "Something broke");
              }),
              testing::ExitedWithCode(EXIT_ERROR),
              "^prog.tav\\(12,5\\) Error \\(run time\\): Something broke\n"
              " Line 12 of prog.tav\n$");
}

TEST(FatalError, LineZeroPrintsOnlyTheFirstLine) {
  EXPECT_EXIT(DIE_REPORTING({
                set_position("", 0, 0);
                FATALERROR(E_MATH, "PWR: 0^0 is undefined");
              }),
              testing::ExitedWithCode(EXIT_ERROR), "^\\(0,0\\) Error \\(math\\): PWR: 0\\^0 is undefined\n$");
}

// expected is indexed by k, so the loop relies on E_UNKNOWN being 0 and on the kinds running
// without gaps up to E_FUNCT.
TEST(FatalError, KindTexts) {
  const char* expected[] = {"Unknown", "math", "run time", "sym table", "parser", "data", "funct"};
  for (int k = E_UNKNOWN; k <= E_FUNCT; ++k) EXPECT_STREQ(ERR_TYPE_STR[k], expected[k]);
}

// mkdtemp creates a unique directory. The ".v2" shows that only the last extension is replaced:
// model.v2.tav gives model.v2.erk.
TEST(FatalError, ErrorPositionFileBesideTheSource) {
  char dir_template[] = "/tmp/tav-fatal-XXXXXX";
  std::string dir = mkdtemp(dir_template);
  std::string source = dir + "/model.v2.tav";
  EXPECT_EXIT(DIE_REPORTING({
                ISAPP = true;
                set_position(source, 7, 3);
                FATALERROR(E_PARSER, "bad");
              }),
              testing::ExitedWithCode(EXIT_ERROR), "Error \\(parser\\): bad");
  // The file is read in the parent after the child has died, so it must have been written before
  // the exit; its text is the source path, a newline, then "7 3".
  std::ifstream erk(dir + "/model.v2.erk");
  std::stringstream content;
  content << erk.rdbuf();
  EXPECT_EQ(content.str(), source + "\n7 3\n");
  std::remove((dir + "/model.v2.erk").c_str());
  rmdir(dir.c_str());
}

// This test runs in the test process itself, so ERRAPP has to return normally here. With an empty
// name the file would have been called just ".erk".
TEST(FatalError, NoErrorPositionFileWithoutASourceName) {
  ISAPP = true;
  set_position("", 3, 1);
  ERRAPP();  // must not create ".erk" in the working directory
  EXPECT_FALSE(EXISTS(".erk"));
  ISAPP = false;
}

// prog.erk is made a symbolic link to victim. The report then gains a third line refusing to open
// it, and victim must still hold "kept\n".
TEST(FatalError, ErrorPositionFileIsNeverWrittenThroughASymbolicLink) {
  char dir_template[] = "/tmp/tav-fatal-XXXXXX";
  std::string dir = mkdtemp(dir_template);
  std::string source = dir + "/prog.tav";
  std::string victim = dir + "/victim";
  std::ofstream(victim) << "kept\n";
  ASSERT_EQ(symlink(victim.c_str(), (dir + "/prog.erk").c_str()), 0);
  EXPECT_EXIT(DIE_REPORTING({
                ISAPP = true;
                set_position(source, 7, 3);
                FATALERROR(E_PARSER, "bad");
              }),
              testing::ExitedWithCode(EXIT_ERROR),
              "Error \\(parser\\): bad\n Line 7 of .*\nopening for writing FILE " + dir +
                  "/prog.erk : Refusing to follow a symbolic link\n$");
  std::ifstream kept(victim);
  std::stringstream content;
  content << kept.rdbuf();
  EXPECT_EQ(content.str(), "kept\n");
  std::remove((dir + "/prog.erk").c_str());
  std::remove(victim.c_str());
  rmdir(dir.c_str());
}

// Death tests see standard error only: with standard output on a device that
// refuses every byte, the report must arrive there all the same.
TEST(FatalError, ReportGoesToStandardErrorWhenStandardOutputFails) {
  // Writes to /dev/full fail for lack of space; the test is skipped where that device is missing.
  if (access("/dev/full", W_OK) != 0) GTEST_SKIP() << "no /dev/full";
  EXPECT_EXIT(
      {
        if (std::freopen("/dev/full", "w", stdout) == nullptr) std::abort();
        set_position("prog.tav", 4, 2);
        FATALERROR(E_RUN, "writing to a file  : Disk write error");
      },
      testing::ExitedWithCode(EXIT_ERROR),
      "^prog.tav\\(4,2\\) Error \\(run time\\): writing to a file  : Disk write error\n"
      " Line 4 of prog.tav\n$");
}

// The explicit length 16 keeps the embedded NUL, which would cut the text short if it were built
// from a C string. The NUL is shown as a backslash and a 0, so the expected pattern escapes the
// backslash twice.
TEST(FatalError, NulBytesAreShownEscaped) {
  EXPECT_EXIT(DIE_REPORTING({
                set_position("", 0, 0);
                FATALERROR(E_DAT, std::string("Bad number \"1\0002\"", 16));
              }),
              testing::ExitedWithCode(EXIT_ERROR),
              "^\\(0,0\\) Error \\(data\\): Bad number \"1\\\\02\"\n$");
}

// Code 0 returns 0 without a report. Code 2 adds " : File was not found" after the action and the
// file name.
TEST(IoErrCheck, ZeroPassesAndOtherCodesStop) {
  EXPECT_EQ(IOERRCHECK(0, "opening", "x"), 0);
  EXPECT_EXIT(DIE_REPORTING({
                set_position("p.tav", 2, 4);
                IOERRCHECK(2, "opening for reading FILE", "data.txt");
              }),
              testing::ExitedWithCode(EXIT_ERROR),
              "Error \\(run time\\): opening for reading FILE data.txt : File was not found");
}

}  // namespace
}  // namespace tav
