/*
 * Draws the falling-block well and drives its timing, while a blocks::Well holds the cells and
 * decides each move. After start() brings in a piece, the well's results name the next step, and
 * runStep turns it into one timed action that calls tetrominoMove or setNextTetromino. A locked
 * piece becomes cell sprites inside row nodes, full rows are taken out and another piece follows,
 * until a spawn or a lock fails. The row nodes must match the well's rows, so replacing its cells
 * wholesale calls for rebuildRows. Flags in the blocks namespace share win and clear state with
 * other code.
 */
#include "games/blocks/ElsfkBackgroundBoard.h"

#include <ctime>

#include "engine/actions/ActionInstant.h"
#include "engine/actions/CompositeActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Create.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/core/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerTouch.h"
#include "engine/scene/Sprite.h"
#include "engine/storage/SettingsStore.h"
#include "games/blocks/ElsfkGame.h"
#include "games/blocks/ElsfkKeys.h"
#include "games/blocks/ElsfkLevelData.h"
#include "games/blocks/ElsfkLook.h"

namespace look = blocks::look;

namespace {

constexpr float kRowMoveSeconds = 0.2f;

const char* pictureOf(int cell) {
    switch (cell) {
        case blocks::kBlockCell: return look::kBlockCell;
        case blocks::kSpecialCell: return look::kSpecialCell;
        default: return blocks::cellPicture(cell);
    }
}

}  // namespace

ElsfkBackgroundBoard* ElsfkBackgroundBoard::create(int cell) { return engine::createWithInit<ElsfkBackgroundBoard>(cell); }

bool ElsfkBackgroundBoard::init(int cell) {
    if (!Node::init()) return false;
    _cell = cell;
    engine::csrand(static_cast<unsigned>(std::time(nullptr)));
    _well = std::make_unique<blocks::Well>(blocks::ColourQueue::shared());
    // Touches pass through to the controls.
    auto* listener = engine::EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    listener->onTouchBegan = [](engine::Touch*, engine::Event*) { return false; };
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);
    return true;
}

// Null also means that the row has no node yet, since nodes are made only when a cell is first put
// in a row.
engine::Node* ElsfkBackgroundBoard::getRowNode(int row) const {
    return row >= 0 && row < blocks::kRows ? _rows[row] : nullptr;
}

// The row pointers are cleared straight after removeAllChildren, because the nodes they name have
// just been taken off the board. Only task mode loads a level's pre-filled rows.
void ElsfkBackgroundBoard::start() {
    ElsfkTetromino::destory(_piece);
    removeAllChildren();
    _rows.fill(nullptr);
    _lastLocked.clear();
    _well->setTaskMode(blocks::selectGameType > 0);
    _well->start();
    if (blocks::selectGameType > 0) {
        setLevel(engine::SettingsStore::getInstance()->getIntegerForKey(blocks::keys::kAtPresentLevel, 1));
    }
    addNewTetromino();
}

void ElsfkBackgroundBoard::setLevel(int level) {
    _well->setLevel(blocks::levelRows(blocks::clampLevel(level)));
    rebuildRows();
}

// Makes the row's node on first use, at a height of row times the cell size: row 3 with cells of
// 40 sits at 120. The index is not checked here, so callers must pass a row inside the well.
engine::Node* ElsfkBackgroundBoard::rowNodeFor(int row) {
    if (!_rows[row]) {
        engine::Node* node = engine::Node::create();
        if (!node) return nullptr;
        node->setPosition(0, static_cast<float>(row * _cell));
        addChild(node);
        _rows[row] = node;
    }
    return _rows[row];
}

