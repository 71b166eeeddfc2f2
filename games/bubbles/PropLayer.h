#pragma once
// The bubble shooter's HUD from "PropLayer.csb": the 60-second clock with its
// bar and the last-five-seconds countdown panel, the score, the level number,
// the cannon, the pause button and the three prop buttons (bomb, hourglass,
// colour bubble) with their counts.
#include "engine/base/Geometry.h"
#include "engine/scene/Layer.h"

class GameScene;

class PropLayer : public engine::Layer {
public:
    static PropLayer* create();
    // False when the layout cannot be loaded.
    bool init() override;
    // The clock, once a frame: 1/60 s less whatever the frame time.
    void update(float dt) override;
    // Shows the score before the HUD is drawn (see AddScoreLabel).
    void visit(engine::Renderer* renderer, const engine::AffineTransform& parentTransform,
               uint32_t parentFlags) override;

    float getTime() const { return _time; }
    void setTime(float seconds) { _time = seconds; }

    // Adds n points to the player data (which saves them) and shows the
    // score. A fall of many bubbles adds many times in one frame: the text
    // is laid out once, when the frame draws the HUD.
    void AddScoreLabel(int n);
    // The cannon turns toward the aim and recoils on a shot.
    void setCannonAngle(const engine::Vec2& point);
    void setCannonAction(const engine::Vec2& point);
    // Refresh a prop's count text (and bind its button again).
    void setBombNum();
    void setColorBubbleNum();
    void setHourglassNum();

    engine::Node* getRoot() const { return _root; }

private:
    GameScene* scene() const;
    engine::Node* child(int tag) const;
    void bindProp(int buttonTag, int textTag, int count, void (PropLayer::*handler)());
    void onBomb();
    void onColorBubble();
    void onHourglass();
    void showCountdown();

    float _time = 60;
    engine::Node* _root = nullptr;
    long long _shownLevel = -1;
    bool _scoreChanged = false;
};
