// The shell pieces under the server client: the looper registry, the toast
// bubble and the small helpers.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shell/CSceneManager.h"
#include "shell/GameToast.h"
#include "shell/Helpers.h"
#include "engine/core/Director.h"
#include "engine/scene/Label.h"
#include "engine/scene/Scale9Sprite.h"
#include "engine/scene/Scene.h"
#include "engine/testing/Harness.h"

namespace {

struct Counter : CLooper {
    std::vector<std::string>* calls = nullptr;
    std::string name;
    std::function<void()> action;
    void loop() override {
        calls->push_back(name);
        if (action) action();
    }
};

class ShellTest : public ::testing::Test {
protected:
    void SetUp() override { CSceneManager::purgeSceneManager(); }
    void TearDown() override {
        for (Counter* c : {&a, &b, &c}) CSceneManager::dropLooper(c);
        CSceneManager::purgeSceneManager();
    }
    engine::testing::Harness h;
    std::vector<std::string> calls;
    Counter a, b, c;
};

TEST_F(ShellTest, TheRegistryIsTheNotificationNodeAndLoopsInOrder) {
    for (auto [looper, name] : {std::pair<Counter*, const char*>{&a, "a"}, {&b, "b"}, {&c, "c"}}) {
        looper->calls = &calls;
        looper->name = name;
    }
    CSceneManager* registry = CSceneManager::sharedSceneManager();
    EXPECT_EQ(h.director()->getNotificationNode(), registry);
    registry->addLooper(&a);
    registry->addLooper(&b);
    registry->addLooper(&a);  // no duplicates
    h.step(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"a", "b"}));

    // Changes made from inside a loop: b leaves and c joins; c is first
    // called in the next frame, b not at all after this one.
    calls.clear();
    a.action = [&] {
        registry->removeLooper(&b);
        registry->addLooper(&c);
    };
    h.step(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"a"}));
    calls.clear();
    a.action = nullptr;
    h.step(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"a", "c"}));

    // A looper that replaces the notification node: the registry is taken
    // out mid-visit and stays usable; its loopers are no longer called.
    calls.clear();
    a.action = [&] { h.director()->setNotificationNode(engine::Node::create()); };
    h.step(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"a", "c"}));
    EXPECT_FALSE(registry->isRunning());
    calls.clear();
    h.step(1);
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(registry->getLooperCount(), 2u);
}

// A toast of 1.25 s fades in over 0.5 s, stands until 1.75 s and fades out;
// it is gone after 2.25 s. The bubble is the label's size plus 32 points.
TEST_F(ShellTest, AToastFadesInStaysFadesOutAndGoes) {
    h.run(engine::Scene::create());
    engine::Scene* scene = h.runningScene();
    const std::string text = "温馨提示：当前没有登录哦！";
    engine::Node* bubble = GameToast::getInstance()->toast(scene, text, 1.25f, 270, 480);
    ASSERT_NE(bubble, nullptr);
    auto* nine = dynamic_cast<engine::Scale9Sprite*>(bubble);
    ASSERT_NE(nine, nullptr);
    ASSERT_EQ(bubble->getChildrenCount(), 1u);
    auto* label = dynamic_cast<engine::Label*>(bubble->getChildren().at(0));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getString(), text);
    EXPECT_EQ(bubble->getLocalZOrder(), 9999);
    EXPECT_EQ(bubble->getPosition(), engine::Vec2(270, 480));
    const engine::Size textSize = label->getContentSize();
    EXPECT_EQ(bubble->getContentSize(), engine::Size(textSize.width + 32, textSize.height + 32));
    EXPECT_EQ(label->getPosition(), engine::Vec2(bubble->getContentSize().width / 2, bubble->getContentSize().height / 2));
    EXPECT_EQ(bubble->getOpacity(), 0);

    struct Moment {
        float at;
        int opacity;  // -1: gone
    };
    float now = 0;
    for (const Moment& m : {Moment{0.25f, -2}, Moment{0.55f, 255}, Moment{1.7f, 255}, Moment{2.0f, -2},
                            Moment{2.3f, -1}}) {
        SCOPED_TRACE(m.at);
        h.advance(m.at - now);
        now = m.at;
        if (m.opacity == -1) {
            EXPECT_EQ(scene->getChildrenCount(), 0u);
            continue;
        }
        ASSERT_EQ(scene->getChildrenCount(), 1u);
        if (m.opacity == -2) {  // fading: in between, the text with its background
            EXPECT_GT(bubble->getOpacity(), 0);
            EXPECT_LT(bubble->getOpacity(), 255);
        } else {
            EXPECT_EQ(bubble->getOpacity(), m.opacity);
        }
        EXPECT_EQ(label->getOpacity(), bubble->getOpacity());
    }
}

TEST_F(ShellTest, ALongerTextMakesAWiderBubble) {
    h.run(engine::Scene::create());
    engine::Node* shortOne = GameToast::getInstance()->toast(h.runningScene(), "下单失败", 1.25f, 270, 480);
    engine::Node* longOne =
        GameToast::getInstance()->toast(h.runningScene(), "下单失败下单失败下单失败下单失败", 1.25f, 270, 480);
    ASSERT_TRUE(shortOne && longOne);
    EXPECT_GT(longOne->getContentSize().width, shortOne->getContentSize().width + 100);
    EXPECT_EQ(longOne->getContentSize().height, shortOne->getContentSize().height);
    EXPECT_EQ(h.runningScene()->getChildrenCount(), 2u);  // each stands on its own
    EXPECT_EQ(GameToast::getInstance()->toast(nullptr, "x", 1, 0, 0), nullptr);
}

TEST_F(ShellTest, Helpers) {
    h.run(engine::Scene::create());
    engine::Node* child = engine::Node::create();
    engine::Node* grandChild = engine::Node::create();
    h.runningScene()->addChild(child);
    child->addChild(grandChild);
    EXPECT_EQ(getTopParentNode(grandChild), h.runningScene());
    engine::Node* alone = engine::Node::create();
    EXPECT_EQ(getTopParentNode(alone), alone);
    EXPECT_EQ(getTopParentNode(nullptr), nullptr);

    // Whole seconds of the (virtual) wall clock.
    const int start = getCurrentTime();
    h.advance(0.5f);
    h.advance(0.6f);
    EXPECT_EQ(getCurrentTime(), start + 1);

    EXPECT_EQ(unicode2Utf8("下单失败"), "下单失败");
    EXPECT_EQ(unicode2Utf8(nullptr), "");
}

}  // namespace
