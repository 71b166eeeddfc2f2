/*
 * Adds the header's pictures and number labels to a screen once, in build(), and keeps the two
 * labels for update() to refresh. Before build() both pointers are null and update() has no
 * effect.
 */
#include "games/merge/TowHeader.h"

#include <string>

#include "engine/core/Director.h"
#include "engine/scene/AddIfMade.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"
#include "games/merge/TowLook.h"

using engine::Vec2;
namespace look = merge::look;

namespace {

engine::Label* digits(int value) {
    auto* label = engine::Label::createWithCharMap(look::kDigits, look::kDigitWidth, look::kDigitHeight, '0');
    if (label) label->setString(std::to_string(value));
    return label;
}

void showNumber(engine::Label* label, int value) {
    const std::string text = std::to_string(value);
    // Comparing first keeps a call on every frame from setting the same text again.
    if (label && label->getString() != text) label->setString(text);
}

}  // namespace

void TowHeader::build(engine::Node* screen, const Vec2& bestAt, int storedBest, bool shrinkLong) {
    const engine::Size v = engine::Director::getInstance()->getVisibleSize();
    _shrinkLong = shrinkLong;
    engine::addIfMade(screen, engine::Sprite::create(look::kBackground), Vec2(v.width / 2, v.height / 2), 0.75f);
    _score = engine::addIfMade(screen, digits(0), look::scorePosition(v));
    _best = engine::addIfMade(screen, digits(storedBest), bestAt);
    engine::addIfMade(screen, engine::Sprite::create(look::kJewelPanel), look::jewelPanelPosition(v), 0.75f);
    engine::addIfMade(screen, engine::Sprite::create(look::kJewelIcon), look::jewelIconPosition(v), 0.75f);
}

void TowHeader::update(int score, int storedBest) {
    showNumber(_score, score);
    // Below the stored best the label is left as it was: with a best of 500 it still shows 500 at
    // a score of 499.
    if (score >= storedBest) showNumber(_best, score);
    if (!_shrinkLong) return;
    // The limit itself keeps its full size: 9999 is not shrunk, 10000 is.
    if (_score && score > look::kLongNumber) _score->setScale(look::kLongNumberScale);
    if (_best && storedBest > look::kLongNumber) _best->setScale(look::kLongNumberScale);
}
