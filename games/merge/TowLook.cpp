/*
 * Works out tile colours, positions and offer texts from the arguments and constant data, keeping
 * no state. Most positions are offsets from the visible size, so they follow the screen.
 */
#include "games/merge/TowLook.h"

#include "games/merge/TowColourTable.h"
#include "games/merge/TowProps.h"

namespace merge {

engine::Color3B tileColour(int value) {
    // The last row is the fallback and the loop leaves it out: 8 finds its own row, while 4096 and
    // 8192 match none and keep this one.
    const TowColourRow* row = &kTowColourTable[kTowColourTableSize - 1];
    for (std::size_t i = 0; i + 1 < kTowColourTableSize; ++i)
        if (kTowColourTable[i].value == value) row = &kTowColourTable[i];
    return engine::Color3B(row->r, row->g, row->b);
}

namespace look {

using engine::Size;
using engine::Vec2;

Vec2 scorePosition(Size v) { return Vec2(v.width / 2 + 5, v.height - 60); }
Vec2 towBestPosition(Size v) { return Vec2(v.width / 2 + 145, v.height - 58); }
Vec2 compoundBestPosition(Size v) { return Vec2(v.width / 2 + 150, v.height - 60); }
Vec2 jewelPanelPosition(Size v) { return Vec2(3 * v.width / 4, v.height - 150); }
Vec2 jewelIconPosition(Size v) { return Vec2(3 * v.width / 4 - 60, v.height - 150); }
Vec2 flyStart(Vec2 tile) { return Vec2(tile.x + 27, tile.y + 27); }
Vec2 flyEnd(Size v) { return Vec2(v.width / 2 - 10, v.height / 2 + 200); }

Vec2 jewelCountPosition(Size v) { return Vec2(3 * v.width / 4 - 25, v.height - 350); }
Vec2 pausePosition(Size v) { return Vec2(v.width - 70, v.height - 420); }
// Buttons stand 100 apart: at a width of 640, kinds 1, 2 and 3 are at x = 60, 160 and 260.
Vec2 propPosition(Size v, int kind) { return Vec2(v.width / 4 + 100 * (kind - 2), v.height - 350); }
// The dot stands 40 right of its button and 15 above it (x = 100 for kind 1 at a width of 640),
// and the count shares its x.
Vec2 countDotPosition(Size v, int kind) { return Vec2(v.width / 4 - 60 + 100 * (kind - 1), v.height - 335); }
Vec2 countPosition(Size v, int kind) { return Vec2(v.width / 4 - 60 + 100 * (kind - 1), v.height - 332); }

const char* offerText(int kind) {
    switch (kind) {
        case kBomb: return "是否用5钻石购买5个'炸弹'道具?";
        case kReorder: return "是否用5钻石购买5个'重新\n排列'道具?";
        case kUndo: return "是否用5钻石购买5个'返回\n上一步'道具?";
        default: return "";
    }
}

}  // namespace look
}  // namespace merge
