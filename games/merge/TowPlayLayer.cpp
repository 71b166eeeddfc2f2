/*
 * Runs the controls, dialogs, prop counts and end of game around a board that a subclass supplies
 * through virtual calls. A prop press goes to the props object, whose answer decides between
 * offering the prop, recording a spent count with any board step, and doing nothing. Counts are
 * loaded from the settings into the props at setup; a press or an answer that changes one updates
 * its label and the settings together. Host and server answers arrive as notifications, heard only
 * between onEnter and onExit. Leaving for another scene forgets the current screen first and
 * replaces the scene last.
 */
#include "games/merge/TowPlayLayer.h"

#include <optional>
#include <string>

#include "engine/audio/AudioEngine.h"
#include "engine/base/Log.h"
#include "engine/base/Value.h"
#include "engine/core/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerKeyboard.h"
#include "engine/events/NotificationCenter.h"
#include "engine/scene/AddIfMade.h"
#include "engine/scene/Label.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItemImage.h"
#include "engine/scene/MenuItemToggle.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/storage/SettingsStore.h"
#include "engine/ui/Button.h"
#include "games/merge/TowKeys.h"
#include "games/merge/TowRules.h"
#include "hall/HallScene.h"
#include "hall/PromptLayer.h"
#include "hall/Store.h"
#include "net/ItemAnswer.h"
#include "net/SocketSend.h"
#include "net/UserData.h"
#include "shell/HostBridge.h"
#include "shell/HostGlobals.h"

using engine::Vec2;
using TouchType = engine::ui::Widget::TouchEventType;
namespace keys = merge::keys;
namespace look = merge::look;

namespace {

constexpr const char* kMusicKey = "updataMusciTime";
// The interstitial's number at a game over.
constexpr int kGameOverInsert = 6;

engine::SettingsStore* settings() { return engine::SettingsStore::getInstance(); }

// A scene that could not be made leaves the running one in place.
void replaceWith(engine::Scene* scene) {
    if (scene) engine::Director::getInstance()->replaceScene(scene);
}

// A picture button acting when a touch ends on it.
engine::ui::Button* touchButton(const char* normal, const char* pressed, std::function<void()> action) {
    auto* button = engine::ui::Button::create(normal, pressed);
    if (button)
        button->addTouchEventListener([action](engine::Ref*, TouchType type) {
            // The other phases of a touch are ignored, so one press runs the action once.
            if (type == TouchType::ENDED) action();
        });
    return button;
}

// A menu toggle of two pictures, each shown with the other as its pressed one.
engine::MenuItemToggle* toggle(const char* first, const char* second, std::function<void()> action) {
    auto* a = engine::MenuItemImage::create(first, second);
    auto* b = engine::MenuItemImage::create(second, first);
    // The toggle needs both items; callers test for null and leave the button out.
    if (!a || !b) return nullptr;
    // The closing nullptr ends the variable list of items.
    return engine::MenuItemToggle::createWithCallback([action](engine::Ref*) { action(); }, a, b, nullptr);
}

// A label of a number from a character map.
engine::Label* numberLabel(const char* map, int width, int height, int value) {
    // The map's first glyph stands for '0', and the other digits follow it in character order.
    auto* label = engine::Label::createWithCharMap(map, width, height, '0');
    if (label) label->setString(std::to_string(value));
    return label;
}

}  // namespace

// The subclass must have set _visible and made its props ready by now, since the furniture is
// placed by the one and labelled from the other.
bool TowPlayLayer::initPlayLayer() {
    // Loaded before buildFurniture, which writes these counts into the labels.
    for (int kind = merge::kBomb; kind <= merge::kUndo; ++kind)
        props().setCount(kind, settings()->getIntegerForKey(keys::propKey(kind)));
    _paused = 0;
    _quitPromptOpen = false;
    _musicCountdown = look::kMusicCountdown;
    buildFurniture();
    auto* keyboard = engine::EventListenerKeyboard::create();
    keyboard->onKeyReleased = [this](engine::EventKeyboard::KeyCode c, engine::Event* e) { onKeyReleased(c, e); };
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(keyboard, this);
    return true;
}

