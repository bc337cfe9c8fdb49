#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>
#include <csignal>
#include <cstdio>
#include <string>

#include "base/settings.h"
#include "platform/keyboard.h"
#include "platform/process.h"
#include "platform/process_end.h"
#include "platform/signals.h"
#include "platform_fixture.h"

namespace tav {
namespace {

// Scripted keys for one test; the console is left without them afterwards.
class ScriptedKeys {
 public:
  explicit ScriptedKeys(const std::string& keys) : env_("TAV_TEST_KEYS", keys) { READ_KEY_SEAM(); }
  ~ScriptedKeys() {
    unsetenv("TAV_TEST_KEYS");
    READ_KEY_SEAM();
  }

 private:
  ScopedEnv env_;
};

class PlatformKeyboard : public ::testing::Test {
 protected:
  void SetUp() override {
    saved_batch_ = BATCHMODE;
    BATCHMODE = false;
    USERDEBUG = false;
  }
  void TearDown() override {
    BATCHMODE = saved_batch_;
    USERDEBUG = false;
  }
  bool saved_batch_ = false;
};

TEST_F(PlatformKeyboard, BatchModeSeesNoKeyEvenWithKeysWaiting) {
  ScriptedKeys keys("k");
  BATCHMODE = true;
  EXPECT_FALSE(IS_KEYPRESSED());
  USERDEBUG = true;
  EXPECT_FALSE(IS_KEYPRESSED());
  BATCHMODE = false;
  USERDEBUG = false;
  EXPECT_TRUE(IS_KEYPRESSED());  // the key was still there
  EXPECT_FALSE(IS_KEYPRESSED());
}

TEST_F(PlatformKeyboard, ScriptedKeysArePressesAndThenInspectorKeys) {
  ScriptedKeys keys("kOrx");
  EXPECT_TRUE(IS_KEYPRESSED());  // k opens the inspector
  EXPECT_EQ(TAVGETCHAR(), 'O');
  USERDEBUG = true;              // one step: the next check point opens it again
  EXPECT_TRUE(IS_KEYPRESSED());  // without taking a key
  USERDEBUG = false;
  EXPECT_EQ(TAVGETCHAR(), 'r');
  EXPECT_TRUE(IS_KEYPRESSED());  // x
  EXPECT_FALSE(IS_KEYPRESSED());
  EXPECT_EQ(TAVGETCHAR(), KEY_END);
  EXPECT_EQ(TAVGETCHAR(), KEY_END);
}

TEST_F(PlatformKeyboard, ScriptedLinesEndAtEnterAndAreEchoed) {
  ScriptedKeys keys("kPab\\ncd\\n\\\\x");  // k P a b Enter c d Enter \\ x
  testing::internal::CaptureStdout();
  EXPECT_TRUE(IS_KEYPRESSED());
  EXPECT_EQ(TAVGETCHAR(), 'P');
  std::string line;
  EXPECT_TRUE(READ_TERMINAL_LINE(line, 255));
  EXPECT_EQ(line, "ab");
  EXPECT_TRUE(READ_TERMINAL_LINE(line, 1));  // cut to its length, the rest of the line taken
  EXPECT_EQ(line, "c");
  EXPECT_EQ(TAVGETCHAR(), '\\');
  EXPECT_FALSE(NO_MORE_KEYS());
  EXPECT_TRUE(READ_TERMINAL_LINE(line, 255));  // the last line needs no Enter
  EXPECT_EQ(line, "x");
  EXPECT_FALSE(READ_TERMINAL_LINE(line, 255));
  EXPECT_EQ(TAVGETCHAR(), KEY_END);
  EXPECT_TRUE(NO_MORE_KEYS());
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "ab\nc\nx\n");  // what the terminal would echo
}

TEST_F(PlatformKeyboard, AForkedChildSeesNoKey) {
  ScriptedKeys keys("abc");
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  int32_t pid = TAV_FORK();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    USERDEBUG = true;
    char seen = IS_KEYPRESSED() ? 'T' : 'F';
    (void)!write(fds[1], &seen, 1);
    _exit(0);
  }
  close(fds[1]);
  char seen = '?';
  EXPECT_EQ(read(fds[0], &seen, 1), 1);
  close(fds[0]);
  TAV_WAITPID(pid, nullptr, 0);
  EXPECT_EQ(seen, 'F');
  EXPECT_TRUE(IS_KEYPRESSED());  // the parent still has its keys
}

