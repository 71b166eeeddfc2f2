// The dialog make in its two forms: where the parts go, the touch blocker,
// and what closing leaves behind.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/Label.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItem.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/testing/Harness.h"
#include "engine/ui/Button.h"
#include "hall/PromptLayer.h"
#include "hall/Store.h"
#include "tests/hall/support/HallTestSupport.h"

namespace {

using engine::Vec2;
using engine::testing::Harness;

// Stand-in pictures for a member's art.
PromptLayer::Button yesButton(PromptLayer::Button standard, PromptLayer::Action action) {
    // Only the pictures and the action are replaced. Whatever else pairYes or singleYes put in the
    // button, such as its place, passes through, and the offset checks below depend on that.
    standard.normal = "level/button1.png";
    standard.pressed = "level/button1_1.png";
    standard.action = std::move(action);
    return standard;
}

PromptLayer::Button cancelButton(PromptLayer::Action action) {
    PromptLayer::Button b = PromptLayer::pairCancel("", std::move(action));
    b.normal = "select/close.png";
    b.pressed = "select/close_1.png";
    return b;
}

// Holder form, a pair of click buttons (the buy-jewels kind of member).
PromptLayer::Spec holderSpec(int* yes) {
    PromptLayer::Spec spec;
    spec.form = PromptLayer::Form::Holder;
    spec.logo = "level/sprite1.png";
    spec.text = "是否前往商城购买钻石?";
    // The list order becomes the child order in the panel: yes is at index 2 and cancel at 3,
    // after the logo and the text. The lambda keeps the bare pointer, so the counter must outlive
    // the prompt.
    spec.buttons = {yesButton(PromptLayer::pairYes("", nullptr), [yes](PromptLayer*) { ++*yes; }),
                    cancelButton(PromptLayer::closeAction())};
    return spec;
}

// Direct form, a dark backdrop, a single yes as a menu item (the locked-level
// tip kind of member).
PromptLayer::Spec directSpec() {
    PromptLayer::Spec spec;
    spec.form = PromptLayer::Form::Direct;
    spec.backdrop = "level/level_bg1.jpg";
    spec.logo = "level/sprite1.png";
    // logoDrop is measured down from the panel's top edge and textRise up from its middle, so the
    // logo is expected at y = height - 40 and the text at height / 2 + 60.
    spec.logoDrop = 40;
    spec.text = "您需要完成前面关卡\n才能玩本关哦";
    spec.textRise = 60;
    spec.textColor = PromptLayer::kBlue;
    // Menu items sit inside an engine::Menu, one level deeper than click buttons, so a test has to
    // go through the panel's third child to reach the yes.
    spec.buttonKind = PromptLayer::ButtonKind::MenuItem;
    spec.buttons = {yesButton(PromptLayer::singleYes("", nullptr), PromptLayer::closeAction())};
    return spec;
}

class PromptLayerTest : public ::testing::Test {
protected:
    // Puts a button at (60, 60) straight into the scene as a probe: a tap there raises beneathTaps
    // only when no prompt takes the touch first.
    void SetUp() override {
        h.run(engine::Scene::create());
        beneath = engine::ui::Button::create("level/button1.png");
        beneath->setPosition(Vec2(60, 60));
        beneath->addClickEventListener([this](engine::Ref*) { ++beneathTaps; });
        h.runningScene()->addChild(beneath);
    }
    // Adds the prompt at z-order 10, above the probe button, and runs one frame before any test
    // taps. On a failed create it records the failure and returns null, so callers assert the
    // result before using it.
    PromptLayer* show(const PromptLayer::Spec& spec) {
        PromptLayer* prompt = PromptLayer::create(spec);
        EXPECT_NE(prompt, nullptr);
        if (prompt) h.runningScene()->addChild(prompt, 10);
        h.step();
        return prompt;
    }
    engine::testing::Harness h;
    engine::ui::Button* beneath = nullptr;
    int beneathTaps = 0;
};

TEST_F(PromptLayerTest, ThePartsStandWhereTheMakePutsThem) {
    int yes = 0;
    struct Case {
        const char* name;
        PromptLayer::Spec spec;
        bool backdrop;
        float logoDrop, textRise;
        engine::Color3B colour;
        std::vector<Vec2> buttonOffsets;  // from (PW/2, PH/2)
    };
    // holderSpec never sets 50, 80 or black, so the holder row checks the defaults of Spec, while
    // the direct row checks values that directSpec sets itself.
    const Case cases[] = {
        {"holder", holderSpec(&yes), false, 50, 80, engine::Color3B::BLACK, {Vec2(100, -50), Vec2(-100, -50)}},
        {"direct", directSpec(), true, 40, 60, engine::Color3B(42, 123, 186), {Vec2(0, -50)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PromptLayer* prompt = show(c.spec);
        ASSERT_NE(prompt, nullptr);
        const bool holder = c.spec.form == PromptLayer::Form::Holder;
        // The holder form hangs its parts on a separate holder node and the direct form hangs them
        // on the prompt itself. Choosing the parent here lets both forms share the checks below.
        engine::Node* content = holder ? prompt->getHolder() : prompt;
        ASSERT_NE(content, nullptr);
        if (holder) {
            EXPECT_EQ(prompt->getChildrenCount(), 1u);
            EXPECT_EQ(content->getLocalZOrder(), 10);
        }
        // Backdrop first, then the panel at the centre, scaled 0.75.
        const auto children = content->getChildren();
        // This must be an assert: with no children, size() - 1 below would wrap round to a huge
        // index.
        ASSERT_EQ(children.size(), c.backdrop ? 2u : 1u);
        if (c.backdrop) {
            EXPECT_EQ(children.at(0)->getPosition(), Vec2(270, 480));
        }
        engine::Sprite* panel = prompt->getPanel();
        EXPECT_EQ(children.at(children.size() - 1), panel);
        EXPECT_EQ(panel->getPosition(), Vec2(270, 480));
        EXPECT_FLOAT_EQ(panel->getScale(), 0.75f);

        // The parts are placed in the panel's own unscaled space, and the 0.75 scale comes on top:
        // a logo drop of 50 shows as 37.5 points on the screen.
        const engine::Size ps = panel->getContentSize();
        const auto parts = panel->getChildren();
        ASSERT_GE(parts.size(), 2u);
        EXPECT_EQ(parts.at(0)->getPosition(), Vec2(ps.width / 2, ps.height - c.logoDrop));  // logo
        engine::Label* text = prompt->getText();
        EXPECT_EQ(parts.at(1), text);
        EXPECT_EQ(text->getPosition(), Vec2(ps.width / 2, ps.height / 2 + c.textRise));
        EXPECT_EQ(text->getString(), c.spec.text);
        EXPECT_FLOAT_EQ(text->getSystemFontSize(), 30);
        EXPECT_EQ(text->getColor(), c.colour);

        // Gathers the buttons of both forms into one list. A menu item's position counts as a
        // panel position only because the menu stands at (0, 0), which is checked on the way.
        std::vector<Vec2> buttons;
        for (engine::Node* part : parts) {
            if (dynamic_cast<engine::ui::Button*>(part)) buttons.push_back(part->getPosition());
            if (dynamic_cast<engine::Menu*>(part)) {
                EXPECT_EQ(part->getPosition(), Vec2(0, 0));
                for (engine::Node* item : part->getChildren()) buttons.push_back(item->getPosition());
            }
        }
        ASSERT_EQ(buttons.size(), c.buttonOffsets.size());
        for (std::size_t i = 0; i < buttons.size(); ++i) {
            EXPECT_EQ(buttons[i], Vec2(ps.width / 2, ps.height / 2) + c.buttonOffsets[i]);
        }
        // Takes the prompt away so that the next case starts with just the probe button in the
        // scene.
        prompt->removeFromParent();
        h.step();
    }
}

TEST_F(PromptLayerTest, HolderFormBlocksUntilItsCancelThenStaysAsAnEmptyLayer) {
    int yes = 0;
    PromptLayer* prompt = show(holderSpec(&yes));
    ASSERT_NE(prompt, nullptr);
    h.tap(60, 60);
    EXPECT_EQ(beneathTaps, 0);

    auto parts = prompt->getPanel()->getChildren();
    engine::Node* yesButton = parts.at(2);
    engine::Node* cancel = parts.at(3);
    Vec2 at = Harness::centreOf(yesButton);
    h.tap(at.x, at.y);
    EXPECT_EQ(yes, 1);
    // The yes here only counts, and the holder is still attached afterwards: a tap does not close
    // the prompt by itself, its action has to.
    EXPECT_NE(prompt->getHolder()->getParent(), nullptr);

    at = Harness::centreOf(cancel);
    h.tap(at.x, at.y);
    h.step();
    // The holder is read after it has left the tree, so it must outlive its removal for as long as
    // the prompt can hand it out.
    EXPECT_EQ(prompt->getHolder()->getParent(), nullptr);
    EXPECT_EQ(prompt->getParent(), h.runningScene());
    EXPECT_EQ(prompt->getChildrenCount(), 0u);
    h.tap(60, 60);
    EXPECT_EQ(beneathTaps, 1);
}

TEST_F(PromptLayerTest, TheOpenStoreYesLeavesTheStoreOnThePromptInPlaceOfTheHolder) {
    // The null counter is never written, because the button whose action would raise it is
    // replaced on the next line.
    PromptLayer::Spec spec = holderSpec(nullptr);
    spec.buttons[0] = yesButton(PromptLayer::pairYes("", nullptr), PromptLayer::openStoreAction());
    PromptLayer* prompt = show(spec);
    ASSERT_NE(prompt, nullptr);
    const Vec2 at = Harness::centreOf(prompt->getPanel()->getChildren().at(2));
    h.tap(at.x, at.y);
    h.step();
    EXPECT_EQ(prompt->getHolder()->getParent(), nullptr);
    // Exactly one child means that the holder is gone and the store has taken its place; the
    // assert also guards the front() call below.
    ASSERT_EQ(prompt->getChildrenCount(), 1u);
    engine::Node* store = prompt->getChildren().front();
    EXPECT_NE(dynamic_cast<Store*>(store), nullptr);
    EXPECT_EQ(store->getLocalZOrder(), 15);
}

TEST_F(PromptLayerTest, DirectFormRemovesItself) {
    PromptLayer* prompt = show(directSpec());
    ASSERT_NE(prompt, nullptr);
    h.tap(60, 60);
    EXPECT_EQ(beneathTaps, 0);
    engine::Node* menu = prompt->getPanel()->getChildren().at(2);
    const Vec2 at = Harness::centreOf(menu->getChildren().at(0));
    h.tap(at.x, at.y);
    h.step();
    EXPECT_EQ(h.runningScene()->getChildByTag(10), nullptr);
    // Only the probe button is left. The scene is asked rather than the prompt, since the prompt
    // may no longer exist once it has removed itself.
    EXPECT_EQ(h.runningScene()->getChildrenCount(), 1u);
    h.tap(60, 60);
    EXPECT_EQ(beneathTaps, 1);
}

TEST_F(PromptLayerTest, TouchEndedButtonsActOnlyWhenTheTouchEndsOnThem) {
    PromptLayer::Spec spec = directSpec();
    spec.buttonKind = PromptLayer::ButtonKind::TouchEnded;
    PromptLayer* prompt = show(spec);
    ASSERT_NE(prompt, nullptr);
    engine::Node* yes = prompt->getPanel()->getChildren().at(2);
    const Vec2 at = Harness::centreOf(yes);
    h.touchDown(at.x, at.y);
    // The touch starts on the button's centre but ends 250 points away on both axes, so the close
    // action must not run and the prompt stays in the scene.
    h.touchMove(at.x + 250, at.y + 250);
    h.touchUp(at.x + 250, at.y + 250);
    h.step();
    EXPECT_EQ(prompt->getParent(), h.runningScene());
    h.tap(at.x, at.y);
    h.step();
    EXPECT_EQ(h.runningScene()->getChildrenCount(), 1u);
}

TEST_F(PromptLayerTest, WithoutAPanelOnlyTheBackdropStaysAndNothingIsBlocked) {
    PromptLayer::Spec spec;
    spec.backdrop = "level/level_bg1.jpg";
    // The other specs never name a panel and still get one, so the field has a default that must
    // be cleared to reach this case.
    spec.panel.clear();
    PromptLayer* prompt = show(spec);
    ASSERT_NE(prompt, nullptr);
    EXPECT_EQ(prompt->getPanel(), nullptr);
    EXPECT_EQ(prompt->getHolder()->getChildrenCount(), 1u);
    h.tap(60, 60);
    // The blocker comes with the panel: the tap gets through although the backdrop is still
    // showing.
    EXPECT_EQ(beneathTaps, 1);
}

TEST_F(PromptLayerTest, TheTextTakesItsFontNameAndSizeThroughTheFallback) {
    PromptLayer::Spec spec = directSpec();
    spec.textFont = "fonts/Marker Felt.ttf";  // no such file: the bundled font draws it
    spec.textSize = 35;
    PromptLayer* prompt = show(spec);
    ASSERT_NE(prompt, nullptr);
    engine::Label* text = prompt->getText();
    // The label goes on reporting the name it was asked for, even though another font draws the
    // text.
    EXPECT_EQ(text->getSystemFontName(), "fonts/Marker Felt.ttf");
    EXPECT_FLOAT_EQ(text->getSystemFontSize(), 35);
    ASSERT_NE(text->getFont(), nullptr);
    // Two lines of 35-point text.
    EXPECT_GT(text->getContentSize().height, 70);
    // The longer line has nine full-width characters, about 315 points at size 35, so the bound of
    // 8 * 35 = 280 leaves room for differences in glyph width.
    EXPECT_GT(text->getContentSize().width, 35 * 8);
}

// A dialog inside a play layer that stands at (25, 200), as the merge games
// build theirs: a dimming colour holder, and a blocker that takes only the
// touches beginning on the 490-point board, so the buttons beside it work.
TEST_F(PromptLayerTest, InsideAPlayLayerOnlyTheBoardIsBlocked) {
    auto* play = engine::Layer::create();
    play->setPosition(25, 200);
    h.runningScene()->addChild(play);
    int boardTaps = 0, sideTaps = 0, yes = 0;
    auto addButton = [&](Vec2 screen, int* taps) {
        auto* button = engine::ui::Button::create("level/button1.png");
        // Callers give screen points, and the play layer's own position is taken off: (100, 290)
        // becomes (75, 90) inside the layer.
        button->setPosition(screen - play->getPosition());
        button->addClickEventListener([taps](engine::Ref*) { ++*taps; });
        play->addChild(button);
    };
    addButton(Vec2(100, 290), &boardTaps);  // on the board, beside the panel
    addButton(Vec2(120, 810), &sideTaps);   // a prop button above the board

    PromptLayer::Spec spec = holderSpec(&yes);
    spec.holderColor = engine::Color4B(60, 80, 60, 80);
    // The rectangle is in screen points, not in the play layer's space. It spans x 25 to 515 and y
    // 200 to 690, so (100, 290) lies inside it while (60, 60) and (120, 810) lie outside.
    spec.blockOnly = engine::Rect(25, 200, 490, 490);
    PromptLayer* prompt = PromptLayer::create(spec);
    ASSERT_NE(prompt, nullptr);
    // Cancels the play layer's offset so that the prompt's origin falls on the screen's corner.
    // Without this the panel's centre would land at (295, 680) instead of (270, 480).
    prompt->setPosition(-25, -200);
    play->addChild(prompt, 15);
    h.step();

    // The holder dims the whole screen; the panel stands at the screen's centre.
    auto* holder = dynamic_cast<engine::LayerColor*>(prompt->getHolder());
    ASSERT_NE(holder, nullptr);
    EXPECT_EQ(holder->getColor(), engine::Color3B(60, 80, 60));
    EXPECT_EQ(holder->getOpacity(), 80);
    EXPECT_EQ(holder->getContentSize(), engine::Size(540, 960));
    EXPECT_EQ(Harness::centreOf(prompt->getPanel()), Vec2(270, 480));

    h.tap(100, 290);
    h.tap(60, 60);  // beneath the prompt, off the board: reaches the scene's button
    h.tap(120, 810);
    EXPECT_EQ(boardTaps, 0);
    EXPECT_EQ(beneathTaps, 1);
    EXPECT_EQ(sideTaps, 1);
    const Vec2 at = Harness::centreOf(prompt->getPanel()->getChildren().at(2));
    h.tap(at.x, at.y);
    EXPECT_EQ(yes, 1);

    // Cancel: the board takes its touches again.
    const Vec2 cancel = Harness::centreOf(prompt->getPanel()->getChildren().at(3));
    h.tap(cancel.x, cancel.y);
    h.step();
    h.tap(100, 290);
    // The same point was tapped while the prompt was up and counted nothing, so a total of 1 comes
    // from this second tap alone.
    EXPECT_EQ(boardTaps, 1);
}

// One picture that cannot be loaded makes create return null rather than a prompt with a part
// missing, so callers have to check before adding it to a scene.
TEST_F(PromptLayerTest, AMissingPictureMakesNoPrompt) {
    PromptLayer::Spec spec = directSpec();
    spec.logo = "game/no_such_logo.png";
    EXPECT_EQ(PromptLayer::create(spec), nullptr);
}

}  // namespace
