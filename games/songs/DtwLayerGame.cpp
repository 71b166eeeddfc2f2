/*
 * Runs one song: it draws the tiles that songs::Play computes, feeds touches and scroll ticks to
 * it, and carries a failed run through offer, countdown or result. _play holds the rules and
 * score, _end decides what an ending or the back key leads to, and this layer turns their answers
 * into nodes, sounds and timers. Node list and _play's tiles are addressed by the same position,
 * so their order must match. The begin tile starts the tick, a miss or wrong tap stops it, and
 * only the countdown or a resuming tap starts it again.
 */
#include "games/songs/DtwLayerGame.h"

#include <tinyxml2.h>

#include <cstdio>

#include "engine/actions/Actions.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/NotificationCenter.h"
#include "engine/scene/AddIfMade.h"
#include "engine/scene/Label.h"
#include "engine/base/Create.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItemSprite.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/storage/SettingsStore.h"
#include "games/songs/DtwBlock.h"
#include "games/songs/DtwDefine.h"
#include "games/songs/DtwGame.h"
#include "games/songs/DtwGameOver.h"
#include "games/songs/DtwGoBack.h"
#include "games/songs/DtwKeys.h"
#include "games/songs/DtwLook.h"
#include "games/songs/DtwPrompts.h"
#include "engine/ui/Helper.h"
#include "engine/ui/LayoutReader.h"
#include "engine/ui/TextAtlas.h"
#include "engine/ui/Widget.h"
#include "net/ItemAnswer.h"
#include "net/SocketSend.h"
#include "shell/HostBridge.h"

using engine::Vec2;
using songs::TapKind;

namespace {

// Each timer has its own name so that one can be stopped alone, as the end of a touch does with
// the hold timer.
constexpr char kTickKey[] = "update";
constexpr char kHoldKey[] = "mySchedule1";
constexpr char kCountdownKey[] = "contiunGame";
constexpr char kMusicKey[] = "playMusic";

engine::AudioEngine* audio() { return engine::AudioEngine::getInstance(); }

}  // namespace

engine::Scene* DtwLayerGame::scene(int num) {
    DtwLayerGame* layer = create(num);
    // A song missing from the list gives no layer and so no scene, which callers must test for.
    if (!layer) return nullptr;
    engine::Scene* scene = engine::Scene::create();
    if (scene) scene->addChild(layer);
    return scene;
}

DtwLayerGame* DtwLayerGame::create(int num) {
    return engine::createWithInit<DtwLayerGame>(num);
}

