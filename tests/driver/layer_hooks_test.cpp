// Every test runs with the layers' hooks filled, as the program fills them at
// start-up, so that a test of a lower layer can parse array bounds and run
// MODEL statements.
#include <gtest/gtest.h>

#include "interp/model_hooks.h"
#include "lang/parse_hooks.h"
#include "model/rundriver.h"

namespace tav {
namespace {

class LayerHooks : public ::testing::Environment {
 public:
  void SetUp() override {
    INSTALL_INTERP_HOOKS();
    INSTALL_MODEL_HOOKS();
  }
};

[[maybe_unused]] ::testing::Environment* const layer_hooks =
    ::testing::AddGlobalTestEnvironment(new LayerHooks);

TEST(LayerHooks, EveryHookIsFilled) {
  EXPECT_NE(PARSE_HOOKS.INTEGER_NOW, nullptr);
  EXPECT_NE(MODEL_HOOKS.RUN_MODEL, nullptr);
  EXPECT_NE(MODEL_HOOKS.SETRANSFORM, nullptr);
  EXPECT_NE(MODEL_HOOKS.PTRANSFORM, nullptr);
}

}  // namespace
}  // namespace tav
