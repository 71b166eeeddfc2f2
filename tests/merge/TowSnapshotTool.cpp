/*
 * Drives two game screens through fixed states and writes PNG pictures of them under /tmp, for
 * someone to look at. It checks almost nothing itself and is skipped unless TOW_SNAP is set in the
 * environment. Each block builds its own harness, so no screen state carries over, and steps it
 * after changing a layer and before the next snapshot.
 */
#include <gtest/gtest.h>
#include "tests/merge/TowScreenSupport.h"
#include "engine/render/Image.h"
#include <cstdlib>
TEST(TowSnap, Dump) {
    if (!std::getenv("TOW_SNAP")) GTEST_SKIP();
    {
        engine::testing::Harness h;
        merge_test::giveProps(h, 3, 3, 3);
        TowGameLayer* l = merge_test::openTow(h, 200);
        ASSERT_NE(l, nullptr);
        l->getPlay().board() = merge::TowBoard::fromPicture({"2 4 8 16", "32 64 128 256", "512 1024 2048 4096", ". . . 2"});
        l->showBoard();
        h.step();
        h.snapshot()->saveToFile("/tmp/tow4.png");
        l->boomClick(); h.step();
        l->gameOver(); h.step();
        h.snapshot()->saveToFile("/tmp/tow4over.png");
    }
    {
        engine::testing::Harness h;
        merge_test::giveProps(h, 0, 3, 3);
        TowGameLayer* l = merge_test::openTow(h, 204);
        // The comma keeps both swipes inside the brace-less loop, giving ten left-down pairs.
        for (int i = 0; i < 10; ++i) merge_test::swipeLeft(h), merge_test::swipeDown(h);
        h.snapshot()->saveToFile("/tmp/tow6.png");
        l->boomClick(); h.step();
        h.snapshot()->saveToFile("/tmp/tow6offer.png");
    }
    {
        engine::testing::Harness h;
        CompoundLayer* l = merge_test::openCompound(h);
        ASSERT_NE(l, nullptr);
        h.snapshot()->saveToFile("/tmp/com.png");
        l->callFun(); h.step();
        h.snapshot()->saveToFile("/tmp/compause.png");
        l->playFun(); l->escGameScene(); h.step();
        h.snapshot()->saveToFile("/tmp/comquit.png");
    }
}
