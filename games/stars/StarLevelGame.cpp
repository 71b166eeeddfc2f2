#include "games/stars/StarLevelGame.h"

#include <algorithm>
#include <string>

#include "shell/HostBridge.h"
#include "engine/actions/ActionEase.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/CompositeActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Create.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerKeyboard.h"
#include "engine/events/EventListenerTouch.h"
#include "engine/events/NotificationCenter.h"
#include "engine/events/Touch.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Label.h"
#include "engine/scene/LabelAtlas.h"
#include "engine/scene/ParticleExamples.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/storage/SettingsStore.h"
#include "engine/ui/Button.h"
#include "games/stars/StarLevel.h"
#include "games/stars/StarLevelData.h"
#include "games/stars/Star.h"
#include "games/stars/StarGame.h"
#include "games/stars/StarPauseGame.h"
#include "hall/Store.h"
#include "net/UserData.h"

using engine::Vec2;
using stars::grade;

namespace {

constexpr const char* kNumbers = "game/0-9num.png";

engine::SettingsStore* settings() { return engine::SettingsStore::getInstance(); }
engine::AudioEngine* audio() { return engine::AudioEngine::getInstance(); }

engine::Label* numberLabel(int value, const char* picture, int width, int height) {
    auto* label = engine::LabelAtlas::create(std::to_string(value), picture, width, height, '0');
    if (label) label->setAnchorPoint(Vec2(0.5f, 0.5f));
    return label;
}

void replaceWith(engine::Scene* scene) {
    if (scene) engine::Director::getInstance()->replaceScene(scene);
}

}  // namespace

engine::Scene* StarLevelGame::createScene() {
    auto* scene = engine::Scene::create();
    if (!scene) return nullptr;
    if (auto* layer = StarLevelGame::create()) scene->addChild(layer);
    return scene;
}

StarLevelGame* StarLevelGame::create() { return engine::createWithInit<StarLevelGame>(); }

bool StarLevelGame::init() {
    if (!Layer::init()) return false;
    _visibleSize = engine::Director::getInstance()->getVisibleSize();
    settings()->setIntegerForKey("which_picture", 2);
    settings()->flush();
    addPicture(this, "game/star1_bg.jpg", Vec2(_visibleSize.width / 2, _visibleSize.height / 2));

    _musicOff = settings()->getIntegerForKey("yy_isSelect") != 0;
    _effectsOff = settings()->getIntegerForKey("yx_isSelect") != 0;
    if (!_effectsOff) audio()->playEffect("music/ready_go.mp3");

    _musicCountdown = 5;
    _tickCounter = 0;
    _currentLevel = settings()->getIntegerForKey("star_at_present_level");
    grade = 0;
    if (!stars::createByTag(_board, _currentLevel)) {
        engine::log("StarLevelGame: no board for level %d", _currentLevel);
    }
    for (int c = 0; c < stars::kColumns; ++c) {
        for (int r = 0; r < stars::kRows; ++r) {
            if (!_board.hasStar(c, r)) continue;
            Star* star = Star::create(_board.colourAt(c, r), c, r);
            if (!star) return false;
            addChild(star);
            _stars[c][r] = star;
        }
    }

    initLayout();
    _pauseOpen = false;
    _storeOpen = false;
    _boardOver = false;
    _result = Result::None;

    auto* touch = engine::EventListenerTouchOneByOne::create();
    touch->setSwallowTouches(true);
    touch->onTouchBegan = [this](engine::Touch* t, engine::Event* e) { return onTouchBegan(t, e); };
    touch->onTouchMoved = [this](engine::Touch* t, engine::Event* e) { onTouchMoved(t, e); };
    touch->onTouchEnded = [this](engine::Touch* t, engine::Event* e) { onTouchEnded(t, e); };
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(touch, this);
    auto* keys = engine::EventListenerKeyboard::create();
    keys->onKeyReleased = [this](engine::EventKeyboard::KeyCode code, engine::Event* e) { onKeyReleased(code, e); };
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(keys, this);
    return true;
}

engine::Sprite* StarLevelGame::addPicture(engine::Node* parent, const char* file, const Vec2& at, float scale) {
    auto* sprite = engine::Sprite::create(file);
    if (!sprite) return nullptr;
    sprite->setPosition(at);
    sprite->setScale(scale);
    parent->addChild(sprite);
    return sprite;
}

