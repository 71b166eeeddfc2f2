#pragma once
// The software renderer: the node kinds draw themselves through it into an
// RGBA frame of the design resolution (540 x 960 for the system).
//
// Geometry comes in each node's own space with the node-to-world transform
// (design points, y up); the frame's first row is the top of the screen.
// Pictures are sampled bilinearly (copied exactly when a picture lands
// pixel for pixel; a scaled picture from a file that stays where it is is
// sampled once and then copied, see PictureCopies) and composed with
// premultiplied alpha: normal blending
// (source alpha, one minus source alpha, whichever way the picture stores
// alpha), additive, replace and multiply; the tint multiplies the picture's
// colour and its alpha is the displayed opacity. Textured quads follow the
// pixel-centre rule (quads sharing an edge never paint a pixel twice);
// shapes get anti-aliased edges.
//
// Clipping is a stencil: between beginStencil and endStencil the draws only
// mark where they would paint (every drawn pixel, or with an alpha threshold
// below 1 only those more opaque than it); after endStencil the draws show
// only inside the marks (outside, when inverted) and inside every enclosing
// clip, until popStencil. An upright rectangle clips without a mask
// (pushClipRect), as a scissor rectangle would. Render targets (a render texture's picture) and
// layers (a frame-sized transparent picture, for transitions) take the draws
// while they are pushed; each has clipping of its own.
//
//     RefPtr<Renderer> r(Renderer::create(540, 960));
//     Director::getInstance()->setRenderer(r.get());   // every frame draws
//     ...
//     r->getFrame()->saveToPNG("frame.png");
//
// Nothing here allocates once the pictures in use have been seen.
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/base/Color.h"
#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/render/Image.h"
#include "engine/render/PictureCopies.h"
#include "engine/render/Raster.h"
#include "engine/scene/BlendFunc.h"
#include "engine/scene/SpriteQuad.h"

namespace engine {

class Texture2D;
struct GlyphBitmap;

class Renderer : public Ref {
public:
    // Null (with a log line) for a size that is not positive or too large.
    static Renderer* create(int width, int height);
    bool init(int width, int height);

    int getWidth() const { return _width; }
    int getHeight() const { return _height; }

    // --- the frame --------------------------------------------------------
    // Clears the frame, drops any target, layer or clip left pushed.
    void beginFrame(const Color4B& clearColor = Color4B::BLACK);
    void endFrame();
    uint64_t getFrameCount() const { return _frames; }
    // Fills drawn since beginFrame.
    int getDrawCount() const { return _draws; }
    // Premultiplied RGBA, the first row at the top.
    const uint32_t* getPixels() const;
    // A copy of the frame (autoreleased), premultiplied, top row first.
    Image* getFrame() const;
    bool saveToPNG(const std::string& path) const;

    // --- drawing ------------------------------------------------------------
    // `tint`: straight colour whose alpha is the opacity. `transform`: the
    // node's space to the world.
    // The quad's texture coordinates are fractions of the texture (0, 0 at
    // its top-left); sampling stays inside the rectangle they span.
    void drawTexturedQuad(Texture2D* texture, const SpriteQuad& quad, const AffineTransform& transform,
                          const Color4B& tint, const BlendFunc& blend);
    // Triangles of three vertices each; sampling stays inside `clampTexCoords`
    // (fractions, like the texture coordinates).
    void drawTexturedTriangles(Texture2D* texture, const SpriteVertex* vertices, size_t count,
                               const Rect& clampTexCoords, const AffineTransform& transform, const Color4B& tint,
                               const BlendFunc& blend);
    // Unturned squares of one texture, each centred at `centre` (node space),
    // `size` points wide and high, in its own tint: the way particles are
    // drawn. On an upright, unmirrored transform each square is the texture
    // resampled once to its size in whole pixels and copied onto whole
    // pixels; otherwise each is drawn as a textured quad.
    struct TexturedSquare {
        Vec2 centre;
        float size;
        Color4B tint;
    };
    void drawTexturedSquares(Texture2D* texture, const TexturedSquare* squares, size_t count,
                             const AffineTransform& transform, const BlendFunc& blend);
    // `source`: pixels of the texture from its top-left (y down), shown over
    // `destination` (node space, y up).
    void drawTextureRect(Texture2D* texture, const Rect& source, const Rect& destination,
                         const AffineTransform& transform, const Color4B& tint, const BlendFunc& blend);
    // A glyph's coverage painted in `color` (straight alpha), same geometry.
    void drawCoverageGlyph(const GlyphBitmap& glyph, const Rect& source, const Rect& destination,
                           const AffineTransform& transform, const Color4B& color);
    // A plain quad (corners bl, br, tr, tl), hard edges like a textured quad.
    void fillQuad(const Vec2 corners[4], const AffineTransform& transform, const Color4B& color,
                  const BlendFunc& blend);
    void fillRect(const Rect& rect, const AffineTransform& transform, const Color4B& color, const BlendFunc& blend);
    // Any simple or self-crossing polygon, non-zero winding.
    void fillPolygon(const Vec2* points, int count, const AffineTransform& transform, const Color4F& color,
                     bool antialiased, const BlendFunc& blend);
    // A thick segment `radius` from its centre line, with round or square-cut ends.
    void strokeSegment(const Vec2& from, const Vec2& to, float radius, bool roundCaps,
                       const AffineTransform& transform, const Color4F& color, const BlendFunc& blend);
    // A line `width` thick through the points with round joins; every pixel
    // painted once even where the pieces overlap.
    void strokePolyline(const Vec2* points, int count, bool closed, float width, const AffineTransform& transform,
                        const Color4F& color, const BlendFunc& blend);
    void drawDot(const Vec2& center, float radius, const AffineTransform& transform, const Color4F& color,
                 const BlendFunc& blend);

