/*
 * Tests the interpreter's text-file records: opening, writing, appending, flushing and closing
 * through FILE_STUFF, reading characters and tokens, end-of-file checks, the console records, and
 * the program-wide output file set by DO_OPEN_OUTFILE. The scratch-file fixture provides PATH, PUT
 * and CONTENT, and two helpers build a record opened for reading and collect every token of some
 * content. FILE_STUFF returns a numeric code when its last argument is false. When it is true, a
 * failure is reported and the process exits with EXIT_ERROR, which the death tests check message
 * by message. The output-file tests change the shared FOUTFILE record, and opening the empty name
 * points it back at standard output.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "interp/interp_fixture.h"
#include "interp/textfiles.h"
#include "platform/os.h"

namespace tav {
namespace {

// Fixture helpers that open in.txt for reading; OPENED_ON leaves closing to the caller, while
// TOKENS closes the record itself.
class TextFiles : public InterpFilesTest {
 protected:
  // A file record opened for reading on a file holding content.
  TAV_FILE OPENED_ON(const std::string& content) {
    PUT(PATH("in.txt"), content);
    TAV_FILE f{};
    // Passing false makes a failed open return a code, so EXPECT_EQ can record it, instead of
    // ending the process.
    EXPECT_EQ(FILE_STUFF(&f, PATH("in.txt"), IPR_OPENREAD, false), 0);
    return f;
  }

  // Every token of a file up to its end.
  std::vector<std::string> TOKENS(const std::string& content, const std::string& delimiters) {
    TAV_FILE f = OPENED_ON(content);
    std::vector<std::string> tokens;
    for (;;) {
      // Skip what cannot begin a token, the way the reader does, to stop
      // cleanly at the end instead of at the fatal end-of-file test.
      int c;
      // Line ends and delimiters are consumed directly from f.FP; calling GET_READ_TOKEN with only
      // these left would report "Unexpected end of file" and exit, as
      // EndOfFileIsFalseWhileALineEndRemains shows.
      while ((c = std::getc(f.FP)) != EOF &&
             (c == '\n' || c == '\r' || delimiters.find(static_cast<char>(c)) != std::string::npos)) {
      }
      if (c == EOF) break;
      // Pushes back the token's first character so GET_READ_TOKEN reads it as part of the token.
      std::ungetc(c, f.FP);
      tokens.push_back(GET_READ_TOKEN(&f, delimiters));
    }
    FILE_STUFF(&f, "", IPR_CLOSE, true);
    return tokens;
  }
};

// Includes both line-end characters; the ";" and "," cases below show line ends separate values
// even without them.
const std::string DEFAULT_DELIMITERS = " \t,\n\r";

TEST_F(TextFiles, WriteAppendAndReadBack) {
  TAV_FILE f{};
  // With true, any failure reports and exits instead of returning, so ASSERT_EQ only checks the
  // success code.
  ASSERT_EQ(FILE_STUFF(&f, PATH("out.txt"), IPR_OPENWRITE, true), 0);
  EXPECT_EQ(std::string(f.NAME), PATH("out.txt"));
  WRITELN_FILE(&f, "first");
  ASSERT_EQ(FILE_STUFF(&f, "", IPR_CLOSE, true), 0);
  EXPECT_EQ(f.MODE, FM_CLOSED);
  ASSERT_EQ(FILE_STUFF(&f, PATH("out.txt"), IPR_OPENAPPND, true), 0);
  WRITE_FILE(&f, "second");
  // The flush lets CONTENT see "second" while the record is still open; WRITE_FILE adds no line
  // end, so the file holds "first\nsecond".
  FILE_STUFF(&f, "", IPR_FLUSH_, true);
  EXPECT_EQ(CONTENT(PATH("out.txt")), "first\nsecond");
  // Opening the record again closes what it held first, so nothing is lost.
  ASSERT_EQ(FILE_STUFF(&f, PATH("out.txt"), IPR_OPENREAD, true), 0);
  EXPECT_EQ(GET_READ_TOKEN(&f, DEFAULT_DELIMITERS), "first");
  EXPECT_EQ(GET_READ_TOKEN(&f, DEFAULT_DELIMITERS), "second");
  // True right after "second" because the content has no final line end.
  EXPECT_TRUE(AT_END_OF_FILE(&f));
  // Reopening for writing truncates the file, which is why the content after the close is empty.
  ASSERT_EQ(FILE_STUFF(&f, PATH("out.txt"), IPR_OPENWRITE, true), 0);
  FILE_STUFF(&f, "", IPR_CLOSE, true);
  EXPECT_EQ(CONTENT(PATH("out.txt")), "");
}

// Each case opens a fresh record with false so the code comes back; the missing-directory case is
// the one the checked test reports as "Path was not found".
TEST_F(TextFiles, FailedOperationsReturnTheirReferenceCodes) {
  mkdir(PATH("sub").c_str(), 0700);
  struct Case {
    std::string name;
    IPR_TYPE operation;
    int32_t code;
  };
  const Case cases[] = {
      {PATH("missing.txt"), IPR_OPENREAD, 2},
      {PATH("nodir/out.txt"), IPR_OPENWRITE, 3},
      {PATH("nodir/out.txt"), IPR_OPENAPPND, 3},
      {PATH("sub"), IPR_OPENREAD, 5},
      {PATH("sub"), IPR_OPENWRITE, 5},
  };
  for (const Case& c : cases) {
    TAV_FILE f{};
    // Streaming c.name makes a failing case identify itself; the record must stay closed with no
    // stream after every failure.
    EXPECT_EQ(FILE_STUFF(&f, c.name, c.operation, false), c.code) << c.name;
    EXPECT_EQ(f.FP, nullptr) << c.name;
    EXPECT_EQ(f.MODE, FM_CLOSED) << c.name;
  }
  // A failed open for writing leaves no file behind.
  EXPECT_FALSE(std::filesystem::exists(PATH("nodir")));
  // A record that was never opened gives CODE_NOT_OPEN for close and flush, while IPR_PRINT
  // returns 0 even with a record that is not open.
  TAV_FILE never{};
  EXPECT_EQ(FILE_STUFF(&never, "", IPR_CLOSE, false), CODE_NOT_OPEN);
  EXPECT_EQ(FILE_STUFF(&never, "", IPR_FLUSH_, false), CODE_NOT_OPEN);
  EXPECT_EQ(FILE_STUFF(&never, "x", IPR_PRINT, true), 0);  // not a file operation
}

TEST_F(TextFiles, CheckedFailuresNameTheOperationAndTheFile) {
  std::string missing_dir = PATH("nodir/out.txt");
  // Each message is the operation, "FILE", the name and the reason; with the empty name two spaces
  // stand before the colon.
  EXPECT_EXIT(DIE_REPORTING({
                TAV_FILE f{};
                FILE_STUFF(&f, missing_dir, IPR_OPENWRITE, true);
              }),
              testing::ExitedWithCode(EXIT_ERROR),
              REPORT("run time", "opening for writing FILE " + missing_dir + " : Path was not found"));
  EXPECT_EXIT(DIE_REPORTING({
                TAV_FILE f{};
                FILE_STUFF(&f, "", IPR_CLOSE, true);
              }),
              testing::ExitedWithCode(EXIT_ERROR),
              REPORT("run time", "closing FILE  : File is not open"));
  PUT(PATH("in.txt"), "1\n");
  std::string in = PATH("in.txt");
  // The record is open, but for reading, so the reason differs from the never-opened case below;
  // write messages carry no file name.
  EXPECT_EXIT(DIE_REPORTING({
                TAV_FILE f{};
                FILE_STUFF(&f, in, IPR_OPENREAD, true);
                WRITE_FILE(&f, "x");
              }),
              testing::ExitedWithCode(EXIT_ERROR),
              REPORT("run time", "writing to a file  : File not open for writing"));
  EXPECT_EXIT(DIE_REPORTING({
                TAV_FILE f{};
                WRITELN_FILE(&f, "x");
              }),
              testing::ExitedWithCode(EXIT_ERROR),
              REPORT("run time", "writing to a file  : File is not open"));
}

TEST_F(TextFiles, TheConsoleIsOpenedByTheEmptyNameAndNeverClosed) {
  TAV_FILE in{};
  TAV_FILE out{};
  // The empty name binds the record to stdin or stdout instead of opening a file.
  ASSERT_EQ(FILE_STUFF(&in, "", IPR_OPENREAD, true), 0);
  ASSERT_EQ(FILE_STUFF(&out, "", IPR_OPENWRITE, true), 0);
  EXPECT_EQ(in.FP, stdin);
  EXPECT_EQ(out.FP, stdout);
  EXPECT_TRUE(out.CONSOLE);
  // Closing a console record only marks it FM_CLOSED; the stream itself is left open.
  ASSERT_EQ(FILE_STUFF(&out, "", IPR_CLOSE, true), 0);
  ASSERT_EQ(FILE_STUFF(&in, "", IPR_CLOSE, true), 0);
  EXPECT_EQ(out.MODE, FM_CLOSED);
  // Standard output still works after its record was closed.
  EXPECT_EQ(CAPTURED([] { WRITE_FILE(&STANDARD_OUTPUT, "still open"); }), "still open");
}

TEST_F(TextFiles, LineEndsOfEveryKindAreOneCharacter) {
  // "\r\n", a lone "\r" and "\n" each read as one '\n', and the final "d" without a line end is
  // still returned.
  TAV_FILE f = OPENED_ON("a\r\nb\rc\nd");
  std::string seen;
  for (int c; (c = READ_CHAR(&f)) != EOF;) seen += static_cast<char>(c);
  EXPECT_EQ(seen, "a\nb\nc\nd");
  FILE_STUFF(&f, "", IPR_CLOSE, true);
}

TEST_F(TextFiles, TokensAreEndedByADelimiterOrTheLineEnd) {
  struct Case {
    std::string content;
    std::string delimiters;
    std::vector<std::string> tokens;
  };
  const Case cases[] = {
      {"12, 34\n", DEFAULT_DELIMITERS, {"12", "34"}},
      {"1 2 3\r\n4\r5", DEFAULT_DELIMITERS, {"1", "2", "3", "4", "5"}},
      // a number at the very end without a final line end
      {"7", DEFAULT_DELIMITERS, {"7"}},
      // one delimiter ends a value; the next value may start with another
      {"a;;b", ";", {"a", "b"}},
      {"a b;c", ";", {"a b", "c"}},
      // line ends separate values even when READDELIMITERS lacks them
      {"x\r\ny\rz", ",", {"x", "y", "z"}},
      {"\t\t  word  ", DEFAULT_DELIMITERS, {"word"}},
  };
  // TOKENS rewrites in.txt for each case, so no case sees another case's content.
  for (const Case& c : cases) EXPECT_EQ(TOKENS(c.content, c.delimiters), c.tokens) << c.content;
}

TEST_F(TextFiles, ATokenKeepsItsFirst255Characters) {
  std::string long_word(300, 'w');
  // Indexes 254 and 255 are the 255th and 256th characters: the token ends with 'L', 'X' and the
  // remaining 'w's are dropped, and reading resumes at "next".
  long_word[254] = 'L';
  long_word[255] = 'X';
  TAV_FILE f = OPENED_ON(long_word + " next\n");
  std::string token = GET_READ_TOKEN(&f, DEFAULT_DELIMITERS);
  EXPECT_EQ(token.size(), 255u);
  EXPECT_EQ(token.back(), 'L');
  EXPECT_EQ(GET_READ_TOKEN(&f, DEFAULT_DELIMITERS), "next");
  FILE_STUFF(&f, "", IPR_CLOSE, true);
}

TEST_F(TextFiles, EndOfFileIsFalseWhileALineEndRemains) {
  // After "5", the "\r\n" is still unread, so the file is not at its end.
  TAV_FILE f = OPENED_ON("5\r\n6 7\n");
  EXPECT_EQ(GET_READ_TOKEN(&f, DEFAULT_DELIMITERS), "5");
  EXPECT_FALSE(AT_END_OF_FILE(&f));
  EXPECT_EQ(GET_READ_TOKEN(&f, DEFAULT_DELIMITERS), "6");
  // Discards the rest of the line, " 7\n", which leaves nothing unread.
  SKIP_LINE(&f);
  EXPECT_TRUE(AT_END_OF_FILE(&f));
  SKIP_LINE(&f);  // nothing left: no error
  // Reading a token with nothing left is a "data" error, not a "run time" one.
  EXPECT_EXIT(DIE_REPORTING(GET_READ_TOKEN(&f, DEFAULT_DELIMITERS)),
              testing::ExitedWithCode(EXIT_ERROR),
              REPORT("data", "Unexpected end of file in READ/READLN statement"));
  FILE_STUFF(&f, "", IPR_CLOSE, true);
  // A file not open for reading has nothing to read.
  TAV_FILE closed{};
  // A default record that is not open for reading counts as at its end.
  EXPECT_TRUE(AT_END_OF_FILE(&closed));
}

TEST_F(TextFiles, TheInitialOutputFileOpenKeepsAFileAlreadyOpenOnThatName) {
  std::string out = PATH("report.out");
  // With false the name is opened afresh; the later call with true finds the same name already
  // open and keeps the file, so "kept" and "more" both remain.
  DO_OPEN_OUTFILE(out, false);
  EXPECT_EQ(GET_INTERNAL_S("OUTFILENAME"), out);
  WRITELN_FILE(&FOUTFILE, "kept");
  DO_OPEN_OUTFILE(out, true);
  WRITELN_FILE(&FOUTFILE, "more");
  FLUSH_FILE(&FOUTFILE);
  EXPECT_EQ(CONTENT(out), "kept\nmore\n");
  // Naming it again in the program empties it.
  DO_OPEN_OUTFILE(out, false);
  FLUSH_FILE(&FOUTFILE);
  EXPECT_EQ(CONTENT(out), "");
  // The initial open of another name closes the old file, complete.
  WRITELN_FILE(&FOUTFILE, "last");
  // Opening the empty name closes report.out, which writes out "last\n", and returns FOUTFILE to
  // stdout with an empty OUTFILENAME.
  DO_OPEN_OUTFILE("", true);
  EXPECT_EQ(CONTENT(out), "last\n");
  EXPECT_EQ(FOUTFILE.FP, stdout);
  EXPECT_EQ(GET_INTERNAL_S("OUTFILENAME"), "");
}

TEST_F(TextFiles, OutfileTellsWhatItOpensWhenVerbose) {
  std::string out = PATH("v.out");
  VERBOSE = true;
  std::string said = CAPTURED([&] { DO_OPEN_OUTFILE(out, false); });
  // Reset right after the capture so the later open of the empty name and other tests print
  // nothing.
  VERBOSE = false;
  EXPECT_EQ(said, "Opening OUTFILE " + out + " for writing\n");
  // Returns FOUTFILE to standard output, closing v.out.
  DO_OPEN_OUTFILE("", false);
  EXPECT_EQ(CONTENT(out), "");
}

TEST_F(TextFiles, AnOutputFileTheProgramClosedIsReplacedWithoutComplaint) {
  std::string first = PATH("first.out");
  std::string second = PATH("second.out");
  DO_OPEN_OUTFILE(first, false);
  WRITELN_FILE(&FOUTFILE, "one");
  // The program's own close leaves FOUTFILE closed, and the next open replaces it without an
  // error.
  FILE_STUFF(&FOUTFILE, "", IPR_CLOSE, true);
  DO_OPEN_OUTFILE(second, false);
  WRITELN_FILE(&FOUTFILE, "two");
  FLUSH_FILE(&FOUTFILE);
  EXPECT_EQ(CONTENT(first), "one\n");
  EXPECT_EQ(CONTENT(second), "two\n");
}

TEST_F(TextFiles, TheSystemFilesAreClosedAtTheEnd) {
  std::string out = PATH("end.out");
  DO_OPEN_OUTFILE(out, false);
  WRITE_FILE(&FOUTFILE, "complete");
  // Closes both FOUTFILE and FOUTPUT, which writes out the unterminated "complete".
  CLOSE_SYSTEM_FILES();
  EXPECT_EQ(FOUTFILE.MODE, FM_CLOSED);
  EXPECT_EQ(FOUTPUT.MODE, FM_CLOSED);
  EXPECT_EQ(CONTENT(out), "complete");
}

TEST_F(TextFiles, OutputThatNeverArrivedIsAFailureNotASuccess) {
  // The device accepts every open and refuses every byte written out.
  if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
  // The write itself goes through, and the failure is reported when the file is closed, naming the
  // device.
  EXPECT_EXIT(DIE_REPORTING({
                TAV_FILE full{};
                FILE_STUFF(&full, "/dev/full", IPR_OPENWRITE, true);
                WRITELN_FILE(&full, "lost");
                FILE_STUFF(&full, "", IPR_CLOSE, true);
              }),
              testing::ExitedWithCode(EXIT_ERROR),
              REPORT("run time", "closing FILE /dev/full : Disk write error"));
  // A file the program never closed is checked at the end of the run.
  EXPECT_EXIT(DIE_REPORTING({
                TAV_FILE full{};
                FILE_STUFF(&full, "/dev/full", IPR_OPENWRITE, true);
                WRITELN_FILE(&full, "lost");
                CLOSE_SYSTEM_FILES();
              }),
              testing::ExitedWithCode(EXIT_ERROR),
              REPORT("run time", "writing to a file  : Disk write error"));
}

}  // namespace
}  // namespace tav