bool DtwLayerGame::init(int num) {
    if (!LayerColor::initWithColor(engine::Color4B(255, 255, 255, 0))) return false;
    // A new run: nothing of an earlier one carries over.
    songs::startNums = 0;
    songs::gameOverCounts = 0;
    // This must come before startGame, because tiles left from an earlier run would shift the
    // position of every new one.
    DtwBlock::clearBlocksArray();

    _winSize = engine::Director::getInstance()->getWinSize();
    // Only the holder scrolls. The background, score and stars are children of this layer and stay
    // in place.
    _holder = engine::Layer::create();
    if (!_holder) return false;
    _holder->setAnchorPoint(Vec2(0, 0));
    _holder->setPosition(Vec2(0, 0));
    addChild(_holder, 1);
    if (auto* bg = engine::addIfMade(this, engine::Sprite::create(songs::look::kPlayBackground), Vec2(0, 0), 0.75f))
        bg->setAnchorPoint(Vec2(0, 0));

    // Kept as a member because the run switches it off after a failure and on again during the
    // countdown.
    _touchListener = engine::EventListenerTouchOneByOne::create();
    _touchListener->onTouchBegan = [this](engine::Touch* t, engine::Event* e) { return ccTouchBegan1(t, e); };
    _touchListener->onTouchEnded = [this](engine::Touch* t, engine::Event* e) { ccTouchEnd1(t, e); };
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(_touchListener.get(), this);

    DtwDefine* tables = DtwDefine::getInstance();
    _songNumber = num;
    _doc = songs::SongFile::read().doc;
    // _song points into the document that _doc owns, so the two must be dropped together, as
    // finishRun does.
    _song = _doc ? songs::songElement(*_doc, num) : nullptr;
    if (!_song) {
        // "next" past the last song, or a number the list never had: the
        // caller opens the song list instead.
        engine::log("DtwLayerGame: the song list has no song %d", num);
        return false;
    }
    // Stored only now that the song is known to exist, because replay and next build on this
    // number.
    engine::SettingsStore::getInstance()->setIntegerForKey(songs::keys::kNum, num);
    _play = std::make_unique<songs::Play>(tables->getSong(num), _winSize);
    // Needs both _song, for the start tile's texts, and _play, for the tiles.
    startGame();

    const float W = _winSize.width, H = _winSize.height;
    _scoreLabel = engine::addIfMade(
        this, engine::Label::createWithTTF("0", songs::look::kScoreFont, songs::look::kScoreFontSize), Vec2(W / 2, H - 50),
        1, 100);
    if (_scoreLabel) _scoreLabel->setTextColor(engine::Color4B::RED);
    engine::addIfMade(this, DtwGoBack::create(1), Vec2(0, 0), 1, 15, kBackKeyTag);
    // Middle, left, right: the order in which the stars light up.
    const Vec2 starAt[3] = {Vec2(W / 2, H - 50), Vec2(W / 2 - 70, H - 50), Vec2(W / 2 + 70, H - 50)};
    for (int i = 0; i < 3; ++i) {
        _stars[i] = engine::addIfMade(this, engine::Sprite::create(songs::look::kStar), starAt[i], 1, 50);
        // Transparent rather than removed, so that visibleStart can fade the same sprites in.
        if (_stars[i]) _stars[i]->setOpacity(0);
    }
    return true;
}

void DtwLayerGame::onEnter() {
    LayerColor::onEnter();
    auto* centre = engine::NotificationCenter::getInstance();
    // Observers are added on each enter and all removed on exit, so re-entering does not double
    // them. "n75" brings the answer about a used item, and "n76" leads to the buy prompt.
    centre->addObserver(this, [](engine::Ref*) {}, "updateGameInfo", nullptr);
    centre->addObserver(this, [this](engine::Ref* o) { onReceiveGamePropNameAndId(o); }, "n75", nullptr);
    centre->addObserver(this, [this](engine::Ref* o) { onReceiveGameBuyJewel(o); }, "n76", nullptr);
    xGetBanner();
}

void DtwLayerGame::onExit() {
    // The handlers capture this layer, so none may remain once it has left the scene.
    engine::NotificationCenter::getInstance()->removeAllObservers(this);
    xCloseBanner();
    LayerColor::onExit();
}

// --- the song -------------------------------------------------------------------

void DtwLayerGame::startGame() {
    // The start tile must be made first to take position 0 of the node list. _play then builds its
    // own tiles, and makeTiles adds nodes from position 1 on.
    addStartBlock();
    addFNormalBlock(1);
    _play->startGame();
    makeTiles(1);
}

void DtwLayerGame::addStartBlock() {
    const songs::Tile tile = songs::startTile(_winSize);
    DtwBlock* start = DtwBlock::create(tile.box.size, "", 25, songs::tileColour(tile.colour));
    if (!start) return;
    start->setPosition(tile.box.origin);
    start->setLineIndex(0);
    _holder->addChild(start);
    _songName = songs::textAttribute(_song, "name");
    const struct {
        const char* picture;
        Vec2 at;
    } icons[] = {{songs::look::kStartGift, Vec2(40, 200)}, {songs::look::kStartSong, Vec2(40, 120)},
                 {songs::look::kStartScore, Vec2(40, 50)}};
    for (const auto& icon : icons) engine::addIfMade(start, engine::Sprite::create(icon.picture), icon.at, 0.75f);
    char best[64];
    // The name and best score come from the song's entry in the player's list, not from the tile
    // table.
    std::snprintf(best, sizeof best, "最高分: %d", songs::intAttribute(_song, "max_nums"));
    const struct {
        std::string text;
        Vec2 at;
    } labels[] = {{best, Vec2(170, 30)}, {"歌曲:" + _songName, Vec2(170, 100)}};
    for (const auto& l : labels) {
        auto* label = engine::addIfMade(start, engine::Label::createWithSystemFont(l.text, "", songs::look::kStartLabelSize),
                                        l.at, songs::look::kStartLabelScale);
        if (label) {
            label->setTextColor(engine::Color4B::BLACK);
            label->setAnchorPoint(Vec2(0, 0));
        }
    }
}

