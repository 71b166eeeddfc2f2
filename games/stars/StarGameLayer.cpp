#include "games/stars/StarGameLayer.h"

#include <algorithm>
#include <string>

#include "shell/HostBridge.h"
#include "engine/actions/Actions.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerKeyboard.h"
#include "engine/events/EventListenerTouch.h"
#include "engine/events/NotificationCenter.h"
#include "engine/scene/Label.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/storage/SettingsStore.h"
#include "engine/ui/Button.h"
#include "games/stars/Star.h"
#include "games/stars/StarFeedback.h"
#include "games/stars/StarGame.h"
#include "games/stars/StarPauseGame.h"
#include "games/stars/StarPrompts.h"
#include "hall/HallScene.h"
#include "hall/Store.h"
#include "net/UserData.h"

using engine::Vec2;
using stars::StarCell;

namespace {

// Shared by the classic screen's boards (one copy for the program).
bool s_storeFlag = false;
bool s_resultFlag = false;
bool s_effectsOff = false;
bool s_musicOff = false;
int s_musicCountdown = 5;

constexpr const char* kNumberMap = "game/0-9num.png";
constexpr float kSweepStep = 0.2f;

engine::SettingsStore* settings() { return engine::SettingsStore::getInstance(); }

engine::Label* numberLabel(const char* file, int value) {
    auto* label = engine::Label::createWithCharMap(file, 44, 58, '0');
    if (label) label->setString(std::to_string(value));
    return label;
}

}  // namespace

engine::Scene* StarGameLayer::createScene() {
    auto* scene = engine::Scene::create();
    auto* layer = StarGameLayer::create();
    if (!scene || !layer) return nullptr;
    scene->addChild(layer);
    return scene;
}

bool StarGameLayer::init() {
    if (!Layer::init()) return false;
    _visible = engine::Director::getInstance()->getVisibleSize();
    auto* store = settings();
    s_musicOff = store->getIntegerForKey("yy_isSelect") != 0;
    s_effectsOff = store->getIntegerForKey("yx_isSelect") != 0;
    auto* audio = engine::AudioEngine::getInstance();
    if (!s_effectsOff) audio->playEffect("music/ready_go.mp3");
    store->setIntegerForKey("which_picture", 1);
    store->flush();
    _bonusDelay = 1;
    s_musicCountdown = 5;
    _tickCounter = 0;
    audio->preloadEffect("music/pop_star.mp3");

    auto* bg = engine::Sprite::create("game/star1_bg.jpg");
    if (!bg) return false;
    bg->setPosition(Vec2(_visible.width / 2, _visible.height / 2));
    bg->setScale(0.75f);
    addChild(bg);

    bool restored = false;
    if (store->getBoolForKey("isArchive")) {
        restored = readArchive();
        store->setBoolForKey("isArchive", false);
        store->flush();
    } else {
        // A new game: the score a continue at level 1 goes back to is 0.
        if (stars::level == 1 && stars::grade == 0) {
            store->setIntegerForKey("enter_level_grade", 0);
            store->flush();
        }
        createStar();
    }

    buildLayout();
    buildProps();
    _boomArmed = _oneColourArmed = _colourMenuOpen = _targetReached = _sweeping = _pauseOpen = false;
    _boardEnded = false;
    _sweepTimer = 0;
    s_resultFlag = false;

    auto* touch = engine::EventListenerTouchOneByOne::create();
    touch->setSwallowTouches(true);
    touch->onTouchBegan = [this](engine::Touch* t, engine::Event* e) { return onTouchBegan(t, e); };
    touch->onTouchMoved = [this](engine::Touch* t, engine::Event* e) { onTouchMoved(t, e); };
    touch->onTouchEnded = [this](engine::Touch* t, engine::Event* e) { onTouchEnded(t, e); };
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(touch, this);
    auto* keys = engine::EventListenerKeyboard::create();
    keys->onKeyReleased = [this](engine::EventKeyboard::KeyCode c, engine::Event* e) { onKeyReleased(c, e); };
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(keys, this);
    schedule([this](float dt) { update(dt); }, "updata");

    // A save may hold a board with no group left: it ends at once.
    if (restored && _board.isFinish(stars::StarMode::Classic)) endOfBoard();
    return true;
}

