/*
 * Checks how the song list is stored: an asset with 11 songs is the base, and a writable copy
 * carries the results. Several tests put chosen bytes at SongFile::copyPath(), run read(),
 * updateCopy() or save(), and then look at the parsed document or at the raw file. The writer that
 * one test installs is set on SongFile itself and not on the fixture, so TearDown has to clear it.
 * Generated songs are named 歌1, 歌2 and so on, which tells them apart from the asset's songs.
 */
#include <gtest/gtest.h>

#include <tinyxml2.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/storage/AtomicFile.h"
#include "engine/storage/FileUtils.h"
#include "engine/testing/Harness.h"
#include "games/songs/DtwSongFile.h"

namespace {

namespace fs = std::filesystem;
using songs::SongFile;

// A song list of n songs, each with the given results ("l_start", "max_nums",
// "complate"), the first carrying "songNums" = `count` (n when 0).
std::string songList(int n, int stars = 0, int score = 0, int percent = 0, int count = 0) {
    std::string s = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<songList>\n";
    for (int i = 1; i <= n; ++i) {
        s += "    <qu id=\"" + std::to_string(i) + "\" name=\"歌" + std::to_string(i) + "\" author=\"作者\" l_start=\"" +
             std::to_string(stars) + "\" max_nums=\"" + std::to_string(score) + "\" complate=\"" +
             std::to_string(percent) + "\"";
        // A count of 0 stands for n, so songList(10) writes songNums="10", and on the first song
        // alone.
        if (i == 1) s += " songNums=\"" + std::to_string(count ? count : n) + "\"";
        s += "/>\n";
    }
    return s + "</songList>\n";
}

// ASSERT_TRUE needs a void function and returns only from this helper, so the calling test runs on
// after a failed write.
void writeCopy(const std::string& bytes) {
    ASSERT_TRUE(engine::FileUtils::getInstance()->writeStringToFile(bytes, SongFile::copyPath()));
}

std::string readCopyBytes() { return engine::FileUtils::getInstance()->getStringFromFile(SongFile::copyPath()); }

// Songs are numbered from 1 and the vector from 0, so the name of song 1 is at index 0.
std::vector<std::string> names(const songs::SongDocument& doc) {
    std::vector<std::string> out;
    for (int i = 1; i <= songs::songCount(doc); ++i) out.push_back(songs::textAttribute(songs::songElement(doc, i), "name"));
    return out;
}

class SongFileTest : public ::testing::Test {
protected:
    void TearDown() override { SongFile::setWriter(nullptr); }
    engine::testing::Harness h;
};

TEST_F(SongFileTest, AFreshInstallReadsTheAssetAndWritesNothing) {
    const SongFile::Loaded loaded = SongFile::read();
    ASSERT_TRUE(loaded.doc);
    EXPECT_FALSE(loaded.fromCopy);
    EXPECT_EQ(songs::songCount(*loaded.doc), 11);
    EXPECT_EQ(songs::intAttribute(songs::songElement(*loaded.doc, 1), "songNums"), 11);
    EXPECT_EQ(songs::textAttribute(songs::songElement(*loaded.doc, 8), "name"), "铃儿响叮当");
    // Without a copy there is nothing to merge into, so the returned name is empty. The check
    // after it shows that neither read() nor updateCopy() created a copy.
    EXPECT_EQ(SongFile::updateCopy(), "");
    EXPECT_FALSE(SongFile::hasCopy());
}

TEST_F(SongFileTest, ResultsOnlyGrowAndReachTheCopy) {
    auto doc = SongFile::read().doc;
    ASSERT_TRUE(songs::settlement(*doc, 8, 120, 2, 64.5f));
    ASSERT_TRUE(SongFile::save(*doc));
    // Reading again makes the checks below see what went through the file. The element pointer is
    // taken afterwards because it points into the new document.
    doc = SongFile::read().doc;
    const tinyxml2::XMLElement* eight = songs::songElement(*doc, 8);
    EXPECT_EQ(songs::intAttribute(eight, "max_nums"), 120);
    EXPECT_EQ(songs::intAttribute(eight, "l_start"), 2);
    EXPECT_EQ(songs::intAttribute(eight, "complate"), 65) << "halves round away from zero";

    struct Case {
        int score, stars;
        float progress;
        int maxNums, lStart, complate;
    };
    // The cases build on one another, starting from 120, 2 and 65. The first is lower in every
    // value and changes nothing, the second raises only the score to 121, and the third raises the
    // stars to 3 and the progress to 100, rounded from 100.4.
    for (Case c : {Case{80, 1, 30.2f, 120, 2, 65}, Case{121, 0, 10, 121, 2, 65}, Case{0, 3, 100.4f, 121, 3, 100}}) {
        ASSERT_TRUE(songs::settlement(*doc, 8, c.score, c.stars, c.progress));
        EXPECT_EQ(songs::intAttribute(eight, "max_nums"), c.maxNums);
        EXPECT_EQ(songs::intAttribute(eight, "l_start"), c.lStart);
        EXPECT_EQ(songs::intAttribute(eight, "complate"), c.complate);
    }
    EXPECT_EQ(songs::intAttribute(songs::songElement(*doc, 7), "max_nums"), 0) << "other songs untouched";
    EXPECT_FALSE(songs::settlement(*doc, 12, 500, 3, 100)) << "no song 12";
    EXPECT_FALSE(songs::settlement(*doc, 0, 500, 3, 100));
}

TEST_F(SongFileTest, AttributesMissingOrNotNumbersCountAsZero) {
    auto doc = songs::newSongDocument();
    ASSERT_TRUE(songs::parseSongList(*doc, "<l><qu name=\"x\" max_nums=\"abc\"/></l>"));
    const tinyxml2::XMLElement* one = songs::songElement(*doc, 1);
    EXPECT_EQ(songs::intAttribute(one, "max_nums"), 0);
    EXPECT_EQ(songs::intAttribute(one, "l_start"), 0);
    EXPECT_EQ(songs::textAttribute(one, "author"), "");
    // The text "abc" counts as 0, so a score of 7 replaces it, and the missing complate attribute
    // is created.
    ASSERT_TRUE(songs::settlement(*doc, 1, 7, 1, 12));
    EXPECT_EQ(songs::intAttribute(one, "max_nums"), 7);
    EXPECT_EQ(songs::intAttribute(one, "complate"), 12);
}

TEST_F(SongFileTest, TheUpdateMergeAppendsEveryNewAssetSongInOrder) {
    struct Case {
        int copySongs;
        std::vector<std::string> added;
    };
    // A copy of 10 songs lacks only song 11, a copy of 9 lacks songs 10 and 11, and a copy of 11
    // lacks none. The return value is the name of the last song added, or empty.
    for (Case c : {Case{10, {"梦幻曲"}}, Case{9, {"婚礼进行曲", "梦幻曲"}}, Case{11, {}}}) {
        writeCopy(songList(c.copySongs, 3, 250, 100));
        EXPECT_EQ(SongFile::updateCopy(), c.added.empty() ? "" : c.added.back()) << c.copySongs;
        auto copy = SongFile::readCopy();
        ASSERT_TRUE(copy);
        ASSERT_EQ(songs::songCount(*copy), 11) << c.copySongs;
        EXPECT_EQ(songs::intAttribute(songs::songElement(*copy, 1), "songNums"), 11);
        const auto all = names(*copy);
        for (int i = 0; i < c.copySongs; ++i) EXPECT_EQ(all[i], "歌" + std::to_string(i + 1)) << "kept";
        for (std::size_t k = 0; k < c.added.size(); ++k) {
            // Song numbers start at 1 and k at 0: with 9 songs in the copy, the first added one is
            // element 9 + 1 + 0 = 10.
            const tinyxml2::XMLElement* song = songs::songElement(*copy, c.copySongs + 1 + static_cast<int>(k));
            EXPECT_STREQ(song->Name(), "qu");
            EXPECT_EQ(songs::textAttribute(song, "name"), c.added[k]);
            EXPECT_EQ(songs::textAttribute(song, "id"), std::to_string(c.copySongs + 1 + k));
            EXPECT_EQ(songs::textAttribute(song, "l_start"), "0");
        }
        EXPECT_EQ(songs::intAttribute(songs::songElement(*copy, 2), "max_nums"), 250) << "results kept";
    }
}

TEST_F(SongFileTest, ADamagedCopyIsSetAsideAndTheAssetRead) {
    const std::string whole = songList(11, 2, 99, 50);
    struct Case {
        const char* name;
        std::string bytes;
    };
    // The binary case passes its length, 18, because the bytes contain zeros; without it the
    // string would end at the first zero. The last case is well-formed XML, yet a list without
    // songs counts as damaged too.
    const Case cases[] = {
        {"empty", ""},
        {"truncated", whole.substr(0, whole.size() / 2)},
        {"binary", std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR\xff\xfe", 18)},
        {"no song", "<?xml version=\"1.0\"?>\n<songList></songList>\n"},
    };
    for (const Case& c : cases) {
        const std::string aside = SongFile::copyPath() + ".damaged";
        std::error_code ec;
        // The file set aside by the previous case must go first, or the exists() check below could
        // pass without this case having done anything.
        fs::remove(aside, ec);
        writeCopy(c.bytes);
        h.clearLog();
        const SongFile::Loaded loaded = SongFile::read();
        ASSERT_TRUE(loaded.doc) << c.name;
        EXPECT_FALSE(loaded.fromCopy) << c.name;
        EXPECT_EQ(songs::songCount(*loaded.doc), 11) << c.name;
        EXPECT_FALSE(SongFile::hasCopy()) << c.name;
        EXPECT_TRUE(fs::exists(aside)) << c.name;
        EXPECT_TRUE(h.logContains("is damaged")) << c.name;
        EXPECT_EQ(SongFile::updateCopy(), "") << c.name;
    }
}

TEST_F(SongFileTest, ASaveRefusedBeforeTheRenameKeepsTheOldCopy) {
    const std::string old = songList(11, 1, 40, 30);
    writeCopy(old);
    // The writer receives data before path, while writeFileAtomically takes the path first. The
    // last callback returns false, which refuses the write.
    SongFile::setWriter([](const std::string& data, const std::string& path) {
        return engine::writeFileAtomically(path, data.data(), data.size(), nullptr, [] { return false; });
    });
    auto doc = SongFile::read().doc;
    // Song 3 goes from 40, 1 and 30 to 500, 3 and 100, so the document differs from the file and
    // unchanged bytes really mean that nothing was saved.
    ASSERT_TRUE(songs::settlement(*doc, 3, 500, 3, 100));
    h.clearLog();
    EXPECT_FALSE(SongFile::save(*doc));
    EXPECT_TRUE(h.logContains("was not saved"));
    EXPECT_EQ(readCopyBytes(), old);
    for (const auto& entry : fs::directory_iterator(h.writablePath()))
        EXPECT_EQ(entry.path().filename().string().find(".tmp-"), std::string::npos) << entry.path();
}

TEST_F(SongFileTest, NoSaveWritesAListWithoutSongs) {
    const std::string old = songList(11);
    writeCopy(old);
    // Two kinds of empty list are tried: a document with no root element, and one with a root but
    // no songs in it.
    auto empty = songs::newSongDocument();
    EXPECT_FALSE(SongFile::save(*empty));
    auto bare = songs::newSongDocument();
    bare->InsertEndChild(bare->NewElement("songList"));
    EXPECT_FALSE(SongFile::save(*bare));
    EXPECT_EQ(readCopyBytes(), old);
}

}  // namespace
