/*
 * Builds one tile from a colour square and a digit label. Both get their look from setNum(), which
 * init() calls at its end so that a new tile starts out empty.
 */
#include "games/merge/TowGridItem.h"

#include <string>

#include "engine/base/Create.h"
#include "engine/scene/AddIfMade.h"
#include "engine/scene/Label.h"
#include "engine/scene/LayerColor.h"
#include "games/merge/TowLook.h"

using engine::Vec2;
namespace look = merge::look;

TowGridItem* TowGridItem::createItem(float x) { return engine::createWithInit<TowGridItem>(x); }

bool TowGridItem::init(float x) {
    if (!Node::init()) return false;
    setContentSize(engine::Size(x, x));
    const engine::Color3B empty = merge::tileColour(0);
    // Set in by 5 on each side, so two neighbouring squares stand 10 apart; with x = 100 the
    // square spans 5 to 95.
    _square = engine::addIfMade(this, engine::LayerColor::create(engine::Color4B(empty.r, empty.g, empty.b, 255),
                                                                 x - 10, x - 10),
                                Vec2(5, 5), 1, 0);
    _label = engine::addIfMade(
        this, engine::Label::createWithCharMap(look::kDigits, look::kDigitWidth, look::kDigitHeight, '0'),
        Vec2(x / 2, x / 2), 1, 1);
    setNum(0);
    return true;
}

void TowGridItem::setNum(int v) {
    _num = v;
    // The number is stored above even when a child is missing.
    if (_label) _label->setString(v ? std::to_string(v) : std::string());
    if (_square) _square->setColor(merge::tileColour(v));
}
