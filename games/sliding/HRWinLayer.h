#pragma once
// The sliding puzzle's result screen, over the solved board (in a holder
// that puts it in screen points): this solve's time and the best time, the
// new-best or slower logo and its sound, and three buttons: the map, the
// same level again, the next level (after level 100: the map). It takes
// every touch, so the board beneath takes none.
//
// With effects and music on, the background music pauses for five ticks of
// 0.8 s; a result screen left before the fifth resumes the music itself.
#include "engine/base/Geometry.h"
#include "engine/scene/Layer.h"

namespace engine {
class Label;
class Sprite;
}  // namespace engine

class HRWinLayer : public engine::Layer {
public:
    static HRWinLayer* create();
    bool init() override;
    void onExit() override;

    int getLevel() const { return _level; }
    int getSeconds() const { return _seconds; }
    int getBest() const { return _best; }
    int getTicks() const { return _ticks; }
    bool isMusicPaused() const { return _musicPaused; }
    engine::Sprite* getLogo() const { return _logo; }
    engine::Label* getTimeLabel() const { return _timeLabel; }
    engine::Label* getBestLabel() const { return _bestLabel; }

    // The buttons' actions.
    void backToMap();
    void playAgain();
    void playNext();

private:
    void updataTime(float dt);
    void resumeMusic();

    engine::Size _visibleSize;
    int _n = 0;
    int _level = 0;
    int _seconds = 0;
    int _best = 0;
    int _ticks = 0;
    bool _effectsOff = false;
    bool _musicOff = false;
    bool _musicPaused = false;
    engine::Sprite* _logo = nullptr;
    engine::Label* _timeLabel = nullptr;
    engine::Label* _bestLabel = nullptr;
};
