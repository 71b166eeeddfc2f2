#pragma once
// The result screen over the stopped play layer: the success layout when the
// run earned a star (the stars light one after the other), else the failure
// layout; the score; replay, back to the song list and, after a success, the
// next song.
#include "engine/base/Create.h"
#include "engine/scene/Layer.h"

namespace engine::ui {
class Widget;
}

class DtwGameOver : public engine::Layer {
public:
    static DtwGameOver* create();
    bool init() override;

    void toReset();
    void goBack(int kind);
    void nextSong();

    bool isSuccess() const { return _success; }
    engine::ui::Widget* getLayout() const { return _layout; }

private:
    void lightStar(int k);

    bool _success = false;
    engine::ui::Widget* _layout = nullptr;
};
