/*
 * Sets up a star sprite from its colour's picture at its cell's grid position, and swaps the
 * picture when the colour changes.
 */
#include "games/stars/Star.h"

#include "engine/base/Create.h"
#include "games/stars/StarLook.h"

Star* Star::create(int colour, int column, int row) {
    return engine::createWithInit<Star>(colour, column, row);
}

bool Star::init(int colour, int column, int row) {
    // Colour, cell and position are set only once the picture has loaded.
    if (!initWithFile(stars::starPicture(colour))) return false;
    _colour = colour;
    setScale(stars::kStarScale);
    _column = column;
    _row = row;
    setAnchorPoint(engine::Vec2(0, 0));
    setPosition(stars::positionOfItem(column, row));
    return true;
}

void Star::setStarColor(int colour) {
    _colour = colour;
    setTexture(stars::starPicture(colour));
    setScale(stars::kStarScale);
}
