// Random games checked against what must always hold. Swipe games on every
// size (swipes, bombs, rearranges and undos): the tiles add up to what was
// spawned less what was bombed, every move is the one a plain model of the
// rule makes and scores the merges' sum, and a game ends only when no move
// is left. Tap games (taps anywhere, bombs, rearranges, undos): the board
// is full after every refill, each merge scores its group, and a game ends
// only on a board without equal neighbours.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "games/merge/CompoundPlay.h"
#include "games/merge/TowPlay.h"

namespace {

using merge::Direction;

constexpr float kSide = 490;
constexpr Direction kDirections[4] = {Direction::Left, Direction::Right, Direction::Up, Direction::Down};

// The move as a plain model: each line read from its target side, its tiles
// packed, equal pairs joined from the target side (each tile once), packed
// again. Returns the score.
int modelMove(merge::TowGrid& grid, Direction d) {
    const int n = grid.side();
    int score = 0;
    for (int line = 0; line < n; ++line) {
        auto cellOf = [&](int k) -> merge::TowCell {
            switch (d) {
                case Direction::Down: return {line, k};
                case Direction::Up: return {line, n - 1 - k};
                case Direction::Left: return {k, line};
                case Direction::Right: return {n - 1 - k, line};
            }
            return {line, k};
        };
        std::vector<int> tiles;
        for (int k = 0; k < n; ++k)
            if (grid.at(cellOf(k))) tiles.push_back(grid.at(cellOf(k)));
        std::vector<int> joined;
        for (size_t i = 0; i < tiles.size(); ++i) {
            if (i + 1 < tiles.size() && tiles[i] == tiles[i + 1]) {
                joined.push_back(2 * tiles[i]);
                score += 2 * tiles[i];
                ++i;
            } else {
                joined.push_back(tiles[i]);
            }
        }
        for (int k = 0; k < n; ++k) grid.set(cellOf(k), k < static_cast<int>(joined.size()) ? joined[k] : 0);
    }
    return score;
}

// A point at the centre of a cell of a board of that side.
merge::TowPoint centre(int side, merge::TowCell cell) {
    const float x = kSide / side;
    return {25 + x * (cell.column + 0.5f), 200 + x * (cell.row + 0.5f)};
}

// The begin and end of a swipe of 100 points in that direction from the
// board's middle.
std::pair<merge::TowPoint, merge::TowPoint> swipe(Direction d) {
    const merge::TowPoint mid{270, 445};
    switch (d) {
        case Direction::Left: return {mid, {mid.x - 100, mid.y + 10}};
        case Direction::Right: return {mid, {mid.x + 100, mid.y - 10}};
        case Direction::Up: return {mid, {mid.x - 10, mid.y + 100}};
        case Direction::Down: return {mid, {mid.x + 10, mid.y - 100}};
    }
    return {mid, mid};
}

class TowRandomGames : public ::testing::TestWithParam<int> {};

TEST_P(TowRandomGames, KeepTheirSumsScoresAndEnds) {
    const int side = GetParam();
    std::mt19937 rng(1000 + side);
    auto draw = [&] { return static_cast<int>(rng() >> 1); };
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    int ended = 0;
    for (int game = 0; game < 20; ++game) {
        merge::TowPlay play(side, kSide, merge::TowProps(10, 10, 10));
        const auto first = play.start(pick, draw);
        ASSERT_TRUE(first.has_value());
        int spawned = first->value;
        int bombed = 0;
        int score = 0;
        for (int step = 0; step < 10000 && !play.isEnded(); ++step) {
            const int action = static_cast<int>(rng() % 100);
            const std::string where = "game " + std::to_string(game) + " step " + std::to_string(step) + "\n" +
                                      play.board().pictureText();
            if (action < 3) {
                play.reorder(draw, [] {});
            } else if (action < 6) {
                if (play.props().pressUndo(play.undoWouldChange()) == merge::Press::Used) {
                    play.undo();
                    // The sum goes back with the board; so do the counts.
                    spawned = play.board().tileSum() + bombed;
                }
            } else if (action < 9) {
                if (play.props().pressBomb() != merge::Press::Used) continue;  // none left
                const merge::TowCell cell = play.board().cellAt(static_cast<int>(rng() % (side * side)));
                const int value = play.board().at(cell);
                const merge::TowPlay::Touch touch = play.touchEnded(centre(side, cell), centre(side, cell), pick, draw);
                ASSERT_TRUE(touch.bombed) << where;
                ASSERT_EQ(touch.boom.hit, value != 0) << where;
                ASSERT_EQ(play.props().bombArmed(), value == 0) << "a miss keeps the bomb armed\n" << where;
                play.props().disarm();
                bombed += value;
                if (touch.boom.spawn) spawned += touch.boom.spawn->value;
            } else {
                const Direction d = kDirections[rng() % 4];
                merge::TowGrid model = play.board();
                const int modelScore = modelMove(model, d);
                const bool movable = play.board().canMove(d);
                const auto points = swipe(d);
                const merge::TowPlay::Touch touch = play.touchEnded(points.first, points.second, pick, draw);
                ASSERT_TRUE(touch.swiped) << where;
                ASSERT_EQ(touch.direction, d) << where;
                ASSERT_EQ(touch.move.score, modelScore) << where;
                ASSERT_EQ(touch.move.result != merge::MoveResult::kNothing, movable) << where;
                score += modelScore;
                merge::TowGrid moved = play.board();
                if (touch.spawn) {
                    ASSERT_EQ(model.at(touch.spawn->cell), 0) << where;
                    moved.set(touch.spawn->cell, 0);
                    spawned += touch.spawn->value;
                }
                ASSERT_EQ(moved, model) << where;
                if (touch.gameOver) {
                    ASSERT_EQ(play.board().emptyCount(), 0) << where;
                    for (Direction other : kDirections) ASSERT_FALSE(play.board().canMove(other)) << where;
                } else if (!movable) {
                    bool anyMove = false;
                    for (Direction other : kDirections) anyMove = anyMove || play.board().canMove(other);
                    ASSERT_TRUE(anyMove) << "a game ends when no move is left\n" << where;
                }
            }
            ASSERT_EQ(play.board().tileSum(), spawned - bombed) << where;
            ASSERT_EQ(play.getScore(), score) << where;
        }
        ended += play.isEnded();
    }
    EXPECT_GT(ended, 0) << "some games ran to their end";
}

INSTANTIATE_TEST_SUITE_P(Sizes, TowRandomGames, ::testing::Values(4, 5, 6),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return std::to_string(info.param) + "x" + std::to_string(info.param);
                         });