// Runs body in a child process whose standard input is a pipe holding text;
// returns what the child wrote to its result descriptor.
template <typename Body>
std::string RunWithInput(const std::string& text, Body body) {
  int in[2], out[2];
  if (pipe(in) != 0 || pipe(out) != 0) return "pipe failed";
  pid_t pid = fork();
  if (pid == 0) {
    dup2(in[0], 0);
    close(in[1]);
    close(out[0]);
    body(out[1]);
    _exit(0);
  }
  close(in[0]);
  close(out[1]);
  (void)!write(in[1], text.data(), text.size());
  close(in[1]);
  std::string result;
  char buffer[512];
  ssize_t n;
  while ((n = read(out[0], buffer, sizeof buffer)) > 0) result.append(buffer, n);
  close(out[0]);
  waitpid(pid, nullptr, 0);
  return result;
}

TEST(PlatformReadALine, AcceptsEveryLineEndAndCutsLongLines) {
  std::string text = "first\r\nsecond\rthird\n\n" + std::string(300, 'x') + "\nlast";
  std::string lines = RunWithInput(text, [](int result) {
    std::string line;
    while (READALINE(line, 255)) {
      std::string shown = "<" + line + ">";
      (void)!write(result, shown.data(), shown.size());
    }
    std::string end = READALINE(line, 255) ? "again" : "end";
    (void)!write(result, end.data(), end.size());
  });
  EXPECT_EQ(lines, "<first><second><third><><" + std::string(255, 'x') + "><last>end");
}

// A child process in a session of its own on a pseudo-terminal, so that
// /dev/tty is that terminal and the child is in its foreground.
class PlatformTerminal : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(openpty(&master_, &slave_, nullptr, nullptr, nullptr), 0);
    ASSERT_EQ(tcgetattr(slave_, &initial_), 0);
    ASSERT_NE(initial_.c_lflag & ICANON, 0u);
    ASSERT_NE(initial_.c_lflag & ECHO, 0u);
    ASSERT_EQ(pipe(report_), 0);
  }
  void TearDown() override {
    close(master_);
    close(slave_);
    close(report_[0]);
  }

  template <typename Body>
  void Start(Body body) {
    pid_ = fork();
    ASSERT_GE(pid_, 0);
    if (pid_ == 0) {
      close(report_[0]);
      setsid();
      ioctl(slave_, TIOCSCTTY, 0);
      // As a shell at a terminal starts a program (a test runner in the
      // background may have SIGINT ignored).
      for (int sig : {SIGINT, SIGTERM, SIGHUP}) signal(sig, SIG_DFL);
      unsetenv("TAV_TEST_KEYS");
      READ_KEY_SEAM();
      BATCHMODE = false;
      body(report_[1]);
      _exit(0);
    }
    close(report_[1]);
  }

  static void Report(int fd, char c) { (void)!write(fd, &c, 1); }

  // The next character the child reports (bounded wait).
  char Next() {
    pollfd p{report_[0], POLLIN, 0};
    if (poll(&p, 1, 10000) <= 0) return '?';
    char c = '?';
    return read(report_[0], &c, 1) == 1 ? c : '!';
  }

  bool Catching() {
    termios now{};
    tcgetattr(slave_, &now);
    return (now.c_lflag & (ICANON | ECHO)) == 0;
  }

  bool AsFound() {
    termios now{};
    tcgetattr(slave_, &now);
    return now.c_lflag == initial_.c_lflag;
  }

  int WaitChild() {
    int status = 0;
    waitpid(pid_, &status, 0);
    return status;
  }

  // Bytes typed at the terminal and not yet read by anyone.
  int WaitingInput() {
    int n = -1;
    ioctl(slave_, FIONREAD, &n);
    return n;
  }

  // Polls for a key for at most ten seconds.
  static bool KeySeen() {
    for (int i = 0; i < 1000; ++i) {
      if (IS_KEYPRESSED()) return true;
      usleep(10000);
    }
    return false;
  }

  int master_ = -1, slave_ = -1;
  int report_[2] = {-1, -1};
  termios initial_{};
  pid_t pid_ = -1;
};