engine::Sprite* ElsfkBackgroundBoard::addCell(int row, int column, int value) {
    engine::Node* holder = rowNodeFor(row);
    engine::Sprite* sprite = holder ? engine::Sprite::create(pictureOf(value)) : nullptr;
    if (!sprite) return nullptr;
    const engine::Size size = sprite->getContentSize();
    if (size.width > 0 && size.height > 0) sprite->setScale(_cell / size.width, _cell / size.height);
    // Anchored at its right edge and placed at a negative x, so column 0 is the rightmost and
    // columns count leftwards. With cells of 40, column 3 has its right edge at -120.
    sprite->setAnchorPoint(engine::Vec2(1, 0));
    sprite->setPosition(static_cast<float>(-column * _cell), 0);
    holder->addChild(sprite, 0, value == blocks::kSpecialCell ? look::kSpecialCellTag : engine::Node::INVALID_TAG);
    return sprite;
}

// Throws away the drawn rows and draws the well's cells afresh. The list of last locked sprites is
// emptied as well, since those sprites belonged to the removed rows.
void ElsfkBackgroundBoard::rebuildRows() {
    for (engine::Node*& node : _rows) {
        if (node) node->removeFromParent();
        node = nullptr;
    }
    _lastLocked.clear();
    const blocks::CellRows& cells = _well->cells();
    for (int r = 0; r < blocks::kRows; ++r) {
        if (!_well->rows()[r]) continue;
        for (int c = 0; c < blocks::kColumns; ++c)
            if (cells[r][c] != blocks::kEmptyCell) addCell(r, c, cells[r][c]);
    }
}

// Starts a single wait that ends in a single call; that call asks the well for the following step
// and comes back here. None starts nothing, which is how the chain ends.
void ElsfkBackgroundBoard::runStep(const blocks::GravityStep& step) {
    if (step.next == blocks::Gravity::None) return;
    const bool fall = step.next == blocks::Gravity::Fall;
    auto* wait = engine::Sequence::create(engine::DelayTime::create(step.wait), engine::CallFunc::create([this, fall] {
                                              if (fall) tetrominoMove();
                                              else setNextTetromino();
                                          }),
                                          nullptr);
    wait->setTag(kGravityTag);
    runAction(wait);
    // A wait begun while the well is held stays held (stopping every action
    // of the node forgets its pause).
    if (_paused) pause();
}

void ElsfkBackgroundBoard::showPiece() {
    if (_piece && _well->piece()) _piece->show(*_well->piece());
}

void ElsfkBackgroundBoard::addNewTetromino() { showSpawn(_well->addNewTetromino()); }

// Shows the outcome of a spawn, whether from a normal turn or an undo. On a win the hold is set
// first, so that the wait begun by runStep at the end is held too. The next-piece callback runs
// even when the spawn failed; a failed spawn then ends the game before any new wait starts.
void ElsfkBackgroundBoard::showSpawn(const blocks::SpawnResult& spawn) {
    if (blocks::isWin) {
        _paused = true;  // the goal is met: this piece does not fall
        pause();
    }
    ElsfkTetromino::destory(_piece);
    blocks::isFH = false;
    if (spawn.spawned) {
        _piece = ElsfkTetromino::create(spawn.piece.kind, spawn.colour.shown, _cell, this, &_well->rows());
        showPiece();
    }
    if (_onNext) _onNext(spawn.next);
    engine::log("#drop4");
    if (!spawn.spawned || !_piece) {
        _well->delMemory();
        ElsfkTetromino::destory(_piece);
        if (_onGameOver) _onGameOver();
        return;
    }
    engine::log("#drop4-1 %f", _well->interval());
    runStep(spawn.step);
    engine::log("##this=%p, seq=%p", static_cast<void*>(this), static_cast<void*>(_piece.get()));
}

// Without a piece a late wait does nothing and schedules nothing.
void ElsfkBackgroundBoard::tetrominoMove() {
    if (!_well->piece()) return;
    engine::log("#drop3");
    const blocks::FallResult fall = _well->tetrominoMove();
    if (fall.moved) showPiece();
    if (fall.landed && blocks::isLongTounch) engine::AudioEngine::getInstance()->playEffect(look::kDownSound);
    runStep(fall.step);
}

