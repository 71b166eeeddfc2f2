#include "tools/wheel_check/WheelCheck.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <map>
#include <numeric>
#include <sstream>

#include "games/wheel/JfczLook.h"
#include "games/wheel/JfczPlay.h"
#include "games/wheel/JfczRules.h"

namespace wheel::check {

namespace {

using engine::Rect;
using engine::Size;
using engine::Vec2;

constexpr int kFramesPerTick = 6;  // 60 frames a second, a tick every 0.1 s
constexpr float kFrameSeconds = 1.0f / 60;
constexpr int kPulseTicks = 60;  // the pulse's period, 6 s

// The frames at which a pin launched for tick n may stick: one frame before
// the tick to one frame after the next tick.
std::vector<float> stickTimes(int tick) {
    std::vector<float> times;
    for (int frame = -1; frame <= kFramesPerTick + 1; ++frame)
        times.push_back(static_cast<float>(tick) * kTickSeconds + static_cast<float>(frame) * kFrameSeconds);
    return times;
}

// The wheel's rotation after tick n, whole degrees in [0, 360).
int rotationKey(const LevelSetup& s, int tick) {
    const long r = std::lround(s.angle + static_cast<float>(tick - 1) * s.speed) % 360;
    return static_cast<int>(r < 0 ? r + 360 : r);
}

struct Level {
    LevelSetup setup;
    Size picture;
    Vec2 centre = look::kWheelCentre;
    float radius = wheelRadius(look::kDesignHeight);
    bool pulses = false;
    int period = 0;  // ticks until rotation and pulse repeat together

    Level(int level, const Options& options) : setup(setupLevel(level)), picture(options.pinSide, options.pinSide) {
        pulses = options.pulse && setup.pulse > 0;
        const int step = std::abs(static_cast<int>(std::lround(setup.speed)));
        const int turn = 360 / std::gcd(step, 360);
        period = pulses ? std::lcm(turn, kPulseTicks) : turn;
    }

    std::vector<Vec2> startPlaces() const {
        std::vector<Vec2> places;
        for (float a : startPinAngles(setup.kind, setup.startCount)) places.push_back(onCircle(centre, radius, a));
        return places;
    }

    // The start pins' boxes at time t.
    std::vector<Rect> startBoxes(const std::vector<Vec2>& places, float t) const {
        std::vector<Rect> boxes;
        const float f = pulses ? pulseFraction(t) : 0;
        for (const Vec2& place : places) {
            const Vec2 at = pulses ? pulsePosition(place, centre, f) : place;
            boxes.push_back(pinBox(at, picture, pulses ? pulsePinScale(setup.pulse, f) : kPinScale));
        }
        return boxes;
    }

    Vec2 pointOf(int key) const { return attachPoint(centre, radius, static_cast<float>(key)); }

    // A pin launched for this tick clears every start pin at every frame it
    // may stick at.
    bool clearOfStartPins(const std::vector<Vec2>& places, int tick) const {
        const Rect pin = pinBox(pointOf(rotationKey(setup, tick)), picture, kNewPinScale);
        if (!pulses) return firstHit(pin, startBoxes(places, 0)) < 0;
        for (float t : stickTimes(tick))
            if (firstHit(pin, startBoxes(places, t)) >= 0) return false;
        return true;
    }