void StarGameLayer::buildLayout() {
    const float W = _visible.width, H = _visible.height;
    auto place = [this](engine::Node* node, Vec2 at, float scale, int tag = -1) {
        if (!node) return;
        node->setPosition(at);
        if (scale != 1) node->setScale(scale);
        if (tag >= 0) node->setTag(tag);
        addChild(node);
    };
    auto* back = engine::ui::Button::create("game/moreclick.png", "game/moreclick1.png");
    if (back) {
        back->addTouchEventListener([this](engine::Ref*, engine::ui::Widget::TouchEventType type) {
            if (type == engine::ui::Widget::TouchEventType::ENDED) backClick();
        });
    }
    place(back, Vec2(W / 4 - 80, H / 2 + 220), 0.75f);
    place(engine::Sprite::create("game/level.png"), Vec2(W / 4 - 60, H - 100), 0.75f);
    place(numberLabel(kNumberMap, stars::level), Vec2(W / 4 - 60, H - 100), 0.55f, kLevelLabelTag);
    place(engine::Sprite::create("game/mubiao.png"), Vec2(W / 2 - 30, H - 60), 0.75f);
    place(numberLabel(kNumberMap, getScoreByLevel(stars::level)), Vec2(W / 2 + 60, H - 60), 0.45f);
    _scoreLabel = numberLabel(kNumberMap, stars::grade);
    place(_scoreLabel, Vec2(W / 2, H / 2 + 300), 0.75f, kScoreLabelTag);
    _messageLabel = engine::Label::createWithSystemFont("", "", 25);
    if (_messageLabel) _messageLabel->setTextColor(engine::Color4B(231, 132, 4, 255));
    place(_messageLabel, Vec2(W / 2, H / 2 + 350), 1, kMessageLabelTag);
    place(engine::Sprite::create("game/jewel_bg.png"), Vec2(W / 4 - 50, H / 2 + 300), 0.75f);
    place(engine::Sprite::create("level/zuanshi.png"), Vec2(W / 4 - 105, H / 2 + 300), 0.75f);
    auto* storeButton = engine::ui::Button::create("level/enter_store1.png", "level/enter_store2.png");
    if (storeButton) {
        storeButton->addTouchEventListener([this](engine::Ref*, engine::ui::Widget::TouchEventType type) {
            if (type == engine::ui::Widget::TouchEventType::ENDED) storeBut();
        });
    }
    place(storeButton, Vec2(W / 4, H / 2 + 300), 0.55f);
    _jewelLabel = engine::Label::createWithSystemFont(std::to_string(UserData::getInstance()->gold), "", 25);
    if (_jewelLabel) _jewelLabel->setTextColor(engine::Color4B(0, 79, 168, 255));
    place(_jewelLabel, Vec2(W / 4 - 50, H / 2 + 300), 1, kJewelLabelTag);
}

void StarGameLayer::onEnter() {
    Layer::onEnter();
    auto* centre = engine::NotificationCenter::getInstance();
    centre->addObserver(
        this,
        [this](engine::Ref*) {
            if (_jewelLabel) _jewelLabel->setString(std::to_string(UserData::getInstance()->gold));
        },
        "updateGameInfo", nullptr);
    centre->addObserver(this, [this](engine::Ref* object) { onReceiveHeartBeat(object); }, "n75", nullptr);
    centre->addObserver(
        this,
        [this](engine::Ref*) {
            if (auto* prompt = StarBuyJewelLayer::create()) addChild(prompt, 0);
        },
        "n76", nullptr);
    xGetBanner();
}

void StarGameLayer::onExit() {
    engine::NotificationCenter::getInstance()->removeAllObservers(this);
    xCloseBanner();
    Layer::onExit();
}

// --- the board ---------------------------------------------------------------

void StarGameLayer::createStar() {
    _board.createStar(stars::level);
    placeSprites();
}

bool StarGameLayer::readArchive() {
    auto* store = settings();
    stars::level = store->getIntegerForKey("level");
    stars::grade = store->getIntegerForKey("grade");
    if (stars::level < 1) {
        engine::log("StarGameLayer: saved level %d is not a level; playing level 1", stars::level);
        stars::level = 1;
    }
    for (int c = 0; c < stars::kColumns; ++c) {
        for (int r = 0; r < stars::kRows; ++r) {
            const int value = store->getIntegerForKey(stars::boardSaveKey(c, r));
            if (value == -1) {
                _board.clearCell(c, r);
            } else if (value < 0) {
                engine::log("StarGameLayer: saved cell %d,%d holds %d; left empty", c, r, value);
                _board.clearCell(c, r);
            } else {
                _board.setStar(c, r, value);
            }
        }
    }
    // A damaged save could leave gaps; the board always rests settled.
    if (!_board.isSettled()) _board.starDown();
    placeSprites();
    return true;
}

