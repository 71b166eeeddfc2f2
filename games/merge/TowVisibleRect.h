#pragma once
// The visible rectangle of the GL view (design points), refreshed on every
// call; the merge boards take their side from its width.
#include "engine/base/Geometry.h"

class TowVisibleRect {
public:
    static engine::Rect getVisibleRect();

private:
    static engine::Rect s_visibleRect;
};