void StarLevelGame::addButton(engine::Node* parent, const char* normal, const char* pressed, const Vec2& at,
                              void (StarLevelGame::*action)(), float scale) {
    auto* button = engine::ui::Button::create(normal, pressed);
    if (!button) return;
    button->setPosition(at);
    button->setScale(scale);
    button->addTouchEventListener([this, action](engine::Ref*, engine::ui::Widget::TouchEventType type) {
        if (type == engine::ui::Widget::TouchEventType::ENDED) (this->*action)();
    });
    parent->addChild(button);
}

void StarLevelGame::initLayout() {
    const float W = _visibleSize.width;
    const float H = _visibleSize.height;
    addButton(this, "game/moreclick.png", "game/moreclick1.png", Vec2(W / 4 - 80, H / 2 + 220),
              &StarLevelGame::backClick);
    addPicture(this, "game/level.png", Vec2(W / 4 - 60, H - 100));
    if (auto* number = numberLabel(_currentLevel, kNumbers, 44, 58)) {
        number->setPosition(W / 4 - 60, H - 100);
        number->setScale(0.55f);
        addChild(number, 0, kLevelNumberTag);
    }
    addPicture(this, "game/level_aim.png", Vec2(W / 2, H - 60));
    if (auto* score = numberLabel(grade, kNumbers, 44, 58)) {
        score->setPosition(W / 2, H / 2 + 300);
        score->setScale(0.75f);
        addChild(score, 0, kScoreTag);
    }
    if (auto* message = engine::Label::createWithSystemFont("", "", 25)) {
        message->setColor(engine::Color3B(231, 132, 4));
        message->setPosition(W / 2, H / 2 + 350);
        addChild(message, 0, kMessageTag);
    }
    addPicture(this, "game/jewel_bg.png", Vec2(W / 4 - 50, H / 2 + 300));
    addPicture(this, "level/zuanshi.png", Vec2(W / 4 - 105, H / 2 + 300));
    if (auto* store = engine::ui::Button::create("level/enter_store1.png", "level/enter_store2.png")) {
        store->setPosition(Vec2(W / 4, H / 2 + 300));
        store->setScale(0.55f);
        store->addTouchEventListener([this](engine::Ref*, engine::ui::Widget::TouchEventType type) {
            if (type == engine::ui::Widget::TouchEventType::ENDED) storeBut();
        });
        addChild(store);
    }
    if (auto* jewels =
            engine::Label::createWithSystemFont(std::to_string(UserData::getInstance()->gold), "", 25)) {
        jewels->setColor(engine::Color3B(0, 79, 168));
        jewels->setPosition(W / 4 - 50, H / 2 + 300);
        addChild(jewels, 0, kJewelCountTag);
    }
}

void StarLevelGame::onEnter() {
    Layer::onEnter();
    engine::NotificationCenter::getInstance()->addObserver(
        this,
        [this](engine::Ref*) {
            if (auto* label = dynamic_cast<engine::Label*>(getChildByTag(kJewelCountTag))) {
                label->setString(std::to_string(UserData::getInstance()->gold));
            }
        },
        "updateGameInfo");
    xGetBanner();
}

void StarLevelGame::onExit() {
    engine::NotificationCenter::getInstance()->removeAllObservers(this);
    xCloseBanner();
    Layer::onExit();
}

engine::Sprite* StarLevelGame::starAt(int column, int row) const {
    return stars::StarBoard::inBoard(column, row) ? _stars[column][row] : nullptr;
}

engine::Sprite* StarLevelGame::pointToStar(const Vec2& point) const {
    for (int c = 0; c < stars::kColumns; ++c) {
        for (int r = 0; r < stars::kRows; ++r) {
            engine::Sprite* star = _stars[c][r];
            if (!star) continue;
            const Vec2 at = star->getPosition();
            if (engine::Rect(at.x, at.y, 54, 54).containsPoint(point)) return star;
        }
    }
    return nullptr;
}

bool StarLevelGame::onTouchBegan(engine::Touch* touch, engine::Event*) {
    // A finished board takes no more taps (its result panel is on the way).
    if (_boardOver) return true;
    const Vec2 point = convertToNodeSpace(touch->getLocation());
    _lastTouch = point;
    engine::Sprite* hit = pointToStar(point);
    if (!hit) return true;
    int column = -1;
    int row = -1;
    for (int c = 0; c < stars::kColumns && column < 0; ++c) {
        for (int r = 0; r < stars::kRows; ++r) {
            if (_stars[c][r] == hit) {
                column = c;
                row = r;
                break;
            }
        }
    }
    const stars::TapResult tap = _board.tap(column, row, stars::StarMode::Level);
    _groupSize = tap.groupSize;
    if (!tap.removed) return false;

    delSameStar(tap.removal);
    grade += tap.score;
    if (auto* score = dynamic_cast<engine::Label*>(getChildByTag(kScoreTag))) score->setString(std::to_string(grade));
    if (!_effectsOff) {
        clickDelect(tap.groupSize);
        addEffect(tap.groupSize);
    }
    if (auto* message = dynamic_cast<engine::Label*>(getChildByTag(kMessageTag))) {
        message->setString(stars::removalMessage(stars::StarMode::Level, tap.groupSize, tap.score));
    }
    if (_board.isFinish(stars::StarMode::Level)) selectUI();
    return true;
}

