/*
 * Tests the platform file layer inside the scratch directory that ScratchDir provides, which is
 * also the working directory, so relative names resolve there. Each test builds its entries with
 * MakeFile, MakeDir, mkfifo or symlink and then checks searches, attribute, size and time queries,
 * path lookup, directory operations and their errno-derived codes, end-of-file probing, and the
 * creation of derived, temporary and append-only files. Directory search is the one stateful pair:
 * TAV_FINDFIRST starts a search and replaces any earlier one, and TAV_FINDNEXT continues it until
 * it returns an empty name.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "platform/files.h"
#include "platform/os.h"
#include "platform_fixture.h"

namespace tav {
namespace {

using Names = std::vector<std::string>;

class PlatformFiles : public ScratchDir {
 protected:
  // Every name a search reports, in order.
  static Names Search(const std::string& pattern, int32_t attributes) {
    // Collects names until the first empty one, which ends the search; because search state is
    // shared, searches cannot be interleaved.
    Names found;
    for (std::string name = TAV_FINDFIRST(pattern, attributes); !name.empty(); name = TAV_FINDNEXT())
      found.push_back(name);
    return found;
  }

  void MakeSearchTree() {
    // Created with b before a, so the sorted results below show that order is by name, not by
    // creation.
    MakeFile("b.dat");
    MakeFile("a.dat");
    // Mode 0444 gives a read-only file, which still appears in a plain search because it is a
    // regular file.
    MakeFile("r.dat", "", 0444);
    MakeFile("c.txt");
    MakeFile("noext");
    MakeFile(".hidden.dat");
    MakeDir("sub");
    MakeDir("sub.dat");
    ASSERT_EQ(mkfifo(Path("pipe.dat").c_str(), 0644), 0);
  }
};

// Attribute 0 matches only regular, non-hidden files; each flag adds one kind of entry. "*.*" also
// matches "noext", "A.DAT" shows matching is case-sensitive, and a directory, missing or empty
// pattern yields nothing.
TEST_F(PlatformFiles, SearchMatchesNamesAndSpecialAttributesInNameOrder) {
  MakeSearchTree();
  struct Case {
    std::string pattern;
    int32_t attributes;
    Names names;
  } cases[] = {
      {"*.dat", 0, {"a.dat", "b.dat", "r.dat"}},
      {"*.dat", FA_HIDDEN, {".hidden.dat", "a.dat", "b.dat", "r.dat"}},
      {"*.dat", FA_DIRECTORY, {"a.dat", "b.dat", "r.dat", "sub.dat"}},
      {"*.dat", FA_SYSTEM, {"a.dat", "b.dat", "pipe.dat", "r.dat"}},
      {"*.*", 0, {"a.dat", "b.dat", "c.txt", "noext", "r.dat"}},
      {"*", FA_ANYFILE,
       {".hidden.dat", "a.dat", "b.dat", "c.txt", "noext", "pipe.dat", "r.dat", "sub", "sub.dat"}},
      {"?.dat", 0, {"a.dat", "b.dat", "r.dat"}},
      {"A.DAT", FA_ANYFILE, {}},
      {"no*", FA_READONLY | FA_ARCHIVE, {"noext"}},
      {dir_ + "/*.txt", 0, {"c.txt"}},
      {"sub/", FA_ANYFILE, {}},
      {"missing/*", FA_ANYFILE, {}},
      {"", FA_ANYFILE, {}},
  };
  for (const auto& c : cases) EXPECT_EQ(Search(c.pattern, c.attributes), c.names) << c.pattern;
}

// Once a search ends, further TAV_FINDNEXT calls keep returning empty.
TEST_F(PlatformFiles, SearchEndsForGoodAndANewSearchReplacesTheOld) {
  MakeSearchTree();
  EXPECT_EQ(TAV_FINDFIRST("*.txt", 0), "c.txt");
  EXPECT_EQ(TAV_FINDNEXT(), "");
  EXPECT_EQ(TAV_FINDNEXT(), "");
  EXPECT_EQ(TAV_FINDFIRST("*.dat", 0), "a.dat");
  // FINDREC.NAME holds the name most recently reported.
  EXPECT_EQ(FINDREC.NAME, "a.dat");
  // TAV_FINDQUIT leaves the search able to continue, as the next line shows.
  TAV_FINDQUIT();
  EXPECT_EQ(TAV_FINDNEXT(), "b.dat");
  // A FINDFIRST that finds nothing also drops the earlier search.
  EXPECT_EQ(TAV_FINDFIRST("nothing*", FA_ANYFILE), "");
  EXPECT_EQ(TAV_FINDNEXT(), "");
}

// Regular files carry FA_ARCHIVE, a leading dot adds FA_HIDDEN, mode 0444 adds FA_READONLY, and a
// FIFO is FA_SYSTEM. "." is a directory but not hidden, a trailing slash still names the
// directory, and a missing entry, a dangling link or an empty name gives -1.
TEST_F(PlatformFiles, AttributesOfEachKindOfEntry) {
  MakeFile("plain.txt");
  MakeFile(".dotfile");
  MakeFile("locked.txt", "", 0444);
  MakeDir("dir");
  MakeDir(".dotdir");
  ASSERT_EQ(mkfifo(Path("fifo").c_str(), 0644), 0);
  ASSERT_EQ(symlink("nowhere", Path("dangling").c_str()), 0);
  struct Case {
    const char* name;
    int32_t attr;
  } cases[] = {
      {"plain.txt", FA_ARCHIVE},
      {".dotfile", FA_ARCHIVE | FA_HIDDEN},
      {"locked.txt", FA_ARCHIVE | FA_READONLY},
      {"dir", FA_DIRECTORY},
      {"dir/", FA_DIRECTORY},
      {".dotdir", FA_DIRECTORY | FA_HIDDEN},
      {"fifo", FA_SYSTEM},
      {".", FA_DIRECTORY},
      {"missing", -1},
      {"dangling", -1},
      {"", -1},
  };
  for (const auto& c : cases) EXPECT_EQ(GETFILEATTR(c.name), c.attr) << c.name;
  // An absolute path gives the same bits as the relative name.
  EXPECT_EQ(GETFILEATTR(Path(".dotfile")), FA_ARCHIVE | FA_HIDDEN);
}

TEST_F(PlatformFiles, SizeIsTheLow32BitsAndZeroForWhatCannotBeOpened) {
  MakeFile("small", std::string(1234, 'x'));
  MakeDir("dir");
  ASSERT_EQ(mkfifo(Path("fifo").c_str(), 0644), 0);  // must not block
  int fd = open(Path("sparse").c_str(), O_CREAT | O_WRONLY, 0644);
  ASSERT_GE(fd, 0);
  // A sparse file of 2^32 + 5 bytes reports 5, the low 32 bits of its size.
  ASSERT_EQ(ftruncate(fd, (off_t{1} << 32) + 5), 0);
  close(fd);
  EXPECT_EQ(FILESIZETAV("small"), 1234);
  EXPECT_EQ(FILESIZETAV("sparse"), 5);
  EXPECT_EQ(FILESIZETAV("missing"), 0);
  // A directory and a FIFO both report 0.
  EXPECT_EQ(FILESIZETAV("dir"), 0);
  EXPECT_EQ(FILESIZETAV("fifo"), 0);
}

TEST_F(PlatformFiles, ModificationTimeInLocalTimeToTheSecond) {
  MakeFile("stamped");
  // 1000000000 s after the epoch is 2001-09-09 01:46:40 UTC.
  timespec times[2] = {{1000000000, 0}, {1000000000, 0}};  // 2001-09-09 01:46:40 UTC
  ASSERT_EQ(utimensat(AT_FDCWD, "stamped", times, 0), 0);
  ScopedEnv utc("TZ", "UTC");
  // tzset makes the new TZ take effect for local-time conversion.
  tzset();
  FILE_TIME t = GETFILETIME("stamped");
  EXPECT_EQ((std::vector<int32_t>{t.YEAR, t.MONTH, t.DAY, t.HOUR, t.MINUTE, t.SECOND}),
            (std::vector<int32_t>{2001, 9, 9, 1, 46, 40}));
  {
    // EST5 is five hours behind UTC, so the stamp moves back across midnight to 8 September,
    // 20:46:40.
    ScopedEnv eastern("TZ", "EST5");
    tzset();
    t = GETFILETIME("stamped");
    EXPECT_EQ((std::vector<int32_t>{t.YEAR, t.MONTH, t.DAY, t.HOUR, t.MINUTE, t.SECOND}),
              (std::vector<int32_t>{2001, 9, 8, 20, 46, 40}));
  }
  // Runs after the inner scope has restored TZ, so the zone goes back to UTC.
  tzset();

  MakeFile("fresh", "x");
  struct stat st{};
  ASSERT_EQ(stat("fresh", &st), 0);
  tm local{};
  // Compared with localtime_r of the file's own mtime, so the check holds in any zone.
  localtime_r(&st.st_mtime, &local);
  t = GETFILETIME("fresh");
  EXPECT_EQ((std::vector<int32_t>{t.YEAR, t.MONTH, t.DAY, t.HOUR, t.MINUTE, t.SECOND}),
            (std::vector<int32_t>{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
                                  local.tm_hour, local.tm_min, local.tm_sec}));
}

TEST_F(PlatformFiles, TimeOfWhatCannotBeOpenedIsAllZero) {
  MakeDir("dir");
  // A missing name and a directory both give all six fields as zero.
  for (const char* name : {"missing", "dir"}) {
    FILE_TIME t = GETFILETIME(name);
    EXPECT_EQ((std::vector<int32_t>{t.YEAR, t.MONTH, t.DAY, t.HOUR, t.MINUTE, t.SECOND}),
              (std::vector<int32_t>(6, 0)))
        << name;
  }
}

// FINDBYPATH returns the relative path of the first match, or the name unchanged if nothing
// matches. TAV_FSEARCH returns the absolute path, or an empty string. Lists may mix ';' and ':',
// and may contain empty entries, trailing slashes and missing directories. An empty list still
// finds a file in the current directory. Wildcards are not expanded, directories do not count, and
// ".." is resolved in the full path.
TEST_F(PlatformFiles, PathSearchFindsFilesOnlyAndReportsNothingFoundItsOwnWay) {
  MakeFile("here.txt");
  MakeDir("lib1");
  MakeDir("lib2");
  MakeFile("lib1/x.inc");
  MakeFile("lib2/x.inc");
  MakeFile("lib1/only1.inc");
  struct Case {
    const char* name;
    const char* list;
    std::string bypath;  // FINDBYPATH
    std::string full;    // TAV_FSEARCH
  } cases[] = {
      {"here.txt", "", "here.txt", Path("here.txt")},
      {"x.inc", "nolib;lib2:lib1", "lib2/x.inc", Path("lib2/x.inc")},
      {"only1.inc", "::lib2;;lib1/", "lib1/only1.inc", Path("lib1/only1.inc")},
      {"x.inc", "", "x.inc", ""},
      {"zz.inc", "lib1:lib2", "zz.inc", ""},
      {"*.inc", "lib1", "*.inc", ""},
      {"lib1", ".", "lib1", ""},
      {"lib1/../here.txt", "", "lib1/../here.txt", Path("here.txt")},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FINDBYPATH(c.name, c.list), c.bypath) << c.name << " in " << c.list;
    EXPECT_EQ(TAV_FSEARCH(c.name, c.list), c.full) << c.name << " in " << c.list;
  }
}

TEST_F(PlatformFiles, DirectoryQueriesNeverMoveTheCurrentDirectory) {
  MakeDir("dir");
  MakeFile("file");
  // DIREXISTS must leave GETDIRTAV unchanged whether or not the directory exists.
  EXPECT_FALSE(DIREXISTS("missing"));
  EXPECT_EQ(GETDIRTAV(), dir_);
  EXPECT_TRUE(DIREXISTS("dir"));
  EXPECT_EQ(GETDIRTAV(), dir_);
  EXPECT_FALSE(DIREXISTS("file"));
  // EXISTS is true only for files, not directories.
  EXPECT_FALSE(EXISTS("dir"));
  EXPECT_TRUE(EXISTS("file"));
}

TEST_F(PlatformFiles, CreateRemoveRenameAndChangeReportFailuresThroughErrno) {
  EXPECT_TRUE(TAV_CREATEDIR("made"));
  // A failure returns false and leaves the reason in errno for the code mappers.
  EXPECT_FALSE(TAV_CREATEDIR("made"));
  EXPECT_EQ(errno, EEXIST);
  EXPECT_FALSE(TAV_CREATEDIR("no/such/parent"));
  // A missing parent directory maps to code 3.
  EXPECT_EQ(PATH_ERROR_CODE(errno, "no/such/parent", false), 3);

  MakeFile("doomed");
  EXPECT_TRUE(TAV_DELETEFILE("doomed"));
  EXPECT_FALSE(EXISTS("doomed"));
  EXPECT_FALSE(TAV_DELETEFILE("doomed"));
  // Deleting a file that is already gone maps to code 2.
  EXPECT_EQ(PATH_ERROR_CODE(errno, "doomed", false), 2);
  EXPECT_FALSE(TAV_DELETEFILE("made"));  // a directory is no file

  MakeFile("old", "kept");
  EXPECT_TRUE(TAV_RENAMEFILE("old", "made/new"));
  EXPECT_EQ(ReadFile(Path("made/new")), "kept");
  EXPECT_TRUE(TAV_CHANGEDIR("made"));
  EXPECT_EQ(GETDIRTAV(), Path("made"));
  // A failed change keeps the current directory where it was.
  EXPECT_FALSE(TAV_CHANGEDIR("missing"));
  EXPECT_EQ(GETDIRTAV(), Path("made"));
  // The test must leave "made" before removing it, and must first empty it.
  EXPECT_TRUE(TAV_CHANGEDIR(".."));
  EXPECT_FALSE(TAV_REMOVEDIR("made"));  // not empty
  // A directory that is not empty maps to code 16.
  EXPECT_EQ(ERRNO_TO_CODE(errno, false), 16);
  EXPECT_TRUE(TAV_DELETEFILE("made/new"));
  EXPECT_TRUE(TAV_REMOVEDIR("made"));
  EXPECT_FALSE(DIREXISTS("made"));
}

TEST_F(PlatformFiles, EndOfFileAndFilesThatCannotBeRead) {
  MakeFile("two", "a\n");
  std::FILE* in = std::fopen("two", "r");
  ASSERT_NE(in, nullptr);
  // EOFTAV stays false while any byte, even a lone line end, is unread, and turns true only after
  // the last byte.
  EXPECT_FALSE(EOFTAV(in));
  EXPECT_EQ(std::getc(in), 'a');
  EXPECT_FALSE(EOFTAV(in));  // a line end remains
  EXPECT_EQ(std::getc(in), '\n');
  EXPECT_TRUE(EOFTAV(in));
  std::fclose(in);

  // A null stream counts as at end.
  EXPECT_TRUE(EOFTAV(nullptr));
  std::FILE* out = std::fopen("out", "w");
  ASSERT_NE(out, nullptr);
  // A write-only stream reads as at end, and the probe sets no error flag, so writing still works.
  EXPECT_TRUE(EOFTAV(out));
  EXPECT_EQ(std::ferror(out), 0);  // the probe left the stream usable
  EXPECT_GE(std::fputs("written", out), 0);
  EXPECT_EQ(std::fclose(out), 0);
  EXPECT_EQ(ReadFile(Path("out")), "written");
}

TEST_F(PlatformFiles, DerivedFilesAreCreatedOrEmptiedButNeverWrittenThroughALink) {
  MakeFile("old.plt", "old contents");
  MakeFile("victim", "kept");
  ASSERT_EQ(symlink(Path("victim").c_str(), Path("link.plt").c_str()), 0);
  for (const char* name : {"new.plt", "old.plt"}) {
    // An existing file is emptied and a missing one is created; both come back with close-on-exec
    // set.
    std::FILE* f = CREATE_DERIVED_FILE(name);
    ASSERT_NE(f, nullptr) << name;
    EXPECT_EQ(fcntl(fileno(f), F_GETFD) & FD_CLOEXEC, FD_CLOEXEC);
    std::fputs("plot", f);
    EXPECT_EQ(std::fclose(f), 0);
    EXPECT_EQ(ReadFile(Path(name)), "plot");
  }
  // Cleared so the ELOOP checked below can only come from this call.
  errno = 0;
  EXPECT_EQ(CREATE_DERIVED_FILE("link.plt"), nullptr);
  EXPECT_EQ(errno, ELOOP);
  // The refused link's target keeps its contents.
  EXPECT_EQ(ReadFile(Path("victim")), "kept");
}

TEST_F(PlatformFiles, OrphanedTemporariesOfAKilledRunAreRemoved) {
  // The pattern is the base name plus ".XXXXXX", the form mkstemp expects.
  EXPECT_EQ(TEMPORARY_PATTERN("prog1.1"), "prog1.1.XXXXXX");
  // What a run killed between creating its temporary and renaming it leaves:
  // an empty file, last changed before this process started.
  timespec long_ago[2] = {{1000000000, 0}, {1000000000, 0}};
  // Sets both times to 2001, well before this process started.
  auto age = [&](const char* name) {
    ASSERT_EQ(utimensat(AT_FDCWD, name, long_ago, 0), 0) << name;
  };
  struct Case {
    const char* name;
    const char* text;
    bool old;
    bool removed;
  } cases[] = {
      {"prog1.1.a1B2c3", "", true, true},
      {"prog1.1.zzzzzz", "", true, true},
      {"prog1.1.a1B2c", "", true, false},     // five characters: not a temporary of it
      {"prog1.1.a1B2c3d", "", true, false},   // seven
      {"prog1.1.a1-2c3", "", true, false},    // not one mkstemp makes
      {"prog1.2.a1B2c3", "", true, false},    // another restart file's
      {"prog1.1.q9w8e7", "0.5\n", true, false},  // holds values: not an orphan
      {"prog1.1.r5t6y7", "", false, false},   // made since this process started
      {"prog1.1", "", true, false},           // the restart file itself
  };
  for (const Case& c : cases) {
    MakeFile(c.name, c.text);
    if (c.old) age(c.name);
  }
  // An old directory with a matching name is kept; only files are removed.
  MakeDir("prog1.1.d1r2d3");
  age("prog1.1.d1r2d3");
  REMOVE_ORPHANED_TEMPORARIES("prog1.1");
  for (const Case& c : cases) EXPECT_EQ(EXISTS(c.name), !c.removed) << c.name;
  EXPECT_TRUE(DIREXISTS("prog1.1.d1r2d3"));
  // A name with a directory looks in that directory.
  MakeDir("runs");
  MakeFile("runs/m.3.abcdef");
  age("runs/m.3.abcdef");
  // With a directory in the base name, the search runs in that directory.
  REMOVE_ORPHANED_TEMPORARIES(Path("runs/m.3"));
  EXPECT_FALSE(EXISTS("runs/m.3.abcdef"));
}

// A file opened for appending records: created when missing, appended to
// when present, and never through a planted symbolic link or onto a FIFO or
// a directory, whose target is left untouched.
TEST_F(PlatformFiles, AppendingRefusesLinksAndAnythingButARegularFile) {
  bool empty = false;
  // empty is set to true for a new or empty file and to false once it holds data.
  int fd = OPEN_FOR_APPENDING(Path("r.csv"), empty);
  ASSERT_GE(fd, 0);
  EXPECT_TRUE(empty);
  EXPECT_TRUE(APPEND_TEXT(fd, "a\r\n"));
  close(fd);
  fd = OPEN_FOR_APPENDING(Path("r.csv"), empty);
  ASSERT_GE(fd, 0);
  EXPECT_FALSE(empty);
  EXPECT_TRUE(APPEND_TEXT(fd, "b\r\n"));
  EXPECT_EQ(fcntl(fd, F_GETFD) & FD_CLOEXEC, FD_CLOEXEC);
  close(fd);
  // Read in binary so the CR LF pairs are checked byte for byte.
  std::ifstream in(Path("r.csv"), std::ios::binary);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(text, "a\r\nb\r\n");

  MakeFile("target.txt", "keep");
  ASSERT_EQ(symlink(Path("target.txt").c_str(), Path("link.csv").c_str()), 0);
  ASSERT_EQ(symlink(Path("missing.txt").c_str(), Path("dangling.csv").c_str()), 0);
  ASSERT_EQ(mkfifo(Path("pipe.csv").c_str(), 0644), 0);
  MakeDir("dir.csv");
  struct CASE {
    const char* name;
    int err;
  };
  // Links, including dangling ones, fail with ELOOP, a FIFO with ENXIO, and a directory with
  // EISDIR.
  for (CASE c : {CASE{"link.csv", ELOOP}, CASE{"dangling.csv", ELOOP}, CASE{"pipe.csv", ENXIO},
                 CASE{"dir.csv", EISDIR}}) {
    errno = 0;
    EXPECT_EQ(OPEN_FOR_APPENDING(Path(c.name), empty), -1) << c.name;
    EXPECT_EQ(errno, c.err) << c.name;
  }
  // The dangling link's target is not created.
  EXPECT_FALSE(std::filesystem::exists(Path("missing.txt")));
  std::ifstream target(Path("target.txt"));
  std::string kept((std::istreambuf_iterator<char>(target)), std::istreambuf_iterator<char>());
  EXPECT_EQ(kept, "keep");
}

}  // namespace
}  // namespace tav
