#pragma once
// The screen on which one song is played: four columns of tiles scroll down
// in fixed ticks while the song's music plays. The rules live in
// songs::Play (tiles, scroll, taps, holds, stars, countdown) and
// songs::RunEnd (offers, resume, back key, the one end of a run); this layer
// owns the tile sprites (DtwBlock::array, in the rules' list order), forwards
// its timers, touches and keys there and shows what each step did.
//
// A run ends once: from the result on, the touch listener is off, every
// timer stops, and the back key, late server answers and end requests do
// nothing; the results are merged into the song file once.
#include <cstddef>
#include <memory>
#include <string>

#include "engine/base/Ref.h"
#include "engine/events/EventListenerTouch.h"
#include "engine/scene/LayerColor.h"
#include "games/songs/DtwPlay.h"
#include "games/songs/DtwRunEnd.h"
#include "games/songs/DtwSongFile.h"

namespace engine {
class Label;
class Layer;
class Menu;
class Scene;
class Sprite;
}  // namespace engine

namespace tinyxml2 {
class XMLElement;
}

class DtwBlock;

class DtwLayerGame : public engine::LayerColor {
public:
    // Tags of the play layer's children.
    static constexpr int kOfferTag = 45;
    static constexpr int kQuitPromptTag = 50;
    static constexpr int kBackKeyTag = 55;
    static constexpr float kTickSeconds = songs::Play::kTickSeconds;

    // A scene holding the layer of a song; null (with a log line) when the
    // song list has no song of that number.
    static engine::Scene* scene(int num);
    static DtwLayerGame* create(int num);
    bool init(int num);

    void onEnter() override;
    void onExit() override;

    // --- the song -----------------------------------------------------------
    void startGame();
    void addStartBlock();
    void addFNormalBlock(int row);
    void begin(engine::Ref* sender);
    void update(float dt) override;
    bool ccTouchBegan1(engine::Touch* touch, engine::Event* event);
    void ccTouchEnd1(engine::Touch* touch, engine::Event* event);
    void mySchedule1(float dt);
    void contiunGame(float dt);
    void stopDown(engine::Node* node);
    void up(engine::Node* node);
    void playMusic();
    void playEffects(int kind);
    void collectJewel();
    void visibleStart(int n);
    void unVisibleStart();

    // --- the end of a run ---------------------------------------------------
    // Kind 4: the song's end or the player gave up; any other: a failure.
    void layerBack(int kind);
    void isUseJewel(int n);
    void onReceiveGamePropNameAndId(engine::Ref* object);
    void onReceiveGameBuyJewel(engine::Ref* object);
    // The back key, from the back-key layer.
    void onBackKey();
    // The quit prompt's cancel: play resumes through the countdown.
    void closeQuitPrompt();
    // The resume countdown, from 3.
    void startCountdown();

    // --- what tests read ---------------------------------------------------
    const songs::Play& play() const { return *_play; }
    // The run's rules, for tests and benchmarks that set up a moment of play.
    songs::Play& play() { return *_play; }
    const songs::RunEnd& runEnd() const { return _end; }
    int getSongNumber() const { return _songNumber; }
    const std::string& getSongName() const { return _songName; }
    engine::Layer* getHolder() const { return _holder; }
    engine::Label* getScoreLabel() const { return _scoreLabel; }
    engine::Menu* getBeginMenu() const { return _beginMenu; }
    engine::EventListenerTouchOneByOne* getTouchListener() const { return _touchListener.get(); }
    engine::Sprite* getStar(int i) const { return _stars[i]; }

private:
    void makeTiles(std::size_t firstTile);
    DtwBlock* tileAt(int position) const;
    void showTile(DtwBlock* node, const songs::Tile& tile);
    void showScore();
    void missed(DtwBlock* tile);
    void scheduleTick();
    void replaceBackKeyLayer();
    void closeBuyJewels();
    void finishRun();

    std::unique_ptr<songs::Play> _play;  // made by init
    songs::RunEnd _end;
    int _songNumber = 0;
    engine::Size _winSize;
    engine::Layer* _holder = nullptr;
    std::unique_ptr<songs::SongDocument> _doc;
    tinyxml2::XMLElement* _song = nullptr;
    std::string _songName;
    engine::Label* _scoreLabel = nullptr;
    engine::Sprite* _stars[3] = {nullptr, nullptr, nullptr};
    engine::Menu* _beginMenu = nullptr;
    bool _begun = false;
    engine::RefPtr<engine::EventListenerTouchOneByOne> _touchListener;
    DtwBlock* _currentTile = nullptr;
    engine::Sprite* _holdHead = nullptr;
    engine::Sprite* _holdTrail = nullptr;
    engine::RefPtr<engine::Node> _buyJewels;
};