void TowPlayLayer::buildFurniture() {
    const engine::Size v = _visible;
    auto* jewels = engine::Label::createWithSystemFont(std::to_string(UserData::getInstance()->gold), "",
                                                       look::kJewelCountSize);
    if (jewels) jewels->setTextColor(engine::Color4B(255, 255, 0, 255));
    // Kept as a member so that onReceiveGameJewelUpdata can rewrite the number later.
    _jewelLabel = engine::addIfMade(this, jewels, look::jewelCountPosition(v), 1, kJewelLabelZ, kJewelLabelTag);

    auto* menu = engine::Menu::create();
    engine::addIfMade(this, menu, Vec2(0, 0));
    // Both pictures run the same action, so a press opens the pause panel whichever of them is
    // showing.
    if (auto* pause = toggle(look::kPause, look::kPausePressed, [this] { callFun(); })) {
        pause->setName(kPauseName);
        pause->setScale(look::kPauseScale);
        pause->setPosition(look::pausePosition(v));
        if (menu) menu->addChild(pause);
    }
    if (auto* reorder = toggle(look::kReorderButton, look::kReorderButtonPressed, [this] { reorderClick(); })) {
        reorder->setName(kReorderName);
        reorder->setScale(look::kPropScale);
        reorder->setPosition(look::propPosition(v, merge::kReorder));
        if (menu) menu->addChild(reorder);
    }
    if (auto* bomb = engine::addIfMade(this, touchButton(look::kBombButton, look::kBombButtonPressed, [this] { boomClick(); }),
                                       look::propPosition(v, merge::kBomb), look::kPropScale))
        bomb->setName(kBombName);
    if (auto* undo = engine::addIfMade(this, touchButton(look::kUndoButton, look::kUndoButtonPressed, [this] { continueGame(); }),
                                       look::propPosition(v, merge::kUndo), look::kPropScale))
        undo->setName(kUndoName);

    for (int kind = merge::kBomb; kind <= merge::kUndo; ++kind) {
        engine::addIfMade(this, engine::Sprite::create(look::kCountDot), look::countDotPosition(v, kind),
                          look::kPropScale);
        auto* count = engine::Label::createWithSystemFont(std::to_string(props().count(kind)), "",
                                                          look::kPropCountSize);
        if (count) count->setTextColor(engine::Color4B(255, 255, 255, 255));
        // Kinds count from 1 and the array from 0, so kind 1 is at index 0; getCountLabel makes
        // the same shift.
        _countLabels[kind - 1] = engine::addIfMade(this, count, look::countPosition(v, kind));
    }
}

// The range check comes before the shift, so a kind outside the props gives null instead of
// reading beyond the array.
engine::Label* TowPlayLayer::getCountLabel(int kind) const {
    return merge::TowProps::isKind(kind) ? _countLabels[kind - 1] : nullptr;
}

engine::Rect TowPlayLayer::boardRect() const {
    return engine::Rect(merge::kBoardX, merge::kBoardY, _boardSide, _boardSide);
}

// The observers are added on each entry and removed on each exit, so re-entering the layer does
// not register them twice.
void TowPlayLayer::onEnter() {
    Layer::onEnter();
    auto* centre = engine::NotificationCenter::getInstance();
    centre->addObserver(this, [this](engine::Ref* o) { onSceneCallBack(o); }, "kEventVideoCallBack", nullptr);
    centre->addObserver(this, [this](engine::Ref* o) { onReceiveGameJewelUpdata(o); }, "updateGameInfo", nullptr);
    centre->addObserver(this, [this](engine::Ref* o) { onReceiveGamePropNameAndId(o); }, "n75", nullptr);
    centre->addObserver(this, [this](engine::Ref* o) { onReceiveGameBuyJewel(o); }, "n76", nullptr);
    xGetBanner();
}