void StarLevelGame::onTouchMoved(engine::Touch*, engine::Event*) {}
void StarLevelGame::onTouchEnded(engine::Touch*, engine::Event*) {}

void StarLevelGame::delSameStar(const stars::Removal& removal) {
    const float W = _visibleSize.width;
    const float H = _visibleSize.height;
    const int n = static_cast<int>(removal.stars.size());
    for (const stars::RemovedStar& removed : removal.stars) {
        engine::Sprite* star = _stars[removed.cell.column][removed.cell.row];
        if (!star) continue;
        const Vec2 at = star->getPosition();
        if (auto* flash = addPicture(this, "game/land_logo.png", at + Vec2(27, 27))) {
            flash->runAction(engine::Sequence::create(engine::DelayTime::create(0.02f), engine::RemoveSelf::create(),
                                                      nullptr));
        }
        if (auto* value = numberLabel(removed.value, "game/1-9.png", 22, 30)) {
            value->setPosition(at + Vec2(27, 27));
            value->setScale(0.75f);
            addChild(value);
            value->runAction(engine::Sequence::create(
                engine::DelayTime::create(0.01f),
                engine::EaseOut::create(engine::MoveTo::create(1, Vec2(W / 2, H / 2 + 300)), 0.5f),
                engine::RemoveSelf::create(), nullptr));
        }
        starSpecialEffect(removed.colour, at, this, 3 * n);
        star->removeFromParentAndCleanup(true);
        _stars[removed.cell.column][removed.cell.row] = nullptr;
    }
    // The fall and the column closing, move by move as the board made them.
    for (const stars::StarMove& move : removal.moves) {
        engine::Sprite* star = _stars[move.from.column][move.from.row];
        _stars[move.from.column][move.from.row] = nullptr;
        _stars[move.to.column][move.to.row] = star;
        if (!star) continue;
        star->stopAllActions();
        star->runAction(engine::MoveTo::create(0.1f, stars::positionOfItem(move.to.column, move.to.row)));
    }
}

void StarLevelGame::starSpecialEffect(int colour, const Vec2& position, engine::Node* parent, int count) {
    auto* burst = engine::ParticleExplosion::createWithTotalParticles(count);
    if (!burst) return;
    burst->setTexture(engine::TextureCache::getInstance()->addImage("game/star.png"));
    const engine::Color4F tint = stars::getColor4F(colour);
    burst->setStartColor(tint);
    burst->setEndColor(tint);
    burst->setStartColorVar(engine::Color4F(0, 0, 0, 1));
    burst->setEndColorVar(engine::Color4F(0, 0, 0, 1));
    burst->setLife(1.5f);
    burst->setStartSize(20);
    burst->setGravity(Vec2(0, -300));
    burst->setSpeed(200);
    burst->setSpeedVar(10);
    burst->setPosition(position);
    parent->addChild(burst, 2);
}

void StarLevelGame::clickDelect(int n) {
    _groupSize = n;
    audio()->playEffect("music/pop_star.mp3");
    _tickCounter = 0;
    schedule([this](float dt) { playEffectMusic(dt); }, 0.1f, "playEffectMusic");
}

void StarLevelGame::playEffectMusic(float) {
    ++_tickCounter;
    const std::vector<int> ticks = stars::popSoundTicks(_groupSize);
    if (std::find(ticks.begin(), ticks.end(), _tickCounter) != ticks.end()) audio()->playEffect("music/pop_star.mp3");
}

void StarLevelGame::addEffect(int n) {
    const int kind = stars::praiseKind(n);
    if (kind == 0) return;
    audio()->playEffect(kind == 1 ? "music/great.mp3" : "music/unbelievable.mp3");
    const std::string picture = "tips/tips_" + std::to_string(kind) + ".png";
    auto* praise = engine::Sprite::create(picture);
    if (!praise) return;
    praise->setPosition(_visibleSize.width / 2, _visibleSize.height / 2);
    praise->setScale(0.6f);
    addChild(praise, 2);
    praise->runAction(engine::Sequence::create(engine::FadeIn::create(0.5f), engine::RemoveSelf::create(), nullptr));
}

