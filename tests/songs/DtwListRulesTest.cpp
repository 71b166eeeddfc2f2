/*
 * Pins the song list's drag and row rules by calling the rule functions directly, with no screen.
 * The drag tables feed dragEnd a resting holder position, a drag distance and the selected song of
 * an 11-song list, then compare the holder's new rest and the new selection. The other test covers
 * row heights, the store row and the stars read from text.
 */
#include <gtest/gtest.h>

#include "games/songs/DtwListRules.h"

namespace {

TEST(SongListRules, ADragRestsOnWholeRowsRoundingHalvesAwayFromZero) {
    struct Case {
        const char* name;
        float restY, dragDelta;
        int song;
        float holderY;
        int selected;
    };
    const Case cases[] = {
        {"a tap keeps the selection", 310, 0, 3, 310, 3},
        {"74 points stay", 0, 74, 1, 0, 1},
        {"75 points move one row", 0, 75, 1, 155, 2},
        {"224 points move one", 155, 224, 2, 310, 3},
        {"225 points move two", 155, 225, 2, 465, 4},
        {"back by one at -75", 465, -75, 4, 310, 3},
        {"above the first row snaps back to song 1", 155, -300, 2, 0, 1},
        {"past the last row rests on song N - 3", 1240, 400, 9, 1085, 8},
        {"the last row itself", 1085, 150, 8, 1240, 9},
    };
    for (const Case& c : cases) {
        // Holder rests are multiples of 155, but the expected moves fit distance / 150 rounded:
        // 224 / 150 = 1.49 gives one row, 225 / 150 = 1.5 gives two.
        const songs::DragEnd end = songs::dragEnd(c.restY, c.restY + c.dragDelta, c.dragDelta, c.song, 11);
        EXPECT_FLOAT_EQ(end.holderY, c.holderY) << c.name;
        EXPECT_EQ(end.song, c.selected) << c.name;
    }
    // The selection never leaves 1 … N.
    EXPECT_EQ(songs::dragEnd(1550, 1550, 0, 11, 11).song, 11);
    // 149 points would round to one more row, yet song 11 stays selected.
    EXPECT_EQ(songs::dragEnd(1550, 1550, 149, 11, 11).song, 11);
}

TEST(SongListRules, RowsTheirStoreNumbersAndLitStars) {
    EXPECT_FLOAT_EQ(songs::listRowY(1), 635);
    EXPECT_FLOAT_EQ(songs::listRowY(2), 480);
    EXPECT_FALSE(songs::rowOpensStore(51));
    EXPECT_TRUE(songs::rowOpensStore(52));
    struct Case {
        const char* text;
        int lit;
    };
    // Text that is null, empty, not a number or outside 0 to 3 lights no star.
    for (Case c : {Case{"0", 0}, Case{"1", 1}, Case{"2", 2}, Case{"3", 3}, Case{"4", 0}, Case{"-1", 0}, Case{"", 0},
                   Case{nullptr, 0}, Case{"x", 0}})
        EXPECT_EQ(songs::litStars(c.text), c.lit) << (c.text ? c.text : "null");
}

}  // namespace
