// The song list on the harness: its rows from the song file, the store rows,
// the drag that chooses a song, the panel, the big button, the way back, and
// the song file it reads, updates and never damages.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/audio/AudioEngine.h"
#include "engine/audio/RecordingAudioBackend.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"
#include "engine/storage/SettingsStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "games/songs/DtwBlock.h"
#include "games/songs/DtwGame.h"
#include "hall/HallScene.h"
#include "hall/Store.h"
#include "tests/songs/DtwScreenSupport.h"

namespace {

using namespace songs_test;
using engine::Vec2;

engine::RecordingAudioBackend* sounds() { return engine::AudioEngine::getInstance()->getRecordingBackend(); }

// A copy of n songs, song i named "歌i" with i % 4 stars.
std::string listOf(int n) {
    std::string s = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<songList>\n";
    for (int i = 1; i <= n; ++i) {
        // Each value comes from i, so a test can tell one song from another: song 9 gets one star,
        // max_nums 90 and complate 9, while songs 4, 8 and 12 get no stars. Only the first element
        // carries songNums, the count for the whole list.
        s += "<qu id=\"" + std::to_string(i) + "\" name=\"歌" + std::to_string(i) + "\" author=\"作者" +
             std::to_string(i) + "\" l_start=\"" + std::to_string(i % 4) + "\" max_nums=\"" + std::to_string(10 * i) +
             "\" complate=\"" + std::to_string(i) + "\"" + (i == 1 ? " songNums=\"" + std::to_string(n) + "\"" : "") +
             "/>\n";
    }
    return s + "</songList>\n";
}

// Gives "?" when the widget is missing or is no Text, so a comparison fails with a readable value
// instead of crashing on null.
std::string text(DtwSelectQU* list, const char* name) {
    auto* t = dynamic_cast<engine::ui::Text*>(list->panelWidget(name));
    return t ? t->getString() : "?";
}

// Each test gets its own harness, but the block array is reached through the class and not through
// a screen, so TearDown empties it to keep blocks from one test out of the next. TearDown runs
// before the fixture's members are destroyed, so the harness still exists at that point.
class SongListScreen : public ::testing::Test {
protected:
    void SetUp() override { registerSongGame(); }
    void TearDown() override { DtwBlock::clearBlocksArray(); }
    // A test that needs a song file must write it before this call, because the list is built from
    // the file when it opens. The step lets the new scene start running before songList looks for
    // the layer in it.
    DtwSelectQU* open() {
        h.run(DtwSelectQU::scene());
        h.step();
        return songList(h);
    }
    // The tag of a row is its song number, counted from 1. The result is null when no child has
    // that tag or the child is no sprite.
    engine::Sprite* row(DtwSelectQU* list, int i) {
        return dynamic_cast<engine::Sprite*>(list->getRowsHolder()->getChildByTag(i));
    }
    engine::ui::Button* rowButton(DtwSelectQU* list, int i) {
        engine::Sprite* r = row(list, i);
        if (!r) return nullptr;
        for (engine::Node* child : r->getChildren())
            if (auto* b = dynamic_cast<engine::ui::Button*>(child)) return b;
        return nullptr;
    }
    // Stars are recognised by their picture, since the row holds other sprites and widgets too; a
    // hidden star is present but not counted. The row must exist, because its pointer is used
    // unchecked.
    int litStarsOf(DtwSelectQU* list, int i) {
        int lit = 0;
        for (engine::Node* child : row(list, i)->getChildren()) {
            auto* s = dynamic_cast<engine::Sprite*>(child);
            if (s && s->getTexture() && s->getTexture()->getPath().find("l_start.png") != std::string::npos)
                lit += s->isVisible();
        }
        return lit;
    }
    // Moves the finger by dy in two halves with a frame after each event, so the list sees a real
    // movement and not one jump. The finger lifts where the last move ended, so the release adds
    // no distance. A dy of 0 amounts to a tap, and a positive dy leads to higher song numbers.
    void drag(float dy) {
        h.touchDown(60, 300);
        h.step();
        h.touchMove(60, 300 + dy / 2);
        h.step();
        h.touchMove(60, 300 + dy);
        h.step();
        h.touchUp(60, 300 + dy);
        h.step();
    }
    engine::testing::Harness h;
};

TEST_F(SongListScreen, AFreshInstallShowsTheAssetsSongsAndWritesNothing) {
    DtwSelectQU* list = open();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->getRowCount(), 11);
    EXPECT_EQ(text(list, "songName"), "1.小星星");
    EXPECT_EQ(text(list, "max_nums"), "0");
    EXPECT_EQ(text(list, "complateNums"), "0");
    for (int i = 1; i <= 11; ++i) EXPECT_EQ(litStarsOf(list, i), 0) << i;
    EXPECT_EQ(sounds()->musicName(), "audio/song1.mp3");
    EXPECT_TRUE(sounds()->musicLoops());
    EXPECT_EQ(list->panelWidget("CD")->getNumberOfRunningActions(), 1u);
    // Thirty more frames give a late write the chance to show up before the check that no copy
    // exists.
    h.step(30);
    EXPECT_FALSE(songs::SongFile::hasCopy());
}

