#pragma once
// The tile-matching game's settings holder: on the first run it seeds the
// game's stored keys, and it keeps the current level. Made on first use by
// the level map or the play layer; lives until the process ends.
//
// The play layer reads the prop counts from the store when it uses them,
// and the result panel compares progress with the stored value: the members
// are what the store held when the holder was made.
namespace matching {

class GameData {
public:
    static GameData* getInstance();
    // A test's fresh start: the next getInstance() seeds or reads again.
    static void resetInstance();

    // With "isExist" false: sets it and writes the eleven counts; otherwise
    // reads them (default 0). Flushed.
    void data_Read();
    // For level >= 0: the current level and its target score (2 × level).
    void setCurLevel(int level);
    static int getAimScoreByLevel(int level) { return level <= 0 ? 0 : 2 * level; }

    int getCurLevel() const { return _curLevel; }
    int getAimScore() const { return _aimScore; }
    int getBoomNum() const { return _boomNum; }
    int getTipNum() const { return _tipNum; }
    int getChangeNum() const { return _changeNum; }
    int getDiamondNum() const { return _diamondNum; }
    // The progress of a mode 1 … 4 as read when the holder was made.
    int getProgress(int mode) const;

private:
    GameData() = default;

    int _boomNum = 5;
    int _tipNum = 5;
    int _changeNum = 5;
    int _diamondNum = 0;
    int _curScore = 0;
    int _highestScore = 0;
    int _aimScore = 2;
    int _curLevel = 1;
    int _historyLevel = 1;
    int _reliveLevel = 1;
    int _fastLevel = 1;
    int _moveLevel = 1;
};

}  // namespace matching
