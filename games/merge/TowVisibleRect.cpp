/*
 * Rebuilds the shared rectangle from the director's visible origin and size, then returns a copy
 * that later calls do not change.
 */
#include "games/merge/TowVisibleRect.h"

#include "engine/core/Director.h"

engine::Rect TowVisibleRect::s_visibleRect;

engine::Rect TowVisibleRect::getVisibleRect() {
    auto* director = engine::Director::getInstance();
    const engine::Vec2 origin = director->getVisibleOrigin();
    const engine::Size size = director->getVisibleSize();
    s_visibleRect = engine::Rect(origin.x, origin.y, size.width, size.height);
    return s_visibleRect;
}