    bool conflict(int keyA, int keyB) const {
        const Vec2 a = pointOf(keyA), b = pointOf(keyB);
        return pinBox(a, picture, kNewPinScale).intersectsRect(pinBox(b, picture, kPinScale)) ||
               pinBox(b, picture, kNewPinScale).intersectsRect(pinBox(a, picture, kPinScale));
    }
};

using Graph = std::vector<std::vector<bool>>;

// The largest set of nodes no two of which conflict, for up to 64 nodes:
// branch on the first candidate (take it, or leave it when it has
// neighbours), bounded by what is left. Stops early at `enough`.
void largestSmall(const std::vector<uint64_t>& neighbours, uint64_t candidates, uint64_t chosen, int count, int enough,
                  int& best, uint64_t& bestSet) {
    if (count > best) {
        best = count;
        bestSet = chosen;
    }
    if (best >= enough || candidates == 0) return;
    if (count + __builtin_popcountll(candidates) <= best) return;
    const int v = __builtin_ctzll(candidates);
    const uint64_t bit = uint64_t{1} << v;
    largestSmall(neighbours, candidates & ~bit & ~neighbours[v], chosen | bit, count + 1, enough, best, bestSet);
    if (neighbours[v] & candidates) largestSmall(neighbours, candidates & ~bit, chosen, count, enough, best, bestSet);
}

// The largest independent set of nodes on a circle (in angle order) whose
// conflicts reach at most `band` places either way: the choice within the
// first `band` nodes is tried every way, then a dynamic programme runs round
// the rest with the choices among the last `band` nodes as its state (bit k:
// node i - 1 - k chosen), checking the last nodes against the first ones.
std::vector<int> largestBanded(const Graph& g, int band) {
    const int m = static_cast<int>(g.size());
    const uint32_t full = (1u << band) - 1;
    std::vector<int> bestNodes;
    std::vector<std::vector<int>> value(m + 1, std::vector<int>(full + 1));
    std::vector<std::vector<uint32_t>> previous(m + 1, std::vector<uint32_t>(full + 1));
    for (uint32_t first = 0; first <= full; ++first) {
        bool independent = true;
        for (int a = 0; a < band && independent; ++a)
            for (int b = a + 1; b < band; ++b)
                if ((first >> a & 1) && (first >> b & 1) && g[a][b]) independent = false;
        if (!independent) continue;
        uint32_t start = 0;
        for (int j = 0; j < band; ++j)
            if (first >> j & 1) start |= 1u << (band - 1 - j);
        for (auto& row : value) std::fill(row.begin(), row.end(), -1);
        value[band][start] = __builtin_popcount(first);
        for (int i = band; i < m; ++i) {
            for (uint32_t state = 0; state <= full; ++state) {
                const int v = value[i][state];
                if (v < 0) continue;
                const uint32_t skip = (state << 1) & full;
                if (v > value[i + 1][skip]) {
                    value[i + 1][skip] = v;
                    previous[i + 1][skip] = state;
                }
                bool free = true;
                for (int k = 0; k < band && free; ++k)
                    if ((state >> k & 1) && g[i][i - 1 - k]) free = false;
                for (int j = 0; j < band && free; ++j)
                    if ((first >> j & 1) && g[i][j]) free = false;
                if (!free) continue;
                if (v + 1 > value[i + 1][skip | 1u]) {
                    value[i + 1][skip | 1u] = v + 1;
                    previous[i + 1][skip | 1u] = state;
                }
            }
        }
        uint32_t state = 0;
        for (uint32_t s = 0; s <= full; ++s)
            if (value[m][s] > value[m][state]) state = s;
        if (value[m][state] <= static_cast<int>(bestNodes.size())) continue;
        std::vector<int> nodes;
        for (int i = m; i > band; --i) {
            if (state & 1u) nodes.push_back(i - 1);
            state = previous[i][state];
        }
        for (int j = 0; j < band; ++j)
            if (first >> j & 1) nodes.push_back(j);
        bestNodes = nodes;
    }
    return bestNodes;
}

// The largest set of free angles (indices into `keys`) that can hold pins
// together; stops once it has `enough` when the search allows.
std::vector<int> largestTogether(const Level& level, const std::vector<int>& keys, int enough) {
    const int m = static_cast<int>(keys.size());
    Graph g(m, std::vector<bool>(m, false));
    for (int a = 0; a < m; ++a)
        for (int b = a + 1; b < m; ++b) g[a][b] = g[b][a] = level.conflict(keys[a], keys[b]);
    if (m <= 64) {
        std::vector<uint64_t> neighbours(m, 0);
        for (int a = 0; a < m; ++a)
            for (int b = 0; b < m; ++b)
                if (g[a][b]) neighbours[a] |= uint64_t{1} << b;
        const uint64_t all = m == 64 ? ~uint64_t{0} : (uint64_t{1} << m) - 1;
        int best = 0;
        uint64_t bestSet = 0;
        largestSmall(neighbours, all, 0, 0, enough, best, bestSet);
        std::vector<int> nodes;
        for (int v = 0; v < m; ++v)
            if (bestSet >> v & 1) nodes.push_back(v);
        return nodes;
    }
    int band = 0;
    for (int a = 0; a < m; ++a)
        for (int b = a + 1; b < m; ++b)
            if (g[a][b]) band = std::max(band, std::min(b - a, m - (b - a)));
    band = std::max(band, 1);
    if (band > 14 || 2 * band >= m) return {};  // too crowded to search this way
    return largestBanded(g, band);
}

// Attaches at the ticks where the angle is in `wanted` (any when null) and
// the pin clears the start pins and the pins already on; stops with `need`
// pins or after a whole period without one.
std::vector<int> runInTime(const Level& level, const std::vector<Vec2>& places, int need,
                           const std::vector<bool>* wanted) {
    std::vector<int> ticks;
    std::vector<Rect> attached;
    int idle = 0;
    for (int tick = 1; static_cast<int>(ticks.size()) < need && idle < level.period; ++tick, ++idle) {
        const int key = rotationKey(level.setup, tick);
        if (wanted && !(*wanted)[key]) continue;
        if (!level.clearOfStartPins(places, tick)) continue;
        const Vec2 at = level.pointOf(key);
        if (firstHit(pinBox(at, level.picture, kNewPinScale), attached) >= 0) continue;
        attached.push_back(pinBox(at, level.picture, kPinScale));
        ticks.push_back(tick);
        idle = 0;
    }
    return ticks;
}

}  // namespace

LevelResult checkLevel(int levelNumber, const Options& options) {
    LevelResult result;
    result.level = levelNumber;
    const Level level(levelNumber, options);
    result.pins = level.setup.launches;
    const std::vector<Vec2> places = level.startPlaces();

    std::map<int, bool> visited;  // angle key -> free at some tick
    for (int tick = 1; tick <= level.period; ++tick) {
        bool& free = visited[rotationKey(level.setup, tick)];
        free = free || level.clearOfStartPins(places, tick);
    }
    result.positions = static_cast<int>(visited.size());
    std::vector<int> freeKeys;
    for (const auto& [key, free] : visited)
        if (free) freeKeys.push_back(key);
    result.freePositions = static_cast<int>(freeKeys.size());

    std::vector<int> ticks = runInTime(level, places, result.pins, nullptr);
    result.mostPins = static_cast<int>(ticks.size());
    if (static_cast<int>(ticks.size()) < result.pins) {
        const std::vector<int> together = largestTogether(level, freeKeys, result.pins);
        result.mostPins = std::max(result.mostPins, static_cast<int>(together.size()));
        if (static_cast<int>(together.size()) >= result.pins) {
            std::vector<bool> wanted(360, false);
            for (int i : together) wanted[freeKeys[i]] = true;
            ticks = runInTime(level, places, result.pins, &wanted);
        }
    }
    if (static_cast<int>(ticks.size()) < result.pins) {
        char why[160];
        std::snprintf(why, sizeof why, "%d pins, %d of %d angles free, at most %d stick together", result.pins,
                      result.freePositions, result.positions, result.mostPins);
        result.problem = why;
        return result;
    }
    result.problem = playRun(levelNumber, ticks, options);
    result.passed = result.problem.empty();
    if (result.passed) result.ticks = ticks;
    return result;
}

Report checkLevels(int first, int last, const Options& options) {
    Report report;
    for (int level = first; level <= last; ++level) {
        report.levels.push_back(checkLevel(level, options));
        if (!report.levels.back().passed) report.failed.push_back(level);
    }
    return report;
}

std::string playRun(int levelNumber, const std::vector<int>& ticks, const Options& options) {
    const Level level(levelNumber, options);
    // Colours do not matter here.
    JfczPlay play(levelNumber, level.picture, level.centre, level.radius, kNewSceneAngle,
                  [](int lo, int) { return lo; });
    const std::vector<Vec2> places = level.startPlaces();
    auto placeAt = [&](float t) {
        if (!level.pulses) return;
        const float f = pulseFraction(t);
        for (int i = 0; i < play.startCount(); ++i)
            play.placeStartPin(i, pulsePosition(places[i], level.centre, f), pulsePinScale(level.setup.pulse, f));
    };
    int tick = 0;
    for (std::size_t k = 0; k < ticks.size(); ++k) {
        if (ticks[k] <= tick) return "the attach ticks do not rise";
        while (tick < ticks[k]) {
            play.tick();
            ++tick;
        }
        const std::optional<int> ticket = play.tap();
        if (!ticket) return "no pin to launch at tick " + std::to_string(tick);
        for (float t : level.pulses ? stickTimes(tick) : std::vector<float>{0}) {
            placeAt(t);
            if (play.hitAt() >= 0) {
                char why[96];
                std::snprintf(why, sizeof why, "pin %zu at tick %d touches wheel pin %d", k + 1, tick, play.hitAt());
                return why;
            }
        }
        const Attachment a = play.attach(*ticket);
        if (a.kind != Attachment::Kind::Attached && a.kind != Attachment::Kind::Won)
            return "pin " + std::to_string(k + 1) + " did not attach: " + play.text();
    }
    if (play.state() != PlayState::Won) return "the level is not won after " + std::to_string(ticks.size()) + " pins";
    return "";
}

float pinSideFromManifest(const std::string& manifestPath) {
    std::ifstream in(manifestPath);
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream words(line);
        std::string name, size;
        if (!(words >> name >> size) || name != look::kPin) continue;
        int w = 0, h = 0;
        if (std::sscanf(size.c_str(), "%dx%d", &w, &h) == 2 && w == h && w > 0) return static_cast<float>(w);
        return 0;
    }
    return 0;
}

}  // namespace wheel::check
