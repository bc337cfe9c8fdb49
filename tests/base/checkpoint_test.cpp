#include <gtest/gtest.h>
#include <unistd.h>
#include <csignal>
#include <cstdlib>
#include <string>
#include <vector>

#include "base/checkpoint.h"
#include "base/fatal.h"
#include "platform/keyboard.h"
#include "platform/process_end.h"
#include "platform/signals.h"

namespace tav {
namespace {

// What the stand-in inspector saw, and what it does on leaving: resume, or
// ask for One step.
std::vector<std::string> opened;
bool one_step = false;

void RECORDING_INSPECTOR(const std::string& context) {
  opened.push_back(context);
  USERDEBUG = one_step;
}

// As a shell at a terminal starts a program (a test runner in the
// background may have SIGINT ignored).
void DEFAULT_ACTIONS() {
  for (int sig : {SIGINT, SIGTERM, SIGHUP}) signal(sig, SIG_DFL);
}

class CheckPoint : public ::testing::Test {
 protected:
  void SetUp() override {
    opened.clear();
    one_step = false;
    saved_batch_ = BATCHMODE;
    BATCHMODE = false;
    USERDEBUG = false;
    INSPECTOR_HOOK = RECORDING_INSPECTOR;
  }
  void TearDown() override {
    INSPECTOR_HOOK = nullptr;
    BATCHMODE = saved_batch_;
    USERDEBUG = false;
    Keys(nullptr);
  }

  // Scripted key presses; nullptr for none at all.
  static void Keys(const char* keys) {
    if (keys != nullptr) {
      setenv("TAV_TEST_KEYS", keys, 1);
    } else {
      unsetenv("TAV_TEST_KEYS");
    }
    READ_KEY_SEAM();
  }

  // A check point whose context text counts how often it was built.
  void Pass(int n) {
    CHECKPOINT([this, n] {
      ++built_;
      return "step " + std::to_string(n);
    });
  }

  int built_ = 0;
  bool saved_batch_ = false;
};

TEST_F(CheckPoint, NoKeyNoInspectorAndNoContextText) {
  Keys("");
  for (int i = 1; i <= 3; ++i) Pass(i);
  EXPECT_TRUE(opened.empty());
  EXPECT_EQ(built_, 0);
}

TEST_F(CheckPoint, AKeyOpensTheInspectorAtTheNextCheckPointOnce) {
  Keys("k");
  Pass(1);
  Pass(2);
  EXPECT_EQ(opened, std::vector<std::string>{"step 1"});
  EXPECT_EQ(built_, 1);
  EXPECT_FALSE(USERDEBUG);
}

TEST_F(CheckPoint, OneStepOpensItAgainAtEveryCheckPoint) {
  Keys("k");
  one_step = true;
  Pass(1);
  Pass(2);
  one_step = false;
  Pass(3);
  Pass(4);
  EXPECT_EQ(opened, (std::vector<std::string>{"step 1", "step 2", "step 3"}));
}

TEST_F(CheckPoint, BatchModeNeverOpensIt) {
  Keys("kkk");
  BATCHMODE = true;
  for (int i = 1; i <= 3; ++i) Pass(i);
  EXPECT_TRUE(opened.empty());
  EXPECT_EQ(built_, 0);
}

TEST_F(CheckPoint, WithoutAnInspectorAKeyIsForgotten) {
  Keys("k");
  INSPECTOR_HOOK = nullptr;
  Pass(1);
  EXPECT_FALSE(USERDEBUG);
  EXPECT_EQ(built_, 1);
}

// A pending stop signal ends the run at the check point, by that signal
// (after the orderly end), before the keyboard is looked at.
TEST_F(CheckPoint, APendingSignalStopsTheRunThere) {
  Keys("k");
  EXPECT_EXIT(
      {
        DEFAULT_ACTIONS();
        INSTALL_STOP_SIGNALS();
        raise(SIGTERM);
        Pass(1);
        std::exit(0);
      },
      testing::KilledBySignal(SIGTERM), "");
  EXPECT_EXIT(
      {
        DEFAULT_ACTIONS();
        INSTALL_STOP_SIGNALS();
        raise(SIGINT);
        STOP_IF_SIGNALLED();
        std::exit(0);
      },
      testing::KilledBySignal(SIGINT), "");
}

// An error while a stop signal is pending comes from a read or a wait the
// signal broke: the stop is the signal's, without the error's report.
TEST_F(CheckPoint, AnErrorDuringAPendingStopIsTheSignal) {
  EXPECT_EXIT(
      {
        dup2(2, 1);
        DEFAULT_ACTIONS();
        INSTALL_STOP_SIGNALS();
        raise(SIGHUP);
        FATALERROR(E_DAT, "Unexpected end of file in READ/READLN statement");
      },
      testing::KilledBySignal(SIGHUP), "^$");
}

// Once the process is ending, an error (a file that cannot be written as it
// is closed) is a failure of its own: reported, with the error's status.
TEST_F(CheckPoint, AnErrorWhileTheProcessEndsIsReported) {
  EXPECT_EXIT(
      {
        dup2(2, 1);
        DEFAULT_ACTIONS();
        INSTALL_STOP_SIGNALS();
        REGISTER_EXIT_HOOK([] { FATALERROR(E_RUN, "closing out.txt : Disk write error"); });
        raise(SIGINT);
        STOP_IF_SIGNALLED();
      },
      testing::ExitedWithCode(EXIT_ERROR), "closing out.txt : Disk write error");
}

}  // namespace
}  // namespace tav
