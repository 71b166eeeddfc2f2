/*
 * Turns cells, colours and group sizes into what a play screen shows and plays: positions, picture
 * names, burst colours, message texts and sound timings. Each result depends on the arguments
 * alone and no state is kept, so the functions can be called in any order.
 */
#include "games/stars/StarLook.h"

#include <cstdio>

namespace stars {

engine::Vec2 positionOfItem(int column, int row) {
    return engine::Vec2(kStarSide * column, kStarSide * row + 105.0f);
}

engine::Vec2 colourMenuPosition(engine::Vec2 star) {
    // Columns 0 to 3 (x up to 162) open to the right and columns 7 to 9 (x from 378) to the left;
    // columns 4 to 6 fall through to the small offset.
    if (star.x < 170) return engine::Vec2(star.x + 170, star.y + 82);
    if (star.x > 370) return engine::Vec2(star.x - 170, star.y + 82);
    return engine::Vec2(star.x + 27, star.y + 82);
}

const char* starPicture(int colour) {
    switch (colour) {
        case kBlue: return "game/star_blue.png";
        case kGreen: return "game/star_green.png";
        case kPurple: return "game/star_purple.png";
        case kRed: return "game/star_red.png";
        default: return "game/star_yellow.png";
    }
}

engine::Color4F getColor4F(int colour) {
    auto rgb = [](int r, int g, int b, float a) { return engine::Color4F(r / 255.0f, g / 255.0f, b / 255.0f, a); };
    switch (colour) {
        case kBlue: return rgb(123, 164, 255, 1);
        case kGreen: return rgb(69, 208, 90, 1);
        case kPurple: return rgb(212, 129, 255, 1);
        case kRed: return rgb(228, 77, 120, 1);
        case kYellow: return rgb(255, 200, 86, 1);
        default: return rgb(255, 255, 255, 0);
    }
}

namespace {
std::string format2(const char* pattern, int a, int b) {
    // Both message texts fit with two full-length ints; a longer pattern would be cut at 95 bytes,
    // still terminated. The pattern must take exactly two ints.
    char text[96];
    std::snprintf(text, sizeof text, pattern, a, b);
    return text;
}
}  // namespace

std::string removalMessage(StarMode mode, int n, int score) {
    return format2(mode == StarMode::Level ? "消除%d颗星星,得分:%d " : "消除%d颗星星,得分:%d", n, score);
}

std::string bonusMessage(int starsLeft, int bonus) { return format2("剩余%d颗星星,奖励:%d", starsLeft, bonus); }

std::vector<int> popSoundTicks(int n) {
    if (n <= 3) return {};
    if (n == 4) return {2};
    if (n == 5) return {2, 3};
    if (n == 6) return {2, 3, 5};
    // Seven stars or seventy give the same four later pops.
    return {2, 3, 4, 6};
}

int praiseKind(int n) {
    if (n >= 7) return 2;
    if (n >= 5) return 1;
    return 0;
}

}  // namespace stars
