/*
 * Shows the game held in _play and turns touches and props into calls on it. Each action takes the
 * same path: change _play, redraw the tiles from its board, and call gameOver() if the game has
 * ended. A merge takes longer, since it leaves holes that a scheduled addGridNum() fills, and its
 * end test waits until then. The best score lives in the settings store, not in this layer.
 */
#include "games/merge/CompoundLayer.h"

#include <string>

#include "engine/actions/Actions.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Create.h"
#include "engine/core/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerTouch.h"
#include "engine/events/Touch.h"
#include "engine/scene/AddIfMade.h"
#include "engine/scene/DrawNode.h"
#include "engine/scene/Label.h"
#include "engine/storage/SettingsStore.h"
#include "games/merge/CompoundScene.h"
#include "games/merge/TowGridItem.h"
#include "games/merge/TowKeys.h"
#include "games/merge/TowLook.h"
#include "games/merge/TowVisibleRect.h"

using engine::Vec2;
namespace keys = merge::keys;
namespace look = merge::look;

namespace {

engine::SettingsStore* settings() { return engine::SettingsStore::getInstance(); }

}  // namespace

CompoundLayer* CompoundLayer::create() { return engine::createWithInit<CompoundLayer>(); }

bool CompoundLayer::init() {
    if (!Layer::init()) return false;
    _visible = engine::Director::getInstance()->getVisibleSize();
    _boardSide = merge::boardSide(TowVisibleRect::getVisibleRect().size.width);
    // Replaces the play of side 0 that the member starts with. This must come before cellSide() is
    // used below, or every tile would get size 0 and sit at the origin.
    _play = merge::CompoundPlay(_boardSide);

    const float s = _boardSide;
    if (auto* square = engine::addIfMade(this, engine::DrawNode::create(), Vec2(0, 0))) {
        const Vec2 corners[4] = {Vec2(0, 0), Vec2(s, 0), Vec2(s, s), Vec2(0, s)};
        square->drawPolygon(corners, 4, merge::kBoardColour, 1, merge::kBoardColour);
    }
    // With a board side of 500 a cell is 100 wide, and the tile of column 2, row 3 sits at (200,
    // 300) within this layer.
    const float x = _play.cellSide();
    for (int c = 0; c < merge::kCompoundSide; ++c)
        for (int r = 0; r < merge::kCompoundSide; ++r)
            _items[c][r] = engine::addIfMade(this, TowGridItem::createItem(x), Vec2(c * x, r * x));
    _play.start();
    // Needs both the items and the dealt board, so it comes after the two.
    showBoard();

    auto* touch = engine::EventListenerTouchOneByOne::create();
    // A touch for which onTouchBegan() returns true goes no further to the listeners below; the
    // others pass on.
    touch->setSwallowTouches(true);
    touch->onTouchBegan = [this](engine::Touch* t, engine::Event* e) { return onTouchBegan(t, e); };
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(touch, this);
    if (!initPlayLayer()) return false;
    // A deal without a pair has nothing to tap: it ends at once.
    endTestAfterProp();
    return true;
}

TowGridItem* CompoundLayer::itemAt(int column, int row) const {
    // Null off the board, and also for a cell whose item could not be made, so callers have to
    // test the result.
    return _play.board().inBoard(column, row) ? _items[column][row] : nullptr;
}

void CompoundLayer::showBoard() {
    for (int c = 0; c < merge::kCompoundSide; ++c) {
        for (int r = 0; r < merge::kCompoundSide; ++r) {
            if (!_items[c][r]) continue;
            _items[c][r]->setNum(_play.board().at(c, r));
            _items[c][r]->setFlag(_play.board().isFlagged(c, r));
        }
    }
}

int CompoundLayer::storedBest() const { return settings()->getIntegerForKey(keys::kComHeightScore); }

// Reads the stored value again each time, so no second copy of the best score has to be kept in
// step.
void CompoundLayer::storeBest() {
    // Written only when the score passes it.
    if (_play.getScore() <= storedBest()) return;
    settings()->setIntegerForKey(keys::kComHeightScore, _play.getScore());
    settings()->flush();
}

