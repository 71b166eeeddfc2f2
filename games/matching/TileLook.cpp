/*
 * Works out picture names, scales and positions from a level, a kind or a path, taking both scales
 * and line positions from the level's geometry so that lines and tiles agree in either layout.
 */
#include "games/matching/TileLook.h"

#include <cstdlib>

namespace matching {

std::string fruitPicture(int kind) { return "images/fruit_" + std::to_string(kind) + ".png"; }

float tileScale(int level) { return geometryOf(level).small ? 0.825f : 0.675f; }
float squareScale(int level) { return geometryOf(level).small ? 0.825f : 0.7125f; }
float selectedScale(int level) { return geometryOf(level).small ? 0.975f : 0.825f; }

std::vector<LineSegment> lineSegments(int level, const std::vector<TileCell>& path) {
    std::vector<LineSegment> segments;
    for (size_t i = 1; i < path.size(); ++i) {
        const TileCell a = path[i - 1], b = path[i];
        const engine::Vec2 pa = cellCentre(level, a), pb = cellCentre(level, b);
        LineSegment s;
        if (a.x == b.x) {
            s.picture = look::kLineVertical;
            s.at = engine::Vec2(pb.x, (pa.y + pb.y) / 2);
            // The + 1 counts both end cells: rows 2 to 5 span four cells, so the scale is 4 ·
            // 0.1875 = 0.75.
            s.scaleY = (std::abs(b.y - a.y) + 1) * 0.1875f;
        } else if (a.y == b.y) {
            s.picture = look::kLineHorizontal;
            s.at = engine::Vec2((pa.x + pb.x) / 2, pb.y);
            s.scaleX = (std::abs(b.x - a.x) + 1) * 0.1875f;
        } else {
            // Cells that share neither column nor row give no picture, so the result can be
            // shorter than path.size() - 1.
            continue;
        }
        segments.push_back(s);
    }
    return segments;
}

namespace look {

const char* starName(int star) {
    switch (star) {
        case 1: return "starLight1";
        case 2: return "starLight2";
        default: return "starLight3";
    }
}

engine::Vec2 starPlace(int star, float height) {
    switch (star) {
        case 1: return {85.125f, height - 63.5f};
        case 2: return {51.125f, height - 85.5f};
        default: return {12.125f, height - 90.f};
    }
}

}  // namespace look
}  // namespace matching
