#pragma once
// An off-screen picture that nodes can be drawn into, and a sprite that
// shows it:
//     auto* rt = RenderTexture::create(w, h);
//     rt->begin();
//     layer->visit(renderer, transform, 0);
//     rt->end();
//     auto* snapshot = Sprite::createWithTexture(rt->getSprite()->getTexture());
//     snapshot->setFlippedY(true);
// Between begin and end the render texture is the current target: the
// director's renderer (when one is installed at begin) draws every visit
// into it instead of the screen; design point (x, y) is its pixel (x, y).
// Without a renderer (headless) visits draw nothing and the picture keeps
// what clearing put there: transparent until cleared with a colour.
//
// As in GPU render targets, the picture's rows run from its bottom, so a
// sprite showing it the plain way is upside down; getSprite() is flipped
// vertically to show it upright. Colour is stored multiplied by alpha.
#include <string>
#include <vector>

#include "engine/base/Color.h"
#include "engine/base/Ref.h"
#include "engine/render/Image.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Node.h"

namespace engine {

class Sprite;

class RenderTexture : public Node {
public:
    // Null (with a log line) for a size that is not positive or too large.
    static RenderTexture* create(int width, int height);
    bool initWithWidthAndHeight(int width, int height);
    ~RenderTexture() override;

    void begin();
    void beginWithClear(float r, float g, float b, float a);
    void end();
    bool isDrawing() const;
    // Fills the whole picture with the colour (components 0..1).
    void clear(float r, float g, float b, float a);
    // The render texture that visits draw into now, or null for the screen.
    static RenderTexture* getCurrentTarget();

    int getPixelsWide() const { return _image ? _image->getWidth() : 0; }
    int getPixelsHigh() const { return _image ? _image->getHeight() : 0; }
    // The pixels the renderer writes (rows from the bottom).
    Image* getImage() const { return _image.get(); }
    Texture2D* getTexture() const { return _texture.get(); }
    Sprite* getSprite() const { return _sprite.get(); }
    // Tells the texture that the image's pixels changed.
    void updateTexture();

    // Writes the picture upright to `name` below the writable path (PNG, or
    // JPEG for ".jpg"/".jpeg"); false (with a log line) on failure.
    bool saveToFile(const std::string& name) const;

    void visit(Renderer* renderer, const AffineTransform& parentTransform, uint32_t parentFlags) override;

private:
    RefPtr<Image> _image;
    RefPtr<Texture2D> _texture;
    RefPtr<Sprite> _sprite;
    // The renderer that takes the draws between begin and end.
    RefPtr<Renderer> _renderer;
};

}  // namespace engine