void DtwLayerGame::addFNormalBlock(int row) {
    // With a 640 x 960 window the tile is 159 x 240 and, in row 1, stands at (161, 240): the
    // second column, one row up, with a point left free at the column's edge.
    const engine::Size size(_winSize.width / 4 - 1, _winSize.height / 4);
    auto* normal = engine::Sprite::create(songs::look::kBegin);
    auto* selected = engine::Sprite::create(songs::look::kBeginPressed);
    if (!normal || !selected) return;
    for (engine::Sprite* s : {normal, selected}) {
        s->setContentSize(size);
        s->setAnchorPoint(Vec2(0, 0));
    }
    auto* item = engine::MenuItemSprite::create(normal, selected, [this](engine::Ref* sender) { begin(sender); });
    // The item list is variadic, and the nullptr marks its end.
    _beginMenu = item ? engine::Menu::create(item, nullptr) : nullptr;
    if (!_beginMenu) return;
    item->setAnchorPoint(Vec2(0, 0));
    item->setPosition(Vec2(0, 0));
    _beginMenu->setAnchorPoint(Vec2(0, 0));
    _beginMenu->setPosition(Vec2(_winSize.width / 4 + 1, row * _winSize.height / 4));
    _holder->addChild(_beginMenu);
}

// Adds nodes for the tiles from firstTile to the end. The earlier ones already have theirs, so the
// second pass hands in the first new position rather than 1.
void DtwLayerGame::makeTiles(std::size_t firstTile) {
    const auto& tiles = _play->tiles();
    for (std::size_t i = firstTile; i < tiles.size(); ++i) {
        const songs::Tile& t = tiles[i];
        DtwBlock* node = DtwBlock::create(t.box.size, "", songs::look::kTileFontSize, songs::tileColour(t.colour));
        if (!node) continue;
        node->setPosition(t.box.origin);
        node->setLineIndex(t.lineIndex);
        // A negative tag means that the tile has none.
        if (t.tag >= 0) node->setTag(t.tag);
        showTile(node, t);
        if (t.hold) {
            const engine::Size s = t.box.size;
            if (auto* body = engine::addIfMade(node, engine::Sprite::create(songs::look::kHoldBody), Vec2(0, 0))) {
                body->setAnchorPoint(Vec2(0, 0));
                body->setContentSize(s);
            }
            engine::addIfMade(node, engine::Sprite::create(songs::look::kHoldRound), Vec2(s.width / 2, 70));
            if (auto* line = engine::addIfMade(node, engine::Sprite::create(songs::look::kHoldLine), Vec2(s.width / 2, 110))) {
                line->setAnchorPoint(Vec2(0.5f, 0));
                // Stretches the line to the tile's full height: a picture 100 high on a tile of
                // 480 gets a scale of 4.8.
                line->setScaleY(s.height / line->getContentSize().height);
            }
        }
        if (t.bonusPicture) {
            if (auto* point = engine::addIfMade(node, engine::Sprite::create(songs::look::kBonusPicture), Vec2(0, 0))) {
                point->setAnchorPoint(Vec2(0, 0));
                point->setContentSize(t.box.size);
            }
        }
        _holder->addChild(node);
    }
}

