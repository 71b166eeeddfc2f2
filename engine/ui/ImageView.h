#pragma once
// A widget that shows one picture, at its own size unless a size is given
// (with nine-slice on, the corners keep their size). Touch is off.
// create(file) gives null, with a log line naming the file, when the picture
// is missing; loadTexture with a missing picture keeps what was shown.
#include <string>

#include "engine/ui/PictureSlot.h"
#include "engine/ui/Widget.h"

namespace engine {
namespace ui {

class ImageView : public Widget {
public:
    static ImageView* create();
    static ImageView* create(const std::string& file, TextureResType type = TextureResType::LOCAL);
    ImageView();
    bool init() override;
    bool init(const std::string& file, TextureResType type);

    bool loadTexture(const std::string& file, TextureResType type = TextureResType::LOCAL);
    const std::string& getFile() const { return _image.file(); }
    void setScale9Enabled(bool enabled);
    bool isScale9Enabled() const { return _image.isScale9Enabled(); }
    void setCapInsets(const Rect& capInsets);
    const Rect& getCapInsets() const { return _image.getCapInsets(); }

    Size getVirtualRendererSize() const override { return _image.originalSize(); }
    Node* getVirtualRenderer() override { return _image.node() ? _image.node() : this; }

protected:
    Widget* createCloneInstance() const override;
    void copySpecialProperties(const Widget* model) override;
    void onSizeChanged() override;

private:
    PictureSlot _image;
};

}  // namespace ui
}  // namespace engine