void StarGameLayer::placeSprites() {
    for (int c = 0; c < stars::kColumns; ++c) {
        for (int r = 0; r < stars::kRows; ++r) {
            if (_stars[c][r]) _stars[c][r]->removeFromParentAndCleanup(true);
            _stars[c][r] = nullptr;
            if (!_board.hasStar(c, r)) continue;
            Star* star = Star::create(_board.colourAt(c, r), c, r);
            if (!star) continue;
            addChild(star);
            _stars[c][r] = star;
        }
    }
}

Vec2 StarGameLayer::positionOfItem(int column, int row) { return stars::positionOfItem(column, row); }

Star* StarGameLayer::starAt(int column, int row) const {
    if (!stars::StarBoard::inBoard(column, row)) return nullptr;
    return _stars[column][row];
}

Star* StarGameLayer::pointToStar(const Vec2& point) const {
    for (int c = 0; c < stars::kColumns; ++c) {
        for (int r = 0; r < stars::kRows; ++r) {
            Star* star = _stars[c][r];
            if (!star) continue;
            const Vec2 p = star->getPosition();
            if (point.x >= p.x && point.x < p.x + 54 && point.y >= p.y && point.y < p.y + 54) return star;
        }
    }
    return nullptr;
}

void StarGameLayer::initAllStarSelected() {
    _board.initAllStarSelected();
    for (auto& column : _stars)
        for (Star* star : column)
            if (star) star->setSelected(false);
}

int StarGameLayer::findAllSame(int column, int row) {
    const int n = _board.findAllSame(column, row);
    for (int c = 0; c < stars::kColumns; ++c)
        for (int r = 0; r < stars::kRows; ++r)
            if (_stars[c][r]) _stars[c][r]->setSelected(_board.isSelected(c, r));
    return n;
}

void StarGameLayer::delSameStar() {
    const stars::Removal removal = _board.delSameStar();
    const int n = static_cast<int>(removal.stars.size());
    for (const stars::RemovedStar& removed : removal.stars) {
        Star* star = _stars[removed.cell.column][removed.cell.row];
        if (!star) continue;
        const Vec2 p = star->getPosition();
        stars::showRemovedStar(this, p, removed.value, _visible);
        starSpecialEffect(star, p, this, 3 * n);
        star->removeFromParentAndCleanup(true);
        _stars[removed.cell.column][removed.cell.row] = nullptr;
    }
    applyMoves(removal.moves);
}

void StarGameLayer::starDown() { applyMoves(_board.starDown()); }

void StarGameLayer::applyMoves(const std::vector<stars::StarMove>& moves) {
    for (const stars::StarMove& move : moves) {
        Star* star = _stars[move.from.column][move.from.row];
        _stars[move.from.column][move.from.row] = nullptr;
        _stars[move.to.column][move.to.row] = star;
        if (!star) continue;
        star->setColumn(move.to.column);
        star->setRow(move.to.row);
        star->stopAllActions();
        star->runAction(engine::MoveTo::create(0.1f, positionOfItem(move.to.column, move.to.row)));
    }
}

bool StarGameLayer::isFinish() { return _board.isFinish(stars::StarMode::Classic); }

int StarGameLayer::totalStarNum() const { return _board.totalStarNum(); }

void StarGameLayer::clickDelect(int n) { stars::clickDelect(this, n, &_tickCounter); }

void StarGameLayer::addEffect(int n) { stars::addEffect(this, n, _visible); }

int StarGameLayer::getScoreByLevel(int level) { return stars::getScoreByLevel(level); }

void StarGameLayer::starSpecialEffect(Star* star, const Vec2& position, engine::Node* parent, int count) {
    stars::starSpecialEffect(star, position, parent, count);
}

void StarGameLayer::takeSprite(const StarCell& cell, int particles) {
    Star* star = _stars[cell.column][cell.row];
    _stars[cell.column][cell.row] = nullptr;
    if (!star) return;
    if (particles > 0) starSpecialEffect(star, star->getPosition(), this, particles);
    star->removeFromParentAndCleanup(true);
}