TEST_F(PlatformTerminal, CatchingKeysAndGivingTheTerminalBack) {
  Start([](int report) {
    INIT_KBCATCH();
    Report(report, 'i');
    bool seen = KeySeen();
    Report(report, seen ? 'k' : 'n');
    Report(report, IS_KEYPRESSED() ? 'k' : 'n');  // the rest of the keys were discarded
    Report(report, TAVGETCHAR());
    DEINIT_KBCATCH();
    Report(report, 'd');
  });
  ASSERT_EQ(Next(), 'i');
  EXPECT_TRUE(Catching());
  ASSERT_EQ(write(master_, "abc", 3), 3);
  EXPECT_EQ(Next(), 'k');
  EXPECT_EQ(Next(), 'n');
  ASSERT_EQ(write(master_, "q", 1), 1);
  EXPECT_EQ(Next(), 'q');
  EXPECT_EQ(Next(), 'd');
  EXPECT_TRUE(AsFound());
  EXPECT_EQ(WaitChild(), 0);
}

class PlatformTerminalSignal : public PlatformTerminal, public ::testing::WithParamInterface<int> {};

// A stop signal no longer ends the process where it lands: the run sees it
// at its next poll and ends through the exit hooks, which give the terminal
// back and discard the keys typed meanwhile.
TEST_P(PlatformTerminalSignal, IsNoticedAndTheOrderlyEndRestoresTheTerminal) {
  int sig = GetParam();
  Start([sig](int report) {
    INSTALL_STOP_SIGNALS();
    INIT_KBCATCH();
    Report(report, 'i');
    int tty = open("/dev/tty", O_RDONLY);
    int waiting = 0;
    for (int i = 0; i < 10000 && waiting == 0; ++i) {
      ioctl(tty, FIONREAD, &waiting);
      usleep(1000);
    }
    raise(sig);
    Report(report, STOP_SIGNAL_PENDING() && STOP_SIGNAL() == sig ? 'p' : 'n');
    END_PROCESS(SIGNAL_EXIT_BASE + STOP_SIGNAL());
  });
  ASSERT_EQ(Next(), 'i');
  ASSERT_EQ(write(master_, "typed", 5), 5);
  EXPECT_EQ(Next(), 'p');
  int status = WaitChild();
  EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == sig) << status;
  EXPECT_TRUE(AsFound());
  EXPECT_EQ(WaitingInput(), 0);
}

// A second signal a while after the first is for a run that does not poll:
// the process ends at once by that signal, the terminal restored first.
TEST_P(PlatformTerminalSignal, ASecondSignalLaterEndsAtOnce) {
  int sig = GetParam();
  Start([sig](int report) {
    INSTALL_STOP_SIGNALS();
    INIT_KBCATCH();
    raise(sig);
    raise(sig);  // the same request twice in a row changes nothing
    Report(report, 'r');
    for (;;) pause();  // a run that never polls
  });
  ASSERT_EQ(Next(), 'r');
  EXPECT_TRUE(Catching());
  usleep(1500000);  // more than the second during which a repeat is the same request
  kill(pid_, sig);
  int status = WaitChild();
  EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == sig) << status;
  EXPECT_TRUE(AsFound());
}

INSTANTIATE_TEST_SUITE_P(PlatformEndingSignals, PlatformTerminalSignal, ::testing::Values(SIGTERM, SIGINT, SIGHUP));

TEST_F(PlatformTerminal, LinesComeFromTheTerminalNotStandardInput) {
  int in[2];
  ASSERT_EQ(pipe(in), 0);
  ASSERT_EQ(write(in[1], "from standard input\n", 20), 20);
  close(in[1]);
  Start([&](int report) {
    dup2(in[0], 0);
    INIT_KBCATCH();
    Report(report, 'i');
    std::string line;
    bool got = READ_TERMINAL_LINE(line, 255);
    Report(report, Catching() ? 'c' : 'n');  // caught again after the line
    line = (got ? "+" : "-") + line + "|";
    for (char c : line) Report(report, c);
    DEINIT_KBCATCH();
  });
  close(in[0]);
  ASSERT_EQ(Next(), 'i');
  ASSERT_EQ(write(master_, "from the terminal\n", 18), 18);
  EXPECT_EQ(Next(), 'c');
  std::string got;
  for (char c = Next(); c != '|' && c != '?'; c = Next()) got += c;
  EXPECT_EQ(got, "+from the terminal");
  EXPECT_EQ(WaitChild(), 0);
  EXPECT_TRUE(AsFound());
}

