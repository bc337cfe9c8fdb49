// The system and file functions answer as the platform layer does, in the
// cases where a second answer would be easy to give: permissions read from
// the mode bits, names as the operating system splits them, wildcards that
// know only '*' and '?', and the one directory search of the whole program.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "interp/ifn.h"
#include "interp/interp_fixture.h"
#include "interp/textfiles.h"
#include "platform/files.h"

namespace tav {
namespace {

class IfnSystem : public InterpFilesTest {
 protected:
  void MAKE_FILE(const std::string& name, const std::string& text = "", mode_t mode = 0644) {
    { std::ofstream(PATH(name), std::ios::binary) << text; }
    ASSERT_EQ(chmod(PATH(name).c_str(), mode), 0);
  }
};

TEST_F(IfnSystem, AttributesComeFromTheModeBitsAndTheLastComponent) {
  MAKE_FILE("locked.txt", "", 0444);  // read-only even for the privileged user
  MAKE_FILE("a\\.b");                 // '\' is part of a Linux name, not a separator
  ASSERT_EQ(mkdir(PATH(".hid").c_str(), 0755), 0);
  struct Case {
    std::string name;
    int32_t attr;
  } cases[] = {
      {PATH("locked.txt"), FA_READONLY | FA_ARCHIVE},
      {PATH("a\\.b"), FA_ARCHIVE},
      {PATH(".hid/"), FA_HIDDEN | FA_DIRECTORY},
      {PATH("."), FA_DIRECTORY},
      {PATH(".."), FA_DIRECTORY},
  };
  for (const auto& c : cases) EXPECT_EQ(GETFILEATTR_VALUE(c.name), c.attr) << c.name;
}

TEST_F(IfnSystem, SizeIsZeroForWhatCannotBeOpenedAsAFile) {
  MAKE_FILE("five", "12345");
  ASSERT_EQ(mkdir(PATH("dir").c_str(), 0755), 0);
  ASSERT_EQ(mkfifo(PATH("fifo").c_str(), 0644), 0);  // must not wait for a writer
  EXPECT_EQ(FILESIZE_VALUE(PATH("five")), 5);
  EXPECT_EQ(FILESIZE_VALUE(PATH("dir")), 0);
  EXPECT_EQ(FILESIZE_VALUE(PATH("fifo")), 0);
}

TEST_F(IfnSystem, TwoLeadingSlashesAreALinuxPathNotANetworkDrive) {
  EXPECT_EQ(GETFILEDRIVE("//server/share/x").STR(), "");
  EXPECT_EQ(GETFILEPATH("//server/share/x").STR(), "//server/share/");
  EXPECT_EQ(GETFILEDRIVE("\\\\server\\share\\x").STR(), "\\\\server\\share");
}

TEST_F(IfnSystem, TheSearchKnowsOnlyStarAndQuestionMarkAndIsTheProgramsOneSearch) {
  MAKE_FILE("a.dat");
  MAKE_FILE("b.dat");
  MAKE_FILE("[ab].dat");
  ASSERT_EQ(symlink("nowhere", PATH("gone.dat").c_str()), 0);
  EXPECT_EQ(FINDFIRST_VALUE(PATH("[ab].dat"), 0).STR(), "[ab].dat");
  EXPECT_EQ(FINDNEXT_VALUE().STR(), "");
  // A dangling link is neither file nor directory: listed only with FA_SYSTEM.
  EXPECT_EQ(FINDFIRST_VALUE(PATH("g*"), 0).STR(), "");
  EXPECT_EQ(FINDFIRST_VALUE(PATH("g*"), FA_SYSTEM).STR(), "gone.dat");
  // FINDFIRST starts the platform's search, so FINDQUIT and the platform's
  // own calls see and continue it.
  EXPECT_EQ(FINDFIRST_VALUE(PATH("?.dat"), 0).STR(), "a.dat");
  EXPECT_EQ(FINDREC.NAME, "a.dat");
  TAV_FINDQUIT();
  EXPECT_EQ(TAV_FINDNEXT(), "b.dat");
  EXPECT_EQ(FINDNEXT_VALUE().STR(), "");
}

TEST_F(IfnSystem, EndOfLineAndEndOfFileOfARecord) {
  MAKE_FILE("in.txt", "x\r\ny");
  TAV_FILE f{};
  ASSERT_EQ(FILE_STUFF(&f, PATH("in.txt"), IPR_OPENREAD, false), 0);
  EXPECT_FALSE(EOLN_VALUE(&f));
  EXPECT_FALSE(EOF_VALUE(&f));
  EXPECT_EQ(READ_CHAR(&f), 'x');
  EXPECT_TRUE(EOLN_VALUE(&f));
  EXPECT_FALSE(EOF_VALUE(&f));  // a line end is still to be read
  EXPECT_EQ(READ_CHAR(&f), '\n');
  EXPECT_EQ(READ_CHAR(&f), 'y');
  EXPECT_TRUE(EOLN_VALUE(&f));
  EXPECT_TRUE(EOF_VALUE(&f));
  EXPECT_EQ(FILE_STUFF(&f, "", IPR_CLOSE, false), 0);
  // Closed, or open for writing only: nothing can be read.
  EXPECT_TRUE(EOF_VALUE(&f));
  EXPECT_TRUE(EOLN_VALUE(&f));
  ASSERT_EQ(FILE_STUFF(&f, PATH("out.txt"), IPR_OPENWRITE, false), 0);
  EXPECT_TRUE(EOF_VALUE(&f));
  EXPECT_TRUE(EOLN_VALUE(&f));
  EXPECT_FALSE(std::ferror(f.FP));
  EXPECT_EQ(FILE_STUFF(&f, "", IPR_CLOSE, false), 0);
}

}  // namespace
}  // namespace tav
