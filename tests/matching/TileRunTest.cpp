/*
 * Drives TileRun, the state of one level, through taps, props, mode steps and countdown ticks. A
 * match takes two calls: the second tap removes the tiles from the board, then clearMatched drops
 * the selection, counts the match and applies the rescue and the mode's effect. Winning is noticed
 * by the following tick, not by the match. Tests place small boards with fromPicture, whose last
 * string is row 1, and control the random draws so that results repeat.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "engine/base/Random.h"
#include "games/matching/TileRun.h"
#include "tests/matching/TileTestSupport.h"

namespace {

using matching::PropOutcome;
using matching::TapOutcome;
using matching::TileBoard;
using matching::TileCell;
using matching::TileRun;
using matching_test::ScriptedDraws;

using Path = std::vector<TileCell>;

// The draw keeps a reference, so the generator must outlive it, and several draws made from one
// generator continue a single sequence. Dropping the lowest of the 32 bits leaves a value that
// fits a non-negative int.
matching::TileDraw seeded(std::mt19937& rng) {
    return [&rng] { return static_cast<int>(rng() >> 1); };
}

// Takes the pair the hint would take and runs its after-match step.
matching::AfterMatch matchOnePair(TileRun& run, const matching::TileDraw& draw) {
    // isDead does more than check: it leaves the pair it found, and removePathEnds, which takes no
    // cells, removes that pair. The order therefore matters. EXPECT is used because ASSERT needs a
    // function returning void.
    EXPECT_FALSE(run.board().isDead());
    EXPECT_EQ(run.board().removePathEnds().size(), 2u);
    return run.clearMatched(draw);
}

TEST(TileRunTap, SelectsReselectsAndLinks) {
    TileRun run(matching::kHistory, 30);
    // The strings run from top to bottom, so the 2s are in row 2, the 1s in row 1, and column 2 is
    // empty between them.
    run.board() = TileBoard::fromPicture({"2.2", "1.1"});

    TapOutcome t = run.tap({1, 1});
    EXPECT_EQ(t.kind, TapOutcome::Selected);
    EXPECT_FALSE(t.unselect);

    t = run.tap({1, 2});  // another kind: the selection moves
    EXPECT_EQ(t.kind, TapOutcome::Selected);
    EXPECT_TRUE(t.unselect);
    EXPECT_EQ(t.previous, (TileCell{1, 1}));
    EXPECT_EQ(run.selected(), (TileCell{1, 2}));

    t = run.tap({1, 2});  // the selected tile again stays selected
    EXPECT_EQ(t.kind, TapOutcome::Selected);
    EXPECT_EQ(run.selected(), (TileCell{1, 2}));

    // The empty cell (2,2) lets the 2s link in a straight line. Both lists start with the selected
    // tile and end with the tapped one.
    t = run.tap({3, 2});
    ASSERT_EQ(t.kind, TapOutcome::Linked);
    EXPECT_EQ(t.path, (Path{{1, 2}, {3, 2}}));
    EXPECT_EQ(t.removed, (Path{{1, 2}, {3, 2}}));
    EXPECT_EQ(run.board().tileCount(), 2);
    EXPECT_EQ(run.selected(), (TileCell{1, 2})) << "cleared by the after-match step";

    // The selection still names (1,2), but no tile is there. The tap therefore starts afresh and
    // reports no tile to unselect, unlike the change of selection above.
    t = run.tap({1, 1});  // the selection's tile has gone
    EXPECT_EQ(t.kind, TapOutcome::Selected);
    EXPECT_TRUE(t.plainScale);
    EXPECT_FALSE(t.unselect);

    EXPECT_EQ(run.tap({2, 1}).kind, TapOutcome::Ignored) << "an empty cell";
    EXPECT_EQ(run.tap({0, 0}).kind, TapOutcome::Ignored) << "outside the board";

    run.clearMatched();
    EXPECT_EQ(run.selected(), (TileCell{}));
    // matchCount starts at 1, so one finished match makes it 2.
    EXPECT_EQ(run.matchCount(), 2);
}

TEST(TileRunCount, TilesLeftAreTheTilesOnTheGridAfterABomb) {
    TileRun run(matching::kHistory, 30);
    run.board() = TileBoard::fromPicture({"1122"});
    run.boom(3);
    // The second argument is the number of bombs in stock. The tapped tile comes first in removed,
    // followed by the partner the bomb found.
    const matching::BombOutcome bomb = run.bombTap({2, 1}, 3);
    EXPECT_TRUE(bomb.spent);
    EXPECT_EQ(bomb.removed, (Path{{2, 1}, {1, 1}}));
    EXPECT_EQ(run.board().tileCount(), 2);
    run.tap({3, 1});
    ASSERT_EQ(run.tap({4, 1}).kind, TapOutcome::Linked);
    run.clearMatched();
    EXPECT_TRUE(run.tick().won) << "the board is empty, so the next tick wins";
}

TEST(TileRunRescue, TheLastLoneTileGetsALinkablePartner) {
    std::mt19937 rng(7);
    TileRun run(matching::kHistory, 5);
    // Short rows are filled up with empty cells. Once the 1s link through (4,1), the 3 at (1,5) is
    // alone, and no reshuffle can give it a pair, so a partner has to be added.
    run.board() = TileBoard::fromPicture({"3", ".", ".", ".", "..1.1"});
    run.tap({3, 1});
    ASSERT_EQ(run.tap({5, 1}).kind, TapOutcome::Linked);
    const matching::AfterMatch after = run.clearMatched(seeded(rng));
    EXPECT_TRUE(after.rescue.reshuffled);
    ASSERT_TRUE(after.rescue.partnered);
    EXPECT_EQ(after.rescue.lone, (TileCell{1, 5}));
    EXPECT_EQ(after.rescue.partnerKind, 3);
    EXPECT_NE(after.rescue.partner, after.rescue.lone);
    // Level 5 uses the small board of 5 columns and 7 rows; a partner beyond it would lie outside
    // the playing area.
    EXPECT_LE(after.rescue.partner.x, 5);
    EXPECT_LE(after.rescue.partner.y, 7);
    EXPECT_FALSE(run.board().isDead());
}

TEST(TileRunRelive, ANewPairEveryFourthOrThirdRemoval) {
    struct Case {
        int level;
        std::vector<int> pairsAfter;  // the removals after which a pair appeared
    };
    // Levels 5 and 30 add a pair every fourth removal, level 60 every third, and level 101 has a
    // step of 0 and adds none. Nine removals show at least two rounds of either rhythm.
    for (const Case& c : {Case{5, {4, 8}}, Case{30, {4, 8}}, Case{60, {3, 6, 9}}, Case{101, {}}}) {
        std::mt19937 rng(static_cast<unsigned>(c.level));
        TileRun run(matching::kRelive, c.level);
        run.deal(seeded(rng));
        std::vector<int> pairsAfter;
        for (int removal = 1; removal <= 9; ++removal) {
            const TileBoard before = run.board();
            // The after-match step is what adds the pair, so added is read from its result and the
            // board is compared only afterwards.
            const matching::AfterMatch after = matchOnePair(run, seeded(rng));
            if (after.mode.added.empty()) continue;
            pairsAfter.push_back(removal);
            ASSERT_EQ(after.mode.added.size(), 2u);
            const TileCell a = after.mode.added[0], b = after.mode.added[1];
            EXPECT_NE(a.x, b.x) << "two columns";
            EXPECT_EQ(run.board().kindAt(a), run.board().kindAt(b));
            EXPECT_LE(run.board().kindAt(a), matching::reliveKinds(c.level));
        }
        EXPECT_EQ(pairsAfter, c.pairsAfter) << c.level;
    }
}

TEST(TileRunFast, EachRemovalAddsTimeUpToTheFullBar) {
    // The bonus is 20 points with a ceiling of 93: 60 becomes 80, 80 stops at 93, and 93 stays.
    // The bonus is still reported when the bar was already full.
    for (float start : {80.f, 60.f, 93.f}) {
        std::mt19937 rng(3);
        TileRun run(matching::kFast, 5);
        run.deal(seeded(rng));
        run.countdown().setPercent(start);
        EXPECT_TRUE(matchOnePair(run, seeded(rng)).mode.timeBonus);
        EXPECT_FLOAT_EQ(run.countdown().percent(), std::min(start + 20.f, 93.f)) << start;
    }
}

TEST(TileRunModes, BoardMovesByModeAndLevel) {
    struct Case {
        int mode, level;
        bool moves, conveyor;
        const char* endKey;
    };
    // Level limits and move kinds both count: history mode leaves level 50 alone although its move
    // kind is 10. The same level can also differ by mode, as 51 hops in history mode but runs the
    // conveyor in move mode.
    const Case cases[] = {
        {matching::kHistory, 50, false, false, ""},  // moves start at 51
        {matching::kHistory, 51, true, false, ""},
        {matching::kHistory, 56, false, true, "moveEnd"},
        {matching::kHistory, 60, true, false, ""},
        {matching::kHistory, 100, false, false, ""},
        {matching::kMove, 51, false, true, "moveUpEnd"},
        {matching::kMove, 52, false, true, "moveEnd"},
        {matching::kMove, 53, true, false, ""},
        {matching::kMove, 56, false, false, ""},  // kinds above 5 do nothing
        {matching::kMove, 57, false, false, ""},
        {matching::kMove, 30, false, false, ""},  // no move kind outside 50-99
        {matching::kMove, 150, false, false, ""},
    };
    for (const Case& c : cases) {
        TileRun run(c.mode, c.level);
        run.board().fill(c.level, matching::HoleShape::None);
        // A gap in every row so that the hops, packs and the snake move.
        for (int y = 1; y <= 9; ++y) run.board().setKind({1, y}, 0);
        // Called directly, without a match, so that the result depends on the mode, the level and
        // this board alone.
        const matching::ModeStep step = run.confirmGameModel();
        EXPECT_EQ(!step.moves.moves.empty(), c.moves) << c.mode << " level " << c.level;
        EXPECT_EQ(step.conveyor, c.conveyor) << c.mode << " level " << c.level;
        if (c.conveyor) {
            EXPECT_STREQ(step.belt.endKey, c.endKey) << c.mode << " level " << c.level;
        }
    }
}

TEST(TileRunModes, HistoryLevel56TurnsTheColumnsRight) {
    TileRun run(matching::kHistory, 56);
    run.board() = TileBoard::fromPicture({"1......2", "3......4"});
    const matching::ModeStep step = run.confirmGameModel();
    ASSERT_TRUE(step.conveyor);
    // Column 8 wraps round to column 1, so "1......2" becomes "21......". picture() starts at row
    // 9, which puts row 2 at index 7 and row 1 at index 8.
    EXPECT_EQ(run.board().picture()[7], "21......");
    EXPECT_EQ(run.board().picture()[8], "43......");
    // lift names the cells that wrap round, by their position before the shift and from the bottom
    // row up.
    EXPECT_EQ(step.belt.shift.lift, (Path{{8, 1}, {8, 2}}));
}

TEST(TileRunCountdown, WinsAtTheNextTickWithTheStarsLitThen) {
    TileRun run(matching::kHistory, 5);
    run.board() = TileBoard::fromPicture({"11"});
    // At level 5 the first star goes out at tick 19 and the second at tick 31, so 20 ticks leave
    // two lit. The uncleared pair keeps these ticks from winning.
    for (int i = 0; i < 20; ++i) ASSERT_FALSE(run.tick().won);
    EXPECT_EQ(run.countdown().starLight(), 2);
    run.tap({1, 1});
    run.tap({2, 1});
    run.clearMatched();
    // Even with an empty board the level is not over until a tick has looked at it.
    EXPECT_FALSE(run.over());
    const auto t = run.tick();
    EXPECT_TRUE(t.won);
    EXPECT_EQ(run.countdown().starLight(), 2);
    EXPECT_TRUE(run.over());
}

TEST(TileRunCountdown, AGreyStarEveryTickInItsBandThenTheLevelFails) {
    TileRun run(matching::kHistory, 5);
    run.board() = TileBoard::fromPicture({"11"});
    std::vector<int> grey;
    int failedAt = 0;
    for (int tick = 1; tick <= 60 && !failedAt; ++tick) {
        const auto t = run.tick();
        // greyStar is repeated on every tick in a band, not just on the one that crosses the mark,
        // so a caller must cope with the same star being reported again.
        grey.push_back(t.greyStar);
        if (t.failed) failedAt = tick;
    }
    EXPECT_EQ(failedAt, 46);
    for (int tick = 1; tick <= 46; ++tick) {
        // Ticks 1 to 18 report 0, 19 to 30 report 1, 31 to 45 report 2, and the failing tick 46
        // reports 3.
        const int expected = tick < 19 ? 0 : tick < 31 ? 1 : tick < 46 ? 2 : 3;
        EXPECT_EQ(grey[tick - 1], expected) << tick;
    }
    EXPECT_EQ(run.countdown().starLight(), 0);
}

TEST(TileRunCountdown, AFastBonusLightsNoStarAgain) {
    TileRun run(matching::kFast, 5);
    run.board() = TileBoard::fromPicture({"1212"});
    run.countdown().setPercent(53.f);
    run.tick();
    EXPECT_EQ(run.countdown().starLight(), 1);
    // The bonus lifts the bar back by 20 points, past the mark of the star just lost. The count
    // must stay at 1, so the lit stars cannot be worked out from the current percentage alone.
    run.countdown().addTime();
    run.tick();
    run.countdown().setPercent(68.f);
    run.tick();
    EXPECT_EQ(run.countdown().starLight(), 1);
}

TEST(TileRunOver, AnEndedLevelIgnoresTapsPropsAndTicks) {
    TileRun run(matching::kHistory, 5);
    run.board() = TileBoard::fromPicture({"11"});
    // One tick at level 5 drains 1.34, taking 33 to 31.66, which is enough to fail.
    run.countdown().setPercent(33.f);
    ASSERT_TRUE(run.tick().failed);
    EXPECT_EQ(run.tap({1, 1}).kind, TapOutcome::Ignored);
    // Each prop is offered a stock of 5, so the refusal comes from the ended level and not from an
    // empty stock.
    EXPECT_EQ(run.autoClear(5).kind, PropOutcome::Ignored);
    EXPECT_EQ(run.exchang(5).kind, PropOutcome::Ignored);
    EXPECT_EQ(run.boom(5).kind, PropOutcome::Ignored);
    EXPECT_FALSE(run.bombTap({1, 1}, 5).spent);
    // The failure is reported once; a later tick returns neither result, so a caller does not
    // handle the end twice.
    const auto t = run.tick();
    EXPECT_FALSE(t.won || t.failed);
    EXPECT_EQ(run.board().tileCount(), 2);
}

// Props draw through crand; a replaced rand replays them.
class TileRunProps : public ::testing::Test {
protected:
    void SetUp() override { replay(); }
    // The replacement is global, so it is dropped after each test to keep it from reaching the
    // tests that follow.
    void TearDown() override { engine::setCRandFunction({}); }
    void replay() {
        // Each call starts a new generator at the same seed, which rewinds the sequence. Shared
        // ownership keeps it alive after this function returns and lets copies of the callback
        // advance one state.
        auto rng = std::make_shared<std::mt19937>(11);
        engine::setCRandFunction([rng] { return static_cast<int>((*rng)() >> 1); });
    }
};

TEST_F(TileRunProps, TheHintTakesThePairTheDeadTestLeft) {
    TileRun run(matching::kHistory, 30);
    // Only the 1s can link: the 3s have a 4 between them and are closed in by rows 4 and 6, and
    // the other kinds appear once.
    run.board() = TileBoard::fromPicture({"567", "343", "89a", "...", "...", "11."});
    const PropOutcome hint = run.autoClear(2);
    EXPECT_EQ(hint.kind, PropOutcome::Removed);
    EXPECT_TRUE(hint.shake);
    EXPECT_EQ(hint.removed, (Path{{1, 1}, {2, 1}}));
    EXPECT_EQ(run.actionCount(), 1);
    EXPECT_EQ(run.autoClear(2).kind, PropOutcome::Ignored) << "the button still shakes";
    EXPECT_EQ(run.actionCount(), 2) << "every press counts";
    // Until this call the hint refuses further presses, whatever the stock.
    run.shakeEnded();
    // The dead board is handled before the stock is looked at, so 0 hints still gives a reshuffle.
    // On a board with a pair, as in the next test, 0 leads to the purchase.
    EXPECT_EQ(run.autoClear(0).kind, PropOutcome::Reshuffled) << "the board is dead now: a free reshuffle";
}

TEST_F(TileRunProps, TheHintWithoutTipsOpensThePurchaseAndRemovesNothing) {
    TileRun run(matching::kHistory, 30);
    run.board() = TileBoard::fromPicture({"11"});
    EXPECT_EQ(run.autoClear(0).kind, PropOutcome::Purchase);
    EXPECT_EQ(run.board().tileCount(), 2);
}

TEST_F(TileRunProps, ReshufflesReplayWithTheSameRand) {
    auto shuffle = [this] {
        // Without the rewind the second shuffle would continue the sequence and draw other
        // numbers.
        replay();
        TileRun run(matching::kHistory, 100);
        run.board().fill(100, matching::HoleShape::None);
        const PropOutcome p = run.exchang(1);
        EXPECT_EQ(p.kind, PropOutcome::Reshuffled);
        // Guards the comparison below, which two boards left untouched could also pass.
        EXPECT_FALSE(p.swaps.empty());
        return run.board().picture();
    };
    const auto first = shuffle();
    EXPECT_EQ(shuffle(), first);
    TileRun run(matching::kHistory, 100);
    EXPECT_EQ(run.exchang(0).kind, PropOutcome::Purchase);
    run.boom(1);
    EXPECT_EQ(run.exchang(1).kind, PropOutcome::Ignored) << "not while a bomb is armed";
}

TEST_F(TileRunProps, TheBombIsSpentOnlyOnATile) {
    TileRun run(matching::kHistory, 30);
    run.board() = TileBoard::fromPicture({"3", "1221"});

    PropOutcome arm = run.boom(0);
    EXPECT_EQ(arm.kind, PropOutcome::Armed);
    EXPECT_TRUE(arm.purchase) << "no bombs left: the purchase dialog opens";
    // A bomb can be armed with none in stock, but the tap then removes nothing. It still disarms,
    // as does the tap on an empty cell further down, so each attempt needs its own boom call.
    EXPECT_FALSE(run.bombTap({1, 1}, 0).spent);
    EXPECT_FALSE(run.bombArmed());
    EXPECT_EQ(run.board().tileCount(), 5);

    run.boom(2);
    EXPECT_FALSE(run.bombTap({5, 5}, 2).spent) << "an empty cell spends nothing";
    EXPECT_FALSE(run.bombArmed());

    run.boom(2);
    EXPECT_EQ(run.autoClear(5).kind, PropOutcome::Ignored) << "no hint while the bomb is armed";
    const matching::BombOutcome bomb = run.bombTap({2, 1}, 2);
    EXPECT_TRUE(bomb.spent);
    EXPECT_EQ(bomb.removed, (Path{{2, 1}, {3, 1}}));
    // The rescue runs: 1 . . 1 with a lone 3 above still links, no reshuffle.
    EXPECT_FALSE(bomb.rescue.reshuffled);
    // A bomb removes a pair without counting as a match, so the counter keeps its starting value
    // of 1.
    EXPECT_EQ(run.matchCount(), 1) << "no mode step";

    // The bomb takes the 3s and leaves a two by two block with equal tiles on the diagonals. Each
    // pair fills both corners the other would turn through, so neither links. The reshuffle only
    // moves tiles, which keeps the count at 4.
    run.board() = TileBoard::fromPicture({"....33", ".", ".", "21", "12"});
    run.boom(2);
    const matching::BombOutcome dead = run.bombTap({5, 5}, 2);
    EXPECT_TRUE(dead.spent);
    EXPECT_TRUE(dead.rescue.reshuffled) << "the crossed pairs left are dead: reshuffled";
    EXPECT_EQ(run.board().tileCount(), 4);
}

}  // namespace
