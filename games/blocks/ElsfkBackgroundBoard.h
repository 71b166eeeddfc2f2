#pragma once
// The falling-block well on screen. The rules are blocks::Well's; this node
// shows them (one node per row holding its cell sprites, the falling piece
// and its ghost), runs the waits of the gravity chain as its own actions (so
// pausing the node freezes the fall, the landing wait and every wait), plays
// the well's sounds, counts the special cells cleared, sets isClear and
// raises "backStepL" after each lock, and calls its owner back: after every
// lock with the rows cleared, after every spawn with the next three kinds,
// and when a lock fails (the game is over).
//
// Its origin is the bottom-right corner of the well: the cell of row r,
// column c covers x from −(c+1)·cell to −c·cell and y from r·cell to
// (r+1)·cell.
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/scene/Node.h"
#include "games/blocks/ElsfkTetromino.h"
#include "games/blocks/ElsfkWell.h"

namespace engine {
class Sprite;
}

class ElsfkBackgroundBoard : public engine::Node {
public:
    using LinesCallback = std::function<void(int rows)>;
    using NextCallback = std::function<void(const std::array<int, 3>& kinds)>;
    using GameOverCallback = std::function<void()>;

    // The custom event raised after every lock and undo.
    static constexpr char kBackStepEvent[] = "backStepL";
    static constexpr int kGravityTag = 0x6772;

    // Seeds the C library's generator with the time and draws the three next
    // kinds.
    static ElsfkBackgroundBoard* create(int cell);
    using engine::Node::init;
    bool init(int cell);

    void setLinesCallback(LinesCallback callback) { _onLines = std::move(callback); }
    void setNextCallback(NextCallback callback) { _onNext = std::move(callback); }
    void setGameOverCallback(GameOverCallback callback) { _onGameOver = std::move(callback); }

    float getInterval() const { return _well->interval(); }
    void setInterval(float seconds) { _well->setInterval(seconds); }

    // Empties the well; in the task mode lays in the rows of the level in
    // "Elsfk_at_present_level"; then the first spawn.
    void start();
    // The level's pre-filled rows (a level outside the table is played as
    // the nearest one, with a log line).
    void setLevel(int level);
    static int startBlock(const std::string& text) { return blocks::startBlock(text); }

    // The chain's steps; each does nothing while there is no piece.
    void addNewTetromino();
    void tetrominoMove();
    void setNextTetromino();

    void roration();
    void left();
    void right();
    // Pauses (resumes) the node and so the fall, when a piece exists.
    void pasueDrop();
    void continueDrop();
    // Releases the falling piece.
    void delMemory();
    // Takes back the most recent lock (when the rules allow it) and spawns
    // anew; false when nothing was taken back.
    bool deleBlack();

    const blocks::Well& well() const { return *_well; }
    bool isHeld() const { return _paused; }
    ElsfkTetromino* getCurrentPiece() const { return _piece.get(); }
    engine::Node* getRowNode(int row) const;
    int getCell() const { return _cell; }

private:
    void runStep(const blocks::GravityStep& step);
    void showSpawn(const blocks::SpawnResult& spawn);
    void showPiece();
    void showLock(const blocks::LockResult& lock);
    void showClear(const blocks::ClearedRun& run);
    engine::Node* rowNodeFor(int row);
    engine::Sprite* addCell(int row, int column, int value);
    void rebuildRows();

    std::unique_ptr<blocks::Well> _well;
    int _cell = 20;
    bool _paused = false;
    std::array<engine::Node*, blocks::kRows> _rows{};
    engine::RefPtr<ElsfkTetromino> _piece;
    std::vector<engine::Sprite*> _lastLocked;
    LinesCallback _onLines;
    NextCallback _onNext;
    GameOverCallback _onGameOver;
};
