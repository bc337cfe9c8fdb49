#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <vector>

#include "base/settings.h"
#include "platform/os.h"
#include "platform/process.h"
#include "platform/process_end.h"
#include "platform_fixture.h"

namespace tav {
namespace {

using Words = std::vector<std::string>;

TEST(PlatformSplitParameters, BlanksTabsAndDoubleQuotesOnly) {
  struct Case {
    const char* params;
    Words words;
  } cases[] = {
      {"a b\tc", {"a", "b", "c"}},
      {"  lead  trail  ", {"lead", "trail"}},
      {"\"b c\" d", {"b c", "d"}},
      {"x\"y z\"w", {"xy zw"}},
      {"\"\" e", {"", "e"}},
      {"; | > $HOME `id` 'q r' \\n", {";", "|", ">", "$HOME", "`id`", "'q", "r'", "\\n"}},
      {"\"open to the end", {"open to the end"}},
      {"", {}},
  };
  for (const auto& c : cases) EXPECT_EQ(SPLIT_PARAMETERS(c.params), c.words) << c.params;
}

class PlatformPrograms : public ScratchDir {
 protected:
  void SetUp() override {
    ScratchDir::SetUp();
    // Writes each argument in brackets, one per line, to the file $ARGS_OUT.
    MakeScript("printargs", "for a in \"$@\"; do printf '[%s]\\n' \"$a\"; done > \"$ARGS_OUT\"\n");
  }