TEST_F(SongListScreen, RowsStandOneFiftyFiveApartWithTheirNumberNameAuthorAndStars) {
    // Twelve songs give rows with one and with two digits, and go past the eleven songs of the
    // asset.
    writeCopy(listOf(12));
    DtwSelectQU* list = open();
    ASSERT_EQ(list->getRowCount(), 12);
    for (int i : {1, 2, 9, 10, 12}) {
        engine::Sprite* r = row(list, i);
        ASSERT_NE(r, nullptr) << i;
        // Row 1 stands at y 635, row 2 at 480 and row 12 at -1070, so later rows run off below the
        // holder's origin.
        EXPECT_EQ(r->getPosition(), Vec2(270, 790 - 155.0f * i)) << i;
        EXPECT_FLOAT_EQ(r->getScale(), 0.75f);
        engine::ui::Button* b = rowButton(list, i);
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(b->getTag(), i);
        EXPECT_EQ(b->getContentSize(), engine::Size(265, 57.5f));
        EXPECT_EQ(b->getPosition(), Vec2(r->getContentSize().width / 2 + 250, r->getContentSize().height - 130));
        EXPECT_EQ(b->getNormalFile(), "picture/selectQU/begin.png");
        EXPECT_EQ(litStarsOf(list, i), i % 4) << i;
        std::vector<std::string> labels;
        engine::Label* number = nullptr;
        for (engine::Node* child : r->getChildren()) {
            if (auto* l = dynamic_cast<engine::Label*>(child)) {
                labels.push_back(l->getString());
                // The whole string must match, so the name and author labels, which also end in
                // the number, are not taken for the number label.
                if (l->getString() == std::to_string(i)) number = l;
            }
        }
        EXPECT_NE(std::find(labels.begin(), labels.end(), "歌" + std::to_string(i)), labels.end());
        EXPECT_NE(std::find(labels.begin(), labels.end(), "作者" + std::to_string(i)), labels.end());
        ASSERT_NE(number, nullptr) << i;
        EXPECT_FLOAT_EQ(number->getScale(), i < 10 ? 0.6f : 0.5f);
        // From 10 on the number is drawn smaller and 15 points further left, at x 66.25 instead of
        // 81.25, to make room for the second digit.
        EXPECT_EQ(number->getPosition(), Vec2(i < 10 ? 265 / 4.0f + 15 : 265 / 4.0f, 48.75f));
    }
    EXPECT_EQ(text(list, "songName"), "1.歌1");
    EXPECT_EQ(text(list, "max_nums"), "10");
    // Song 1 has one star in this copy, so the panel lights the first and leaves the second dark.
    EXPECT_TRUE(list->panelWidget("light_start1")->isVisible());
    EXPECT_FALSE(list->panelWidget("light_start2")->isVisible());
}

TEST_F(SongListScreen, RowsFrom52OpenTheStoreAndFrom120ShowItsPictures) {
    // 121 songs put rows on both sides of both limits: 51 and 52 for what a button opens, 119 and
    // 120 for the pictures.
    writeCopy(listOf(121));
    DtwSelectQU* list = open();
    ASSERT_EQ(list->getRowCount(), 121);
    EXPECT_EQ(rowButton(list, 119)->getNormalFile(), "picture/selectQU/begin.png");
    EXPECT_EQ(rowButton(list, 120)->getNormalFile(), "picture/selectQU/bug.png");
    EXPECT_EQ(rowButton(list, 120)->getPressedFile(), "picture/selectQU/bug1.png");
    EXPECT_NE(row(list, 120)->getTexture()->getPath().find("button1.png"), std::string::npos);
    // The two names cannot be confused by a substring search, since "button1.png" does not contain
    // "button.png".
    EXPECT_NE(row(list, 119)->getTexture()->getPath().find("button.png"), std::string::npos);

    engine::Scene* scene = h.runningScene();
    // The touch events go straight to the handler, because row 52 lies far outside the window and
    // could not be tapped there.
    list->touchEvent(rowButton(list, 52), engine::ui::Widget::TouchEventType::BEGAN);
    list->touchEvent(rowButton(list, 52), engine::ui::Widget::TouchEventType::ENDED);
    h.step();
    // The store opens as a child on top of the list, so the running scene has to stay the same.
    // Row 51 below does the opposite: it leaves for the play layer and saves its number as
    // now_level.
    EXPECT_EQ(h.runningScene(), scene);
    engine::Node* store = nullptr;
    for (engine::Node* child : list->getChildren())
        if (dynamic_cast<Store*>(child)) store = child;
    ASSERT_NE(store, nullptr);
    EXPECT_EQ(store->getLocalZOrder(), 200);

    list->touchEvent(rowButton(list, 51), engine::ui::Widget::TouchEventType::ENDED);
    h.step();
    ASSERT_NE(playLayer(h), nullptr);
    EXPECT_EQ(playLayer(h)->getSongNumber(), 51);
    EXPECT_EQ(h.settings()->getIntegerForKey("now_level"), 51);
}

