#include "tools/songs_tables/SongAuthor.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <random>

#include "tools/songs_tables/SongChecker.h"
#include "tools/songs_tables/SongSummary.h"

namespace songs {

namespace {

constexpr int kMaxAttempts = 20000;

// std::mt19937 gives the same numbers on every platform; the reductions here
// are plain arithmetic so one seed gives the same tables everywhere.
class Draws {
public:
    explicit Draws(uint32_t seed) : _mt(seed) {}
    int below(int n) { return n <= 1 ? 0 : static_cast<int>(_mt() % static_cast<uint32_t>(n)); }
    int between(int lo, int hi) { return hi <= lo ? lo : lo + below(hi - lo + 1); }
    template <typename T>
    void shuffle(std::vector<T>& v) {
        for (int i = static_cast<int>(v.size()) - 1; i > 0; --i) {
            const int j = below(i + 1);
            T held = v[i];
            v[i] = v[j];
            v[j] = held;
        }
    }

private:
    std::mt19937 _mt;
};

// Shares `units` out over the parts one at a time, each to a random part
// still below `cap` (0: no cap). False when the caps leave no room.
bool spread(std::vector<int>& parts, int units, int cap, Draws& draws) {
    for (; units > 0; --units) {
        std::vector<int> open;
        for (int i = 0; i < static_cast<int>(parts.size()); ++i)
            if (cap <= 0 || parts[i] < cap) open.push_back(i);
        if (open.empty()) return false;
        ++parts[open[draws.below(static_cast<int>(open.size()))]];
    }
    return true;
}

struct Entry {
    bool hold = false;
    int length = 1;  // hold rows
};

struct Segment {
    std::vector<Entry> group;  // 1 + extra entries
    int repeats = 1;           // groups laid out in the segment
    int period = 0;            // two-tile period, with one tap entry
    int periodRows = 0;
    int holds() const {
        return static_cast<int>(std::count_if(group.begin(), group.end(), [](const Entry& e) { return e.hold; }));
    }
    int taps() const { return static_cast<int>(group.size()) - holds(); }
    int rows() const {
        if (period > 0) return periodRows;
        int perGroup = 0;
        for (const Entry& e : group) perGroup += e.hold ? e.length : 1;
        return repeats * perGroup;
    }
    bool single() const { return group.size() == 1 && period == 0; }
};

float fourDecimals(double v) { return static_cast<float>(std::round(v * 10000) / 10000); }

Song tableOf(int number, const std::vector<Segment>& segments, const SongSummary& t, Draws& draws) {
    Song song;
    int row = 2;
    song.segmentStartRows.push_back(0);
    for (const Segment& s : segments) {
        song.extraEntries.push_back(static_cast<int>(s.group.size()) - 1);
        song.twoTilePeriods.push_back(s.period);
        song.segmentRows.push_back(s.rows());
        for (const Entry& e : s.group) {
            song.holdFlags.push_back(e.hold);
            song.holdLengths.push_back(e.hold ? e.length : 1);
            song.runLengths.push_back(e.hold ? s.repeats : 1);
        }
        row += s.rows();
        song.segmentStartRows.push_back(row);
        song.secondsPerRow.push_back(t.pass1SecondsPerRow);
        // The music's segment ends stray a little from the rows' time.
        const double jitter = (draws.below(801) - 400) / 100000.0;
        const double factor = number == 2 ? kSong2TimeFactor : 1.0;
        song.segmentEndTimes.push_back(fourDecimals((row - 2) * static_cast<double>(t.pass1SecondsPerRow) * factor * (1 + jitter)));
    }
    song.secondsPerRowPass2.push_back(t.pass2SecondsPerRow);
    return song;
}

bool segmentedAttempt(const SongSummary& t, const AuthorOptions& o, Draws& draws, std::vector<Segment>& out) {
    std::vector<Segment> segments;
    // Two-tile segments: one tap entry, its rows laid out at once.
    const int periodCount = static_cast<int>(t.periods.size());
    if (periodCount > 0) {
        std::vector<int> twoTile(periodCount, 1);
        if (!spread(twoTile, t.twoTileRows - periodCount, 0, draws)) return false;
        for (int i = 0; i < periodCount; ++i) {
            Segment s;
            s.group.push_back(Entry{});
            s.period = t.periods[i];
            s.periodRows = draws.between((twoTile[i] - 1) * s.period + 1, twoTile[i] * s.period);
            segments.push_back(s);
        }
    }
    // Group segments share the extra entries, one to three each.
    const int extra = t.entries - t.segments;
    const int others = t.segments - periodCount;
    int groups = 0;
    if (extra > 0) {
        const int fewest = (extra + 2) / 3;
        const int most = std::min(extra, others - 2);
        if (most < fewest) return false;
        groups = draws.between(fewest, most);
    }
    std::vector<int> extras(groups, 1);
    if (!spread(extras, extra - groups, 3, draws)) return false;
    for (int n : extras) {
        Segment s;
        s.group.resize(1 + n);
        segments.push_back(s);
    }
    for (int i = 0; i < others - groups; ++i) {
        Segment s;
        s.group.resize(1);
        segments.push_back(s);
    }
    // Hold entries among every entry but the two-tile ones.
    std::vector<Entry*> pool;
    for (Segment& s : segments)
        if (s.period == 0)
            for (Entry& e : s.group) pool.push_back(&e);
    if (t.holdEntries > static_cast<int>(pool.size())) return false;
    draws.shuffle(pool);
    for (int i = 0; i < t.holdEntries; ++i) pool[i]->hold = true;
    std::vector<Segment*> singleHolds, singleTaps, grouped;
    for (Segment& s : segments) {
        if (s.single()) (s.group[0].hold ? singleHolds : singleTaps).push_back(&s);
        else if (s.period == 0) grouped.push_back(&s);
    }
    if (singleTaps.empty()) return false;
    // Repeats: hold tiles beyond one per hold entry come from repeated groups
    // and repeated single holds.
    const int moreTiles = t.holdTiles - t.holdEntries;
    if (moreTiles < 0) return false;
    int fromGroups = 0;
    for (Segment* s : grouped) {
        s->repeats = draws.between(1, 4);
        fromGroups += (s->repeats - 1) * s->holds();
    }
    while (fromGroups > moreTiles) {
        std::vector<Segment*> lower;
        for (Segment* s : grouped)
            if (s->repeats > 1 && s->holds() > 0) lower.push_back(s);
        if (lower.empty()) return false;
        Segment* s = lower[draws.below(static_cast<int>(lower.size()))];
        --s->repeats;
        fromGroups -= s->holds();
    }
    if (moreTiles > fromGroups) {
        if (singleHolds.empty()) return false;
        std::vector<int> more(singleHolds.size(), 0);
        spread(more, moreTiles - fromGroups, 0, draws);
        for (std::size_t i = 0; i < more.size(); ++i) singleHolds[i]->repeats += more[i];
    }
    // Tap rows: what groups and two-tile segments make, the rest in runs.
    int tapRows = 0;
    for (const Segment& s : segments) {
        if (s.period > 0) tapRows += s.periodRows - ((s.periodRows - 1) / s.period + 1);
        else if (!s.single()) tapRows += s.repeats * s.taps();
    }
    std::vector<int> runs(singleTaps.size(), 1);
    const int runRows = t.tapRows - tapRows - static_cast<int>(runs.size());
    if (runRows < 0 || !spread(runs, runRows, 0, draws)) return false;
    for (std::size_t i = 0; i < runs.size(); ++i) singleTaps[i]->repeats = runs[i];
    // Hold lengths: two rows each, then one more row at a time.
    struct Lengthened {
        Entry* entry;
        int repeats;
    };
    std::vector<Lengthened> holds;
    int holdRows = 0;
    for (Segment& s : segments)
        for (Entry& e : s.group)
            if (e.hold) {
                e.length = 2;
                holds.push_back({&e, s.repeats});
                holdRows += 2 * s.repeats;
            }
    int rest = t.holdRows - holdRows;
    if (rest < 0) return false;
    while (rest > 0) {
        std::vector<Lengthened*> open;
        for (Lengthened& h : holds)
            if (h.entry->length < o.longestHold && h.repeats <= rest) open.push_back(&h);
        if (open.empty()) return false;
        Lengthened* h = open[draws.below(static_cast<int>(open.size()))];
        ++h->entry->length;
        rest -= h->repeats;
    }
    draws.shuffle(segments);
    out = std::move(segments);
    return true;
}

bool simpleAttempt(const SongSummary& t, const AuthorOptions& o, Draws& draws, Song& song) {
    const int taps = t.entries - t.holdEntries;
    if (t.holdTiles != t.holdEntries || taps < 1) return false;
    std::vector<int> tapRuns(taps, 1), holdRuns(t.holdEntries, 2);
    if (!spread(tapRuns, t.tapRows - taps, o.longestTapRun, draws)) return false;
    if (!spread(holdRuns, t.holdRows - 2 * t.holdEntries, o.longestHold, draws)) return false;
    std::vector<bool> flags(t.entries, false);
    std::fill(flags.begin(), flags.begin() + t.holdEntries, true);
    draws.shuffle(flags);
    std::size_t nextTap = 0, nextHold = 0;
    for (bool hold : flags) {
        song.holdFlags.push_back(hold);
        song.runLengths.push_back(hold ? holdRuns[nextHold++] : tapRuns[nextTap++]);
    }
    song.secondsPerRow.push_back(t.pass1SecondsPerRow);
    song.segmentStartRows.push_back(t.tapRows + t.holdRows + 2);
    song.secondsPerRowPass2.push_back(t.pass2SecondsPerRow);
    return true;
}

// The shortest decimal text that reads back as the same float.
std::string floatText(float v) {
    char text[32];
    for (int digits = 1; digits <= 9; ++digits) {
        std::snprintf(text, sizeof text, "%.*g", digits, static_cast<double>(v));
        if (std::strtof(text, nullptr) == v) break;
    }
    std::string s = text;
    if (s.find_first_of(".e") == std::string::npos) s += ".0";
    return s + "f";
}

template <typename T, typename F>
std::string listText(const std::vector<T>& values, F format, const std::string& indent) {
    std::string out = "{", line;
    for (std::size_t i = 0; i < values.size(); ++i) {
        std::string item = format(values[i]) + (i + 1 < values.size() ? "," : "");
        if (indent.size() + line.size() + item.size() + 1 > 110) {
            out += line + "\n" + indent;
            line.clear();
        }
        line += (line.empty() ? "" : " ") + item;
    }
    return out + line + "}";
}

}  // namespace

const std::vector<int>& authoredNumbers() {
    static const std::vector<int> numbers = {1, 2, 5, 6, 7, 8, 9, 10, 11};
    return numbers;
}

AuthoredSong authorSong(int number, const AuthorOptions& options) {
    AuthoredSong out;
    out.number = number;
    const SongSummary& t = songSummary(number);
    Draws draws(options.seed * 2654435761u + static_cast<uint32_t>(number));
    for (int attempt = 1; attempt <= kMaxAttempts; ++attempt) {
        Song song;
        bool made = false;
        if (t.segmented) {
            std::vector<Segment> segments;
            made = segmentedAttempt(t, options, draws, segments);
            if (made) song = tableOf(number, segments, t, draws);
        } else {
            made = simpleAttempt(t, options, draws, song);
        }
        if (made && checkSong(number, song).empty()) {
            out.table = std::move(song);
            out.attempts = attempt;
            return out;
        }
    }
    return out;
}

std::vector<AuthoredSong> authorSongs(const AuthorOptions& options) {
    std::vector<AuthoredSong> out;
    for (int n : authoredNumbers()) out.push_back(authorSong(n, options));
    return out;
}

std::string authoredSource(const std::vector<AuthoredSong>& songs, const AuthorOptions& options) {
    std::string s;
    char line[200];
    s += "// The authored song tables: songs 1, 2 and 5 to 11.\n//\n";
    std::snprintf(line, sizeof line,
                  "// Generated by tools/songs_tables (songs_tables generate --seed %u); do not edit.\n",
                  static_cast<unsigned>(options.seed));
    s += line;
    s += "// Each table builds to its song's summary, which songs_tables check proves.\n";
    s += "#include \"games/songs/DtwSongData.h\"\n\nnamespace songs {\n\nconst Song* authoredSong(int number) {\n";
    const std::string indent(12, ' ');
    auto ints = [](int v) { return std::to_string(v); };
    auto floats = [](float v) { return floatText(v); };
    auto bools = [](bool v) { return std::string(v ? "true" : "false"); };
    for (const AuthoredSong& a : songs) {
        const Song& t = a.table;
        const SongMeasure m = measureSong(a.number, t);
        std::snprintf(line, sizeof line, "    // Song %d: %s, R = %d, %d tap rows, %d two-tile rows, %d holds (%d rows).\n",
                      a.number, isSegmented(t) ? ("segmented, " + std::to_string(segmentCount(t)) + " segments").c_str() : "simple",
                      m.R, m.pass1.tapRows, m.pass1.twoTileRows, m.pass1.holdTiles, m.pass1.holdRows);
        s += line;
        s += "    static const Song song" + std::to_string(a.number) + " = {\n";
        s += "        /* segmentEndTimes */ " + listText(t.segmentEndTimes, floats, indent) + ",\n";
        s += "        /* holdLengths */ " + listText(t.holdLengths, ints, indent) + ",\n";
        s += "        /* runLengths */ " + listText(t.runLengths, ints, indent) + ",\n";
        s += "        /* holdFlags */ " + listText(t.holdFlags, bools, indent) + ",\n";
        s += "        /* secondsPerRow */ " + listText(t.secondsPerRow, floats, indent) + ",\n";
        s += "        /* extraEntries */ " + listText(t.extraEntries, ints, indent) + ",\n";
        s += "        /* segmentStartRows */ " + listText(t.segmentStartRows, ints, indent) + ",\n";
        s += "        /* twoTilePeriods */ " + listText(t.twoTilePeriods, ints, indent) + ",\n";
        s += "        /* segmentRows */ " + listText(t.segmentRows, ints, indent) + ",\n";
        s += "        /* secondsPerRowPass2 */ " + listText(t.secondsPerRowPass2, floats, indent) + ",\n";
        s += "    };\n";
    }
    s += "    switch (number) {\n";
    for (const AuthoredSong& a : songs)
        s += "        case " + std::to_string(a.number) + ": return &song" + std::to_string(a.number) + ";\n";
    s += "        default: return nullptr;\n    }\n}\n\n}  // namespace songs\n";
    return s;
}

}  // namespace songs
