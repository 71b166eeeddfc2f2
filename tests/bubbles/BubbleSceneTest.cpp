#include <gtest/gtest.h>

#include "engine/render/Image.h"
#include "tests/bubbles/BubbleScreenSupport.h"

namespace {

using namespace bubbles_test;

TEST(BubbleScene, Smoke) {
    engine::testing::Harness h;
    ScriptedCRand draws({drawOf(3), drawOf(1)});
    GameScene* scene = startGame(h);
    ASSERT_NE(scene, nullptr);
    for (const auto& line : h.logLines()) printf("LOG %s\n", line.c_str());
    h.touchDown(200, 600);
    h.touchMove(200, 600);
    h.step();
    h.snapshot()->saveToPNG("/tmp/bx/scene.png");
}

}  // namespace
