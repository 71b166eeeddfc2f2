#pragma once
// A progress bar: the picture is shown up to `percent` (0 to 100) of its
// width, growing from the left (LEFT) or from the right (RIGHT). The size is
// the whole picture's (or the one given). Touch is off.
// create() gives null, with a log line naming the file, when the picture is
// missing; loadTexture with a missing picture keeps the old one.
#include <string>

#include "engine/ui/PictureSlot.h"
#include "engine/ui/Widget.h"

namespace engine {
namespace ui {

class LoadingBar : public Widget {
public:
    enum class Direction { LEFT, RIGHT };

    static LoadingBar* create();
    static LoadingBar* create(const std::string& file, float percent = 0);
    static LoadingBar* create(const std::string& file, TextureResType type, float percent = 0);
    LoadingBar();
    bool init() override;

    bool loadTexture(const std::string& file, TextureResType type = TextureResType::LOCAL);
    const std::string& getFile() const { return _bar.file(); }
    // Clamped to 0..100.
    void setPercent(float percent);
    float getPercent() const { return _percent; }
    void setDirection(Direction direction);
    Direction getDirection() const { return _direction; }
    void setScale9Enabled(bool enabled);
    bool isScale9Enabled() const { return _bar.isScale9Enabled(); }
    void setCapInsets(const Rect& capInsets);

    // The picture node as it is drawn now.
    Node* getBarRenderer() const { return _bar.node(); }
    Size getVirtualRendererSize() const override { return _bar.originalSize(); }
    Node* getVirtualRenderer() override { return _bar.node() ? _bar.node() : this; }

protected:
    Widget* createCloneInstance() const override;
    void copySpecialProperties(const Widget* model) override;
    void onSizeChanged() override;

private:
    void updateBar();

    PictureSlot _bar;
    Rect _fullRect;  // the sprite's whole texture rectangle
    float _percent = 100;
    Direction _direction = Direction::LEFT;
};

}  // namespace ui
}  // namespace engine
