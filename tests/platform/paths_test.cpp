#include "platform/paths.h"

#include <gtest/gtest.h>

namespace tav {
namespace {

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

}  // namespace
}  // namespace tav
