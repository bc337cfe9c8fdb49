#include "platform/os.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>

namespace tav {
namespace {

TEST(ErrorStr, ReferenceTexts) {
  EXPECT_EQ(ERROR_STR(2), "File was not found");
  EXPECT_EQ(ERROR_STR(157), "Unknown media");
  EXPECT_EQ(ERROR_STR(155), "Disk sector, seek or crc error (155)");
  EXPECT_EQ(ERROR_STR(7), "An error has occurred (7)");
  EXPECT_EQ(ERROR_STR(162), "A hardware failure occured");
}

TEST(ErrorStr, ErrnoMapsToReferenceCodes) {
  EXPECT_EQ(ERRNO_TO_CODE(ENOENT, true), 2);
  EXPECT_EQ(ERRNO_TO_CODE(EACCES, false), 5);
  EXPECT_EQ(ERRNO_TO_CODE(EISDIR, false), 5);
  EXPECT_EQ(ERRNO_TO_CODE(EIO, true), 100);
  EXPECT_EQ(ERRNO_TO_CODE(EIO, false), 101);
  EXPECT_EQ(ERRNO_TO_CODE(ENOSPC, false), 101);
  EXPECT_EQ(ERRNO_TO_CODE(EROFS, false), 150);
}

TEST(Expand, ResolvesDotsLexically) {
  EXPECT_EQ(FEXPANDTAV("/a/b/../c/./d"), "/a/c/d");
  EXPECT_EQ(FEXPANDTAV("/.."), "/");
  EXPECT_EQ(FEXPANDTAV("x"), GETDIRTAV() + "/x");
}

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

}  // namespace
}  // namespace tav