TEST_F(PlatformTerminal, KeysTypedWhileCaughtAreNeverLeftForTheShell) {
  Start([this](int report) {
    INIT_KBCATCH();
    Report(report, 'i');
    int waiting = 0;
    for (int i = 0; i < 10000 && waiting == 0; ++i) {
      ioctl(slave_, FIONREAD, &waiting);
      usleep(1000);
    }
    Report(report, waiting > 0 ? 'w' : 'n');
    DEINIT_KBCATCH();
    Report(report, 'd');
  });
  ASSERT_EQ(Next(), 'i');
  ASSERT_EQ(write(master_, "ls\n", 3), 3);
  EXPECT_EQ(Next(), 'w');
  EXPECT_EQ(Next(), 'd');
  EXPECT_EQ(WaitingInput(), 0);
  EXPECT_TRUE(AsFound());
  EXPECT_EQ(WaitChild(), 0);
}

TEST_F(PlatformTerminal, AStopSignalEndsTheWaitForAKey) {
  Start([](int report) {
    INSTALL_STOP_SIGNALS();
    INIT_KBCATCH();
    Report(report, 'w');
    char c = TAVGETCHAR();
    Report(report, c == KEY_END && NO_MORE_KEYS() && STOP_SIGNAL_PENDING() ? 'e' : 'k');
    DEINIT_KBCATCH();
  });
  ASSERT_EQ(Next(), 'w');
  kill(pid_, SIGTERM);
  EXPECT_EQ(Next(), 'e');
  EXPECT_EQ(WaitChild(), 0);
}

TEST_F(PlatformTerminal, TheEndOfInputKeyIsAKeyLikeAnyOther) {
  Start([](int report) {
    INIT_KBCATCH();
    Report(report, 'w');
    char c = TAVGETCHAR();
    Report(report, c == KEY_END && !NO_MORE_KEYS() ? 'd' : 'x');
    DEINIT_KBCATCH();
  });
  ASSERT_EQ(Next(), 'w');
  ASSERT_EQ(write(master_, "\x04", 1), 1);
  EXPECT_EQ(Next(), 'd');
  EXPECT_EQ(WaitChild(), 0);
}

TEST_F(PlatformTerminal, EveryWayOutRestoresTheTerminal) {
  Start([](int report) {
    INIT_KBCATCH();
    Report(report, 'i');
    std::exit(0);  // the exit hooks run
  });
  ASSERT_EQ(Next(), 'i');
  EXPECT_EQ(WaitChild(), 0);
  EXPECT_TRUE(AsFound());
}

TEST_F(PlatformTerminal, NoKeysInBatchModeAndNoTerminalChange) {
  ASSERT_EQ(write(master_, "z\n", 2), 2);  // a whole line is waiting
  Start([](int report) {
    BATCHMODE = true;
    INIT_KBCATCH();
    Report(report, IS_KEYPRESSED() ? 'k' : 'n');
    char c = '?';
    int tty = open("/dev/tty", O_RDONLY);
    Report(report, read(tty, &c, 1) == 1 ? c : '!');
  });
  EXPECT_EQ(Next(), 'n');
  EXPECT_EQ(Next(), 'z');  // the key was there all along
  EXPECT_TRUE(AsFound());
  EXPECT_EQ(WaitChild(), 0);
}

TEST_F(PlatformTerminal, StartedProgramsGetTheTerminalAsFound) {
  char name[] = "/tmp/tav-stty-XXXXXX";
  int fd = mkstemp(name);
  ASSERT_GE(fd, 0);
  close(fd);
  std::string out = name;
  Start([out](int report) {
    INIT_KBCATCH();
    // The program reports the terminal mode it runs in.
    RUN_PROGRAM("/bin/sh", {"-c", "stty -a < /dev/tty > " + out});
    Report(report, 'r');
  });
  ASSERT_EQ(Next(), 'r');
  EXPECT_TRUE(Catching());  // taken again after the program
  std::string modes = ReadFile(out);
  EXPECT_NE(modes.find(" icanon"), std::string::npos) << modes;
  EXPECT_NE(modes.find(" echo "), std::string::npos) << modes;
  kill(pid_, SIGTERM);
  WaitChild();
  std::remove(name);
}

}  // namespace
}  // namespace tav