void TowPlayLayer::onExit() {
    // The observers' callbacks hold a bare pointer to this layer, so they must be gone before it
    // can be destroyed.
    engine::NotificationCenter::getInstance()->removeAllObservers(this);
    xCloseBanner();
    Layer::onExit();
}

// The stored flag is true when effects are off, the reverse of what a caller might expect from a
// sound setting.
bool TowPlayLayer::effectsOff() const { return settings()->getBoolForKey(keys::kYxIsSelect); }

void TowPlayLayer::startMusicCountdown() {
    engine::AudioEngine::getInstance()->pauseBackgroundMusic();
    // Scheduled under a key so that updataMusciTime can stop exactly this timer.
    schedule([this](float dt) { updataMusciTime(dt); }, look::kMusicTick, kMusicKey);
}

void TowPlayLayer::updataMusciTime(float) {
    // The countdown is not reset: after the first resume every later one
    // comes on the first tick.
    if (_musicCountdown > 0) --_musicCountdown;
    // From a countdown of 3, the ticks leave 2, 1 and 0; the third one resumes the music and ends
    // the timer.
    if (_musicCountdown == 0) {
        engine::AudioEngine::getInstance()->resumeBackgroundMusic();
        unschedule(kMusicKey);
    }
}

// --- the props -------------------------------------------------------------------

void TowPlayLayer::showCount(int kind) {
    // A kind without a label is passed over, so callers need not check whether the label was made.
    if (engine::Label* label = getCountLabel(kind)) label->setString(std::to_string(props().count(kind)));
}

void TowPlayLayer::storeCount(int kind, bool flush) {
    settings()->setIntegerForKey(keys::propKey(kind), props().count(kind));
    if (flush) settings()->flush();
}

// Used only records the new count here; unlike reordering and undo, the press itself changes
// nothing on the board.
void TowPlayLayer::boomClick() {
    switch (props().pressBomb()) {
        case merge::Press::Offer: cnthintLayer(); break;
        case merge::Press::Used:
            showCount(merge::kBomb);
            storeCount(merge::kBomb, true);
            break;
        case merge::Press::Ignored: break;
    }
}

void TowPlayLayer::reorderClick() {
    switch (props().pressReorder()) {
        case merge::Press::Offer: cnthintLayer(); break;
        case merge::Press::Used:
            showCount(merge::kReorder);
            // The spent count is flushed before the board changes, so a program ending in between
            // does not give the prop back.
            storeCount(merge::kReorder, true);
            rearrangeBoard();
            break;
        case merge::Press::Ignored: break;
    }
}

void TowPlayLayer::continueGame() { userContinue(); }

void TowPlayLayer::userContinue() {
    // The props do not look at the board themselves: whether an undo would change anything is
    // worked out here and passed in with the press.
    switch (props().pressUndo(undoWouldChange())) {
        case merge::Press::Offer: cnthintLayer(); break;
        case merge::Press::Used:
            showCount(merge::kUndo);
            storeCount(merge::kUndo, true);
            undoBoard();
            break;
        case merge::Press::Ignored: break;
    }
}

// --- the dialogs -------------------------------------------------------------------

PromptLayer* TowPlayLayer::addDialog(PromptLayer* dialog, int z, int tag) {
    // One dialog of a kind at a time: a press while one is up (or the empty
    // layer a closed one leaves) replaces it, so that presses do not pile
    // panels up.
    if (dialog && tag != engine::Node::INVALID_TAG)
        while (getChildByTag(tag)) removeChildByTag(tag);
    // A dialog with no valid tag, such as the quit prompt, replaces nothing, so its caller must
    // keep the returned pointer to remove it. When creation failed, a dialog already up under that
    // tag stays.
    return engine::addIfMade(this, dialog, Vec2(-merge::kBoardX, -merge::kBoardY), 1, z, tag);
}

