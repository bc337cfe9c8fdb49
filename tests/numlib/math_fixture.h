// Test support shared by the tests of the numerical library and of the code
// built on it: fixtures that start the math library (and the special
// functions' tables) before every test, and the redirection a death test
// needs to see a fatal report.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>
#include <cstdio>

#include "base/fatal.h"
#include "numlib/mathrules.h"
#include "numlib/special_functions.h"

namespace tav {

class MathTest : public ::testing::Test {
 protected:
  void SetUp() override { INIT_MATH(); }
};

class MathAndSpecialFunctionTest : public MathTest {
 protected:
  void SetUp() override {
    MathTest::SetUp();
    INIT_SPECIAL_FUNCTIONS();
  }
};

// The fatal report goes to standard output; death tests see standard error.
// The report is made at the empty source position, whatever position an
// earlier test left behind.
inline void STDOUT_TO_STDERR() {
  std::fflush(stdout);
  dup2(2, 1);
  ERR = ERR_TYPE{};
}

}  // namespace tav
