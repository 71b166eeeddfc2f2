/*
 * Holds one picture's name, type and node, and rebuilds the node when the picture or the
 * nine-slice mode changes. make() builds from the current mode and insets without changing the
 * slot, and load() stores the result if there is one.
 */
#include "engine/ui/PictureSlot.h"

#include "engine/base/Log.h"
#include "engine/scene/Scale9Sprite.h"
#include "engine/scene/Sprite.h"

namespace engine {
namespace ui {

Node* PictureSlot::make(const std::string& file, Widget::TextureResType type, const char* who) const {
    const bool frame = type == Widget::TextureResType::PLIST;
    Node* node = nullptr;
    if (_scale9) {
        node = frame ? Scale9Sprite::createWithSpriteFrameName(file, _capInsets)
                     : Scale9Sprite::create(file, Rect::ZERO, _capInsets);
    } else {
        node = frame ? Sprite::createWithSpriteFrameName(file) : Sprite::create(file);
    }
    if (!node) log("%s: picture \"%s\" is missing", who, file.c_str());
    return node;
}

bool PictureSlot::load(const std::string& file, Widget::TextureResType type, const char* who) {
    // An empty name counts as success; mode and insets stay for the next picture.
    if (file.empty()) {
        _file.clear();
        _node.reset();
        _original = Size::ZERO;
        return true;
    }
    Node* node = make(file, type, who);
    if (!node) return false;
    _file = file;
    _type = type;
    _node = node;
    _original = node->getContentSize();
    if (auto* s9 = dynamic_cast<Scale9Sprite*>(node)) _original = s9->getOriginalSize();
    return true;
}

void PictureSlot::setScale9Enabled(bool enabled) {
    if (_scale9 == enabled) return;
    // Set before load, because make() reads it to choose the node type.
    _scale9 = enabled;
    if (!_file.empty()) {
        const std::string file = _file;
        load(file, _type, "Widget");
    }
}

void PictureSlot::setCapInsets(const Rect& capInsets) {
    _capInsets = capInsets;
    // If the present node is a plain sprite, the stored insets wait for a later nine-slice node.
    if (auto* s9 = dynamic_cast<Scale9Sprite*>(_node.get())) s9->setCapInsets(capInsets);
}

void PictureSlot::fit(const Size& size, const Vec2& center) {
    if (!_node) return;
    _node->setAnchorPoint(Vec2(0.5f, 0.5f));
    _node->setPosition(center);
    _node->setContentSize(size);
}

}  // namespace ui
}  // namespace engine