void StarGameLayer::runBoom(const Vec2& point) {
    Star* target = pointToStar(point);
    if (!target) {
        starDown();
        return;
    }
    const stars::BoomResult result = _board.runBoom(target->getColumn(), target->getRow());
    for (const stars::StarPop& pop : result.pops) takeSprite(pop.cell, pop.particles);
    applyMoves(result.moves);
}

void StarGameLayer::runStick() {
    _board.runStick();
    placeSprites();
}

// --- a tap ---------------------------------------------------------------------

bool StarGameLayer::onTouchBegan(engine::Touch* touch, engine::Event*) {
    if (_colourMenuOpen || _boardEnded || s_resultFlag) return false;
    const Vec2 point = convertToNodeSpace(touch->getLocation());
    Star* star = pointToStar(point);
    _lastTouch = point;
    if (_oneColourArmed) {
        runTrans(point);
        return true;
    }
    const bool boomArmed = _boomArmed;
    if (!boomArmed && star) {
        initAllStarSelected();
        const int n = findAllSame(star->getColumn(), star->getRow());
        _groupSize = n;
        if (n < stars::minGroupSize(stars::StarMode::Classic)) return false;
        delSameStar();
        if (!s_effectsOff) {
            clickDelect(n);
            addEffect(n);
        }
        const int score = stars::groupScore(n);
        stars::grade += score;
        setScore();
        if (stars::grade >= getScoreByLevel(stars::level)) {
            if (!_targetReached) {
                if (auto* logo = engine::Sprite::create("game/win_logo.png")) {
                    logo->setPosition(Vec2(_visible.width / 2, _visible.height / 2));
                    addChild(logo);
                    logo->runAction(engine::Spawn::create(engine::MoveBy::create(1, Vec2(0, 230)),
                                                          engine::ScaleBy::create(1, 0.55f), nullptr));
                }
                if (!s_effectsOff) engine::AudioEngine::getInstance()->playEffect("music/grade_win.mp3");
            }
            _targetReached = true;
        }
        setMessage(stars::removalMessage(stars::StarMode::Classic, n, score));
        if (isFinish()) {
            endOfBoard();
        } else {
            _sweepCountdown = 10;
        }
    }
    if (boomArmed) {
        runBoom(point);
        _boomArmed = false;
        endTestAfterProp();
    }
    return true;
}

void StarGameLayer::onTouchMoved(engine::Touch*, engine::Event*) {}
void StarGameLayer::onTouchEnded(engine::Touch*, engine::Event*) {}

void StarGameLayer::setScore() {
    if (_scoreLabel) _scoreLabel->setString(std::to_string(stars::grade));
}

void StarGameLayer::setMessage(const std::string& text) {
    if (_messageLabel) _messageLabel->setString(text);
}

// --- the end of a board ---------------------------------------------------------

void StarGameLayer::endTestAfterProp() {
    if (!_boardEnded && isFinish()) endOfBoard();
}

void StarGameLayer::endOfBoard() {
    _boardEnded = true;
    const int m = totalStarNum();
    _starsLeft = m;
    if (m < 10) {
        if (auto* bonus = engine::Sprite::create("game/bonus_time.png")) {
            bonus->setPosition(Vec2(_visible.width / 2, _visible.height / 2));
            bonus->setScale(0.75f);
            bonus->setOpacity(0);
            addChild(bonus);
            bonus->runAction(engine::Sequence::create(
                engine::Spawn::create(engine::FadeIn::create(1.5f), engine::ScaleTo::create(1.5f, 1.2f), nullptr),
                engine::RemoveSelf::create(), nullptr));
        }
        if (!s_effectsOff) engine::AudioEngine::getInstance()->playEffect("music/bonus_time.mp3");
        schedule([this](float dt) { updataBonusNum(dt); }, 0.5f, "updataBonusNum");
    } else {
        startSweep();
    }
    if (m <= 10) {
        _sweepCountdown = m;
        const int bonus = stars::endBonus(m);
        stars::grade += bonus;
        setScore();
        setMessage(stars::bonusMessage(m, bonus));
    } else {
        setMessage(stars::bonusMessage(m, 0));
    }
}

void StarGameLayer::updataBonusNum(float) {
    if (++_bonusDelay == 4) {
        startSweep();
        unschedule("updataBonusNum");
        _bonusDelay = 0;
    }
}