TEST(CompoundRandomGames, RefillsLeaveTheBoardFullAndEndOnlyWithoutPairs) {
    std::mt19937 rng(77);
    auto draw = [&] { return static_cast<int>(rng() >> 1); };
    int ended = 0;
    for (int game = 0; game < 200; ++game) {
        merge::CompoundPlay play(kSide, merge::TowProps(1000, 1000, 1000));
        play.start(draw);
        int score = 0;
        for (int step = 0; step < 2000 && !play.isEnded(); ++step) {
            const std::string where = "game " + std::to_string(game) + " step " + std::to_string(step) + "\n" +
                                      play.board().pictureText();
            const int action = static_cast<int>(rng() % 100);
            if (action < 3) {
                play.reorder(draw, [] {});
                play.endIfFinished();
            } else if (action < 6) {
                if (play.props().pressUndo(play.undoWouldChange()) == merge::Press::Used) {
                    play.undo();
                    play.endIfFinished();
                }
            } else if (action < 10 && !play.isRefillPending()) {
                play.props().pressBomb();
            } else if (action < 15 && play.isRefillPending()) {
                const merge::CompoundPlay::Refill refill = play.refill(draw);
                ASSERT_EQ(play.board().emptyCount(), 0) << where;
                ASSERT_EQ(refill.ended, play.board().isFinish()) << where;
            } else {
                // Anywhere on the screen's lower part: the board and the bands beside it.
                const merge::TowPoint p{static_cast<float>(rng() % 560) - 10, static_cast<float>(rng() % 720)};
                const int before = play.board().at(merge::bandColumn(p.x), merge::bandRow(p.y));
                const merge::CompoundPlay::Tap tap = play.tap(p);
                if (tap.merged) {
                    ASSERT_EQ(static_cast<int>(tap.merge.removed.size()), tap.groupSize) << where;
                    ASSERT_GE(tap.groupSize, 2) << where;
                    ASSERT_EQ(tap.merge.score, (tap.groupSize - 1) * before) << where;
                    score += tap.merge.score;
                }
                if (tap.ended) {
                    ASSERT_TRUE(play.board().isFinish()) << where;
                }
            }
            if (!play.isRefillPending()) {
                ASSERT_EQ(play.board().emptyCount(), 0) << where;
                // Nothing waits for ever: a board without pairs has ended.
                if (!play.isEnded()) {
                    ASSERT_FALSE(play.board().isFinish()) << where;
                }
            }
            ASSERT_EQ(play.getScore(), score) << where;
            if (play.isEnded()) {
                ASSERT_TRUE(play.board().isFinish()) << where;
                ASSERT_EQ(play.board().emptyCount(), 0) << "a game ends on a full board\n" << where;
            }
        }
        ended += play.isEnded();
    }
    EXPECT_GT(ended, 50) << "many games ran to their end";
}

}  // namespace
