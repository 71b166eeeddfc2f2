/*
 * Builds the time labels: digits cut from a picture whose first glyph is '0', without zero padding
 * (5 shows as "5"), and a separate font-drawn colon in opaque colour.
 */
#include "games/sudoku/SuduLook.h"

#include <string>

#include "engine/scene/LabelAtlas.h"

namespace sudoku {
namespace look {

engine::Label* timeDigits(int value) {
    return engine::LabelAtlas::create(std::to_string(value), kTimeDigits, kTimeDigitWidth, kTimeDigitHeight, '0');
}

engine::Label* timeColon() {
    auto* colon = engine::Label::createWithTTF(":", kClockFont, kClockColonSize);
    if (colon)
        colon->setTextColor(engine::Color4B(kClockColonColour[0], kClockColonColour[1], kClockColonColour[2], 255));
    return colon;
}

}  // namespace look
}  // namespace sudoku
