// The classic screen's three props: boom (a 3 x 3 block), one-colour change
// (a tapped star takes a colour from a small menu) and all-colour change
// (every star recoloured at random). A prop with no count left offers five
// for five jewels; the server's "n75" brings the new count.
#include <array>
#include <string>

#include "engine/base/Log.h"
#include "engine/scene/AddIfMade.h"
#include "engine/scene/Label.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItemImage.h"
#include "engine/scene/MenuItemToggle.h"
#include "engine/scene/Sprite.h"
#include "engine/storage/SettingsStore.h"
#include "engine/ui/Button.h"
#include "games/stars/Star.h"
#include "games/stars/StarGame.h"
#include "games/stars/StarGameLayer.h"
#include "games/stars/StarKeys.h"
#include "games/stars/StarLook.h"
#include "games/stars/StarPrompts.h"
#include "net/ItemAnswer.h"

using engine::Vec2;

namespace {

// One row per prop kind, found at kind - 1: the settings key its count is stored under, and the
// pictures and height of its button. buildProps reads the rows to build the screen, and
// setPropCount uses the key to store a new count.
struct PropInfo {
    const char* key;
    const char* normal;
    const char* pressed;
    float rise;  // button height above the screen's middle
};

// By prop kind 1 … 3.
const std::array<PropInfo, 3> kProps = {{
    {stars::keys::kBoomProperty, "game/props_boom.png", "game/props_boom1.png", 380},
    {stars::keys::kOneExchProperty, "game/props_stick.png", "game/props_stick1.png", 300},
    {stars::keys::kAllExchProperty, "game/props_trans.png", "game/props_trans1.png", 220},
}};

}  // namespace

int StarGameLayer::propCount(int prop) const { return prop >= 1 && prop <= 3 ? _propCounts[prop - 1] : 0; }

// Builds buttons, dots and numbers in that order, so that the numbers are drawn over the dots. A
// button whose picture is missing is skipped, but its count was read first and its number is still
// made.
void StarGameLayer::buildProps() {
    const float W = _visible.width, H = _visible.height;
    auto* store = engine::SettingsStore::getInstance();
    for (int prop = 1; prop <= 3; ++prop) {
        const PropInfo& info = kProps[prop - 1];
        _propCounts[prop - 1] = store->getIntegerForKey(info.key);
        auto* image = engine::MenuItemImage::create(info.normal, info.pressed);
        if (!image) continue;
        auto* toggle = engine::MenuItemToggle::createWithCallback(
            [this, prop](engine::Ref*) {
                // The names cross here: kind 2 runs props_trans yet has the props_stick pictures,
                // and kind 3 runs props_stick with the props_trans ones.
                if (prop == kBoom) props_boom();
                if (prop == kOneColour) props_trans();
                if (prop == kAllColour) props_stick();
            },
            image, nullptr);
        toggle->setPosition(Vec2(W - 60, H / 2 + info.rise));
        toggle->setScale(0.75f);
        toggle->setName(std::string("prop") + std::to_string(prop));
        // Each toggle in a menu of its own at the origin, so its position is
        // its place on the layer.
        engine::addIfMade(this, engine::Menu::create(toggle, nullptr), Vec2(0, 0));
    }
    for (float rise : {250.0f, 330.0f, 410.0f})
        engine::addIfMade(this, engine::Sprite::create("game/red_dot.png"), Vec2(W - 30, H / 2 + rise), 0.75f);
    const float countRise[3] = {412, 332, 252};
    for (int prop = 1; prop <= 3; ++prop) {
        auto* label = engine::Label::createWithSystemFont(std::to_string(_propCounts[prop - 1]), "", 20);
        if (label) label->setTextColor(engine::Color4B(255, 255, 255, 255));
        engine::addIfMade(this, label, Vec2(W - 30, H / 2 + countRise[prop - 1]), 1, 0, kBoomCountTag + prop - 1);
    }
}

// Updates array, label and settings together so that the three cannot drift apart. The kind must
// be 1 to 3, because it is used as an index unchecked; kind 2 means _propCounts[1] and the label
// with tag 111.
void StarGameLayer::setPropCount(int prop, int count, bool flush) {
    _propCounts[prop - 1] = count;
    if (auto* label = dynamic_cast<engine::Label*>(getChildByTag(kBoomCountTag + prop - 1)))
        label->setString(std::to_string(count));
    auto* store = engine::SettingsStore::getInstance();
    store->setIntegerForKey(kProps[prop - 1].key, count);
    if (flush) store->flush();
}

