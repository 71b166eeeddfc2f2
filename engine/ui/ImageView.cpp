/*
 * Shows one picture through a PictureSlot whose node is a protected child of the widget. Whenever
 * the slot may have made another node, the old one is remembered first and then swapped, after
 * which the widget's size is worked out again; onSizeChanged fits the picture to that size.
 */
#include "engine/ui/ImageView.h"

#include "engine/scene/Make.h"

namespace engine {
namespace ui {

namespace {
constexpr int kImageZ = -1;
}

ImageView* ImageView::create() { return makeWith<ImageView>([](ImageView* v) { return v->init(); }); }

ImageView* ImageView::create(const std::string& file, TextureResType type) {
    return makeWith<ImageView>([&](ImageView* v) { return v->init(file, type); });
}

ImageView::ImageView() = default;

bool ImageView::init() {
    if (!Widget::init()) return false;
    _ignoreSize = true;
    return true;
}

bool ImageView::init(const std::string& file, TextureResType type) { return init() && loadTexture(file, type); }

bool ImageView::loadTexture(const std::string& file, TextureResType type) {
    // Taken before load, since afterwards the slot gives the new node and the one to be replaced
    // could no longer be named.
    Node* old = _image.node();
    if (!_image.load(file, type, "ImageView")) return false;
    replaceProtectedChild(old, _image.node(), kImageZ);
    updateContentSizeWithRenderer();
    return true;
}

void ImageView::setScale9Enabled(bool enabled) {
    if (enabled == _image.isScale9Enabled()) return;
    Node* old = _image.node();
    _image.setScale9Enabled(enabled);
    replaceProtectedChild(old, _image.node(), kImageZ);
    if (enabled) {
        // Nine-slice needs a size to stretch to. With none given, the present one is kept, so
        // switching it on does not make the widget jump.
        if (_customSize == Size::ZERO) _customSize = getContentSize();
        _ignoreSize = false;
    }
    updateContentSizeWithRenderer();
}

void ImageView::setCapInsets(const Rect& capInsets) {
    _image.setCapInsets(capInsets);
    onSizeChanged();
}

void ImageView::onSizeChanged() {
    Widget::onSizeChanged();
    const Size size = getContentSize();
    // The picture is centred: in a 100 by 40 widget it goes to (50, 20).
    _image.fit(size, Vec2(size.width / 2, size.height / 2));
}

Widget* ImageView::createCloneInstance() const { return ImageView::create(); }

void ImageView::copySpecialProperties(const Widget* model) {
    auto* m = dynamic_cast<const ImageView*>(model);
    if (!m) return;
    setScale9Enabled(m->isScale9Enabled());
    setCapInsets(m->getCapInsets());
    loadTexture(m->getFile(), m->_image.type());
}

}  // namespace ui
}  // namespace engine