  // The arguments the last run of printargs received.
  std::string Arguments() const { return ReadFile(Path("args")); }
};

TEST_F(PlatformPrograms, ParametersReachTheProgramWithoutAShell) {
  ScopedEnv out("ARGS_OUT", Path("args"));
  EXPECT_EQ(DOCOMMAND(Path("printargs"), "a \"b c\"\t; $HOME `x` 'p q' *"), RUN_STARTED);
  EXPECT_EQ(Arguments(), "[a]\n[b c]\n[;]\n[$HOME]\n[`x`]\n['p]\n[q']\n[*]\n");
  EXPECT_EQ(RUN_PROGRAM(Path("printargs"), {"one arg", "$two"}), RUN_STARTED);
  EXPECT_EQ(Arguments(), "[one arg]\n[$two]\n");
  EXPECT_EQ(DOCOMMAND("./printargs", ""), RUN_STARTED);  // a name with '/' as given
  EXPECT_EQ(Arguments(), "");
}

TEST_F(PlatformPrograms, ResultCodesOfStartingAProgram) {
  MakeScript("exits3", "exit 3\n");
  MakeScript("unrunnable", "exit 0\n", 0644);
  MakeFile("garbage", std::string("\x01\x02\x03\x04 not a program\n"), 0755);
  MakeDir("adir");
  struct Case {
    std::string command;
    int32_t code;
  } cases[] = {
      {Path("exits3"), RUN_STARTED},  // the program's own exit code is not reported
      {Path("missing"), RUN_NOT_FOUND},
      {"tav-no-such-program-anywhere", RUN_NOT_FOUND},
      {Path("adir"), RUN_NOT_FOUND},
      {Path("unrunnable"), RUN_ACCESS_DENIED},
      {Path("garbage"), RUN_BAD_FORMAT},
  };
  for (const auto& c : cases) EXPECT_EQ(DOCOMMAND(c.command, ""), c.code) << c.command;
}

TEST_F(PlatformPrograms, ProgramNamesAreLookedUpOnAbsolutePathEntriesOnly) {
  MakeDir("abs");
  MakeDir("rel");
  MakeDir("plain");
  MakeScript("abs/tavprobe", "echo abs > \"$PROBE_OUT\"\n");
  MakeScript("rel/tavprobe", "echo rel > \"$PROBE_OUT\"\n");
  MakeScript("tavhere", "echo here > \"$PROBE_OUT\"\n");
  MakeScript("plain/tavprobe2", "echo plain > \"$PROBE_OUT\"\n", 0644);
  MakeScript("abs/tavprobe2", "echo abs2 > \"$PROBE_OUT\"\n");
  ScopedEnv out("PROBE_OUT", Path("probe"));

  {
    ScopedEnv path("PATH", "rel::" + Path("abs") + ";/usr/bin:/bin");
    EXPECT_EQ(FIND_PROGRAM("tavprobe"), Path("abs/tavprobe"));
    EXPECT_EQ(DOCOMMAND("tavprobe", ""), RUN_STARTED);
    EXPECT_EQ(ReadFile(Path("probe")), "abs\n");
    EXPECT_EQ(DOCOMMAND("tavhere", ""), RUN_NOT_FOUND);  // never the current directory
  }
  {
    ScopedEnv path("PATH", "rel:.:abs");
    EXPECT_EQ(DOCOMMAND("tavprobe", ""), RUN_NOT_FOUND);
  }
  {
    // An executable match later on PATH wins over a non-executable one; a
    // non-executable match alone is reported as such.
    ScopedEnv path("PATH", Path("plain") + ":" + Path("abs"));
    EXPECT_EQ(DOCOMMAND("tavprobe2", ""), RUN_STARTED);
    EXPECT_EQ(ReadFile(Path("probe")), "abs2\n");
    ScopedEnv only("PATH", Path("plain"));
    EXPECT_EQ(DOCOMMAND("tavprobe2", ""), RUN_ACCESS_DENIED);
  }
}

TEST_F(PlatformPrograms, TraceNamesTheProgramAndItsParametersOnlyWhenItIsFound) {
  ScopedEnv out("ARGS_OUT", Path("args"));
  bool saved = DEBUG_EXEC;
  DEBUG_EXEC = true;
  testing::internal::CaptureStdout();
  EXPECT_EQ(DOCOMMAND("tav-no-such-program-anywhere", "x"), RUN_NOT_FOUND);
  EXPECT_EQ(DOCOMMAND(Path("printargs"), "p  q"), RUN_STARTED);
  std::string trace = testing::internal::GetCapturedStdout();
  DEBUG_EXEC = saved;
  EXPECT_EQ(trace, "Executing command >" + Path("printargs") + "< with params >p  q<\n");
}

TEST_F(PlatformPrograms, AnEmptyCommandStartsTheUsersShell) {
  MakeScript("myshell", "echo \"shell $#\" > \"$SHELL_OUT\"\n");
  ScopedEnv out("SHELL_OUT", Path("shell"));
  ScopedEnv shell("SHELL", Path("myshell"));
  EXPECT_EQ(DOCOMMAND("", "ignored parameters"), RUN_STARTED);
  EXPECT_EQ(ReadFile(Path("shell")), "shell 0\n");
}

// What a descriptor of a pipe refers to, as /proc names it in every process
// that holds it.  Numbers cannot tell: the started shell reuses them for its
// own files (its script, saved streams), so a free number here may well be
// in use there.
std::string PipeIdentity(int fd) {
  struct stat st{};
  EXPECT_EQ(fstat(fd, &st), 0);
  return "pipe:[" + std::to_string(st.st_ino) + "]";
}

TEST_F(PlatformPrograms, StartedProgramsInheritNoInternalDescriptor) {
  std::FILE* reading = nullptr;
  std::FILE* writing = nullptr;
  ASSERT_TRUE(TAV_ASSIGNPIPE(reading, writing));
  // Made without close-on-exec, so the listing must show it: proof that the
  // listing sees what a started program inherits.
  int inherited[2];
  ASSERT_EQ(pipe(inherited), 0);
  MakeScript("listfds", "ls -l /proc/$$/fd > \"$FDS_OUT\"\n");  // the shell's own descriptors
  ScopedEnv out("FDS_OUT", Path("fds"));
  EXPECT_EQ(DOCOMMAND(Path("listfds"), ""), RUN_STARTED);
  std::string fds = ReadFile(Path("fds"));
  EXPECT_NE(fds.find(PipeIdentity(inherited[0])), std::string::npos) << fds;
  // Both ends of the pipe have its one identity.
  EXPECT_EQ(PipeIdentity(fileno(reading)), PipeIdentity(fileno(writing)));
  EXPECT_EQ(fds.find(PipeIdentity(fileno(reading))), std::string::npos) << fds;
  close(inherited[0]);
  close(inherited[1]);
  std::fclose(reading);
  std::fclose(writing);
}

TEST(PlatformFork, ChildAndParentTalkThroughAPipe) {
  std::FILE* reading = nullptr;
  std::FILE* writing = nullptr;
  ASSERT_TRUE(TAV_ASSIGNPIPE(reading, writing));
  EXPECT_NE(fcntl(fileno(reading), F_GETFD) & FD_CLOEXEC, 0);
  EXPECT_NE(fcntl(fileno(writing), F_GETFD) & FD_CLOEXEC, 0);
  int32_t pid = TAV_FORK();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    std::fprintf(writing, "%d %d\n", IS_FORKED_CHILD ? 1 : 0, TAV_GETPPID() == getppid() ? 1 : 0);
    _exit(7);
  }
  std::fclose(writing);
  EXPECT_FALSE(IS_FORKED_CHILD);
  int32_t status = 0;
  EXPECT_EQ(TAV_WAITPID(pid, &status, 0), pid);
  EXPECT_EQ(WAIT_STATUS_FAILURE(status), "exit status 7");
  char line[32] = {};
  ASSERT_NE(std::fgets(line, sizeof line, reading), nullptr);
  EXPECT_STREQ(line, "1 1\n");
  std::fclose(reading);
  EXPECT_EQ(TAV_WAITPID(pid, &status, 0), -1);  // already reaped
}

TEST(PlatformFork, BufferedOutputIsWrittenOnceOnly) {
  char name[] = "/tmp/tav-fork-XXXXXX";
  int fd = mkstemp(name);
  ASSERT_GE(fd, 0);
  close(fd);
  std::FILE* f = std::fopen(name, "w");
  ASSERT_NE(f, nullptr);
  std::fputs("written before the fork", f);
  int32_t pid = TAV_FORK();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    std::fclose(f);  // would write the text a second time if it were still buffered
    _exit(0);
  }
  int32_t status = -1;
  ASSERT_EQ(TAV_WAITPID(pid, &status, 0), pid);
  EXPECT_EQ(WAIT_STATUS_FAILURE(status), "");
  std::fclose(f);
  EXPECT_EQ(ReadFile(name), "written before the fork");
  std::remove(name);
}

