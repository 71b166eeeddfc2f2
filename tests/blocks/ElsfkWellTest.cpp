#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "engine/base/Random.h"
#include "games/blocks/ElsfkPiece.h"
#include "games/blocks/ElsfkRules.h"
#include "games/blocks/ElsfkWell.h"
#include "tests/blocks/WellPictures.h"

namespace {

using blocks::Gravity;
using blocks::Piece;
using blocks::Rows;
using blocks::Well;
using blocks_test::bottomRows;
using blocks_test::fallToRest;
using blocks_test::levelRowsOf;
using blocks_test::ScriptedWell;
using blocks_test::shift;

enum Kind { O = 0, T = 1, I = 2, L = 3, J = 4, Z = 5, S = 6 };

Rows rowsOf(const std::vector<std::string>& picture) {
    Rows rows{};
    const auto level = levelRowsOf(picture);
    for (size_t i = 0; i < level.size(); ++i) rows[i] = blocks::startBlock(level[i]);
    return rows;
}

TEST(ElsfkShapes, SizesAndMasks) {
    struct Case {
        int kind, rotation, rows, columns;
    };
    const Case cases[] = {{O, 0, 2, 2}, {T, 0, 2, 3}, {T, 1, 3, 2}, {I, 0, 4, 1}, {I, 1, 1, 4},
                          {L, 1, 2, 3}, {J, 2, 3, 2}, {Z, 0, 2, 3}, {S, 3, 3, 2}};
    for (const Case& c : cases) {
        const blocks::PieceSize size = blocks::tetrominoSize(c.kind, c.rotation);
        EXPECT_EQ(size.rows, c.rows) << "kind " << c.kind << " rotation " << c.rotation;
        EXPECT_EQ(size.columns, c.columns) << "kind " << c.kind << " rotation " << c.rotation;
    }
    for (int kind = 0; kind < blocks::kKinds; ++kind) {
        for (int rotation = 0; rotation < blocks::kRotations; ++rotation) {
            int cells = 0;
            for (int row : blocks::shapeOf(kind, rotation)) cells += __builtin_popcount(row);
            EXPECT_EQ(cells, 4) << kind << "/" << rotation;
        }
    }
    // A level row reads from the left wall: "0001111000" fills columns 3 … 6.
    EXPECT_EQ(blocks::startBlock("0001111000"), (1 << 3) | (1 << 4) | (1 << 5) | (1 << 6));
    EXPECT_EQ(blocks::startBlock("1000000000"), 1 << 9);
    EXPECT_EQ(blocks::startBlock("0000000002"), 1);
    EXPECT_EQ(blocks::startBlock("0000000000"), 0);
}

TEST(ElsfkShapes, CollisionAtWallsFloorAndCells) {
    const Rows rows = rowsOf({"0000100000"});  // a block in column 5, row 0
    struct Case {
        const char* what;
        int kind, column, row, rotation;
        bool collides;
    };
    const Case cases[] = {
        {"right wall", O, -1, 5, 0, true},
        {"floor", O, 0, -1, 0, true},
        {"left wall: highest bit in column 9", O, 8, 5, 0, false},
        {"past the left wall", O, 9, 5, 0, true},
        {"flat I at the left wall", I, 6, 5, 1, false},
        {"flat I past the left wall", I, 7, 5, 1, true},
        {"onto a block", O, 4, 0, 0, true},
        {"beside a block", O, 2, 0, 0, false},
        {"rows above the well are free", I, 0, 19, 0, false},
        {"far past the wall", T, 40, 3, 0, true},
    };
    for (const Case& c : cases) EXPECT_EQ(blocks::isCollision(c.kind, c.column, c.row, c.rotation, rows), c.collides) << c.what;
}

TEST(ElsfkPieceMoves, AtTheWallsAMoveFailsAndNothingChanges) {
    const Rows empty{};
    Piece piece;
    piece.kind = O;
    piece.column = 8;  // its left cells in column 9
    piece.row = 3;
    EXPECT_FALSE(piece.move(true, empty));
    EXPECT_EQ(piece.column, 8);
    EXPECT_TRUE(piece.move(false, empty));
    EXPECT_EQ(piece.column, 7);
    piece.column = 0;
    EXPECT_FALSE(piece.move(false, empty));
    EXPECT_EQ(piece.column, 0);
}

TEST(ElsfkPieceMoves, RotationNudgesInItsOrder) {
    struct Case {
        const char* what;
        std::vector<std::string> picture;
        int kind, column, row, rotation;
        bool rotates;
        int toColumn, toRow, toRotation;
    };
    const Case cases[] = {
        // The vertical I at the right wall: the adjusted column −1 collides,
        // the dx = 1 try on the + side fits.
        {"I at column 0 nudged back", {}, I, 0, 5, 0, true, 0, 5, 1},
        // A block in column 3 of row 5 stops every flat place in that row the
        // nudges try; the first raised try (dy = 1, the + side of dx = 1)
        // fits.
        {"I at column 0 raised past a cell", {"0000001000", "0000000000", "0000000000", "0000000000", "0000000000",
                                              "0000000000"},
         I, 0, 5, 0, true, 0, 6, 1},
        {"T turns in place", {}, T, 3, 2, 0, true, 3, 2, 1},
        // A vertical I in a one-wide shaft cannot lie down at any height the
        // nudges try.
        {"I in a shaft", {"1111101111", "1111101111", "1111101111", "1111101111", "1111101111", "1111101111",
                          "1111101111", "1111101111"},
         I, 4, 0, 0, false, 4, 0, 0},
    };
    for (const Case& c : cases) {
        const Rows rows = rowsOf(c.picture);
        Piece piece;
        piece.kind = c.kind;
        piece.column = c.column;
        piece.row = c.row;
        piece.rotation = c.rotation;
        ASSERT_FALSE(piece.collides(c.column, c.row, c.rotation, rows)) << c.what;
        EXPECT_EQ(piece.clockwiseRotate(rows), c.rotates) << c.what;
        EXPECT_EQ(piece.column, c.toColumn) << c.what;
        EXPECT_EQ(piece.row, c.toRow) << c.what;
        EXPECT_EQ(piece.rotation, c.toRotation) << c.what;
    }
}

TEST(ElsfkPieceMoves, GhostStandsWhereAStraightFallEnds) {
    const Rows rows = rowsOf({"0000000011", "0000000011", "0000000000"});
    Piece piece;
    piece.kind = O;
    piece.row = 12;
    piece.computeGhost(rows);
    EXPECT_EQ(piece.ghostRow, 3);
    ASSERT_TRUE(piece.move(true, rows));  // column 1: still over the blocks
    EXPECT_EQ(piece.ghostRow, 3);
    ASSERT_TRUE(piece.move(true, rows));  // column 2: clear to the floor
    EXPECT_EQ(piece.ghostRow, 0);
    ASSERT_TRUE(piece.drop(rows));
    EXPECT_EQ(piece.ghostRow, 0);  // a drop leaves the ghost as it was
}

TEST(ElsfkWellGravity, SpawnFallLandSettleLock) {
    ScriptedWell s({O});
    Well& well = s.well;
    well.setInterval(0.75f);
    const blocks::SpawnResult spawn = well.addNewTetromino();
    ASSERT_TRUE(spawn.spawned);
    EXPECT_EQ(spawn.piece.row, 20);  // made at row 21, dropped at once
    EXPECT_EQ(spawn.piece.column, 0);
    EXPECT_EQ(spawn.step.next, Gravity::Fall);
    EXPECT_FLOAT_EQ(spawn.step.wait, 0.75f);
    well.setInterval(1.0f);  // read when each wait begins
    blocks::FallResult fall = well.tetrominoMove();
    EXPECT_TRUE(fall.moved);
    EXPECT_FLOAT_EQ(fall.step.wait, 1.0f);
    int steps = 1;
    do {
        fall = well.tetrominoMove();
        ++steps;
    } while (fall.moved);
    EXPECT_EQ(steps, 21);  // rows 20 → 0, then the landing
    EXPECT_TRUE(fall.landed);
    EXPECT_EQ(fall.step.next, Gravity::Settle);
    EXPECT_FLOAT_EQ(fall.step.wait, blocks::kLandingWait);
    const blocks::SettleResult settle = well.setNextTetromino();
    EXPECT_EQ(settle.what, blocks::SettleResult::Locked);
    EXPECT_TRUE(settle.lock.ok);
    EXPECT_EQ(settle.lock.cleared.count, 0);
    EXPECT_FALSE(well.piece().has_value());
    EXPECT_EQ(bottomRows(well.picture(), 2), (std::vector<std::string>{"........BB", "........BB"}));
}

TEST(ElsfkWellGravity, WithoutAPieceControlsAndStepsDoNothing) {
    ScriptedWell s({T});
    Well& well = s.well;
    EXPECT_FALSE(well.roration());
    EXPECT_FALSE(well.left());
    EXPECT_FALSE(well.right());
    EXPECT_EQ(well.tetrominoMove().step.next, Gravity::None);
    EXPECT_EQ(well.setNextTetromino().what, blocks::SettleResult::Nothing);
    EXPECT_FALSE(well.addToBg().ok);
    well.addNewTetromino();
    well.delMemory();  // released by a dialog or a quit
    EXPECT_FALSE(well.tetrominoMove().moved);
    EXPECT_EQ(well.setNextTetromino().what, blocks::SettleResult::Nothing);
}

TEST(ElsfkWellGravity, ASlideOffTheSupportDuringTheLandingWaitFallsOn) {
    ScriptedWell s({O});
    Well& well = s.well;
    well.start(levelRowsOf({"0000000011"}));  // a ledge at the right wall
    well.addNewTetromino();
    fallToRest(well);
    ASSERT_EQ(well.piece()->row, 1);  // landed on the ledge
    ASSERT_TRUE(well.left());
    ASSERT_TRUE(well.left());  // now over the empty floor
    const blocks::SettleResult settle = well.setNextTetromino();
    EXPECT_EQ(settle.what, blocks::SettleResult::FellOn);
    EXPECT_EQ(settle.step.next, Gravity::Fall);
    EXPECT_EQ(well.piece()->row, 0);
    fallToRest(well);
    EXPECT_EQ(well.setNextTetromino().what, blocks::SettleResult::Locked);
    EXPECT_EQ(bottomRows(well.picture(), 2), (std::vector<std::string>{"......BB..", "......BB11"}));
}

TEST(ElsfkWellClear, OnlyTheLowestRunOfFullRowsGoes) {
    struct Case {
        const char* what;
        std::vector<std::string> picture;
        std::vector<int> lock;  // kind, moves to the left, rotations
        int cleared, first, specials;
        std::vector<std::string> after;
    };
    const Case cases[] = {
        {"rows 0 and 2 full, row 1 not: row 0 only",
         {"111111111.", "11111111..", "111111111."},
         {I, 0, 0},
         1, 0, 0,
         {".........@", "111111111@", "11111111.@"}},
        {"four rows at once",
         {"111111111.", "111111111.", "111111111.", "111111111."},
         {I, 0, 0},
         4, 0, 0,
         {}},
        {"two special cells",
         {"121121111."},
         {I, 0, 0},
         1, 0, 2,
         {".........@", ".........@", ".........@"}},
        {"nothing full",
         {"1111111..."},
         {O, 0, 0},
         0, -1, 0,
         {"........BB", "1111111.BB"}},
    };
    for (const Case& c : cases) {
        ScriptedWell s({c.lock[0]});
        Well& well = s.well;
        well.start(levelRowsOf(c.picture));
        well.addNewTetromino();
        shift(well, c.lock[1]);
        for (int r = 0; r < c.lock[2]; ++r) well.roration();
        fallToRest(well);
        const blocks::SettleResult settle = well.setNextTetromino();
        ASSERT_EQ(settle.what, blocks::SettleResult::Locked) << c.what;
        EXPECT_EQ(settle.lock.cleared.count, c.cleared) << c.what;
        EXPECT_EQ(settle.lock.cleared.first, c.first) << c.what;
        EXPECT_EQ(settle.lock.cleared.specials, c.specials) << c.what;
        std::vector<std::string> expected = c.after;
        for (std::string& row : expected)
            for (char& ch : row) ch = ch == '@' ? 'B' : ch;
        EXPECT_EQ(bottomRows(well.picture(false), static_cast<int>(expected.size())), expected) << c.what;
        if (expected.empty()) {
            EXPECT_EQ(well.rows(), Rows{}) << c.what;
        }
    }
}

TEST(ElsfkWellClear, AFullRowLeftAboveIsClearedByTheNextLock) {
    ScriptedWell s({I, O});
    Well& well = s.well;
    well.start(levelRowsOf({"111111111.", "1111111.1.", "111111111."}));
    well.addNewTetromino();
    fallToRest(well);  // the vertical I in the right column, rows 0 … 3
    blocks::SettleResult settle = well.setNextTetromino();
    ASSERT_EQ(settle.lock.cleared.count, 1);  // row 0; the old row 2 stays full
    EXPECT_EQ(well.rows()[1], blocks::kFullRow);
    well.addNewTetromino();
    shift(well, 4);
    fallToRest(well);
    settle = well.setNextTetromino();
    EXPECT_EQ(settle.lock.cleared.count, 1);
    EXPECT_EQ(settle.lock.cleared.first, 1);
}

TEST(ElsfkWellLock, ALockAboveTheWellFailsAndKeepsItsCells) {
    // A column of blocks up to row 18 at the right wall.
    std::vector<std::string> tower(19, "0000000011");
    ScriptedWell s({I});
    Well& well = s.well;
    well.start(levelRowsOf(tower));
    well.addNewTetromino();
    ASSERT_EQ(well.piece()->row, 20);
    const blocks::FallResult fall = well.tetrominoMove();
    EXPECT_TRUE(fall.moved);  // row 19: its lowest cell on the tower
    EXPECT_TRUE(well.tetrominoMove().landed);
    const blocks::SettleResult settle = well.setNextTetromino();
    EXPECT_EQ(settle.what, blocks::SettleResult::Locked);
    EXPECT_FALSE(settle.lock.ok);
    ASSERT_EQ(settle.lock.cells.size(), 1u);  // row 19 was added; rows 20 … 22 stuck out
    EXPECT_EQ(well.picture(false).front(), ".........B");
    EXPECT_FALSE(well.canUndo());
}

// A clearing lock whose empty shape rows reach row 20 counts as a clearing
// lock: it cannot be undone (the rows it cleared are gone).
TEST(ElsfkWellLock, AClearingLockAtTheTopIsNotUndoable) {
    // Picture rows are top first: row 19 lacks columns 0 … 3, the rows below
    // lack column 1 only.
    std::vector<std::string> rows = {"1111110000"};
    rows.insert(rows.end(), 19, "1111111101");
    ScriptedWell s({I});
    Well& well = s.well;
    well.start(levelRowsOf(rows));
    well.addNewTetromino();
    ASSERT_TRUE(well.roration());  // flat at row 20
    fallToRest(well);
    ASSERT_EQ(well.piece()->row, 19);  // shape row 1, empty, is row 20
    const blocks::SettleResult settle = well.setNextTetromino();
    ASSERT_TRUE(settle.lock.ok);
    EXPECT_EQ(settle.lock.cleared.count, 1);
    EXPECT_EQ(settle.lock.cleared.first, 19);
    EXPECT_FALSE(well.canUndo());
    EXPECT_FALSE(well.deleBlack().spawned);
}

TEST(ElsfkWellUndo, TakesBackTheLastLockAndSpawnsTheNextKind) {
    ScriptedWell s({T, O, S, Z, L});
    Well& well = s.well;
    well.setTaskMode(true);
    well.start(levelRowsOf({"1100000000"}));
    well.addNewTetromino();  // T
    fallToRest(well);
    well.setNextTetromino();
    const std::vector<std::string> beforeO = well.picture(false);
    well.addNewTetromino();  // O
    shift(well, 4);
    fallToRest(well);
    const blocks::SettleResult settle = well.setNextTetromino();
    ASSERT_TRUE(settle.lock.ok);
    ASSERT_EQ(well.lastLocked().size(), 4u);
    well.addNewTetromino();  // S, falling
    ASSERT_TRUE(well.canUndo());
    EXPECT_EQ(well.nextKinds(), (std::array<int, 3>{Z, L, T}));
    const blocks::SpawnResult again = well.deleBlack();
    ASSERT_TRUE(again.spawned);
    EXPECT_EQ(well.picture(false), beforeO);
    EXPECT_EQ(again.piece.kind, Z);  // the S is released, the front kind spawns
    EXPECT_EQ(well.nextKinds(), (std::array<int, 3>{L, T, O}));  // advanced once
    EXPECT_FALSE(well.canUndo());
    // The undone state keeps running.
    fallToRest(well);
    EXPECT_TRUE(well.setNextTetromino().lock.ok);
    EXPECT_TRUE(well.canUndo());
}

TEST(ElsfkWellUndo, EndlessFirstLockNeedsNoSnapshot) {
    ScriptedWell s({O, O, O});
    Well& well = s.well;
    well.start();
    well.addNewTetromino();
    fallToRest(well);
    well.setNextTetromino();
    well.addNewTetromino();
    ASSERT_TRUE(well.canUndo());
    well.deleBlack();
    EXPECT_EQ(well.rows(), Rows{});
    // After the undo the next lock takes no snapshot either; undoing it goes
    // back to the same empty well.
    fallToRest(well);
    well.setNextTetromino();
    ASSERT_TRUE(well.canUndo());
    well.deleBlack();
    EXPECT_EQ(well.rows(), Rows{});
}

TEST(ElsfkWellNext, KindsComeFromTheCGeneratorModuloSeven) {
    std::vector<int> draws = {9, 14, 20, 6, 100};
    size_t n = 0;
    engine::setCRandFunction([&] { return draws[n++ % draws.size()]; });
    blocks::ColourQueue colours([] { return 3u; });
    Well well(colours);
    EXPECT_EQ(well.nextKinds(), (std::array<int, 3>{2, 0, 6}));
    const blocks::SpawnResult spawn = well.addNewTetromino();
    EXPECT_EQ(spawn.piece.kind, 2);
    EXPECT_EQ(spawn.next, (std::array<int, 3>{0, 6, 6}));
    engine::setCRandFunction({});
}

TEST(ElsfkColours, DrawsAboveHalfTheRangeAreDrawnAgain) {
    std::vector<uint32_t> draws = {0x80000000u, 0xFFFFFFFFu, 7u};
    size_t n = 0;
    EXPECT_EQ(blocks::ColourQueue::drawColour([&] { return draws[n++]; }), 2);
    EXPECT_EQ(n, 3u);
    // By default the draws are the engine's twister's.
    engine::setRandomSeed(77);
    std::mt19937 reference(77);
    uint32_t r;
    do {
        r = reference();
    } while (r >= 0x80000000u);
    EXPECT_EQ(blocks::ColourQueue::drawColour({}), static_cast<int>(r % 5));
}

TEST(ElsfkColours, FallingPieceShowsTheFrontPreviewShowsEntryThree) {
    std::vector<uint32_t> draws = {0, 1, 2, 3, 4, 0, 1, 2, 3, 4, 0, 1};
    size_t n = 0;
    blocks::ColourQueue q([&] { return draws[n++ % draws.size()]; });
    // First spawn of the process: the queue is empty.
    q.popFront();
    EXPECT_EQ(q.forPiece(true).shown, 0);
    // Three previews: each draws; the third shows entry 3, its own.
    EXPECT_EQ(q.forPiece(false).shown, 1);
    EXPECT_EQ(q.forPiece(false).shown, 2);
    EXPECT_EQ(q.forPiece(false).shown, 3);
    // Next spawn: the front preview's colour falls.
    q.popFront();
    EXPECT_EQ(q.forPiece(true).shown, 1);  // [1 2 3 4]
    EXPECT_EQ(q.forPiece(false).shown, 4);  // [1 2 3 4 0]: entry 3
    q.popFront();
    EXPECT_EQ(q.forPiece(true).shown, 2);  // [2 3 4 0 1]
    q.forPiece(false);                      // [2 3 4 0 1 2]
    q.popFront();                           // five left: the falling piece draws none
    const blocks::ColourQueue::PieceColour c = q.forPiece(true);
    EXPECT_EQ(c.shown, 3);
    EXPECT_EQ(q.entries().size(), 5u);
    EXPECT_EQ(q.front(), 3);  // what the lock paints
}

TEST(ElsfkColours, TheQueueStaysBoundedOverManyGames) {
    blocks::ColourQueue q([] { return 2u; });
    for (int game = 0; game < 500; ++game) {
        q.popFront();  // a game's first spawn, then its three previews
        q.forPiece(true);
        for (int i = 0; i < 3; ++i) q.forPiece(false);
        for (int spawn = 0; spawn < 5; ++spawn) {
            q.popFront();
            q.forPiece(true);
            q.forPiece(false);
        }
    }
    EXPECT_LE(q.entries().size(), blocks::ColourQueue::kMaxEntries);
    EXPECT_GT(q.entries().size(), 4u);
}

}  // namespace
