/*
 * Checks the song tables from several sides: their measured lengths against the summaries, the
 * generator's output against the committed source, songs 3 and 4 against literal values, and the
 * checker against tables broken on purpose. checkSong() returns a list of problems, and an empty
 * list means the table passes. The last tests cover how DtwDefine maps song numbers to records and
 * how it seeds settings.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/storage/SettingsStore.h"
#include "engine/testing/Harness.h"
#include "games/songs/DtwDefine.h"
#include "games/songs/DtwSongData.h"
#include "tools/songs_tables/SongAuthor.h"
#include "tools/songs_tables/SongChecker.h"
#include "tools/songs_tables/SongSummary.h"

namespace {

using songs::Song;

std::string joined(const std::vector<std::string>& lines) {
    std::string s;
    for (const std::string& l : lines) s += l + "\n";
    return s;
}

TEST(SongTables, EveryTableBuildsToItsSummaryAndKeepsTheInvariants) {
    const songs::CheckReport report = songs::checkAllSongs();
    EXPECT_TRUE(report.problems.empty()) << joined(report.problems);
    ASSERT_EQ(report.measures.size(), 11u);
    for (const songs::SongMeasure& m : report.measures) {
        const songs::SongSummary& want = songs::songSummary(m.song);
        EXPECT_EQ(m.pass1End, m.R) << "song " << m.song;
        EXPECT_NEAR(m.songLengthRows, want.songLengthRows, 0.0005) << "song " << m.song;
    }
}

TEST(SongTables, TheGeneratorReproducesTheCommittedTables) {
    // The file is opened in binary so that no line ending is translated, since the comparison
    // below is byte for byte.
    std::ifstream in(SONGS_AUTHORED_SOURCE, std::ios::binary);
    ASSERT_TRUE(in) << SONGS_AUTHORED_SOURCE;
    std::stringstream committed;
    committed << in.rdbuf();
    const songs::AuthorOptions options;
    const auto authored = songs::authorSongs(options);
    EXPECT_EQ(songs::authoredSource(authored, options), committed.str())
        << "run: songs_tables generate --seed " << options.seed << " --out games/songs/DtwSongsAuthored.cpp";
    // Comparing with an empty vector instead of calling empty() makes a failure print the problems
    // themselves.
    for (const auto& a : authored) EXPECT_EQ(songs::checkSong(a.number, a.table), std::vector<std::string>{}) << a.number;
}

TEST(SongTables, SongsThreeAndFourAreTheGivenTables) {
    const Song& three = *songs::builtInSong(3);
    EXPECT_EQ(three.segmentEndTimes, (std::vector<float>{26.8913f, 40.337f, 53.7827f, 80.674f, 161.348f, 164.7094f}));
    // Sequences per entry have 10 values here: one for each of the 6 segments plus the 2 + 2 in
    // extraEntries. Segment 0 uses entry 0, segment 1 entries 1 to 3, segment 2 entries 4 to 6,
    // and the others one each. For entry 0, a hold of 8 times a run of 16 gives the 128 rows of
    // its segment.
    EXPECT_EQ(three.holdLengths, (std::vector<int>{8, 8, 4, 4, 2, 2, 4, 2, 1, 16}));
    EXPECT_EQ(three.runLengths, (std::vector<int>{16, 4, 4, 4, 8, 8, 8, 64, 1, 1}));
    EXPECT_EQ(three.holdFlags, (std::vector<bool>{true, true, true, true, true, true, true, true, false, true}));
    EXPECT_EQ(three.secondsPerRow, std::vector<float>(6, 0.210088f));
    EXPECT_EQ(three.extraEntries, (std::vector<int>{0, 2, 2, 0, 0, 0}));
    // There is one start more than there are segments, and the last value is R, the row where pass
    // 1 ends. The first segment takes two rows more than its segmentRows, 128 + 2 = 130; after
    // that the rows simply add up, as in 130 + 64 = 194.
    EXPECT_EQ(three.segmentStartRows, (std::vector<int>{0, 130, 194, 258, 386, 770, 786}));
    EXPECT_EQ(three.twoTilePeriods, std::vector<int>(6, 0));
    EXPECT_EQ(three.segmentRows, (std::vector<int>{128, 64, 64, 128, 384, 16}));
    EXPECT_EQ(three.secondsPerRowPass2, std::vector<float>{0.175023f});

    const Song& four = *songs::builtInSong(4);
    EXPECT_EQ(four.segmentEndTimes, (std::vector<float>{36.55f, 108.1028f, 119.594f}));
    EXPECT_EQ(four.holdLengths, (std::vector<int>{1, 1, 1}));
    EXPECT_EQ(four.runLengths, (std::vector<int>{1, 1, 1}));
    EXPECT_EQ(four.holdFlags, (std::vector<bool>{false, false, false}));
    EXPECT_EQ(four.secondsPerRow, std::vector<float>(3, 0.2128f));
    EXPECT_EQ(four.extraEntries, (std::vector<int>{0, 0, 0}));
    EXPECT_EQ(four.segmentStartRows, (std::vector<int>{0, 174, 510, 564}));
    EXPECT_EQ(four.twoTilePeriods, (std::vector<int>{0, 8, 0}));
    EXPECT_EQ(four.segmentRows, (std::vector<int>{172, 336, 54}));
    EXPECT_EQ(four.secondsPerRowPass2, std::vector<float>{0.193453f});
}

TEST(SongTables, TheCheckerCatchesABrokenTable) {
    struct Case {
        const char* name;
        void (*mend)(Song&);
        const char* problem;
    };
    // Each edit breaks one rule of song 3. Segment 1 already has 2 extra entries, so it may not
    // get a period as well. Entry 7 belongs to segment 3, whose 128 rows are not a multiple of 3.
    // From row 770, groups of 16 end at 786 and 802 but not at 790. A pass-2 value of 0.2 is still
    // below the first pass's 0.210088 and must be reported all the same.
    const Case cases[] = {
        {"extra entries and a period", [](Song& s) { s.twoTilePeriods[1] = 4; },
         "segment 1 has both extra entries and a two-tile period"},
        {"a group past its segment", [](Song& s) { s.holdLengths[7] = 3; }, "a group runs past the end of segment 3"},
        {"a pass past R", [](Song& s) { s.segmentStartRows[6] = 790; }, "pass 1 ends at row 802, not at R = 790"},
        {"an end time too far", [](Song& s) { s.segmentEndTimes[0] = 28.0f; }, "segment 0 ends at 28 s"},
        {"a slower second pass", [](Song& s) { s.secondsPerRowPass2[0] = 0.2f; }, "pass-2 seconds per row"},
        {"a missing entry", [](Song& s) { s.holdLengths.pop_back(); }, "per-entry sequences"},
    };
    for (const Case& c : cases) {
        // The edit works on a copy, so the built-in record stays intact for the next case and for
        // the final check, which shows that the unedited table has no problems.
        Song song = *songs::builtInSong(3);
        c.mend(song);
        const std::string problems = joined(songs::checkSong(3, song));
        EXPECT_NE(problems.find(c.problem), std::string::npos) << c.name << ":\n" << problems;
    }
    EXPECT_TRUE(songs::checkSong(3, *songs::builtInSong(3)).empty());
}

TEST(SongTables, SongNumbersPickTheirRecordAndOthersGetSongFive) {
    // The position in this list is the record index, so song 5 has record 2, the one that numbers
    // outside 1 to 11 fall back to.
    const int recordSongs[] = {3, 4, 5, 1, 6, 2, 7, 8, 9, 10, 11};
    for (int i = 0; i < DtwDefine::kRecordCount; ++i) EXPECT_EQ(DtwDefine::recordOf(recordSongs[i]), i);
    const DtwDefine* tables = DtwDefine::getInstance();
    for (int n = 1; n <= 11; ++n)
        EXPECT_EQ(tables->getSong(n).segmentStartRows, songs::builtInSong(n)->segmentStartRows) << n;
    for (int n : {0, 12, -1, 100}) {
        EXPECT_EQ(DtwDefine::recordOf(n), 2) << n;
        EXPECT_EQ(tables->getSong(n).segmentStartRows, songs::builtInSong(5)->segmentStartRows) << n;
    }
}

TEST(SongTables, SeededKeysAreWrittenOnlyWhenEmpty) {
    engine::testing::Harness h;
    // This key already holds 7, so the seed 3 must not replace it, while the second key is still
    // empty and takes its seed. Reloading before the checks makes them read stored values.
    h.settings()->setStringForKey("Dtw_props", "7");
    DtwDefine::setUserDefault("Dtw_props", "3");
    DtwDefine::setUserDefault("Dtw_getsound", "1");
    h.reloadSettings();
    EXPECT_EQ(h.settings()->getStringForKey("Dtw_props"), "7");
    EXPECT_EQ(h.settings()->getStringForKey("Dtw_getsound"), "1");
}

}  // namespace