void StarGameLayer::openPropPrompt(int prop) {
    // Set before the prompt is created, because the prompt offers the kind named here.
    stars::wh_property = prop;
    if (auto* prompt = StarCnthintLayer::create()) addChild(prompt, 10, kPropPromptTag);
}

// The prop is paid for on arming, not on use, and a press while it is armed takes no second one.
// onTouchBegan fires it on a later tap.
void StarGameLayer::props_boom() {
    if (_run.isEnded()) return;
    if (propCount(kBoom) < 1) {
        openPropPrompt(kBoom);
        return;
    }
    if (!_boomArmed) setPropCount(kBoom, propCount(kBoom) - 1, true);
    _boomArmed = true;
}

void StarGameLayer::props_trans() {
    if (_run.isEnded()) return;
    if (propCount(kOneColour) < 1) {
        openPropPrompt(kOneColour);
        return;
    }
    if (!_oneColourArmed) setPropCount(kOneColour, propCount(kOneColour) - 1, true);
    _oneColourArmed = true;
}

// Works at once, with nothing to arm. The end test comes last because the random colours may leave
// no two alike side by side.
void StarGameLayer::props_stick() {
    if (_run.isEnded()) return;
    if (propCount(kAllColour) < 1) {
        openPropPrompt(kAllColour);
        return;
    }
    runStick();
    setPropCount(kAllColour, propCount(kAllColour) - 1, true);
    endTestAfterProp();
}

// Disarms the prop whatever the tap hit, then opens the menu by the star. _colourMenuOpen is set
// only once the menu exists; set earlier, a missing picture would lock the board with nothing to
// close it.
void StarGameLayer::runTrans(const Vec2& point) {
    _oneColourArmed = false;
    Star* star = pointToStar(point);
    if (!star) return;
    auto* menu = engine::addIfMade(this, engine::Sprite::create("game/menu_Text1.png"),
                                   stars::colourMenuPosition(star->getPosition()), 1, 0, kColourMenuTag);
    if (!menu) return;
    const float mid = menu->getContentSize().height / 2;
    for (int colour = 0; colour < stars::kColourCount; ++colour) {
        auto* button = engine::ui::Button::create(stars::starPicture(colour), stars::starPicture(colour));
        if (!button) continue;
        button->addTouchEventListener([this](engine::Ref* sender, engine::ui::Widget::TouchEventType type) {
            if (type == engine::ui::Widget::TouchEventType::ENDED) colorButton(sender);
        });
        // The tag is colour + 1, and colorButton takes the 1 off again: colour 0 sits one star
        // side from the left with tag 1.
        engine::addIfMade(menu, button, Vec2(stars::kStarSide * (colour + 1), mid), 0.75f, 0, colour + 1);
    }
    if (auto* back = engine::ui::Button::create("game/back_click.png", "game/back_click1.png")) {
        back->setName("back");
        back->addTouchEventListener([this](engine::Ref* sender, engine::ui::Widget::TouchEventType type) {
            if (type == engine::ui::Widget::TouchEventType::ENDED) backClickCallBack(sender);
        });
        engine::addIfMade(menu, back, Vec2(324, mid), 0.75f);
    }
    _colourMenuOpen = true;
}

void StarGameLayer::colorButton(engine::Ref* sender) {
    auto* button = dynamic_cast<engine::Node*>(sender);
    if (!button) return;
    const int colour = button->getTag() - 1;
    // The star under the tap that opened the menu.
    if (Star* star = pointToStar(_lastTouch)) {
        // Star and board cell are both changed, since the view shows the one and the group rules
        // read the other.
        star->setStarColor(colour);
        _run.board().setStar(star->getColumn(), star->getRow(), colour);
    }
    removeChildByTag(kColourMenuTag);
    _colourMenuOpen = false;
    _oneColourArmed = false;
    endTestAfterProp();
}

// Gives back the prop taken on arming, for example from 2 to 3. The board has not changed, so no
// end test follows.
void StarGameLayer::backClickCallBack(engine::Ref*) {
    removeChildByTag(kColourMenuTag);
    setPropCount(kOneColour, propCount(kOneColour) + 1, true);
    _colourMenuOpen = false;
    _oneColourArmed = false;
}

void StarGameLayer::onReceiveHeartBeat(engine::Ref* object) {
    const std::optional<ItemAnswer> answer = readItemAnswer(object, "StarGameLayer");
    // setPropCount does not check its index, so other items are dropped here. The answer's count
    // replaces the old one and is not added to it.
    if (!answer || answer->item < 1 || answer->item > 3) return;
    // Flushed, so a bought prop survives the program's end.
    setPropCount(answer->item, answer->count, true);
}