void StarLevelGame::onKeyReleased(engine::EventKeyboard::KeyCode code, engine::Event*) {
    if (code != engine::EventKeyboard::KeyCode::KEY_BACK) return;
    if (_storeOpen) {
        if (engine::Node* store = getChildByTag(kStoreTag)) store->removeFromParentAndCleanup(true);
        _storeOpen = false;
        return;
    }
    if (_boardOver) return;
    if (_pauseOpen) {
        if (engine::Node* pause = getChildByTag(kPauseTag)) pause->removeFromParentAndCleanup(true);
        _pauseOpen = false;
        return;
    }
    openPause();
}

void StarLevelGame::backClick() {
    if (_boardOver) return;
    openPause();
}

void StarLevelGame::openPause() {
    // The level mode keeps only the level to come back to: no board save.
    settings()->setIntegerForKey("star_at_present_level", _currentLevel);
    if (auto* pause = StarPauseGame::create()) addChild(pause, 5, kPauseTag);
    _pauseOpen = true;
}

void StarLevelGame::storeBut() {
    _storeOpen = true;
    if (auto* store = Store::create()) addChild(store, 5, kStoreTag);
}

void StarLevelGame::selectUI() {
    _boardOver = true;
    if (_board.totalStarNum() > 0) {
        _result = Result::Lost;
        gameOver();
        return;
    }
    if (_currentLevel >= stars::kStarLevelCount) {
        _result = Result::Completed;
        openGame();
        return;
    }
    _result = Result::Won;
    const int won = _currentLevel;
    settings()->setIntegerForKey("level_" + std::to_string(won) + "_grade", grade);
    settings()->setIntegerForKey("star_at_present_level", won + 1);
    settings()->setIntegerForKey("max_level", std::max(settings()->getIntegerForKey("max_level", 0), won + 1));
    settings()->flush();
    nextLevel();
}

engine::Node* StarLevelGame::addOverlay() {
    auto* overlay = engine::Layer::create();
    auto* blocker = engine::EventListenerTouchOneByOne::create();
    blocker->setSwallowTouches(true);
    blocker->onTouchBegan = [](engine::Touch*, engine::Event*) { return true; };
    overlay->getEventDispatcher()->addEventListenerWithSceneGraphPriority(blocker, overlay);
    addChild(overlay, 3, kOverlayTag);
    return overlay;
}

void StarLevelGame::startResultMusic(const char* effect, float interval) {
    if (_effectsOff) return;
    audio()->pauseBackgroundMusic();
    audio()->playEffect(effect);
    if (!_musicOff) schedule([this](float dt) { updataMusciTime(dt); }, interval, "updataMusciTime");
}

void StarLevelGame::updataMusciTime(float) {
    _musicCountdown = std::max(0, _musicCountdown - 1);
    if (_musicCountdown == 0) {
        audio()->resumeBackgroundMusic();
        unschedule("updataMusciTime");
    }
}

void StarLevelGame::addScore(engine::Node* parent, const Vec2& at) {
    if (auto* score = numberLabel(grade, kNumbers, 44, 58)) {
        score->setPosition(at);
        score->setScale(0.55f);
        parent->addChild(score);
    }
}

void StarLevelGame::nextLevel() {
    const float W = _visibleSize.width;
    const float H = _visibleSize.height;
    engine::Node* overlay = addOverlay();
    startResultMusic("music/over_win.mp3", 0.5f);
    addPicture(overlay, "game/color_bg.png", Vec2(W / 2, H / 2));
    if (auto* light = addPicture(overlay, "game/level_light.png", Vec2(W / 2, H / 2 + 200))) {
        light->runAction(engine::RepeatForever::create(engine::RotateBy::create(0.5f, 30)));
    }
    addPicture(overlay, "game/animal.png", Vec2(W / 2 + 30, H / 2 + 200));
    engine::Sprite* panel = addPicture(overlay, "game/level_bg.png", Vec2(W / 2, H / 2 - 50));
    addPicture(overlay, "game/win.png", Vec2(W / 2, H / 2 + 80), 0.55f);
    addScore(overlay, Vec2(W / 2 + 40, H / 2 - 65));
    if (!panel) return;
    const engine::Size size = panel->getContentSize();
    const float y = size.height / 2 - 150;
    addButton(panel, "over/next.png", "over/next_1.png", Vec2(size.width / 2 + 130, y), &StarLevelGame::nextGame, 1);
    if (auto* back = engine::ui::Button::create("over/back.png", "over/back_1.png")) {
        back->setPosition(Vec2(size.width / 2 - 130, y));
        back->addClickEventListener([this](engine::Ref*) { backToMap(); });
        panel->addChild(back);
    }
    if (auto* again = engine::ui::Button::create("over/again.png", "over/again_1.png")) {
        again->setPosition(Vec2(size.width / 2, y));
        const int won = _currentLevel;
        again->addClickEventListener([won](engine::Ref*) {
            grade = 0;
            settings()->setIntegerForKey("star_at_present_level", won);
            settings()->flush();
            replaceWith(StarLevelGame::createScene());
        });
        panel->addChild(again);
    }
}