void DtwLayerGame::showTile(DtwBlock* node, const songs::Tile& tile) {
    // Copies colour, visibility and opacity from the rules' tile to its node. A tap changes only
    // the former, so this has to follow it; the opacity must fit a byte, 0 to 255.
    node->setColor(songs::tileColour(tile.colour));
    node->setVisible(tile.visible);
    node->setOpacity(static_cast<uint8_t>(tile.opacity));
}

DtwBlock* DtwLayerGame::tileAt(int position) const {
    const auto& all = DtwBlock::getBlocksArray();
    // A position outside the list, such as a negative one, gives null, and the callers then do
    // nothing for it.
    return position >= 0 && position < static_cast<int>(all.size()) ? all.at(position) : nullptr;
}

void DtwLayerGame::showScore() {
    if (_scoreLabel) _scoreLabel->setString(std::to_string(_play->score()));
}

void DtwLayerGame::begin(engine::Ref*) {
    // The begin tile starts a run once: pressed again later (it can be back
    // on screen after a miss) it would restart the scroll without a continue.
    if (_begun) return;
    _begun = true;
    if (_beginMenu) _beginMenu->setOpacity(100);
    scheduleTick();
    // The music begins half a row after the scroll; at 0.6 seconds a row that is 0.3 seconds.
    scheduleOnce([this](float) { playMusic(); }, _play->secondsPerRowNow() * 0.5f, kMusicKey);
}

void DtwLayerGame::scheduleTick() {
    schedule([this](float dt) { update(dt); }, kTickSeconds, kTickKey);
}

void DtwLayerGame::update(float) {
    // The holder's present height goes in and the new one comes back, so a climb made by an action
    // between two runs of the tick is taken into account.
    const songs::TickResult r = _play->tick(_holder->getPositionY());
    if (r.startPass2Music) playMusic();
    if (r.builtPass2) {
        playEffects(1);
        collectJewel();
        // New nodes go to the end of the list, which leaves the positions used by the steps below
        // unchanged.
        makeTiles(r.firstNewTile);
    }
    // The timers stop before the end is asked for, so no further tick can ask again.
    if (r.ended) {
        unscheduleAllCallbacks();
        layerBack(4);
        return;
    }
    for (const songs::ListStep& step : r.steps) {
        // Looked up afresh for each step, because removing a tile moves all later ones down by
        // one; the steps must be applied in the order given.
        DtwBlock* tile = tileAt(step.position);
        if (!tile) continue;
        // Comes before the removal, which only takes the tile out of the list; its node stays in
        // the holder and can go on blinking.
        if (step.miss) missed(tile);
        if (step.removed) tile->moveDownAndCleanUp();
    }
    _holder->setPositionY(r.holderY);
    // Zero means no new star; otherwise the value is the number of stars reached.
    if (r.star) visibleStart(r.star);
}

// A black tile left the screen: the run stops, the tile blinks, the tiles
// come back up a row and the end of run is asked for.
void DtwLayerGame::missed(DtwBlock* tile) {
    // Touches stay off from here until the countdown shows GO, so no tap reaches the rules while
    // the run stands still.
    _touchListener->setEnabled(false);
    unscheduleAllCallbacks();
    _end.failed();
    tile->runAction(engine::Blink::create(1.5f, 3));
    // The climb takes 0.5 seconds and the end is asked for after 1 second, when the tiles are at
    // rest again. The tile's blink of 1.5 seconds runs on a little past that.
    runAction(engine::Sequence::create(engine::CallFuncN::create([this](engine::Node* n) { up(n); }),
                                       engine::DelayTime::create(1.0f),
                                       engine::CallFuncN::create([this](engine::Node* n) { stopDown(n); })));
    audio()->pauseBackgroundMusic();
}

void DtwLayerGame::up(engine::Node*) {
    // A quarter of the window is one row, so the missed tile comes back into view and a continued
    // run scrolls on from there.
    _holder->runAction(engine::MoveBy::create(0.5f, Vec2(0, _winSize.height / 4)));
}

