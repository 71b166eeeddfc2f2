/*
 * Keeps one run of a song as plain values and reports each change for the caller to show.
 * startGame() fills the tile list; tick() then advances the distance, drops tiles that have left
 * the bottom and adds the second pass, while tap() recolours tiles in the same list, so a position
 * holds only until the next removal. A tap on a tall black tile opens a hold, which growHold()
 * lengthens and releaseHold() scores. Once _finished is set, tick() and tap() change nothing.
 */
#include "games/songs/DtwPlay.h"

#include <algorithm>
#include <initializer_list>

namespace songs {

void Countdown::start() {
    _countdown = 3;
    _running = true;
}

// Counts once per call: 3, 2 and 1 show the number, 0 shows Go, -1 and -2 leave out.show at its
// default, and -3 asks for the restart, so a full countdown takes seven calls.
Countdown::Step Countdown::step() {
    Step out;
    out.number = _countdown;
    if (_countdown > 0) {
        out.show = Show::Number;
    } else if (_countdown == 0) {
        out.show = Show::Go;
    } else if (_countdown < -2) {
        out.show = Show::Restart;
        _running = false;
        // The decrement below turns this into 3, the value stop() also leaves.
        _countdown = 4;
    }
    --_countdown;
    return out;
}

void Countdown::stop() {
    _running = false;
    _countdown = 3;
}

Play::Play(const Song& song, const engine::Size& window)
    : _sequence(song, window.height / 4), _window(window), _rowH(window.height / 4) {}

void Play::startGame() {
    _tiles.push_back(startTile(_window));
    _sequence.buildPass1();
    appendTiles(0);
}

void Play::appendTiles(std::size_t firstRow) {
    for (std::size_t i = firstRow; i < _sequence.rows.size(); ++i) {
        for (const Tile& t : tilesOfRow(_sequence.rows[i], _window)) _tiles.push_back(t);
    }
    // Marks the rows already turned into tiles, so the second pass appends only its own.
    _rowsTurned = _sequence.rows.size();
}

bool Play::isBlack(int position) const {
    return position >= 0 && position < static_cast<int>(_tiles.size()) &&
           _tiles[position].colour == TileColour::Black;
}

TickResult Play::tick(float holderY) {
    TickResult out;
    out.holderY = holderY;
    if (_finished) return out;
    const Song& song = _sequence.song();
    const int R = rowsPerPass(song);
    const float s1 = pass1SecondsPerRow(song), s2 = pass2SecondsPerRow(song);

    _distance = static_cast<float>(_distance + static_cast<double>(_rowH) / _secondsPerRowNow * kTickSeconds);
    if (!_pass2Music && _distance >= (_sequence.pass2Row - 1) * _rowH) {
        _pass2Music = true;
        _sequence.bonusPhase = false;
        out.startPass2Music = true;
    }
    if (_distance >= R * _rowH && !_pass2Built) {
        _sequence.bonusPhase = true;
        _pass2Built = true;
        out.builtPass2 = true;
        out.firstNewTile = _tiles.size();
        _sequence.buildPass2();
        appendTiles(_rowsTurned);
    }
    // A segmented song changes pace by distance, 22.5 rows past the first pass; any other changes
    // when the second music starts.
    if (isSegmented(song)) {
        _secondsPerRowNow = static_cast<double>(_distance) >= (R + 22.5) * static_cast<double>(_rowH) ? s2 : s1;
    } else {
        _secondsPerRowNow = _pass2Music ? s2 : s1;
    }
    if (_distance >= _window.height / 2 + _sequence.songLength) {
        out.ended = true;
        finish();
        return out;
    }

    // The oldest four list positions; a removal does not re-read its place.
    for (int i = 0; i < 4; ++i) {
        if (_tiles.size() <= 4) break;
        const Tile& t = _tiles[i];
        const float y = holderY + t.box.getMinY();
        const float h = t.box.size.height;
        ListStep step;
        // Valid at the moment of this step: after position 0 is removed, the next step looks at
        // position 1, which was 2 before. The caller must apply the steps in order.
        step.position = i;
        if (t.colour == TileColour::Black && y + _rowH < -1 && !out.missed) {
            step.miss = true;
            out.missed = true;
        }
        // With rows 200 high, a single tile goes once its bottom is below -201 and a hold 400 high
        // below -601, though a hold still black counts as missed from -201 on.
        step.removed = h <= _rowH ? y + _rowH < -1 : y + h + _rowH < -1;
        if (step.miss || step.removed) out.steps.push_back(step);
        if (step.removed) _tiles.erase(_tiles.begin() + i);
    }

    out.holderY = static_cast<float>(holderY - static_cast<double>(_rowH) / _secondsPerRowNow * kTickSeconds);

    _progress = _distance / _sequence.songLength * 100;
    // Each star needs the one before it, and the first two are given only within one percent above
    // their mark; _nextStar prevents a repeat while progress stays there.
    if (_progress >= 30 && _progress < 31 && _nextStar == 1) out.star = 1;
    else if (_progress >= 60 && _progress < 61 && _nextStar == 2) out.star = 2;
    else if (_progress >= 80 && _nextStar == 3) out.star = 3;
    if (out.star) {
        _nextStar = out.star + 1;
        _stars = out.star;
    }
    return out;
}

// Finds a black neighbour when the finger is within the margin of the tile's edge, taking list
// positions 4 apart as one row apart. 0 means none, so position 0 is never returned. The outer
// columns try below and above first, the middle ones the sides.
int Play::faultRate(int position, const engine::Vec2& p) const {
    const Tile& t = _tiles[position];
    const float x = t.box.getMinX(), y = t.box.getMinY(), w = t.box.size.width, h = t.box.size.height;
    const float m = kNearMissMargin;
    auto name = [this](bool near, int candidate) { return near && candidate > 0 && isBlack(candidate) ? candidate : 0; };
    const int below = name(p.y - m < y && position - 4 > 0, position - 4);
    const int above = name(p.y + m > y + h, position + 4);
    const int right = name(p.x + m > x + w, position + 1);
    const int left = name(p.x - m < x, position - 1);
    auto first = [](std::initializer_list<int> candidates) {
        for (int c : candidates)
            if (c) return c;
        return 0;
    };
    if (p.x < _window.width / 4) return first({below, above, right});
    if (p.x > _window.width * 3 / 4) return first({below, above, left});
    return first({left, right, above, below});
}

TapResult Play::tap(const engine::Vec2& p) {
    TapResult out;
    if (_finished) return out;
    if (_countdown.running()) {
        _countdown.stop();
        out.resumed = true;
    }
    const int searched = std::min<int>(kSearchedTiles, static_cast<int>(_tiles.size()));
    int found = -1;
    for (int i = 0; i < searched; ++i) {
        if (_tiles[i].box.containsPoint(p)) {
            found = i;
            break;
        }
    }
    if (found < 0) return out;
    if (_tiles[found].colour != TileColour::Black) {
        if (const int rescued = faultRate(found, p)) found = rescued;
    }
    out.position = found;
    Tile& t = _tiles[found];
    switch (t.colour) {
        case TileColour::Black:
            t.colour = TileColour::Grey;
            t.opacity = 50;
            if (t.box.size.height > _rowH) {
                t.opacity = 150;
                _hold = Hold{};
                _hold.active = true;
                _hold.position = found;
                _hold.holdHeight = t.box.size.height;
                _hold.trailHeight = kHoldHeadHeight + p.y - t.box.getMinY();
                out.kind = TapKind::HoldStart;
            } else {
                _score += 1;
                out.kind = TapKind::Note;
            }
            break;
        case TileColour::White:
            if (_sequence.bonusPhase) {
                out.kind = TapKind::Nothing;
            } else {
                t.colour = TileColour::Red;
                t.opacity = 255;
                out.kind = TapKind::WrongTap;
            }
            break;
        case TileColour::Yellow:
            // Grey sends a second tap to the default case, so the bonus counts once.
            t.colour = TileColour::Grey;
            t.visible = false;
            _score += 3;
            out.kind = TapKind::Bonus;
            break;
        default:
            out.kind = TapKind::Nothing;
            break;
    }
    return out;
}

void Play::growHold() {
    if (!_hold.active) return;
    Hold& h = _hold;
    if (h.trailHeight <= h.holdHeight) {
        // Grows by what one tick scrolls, so with one call per tick the trail's top keeps its
        // height on the screen while the tile moves down.
        h.trailHeight = static_cast<float>(h.trailHeight + static_cast<double>(_rowH) / _secondsPerRowNow * kTickSeconds);
    } else {
        h.trailHeight = h.holdHeight;
    }
    if (h.trailHeight + kHoldHeadHeight / 2 > h.holdHeight) h.trailHeight = h.holdHeight;
    if (h.headY + kHoldHeadHeight / 4 <= h.holdHeight) {
        h.headOpacity = 240;
        h.headY = h.trailHeight;
    }
}

int Play::releaseHold() {
    if (!_hold.active) return 0;
    _hold.active = false;
    // Whole rows held, at least one: with rows 200 high, a trail of 500 scores 2 and one of 150
    // scores 1.
    const int held = std::max(1, static_cast<int>(_hold.trailHeight / _rowH));
    _score += held;
    if (_hold.trailHeight >= _hold.holdHeight - 20) _hold.headOpacity = 0;
    return held;
}

}  // namespace songs
