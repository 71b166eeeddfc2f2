#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "games/songs/DtwDefine.h"
#include "games/songs/DtwPlay.h"
#include "tests/songs/DtwRulesSupport.h"

namespace {

using songs::Countdown;
using songs::Play;
using songs::TapKind;
using songs::TileColour;
using songs_test::kRowHeight;
using songs_test::positionOf;
using songs_test::ScriptedDraws;

const songs::Song& song(int n) { return DtwDefine::getInstance()->getSong(n); }

// Song 4's first rows with their black columns scripted: rows 2 … 9 in
// columns 0, 2, 0, 3, 1, 3, 2, 0.
Play scriptedSongFour() {
    ScriptedDraws draws({0, 2, 0, 3, 1, 3, 2, 0});
    Play run(song(4), songs_test::designWindow());
    run.startGame();
    return run;
}

float rowY(int row) { return row * kRowHeight + 2; }
float columnX(int column) { return column * 135.0f + 2; }

TEST(SongPlay, StartGameListsTheStartTileThenFourTilesPerRow) {
    for (int n : {3, 4, 8}) {
        Play run(song(n), songs_test::designWindow());
        run.startGame();
        EXPECT_EQ(run.tiles().size(), 1 + 4 * run.sequence().rows.size()) << n;
        EXPECT_EQ(run.tiles().front().colour, TileColour::Start);
    }
    Play three(song(3), songs_test::designWindow());
    three.startGame();
    EXPECT_EQ(three.tiles().size(), 1u + 4 * (117 + 384 + 24));
}

TEST(SongPlay, TapsScoreOneOnANoteThreeOnABonusTileAndNothingTwice) {
    Play run = scriptedSongFour();
    const TapKind kinds[] = {TapKind::Note, TapKind::Nothing};
    for (TapKind kind : kinds) {
        const songs::TapResult tap = run.tap(engine::Vec2(columnX(0) + 60, rowY(2) + 120));
        EXPECT_EQ(tap.kind, kind);
        EXPECT_EQ(tap.position, positionOf(0, 0));
    }
    EXPECT_EQ(run.score(), 1);
    EXPECT_EQ(run.tiles()[positionOf(0, 0)].colour, TileColour::Grey);
    EXPECT_EQ(run.tiles()[positionOf(0, 0)].opacity, 50);
    // The start tile, the gap between two columns and a tile past the 49 searched.
    EXPECT_EQ(run.tap(engine::Vec2(270, 100)).kind, TapKind::Nothing);
    EXPECT_EQ(run.tap(engine::Vec2(136.5f, rowY(2) + 100)).kind, TapKind::NoTile);
    EXPECT_EQ(run.tap(engine::Vec2(columnX(1) + 60, rowY(20) + 100)).kind, TapKind::NoTile);
    EXPECT_EQ(run.score(), 1);
}

// The song scrolled by its ticks, the holder following, until `until` says stop.
template <typename Until>
std::vector<songs::TickResult> scroll(Play& run, float& holderY, Until until) {
    std::vector<songs::TickResult> ticks;
    for (int i = 0; i < 200000; ++i) {
        ticks.push_back(run.tick(holderY));
        holderY = ticks.back().holderY;
        if (until(ticks.back())) break;
    }
    return ticks;
}

TEST(SongPlay, YellowTilesScoreThreeAndWhiteIsForgivenOnlyInTheBonusPhase) {
    Play run(song(1), songs_test::designWindow());
    run.startGame();
    const auto wrong = run.tap(engine::Vec2(columnX(run.sequence().rows[0].column == 0 ? 3 : 0) + 60, rowY(2) + 60));
    EXPECT_EQ(wrong.kind, TapKind::WrongTap);
    EXPECT_EQ(run.tiles()[wrong.position].colour, TileColour::Red);
    EXPECT_EQ(run.tiles()[wrong.position].opacity, 255);

    float holderY = 0;
    scroll(run, holderY, [&](const songs::TickResult&) { return run.bonusPhase(); });
    ASSERT_TRUE(run.bonusPhase());
    // The first bonus tile among the searched ones, tapped at its centre.
    int yellow = -1;
    for (int i = 0; i < Play::kSearchedTiles && i < static_cast<int>(run.tiles().size()); ++i)
        if (run.tiles()[i].colour == TileColour::Yellow && yellow < 0) yellow = i;
    ASSERT_GE(yellow, 0);
    const int before = run.score();
    const engine::Rect box = run.tiles()[yellow].box;
    EXPECT_EQ(run.tap(engine::Vec2(box.getMidX(), box.getMidY())).kind, TapKind::Bonus);
    EXPECT_EQ(run.score(), before + 3);
    EXPECT_EQ(run.tiles()[yellow].colour, TileColour::Grey);
    EXPECT_FALSE(run.tiles()[yellow].visible);
    // A bonus row's filler is forgiven now.
    int filler = -1;
    for (int i = 0; i < Play::kSearchedTiles && filler < 0; ++i)
        if (run.tiles()[i].tag >= 0 && run.tiles()[i].colour == TileColour::White) filler = i;
    ASSERT_GE(filler, 0);
    const engine::Rect f = run.tiles()[filler].box;
    const songs::TapResult forgiven = run.tap(engine::Vec2(f.getMidX(), f.getMidY()));
    EXPECT_EQ(forgiven.kind, TapKind::Nothing);
    EXPECT_EQ(forgiven.position, filler);
    EXPECT_EQ(run.tiles()[filler].colour, TileColour::White);
}

TEST(SongPlay, NearMissRescueWithinFortyPointsPerColumnKind) {
    struct Case {
        const char* name;
        engine::Vec2 (*at)(float d);  // the touch for a distance d from the shared edge
        int white, black;             // the tile touched and its black neighbour
    };
    const Case cases[] = {
        {"column 0, below", [](float d) { return engine::Vec2(62, rowY(3) + d); }, positionOf(1, 0), positionOf(0, 0)},
        {"column 0, above", [](float d) { return engine::Vec2(62, rowY(3) + 240 - d); }, positionOf(1, 0), positionOf(2, 0)},
        {"column 0, right", [](float d) { return engine::Vec2(136 - d, rowY(6) + 120); }, positionOf(4, 0), positionOf(4, 1)},
        {"column 3, below", [](float d) { return engine::Vec2(467, rowY(6) + d); }, positionOf(4, 3), positionOf(3, 3)},
        {"column 3, above", [](float d) { return engine::Vec2(467, rowY(6) + 240 - d); }, positionOf(4, 3), positionOf(5, 3)},
        {"column 3, left", [](float d) { return engine::Vec2(407 + d, rowY(8) + 120); }, positionOf(6, 3), positionOf(6, 2)},
        {"middle, left", [](float d) { return engine::Vec2(272 + d, rowY(6) + 120); }, positionOf(4, 2), positionOf(4, 1)},
        {"middle, right", [](float d) { return engine::Vec2(271 - d, rowY(8) + 120); }, positionOf(6, 1), positionOf(6, 2)},
        {"middle, above", [](float d) { return engine::Vec2(332, rowY(7) + 240 - d); }, positionOf(5, 2), positionOf(6, 2)},
        {"middle, below", [](float d) { return engine::Vec2(332, rowY(9) + d); }, positionOf(7, 2), positionOf(6, 2)},
    };
    for (const Case& c : cases) {
        for (float d : {39.0f, 40.0f, 41.0f}) {
            Play run = scriptedSongFour();
            ASSERT_EQ(run.tiles()[c.white].colour, TileColour::White) << c.name;
            ASSERT_EQ(run.tiles()[c.black].colour, TileColour::Black) << c.name;
            const songs::TapResult tap = run.tap(c.at(d));
            const bool rescued = d < 40;
            EXPECT_EQ(tap.kind, rescued ? TapKind::Note : TapKind::WrongTap) << c.name << " at " << d;
            EXPECT_EQ(tap.position, rescued ? c.black : c.white) << c.name << " at " << d;
            EXPECT_EQ(run.score(), rescued ? 1 : 0) << c.name << " at " << d;
        }
    }
}

TEST(SongPlay, AHoldScoresTheRowsItsTrailGrewToAndAtLeastOne) {
    struct Case {
        float above;  // the touch above the hold's bottom edge
        int frames;
        int held;
    };
    // Song 3 opens with holds of 8 rows (1922 points); before the scroll the
    // trail grows 240 / 0.2125 × 0.018 points a frame from 100 over the touch.
    for (Case c : {Case{1, 0, 1}, Case{1, 10, 1}, Case{1, 20, 2}, Case{1, 40, 3}, Case{1, 100, 8}, Case{500, 0, 2}}) {
        ScriptedDraws draws({0});
        Play run(song(3), songs_test::designWindow());
        run.startGame();
        const songs::TapResult tap = run.tap(engine::Vec2(62, 2 * kRowHeight + c.above));
        ASSERT_EQ(tap.kind, TapKind::HoldStart);
        EXPECT_EQ(run.tiles()[tap.position].opacity, 150);
        EXPECT_FLOAT_EQ(run.hold().trailHeight, 100 + c.above);
        for (int f = 0; f < c.frames; ++f) run.growHold();
        EXPECT_EQ(run.releaseHold(), c.held) << c.above << " " << c.frames;
        EXPECT_EQ(run.score(), c.held);
        EXPECT_EQ(run.releaseHold(), 0);
        EXPECT_EQ(run.hold().headOpacity, c.frames == 100 ? 0 : c.frames > 0 ? 240 : 255);
    }
}

struct Moments {
    int build = -1, music = -1, speed = -1, end = -1;
    std::vector<float> distances;
};

Moments moments(Play& run) {
    Moments m;
    float holderY = 0;
    const float s2 = songs::pass2SecondsPerRow(run.sequence().song());
    int i = 0;
    scroll(run, holderY, [&](const songs::TickResult& t) {
        m.distances.push_back(run.distance());
        if (t.builtPass2) m.build = i;
        if (t.startPass2Music) m.music = i;
        if (m.speed < 0 && run.secondsPerRowNow() == s2) m.speed = i;
        if (t.ended) m.end = i;
        ++i;
        return t.ended;
    });
    return m;
}

// The first tick at which the distance reached `threshold` rows.
int firstTickAt(const Moments& m, double threshold) {
    for (int i = 0; i < static_cast<int>(m.distances.size()); ++i)
        if (m.distances[i] >= threshold * kRowHeight) return i;
    return -1;
}

TEST(SongPlay, PassTwoIsBuiltItsMusicStartsAndTheSpeedChangesOnTheirTicks) {
    struct Case {
        int song;
        bool segmented;
    };
    for (Case c : {Case{3, true}, Case{1, true}, Case{8, false}, Case{11, false}}) {
        Play run(song(c.song), songs_test::designWindow());
        run.startGame();
        const int R = songs::rowsPerPass(run.sequence().song());
        const int pass2Row = run.sequence().pass2Row;
        const std::size_t before = run.tiles().size();
        const Moments m = moments(run);
        EXPECT_EQ(m.build, firstTickAt(m, R)) << "song " << c.song;
        EXPECT_EQ(m.music, firstTickAt(m, pass2Row - 1)) << "song " << c.song;
        EXPECT_EQ(m.speed, c.segmented ? firstTickAt(m, R + 22.5) : m.music) << "song " << c.song;
        if (c.segmented) {
            EXPECT_LT(m.speed, m.music) << "song " << c.song;
        }
        EXPECT_EQ(m.end, firstTickAt(m, (run.sequence().songLength + 480) / kRowHeight)) << "song " << c.song;
        EXPECT_EQ(m.end + 1, static_cast<int>(m.distances.size()));
        EXPECT_GT(run.progress(), 100.0f);
        EXPECT_LT(run.progress(), 100.5f);
        EXPECT_EQ(run.starsEarned(), 3);
        EXPECT_TRUE(run.finished());
        // Everything has scrolled past; the list keeps its last four tiles.
        EXPECT_EQ(run.tiles().size(), 4u) << "of " << before;
    }
    // The first tick still runs at 0.2125 s per row.
    Play run(song(8), songs_test::designWindow());
    run.startGame();
    run.tick(0);
    EXPECT_FLOAT_EQ(run.distance(), static_cast<float>(240.0 / 0.2125 * 0.018));
    EXPECT_EQ(run.secondsPerRowNow(), songs::pass1SecondsPerRow(run.sequence().song()));
}

TEST(SongPlay, StarsShowInTheirWindowsAndOnlyAfterThePreviousOne) {
    struct Case {
        const char* name;
        std::vector<float> progress;  // before each tick
        std::vector<int> stars;       // the star each tick shows
    };
    const Case cases[] = {
        {"in order", {29.5f, 30.5f, 30.7f, 59.5f, 60.5f, 79.5f, 80.5f, 95}, {0, 1, 0, 0, 2, 0, 3, 0}},
        {"past the first window", {31.5f, 60.5f, 85}, {0, 0, 0}},
        {"the third from 80 on", {30.2f, 60.2f, 97}, {1, 2, 3}},
    };
    for (const Case& c : cases) {
        Play run(song(8), songs_test::designWindow());
        run.startGame();
        for (std::size_t i = 0; i < c.progress.size(); ++i) {
            run.setDistance(c.progress[i] / 100 * run.sequence().songLength);
            EXPECT_EQ(run.tick(0).star, c.stars[i]) << c.name << " at " << c.progress[i];
        }
    }
}

TEST(SongPlay, TheCountdownShowsThreeTwoOneGoAndRestartsFromThree) {
    Countdown countdown;
    countdown.start();
    const Countdown::Show N = Countdown::Show::Number, G = Countdown::Show::Go, Z = Countdown::Show::Nothing,
                          R = Countdown::Show::Restart;
    const Countdown::Show shows[] = {N, N, N, G, Z, Z, R};
    const int numbers[] = {3, 2, 1, 0, -1, -2, -3};
    for (int i = 0; i < 7; ++i) {
        ASSERT_TRUE(countdown.running());
        const Countdown::Step step = countdown.step();
        EXPECT_EQ(step.show, shows[i]) << i;
        EXPECT_EQ(step.number, numbers[i]) << i;
    }
    EXPECT_FALSE(countdown.running());
    EXPECT_EQ(countdown.value(), 3);

    // Started again after "GO" (at −1), it counts from 3 and "GO" comes.
    countdown.start();
    for (int i = 0; i < 4; ++i) countdown.step();
    EXPECT_EQ(countdown.value(), -1);
    countdown.start();
    EXPECT_EQ(countdown.step().number, 3);
    countdown.stop();
    EXPECT_FALSE(countdown.running());
    EXPECT_EQ(countdown.value(), 3);

    // A touch during the countdown stops it and goes on with the tap.
    Play run = scriptedSongFour();
    run.countdown().start();
    const songs::TapResult tap = run.tap(engine::Vec2(62, rowY(2) + 100));
    EXPECT_TRUE(tap.resumed);
    EXPECT_EQ(tap.kind, TapKind::Note);
    EXPECT_FALSE(run.countdown().running());
}

TEST(SongPlay, AFinishedRunTakesNoTapAndNoTick) {
    Play run = scriptedSongFour();
    run.finish();
    EXPECT_EQ(run.tap(engine::Vec2(columnX(1) + 60, rowY(2) + 60)).kind, TapKind::NoTile);
    const songs::TickResult tick = run.tick(-5000);
    EXPECT_FALSE(tick.ended);
    EXPECT_TRUE(tick.steps.empty());
    EXPECT_EQ(run.distance(), 0);
}

TEST(SongPlay, TilesBelowTheScreenLeaveTheListAndABlackOneIsAMiss) {
    Play run = scriptedSongFour();
    const std::size_t made = run.tiles().size();
    // The start tile leaves once its top is more than 1 point below the screen.
    EXPECT_TRUE(run.tick(-241).steps.empty());
    // Row 2's tiles are below too. A removal does not re-read its position:
    // the start tile goes, then what is now at 1 (column 1) and at 2 (column 3).
    songs::TickResult tick = run.tick(-724);
    EXPECT_FALSE(tick.missed);
    ASSERT_EQ(tick.steps.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(tick.steps[i].position, i);
        EXPECT_TRUE(tick.steps[i].removed);
        EXPECT_FALSE(tick.steps[i].miss);
    }
    // The next tick finds row 2's black tile first: a miss, and it leaves.
    tick = run.tick(-724);
    EXPECT_TRUE(tick.missed);
    ASSERT_EQ(tick.steps.size(), 1u);
    EXPECT_EQ(tick.steps[0].position, 0);
    EXPECT_TRUE(tick.steps[0].miss);
    EXPECT_TRUE(tick.steps[0].removed);
    EXPECT_EQ(run.tiles().size(), made - 4);
    EXPECT_EQ(run.tiles().front().colour, TileColour::White);
}

TEST(SongPlay, BothTilesOfATwoTileRowGoneByAreOneMiss) {
    // Song 4's tap rows 2 … 173 in columns 0, 1, 2, 3, 0, …, then its first
    // two-tile row (174) black in columns 0 and 2: list positions 0 and 2
    // once it is the front row.
    std::vector<int> draws;
    for (int row = 2; row < 174; ++row) draws.push_back((row - 2) % 4);
    draws.push_back(0);
    draws.push_back(2);
    Play run = [&] {
        ScriptedDraws scripted(draws);
        Play made(song(4), songs_test::designWindow());
        made.startGame();
        return made;
    }();
    // Song 4's first two-tile row is row 174: every row before it is tapped
    // and scrolled away, a row at a time.
    const float twoTileY = 174 * kRowHeight + 2;
    for (int i = 0; i < 2000 && run.tiles()[0].box.getMinY() < twoTileY; ++i) {
        for (int p = 0; p < 8; ++p) {
            const songs::Tile& t = run.tiles()[p];
            if (t.colour == TileColour::Black && t.box.getMinY() < twoTileY)
                run.tap(engine::Vec2(t.box.getMidX(), t.box.getMidY()));
        }
        // The front row's top just below the screen: it leaves, the next stays.
        ASSERT_FALSE(run.tick(-run.tiles()[0].box.getMaxY() - 2).missed);
    }
    ASSERT_EQ(run.tiles()[0].box.getMinY(), twoTileY);
    int blacks = 0;
    for (int p = 0; p < 4; ++p) blacks += run.tiles()[p].colour == TileColour::Black;
    ASSERT_EQ(blacks, 2);
    // Both leave in one tick: one miss, one end-of-run request.
    const songs::TickResult tick = run.tick(-twoTileY - 2 * kRowHeight);
    EXPECT_TRUE(tick.missed);
    int misses = 0;
    for (const songs::ListStep& step : tick.steps) misses += step.miss;
    EXPECT_EQ(misses, 1);
}

}  // namespace