// Both kinds of failure, a miss and a wrong tap, end here with kind 0; a finished song or a
// refused offer uses 4.
void DtwLayerGame::stopDown(engine::Node*) { layerBack(0); }

// Returns true only for the start of a hold, because only a claimed touch is followed by
// ccTouchEnd1. Other taps are settled completely here.
bool DtwLayerGame::ccTouchBegan1(engine::Touch* touch, engine::Event*) {
    // Converted into the holder's own space, so the scroll is already taken out of the point.
    const Vec2 p = _holder->convertToNodeSpace(touch->getLocation());
    const songs::TapResult r = _play->tap(p);
    // A tap can restart the run before the countdown is over. The countdown is then stopped, or
    // its restart step would come later and do the same again.
    if (r.resumed) {
        audio()->resumeBackgroundMusic();
        scheduleTick();
        unschedule(kCountdownKey);
    }
    DtwBlock* tile = tileAt(r.position);
    if (!tile) return false;
    _currentTile = tile;
    const songs::Tile& t = _play->tiles()[r.position];
    switch (r.kind) {
        case TapKind::Note:
        case TapKind::Bonus:
            showTile(tile, t);
            showScore();
            return false;
        case TapKind::HoldStart: {
            showTile(tile, t);
            const float colW = _winSize.width / 4;
            // Head and trail are two parts of one picture: the upper 220 rows and the 100 below
            // them, both then set to the column's width.
            _holdHead = engine::Sprite::create(songs::look::kHoldPicture, engine::Rect(0, 0, 178, 220));
            _holdTrail = engine::Sprite::create(songs::look::kHoldPicture, engine::Rect(0, 220, 178, 100));
            // The touch is still claimed without the pictures, so that letting go still ends the
            // hold and counts it.
            if (!_holdHead || !_holdTrail) return true;
            _holdHead->setAnchorPoint(Vec2(0, 0));
            _holdHead->setContentSize(engine::Size(colW, songs::Play::kHoldHeadHeight));
            _holdHead->setPosition(Vec2(0, _play->hold().headY));
            // The higher order keeps the head drawn over the trail.
            tile->addChild(_holdHead, 10);
            _holdTrail->setAnchorPoint(Vec2(0, 0));
            _holdTrail->setPosition(Vec2(0, 0));
            _holdTrail->setContentSize(engine::Size(colW, _play->hold().trailHeight));
            tile->addChild(_holdTrail, 5);
            schedule([this](float dt) { mySchedule1(dt); }, kHoldKey);
            return true;
        }
        case TapKind::WrongTap:
            // Ends the run like a miss, but without the climb, since the tapped tile is still on
            // the screen. The end is asked for once the blink of 1 second is over.
            _touchListener->setEnabled(false);
            showTile(tile, t);
            unscheduleAllCallbacks();
            _end.failed();
            tile->runAction(engine::Sequence::create(
                engine::Blink::create(1.0f, 3), engine::CallFuncN::create([this](engine::Node* n) { stopDown(n); })));
            playEffects(2);
            audio()->pauseBackgroundMusic();
            return false;
        default:
            return false;
    }
}

void DtwLayerGame::mySchedule1(float) {
    // The hold grows in the rules first and the sprites only follow, so it counts the same when
    // the pictures are missing.
    _play->growHold();
    if (!_holdTrail || !_holdHead) return;
    const songs::Hold& h = _play->hold();
    _holdTrail->setContentSize(engine::Size(_holdTrail->getContentSize().width, h.trailHeight));
    _holdHead->setOpacity(static_cast<uint8_t>(h.headOpacity));
    _holdHead->setPositionY(h.headY);
}

