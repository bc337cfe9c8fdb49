// The progress line's text, and that nothing is drawn where it is not
// wanted (the unit tests run without a terminal on standard output).
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "base/fatal.h"
#include "model/progress.h"
#include "platform/process.h"

namespace tav {
namespace {

TEST(Progress, TextNamesTheRunCountsAndBestLogLikelihood) {
  EXPECT_EQ(PROGRESS_TEXT("Model 1 Run 2", 3, 57, 1151.893852),
            "Model 1 Run 2: 3 iterations, 57 evaluations, log-likelihood -1151.8939");
  // Before the first evaluation there is no log-likelihood to show.
  EXPECT_EQ(PROGRESS_TEXT("Model 2 Run 1", 0, 0, NAN),
            "Model 2 Run 1: 0 iterations, 0 evaluations");
}

TEST(Progress, NothingIsWrittenWithoutATerminal) {
  testing::internal::CaptureStderr();
  PROGRESS_BEGIN("Model 1 Run 1");
  for (int k = 1; k <= 1000; ++k) PROGRESS_EVALUATION(k, 10.0 / k);
  PROGRESS_ITERATION(1);
  PROGRESS_END();
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

// What the terminal's other side has received so far.
std::string DRAIN(int master) {
  std::string text;
  char buffer[512];
  for (ssize_t n; (n = read(master, buffer, sizeof buffer)) > 0;) text.append(buffer, n);
  return text;
}

// A child forked while the line shows (a piece of a parallel construct
// inside a fit) inherits the line's state, but the line is the parent's:
// the child neither redraws it nor erases it, not even before a fatal
// error's report.
TEST(Progress, AForkedChildLeavesTheParentsLineAlone) {
  int master = posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK);
  ASSERT_GE(master, 0);
  ASSERT_EQ(grantpt(master), 0);
  ASSERT_EQ(unlockpt(master), 0);
  int terminal = open(ptsname(master), O_RDWR | O_NOCTTY);
  ASSERT_GE(terminal, 0);
  std::fflush(nullptr);
  int saved_out = dup(STDOUT_FILENO), saved_err = dup(STDERR_FILENO);
  dup2(terminal, STDOUT_FILENO);
  dup2(terminal, STDERR_FILENO);

  PROGRESS_BEGIN("Model 1 Run 1");
  usleep(300000);  // past the first drawing's delay
  PROGRESS_EVALUATION(1, 5.0);
  usleep(100000);
  std::string drawn = DRAIN(master);
  int32_t pid = TAV_FORK();
  if (pid == 0) {
    usleep(300000);
    PROGRESS_EVALUATION(2, 4.0);
    PROGRESS_ITERATION(1);
    FATALERROR(E_RUN, "stopped in a piece");
  }
  int status = 0;
  waitpid(pid, &status, 0);
  usleep(100000);
  std::string by_child = DRAIN(master);
  PROGRESS_END();
  usleep(100000);
  std::string erased = DRAIN(master);

  std::fflush(nullptr);
  dup2(saved_out, STDOUT_FILENO);
  dup2(saved_err, STDERR_FILENO);
  close(saved_out);
  close(saved_err);
  close(terminal);
  close(master);
  EXPECT_NE(drawn.find("\r\033[KModel 1 Run 1: 0 iterations, 1 evaluations, log-likelihood -5"),
            std::string::npos)
      << drawn;
  EXPECT_NE(by_child.find("Error (run time): stopped in a piece"), std::string::npos) << by_child;
  EXPECT_EQ(by_child.find("\033["), std::string::npos) << by_child;
  EXPECT_EQ(by_child.find("evaluations"), std::string::npos) << by_child;
  EXPECT_EQ(erased, "\r\033[K");
}

}  // namespace
}  // namespace tav
