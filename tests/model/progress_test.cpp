// The progress line's text, and that nothing is drawn where it is not
// wanted (the unit tests run without a terminal on standard output).
#include <gtest/gtest.h>
#include <cmath>

#include "model/progress.h"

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

}  // namespace
}  // namespace tav