void DtwLayerGame::ccTouchEnd1(engine::Touch*, engine::Event*) {
    // Stopped before the release, so the hold cannot grow after it has been counted.
    unschedule(kHoldKey);
    if (_holdTrail) _holdTrail->stopAllActions();
    // Without an active hold there is nothing to score, so a hold is not counted twice.
    if (!_play->hold().active) return;
    const int held = _play->releaseHold();
    showScore();
    if (!_holdHead) return;
    auto* plus = engine::Label::createWithTTF("+" + std::to_string(held), songs::look::kScoreFont, songs::look::kHeldFontSize);
    // addIfMade gives null when the label could not be made, and the colour is then skipped.
    if (engine::addIfMade(_holdHead, plus, Vec2(_holdHead->getContentSize().width / 2, -30), 1, 10))
        plus->setTextColor(engine::Color4B::RED);
    _holdHead->setOpacity(static_cast<uint8_t>(_play->hold().headOpacity));
}

void DtwLayerGame::startCountdown() {
    // The count is reset before its timer starts. With a first call after 0.1 seconds and 10
    // repeats 1.1 seconds apart there are at most 11 calls, the last at 11.1 seconds; the restart
    // step stops the timer sooner.
    _play->countdown().start();
    schedule([this](float dt) { contiunGame(dt); }, 1.1f, 10, 0.1f, kCountdownKey);
}

void DtwLayerGame::contiunGame(float) {
    songs::Countdown& countdown = _play->countdown();
    engine::log("continueGame:%d", countdown.value());
    // Takes one step of the count and shows what it answers, so each call of the timer moves on by
    // one.
    const songs::Countdown::Step step = countdown.step();
    const float W = _winSize.width, H = _winSize.height;
    switch (step.show) {
        case songs::Countdown::Show::Number:
            if (auto* n = engine::addIfMade(this, engine::Label::createWithCharMap(songs::look::kCountdownDigits,
                                                                                 songs::look::kCountdownDigitWidth,
                                                                                 songs::look::kCountdownDigitHeight, '0'),
                                            Vec2(W / 2 - 20, 2 * H / 3), 1.5f, 200)) {
                n->setString(std::to_string(step.number));
                // The number fades within 1 second and then removes itself, ahead of the next call
                // 1.1 seconds later.
                n->runAction(engine::Sequence::create(
                    engine::Spawn::create(engine::ScaleTo::create(1.0f, 2.5f), engine::FadeOut::create(1.0f)),
                    engine::RemoveSelf::create()));
            }
            break;
        case songs::Countdown::Show::Go:
            if (auto* go = engine::addIfMade(this, engine::Label::createWithTTF("GO", songs::look::kGoFont, songs::look::kGoFontSize),
                                             Vec2(W / 2, 2 * H / 3 + 30), 1, 200)) {
                go->setTextColor(engine::Color4B::RED);
                go->runAction(engine::Sequence::create(
                    engine::Spawn::create(engine::ScaleTo::create(1.0f, 2.0f), engine::FadeOut::create(1.0f)),
                    engine::RemoveSelf::create()));
            }
            // From GO on a tap is taken again, and it may resume the run before the restart step
            // does.
            _touchListener->setEnabled(true);
            break;
        case songs::Countdown::Show::Restart:
            // The countdown ends itself here, otherwise its remaining repeats would go on stepping
            // the count.
            unschedule(kCountdownKey);
            scheduleTick();
            audio()->resumeBackgroundMusic();
            break;
        case songs::Countdown::Show::Nothing:
            break;
    }
}

void DtwLayerGame::playMusic() {
    // The second pass has a file of its own. The last argument is false, so the music plays once
    // and does not loop.
    audio()->playBackgroundMusic(_play->pass2Music() ? songs::songPass2Music(_songNumber) : songs::songMusic(_songNumber),
                                 false);
}

void DtwLayerGame::playEffects(int kind) {
    // Kind 1 is the cheer for reaching the second pass, kind 2 the wrong tap; other values play
    // nothing.
    if (kind == 1) audio()->playEffect(songs::look::kCheersSound, false, 1, 0, 1);
    else if (kind == 2) audio()->playEffect(songs::look::kWrongTapSound, false, 1, 0, 1);
}