void StarGameLayer::startSweep() {
    _sweeping = true;
    _sweepTimer = 0;
}

void StarGameLayer::update(float dt) {
    if (!_sweeping) return;
    _sweepTimer += dt;
    if (_sweepTimer > kSweepStep) {
        const int a = _sweepCountdown;
        --_sweepCountdown;
        _sweepTimer = 0;
        popFinishStar(a);
    }
}

void StarGameLayer::popFinishStar(int a) {
    const stars::SweepStep step = _board.popFinishStar(a);
    for (const stars::StarPop& pop : step.pops) {
        takeSprite(pop.cell, pop.particles);
        if (step.together) rewardMove(stars::endBonus(std::min(_starsLeft, 10)));
    }
    if (!step.together && !step.pops.empty() && !s_effectsOff)
        engine::AudioEngine::getInstance()->playEffect("music/pop_star.mp3");
    if (step.finished) {
        _sweeping = false;
        scheduleOnce([this](float dt) { selectUI(dt); }, 2.0f, "nextLevel");
    }
}

void StarGameLayer::rewardMove(int bonus) {
    auto* label = engine::Label::createWithCharMap(kNumberMap, 44, 58, '0');
    if (!label) return;
    label->setString(std::to_string(bonus));
    label->setScale(0.5f);
    label->setPosition(Vec2(_visible.width / 2, _visible.height / 2));
    addChild(label);
    label->runAction(engine::Sequence::create(
        engine::MoveTo::create(1, Vec2(_visible.width / 2, _visible.height / 2 + 300)), engine::RemoveSelf::create(),
        nullptr));
}

void StarGameLayer::selectUI(float) {
    s_resultFlag = true;
    if (stars::grade < getScoreByLevel(stars::level)) {
        gameOver();
    } else {
        stars::level += 1;
        nextLevel();
    }
}

engine::Layer* StarGameLayer::addOverlay() {
    auto* overlay = engine::Layer::create();
    auto* listener = engine::EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    listener->onTouchBegan = [](engine::Touch*, engine::Event*) { return true; };
    overlay->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, overlay);
    // Above the board and its bursts, below the prompts (z-order 10): the
    // buy-jewels prompt of a continue without jewels must open over the panel.
    addChild(overlay, 3);
    return overlay;
}

void StarGameLayer::pauseMusicFor(const char* effect, float interval) {
    if (s_effectsOff) return;
    auto* audio = engine::AudioEngine::getInstance();
    audio->pauseBackgroundMusic();
    audio->playEffect(effect);
    if (!s_musicOff) schedule([this](float dt) { updataMusciTime(dt); }, interval, "updataMusciTime");
}

void StarGameLayer::updataMusciTime(float) {
    s_musicCountdown = std::max(0, s_musicCountdown - 1);
    if (s_musicCountdown == 0) {
        engine::AudioEngine::getInstance()->resumeBackgroundMusic();
        unschedule("updataMusciTime");
    }
}

void StarGameLayer::nextLevel() {
    engine::Layer* overlay = addOverlay();
    pauseMusicFor("music/over_win.mp3", 0.5f);
    if (auto* bg = engine::Sprite::create("game/color_bg.png")) {
        bg->setPosition(Vec2(_visible.width / 2, _visible.height / 2));
        bg->setScale(0.75f);
        overlay->addChild(bg);
        const engine::Size b = bg->getContentSize();
        auto put = [bg](engine::Node* node, Vec2 at, float scale) {
            if (!node) return;
            node->setPosition(at);
            if (scale != 1) node->setScale(scale);
            bg->addChild(node);
        };
        put(engine::Sprite::create("over/next_logo.png"), Vec2(b.width / 2, b.height / 2 + 80), 1);
        put(engine::Sprite::create("over/aim.png"), Vec2(b.width / 2 - 50, b.height / 2), 1);
        put(numberLabel("over/aim_num.png", getScoreByLevel(stars::level)), Vec2(b.width / 2 + 70, b.height / 2),
            0.65f);
    }
    scheduleOnce([this](float dt) { nextGame(dt); }, 2.5f, "nextGame");
}

void StarGameLayer::nextGame(float) {
    settings()->setIntegerForKey("enter_level_grade", stars::grade);
    settings()->flush();
    if (engine::Scene* scene = createScene()) engine::Director::getInstance()->replaceScene(scene);
}

