#pragma once
// The bubble shooter's player data: score, best score, prop counts, revives,
// gold and level, kept in the settings store. A process-wide singleton made
// on first use; every add saves all stored values and flushes.
#include <string>
#include <vector>

// Whole days from 1 March 2015, 00:00 local time, to the engine's wall clock
// (the difference in seconds divided by 86,400, truncated).
int GetTime();

class UserGData {
public:
    static UserGData* getInstance();
    // Forgets the instance: the next getInstance() reads the store again, as
    // the first use in a new run of the program would.
    static void resetInstance();

    int getScore() const { return _score; }
    void setScore(int score) { _score = score; }
    // score += n; a new best score follows it; then saveData().
    void addScore(int n);
    bool getIsBeginner() const { return _isBeginner; }
    void setIsBeginner(bool beginner) { _isBeginner = beginner; }
    int getBomb() const { return _bomb; }
    void setBomb(int n) { _bomb = n; }
    void addBomb(int n);
    int getColorBubble() const { return _colorBubble; }
    void setColorBubble(int n) { _colorBubble = n; }
    void addColorBubble(int n);
    int getHourglass() const { return _hourglass; }
    void setHourglass(int n) { _hourglass = n; }
    void addHourglass(int n);
    int getGold() const { return _gold; }
    void setGold(int n) { _gold = n; }
    void addGold(int n);
    int getRebirth() const { return _rebirth; }
    void setRebirth(int n) { _rebirth = n; }
    void addRebirth(int n);
    int getBestScore() const { return _bestScore; }
    void setBestScore(int n) { _bestScore = n; }
    void addBestScore(int n);
    unsigned getLevel() const { return _level; }
    void setLevel(unsigned level) { _level = level; }
    void addLevel(int n);
    bool getHaveRaffle() const { return _haveRaffle; }
    void setHaveRaffle(bool flag) { _haveRaffle = flag; }

    // What saveData() writes, in its order: "Beginner" (bool), "Bomb",
    // "ColorBubble", "Hourglass", "Gold", "BestScore", "HaveRaffle" (bool),
    // "Rebirth", "MaxLevel".
    struct SavedValue {
        std::string key;
        bool isBool = false;
        int value = 0;
        bool operator==(const SavedValue& o) const {
            return key == o.key && isBool == o.isBool && value == o.value;
        }
    };
    std::vector<SavedValue> savedValues() const;
    // Writes savedValues() to the store, then flushes.
    void saveData();

private:
    UserGData();
    void init();

    int _score = 0;
    bool _isBeginner = true;
    int _bomb = 0;
    int _colorBubble = 0;
    int _hourglass = 0;
    int _gold = 0;
    int _rebirth = 0;
    int _bestScore = 0;
    unsigned _level = 0;
    bool _haveRaffle = false;
};