void DtwLayerGame::collectJewel() {
    auto* sign = engine::addIfMade(this, engine::Sprite::create(songs::look::kBonusSign),
                                   Vec2(_winSize.width / 2, _winSize.height / 2 + 100), 0.5f, 50);
    if (!sign) return;
    // Grows from 0.5 to 0.5 x 2.5 = 1.25 while it fades, then removes itself after 1.5 seconds.
    sign->runAction(engine::Sequence::create(
        engine::Spawn::create(engine::FadeOut::create(1.5f), engine::ScaleBy::create(1.5f, 2.5f)),
        engine::RemoveSelf::create()));
}

void DtwLayerGame::visibleStart(int n) {
    for (engine::Sprite* star : _stars)
        if (star) star->setVisible(true);
    // The middle star stands exactly where the score does, so the score gives way until the stars
    // are gone.
    if (_scoreLabel) _scoreLabel->setVisible(false);
    // The middle star, then the left, then the right one.
    for (int i = 0; i < n && i < 3; ++i) {
        engine::Sprite* star = _stars[i];
        if (!star) continue;
        // Swells to one and a half times its size while fading in, shrinks back to scale 1 and
        // waits: 0.5 + 0.5 + 0.8 = 1.8 seconds. Each star then calls unVisibleStart, and the
        // repeated calls change nothing more.
        star->runAction(engine::Sequence::create(
            engine::Spawn::create(engine::ScaleBy::create(0.5f, 1.5f), engine::FadeIn::create(0.5f)),
            engine::ScaleTo::create(0.5f, 1.0f), engine::DelayTime::create(0.8f),
            engine::CallFunc::create([this] { unVisibleStart(); })));
    }
    // Kept outside the layer for the result screen and for the settlement in finishRun.
    songs::startNums = n;
}

void DtwLayerGame::unVisibleStart() {
    for (engine::Sprite* star : _stars)
        if (star) star->setVisible(false);
    if (_scoreLabel) _scoreLabel->setVisible(true);
}

// --- the end of a run -------------------------------------------------------

void DtwLayerGame::layerBack(int kind) {
    // Every ending passes through here. _end answers with an offer to continue or with the result,
    // and any other answer leaves things as they are.
    const songs::RunEnd::Request r = _end.layerBack(kind);
    if (r.outcome == songs::RunEnd::Outcome::ShowOffer) isUseJewel(r.offer);
    else if (r.outcome == songs::RunEnd::Outcome::Result) finishRun();
}

void DtwLayerGame::finishRun() {
    _play->finish();
    _touchListener->setEnabled(false);
    unscheduleAllCallbacks();
    // An open offer or buy prompt must not stay over the result screen.
    removeChildByTag(kOfferTag);
    closeBuyJewels();
    xGetInsert(_songNumber);
    // Set before DtwGameOver is made, because its init reads the score at once.
    songs::gameOverCounts = _play->score();
    if (_scoreLabel) _scoreLabel->setVisible(false);
    engine::addIfMade(this, DtwGameOver::create(), Vec2(0, 0), 1, 30);
    // The document is written and dropped here, so a second call finds none and does not settle
    // the run twice. _song pointed into it and is cleared with it.
    if (_doc) {
        songs::settlement(*_doc, _songNumber, _play->score(), songs::startNums, _play->progress());
        songs::SongFile::save(*_doc);
        _doc.reset();
        _song = nullptr;
    }
}

