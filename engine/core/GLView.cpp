/*
 * Maps a frame in pixels onto a design area in points and converts positions between the two. The
 * setters store their input and then run updateDesignResolution, which derives the scales, the
 * adjusted design size and the viewport that the getters and conversions read. The requested size
 * is kept apart from the adjusted one, so a later frame change starts again from what was asked
 * for. Until a design size is set, both scales stay 1 and a conversion only flips y.
 */
#include "engine/core/GLView.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "engine/base/Log.h"

namespace engine {
namespace {
GLContextAttrs gContextAttrs;
}

GLView* GLView::create(const std::string& viewName) { return createWithRect(viewName, Rect(0, 0, 540, 960)); }

GLView* GLView::createWithRect(const std::string& viewName, const Rect& rect) {
    auto* view = new (std::nothrow) GLView();
    // A failed allocation gives null here instead of throwing. A view that refuses its rect is
    // deleted, and the caller gets null in both cases.
    if (view && view->initWithRect(viewName, rect)) {
        view->autorelease();
        return view;
    }
    delete view;
    return nullptr;
}

void GLView::setGLContextAttrs(const GLContextAttrs& attrs) { gContextAttrs = attrs; }
GLContextAttrs GLView::getGLContextAttrs() { return gContextAttrs; }

bool GLView::initWithRect(const std::string& viewName, const Rect& rect) {
    if (rect.size.width <= 0 || rect.size.height <= 0) {
        log("GLView: refused a frame of %gx%g", rect.size.width, rect.size.height);
        return false;
    }
    _viewName = viewName;
    // Only the size of the rect counts; its origin is ignored.
    setFrameSize(rect.size.width, rect.size.height);
    return true;
}

void GLView::setFrameSize(float width, float height) {
    _frameSize = Size(width, height);
    if (_designSize.width == 0 && _designSize.height == 0) _viewPort = Rect(0, 0, width, height);
    updateDesignResolution();
}

void GLView::setDesignResolutionSize(float width, float height, ResolutionPolicy policy) {
    if (width <= 0 || height <= 0) {
        log("GLView: refused a design resolution of %gx%g", width, height);
        return;
    }
    _requestedDesignSize = Size(width, height);
    _policy = policy;
    updateDesignResolution();
}

void GLView::updateDesignResolution() {
    const Size req = _requestedDesignSize;
    // Guards the divisions below; on return the earlier scales and viewport stay as they were.
    if (req.width <= 0 || req.height <= 0 || _frameSize.width <= 0 || _frameSize.height <= 0) return;
    _designSize = req;
    _scaleX = _frameSize.width / req.width;
    _scaleY = _frameSize.height / req.height;
    switch (_policy) {
        case ResolutionPolicy::NO_BORDER:
            // Frame 540x960 with design 480x800 gives scales 1.125 and 1.2. The larger one makes
            // the viewport 576 wide, starting at x = -18.
            _scaleX = _scaleY = std::max(_scaleX, _scaleY);
            break;
        case ResolutionPolicy::SHOW_ALL:
            _scaleX = _scaleY = std::min(_scaleX, _scaleY);
            break;
        case ResolutionPolicy::FIXED_HEIGHT:
            _scaleX = _scaleY;
            // Rounded up to whole points: a 320x480 request in a 540x960 frame has scale 2 and
            // becomes 270x480.
            _designSize.width = std::ceil(_frameSize.width / _scaleX);
            break;
        case ResolutionPolicy::FIXED_WIDTH:
            _scaleY = _scaleX;
            _designSize.height = std::ceil(_frameSize.height / _scaleY);
            break;
        case ResolutionPolicy::EXACT_FIT:
        case ResolutionPolicy::UNKNOWN:
            break;
    }
    const float w = _designSize.width * _scaleX;
    const float h = _designSize.height * _scaleY;
    _viewPort = Rect((_frameSize.width - w) / 2, (_frameSize.height - h) / 2, w, h);
}

Size GLView::getVisibleSize() const {
    if (_policy == ResolutionPolicy::NO_BORDER) {
        // Only the part of the design inside the frame: 540 / 1.2 = 450 of 480 points, so the
        // origin below is x = 15.
        return Size(_frameSize.width / _scaleX, _frameSize.height / _scaleY);
    }
    return _designSize.width > 0 ? _designSize : _frameSize;
}

Vec2 GLView::getVisibleOrigin() const {
    if (_policy == ResolutionPolicy::NO_BORDER) {
        const Size v = getVisibleSize();
        return Vec2((_designSize.width - v.width) / 2, (_designSize.height - v.height) / 2);
    }
    return Vec2::ZERO;
}

Vec2 GLView::convertScreenToDesign(const Vec2& screen) const {
    const float x = (screen.x - _viewPort.origin.x) / _scaleX;
    const float yDown = (screen.y - _viewPort.origin.y) / _scaleY;
    const float height = _designSize.height > 0 ? _designSize.height : _frameSize.height;
    return Vec2(x, height - yDown);
}

Vec2 GLView::convertDesignToScreen(const Vec2& design) const {
    const float height = _designSize.height > 0 ? _designSize.height : _frameSize.height;
    return Vec2(design.x * _scaleX + _viewPort.origin.x, (height - design.y) * _scaleY + _viewPort.origin.y);
}

}  // namespace engine
