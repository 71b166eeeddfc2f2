#pragma once
// The sudoku result screen, added over a finished play screen: the time used
// and the best time of the level, a greeting for a new (or equal) best with
// its own picture and sound, the next level unlocked, and three ways on:
// back to the hall, the level again, the next level (past the last level the
// all-levels-done tip). It takes every touch while it is shown.
//
// It pauses the music for its sound and resumes it 2.5 s later; left before
// then, it resumes the music as it goes.
#include "engine/base/Geometry.h"
#include "engine/scene/Layer.h"
#include "games/sudoku/SuduRules.h"

namespace engine {
class Sprite;
}

class SuduGameOver : public engine::Layer {
public:
    static constexpr int kHolderTag = 1212;
    static constexpr int kTipZ = 10;

    static SuduGameOver* create();
    bool init() override;
    void onExit() override;
    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;

    // The three buttons (the same for every variant, with its keys and cap).
    void back();
    void again();
    void next();
    // The two times on the panel, the greeting and its sound.
    void game_time();
    // Every 0.5 s after the sound: the music resumes on the fifth tick.
    void updataMusciTime(float dt);

    int getLevel() const { return _level; }
    const sudoku::Variant& getVariant() const { return *_variant; }
    engine::Sprite* getPanel() const { return _panel; }
    bool isMusicPaused() const { return _musicPaused; }

private:
    void addTime(int seconds, float y);
    void resumeMusic();

    engine::Size _visibleSize;
    const sudoku::Variant* _variant = nullptr;
    int _level = 0;
    engine::Sprite* _panel = nullptr;
    engine::Size _panelSize;
    sudoku::MusicCountdown _countdown;
    bool _musicPaused = false;  // paused by this screen and not yet resumed
};
