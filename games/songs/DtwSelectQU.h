#pragma once
// The song list, the game's first screen: one row per song of the song file
// (number, name, author, best stars), a panel with the chosen song's name,
// best score and best progress, and the chosen song's music as a preview.
// Dragging the list chooses a song; the panel's big button or a row's button
// plays it, rows from 52 on open the jewel store.
#include <string>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/scene/LayerColor.h"
#include "engine/ui/Widget.h"

namespace engine {
class Layer;
class Scene;
}  // namespace engine

namespace tinyxml2 {
class XMLElement;
}

class DtwSelectQU : public engine::LayerColor {
public:
    static engine::Scene* scene();
    static DtwSelectQU* create();
    bool init() override;

    // Background music "audio/song%d.mp3", looped.
    void playMuisc(int n);
    // Lights the panel's stars for an "l_start" text.
    void setStart(const std::string& text);
    // The panel's texts and stars fade in over 1.1 s.
    void toAction();
    // Back to the hall.
    void goBack();
    void touchEvent(engine::Ref* sender, engine::ui::Widget::TouchEventType type);

    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void onTouchMoved(engine::Touch* touch, engine::Event* event) override;
    void onTouchEnded(engine::Touch* touch, engine::Event* event) override;

    // --- what tests read ---------------------------------------------------
    engine::Layer* getRowsHolder() const { return _rowsHolder; }
    int getRowCount() const { return _rowCount; }
    float getRestY() const { return _restY; }
    engine::ui::Widget* getPanel() const { return _panel; }
    engine::ui::Widget* panelWidget(const std::string& name) const;

private:
    void makeRow(int i, const tinyxml2::XMLElement* song);
    void showSong(int n);
    void openSong(int n);

    engine::ui::Widget* _panel = nullptr;
    engine::Layer* _rowsHolder = nullptr;
    float _rowX = 270;
    int _rowCount = 0;
    float _restY = 0;
    engine::Vec2 _touchStart;
    float _dragDelta = 0;
    std::vector<std::string> _songNames, _bestStars, _bestProgress, _bestScores;
};