void DtwLayerGame::isUseJewel(int n) {
    engine::ui::Widget* offer = engine::GUIReader::getInstance()->widgetFromJsonFile(songs::look::kContinueLayout);
    if (!offer) {
        // Without the offer's layout the run can only end.
        engine::log("DtwLayerGame: no continue offer; the run ends");
        // The refusal is recorded before the end is asked for again, so that the second request is
        // judged as a declined offer.
        _end.declineOffer();
        layerBack(4);
        return;
    }
    addChild(offer, 50, kOfferTag);
    // Only the second offer changes the price text; the first keeps the one in its layout.
    if (n == 1) {
        if (auto* price = dynamic_cast<engine::ui::TextAtlas*>(engine::ui::Helper::seekWidgetByName(offer, "jewelNums")))
            price->setString(songs::look::kSecondOfferPrice);
    }
    if (auto* yes = engine::ui::Helper::seekWidgetByName(offer, "continueGame")) {
        yes->addClickEventListener([this, offer](engine::Ref*) {
            // Item 0 means there is nothing to use and no request goes out. The run does not
            // continue yet: that waits for the answer in onReceiveGamePropNameAndId.
            if (const int item = _end.takeOffer()) SocketSend::instance()->useItemById(item);
            offer->removeFromParent();
        });
    }
    if (auto* back = engine::ui::Helper::seekWidgetByName(offer, "back")) {
        back->addClickEventListener([this, offer](engine::Ref*) {
            _end.declineOffer();
            layerBack(4);
            offer->removeFromParent();
        });
    }
}

void DtwLayerGame::onReceiveGamePropNameAndId(engine::Ref* object) {
    const std::optional<ItemAnswer> answer = readItemAnswer(object);
    // An unreadable answer, or one for an item that _end does not accept, is ignored; otherwise
    // the countdown leads back into the run.
    if (answer && _end.granted(answer->item)) startCountdown();
}

void DtwLayerGame::onReceiveGameBuyJewel(engine::Ref*) {
    // The notice counts only when _end was in a state to expect it.
    if (!_end.tooFewJewels()) return;
    DtwBuyJewelLayer* prompt = DtwBuyJewelLayer::create();
    if (!prompt) {
        // With no prompt to show, the player would have no way on from here, so the run ends.
        layerBack(4);
        return;
    }
    _buyJewels = prompt;
    addChild(prompt, 10);
}

void DtwLayerGame::closeBuyJewels() {
    if (_buyJewels) _buyJewels->removeFromParent();
    // Cleared after the removal, so a further call does nothing.
    _buyJewels = nullptr;
}

void DtwLayerGame::onBackKey() {
    // _end knows whether a run, a prompt or an offer is in front and picks the one action that
    // fits; this layer only carries it out.
    switch (_end.backKey()) {
        case songs::RunEnd::BackKey::OpenQuitPrompt:
            // Stops the scroll while the prompt is open. If the prompt cannot be made,
            // closeQuitPrompt leads back through the countdown, so the run does not stay stopped.
            unscheduleAllCallbacks();
            if (!engine::addIfMade(this, DtwEscCouncilLayer::create(), Vec2(0, 0), 1, 30, kQuitPromptTag))
                closeQuitPrompt();
            break;
        case songs::RunEnd::BackKey::ResumeFromPrompt:
            // The same steps as closeQuitPrompt, except that _end is not told, since the answer
            // came from it.
            removeChildByTag(kQuitPromptTag);
            replaceBackKeyLayer();
            _touchListener->setEnabled(false);
            startCountdown();
            break;
        case songs::RunEnd::BackKey::EndRun:
            // The offer and the buy prompt go first, then the run ends as if the offer had been
            // refused.
            removeChildByTag(kOfferTag);
            closeBuyJewels();
            layerBack(4);
            break;
        case songs::RunEnd::BackKey::Nothing:
            break;
    }
}

void DtwLayerGame::closeQuitPrompt() {
    // Tells _end first, so that its state matches the screen when the next back key arrives.
    _end.closeQuitPrompt();
    removeChildByTag(kQuitPromptTag);
    replaceBackKeyLayer();
    // Touches wait for GO, so a tap cannot resume the run as soon as the prompt closes.
    _touchListener->setEnabled(false);
    startCountdown();
}

void DtwLayerGame::replaceBackKeyLayer() {
    // The old layer goes first, so there is one back-key listener and one child with this tag.
    removeChildByTag(kBackKeyTag);
    engine::addIfMade(this, DtwGoBack::create(1), Vec2(0, 0), 1, 15, kBackKeyTag);
}