TEST_F(SongListScreen, ADragChoosesWholeRowsAndShowsTheSong) {
    struct Case {
        const char* name;
        float dy;
        float restY;
        int song;
    };
    // The cases share one list and run in order, each starting where the last one came to rest.
    // From 155, a drag of 300 reaches 455 and settles at 465, which is three rows and so song 4.
    // From there -150 gives 315 and settles at 310, song 3. The -700 would end at -390 and is held
    // at 0, song 1.
    const Case cases[] = {
        {"74 points stay", 74, 0, 1},      {"75 points move a row", 75, 155, 2}, {"a tap keeps it", 0, 155, 2},
        {"two more rows", 300, 465, 4},    {"back one", -150, 310, 3},
        {"above the first row", -700, 0, 1},
    };
    DtwSelectQU* list = open();
    for (const Case& c : cases) {
        drag(c.dy);
        EXPECT_FLOAT_EQ(list->getRestY(), c.restY) << c.name;
        EXPECT_FLOAT_EQ(list->getRowsHolder()->getPositionY(), c.restY) << c.name;
        EXPECT_EQ(text(list, "songNum"), std::to_string(c.song)) << c.name;
        EXPECT_EQ(sounds()->musicName(), "audio/song" + std::to_string(c.song) + ".mp3") << c.name;
        // This holds for the cases that keep their song as well, so the fade starts again after
        // any of these touches, not just after a change.
        EXPECT_LT(list->panelWidget("songName")->getOpacity(), 20) << c.name << ": the panel fades in again";
    }
    // The last case left the list at 0, so 150 points settle on the second row.
    drag(150);
    EXPECT_EQ(text(list, "songName"), "2.欢乐颂");
    // The fade needs time to finish, so the clock moves on before full opacity is expected.
    h.advance(1.2f);
    EXPECT_EQ(list->panelWidget("songName")->getOpacity(), 255);

    // The big button plays the chosen song.
    ASSERT_TRUE(tapWidget(h, list->getPanel(), "bigImageButton"));
    h.step();
    ASSERT_NE(playLayer(h), nullptr);
    EXPECT_EQ(playLayer(h)->getSongNumber(), 2);
    EXPECT_EQ(h.settings()->getIntegerForKey("now_level"), 2);
}

TEST_F(SongListScreen, ACopyGainsTheNewSongsAndIsSavedBack) {
    // The copy lacks songs 10 and 11 of the asset. Opening the list must add them without touching
    // the player's own values, which is why song 9 has to keep its max_nums of 90.
    writeCopy(listOf(9));
    DtwSelectQU* list = open();
    EXPECT_EQ(list->getRowCount(), 11);
    // Reads the file again from disk, so the checks below see what was saved and not just what the
    // list holds in memory.
    auto copy = songs::SongFile::readCopy();
    ASSERT_TRUE(copy);
    EXPECT_EQ(songs::songCount(*copy), 11);
    EXPECT_EQ(songs::textAttribute(songs::songElement(*copy, 10), "name"), "婚礼进行曲");
    EXPECT_EQ(songs::textAttribute(songs::songElement(*copy, 9), "max_nums"), "90");
}

TEST_F(SongListScreen, ADamagedCopyIsSetAsideAndTheListAndThePlayLayerOpenTheAsset) {
    // One input is XML that breaks off inside a tag, the other is no text at all.
    for (const std::string& bytes : {std::string("<songList><qu name=\"x\""), std::string("\x01\x02\xff\xfe", 4)}) {
        writeCopy(bytes);
        // Without this, the message logged in the first round would satisfy the log check in the
        // second.
        h.clearLog();
        DtwSelectQU* list = open();
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(list->getRowCount(), 11);
        EXPECT_TRUE(h.logContains("is damaged"));
        EXPECT_TRUE(std::filesystem::exists(songs::SongFile::copyPath() + ".damaged"));
        std::filesystem::remove(songs::SongFile::copyPath() + ".damaged");
        // The list has already dealt with the first bad copy, so the same bytes are written again
        // for the play layer to meet by itself. It must still be created, and no copy may be left
        // in place.
        writeCopy(bytes);
        ASSERT_NE(DtwLayerGame::create(8), nullptr);
        EXPECT_FALSE(songs::SongFile::hasCopy());
    }
}

TEST_F(SongListScreen, BackGoesToTheHallAndStopsThePreview) {
    DtwSelectQU* list = open();
    ASSERT_TRUE(tapWidget(h, list->getPanel(), "back"));
    // The scene change takes effect on the next frame, so the hall can be looked for only after a
    // step.
    h.step();
    EXPECT_NE(dynamic_cast<HallScene*>(h.runningScene()), nullptr);
    EXPECT_EQ(sounds()->musicState(), engine::MusicState::Stopped);
}

}  // namespace