void StarGameLayer::gameOver() {
    xGetInsert(stars::level);
    engine::Layer* overlay = addOverlay();
    pauseMusicFor("music/defeat.mp3", 0.8f);
    const Vec2 centre(_visible.width / 2, _visible.height / 2);
    if (auto* bg = engine::Sprite::create("game/color_bg.png")) {
        bg->setPosition(centre);
        bg->setScale(0.75f);
        overlay->addChild(bg);
    }
    auto* panel = engine::Sprite::create("over/c_bg.png");
    if (!panel) return;
    panel->setPosition(centre);
    panel->setScale(0.75f);
    overlay->addChild(panel);
    const engine::Size c = panel->getContentSize();
    auto put = [panel](engine::Node* node, Vec2 at) {
        if (!node) return;
        node->setPosition(at);
        panel->addChild(node);
    };
    put(engine::Sprite::create("over/c_logo.png"), Vec2(c.width / 2, c.height - 50));
    put(engine::Sprite::create("over/c_label.png"), Vec2(c.width / 2, c.height / 2 + 30));
    auto* again = engine::ui::Button::create("over/continue.png", "over/continue_1.png");
    if (again) {
        again->setName("continue");
        again->addTouchEventListener([this](engine::Ref*, engine::ui::Widget::TouchEventType type) {
            if (type == engine::ui::Widget::TouchEventType::ENDED) againGame();
        });
    }
    put(again, Vec2(c.width / 2, c.height / 2 - 80));
    auto* close = engine::ui::Button::create("over/close.png", "over/close_1.png");
    if (close) {
        close->setName("close");
        close->addClickEventListener([this](engine::Ref*) { closeGame(); });
    }
    put(close, Vec2(c.width - 50, c.height - 50));
    put(engine::Sprite::create("over/use_jewel.png"), Vec2(c.width / 2, c.height / 2 - 140));
    auto* price = engine::Label::createWithCharMap("over/jewel_0_9.png", 20, 26, '0');
    if (price) price->setString("2");
    put(price, Vec2(c.width / 2 + 28, c.height / 2 - 140));
}

void StarGameLayer::againGame() {
    // The price of 2 jewels is checked, not charged: no request can charge it.
    if (UserData::getInstance()->gold < 2) {
        if (auto* prompt = StarBuyJewelLayer::create()) addChild(prompt, 10);
        return;
    }
    stars::grade = settings()->getIntegerForKey("enter_level_grade");
    if (engine::Scene* scene = createScene()) engine::Director::getInstance()->replaceScene(scene);
}

void StarGameLayer::closeGame() {
    stars::grade = 0;
    stars::level = 1;
    settings()->setBoolForKey("isArchive", false);
    settings()->flush();
    if (engine::Scene* scene = HallScene::createScene()) engine::Director::getInstance()->replaceScene(scene);
}

// --- pause, store, back key -----------------------------------------------------

void StarGameLayer::retentionData() {
    auto* store = settings();
    store->setIntegerForKey("level", stars::level);
    store->setIntegerForKey("grade", stars::grade);
    for (int c = 0; c < stars::kColumns; ++c)
        for (int r = 0; r < stars::kRows; ++r) store->setIntegerForKey(stars::boardSaveKey(c, r), _board.colourAt(c, r));
    store->setBoolForKey("isArchive", true);
    store->flush();
}

void StarGameLayer::openPause() {
    retentionData();
    if (auto* pause = StarPauseGame::create()) addChild(pause, 5, kPauseTag);
    _pauseOpen = true;
}

void StarGameLayer::backClick() {
    if (_boardEnded || s_resultFlag) return;
    openPause();
}

void StarGameLayer::storeBut() {
    s_storeFlag = true;
    if (auto* store = Store::create()) addChild(store, 10, kStoreTag);
}

void StarGameLayer::onKeyReleased(engine::EventKeyboard::KeyCode code, engine::Event*) {
    if (code != engine::EventKeyboard::KeyCode::KEY_BACK) return;
    if (s_storeFlag) {
        removeChildByTag(kStoreTag);
        s_storeFlag = false;
        return;
    }
    if (s_resultFlag || _boardEnded) return;
    if (_pauseOpen) {
        removeChildByTag(kPauseTag);
        _pauseOpen = false;
    } else {
        openPause();
    }
}

bool StarGameLayer::isResultShown() { return s_resultFlag; }
bool StarGameLayer::isStoreOpen() { return s_storeFlag; }