TEST(PlatformFork, FailuresOfChildrenAreNamed) {
  int32_t pid = TAV_FORK();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    std::signal(SIGTERM, SIG_DFL);
    raise(SIGTERM);
    _exit(0);
  }
  int32_t status = 0;
  ASSERT_EQ(TAV_WAITPID(pid, &status, 0), pid);
  EXPECT_EQ(WAIT_STATUS_FAILURE(status), "signal 15 (Terminated)");
}

// The slots are shared with every process forked after they were made: a
// child's slot is the parent's to see, and no more than the limit is ever
// taken.
TEST(PlatformChildCount, SharedAcrossForkAndLimited) {
  ASSERT_TRUE(CHILD_COUNT_READY());
  const int32_t before = CHILDREN_COUNTED();
  int told[2], go_on[2];  // child to parent, parent to child
  ASSERT_EQ(pipe(told), 0);
  ASSERT_EQ(pipe(go_on), 0);
  int32_t pid = TAV_FORK();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    int32_t slot = TAKE_CHILD_SLOT(before + 1);
    bool only_one = slot >= 0 && TAKE_CHILD_SLOT(before + 1) < 0;
    NAME_SLOT_HOLDER(slot, TAV_GETPID());
    char c = only_one ? 'y' : 'n';
    if (write(told[1], &c, 1) != 1 || read(go_on[0], &c, 1) != 1) _exit(2);
    GIVE_BACK_CHILD_SLOT(slot);
    _exit(0);
  }
  char c = 0;
  ASSERT_EQ(read(told[0], &c, 1), 1);
  EXPECT_EQ(c, 'y');
  EXPECT_EQ(CHILDREN_COUNTED(), before + 1);
  EXPECT_LT(TAKE_CHILD_SLOT(before + 1), 0);  // the child's slot is held
  ASSERT_EQ(write(go_on[1], "q", 1), 1);
  int32_t status = -1;
  ASSERT_EQ(TAV_WAITPID(pid, &status, 0), pid);
  EXPECT_EQ(WAIT_STATUS_FAILURE(status), "");
  EXPECT_EQ(CHILDREN_COUNTED(), before);
  for (int fd : {told[0], told[1], go_on[0], go_on[1]}) close(fd);
}

// A slot whose holder is gone without giving it back (its parent was killed
// before reaping it) is taken back when the slots run out.
TEST(PlatformChildCount, TheSlotOfAVanishedHolderIsTakenBack) {
  ASSERT_TRUE(CHILD_COUNT_READY());
  const int32_t before = CHILDREN_COUNTED();
  int32_t pid = TAV_FORK();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    int32_t slot = TAKE_CHILD_SLOT(before + 1);
    NAME_SLOT_HOLDER(slot, TAV_GETPID());
    _exit(slot >= 0 ? 0 : 1);  // ends holding the slot
  }
  int32_t status = -1;
  ASSERT_EQ(TAV_WAITPID(pid, &status, 0), pid);
  EXPECT_EQ(WAIT_STATUS_FAILURE(status), "");
  EXPECT_EQ(CHILDREN_COUNTED(), before + 1);
  int32_t slot = TAKE_CHILD_SLOT(before + 1);
  EXPECT_GE(slot, 0);
  EXPECT_EQ(CHILDREN_COUNTED(), before + 1);
  GIVE_BACK_CHILD_SLOT(slot);
  EXPECT_EQ(CHILDREN_COUNTED(), before);
}