void TowPlayLayer::cnthintLayer() {
    // Copied into a local because the button's callback runs later: it then uses the kind this
    // offer was made for, even if another press has changed offerKind() since.
    const int kind = props().offerKind();
    PromptLayer::Spec spec;
    spec.backdrop = look::kShade;
    spec.backdropScale = 0.75f;
    spec.blockOnly = boardRect();
    spec.panel = look::kPanel;
    // Type 1 asks the server for the item, type 2 offers a video, and other values offer no way to
    // get one.
    if (game_store_type == 1) {
        spec.logo = look::kPropLogo;
        spec.text = look::offerText(kind);
        spec.buttons = {PromptLayer::pairYes("",
                                             [kind](PromptLayer* p) {
                                                 // No count changes here; a count sent by the server
                                                 // is taken in by onReceiveGamePropNameAndId.
                                                 SocketSend::instance()->useItemById(kind);
                                                 p->close();
                                             }),
                        PromptLayer::pairCancel("", PromptLayer::closeAction())};
    } else if (game_store_type == 2) {
        spec.logo = look::kVideoLogo;
        spec.logoDrop = 40;
        spec.text = videoOfferText();
        spec.buttons = {{look::kVideoButton, look::kVideoButtonPressed, PanelPoint{0.5f, 0.5f, 0, -60},
                         [this](PromptLayer* p) {
                             xGetRedioAd();
                             // Notes that a video was asked for; the prop is granted only when
                             // onSceneCallBack hears the answer.
                             props().videoAsked();
                             p->close();
                         }},
                        {look::kVideoClose, look::kVideoClosePressed, PanelPoint{1, 1, -50, -50},
                         PromptLayer::closeAction()}};
    } else {
        // Neither way of getting props: the holder and the backdrop only,
        // with no blocker, since nothing on it could close it.
        spec.panel.clear();
    }
    addDialog(PromptLayer::create(spec), kOfferZ, kPropOfferTag);
}

void TowPlayLayer::buyJewelLayer() {
    PromptLayer::Spec spec;
    spec.panel = look::kPanel;
    spec.blockOnly = boardRect();
    spec.logo = look::kJewelLogo;
    spec.text = look::kBuyJewelText;
    spec.buttons = {PromptLayer::pairYes("",
                                         [this](PromptLayer* p) {
                                             // The store is a child of this layer and not of the
                                             // prompt, so it stays when the prompt closes on the
                                             // next step.
                                             engine::addIfMade(this, Store::create(),
                                                               Vec2(-merge::kBoardX, -merge::kBoardY), 1, kStoreZ);
                                             p->close();
                                         }),
                    PromptLayer::pairCancel("", PromptLayer::closeAction())};
    addDialog(PromptLayer::create(spec), kOfferZ, kBuyJewelTag);
}

void TowPlayLayer::callFun() {
    // Also tells onKeyReleased that the next key closes this panel rather than acting on the quit
    // prompt.
    _paused = 1;
    PromptLayer::Spec spec;
    spec.backdrop = look::kShade;
    spec.backdropScale = 1;
    spec.panel = look::kPanel;
    spec.blockOnly = boardRect();
    spec.logo = look::kPauseLogo;
    spec.logoDrop = 45;
    spec.text = look::kPauseText;
    spec.textFont = look::kMarkerFelt;
    spec.textSize = look::kPauseTextSize;
    spec.textRise = 70;
    spec.buttonKind = PromptLayer::ButtonKind::MenuItem;
    spec.buttons = {{look::kContinue, look::kContinuePressed, PanelPoint{0.5f, 0.5f, -100, -50},
                     [this](PromptLayer*) { playFun(); }},
                    {look::kNewGame, look::kNewGamePressed, PanelPoint{0.5f, 0.5f, 100, -50},
                     [this](PromptLayer*) { resetGameFun(); }},
                    {look::kPauseClose, look::kPauseClosePressed, PanelPoint{1, 1, -50, -50},
                     [this](PromptLayer*) { playFun(); }}};
    addDialog(PromptLayer::create(spec), 0, kPauseTag);
}

