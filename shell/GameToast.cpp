/*
 * Builds a message bubble as a background sprite with a centred label inside, and hands it to the
 * caller's parent node. From then on the engine's actions drive it: sprite and label run equal
 * sequences side by side, and the end of either takes the bubble out of the tree. The GameToast
 * object itself keeps no record of the bubbles.
 */
#include "shell/GameToast.h"

#include "engine/actions/Actions.h"
#include "engine/base/Log.h"
#include "engine/scene/Label.h"
#include "engine/scene/Scale9Sprite.h"

namespace {

// Fade in, hold, fade out, remove: the bubble and its label each run one.
engine::FiniteTimeAction* bubbleSequence(float seconds, const std::function<void()>& done) {
    // The whole run lasts `seconds` plus two fades: for 2 seconds that is 0.5 + 2 + 0.5 = 3.
    return engine::Sequence::create(engine::FadeIn::create(GameToast::kFadeTime), engine::DelayTime::create(seconds),
                                    engine::FadeOut::create(GameToast::kFadeTime), engine::CallFunc::create(done),
                                    engine::RemoveSelf::create());
}

}  // namespace

GameToast* GameToast::getInstance() {
    static GameToast toast;
    return &toast;
}

engine::Node* GameToast::toast(engine::Node* parent, const std::string& text, float seconds, float x, float y) {
    if (!parent) return nullptr;
    engine::Label* label = engine::Label::createWithSystemFont(text, "Helvetica", 20, engine::Size::ZERO,
                                                               engine::TextHAlignment::CENTER,
                                                               engine::TextVAlignment::TOP);
    engine::Scale9Sprite* bubble = engine::Scale9Sprite::create("public/GameTipsBg.png", engine::Rect(0, 0, 68, 68),
                                                                engine::Rect(16, 16, 36, 36));
    // Either node missing gives up before anything is attached to the parent.
    if (!label || !bubble) {
        engine::log("GameToast: no bubble for \"%s\"", text.c_str());
        return nullptr;
    }
    label->setTextColor(engine::Color4B(50, 38, 38, 255));
    const engine::Size textSize = label->getContentSize();
    // Leaves 16 units on each side of the text, equal to the border of the nine-slice (16 + 36 +
    // 16 = 68). A text of 100 by 24 gives a bubble of 132 by 56 with the label at (66, 28).
    bubble->setPreferredSize(engine::Size(textSize.width + 32, textSize.height + 32));
    bubble->setPosition(x, y);
    const engine::Size size = bubble->getContentSize();
    label->setPosition(size.width / 2, size.height / 2);
    bubble->addChild(label);
    // Both start invisible, so no frame shows them at full strength before the fade-in begins.
    bubble->setOpacity(0);
    label->setOpacity(0);
    parent->addChild(bubble, kZOrder);

    // The call-back removes the bubble (with its label) from its parent. It
    // runs only while the bubble stands: removing it stops both sequences.
    auto removeBubble = [bubble] { bubble->removeFromParent(); };
    bubble->runAction(bubbleSequence(seconds, removeBubble));
    label->runAction(bubbleSequence(seconds, removeBubble));
    return bubble;
}
