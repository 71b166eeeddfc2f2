// The play scene's prompts and back key: the quit prompt toggled by the back
// key and renewed key layers, its yes and cancel, the revive prompt with and
// without revives.
#include <gtest/gtest.h>

#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"
#include "games/wheel/JfczGoBack.h"
#include "games/wheel/JfczLook.h"
#include "games/wheel/JfczPrompts.h"
#include "tests/wheel/JfczScreenSupport.h"

namespace {

using engine::testing::Harness;
using namespace wheel_test;
namespace keys = wheel::keys;
namespace look = wheel::look;

void back(Harness& h) {
    h.keyRelease(engine::EventKeyboard::KeyCode::KEY_BACK);
    h.step();
}

JfczGoBack* keyLayer(HelloWorld* play) { return dynamic_cast<JfczGoBack*>(play->getChildByTag(look::kKeyLayerTag)); }

JfczEscCouncilLayer* quitPrompt(HelloWorld* play) {
    return dynamic_cast<JfczEscCouncilLayer*>(play->getChildByTag(look::kQuitPromptTag));
}

// The revive prompt after a hit on level 1's start pin.
JfczIsUserToolsLayer* hitAndWait(Harness& h, HelloWorld* play) {
    launchFor(h, play, 7);
    h.advance(2.3f);
    for (engine::Node* child : play->getChildren())
        if (auto* prompt = dynamic_cast<JfczIsUserToolsLayer*>(child)) return prompt;
    return nullptr;
}

TEST(JfczPrompts, TheBackKeyOpensAndClosesTheQuitPromptInTurn) {
    Harness h;
    HelloWorld* play = openLevel(h, 1);
    ASSERT_NE(play, nullptr);
    // Held, so that a new layer cannot take its place in memory.
    const engine::RefPtr<JfczGoBack> first(keyLayer(play));
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->getKind(), 1);
    EXPECT_EQ(first->getLocalZOrder(), look::kKeyLayerZ);

    back(h);
    JfczEscCouncilLayer* quit = quitPrompt(play);
    ASSERT_NE(quit, nullptr);
    EXPECT_EQ(quit->getLocalZOrder(), look::kQuitPromptZ);
    EXPECT_EQ(quit->getText()->getString(), "确定退出本局游戏吗?");
    EXPECT_EQ(quit->getText()->getColor(), engine::Color3B(42, 123, 186));
    EXPECT_EQ(keyLayer(play), first.get());

    back(h);
    EXPECT_EQ(quitPrompt(play), nullptr);
    ASSERT_NE(keyLayer(play), nullptr);
    EXPECT_NE(keyLayer(play), first.get());  // renewed

    back(h);
    EXPECT_NE(quitPrompt(play), nullptr);
    back(h);
    EXPECT_EQ(quitPrompt(play), nullptr);
    // One key layer at a time: each back key acts once.
    int layers = 0;
    for (engine::Node* child : play->getChildren()) layers += dynamic_cast<JfczGoBack*>(child) != nullptr;
    EXPECT_EQ(layers, 1);
}

TEST(JfczPrompts, TheQuitPromptsCancelRenewsTheKeyLayerAndItsYesOpensTheMap) {
    Harness h;
    HelloWorld* play = openLevel(h, 1);
    ASSERT_NE(play, nullptr);
    const engine::RefPtr<JfczGoBack> first(keyLayer(play));
    ASSERT_TRUE(tapWidget(h, play->getLayout(), "stop"));
    JfczEscCouncilLayer* quit = quitPrompt(play);
    ASSERT_NE(quit, nullptr);
    tapNode(h, quit->getPanel()->getChildren().at(3));  // cancel
    EXPECT_EQ(quitPrompt(play), nullptr);
    ASSERT_NE(keyLayer(play), nullptr);
    EXPECT_NE(keyLayer(play), first.get());
    back(h);
    quit = quitPrompt(play);
    ASSERT_NE(quit, nullptr);
    tapNode(h, quit->getPanel()->getChildren().at(2));  // yes
    h.step();
    EXPECT_NE(findMap(h), nullptr);
}

TEST(JfczPrompts, WithoutRevivesTheRevivePromptsYesOffersToBuyThem) {
    Harness h;
    HelloWorld* play = openLevel(h, 1);
    ASSERT_NE(play, nullptr);
    // Held: the test reads it after it left the scene.
    const engine::RefPtr<JfczIsUserToolsLayer> prompt(hitAndWait(h, play));
    ASSERT_NE(prompt, nullptr);
    tapNode(h, prompt->getPanel()->getChildren().at(2));  // yes, no revive left
    JfczCnthintLayer* offer = nullptr;
    for (engine::Node* child : prompt->getChildren())
        if (auto* o = dynamic_cast<JfczCnthintLayer*>(child)) offer = o;
    ASSERT_NE(offer, nullptr);
    EXPECT_EQ(offer->getText()->getString(), "是否用5钻石购买5个'复活'道具?");
    EXPECT_EQ(prompt->getParent(), play);  // the prompt stays
    EXPECT_EQ(play->getPlay().state(), wheel::PlayState::Hit);
    tapNode(h, offer->getPanel()->getChildren().at(3));  // cancel
    EXPECT_EQ(offer->getHolder()->getParent(), nullptr);
    // The revive prompt is usable again: its cancel shows the fail screen.
    tapNode(h, prompt->getPanel()->getChildren().at(3));
    EXPECT_EQ(prompt->getParent(), nullptr);
    ASSERT_NE(play->getResult(), nullptr);
    EXPECT_EQ(play->getResult()->getName(), "gameSceneFail");
    EXPECT_EQ(play->getResult()->getLocalZOrder(), look::kFailZ);
    EXPECT_EQ(widgetText(play->getResult(), "levels"), "1");
}

TEST(JfczPrompts, TheRevivePromptsButtonsStandWhereTheMakeSays) {
    Harness h;
    HelloWorld* play = openLevel(h, 1);
    ASSERT_NE(play, nullptr);
    JfczIsUserToolsLayer* prompt = hitAndWait(h, play);
    ASSERT_NE(prompt, nullptr);
    const engine::Size panel = prompt->getPanel()->getContentSize();
    const auto& parts = prompt->getPanel()->getChildren();
    ASSERT_EQ(parts.size(), 4u);  // logo, text, yes, cancel
    EXPECT_EQ(parts.at(0)->getPosition(), engine::Vec2(panel.width / 2, panel.height - 40));
    EXPECT_EQ(parts.at(2)->getPosition(), engine::Vec2(panel.width * 0.75f - 40, panel.height / 2 - 80));
    EXPECT_EQ(parts.at(3)->getPosition(), engine::Vec2(panel.width * 0.25f + 40, panel.height / 2 - 80));
}

}  // namespace