// The panel and the flag go together: a flag left at 1 would make the next key release do nothing
// but clear it.
void TowPlayLayer::playFun() {
    removeChildByTag(kPauseTag);
    _paused = 0;
}

void TowPlayLayer::resetGameFun() {
    // The screen singleton is dropped before anything is built, so that newScreen() does not meet
    // the old one.
    forgetScreen();
    storeNewGame();
    // The layer leaves its screen now (its observers and banner with it);
    // the new screen comes with the next frame.
    engine::RefPtr<TowPlayLayer> keep(this);
    // The reference held above keeps the layer alive through its removal, because newScreen() is
    // still called on it afterwards.
    removeFromParent();
    replaceWith(newScreen());
}

// Shared by the two merge games and opened by the back key; yes leads to the hall without storing
// a new game, so the stored game is left as it is.
void TowPlayLayer::escGameScene() {
    PromptLayer::Spec spec;
    spec.holderColor = merge::kDimColour;
    spec.panel = look::kPanel;
    spec.blockOnly = boardRect();
    spec.logo = look::kQuitLogo;
    spec.text = look::kQuitText;
    spec.textFont = look::kMarkerFelt;
    spec.textRise = 60;
    spec.textColor = merge::kQuitTextColour;
    spec.buttons = {PromptLayer::pairYes("",
                                         [this](PromptLayer*) {
                                             forgetScreen();
                                             removeQuitPrompt();
                                             replaceWith(HallScene::createScene());
                                         }),
                    PromptLayer::pairCancel("", [this](PromptLayer*) {
                        // The flag is cleared beside the removal so that the next back key opens
                        // the prompt again instead of trying to close it.
                        removeQuitPrompt();
                        _quitPromptOpen = false;
                    })};
    // Added without a tag, so it is found again only through _quitPrompt.
    _quitPrompt = addDialog(PromptLayer::create(spec), kQuitZ, engine::Node::INVALID_TAG);
    _quitPromptOpen = true;
}

// Clearing the pointer makes a second call do nothing. The open flag is left to the caller.
void TowPlayLayer::removeQuitPrompt() {
    if (_quitPrompt) _quitPrompt->removeFromParent();
    _quitPrompt = nullptr;
}

void TowPlayLayer::onKeyReleased(engine::EventKeyboard::KeyCode code, engine::Event*) {
    // While paused, any key closes the panel, not just the back key. The return keeps that same
    // release from opening the quit prompt as well.
    if (_paused == 1) {
        removeChildByTag(kPauseTag);
        _paused = 0;
        return;
    }
    if (code != engine::EventKeyboard::KeyCode::KEY_BACK) return;
    // The back key works as a switch: the first release opens the prompt and the next one closes
    // it.
    if (_quitPromptOpen) {
        removeQuitPrompt();
        _quitPromptOpen = false;
    } else {
        escGameScene();
    }
}

// --- the end of the game ----------------------------------------------------------

