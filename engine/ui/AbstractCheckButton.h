#pragma once
// The common part of check boxes and radio buttons: a background picture
// (with optional pressed and disabled versions) and a cross (with an
// optional disabled version) shown while selected. Touch is on; what a click
// does is the kind's own (CheckBox toggles, RadioButton selects).
// init gives false, with a log line naming the file, when a named picture is
// missing.
#include <string>

#include "engine/ui/PictureSlot.h"
#include "engine/ui/Widget.h"

namespace engine {
namespace ui {

class AbstractCheckButton : public Widget {
public:
    bool init() override;
    bool init(const std::string& background, const std::string& backgroundSelected, const std::string& cross,
              const std::string& backgroundDisabled, const std::string& crossDisabled, TextureResType type);

    bool loadTextures(const std::string& background, const std::string& backgroundSelected,
                      const std::string& cross, const std::string& backgroundDisabled,
                      const std::string& crossDisabled, TextureResType type = TextureResType::LOCAL);

    bool isSelected() const { return _selected; }
    // Changes the look only; no event.
    void setSelected(bool selected);

    Node* getRendererBackground() const { return _background.node(); }
    Node* getRendererBackgroundSelected() const { return _backgroundSelected.node(); }
    Node* getRendererFrontCross() const { return _cross.node(); }

    Size getVirtualRendererSize() const override { return _background.originalSize(); }

protected:
    AbstractCheckButton() = default;
    void copySpecialProperties(const Widget* model) override;
    void onPressStateChangedToNormal() override;
    void onPressStateChangedToPressed() override;
    void onPressStateChangedToDisabled() override;
    void onSizeChanged() override;

private:
    void updateLook();

    PictureSlot _background, _backgroundSelected, _cross, _backgroundDisabled, _crossDisabled;
    bool _selected = false;
};

}  // namespace ui
}  // namespace engine
