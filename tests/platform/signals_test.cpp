#include <gtest/gtest.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>
#include <csignal>

#include "platform/process.h"
#include "platform/signals.h"

namespace tav {
namespace {

// Each case runs in a child process with the stop signals installed, since
// they change the process's signal actions; the child reports through a pipe
// one character per step.
class PlatformStopSignals : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(pipe(report_), 0); }
  void TearDown() override {
    close(report_[0]);
    if (pid_ > 0) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
  }

  // The child starts with the signals' default actions, as a shell at a
  // terminal would start it (a test runner in the background may have
  // SIGINT ignored), unless keep_actions asks for the inherited ones.
  template <typename Body>
  void Start(Body body, bool keep_actions = false) {
    pid_ = fork();
    ASSERT_GE(pid_, 0);
    if (pid_ == 0) {
      close(report_[0]);
      if (!keep_actions)
        for (int sig : {SIGINT, SIGTERM, SIGHUP}) signal(sig, SIG_DFL);
      INSTALL_STOP_SIGNALS();
      body(report_[1]);
      _exit(0);
    }
    close(report_[1]);
  }

  static void Report(int fd, char c) { (void)!write(fd, &c, 1); }

  // The next character the child reports; '?' when none comes within ten
  // seconds (a wait the signal did not end).
  char Next() {
    pollfd p{report_[0], POLLIN, 0};
    if (poll(&p, 1, 10000) <= 0) return '?';
    char c = '?';
    return read(report_[0], &c, 1) == 1 ? c : '!';
  }

  int WaitChild() {
    int status = 0;
    waitpid(pid_, &status, 0);
    pid_ = -1;
    return status;
  }

  int report_[2] = {-1, -1};
  pid_t pid_ = -1;
};

TEST_F(PlatformStopSignals, ASignalIsRecordedNotObeyed) {
  Start([](int report) {
    Report(report, STOP_SIGNAL_PENDING() ? 'p' : 'n');
    raise(SIGINT);
    Report(report, STOP_SIGNAL_PENDING() && STOP_SIGNAL() == SIGINT ? 'p' : 'n');
    raise(SIGTERM);  // at once after the first: the same request, not an end
    Report(report, STOP_SIGNAL() == SIGINT ? 'k' : 'x');
  });
  EXPECT_EQ(Next(), 'n');
  EXPECT_EQ(Next(), 'p');
  EXPECT_EQ(Next(), 'k');
  int status = WaitChild();
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
}

TEST_F(PlatformStopSignals, ASignalIgnoredAtStartStaysIgnored) {
  signal(SIGHUP, SIG_IGN);  // inherited by the child, as under nohup
  Start(
      [](int report) {
        raise(SIGHUP);
        Report(report, STOP_SIGNAL_PENDING() ? 'p' : 'n');
      },
      true);
  signal(SIGHUP, SIG_DFL);
  EXPECT_EQ(Next(), 'n');
  EXPECT_EQ(WaitChild(), 0);
}

TEST_F(PlatformStopSignals, WaitingForInputEndsOnASignal) {
  int data[2];
  ASSERT_EQ(pipe(data), 0);
  Start([&](int report) {
    close(data[1]);
    Report(report, 'w');
    Report(report, WAIT_UNTIL_READABLE(data[0]) ? 'r' : 's');
    Report(report, WAIT_UNTIL_READABLE(data[0]) ? 'r' : 's');  // at once while pending
  });
  close(data[0]);
  ASSERT_EQ(Next(), 'w');
  kill(pid_, SIGTERM);
  EXPECT_EQ(Next(), 's');
  EXPECT_EQ(Next(), 's');
  close(data[1]);
  WaitChild();
}

TEST_F(PlatformStopSignals, ReadableInputIsNoStop) {
  int data[2];
  ASSERT_EQ(pipe(data), 0);
  ASSERT_EQ(write(data[1], "x", 1), 1);
  Start([&](int report) { Report(report, WAIT_UNTIL_READABLE(data[0]) ? 'r' : 's'); });
  EXPECT_EQ(Next(), 'r');
  close(data[0]);
  close(data[1]);
  WaitChild();
}

// SLEEP, the wait for a forked child and the wait for a started program all
// end soon after a stop signal, so that the run can stop.
TEST_F(PlatformStopSignals, SleepEndsEarly) {
  Start([](int report) {
    Report(report, 'w');
    TAV_SLEEP(600000);
    Report(report, STOP_SIGNAL_PENDING() ? 'e' : 'x');
  });
  ASSERT_EQ(Next(), 'w');
  kill(pid_, SIGINT);
  EXPECT_EQ(Next(), 'e');
  WaitChild();
}

TEST_F(PlatformStopSignals, WaitForAChildEndsEarly) {
  Start([](int report) {
    int32_t child = TAV_FORK();
    if (child == 0) {
      pause();
      _exit(0);
    }
    Report(report, 'w');
    int32_t r = TAV_WAITPID(child, nullptr, 0);
    Report(report, r == -1 && STOP_SIGNAL_PENDING() ? 'e' : 'x');
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
  });
  ASSERT_EQ(Next(), 'w');
  kill(pid_, SIGTERM);
  EXPECT_EQ(Next(), 'e');
  WaitChild();
}

TEST_F(PlatformStopSignals, AStartedProgramIsPassedTheSignal) {
  Start([](int report) {
    Report(report, 'w');
    int32_t r = RUN_PROGRAM("/bin/sleep", {"600"});
    Report(report, r == RUN_STARTED && STOP_SIGNAL() == SIGTERM ? 'e' : 'x');
  });
  ASSERT_EQ(Next(), 'w');
  usleep(200000);  // the program has started (or a signal before it is still passed on)
  kill(pid_, SIGTERM);
  EXPECT_EQ(Next(), 'e');
  WaitChild();
}

}  // namespace
}  // namespace tav
