#pragma once
// The view stand-in: a frame (the screen, in pixels, y down) and a design
// resolution (the points the system lays out in, y up) with the policy that
// maps one onto the other.
#include <string>

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"

namespace engine {

enum class ResolutionPolicy {
    EXACT_FIT,     // both axes stretched independently; everything visible
    NO_BORDER,     // uniform scale filling the frame; edges may be cut
    SHOW_ALL,      // uniform scale showing all; bars where the aspect differs
    FIXED_HEIGHT,  // design height kept, width follows the frame
    FIXED_WIDTH,   // design width kept, height follows the frame
    UNKNOWN,
};

struct GLContextAttrs {
    int red = 8, green = 8, blue = 8, alpha = 8, depth = 24, stencil = 8;
};

class GLView : public Ref {
public:
    // A frame of 540 x 960 pixels.
    static GLView* create(const std::string& viewName);
    static GLView* createWithRect(const std::string& viewName, const Rect& rect);

    static void setGLContextAttrs(const GLContextAttrs& attrs);
    static GLContextAttrs getGLContextAttrs();

    bool initWithRect(const std::string& viewName, const Rect& rect);

    const std::string& getViewName() const { return _viewName; }
    void setFrameSize(float width, float height);
    const Size& getFrameSize() const { return _frameSize; }
    void setDesignResolutionSize(float width, float height, ResolutionPolicy policy);
    // The design size (as adjusted by the fixed-width or -height policies);
    // zero until one is set.
    const Size& getDesignResolutionSize() const { return _designSize; }
    ResolutionPolicy getResolutionPolicy() const { return _policy; }
    Size getVisibleSize() const;
    Vec2 getVisibleOrigin() const;
    float getScaleX() const { return _scaleX; }
    float getScaleY() const { return _scaleY; }
    // Where the design area lands in the frame, in pixels from the top-left.
    const Rect& getViewPortRect() const { return _viewPort; }

    // Frame pixels (y down) to design points (y up), and back.
    Vec2 convertScreenToDesign(const Vec2& screen) const;
    Vec2 convertDesignToScreen(const Vec2& design) const;

    bool isOpenGLReady() const { return true; }
    void end() {}

private:
    void updateDesignResolution();

    std::string _viewName;
    Size _frameSize;
    Size _requestedDesignSize;
    Size _designSize;
    ResolutionPolicy _policy = ResolutionPolicy::UNKNOWN;
    float _scaleX = 1, _scaleY = 1;
    Rect _viewPort;
};

}  // namespace engine