void StarLevelGame::gameOver() {
    const float W = _visibleSize.width;
    const float H = _visibleSize.height;
    xGetInsert(settings()->getIntegerForKey("star_at_present_level"));
    engine::Node* overlay = addOverlay();
    startResultMusic("music/defeat.mp3", 0.8f);
    addPicture(overlay, "game/color_bg.png", Vec2(W / 2, H / 2));
    addPicture(overlay, "game/level_unlight.png", Vec2(W / 2, H / 2 + 200));
    addPicture(overlay, "game/cry.png", Vec2(W / 2, H / 2 + 200));
    engine::Sprite* panel = addPicture(overlay, "game/level_bg.png", Vec2(W / 2, H / 2 - 50));
    addPicture(overlay, "game/defeat.png", Vec2(W / 2, H / 2 + 80), 0.55f);
    addScore(overlay, Vec2(W / 2 + 40, H / 2 - 65));
    addButton(overlay, "over/cls.png", "over/cls1.png", Vec2(50, H - 50), &StarLevelGame::backToMap);
    if (panel) {
        const engine::Size size = panel->getContentSize();
        addButton(panel, "game/again.png", "game/again1.png", Vec2(size.width / 2, size.height / 2 - 150),
                  &StarLevelGame::againGame, 1);
    }
    schedule([this](float dt) { createTear(dt); }, 1.0f, "createTear");
}

void StarLevelGame::createTear(float) {
    const float W = _visibleSize.width;
    const float H = _visibleSize.height;
    const struct {
        const char* picture;
        float dx;
        float turn;
    } tears[] = {{"game/tear.png", -60, -15}, {"game/tear1.png", 60, 15}};
    for (const auto& t : tears) {
        auto* tear = engine::Sprite::create(t.picture);
        if (!tear) continue;
        tear->setPosition(W / 2 + t.dx, H / 2 + 230);
        tear->setScale(0.75f);
        addChild(tear, 5);
        const float drift = t.dx < 0 ? -20.0f : 20.0f;
        tear->runAction(engine::Sequence::create(
            engine::Spawn::create(engine::ScaleTo::create(1.5f, 1.2f), engine::MoveBy::create(2.5f, Vec2(drift, -100)),
                                  engine::RotateBy::create(2, t.turn), nullptr),
            engine::RemoveSelf::create(), nullptr));
    }
}

void StarLevelGame::openGame() {
    const float W = _visibleSize.width;
    const float H = _visibleSize.height;
    engine::Node* overlay = addOverlay();
    startResultMusic("music/over_win.mp3", 0.5f);
    if (auto* light = addPicture(overlay, "game/level_light.png", Vec2(W / 2, H / 2 + 250))) {
        light->runAction(engine::RepeatForever::create(engine::RotateBy::create(0.5f, 30)));
    }
    addPicture(overlay, "game/animal.png", Vec2(W / 2 + 30, H / 2 + 250));
    engine::Sprite* panel = addPicture(overlay, "game/level_bg.png", Vec2(W / 2, H / 2));
    addPicture(overlay, "game/tongguan.png", Vec2(W / 2, H / 2 + 130), 0.55f);
    addScore(overlay, Vec2(W / 2 + 40, H / 2 - 15));
    if (panel) {
        const engine::Size size = panel->getContentSize();
        addButton(panel, "game/yes.png", "game/yes1.png", Vec2(size.width / 2, size.height / 2 - 150),
                  &StarLevelGame::backToMap, 1);
    }
}

void StarLevelGame::againGame() { replaceWith(StarLevelGame::createScene()); }

void StarLevelGame::nextGame() { replaceWith(StarLevelGame::createScene()); }

void StarLevelGame::backToMap() {
    grade = 0;
    replaceWith(StarLevel::createScene());
}