void TowPlayLayer::gameOver() {
    if (_gameOverShown) return;
    // Set before the work starts and not cleared in this class, so later calls on this layer show
    // no second interstitial or panel.
    _gameOverShown = true;
    xGetInsert(kGameOverInsert);
    const int best = storedBest();
    const int score = getScore();
    PromptLayer::Spec spec;
    spec.holderColor = merge::kDimColour;
    spec.blockOnly = boardRect();
    spec.backdrop = look::kShade;
    spec.backdropScale = 1;
    // The subclass must have stored a new best before this call. With 1200 stored and a score of
    // 1200 the new-best panel appears, as it also does when an old best is only equalled; with
    // 1500 stored the plain one does.
    spec.panel = best == score ? look::kOverNewBest : look::kOverPanel;
    spec.buttonKind = PromptLayer::ButtonKind::MenuItem;
    spec.buttons = {{look::kOverBack, look::kOverBackPressed, PanelPoint{0.5f, 0.5f, -100, -150},
                     [this](PromptLayer*) { backClick(); }},
                    {look::kOverAgain, look::kOverAgainPressed, PanelPoint{0.5f, 0.5f, 100, -150},
                     [this](PromptLayer*) { againClick(); }}};
    if (PromptLayer* panel = addDialog(PromptLayer::create(spec), kGameOverZ, kGameOverTag)) {
        if (engine::Sprite* picture = panel->getPanel()) {
            // Both rows stand at heights measured from half the panel's width.
            const float half = picture->getContentSize().width / 2;
            // On a panel 600 wide, half is 300, so the best stands at (380, 385) and the score
            // below it at (380, 190).
            engine::addIfMade(picture,
                              numberLabel(look::kOverDigits, look::kOverDigitWidth, look::kOverDigitHeight, best),
                              Vec2(half + 80, half + 85));
            engine::addIfMade(picture,
                              numberLabel(look::kOverDigits, look::kOverDigitWidth, look::kOverDigitHeight, score),
                              Vec2(half + 80, half - 110));
        }
    }
    // With effects off the sound is skipped, and the music is then not paused for it either.
    if (!effectsOff()) {
        engine::AudioEngine::getInstance()->playEffect(look::kGameOverSound);
        startMusicCountdown();
    }
    // Comes after the best and the score were read, so the panel shows the finished game whatever
    // storing a new one resets.
    if (storesNewGameAtGameOver()) storeNewGame();
}

void TowPlayLayer::backClick() {
    forgetScreen();
    // Stores the new game only if gameOver() did not, so it is written once whichever moment the
    // subclass chose.
    if (!storesNewGameAtGameOver()) storeNewGame();
    replaceWith(HallScene::createScene());
}

void TowPlayLayer::againClick() {
    forgetScreen();
    if (!storesNewGameAtGameOver()) storeNewGame();
    // The same way out as backClick, but into a new screen of this game.
    replaceWith(newScreen());
}

// --- the host and the server ----------------------------------------------------------

void TowPlayLayer::onSceneCallBack(engine::Ref* object) {
    // A missing object, or one of another type, counts as a refusal.
    auto* flag = dynamic_cast<engine::Bool*>(object);
    // answerVideo turns the host's yes or no into the kind to grant; a result that is none of the
    // three props does nothing.
    switch (props().answerVideo(flag && flag->getValue())) {
        case merge::kBomb:
            // The bomb still needs a target, so it is granted as a count of one to press later.
            // The other two act on the board at once and leave their counts alone.
            props().setCount(merge::kBomb, 1);
            showCount(merge::kBomb);
            storeCount(merge::kBomb, true);
            break;
        case merge::kReorder: rearrangeBoard(); break;
        case merge::kUndo: undoBoard(); break;
        default: break;
    }
}

void TowPlayLayer::onReceiveGamePropNameAndId(engine::Ref* object) {
    const std::optional<ItemAnswer> answer = readItemAnswer(object);
    if (!answer) return;
    const int item = answer->item;
    const int count = answer->count;
    engine::log("tempBean:%lld,Bean %d", static_cast<long long>(item), count);
    // Checked before the count is used, since the kind picks both the settings key and the label.
    if (!merge::TowProps::isKind(item)) return;
    if (count < 0) {
        engine::log("TowPlayLayer: n75 gives %d of prop %d; ignored", count, item);
        return;
    }
    // The answer is the new total and not an addition: with 2 held, an answer of 5 leaves 5. Zero
    // is accepted and empties the prop.
    props().setCount(item, count);
    showCount(item);
    // Flushed, so that bought props survive the program's end.
    storeCount(item, true);
}

// The notification's object is not read; its arrival alone opens the prompt, and a repeat replaces
// the one already up.
void TowPlayLayer::onReceiveGameBuyJewel(engine::Ref*) { buyJewelLayer(); }

void TowPlayLayer::onReceiveGameJewelUpdata(engine::Ref*) {
    // The amount is read from UserData and not from the notification, so the sender must update
    // gold before posting.
    if (_jewelLabel) _jewelLabel->setString(std::to_string(UserData::getInstance()->gold));
}
