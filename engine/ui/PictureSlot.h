#pragma once
// One picture of a widget (a button state, an image, a bar, a background):
// the file or sheet frame it came from and the node that draws it, a plain
// sprite or, with nine-slice on, a Scale9Sprite. fit() gives the node a
// size: a sprite stretches, a nine-slice keeps its corners. The widget holds
// the node among its renderers.
#include <string>

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/scene/Node.h"
#include "engine/ui/Widget.h"

namespace engine {
namespace ui {

class PictureSlot {
public:
    // Makes the node for `file` (a file or, for PLIST, a frame name). False,
    // with a log line naming the widget kind and the picture, when it cannot
    // be made; the slot then keeps what it had. An empty name empties it.
    bool load(const std::string& file, Widget::TextureResType type, const char* who);
    // Rebuilds the node as a plain or nine-slice picture of the same file.
    void setScale9Enabled(bool enabled);
    bool isScale9Enabled() const { return _scale9; }
    void setCapInsets(const Rect& capInsets);
    const Rect& getCapInsets() const { return _capInsets; }

    bool empty() const { return !_node; }
    Node* node() const { return _node.get(); }
    const std::string& file() const { return _file; }
    Widget::TextureResType type() const { return _type; }
    // The picture's own size (zero when empty).
    Size originalSize() const { return _original; }
    // Draws the picture at `size`, centred on `center`.
    void fit(const Size& size, const Vec2& center);

private:
    Node* make(const std::string& file, Widget::TextureResType type, const char* who) const;

    std::string _file;
    Widget::TextureResType _type = Widget::TextureResType::LOCAL;
    bool _scale9 = false;
    Rect _capInsets;
    Size _original;
    RefPtr<Node> _node;
};

}  // namespace ui
}  // namespace engine