TEST(PlatformChildCount, AWatchedChildWakesTheWaiterAtItsEnd) {
  int gate[2];
  ASSERT_EQ(pipe(gate), 0);
  int32_t pid = TAV_FORK();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    char c;
    close(gate[1]);
    _exit(read(gate[0], &c, 1) == 0 ? 0 : 1);  // ends when the parent lets go of the gate
  }
  close(gate[0]);
  int32_t watch = WATCH_CHILD(pid);
  ASSERT_GE(watch, 0);
  pollfd running{watch, POLLIN, 0};
  EXPECT_EQ(poll(&running, 1, 0), 0);  // still blocked at the gate
  close(gate[1]);
  WAIT_FOR_WATCHED({watch}, 60000);
  pollfd ended{watch, POLLIN, 0};
  EXPECT_EQ(poll(&ended, 1, 0), 1);
  int32_t status = -1;
  EXPECT_EQ(TAV_WAITPID(pid, &status, TAV_WNOHANG), pid);
  EXPECT_EQ(WAIT_STATUS_FAILURE(status), "");
  CLOSE_DESCRIPTOR(watch);
}

class PlatformChildFiles : public ScratchDir {};

TEST_F(PlatformChildFiles, PrivateDirectoryAndExclusiveFiles) {
  ScopedEnv tmp("TMPDIR", dir_);
  std::string private_dir = MAKE_PRIVATE_DIR();
  ASSERT_EQ(private_dir.rfind(dir_ + "/tav-", 0), 0u) << private_dir;
  struct stat st {};
  ASSERT_EQ(stat(private_dir.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0700u);
  std::string name = private_dir + "/piece1";
  int32_t fd = CREATE_EXCLUSIVE(name);
  ASSERT_GE(fd, 0);
  EXPECT_NE(fcntl(fd, F_GETFD) & FD_CLOEXEC, 0);
  ASSERT_EQ(fstat(fd, &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  CLOSE_DESCRIPTOR(fd);
  // Neither an existing file nor a link planted in advance is opened.
  EXPECT_EQ(CREATE_EXCLUSIVE(name), -1);
  EXPECT_EQ(errno, EEXIST);
  ASSERT_EQ(symlink(Path("target").c_str(), (private_dir + "/piece2").c_str()), 0);
  EXPECT_EQ(CREATE_EXCLUSIVE(private_dir + "/piece2"), -1);
  EXPECT_FALSE(std::filesystem::exists(Path("target")));
  ScopedEnv relative("TMPDIR", "relative/dir");
  std::string in_tmp = MAKE_PRIVATE_DIR();
  EXPECT_EQ(in_tmp.rfind("/tmp/tav-", 0), 0u);  // a relative TMPDIR is not used
  if (!in_tmp.empty()) rmdir(in_tmp.c_str());
}

// An exit hook that leaves a mark while a test arms it.
std::string hook_mark;
void MARK_HOOK_RUN() {
  if (!hook_mark.empty()) std::ofstream(hook_mark) << "ran";
}

// A forked child's end writes out its streams but runs no exit hook: the
// files and the terminal the hooks release are the parent's.
TEST_F(PlatformChildFiles, AForkedChildEndsWithoutTheExitHooks) {
  REGISTER_EXIT_HOOK(MARK_HOOK_RUN);
  hook_mark = Path("hook-ran");
  std::FILE* f = std::fopen(Path("out").c_str(), "w");
  ASSERT_NE(f, nullptr);
  int32_t pid = TAV_FORK();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    std::fputs("buffered in the child", f);
    END_FORKED_CHILD(0);
  }
  std::fclose(f);
  int32_t status = -1;
  ASSERT_EQ(TAV_WAITPID(pid, &status, 0), pid);
  EXPECT_EQ(WAIT_STATUS_FAILURE(status), "");
  EXPECT_EQ(ReadFile(Path("out")), "buffered in the child");
  EXPECT_FALSE(std::filesystem::exists(hook_mark));
  hook_mark.clear();
  // Output that cannot be written out fails the child.
  pid = TAV_FORK();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    std::FILE* full = std::fopen("/dev/full", "w");
    std::fputs("lost", full);
    END_FORKED_CHILD(0);
  }
  ASSERT_EQ(TAV_WAITPID(pid, &status, 0), pid);
  EXPECT_EQ(WAIT_STATUS_FAILURE(status), "exit status 1");
}

TEST(PlatformProcesses, IdentityAndLimits) {
  EXPECT_EQ(TAV_GETPID(), static_cast<int32_t>(getpid()));
  EXPECT_EQ(TAV_GETPPID(), static_cast<int32_t>(getppid()));
  errno = ENOENT;
  EXPECT_EQ(TAV_GETUNIXERRORSTR(), "No such file or directory");
  {
    ScopedEnv fixed("TAV_TEST_PLATFORM", "1");
    INIT_HARDWARE();
    EXPECT_EQ(GETMAXCHILDREN(), 2);
  }
  INIT_HARDWARE();
  EXPECT_EQ(GETMAXCHILDREN(), static_cast<int32_t>(sysconf(_SC_NPROCESSORS_ONLN)));
}

}  // namespace
}  // namespace tav
