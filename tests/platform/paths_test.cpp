/*
 * Table-driven checks of the file name helpers: stripping an extension, splitting a name into
 * drive, path, base name and extension with either '/' or '\\' as separator, naming start files,
 * splitting and joining search-path lists, and '*' and '?' wildcard matching. Each row's input is
 * streamed with its check, so a failure names its case.
 */
#include <gtest/gtest.h>

#include "platform/paths.h"

namespace tav {
namespace {

// Only a dot after the last '/' or '\\' counts, so "dir.d/model" is unchanged; a name that is all
// extension, ".tav", becomes empty.
TEST(StripExtension, CutsAtTheLastDotOfTheLastComponent) {
  struct Case {
    const char* name;
    const char* base;
  } cases[] = {
      {"model.v2.tav", "model.v2"}, {"model", "model"},        {".tav", ""},
      {"./model", "./model"},       {"dir.d/model", "dir.d/model"}, {"dir.d/m.tav", "dir.d/m"},
      {"a\\b.c\\model", "a\\b.c\\model"}, {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(STRIPEXTENSION(c.name), c.base) << c.name;
}

// A drive is a letter and colon or a "\\\\server\\share" prefix; "1:x" and "//usr" have none. The
// path keeps its trailing separator and includes the drive, and ".profile" is its own extension.
TEST(PlatformFileNameParts, SplitOnEitherSeparatorAndTheDrivePrefix) {
  struct Case {
    const char* name;
    const char* drive;
    const char* path;
    const char* bname;
    const char* ext;
  } cases[] = {
      {"D:\\data\\run.dat", "D:", "D:\\data\\", "run.dat", ".dat"},
      {"archive.tar.gz", "", "", "archive.tar.gz", ".gz"},
      {"/home/ann/run.dat", "", "/home/ann/", "run.dat", ".dat"},
      {"c:run.dat", "c:", "c:", "run.dat", ".dat"},
      {"C:/data/x", "C:", "C:/data/", "x", ""},
      {"dir.d/model", "", "dir.d/", "model", ""},
      {"a/b\\c.txt", "", "a/b\\", "c.txt", ".txt"},
      {"\\\\server\\share\\dir\\f.x", "\\\\server\\share", "\\\\server\\share\\dir\\", "f.x", ".x"},
      {"//usr/lib/f.so", "", "//usr/lib/", "f.so", ".so"},
      {"dir/", "", "dir/", "", ""},
      {".profile", "", "", ".profile", ".profile"},
      {"1:x", "", "", "1:x", ""},
      {"", "", "", "", ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(GETFILEDRIVE(c.name), c.drive) << c.name;
    EXPECT_EQ(GETFILEPATH(c.name), c.path) << c.name;
    EXPECT_EQ(GETFILEBNAME(c.name), c.bname) << c.name;
    EXPECT_EQ(GETFILEEXT(c.name), c.ext) << c.name;
  }
}

// The result is base, "_", third argument, ".", second argument: ("survival.tav", 3, 12) gives
// "survival_12.3"; the directory stays and only the last extension is dropped.
TEST(PlatformStartName, KeepsDirectoryAndWholeBaseAndDropsTheExtension) {
  EXPECT_EQ(GETSTARTNAME("growth.tav", 2, 1), "growth_1.2");
  EXPECT_EQ(GETSTARTNAME("growth", 2, 1), "growth_1.2");
  EXPECT_EQ(GETSTARTNAME("survival.tav", 3, 12), "survival_12.3");
  EXPECT_EQ(GETSTARTNAME("runs.v2/long_model_name.x.tav", 10, 2), "runs.v2/long_model_name.x_2.10");
  EXPECT_EQ(GETSTARTNAME("D:\\fits\\growth.tav", 1, 1), "D:\\fits\\growth_1.1");
}

// Both ':' and ';' separate entries and empty entries vanish; JOIN_PATH adds "/" only when the
// directory is non-empty and lacks one.
TEST(PlatformPathList, SplitsOnColonAndSemicolonAndDropsEmptyEntries) {
  using V = std::vector<std::string>;
  EXPECT_EQ(SPLIT_PATH_LIST("/a:/b;c"), (V{"/a", "/b", "c"}));
  EXPECT_EQ(SPLIT_PATH_LIST("::/a;;/b:"), (V{"/a", "/b"}));
  EXPECT_EQ(SPLIT_PATH_LIST(""), V{});
  EXPECT_EQ(JOIN_PATH("/a", "x"), "/a/x");
  EXPECT_EQ(JOIN_PATH("/a/", "x"), "/a/x");
  EXPECT_EQ(JOIN_PATH("", "x"), "x");
}

// Matching is case-sensitive and '*' may match nothing, so "**" matches ""; brackets and backslash
// are literal, and "*.*" also matches a name with no dot.
TEST(PlatformWildcards, StarAndQuestionMarkOnly) {
  struct Case {
    const char* pattern;
    const char* name;
    bool match;
  } cases[] = {
      {"*.dat", "a.dat", true},     {"*.dat", "a.dat.bak", false}, {"*.dat", ".dat", true},
      {"*.*", "noext", true},       {"*.*", ".hidden", true},      {"*", "anything", true},
      {"?.dat", "a.dat", true},     {"?.dat", "ab.dat", false},    {"a*b*c", "aXXbYYbc", true},
      {"a*b*c", "aXXbYYbd", false}, {"*a", "banana", true},        {"A.DAT", "a.dat", false},
      {"[ab].dat", "a.dat", false}, {"[ab].dat", "[ab].dat", true}, {"x\\*", "x\\yz", true},
      {"", "", true},               {"", "a", false},              {"**", "", true},
  };
  for (const auto& c : cases)
    EXPECT_EQ(WILDCARD_MATCH(c.pattern, c.name), c.match) << c.pattern << " ~ " << c.name;
  EXPECT_TRUE(HAS_WILDCARD("a?b"));
  EXPECT_TRUE(HAS_WILDCARD("*"));
  EXPECT_FALSE(HAS_WILDCARD("a[b]"));
}

}  // namespace
}  // namespace tav