// Runs when the wait after landing is over. If the piece can fall again, it carries on with the
// step the well gives; if it locked, the next piece comes or the game ends. Other results leave
// the chain stopped.
void ElsfkBackgroundBoard::setNextTetromino() {
    if (!_well->piece()) return;
    engine::log("#drop2");
    const blocks::SettleResult settle = _well->setNextTetromino();
    if (settle.what == blocks::SettleResult::FellOn) {
        showPiece();
        runStep(settle.step);
        return;
    }
    if (settle.what != blocks::SettleResult::Locked) return;
    showLock(settle.lock);
    if (settle.lock.ok) {
        addNewTetromino();
    } else if (_onGameOver) {
        _onGameOver();
    }
}

void ElsfkBackgroundBoard::showLock(const blocks::LockResult& lock) {
    blocks::isClear = false;
    if (!lock.ok && lock.cells.empty() && _well->piece()) return;  // above the well: nothing changed
    ElsfkTetromino::destory(_piece);
    _lastLocked.clear();
    // The new cells go into their row nodes before showClear runs, so that those in a full row
    // leave together with it. A failed lock still draws the cells it reports, but counts no lines.
    for (const blocks::CellPos& cell : lock.cells) {
        if (engine::Sprite* sprite = addCell(cell.row, cell.column, lock.colour)) _lastLocked.push_back(sprite);
    }
    if (!lock.ok) return;
    showClear(lock.cleared);
    blocks::NowSpecicalBlocks += lock.cleared.specials;
    if (_onLines) _onLines(lock.cleared.count);
    if (lock.cleared.count > 0) {
        engine::AudioEngine::getInstance()->playEffect(look::kCleanSound);
        blocks::isClear = true;
    }
    getEventDispatcher()->dispatchCustomEvent(kBackStepEvent);
}

void ElsfkBackgroundBoard::showClear(const blocks::ClearedRun& run) {
    if (run.count <= 0) return;
    for (int i = run.first; i < run.first + run.count && i < blocks::kRows; ++i) {
        if (_rows[i]) _rows[i]->removeFromParent();
        _rows[i] = nullptr;
    }
    // Pulls the rows above the gap down into it. With first 2 and count 2, slot 2 takes the node
    // of row 4 and slot 3 that of row 5, while the top two slots become null. Going upwards is
    // required, as each slot is read before it is overwritten.
    for (int x = run.first; x < blocks::kRows; ++x) {
        const int from = x + run.count;
        _rows[x] = from < blocks::kRows ? _rows[from] : nullptr;
        if (_rows[x]) {
            _rows[x]->runAction(engine::MoveBy::create(kRowMoveSeconds, engine::Vec2(0, static_cast<float>(-run.count * _cell))));
        }
    }
}

// The well decides whether the move fits and changes the piece; the picture is redrawn only if it
// did. The two sideways moves work the same way.
void ElsfkBackgroundBoard::roration() {
    if (_well->roration()) showPiece();
}

void ElsfkBackgroundBoard::left() {
    if (_well->left()) showPiece();
}

void ElsfkBackgroundBoard::right() {
    if (_well->right()) showPiece();
}

// Besides pausing the node, this sets the flag that makes runStep hold waits started later.
void ElsfkBackgroundBoard::pasueDrop() {
    engine::log("##pauseDrop");
    if (!_well->piece()) return;
    _paused = true;
    pause();
}

// Clears the flag before resuming, which also lifts the hold set by showSpawn on a win.
void ElsfkBackgroundBoard::continueDrop() {
    if (!_well->piece()) return;
    _paused = false;
    resume();
}

// Removes the falling piece only; the row nodes stay on the board.
void ElsfkBackgroundBoard::delMemory() {
    _well->delMemory();
    ElsfkTetromino::destory(_piece);
}

// Takes back a step if the well can, and otherwise leaves the running fall untouched.
bool ElsfkBackgroundBoard::deleBlack() {
    if (!_well->canUndo()) return false;
    // Drops the pending wait, since showSpawn starts its own and two chains would move the piece
    // at once.
    stopAllActions();
    const blocks::SpawnResult spawn = _well->deleBlack();
    rebuildRows();
    showSpawn(spawn);
    return true;
}