    // --- clipping -------------------------------------------------------------
    // `alphaThreshold` 1 (or more) marks every drawn pixel.
    void beginStencil(float alphaThreshold, bool inverted);
    void endStencil();
    // A clip to the rectangle `rect` of node space, without a mask: the
    // pixels whose centres lie inside it (and inside every enclosing clip)
    // show, exactly those a stencil of the filled rectangle would mark. False,
    // with nothing pushed, when the rectangle is turned on the target or a
    // stencil is being written: clip with a stencil then.
    bool pushClipRect(const Rect& rect, const AffineTransform& transform);
    // Ends the innermost clip, a stencil's or a rectangle's.
    void popStencil();
    int getStencilDepth() const;
    bool isWritingStencil() const { return _writingStencil; }

    // --- targets -------------------------------------------------------------
    // The image's rows run from its bottom, as render textures keep them;
    // design point (x, y) is its pixel (x, y). The image must outlive the push.
    void pushRenderTarget(Image* image);
    // Ends the drawing into `image` (and into anything pushed after it).
    void popRenderTarget(Image* image);
    // A transparent picture of the frame's size and orientation takes the
    // draws until popLayer, which gives its number; drawLayer shows parts of
    // it until the next beginFrame.
    void pushLayer();
    int popLayer();
    // `source` and `destination` in design points of the layer and of the
    // current target.
    void drawLayer(int layer, const Rect& source, const Rect& destination, uint8_t opacity);

    const PictureCopies& getPictureCopies() const { return _copies; }

    // The blending mode a blend function comes to, sources premultiplied.
    static raster::BlendMode blendModeOf(const BlendFunc& blend);

private:
    struct Surface {
        uint32_t* pixels;
        int width, height;
        AffineTransform view;  // world to target pixels
        size_t clipBase;       // clip levels below belong to the target underneath
        bool layer;
        const Image* image;  // the render target's picture
    };
    struct ClipLevel {
        raster::PixelRect bounds;
        const uint8_t* mask;
    };
    struct MaskBuffer {
        std::vector<uint8_t> pixels;
        int stride = 0;
        raster::PixelRect dirty;  // outside it every value is 0
    };
    struct Converted {
        std::weak_ptr<const PixelBuffer> source;
        std::vector<uint32_t> pixels;
        uint64_t lastUse = 0;
    };

    const Surface& surface() const { return _surfaces.back(); }
    // The mask of clip level `level`, all 0, for a surface of that size.
    MaskBuffer& maskForLevel(size_t level, int width, int height);
    raster::Target target();
    AffineTransform toPixels(const AffineTransform& transform) const;
    const uint32_t* texelsOf(Texture2D* texture);
    void fillTextured(raster::Paint& paint, const Vec2 corners[4], const Vec2 texels[4]);
    // Draws an upright, scaled picture from a file from its copy at rest;
    // false when it is to be drawn as it is.
    bool drawCopyAtRest(Texture2D* texture, raster::Paint& paint, const Vec2 corners[4], const Vec2 texels[4]);
    void fillPath(const AffineTransform& transform, const Color4F& color, bool antialiased, const BlendFunc& blend);
    int arcSegments(float radius, const AffineTransform& m) const;
    void addCircle(const Vec2& center, float radius, int segments);
    void addStrokePiece(const Vec2& a, const Vec2& b, float halfWidth, bool roundCaps, int capSegments);
    void endContour();
    void resetTargets();
    // The frame is cleared lazily: not at all when the first thing drawn
    // covers it opaquely.
    void clearNow() const;
    bool coversFrame(const Vec2 corners[4]) const;

    int _width = 0, _height = 0;
    mutable std::vector<uint32_t> _frame;
    mutable bool _clearPending = false;
    uint32_t _clearColor = 0;
    uint64_t _frames = 0;
    int _draws = 0;

    std::vector<Surface> _surfaces;
    std::vector<std::vector<uint32_t>> _layers;
    int _layersUsed = 0;  // this frame

    std::vector<ClipLevel> _clips;
    // One mask per clip level; the stencil being written marks the next one.
    std::vector<MaskBuffer> _masks;
    MaskBuffer* _stencilMask = nullptr;
    bool _writingStencil = false;
    bool _stencilInverted = false;
    float _stencilThreshold = 1;
    int _ignoredStencils = 0;

    raster::PathFiller _filler;
    std::vector<Vec2> _path;
    std::vector<int> _contours;

    std::unordered_map<const PixelBuffer*, Converted> _converted;
    PictureCopies _copies;
    std::vector<raster::PictureDraw> _pictureDraws;  // reused by drawTexturedSquares
    // The copies by size drawTexturedSquares found for one texture this frame.
    struct SquareCopies {
        static constexpr int kSides = 64;
        const uint32_t* texels = nullptr;
        const PixelBuffer* source = nullptr;
        uint64_t frame = 0;
        const raster::Picture* bySide[kSides] = {};
    };
    SquareCopies _squareCopies;
};

}  // namespace engine