bool CompoundLayer::onTouchBegan(engine::Touch* touch, engine::Event*) {
    _lastTap = touch->getLocation();
    const merge::CompoundPlay::Tap tap = _play.tap({_lastTap.x, _lastTap.y});
    // Taken before the return below, because a lone tile reports a group of 1 although its tap did
    // not act. A tap without a group search leaves the former size in place.
    if (tap.groupSize > 0) _groupSize = tap.groupSize;
    if (!tap.acted) return false;
    if (tap.merged) {
        if (!effectsOff()) {
            if (tap.merge.groupSize == 2) {
                startMusicCountdown();
                engine::AudioEngine::getInstance()->playEffect(look::kMergeSound);
            } else {
                engine::AudioEngine::getInstance()->playEffect(look::kMoveSound);
            }
        }
        showMerge(tap.merge);
        // Taps are still accepted during the delay. _play remembers that a refill is due and puts
        // off its end test, so the holes cannot be mistaken for a finished board.
        scheduleOnce([this](float) { addGridNum(); }, look::kRefillDelay, kRefillKey);
    }
    // A merge was already redrawn by showMerge(); a bomb's change has not been shown yet.
    if (tap.bombHit) showBoard();
    // A merge's points are in the score by now. They are stored here because the refill, which may
    // end the game later, stores nothing.
    storeBest();
    if (tap.ended) gameOver();
    return tap.claimed;
}

void CompoundLayer::showMerge(const merge::TapMerge& merge) {
    // The flying numbers come from the merge's record: the board itself has already lost these
    // values and holds the doubled tile.
    for (const merge::TowSpawn& tile : merge.removed) {
        TowGridItem* item = itemAt(tile.cell.column, tile.cell.row);
        if (!item) continue;
        auto* label = engine::Label::createWithCharMap(look::kFlyDigits, look::kFlyDigitWidth, look::kFlyDigitHeight,
                                                       '0');
        if (label) label->setString(std::to_string(tile.value));
        if (engine::addIfMade(this, label, look::flyStart(item->getPosition()), look::kFlyScale, 3, kFlyTag)) {
            // RemoveSelf closes the sequence so that finished labels do not pile up on the layer.
            // The nullptr ends the argument list.
            label->runAction(engine::Sequence::create(engine::MoveTo::create(look::kFlySeconds, look::flyEnd(_visible)),
                                                      engine::RemoveSelf::create(), nullptr));
        }
    }
    showBoard();
}

void CompoundLayer::addGridNum() {
    // refill() has run the end test itself, so its result is used in place of endTestAfterProp().
    const merge::CompoundPlay::Refill refill = _play.refill();
    showBoard();
    if (refill.ended) gameOver();
}

void CompoundLayer::endTestAfterProp() {
    if (_play.endIfFinished()) gameOver();
}

void CompoundLayer::runBoom(const Vec2& point) {
    bool ended = false;
    // blast() makes its own end test after a hit and reports it through ended. A second test here
    // would find the game already over and return false, and gameOver() would be missed.
    _play.blast({point.x, point.y}, &ended);
    showBoard();
    if (ended) gameOver();
}

void CompoundLayer::reorder() {
    _play.reorder();
    showBoard();
    endTestAfterProp();
}

// An undo during the refill delay brings back a board without the merge's holes. The refill still
// runs afterwards, finds nothing to fill there and makes the end test that was put off here.
void CompoundLayer::backStepArr() {
    _play.undo();
    showBoard();
    endTestAfterProp();
}

void CompoundLayer::storeNewGame() {
    settings()->setIntegerForKey(keys::kTowComIsContinu, merge::kCompoundNewGame);
    settings()->flush();
}

void CompoundLayer::forgetScreen() { CompoundScene::clear(); }

engine::Scene* CompoundLayer::newScreen() { return CompoundScene::createScene(); }

const char* CompoundLayer::videoOfferText() const { return look::kCompoundVideoText; }
