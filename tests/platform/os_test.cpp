/*
 * Checks the platform layer's operating-system helpers: the fixed texts for numeric error codes,
 * the mapping of errno values to those codes, lexical path expansion, the clock when
 * SOURCE_DATE_EPOCH is set, the gnuplot search along PATH, and path-dependent error codes.
 * INIT_HARDWARE picks up the environment, so each test that changes a variable calls it after the
 * change.
 */
#include <gtest/gtest.h>
#include <cerrno>
#include <cstdlib>

#include "platform/os.h"
#include "platform_fixture.h"

namespace tav {
namespace {

// Codes 154, 155, 156 and 158 share one text with the code appended, while 157 has its own text; a
// code with no text falls to the generic message with its number.
TEST(ErrorStr, ReferenceTexts) {
  EXPECT_EQ(ERROR_STR(2), "File was not found");
  EXPECT_EQ(ERROR_STR(157), "Unknown media");
  EXPECT_EQ(ERROR_STR(155), "Disk sector, seek or crc error (155)");
  EXPECT_EQ(ERROR_STR(7), "An error has occurred (7)");
  EXPECT_EQ(ERROR_STR(162), "A hardware failure occured");
}

// The boolean picks the reading or the writing case: EIO gives 100 with true and 101 with false,
// the codes whose texts below are the disk read and disk write errors.
TEST(ErrorStr, ErrnoMapsToReferenceCodes) {
  EXPECT_EQ(ERRNO_TO_CODE(ENOENT, true), 2);
  EXPECT_EQ(ERRNO_TO_CODE(EACCES, false), 5);
  EXPECT_EQ(ERRNO_TO_CODE(EISDIR, false), 5);
  EXPECT_EQ(ERRNO_TO_CODE(EIO, true), 100);
  EXPECT_EQ(ERRNO_TO_CODE(EIO, false), 101);
  EXPECT_EQ(ERRNO_TO_CODE(ENOSPC, false), 101);
  EXPECT_EQ(ERRNO_TO_CODE(EROFS, false), 150);
}

// Expansion works on the text alone: ".." drops the previous component, "." is removed, ".." at
// the root stays at "/", and a relative name is joined to the current directory from GETDIRTAV.
TEST(Expand, ResolvesDotsLexically) {
  EXPECT_EQ(FEXPANDTAV("/a/b/../c/./d"), "/a/c/d");
  EXPECT_EQ(FEXPANDTAV("/.."), "/");
  EXPECT_EQ(FEXPANDTAV("x"), GETDIRTAV() + "/x");
}

// The variable is set before INIT_HARDWARE, which reads it; the expected fields show the clock is
// read in UTC rather than local time.
TEST(Clock, FrozenClockReadsAsUtc) {
  setenv("SOURCE_DATE_EPOCH", "1800000000", 1);
  INIT_HARDWARE();
  CLOCK_READING r = READ_CLOCK();
  EXPECT_EQ(r.YEAR, 2027);
  EXPECT_EQ(r.MONTH, 1);
  EXPECT_EQ(r.DAY, 15);
  EXPECT_EQ(r.HOUR, 8);
  EXPECT_EQ(r.MINUTE, 0);
  EXPECT_EQ(r.WEEKDAY, 6);  // a Friday
  unsetenv("SOURCE_DATE_EPOCH");
}

TEST(ErrorStr, EveryReferenceCode) {
  struct Case {
    int32_t code;
    const char* text;
  } cases[] = {
      {3, "Path was not found"},          {4, "Too many open files"},
      {5, "File access denied"},          {6, "Invalid file reference"},
      {12, "Invalid file reference"},     {8, "Not enough memory"},
      {10, "Invalid environment"},        {15, "Invalid drive letter"},
      {16, "Can't remove current directory"}, {17, "Can't rename files across drives"},
      {100, "Disk read error"},           {101, "Disk write error"},
      {102, "File not assigned"},         {103, "File is not open"},
      {104, "File not open for reading"}, {105, "File not open for writing"},
      {106, "reading a bad number"},      {150, "Disk is write-protected"},
      {151, "Unknown device"},            {152, "Disk drive is not ready"},
      {154, "Disk sector, seek or crc error (154)"}, {156, "Disk sector, seek or crc error (156)"},
      {158, "Disk sector, seek or crc error (158)"}, {159, "The printer is out of paper"},
      {160, "Error trying to write to the output device"},
      {161, "Error trying to read an input device"},
      {0, "An error has occurred (0)"},   {153, "An error has occurred (153)"},
      {1002, "An error has occurred (1002)"},
  };
  // Streaming the code labels any failing row with it.
  for (const auto& c : cases) EXPECT_EQ(ERROR_STR(c.code), c.text) << c.code;
}

class PlatformGnuplot : public ScratchDir {};

// Three candidates: "rel" is a relative PATH entry and is skipped although its script is
// executable, "plain/gnuplot" has mode 0644 so it is not executable, and only the absolute "bin"
// entry qualifies; without it the name is empty.
TEST_F(PlatformGnuplot, FoundOnAbsolutePathEntriesOnlyAndEmptyWhenMissing) {
  MakeDir("bin");
  MakeDir("rel");
  MakeDir("plain");
  MakeScript("rel/gnuplot", "exit 0\n");
  MakeScript("plain/gnuplot", "exit 0\n", 0644);
  MakeScript("bin/gnuplot", "exit 0\n");
  ScopedEnv no_fixed_identity("TAV_TEST_PLATFORM", std::nullopt);
  {
    ScopedEnv path("PATH", "rel:" + Path("plain") + ":" + Path("bin"));
    INIT_HARDWARE();
    EXPECT_EQ(PLATFORM().GNUPLOTNAME, Path("bin/gnuplot"));
  }
  {
    ScopedEnv path("PATH", "rel:" + Path("plain"));
    INIT_HARDWARE();
    EXPECT_EQ(PLATFORM().GNUPLOTNAME, "");
  }
  // Runs initialisation again once the inner PATH settings are undone.
  INIT_HARDWARE();
}

// ENOENT gives 3 when the named directory does not exist, and 2 when it does or when the name has
// no directory part; other errno values ignore the path.
TEST(PlatformErrors, AMissingDirectoryIsAPathError) {
  EXPECT_EQ(PATH_ERROR_CODE(ENOENT, "/no/such/dir/file", true), 3);
  EXPECT_EQ(PATH_ERROR_CODE(ENOENT, "/tmp/tav-surely-missing-file", true), 2);
  EXPECT_EQ(PATH_ERROR_CODE(ENOENT, "plainname", true), 2);
  EXPECT_EQ(PATH_ERROR_CODE(EACCES, "/no/such/dir/file", false), 5);
  EXPECT_EQ(ERRNO_TO_CODE(ENOTEMPTY, false), 16);
  // An errno with no mapping comes out as 1000 plus its value.
  EXPECT_EQ(ERRNO_TO_CODE(ELOOP, false), 1000 + ELOOP);
}

}  // namespace
}  // namespace tav
