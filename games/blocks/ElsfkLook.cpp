/*
 * Turns a cell colour or a piece kind into a picture path or a screen position through fixed
 * tables. Both lookups check the index first, so a bad value shows entry 0 and does not read past
 * the table.
 */
#include "games/blocks/ElsfkLook.h"

#include "games/blocks/ElsfkRules.h"

namespace blocks {

const char* cellPicture(int colour) {
    static const char* const pictures[kColours] = {"gameScene/red.png", "gameScene/blue.png", "gameScene/yellow.png",
                                                   "gameScene/green.png", "gameScene/purple.png"};
    return pictures[colour >= 0 && colour < kColours ? colour : 0];
}

engine::Vec2 previewSlot(int kind, bool taskMode, bool firstSpawn) {
    // Per kind: endless first, endless update, task first, task update.
    static const engine::Vec2 slots[kKinds][4] = {
        {{493, 470}, {493, 450}, {493, 495}, {493, 450}},
        {{505, 465}, {505, 442}, {505, 493}, {505, 450}},
        {{484, 468}, {483, 415}, {484, 495}, {483, 434}},
        {{495, 465}, {495, 435}, {495, 500}, {495, 445}},
        {{490, 465}, {495, 435}, {490, 500}, {495, 445}},
        {{505, 470}, {505, 450}, {505, 493}, {505, 455}},
        {{505, 470}, {505, 450}, {505, 495}, {505, 455}},
    };
    const int k = kind >= 0 && kind < kKinds ? kind : 0;
    // The mode picks a pair of columns and the spawn picks one within it: a later task spawn reads
    // 2 + 1 = 3, which for kind 2 is (483, 434).
    return slots[k][(taskMode ? 2 : 0) + (firstSpawn ? 0 : 1)];
}

}  // namespace blocks
