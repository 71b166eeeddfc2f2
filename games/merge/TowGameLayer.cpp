/*
 * Turns touches and props into steps of the rules object _play and copies the resulting board onto
 * the tile nodes. init() reads the chosen size from the settings, sets up _play and then builds
 * one tile per cell from it; randomCreate() starts the play. Each step changes _play first and
 * calls showBoard() after it, so the tiles are only a picture of the board and the rules read
 * nothing back from them.
 */
#include "games/merge/TowGameLayer.h"

#include "engine/audio/AudioEngine.h"
#include "engine/base/Create.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerTouch.h"
#include "engine/events/Touch.h"
#include "engine/scene/AddIfMade.h"
#include "engine/scene/DrawNode.h"
#include "engine/storage/SettingsStore.h"
#include "games/merge/TowGameScene.h"
#include "games/merge/TowGridItem.h"
#include "games/merge/TowKeys.h"
#include "games/merge/TowLook.h"
#include "games/merge/TowVisibleRect.h"

using engine::Vec2;
namespace keys = merge::keys;
namespace look = merge::look;

namespace {

engine::SettingsStore* settings() { return engine::SettingsStore::getInstance(); }

merge::TowPoint pointOf(const Vec2& v) { return {v.x, v.y}; }

}  // namespace

TowGameLayer* TowGameLayer::create() { return engine::createWithInit<TowGameLayer>(); }

bool TowGameLayer::init() {
    if (!Layer::init()) return false;
    _visible = engine::Director::getInstance()->getVisibleSize();
    const int code = settings()->getIntegerForKey(keys::kTowWhichGame);
    const merge::SideOfCode side = merge::sideOfCode(code);
    if (!side.known) engine::log("TowGameLayer: \"tow_which_game\" %d names no board; playing 4 x 4", code);
    _boardSide = merge::boardSide(TowVisibleRect::getVisibleRect().size.width);
    // Replaced before the code below asks for side() or cellSide(): the member starts out with a
    // board side of 0, which gives the tiles no usable size.
    _play = merge::TowPlay(side.side, _boardSide);

    const float s = _boardSide;
    if (auto* square = engine::addIfMade(this, engine::DrawNode::create(), Vec2(0, 0))) {
        const Vec2 corners[4] = {Vec2(0, 0), Vec2(s, 0), Vec2(s, s), Vec2(0, s)};
        square->drawPolygon(corners, 4, merge::kBoardColour, 1, merge::kBoardColour);
    }
    const float x = _play.cellSide();
    // The first index is the column, so tile [c][r] stands c cells to the right and r cells up.
    // Slots beyond the side stay null.
    for (int c = 0; c < _play.side(); ++c)
        for (int r = 0; r < _play.side(); ++r)
            _items[c][r] = engine::addIfMade(this, TowGridItem::createItem(x), Vec2(c * x, r * x));

    auto* touch = engine::EventListenerTouchOneByOne::create();
    touch->setSwallowTouches(true);
    touch->onTouchBegan = [this](engine::Touch* t, engine::Event* e) { return onTouchBegan(t, e); };
    touch->onTouchEnded = [this](engine::Touch* t, engine::Event* e) { onTouchEnded(t, e); };
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(touch, this);
    // Comes last, so that _play already has its final side if the base class asks for props() or
    // storedBest().
    return initPlayLayer();
}

TowGridItem* TowGameLayer::itemAt(int column, int row) const {
    // The bounds are those of the board in play, not of the array: on a 4 x 4 board column 5 is an
    // unused slot, while column 6 or −1 would fall outside _items.
    return _play.board().inBoard(column, row) ? _items[column][row] : nullptr;
}

void TowGameLayer::showBoard() {
    for (int c = 0; c < _play.side(); ++c)
        for (int r = 0; r < _play.side(); ++r)
            if (_items[c][r]) _items[c][r]->setNum(_play.board().at(c, r));
}

// Looked up in the settings at each call, so a value written by storeBest() is seen at once. The
// key follows the side, which keeps the bests of the 4, 5 and 6 boards apart.
int TowGameLayer::storedBest() const { return settings()->getIntegerForKey(keys::bestKey(_play.side())); }

void TowGameLayer::storeBest() {
    // Written only when the score passes it: the same value need not be
    // written and flushed again.
    if (_play.getScore() <= storedBest()) return;
    settings()->setIntegerForKey(keys::bestKey(_play.side()), _play.getScore());
    settings()->flush();
}

void TowGameLayer::randomCreate() {
    _play.start();
    showBoard();
}

bool TowGameLayer::onTouchBegan(engine::Touch* touch, engine::Event*) {
    // Kept for onTouchEnded(), since a swipe can be judged only once both of its ends are known.
    _begin = pointOf(touch->getLocation());
    return _play.claims(_begin);
}

void TowGameLayer::onTouchEnded(engine::Touch* touch, engine::Event*) {
    _end = pointOf(touch->getLocation());
    const merge::TowPlay::Touch step = _play.touchEnded(_begin, _end);
    // A swipe that changes nothing stays silent. One that merges a pair and also slides other
    // tiles reports kMerged, so a single sound plays, the merge one.
    if (step.swiped && step.move.result != merge::MoveResult::kNothing && !effectsOff()) {
        engine::AudioEngine::getInstance()->playEffect(step.move.result == merge::MoveResult::kMerged
                                                           ? look::kMergeSound
                                                           : look::kMoveSound);
    }
    showBoard();
    // Runs before storeBest(), so the stored best does not yet include this swipe's score when the
    // game is called over.
    if (step.gameOver) gameOver();
    if (!_play.isEnded()) storeBest();
}

void TowGameLayer::runBoom(const Vec2& point) {
    _play.blast(pointOf(point));
    showBoard();
}

void TowGameLayer::reorder() {
    _play.reorder();
    showBoard();
}

void TowGameLayer::backStepArr() {
    _play.undo();
    showBoard();
}

void TowGameLayer::storeNewGame() {
    settings()->setIntegerForKey(keys::newGameKey(_play.side()), merge::newGameValue(_play.side()));
    settings()->flush();
}

void TowGameLayer::forgetScreen() { TowGameScene::clear(); }

engine::Scene* TowGameLayer::newScreen() { return TowGameScene::createScene(); }

const char* TowGameLayer::videoOfferText() const { return look::kTowVideoText; }
